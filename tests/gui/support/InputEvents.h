#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPoint>
#include <QTest>
#include <QWidget>

// Input the window tests send as a user would make it.

// Shows a window and waits until it is the active one, so that keys reach it as a user's
// would; false when the window system never activates it.
inline bool showActive(QWidget* window) {
    window->show();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// A mouse event straight to target: a view larger than its scroll box takes it there.
inline void sendMouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButton button,
                      Qt::MouseButtons held) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

inline void movePointer(QWidget* view, QPoint position) {
    sendMouse(view, QEvent::MouseMove, position, Qt::NoButton, Qt::NoButton);
}

// A key where the window system sends it: to the focused control, else the window.
inline void pressKey(QWidget* window, Qt::Key key,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : window, key, modifiers);
}

// A file name typed into a file dialog's name field, then the dialog's own accept. The
// field is set directly: QFileDialog::selectFile leaves it alone while it has the focus,
// which it may already have when the answer comes.
inline void typeFileName(QFileDialog* dialog, const QString& path) {
    auto* edit = dialog->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(edit);
    edit->setText(path);
    static_cast<QDialog*>(dialog)->accept(); // QFileDialog's own accept
}
