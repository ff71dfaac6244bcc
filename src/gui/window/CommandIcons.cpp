/*
 * Draws the icons and the start logo in code, with no image files. An icon request looks up a
 * painter function by action name and has render run it once per size; the painters work on a grid
 * of 24 by 24 units that render scales to the pixmap. Colour swatches take the same path with a
 * painter of their own, while the logo is painted directly in pixels. Painters share one QPainter
 * with the helpers they call, so pen, brush and transform left by one step carry over to the next.
 */
#include "gui/window/CommandIcons.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace tavelin {

namespace {

// Plain colour values may be built during static initialisation; pixmaps need a running
// QGuiApplication, so they are made only inside the functions.
const QColor ink(0x3a, 0x3f, 0x48);
const QColor blue(0x2d, 0x6f, 0xc1);
const QColor lightBlue(0xcf, 0xe2, 0xf7);
const QColor folder(0xf0, 0xc0, 0x48);
const QColor folderDark(0xc0, 0x8a, 0x1c);
const QColor green(0x2f, 0x9a, 0x4a);
const QColor red(0xd2, 0x3c, 0x3c);
const QColor paper(0xfd, 0xfd, 0xfd);
const QColor sky(0x8e, 0xc5, 0xf0);
const QColor grass(0x5c, 0xb0, 0x4f);

using Painter = std::function<void(QPainter&)>;

// The width is in grid units and grows with the icon: 1.5 becomes 3 pixels at side 48. Round caps
// lengthen each stroke by half its width at both ends.
QPen pen(const QColor& colour, double width = 1.5) {
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A small landscape picture: the program's picture motif.
void picture(QPainter& p, const QRectF& r) {
    p.setPen(pen(ink, 1.2));
    p.setBrush(sky);
    p.drawRect(r);
    // Every point is a fraction of r, so the motif fits both the 8 by 6 thumbnail and the 19 by 19
    // full icon.
    QPainterPath hills;
    hills.moveTo(r.left(), r.bottom());
    hills.lineTo(r.left(), r.bottom() - r.height() * 0.35);
    hills.quadTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.3,
                 r.left() + r.width() * 0.65, r.bottom() - r.height() * 0.3);
    hills.quadTo(r.left() + r.width() * 0.85, r.bottom() - r.height() * 0.45, r.right(),
                 r.bottom() - r.height() * 0.3);
    hills.lineTo(r.right(), r.bottom());
    hills.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(grass);
    p.drawPath(hills);
    p.setBrush(QColor(0xff, 0xd8, 0x3a));
    // Both radii come from the width, which keeps the sun round when r is not square.
    p.drawEllipse(QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.28),
                  r.width() * 0.11, r.width() * 0.11);
    // The frame is drawn a second time because the hills covered the inner half of its stroke.
    // Without clearing the brush, this rectangle would paint over the sky, hills and sun.
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(ink, 1.2));
    p.drawRect(r);
}

// The back panel with its tab comes first so that the slanted front covers its lower part.
void folderShape(QPainter& p) {
    p.setPen(pen(folderDark, 1.2));
    p.setBrush(folder.darker(110));
    QPainterPath back;
    back.moveTo(2.5, 6);
    back.lineTo(9, 6);
    back.lineTo(11, 8);
    back.lineTo(20.5, 8);
    back.lineTo(20.5, 19.5);
    back.lineTo(2.5, 19.5);
    back.closeSubpath();
    p.drawPath(back);
    p.setBrush(folder);
    QPainterPath front;
    front.moveTo(2.5, 19.5);
    front.lineTo(5.5, 11);
    front.lineTo(22.5, 11);
    front.lineTo(19.5, 19.5);
    front.closeSubpath();
    p.drawPath(front);
}

// Rim and shutter slot are darker shades of body, so one colour argument is enough for both the
// blue and the green disk.
void floppy(QPainter& p, const QColor& body) {
    p.setPen(pen(body.darker(150), 1.2));
    p.setBrush(body);
    QPainterPath disk;
    disk.moveTo(3, 3);
    disk.lineTo(18, 3);
    disk.lineTo(21, 6);
    disk.lineTo(21, 21);
    disk.lineTo(3, 21);
    disk.closeSubpath();
    p.drawPath(disk);
    p.setBrush(paper);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(6.5, 3.8, 10, 6));
    p.setBrush(body.darker(130));
    p.drawRect(QRectF(13, 4.8, 2.2, 4));
    p.setBrush(paper);
    // The label covers x 6 to 18 and y 13 to 20. The project icons place their grid inside it, at
    // 7 to 17 and 13.8 to 19.2, so moving the label means moving those grids too.
    p.drawRoundedRect(QRectF(6, 13, 12, 7), 1, 1);
}

// Draws one column line at 40% and one row line at 55% of r, without a fill, so whatever lies
// beneath stays visible. For a box at (9, 12.5) of 9 by 5.5 they fall at x 12.6 and y 15.525.
void grid(QPainter& p, const QRectF& r, const QColor& colour) {
    p.setPen(pen(colour, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.drawLine(QPointF(r.left() + r.width() * 0.4, r.top()),
               QPointF(r.left() + r.width() * 0.4, r.bottom()));
    p.drawLine(QPointF(r.left(), r.top() + r.height() * 0.55),
               QPointF(r.right(), r.top() + r.height() * 0.55));
}

void magnifier(QPainter& p, bool plus) {
    p.setPen(pen(ink, 2.6));
    // The handle goes first so that the lens hides its round inner cap. The lens edge on the
    // diagonal is at 10 + 7 * 0.707 = 14.95, just where the handle starts.
    p.drawLine(QPointF(15, 15), QPointF(21, 21));
    p.setPen(pen(ink, 1.6));
    p.setBrush(lightBlue);
    p.drawEllipse(QPointF(10, 10), 7, 7);
    p.setPen(pen(blue, 2));
    // This bar alone is the minus sign; the plus only adds the upright.
    p.drawLine(QPointF(6.5, 10), QPointF(13.5, 10));
    if (plus)
        p.drawLine(QPointF(10, 6.5), QPointF(10, 13.5));
}

// Sits in the lower right corner and reaches 17.5 + 5.5 = 23, within the 24 units. Call it last,
// as it must cover the drawing beneath.
void badge(QPainter& p, const QColor& colour, bool plus) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(17.5, 17.5), 5.5, 5.5);
    p.setPen(pen(Qt::white, 1.8));
    p.drawLine(QPointF(14.8, 17.5), QPointF(20.2, 17.5));
    if (plus)
        p.drawLine(QPointF(17.5, 14.8), QPointF(17.5, 20.2));
}

// A curved arrow for undo (pointing left) or redo (mirrored).
void turnArrow(QPainter& p, bool back) {
    // Mirrors the x axis: x becomes 24 - x, so the tip at 2 lands at 22. The translation must
    // precede the scaling, or the arrow would fall outside the pixmap. The transform is not undone
    // here, so anything drawn afterwards with the same painter would be mirrored too.
    if (!back) {
        p.translate(24, 0);
        p.scale(-1, 1);
    }
    p.setPen(pen(blue, 2.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    // The arc starts inside the area of the arrow head, which is painted later and hides the blunt
    // end.
    arc.moveTo(7, 9);
    arc.cubicTo(QPointF(14, 5), QPointF(22, 9), QPointF(19, 16));
    arc.cubicTo(QPointF(17, 20), QPointF(12, 20), QPointF(10, 19));
    p.drawPath(arc);
    p.setPen(pen(blue.darker(120), 1.2));
    p.setBrush(blue);
    p.drawPolygon(QPolygonF({QPointF(2, 9), QPointF(9, 3.5), QPointF(9, 14.5)}));
}

void cross(QPainter& p, const QPointF& centre, double radius, const QColor& colour) {
    p.setPen(pen(colour, 2.4));
    p.drawLine(centre + QPointF(-radius, -radius), centre + QPointF(radius, radius));
    p.drawLine(centre + QPointF(radius, -radius), centre + QPointF(-radius, radius));
}

// The cut corner is a fixed 4 units whatever the size of r, so r must be larger than that in both
// directions. With r at (4, 2.5) and 16 wide, the cut runs from (16, 2.5) to (20, 6.5).
void sheet(QPainter& p, const QRectF& r) {
    p.setPen(pen(ink, 1.2));
    p.setBrush(paper);
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 4, r.top());
    path.lineTo(r.right(), r.top() + 4);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.drawPath(path);
}

// Fills with the brush the caller has set; only the pen is changed here. direction should have a
// length near 1, because it scales the head as well as turning it.
void arrowHead(QPainter& p, QPointF tip, QPointF direction) {
    const QPointF normal(-direction.y(), direction.x());
    QPolygonF head;
    // Tip (23, 12) with direction (1, 0) gives the normal (0, 1) and base corners (18.5, 15.5) and
    // (18.5, 8.5): 4.5 long and 7 wide.
    head << tip << tip - direction * 4.5 + normal * 3.5 << tip - direction * 4.5 - normal * 3.5;
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
}

// The table is built on the first call and then kept, so references and iterators into it stay
// valid between calls. Keys must match the action names exactly, including case; each painter may
// assume a fresh, transparent 24-unit canvas.
const QHash<QString, Painter>& painters() {
    static const QHash<QString, Painter> table = {
        {"acOtworzPlik", [](QPainter& p) { folderShape(p); }},
        {"openFile",
         [](QPainter& p) {
             sheet(p, QRectF(4, 2.5, 16, 19));
             picture(p, QRectF(6.5, 9, 11, 8.5));
         }},
        {"acZapisz", [](QPainter& p) { floppy(p, blue); }},
        {"acZapiszJako",
         [](QPainter& p) {
             floppy(p, blue);
             // A wide brown stroke lies under a narrower and shorter yellow one, leaving a dark
             // rim around the pencil.
             p.setPen(pen(QColor(0x7a, 0x4a, 0x10), 3));
             p.drawLine(QPointF(13, 21), QPointF(22, 12));
             p.setPen(pen(folder, 2));
             p.drawLine(QPointF(14, 20), QPointF(21.5, 12.5));
         }},
        {"acWczytajPonownie",
         [](QPainter& p) {
             p.setPen(pen(green, 2.6));
             p.setBrush(Qt::NoBrush);
             // drawArc counts in sixteenths of a degree, counter-clockwise from three o'clock. The
             // arc runs from 60 to 340 degrees, and the arrow head sits at its 60-degree end, near
             // (16, 5).
             p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 280 * 16);
             p.setBrush(green);
             arrowHead(p, QPointF(17.5, 3.5), QPointF(1, 0.35));
         }},
        {"acOtworzProjekt",
         [](QPainter& p) {
             folderShape(p);
             grid(p, QRectF(9, 12.5, 9, 5.5), ink);
         }},
        {"acZapiszProjekt",
         [](QPainter& p) {
             floppy(p, green);
             grid(p, QRectF(7, 13.8, 10, 5.4), ink);
         }},
        {"acZapiszProjektJako",
         [](QPainter& p) {
             floppy(p, green);
             grid(p, QRectF(7, 13.8, 10, 5.4), ink);
             p.setPen(pen(QColor(0x7a, 0x4a, 0x10), 3));
             p.drawLine(QPointF(15, 21), QPointF(22.5, 13.5));
         }},
        {"acZakoncz",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.4));
             p.setBrush(QColor(0xa8, 0x6c, 0x3c));
             p.drawRect(QRectF(4, 3, 11, 18));
             p.setBrush(folder);
             p.drawEllipse(QPointF(12.5, 12), 1, 1);
             p.setPen(pen(red, 2.2));
             p.drawLine(QPointF(15, 12), QPointF(22, 12));
             // Without this the arrow head would take the yellow of the door knob.
             p.setBrush(red);
             arrowHead(p, QPointF(23, 12), QPointF(1, 0));
         }},
        {"acKopiujDoSchowka",
         [](QPainter& p) {
             // The second sheet must follow the first, since it hides the overlapping corner.
             sheet(p, QRectF(3, 3, 12, 15));
             sheet(p, QRectF(9, 7, 12, 15));
             picture(p, QRectF(11, 12, 8, 6));
         }},
        {"acWklejZeSchowka",
         [](QPainter& p) {
             p.setPen(pen(folderDark, 1.2));
             p.setBrush(QColor(0xc8, 0x96, 0x5a));
             p.drawRoundedRect(QRectF(3.5, 4, 17, 18), 2, 2);
             p.setBrush(QColor(0x9a, 0x9a, 0xa0));
             p.drawRoundedRect(QRectF(8, 2, 8, 4), 1, 1);
             picture(p, QRectF(6.5, 9, 11, 10));
         }},
        {"acWklejZrzut",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.4));
             p.setBrush(ink);
             p.drawRoundedRect(QRectF(2.5, 3.5, 19, 13.5), 1.5, 1.5);
             // Inset by 2 units on each side, so the dark fill remains as the screen's frame.
             picture(p, QRectF(4.5, 5.5, 15, 9.5));
             p.setPen(pen(ink, 2));
             p.drawLine(QPointF(12, 17), QPointF(12, 20));
             p.drawLine(QPointF(7.5, 20.5), QPointF(16.5, 20.5));
         }},
        {"acWielkosc",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.2));
             p.setBrush(lightBlue);
             p.drawRect(QRectF(3, 10, 11, 11));
             // Both squares share the lower left corner (3, 21). The dashed one has no fill,
             // otherwise it would cover the smaller square.
             p.setPen(QPen(blue, 1.2, Qt::DashLine));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(3, 3, 18, 18));
             p.setPen(pen(blue, 2));
             p.drawLine(QPointF(10, 14), QPointF(18, 6));
             p.setBrush(blue);
             // A unit vector towards the upper right; y is negative because it grows downwards.
             arrowHead(p, QPointF(19.5, 4.5), QPointF(0.707, -0.707));
         }},
        {"acCofnij", [](QPainter& p) { turnArrow(p, true); }},
        {"acPonow", [](QPainter& p) { turnArrow(p, false); }},
        {"acPowieksz", [](QPainter& p) { magnifier(p, true); }},
        {"acPomniejsz", [](QPainter& p) { magnifier(p, false); }},
        {"acUsunCiecia",
         [](QPainter& p) {
             picture(p, QRectF(2.5, 3.5, 17, 15));
             // Uses the same rectangle as the picture, so the lines read as cuts through it.
             grid(p, QRectF(2.5, 3.5, 17, 15), ink);
             cross(p, QPointF(18, 18), 3.5, red);
         }},
        {"acUsunLinie",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.4));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(3, 3, 15, 15));
             p.setPen(QPen(red, 2, Qt::DashLine));
             p.drawLine(QPointF(10.5, 3), QPointF(10.5, 18));
             badge(p, red, false);
         }},
        {"acPrzywrocLinie",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.4));
             p.setBrush(Qt::NoBrush);
             p.drawRect(QRectF(3, 3, 15, 15));
             p.setPen(pen(green, 2));
             p.drawLine(QPointF(10.5, 3), QPointF(10.5, 18));
             badge(p, green, true);
         }},
        {"acGenerujStrone",
         [](QPainter& p) {
             sheet(p, QRectF(3.5, 2.5, 17, 19));
             p.setPen(pen(blue, 1.8));
             p.drawLine(QPointF(10, 9), QPointF(7, 12));
             p.drawLine(QPointF(7, 12), QPointF(10, 15));
             p.drawLine(QPointF(14, 9), QPointF(17, 12));
             p.drawLine(QPointF(17, 12), QPointF(14, 15));
             p.setPen(pen(ink, 1.4));
             p.drawLine(QPointF(7, 18.5), QPointF(17, 18.5));
         }},
        {"acNarzedzieCiecie",
         [](QPainter& p) {
             picture(p, QRectF(2.5, 2.5, 19, 19));
             // White strokes of 3 under red ones of 1.5 leave a white margin of 0.75 on each side,
             // which keeps the cuts visible on the picture.
             p.setPen(pen(Qt::white, 3));
             p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 21.5));
             p.drawLine(QPointF(2.5, 13.5), QPointF(21.5, 13.5));
             p.setPen(pen(red, 1.5));
             p.drawLine(QPointF(9.5, 2.5), QPointF(9.5, 21.5));
             p.drawLine(QPointF(2.5, 13.5), QPointF(21.5, 13.5));
         }},
        {"acNarzedzieKadrowanie",
         [](QPainter& p) {
             picture(p, QRectF(6.5, 6.5, 11, 11));
             p.setPen(pen(ink, 2.2));
             // Two right angles overlap to enclose the picture from 6.5 to 17.5; their arms run on
             // to 2 and 22.
             p.drawLine(QPointF(6.5, 2), QPointF(6.5, 17.5));
             p.drawLine(QPointF(6.5, 17.5), QPointF(22, 17.5));
             p.drawLine(QPointF(2, 6.5), QPointF(17.5, 6.5));
             p.drawLine(QPointF(17.5, 6.5), QPointF(17.5, 22));
         }},
        {"acNarzedziePrzegladarka",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.2));
             p.setBrush(ink);
             p.drawRoundedRect(QRectF(1.5, 5, 21, 14), 1.5, 1.5);
             picture(p, QRectF(3.5, 8, 7.5, 8));
             picture(p, QRectF(13, 8, 7.5, 8));
             p.setPen(Qt::NoPen);
             p.setBrush(paper);
             // Punches six pairs of holes, at x 3, 6.5, 10, 13.5, 17 and 20.5. The last ends at
             // 22.1, still inside the strip's edge at 22.5.
             for (double x = 3; x < 22; x += 3.5) {
                 p.drawRect(QRectF(x, 5.8, 1.6, 1.4));
                 p.drawRect(QRectF(x, 16.8, 1.6, 1.4));
             }
         }},
        {"acPelnyEkran",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.2));
             p.setBrush(lightBlue);
             p.drawRect(QRectF(6, 6, 12, 12));
             p.setPen(pen(blue, 2.2));
             p.setBrush(Qt::NoBrush);
             for (const QPointF& corner :
                  {QPointF(3, 3), QPointF(21, 3), QPointF(3, 21), QPointF(21, 21)}) {
                 // Both strokes point towards the middle: the corner (21, 3) gets dx -5 and dy 5,
                 // so they end at (16, 3) and (21, 8).
                 const double dx = corner.x() < 12 ? 5 : -5;
                 const double dy = corner.y() < 12 ? 5 : -5;
                 p.drawLine(corner, corner + QPointF(dx, 0));
                 p.drawLine(corner, corner + QPointF(0, dy));
             }
         }},
        {"acNextPhoto",
         [](QPainter& p) {
             p.setPen(pen(blue.darker(130), 1.2));
             p.setBrush(blue);
             p.drawPolygon(QPolygonF({QPointF(6, 4), QPointF(18, 12), QPointF(6, 20)}));
         }},
        {"acPrevPhoto",
         [](QPainter& p) {
             p.setPen(pen(blue.darker(130), 1.2));
             p.setBrush(blue);
             p.drawPolygon(QPolygonF({QPointF(18, 4), QPointF(6, 12), QPointF(18, 20)}));
         }},
        {"acPokazSlajdow",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.2));
             p.setBrush(lightBlue.darker(115));
             // Three faces in three shades meet at (11, 11) and together look like a box; a change
             // to that point must be made in all of them.
             p.drawPolygon(
                 QPolygonF({QPointF(4, 8), QPointF(14, 4), QPointF(21, 7), QPointF(11, 11)}));
             p.setBrush(blue);
             p.drawPolygon(
                 QPolygonF({QPointF(4, 8), QPointF(11, 11), QPointF(11, 21), QPointF(4, 17)}));
             p.setBrush(blue.darker(130));
             p.drawPolygon(
                 QPolygonF({QPointF(11, 11), QPointF(21, 7), QPointF(21, 17), QPointF(11, 21)}));
         }},
        {"acPomoc",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(blue);
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             p.setPen(pen(Qt::white, 2.4));
             p.setBrush(Qt::NoBrush);
             // From six o'clock counter-clockwise to nine o'clock, leaving the lower left open.
             // The circle's lowest point is (12, 13), where the stem of the question mark begins.
             p.drawArc(QRectF(8.5, 6, 7, 7), -90 * 16, 270 * 16);
             p.drawLine(QPointF(12, 13), QPointF(12, 14.5));
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(12, 17.8), 1.4, 1.4);
         }},
        {"acStronaDomowa",
         [](QPainter& p) {
             p.setPen(pen(ink, 1.3));
             p.setBrush(paper);
             p.drawRect(QRectF(5.5, 11, 13, 10));
             p.setBrush(red);
             // The roof follows the wall and covers its top unit, so no gap shows between them.
             p.drawPolygon(QPolygonF({QPointF(3, 12), QPointF(12, 3.5), QPointF(21, 12)}));
             p.setBrush(QColor(0xa8, 0x6c, 0x3c));
             p.drawRect(QRectF(10, 15, 4, 6));
         }},
        {"acOProgramie",
         [](QPainter& p) {
             p.setPen(Qt::NoPen);
             p.setBrush(blue);
             p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
             p.setBrush(Qt::white);
             p.drawEllipse(QPointF(12, 7.2), 1.6, 1.6);
             p.drawRect(QRectF(10.6, 10, 2.8, 8.5));
         }},
    };
    return table;
}

// Runs a painter on a square pixmap of side pixels. The fill is needed because a new pixmap has
// undefined contents.
QPixmap render(const Painter& paint, int side) {
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The divisor must be floating point: 16 / 24 in integers would be 0. Side 16 gives 0.667 and
    // side 48 gives 2.
    p.scale(side / 24.0, side / 24.0);
    paint(p);
    return pixmap;
}

} // namespace

QIcon CommandIcons::icon(const QString& name) {
    const auto found = painters().constFind(name);
    // An unknown name is no error; the caller gets a null icon.
    if (found == painters().constEnd())
        return QIcon();
    QIcon result;
    // Each size is painted anew rather than scaled from another bitmap, so the strokes stay sharp.
    // Nothing is cached, so every call repeats the painting.
    for (int side : {16, 24, 32, 48})
        result.addPixmap(render(*found, side));
    return result;
}

QIcon CommandIcons::colourSwatch(const QColor& colour) {
    QIcon result;
    for (int side : {16, 24}) {
        result.addPixmap(render(
            [colour](QPainter& p) {
                // Turns off the smoothing that render switched on. The edges at 3 and 21 fall on
                // whole pixels at both sizes, 2 and 14 at side 16, so the square stays crisp.
                p.setRenderHint(QPainter::Antialiasing, false);
                p.setPen(QPen(ink, 1));
                p.setBrush(colour);
                p.drawRect(QRectF(3, 3, 18, 18));
            },
            side));
    }
    return result;
}

// Coordinates here are pixels of the 400 by 414 pixmap, with no 24-unit scaling.
QPixmap CommandIcons::startLogo() {
    QPixmap logo(400, 414);
    logo.fill(Qt::transparent);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A picture laid out as a page, cut into slices by the grid, one slice lifted out.
    const QRectF frame(70, 60, 260, 200);
    QLinearGradient skyFill(frame.topLeft(), frame.bottomLeft());
    skyFill.setColorAt(0, QColor(0x5d, 0xa8, 0xe8));
    skyFill.setColorAt(1, QColor(0xc9, 0xe6, 0xfb));
    p.setPen(Qt::NoPen);
    p.setBrush(skyFill);
    p.drawRect(frame);
    p.setBrush(QColor(0xff, 0xd3, 0x3a));
    p.drawEllipse(QPointF(270, 110), 24, 24);
    // Both hill paths are kept in frame coordinates because the lifted slice draws them again.
    QPainterPath hills;
    hills.moveTo(frame.left(), frame.bottom());
    hills.lineTo(frame.left(), 200);
    hills.quadTo(140, 130, 210, 195);
    hills.quadTo(270, 165, frame.right(), 190);
    hills.lineTo(frame.right(), frame.bottom());
    hills.closeSubpath();
    p.setBrush(QColor(0x4f, 0xa8, 0x45));
    p.drawPath(hills);
    QPainterPath nearHill;
    nearHill.moveTo(frame.left(), frame.bottom());
    nearHill.quadTo(200, 200, frame.right(), 240);
    nearHill.lineTo(frame.right(), frame.bottom());
    nearHill.closeSubpath();
    p.setBrush(QColor(0x3a, 0x8a, 0x36));
    p.drawPath(nearHill);

    // The grid of cuts.
    const double xs[] = {frame.left(), 160, 250, frame.right()};
    // With xs this makes columns 90, 90 and 80 wide and rows 70 and 130 high.
    const double ys[] = {frame.top(), 130, frame.bottom()};
    QPen cut(QColor(0xff, 0xff, 0xff), 3);
    p.setPen(cut);
    p.setBrush(Qt::NoBrush);
    for (double x : xs)
        p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
    for (double y : ys)
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    // Marks the middle cell of the upper row, x 160 to 250 and y 60 to 130.
    p.setPen(QPen(QColor(0xe0, 0x3a, 0x3a), 3, Qt::DashLine));
    p.drawRect(QRectF(QPointF(xs[1], ys[0]), QPointF(xs[2], ys[1])));

    // The lifted slice with its shadow.
    const QRectF slice(xs[2] + 18, ys[1] + 28, xs[3] - xs[2], ys[2] - ys[1]);
    p.setPen(Qt::NoPen);
    // The low alpha lets the picture show through. The shadow is painted before the slice so that
    // only its right and lower edges stay visible.
    p.setBrush(QColor(0, 0, 0, 45));
    p.drawRoundedRect(slice.translated(6, 7), 3, 3);
    p.save();
    // The clip is set before the translation, so it is in logo coordinates; set afterwards it
    // would be shifted as well. It confines the full-width hills to the slice.
    p.setClipRect(slice);
    // Shifts by (18, 28), so the cell corner (250, 130) lands on the slice corner (268, 158).
    p.translate(slice.topLeft() - QPointF(xs[2], ys[1]));
    p.setBrush(QColor(0x3a, 0x8a, 0x36));
    p.drawRect(QRectF(QPointF(xs[2], ys[1]), QPointF(xs[3], ys[2])));
    p.setBrush(QColor(0x4f, 0xa8, 0x45));
    p.drawPath(hills);
    p.setBrush(QColor(0x3a, 0x8a, 0x36));
    p.drawPath(nearHill);
    // Drops both clip and shift; otherwise the white outline would be displaced and cut off.
    p.restore();
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(slice);

    // The name.
    QFont title("DejaVu Sans");
    // A size in pixels keeps the text in proportion to the fixed pixmap whatever the screen's
    // resolution.
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x2d, 0x4f, 0x7c));
    p.drawText(QRectF(0, 300, 400, 64), Qt::AlignHCenter | Qt::AlignVCenter, "Tavelin");
    QFont line("DejaVu Sans");
    line.setPixelSize(15);
    p.setFont(line);
    p.setPen(QColor(0x80, 0x88, 0x94));
    // The hint is translated at the time of the call, so a logo already drawn keeps its language.
    p.drawText(QRectF(0, 362, 400, 24), Qt::AlignHCenter | Qt::AlignVCenter,
               tr("Otwórz obraz, aby zacząć (Ctrl+O)"));
    return logo;
}

} // namespace tavelin
