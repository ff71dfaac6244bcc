#pragma once

#include <QScrollArea>

namespace tavelin {

// The scroller of the side panel: at least the docked width of the design, and wide
// enough for its page and a vertical scroll bar, so that the page is never cut on the
// right, neither before nor after the page grows taller than the panel. The wheel scrolls
// the panel: its lists and spin boxes take the wheel only while they have the keyboard.
class SidePanelScroller : public QScrollArea {
    Q_OBJECT

public:
    SidePanelScroller(int designWidth, int designHeight, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Watches the wheel of the page's lists and spin boxes, those shown later too.
    void guardWheel();

    int designWidth_;
    int designHeight_;
};

} // namespace tavelin
