/*
 * Hands the work to a pool thread and runs a local event loop on the calling thread until the
 * future finishes, then rethrows there whatever the work threw.
 */
#include "gui/window/BusyWork.h"

#include <QApplication>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

#include <exception>

namespace tavelin {

namespace {
constexpr int quietMilliseconds = 150; // quick work shows no busy sign
} // namespace

void BusyWork::run(const std::function<void()>& work, QWidget* indicator) {
    std::exception_ptr error;
    // Both references stay valid because run does not return before the future has finished.
    QFuture<void> future = QtConcurrent::run([&work, &error] {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (!future.isFinished()) {
        QFutureWatcher<void> watcher;
        QEventLoop loop;
        // Connected before setFuture, so the finish cannot slip by unheard.
        QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(future);
        QTimer sign;
        sign.setSingleShot(true);
        bool signShown = false;
        QObject::connect(&sign, &QTimer::timeout, [indicator, &signShown] {
            signShown = true;
            QApplication::setOverrideCursor(Qt::BusyCursor);
            if (indicator != nullptr)
                indicator->show();
        });
        sign.start(quietMilliseconds);
        // The watcher reports through this thread's event queue, so work ending just before exec
        // still quits the loop.
        if (!future.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        future.waitForFinished();
        // Override cursors stack, so restore only what the timer pushed.
        if (signShown) {
            if (indicator != nullptr)
                indicator->hide();
            QApplication::restoreOverrideCursor();
        }
    }
    if (error)
        std::rethrow_exception(error);
}

} // namespace tavelin
