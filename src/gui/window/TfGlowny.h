#pragma once

#include <QHash>
#include <QMainWindow>
#include <QRect>
#include <QString>
#include <QUrl>

#include <functional>

#include "config/TKonfiguracja.h"
#include "gui/document/WindowServices.h"

class QAction;
class QDockWidget;
class QLabel;
class QListWidget;
class QMenu;
class QMouseEvent;
class QKeyEvent;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class QToolBar;

namespace tavelin {

class ActionTable;
class BrowserWorkspace;
class CropWorkspace;
class Document;
class FileCommands;
class HelpWindow;
class PictureView;
class SlicingWorkspace;
class StatusPanel;
class UpdateCheck;
struct WindowParts;

// The main window: the shell that builds the view, the side panel, the menus and the
// toolbar from the action table, and the subsystems, and connects them to the document.
// The document holds what the user edits; the subsystems (slicing, crop, browser, file
// commands, update check) get the document and this window's services, never the window.
class TfGlowny : public QMainWindow, public WindowServices {
    Q_OBJECT

public:
    explicit TfGlowny(QWidget* parent = nullptr);
    ~TfGlowny() override;

    Document& document() const { return *document_; }
    bool hasDocument() const;
    TKonfiguracja& settingsStore() { return settingsStore_; }

    // The subsystems.
    SlicingWorkspace* slicing() const { return slicing_; }
    CropWorkspace* cropping() const { return cropping_; }
    BrowserWorkspace* browser() const { return browser_; }
    FileCommands* files() const { return files_; }
    UpdateCheck* online() const { return online_; }

    // ---- WindowServices ------------------------------------------------------------
    QWidget* dialogParent() override { return this; }
    QPalette panelPalette() const override;
    void runBusy(const std::function<void()>& work) override;
    bool isBusy() const override { return busy_ > 0; }
    void OdswiezStatus() override;
    void acUsunCieciaUpdate() override;
    QAction* action(const QString& name) const override;
    TToolMode ToolMode() const override;
    PictureView& view() override { return *Image_; }
    const ViewScaling& viewScaling() const override { return scaling_; }
    void setViewScale(int step) override { scaling_.ViewScale = step; }
    bool isFittedLayout() const override;
    QPoint pointer() const override { return pointer_; }
    void setPointer(QPoint position) override { pointer_ = position; }
    bool OtworzPlik(QString name, bool resetView, bool loadProject) override;
    bool CloseDocument() override;
    void SaveRegionFile(const QRect& rectangle) override;
    bool& regionSavedMark() override;

    // ---- The view ------------------------------------------------------------------
    // Sizes the view from the zoom step and recomputes the view ratios.
    void ApplyZoom();
    // One zoom step up (+1) or down (-1), keeping the centre of the view in place; nothing
    // at the limits.
    void zoomBy(int steps);
    // Shows the picture and the grid (in the cut tool) after a change; copies nothing.
    void RedrawPicture();
    void setFittedLayout(bool fitted);

    // Accepting dropped files ("Tavelin_DropFiles").
    void setDropFilesEnabled(bool enabled);
    bool dropFilesEnabled() const { return dropFilesEnabled_; }
    // Opens every existing file of the list, folders searched recursively.
    void DropFilesDropFiles(const QStringList& paths);

    const QHash<QString, QAction*>& actions() const;
    // The actions, the menu bar and the toolbars.
    ActionTable& commands() const { return *table_; }
    QString statusText(int panel) const;
    // The parts whose state the window settings keep.
    WindowParts settingsParts();
    // The program runs only the slideshow (started with a folder).
    bool showOnlyMode() const;
    void setShowOnlyMode(bool on);

    // Full-screen memory.
    bool fullScreenPanelWasVisible() const { return fullScreenPanelVisible_; }
    bool fullScreenWasMaximized() const { return fullScreenMaximized_; }

    // The home page that help falls back to.
    QString homePageAddress() const;
    // What "Pomoc" opens: the help file found in the program folder, else the home page.
    QUrl helpAddress() const;
    // "Pomoc": the help in the desktop's browser, or in the program's own help window
    // when no browser starts.
    void showHelp();
    HelpWindow* helpWindow() const { return help_; }
    // The program folder with a trailing separator (TAVELIN_PROGRAM_FOLDER moves it).
    QString programFolder() const;

    // ---- Parts of the window, by their names ---------------------------------------
    PictureView* Image() const { return Image_; }
    QScrollArea* Panel() const { return Panel_; }
    QStackedWidget* PC() const { return PC_; }
    QLabel* Back() const { return Back_; }
    QDockWidget* xPanelNarzedzi() const { return xPanelNarzedzi_; }
    QStackedWidget* PC2() const { return PC2_; }
    QWidget* tsDokument() const { return tsDokument_; }
    QWidget* tsStart() const { return tsStart_; }
    QWidget* tsPreview() const { return tsPreview_; }
    QLabel* panelStart() const { return panelStart_; }
    QListWidget* ListaRysunkow() const { return ListaRysunkow_; }
    StatusPanel* statusPanel(int panel) const { return statusPanels_[panel]; }

    // ---- Commands (the action list alAkcje, built by ActionTable) -------------------
    // Switches the tool of that action on, or off when it is on.
    void switchTool(const QString& toolAction);
    void acPelnyEkranExecute();
    void acPokazSlajdowExecute();
    // One of the seven items of "Efekty", by its number 0..6.
    void EfektyClick(int tag);

    // The window's key preview: sees every key before the focused control.
    void FormKeyDown(QKeyEvent* event);
    void FormKeyPress(QKeyEvent* event);

signals:
    // A picture became the document through OtworzPlik (for the recent-files list).
    void pictureOpened(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    HelpWindow* help_ = nullptr;
    void setupDocks();
    void setupCentre();
    void setupStatusBar();
    void setupSubsystems();

    void runCommand(QAction* action, void (*execute)(TfGlowny&));
    void requestActionUpdate();
    void clipboardChanged();
    // The view follows the document's picture; a new one starts at its top-left corner.
    void followPicture(bool startAtCorner);
    void documentClosed();
    void updatePointerStatus(const QPoint& viewPosition);

    // The pointer-position handling of the view, in view pixels.
    void ImageMouseMove(QMouseEvent* event);
    void ImageMouseDown(QMouseEvent* event);
    void ImageMouseUp(QMouseEvent* event);
    void ImageDblClick(QMouseEvent* event);

    TKonfiguracja settingsStore_; // the program's settings
    Document* document_ = nullptr;
    SlicingWorkspace* slicing_ = nullptr;
    CropWorkspace* cropping_ = nullptr;
    BrowserWorkspace* browser_ = nullptr;
    FileCommands* files_ = nullptr;
    UpdateCheck* online_ = nullptr;

    ViewScaling scaling_;
    QPoint pointer_; // last pointer position over the view, in picture pixels

    ActionTable* table_ = nullptr;
    QDockWidget* xPanelNarzedzi_ = nullptr;
    QStackedWidget* PC2_ = nullptr;
    QWidget* tsDokument_ = nullptr;
    QWidget* tsStart_ = nullptr;
    QWidget* tsPreview_ = nullptr;
    QLabel* panelStart_ = nullptr;
    QListWidget* ListaRysunkow_ = nullptr;
    QStackedWidget* PC_ = nullptr;
    QWidget* Grafika_ = nullptr;
    QScrollArea* Panel_ = nullptr;
    PictureView* Image_ = nullptr;
    QLabel* Back_ = nullptr;
    StatusPanel* statusPanels_[4] = {};
    QProgressBar* busyBar_ = nullptr;

    bool dropFilesEnabled_ = true;
    bool fullScreenPanelVisible_ = false;
    bool fullScreenMaximized_ = false;
    bool updatePending_ = false;
    bool clipboardHasImage_ = false;
    int busy_ = 0;
};

} // namespace tavelin
