/*
 * Shows and edits one number, the position of a line, and tells a typed value from one the program
 * filled in. The filling_ flag separates the two, since QSpinBox reports both through
 * valueChanged.
 */
#include "gui/slicing/LinePanel.h"

#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace tavelin {

LinePanel::LinePanel(QWidget* parent) : QGroupBox(tr(" Linia "), parent) {
    setObjectName(QStringLiteral("gbLinia"));
    auto* label = new QLabel(tr("Pozycja linii"), this);
    sePozycjaLinii = new QSpinBox(this);
    sePozycjaLinii->setObjectName(QStringLiteral("sePozycjaLinii"));
    sePozycjaLinii->setAccessibleName(tr("Pozycja linii"));
    // Half-typed numbers would move the line on every digit.
    sePozycjaLinii->setKeyboardTracking(false);
    label->setBuddy(sePozycjaLinii);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(sePozycjaLinii);
    connect(sePozycjaLinii, &QSpinBox::valueChanged, this, [this](int value) {
        if (!filling_) {
            emit positionEdited(value);
        }
    });
    hide();
}

void LinePanel::fill(int position, int size) {
    // Raised before setRange, which may already clamp the old value and report a change. An axis
    // of 300 pixels gives 0..299, an empty one 0..0.
    filling_ = true;
    sePozycjaLinii->setRange(0, std::max(0, size - 1));
    sePozycjaLinii->setValue(position);
    filling_ = false;
    show();
}

bool LinePanel::editing() const {
    return sePozycjaLinii->hasFocus();
}

} // namespace tavelin
