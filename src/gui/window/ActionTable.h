#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;
class QToolBar;

namespace tavelin {

class TfGlowny;

// One command of the action list: the table from which the window builds its actions,
// menus, toolbar and key bindings. The actions exist only by their names.
struct ActionDefinition {
    const char* name;
    const char* caption;   // UTF-8
    const char* category;  // UTF-8
    const char* shortcuts; // portable key text, several separated by "; "
    bool checkable;
    void (*execute)(TfGlowny& window);
};

// One item of "Efekty": caption, key, the effect's number.
struct EffectItemDefinition {
    const char* caption;
    const char* shortcut;
    int tag;
};

// A menu or toolbar: items by action name; "-" is a separator, "@recent" the
// recent-files submenu, "@effects" the items of "Efekty", "@kolor1"/"@kolor2" the
// colour drop-downs.
struct MenuDefinition {
    const char* title; // UTF-8
    const char* objectName;
    std::vector<const char*> items;
};

// The window's commands: builds every action of the table on the window (so that their
// keys work while the menus and toolbars are hidden), then the menu bar in the toolbar
// "Pasek Menu" and the toolbar "Narzędzia", and owns them.
class ActionTable : public QObject {
    Q_OBJECT

public:
    // run carries out an action's command; effect one item of "Efekty"; menuShown is
    // told before a menu opens.
    ActionTable(QMainWindow& window, std::function<void(QAction*, void (*)(TfGlowny&))> run,
                std::function<void(int)> effect, std::function<void()> menuShown);

    // The menu bar and the two toolbars, added to the window's top toolbar area.
    void buildBars();

    QAction* action(const QString& name) const { return actions_.value(name); }
    const QHash<QString, QAction*>& all() const { return actions_; }
    QToolBar* tbMenu() const { return tbMenu_; }
    QToolBar* tbToolNarzedzia() const { return tbToolNarzedzia_; }
    QMenuBar* menuBarWidget() const { return menuBarWidget_; }
    // "Ostatnio otwarte": recent files, a separator, "Wyczyść listę".
    QMenu* mnOstatnioOtwarte() const { return mnOstatnioOtwarte_; }
    // Recent entries go before it.
    QAction* recentSeparator() const { return recentSeparator_; }
    // The drop-down of the toolbar's "Otwórz".
    QMenu* openDropDown() const { return openDropDown_; }
    QMenu* mnEfekty() const { return mnEfekty_; }
    // "Język": Polish, English, or as the system says; the choice holds from the next start.
    QMenu* mnJezyk() const { return mnJezyk_; }
    // The toolbar's line and selection colours with their palettes.
    QAction* mnKolor1() const { return mnKolor1_; }
    QAction* mnKolor2() const { return mnKolor2_; }
    QMenu* mnKolor1Menu() const { return mnKolor1Menu_; }
    QMenu* mnKolor2Menu() const { return mnKolor2Menu_; }

    static const std::vector<ActionDefinition>& actions();
    static const std::vector<EffectItemDefinition>& effectItems();
    static const std::vector<MenuDefinition>& menus();
    static const std::vector<const char*>& toolbar();

private:
    void buildMenus();
    void buildToolbar();
    void buildLanguageMenu(QMenu* parent);

    QMainWindow& window_;
    std::function<void(int)> effect_;
    std::function<void()> menuShown_;
    QHash<QString, QAction*> actions_;
    QToolBar* tbMenu_ = nullptr;
    QToolBar* tbToolNarzedzia_ = nullptr;
    QMenuBar* menuBarWidget_ = nullptr;
    QMenu* mnOstatnioOtwarte_ = nullptr;
    QAction* recentSeparator_ = nullptr;
    QMenu* openDropDown_ = nullptr;
    QMenu* mnEfekty_ = nullptr;
    QMenu* mnJezyk_ = nullptr;
    QAction* mnKolor1_ = nullptr;
    QAction* mnKolor2_ = nullptr;
    QMenu* mnKolor1Menu_ = nullptr;
    QMenu* mnKolor2Menu_ = nullptr;
};

} // namespace tavelin
