/*
 * Shows one web page in a stay-on-top window that can refuse to close. The caller loads the page
 * and sets the fields while the window is hidden, then calls showPrepared. Showing it starts a
 * one-second count, which TimerTimer and FormCloseQuery weigh against CloseAfter; closeEvent
 * applies the answer to each attempt to close.
 */
#include "gui/online/TfInformacja.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace tavelin {

namespace {

TfInformacja::PageViewFactory& pageViewFactory() {
    static TfInformacja::PageViewFactory factory;
    return factory;
}

// The window flags of a border code; every border stays on top.
Qt::WindowFlags borderFlags(int code) {
    const Qt::WindowFlags captioned = Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    Qt::WindowFlags flags;
    switch (code) {
    case 2:
        flags = Qt::Dialog | captioned;
        break;
    case 3:
        flags = Qt::Window | Qt::FramelessWindowHint;
        break;
    case 4:
        flags = Qt::Window | captioned | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
        break;
    case 5:
        flags = Qt::Window | captioned | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
        break;
    default: // 1, 6 and the window's own border
        flags = Qt::Tool | captioned;
        break;
    }
    // CustomizeWindowHint drops the default title bar buttons, so only those named above are asked
    // for.
    return flags | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint;
}

} // namespace

void TfInformacja::setPageViewFactory(PageViewFactory factory) {
    pageViewFactory() = std::move(factory);
}

TfInformacja::TfInformacja(QWidget* owner) : QWidget(owner) {
    setObjectName("TfInformacja");
    setWindowFlags(borderFlags(border_));
    setWindowTitle(tr("Informacja"));
    setAccessibleName(tr("Informacja"));
    resize(InfoWidth, InfoHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    Timer = new QTimer(this);
    Timer->setObjectName("Timer");
    Timer->setInterval(1000);
    connect(Timer, &QTimer::timeout, this, &TfInformacja::TimerTimer);
}

void TfInformacja::load(const QString& address) {
    // A second load replaces the first view; deleting null does nothing, and deleting a widget
    // also takes it out of the layout.
    delete WebBrowser;
    const QUrl url = QUrl::fromUserInput(address);
    if (pageViewFactory()) {
        WebBrowser = pageViewFactory()(this, url);
    } else {
        // Without a web view (window tests) the address stands in for the page.
        auto* label = new QLabel(url.toDisplayString(), this);
        label->setAlignment(Qt::AlignCenter);
        WebBrowser = label;
    }
    WebBrowser->setObjectName("WebBrowser");
    layout()->addWidget(WebBrowser);
}

void TfInformacja::setBorder(int code) {
    if (code < 1 || code > 6) {
        return;
    }
    border_ = code;
    // Changing the flags hides a visible window, so this belongs before showPrepared.
    setWindowFlags(borderFlags(code));
}

void TfInformacja::showPrepared() {
    if (isResizable()) {
        // Lifts the limits that an earlier setFixedSize may have left; resize would otherwise stay
        // within them.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(InfoWidth, InfoHeight);
    } else {
        setFixedSize(InfoWidth, InfoHeight);
    }
    const bool centred = InfoLeft == -1 || InfoTop == -1;
    if (centred) {
        centreOnScreen();
    } else {
        move(InfoLeft, InfoTop);
    }
    // Modality takes effect when a window is shown, so it is set before show().
    setWindowModality(InfoModal ? Qt::ApplicationModal : Qt::NonModal);
    // A modeless window frees itself when closed; a modal one is freed by its owner.
    setAttribute(Qt::WA_DeleteOnClose, !InfoModal);
    show();
    if (centred) {
        centreOnScreen(); // again, now that the frame is known
    }
    raise();
    activateWindow();
}

void TfInformacja::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    const QRect area = screen->geometry();
    const QSize outer = isVisible() ? frameGeometry().size() : size();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void TfInformacja::FormShow() {
    InfoSeconds = 0;
    Timer->start();
}

void TfInformacja::TimerTimer() {
    ++InfoSeconds;
    if (CloseAfter > 0 && InfoSeconds == CloseAfter) {
        close();
    }
}

// A CloseAfter of 10 blocks closing until second 10, when TimerTimer closes the window itself; -5
// only blocks closing for the first 5 seconds, and 0 sets no rule.
bool TfInformacja::FormCloseQuery() const {
    if (CloseAfter > 0 && InfoSeconds < CloseAfter) {
        return false;
    }
    return !(CloseAfter < 0 && InfoSeconds < -CloseAfter);
}

void TfInformacja::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A spontaneous show comes from the window system, such as after restoring a minimised window,
    // and must not restart the count.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfInformacja::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    Timer->stop();
    // Sent while the window is still handling its close event, so a receiver has to destroy it
    // with deleteLater and not at once.
    if (InfoModal) {
        emit closed();
    }
}

} // namespace tavelin
