/*
 * Moves each picture through three places: a worker decodes it, pictureArrived puts it in loaded_,
 * and beginTransition shifts it to shown_ and the former one to previous_. A non-empty
 * loadingName_ means that a result is still wanted. The owner calls loadPicture and
 * startTransition; started() tells it that loaded_ is free again. Only the decoding lambda runs
 * off the user-interface thread, and it touches no member, so the fields need no lock.
 */
#include "gui/browser/PicShow.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QtConcurrent/QtConcurrentRun>

#include "gui/browser/SlideDecoder.h"
#include "gui/browser/SlidePainter.h"
#include "browser/SlideTransition.h"

namespace tavelin {

PicShow::PicShow(QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName("PicShow");
    setAccessibleName(tr("Pokaz 3D"));
    // Qt then clears nothing before paintEvent, which relies on SlidePainter::draw filling the
    // whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    monotonic_.start();
    clock_ = [this] { return monotonic_.elapsed(); };
    // With one thread, decodes run one after another; a dropped one that has begun still finishes
    // before the next starts.
    decoder_.setMaxThreadCount(1);
    frames_.setTimerType(Qt::PreciseTimer);
    frames_.setInterval(SlideTransition::frameInterval);
    connect(&frames_, &QTimer::timeout, this, &PicShow::advanceFrame);
    connect(&loading_, &QFutureWatcher<QImage>::finished, this, &PicShow::pictureArrived);
}

// Waits for a decode still running; it holds only its own copies of what it needs.
PicShow::~PicShow() = default;

void PicShow::showOnPrimaryScreen() {
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary != nullptr) {
        setScreen(primary);
        setGeometry(primary->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void PicShow::hideShow() {
    frames_.stop();
    transitionRunning_ = false;
    startWhenLoaded_ = false;
    progress_ = 100;
    // A decode still running is dropped: with no name waiting, its result is ignored.
    loadingName_.clear();
    loading_.setFuture(QFuture<QImage>());
    previous_ = QImage();
    shown_ = QImage();
    loaded_ = QImage();
    shownName_.clear();
    loadedName_.clear();
    setAccessibleDescription(QString());
    hide();
}

QSize PicShow::fitBounds() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (primary == nullptr)
        return size();
    // The geometry is in logical pixels: 1280 x 720 at a ratio of 1.5 gives bounds of 1920 x 1080
    // device pixels.
    return primary->geometry().size() * primary->devicePixelRatio();
}

void PicShow::loadPicture(const QString& path) {
    loadingName_ = path;
    const QSize bounds = fitBounds();
    const qreal ratio = devicePixelRatioF();
    loading_.setFuture(QtConcurrent::run(&decoder_, [path, bounds, ratio] {
        SlideDecoder::giveWayToFrames();
        try {
            QImage fitted = SlideDecoder::decodeFitted(path, bounds);
            fitted.setDevicePixelRatio(ratio);
            return fitted;
        } catch (...) {
            // The show skips what it cannot read, without a message.
            return QImage();
        }
    }));
}

void PicShow::pictureArrived() {
    // Reached without a name when hideShow has dropped the load; returning here keeps result()
    // from being asked of its empty future.
    if (loadingName_.isEmpty())
        return;
    const QString name = loadingName_;
    // Cleared before any signal goes out, because a slot of loadFailed may call loadPicture at
    // once and set a new name.
    loadingName_.clear();
    QImage picture = loading_.result();
    // startWhenLoaded_ is left as it is, so a transition that was waiting starts with the
    // replacement picture.
    if (picture.isNull()) {
        emit loadFailed(name);
        return;
    }
    loaded_ = std::move(picture);
    loadedName_ = name;
    if (startWhenLoaded_)
        beginTransition();
}

void PicShow::startTransition() {
    if (!loaded_.isNull())
        beginTransition();
    else
        startWhenLoaded_ = isLoading();
}

void PicShow::beginTransition() {
    startWhenLoaded_ = false;
    previous_ = std::move(shown_);
    shown_ = std::move(loaded_);
    // A moved-from image has no promised content, and startTransition tests loaded_ for null, so
    // it is emptied explicitly.
    loaded_ = QImage();
    shownName_ = loadedName_;
    loadedName_.clear();
    setAccessibleDescription(QFileInfo(shownName_).fileName());
    startTime_ = clock_();
    progress_ = SlideTransition::progressAt(0);
    transitionRunning_ = true;
    frames_.start();
    update();
    // Comes last, when the state is complete: the owner answers by loading the next picture.
    emit started();
}

void PicShow::advanceFrame() {
    if (!transitionRunning_)
        return;
    // Progress follows elapsed time, not the number of ticks, so late ticks skip steps instead of
    // lengthening the transition.
    const int due = SlideTransition::progressAt(clock_() - startTime_);
    if (due == progress_)
        return;
    progress_ = due;
    if (progress_ >= 100)
        finishTransition();
    update();
}

void PicShow::stopTransition() {
    if (!transitionRunning_)
        return;
    // At 100 the painter draws shown_ alone, so the next repaint shows the new picture in full.
    progress_ = 100;
    finishTransition();
    update();
}

void PicShow::finishTransition() {
    transitionRunning_ = false;
    frames_.stop();
    previous_ = QImage();
}

void PicShow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    SlidePainter::draw(painter, rect(), previous_, SlidePainter::placeOf(previous_, rect()), shown_,
                       SlidePainter::placeOf(shown_, rect()), progress_);
}

void PicShow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    emit keyTyped(event);
}

void PicShow::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void PicShow::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void PicShow::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void PicShow::closeEvent(QCloseEvent* event) {
    // The show ends through its owner, which also decides what happens next.
    event->ignore();
    // The owner ends the show through hideShow, whose hide() sends no close event, so this is not
    // entered again.
    emit closeRequested();
}

} // namespace tavelin
