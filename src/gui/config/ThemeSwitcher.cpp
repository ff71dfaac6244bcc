/*
 * Switches the whole application between the system's look and a table of named looks. The
 * constructor records the system's style, palette and style sheet, and setTheme() either puts
 * those back or sets Fusion with a palette and style sheet built from one table row. The object
 * must therefore be made before a named look is applied, or "Default" would lead back to that
 * look. Style, palette and style sheet belong to QApplication, so a change reaches each window,
 * not just the one that asked.
 */
#include "gui/config/ThemeSwitcher.h"

#include "config/ThemeNames.h"

#include <QApplication>
#include <QColor>
#include <QStyle>
#include <QStyleFactory>

namespace tavelin {

namespace {

// A look: the window and the controls, text, the selection, and the bars (menus and
// toolbars get a gentle two-colour gradient).
struct Look {
    // Matched exactly, case included, so it must be spelled as in ThemeNames; a look missing from
    // either list cannot be selected with its own colours.
    const char* name;
    const char* window;
    // Background of the fields, tooltips and drop-down menus.
    const char* base;
    const char* text;
    // Serves as the alternate row colour of lists as well.
    const char* button;
    // Used for selections, hovered tool buttons and links, always with highlightedText over the
    // selections.
    const char* highlight;
    const char* highlightedText;
    const char* barTop;
    // Lower end of the bars' gradient, and the plain background of dock titles.
    const char* barBottom;
    // Lines around the bars and menus and the menu separators; it is the palette's BrightText too.
    const char* border;
};

// Light looks first, then the dark ones, then the high-contrast "Stripes".
constexpr Look looks[] = {
    {"Monai", "#e8edf2", "#ffffff", "#1b2430", "#dde4ec", "#5b8cc4", "#ffffff", "#f4f7fa",
     "#d6dfe9", "#a9b7c6"},
    {"Dream", "#efeaf6", "#fbf9fe", "#2a2238", "#e4dcf0", "#9270c8", "#ffffff", "#f7f3fc",
     "#ddd2ee", "#b7a6d4"},
    {"Zezio", "#f3ede2", "#fffdf8", "#33281a", "#e9dfcc", "#c98a3c", "#ffffff", "#faf5ec",
     "#e4d7bf", "#c4b190"},
    {"Whidbey", "#f0efe6", "#ffffff", "#202020", "#e5e3d6", "#316ac5", "#ffffff", "#fbfaf4",
     "#dcd9c8", "#b4b0a0"},
    {"Athen", "#e9ecef", "#ffffff", "#1a1d21", "#dfe3e8", "#4a6f96", "#ffffff", "#f6f7f9",
     "#d9dee4", "#aeb6bf"},
    {"OfficeC", "#d4d0c8", "#ffffff", "#000000", "#d4d0c8", "#0a246a", "#ffffff", "#e4e1db",
     "#c9c5bc", "#808080"},
    {"OfficeXP", "#f2f1ee", "#ffffff", "#000000", "#eeede8", "#b6bdd2", "#000000", "#fbfbf9",
     "#e5e3dc", "#0a246a"},
    {"Office11Adaptive", "#eaf0f8", "#ffffff", "#10203a", "#dbe6f4", "#3d6fb4", "#ffffff",
     "#f3f7fc", "#c9d9ef", "#8ea9cf"},
    {"Office2003", "#d9e7f9", "#ffffff", "#0c1e3c", "#c4daf6", "#fbc45f", "#000000", "#e3effd",
     "#9ebfeb", "#6591cd"},
    {"Aluminum", "#d9dadc", "#f4f4f5", "#1c1c1e", "#cfd1d4", "#6d7b8c", "#ffffff", "#eceef0",
     "#b9bcc1", "#8b9096"},
    {"Quendivora", "#edf3ee", "#ffffff", "#16261b", "#dde9df", "#3f8f5a", "#ffffff", "#f6faf6",
     "#d3e3d6", "#9dbba4"},
    {"Nexos4", "#2b2f36", "#1f2227", "#e4e7eb", "#363b43", "#3f7fd0", "#ffffff", "#3a3f47",
     "#2a2e34", "#15171a"},
    {"Nexos5", "#2d2a28", "#201e1c", "#eeeae6", "#3a3633", "#d9822b", "#ffffff", "#3d3936",
     "#2b2826", "#151312"},
    {"SentimoX", "#1e2a3a", "#162030", "#dce6f2", "#2a3a50", "#4f9ae0", "#ffffff", "#2c3d54",
     "#1c2838", "#0d141e"},
    {"Eos", "#262626", "#1b1b1b", "#e6e6e6", "#333333", "#2a9d8f", "#ffffff", "#353535", "#232323",
     "#0f0f0f"},
    {"Stripes", "#000000", "#000000", "#ffffff", "#000000", "#ffff00", "#000000", "#000000",
     "#000000", "#ffffff"},
};

// Null means the table has no such look, which is the case for "Default"; callers must check
// before using the result.
const Look* findLook(const QString& name) {
    for (const Look& look : looks) {
        if (name == QLatin1String(look.name)) {
            return &look;
        }
    }
    return nullptr;
}

// The text of controls that cannot be used: it stands back from the enabled text.
QColor disabledText(const Look& look) {
    const QColor window(look.window), text(look.text);
    // A window in the darker half of the 0..255 lightness scale has light text, so the text is
    // dimmed: darker(180) divides its brightness by 1.8.
    if (window.lightness() < 128)
        return text.darker(180);
    // On a light window the text is brightened threefold, so Whidbey's #202020 becomes #606060.
    // Pure black stays black under multiplication, and the comparison catches that: OfficeC's
    // black on #d4d0c8 then gives the midpoint (106, 104, 100).
    const QColor lighter = text.lighter(300);
    if (lighter != text)
        return lighter;
    // Black has no brightness to multiply: take the middle way to the window instead.
    return QColor((text.red() + window.red()) / 2, (text.green() + window.green()) / 2,
                  (text.blue() + window.blue()) / 2);
}

// A field that cannot be used gets the window's colour rather than the fields' and a
// placeholder that stands back as its text does; palettes that give disabled fields the
// enabled ones' colours (the system's placeholder, a look's fields) are mended here.
void fadeDisabledFields(QPalette& p) {
    // Only a colour equal to the active one is replaced, so a palette that already sets its
    // disabled fields apart keeps its own choice.
    if (p.color(QPalette::Disabled, QPalette::Base) == p.color(QPalette::Active, QPalette::Base)) {
        p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Window));
    }
    if (p.color(QPalette::Disabled, QPalette::PlaceholderText) ==
        p.color(QPalette::Active, QPalette::PlaceholderText)) {
        // Copies the disabled text colour, so that colour must be set before this function is
        // called, as paletteFor() does.
        p.setColor(QPalette::Disabled, QPalette::PlaceholderText,
                   p.color(QPalette::Disabled, QPalette::Text));
    }
}

} // namespace

ThemeSwitcher::ThemeSwitcher() {
    if (QApplication::style()) {
        systemStyleName_ = QApplication::style()->name();
    }
    systemPalette_ = QApplication::palette();
    // The recorded palette may now differ from the one in use; setTheme("Default") compares the
    // two and applies the mended one.
    fadeDisabledFields(systemPalette_);
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        systemStyleSheet_ = app->styleSheet();
    }
}

QStringList ThemeSwitcher::themeNames() {
    QStringList names;
    for (const std::string_view name : ThemeNames) {
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    return names;
}

// A name without a table row gives the application's present palette, whatever look is active at
// that moment, not the recorded system palette.
QPalette ThemeSwitcher::paletteFor(const QString& name) {
    const Look* look = findLook(name);
    if (!look) {
        return QApplication::palette();
    }
    QPalette p;
    const QColor window(look->window), base(look->base), text(look->text), button(look->button);
    const QColor highlight(look->highlight), highlightedText(look->highlightedText);
    // setColor() without a group writes the active, inactive and disabled groups alike, so the
    // disabled colours have to be set after all of these lines.
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, button);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::PlaceholderText, text.lighter(150));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, highlightedText);
    p.setColor(QPalette::Link, highlight);
    p.setColor(QPalette::BrightText, QColor(look->border));
    const QColor disabled = disabledText(*look);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, disabled);
    }
    fadeDisabledFields(p);
    return p;
}

QString ThemeSwitcher::styleSheetFor(const QString& name) {
    const Look* look = findLook(name);
    if (!look) {
        return {};
    }
    const bool highContrast = name == QLatin1String("Stripes");
    // %1 and %2 are the gradient's ends, %3 the border, %4 the text, %5 and %6 the selection and
    // its text, %7 the menu background and %8 the disabled text. The arguments below must keep
    // this order.
    QString sheet =
        QStringLiteral("QMenuBar, QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 %2); border-bottom: 1px solid %3; }"
                       "QMenuBar::item { background: transparent; color: %4; padding: 3px 8px; }"
                       "QMenuBar::item:selected, QToolButton:hover { background: %5; color: %6; }"
                       "QMenu { background: %7; color: %4; border: 1px solid %3; }"
                       "QMenu::item:selected { background: %5; color: %6; }"
                       // The menu's colour would otherwise hide which commands are off.
                       "QMenu::item:disabled { color: %8; }"
                       "QMenu::separator { height: 1px; background: %3; margin: 3px 6px; }"
                       "QStatusBar { background: %1; color: %4; border-top: 1px solid %3; }"
                       "QDockWidget::title { background: %2; padding: 3px; }")
            .arg(QLatin1String(look->barTop), QLatin1String(look->barBottom),
                 QLatin1String(look->border), QLatin1String(look->text),
                 QLatin1String(look->highlight), QLatin1String(look->highlightedText),
                 QLatin1String(look->base), disabledText(*look).name());
    // Appended after the common rules, so it adds to them instead of replacing them.
    if (highContrast) {
        // Thick outlines and a yellow focus so that every control stands apart.
        sheet += QStringLiteral("QWidget:focus { outline: 2px solid #ffff00; }"
                                "QPushButton, QLineEdit, QComboBox, QSpinBox { border: 2px solid "
                                "#ffffff; padding: 2px; }"
                                "QToolButton { border: 1px solid #ffffff; margin: 1px; }");
    }
    return sheet;
}

bool ThemeSwitcher::setTheme(const QString& name) {
    // Both checks come before anything is changed, so a false result means the look is untouched.
    if (!IsThemeName(name.toStdString())) {
        return false;
    }
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app) {
        return false;
    }
    if (name == QLatin1String("Default")) {
        // Coming from a named look, the system's style and sheet are put back; when "Default" is
        // already current the costly restyling is skipped. If the factory does not know the
        // recorded style it returns null and the present style stays.
        if (current_ != name) {
            if (QStyle* style = QStyleFactory::create(systemStyleName_)) {
                QApplication::setStyle(style);
            }
            app->setStyleSheet(systemStyleSheet_);
        }
        // Also at the start: the system's palette with its disabled fields mended.
        if (QApplication::palette() != systemPalette_) {
            QApplication::setPalette(systemPalette_);
        }
    } else {
        // Going from one named look to another keeps the Fusion style already running and changes
        // only colours and sheet.
        if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) !=
            0) {
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        }
        QApplication::setPalette(paletteFor(name));
        app->setStyleSheet(styleSheetFor(name));
    }
    current_ = name;
    return true;
}

} // namespace tavelin
