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
// before it has finished loading its folder and then stay open. One that stays open
// through ten answers is closed and recorded as "unanswered:title".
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
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!answeredAt.isValid()) {
                seen << modal->windowTitle() + "|" + (box ? box->text() : QString());
                ++count;
            } else if (clock_.elapsed() - answeredAt.toLongLong() < 1000) {
                return;
            }
            // A window the answer never closes would hold the test until its time limit:
            // after ten tries it is named and closed, and the test goes on to fail.
            const int tries = modal->property("answerTries").toInt() + 1;
            modal->setProperty("answerTries", tries);
            if (tries > 10) {
                qWarning("ModalAnswerer: %s \"%s\" %s stays open after its answers; closing it",
                         modal->metaObject()->className(), qPrintable(modal->windowTitle()),
                         qPrintable(box ? box->text() : QString()));
                seen << "unanswered:" + modal->windowTitle();
                modal->close();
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
