#include "gui/slicing/ColorButton.h"

#include <QMenu>

#include "gui/slicing/ColorPalette.h"
#include "slicing/PageText.h"
#include "slicing/TOpis.h"

namespace tavelin {

ColorButton::ColorButton(std::uint32_t initial, QWidget* parent) : QToolButton(parent) {
    auto* menu = new QMenu(this);
    palette_ = new ColorPalette(menu, initial, this);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The palette emits only for a different colour, so picking the current one again sends no
    // colorPicked.
    connect(palette_, &ColorPalette::colorChanged, this, [this](std::uint32_t c) {
        showColor();
        if (!setting_) {
            emit colorPicked(c);
        }
    });
    showColor();
}

std::uint32_t ColorButton::color() const {
    return palette_->color();
}

// The palette's signal arrives during the call, while setting_ is still true, so the face is
// redrawn but colorPicked stays silent.
void ColorButton::setColor(std::uint32_t color) {
    setting_ = true;
    palette_->setColor(color);
    setting_ = false;
    showColor();
}

void ColorButton::setCaption(const QString& caption) {
    caption_ = caption;
    showColor();
}

void ColorButton::showColor() {
    const std::uint32_t c = palette_->color();
    setIcon(ColorPalette::swatch(c));
    setText(c == clNone ? tr("Brak")
                        : QString::fromStdString(PageText::ColorToHtml(c)));
    if (!caption_.isEmpty()) {
        setAccessibleName(caption_ + QStringLiteral(": ") + ColorPalette::colorName(c));
    }
}

} // namespace tavelin
