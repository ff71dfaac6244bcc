#pragma once

#include <QPalette>
#include <QString>
#include <QStringList>

class QStyle;

namespace tavelin {

// The named looks of the menus, toolbars and panels (the switcher `TBXSwitcher`).
// "Default" is the system's own look; every other name is a palette and a style sheet
// of our own over the Fusion style.
class ThemeSwitcher {
public:
    ThemeSwitcher();

    static QStringList themeNames();
    QString currentTheme() const { return current_; }
    // Selects a look by name; a name that is not offered leaves the current look and
    // returns false.
    bool setTheme(const QString& name);

    // The style sheet of a look (empty for "Default"); for tests and previews.
    static QString styleSheetFor(const QString& name);
    static QPalette paletteFor(const QString& name);

private:
    QString current_ = QStringLiteral("Default");
    QString systemStyleName_;
    QPalette systemPalette_;
    QString systemStyleSheet_;
};

} // namespace tavelin
