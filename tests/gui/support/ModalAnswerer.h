#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal windows that commands open: runs `answer` on each new one while it
// lives, and records "title|message text" of each. A window still open a second after
// its answer is answered again: on a loaded machine a file dialog can take an answer
// before it has finished loading its folder and then stay open.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A mark on the object itself: a later dialog may reuse the address.
            if (modal == nullptr || !modal->isVisible()) {
                return;
            }
            const QVariant answeredAt = modal->property("answeredAt");
            if (!answeredAt.isValid()) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                seen << modal->windowTitle() + "|" + (box ? box->text() : QString());
                ++count;
            } else if (clock_.elapsed() - answeredAt.toLongLong() < 1000) {
                return;
            }
            modal->setProperty("answeredAt", clock_.elapsed());
            answer_(modal);
        });
        clock_.start();
        timer_.start();
    }

    QStringList seen;
    int count = 0;

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
    QElapsedTimer clock_;
};
