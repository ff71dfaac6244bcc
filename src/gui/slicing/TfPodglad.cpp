/*
 * Shows a generated page in its own window through a replaceable view. Two function-local statics
 * hold the factory that makes the view and the loader that fills it, and setPageView swaps both
 * for the whole process. The constructor calls the factory once, so a replacement has to be
 * installed before the window is built; showPage fetches the loader anew at each call. The width
 * buttons and showPage all set the width through setViewWidth.
 */
#include "slicing/TfPodglad.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavelin {

namespace {

// Default view, a label. The function-local static is built at first use, so setPageView can run
// at any time without depending on the order in which globals are initialised.
TfPodglad::ViewFactory& Factory() {
    static TfPodglad::ViewFactory factory = [](QWidget* parent) {
        auto* label = new QLabel(parent);
        label->setAlignment(Qt::AlignTop | Qt::AlignLeft);
        label->setWordWrap(true);
        return label;
    };
    return factory;
}

// Default loader: writes the local path into a label and ignores the reload flag. A view that is
// not a QLabel is left as it is.
TfPodglad::ViewLoader& Loader() {
    static TfPodglad::ViewLoader loader = [](QWidget* view, const QUrl& address, bool) {
        if (auto* label = qobject_cast<QLabel*>(view)) {
            label->setText(address.toLocalFile());
        }
    };
    return loader;
}

} // namespace

void TfPodglad::setPageView(ViewFactory factory, ViewLoader loader) {
    Factory() = std::move(factory);
    Loader() = std::move(loader);
}

TfPodglad::TfPodglad(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("TfPodglad"));
    setWindowTitle(QStringLiteral("Podgląd strony"));
    auto* column = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    auto button = [&](const char* caption, const char* name) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromUtf8(name));
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    btnTelefon = button("Telefon", "btnTelefon");
    btnTablet = button("Tablet", "btnTablet");
    btnPelna = button("Pełna", "btnPelna");
    buttons->addStretch(1);
    btnPrzegladarka = button("Otwórz w przeglądarce", "btnPrzegladarka");
    column->addLayout(buttons);

    // The view has the chosen width; a narrower window scrolls sideways.
    area_ = new QScrollArea(this);
    // The stage fills the area when there is room; its minimum width, set in setViewWidth, is what
    // brings up the scroll bar.
    area_->setWidgetResizable(true);
    auto* stage = new QWidget(area_);
    auto* row = new QHBoxLayout(stage);
    row->setContentsMargins(0, 0, 0, 0);
    view = Factory()(stage);
    view->setAccessibleName(QStringLiteral("Podgląd strony"));
    row->addWidget(view);
    row->addStretch(1);
    area_->setWidget(stage);
    column->addWidget(area_, 1);

    connect(btnTelefon, &QPushButton::clicked, this, [this] { setViewWidth(PhoneWidth); });
    connect(btnTablet, &QPushButton::clicked, this, [this] { setViewWidth(TabletWidth); });
    // Reads pageWidth_ at the click, so it follows the page shown last.
    connect(btnPelna, &QPushButton::clicked, this, [this] { setViewWidth(pageWidth_); });
    connect(btnPrzegladarka, &QPushButton::clicked, this, [this] {
        if (!path_.isEmpty()) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(path_));
        }
    });
    resize(900, 700);
}

void TfPodglad::showPage(const QString& path, int pageWidth) {
    // Must be compared before path_ is overwritten, or each page would count as a reload.
    const bool again = path == path_;
    path_ = path;
    setWindowTitle(QStringLiteral("Podgląd strony — %1").arg(QFileInfo(path).fileName()));
    // The same page with the same width keeps the width picked by a button, such as 375.
    if (!again || pageWidth != pageWidth_) {
        pageWidth_ = std::max(pageWidth, 1);
        setViewWidth(pageWidth_);
    }
    // The path is made absolute because a relative one would give a URL without a full location.
    Loader()(view, QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()), again);
    show();
    raise();
    activateWindow();
}

int TfPodglad::viewWidth() const {
    // setFixedWidth sets minimum and maximum alike, so this is the chosen width even before the
    // layout has run.
    return view->minimumWidth();
}

void TfPodglad::setViewWidth(int width) {
    view->setFixedWidth(width);
    area_->widget()->setMinimumWidth(width);
}

} // namespace tavelin
