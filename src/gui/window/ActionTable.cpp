/*
 * Holds the window's commands as tables and turns them into actions, menus and toolbars. The
 * constructor makes one action for each row of actions() and files it under its name; buildBars
 * then walks menus() and toolbar(), whose entries are those names or marks such as "-" and
 * "@recent". A triggered command goes to the run callback together with its row's function, an
 * effect to its own callback with its tag. The commands belong to the window from the constructor
 * on, so their keys do not depend on the bars.
 */
#include "gui/window/ActionTable.h"

#include <QAction>
#include <QActionGroup>
#include <QDesktopServices>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "gui/browser/BrowserWorkspace.h"
#include "gui/config/Utf8.h"
#include "gui/config/WindowSettings.h"
#include "gui/crop/CropWorkspace.h"
#include "gui/window/CommandIcons.h"
#include "gui/document/Document.h"
#include "gui/window/FileCommands.h"
#include "gui/document/Notice.h"
#include "gui/window/TfGlowny.h"
#include "gui/online/TfAbout.h"
#include "gui/slicing/DesignGuides.h"
#include "gui/slicing/EvenDivisionDialog.h"
#include "gui/slicing/PageCommand.h"
#include "gui/slicing/ProjectCommands.h"
#include "gui/slicing/SlicingWorkspace.h"

namespace tavelin {

namespace {

using W = TfGlowny;

// exec waits until the dialog is closed, and the document is touched only after it was accepted.
// The numbers are read from the dialog's fields while it still exists on the stack.
void divideEvenly(W& w) {
    EvenDivisionDialog dialog(&w);
    if (dialog.exec() != QDialog::Accepted)
        return;
    w.document().divideEvenly(dialog.seKolumny->value(), dialog.seWiersze->value());
}

// A window may have no settings object; the command then does nothing.
void clearRecentFiles(W& w) {
    if (WindowSettings* settings = WindowSettings::of(w))
        settings->acWyczyscListeExecute();
}

void showAbout(W& w) {
    TfAbout about(w.programFolder(), w.panelPalette().color(QPalette::Window), &w);
    about.exec();
}

} // namespace

// Each row gives the name, caption, category, keys, whether it is checkable, and the function. The
// functions are plain pointers, so a lambda here can capture nothing and must reach everything
// through w. It does so only when the command runs, so the table can be read before the workspaces
// exist. A name is also used in menus(), toolbar() and the icon lookup, and as a literal further
// down, so it has to be changed in all of them together.
const std::vector<ActionDefinition>& ActionTable::actions() {
    // clang-format off
    static const std::vector<ActionDefinition> table = {
        {"acOtworzPlik", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Otwórz"), "Plik", "Ctrl+O", false, [](W& w) { w.files()->acOtworzPlikExecute(); }},
        {"acWczytajPonownie", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Wczytaj ponownie"), "Plik", "Ctrl+R", false, [](W& w) { w.files()->acWczytajPonownieExecute(); w.browser()->refreshFolder(); }},
        {"acZapisz", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Zapisz"), "Plik", "Ctrl+S", false, [](W& w) { w.files()->acZapiszExecute(); }},
        {"acZapiszJako", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Zapisz jako"), "Plik", "", false, [](W& w) { w.files()->acZapiszJakoExecute(); }},
        {"acOtworzProjekt", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Otwórz projekt"), "Plik", "Ctrl+Alt+O", false, [](W& w) { w.slicing()->projectCommands().acOtworzProjektExecute(); }},
        {"acZapiszProjekt", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Zapisz projekt"), "Plik", "Ctrl+Alt+S", false, [](W& w) { w.slicing()->projectCommands().acZapiszProjektExecute(); }},
        {"acZapiszProjektJako", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Zapisz projekt jako"), "Plik", "", false, [](W& w) { w.slicing()->projectCommands().acZapiszProjektJakoExecute(); }},
        {"acWyczyscListe", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Wyczyść listę"), "Plik", "", false, &clearRecentFiles},
        {"acZakoncz", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Koniec"), "Plik", "Alt+F4", false, [](W& w) { w.close(); }},
        {"acCofnij", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Cofnij"), "Edycja", "Ctrl+Z", false, [](W& w) { w.document().undo(); }},
        {"acPonow", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Ponów"), "Edycja", "Ctrl+Y; Ctrl+Shift+Z", false, [](W& w) { w.document().redo(); }},
        {"acKopiujDoSchowka", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Kopiuj obrazek do schowka"), "Edycja", "Ctrl+C", false, [](W& w) { w.cropping()->acKopiujDoSchowkaExecute(); }},
        {"acWklejZeSchowka", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Wklej obrazek ze schowka"), "Edycja", "Ctrl+V", false, [](W& w) { w.cropping()->acWklejZeSchowkaExecute(); }},
        {"acWklejZrzut", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Wklej zrzut ekranu"), "Edycja", "Ctrl+B", false, [](W& w) { w.cropping()->acWklejZrzutExecute(); }},
        {"acWielkosc", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Zmiana wielkości"), "Edycja", "Ctrl+T", false, [](W& w) { w.cropping()->acWielkoscExecute(); }},
        // "+" needs Shift on most main keyboards; Ctrl+= is the same key without it.
        {"acPowieksz", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Powiększ"), "Edycja", "Ctrl++; Ctrl+=", false, [](W& w) { w.zoomBy(+1); }},
        {"acPomniejsz", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Pomniejsz"), "Edycja", "Ctrl+-", false, [](W& w) { w.zoomBy(-1); }},
        {"acUsunCiecia", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Usuń wszystkie cięcia"), "Edycja", "", false, [](W& w) { w.document().removeAllCuts(); }},
        {"acPodziel", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Podziel na równe części…"), "Edycja", "", false, &divideEvenly},
        {"acWczytajLiniePomocnicze", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Wczytaj linie pomocnicze"), "Edycja", "", false, [](W& w) { DesignGuides::takeOnRequest(w.document(), w); }},
        {"acUsunLinie", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Usuń linie"), "Edycja", "", false, [](W& w) { w.document().removeLine(); }},
        {"acPrzywrocLinie", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Przywróć linie"), "Edycja", "", false, [](W& w) { w.document().restoreLine(); }},
        {"acGenerujStrone", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Generuj stronę"), "Edycja", "Ctrl+G", false, [](W& w) { w.slicing()->pageCommand().acGenerujStroneExecute(); }},
        {"acZapiszWiadomosc", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Zapisz jako wiadomość e-mail…"), "Edycja", "", false, [](W& w) { w.slicing()->pageCommand().acZapiszWiadomoscExecute(); }},
        {"acPodgladStrony", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Podgląd strony"), "Edycja", "F9", false, [](W& w) { w.slicing()->acPodgladStronyExecute(); }},
        {"acNarzedzieCiecie", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Cięcie grafiki"), "Narzedzia", "Ctrl+F1", true, [](W& w) { w.switchTool("acNarzedzieCiecie"); }},
        {"acNarzedzieKadrowanie", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Kadrowanie"), "Narzedzia", "Ctrl+F2", true, [](W& w) { w.switchTool("acNarzedzieKadrowanie"); }},
        {"acNarzedziePrzegladarka", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Przeglądarka"), "Narzedzia", "Ctrl+F3", true, [](W& w) { w.switchTool("acNarzedziePrzegladarka"); }},
        {"acPelnyEkran", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Pełny ekran"), "Widok", "Alt+Return; Alt+Enter", true, [](W& w) { w.acPelnyEkranExecute(); }},
        {"acNextPhoto", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Następne zdjęcie"), "Widok", "Space", false, [](W& w) { w.browser()->acNextPhotoExecute(0); }},
        {"acPrevPhoto", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Poprzednie zdjęcie"), "Widok", "Backspace", false, [](W& w) { w.browser()->acNextPhotoExecute(1); }},
        {"acPokazSlajdow", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Pokaz 3D"), "Widok", "F10", false, [](W& w) { w.acPokazSlajdowExecute(); }},
        {"acPomoc", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Pomoc"), "Pomoc", "F1", false, [](W& w) { w.showHelp(); }},
        {"acStronaDomowa", QT_TRANSLATE_NOOP("tavelin::ActionTable", "Strona domowa Tavelin"), "Pomoc", "", false, [](W& w) { QDesktopServices::openUrl(QUrl(w.homePageAddress())); }},
        {"acOProgramie", QT_TRANSLATE_NOOP("tavelin::ActionTable", "O programie"), "Pomoc", "", false, &showAbout},
    };
    // clang-format on
    return table;
}

// The last number is the tag handed to the effect callback; it also forms the object name of the
// menu entry. The order of the rows is only the order in the menu, so rows may be moved as long as
// each keeps its tag.
const std::vector<EffectItemDefinition>& ActionTable::effectItems() {
    static const std::vector<EffectItemDefinition> items = {
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Dostosuj kolory"), "Shift+F1", 0},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Rozmycie"), "Shift+F2", 1},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Jasność"), "Shift+F3", 2},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Kontrast"), "Shift+F4", 3},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Negatyw"), "Shift+F5", 4},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Szum"), "Shift+F6", 5},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Saturacja"), "Shift+F7", 6},
    };
    return items;
}

// Each menu has its title, its object name and its entries. "-" is a separator, and "@recent",
// "@language" and "@effects" are filled in by buildMenus; any other text must be the name of a row
// in actions(). "acWyczyscListe" is not listed here because it goes into the submenu of recent
// files.
const std::vector<MenuDefinition>& ActionTable::menus() {
    static const std::vector<MenuDefinition> menus = {
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Plik"),
         "mnPlik",
         {"acOtworzPlik", "@recent", "-", "acZapisz", "acZapiszJako", "-", "acWczytajPonownie", "-",
          "acOtworzProjekt", "acZapiszProjekt", "acZapiszProjektJako", "-", "acZakoncz"}},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Edycja"),
         "mnEdycja",
         {"acCofnij", "acPonow", "-", "acKopiujDoSchowka", "acWklejZeSchowka", "-", "acWklejZrzut",
          "-", "acWielkosc", "-", "acUsunLinie", "acUsunCiecia", "acPrzywrocLinie", "acPodziel",
          "acWczytajLiniePomocnicze"}},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Narzędzia"),
         "mnNarzedzia",
         {"acNarzedziePrzegladarka", "acNarzedzieCiecie", "acNarzedzieKadrowanie"}},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Operacje"),
         "mnOperacje",
         {"acGenerujStrone", "acZapiszWiadomosc", "acPodgladStrony"}},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Efekty"), "mnEfekty", {"@effects"}},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Widok"),
         "mnWidok",
         {"acPowieksz", "acPomniejsz", "-", "acPelnyEkran", "-", "acNextPhoto", "acPrevPhoto", "-",
          "acPokazSlajdow", "-", "@language"}},
        {QT_TRANSLATE_NOOP("tavelin::ActionTable", "Pomoc"),
         "mnPomoc",
         {"acPomoc", "-", "acStronaDomowa", "-", "acOProgramie"}},
    };
    return menus;
}

// A choice of the same command names for the toolbar. "@kolor1" and "@kolor2" are known to
// buildToolbar alone; in a menu they would be looked up as commands.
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

// Makes the commands but no bars; those wait for buildBars. The run callback is copied into every
// connection, while effect and menuShown are stored for the menus. All three are called without a
// test, so none may be empty.
ActionTable::ActionTable(QMainWindow& window,
                         std::function<void(QAction*, void (*)(TfGlowny&))> run,
                         std::function<void(int)> effect, std::function<void()> menuShown)
    : QObject(&window), window_(window), effect_(std::move(effect)),
      menuShown_(std::move(menuShown)) {
    for (const ActionDefinition& def : actions()) {
        // The table holds the source text and tr looks up the translation now, so the translator
        // must be installed before this object is made. A later change of language does not reach
        // captions already set.
        auto* action = new QAction(tr(def.caption), &window);
        action->setObjectName(def.name);
        action->setProperty("category", utf8(def.category));
        // The list is split at the semicolons: "Ctrl+Y; Ctrl+Shift+Z" gives the command two keys.
        // An empty text gives it none.
        action->setShortcuts(QKeySequence::listFromString(def.shortcuts));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(def.checkable);
        action->setIcon(CommandIcons::icon(def.name));
        // Names must be unique: a second row with the same name would replace the first one here,
        // and the menus and the toolbar would then find only the later action.
        actions_.insert(def.name, action);
        window.addAction(action); // keys work while the menus and toolbars are hidden
        const auto execute = def.execute;
        connect(action, &QAction::triggered, this, [run, action, execute] {
            // Checkable commands invert their own state; undo Qt's toggle first.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            // By now the check mark is back as it was before the click: an unchecked tool that Qt
            // has just checked is unchecked again, and the command decides what it shows.
            // setChecked raises toggled but not triggered, so undoing the toggle does not start
            // this slot again.
            run(action, execute);
        });
    }
}

// To be called once, as each call would make new bars. The menus come first because buildMenus
// ends its row with a break, which puts the toolbar into the row below.
void ActionTable::buildBars() {
    buildMenus();
    buildToolbar();
}

// Walks menus() and turns each entry into a separator, a submenu, the effects or a command. The
// finished menu bar is placed in a toolbar of its own, so the user can move it like the other one.
void ActionTable::buildMenus() {
    // Made without a parent; the toolbar takes it over when it is added below.
    menuBarWidget_ = new QMenuBar;
    menuBarWidget_->setObjectName("menuBar");
    // A native menu bar would be shown by the system outside the window on platforms that have
    // one, and the toolbar would stay empty.
    menuBarWidget_->setNativeMenuBar(false);
    for (const MenuDefinition& def : menus()) {
        QMenu* menu = menuBarWidget_->addMenu(tr(def.title));
        menu->setObjectName(def.objectName);
        // Connected for the menus of the bar itself, not for the submenus inside them.
        connect(menu, &QMenu::aboutToShow, this, [this] { menuShown_(); });
        for (const char* item : def.items) {
            // As a QString the entry is compared by its text; two const char pointers would be
            // compared by address.
            const QString name = item;
            if (name == "-") {
                menu->addSeparator();
            } else if (name == "@recent") {
                mnOstatnioOtwarte_ = menu->addMenu(tr("Ostatnio otwarte"));
                mnOstatnioOtwarte_->setObjectName("mnOstatnioOtwarte");
                // The submenu starts with just this separator and the clearing command. Both the
                // menu and the separator are kept as members, since no file names are put in here
                // and the separator marks where the fixed part begins.
                recentSeparator_ = mnOstatnioOtwarte_->addSeparator();
                mnOstatnioOtwarte_->addAction(action("acWyczyscListe"));
            } else if (name == "@language") {
                buildLanguageMenu(menu);
            } else if (name == "@effects") {
                // The effects stand directly in this menu, not in a submenu. They are no rows of
                // actions(), so they are not found by name there, and they bypass the run
                // callback.
                mnEfekty_ = menu;
                for (const EffectItemDefinition& effect : effectItems()) {
                    auto* entry = menu->addAction(tr(effect.caption));
                    // The tag makes the name, from "mnEfekt0" to "mnEfekt6".
                    entry->setObjectName(QString("mnEfekt%1").arg(effect.tag));
                    entry->setShortcut(QKeySequence(effect.shortcut));
                    entry->setData(effect.tag);
                    // The window gets the entry too, so its shortcut works while the menu bar is
                    // hidden, as with the other commands.
                    window_.addAction(entry);
                    const int tag = effect.tag;
                    connect(entry, &QAction::triggered, this, [this, tag] { effect_(tag); });
                }
            } else {
                menu->addAction(action(name));
            }
        }
    }
    tbMenu_ = new QToolBar(tr("Pasek Menu"), &window_);
    tbMenu_->setObjectName("tbMenu");
    tbMenu_->setMovable(true);
    tbMenu_->setFloatable(true);
    tbMenu_->addWidget(menuBarWidget_);
    window_.addToolBar(Qt::TopToolBarArea, tbMenu_);
    // Without the break the toolbar added next would share the row with the menu.
    window_.addToolBarBreak(Qt::TopToolBarArea);
}

// Adds a submenu with one checkable entry for each language and one for the system's. An empty
// code stands for the system's choice throughout.
void ActionTable::buildLanguageMenu(QMenu* parent) {
    mnJezyk_ = parent->addMenu(tr("Język"));
    mnJezyk_->setObjectName("mnJezyk");
    // The group is exclusive, so a click moves the mark to the chosen entry by itself.
    auto* group = new QActionGroup(mnJezyk_);
    // Each language in its own name; only "as the system says" is translated.
    const std::pair<QString, QString> choices[] = {
        {QStringLiteral("pl"), QStringLiteral("Polski")},
        {QStringLiteral("en"), QStringLiteral("English")},
        {QString(), tr("Jak w systemie")},
    };
    for (const auto& [code, caption] : choices) {
        QAction* choice = mnJezyk_->addAction(caption);
        // The system entry needs a name of its own because its code is empty; the others become
        // "acJezyk_pl" and "acJezyk_en".
        choice->setObjectName(code.isEmpty() ? QStringLiteral("acJezykSystem")
                                             : QStringLiteral("acJezyk_") + code);
        choice->setCheckable(true);
        choice->setData(code);
        group->addAction(choice);
        connect(choice, &QAction::triggered, this, [this, code] {
            WindowSettings* settings = WindowSettings::of(window_);
            // Choosing the language already set stores nothing and shows no notice.
            if (!settings || settings->interfaceLanguage() == code)
                return;
            settings->setInterfaceLanguage(code);
            // The captions were translated when the actions and menus were made, so the new
            // language can only show after a restart.
            Notice::show(&window_, tr("Język okna zmieni się po ponownym uruchomieniu programu."));
        });
    }
    // The marks are set each time the menu opens, from the stored setting, so they are right even
    // if it was changed elsewhere since.
    connect(mnJezyk_, &QMenu::aboutToShow, this, [this] {
        const WindowSettings* settings = WindowSettings::of(window_);
        // Without a settings object the code stays empty, and the system entry is the one marked.
        const QString code = settings ? settings->interfaceLanguage() : QString();
        // A stored code that has no entry counts as the system's: with "de" neither "pl" nor "en"
        // matches, and the entry with the empty code is checked. So one entry is marked whatever
        // the setting holds.
        for (QAction* choice : mnJezyk_->actions())
            choice->setChecked(
                choice->data().toString() == code ||
                (choice->data().toString().isEmpty() && code != "pl" && code != "en"));
    });
}

// Builds the second row: first the menus and the two colour actions that the entries need, then
// the entries of toolbar() in their order.
void ActionTable::buildToolbar() {
    tbToolNarzedzia_ = new QToolBar(tr("Narzędzia"), &window_);
    tbToolNarzedzia_->setObjectName("tbToolNarzedzia");
    tbToolNarzedzia_->setMovable(true);
    tbToolNarzedzia_->setFloatable(true);
    tbToolNarzedzia_->setIconSize(QSize(24, 24));
    // This menu and the two colour menus are created empty; their entries do not come from this
    // function.
    openDropDown_ = new QMenu(&window_);
    openDropDown_->setObjectName("openDropDown");
    mnKolor1Menu_ = new QMenu(&window_);
    mnKolor1Menu_->setObjectName("mnKolor1Menu");
    mnKolor2Menu_ = new QMenu(&window_);
    mnKolor2Menu_->setObjectName("mnKolor2Menu");
    // The colour actions are made here and not in actions(), so action() does not know them by
    // name; the marks "@kolor1" and "@kolor2" lead to them instead.
    mnKolor1_ = new QAction(tr("Kolor linii"), &window_);
    mnKolor1_->setObjectName("mnKolor1");
    mnKolor1_->setMenu(mnKolor1Menu_);
    // Black and yellow are only the icons the two buttons start with; no colour is set by them.
    mnKolor1_->setIcon(CommandIcons::colourSwatch(Qt::black));
    mnKolor2_ = new QAction(tr("Kolor zaznaczenia"), &window_);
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
            // The button exists only once the action is in the toolbar, so it is asked for after
            // addAction. The colour action has no command connected here, and with InstantPopup a
            // press anywhere on the button opens its menu.
            if (auto* button =
                    qobject_cast<QToolButton*>(tbToolNarzedzia_->widgetForAction(colour)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else {
            QAction* command = action(name);
            tbToolNarzedzia_->addAction(command);
            if (command == action("acOtworzPlik")) {
                if (auto* button =
                        qobject_cast<QToolButton*>(tbToolNarzedzia_->widgetForAction(command))) {
                    // The menu is set on the button and not on the action, because the same action
                    // also stands in the menu "Plik", where it would turn into a submenu.
                    button->setMenu(openDropDown_);
                    // Only the arrow opens the menu; a press on the button itself still runs
                    // "Otwórz".
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                }
            }
        }
    }
    // Lands below the menu's toolbar because of the break that buildMenus added.
    window_.addToolBar(Qt::TopToolBarArea, tbToolNarzedzia_);
}

} // namespace tavelin
