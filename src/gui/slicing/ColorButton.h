#pragma once

#include <QToolButton>

#include <cstdint>

namespace tavelin {

class ColorPalette;

// A colour control: a button showing the current colour whose drop-down offers the
// palette and "&Inny...". Colours in the 00BBGGRR layout; clNone shows as unset.
class ColorButton : public QToolButton {
    Q_OBJECT

public:
    explicit ColorButton(std::uint32_t initial, QWidget* parent = nullptr);

    std::uint32_t color() const;
    // Sets the colour without emitting colorPicked.
    void setColor(std::uint32_t color);
    ColorPalette* colorPalette() const { return palette_; }
    // What the colour is for, as its label says ("Kolor tła"): assistive technology reads
    // it with the colour's name ("Kolor tła: Czarny"), not the bare "#000000" shown.
    void setCaption(const QString& caption);

signals:
    // The user picked a colour.
    void colorPicked(std::uint32_t color);

private:
    void showColor();

    ColorPalette* palette_;
    QString caption_;
    bool setting_ = false;
};

} // namespace tavelin
