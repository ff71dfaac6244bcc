#pragma once

#include <QObject>
#include <QPoint>

class QWidget;

namespace tavelin {

// Snaps a top-level window to the edges of its screen's work area when it is moved to
// within Distance pixels of one.
class WindowSnapping : public QObject {
    Q_OBJECT

public:
    static constexpr int Distance = 12;

    explicit WindowSnapping(QWidget* window);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Where a window frame at frameTopLeft with frameSize snaps within area.
    static QPoint snapped(const QRect& frame, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool enabled_ = true;
    bool moving_ = false;
};

} // namespace tavelin
