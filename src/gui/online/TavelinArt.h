#pragma once

#include <QCoreApplication>
#include <QPixmap>

namespace tavelin {

// The program's pictures, drawn by code: a picture cut into slices by a grid of lines,
// on a deep blue ground, with the program's name.
class TavelinArt {
    Q_DECLARE_TR_FUNCTIONS(tavelin::TavelinArt)

public:
    // The splash and about picture, 519 × 364 pixels.
    static QPixmap splashPicture();
};

} // namespace tavelin
