/*
 * Holds the program's commands, effects, menus and toolbar as static tables and turns them into Qt
 * objects on the main window. The constructor creates one action per command and stores it by
 * name; buildBars then looks those names up to fill the menus and the toolbar, so the same action
 * object serves both. A triggered command goes out through the run callback together with its
 * function, and an effect goes through the effect callback with its number. The names tie the
 * tables together, so renaming a command means changing it wherever it is listed.
 */
#include "document/ActionTable.h"

#include <QAction>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "browser/BrowserWorkspace.h"
#include "config/WindowSettings.h"
#include "crop/CropWorkspace.h"
#include "document/CommandIcons.h"
#include "document/Document.h"
#include "document/FileCommands.h"
#include "document/TfGlowny.h"
#include "online/TfAbout.h"
#include "slicing/EvenDivisionDialog.h"
#include "slicing/PageCommand.h"
#include "slicing/ProjectCommands.h"
#include "slicing/SlicingWorkspace.h"

namespace tavelin {

namespace {

using W = TfGlowny;

// The tables keep plain char pointers with Polish letters in UTF-8, so captions are decoded
// explicitly.
QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// A grid edit that tells the grid's owner itself; the others learn of it afterwards.
void editGrid(W& w, void (TTabela::*edit)()) {
    (w.document().Grid.*edit)();
    // Sent after the edit, so whoever listens reads the finished grid.
    w.document().gridEdited();
}

// MarkModified keeps the state as it stands, so it has to run before ClearGrid; afterwards undo
// would only bring back the emptied grid.
void removeAllCuts(W& w) {
    Document& document = w.document();
    document.MarkModified();
    document.Grid.ClearGrid();
    document.gridEdited();
}

// Cancelling returns before the grid is touched, so neither an edit nor a notification happens.
void divideEvenly(W& w) {
    EvenDivisionDialog dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.document().Grid.DivideEvenly(dialog.seKolumny->value(), dialog.seWiersze->value());
    w.document().gridEdited();
}

// Does nothing when the window has no settings object.
void clearRecentFiles(W& w) {
    if (WindowSettings* settings = WindowSettings::of(w))
        settings->acWyczyscListeExecute();
}

void showAbout(W& w) {
    TfAbout about(w.programFolder(), w.panelPalette().color(QPalette::Window), &w);
    about.exec();
}

} // namespace

// Each row gives name, caption, category, shortcuts, whether it is checkable, and the function to
// run. The functions are plain pointers, so the lambdas cannot capture and reach everything
// through the window passed to them. The category does not decide the menu: acPowieksz has the
// category "Edycja" but menus() puts it under "Widok". The table is built on the first call and
// shared afterwards, so references to its rows stay valid.
const std::vector<ActionDefinition>& ActionTable::actions() {
    // clang-format off
    static const std::vector<ActionDefinition> table = {
        {"acOtworzPlik", "Otwórz", "Plik", "Ctrl+O", false, [](W& w) { w.files()->acOtworzPlikExecute(); }},
        {"acWczytajPonownie", "Wczytaj ponownie", "Plik", "Ctrl+R", false, [](W& w) { w.files()->acWczytajPonownieExecute(); w.browser()->refreshFolder(); }},
        {"acZapisz", "Zapisz", "Plik", "Ctrl+S", false, [](W& w) { w.files()->acZapiszExecute(); }},
        {"acZapiszJako", "Zapisz jako", "Plik", "", false, [](W& w) { w.files()->acZapiszJakoExecute(); }},
        {"acOtworzProjekt", "Otwórz projekt", "Plik", "Ctrl+Alt+O", false, [](W& w) { w.slicing()->projectCommands().acOtworzProjektExecute(); }},
        {"acZapiszProjekt", "Zapisz projekt", "Plik", "Ctrl+Alt+S", false, [](W& w) { w.slicing()->projectCommands().acZapiszProjektExecute(); }},
        {"acZapiszProjektJako", "Zapisz projekt jako", "Plik", "", false, [](W& w) { w.slicing()->projectCommands().acZapiszProjektJakoExecute(); }},
        {"acWyczyscListe", "Wyczyść listę", "Plik", "", false, &clearRecentFiles},
        {"acZakoncz", "Koniec", "Plik", "Alt+F4", false, [](W& w) { w.close(); }},
        {"acCofnij", "Cofnij", "Edycja", "Ctrl+Z", false, [](W& w) { w.document().undo(); }},
        {"acPonow", "Ponów", "Edycja", "Ctrl+Y; Ctrl+Shift+Z", false, [](W& w) { w.document().redo(); }},
        {"acKopiujDoSchowka", "Kopiuj obrazek do schowka", "Edycja", "Ctrl+C", false, [](W& w) { w.cropping()->acKopiujDoSchowkaExecute(); }},
        {"acWklejZeSchowka", "Wklej obrazek ze schowka", "Edycja", "Ctrl+V", false, [](W& w) { w.cropping()->acWklejZeSchowkaExecute(); }},
        {"acWklejZrzut", "Wklej zrzut ekranu", "Edycja", "Ctrl+B", false, [](W& w) { w.cropping()->acWklejZrzutExecute(); }},
        {"acWielkosc", "Zmiana wielkości", "Edycja", "Ctrl+T", false, [](W& w) { w.cropping()->acWielkoscExecute(); }},
        // "+" needs Shift on most main keyboards; Ctrl+= is the same key without it.
        {"acPowieksz", "Powiększ", "Edycja", "Ctrl++; Ctrl+=", false, [](W& w) { w.zoomBy(+1); }},
        {"acPomniejsz", "Pomniejsz", "Edycja", "Ctrl+-", false, [](W& w) { w.zoomBy(-1); }},
        {"acUsunCiecia", "Usuń wszystkie cięcia", "Edycja", "", false, &removeAllCuts},
        {"acPodziel", "Podziel na równe części…", "Edycja", "", false, &divideEvenly},
        {"acUsunLinie", "Usuń linie", "Edycja", "", false, [](W& w) { editGrid(w, &TTabela::RemoveLine); }},
        {"acPrzywrocLinie", "Przywróć linie", "Edycja", "", false, [](W& w) { editGrid(w, &TTabela::RestoreLine); }},
        {"acGenerujStrone", "Generuj stronę", "Edycja", "Ctrl+G", false, [](W& w) { w.slicing()->pageCommand().acGenerujStroneExecute(); }},
        {"acZapiszWiadomosc", "Zapisz jako wiadomość e-mail…", "Edycja", "", false, [](W& w) { w.slicing()->pageCommand().acZapiszWiadomoscExecute(); }},
        {"acPodgladStrony", "Podgląd strony", "Edycja", "F9", false, [](W& w) { w.slicing()->acPodgladStronyExecute(); }},
        {"acNarzedzieCiecie", "Cięcie grafiki", "Narzedzia", "Ctrl+F1", true, [](W& w) { w.switchTool("acNarzedzieCiecie"); }},
        {"acNarzedzieKadrowanie", "Kadrowanie", "Narzedzia", "Ctrl+F2", true, [](W& w) { w.switchTool("acNarzedzieKadrowanie"); }},
        {"acNarzedziePrzegladarka", "Przeglądarka", "Narzedzia", "Ctrl+F3", true, [](W& w) { w.switchTool("acNarzedziePrzegladarka"); }},
        {"acPelnyEkran", "Pełny ekran", "Widok", "Alt+Return; Alt+Enter", true, [](W& w) { w.acPelnyEkranExecute(); }},
        {"acNextPhoto", "Następne zdjęcie", "Widok", "Space", false, [](W& w) { w.browser()->acNextPhotoExecute(0); }},
        {"acPrevPhoto", "Poprzednie zdjęcie", "Widok", "Backspace", false, [](W& w) { w.browser()->acNextPhotoExecute(1); }},
        {"acPokazSlajdow", "Pokaz 3D", "Widok", "F10", false, [](W& w) { w.acPokazSlajdowExecute(); }},
        {"acPomoc", "Pomoc", "Pomoc", "F1", false, [](W& w) { w.showHelp(); }},
        {"acStronaDomowa", "Strona domowa Tavelin", "Pomoc", "", false, [](W& w) { QDesktopServices::openUrl(QUrl(w.homePageAddress())); }},
        {"acOProgramie", "O programie", "Pomoc", "", false, &showAbout},
    };
    // clang-format on
    return table;
}

// The tag is what the effect callback receives and is also part of the entry's object name:
// "Rozmycie" has tag 1, becomes mnEfekt1 and answers to Shift+F2.
const std::vector<EffectItemDefinition>& ActionTable::effectItems() {
    static const std::vector<EffectItemDefinition> items = {
        {"Dostosuj kolory", "Shift+F1", 0}, {"Rozmycie", "Shift+F2", 1}, {"Jasność", "Shift+F3", 2},
        {"Kontrast", "Shift+F4", 3},        {"Negatyw", "Shift+F5", 4},  {"Szum", "Shift+F6", 5},
        {"Saturacja", "Shift+F7", 6},
    };
    return items;
}

// Items appear in the order written. An entry that is neither "-" nor one of the "@" markers is
// looked up as an action, so it must match a name in actions(). acWyczyscListe is not listed here
// because buildMenus places it inside the "@recent" submenu.
const std::vector<MenuDefinition>& ActionTable::menus() {
    static const std::vector<MenuDefinition> menus = {
        {"Plik",
         "mnPlik",
         {"acOtworzPlik", "@recent", "-", "acZapisz", "acZapiszJako", "-", "acWczytajPonownie", "-",
          "acOtworzProjekt", "acZapiszProjekt", "acZapiszProjektJako", "-", "acZakoncz"}},
        {"Edycja",
         "mnEdycja",
         {"acCofnij", "acPonow", "-", "acKopiujDoSchowka", "acWklejZeSchowka", "-", "acWklejZrzut",
          "-", "acWielkosc", "-", "acUsunLinie", "acUsunCiecia", "acPrzywrocLinie", "acPodziel"}},
        {"Narzędzia",
         "mnNarzedzia",
         {"acNarzedziePrzegladarka", "acNarzedzieCiecie", "acNarzedzieKadrowanie"}},
        {"Operacje", "mnOperacje", {"acGenerujStrone", "acZapiszWiadomosc", "acPodgladStrony"}},
        {"Efekty", "mnEfekty", {"@effects"}},
        {"Widok",
         "mnWidok",
         {"acPowieksz", "acPomniejsz", "-", "acPelnyEkran", "-", "acNextPhoto", "acPrevPhoto", "-",
          "acPokazSlajdow"}},
        {"Pomoc", "mnPomoc", {"acPomoc", "-", "acStronaDomowa", "-", "acOProgramie"}},
    };
    return menus;
}

// Uses the same names and "-" as the menus, but buildToolbar knows only the two colour markers;
// "@recent" or "@effects" here would be looked up as a command name.
const std::vector<const char*>& ActionTable::toolbar() {
    static const std::vector<const char*> items = {"acOtworzPlik",
                                                   "acZapisz",
                                                   "-",
                                                   "acCofnij",
                                                   "acPonow",
                                                   "-",
                                                   "acPowieksz",
                                                   "acPomniejsz",
                                                   "-",
                                                   "acGenerujStrone",
                                                   "acUsunCiecia",
                                                   "-",
                                                   "acUsunLinie",
                                                   "acPrzywrocLinie",
                                                   "-",
                                                   "acNarzedziePrzegladarka",
                                                   "acNarzedzieCiecie",
                                                   "acNarzedzieKadrowanie",
                                                   "-",
                                                   "@kolor1",
                                                   "@kolor2",
                                                   "-",
                                                   "acPokazSlajdow"};
    return items;
}

// Creates the actions only; the bars come later from buildBars. The run callback is copied into
// each action's handler, while the other two are kept as members because buildMenus connects them
// later.
ActionTable::ActionTable(QMainWindow& window,
                         std::function<void(QAction*, void (*)(TfGlowny&))> run,
                         std::function<void(int)> effect, std::function<void()> menuShown)
    : QObject(&window), window_(window), effect_(std::move(effect)),
      menuShown_(std::move(menuShown)) {
    for (const ActionDefinition& def : actions()) {
        auto* action = new QAction(utf8(def.caption), &window);
        // The object name equals the table name, so an action can also be found through the
        // window's children.
        action->setObjectName(def.name);
        action->setProperty("category", utf8(def.category));
        // The text is split at "; ", so "Ctrl+Y; Ctrl+Shift+Z" gives redo two keys, and an empty
        // text binds none.
        action->setShortcuts(QKeySequence::listFromString(def.shortcuts));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(def.checkable);
        action->setIcon(CommandIcons::icon(def.name));
        actions_.insert(def.name, action);
        window.addAction(action); // keys work while the menus and toolbars are hidden
        const auto execute = def.execute;
        // Qt has already flipped a checkable action when triggered arrives. Flipping it back lets
        // the command see the state from before the click and set the new one itself. setChecked
        // emits toggled but not triggered, so this handler does not run again.
        connect(action, &QAction::triggered, this, [run, action, execute] {
            // Checkable commands invert their own state; undo Qt's toggle first.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            // The function is handed over instead of being called here, so the owner of the
            // callback has one place through which the table's commands pass.
            run(action, execute);
        });
    }
    // Next and previous picture share one handler in the browser, told apart by the tag.
    action("acNextPhoto")->setData(0);
    action("acPrevPhoto")->setData(1);
}

// The order decides the layout: buildMenus ends with a toolbar break, which puts the command
// toolbar in the row below the menu.
void ActionTable::buildBars() {
    buildMenus();
    buildToolbar();
}

void ActionTable::buildMenus() {
    // Created without a parent; the toolbar takes ownership when the bar is added to it further
    // down.
    menuBarWidget_ = new QMenuBar;
    menuBarWidget_->setObjectName("menuBar");
    // Keeps the bar inside the window on platforms that would otherwise move it to a global menu
    // bar, since it has to sit in a toolbar.
    menuBarWidget_->setNativeMenuBar(false);
    for (const MenuDefinition& def : menus()) {
        QMenu* menu = menuBarWidget_->addMenu(utf8(def.title));
        menu->setObjectName(def.objectName);
        // Runs before the menu appears, which leaves time to bring its items up to date. The
        // recent-files submenu is not connected to it.
        connect(menu, &QMenu::aboutToShow, this, [this] { menuShown_(); });
        for (const char* item : def.items) {
            const QString name = item;
            if (name == "-") {
                menu->addSeparator();
            } else if (name == "@recent") {
                mnOstatnioOtwarte_ = menu->addMenu(utf8("Ostatnio otwarte"));
                mnOstatnioOtwarte_->setObjectName("mnOstatnioOtwarte");
                // The submenu starts with just this separator and the clear command. Keeping the
                // separator in a member gives a fixed point above which entries can be inserted.
                recentSeparator_ = mnOstatnioOtwarte_->addSeparator();
                mnOstatnioOtwarte_->addAction(action("acWyczyscListe"));
            } else if (name == "@effects") {
                // The effects are not in actions_, so they cannot be looked up with action(); they
                // are reached through this menu or by object name.
                mnEfekty_ = menu;
                for (const EffectItemDefinition& effect : effectItems()) {
                    auto* entry = menu->addAction(utf8(effect.caption));
                    entry->setObjectName(QString("mnEfekt%1").arg(effect.tag));
                    entry->setShortcut(QKeySequence(effect.shortcut));
                    entry->setData(effect.tag);
                    // Attached to the window too, so that Shift+F1 and the others do not depend on
                    // the menu being visible.
                    window_.addAction(entry);
                    // Copied so that the handler holds the number itself and not a reference to
                    // the loop's item.
                    const int tag = effect.tag;
                    connect(entry, &QAction::triggered, this, [this, tag] { effect_(tag); });
                }
            } else {
                // The action created in the constructor is shared, so enabling, checking or
                // renaming it shows in the menu and on the toolbar at once.
                menu->addAction(action(name));
            }
        }
    }
    // The menu bar lives in a toolbar of its own, which is what lets the user move or float it.
    tbMenu_ = new QToolBar(utf8("Pasek Menu"), &window_);
    // QMainWindow saves and restores toolbar positions by object name, so changing this name, or
    // that of the other toolbar, loses a stored layout.
    tbMenu_->setObjectName("tbMenu");
    tbMenu_->setMovable(true);
    tbMenu_->setFloatable(true);
    tbMenu_->addWidget(menuBarWidget_);
    window_.addToolBar(Qt::TopToolBarArea, tbMenu_);
    // Without the break the next toolbar added to the top area would share this row.
    window_.addToolBarBreak(Qt::TopToolBarArea);
}

void ActionTable::buildToolbar() {
    tbToolNarzedzia_ = new QToolBar(utf8("Narzędzia"), &window_);
    tbToolNarzedzia_->setObjectName("tbToolNarzedzia");
    tbToolNarzedzia_->setMovable(true);
    tbToolNarzedzia_->setFloatable(true);
    tbToolNarzedzia_->setIconSize(QSize(24, 24));
    // The drop-down menus for opening files and for both colours are created empty here; only
    // their object names are set.
    openDropDown_ = new QMenu(&window_);
    openDropDown_->setObjectName("openDropDown");
    mnKolor1Menu_ = new QMenu(&window_);
    mnKolor1Menu_->setObjectName("mnKolor1Menu");
    mnKolor2Menu_ = new QMenu(&window_);
    mnKolor2Menu_->setObjectName("mnKolor2Menu");
    mnKolor1_ = new QAction(utf8("Kolor linii"), &window_);
    mnKolor1_->setObjectName("mnKolor1");
    mnKolor1_->setMenu(mnKolor1Menu_);
    // Starting swatches, black for lines and yellow for the selection, shown until other icons are
    // set.
    mnKolor1_->setIcon(CommandIcons::colourSwatch(Qt::black));
    mnKolor2_ = new QAction(utf8("Kolor zaznaczenia"), &window_);
    mnKolor2_->setObjectName("mnKolor2");
    mnKolor2_->setMenu(mnKolor2Menu_);
    mnKolor2_->setIcon(CommandIcons::colourSwatch(Qt::yellow));

    for (const char* item : toolbar()) {
        const QString name = item;
        if (name == "-") {
            tbToolNarzedzia_->addSeparator();
        } else if (name == "@kolor1" || name == "@kolor2") {
            QAction* colour = name == "@kolor1" ? mnKolor1_ : mnKolor2_;
            tbToolNarzedzia_->addAction(colour);
            // The toolbar makes its own button for an action, so the popup mode can be set only
            // after addAction. InstantPopup opens the menu from a click anywhere on the button,
            // which suits the colours, as their actions have no command connected here.
            if (auto* button =
                    qobject_cast<QToolButton*>(tbToolNarzedzia_->widgetForAction(colour)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else {
            QAction* command = action(name);
            tbToolNarzedzia_->addAction(command);
            // The open button is split: its main part runs the command and its arrow opens the
            // drop-down.
            if (command == action("acOtworzPlik")) {
                if (auto* button =
                        qobject_cast<QToolButton*>(tbToolNarzedzia_->widgetForAction(command))) {
                    // The menu is given to the button and not to the action; set on the action, it
                    // would also turn the entry under "Plik" into a submenu.
                    button->setMenu(openDropDown_);
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                }
            }
        }
    }
    window_.addToolBar(Qt::TopToolBarArea, tbToolNarzedzia_);
}

} // namespace tavelin
