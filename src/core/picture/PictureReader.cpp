#include "picture/PictureReader.h"

#include "picture/BmpDecoder.h"
#include "picture/DecodeContext.h"
#include "picture/JpegDecoder.h"
#include "picture/PngDecoder.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace tavelin {

namespace {

enum class Decoder { Bmp, Jpeg, Png };

struct ExtensionEntry {
    std::string_view extension; // lower case, without the dot
    Decoder decoder;
};

// Every extension names its decoder explicitly: several of them mean other formats to
// general-purpose libraries.
constexpr std::array extensionTable{
    ExtensionEntry{"bmp", Decoder::Bmp},   ExtensionEntry{"rle", Decoder::Bmp},
    ExtensionEntry{"dib", Decoder::Bmp},   ExtensionEntry{"jpg", Decoder::Jpeg},
    ExtensionEntry{"jpeg", Decoder::Jpeg}, ExtensionEntry{"jpe", Decoder::Jpeg},
    ExtensionEntry{"jfif", Decoder::Jpeg}, ExtensionEntry{"png", Decoder::Png},
};

std::string lowerExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    std::string lower(extension);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

const ExtensionEntry* findExtension(std::string_view extension) {
    const std::string lower = lowerExtension(extension);
    for (const ExtensionEntry& entry : extensionTable) {
        if (entry.extension == lower) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

bool PictureReader::isSupportedExtension(std::string_view extension) {
    return findExtension(extension) != nullptr;
}

namespace {

const ExtensionEntry& decoderFor(const std::filesystem::path& path) {
    const ExtensionEntry* entry = findExtension(path.extension().string());
    if (entry == nullptr) {
        throw TavelinError("Nie można wczytać pliku " + path.string() +
                           ": nieobsługiwany format pliku graficznego.");
    }
    return *entry;
}

Bitmap decode(const ExtensionEntry& entry, const DecodeContext& input) {
    switch (entry.decoder) {
    case Decoder::Bmp:
        return BmpDecoder::decode(input);
    case Decoder::Jpeg:
        return JpegDecoder::decode(input);
    case Decoder::Png:
        return PngDecoder::decode(input);
    }
    input.fail("nieobsługiwany format pliku graficznego");
}

} // namespace

Bitmap PictureReader::readFile(const std::filesystem::path& path, const PictureLimits& limits) {
    const ExtensionEntry& entry = decoderFor(path);
    return decode(entry, DecodeContext(path, limits));
}

Bitmap PictureReader::readData(const std::uint8_t* data, std::size_t size,
                               const std::filesystem::path& name, const PictureLimits& limits) {
    const ExtensionEntry& entry = decoderFor(name);
    return decode(entry, DecodeContext(name, limits, data, size));
}

} // namespace tavelin
