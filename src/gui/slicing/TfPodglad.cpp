/*
 * Shows a written page in a window of its own, at one of three widths. Three replaceable
 * functions, shared by all such windows, make the page view, load an address into it and switch
 * its images. showPage is the way in: it sizes the window for the first page, picks a width
 * through choose and then loads the file. The width buttons end in choose as well, so view, scroll
 * area and check mark change together.
 */
#include "gui/slicing/TfPodglad.h"

#include <QButtonGroup>
#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// Kept inside a function, so it exists from its first use whatever the order of start-up. The
// default makes a label.
TfPodglad::ViewFactory& Factory() {
    static TfPodglad::ViewFactory factory = [](QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->setWordWrap(true);
        return label;
    };
    return factory;
}

TfPodglad::ViewLoader& Loader() {
    // Only a label gets the path as its text; a view of another kind is left alone.
    static TfPodglad::ViewLoader loader = [](QWidget* view, const QUrl& address, bool) {
        if (auto* label = qobject_cast<QLabel*>(view)) {
            label->setText(address.toLocalFile());
        }
    };
    return loader;
}

TfPodglad::ImageSwitch& Images() {
    // Empty until setPageView gives one, which is why the button's handler tests it before the
    // call.
    static TfPodglad::ImageSwitch images;
    return images;
}

} // namespace

// The three belong together, as the loader must understand the view the factory makes. A window
// that already exists keeps its old view but uses the new loader, so this has to come before the
// first window.
void TfPodglad::setPageView(ViewFactory factory, ViewLoader loader, ImageSwitch images) {
    Factory() = std::move(factory);
    Loader() = std::move(loader);
    Images() = std::move(images);
}

TfPodglad::TfPodglad(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("TfPodglad"));
    setWindowTitle(tr("Podgląd strony"));
    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnTelefon = button(tr("Telefon"), "btnTelefon");
    btnTablet = button(tr("Tablet"), "btnTablet");
    btnPelna = button(tr("Pełna"), "btnPelna");
    // A button group is exclusive by default: checking one width unchecks the other two.
    widths_ = new QButtonGroup(this);
    for (QPushButton* b : {btnTelefon, btnTablet, btnPelna}) {
        b->setCheckable(true);
        widths_->addButton(b);
    }
    btnBezObrazkow = button("", "btnBezObrazkow");
    btnBezObrazkow->setText(tr("Bez obrazków"));
    btnBezObrazkow->setToolTip(
        tr("Wiadomość tak, jak ją pokazuje program pocztowy, który blokuje obrazki."));
    btnBezObrazkow->setCheckable(true);
    btnBezObrazkow->hide();
    buttons->addStretch(1);
    btnPrzegladarka = button(tr("Otwórz w przeglądarce"), "btnPrzegladarka");
    column->addLayout(buttons);

    // The view has the chosen width; a narrower window scrolls sideways.
    area_ = new QScrollArea(this);
    area_->setWidgetResizable(true);
    auto* stage = new QWidget(area_);
    auto* row = new QHBoxLayout(stage);
    row->setContentsMargins(0, 0, 0, 0);
    view = Factory()(stage);
    view->setAccessibleName(tr("Podgląd strony"));
    row->addWidget(view);
    // The stretch takes the spare width, so the page stays at the left in a wide window.
    row->addStretch(1);
    area_->setWidget(stage);
    column->addWidget(area_, 1);

    connect(btnTelefon, &QPushButton::clicked, this, [this] { choose(Width::Phone); });
    connect(btnTablet, &QPushButton::clicked, this, [this] { choose(Width::Tablet); });
    connect(btnPelna, &QPushButton::clicked, this, [this] { choose(Width::Page); });
    // Listens to toggled, not clicked, so that the setChecked(false) in showPage also brings the
    // images back.
    connect(btnBezObrazkow, &QPushButton::toggled, this, [this](bool blocked) {
        if (Images()) {
            Images()(view, !blocked);
        }
    });
    connect(btnPrzegladarka, &QPushButton::clicked, this, [this] {
        if (!path_.isEmpty()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path_));
        }
    });
    // Escape closes the window whichever part has the keyboard: the shortcut takes it
    // before the page view, which keeps every key it gets.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    resize(900, 700);
}

void TfPodglad::showPage(const QString& path, int pageWidth, bool email) {
    // Compared before path_ is overwritten; it decides both the width and whether the loader reads
    // the page anew.
    const bool again = path == path_;
    // Another kind of page shows its images again.
    if (!email && btnBezObrazkow->isChecked()) {
        btnBezObrazkow->setChecked(false);
    }
    btnBezObrazkow->setVisible(email);
    path_ = path;
    setWindowTitle(tr("Podgląd strony — %1").arg(QFileInfo(path).fileName()));
    if (!again || pageWidth != pageWidth_) {
        // At least 1, so an empty page still gives a usable width.
        pageWidth_ = std::max(pageWidth, 1);
        if (!sized_) {
            // The first page: the window grows to hold the page's own width as far as the
            // screen allows.
            sized_ = true;
            // The overhead is what the window needs beside the view. With a window of 900 and room
            // for 880 it is 20, so a page of 1000 asks for 1000 + 15 + 20 = 1035. The window never
            // shrinks here: its present width is the lower bound, and the upper bound is raised to
            // it on a small screen, since std::clamp needs them in order.
            const int overhead = width() - room();
            const QScreen* shown = parentWidget() ? parentWidget()->screen() : screen();
            const int most = shown ? shown->availableGeometry().width() - 2 * overhead : width();
            resize(
                std::clamp(pageWidth_ + ScrollBarRoom + overhead, width(), std::max(most, width())),
                height());
        }
        // The same page written anew keeps the width the user chose.
        choose(again ? chosen_ : fittingWidth());
    }
    Loader()(view, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), again);
    show();
    raise();
    activateWindow();
}

int TfPodglad::viewWidth() const {
    return widthOf(chosen_);
}

int TfPodglad::widthOf(Width width) const {
    switch (width) {
    case Width::Phone:
        return PhoneWidth;
    case Width::Tablet:
        return TabletWidth;
    case Width::Page:
        break;
    }
    return pageWidth_;
}

int TfPodglad::room() {
    // Lays the window out at its size now, shown or not.
    layout()->setGeometry(rect());
    // The size the viewport would have without scroll bars, so a bar shown at the moment does not
    // change the answer.
    return area_->maximumViewportSize().width();
}

// With room for 880, a page of 1000 does not fit with its 15 for the scroll bar, but the tablet's
// 768 + 15 = 783 does. The telephone is the last resort and is not tested.
TfPodglad::Width TfPodglad::fittingWidth() {
    const int available = room();
    for (const Width w : {Width::Page, Width::Tablet}) {
        if (widthOf(w) + ScrollBarRoom <= available) {
            return w;
        }
    }
    return Width::Phone;
}

void TfPodglad::choose(Width width) {
    chosen_ = width;
    const int pixels = widthOf(width) + ScrollBarRoom;
    view->setFixedWidth(pixels);
    // The stage gets the same least width, so a narrower window scrolls instead of squeezing the
    // view.
    area_->widget()->setMinimumWidth(pixels);
    QPushButton* button = width == Width::Phone    ? btnTelefon
                          : width == Width::Tablet ? btnTablet
                                                   : btnPelna;
    // Checked here and not left to the click, so a width chosen by the program shows too.
    button->setChecked(true);
}

} // namespace tavelin
