#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

#include "i18n/Translate.h"
#include "picture/PictureWriter.h"
#include "pixels/Bitmap.h"

namespace tavelin {

// The rules by which pictures are written back under a name: the whole picture only in
// the four output formats, a region of it in any name (a Windows bitmap unless the
// name asks for JPEG, PNG or GIF). Extensions are compared in lower case.
class PictureFiles {
public:
    // The text shown when a whole picture is to be saved under another extension.
    static constexpr std::string_view unsupportedFormatMessage =
        TAVELIN_TR_NOOP("Nieobsługiwany format pliku graficznego.");

    // ".jpg"/".jpeg" JPEG, ".png", ".gif", ".bmp"; nothing for any other extension.
    static std::optional<PictureFormat> pictureFormatFor(const std::filesystem::path& name);
    // JPEG, PNG and GIF as for a whole picture; any other extension a Windows bitmap.
    static PictureFormat regionFormatFor(const std::filesystem::path& name);

    // Whether "Zapisz" may write the picture back under its own name.
    static bool canSaveUnderName(const std::filesystem::path& name) {
        return pictureFormatFor(name).has_value();
    }

    // Writes the whole picture (a bitmap in its own depth, 32 or 24 bits). Throws
    // TavelinError with unsupportedFormatMessage, writing nothing, for other extensions,
    // and with the system's text when the write fails (an old file stays as it was).
    static void savePicture(const Bitmap& picture, const std::filesystem::path& name,
                            int jpegQuality);

    // Writes the rectangle left, top, width × height of the picture; the parts of it
    // outside the picture are white.
    static void saveRegion(const Bitmap& picture, int left, int top, int width, int height,
                           const std::filesystem::path& name, int jpegQuality);

    // The extensions the folder browser lists, lower case with the dot.
    static std::span<const std::string_view> browserExtensions();
    static bool isBrowserPicture(const std::filesystem::path& name);
};

} // namespace tavelin
