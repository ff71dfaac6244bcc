/*
 * Ties the main window to the stored settings: it finds the data folder, opens the stores, applies
 * what they hold to the window, toolbars, theme and recent-file menus, and reads the window's
 * state back for saving. chooseFolders() must run before openStores(), which needs its folder and
 * creates settings_; several methods use settings_ without checking it. Toolbar state travels as
 * ToolbarLayout values, read from and applied to live widgets. On closing, an event filter saves
 * once the window has accepted the close, and FormDestroy() or else the destructor writes the ini
 * files.
 */
#include "gui/config/WindowSettings.h"

#include "gui/config/InterfaceLanguage.h"
#include "gui/config/ProgramFolders.h"
#include "gui/config/TavelinApplication.h"
#include "config/DataFolders.h"
#include "gui/config/MemoryPicture.h"
#include "config/ThemeNames.h"
#include "gui/config/WindowSnapping.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <map>
#include <tuple>

namespace tavelin {

namespace {

constexpr const char* WidocznoscProperty = "Widocznosc";
// While a toolbar is docked its last floating place is kept in these dynamic properties of the
// toolbar itself, since its geometry then describes the dock.
constexpr const char* FloatingLeftProperty = "tavelinFloatingLeft";
constexpr const char* FloatingTopProperty = "tavelinFloatingTop";
constexpr const char* FloatingWidthProperty = "tavelinFloatingWidth";

std::filesystem::path toPath(const QString& folder) {
    return std::filesystem::path(folder.toStdString());
}

// A line of a dock is the toolbars that share a top edge (left edge in a side dock).
int lineCoordinate(const QToolBar* toolbar, Qt::ToolBarArea area) {
    // In a side dock the lines are columns, so left and top swap roles here and in
    // alongCoordinate().
    const bool side = area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea;
    return side ? toolbar->geometry().left() : toolbar->geometry().top();
}

int alongCoordinate(const QToolBar* toolbar, Qt::ToolBarArea area) {
    const bool side = area == Qt::LeftToolBarArea || area == Qt::RightToolBarArea;
    return side ? toolbar->geometry().top() : toolbar->geometry().left();
}

} // namespace

// The QObject base is built before the members, so parts.window is read before parts is moved
// from. The window becomes the parent and so deletes this object.
WindowSettings::WindowSettings(WindowParts parts)
    : QObject(parts.window), parts_(std::move(parts)), window_(*parts_.window) {
    // of() finds the object by this name; the two must stay the same.
    setObjectName("WindowSettings");
    snapping_ = new WindowSnapping(&window_);
    window_.installEventFilter(this);
    // Either toolbar may be null. A value already set on the toolbar is left alone.
    for (QToolBar* toolbar : {parts_.menuBar, parts_.tools}) {
        if (toolbar && !toolbar->property(WidocznoscProperty).isValid()) {
            setWidocznosc(toolbar, true);
        }
    }
}

WindowSettings::~WindowSettings() {
    // Covers an ending in which FormDestroy() did not run; after it did, written_ prevents a
    // second write.
    if (!written_ && settings_) {
        settings_->WriteIniFiles();
    }
}

// These names go into ToolbarLayout::panel and are matched literally by dockArea(), so renaming
// one would make layouts stored under the old name unknown.
QString WindowSettings::dockName(Qt::ToolBarArea area) {
    switch (area) {
    case Qt::TopToolBarArea:
        return "tbGlownyPanel";
    case Qt::LeftToolBarArea:
        return "mdLewyPanel";
    case Qt::RightToolBarArea:
        return "mdPrawyPanel";
    case Qt::BottomToolBarArea:
        return "mdDolnyPanel2";
    default:
        return QString();
    }
}

// An unknown name and an empty one both give NoToolBarArea; applyToolbarLayout() has to tell them
// apart itself.
Qt::ToolBarArea WindowSettings::dockArea(const QString& name) {
    for (Qt::ToolBarArea area :
         {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea})
        if (dockName(area) == name)
            return area;
    return Qt::NoToolBarArea;
}

WindowSettings* WindowSettings::of(const QObject& window) {
    // Looks at direct children only, so the settings of a window nested inside this one are not
    // found by mistake. Null when the window has none.
    return window.findChild<WindowSettings*>("WindowSettings", Qt::FindDirectChildrenOnly);
}

bool WindowSettings::Widocznosc(const QToolBar* toolbar) {
    const QVariant value = toolbar->property(WidocznoscProperty);
    // A toolbar that was never given the property counts as true.
    return !value.isValid() || value.toBool();
}

void WindowSettings::setWidocznosc(QToolBar* toolbar, bool value) {
    toolbar->setProperty(WidocznoscProperty, value);
}

void WindowSettings::chooseFolders() {
    const std::filesystem::path program = ProgramFolders::programFolder();
    ProgramFolder = ProgramFolders::withSeparator(program);
    const DataFolders::Choice choice = DataFolders::ChooseDataFolder(
        program, ProgramFolders::documentsLookup(), DataFolders::UserDataHome());
    DataFolder = ProgramFolders::withSeparator(choice.folder);
    DataWritable = choice.writable;
}

// Needs DataFolder from chooseFolders(). Until this has run settings_ is null, and the methods
// that test it do nothing or return an empty value.
void WindowSettings::openStores() {
    settings_ = std::make_unique<TavelinSettings>(*parts_.store, toPath(DataFolder));
    ProfileName = QString::fromStdString(settings_->ProfileName());
    ProfileFolder = ProgramFolders::withSeparator(settings_->ProfileFolder());
}

WindowPlacement WindowSettings::placement() const {
    // A maximised window records the maximised window's edges and size.
    WindowPlacement p;
    p.maximized = window_.isMaximized();
    p.left = window_.x();
    p.top = window_.y();
    p.width = window_.width();
    p.height = window_.height();
    return p;
}

std::vector<NamedToolbar> WindowSettings::toolbars() const {
    std::vector<NamedToolbar> list;
    for (QToolBar* toolbar : {parts_.menuBar, parts_.tools}) {
        if (toolbar) {
            list.emplace_back(toolbar->objectName().toStdString(), toolbarLayout(toolbar));
        }
    }
    return list;
}

// Takes the window's present place and size as the design, so it must run before stored settings
// move the window, and after openStores().
void WindowSettings::SetDefaultSettings() {
    WindowPlacement designed;
    designed.left = window_.x();
    designed.top = window_.y();
    designed.width = window_.width();
    designed.height = window_.height();
    settings_->SetDefaultSettings(designed);
}

void WindowSettings::LoadSettings() {
    // The settings get a callback with which they can ask for a save; it gathers the live
    // placement and toolbars at the moment it is called.
    settings_->LoadSettings([this] { SaveSettings(); });
}

void WindowSettings::SaveSettings() {
    if (!settings_) {
        return;
    }
    try {
        settings_->SaveSettings(placement(), toolbars());
    } catch (...) {
        // Settings that cannot be written are not worth stopping the program for.
    }
}

void WindowSettings::FormDestroy() {
    // Stopped first, so that the timer does not fire while the window is being taken apart.
    if (auto* timer = window_.findChild<QTimer*>("tTimerM")) {
        timer->stop();
    }
    if (settings_) {
        settings_->WriteIniFiles();
    }
    written_ = true;
}

// With layout false only snapping, file dropping, theme and recent menus are applied again;
// toolbars and window stay where the user has put them. Needs openStores().
void WindowSettings::ApplySettings(bool layout) {
    const AppliedSettings applied = settings_->ApplySettings();
    snapping_->setEnabled(applied.snapping);
    if (parts_.setDropFilesEnabled)
        parts_.setDropFilesEnabled(applied.dropFiles);
    if (layout) {
        for (QToolBar* toolbar : {parts_.menuBar, parts_.tools}) {
            if (toolbar) {
                LoadToolbar(*settings_->ProfileIni, toolbar);
            }
        }
        placeWindow(applied);
    }
    // "Default" is the system's look; an unknown name leaves the current look.
    themes_.setTheme(applied.themesOn ? QString::fromStdString(applied.themeName)
                                      : QStringLiteral("Default"));
    refreshRecentMenus();
}

void WindowSettings::placeWindow(const AppliedSettings& applied) {
    if (applied.stayOnTop) {
        // Qt hides a visible window when its flags change, so a window already on screen has to be
        // shown again afterwards.
        window_.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    // A maximised window takes its size from the screen, so the stored place and size are not
    // used.
    if (applied.maximize) {
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
        return;
    }
    const WindowPlacement& p = applied.placement;
    // A size no window can have falls back to the window's design.
    int width = p.width >= 100 ? p.width : 600;
    // For example, a stored 5000 x 50 becomes 5000 x 500 here and, on a screen with 1920 x 1040
    // available, 1920 x 500 below.
    int height = p.height >= 100 ? p.height : 500;
    QScreen* screen = QGuiApplication::primaryScreen();
    // A size beyond the screen (a damaged settings file) would ask the window system for
    // a buffer it cannot make: it is cut to the screen's available area.
    if (QScreen* at = QGuiApplication::screenAt(QPoint(p.left, p.top)); at || screen) {
        // The screen under the stored corner sets the limit; if no screen is there, the primary
        // one does.
        const QSize available = (at ? at : screen)->availableGeometry().size();
        width = std::min(width, available.width());
        height = std::min(height, available.height());
    }
    window_.move(p.left, p.top);
    window_.resize(width, height);
    if (!screen) {
        return;
    }
    // A window left on a screen that is gone would open out of sight: it is centred.
    bool visible = false;
    // Touching a single screen is enough to count as visible, so a window partly off the edge
    // keeps its place.
    for (QScreen* s : QGuiApplication::screens()) {
        visible = visible || s->geometry().intersects(QRect(p.left, p.top, width, height));
    }
    if (applied.centre || !visible) {
        // On a primary screen of 1920 x 1080 a 600 x 500 window moves to 960 - 300 = 660 and 540 -
        // 250 = 290.
        const QRect area = screen->geometry();
        window_.move(area.width() / 2 - window_.width() / 2,
                     area.height() / 2 - window_.height() / 2);
    }
}

// Reads a toolbar's live state into a ToolbarLayout. Row and position are not kept by Qt in a
// readable form, so they are worked out from the geometry of the dock's toolbars.
ToolbarLayout WindowSettings::toolbarLayout(QToolBar* toolbar) const {
    // Before the window is first shown its toolbars have no places yet.
    if (window_.layout()) {
        window_.layout()->activate();
    }
    ToolbarLayout l;
    l.floating = toolbar->isFloating();
    const Qt::ToolBarArea area = window_.toolBarArea(toolbar);
    // An empty panel name is how a layout says "floating"; applyToolbarLayout() reads it the same
    // way.
    l.panel = l.floating ? std::string() : dockName(area).toStdString();
    // isHidden() tells whether the toolbar itself was hidden; isVisible() would be false for every
    // toolbar while the window is not shown yet.
    l.visible = !toolbar->isHidden();
    l.widocznosc = Widocznosc(toolbar);
    const QRect bounds = toolbar->geometry();
    l.left = bounds.left();
    l.top = bounds.top();
    l.width = bounds.width();
    l.height = bounds.height();
    if (!l.floating) {
        // Row: the rank of the toolbar's line in its dock; position: its rank in the line.
        std::map<int, std::vector<int>> lines;
        // The map sorts the lines by coordinate. With toolbars at tops 0 and 30, one at top 30 is
        // in row 1; if that line has lefts 0 and 200, the one at 200 has position 1.
        for (QToolBar* other : window_.findChildren<QToolBar*>()) {
            if (!other->isFloating() && window_.toolBarArea(other) == area && !other->isHidden()) {
                lines[lineCoordinate(other, area)].push_back(alongCoordinate(other, area));
            }
        }
        int row = 0;
        for (auto& [coordinate, along] : lines) {
            // A hidden toolbar is not collected above, so it may match no line; row and pos then
            // keep the defaults of ToolbarLayout.
            if (coordinate == lineCoordinate(toolbar, area)) {
                std::sort(along.begin(), along.end());
                l.row = row;
                l.pos = static_cast<int>(
                    std::find(along.begin(), along.end(), alongCoordinate(toolbar, area)) -
                    along.begin());
                break;
            }
            ++row;
        }
    }
    // A floating toolbar reports its real place. A docked one reports the remembered place, or
    // zeros if none was ever stored, so that saving while docked does not lose it.
    if (l.floating) {
        l.floatingLeft = toolbar->x();
        l.floatingTop = toolbar->y();
        l.floatingWidth = toolbar->width();
    } else {
        l.floatingLeft = toolbar->property(FloatingLeftProperty).toInt();
        l.floatingTop = toolbar->property(FloatingTopProperty).toInt();
        l.floatingWidth = toolbar->property(FloatingWidthProperty).toInt();
    }
    return l;
}

void WindowSettings::SaveToolbar(IniFile& ini, QToolBar* toolbar) {
    TavelinSettings::SaveToolbar(ini, toolbar->objectName().toStdString(), toolbarLayout(toolbar));
}

void WindowSettings::LoadToolbar(const IniFile& ini, QToolBar* toolbar) {
    // The present layout is handed over along with the ini file, so it must be read before
    // anything is applied.
    const ToolbarLayout current = toolbarLayout(toolbar);
    ToolbarLayout loaded =
        TavelinSettings::LoadToolbar(ini, toolbar->objectName().toStdString(), current);
    applyToolbarLayout(toolbar, loaded);
}

// Puts a toolbar into the given state: the remembered values first, then floating or docking, and
// visibility last, because the steps between can hide the toolbar.
void WindowSettings::applyToolbarLayout(QToolBar* toolbar, const ToolbarLayout& layout) {
    setWidocznosc(toolbar, layout.widocznosc);
    toolbar->setProperty(FloatingLeftProperty, layout.floatingLeft);
    toolbar->setProperty(FloatingTopProperty, layout.floatingTop);
    toolbar->setProperty(FloatingWidthProperty, layout.floatingWidth);

    // An empty dock name floats the toolbar; a name that is no dock of the window is
    // ignored and the toolbar stays where it is.
    const QString panel = QString::fromStdString(layout.panel);
    // The floating flag wins even when the layout names a valid dock.
    const bool floating = panel.isEmpty() || layout.floating;
    const Qt::ToolBarArea area = dockArea(panel);
    // For an unknown name dockArea() gives NoToolBarArea, whose dockName() is empty and so differs
    // from the name; neither branch below then runs.
    const bool knownDock = !panel.isEmpty() && dockName(area) == panel;
    if (floating) {
        // The flags come before the move: only once the toolbar is a window of its own are the
        // coordinates those of the screen.
        toolbar->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        toolbar->move(layout.floatingLeft, layout.floatingTop);
        // A width of zero or less means none was remembered, and the toolbar keeps its size.
        if (layout.floatingWidth > 0) {
            toolbar->resize(layout.floatingWidth, toolbar->sizeHint().height());
        }
    } else if (knownDock) {
        // A floating toolbar must become an ordinary child widget again before the window can lay
        // it out in a dock.
        if (toolbar->isWindow()) {
            toolbar->setWindowFlags(Qt::Widget);
        }
        // Every toolbar of the dock keeps its row and position as it stands now; this one
        // takes the row and position it was given, ahead of one already there.
        struct Place {
            int row;
            int pos;
            int order;
            QToolBar* toolbar;
        };
        // The order field breaks ties: if this toolbar is given row 0, position 0 and another
        // already stands there, (0, 0, 0) sorts before (0, 0, 1) and the newcomer goes first.
        std::vector<Place> places{{layout.row, layout.pos, 0, toolbar}};
        // All places are measured before the first toolbar is removed, since toolbarLayout()
        // depends on the geometry of the others.
        for (QToolBar* other : window_.findChildren<QToolBar*>()) {
            if (other != toolbar && !other->isWindow() && window_.toolBarArea(other) == area) {
                const ToolbarLayout current = toolbarLayout(other);
                places.push_back({current.row, current.pos, 1, other});
            }
        }
        std::sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
            return std::tie(a.row, a.pos, a.order) < std::tie(b.row, b.pos, b.order);
        });
        // Rebuild the dock line by line; removing hides a toolbar, so visibility is kept.
        std::vector<std::pair<QToolBar*, bool>> shown;
        for (const Place& place : places) {
            shown.emplace_back(place.toolbar, !place.toolbar->isHidden());
            window_.removeToolBar(place.toolbar);
        }
        for (std::size_t i = 0; i < places.size(); ++i) {
            // Only a change of row starts a new line, so gaps close up: rows 0 and 3 become two
            // neighbouring lines.
            if (i > 0 && places[i].row != places[i - 1].row) {
                window_.addToolBarBreak(area);
            }
            window_.addToolBar(area, places[i].toolbar);
        }
        for (const auto& [member, visible] : shown) {
            member->setVisible(visible);
        }
    }
    // Has the last word for this toolbar, over the visibility it had before the dock was rebuilt.
    toolbar->setVisible(layout.visible);
}

// Call only after openStores(); the reference is valid as long as settings_ lives.
RecentFiles& WindowSettings::MRULista() {
    return settings_->MRULista;
}

void WindowSettings::addRecentFile(const QString& name) {
    if (!settings_ || name.isEmpty() || isMemoryPictureName(name)) {
        return;
    }
    // Stored as an absolute path, so the entry still leads to the file after the working folder
    // changes.
    settings_->MRULista.Add(QFileInfo(name).absoluteFilePath().toStdString());
    refreshRecentMenus();
}

QString WindowSettings::interfaceLanguage() const {
    // Empty also stands for "follow the system", so a caller asking before the stores are open
    // gets that choice.
    if (!settings_)
        return QString();
    return QString::fromStdString(settings_->GlobalIni->ReadString(InterfaceLanguage::IniSection,
                                                                   InterfaceLanguage::IniKey, ""));
}

void WindowSettings::setInterfaceLanguage(const QString& code) {
    if (!settings_)
        return;
    settings_->GlobalIni->WriteString(InterfaceLanguage::IniSection, InterfaceLanguage::IniKey,
                                      code.toStdString());
    try {
        settings_->GlobalIni->UpdateFile();
    } catch (...) {
        // As every settings write: kept in memory, written again on close.
    }
}

void WindowSettings::acWyczyscListeExecute() {
    if (settings_) {
        settings_->MRULista.Clear();
        refreshRecentMenus();
    }
}

// Moves the entry to the front and rebuilds the menus before checking the file, so a file that is
// gone is not opened but stays in the list, now first. Needs openStores().
void WindowSettings::MRUListaClick(const QString& fileName) {
    RecentFiles& list = settings_->MRULista;
    const auto& items = list.Items();
    const auto found = std::find(items.begin(), items.end(), fileName.toStdString());
    if (found != items.end()) {
        list.MoveToFront(static_cast<std::size_t>(found - items.begin()));
    }
    refreshRecentMenus();
    if (!QFileInfo(fileName).isFile()) {
        return;
    }
    // Opening may throw while decoding; the guard shows the error and the program goes on.
    TavelinApplication::runGuarded([this, fileName] { parts_.openPicture(fileName); });
}

// Builds the recent entries of both menus anew from the list. Each action is shared by the two
// menus, so it is taken out of both before it is released; recentActions_ records which actions
// belong here, leaving the menus' other entries alone.
void WindowSettings::refreshRecentMenus() {
    for (QAction* action : recentActions_) {
        if (parts_.recentMenu) {
            parts_.recentMenu->removeAction(action);
        }
        if (parts_.openDropDown) {
            parts_.openDropDown->removeAction(action);
        }
        // Deleted from the event loop, not at once, in case the action is still delivering a
        // signal.
        action->deleteLater();
    }
    recentActions_.clear();
    if (!settings_) {
        return;
    }
    const auto& items = settings_->MRULista.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const QString path = QString::fromStdString(items[i]);
        auto* action =
            new QAction(QString::fromStdString(RecentFiles::MenuCaption(i, items[i])), this);
        action->setObjectName(QStringLiteral("MRULista%1").arg(i));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] {
            // Opening rebuilds the menus; the click's own action must outlive it.
            QTimer::singleShot(0, this, [this, path] { MRUListaClick(path); });
        });
        recentActions_ << action;
        if (parts_.recentMenu) {
            // Entries go in before the separator one after another, which keeps the list's order;
            // with a null separator Qt appends them at the end.
            parts_.recentMenu->insertAction(parts_.recentSeparator, action);
        }
        if (parts_.openDropDown) {
            parts_.openDropDown->addAction(action);
        }
    }
    if (parts_.recentSeparator) {
        // With no entries the separator would stand there dividing nothing.
        parts_.recentSeparator->setVisible(!items.empty());
    }
}

bool WindowSettings::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Close) {
        // The window's own close request runs first (it may keep the window open);
        // FormClose saves the settings only when the window really closes.
        window_.removeEventFilter(this);
        // Called through QObject because event() is protected in the window's class but public
        // there. The filter is off meanwhile, so a close request made from within the handler is
        // not caught a second time.
        static_cast<QObject&>(window_).event(event);
        window_.installEventFilter(this);
        if (event->isAccepted()) {
            SaveSettings();
        }
        // The window has already handled the event above; returning false would deliver it again.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace tavelin
