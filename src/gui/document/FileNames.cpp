/*
 * Answers questions about file names by their extension; the rules of saving convert the name with
 * toPath and leave the verdict to PictureFiles.
 */
#include "gui/document/FileNames.h"

#include <QFile>
#include <QFileInfo>

#include "picture/PictureFiles.h"

namespace tavelin {

std::filesystem::path FileNames::toPath(const QString& name) {
    // encodeName gives the bytes Qt itself uses for file names, so on Unix both reach the same
    // file.
    return std::filesystem::path(QFile::encodeName(name).toStdString());
}

QString FileNames::lowerExtension(const QString& name) {
    const QString suffix = QFileInfo(name).suffix();
    return suffix.isEmpty() ? QString() : "." + suffix.toLower();
}

QString FileNames::siblingProject(const QString& pictureName) {
    const QString suffix = QFileInfo(pictureName).suffix();
    // The extra 1 takes the dot: a.b.png has 7 characters, 7 - 3 - 1 leaves a.b.
    const QString stem =
        suffix.isEmpty() ? pictureName : pictureName.left(pictureName.size() - suffix.size() - 1);
    return stem + ".cbc";
}

bool FileNames::isProject(const QString& name) {
    return lowerExtension(name) == ".cbc";
}

bool FileNames::canSaveWholePicture(const QString& name) {
    return PictureFiles::canSaveUnderName(toPath(name));
}

std::optional<PictureFormat> FileNames::wholePictureFormat(const QString& name) {
    return PictureFiles::pictureFormatFor(toPath(name));
}

PictureFormat FileNames::regionFormat(const QString& name) {
    return PictureFiles::regionFormatFor(toPath(name));
}

} // namespace tavelin
