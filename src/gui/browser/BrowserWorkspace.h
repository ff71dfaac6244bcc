#pragma once

#include <QObject>
#include <QString>

class QFileSystemWatcher;
class QKeyEvent;
class QListWidget;
class QTimer;

namespace tavelin {

class Document;
class PicShow;
class WindowServices;

// The image browser and the slideshow in the window: the list of the folder's pictures
// on the page "Przeglądarka", stepping through the folder in the browser tool, and
// "Pokaz 3D" with its show window and timer. The window calls it from its commands and
// from OtworzPlik; the list's selected entry is also the slideshow's position.
class BrowserWorkspace : public QObject {
    Q_OBJECT

public:
    // list is the side panel's list of the folder's pictures (ListaRysunkow).
    BrowserWorkspace(Document& document, WindowServices& window, QListWidget* list);
    ~BrowserWorkspace() override;

    // Lists the pictures of the folder of path (a picture, or a folder ending with a
    // separator) and selects the open picture. A folder listed already keeps its list,
    // which follows the folder; one that cannot be watched is read again.
    void ListFolderPictures(const QString& path);
    // Brings the list up to date with the folder: entries come and go in place, the
    // selected entry stays selected. The listed folder is watched: this follows its
    // changes, SettleMs after the first of a burst; the reload command calls it too.
    void refreshFolder();
    static constexpr int SettleMs = 150;
    // Opens the selected entry through OtworzPlik; does nothing while an entry is being
    // opened.
    void ListaRysunkowClick();
    // Next (tag 0) or previous (tag 1) picture of the folder, wrapping; only in the
    // browser tool.
    void acNextPhotoExecute(int tag);
    void acPokazSlajdowExecute();
    // Loads the selected entry into the show and selects the one after it.
    void LoadNextSlide();
    // The 3-second tick of a show: the transition to the loaded picture.
    void TimerTimer();
    // A transition started: the next picture is loaded, and the next tick is due 3 s
    // from now.
    void PicShowStart();
    // A key that types a character ends a running show.
    void FormKeyPress(QKeyEvent* event);

    // The listed folder, with its trailing separator.
    const QString& BrowserFolder() const { return folder_; }
    // The next ListFolderPictures lists its folder again.
    void forgetFolder();

    // The program runs only the slideshow (started with a folder): the show's end ends it.
    bool ShowOnlyMode = false;

    bool isShowRunning() const { return showRunning_; }
    PicShow* picShow() const { return picShow_; }
    QTimer* timer() const { return Timer; }

private:
    // The entry both current and selected; -1 when none is.
    int selectedRow() const;
    // Selects an entry without opening it.
    void selectEntry(int row);
    int openPictureEntry() const;
    QString entryPath(int row) const;
    void showKeyPressed(QKeyEvent* event);
    void pictureFailed();
    void endShow();
    // Watches folder_ (none when empty) instead of the folder watched so far.
    void watchFolder();

    Document& document_;
    WindowServices& window_;
    QListWidget* list_;
    QString folder_;
    PicShow* picShow_;
    QTimer* Timer;
    QFileSystemWatcher* watcher_;
    QTimer* settle_; // a burst of changes to the folder is read once
    bool opening_ = false;
    bool showRunning_ = false;
    int failedLoads_ = 0;
    int loadedRow_ = -1; // the entry loaded for the next transition
};

} // namespace tavelin
