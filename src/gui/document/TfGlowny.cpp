/*
 * Builds the main window and passes commands, keys, mouse events and dropped files on to helper
 * objects for slicing, history, cropping and browsing. The constructor makes the actions first,
 * then the widgets that show them, then the helpers, which take the window. A triggered action
 * runs through runCommand, which refreshes the enabled states before and after it. One bitmap
 * serves view, tools and saving, and whoever replaces it here goes through pictureToChange.
 * Opening a file means CloseDocument, decoding, InstallPicture, then the history, the project and
 * the folder list. Decoding and saving run inside runBusy, and commands are refused while the
 * window is busy.
 */
#include "document/TfGlowny.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/ProgramFolders.h"
#include "app/TavelinApplication.h"
#include "browser/BrowserWorkspace.h"
#include "config/WindowSettings.h"
#include "crop/CropTool.h"
#include "crop/CropWorkspace.h"
#include "document/ActionTable.h"
#include "document/BusyWork.h"
#include "document/CommandIcons.h"
#include "document/FileNames.h"
#include "document/HistoryCommands.h"
#include "document/Notice.h"
#include "document/PictureFileDialog.h"
#include "document/PictureView.h"
#include "document/SidePanelScroller.h"
#include "document/StatusPanel.h"
#include "document/TfZapiszJPEGJakosc.h"
#include "effects/EffectsCommand.h"
#include "online/TfAbout.h"
#include "online/UpdateCheck.h"
#include "picture/PictureFiles.h"
#include "picture/PictureReader.h"
#include "pixels/ViewZoom.h"
#include "slicing/CutTool.h"
#include "slicing/EvenDivisionDialog.h"
#include "slicing/PageCommand.h"
#include "slicing/ProjectCommands.h"
#include "slicing/SampleMap.h"
#include "slicing/SlicingWorkspace.h"

namespace tavelin {

namespace {

// Stands in a status panel that has nothing to report: no document, no tool chosen, or the pointer
// outside the fitted picture.
const char* const noText = "---";
const char* const jpegQualityKey = "Tavelin_JPEGJakosc";
const char* const homePageKey = "Tavelin_StronaDomowa";
// The maker's address is a setting; the default is a placeholder of the reserved domain.
const char* const defaultHomePage = "https://www.tavelin.example/";

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

// Files of a dropped folder, sub-folders included, in name order.
void collectFiles(const QString& folder, QStringList& files) {
    const QDir dir(folder);
    // Hidden files are taken too. DirsLast puts a folder's own files ahead of its sub-folders: a
    // folder with a.png, sub and z.png yields a.png, z.png and then the files of sub.
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                          QDir::Name | QDir::DirsLast);
    for (const QFileInfo& entry : entries) {
        // A linked folder is not entered, so a link back to a parent folder cannot make the
        // recursion endless. It fails the isFile test below as well and is left out, while a link
        // to a file counts as that file.
        if (entry.isDir() && !entry.isSymLink())
            collectFiles(entry.filePath(), files);
        else if (entry.isFile())
            files << entry.filePath();
    }
}

} // namespace

TfGlowny::TfGlowny(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TfGlowny");
    setWindowTitle("Tavelin");
    setWindowIcon(CommandIcons::icon("acNarzedzieCiecie"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    Grid.setOwner(this);
    Grid.ClearGrid();

    // The order matters: menus and toolbars look up actions by name, so the actions must exist
    // first, and the first call of acUsunCieciaUpdate reads actions, the effects menu and the
    // picture list together.
    setupActions();
    setupCentre();
    setupDocks();
    setupMenus();
    setupToolbars();
    setupStatusBar();
    // The helpers come after the widgets because they are given the window itself. Methods that
    // can run before this point, such as RedrawPicture and MarkModified, test the helper for null.
    slicing = new SlicingWorkspace(*this);
    history = new HistoryCommands(*this);
    cropping = new CropWorkspace(*this);
    browser = new BrowserWorkspace(*this);
    online = new UpdateCheck(*this);
    // The designed size holds the menu bar, the toolbar and the status bar, as docked
    // toolbars sit inside the client area.
    resize(835, 686);

    setAcceptDrops(dropFilesEnabled_);
    // The filter sits on the application, not on the window, so that eventFilter also sees keys
    // and releases delivered to child widgets. The destructor takes it off again before anything
    // is deleted.
    qApp->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TfGlowny::clipboardChanged);
    // The signal reports only later changes, so an image already on the clipboard at the start has
    // to be looked up once by hand; otherwise pasting would stay disabled until the next copy.
    clipboardChanged();

    PC2->setCurrentWidget(tsStart);
    OdswiezStatus();
    acUsunCieciaUpdate();
}

TfGlowny::~TfGlowny() {
    // Removed first, as events arriving during the teardown would otherwise reach eventFilter
    // while the helpers it leads to are already deleted.
    qApp->removeEventFilter(this);
    // First, while the panels and the view still exist: it waits for a running page
    // generation.
    delete slicing;
    // Set to null so that pictureToChange, RedrawPicture and the update handler, which test this
    // pointer, skip the slicing part if they are called during the rest of the teardown.
    slicing = nullptr;
    delete browser;
    browser = nullptr;
    delete history;
    history = nullptr;
    // The picture list's model resets while the list is destroyed, after this object has
    // stopped being a TfGlowny.
    ListaRysunkow->model()->disconnect(this);
    // The view outlives WorkBitmap by a moment: it is a child, deleted by the base class.
    Image->setPicture(nullptr);
}

// ---- Assembly ---------------------------------------------------------------------

void TfGlowny::setupActions() {
    for (const ActionDefinition& def : ActionTable::actions()) {
        auto* action = new QAction(utf8(def.caption), this);
        action->setObjectName(def.name);
        action->setProperty("category", utf8(def.category));
        // One definition may hold several keys in a single string, parted by semicolons, and each
        // of them triggers the same action.
        action->setShortcuts(QKeySequence::listFromString(def.shortcuts));
        action->setShortcutContext(Qt::WindowShortcut);
        action->setCheckable(def.checkable);
        action->setIcon(CommandIcons::icon(def.name));
        // The definition names the window's field through a member pointer, so this one loop fills
        // acCofnij, acPonow and the others. The same action goes into actions_ under its name,
        // which is how the menu and toolbar tables refer to it.
        this->*def.member = action;
        actions_.insert(def.name, action);
        addAction(action); // keys work while the menus and toolbars are hidden
        const auto execute = def.execute;
        connect(action, &QAction::triggered, this, [this, action, execute] {
            // Checkable commands invert their own state; undo Qt's toggle first.
            if (action->isCheckable())
                action->setChecked(!action->isChecked());
            // Since the toggle is already taken back, a command refused by runCommand leaves its
            // check mark as it was. switchTool and acPelnyEkranExecute rely on this: they read the
            // old state and set the opposite one themselves.
            runCommand(action, execute);
        });
    }
    // Next and previous picture share one handler in the browser, told apart by the tag.
    acNextPhoto->setData(0);
    acPrevPhoto->setData(1);
}

void TfGlowny::setupCentre() {
    auto* centre = new QWidget(this);
    centre->setObjectName("centre");
    centre->setAutoFillBackground(true);
    QPalette white = centre->palette();
    white.setColor(QPalette::Window, Qt::white);
    centre->setPalette(white);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PC = new QStackedWidget(centre);
    PC->setObjectName("PC");
    Grafika = new QWidget(PC);
    Grafika->setObjectName("Grafika");
    auto* pageLayout = new QVBoxLayout(Grafika);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    Panel = new QScrollArea(Grafika);
    Panel->setObjectName("Panel");
    Panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel->setFrameShape(QFrame::NoFrame);
    // The arrow keys belong to the grid selection; the scroll box never takes the focus.
    Panel->setFocusPolicy(Qt::NoFocus);
    Image = new PictureView;
    Image->setObjectName("Image");
    // The view keeps the address of the bitmap, not a copy. Pictures moved into the same object
    // later are therefore shown after a plain update, without another call of setPicture.
    Image->setPicture(&WorkBitmap);
    Image->setAccessibleName("Rysunek");
    Panel->setWidget(Image);
    // In the plain layout the view keeps its zoomed size and the scroll box moves it about.
    // setFittedLayout turns this around for the fitted layout, where the view takes the size of
    // the viewport.
    Panel->setWidgetResizable(false);
    Panel->viewport()->setAutoFillBackground(true);
    pageLayout->addWidget(Panel);
    PC->addWidget(Grafika);
    // The picture page stays hidden behind the start logo until CloseDocument, which runs ahead of
    // opening a picture, swaps the two.
    PC->hide();
    layout->addWidget(PC, 1);

    Back = new QLabel(centre);
    Back->setObjectName("Back");
    Back->setPixmap(CommandIcons::startLogo());
    // The logo's drawn words, for assistive technology.
    Back->setAccessibleName("Tavelin");
    Back->setAccessibleDescription(utf8("Otwórz obraz, aby zacząć (Ctrl+O)"));
    Back->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Back->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Without an explicit minimum, a label with a pixmap asks for at least the pixmap's size, and
    // the logo would keep the window from being made smaller.
    Back->setMinimumSize(1, 1);
    layout->addWidget(Back, 1);
    setCentralWidget(centre);
    centre->installEventFilter(this);
    Back->installEventFilter(this);

    connect(Image, &PictureView::mouseMoved, this, &TfGlowny::ImageMouseMove);
    connect(Image, &PictureView::mousePressed, this, &TfGlowny::ImageMouseDown);
    connect(Image, &PictureView::mouseReleased, this, &TfGlowny::ImageMouseUp);
    connect(Image, &PictureView::mouseDoubleClicked, this, &TfGlowny::ImageDblClick);
    // Needs Panel and Image, so it comes last. It also gives the viewport its first background
    // colour and scroll bar policy.
    setFittedLayout(false);
}

void TfGlowny::setupDocks() {
    xPanelNarzedzi = new QDockWidget(utf8("Panel narzędzi"), this);
    xPanelNarzedzi->setObjectName("xPanelNarzedzi");
    xPanelNarzedzi->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    xPanelNarzedzi->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                QDockWidget::DockWidgetFloatable);
    auto* scroller = new SidePanelScroller(218, 100, xPanelNarzedzi);
    scroller->setObjectName("scroller");

    PC2 = new QStackedWidget;
    PC2->setObjectName("PC2");
    tsDokument = new QWidget(PC2);
    tsDokument->setObjectName("tsDokument");
    tsDokument->setWindowTitle("Dokument");
    tsStart = new QWidget(PC2);
    tsStart->setObjectName("tsStart");
    tsStart->setWindowTitle("Start");
    auto* startLayout = new QVBoxLayout(tsStart);
    panelStart = new QLabel(QString("Tavelin v%1.%2.%3")
                                .arg(TAVELIN_VERSION_MAJOR)
                                .arg(TAVELIN_VERSION_MINOR)
                                .arg(TAVELIN_VERSION_PATCH),
                            tsStart);
    panelStart->setObjectName("panelStart");
    QFont startFont("Tahoma");
    startFont.setPixelSize(21);
    startFont.setBold(true);
    panelStart->setFont(startFont);
    panelStart->setStyleSheet("color: #c0c0c0;");
    panelStart->setAlignment(Qt::AlignCenter);
    panelStart->setWordWrap(true);
    startLayout->addWidget(panelStart, 1);
    tsPreview = new QWidget(PC2);
    tsPreview->setObjectName("tsPreview");
    tsPreview->setWindowTitle(utf8("Przeglądarka"));
    auto* previewLayout = new QVBoxLayout(tsPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    ListaRysunkow = new QListWidget(tsPreview);
    ListaRysunkow->setObjectName("ListaRysunkow");
    previewLayout->addWidget(ListaRysunkow);
    // Whether the slide show and the next and previous commands are enabled depends on the number
    // of rows in this list. The request is the deferred one, so filling the list with 500 pictures
    // row by row costs one update, not 500.
    connect(ListaRysunkow->model(), &QAbstractItemModel::rowsInserted, this,
            &TfGlowny::requestActionUpdate);
    connect(ListaRysunkow->model(), &QAbstractItemModel::rowsRemoved, this,
            &TfGlowny::requestActionUpdate);
    connect(ListaRysunkow->model(), &QAbstractItemModel::modelReset, this,
            &TfGlowny::requestActionUpdate);
    PC2->addWidget(tsDokument);
    PC2->addWidget(tsStart);
    PC2->addWidget(tsPreview);
    scroller->setWidget(PC2);
    xPanelNarzedzi->setWidget(scroller);
    addDockWidget(Qt::RightDockWidgetArea, xPanelNarzedzi);
    resizeDocks({xPanelNarzedzi}, {218}, Qt::Horizontal);
    // A panel torn off the window gets a size of its own, 218 wide like the docked panel and 320
    // high, instead of keeping the height it had in the dock area. Docking it again needs nothing
    // here.
    connect(xPanelNarzedzi, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating)
            xPanelNarzedzi->resize(218, 320);
    });
}

void TfGlowny::setupMenus() {
    menuBarWidget = new QMenuBar;
    menuBarWidget->setObjectName("menuBar");
    // The menu bar is placed inside a toolbar that can be moved and floated. A native menu bar
    // would be taken out of the window on platforms with a global one, leaving that toolbar empty.
    menuBarWidget->setNativeMenuBar(false);
    for (const MenuDefinition& def : ActionTable::menus()) {
        QMenu* menu = menuBarWidget->addMenu(utf8(def.title));
        menu->setObjectName(def.objectName);
        // States can be stale when a menu opens, for example after a page generation has ended by
        // itself, so they are worked out again just before the items are seen.
        connect(menu, &QMenu::aboutToShow, this, &TfGlowny::acUsunCieciaUpdate);
        for (const char* item : def.items) {
            const QString name = item;
            // Besides the names of actions, the table holds three markers: "-" for a separator,
            // "@recent" for the submenu of recent files, and "@effects", which fills the menu with
            // the effect items and remembers it as mnEfekty.
            if (name == "-") {
                menu->addSeparator();
            } else if (name == "@recent") {
                mnOstatnioOtwarte = menu->addMenu(utf8("Ostatnio otwarte"));
                mnOstatnioOtwarte->setObjectName("mnOstatnioOtwarte");
                recentSeparator = mnOstatnioOtwarte->addSeparator();
                mnOstatnioOtwarte->addAction(acWyczyscListe);
            } else if (name == "@effects") {
                mnEfekty = menu;
                for (const EffectItemDefinition& effect : ActionTable::effectItems()) {
                    auto* item = menu->addAction(utf8(effect.caption));
                    item->setObjectName(QString("mnEfekt%1").arg(effect.tag));
                    item->setShortcut(QKeySequence(effect.shortcut));
                    item->setData(effect.tag);
                    addAction(item);
                    const int tag = effect.tag;
                    // Effects are told apart by a tag, which the member pointer taken by
                    // runCommand cannot carry, so the busy test and the guard are repeated here.
                    // The tag is captured by value because the loop's reference is gone by the
                    // time the item is clicked.
                    connect(item, &QAction::triggered, this, [this, tag] {
                        if (!isBusy())
                            TavelinApplication::runGuarded([this, tag] { EfektyClick(tag); });
                    });
                }
            } else {
                menu->addAction(action(name));
            }
        }
    }
    tbMenu = new QToolBar(utf8("Pasek Menu"), this);
    tbMenu->setObjectName("tbMenu");
    tbMenu->setMovable(true);
    tbMenu->setFloatable(true);
    tbMenu->addWidget(menuBarWidget);
    addToolBar(Qt::TopToolBarArea, tbMenu);
    // The break starts a new row, so the toolbar added next lies below the menu and not beside it.
    addToolBarBreak(Qt::TopToolBarArea);
}

void TfGlowny::setupToolbars() {
    tbToolNarzedzia = new QToolBar(utf8("Narzędzia"), this);
    tbToolNarzedzia->setObjectName("tbToolNarzedzia");
    tbToolNarzedzia->setMovable(true);
    tbToolNarzedzia->setFloatable(true);
    tbToolNarzedzia->setIconSize(QSize(24, 24));
    openDropDown = new QMenu(this);
    openDropDown->setObjectName("openDropDown");
    mnKolor1Menu = new QMenu(this);
    mnKolor1Menu->setObjectName("mnKolor1Menu");
    mnKolor2Menu = new QMenu(this);
    mnKolor2Menu->setObjectName("mnKolor2Menu");
    mnKolor1 = new QAction(utf8("Kolor linii"), this);
    mnKolor1->setObjectName("mnKolor1");
    mnKolor1->setMenu(mnKolor1Menu);
    mnKolor1->setIcon(CommandIcons::colourSwatch(Qt::black));
    mnKolor2 = new QAction(utf8("Kolor zaznaczenia"), this);
    mnKolor2->setObjectName("mnKolor2");
    mnKolor2->setMenu(mnKolor2Menu);
    mnKolor2->setIcon(CommandIcons::colourSwatch(Qt::yellow));

    for (const char* item : ActionTable::toolbar()) {
        const QString name = item;
        if (name == "-") {
            tbToolNarzedzia->addSeparator();
        } else if (name == "@kolor1" || name == "@kolor2") {
            QAction* colour = name == "@kolor1" ? mnKolor1 : mnKolor2;
            tbToolNarzedzia->addAction(colour);
            // The toolbar makes the button for an action itself, so it has to be asked for
            // afterwards. A colour action has only its menu to offer, and InstantPopup opens that
            // on a click anywhere on the button.
            if (auto* button = qobject_cast<QToolButton*>(tbToolNarzedzia->widgetForAction(colour)))
                button->setPopupMode(QToolButton::InstantPopup);
        } else {
            QAction* command = action(name);
            tbToolNarzedzia->addAction(command);
            if (command == acOtworzPlik) {
                // The open button does two things: its face still triggers acOtworzPlik, and only
                // the arrow beside it opens openDropDown. That is why it gets MenuButtonPopup and
                // not the InstantPopup of the colour buttons.
                openButton_ = qobject_cast<QToolButton*>(tbToolNarzedzia->widgetForAction(command));
                if (openButton_) {
                    openButton_->setMenu(openDropDown);
                    openButton_->setPopupMode(QToolButton::MenuButtonPopup);
                }
            }
        }
    }
    addToolBar(Qt::TopToolBarArea, tbToolNarzedzia);
}

void TfGlowny::setupStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbStatus");
    statusPanels[0] = new StatusPanel(145, Qt::ElideRight, false, bar);
    statusPanels[1] = new StatusPanel(100, Qt::ElideRight, false, bar);
    statusPanels[2] = new StatusPanel(100, Qt::ElideRight, false, bar);
    statusPanels[3] = new StatusPanel(80, Qt::ElideMiddle, true, bar);
    statusPanels[3]->setIcon(CommandIcons::icon("openFile"));
    // What each panel shows, read by assistive technology beside the text.
    const char* const meanings[4] = {"Położenie wskaźnika", "Wielkość rysunku", "Narzędzie",
                                     "Plik rysunku"};
    for (int i = 0; i < 4; ++i) {
        statusPanels[i]->setObjectName(QString("sbStatusPanel%1").arg(i));
        statusPanels[i]->setAccessibleDescription(utf8(meanings[i]));
        statusPanels[i]->setFrameShape(QFrame::StyledPanel);
        statusPanels[i]->setFrameShadow(QFrame::Sunken);
        // Only the last panel, the file path, has a stretch factor, so it takes the width the
        // other three leave over.
        bar->addWidget(statusPanels[i], i == 3 ? 1 : 0);
    }
    busyBar_ = new QProgressBar(bar);
    busyBar_->setObjectName("busyBar");
    // An empty range makes the bar show movement without a percentage, as reading and saving
    // report no progress here.
    busyBar_->setRange(0, 0);
    busyBar_->setMaximumWidth(120);
    busyBar_->setMaximumHeight(14);
    busyBar_->hide();
    bar->addPermanentWidget(busyBar_);
}

// ---- State ------------------------------------------------------------------------

TfGlowny::TToolMode TfGlowny::ToolMode() const {
    // The mode is not stored anywhere; it is read from the check marks of the three tool actions.
    // switchTool keeps at most one of them checked, so the order of these tests does not matter
    // after it has run.
    if (acNarzedzieCiecie->isChecked())
        return ToolCut;
    if (acNarzedzieKadrowanie->isChecked())
        return ToolCrop;
    if (acNarzedziePrzegladarka->isChecked())
        return ToolBrowser;
    return ToolNone;
}

QString TfGlowny::statusText(int panel) const {
    return panel >= 0 && panel < 4 ? statusPanels[panel]->text() : QString();
}

// The names and areas form pairs that dockArea reads backwards, so a changed name must be changed
// only here. An area outside the four gives an empty name.
QString TfGlowny::dockName(Qt::ToolBarArea area) {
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

// The reverse of dockName, found by trying the four areas: "mdLewyPanel" gives the left one. An
// unknown or empty name matches none of them and gives NoToolBarArea.
Qt::ToolBarArea TfGlowny::dockArea(const QString& name) {
    for (Qt::ToolBarArea area :
         {Qt::TopToolBarArea, Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::BottomToolBarArea})
        if (dockName(area) == name)
            return area;
    return Qt::NoToolBarArea;
}

void TfGlowny::SetDrag(int dragLine, int dragMode) {
    DragLine = dragLine;
    DragMode = dragMode;
}

// Call this before touching the grid, as acUsunCieciaExecute does: recordGrid takes the grid as it
// stands at the call, so a call made after the change would record the new state and undo could
// not bring the old one back.
void TfGlowny::MarkModified() {
    // The grid is about to change: the history keeps it as it is.
    if (history)
        history->recordGrid();
    else
        Modified = true;
}

int TfGlowny::jpegQualitySetting() const {
    return SettingsStore.GetInt(jpegQualityKey, TfZapiszJPEGJakosc::defaultQuality);
}

void TfGlowny::setJpegQualitySetting(int quality) {
    SettingsStore.SetInt(jpegQualityKey, quality);
}

QString TfGlowny::homePageAddress() const {
    return QString::fromStdString(SettingsStore.GetString(homePageKey, defaultHomePage));
}

// ---- Commands and their enabling --------------------------------------------------

void TfGlowny::runCommand(QAction* command, void (TfGlowny::*execute)()) {
    if (isBusy())
        return;
    // The enabled states may lag behind, as many updates are only queued. They are refreshed
    // before the test, so a command whose condition has just lapsed does nothing, and once more
    // after it has run, since it may have changed what the other commands depend on.
    acUsunCieciaUpdate();
    if (!command->isEnabled())
        return;
    TavelinApplication::runGuarded([this, execute] { (this->*execute)(); });
    acUsunCieciaUpdate();
}

// Gathers any number of requests into one update, run when control returns to the event loop. The
// pending flag is cleared before the update starts, so a request made during it queues another one
// and is not lost.
void TfGlowny::requestActionUpdate() {
    if (updatePending_)
        return;
    updatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        updatePending_ = false;
        acUsunCieciaUpdate();
    });
}

// Sets the enabled state of many commands, not only of the one it is named after. It reads the
// state afresh and changes nothing but the actions and the effects menu, so it can be called at
// any time once the menus exist.
void TfGlowny::acUsunCieciaUpdate() {
    const bool open = hasDocument();
    const bool cut = ToolMode() == ToolCut;
    acUsunCiecia->setEnabled(cut && Grid.CountX > 0);
    // The history is asked only when a document is open, so the test of open has to stay on the
    // left.
    acCofnij->setEnabled(open && history->canUndo());
    acPonow->setEnabled(open && history->canRedo());
    acPodziel->setEnabled(cut && open);
    // One page generation at a time.
    acGenerujStrone->setEnabled(cut && Grid.CountX > 0 &&
                                !(slicing && slicing->pageCommand().isRunning()));
    acUsunLinie->setEnabled(cut && Grid.CanRemoveLine());
    acPrzywrocLinie->setEnabled(cut && Grid.CanRestoreLine());
    for (QAction* a :
         {acWczytajPonownie, acPowieksz, acPomniejsz, acNarzedzieCiecie, acNarzedzieKadrowanie,
          acNarzedziePrzegladarka, acZapiszProjekt, acZapiszProjektJako, acZapiszJako,
          acKopiujDoSchowka, acWielkosc, mnKolor1, mnKolor2})
        a->setEnabled(open);
    // Hiding the menu is not enough: its items were added to the window as well, so their keys
    // would still work without a picture. Hence each effect is disabled too.
    mnEfekty->menuAction()->setVisible(open);
    for (QAction* effect : mnEfekty->actions())
        effect->setEnabled(open);
    acZapisz->setEnabled(FileNames::canSaveWholePicture(PictureFileName));
    // The list holds the open picture's folder, so with one entry there is no other picture to go
    // to.
    const bool folderHasPictures = ListaRysunkow->count() > 1;
    acPokazSlajdow->setEnabled(folderHasPictures);
    acNextPhoto->setEnabled(folderHasPictures);
    acPrevPhoto->setEnabled(folderHasPictures);
    acWklejZeSchowka->setEnabled(clipboardHasImage_);
}

void TfGlowny::clipboardChanged() {
    // Asked once per change: the update handler runs often, and on some systems each
    // question goes to the program that owns the clipboard.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    clipboardHasImage_ = clip != nullptr && clip->hasImage();
    requestActionUpdate();
}

// Turns a tool on, or off if it was on. With cropping active, a click on the cut tool unchecks
// cropping, checks cutting and shows tsDokument; a second click unchecks cutting, shows tsStart
// and leaves ToolNone. The check marks are set first because the redraw and the status at the end
// depend on the mode.
void TfGlowny::switchTool(QAction* toolAction) {
    const bool nowChecked = !toolAction->isChecked();
    for (QAction* tool : {acNarzedzieCiecie, acNarzedzieKadrowanie, acNarzedziePrzegladarka})
        if (tool != toolAction)
            tool->setChecked(false);
    toolAction->setChecked(nowChecked);

    // The crop frame survives only when the crop tool itself has just been switched on; any other
    // switch, and turning cropping off, hides it. It may not exist yet, hence the null test.
    if ((toolAction != acNarzedzieKadrowanie || !nowChecked) && Kadrowanie)
        Kadrowanie->hide();

    if (toolAction == acNarzedzieCiecie)
        PC2->setCurrentWidget(nowChecked ? tsDokument : tsStart);
    else if (toolAction == acNarzedziePrzegladarka)
        PC2->setCurrentWidget(nowChecked ? tsPreview : tsStart);
    else
        PC2->setCurrentWidget(tsStart);

    // The layout follows the action, whatever its new state.
    setFittedLayout(toolAction == acNarzedziePrzegladarka);
    Image->unsetCursor();
    if (Kadrowanie)
        Kadrowanie->unsetCursor();
    RedrawPicture();
    OdswiezStatus();
}

void TfGlowny::acNarzedzieCiecieExecute() {
    switchTool(acNarzedzieCiecie);
}

void TfGlowny::acNarzedzieKadrowanieExecute() {
    switchTool(acNarzedzieKadrowanie);
}

void TfGlowny::acNarzedziePrzegladarkaExecute() {
    switchTool(acNarzedziePrzegladarka);
}

bool TfGlowny::isFittedLayout() const {
    return Image->isFitted();
}

// The scroll box and the view must change together: a resizable box without scroll bars makes the
// view as large as the viewport, and the fitted view centres the picture inside it. In the plain
// layout the view has its zoomed size and scroll bars appear when it does not fit.
void TfGlowny::setFittedLayout(bool fitted) {
    Panel->setWidgetResizable(fitted);
    Image->setFitted(fitted);
    if (fitted) {
        Panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Panel->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        Panel->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Panel->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Image->resize(Image->zoomedSize());
    }
    // The viewport gets the same colour PictureView paints around the picture, black or the button
    // face, so that no edge shows where the view ends and the viewport begins.
    QPalette colours = Panel->viewport()->palette();
    colours.setColor(QPalette::Window,
                     fitted ? QColor(Qt::black) : palette().color(QPalette::Button));
    Panel->viewport()->setPalette(colours);
}

// ---- Status bar -------------------------------------------------------------------

void TfGlowny::OdswiezStatus() {
    // Without a document all four panels show the placeholder. With one, the first panel is left
    // alone here, because updatePointerStatus keeps the pointer position in it.
    if (!hasDocument()) {
        for (StatusPanel* panel : statusPanels)
            panel->setText(noText);
        return;
    }
    statusPanels[1]->setText(QString("%1 x %2").arg(WorkBitmap.width()).arg(WorkBitmap.height()));
    switch (ToolMode()) {
    case ToolCut:
        statusPanels[2]->setText(acNarzedzieCiecie->text());
        break;
    case ToolCrop:
        statusPanels[2]->setText(acNarzedzieKadrowanie->text());
        break;
    case ToolBrowser:
        statusPanels[2]->setText(acNarzedziePrzegladarka->text());
        break;
    case ToolNone:
        statusPanels[2]->setText(noText);
        break;
    }
    QString shown = QDir::toNativeSeparators(PictureFileName);
    // The picture is shown with its full path, the project only by its file name in brackets after
    // it.
    if (!ProjectFileName.isEmpty())
        shown += " [" + QFileInfo(ProjectFileName).fileName() + "]";
    statusPanels[3]->setText(shown);
}

// ---- Picture and view -------------------------------------------------------------

void TfGlowny::InstallPicture(Bitmap&& picture) {
    // The bitmap is replaced first, since the grid's dimensions and ApplyZoom below read their
    // sizes from it. The grid is emptied because its lines belonged to the previous picture.
    pictureToChange() = std::move(picture);
    Grid.ClearGrid();
    Grid.PictureWidth = WorkBitmap.width();
    Grid.PictureHeight = WorkBitmap.height();
    ApplyZoom();
    // A new picture starts at its top-left corner, wherever the previous one was scrolled.
    Panel->horizontalScrollBar()->setValue(0);
    Panel->verticalScrollBar()->setValue(0);
    Image->update();
}

// Hands out the bitmap for writing. The page command's finish is called first, so that a
// generation still running is not left working on pixels about to change. Code that only reads
// uses WorkBitmap and does not wait.
Bitmap& TfGlowny::pictureToChange() {
    if (slicing)
        slicing->pageCommand().finish();
    return workBitmap_;
}

void TfGlowny::RedrawPicture() {
    // The view draws WorkBitmap, and the grid in the cut tool, over the exposed part on
    // each paint; a redraw only asks for that paint.
    if (slicing)
        slicing->RedrawGrid();
    else
        Image->update();
}

void TfGlowny::ChooseAutoColors() {
    slicing->ChooseAutoColors();
    // A later undo of a page edit must not take the new background back with it.
    if (history)
        history->pageFollowedPicture();
}

// Works out the zoomed size from ViewScale and then takes the factors from that whole-pixel size,
// each axis by itself. A 301 x 200 picture shown at 151 x 100 has ScaleX 151/301, about 0.502, but
// ScaleY 0.5. Call it after either the picture or ViewScale has changed.
void TfGlowny::ApplyZoom() {
    const Bitmap& picture = WorkBitmap;
    if (picture.empty()) {
        // An empty picture has no size to divide by. Factors of 1 keep the conversions between
        // view and picture points usable until a picture is there.
        ScaleX = ScaleY = InvScaleX = InvScaleY = 1.0;
        Image->setZoomedSize(QSize(0, 0));
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    const ViewZoom::Size size = ViewZoom::zoomedSize(w, h, ViewScale);
    ScaleX = static_cast<double>(size.width) / w;
    InvScaleX = static_cast<double>(w) / size.width;
    ScaleY = static_cast<double>(size.height) / h;
    InvScaleY = static_cast<double>(h) / size.height;
    Image->setZoomedSize(QSize(size.width, size.height));
    if (cropping)
        cropping->cropTool().ApplyZoom();
}

namespace {

// Keeps the picture point at the centre of the visible area in place across a zoom.
class CentreKeeper {
public:
    // Takes the centre in picture points, using the factors of the old zoom, so it must be built
    // before ApplyZoom. At double size, scrolled to 100 in a viewport 400 wide, the centre is (100
    // + 200) * 0.5 = picture column 150.
    CentreKeeper(QScrollArea* area, const TfGlowny& window) : area_(area) {
        const QSize viewport = area->viewport()->size();
        centreX_ =
            (area->horizontalScrollBar()->value() + viewport.width() / 2.0) * window.InvScaleX;
        centreY_ =
            (area->verticalScrollBar()->value() + viewport.height() / 2.0) * window.InvScaleY;
    }
    // To be called after ApplyZoom, with the new factors. Column 150 at four times the size gives
    // 150 * 4 - 200 = 400 as the new scroll value. The scroll bar limits the value to its range,
    // so near the picture's edges the centre may shift.
    void restore(const TfGlowny& window) {
        const QSize viewport = area_->viewport()->size();
        area_->widget()->resize(area_->widget()->size()); // scroll ranges follow the new size
        area_->horizontalScrollBar()->setValue(
            static_cast<int>(centreX_ * window.ScaleX - viewport.width() / 2.0));
        area_->verticalScrollBar()->setValue(
            static_cast<int>(centreY_ * window.ScaleY - viewport.height() / 2.0));
    }

private:
    QScrollArea* area_;
    double centreX_ = 0;
    double centreY_ = 0;
};

} // namespace

void TfGlowny::acPowiekszExecute() {
    zoomBy(+1);
}

void TfGlowny::acPomniejszExecute() {
    zoomBy(-1);
}

void TfGlowny::zoomBy(int steps) {
    // A step the picture's size does not allow is dropped before anything changes, so ViewScale
    // keeps a usable value.
    if (!ViewZoom::isUsable(WorkBitmap.width(), WorkBitmap.height(), ViewScale + steps))
        return;
    CentreKeeper centre(Panel, *this);
    ViewScale += steps;
    ApplyZoom();
    centre.restore(*this);
}

void TfGlowny::updatePointerStatus(const QPoint& viewPosition) {
    if (Image->isFitted()) {
        // The fitted view shows the picture at its own scale: report the pixel under the
        // pointer, or nothing outside the picture.
        const QRect shown = Image->pictureRect();
        // The shown rectangle is smaller than the view when the picture is centred with bars
        // around it, so the pointer can be over the view and still not over the picture.
        if (!shown.contains(viewPosition)) {
            statusPanels[0]->setText(noText);
            return;
        }
        const QPoint inside = viewPosition - shown.topLeft();
        // A map of a single view pixel goes through the same sampling as the paint, so the
        // position reported is that of the picture pixel really drawn under the pointer. Positions
        // are counted from 1 for the user: column 0 is shown as 1.
        const SampleMap map =
            SampleMap::forView(inside.x(), inside.y(), 1, 1, WorkBitmap.width(),
                               WorkBitmap.height(), shown.width(), shown.height());
        if (map.width() == 1 && map.height() == 1)
            statusPanels[0]->setText(
                QString("%1 : %2").arg(map.columns[0] + 1).arg(map.rows[0] + 1));
        return;
    }
    statusPanels[0]->setText(QString("%1 : %2").arg(PointerX + 1).arg(PointerY + 1));
}

void TfGlowny::ImageMouseMove(QMouseEvent* event) {
    if (!hasDocument())
        return;
    const QPoint position = event->position().toPoint();
    // View points become picture points by the factors of the plain layout: with InvScaleX at 2,
    // view column 75 is picture column 150. In the fitted layout these factors do not describe
    // what is shown, so updatePointerStatus works from the view position instead.
    PointerX = ViewZoom::roundToInt(position.x() * InvScaleX);
    PointerY = ViewZoom::roundToInt(position.y() * InvScaleY);
    cropping->cropTool().ImageMouseMove(event);
    slicing->cutTool().ImageMouseMove(event);
    updatePointerStatus(position);
}

void TfGlowny::ImageMouseDown(QMouseEvent* event) {
    // Each press starts an undo step of its own: two drags of one line are two steps.
    history->endJoin();
    cropping->cropTool().ImageMouseDown(event);
    slicing->cutTool().ImageMouseDown(event);
}

void TfGlowny::ImageMouseUp(QMouseEvent* event) {
    cropping->cropTool().ImageMouseUp(event);
    slicing->cutTool().ImageMouseUp(event);
}

void TfGlowny::ImageDblClick(QMouseEvent* event) {
    // The cut tool saves the selected area through SaveRegionFile.
    slicing->cutTool().ImageDblClick(event);
}

// ---- Keyboard ---------------------------------------------------------------------

void TfGlowny::FormKeyDown(QKeyEvent* event) {
    if (!hasDocument())
        return;
    const int key = event->key();
    // Either Enter key crops, the keypad's too; a modifier key or mouse button held keeps
    // the picture.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        QGuiApplication::mouseButtons() == Qt::NoButton &&
        (key == Qt::Key_Return || key == Qt::Key_Enter) && Kadrowanie && Kadrowanie->isVisible()) {
        cropping->cropTool().Crop();
    }
    // Arrows and Delete typed into the line's position field are the field's own.
    if (slicing->editingLinePosition())
        return;
    // A run of arrow-key nudges of one line is one undo step.
    const bool nudge =
        (Grid.HitKind == HitVertical && (key == Qt::Key_Left || key == Qt::Key_Right)) ||
        (Grid.HitKind == HitHorizontal && (key == Qt::Key_Up || key == Qt::Key_Down));
    // The line's kind and index go into the join, so nudges of a different line can be told from a
    // continued run of the same one.
    if (nudge)
        history->joinNext("nudge", Grid.HitKind,
                          Grid.HitKind == HitVertical ? Grid.HitCol : Grid.HitRow);
    const bool handled = slicing->cutTool().FormKeyDown(event);
    history->joinNext({}); // a key that moved nothing leaves no join behind
    if (handled)
        requestActionUpdate();
}

void TfGlowny::FormKeyPress(QKeyEvent* event) {
    browser->FormKeyPress(event);
}

bool TfGlowny::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: the key reaches the window first, once, then the focused control.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Keys typed into dialogs and other windows pass through the application's filter too, but
        // must not move grid lines or crop the picture here.
        if (widget == nullptr || widget->window() != this)
            break;
        QWidget* focus = QApplication::focusWidget();
        // A key the focused widget ignores is offered to its parents in turn, and the filter sees
        // each of those deliveries. Counting only the one to the focus widget, or to the window
        // when nothing has the focus, makes one key press act once.
        if (widget != (focus != nullptr ? focus : this))
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        TavelinApplication::runGuarded([this, key] {
            FormKeyDown(key);
            // Arrows and other keys that produce no text reach FormKeyDown alone. Afterwards the
            // event still goes on to the focused control, as the filter does not consume it.
            if (!key->text().isEmpty())
                FormKeyPress(key);
        });
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        // A release can end a drag or an edit that went through no command, so nothing else would
        // have refreshed the enabled states.
        requestActionUpdate();
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on an empty part of the window opens a picture.
        if ((watched == centralWidget() || watched == Back) && !isBusy()) {
            // Triggering the action leads through runCommand with its checks, the same as choosing
            // it from the menu. The event is consumed so that one double click opens one dialog.
            acOtworzPlik->trigger();
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfGlowny::acPelnyEkranExecute() {
    const bool on = !acPelnyEkran->isChecked();
    acPelnyEkran->setChecked(on);
    // Touches only toolbars docked at the top or the left; floating ones and those docked
    // elsewhere stay as they are. When showing, it restores the visibility noted on entry, so a
    // toolbar the user had closed stays closed.
    const auto setDocksVisible = [this](bool visible) {
        for (QToolBar* bar : findChildren<QToolBar*>()) {
            const Qt::ToolBarArea area = toolBarArea(bar);
            if (!bar->isFloating() && (area == Qt::TopToolBarArea || area == Qt::LeftToolBarArea))
                bar->setVisible(visible ? bar->property("visibleBeforeFullScreen").toBool()
                                        : false);
        }
    };
    if (on) {
        // Visibility is noted for all toolbars before the first one is hidden; noted later, the
        // hidden ones would be remembered as closed and would not come back.
        for (QToolBar* bar : findChildren<QToolBar*>())
            bar->setProperty("visibleBeforeFullScreen", bar->isVisible());
        setDocksVisible(false);
        fullScreenPanelVisible_ = xPanelNarzedzi->isVisible();
        if (fullScreenPanelVisible_)
            xPanelNarzedzi->hide();
        statusBar()->hide();
        // Read before showFullScreen, which drops the maximized state; afterwards there would be
        // no telling which state to return to.
        fullScreenMaximized_ = isMaximized();
        showFullScreen();
    } else {
        setDocksVisible(true);
        if (fullScreenPanelVisible_)
            xPanelNarzedzi->show();
        statusBar()->show();
        if (fullScreenMaximized_)
            showMaximized();
        else
            showNormal();
    }
}

// ---- Opening ----------------------------------------------------------------------

void TfGlowny::runBusy(const std::function<void()>& work) {
    // A counter and not a flag, so that busy work may start within other busy work. It is taken
    // back on an exception too; otherwise one unreadable file would leave the window refusing
    // commands, drops and closing.
    ++busy_;
    try {
        BusyWork::run(work, busyBar_);
    } catch (...) {
        --busy_;
        throw;
    }
    --busy_;
}

// Leaves an empty document after a failed read. The bitmap is emptied before ApplyZoom, which then
// sets the view to 0 x 0, and the status and the commands are refreshed last, when names, picture
// and grid already agree.
void TfGlowny::closeFailedDocument() {
    PictureFileName.clear();
    ProjectFileName.clear();
    pictureToChange() = Bitmap();
    Grid.ClearGrid();
    Grid.PictureWidth = 0;
    Grid.PictureHeight = 0;
    history->documentOpened();
    ApplyZoom();
    Image->update();
    OdswiezStatus();
    acUsunCieciaUpdate();
}

// Returns false when the file does not exist or the user keeps the open document, and throws when
// the picture cannot be read. The name is taken by value on purpose: a reload passes
// PictureFileName itself, which CloseDocument clears, and a reference would then be empty.
bool TfGlowny::OtworzPlik(QString name, bool resetView, bool loadProject) {
    // Tested before CloseDocument, so a name that leads to no file does not cost the user the open
    // document.
    if (!QFileInfo(name).isFile())
        return false;
    if (!CloseDocument())
        return false;
    PictureFileName = name;
    // The closed document's picture goes before the next is decoded, so that two big
    // pictures are never held at once.
    pictureToChange() = Bitmap();
    ApplyZoom();
    Bitmap decoded;
    try {
        const std::filesystem::path path = FileNames::toPath(name);
        // Decoding goes into a local bitmap, so a failure halfway leaves no partial picture in the
        // window; the finished one is moved in by InstallPicture.
        runBusy([&decoded, &path] { decoded = PictureReader::readFile(path); });
    } catch (...) {
        // Nothing may later be saved under the name of a picture that did not open.
        closeFailedDocument();
        throw;
    }
    emit pictureOpened(name);
    InstallPicture(std::move(decoded));
    if (resetView) {
        ChooseAutoColors();
        OdswiezStatus();
    }
    // The history starts anew once the picture is installed and before the project is read, so
    // nothing of the former document can be undone into this one.
    history->documentOpened();
    if (loadProject) {
        const QString project = FileNames::siblingProject(PictureFileName);
        // The picture next to the project is already open, hence false: the project is only laid
        // over it.
        if (QFileInfo(project).isFile())
            LoadProject(project, false);
    }
    RedrawPicture();
    browser->ListFolderPictures(PictureFileName);
    acUsunCieciaUpdate();
    return true;
}

// Tells whether closing may go on: true when nothing changed or the changes are given up, false
// when the user cancels or the changes are still unsaved after a save was tried.
bool TfGlowny::askSaveChangedPicture() {
    if (!hasDocument() || !history->pictureChanged())
        return true;
    const int answer = Notice::askYesNoCancel(
        this, utf8("Zmiany"), utf8("Obraz został zmieniony. Czy chcesz zapisać zmiany?"));
    if (answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Yes) {
        // The picture alone: the project has a question of its own. A save that was
        // cancelled or failed (its message shown) keeps the document.
        TavelinApplication::runGuarded([this] { savePicture(); });
        return !history->pictureChanged();
    }
    return true;
}

// Asks about the picture, then about the project, and clears nothing until both are settled, so a
// Cancel at either question leaves the document open. Returns false in that case, and callers must
// then stop.
bool TfGlowny::CloseDocument() {
    if (!askSaveChangedPicture())
        return false;
    if (Modified) {
        const int answer = Notice::askYesNoCancel(
            this, utf8("Zmiany"), utf8("W projekcie wystąpiły zmiany. Czy chcesz je zachować?"));
        if (answer == QMessageBox::Cancel)
            return false;
        if (answer == QMessageBox::Yes) {
            // The save command returns nothing, so its outcome is read from Modified: still set
            // means the save was cancelled or failed, and the document stays.
            acZapiszProjektExecute();
            if (Modified)
                return false;
        }
    }
    // From here on the document is given up. The bitmap itself is not emptied here; OtworzPlik
    // does that next.
    PictureFileName.clear();
    PageFileName.clear();
    ProjectFileName.clear();
    ViewScale = 0;
    Grid.ClearGrid();
    history->documentOpened();
    if (Kadrowanie) {
        Kadrowanie->hide();
        Kadrowanie->unsetCursor();
    }
    Image->unsetCursor();
    slicing->documentClosed();
    Back->hide();
    PC->show();
    return true;
}

bool TfGlowny::LoadProject(const QString& path, bool openPicture) {
    return slicing->projectCommands().LoadProject(path, openPicture);
}

void TfGlowny::acOtworzPlikExecute() {
    const QString name = PictureFileDialog::getOpenPictureName(this, documentFolder());
    if (name.isEmpty())
        return;
    // A project is loaded with true because it has to bring its own picture. For a picture,
    // OtworzPlik looks for the project beside it.
    if (FileNames::isProject(name))
        LoadProject(name, true);
    else
        OtworzPlik(name, true, true);
}

void TfGlowny::acWczytajPonownieExecute() {
    // The reloaded picture may differ in size from the one shown (after a crop or a
    // resize): the status bar follows it, while the colours stay.
    if (!PictureFileName.isEmpty() && QFileInfo(PictureFileName).isFile() &&
        OtworzPlik(PictureFileName, false, true))
        OdswiezStatus();
}

void TfGlowny::setDropFilesEnabled(bool enabled) {
    dropFilesEnabled_ = enabled;
    setAcceptDrops(enabled);
}

void TfGlowny::dragEnterEvent(QDragEnterEvent* event) {
    if (dropFilesEnabled_ && !isBusy() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfGlowny::dropEvent(QDropEvent* event) {
    if (!dropFilesEnabled_ || isBusy())
        return;
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    // Open after the drop has finished, so that questions and errors do not block the
    // program the files were dragged from.
    QTimer::singleShot(0, this, [this, paths] { DropFilesDropFiles(paths); });
}

void TfGlowny::DropFilesDropFiles(const QStringList& paths) {
    raise();
    activateWindow();
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir())
            collectFiles(path, files);
        else
            files << path;
    }
    // Files are opened one after another, each closing the one before, so the last that opens
    // remains. Each has a guard of its own, so that an error in one does not keep the rest from
    // being tried.
    for (const QString& file : files)
        if (QFileInfo(file).isFile())
            TavelinApplication::runGuarded([this, &file] { OtworzPlik(file, true, true); });
    acUsunCieciaUpdate();
}

// ---- Saving -----------------------------------------------------------------------

void TfGlowny::acZapiszExecute() {
    // In the cut tool the command saves both, the project first and then the picture; with any
    // other tool only the picture.
    if (ToolMode() == ToolCut)
        acZapiszProjektExecute();
    savePicture();
}

void TfGlowny::savePicture() {
    // A name starting with a colon marks a picture that came from no file, such as a pasted one.
    // Like an empty name it cannot be written to, so the user is asked for a name.
    if (!PictureFileName.isEmpty() && !PictureFileName.startsWith(':'))
        SavePictureFile(PictureFileName);
    else
        acZapiszJakoExecute();
}

QString TfGlowny::documentFolder() const {
    // The pseudo-name of a pasted picture has no folder.
    if (PictureFileName.isEmpty() || PictureFileName.startsWith(':'))
        return QString();
    return QFileInfo(PictureFileName).absolutePath();
}

QString TfGlowny::askPictureSaveName() {
    return PictureFileDialog::getSavePictureName(this, documentFolder());
}

void TfGlowny::acZapiszJakoExecute() {
    const QString name = askPictureSaveName();
    if (name.isEmpty())
        return;
    // The new name is taken over before the save, so the status bar must be refreshed even when
    // the save throws; the exception then goes on to the caller.
    PictureFileName = name;
    try {
        SavePictureFile(PictureFileName);
    } catch (...) {
        OdswiezStatus();
        throw;
    }
    OdswiezStatus();
}

int TfGlowny::askJpegQuality() {
    TfZapiszJPEGJakosc dialog(jpegQualitySetting(), this);
    dialog.setPalette(PC2->palette());
    dialog.exec();
    // Whatever closed the dialog, the quality shown is kept and used.
    setJpegQualitySetting(dialog.quality());
    return dialog.quality();
}

void TfGlowny::SavePictureFile(const QString& name) {
    const std::optional<PictureFormat> format = FileNames::wholePictureFormat(name);
    // A name whose format cannot be written ends here with a message. The history is not told of a
    // save, so the picture still counts as changed and closing will not drop it unasked.
    if (!format) {
        Notice::show(this, QString::fromUtf8(PictureFiles::unsupportedFormatMessage.data(),
                                             PictureFiles::unsupportedFormatMessage.size()));
        return;
    }
    // The quality is asked only for JPEG, and before the busy work starts; other formats pass 0.
    const int quality = *format == PictureFormat::Jpeg ? askJpegQuality() : 0;
    const std::filesystem::path path = FileNames::toPath(name);
    runBusy([&] { PictureFiles::savePicture(WorkBitmap, path, quality); });
    // Reached only when the save did not throw, so a failed save leaves the picture marked as
    // changed.
    history->pictureSaved();
}

void TfGlowny::SaveRegionFile(const QRect& rectangle) {
    // Set before the name is asked, so it is true even when the user cancels the dialog.
    SaveDialogRegionSaved = true;
    const QString name = askPictureSaveName();
    if (name.isEmpty())
        return;
    const int quality = FileNames::regionFormat(name) == PictureFormat::Jpeg ? askJpegQuality() : 0;
    const std::filesystem::path path = FileNames::toPath(name);
    // Only a part of the picture is written, so the history is not told of a save and the whole
    // picture still counts as unsaved if it was changed.
    runBusy([&] {
        PictureFiles::saveRegion(WorkBitmap, rectangle.left(), rectangle.top(), rectangle.width(),
                                 rectangle.height(), path, quality);
    });
}

// ---- Commands built elsewhere -----------------------------------------------------
// These call sites belong to the project file, clipboard, resize, browser, effects and
// about features; their commands stay in the list with their enabling rules.

void TfGlowny::acOtworzProjektExecute() {
    slicing->projectCommands().acOtworzProjektExecute();
}
void TfGlowny::acZapiszProjektExecute() {
    slicing->projectCommands().acZapiszProjektExecute();
}
void TfGlowny::acZapiszProjektJakoExecute() {
    slicing->projectCommands().acZapiszProjektJakoExecute();
}
void TfGlowny::acWyczyscListeExecute() {
    if (WindowSettings* settings = WindowSettings::of(*this))
        settings->acWyczyscListeExecute();
}
void TfGlowny::acCofnijExecute() {
    history->undo();
}
void TfGlowny::acPonowExecute() {
    history->redo();
}
void TfGlowny::acKopiujDoSchowkaExecute() {
    cropping->acKopiujDoSchowkaExecute();
}
void TfGlowny::acWklejZeSchowkaExecute() {
    cropping->acWklejZeSchowkaExecute();
}
void TfGlowny::acWklejZrzutExecute() {
    cropping->acWklejZrzutExecute();
}
void TfGlowny::acWielkoscExecute() {
    cropping->acWielkoscExecute();
}
void TfGlowny::acNextPhotoExecute() {
    browser->acNextPhotoExecute(acNextPhoto->data().toInt());
}
void TfGlowny::acPrevPhotoExecute() {
    browser->acNextPhotoExecute(acPrevPhoto->data().toInt());
}
void TfGlowny::acPokazSlajdowExecute() {
    browser->acPokazSlajdowExecute();
}
void TfGlowny::acOProgramieExecute() {
    TfAbout about(programFolder(), PC2->palette().color(QPalette::Window), this);
    about.exec();
}
void TfGlowny::EfektyClick(int tag) {
    EffectsCommand::EfektyClick(*this, tag);
}

void TfGlowny::acUsunCieciaExecute() {
    // Must stay ahead of ClearGrid: it lets the history keep the lines that are about to go.
    MarkModified();
    Grid.ClearGrid();
    RedrawPicture();
}

void TfGlowny::acPodzielExecute() {
    EvenDivisionDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    Grid.DivideEvenly(dialog.seKolumny->value(), dialog.seWiersze->value());
    RedrawPicture();
    acUsunCieciaUpdate();
}

void TfGlowny::acUsunLinieExecute() {
    Grid.RemoveLine();
    RedrawPicture();
}

void TfGlowny::acPrzywrocLinieExecute() {
    Grid.RestoreLine();
    RedrawPicture();
}

void TfGlowny::acGenerujStroneExecute() {
    slicing->pageCommand().acGenerujStroneExecute();
}

// ---- Help and exit ----------------------------------------------------------------

QString TfGlowny::programFolder() const {
    const WindowSettings* settings = WindowSettings::of(*this);
    return settings ? settings->ProgramFolder
                    : ProgramFolders::withSeparator(ProgramFolders::programFolder());
}

QUrl TfGlowny::helpAddress() const {
    // The first file found in this order wins. When none of them is installed, the help command
    // opens the home page instead.
    for (const char* help : {"data/Tavelin.chm", "data/help/Quendivora.chm", "pomoc.html"}) {
        const QString path = ProgramFolders::dataFile(programFolder(), help);
        if (!path.isEmpty())
            return QUrl::fromLocalFile(path);
    }
    return QUrl(homePageAddress());
}

void TfGlowny::acPomocExecute() {
    QDesktopServices::openUrl(helpAddress());
}

void TfGlowny::acStronaDomowaExecute() {
    QDesktopServices::openUrl(QUrl(homePageAddress()));
}

void TfGlowny::acZakonczExecute() {
    // Closing the window instead of quitting the application leads through closeEvent, so the
    // questions about unsaved changes are asked here as well.
    close();
}

void TfGlowny::closeEvent(QCloseEvent* event) {
    // While work is running the window stays, since the work still uses its picture and progress
    // bar. The busy test comes first, so no question about changes appears in the middle of a read
    // or a save.
    if (isBusy() || !CloseDocument()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tavelin
