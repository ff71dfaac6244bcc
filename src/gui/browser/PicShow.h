#pragma once

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QImage>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace tavelin {

// The slideshow window: full screen on the primary screen, frameless, above other
// windows, black. It shows one picture centred and shrunk to fit, and moves to the next
// with the transition "appear and contract to middle". The next picture is decoded and
// fitted on a worker thread while the current one shows, so a frame only scales a
// screen-sized picture. Keys go to keyTyped; mouse clicks are ignored.
class PicShow : public QWidget {
    Q_OBJECT

public:
    explicit PicShow(QWidget* owner);
    ~PicShow() override;

    // Opens the window over the whole primary screen and gives it the keyboard.
    void showOnPrimaryScreen();
    // Hides the window, stops all drawing and lets go of every picture.
    void hideShow();

    // Starts decoding the picture for the next transition; the picture on screen stays
    // until that transition starts. A load still running is dropped.
    void loadPicture(const QString& path);
    bool isLoading() const { return !loadingName_.isEmpty(); }
    bool hasLoadedPicture() const { return !loaded_.isNull(); }

    // Starts the transition to the loaded picture; a picture still being decoded starts
    // it as soon as it is ready. Nothing happens when no picture is loaded or loading.
    void startTransition();
    // Ends a running transition at once with the new picture in place.
    void stopTransition();
    bool isTransitionRunning() const { return transitionRunning_; }
    // Progress 4..100 of the frame on screen; 100 between transitions.
    int progress() const { return progress_; }
    // Moves to the frame due by the clock; the frame timer calls it every 30 ms.
    void advanceFrame();

    // The file whose picture is on screen (empty before the first transition).
    QString shownName() const { return shownName_; }

    // The monotonic clock in milliseconds that paces the frames; tests drive their own.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

signals:
    // A transition has started (PicShowStart).
    void started();
    // The picture of path could not be read; nothing was loaded.
    void loadFailed(const QString& path);
    void keyTyped(QKeyEvent* event);
    // The window system asked to close the window.
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void pictureArrived();
    void beginTransition();
    void finishTransition();
    QSize fitBounds() const;

    QImage previous_; // on screen before the running transition
    QImage shown_;    // on screen, or coming in
    QImage loaded_;   // ready for the next transition
    QString shownName_;
    QString loadedName_;
    QString loadingName_;
    QThreadPool decoder_; // one worker of low priority, for the show alone
    QFutureWatcher<QImage> loading_;
    bool startWhenLoaded_ = false;
    bool transitionRunning_ = false;
    int progress_ = 100;
    qint64 startTime_ = 0;
    QTimer frames_;
    QElapsedTimer monotonic_;
    std::function<qint64()> clock_;
};

} // namespace tavelin
