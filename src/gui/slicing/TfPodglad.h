#pragma once

#include <QString>
#include <QUrl>
#include <QWidget>

#include <functional>

class QPushButton;
class QScrollArea;

namespace tavelin {

// "Podgląd strony": the generated page in a window of the program, at the width of a
// telephone, of a tablet or of the page itself, with a way to the system's browser. The
// page view is made by the program's web-view layer (Qt WebEngine); without it, as in the
// window tests, a plain label names the page.
class TfPodglad : public QWidget {
    Q_OBJECT

public:
    // Makes the page view; loads an address into it (reload: the same page written again,
    // read anew without any cached copy).
    using ViewFactory = std::function<QWidget*(QWidget* parent)>;
    using ViewLoader = std::function<void(QWidget* view, const QUrl& address, bool reload)>;
    static void setPageView(ViewFactory factory, ViewLoader loader);

    static constexpr int PhoneWidth = 375;
    static constexpr int TabletWidth = 768;

    explicit TfPodglad(QWidget* owner);

    // Shows the page file at path, whose own width is pageWidth CSS pixels, and brings the
    // window up; the same page again is reloaded.
    void showPage(const QString& path, int pageWidth);
    const QString& pagePath() const { return path_; }
    // The view's width in CSS pixels, as the width buttons set it.
    int viewWidth() const;

    QWidget* view = nullptr;
    QPushButton* btnTelefon = nullptr;
    QPushButton* btnTablet = nullptr;
    QPushButton* btnPelna = nullptr;
    QPushButton* btnPrzegladarka = nullptr;

private:
    void setViewWidth(int width);

    QScrollArea* area_ = nullptr;
    QString path_;
    int pageWidth_ = 0;
};

} // namespace tavelin
