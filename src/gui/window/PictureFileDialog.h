#pragma once

#include <QFileDialog>
#include <QStringList>

class QLabel;

namespace tavelin {

// The program's open and save dialogs for pictures: the file list with a preview of the
// chosen picture beside it. Filters are given in the program's "description|patterns|..."
// form; only the descriptions are shown.
class PictureFileDialog : public QFileDialog {
    Q_OBJECT

public:
    // "Wszystkie (...)" with every extension the program reads and its projects, an
    // entry for each readable format, then "Pliki projektów".
    static QString openFilter();
    static const char* const saveFilter;

    PictureFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& filter,
                      const QString& folder = QString());

    // Qt name filters for a "description|patterns|..." text; patterns match in either
    // letter case.
    static QStringList nameFilters(const QString& filter);

    // Empty when cancelled. The dialogs start in folder, or where the last one ended
    // when folder is empty or missing.
    static QString getOpenPictureName(QWidget* parent, const QString& folder = QString());
    static QString getSavePictureName(QWidget* parent, const QString& folder = QString());

private:
    void showPreview(const QString& path);
    void followFilter(const QString& nameFilter);

    QLabel* preview_ = nullptr;
    QLabel* previewSize_ = nullptr;
};

} // namespace tavelin
