#pragma once

#include <QCoreApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tavelin {

// The program's own pictures, drawn in code: command icons at 16 and 24 pixels, the
// colour swatches of the palette buttons and the start logo.
class CommandIcons {
    Q_DECLARE_TR_FUNCTIONS(tavelin::CommandIcons)

public:
    // The icon of a command by its action name, or "openFile" for the status bar.
    static QIcon icon(const QString& name);
    static QIcon colourSwatch(const QColor& colour);
    // The 400 x 414 logo shown until the first picture opens.
    static QPixmap startLogo();
};

} // namespace tavelin
