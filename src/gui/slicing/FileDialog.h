#pragma once

#include <QCoreApplication>
#include <QString>

class QWidget;

namespace tavelin {

// The program's open and save dialogs for projects and pages. Filters are written as
// the program's own lists, "Caption|*.a;*.b|Caption|*.*", and shown in the toolkit's
// form; a save dialog appends the default extension to a name without one and asks
// before replacing an existing file. An empty result means cancelled.
class FileDialog {
    Q_DECLARE_TR_FUNCTIONS(tavelin::FileDialog)

public:
    static QString save(QWidget* parent, const QString& filter, const QString& defaultSuffix,
                        const QString& folder = {}, const QString& proposedName = {});
    static QString open(QWidget* parent, const QString& filter, const QString& defaultSuffix);

    // "Pliki HTML|*.htm;*.html|Wszystkie pliki|*.*" as "Pliki HTML (*.htm *.html);;
    // Wszystkie pliki (*)".
    static QString toQtFilter(const QString& filter);
};

} // namespace tavelin
