#include "gui/slicing/ColorPalette.h"

#include <QAction>
#include <QColorDialog>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "slicing/PageText.h"
#include "slicing/TOpis.h"
#include "slicing/WinColor.h"

namespace tavelin {

namespace {

// Red sits in the low byte, so 0x0000FF is "Czerwony" and 0xFF0000 is "Niebieski". The names hold
// Polish letters and are read as UTF-8.
struct NamedColor {
    std::uint32_t color;
    const char* name;
};

// The standard colours, 00BBGGRR.
constexpr NamedColor StandardColors[] = {
    {0x000000, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Czarny")},
    {0x000080, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Bordowy")},
    {0x008000, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Zielony")},
    {0x008080, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Oliwkowy")},
    {0x800000, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Granatowy")},
    {0x800080, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Purpurowy")},
    {0x808000, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Morski")},
    {0x808080, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Szary")},
    {0xC0C0C0, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Srebrny")},
    {0x0000FF, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Czerwony")},
    {0x00FF00, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Limonkowy")},
    {0x00FFFF, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Żółty")},
    {0xFF0000, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Niebieski")},
    {0xFF00FF, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Fuksja")},
    {0xFFFF00, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Błękitny")},
    {0xFFFFFF, QT_TRANSLATE_NOOP("tavelin::ColorPalette", "Biały")},
};

} // namespace

// Empty unless something assigns it, and then pickOther() opens the real dialog.
std::function<std::optional<std::uint32_t>(std::uint32_t, QWidget*)> ColorPalette::chooseOther;

ColorPalette::ColorPalette(QMenu* menu, std::uint32_t initial, QObject* parent)
    : QObject(parent), menu_(menu), color_(initial) {
    for (const NamedColor& c : StandardColors) {
        QAction* a = menu_->addAction(swatch(c.color), tr(c.name));
        const std::uint32_t value = c.color;
        connect(a, &QAction::triggered, this, [this, value] { setColor(value); });
    }
    menu_->addSeparator();
    QAction* other = menu_->addAction(tr("&Inny..."));
    other->setObjectName(QStringLiteral("acInny"));
    connect(other, &QAction::triggered, this, &ColorPalette::pickOther);
}

// Stores the value before emitting, so a listener that calls color() already gets the new one. The
// early return keeps a repeated colour silent.
void ColorPalette::setColor(std::uint32_t color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    emit colorChanged(color_);
}

void ColorPalette::pickOther() {
    std::optional<std::uint32_t> chosen;
    if (chooseOther) {
        chosen = chooseOther(color_, menu_->parentWidget());
    } else {
        // clNone has no red, green and blue to start from, so the dialog opens on white.
        const QColor start = color_ == clNone ? QColor(Qt::white) : toQColor(color_);
        const QColor c = QColorDialog::getColor(start, menu_->parentWidget());
        // A cancelled dialog returns an invalid colour; chosen then stays empty and the current
        // colour remains.
        if (c.isValid()) {
            chosen = fromQColor(c);
        }
    }
    if (chosen) {
        setColor(*chosen);
    }
}

QIcon ColorPalette::swatch(std::uint32_t color, int size) {
    QPixmap pixmap(size, size);
    if (color == clNone) {
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        p.setPen(Qt::gray);
        // An outline one pixel wide covers one pixel more than the given width and height, so at
        // size 16 a side of 15 reaches exactly the last row and column.
        p.drawRect(0, 0, size - 1, size - 1);
        p.drawLine(0, 0, size - 1, size - 1);
        p.drawLine(0, size - 1, size - 1, 0);
    } else {
        pixmap.fill(toQColor(color));
    }
    return QIcon(pixmap);
}

QString ColorPalette::colorName(std::uint32_t color) {
    if (color == clNone) {
        return tr("Brak");
    }
    for (const NamedColor& c : StandardColors) {
        if (c.color == color) {
            return tr(c.name);
        }
    }
    return QString::fromStdString(PageText::ColorToHtml(color));
}

QColor ColorPalette::toQColor(std::uint32_t color) {
    return QColor(static_cast<int>(WinColor::red(color)), static_cast<int>(WinColor::green(color)),
                  static_cast<int>(WinColor::blue(color)));
}

// The layout has no place for alpha, so it is dropped.
std::uint32_t ColorPalette::fromQColor(const QColor& color) {
    return WinColor::fromRgb(static_cast<std::uint32_t>(color.red()),
                             static_cast<std::uint32_t>(color.green()),
                             static_cast<std::uint32_t>(color.blue()));
}

} // namespace tavelin
