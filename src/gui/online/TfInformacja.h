#pragma once

#include <QUrl>
#include <QWidget>

#include <functional>

class QTimer;

namespace tavelin {

// The information window the update server asks for: a stay-on-top window filled by a
// web page, prepared hidden while the page loads and shown later, modal or not. The
// close-after rule holds for every way of closing it.
class TfInformacja : public QWidget {
    Q_OBJECT

public:
    // The page view inside the window, made by the program's web-view layer; it starts
    // loading address at once.
    using PageViewFactory = std::function<QWidget*(QWidget* parent, const QUrl& address)>;
    static void setPageViewFactory(PageViewFactory factory);

    explicit TfInformacja(QWidget* owner);

    QWidget* WebBrowser = nullptr;
    QTimer* Timer = nullptr; // one second, from FormShow on

    bool InfoModal = true;
    int CloseAfter = 0;
    int InfoReserved = 5;
    int InfoLeft = -1;
    int InfoTop = -1;
    int InfoWidth = 428;
    int InfoHeight = 296;
    bool InfoPending = false;
    int InfoSeconds = 0;

    // Lets WebBrowser load the address; the window may still be hidden.
    void load(const QString& address);
    // Border codes 1..6; any other code leaves the window's own border, a tool window.
    void setBorder(int code);
    int border() const { return border_; }
    bool isResizable() const { return border_ == 5 || border_ == 6; }

    // Gives the window InfoWidth × InfoHeight, centres it when InfoLeft or InfoTop is -1
    // (else puts it at that corner) and shows it, modal or not.
    void showPrepared();

    void FormShow();
    void TimerTimer();
    // False while the close-after rule keeps the window open.
    bool FormCloseQuery() const;

signals:
    // A modal window was closed and is only hidden; its owner destroys it.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The whole window, frame included, in the middle of the screen.
    void centreOnScreen();

    int border_ = 1;
};

} // namespace tavelin
