#include "gui/browser/SlideDecoder.h"

#include "browser/SlideTransition.h"
#include "gui/document/FileNames.h"
#include "picture/PictureReader.h"

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace tavelin {

namespace {

// Qt's RGB32 wants 0xFF in the fourth byte; our pictures keep data there.
void makeOpaque(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            row[x] |= 0xFF000000u;
    }
}

} // namespace

void SlideDecoder::giveWayToFrames() {
#ifdef __linux__
    // Niceness is per thread here; at 19 the thread runs only in what frames leave over.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

QImage SlideDecoder::decodeFitted(const QString& path, QSize bounds) {
    return fit(PictureReader::readFile(FileNames::toPath(path)), bounds);
}

QImage SlideDecoder::fit(const Bitmap& picture, QSize bounds) {
    if (picture.empty())
        return QImage();
    // A view of the bitmap's own pixels: the fitted picture is the only copy made.
    const QImage source(picture.data(), picture.width(), picture.height(),
                        static_cast<qsizetype>(picture.stride()), QImage::Format_RGB32);
    const FittedSize size =
        SlideTransition::fitted(picture.width(), picture.height(), bounds.width(), bounds.height());
    QImage fitted = size.width == picture.width() && size.height == picture.height()
                        ? source.copy()
                        : source.scaled(size.width, size.height, Qt::IgnoreAspectRatio,
                                        Qt::SmoothTransformation);
    makeOpaque(fitted);
    return fitted;
}

} // namespace tavelin
