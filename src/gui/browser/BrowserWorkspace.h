#pragma once

#include <QObject>
#include <QString>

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
    // separator), unless that folder is listed already, and selects the open picture.
    void ListFolderPictures(const QString& path);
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
    void forgetFolder() { folder_.clear(); }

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

    Document& document_;
    WindowServices& window_;
    QListWidget* list_;
    QString folder_;
    PicShow* picShow_;
    QTimer* Timer;
    bool opening_ = false;
    bool showRunning_ = false;
    int failedLoads_ = 0;
    int loadedRow_ = -1; // the entry loaded for the next transition
};

} // namespace tavelin
