#pragma once

#include <QMouseEvent>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace tavelin {

// The crop rectangle on the view (Kadrowanie): a 1-pixel outline in the line colour over
// a diagonal cross-hatch in the selection colour, through whose gaps the picture shows.
// Pointer events go to the crop tool.
class CropRectangle : public QWidget {
    Q_OBJECT

public:
    explicit CropRectangle(QWidget* view);

    // Colours in the 00BBGGRR layout.
    void setColors(std::uint32_t line, std::uint32_t selection);
    // Called whenever the rectangle is shown or hidden, whoever does it.
    std::function<void(bool visible)> visibilityChanged;

    void setVisible(bool visible) override;

signals:
    void pressed(QMouseEvent* event);
    void moved(QMouseEvent* event);
    void released(QMouseEvent* event);
    void doubleClicked(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor line_ = Qt::black;
    QColor selection_ = Qt::yellow;
};

} // namespace tavelin
