#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QLabel;

namespace tavelin {

// "Pomoc" inside the program, for when the desktop's browser does not start: a line that
// says why, over the help page in the program's own page view. The page view is made by
// the program's web-view layer (Qt WebEngine); without it, as in the window tests, a plain
// label names the page. Escape closes the window.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    // Makes the page view, loading address into it.
    using PageViewFactory = std::function<QWidget*(QWidget* parent, const QUrl& address)>;
    static void setPageViewFactory(PageViewFactory factory);

    explicit HelpWindow(QWidget* owner);

    // Shows address, saying why the browser did not show it, and brings the window up.
    void showPage(const QUrl& address, const QString& reason);
    const QUrl& address() const { return address_; }

    QLabel* lblPowod = nullptr;
    QWidget* view = nullptr;

private:
    QUrl address_;
};

} // namespace tavelin
