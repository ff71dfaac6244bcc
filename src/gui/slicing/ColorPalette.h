#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace tavelin {

// A colour choice offered as a drop-down menu: the sixteen standard colours and "&Inny..."
// for a free colour from the colour dialog. Colours are in the 00BBGGRR layout; clNone
// means "not set".
class ColorPalette : public QObject {
    Q_OBJECT

public:
    // Fills menu (which it does not own) with the palette.
    ColorPalette(QMenu* menu, std::uint32_t initial, QObject* parent = nullptr);

    std::uint32_t color() const { return color_; }
    // Sets the colour; emits colorChanged when it differs.
    void setColor(std::uint32_t color);
    QMenu* menu() const { return menu_; }

    // A 16 × 16 square in the colour, outline and interior; clNone shows a crossed box.
    static QIcon swatch(std::uint32_t color, int size = 16);
    static QColor toQColor(std::uint32_t color);
    // The colour as assistive technology reads it: the Polish name of a standard colour,
    // "#rrggbb" for any other, "Brak" for clNone.
    static QString colorName(std::uint32_t color);
    static std::uint32_t fromQColor(const QColor& color);

    // Replaces the colour dialog of "&Inny..." (tests): returns the chosen colour or
    // nothing when cancelled.
    static std::function<std::optional<std::uint32_t>(std::uint32_t current, QWidget* parent)>
        chooseOther;

signals:
    void colorChanged(std::uint32_t color);

private:
    void pickOther();

    QMenu* menu_;
    std::uint32_t color_;
};

} // namespace tavelin
