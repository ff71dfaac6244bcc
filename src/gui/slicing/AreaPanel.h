#pragma once

#include <QGroupBox>

#include <cstdint>

#include "slicing/TOpis.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace tavelin {

class ColorButton;

// The group " Obszar ": the options of the selected area. It shows a record and reports
// the user's edits; the owner stores them under the selection's area key. Filling it
// never reports anything.
class AreaPanel : public QGroupBox {
    Q_OBJECT

public:
    explicit AreaPanel(QWidget* parent = nullptr);

    // Shows record for an area of width × height pixels; a record without its own
    // format shows pageFormat, one without its own quality the quality it is written
    // with, pageQuality's or the format's own (pageQuality 0).
    void fill(const TOpis& record, int pageFormat, int pageQuality, int width, int height);
    // Shows the area's weight (empty: none), and with singleColour the hint that a
    // coloured box would show it without a file.
    void showWeight(const QString& text, bool singleColour);

    QLabel* lNPlik;
    QLineEdit* eNazwaPliku;
    QLabel* lFormat;
    QComboBox* cbFormatPlik;
    ColorButton* cbKolorWypelnienia;
    QCheckBox* cbNieGeneruj;
    QLineEdit* eWidth;
    QLineEdit* eHeight;
    QLabel* lOdnosnik;
    QLineEdit* eOdnosnik;
    QLabel* lAlt;
    QLineEdit* eAlt;
    QLineEdit* eTytul;
    QLabel* lJakoscPlik;
    QSpinBox* seJakoscPlik; // 0 "jak strona": the page's quality
    QLabel* lWagaObszaru;   // "Waga obszaru: 12 KB (JPEG 83)"
    QLabel* lJedenKolor;    // the hint for an area of one colour

signals:
    void noImageClicked(bool noImage);
    void formatChosen(int format);
    // The quality typed or stepped; 0: the page's.
    void qualityChosen(int quality);
    // The file name edit or the fill colour changed: both values at once.
    void nameOrColorEdited(const QString& fileName, std::uint32_t fillColor);
    // The address, the alternative text or the title changed: all three at once.
    void textsEdited(const QString& link, const QString& altText, const QString& title);

private:
    void cbNieGenerujClick();
    void ZmianaOpcjiFormat();
    void ZmianaOpcjiInne();
    void ZmianaTekstow();
    // Shows the name and format controls, or the colour in their place.
    void applyVisibility();
    // The quality override and the weight: their rows from row on, their connection.
    void addQualityAndWeight(QGridLayout* grid, int row);
    // The quality field is enabled for the formats that take one; "jak strona" names the
    // quality the shown format is then written with.
    void enableQuality();

    bool filling_ = false;
    int pageQuality_ = 0;
};

} // namespace tavelin
