#include "document/FileNames.h"

#include <QFile>
#include <QFileInfo>

namespace tavelin {

std::filesystem::path FileNames::toPath(const QString& name) {
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString FileNames::lowerExtension(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? QString() : "." + suffix.toLower();
}

QString FileNames::siblingProject(const QString& pictureName) {
    const QString suffix = QFileInfo(pictureName).suffix();
    const QString stem =
        suffix.isEmpty() ? pictureName : pictureName.left(pictureName.size() - suffix.size() - 1);
    return stem + ".cbc";
}

bool FileNames::isProject(const QString& name) {
    return lowerExtension(name) == ".cbc";
}

bool FileNames::canSaveWholePicture(const QString& name) {
    return wholePictureFormat(name).has_value();
}

std::optional<PictureFormat> FileNames::wholePictureFormat(const QString& name) {
    const QString ext = lowerExtension(name);
    if (ext == ".jpg" || ext == ".jpeg")
        return PictureFormat::Jpeg;
    if (ext == ".png")
        return PictureFormat::Png;
    if (ext == ".gif")
        return PictureFormat::Gif;
    if (ext == ".bmp")
        return PictureFormat::Bmp;
    return std::nullopt;
}

PictureFormat FileNames::regionFormat(const QString& name) {
    return wholePictureFormat(name).value_or(PictureFormat::Bmp);
}

} // namespace tavelin
