/*
 * Draws the splash picture in code, from back to front, so the order of the steps decides what
 * covers what. The background comes first, then a tilted photo with cut lines, the title texts and
 * last the band at the bottom.
 */
#include "gui/online/TavelinArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace tavelin {

QPixmap TavelinArt::splashPicture() {
    const QSize size(519, 364);
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    // A new pixmap's content is undefined; this opaque gradient covers all of it before anything
    // translucent is blended on top.
    QLinearGradient ground(0, 0, 0, size.height());
    ground.setColorAt(0.0, QColor(0x1d, 0x2b, 0x4a));
    ground.setColorAt(0.75, QColor(0x2c, 0x46, 0x78));
    ground.setColorAt(1.0, QColor(0xe9, 0xed, 0xf3));
    p.fillRect(pixmap.rect(), ground);
    QRadialGradient glow(QPointF(390, 60), 260);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(pixmap.rect(), glow);

    // A small landscape, the picture being sliced: sky, sun, two hills.
    const QRectF photo(300, 44, 188, 140);
    // Turns the photo about its own centre, (394, 114), by 6 degrees counter-clockwise. Until
    // restore() all coordinates are those of the upright photo.
    p.save();
    p.translate(photo.center());
    p.rotate(-6);
    p.translate(-photo.center());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(photo.translated(6, 8), 4, 4);
    QLinearGradient sky(photo.topLeft(), photo.bottomLeft());
    sky.setColorAt(0, QColor(0x7f, 0xc4, 0xf0));
    sky.setColorAt(1, QColor(0xf6, 0xd7, 0x9a));
    p.setBrush(sky);
    p.drawRect(photo);
    p.setBrush(QColor(0xff, 0xe0, 0x66));
    p.drawEllipse(QPointF(photo.left() + 140, photo.top() + 40), 18, 18);
    // The outline runs from the bottom left over both humps to the right edge, then down to the
    // corner and back, so the fill reaches the photo's lower edge.
    QPainterPath hills;
    hills.moveTo(photo.left(), photo.bottom());
    hills.cubicTo(photo.left() + 50, photo.top() + 60, photo.left() + 90, photo.top() + 80,
                  photo.left() + 120, photo.bottom() - 30);
    hills.cubicTo(photo.left() + 150, photo.top() + 70, photo.right() - 10, photo.top() + 90,
                  photo.right(), photo.bottom() - 40);
    hills.lineTo(photo.bottomRight());
    hills.closeSubpath();
    p.setBrush(QColor(0x3f, 0x8f, 0x5a));
    p.drawPath(hills);
    // The cut lines and one selected, hatched area.
    p.setPen(QPen(QColor(255, 255, 255, 230), 1.5, Qt::DashLine));
    for (const qreal x : {photo.left() + 62, photo.left() + 124}) {
        p.drawLine(QPointF(x, photo.top()), QPointF(x, photo.bottom()));
    }
    for (const qreal y : {photo.top() + 56, photo.top() + 98}) {
        p.drawLine(QPointF(photo.left(), y), QPointF(photo.right(), y));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QBrush(QColor(255, 255, 0, 150), Qt::BDiagPattern));
    // Fills exactly the middle cell of the grid: the lines lie at 62 and 124 across and at 56 and
    // 98 down, which leaves 62 x 42. These numbers must change together.
    p.drawRect(QRectF(photo.left() + 62, photo.top() + 56, 62, 42));
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 2));
    p.setBrush(Qt::NoBrush);
    // The border comes after the hills, lines and hatching so that it covers their ends at the
    // photo's edge.
    p.drawRect(photo);
    // Ends the rotation; without it the texts and the band would be tilted too.
    p.restore();

    // The program's name and what it does.
    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(58);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 90));
    // The translucent shadow, 4 pixels right of and below the title, must be drawn before the
    // white text. The points give the baseline, not the top of the letters.
    p.drawText(QPointF(34, 128), QStringLiteral("Tavelin"));
    p.setPen(Qt::white);
    p.drawText(QPointF(30, 124), QStringLiteral("Tavelin"));
    QFont subtitle(QStringLiteral("DejaVu Sans"));
    subtitle.setPixelSize(15);
    p.setFont(subtitle);
    p.setPen(QColor(0xc9, 0xd6, 0xee));
    p.drawText(QPointF(34, 152), tr("grafika pocięta na strony WWW"));

    // A base band for the version and the author line.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe9, 0xed, 0xf3));
    // The band takes the lowest 364 - 296 = 68 pixels, in the colour the background gradient ends
    // with.
    p.drawRect(QRect(0, 296, size.width(), size.height() - 296));
    p.setPen(QPen(QColor(0xb4, 0xc0, 0xd4), 1));
    p.drawLine(0, 296, size.width(), 296);
    return pixmap;
}

} // namespace tavelin
