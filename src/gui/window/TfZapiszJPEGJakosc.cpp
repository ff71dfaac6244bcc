/*
 * Shows a small modal dialog where a slider and the number beside it pick a JPEG quality from 1 to
 * 100. Ways of closing end in accept(), so exec() reports acceptance and the caller reads the
 * choice through quality(). The slider alone holds the value; the label only mirrors it.
 */
#include "gui/window/TfZapiszJPEGJakosc.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QVBoxLayout>

namespace tavelin {

TfZapiszJPEGJakosc::TfZapiszJPEGJakosc(int quality, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("TfZapiszJPEGJakosc");
    setWindowTitle(tr("Zapisywanie w formacie JPEG"));
    setModal(true);

    auto* group =
        new QGroupBox(tr("Określ jakość zapisywania plików w formacie JPEG"), this);
    TrackBar = new QSlider(Qt::Horizontal, group);
    TrackBar->setObjectName("TrackBar");
    // Set before the value: a new slider ends at 99, so a quality of 100 set first would become
    // 99.
    TrackBar->setRange(1, 100);
    TrackBar->setPageStep(10);
    TrackBar->setTickPosition(QSlider::TicksBelow);
    TrackBar->setTickInterval(10);
    TrackBar->setFixedWidth(257);
    TrackBar->setValue(quality); // a stored value beyond the scale takes its nearer end
    value_ = new QLabel(group);
    value_->setMinimumWidth(fontMetrics().horizontalAdvance("100") + 4);
    value_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Filled by hand because setValue() ran before the connection below existed.
    value_->setNum(TrackBar->value());
    connect(TrackBar, &QSlider::valueChanged, value_, qOverload<int>(&QLabel::setNum));

    auto* row = new QHBoxLayout(group);
    row->addWidget(TrackBar);
    row->addWidget(value_);

    btnZapisz = new QPushButton(tr("&Zapisz"), this);
    btnZapisz->setObjectName("btnZapisz");
    btnZapisz->setDefault(true);
    connect(btnZapisz, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnZapisz);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TrackBar->setFocus();
}

int TfZapiszJPEGJakosc::quality() const {
    return TrackBar->value();
}

// QDialog also calls this for the title bar's close button, so that path accepts too.
void TfZapiszJPEGJakosc::reject() {
    accept();
}

void TfZapiszJPEGJakosc::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // rect() starts at 0,0, so its centre is half the dialog's size: screen centre (960, 540) less
    // (150, 50) puts the corner at (810, 490).
    if (QScreen* screen = this->screen()) // centred on the screen
        move(screen->availableGeometry().center() - rect().center());
}

void TfZapiszJPEGJakosc::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
        event->key() == Qt::Key_Escape) {
        event->accept();
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tavelin
