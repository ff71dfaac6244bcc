/*
 * Tries one effect on a small copy of the picture and, when asked, runs it on the picture itself.
 * The constructor first builds the widgets, then fits them to the chosen catalogue row and draws
 * the first preview. A moved trackbar leads to tbCChange, which reads all three positions and runs
 * the engine from SourceCopy into target_, the two bitmaps the preview boxes paint from. The apply
 * button calls the same method without a sender; applying_ holds off a second run and closing
 * meanwhile, and an exception is kept for the caller.
 */
#include "gui/effects/TfEfekty.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

#include "gui/config/Utf8.h"
#include "gui/effects/EffectPreview.h"

namespace tavelin {

namespace {

constexpr int formWidth = 665;
// Already a height without caption and borders, so frameAllowance is not taken off it.
constexpr int designedClientHeight = 416;
// Caption and borders of a tool window: the table gives outer heights.
constexpr int frameAllowance = 26;
constexpr int panelHeight = 294;

// The effect catalogue's captions and labels are the core's, in Polish; they are
// translated here, where they are shown, and listed for the translators.
[[maybe_unused]] const char* const catalogueTexts[] = {
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Dostosowywanie kolorów"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Czerwony"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Zielony"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Niebieski"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Rozmycie"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Poziom"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Jasność"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Kontrast"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Negatyw"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Szum"),
    QT_TRANSLATE_NOOP("tavelin::TfEfekty", "Saturacja"),
};

// The range goes first because a slider clamps a new value to the range it has at that moment:
// under Qt's initial 0..99 a start of 150 would become 99.
void setTrackbar(QSlider* slider, const EffectCatalogue::Trackbar& setting) {
    slider->setRange(setting.Minimum, setting.Maximum);
    slider->setValue(setting.Start);
    slider->setTickInterval(setting.TickFrequency);
    // Arrow keys move by the designed step, but never past a tick: with the radius
    // 1..5 of "Rozmycie" a step of 5 would leave 2, 3 and 4 out of reach of the keys.
    slider->setSingleStep(std::min(EffectCatalogue::ArrowStep, setting.TickFrequency));
}

} // namespace

// The dialog keeps a reference to picture, which must therefore outlive it. FormCreate has to run
// before FormShow, which uses the widgets and preview bitmaps made there.
TfEfekty::TfEfekty(Bitmap& picture, int tag, const QColor& background, BusyRunner runBusy,
                   QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      WorkBitmap(picture), entry_(EffectCatalogue::entry(tag)), tag_(tag),
      runBusy_(std::move(runBusy)) {
    setObjectName("fEfekty");
    setWindowTitle(tr("Efekty"));
    FormCreate(background);
    FormShow();
}

void TfEfekty::FormCreate(const QColor& background) {
    QFont tahoma = font();
    tahoma.setFamilies({QStringLiteral("Tahoma")});
    tahoma.setPixelSize(11);
    setFont(tahoma);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, background);
    setPalette(colours);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* trackbars = new QGridLayout;
    trackbars->setContentsMargins(8, 8, 4, 0);
    trackbars->setHorizontalSpacing(4);
    trackbars->setVerticalSpacing(6);
    trackbars->setColumnMinimumWidth(0, 52);
    layout->addLayout(trackbars);
    layout->addStretch(1);
    const char* names[3][2] = {{"lA", "tbA"}, {"lB", "tbB"}, {"lC", "tbC"}};
    const char* designedLabels[3] = {"Red:", "Green:", "Blue:"};
    QLabel** labels[3] = {&lA, &lB, &lC};
    QSlider** sliders[3] = {&tbA, &tbB, &tbC};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(utf8(designedLabels[i]), this);
        label->setObjectName(names[i][0]);
        auto* slider = new QSlider(Qt::Horizontal, this);
        slider->setObjectName(names[i][1]);
        slider->setTickPosition(QSlider::TicksBelow);
        slider->setFixedHeight(32);
        // Set before the signal is connected below: tbCChange reads all three sliders and repaints
        // TargetImage, and those pointers are still null during this loop.
        setTrackbar(slider, EffectCatalogue::Designed);
        label->setBuddy(slider);
        trackbars->addWidget(label, i, 0, Qt::AlignLeft | Qt::AlignVCenter);
        trackbars->addWidget(slider, i, 1);
        connect(slider, &QSlider::valueChanged, this, [this, slider] { tbCChange(slider); });
        *labels[i] = label;
        *sliders[i] = slider;
    }

    panel = new QWidget(this);
    panel->setObjectName("panel");
    panel->setFixedSize(formWidth, panelHeight);
    panel->setPalette(colours);
    panel->setAutoFillBackground(true);
    layout->addWidget(panel);
    Label4 = new QLabel(tr("Źródło:"), panel);
    Label4->setObjectName("Label4");
    Label4->move(5, 0);
    Label5 = new QLabel(tr("Cel:"), panel);
    Label5->setObjectName("Label5");
    Label5->move(336, 0);

    // The preview is the top-left part of the picture at full size, never scaled.
    const int w = std::min(PreviewWidth, WorkBitmap.width());
    const int h = std::min(PreviewHeight, WorkBitmap.height());
    // A picture smaller than the preview is copied whole: 100 x 50 pixels stay 100 x 50, and the
    // box centres them.
    SourceCopy = WorkBitmap.copyRect(0, 0, w, h);
    target_ = SourceCopy;
    SourceImage = new EffectPreview(SourceCopy, panel);
    SourceImage->setObjectName("SourceImage");
    // The extra 2 pixels hold the 1-pixel frame on both sides, leaving exactly 320 x 240 inside.
    // This box ends at 5 + 322 = 327, left of the target box, which runs from 336 to 658 within
    // the panel's 665.
    SourceImage->setGeometry(5, 19, PreviewWidth + 2, PreviewHeight + 2);
    SourceImage->setAccessibleName(tr("Źródło"));
    TargetImage = new EffectPreview(target_, panel);
    TargetImage->setObjectName("TargetImage");
    TargetImage->setGeometry(336, 19, PreviewWidth + 2, PreviewHeight + 2);
    TargetImage->setAccessibleName(tr("Cel"));
    const QString shows = QStringLiteral("%1 × %2").arg(w).arg(h);
    SourceImage->setAccessibleDescription(shows);
    TargetImage->setAccessibleDescription(shows);

    TBXButton2 = new QPushButton(tr("Anuluj"), panel);
    TBXButton2->setObjectName("TBXButton2");
    TBXButton2->setGeometry(455, 268, 100, 21);
    // Without auto-default on either button, Enter pressed elsewhere in the dialog does not apply
    // or cancel the effect.
    TBXButton2->setAutoDefault(false);
    TBXButton1 = new QPushButton(tr("Zastosuj"), panel);
    TBXButton1->setObjectName("TBXButton1");
    TBXButton1->setGeometry(557, 268, 100, 21);
    TBXButton1->setAutoDefault(false);
    connect(TBXButton1, &QPushButton::clicked, this, &TfEfekty::TBXButton1Click);
    connect(TBXButton2, &QPushButton::clicked, this, &TfEfekty::TBXButton2Click);
}

void TfEfekty::FormShow() {
    setWindowTitle(tr(entry_.Caption));
    QLabel* labels[3] = {lA, lB, lC};
    QSlider* sliders[3] = {tbA, tbB, tbC};
    for (int i = 0; i < 3; ++i) {
        // A null label means the effect has no such setting, so the whole row is hidden and takes
        // no room in the layout.
        const char* text = entry_.Labels[static_cast<std::size_t>(i)];
        labels[i]->setVisible(text != nullptr);
        sliders[i]->setVisible(text != nullptr);
        if (text != nullptr) {
            labels[i]->setText(tr(text));
            // Screen readers name the trackbar after its label.
            sliders[i]->setAccessibleName(tr(text));
        }
    }
    {
        // Without the blocker a changed start value would already run the effect here; the call at
        // the end of this method draws the first preview once, with everything set.
        const QSignalBlocker quiet(tbA);
        setTrackbar(tbA, entry_.First);
    }
    // Catalogue heights include the frame: 400 becomes 374. Zero or less selects the default
    // client height.
    const int client =
        entry_.FormHeight > 0 ? entry_.FormHeight - frameAllowance : designedClientHeight;
    // The layout keeps at least the room the shown trackbars need.
    setFixedSize(formWidth, std::max(client, minimumSizeHint().height()));
    // Passing the dialog as sender asks for the preview; a null sender would change the real
    // picture.
    tbCChange(this);
}

// Hidden trackbars are read as well. The user cannot move them, so the second and third then still
// give the start value set in FormCreate.
EffectCatalogue::Positions TfEfekty::positions() const {
    return {tbA->value(), tbB->value(), tbC->value()};
}

// Both branches take the positions once, at the start. The branch without a sender lets exceptions
// through to TBXButton1Click, which stores them.
void TfEfekty::tbCChange(QObject* Sender) {
    const EffectCatalogue::Positions p = positions();
    if (Sender == nullptr) {
        // The positions are captured by value, so work, which may run on a worker thread, does not
        // touch the sliders. Source and target are the same bitmap here: the effect runs in place.
        const auto work = [this, p] {
            EffectCatalogue::run(tag_, Effects, WorkBitmap, WorkBitmap, p);
        };
        // Widened before multiplying, since 50000 x 50000 would overflow an int. Exactly 2,000,000
        // pixels, such as 2000 x 1000, still run directly, as does a picture of any size when no
        // runner was given.
        const long long pixels = static_cast<long long>(WorkBitmap.width()) * WorkBitmap.height();
        if (pixels > BusyPixels && runBusy_)
            runBusy_(work);
        else
            work();
        return;
    }
    // Every preview starts from the unprocessed picture, so changes never accumulate.
    if (!entry_.ReadsSource) {
        // Starts the target afresh for an effect that does not read the source. The copy relies on
        // target_ having the byte size of SourceCopy, from which it was made; the depth is
        // separate from the pixels and is set on its own.
        std::memcpy(target_.data(), SourceCopy.data(), SourceCopy.byteSize());
        target_.setDepth(SourceCopy.depth());
    }
    EffectCatalogue::run(tag_, Effects, SourceCopy, target_, p);
    TargetImage->update();
}

void TfEfekty::TBXButton1Click() {
    if (applying_)
        return;
    // The busy runner keeps the window painting while it waits, so another click or a close
    // request can arrive before tbCChange returns.
    applying_ = true;
    try {
        tbCChange(nullptr);
    } catch (...) {
        applyError_ = std::current_exception();
    }
    applying_ = false;
    // Also reached after an error: the result is then Accepted too, and only applyError() tells
    // the caller that the effect failed.
    accept();
}

void TfEfekty::TBXButton2Click() {
    reject();
}

// Escape and the window's close button arrive here as well as the cancel button, so this one check
// covers them.
void TfEfekty::reject() {
    // The picture is being changed; it closes when the work is done.
    if (applying_)
        return;
    QDialog::reject();
}

// Centres the dialog at its first showing only. Spontaneous events come from the window system,
// for instance on restoring a minimised window, and must not move a dialog the user has placed.
void TfEfekty::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_ || event->spontaneous())
        return;
    shown_ = true;
    if (const QScreen* screen = this->screen()) {
        // The frame's size is used because move() places the outer corner, caption included.
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

} // namespace tavelin
