/*
 * Builds the main window and joins its parts: the picture view, the side panel, the status bar,
 * the command table and the subsystems for slicing, cropping, browsing, files and updates.
 * Commands run through runCommand, which refreshes their enabling before and after. Changes of the
 * picture arrive as signals of the document and pass through followPicture, which settles the zoom
 * before it redraws. Mouse and key events reach the crop tool before the cut tool. The parts share
 * the document and the zoom ratios in scaling_, and the subsystems must be built after the widgets
 * and menus they are given.
 */
#include "gui/window/TfGlowny.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/browser/BrowserWorkspace.h"
#include "gui/config/InterfaceLanguage.h"
#include "gui/config/ProgramFolders.h"
#include "gui/config/TavelinApplication.h"
#include "gui/config/Utf8.h"
#include "gui/config/WindowSettings.h"
#include "gui/crop/CropTool.h"
#include "gui/crop/CropWorkspace.h"
#include "gui/document/Document.h"
#include "gui/document/FileNames.h"
#include "gui/document/PictureView.h"
#include "gui/effects/EffectsCommand.h"
#include "gui/online/HelpWindow.h"
#include "gui/online/SystemBrowser.h"
#include "gui/online/UpdateCheck.h"
#include "gui/slicing/CutTool.h"
#include "gui/slicing/PageCommand.h"
#include "gui/slicing/ProjectCommands.h"
#include "gui/slicing/SlicingWorkspace.h"
#include "gui/window/ActionTable.h"
#include "gui/window/BusyWork.h"
#include "gui/window/CentreKeeper.h"
#include "gui/window/CommandIcons.h"
#include "gui/window/FileCommands.h"
#include "gui/window/SidePanelScroller.h"
#include "gui/window/StatusPanel.h"
#include "pixels/ViewZoom.h"
#include "slicing/SampleMap.h"

namespace tavelin {

namespace {

const char* const noText = "---";
const char* const homePageKey = "Tavelin_StronaDomowa";
// The maker's address is a setting; the default is a placeholder of the reserved domain.
const char* const defaultHomePage = "https://www.tavelin.example/";

} // namespace

TfGlowny::TfGlowny(QWidget* parent) : QMainWindow(parent) {
    setObjectName("TfGlowny");
    setWindowTitle("Tavelin");
    setWindowIcon(CommandIcons::icon("acNarzedzieCiecie"));
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    document_ = new Document(settingsStore_, this);

    // Commands of the table run through runCommand, which tests for running work. Effects are
    // started by their tag and bypass it, so the second callback makes that test itself.
    table_ = new ActionTable(
        *this, [this](QAction* action, void (*execute)(TfGlowny&)) { runCommand(action, execute); },
        [this](int tag) {
            if (!isBusy())
                TavelinApplication::runGuarded([this, tag] { EfektyClick(tag); });
        },
        [this] { acUsunCieciaUpdate(); });
    setupCentre();
    setupDocks();
    table_->buildBars();
    setupStatusBar();
    // Comes after the centre, the docks and the table, because it passes tsDokument_,
    // ListaRysunkow_ and the colour menus on to the subsystems.
    setupSubsystems();
    // The designed size holds the menu bar, the toolbar and the status bar, as docked
    // toolbars sit inside the client area.
    resize(835, 686);

    setAcceptDrops(dropFilesEnabled_);
    // A filter on the application sees the events of the other windows too, so eventFilter has to
    // check where an event belongs before it acts on it.
    qApp->installEventFilter(this);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TfGlowny::clipboardChanged);
    // Called once by hand: dataChanged reports later changes, and an image copied before the
    // program started would otherwise go unnoticed.
    clipboardChanged();

    PC2_->setCurrentWidget(tsStart_);
    OdswiezStatus();
    acUsunCieciaUpdate();
}

TfGlowny::~TfGlowny() {
    // Removed before anything else, so that no event enters eventFilter while the objects it uses
    // are being taken down.
    qApp->removeEventFilter(this);
    // First, while the panels and the view still exist: it waits for a running page
    // generation.
    delete slicing_;
    // RedrawPicture and acUsunCieciaUpdate test slicing_ before they use it; null keeps a late
    // call away from the deleted object.
    slicing_ = nullptr;
    delete browser_;
    browser_ = nullptr;
    // The document's signals reach no subsystem from here on.
    document_->disconnect(this);
    // The picture list's model resets while the list is destroyed, after this object has
    // stopped being a TfGlowny.
    ListaRysunkow_->model()->disconnect(this);
    // The view outlives the picture by a moment: it is a child, deleted by the base class.
    Image_->setPicture(nullptr);
}

// Qt calls slots in the order of their connection. The window connects to the document before it
// builds the subsystems, so its slots run ahead of those a subsystem connects while it is being
// built.
void TfGlowny::setupSubsystems() {
    Document& document = *document_;
    // The view follows the picture first: the subsystems then read the new ratios.
    connect(&document, &Document::pictureChanged, this, [this](Document::PictureChange change) {
        // Opened and Replaced put a different picture in the view, which then scrolls to the
        // corner. After other changes the scroll position is left alone, so an edit does not move
        // the user away from the place being worked on.
        followPicture(change == Document::PictureChange::Opened ||
                      change == Document::PictureChange::Replaced);
    });
    connect(&document, &Document::fileNamesChanged, this, &TfGlowny::OdswiezStatus);
    connect(&document, &Document::closed, this, &TfGlowny::documentClosed);

    slicing_ = new SlicingWorkspace(document, *this, tsDokument_, table_->mnKolor1Menu(),
                                    table_->mnKolor1(), table_->mnKolor2Menu(), table_->mnKolor2());
    cropping_ = new CropWorkspace(document, *this);
    browser_ = new BrowserWorkspace(document, *this, ListaRysunkow_);
    // Borrows the project commands of slicing_, which must therefore exist by now.
    files_ = new FileCommands(document, *this, settingsStore_, slicing_->projectCommands(), this);
    // The folder is listed before the refresh, because the next, previous and slide show commands
    // depend on the length of that list. The window's own signal goes out last, when both are up
    // to date.
    connect(files_, &FileCommands::pictureOpened, this, [this](const QString& name) {
        browser_->ListFolderPictures(document_->PictureFileName());
        acUsunCieciaUpdate();
        emit pictureOpened(name);
    });
    online_ = new UpdateCheck(*this, settingsStore_);
}

// ---- Assembly ---------------------------------------------------------------------

void TfGlowny::setupCentre() {
    // PC_ with the picture and Back_ with the logo share one layout. PC_ starts hidden, and
    // documentClosed swaps the two.
    auto* centre = new QWidget(this);
    centre->setObjectName("centre");
    centre->setAutoFillBackground(true);
    QPalette white = centre->palette();
    white.setColor(QPalette::Window, Qt::white);
    centre->setPalette(white);
    auto* layout = new QHBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    PC_ = new QStackedWidget(centre);
    PC_->setObjectName("PC");
    Grafika_ = new QWidget(PC_);
    Grafika_->setObjectName("Grafika");
    auto* pageLayout = new QVBoxLayout(Grafika_);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    Panel_ = new QScrollArea(Grafika_);
    Panel_->setObjectName("Panel");
    Panel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel_->setFrameShape(QFrame::NoFrame);
    // The arrow keys belong to the grid selection; the scroll box never takes the focus.
    Panel_->setFocusPolicy(Qt::NoFocus);
    Image_ = new PictureView;
    Image_->setObjectName("Image");
    // The view holds a pointer to the document's bitmap, not a picture of its own, which is why
    // the destructor has to clear it.
    Image_->setPicture(&document_->WorkBitmap);
    Image_->setAccessibleName("Rysunek");
    Panel_->setWidget(Image_);
    Panel_->setWidgetResizable(false);
    Panel_->viewport()->setAutoFillBackground(true);
    pageLayout->addWidget(Panel_);
    PC_->addWidget(Grafika_);
    PC_->hide();
    layout->addWidget(PC_, 1);

    Back_ = new QLabel(centre);
    Back_->setObjectName("Back");
    Back_->setPixmap(CommandIcons::startLogo());
    // The logo's drawn words, for assistive technology.
    Back_->setAccessibleName("Tavelin");
    Back_->setAccessibleDescription(tr("Otwórz obraz, aby zacząć (Ctrl+O)"));
    Back_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Back_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // A label with a pixmap otherwise claims the pixmap's size as its minimum, and the window
    // could not be made smaller than the logo.
    Back_->setMinimumSize(1, 1);
    layout->addWidget(Back_, 1);
    setCentralWidget(centre);
    centre->installEventFilter(this);
    Back_->installEventFilter(this);

    connect(Image_, &PictureView::mouseMoved, this, &TfGlowny::ImageMouseMove);
    connect(Image_, &PictureView::mousePressed, this, &TfGlowny::ImageMouseDown);
    connect(Image_, &PictureView::mouseReleased, this, &TfGlowny::ImageMouseUp);
    connect(Image_, &PictureView::mouseDoubleClicked, this, &TfGlowny::ImageDblClick);
    // Needs both Panel_ and Image_, so it comes after they are built. The window starts in the
    // scrolling layout, not the fitted one.
    setFittedLayout(false);
}

void TfGlowny::setupDocks() {
    xPanelNarzedzi_ = new QDockWidget(tr("Panel narzędzi"), this);
    xPanelNarzedzi_->setObjectName("xPanelNarzedzi");
    xPanelNarzedzi_->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    xPanelNarzedzi_->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                                 QDockWidget::DockWidgetFloatable);
    auto* scroller = new SidePanelScroller(218, 100, xPanelNarzedzi_);
    scroller->setObjectName("scroller");

    PC2_ = new QStackedWidget;
    PC2_->setObjectName("PC2");
    tsDokument_ = new QWidget(PC2_);
    tsDokument_->setObjectName("tsDokument");
    tsDokument_->setWindowTitle(tr("Dokument"));
    tsStart_ = new QWidget(PC2_);
    tsStart_->setObjectName("tsStart");
    tsStart_->setWindowTitle(tr("Start"));
    auto* startLayout = new QVBoxLayout(tsStart_);
    panelStart_ = new QLabel(QString("Tavelin v%1.%2.%3")
                                 .arg(TAVELIN_VERSION_MAJOR)
                                 .arg(TAVELIN_VERSION_MINOR)
                                 .arg(TAVELIN_VERSION_PATCH),
                             tsStart_);
    panelStart_->setObjectName("panelStart");
    QFont startFont("Tahoma");
    startFont.setPixelSize(21);
    startFont.setBold(true);
    panelStart_->setFont(startFont);
    panelStart_->setStyleSheet("color: #c0c0c0;");
    panelStart_->setAlignment(Qt::AlignCenter);
    panelStart_->setWordWrap(true);
    startLayout->addWidget(panelStart_, 1);
    tsPreview_ = new QWidget(PC2_);
    tsPreview_->setObjectName("tsPreview");
    tsPreview_->setWindowTitle(tr("Przeglądarka"));
    auto* previewLayout = new QVBoxLayout(tsPreview_);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    ListaRysunkow_ = new QListWidget(tsPreview_);
    ListaRysunkow_->setObjectName("ListaRysunkow");
    previewLayout->addWidget(ListaRysunkow_);
    // The browsing commands depend on the number of rows, so the three signals that can change it
    // ask for a refresh. Filling the list row by row stays cheap, as requestActionUpdate merges
    // the requests.
    connect(ListaRysunkow_->model(), &QAbstractItemModel::rowsInserted, this,
            &TfGlowny::requestActionUpdate);
    connect(ListaRysunkow_->model(), &QAbstractItemModel::rowsRemoved, this,
            &TfGlowny::requestActionUpdate);
    connect(ListaRysunkow_->model(), &QAbstractItemModel::modelReset, this,
            &TfGlowny::requestActionUpdate);
    PC2_->addWidget(tsDokument_);
    PC2_->addWidget(tsStart_);
    PC2_->addWidget(tsPreview_);
    scroller->setWidget(PC2_);
    xPanelNarzedzi_->setWidget(scroller);
    addDockWidget(Qt::RightDockWidgetArea, xPanelNarzedzi_);
    resizeDocks({xPanelNarzedzi_}, {218}, Qt::Horizontal);
    // Once floating, the panel is no longer sized by the main window's layout. It gets the 218
    // pixels of its docked width and a height of 320.
    connect(xPanelNarzedzi_, &QDockWidget::topLevelChanged, this, [this](bool floating) {
        if (floating)
            xPanelNarzedzi_->resize(218, 320);
    });
}

void TfGlowny::setupStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName("sbStatus");
    statusPanels_[0] = new StatusPanel(145, Qt::ElideRight, false, bar);
    statusPanels_[1] = new StatusPanel(100, Qt::ElideRight, false, bar);
    statusPanels_[2] = new StatusPanel(100, Qt::ElideRight, false, bar);
    // The one panel that takes up spare width. Cutting in the middle keeps both ends of a long
    // path readable: the drive or root and the file name.
    statusPanels_[3] = new StatusPanel(80, Qt::ElideMiddle, true, bar);
    statusPanels_[3]->setIcon(CommandIcons::icon("openFile"));
    // What each panel shows, read by assistive technology beside the text.
    const char* const meanings[4] = {QT_TR_NOOP("Położenie wskaźnika"),
                                     QT_TR_NOOP("Wielkość rysunku"), QT_TR_NOOP("Narzędzie"),
                                     QT_TR_NOOP("Plik rysunku")};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i]->setObjectName(QString("sbStatusPanel%1").arg(i));
        // QT_TR_NOOP only marks the texts for the translation tools; the lookup in the current
        // language happens in this tr call.
        statusPanels_[i]->setAccessibleDescription(tr(meanings[i]));
        statusPanels_[i]->setFrameShape(QFrame::StyledPanel);
        statusPanels_[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(statusPanels_[i], i == 3 ? 1 : 0);
    }
    busyBar_ = new QProgressBar(bar);
    busyBar_->setObjectName("busyBar");
    // A range from 0 to 0 makes Qt show a moving busy indicator instead of a percentage.
    busyBar_->setRange(0, 0);
    busyBar_->setMaximumWidth(120);
    busyBar_->setMaximumHeight(14);
    busyBar_->hide();
    // Permanent widgets stand at the right end, where temporary status messages do not cover them.
    bar->addPermanentWidget(busyBar_);
}

// ---- State ------------------------------------------------------------------------

TfGlowny::TToolMode TfGlowny::ToolMode() const {
    // The mode is read from the checked state of the tool actions. switchTool unchecks the other
    // two when it sets one, so after it at most one of these tests holds; with none checked the
    // result is ToolNone.
    if (action("acNarzedzieCiecie")->isChecked())
        return ToolCut;
    if (action("acNarzedzieKadrowanie")->isChecked())
        return ToolCrop;
    if (action("acNarzedziePrzegladarka")->isChecked())
        return ToolBrowser;
    return ToolNone;
}

QString TfGlowny::statusText(int panel) const {
    // An index outside 0 to 3 gives an empty string and does not touch the array.
    return panel >= 0 && panel < 4 ? statusPanels_[panel]->text() : QString();
}

QAction* TfGlowny::action(const QString& name) const {
    return table_->action(name);
}
const QHash<QString, QAction*>& TfGlowny::actions() const {
    return table_->all();
}
QPalette TfGlowny::panelPalette() const {
    return PC2_->palette();
}

bool TfGlowny::hasDocument() const {
    return document_->isOpen();
}

// Hands out a reference into files_, so the caller reads and writes the mark in place. It may be
// used only after setupSubsystems has run and while files_ exists.
bool& TfGlowny::regionSavedMark() {
    return files_->SaveDialogRegionSaved;
}

bool TfGlowny::showOnlyMode() const {
    return browser_->ShowOnlyMode;
}

void TfGlowny::setShowOnlyMode(bool on) {
    browser_->ShowOnlyMode = on;
}

// Collects what the window settings need to reach in this window. The pointers and the two lambdas
// refer to the window itself, so the result must not be used after the window is gone.
WindowParts TfGlowny::settingsParts() {
    WindowParts parts;
    parts.window = this;
    parts.store = &settingsStore_;
    parts.menuBar = table_->tbMenu();
    parts.tools = table_->tbToolNarzedzia();
    parts.recentMenu = table_->mnOstatnioOtwarte();
    parts.recentSeparator = table_->recentSeparator();
    parts.openDropDown = table_->openDropDown();
    parts.setDropFilesEnabled = [this](bool enabled) { setDropFilesEnabled(enabled); };
    // Both flags are true: the view is reset and a project is loaded along with the picture.
    parts.openPicture = [this](const QString& name) { OtworzPlik(name, true, true); };
    return parts;
}

QString TfGlowny::homePageAddress() const {
    return QString::fromStdString(settingsStore_.GetString(homePageKey, defaultHomePage));
}

// ---- Commands and their enabling --------------------------------------------------

void TfGlowny::runCommand(QAction* command, void (*execute)(TfGlowny&)) {
    // A command given during running work is dropped, not queued for later.
    if (isBusy())
        return;
    // A refresh may still be waiting in the event loop, so the enabled state can be stale.
    // Bringing it up to date first keeps a shortcut from running a command whose conditions no
    // longer hold.
    acUsunCieciaUpdate();
    if (!command->isEnabled())
        return;
    TavelinApplication::runGuarded([this, execute] { execute(*this); });
    // Refreshed directly and not by requestActionUpdate, so that the enabling already matches the
    // command's result when this method returns.
    acUsunCieciaUpdate();
}

void TfGlowny::requestActionUpdate() {
    // Requests made before the timer fires are merged: the first sets updatePending_ and starts a
    // zero timer, the others return here. Fifty rows added to the picture list in one go cost one
    // refresh.
    if (updatePending_)
        return;
    updatePending_ = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the refresh, so that a request made during it starts a new timer and is
        // not lost.
        updatePending_ = false;
        acUsunCieciaUpdate();
    });
}

// Sets the enabling of the commands from the present state of the document, the tool, the picture
// list and the clipboard. A command with a new condition needs its rule here, and whatever changes
// that condition outside runCommand has to call requestActionUpdate.
void TfGlowny::acUsunCieciaUpdate() {
    const bool open = hasDocument();
    const bool cut = ToolMode() == ToolCut;
    const TTabela& Grid = document_->grid();
    const GridSelection& selection = document_->selection();
    action("acUsunCiecia")->setEnabled(cut && Grid.CountX > 0);
    action("acCofnij")->setEnabled(open && document_->canUndo());
    action("acPonow")->setEnabled(open && document_->canRedo());
    action("acPodziel")->setEnabled(cut && open);
    // One page generation at a time.
    const bool generating = slicing_ && slicing_->pageCommand().isRunning();
    action("acGenerujStrone")->setEnabled(cut && Grid.CountX > 0 && !generating);
    action("acPodgladStrony")->setEnabled(cut && Grid.CountX > 0 && !generating);
    action("acZapiszWiadomosc")
        ->setEnabled(cut && Grid.CountX > 0 && !generating &&
                     document_->pageSettings().layout == PageSettings::Layout::Email);
    // The grid itself decides from the selection whether a line can be removed or restored; the
    // window adds the condition that the cut tool is active.
    action("acUsunLinie")->setEnabled(cut && Grid.CanRemoveLine(selection));
    action("acPrzywrocLinie")->setEnabled(cut && Grid.CanRestoreLine(selection));
    // These depend on an open document alone, whatever tool is active.
    for (QAction* a :
         {action("acWczytajPonownie"), action("acPowieksz"), action("acPomniejsz"),
          action("acNarzedzieCiecie"), action("acNarzedzieKadrowanie"),
          action("acNarzedziePrzegladarka"), action("acZapiszProjekt"),
          action("acZapiszProjektJako"), action("acZapiszJako"), action("acKopiujDoSchowka"),
          action("acWielkosc"), table_->mnKolor1(), table_->mnKolor2()})
        a->setEnabled(open);
    table_->mnEfekty()->menuAction()->setVisible(open);
    // Hiding the menu does not disable its actions, and an enabled action can still be triggered
    // by other means, so they are switched along with the menu.
    for (QAction* effect : table_->mnEfekty()->actions())
        effect->setEnabled(open);
    action("acZapisz")->setEnabled(FileNames::canSaveWholePicture(document_->PictureFileName()));
    // With a single picture in the list there is no other one to move to, so two are the least
    // that enable these commands.
    const bool folderHasPictures = ListaRysunkow_->count() > 1;
    action("acPokazSlajdow")->setEnabled(folderHasPictures);
    action("acNextPhoto")->setEnabled(folderHasPictures);
    action("acPrevPhoto")->setEnabled(folderHasPictures);
    // Uses the answer stored by clipboardChanged and does not ask the clipboard again.
    action("acWklejZeSchowka")->setEnabled(clipboardHasImage_);
}

void TfGlowny::clipboardChanged() {
    // Asked once per change: the update handler runs often, and on some systems each
    // question goes to the program that owns the clipboard.
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    clipboardHasImage_ = clip != nullptr && clip->hasImage();
    requestActionUpdate();
}

void TfGlowny::switchTool(const QString& toolName) {
    // Works as a switch: with the cut tool active, choosing crop unchecks cut and checks crop, and
    // choosing crop a second time leaves no tool active.
    QAction* toolAction = action(toolName);
    const bool nowChecked = !toolAction->isChecked();
    for (QAction* tool : {action("acNarzedzieCiecie"), action("acNarzedzieKadrowanie"),
                          action("acNarzedziePrzegladarka")})
        if (tool != toolAction)
            tool->setChecked(false);
    toolAction->setChecked(nowChecked);

    // The crop rectangle is left as it is only when the crop tool is being switched on; in the
    // other cases it is hidden, including when crop itself is switched off.
    if (toolAction != action("acNarzedzieKadrowanie") || !nowChecked)
        cropping_->rectangle()->hide();

    // Cut and browser have side pages of their own while they are on. The crop tool has none, so
    // it shares the start page with the state without a tool.
    if (toolAction == action("acNarzedzieCiecie"))
        PC2_->setCurrentWidget(nowChecked ? tsDokument_ : tsStart_);
    else if (toolAction == action("acNarzedziePrzegladarka"))
        PC2_->setCurrentWidget(nowChecked ? tsPreview_ : tsStart_);
    else
        PC2_->setCurrentWidget(tsStart_);

    // The layout follows the action, whatever its new state.
    setFittedLayout(toolAction == action("acNarzedziePrzegladarka"));
    // Drops a cursor shape set on the view or the crop rectangle, so that it does not outlast the
    // change of tool.
    Image_->unsetCursor();
    cropping_->rectangle()->unsetCursor();
    // The grid is drawn in the cut tool, so entering or leaving that tool changes the picture area
    // even though the bitmap is the same.
    RedrawPicture();
    OdswiezStatus();
}

bool TfGlowny::isFittedLayout() const {
    return Image_->isFitted();
}

// Switches between two ways of showing the picture. Fitted, the scroll area sizes the view to its
// viewport, without scroll bars and on black; otherwise the view has its zoomed size and scrolls
// when it is larger than the panel.
void TfGlowny::setFittedLayout(bool fitted) {
    Panel_->setWidgetResizable(fitted);
    Image_->setFitted(fitted);
    if (fitted) {
        Panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        Panel_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        Panel_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        Panel_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        // A scroll area that does not resize its widget leaves the size alone. Without this line
        // the view would keep the viewport's size from the fitted layout.
        Image_->resize(Image_->zoomedSize());
    }
    QPalette colours = Panel_->viewport()->palette();
    colours.setColor(QPalette::Window,
                     fitted ? QColor(Qt::black) : palette().color(QPalette::Button));
    Panel_->viewport()->setPalette(colours);
}

// ---- Status bar -------------------------------------------------------------------

void TfGlowny::OdswiezStatus() {
    // Without a document the four panels show the dashes, the pointer position included.
    if (!hasDocument()) {
        for (StatusPanel* panel : statusPanels_)
            panel->setText(noText);
        return;
    }
    const Bitmap& picture = document_->WorkBitmap;
    // Panel 0 is not set from here on: updatePointerStatus fills it as the mouse moves.
    statusPanels_[1]->setText(QString("%1 x %2").arg(picture.width()).arg(picture.height()));
    switch (ToolMode()) {
    case ToolCut:
        statusPanels_[2]->setText(action("acNarzedzieCiecie")->text());
        break;
    case ToolCrop:
        statusPanels_[2]->setText(action("acNarzedzieKadrowanie")->text());
        break;
    case ToolBrowser:
        statusPanels_[2]->setText(action("acNarzedziePrzegladarka")->text());
        break;
    case ToolNone:
        statusPanels_[2]->setText(noText);
        break;
    }
    // The picture is shown with its path and the project by file name only: /pics/shop.png with
    // the project /work/shop.prj reads "/pics/shop.png [shop.prj]", with the separators of the
    // system.
    QString shown = QDir::toNativeSeparators(document_->PictureFileName());
    if (!document_->ProjectFileName().isEmpty())
        shown += " [" + QFileInfo(document_->ProjectFileName()).fileName() + "]";
    statusPanels_[3]->setText(shown);
}

// ---- Picture and view -------------------------------------------------------------

void TfGlowny::followPicture(bool startAtCorner) {
    // The zoom step carries over from one picture to the next as long as isUsable accepts it for
    // the new size; otherwise it falls back to 0.
    const Bitmap& picture = document_->WorkBitmap;
    if (!ViewZoom::isUsable(picture.width(), picture.height(), scaling_.ViewScale))
        scaling_.ViewScale = 0;
    // Comes before the scrolling and the redraw: the scroll range follows from the view's new
    // size, and drawing needs the new ratios.
    ApplyZoom();
    if (startAtCorner) {
        // A new picture starts at its top-left corner, wherever the previous one was.
        Panel_->horizontalScrollBar()->setValue(0);
        Panel_->verticalScrollBar()->setValue(0);
    }
    RedrawPicture();
    OdswiezStatus();
}

// The zoom step belonged to the closed picture, so the next one starts from 0. The logo gives way
// to the picture page here, and repeated calls change nothing further.
void TfGlowny::documentClosed() {
    scaling_.ViewScale = 0;
    Image_->unsetCursor();
    Back_->hide();
    PC_->show();
}

// slicing_ can be null during construction and destruction; a plain repaint of the view is enough
// then.
void TfGlowny::RedrawPicture() {
    // The view draws the picture, and the grid in the cut tool, over the exposed part on
    // each paint; a redraw only asks for that paint.
    if (slicing_)
        slicing_->RedrawGrid();
    else
        Image_->update();
}

// Takes the ratios from the whole-pixel size that zoomedSize returns, not from the zoom step, so
// rounding is included and each axis has its own. If a picture of 101 x 50 is shown as 50 x 25,
// ScaleX is about 0.495 and InvScaleX 2.02, while ScaleY is 0.5 and InvScaleY 2.
void TfGlowny::ApplyZoom() {
    const Bitmap& picture = document_->WorkBitmap;
    ViewScaling& s = scaling_;
    if (picture.empty()) {
        // An empty picture has no size to divide by, so the ratios become 1 and the view shrinks
        // to nothing.
        s.ScaleX = s.ScaleY = s.InvScaleX = s.InvScaleY = 1.0;
        Image_->setZoomedSize(QSize(0, 0));
        return;
    }
    const int w = picture.width();
    const int h = picture.height();
    const ViewZoom::Size size = ViewZoom::zoomedSize(w, h, s.ViewScale);
    s.ScaleX = static_cast<double>(size.width) / w;
    s.InvScaleX = static_cast<double>(w) / size.width;
    s.ScaleY = static_cast<double>(size.height) / h;
    s.InvScaleY = static_cast<double>(h) / size.height;
    Image_->setZoomedSize(QSize(size.width, size.height));
    // Told last, when the new ratios are in place. cropping_ is null until setupSubsystems has
    // built it.
    if (cropping_)
        cropping_->cropTool().ApplyZoom();
}

void TfGlowny::zoomBy(int steps) {
    const Bitmap& picture = document_->WorkBitmap;
    // A step that would leave the usable range is ignored as a whole, and the present zoom stays.
    if (!ViewZoom::isUsable(picture.width(), picture.height(), scaling_.ViewScale + steps))
        return;
    // Must be built while scaling_ still holds the old ratios. restore then gets the new ones and
    // can bring the same part of the picture back to the centre of the panel.
    CentreKeeper centre(Panel_, scaling_);
    scaling_.ViewScale += steps;
    ApplyZoom();
    centre.restore(scaling_);
}

void TfGlowny::updatePointerStatus(const QPoint& viewPosition) {
    // pointer_ was worked out with the ratios of the zoomed view, which do not hold in the fitted
    // layout, so this branch starts again from the position in the view.
    if (Image_->isFitted()) {
        // The fitted view shows the picture at its own scale: report the pixel under the
        // pointer, or nothing outside the picture.
        const QRect shown = Image_->pictureRect();
        if (!shown.contains(viewPosition)) {
            statusPanels_[0]->setText(noText);
            return;
        }
        const QPoint inside = viewPosition - shown.topLeft();
        // Maps one view pixel, taken relative to the picture's corner, to the picture pixel drawn
        // there.
        const SampleMap map =
            SampleMap::forView(inside.x(), inside.y(), 1, 1, document_->WorkBitmap.width(),
                               document_->WorkBitmap.height(), shown.width(), shown.height());
        // The arrays are read only when the map holds exactly one pixel. Positions count from 1
        // for the user, so column 0 and row 0 read "1 : 1".
        if (map.width() == 1 && map.height() == 1)
            statusPanels_[0]->setText(
                QString("%1 : %2").arg(map.columns[0] + 1).arg(map.rows[0] + 1));
        return;
    }
    statusPanels_[0]->setText(QString("%1 : %2").arg(pointer_.x() + 1).arg(pointer_.y() + 1));
}

void TfGlowny::ImageMouseMove(QMouseEvent* event) {
    if (!hasDocument())
        return;
    const QPoint position = event->position().toPoint();
    // Turns view pixels into picture pixels. With the picture at half size InvScaleX is 2, so
    // position 30 gives column 60, shown as 61. It is set before updatePointerStatus, which reads
    // it.
    pointer_ = QPoint(ViewZoom::roundToInt(position.x() * scaling_.InvScaleX),
                      ViewZoom::roundToInt(position.y() * scaling_.InvScaleY));
    // Both tools get each move, whatever the mode; the window does not choose between them.
    cropping_->cropTool().ImageMouseMove(event);
    slicing_->cutTool().ImageMouseMove(event);
    updatePointerStatus(position);
}

void TfGlowny::ImageMouseDown(QMouseEvent* event) {
    // Each press starts an undo step of its own: two drags of one line are two steps.
    document_->endJoin();
    cropping_->cropTool().ImageMouseDown(event);
    slicing_->cutTool().ImageMouseDown(event);
}

void TfGlowny::ImageMouseUp(QMouseEvent* event) {
    cropping_->cropTool().ImageMouseUp(event);
    slicing_->cutTool().ImageMouseUp(event);
}

void TfGlowny::ImageDblClick(QMouseEvent* event) {
    // The cut tool saves the selected area through SaveRegionFile.
    slicing_->cutTool().ImageDblClick(event);
}

// ---- Keyboard ---------------------------------------------------------------------

void TfGlowny::FormKeyDown(QKeyEvent* event) {
    // Without a document there is nothing to crop or cut, so the key is left to the focused
    // control.
    if (!hasDocument())
        return;
    const int key = event->key();
    // Either Enter key crops, the keypad's too; a modifier key or mouse button held keeps
    // the picture.
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        QGuiApplication::mouseButtons() == Qt::NoButton &&
        (key == Qt::Key_Return || key == Qt::Key_Enter) && cropping_->rectangle()->isVisible()) {
        // Cropping does not end the handling: the same key still goes on to the checks below.
        cropping_->cropTool().Crop();
    }
    // Arrows and Delete typed into the line's position field are the field's own.
    if (slicing_->editingLinePosition())
        return;
    // True asks for a refresh, since a key handled by the cut tool can change the lines or the
    // selection that the enabling rules read.
    if (slicing_->cutTool().FormKeyDown(event))
        requestActionUpdate();
}

void TfGlowny::FormKeyPress(QKeyEvent* event) {
    browser_->FormKeyPress(event);
}

bool TfGlowny::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Key preview: the key reaches the window first, once, then the focused control.
        auto* widget = qobject_cast<QWidget*>(watched);
        // Objects that are not widgets, and widgets of other windows such as dialogs, are left
        // out.
        if (widget == nullptr || widget->window() != this)
            break;
        // Qt passes an unhandled key on from the focused widget to its parents, and each delivery
        // comes through this filter. Only the delivery to the focused widget counts, or to the
        // window when nothing has the focus, so one key press is handled once.
        QWidget* focus = QApplication::focusWidget();
        if (widget != (focus != nullptr ? focus : this))
            break;
        auto* key = static_cast<QKeyEvent*>(event);
        TavelinApplication::runGuarded([this, key] {
            // FormKeyPress follows only for keys that produce text, so a letter reaches both
            // handlers and an arrow key just the first. The event is not consumed, and the focused
            // control receives it afterwards.
            FormKeyDown(key);
            if (!key->text().isEmpty())
                FormKeyPress(key);
        });
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        // A release may end an action that changed the selection or the text in a field. This runs
        // for releases anywhere in the program, so it uses the merged refresh.
        requestActionUpdate();
        break;
    case QEvent::MouseButtonDblClick:
        // A double click on an empty part of the window opens a picture.
        if ((watched == centralWidget() || watched == Back_) && !isBusy()) {
            // Triggering the action takes the same route as the menu entry. Returning true ends
            // the event, so the clicked widget does not handle it too.
            action("acOtworzPlik")->trigger();
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The checked state of the action tells which way to switch. What has to come back later is kept
// in a property of each toolbar, in fullScreenPanelVisible_ and in fullScreenMaximized_.
void TfGlowny::acPelnyEkranExecute() {
    const bool on = !action("acPelnyEkran")->isChecked();
    action("acPelnyEkran")->setChecked(on);
    const auto setDocksVisible = [this](bool visible) {
        for (QToolBar* bar : findChildren<QToolBar*>()) {
            // Touches only docked toolbars at the top and left; floating ones and those at the
            // other edges stay as they are.
            const Qt::ToolBarArea area = toolBarArea(bar);
            if (!bar->isFloating() && (area == Qt::TopToolBarArea || area == Qt::LeftToolBarArea))
                bar->setVisible(visible ? bar->property("visibleBeforeFullScreen").toBool()
                                        : false);
        }
    };
    if (on) {
        // Noted before anything is hidden, so that a toolbar the user had closed stays closed on
        // the way back.
        for (QToolBar* bar : findChildren<QToolBar*>())
            bar->setProperty("visibleBeforeFullScreen", bar->isVisible());
        setDocksVisible(false);
        fullScreenPanelVisible_ = xPanelNarzedzi_->isVisible();
        if (fullScreenPanelVisible_)
            xPanelNarzedzi_->hide();
        statusBar()->hide();
        // Asked before showFullScreen changes the window state, so that leaving full screen can
        // return to a maximized window.
        fullScreenMaximized_ = isMaximized();
        showFullScreen();
    } else {
        setDocksVisible(true);
        if (fullScreenPanelVisible_)
            xPanelNarzedzi_->show();
        statusBar()->show();
        if (fullScreenMaximized_)
            showMaximized();
        else
            showNormal();
    }
}

// ---- Opening ----------------------------------------------------------------------

void TfGlowny::runBusy(const std::function<void()>& work) {
    // A counter and not a flag, because work may start further work: nested calls count 1, 2, 1,
    // 0, and the inner one does not end the busy state of the outer.
    ++busy_;
    try {
        BusyWork::run(work, busyBar_);
    } catch (...) {
        // Counted down on failure too, or one exception would leave the count above zero for good.
        // The exception then goes on to the caller.
        --busy_;
        throw;
    }
    --busy_;
}

bool TfGlowny::OtworzPlik(QString name, bool resetView, bool loadProject) {
    return files_->OtworzPlik(std::move(name), resetView, loadProject);
}

bool TfGlowny::CloseDocument() {
    return files_->CloseDocument();
}

void TfGlowny::setDropFilesEnabled(bool enabled) {
    // Kept beside Qt's own setting because both drag handlers test it.
    dropFilesEnabled_ = enabled;
    setAcceptDrops(enabled);
}

void TfGlowny::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only after the drag was accepted, so files are refused from the start
    // while dropping is off or work is running.
    if (dropFilesEnabled_ && !isBusy() && event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TfGlowny::dropEvent(QDropEvent* event) {
    // Tested again, as the state may have changed between the entry of the drag and the drop.
    if (!dropFilesEnabled_ || isBusy())
        return;
    QStringList paths;
    // Only local files are kept: of a dropped file and a web address, the file alone is opened. If
    // nothing is left, the drop is not accepted.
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
    // The program the files came from may still be in front, so the window comes forward before
    // the opening can ask a question.
    raise();
    activateWindow();
    files_->DropFilesDropFiles(paths);
    // A drop does not pass through runCommand, so the enabling is refreshed here.
    acUsunCieciaUpdate();
}

void TfGlowny::SaveRegionFile(const QRect& rectangle) {
    files_->SaveRegionFile(rectangle);
}

// ---- Commands built elsewhere -----------------------------------------------------
// These call sites belong to the project file, clipboard, resize, browser, effects and
// about features; their commands stay in the list with their enabling rules.

void TfGlowny::acPokazSlajdowExecute() {
    browser_->acPokazSlajdowExecute();
}
void TfGlowny::EfektyClick(int tag) {
    EffectsCommand::EfektyClick(*document_, *this, tag);
}

// ---- Help and exit ----------------------------------------------------------------

QString TfGlowny::programFolder() const {
    // The folder held by the window's settings goes first; without settings for this window the
    // folder is worked out by ProgramFolders.
    const WindowSettings* settings = WindowSettings::of(*this);
    return settings ? settings->ProgramFolder
                    : ProgramFolders::withSeparator(ProgramFolders::programFolder());
}

QUrl TfGlowny::helpAddress() const {
    // The user guide in the window's language, a folder of its own per language.
    const QString page = QStringLiteral("guide/%1/index.html")
                             .arg(InterfaceLanguage::code(InterfaceLanguage::current()));
    // The first file found wins, in this order: the two help files, then the guide page. With a
    // language code of "pl" the last is guide/pl/index.html. An empty path means not found, and
    // the home page is the last resort.
    for (const QString& help :
         {QStringLiteral("data/Tavelin.chm"), QStringLiteral("data/help/Quendivora.chm"), page}) {
        const QString path = ProgramFolders::dataFile(programFolder(), help);
        if (!path.isEmpty())
            return QUrl::fromLocalFile(path);
    }
    return QUrl(homePageAddress());
}

void TfGlowny::showHelp() {
    const QUrl address = helpAddress();
    // The callback receives the reason when the page has to be shown in the program's own window.
    // It keeps its own copy of the address, so it does not depend on this method's local variable.
    SystemBrowser::open(address, this, [this, address](const QString& reason) {
        // Built at the first need and used again afterwards.
        if (!help_)
            help_ = new HelpWindow(this);
        help_->showPage(address, reason);
    });
}

void TfGlowny::closeEvent(QCloseEvent* event) {
    // The busy test comes first, so a document is not closed under running work. A false result of
    // CloseDocument keeps the window open as well.
    if (isBusy() || !CloseDocument()) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace tavelin
