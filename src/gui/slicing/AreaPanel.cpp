#include "gui/slicing/AreaPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "gui/slicing/ColorButton.h"
#include "gui/slicing/FormatList.h"
#include "slicing/PageGenerator.h"

namespace tavelin {

namespace {

// Makes a centred field that only displays a size. Being disabled as well as read-only, it takes
// no focus and looks inactive.
QLineEdit* sizeBox(QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setAlignment(Qt::AlignCenter);
    e->setReadOnly(true);
    e->setEnabled(false);
    return e;
}

} // namespace

AreaPanel::AreaPanel(QWidget* parent) : QGroupBox(tr(" Obszar "), parent) {
    setObjectName(QStringLiteral("gbObszar"));
    lNPlik = new QLabel(tr("Nazwa pliku:"), this);
    eNazwaPliku = new QLineEdit(this);
    eNazwaPliku->setObjectName(QStringLiteral("eNazwaPliku"));
    lFormat = new QLabel(tr("Format pliku:"), this);
    cbFormatPlik = new QComboBox(this);
    cbFormatPlik->setObjectName(QStringLiteral("cbFormatPlik"));
    cbFormatPlik->addItems(FormatList::items());
    cbKolorWypelnienia = new ColorButton(clNone, this);
    cbKolorWypelnienia->setObjectName(QStringLiteral("cbKolorWypelnienia"));
    cbKolorWypelnienia->setCaption(tr("Kolor"));
    cbNieGeneruj = new QCheckBox(tr("Nie generuj rysunku"), this);
    cbNieGeneruj->setObjectName(QStringLiteral("cbNieGeneruj"));
    eWidth = sizeBox(this);
    eWidth->setObjectName(QStringLiteral("eWidth"));
    eHeight = sizeBox(this);
    eHeight->setObjectName(QStringLiteral("eHeight"));
    // The labels name their fields for assistive technology.
    lNPlik->setBuddy(eNazwaPliku);
    lFormat->setBuddy(cbFormatPlik);
    auto* lWidth = new QLabel(tr("Szerokość:"), this);
    lWidth->setBuddy(eWidth);
    auto* lHeight = new QLabel(tr("Wysokość:"), this);
    lHeight->setBuddy(eHeight);
    lOdnosnik = new QLabel(tr("Odnośnik"), this);
    eOdnosnik = new QLineEdit(this);
    eOdnosnik->setObjectName(QStringLiteral("eOdnosnik"));
    lOdnosnik->setBuddy(eOdnosnik);
    lAlt = new QLabel(tr("Tekst alternatywny"), this);
    eAlt = new QLineEdit(this);
    eAlt->setObjectName(QStringLiteral("eAlt"));
    lAlt->setBuddy(eAlt);
    auto* lTytul = new QLabel(tr("Tytuł"), this);
    eTytul = new QLineEdit(this);
    eTytul->setObjectName(QStringLiteral("eTytul"));
    lTytul->setBuddy(eTytul);

    auto* grid = new QGridLayout(this);
    grid->addWidget(lNPlik, 0, 0, 1, 2);
    grid->addWidget(eNazwaPliku, 1, 0, 1, 2);
    grid->addWidget(lFormat, 2, 0, 1, 2);
    grid->addWidget(cbFormatPlik, 3, 0, 1, 2);
    grid->addWidget(cbKolorWypelnienia, 3, 0, 1, 2); // shares the format's place
    grid->addWidget(cbNieGeneruj, 4, 0, 1, 2);
    grid->addWidget(lWidth, 5, 0);
    grid->addWidget(lHeight, 5, 1);
    grid->addWidget(eWidth, 6, 0);
    grid->addWidget(eHeight, 6, 1);
    grid->addWidget(lOdnosnik, 7, 0, 1, 2);
    grid->addWidget(eOdnosnik, 8, 0, 1, 2);
    grid->addWidget(lAlt, 9, 0, 1, 2);
    grid->addWidget(eAlt, 10, 0, 1, 2);
    grid->addWidget(lTytul, 11, 0, 1, 2);
    grid->addWidget(eTytul, 12, 0, 1, 2);
    addQualityAndWeight(grid, 13);

    connect(cbNieGeneruj, &QCheckBox::clicked, this, &AreaPanel::cbNieGenerujClick);
    connect(cbFormatPlik, &QComboBox::currentIndexChanged, this, &AreaPanel::ZmianaOpcjiFormat);
    connect(eNazwaPliku, &QLineEdit::textChanged, this, &AreaPanel::ZmianaOpcjiInne);
    connect(cbKolorWypelnienia, &ColorButton::colorPicked, this, &AreaPanel::ZmianaOpcjiInne);
    for (QLineEdit* edit : {eOdnosnik, eAlt, eTytul}) {
        connect(edit, &QLineEdit::textChanged, this, &AreaPanel::ZmianaTekstow);
    }
    applyVisibility();
    hide();
}

void AreaPanel::fill(const TOpis& record, int pageFormat, int pageQuality, int width, int height) {
    filling_ = true;
    pageQuality_ = pageQuality;
    eNazwaPliku->setText(QString::fromStdString(record.FileName));
    cbFormatPlik->setCurrentIndex(record.Format >= 0 ? record.Format : pageFormat);
    seJakoscPlik->setValue(record.Quality);
    enableQuality();
    cbKolorWypelnienia->setColor(record.FillColor);
    cbNieGeneruj->setChecked(record.NoImage);
    eOdnosnik->setText(QString::fromStdString(record.Texts->Link));
    eAlt->setText(QString::fromStdString(record.Texts->AltText));
    eTytul->setText(QString::fromStdString(record.Texts->Title));
    applyVisibility();
    show();
    eWidth->setText(QString::number(width) + QStringLiteral(" px"));
    eHeight->setText(QString::number(height) + QStringLiteral(" px"));
    filling_ = false;
}

void AreaPanel::addQualityAndWeight(QGridLayout* grid, int row) {
    lJakoscPlik = new QLabel(tr("Jakość JPEG/WebP:"), this);
    seJakoscPlik = new QSpinBox(this);
    seJakoscPlik->setObjectName(QStringLiteral("seJakoscPlik"));
    seJakoscPlik->setRange(0, 100);
    seJakoscPlik->setSpecialValueText(tr("jak strona"));
    seJakoscPlik->setKeyboardTracking(false);
    lJakoscPlik->setBuddy(seJakoscPlik);
    lWagaObszaru = new QLabel(this);
    lWagaObszaru->setObjectName(QStringLiteral("lWagaObszaru"));
    lWagaObszaru->setWordWrap(true);
    lJedenKolor = new QLabel(tr("Obszar ma jeden kolor: z „Nie generuj rysunku” będzie "
                                "kolorowym polem bez pliku."),
                             this);
    lJedenKolor->setObjectName(QStringLiteral("lJedenKolor"));
    lJedenKolor->setWordWrap(true);
    lJedenKolor->hide();
    grid->addWidget(lJakoscPlik, row, 0);
    grid->addWidget(seJakoscPlik, row, 1);
    grid->addWidget(lWagaObszaru, row + 1, 0, 1, 2);
    grid->addWidget(lJedenKolor, row + 2, 0, 1, 2);
    connect(seJakoscPlik, &QSpinBox::valueChanged, this, [this](int quality) {
        if (!filling_) {
            emit qualityChosen(quality);
        }
    });
    connect(cbFormatPlik, &QComboBox::currentIndexChanged, this, &AreaPanel::enableQuality);
}

void AreaPanel::enableQuality() {
    const int format = cbFormatPlik->currentIndex();
    const bool takes = FormatList::takesQuality(format);
    seJakoscPlik->setEnabled(takes);
    seJakoscPlik->setSpecialValueText(
        takes ? tr("jak strona (%1)")
                    .arg(PageGenerator::SliceQuality(0, pageQuality_,
                                                     PageGenerator::FormatOf(format)))
              : tr("jak strona"));
}

// Refreshes the weight line and the hint. The hint needs both a single colour and an unticked box,
// because with the box ticked the advice has already been taken.
void AreaPanel::showWeight(const QString& text, bool singleColour) {
    lWagaObszaru->setText(text);
    lWagaObszaru->setVisible(!text.isEmpty());
    lJedenKolor->setVisible(singleColour && !cbNieGeneruj->isChecked());
}

void AreaPanel::applyVisibility() {
    const bool noImage = cbNieGeneruj->isChecked();
    cbFormatPlik->setVisible(!noImage);
    lNPlik->setVisible(!noImage);
    eNazwaPliku->setVisible(!noImage);
    lFormat->setText(noImage ? tr("Kolor:") : tr("Format pliku:"));
    lFormat->setBuddy(noImage ? static_cast<QWidget*>(cbKolorWypelnienia) : cbFormatPlik);
    cbKolorWypelnienia->setVisible(noImage);
    // A coloured box has no image to link or describe; its title still shows.
    lOdnosnik->setVisible(!noImage);
    eOdnosnik->setVisible(!noImage);
    lAlt->setVisible(!noImage);
    eAlt->setVisible(!noImage);
    lJakoscPlik->setVisible(!noImage);
    seJakoscPlik->setVisible(!noImage);
    if (noImage) {
        lJedenKolor->hide();
    }
}

void AreaPanel::cbNieGenerujClick() {
    applyVisibility();
    if (!filling_) {
        emit noImageClicked(cbNieGeneruj->isChecked());
    }
}

// Index -1 means no entry is selected, which is not a format and is not reported.
void AreaPanel::ZmianaOpcjiFormat() {
    if (!filling_ && cbFormatPlik->currentIndex() >= 0) {
        emit formatChosen(cbFormatPlik->currentIndex());
    }
}

// Serves both the name field and the colour button, so the receiver gets the current pair
// whichever of them changed.
void AreaPanel::ZmianaOpcjiInne() {
    if (!filling_) {
        emit nameOrColorEdited(eNazwaPliku->text(), cbKolorWypelnienia->color());
    }
}

void AreaPanel::ZmianaTekstow() {
    if (!filling_) {
        emit textsEdited(eOdnosnik->text(), eAlt->text(), eTytul->text());
    }
}

} // namespace tavelin
