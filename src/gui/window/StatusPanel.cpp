/*
 * Draws one line of text in a status bar panel, cut to the room left by the margins and an icon,
 * and hands the full text to assistive technology. setText keeps the whole text and passes it on
 * as accessible name and tooltip, while paintEvent works out the shown form afresh from textRect,
 * so a change of width needs no handling of its own. The first panel built registers the
 * accessibility factory.
 */
#include "gui/window/StatusPanel.h"

#include <QAccessibleWidget>
#include <QPainter>

namespace tavelin {

namespace {
constexpr int iconSize = 16;
constexpr int margin = 3;

// Screen readers read status text from labels: the panel is static text to them, with
// the name and description the panel sets.
class StatusPanelAccessible : public QAccessibleWidget {
public:
    explicit StatusPanelAccessible(QWidget* panel)
        : QAccessibleWidget(panel, QAccessible::StaticText) {}
};

// Null tells Qt that this factory has nothing for the object, so the search goes on with other
// factories and base classes.
QAccessibleInterface* statusPanelAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(StatusPanel::staticMetaObject.className()) && object &&
        object->isWidgetType()) {
        return new StatusPanelAccessible(static_cast<QWidget*>(object));
    }
    return nullptr;
}
} // namespace

StatusPanel::StatusPanel(int width, Qt::TextElideMode elide, bool stretches, QWidget* parent)
    : QFrame(parent), width_(width), elide_(elide), stretches_(stretches) {
    // The initialiser of a local static runs once, so later panels do not install the factory
    // again.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(statusPanelAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setFrameShape(QFrame::NoFrame);
    if (stretches_) {
        setMinimumWidth(width_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    } else {
        setFixedWidth(width_);
    }
}

void StatusPanel::setText(const QString& text) {
    // Unchanged text stops here and causes neither an accessibility event nor a repaint.
    if (text == text_)
        return;
    text_ = text;
    // Sends the accessibility name-change event.
    setAccessibleName(text_);
    setToolTip(fontMetrics().horizontalAdvance(text_) > textRect().width() ? text_ : QString());
    update();
}

void StatusPanel::setIcon(const QIcon& icon) {
    icon_ = icon;
    update();
}

// Contents 100 pixels wide from 0 give a text area from 3 to 96, 94 wide; with an icon it starts
// at 22 and is 75 wide.
QRect StatusPanel::textRect() const {
    QRect r = contentsRect().adjusted(margin, 0, -margin, 0);
    if (!icon_.isNull())
        r.setLeft(r.left() + iconSize + margin);
    return r;
}

QString StatusPanel::shownText() const {
    return fontMetrics().elidedText(text_, elide_, textRect().width());
}

QSize StatusPanel::sizeHint() const {
    return QSize(width_, qMax(fontMetrics().height(), iconSize) + 2);
}

QSize StatusPanel::minimumSizeHint() const {
    return sizeHint();
}

void StatusPanel::paintEvent(QPaintEvent* event) {
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect content = contentsRect();
    if (!icon_.isNull()) {
        const QRect iconRect(content.left() + margin,
                             content.top() + (content.height() - iconSize) / 2, iconSize, iconSize);
        icon_.paint(&painter, iconRect);
    }
    // Panels with an icon read from the left; the others are centred.
    const Qt::Alignment alignment =
        (icon_.isNull() ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(textRect(), alignment, shownText());
}

} // namespace tavelin
