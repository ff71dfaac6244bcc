#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal windows that commands open: runs `answer` once on each new one while
// it lives, and records "title|message text" of each.
class ModalAnswerer : public QObject {
public:
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A mark on the object itself: a later dialog may reuse the address.
            if (modal != nullptr && modal->isVisible() && !modal->property("answered").toBool()) {
                modal->setProperty("answered", true);
                auto* box = qobject_cast<QMessageBox*>(modal);
                seen << modal->windowTitle() + "|" + (box ? box->text() : QString());
                ++count;
                answer_(modal);
            }
        });
        timer_.start();
    }

    QStringList seen;
    int count = 0;

private:
    std::function<void(QWidget*)> answer_;
    QTimer timer_;
};
