#pragma once

#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

#include "config/TKonfiguracja.h"
#include "pixels/Bitmap.h"
#include "slicing/TTabela.h"
#include "slicing/TTabelaOwner.h"

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;
class QMouseEvent;
class QKeyEvent;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace tavelin {

class CropWorkspace;
class HistoryCommands;
class BrowserWorkspace;
class PictureView;
class SlicingWorkspace;
class UpdateCheck;
class StatusPanel;
struct ActionDefinition;

// The main window. It assembles the window's parts and holds the one open document;
// the tools, panels and dialogs are classes of their own that call the shared
// operations below. A document is open exactly when PictureFileName is not empty.
class TfGlowny : public QMainWindow, public TTabelaOwner {
    Q_OBJECT

public:
    enum TToolMode { ToolNone, ToolCut, ToolCrop, ToolBrowser };

    explicit TfGlowny(QWidget* parent = nullptr);
    ~TfGlowny() override;

    // ---- Document state ------------------------------------------------------------
    QString PictureFileName; // "::memory::" for a pasted or captured picture
    QString ProjectFileName;
    QString PageFileName;

private:
    Bitmap workBitmap_;

public:
    // The picture, the one copy of its pixels. The view shows it in place and draws the
    // grid over the visible part on each paint, so no overlay or view copy exists. Read
    // it anywhere; change or replace it only through pictureToChange().
    const Bitmap& WorkBitmap = workBitmap_;
    int ViewScale = 0;   // zoom step, 0 = 100 %
    double ScaleX = 1.0; // view pixels per picture pixel
    double ScaleY = 1.0;
    double InvScaleX = 1.0; // picture pixels per view pixel
    double InvScaleY = 1.0;
    int PointerX = 0; // last pointer position over the view, in picture pixels
    int PointerY = 0;
    bool Modified = false;
    TTabela Grid;
    // Slicing in the window: the page "Dokument", the grid overlay, the cut tool, the
    // page and project commands.
    SlicingWorkspace* slicing = nullptr;
    // The crop tool, resize, clipboard and screen capture.
    CropWorkspace* cropping = nullptr;
    // Undo and redo, and whether the picture changed since it was opened or saved.
    HistoryCommands* history = nullptr;
    // The folder list, stepping through the folder and the slideshow.
    BrowserWorkspace* browser = nullptr;
    // The update check of this run, driven by the timer tTimerM.
    UpdateCheck* online = nullptr;
    TKonfiguracja SettingsStore; // the program's settings
    int DragLine = 0;            // told by Grid.HitTest
    int DragMode = DragNone;
    QRect CropRect;                     // the crop rectangle in picture pixels
    QWidget* Kadrowanie = nullptr;      // the crop rectangle on the view, made by the crop tool
    bool SaveDialogRegionSaved = false; // set by SaveRegionFile, read by the crop tool
    QString BrowserFolder;
    bool ShowOnlyMode = false;

    bool hasDocument() const { return !PictureFileName.isEmpty(); }
    TToolMode ToolMode() const;

    // ---- Shared operations ---------------------------------------------------------
    // Opens a picture file as the document. False when the file does not exist or the
    // user kept the previous document; decoding errors are thrown (and the document is
    // then closed). The name is taken by value: callers pass PictureFileName itself,
    // which closing the document empties.
    bool OtworzPlik(QString name, bool resetView, bool loadProject);
    void OdswiezStatus();
    // The one entry through which a new picture (opened, pasted, captured, cropped,
    // resized) becomes the document: it is moved into WorkBitmap, the grid is cleared and
    // sized to it, and the view shows its top-left corner at ViewScale.
    void InstallPicture(Bitmap&& picture);
    // The one way to change or replace WorkBitmap's pixels. A page generation reads the
    // picture on a worker thread: this waits for it to end (the window keeps painting,
    // input waits) before giving the picture out.
    Bitmap& pictureToChange();
    // Shows WorkBitmap and the grid (in the cut tool) after a change; copies nothing.
    void RedrawPicture();
    void ChooseAutoColors();
    // Sizes the view from ViewScale and recomputes the view ratios.
    void ApplyZoom();
    // Asks about a changed picture, then about unsaved project changes, and clears the
    // document; false when the user chose to keep it.
    bool CloseDocument();
    bool LoadProject(const QString& path, bool openPicture);
    // Writes WorkBitmap to name in the format of its extension.
    void SavePictureFile(const QString& name);
    // Asks for a name and writes that rectangle (picture pixels) of WorkBitmap.
    void SaveRegionFile(const QRect& rectangle);

    // Recomputes every command's enabled state and the visibility of "Efekty".
    void acUsunCieciaUpdate();

    // Accepting dropped files ("Tavelin_DropFiles").
    void setDropFilesEnabled(bool enabled);
    bool dropFilesEnabled() const { return dropFilesEnabled_; }

    // Whether the view shows the black, centred, fitted layout of the browser tool.
    bool isFittedLayout() const;
    void setFittedLayout(bool fitted);

    QAction* action(const QString& name) const { return actions_.value(name); }
    const QHash<QString, QAction*>& actions() const { return actions_; }
    QString statusText(int panel) const;

    // The window's four toolbar docks by their names (tbGlownyPanel, mdLewyPanel,
    // mdPrawyPanel, mdDolnyPanel2).
    static QString dockName(Qt::ToolBarArea area);
    static Qt::ToolBarArea dockArea(const QString& name);

    // ---- Parts of the window -------------------------------------------------------
    QToolBar* tbToolNarzedzia = nullptr;
    QToolBar* tbMenu = nullptr;
    QMenuBar* menuBarWidget = nullptr;
    QMenu* mnOstatnioOtwarte = nullptr; // "Ostatnio otwarte": recent files, separator, clear
    QAction* recentSeparator = nullptr; // recent entries go before it
    QMenu* openDropDown = nullptr;      // the drop-down of the toolbar's "Otwórz"
    QMenu* mnEfekty = nullptr;
    QAction* mnKolor1 = nullptr;
    QAction* mnKolor2 = nullptr;
    QMenu* mnKolor1Menu = nullptr; // line colour palette
    QMenu* mnKolor2Menu = nullptr; // selection colour palette
    QDockWidget* xPanelNarzedzi = nullptr;
    QStackedWidget* PC2 = nullptr;
    QWidget* tsDokument = nullptr;
    QWidget* tsStart = nullptr;
    QWidget* tsPreview = nullptr;
    QLabel* panelStart = nullptr;
    QListWidget* ListaRysunkow = nullptr;
    QStackedWidget* PC = nullptr;
    QWidget* Grafika = nullptr;
    QScrollArea* Panel = nullptr;
    PictureView* Image = nullptr;
    QLabel* Back = nullptr;
    StatusPanel* statusPanels[4] = {};

    // ---- Commands (the action list alAkcje) ----------------------------------------
    QAction* acOtworzPlik = nullptr;
    QAction* acWczytajPonownie = nullptr;
    QAction* acZapisz = nullptr;
    QAction* acZapiszJako = nullptr;
    QAction* acOtworzProjekt = nullptr;
    QAction* acZapiszProjekt = nullptr;
    QAction* acZapiszProjektJako = nullptr;
    QAction* acWyczyscListe = nullptr;
    QAction* acZakoncz = nullptr;
    QAction* acCofnij = nullptr;
    QAction* acPonow = nullptr;
    QAction* acKopiujDoSchowka = nullptr;
    QAction* acWklejZeSchowka = nullptr;
    QAction* acWklejZrzut = nullptr;
    QAction* acWielkosc = nullptr;
    QAction* acPowieksz = nullptr;
    QAction* acPomniejsz = nullptr;
    QAction* acUsunCiecia = nullptr;
    QAction* acPodziel = nullptr;
    QAction* acUsunLinie = nullptr;
    QAction* acPrzywrocLinie = nullptr;
    QAction* acGenerujStrone = nullptr;
    QAction* acNarzedzieCiecie = nullptr;
    QAction* acNarzedzieKadrowanie = nullptr;
    QAction* acNarzedziePrzegladarka = nullptr;
    QAction* acPelnyEkran = nullptr;
    QAction* acNextPhoto = nullptr;
    QAction* acPrevPhoto = nullptr;
    QAction* acPokazSlajdow = nullptr;
    QAction* acPomoc = nullptr;
    QAction* acStronaDomowa = nullptr;
    QAction* acOProgramie = nullptr;

    void acOtworzPlikExecute();
    void acWczytajPonownieExecute();
    void acZapiszExecute();
    void acZapiszJakoExecute();
    void acOtworzProjektExecute();
    void acZapiszProjektExecute();
    void acZapiszProjektJakoExecute();
    void acWyczyscListeExecute();
    void acZakonczExecute();
    void acCofnijExecute();
    void acPonowExecute();
    void acKopiujDoSchowkaExecute();
    void acWklejZeSchowkaExecute();
    void acWklejZrzutExecute();
    void acWielkoscExecute();
    void acPowiekszExecute();
    void acPomniejszExecute();
    // One zoom step up (+1) or down (-1), keeping the centre of the view in place; nothing
    // at the limits.
    void zoomBy(int steps);
    void acUsunCieciaExecute();
    void acPodzielExecute();
    void acUsunLinieExecute();
    void acPrzywrocLinieExecute();
    void acGenerujStroneExecute();
    void acNarzedzieCiecieExecute();
    void acNarzedzieKadrowanieExecute();
    void acNarzedziePrzegladarkaExecute();
    void acPelnyEkranExecute();
    void acNextPhotoExecute();
    void acPrevPhotoExecute();
    void acPokazSlajdowExecute();
    void acPomocExecute();
    void acStronaDomowaExecute();
    void acOProgramieExecute();
    // One of the seven items of "Efekty", by its number 0..6.
    void EfektyClick(int tag);

    // Opens every existing file of the list, folders searched recursively.
    void DropFilesDropFiles(const QStringList& paths);
    // The window's key preview: sees every key before the focused control.
    void FormKeyDown(QKeyEvent* event);
    void FormKeyPress(QKeyEvent* event);

    // The pointer-position handling of the view, in view pixels.
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);
    void ImageDblClick(QMouseEvent* event);

    // Full-screen memory.
    bool fullScreenPanelWasVisible() const { return fullScreenPanelVisible_; }
    bool fullScreenWasMaximized() const { return fullScreenMaximized_; }

    // The JPEG quality kept in the settings store, and the home page that help falls
    // back to.
    int jpegQualitySetting() const;
    void setJpegQualitySetting(int quality);
    QString homePageAddress() const;
    // What "Pomoc" opens: the help file found in the program folder, else the home page.
    QUrl helpAddress() const;
    // The program folder with a trailing separator (TAVELIN_PROGRAM_FOLDER moves it).
    QString programFolder() const;

    // TTabelaOwner
    void SetDrag(int dragLine, int dragMode) override;
    void MarkModified() override;

    // Runs work on a worker thread while the window keeps painting and shows that it is
    // busy; commands wait for it. Exceptions of the work are rethrown here.
    void runBusy(const std::function<void()>& work);
    bool isBusy() const { return busy_ > 0; }

signals:
    // A picture became the document through OtworzPlik (for the recent-files list).
    void pictureOpened(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void setupActions();
    void setupMenus();
    void setupToolbars();
    void setupDocks();
    void setupCentre();
    void setupStatusBar();

    void runCommand(QAction* action, void (TfGlowny::*execute)());
    void requestActionUpdate();
    void clipboardChanged();
    void switchTool(QAction* toolAction);
    void showNoPicture();
    void closeFailedDocument();
    // Offers to save a changed picture; false when it is to stay open.
    bool askSaveChangedPicture();
    // Saves the picture under its name, or asks for one ("Zapisz" without the project).
    void savePicture();
    QString askPictureSaveName();
    QString documentFolder() const;
    // The chosen JPEG quality, through the quality dialog.
    int askJpegQuality();
    void updatePointerStatus(const QPoint& viewPosition);

    QHash<QString, QAction*> actions_;
    bool dropFilesEnabled_ = true;
    bool fullScreenPanelVisible_ = false;
    bool fullScreenMaximized_ = false;
    bool updatePending_ = false;
    bool clipboardHasImage_ = false;
    int busy_ = 0;
    QProgressBar* busyBar_ = nullptr;
    QToolButton* openButton_ = nullptr;
};

} // namespace tavelin
