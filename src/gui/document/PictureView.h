#pragma once

#include <QImage>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>

#include "pixels/Bitmap.h"
#include "slicing/SampleMap.h"

namespace tavelin {

// The picture view: shows its bitmap stretched by nearest neighbour, either at the
// zoomed size with the widget exactly that large (plain layout), or centred and shrunk
// to fit the widget (fitted layout). Each view pixel shows the picture pixel under its
// centre. Only the exposed part is ever scaled, so a zoomed picture is never held in
// memory. The view draws the document's picture in place and owns no pixels.
class PictureView : public QWidget {
    Q_OBJECT

public:
    explicit PictureView(QWidget* parent = nullptr);

    // The picture shown, owned by the document; it must outlive the view or be unset
    // (nullptr shows nothing). Call update() after changing its pixels.
    void setPicture(const Bitmap* picture);
    const Bitmap& bitmap() const;

    // Size of the picture in the plain layout.
    void setZoomedSize(QSize size);
    QSize zoomedSize() const { return zoomedSize_; }

    void setFitted(bool fitted);
    bool isFitted() const { return fitted_; }
    // Where the picture is drawn, in widget coordinates.
    QRect pictureRect() const;

    // Draws over each rendered block of view pixels before it is shown (32 bits per
    // pixel, rows stride bytes apart); map tells which picture pixels the block shows.
    std::function<void(std::uint8_t* target, std::size_t stride, const SampleMap& map)> drawOverlay;

    // Size of the largest buffer the last paint used.
    QSize lastRenderSize() const { return lastRenderSize_; }

    QSize sizeHint() const override;

signals:
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void mouseReleased(QMouseEvent* event);
    void mouseDoubleClicked(QMouseEvent* event);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    const Bitmap* picture_ = nullptr;
    QSize zoomedSize_;
    bool fitted_ = false;
    QSize lastRenderSize_;
};

} // namespace tavelin
