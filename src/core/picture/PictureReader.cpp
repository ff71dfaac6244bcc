/*
 * Finds the decoder for a picture and runs it. The extension picks an entry of one table, and for
 * the common formats the first bytes of the data may then overrule that choice. Reading from a
 * file and from memory differ only in how the DecodeContext is built; both go through the same
 * lookup and the same dispatch. The table also answers which extensions are supported and which
 * formats a file dialog can list, so a new extension is added in one place.
 */
#include "picture/PictureReader.h"

#include "i18n/Translate.h"
#include "picture/AniDecoder.h"
#include "picture/AutodeskDecoder.h"
#include "picture/AvifDecoder.h"
#include "picture/BmpDecoder.h"
#include "picture/DecodeContext.h"
#include "picture/EmfDecoder.h"
#include "picture/EpsDecoder.h"
#include "picture/GifDecoder.h"
#include "picture/HeifDecoder.h"
#include "picture/IcoDecoder.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegXlDecoder.h"
#include "picture/MagickDecoder.h"
#include "picture/PngDecoder.h"
#include "picture/PsdDecoder.h"
#include "picture/PspDecoder.h"
#include "picture/TgaDecoder.h"
#include "picture/TiffDecoder.h"
#include "picture/WebpDecoder.h"
#include "picture/WmfDecoder.h"
#include "picture/XcfDecoder.h"
#include "util/TavelinError.h"
#include "util/TextCase.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace tavelin {

namespace {

// One value for each way of decoding, not for each extension. A new value needs a case in both
// formatName and decode, besides its entries in the table.
enum class Decoder {
    Bmp,
    Jpeg,
    Png,
    Gif,
    Tiff,
    Fax,
    Ico,
    Ani,
    Emf,
    Wmf,
    Eps,
    Autodesk,
    Psd,
    Psp,
    Tga,
    Magick,
    Webp,
    Avif,
    Heif,
    Jxl,
    Xcf
};

struct ExtensionEntry {
    std::string_view extension; // lower case, without the dot
    Decoder decoder;
    // Must be set on every Magick entry: formatName makes a string_view of it, which a null
    // pointer does not allow, and decode passes it on to MagickDecoder. The other entries leave it
    // null.
    const char* coder = nullptr; // GraphicsMagick's format for Decoder::Magick
};

// Every extension names its decoder explicitly: several of them mean other formats to
// general-purpose libraries ("rgb" raw pixels rather than SGI, "pic" and "scr" others).
constexpr ExtensionEntry extensionTable[] = {
    {"bmp", Decoder::Bmp},
    {"rle", Decoder::Bmp},
    {"dib", Decoder::Bmp},
    {"ico", Decoder::Ico},
    {"cur", Decoder::Ico},
    {"ani", Decoder::Ani},
    {"wmf", Decoder::Wmf},
    {"emf", Decoder::Emf},
    {"jpg", Decoder::Jpeg},
    {"jpeg", Decoder::Jpeg},
    {"jpe", Decoder::Jpeg},
    {"jfif", Decoder::Jpeg},
    {"gif", Decoder::Gif},
    {"png", Decoder::Png},
    {"tif", Decoder::Tiff},
    {"tiff", Decoder::Tiff},
    {"fax", Decoder::Fax},
    {"tga", Decoder::Tga},
    {"win", Decoder::Tga},
    {"vst", Decoder::Tga},
    {"vda", Decoder::Tga},
    {"icb", Decoder::Tga},
    {"eps", Decoder::Eps},
    {"pcx", Decoder::Magick, "PCX"},
    {"pcc", Decoder::Magick, "PCX"},
    {"scr", Decoder::Magick, "PCX"},
    {"rla", Decoder::Magick, "RLA"},
    {"rpf", Decoder::Magick, "RLA"},
    {"sgi", Decoder::Magick, "SGI"},
    {"rgb", Decoder::Magick, "SGI"},
    {"rgba", Decoder::Magick, "SGI"},
    {"bw", Decoder::Magick, "SGI"},
    {"psd", Decoder::Psd},
    {"pdd", Decoder::Psd},
    {"psb", Decoder::Psd},
    {"ppm", Decoder::Magick, "PNM"},
    {"pgm", Decoder::Magick, "PNM"},
    {"pbm", Decoder::Magick, "PNM"},
    {"cel", Decoder::Autodesk},
    {"pic", Decoder::Autodesk},
    {"pcd", Decoder::Magick, "PCD"},
    {"cut", Decoder::Magick, "CUT"},
    {"psp", Decoder::Psp},
    {"webp", Decoder::Webp},
    {"avif", Decoder::Avif},
    {"heic", Decoder::Heif},
    {"heif", Decoder::Heif},
    {"hif", Decoder::Heif},
    {"jxl", Decoder::Jxl},
    {"xcf", Decoder::Xcf},
};

// Accepts an extension with or without its dot, since std::filesystem gives ".jpg" while the table
// holds "jpg". Only one dot is removed, and an empty extension stays empty and finds no entry.
std::string lowerExtension(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') {
        extension.remove_prefix(1);
    }
    return asciiLower(extension);
}

// The pointer refers to the static table, so it never dangles; null means the extension is
// unknown.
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

// The name of a format in file dialogs; GraphicsMagick's formats go by their coder's.
std::string_view formatName(const ExtensionEntry& entry) {
    // The name is also the key by which readableFormats groups extensions, so two decoders
    // returning the same text would be merged into one format. Without a default label, compilers
    // can warn about a value that has no case.
    switch (entry.decoder) {
    case Decoder::Bmp:
        return "BMP";
    case Decoder::Jpeg:
        return "JPEG";
    case Decoder::Png:
        return "PNG";
    case Decoder::Gif:
        return "GIF";
    case Decoder::Tiff:
        return "TIFF";
    case Decoder::Fax:
        return "FAX";
    case Decoder::Ico:
        return "ICO";
    case Decoder::Ani:
        return "ANI";
    case Decoder::Emf:
        return "EMF";
    case Decoder::Wmf:
        return "WMF";
    case Decoder::Eps:
        return "EPS";
    case Decoder::Autodesk:
        return "CEL";
    case Decoder::Psd:
        return "PSD";
    case Decoder::Psp:
        return "PSP";
    case Decoder::Tga:
        return "TGA";
    case Decoder::Magick:
        // One decoder serves several formats here, so the coder tells them apart: "pcx" and "scr"
        // both give PCX, "ppm" gives PNM.
        return entry.coder;
    case Decoder::Webp:
        return "WebP";
    case Decoder::Avif:
        return "AVIF";
    case Decoder::Heif:
        return "HEIF";
    case Decoder::Jxl:
        return "JPEG XL";
    case Decoder::Xcf:
        return "XCF";
    }
    return {};
}

} // namespace

// Formats come in the order their first extension has in the table, and extensions in table order
// within each: SGI collects sgi, rgb, rgba and bw. The views in the result point to static text.
std::vector<PictureReader::ReadableFormat> PictureReader::readableFormats() {
    std::vector<ReadableFormat> formats;
    for (const ExtensionEntry& entry : extensionTable) {
        const std::string_view name = formatName(entry);
        auto format = std::find_if(formats.begin(), formats.end(),
                                   [name](const ReadableFormat& f) { return f.name == name; });
        if (format == formats.end()) {
            // push_back may move the vector's storage and always invalidates the end iterator, so
            // format is taken anew before it is used.
            formats.push_back({name, {}});
            format = formats.end() - 1;
        }
        format->extensions.push_back(entry.extension);
    }
    return formats;
}

namespace {

// The throwing form of findExtension, for callers that cannot go on without a decoder.
const ExtensionEntry& decoderFor(const std::filesystem::path& path) {
    const ExtensionEntry* entry = findExtension(path.extension().string());
    if (entry == nullptr) {
        throw TavelinError(Format(Tr("Nie można wczytać pliku %1: nieobsługiwany format pliku "
                                     "graficznego."),
                                  path.string()));
    }
    return *entry;
}

// A file of one of the common formats under another common format's extension (a
// PNG saved as .jpg) is read by what it is.
Decoder byContent(Decoder chosen, const std::uint8_t* d, std::size_t n) {
    // Only these five formats are checked against the content; with any other extension the
    // table's choice stands, so a PNG named .webp still goes to the WebP decoder.
    const bool common = chosen == Decoder::Bmp || chosen == Decoder::Jpeg ||
                        chosen == Decoder::Png || chosen == Decoder::Gif || chosen == Decoder::Tiff;
    // The longest signature compared here has 8 bytes, so shorter data is left to its extension
    // and nothing is read past the end.
    if (!common || n < 8) {
        return chosen;
    }
    if (d[0] == 0xFF && d[1] == 0xD8 && d[2] == 0xFF) {
        return Decoder::Jpeg;
    }
    if (std::memcmp(d, "\x89PNG\r\n\x1a\n", 8) == 0) {
        return Decoder::Png;
    }
    if (std::memcmp(d, "GIF87a", 6) == 0 || std::memcmp(d, "GIF89a", 6) == 0) {
        return Decoder::Gif;
    }
    if (TiffDecoder::looksLikeTiff(d, n)) {
        return Decoder::Tiff;
    }
    // Two letters are the weakest of these signatures, so they are tried after the others.
    if (d[0] == 'B' && d[1] == 'M') {
        return Decoder::Bmp;
    }
    // No signature matched, so the extension's decoder gets the data and has to judge it.
    return chosen;
}

Bitmap decode(const ExtensionEntry& entry, const DecodeContext& input) {
    // byContent neither picks nor replaces Decoder::Magick, so entry.coder still belongs to the
    // decoder chosen whenever it is used below.
    switch (byContent(entry.decoder, input.data(), input.size())) {
    case Decoder::Bmp:
        return BmpDecoder::decode(input);
    case Decoder::Jpeg:
        return JpegDecoder::decode(input);
    case Decoder::Png:
        return PngDecoder::decode(input);
    case Decoder::Gif:
        return GifDecoder::decode(input);
    case Decoder::Tiff:
        return TiffDecoder::decode(input);
    case Decoder::Fax: // a TIFF fax page, or bare Group 3 data
        // Both kinds share the extension, so the content decides here, separately from byContent,
        // which leaves Fax alone.
        return TiffDecoder::looksLikeTiff(input.data(), input.size())
                   ? TiffDecoder::decode(input)
                   : MagickDecoder::decode(input, "FAX");
    case Decoder::Ico:
        return IcoDecoder::decode(input);
    case Decoder::Ani:
        return AniDecoder::decode(input);
    case Decoder::Emf:
        return EmfDecoder::decode(input);
    case Decoder::Wmf:
        return WmfDecoder::decode(input);
    case Decoder::Eps:
        return EpsDecoder::decode(input);
    case Decoder::Autodesk:
        return AutodeskDecoder::decode(input);
    case Decoder::Psd:
        return PsdDecoder::decode(input);
    case Decoder::Psp:
        return PspDecoder::decode(input);
    case Decoder::Tga:
        return TgaDecoder::decode(input);
    case Decoder::Magick:
        return MagickDecoder::decode(input, entry.coder);
    case Decoder::Webp:
        return WebpDecoder::decode(input);
    case Decoder::Avif:
        return AvifDecoder::decode(input);
    case Decoder::Heif:
        return HeifDecoder::decode(input);
    case Decoder::Jxl:
        return JpegXlDecoder::decode(input);
    case Decoder::Xcf:
        return XcfDecoder::decode(input);
    }
    // Every Decoder value has a case that returns, so this is reached only by a value added
    // without one.
    input.fail("nieobsługiwany format pliku graficznego");
}

} // namespace

PictureReader::RowFormat PictureReader::rowFormatOf(const std::filesystem::path& path,
                                                    const std::uint8_t* head, std::size_t size) {
    // An unknown extension is an ordinary answer here, not an error as in decoderFor.
    const ExtensionEntry* entry = findExtension(path.extension().string());
    if (entry == nullptr) {
        return RowFormat::None;
    }
    // Uses the same choice as decode, so both agree on the format: the head of a PNG named .jpg
    // gives Png. The head needs at least 8 bytes, or the extension alone decides.
    switch (byContent(entry->decoder, head, size)) {
    case Decoder::Jpeg:
        return RowFormat::Jpeg;
    case Decoder::Png:
        return RowFormat::Png;
    default:
        return RowFormat::None;
    }
}

Bitmap PictureReader::readFile(const std::filesystem::path& path, const PictureLimits& limits) {
    // Looked up before the DecodeContext is made, so an unsupported extension is refused first.
    const ExtensionEntry& entry = decoderFor(path);
    // The context is a temporary that lives until decode has returned; the decoders may use it
    // throughout but must not keep it.
    return decode(entry, DecodeContext(path, limits));
}

Bitmap PictureReader::readData(const std::uint8_t* data, std::size_t size,
                               const std::filesystem::path& name, const PictureLimits& limits) {
    // The data has no path of its own, so name supplies the extension here, just as a file's path
    // does in readFile.
    const ExtensionEntry& entry = decoderFor(name);
    return decode(entry, DecodeContext(name, limits, data, size));
}

} // namespace tavelin
