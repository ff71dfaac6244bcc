#pragma once

#include <QGroupBox>

#include <cstdint>

#include "slicing/TOpis.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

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
    // format shows pageFormat.
    void fill(const TOpis& record, int pageFormat, int width, int height);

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

signals:
    void noImageClicked(bool noImage);
    void formatChosen(int format);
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

    bool filling_ = false;
};

} // namespace tavelin
