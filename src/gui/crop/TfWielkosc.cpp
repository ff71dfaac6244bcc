/*
 * Builds the resize dialog and keeps its two number fields in proportion. A change in one field
 * writes the other through ratio_, and a pair of guards stops that write from coming back as a new
 * edit. The buttons store the outcome in Tag and close the dialog; the caller then reads Tag and
 * both fields while the dialog object still exists.
 */
#include "gui/crop/TfWielkosc.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tavelin {

TfWielkosc::TfWielkosc(int pictureWidth, int pictureHeight, QWidget* parent)
    : QDialog(parent, Qt::Tool) {
    setObjectName("fWielkosc");
    setWindowTitle(tr("Wielkość obrazka"));
    setAutoFillBackground(true);

    auto* group = new QGroupBox(tr(" Zmiana wymiarów obrazka: "), this);
    const auto makeField = [group](const char* name) {
        auto* field = new QSpinBox(group);
        field->setObjectName(name);
        // The spin box itself pulls values outside this range to the nearest bound, including
        // those set by the program.
        field->setRange(minSide, maxSide);
        field->setSingleStep(1);
        field->setFixedWidth(89);
        return field;
    };
    eW = makeField("eW");
    eH = makeField("eH");
    auto* widthLabel = new QLabel(tr("Szerokość:"), group);
    auto* heightLabel = new QLabel(tr("Wysokość:"), group);
    widthLabel->setBuddy(eW);
    heightLabel->setBuddy(eH);
    eW->setAccessibleName(widthLabel->text());
    eH->setAccessibleName(heightLabel->text());
    cbProporcje = new QCheckBox(tr("Zachowuj proporcje"), group);
    cbProporcje->setObjectName("cbProporcje");
    cbProporcje->setChecked(true);

    auto* fields = new QGridLayout(group);
    fields->addWidget(widthLabel, 0, 0);
    fields->addWidget(eW, 0, 1);
    fields->addWidget(heightLabel, 1, 0);
    fields->addWidget(eH, 1, 1);
    fields->addWidget(cbProporcje, 0, 2, 2, 1);

    TBXButton2 = new QPushButton(tr("Anuluj"), this);
    TBXButton1 = new QPushButton(tr("Zastosuj"), this);
    // Enter in a field applies the size typed; on a focused button Enter presses it.
    TBXButton2->setAutoDefault(true);
    TBXButton1->setAutoDefault(true);
    TBXButton1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(TBXButton2);
    buttons->addWidget(TBXButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    resize(337, 156);

    // FormCreate: both guards set while the picture's size goes in.
    eWGuard_ = eHGuard_ = true;
    // Taken once from the picture and not from the fields, so rounding does not build up over many
    // edits. The height must not be zero.
    ratio_ = static_cast<double>(pictureWidth) / pictureHeight;
    eW->setValue(pictureWidth);
    eH->setValue(pictureHeight);
    eWGuard_ = eHGuard_ = false;

    // Connected after the starting values are in, so filling the fields does not run the handlers.
    connect(eW, &QSpinBox::valueChanged, this, &TfWielkosc::eWChange);
    connect(eH, &QSpinBox::valueChanged, this, &TfWielkosc::eHChange);
    connect(TBXButton1, &QPushButton::clicked, this, &TfWielkosc::TBXButton1Click);
    connect(TBXButton2, &QPushButton::clicked, this, &TfWielkosc::TBXButton2Click);
}

int TfWielkosc::roundHalfAway(double value) {
    return static_cast<int>(std::round(value));
}

// For an 800 x 600 picture a width of 400 gives 400 / 1.333 = 300. With a ratio of 4 a width of 1
// gives 0.25, rounded to 0, which the field raises to 1.
void TfWielkosc::eWChange() {
    if (eWGuard_ || !cbProporcje->isChecked())
        return;
    eHGuard_ = true;
    // Clamped before rounding, so the conversion to int stays in range even for very narrow
    // pictures.
    eH->setValue(roundHalfAway(std::clamp(eW->value() / ratio_, 0.0, double{maxSide})));
    eHGuard_ = false;
}

// The mirror of eWChange, multiplying instead: for 800 x 600 a height of 300 gives a width of 400.
void TfWielkosc::eHChange() {
    if (eHGuard_ || !cbProporcje->isChecked())
        return;
    eWGuard_ = true;
    eW->setValue(roundHalfAway(std::clamp(eH->value() * ratio_, 0.0, double{maxSide})));
    eWGuard_ = false;
}

void TfWielkosc::TBXButton1Click() {
    // close() ends exec() with the rejected result here too, so callers must test Tag and not what
    // exec() returns.
    Tag = 1;
    close();
}

void TfWielkosc::TBXButton2Click() {
    Tag = 0;
    close();
}

} // namespace tavelin
