#pragma once

#include <QScrollArea>

namespace tavelin {

// The scroller of the side panel: at least the docked width of the design, and wide
// enough for its page and a vertical scroll bar, so that the page is never cut on the
// right, neither before nor after the page grows taller than the panel.
class SidePanelScroller : public QScrollArea {
    Q_OBJECT

public:
    SidePanelScroller(int designWidth, int designHeight, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;

private:
    int designWidth_;
    int designHeight_;
};

} // namespace tavelin
