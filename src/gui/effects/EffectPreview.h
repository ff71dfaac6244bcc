#pragma once

#include <QFrame>

#include "pixels/Bitmap.h"

namespace tavelin {

// One preview box of the effects dialog: a sunken frame showing a picture centred and
// unscaled. It paints straight from the bitmap it is given, which must outlive it; call
// update() after changing the pixels.
class EffectPreview : public QFrame {
    Q_OBJECT

public:
    EffectPreview(const Bitmap& picture, QWidget* parent = nullptr);

    // Where the picture is drawn, in widget coordinates.
    QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Bitmap& picture_;
};

} // namespace tavelin
