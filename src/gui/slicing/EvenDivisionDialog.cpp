/*
 * Builds a small form with two number boxes and the OK and Cancel buttons. It cuts nothing itself:
 * the buttons only set the dialog's result, and the chosen numbers stay in the two public boxes.
 */
#include "gui/slicing/EvenDivisionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace tavelin {

namespace {

QSpinBox* partsBox(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range comes before any value, because a new QSpinBox stops at 99 and would clamp 100.
    box->setRange(1, 100);
    box->setValue(1);
    return box;
}

} // namespace

EvenDivisionDialog::EvenDivisionDialog(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("fPodzial"));
    setWindowTitle(tr("Podziel na równe części"));
    seKolumny = partsBox(this, "seKolumny");
    seWiersze = partsBox(this, "seWiersze");
    auto* form = new QFormLayout(this);
    form->addRow(tr("Kolumny:"), seKolumny);
    form->addRow(tr("Wiersze:"), seWiersze);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

} // namespace tavelin
