#pragma once

#include <QString>

#include <filesystem>
#include <optional>

#include "picture/PictureWriter.h"

namespace tavelin {

// How the window reads file names: native paths for the core, the extension rules of
// saving, and the project file that lies beside a picture.
class FileNames {
public:
    static std::filesystem::path toPath(const QString& name);
    // The extension with its dot, in lower case ("" when there is none).
    static QString lowerExtension(const QString& name);
    // photo.png and photo.jpeg both give photo.cbc in the same folder.
    static QString siblingProject(const QString& pictureName);
    static bool isProject(const QString& name);
    // "Zapisz" writes only these five extensions.
    static bool canSaveWholePicture(const QString& name);
    // The format of a whole-picture save; none for an extension that is refused.
    static std::optional<PictureFormat> wholePictureFormat(const QString& name);
    // The format of a region save: anything but JPEG, PNG and GIF is a Windows bitmap.
    static PictureFormat regionFormat(const QString& name);
};

} // namespace tavelin
