#pragma once

#include <QFile>
#include <QString>

#include "picture/PictureWriter.h"
#include "pixels/Bitmap.h"

// Pictures the window tests open and compare.

// A picture whose every pixel differs from its neighbours, with few enough colours for
// an exact GIF.
inline tavelin::Bitmap testPicture(int width, int height) {
    tavelin::Bitmap picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, ((x * 40) & 0xFF) << 16 | ((y * 60) & 0xFF) << 8 | 0x30);
    return picture;
}

inline QString writePng(const QString& path, const tavelin::Bitmap& picture) {
    tavelin::PictureWriter::writePng(picture.view(), QFile::encodeName(path).toStdString());
    return path;
}

inline QString writePng(const QString& path, int width, int height) {
    return writePng(path, testPicture(width, height));
}

// Same size and colours; the fourth byte is not compared.
inline bool samePixels(const tavelin::Bitmap& a, const tavelin::Bitmap& b) {
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return false;
    return true;
}
