/*
 * Shows the splash picture with version and author until a click or other code sets Tag to 2. A
 * one-millisecond timer runs from the start but does nothing while Tag is 1; with Tag 2 it fades
 * the window step by step, or closes it at once when fading is off. Closing frees the object, and
 * current() then gives null.
 */
#include "gui/online/TfWizytowka.h"

#include "gui/online/TavelinArt.h"
#include "config/ProgramVersion.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>

namespace tavelin {

QPointer<TfWizytowka> TfWizytowka::current_;

namespace {

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& bounds) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(bounds);
    // Clicks pass through to the picture below, where eventFilter waits for them.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

TfWizytowka::TfWizytowka(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("TfWizytowka");
    // The window deletes itself on close, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    current_ = this;
    FormCreate();
}

TfWizytowka::~TfWizytowka() {
    // Only the newest window is recorded; an older one going away must not clear its successor.
    if (current_ == this) {
        current_ = nullptr;
    }
}

TfWizytowka* TfWizytowka::current() {
    return current_.data();
}

void TfWizytowka::FormCreate() {
    resize(519, 364);
    const QPixmap picture = TavelinArt::splashPicture();
    Image = new QLabel(this);
    Image->setObjectName("Image");
    Image->setPixmap(picture);
    Image->setAccessibleName(QStringLiteral("Tavelin"));
    Image->setAccessibleDescription(tr("grafika pocięta na strony WWW"));
    Image->setGeometry(QRect(QPoint(0, 0), picture.size()));
    Image->installEventFilter(this);

    const ProgramVersion::Numbers v = ProgramVersion::GetFileVersionNumbers();
    Label1 = label(this, "Label1", QString::fromStdString(ProgramVersion::Text()),
                   QRect(444, 348, 72, 13));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setStyleSheet("color: #404040;");
    QFont small = Label1->font();
    small.setPixelSize(11);
    Label1->setFont(small);

    Label5 =
        label(this, "Label5", QStringLiteral("v%1.%2").arg(v[0]).arg(v[1]), QRect(8, 300, 148, 61));
    QFont big(QStringLiteral("Arial Black"));
    big.setPixelSize(48);
    big.setBold(true);
    Label5->setFont(big);
    Label5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label5->setStyleSheet("color: #c0c0c0;");

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::VLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(160, 312, 9, 40);
    lAutor = label(this, "lAutor", QStringLiteral("Author: "), QRect(170, 318, 60, 16));
    lAutor->adjustSize();
    lAutorN = label(this, "lAutorN", QStringLiteral("Halverd"), QRect(0, 318, 80, 16));
    QFont bold = lAutorN->font();
    bold.setBold(true);
    lAutorN->setFont(bold);
    lAutorN->adjustSize();
    // Placed directly after lAutor, whose width is known only once adjustSize has run.
    lAutorN->move(lAutor->x() + lAutor->width(), lAutor->y());
    lAutor->setStyleSheet("color: #303848;");
    lAutorN->setStyleSheet("color: #303848;");

    // Made before Opis so that the bar lies under the text.
    Shape = label(this, "Shape", QString(), QRect(296, 0, 223, 16));
    Shape->setStyleSheet("background: #667bb4;");
    Opis =
        label(this, "Opis", tr("Wczytywanie programu..."), QRect(296, 2, 217, 13));
    Opis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Opis->setStyleSheet("color: white; font-weight: bold;");
    QFont progress = Opis->font();
    progress.setPixelSize(11);
    Opis->setFont(progress);
    setProgressVisible(false);

    // The window takes the size of its picture, centred on the screen.
    resize(picture.size());
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->geometry().center() - rect().center());
    }

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &TfWizytowka::Timer1Timer);
    Timer1->start();
    Tag = 1;
}

// Changing a window flag hides a visible window, so call this before show().
void TfWizytowka::setFading(bool fading) {
    fading_ = fading;
    setWindowFlag(Qt::WindowStaysOnTopHint, fading);
}

void TfWizytowka::setProgressVisible(bool visible) {
    Opis->setVisible(visible);
    Shape->setVisible(visible);
}

void TfWizytowka::setProgressText(const QString& text) {
    Opis->setText(text);
    // repaint draws at once, so the text appears even while a long load keeps the event loop from
    // running.
    Opis->repaint();
}

void TfWizytowka::Timer1Timer() {
    if (Tag != 2) {
        return;
    }
    if (!fading_) {
        close();
        return;
    }
    // The progress line slides up out of the window while it fades.
    if (ticks_ % 3 == 0 && Opis->isVisible() && Opis->y() + Opis->height() > 0) {
        // Every third tick moves both by one pixel. Opis starts at y 2 with height 13, so after 15
        // moves its bottom edge is at 0 and the sliding stops.
        Shape->move(Shape->x(), Shape->y() - 1);
        Opis->move(Opis->x(), Opis->y() - 1);
    }
    // From 255 down by 5 per tick: the 49th tick sets 10 / 255, and the 50th reaches 5 and closes
    // the window.
    opacity_ -= 5;
    if (opacity_ <= 5) {
        close();
        return;
    }
    setWindowOpacity(opacity_ / 255.0);
    ++ticks_;
}

void TfWizytowka::ImageClick() {
    // Only marks the state; the next timer tick does the fading or closing.
    Tag = 2;
}

bool TfWizytowka::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image && (event->type() == QEvent::MouseButtonPress ||
                             event->type() == QEvent::MouseButtonDblClick)) {
        ImageClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavelin
