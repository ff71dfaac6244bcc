#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QButtonGroup;
class QPushButton;
class QScrollArea;

namespace tavelin {

// "Podgląd strony": the generated page in a window of the program, at the width of a
// telephone, of a tablet or of the page itself (the chosen one checked), with a way to
// the system's browser. The first page widens the window to hold the page's own width
// where the screen allows; a new page opens at the widest width that fits the window,
// the page's own first; Escape closes the window. The page view is made by the program's web-view
// layer (Qt WebEngine); without it, as in the window tests, a plain label names the page.
class TfPodglad : public QWidget {
    Q_OBJECT

public:
    // Makes the page view; loads an address into it (reload: the same page written again,
    // read anew without any cached copy).
    using ViewFactory = std::function<QWidget*(QWidget* parent)>;
    using ViewLoader = std::function<void(QWidget* view, const QUrl& address, bool reload)>;
    // Shows or blocks the page's images, as a mail client that asks before showing them.
    using ImageSwitch = std::function<void(QWidget* view, bool shown)>;
    static void setPageView(ViewFactory factory, ViewLoader loader, ImageSwitch images = {});

    static constexpr int PhoneWidth = 375;
    static constexpr int TabletWidth = 768;

    explicit TfPodglad(QWidget* owner);

    // Shows the page file at path, whose own width is pageWidth CSS pixels, and brings the
    // window up; the same page again is reloaded.
    // email: an e-mail page, which can also be seen with its images blocked
    // ("Bez obrazków").
    void showPage(const QString& path, int pageWidth, bool email = false);
    const QString& pagePath() const { return path_; }
    // The page's width in CSS pixels, as the width buttons set it; the view is wider by
    // the room of the page's own scroll bar, so a page taller than the view does not
    // scroll sideways too.
    int viewWidth() const;

    QWidget* view = nullptr;
    QPushButton* btnTelefon = nullptr;
    QPushButton* btnTablet = nullptr;
    QPushButton* btnPelna = nullptr;
    QPushButton* btnPrzegladarka = nullptr;
    QPushButton* btnBezObrazkow = nullptr; // e-mail pages: images blocked

private:
    enum class Width { Phone, Tablet, Page };

    void choose(Width width);
    // The widest choice whose view fits the window without sideways scrolling.
    Width fittingWidth();
    int widthOf(Width width) const;
    // The width the page view can have without sideways scrolling.
    int room();

    static constexpr int ScrollBarRoom = 15; // the page view's classic scroll bar

    QScrollArea* area_ = nullptr;
    QButtonGroup* widths_ = nullptr;
    Width chosen_ = Width::Page;
    bool sized_ = false;
    QString path_;
    int pageWidth_ = 0;
};

} // namespace tavelin
