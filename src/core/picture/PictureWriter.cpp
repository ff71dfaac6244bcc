/*
 * Encodes a view of 32-bit pixels as JPEG, PNG, GIF, BMP, WebP or AVIF, to a file, to memory or
 * just to learn the size. The public methods check the pixels first and then share one helper per
 * format. JPEG, PNG, GIF and BMP helpers write to a FILE*, so the same code serves an atomic file,
 * a memory stream or a byte counter; WebP, AVIF and reduced-palette PNG are built in memory as a
 * string. Files written through a stream are committed only after the encoder succeeds. The JPEG
 * and PNG encoders report failure by a false result and a message, the other helpers by throwing.
 */
#include "picture/PictureWriter.h"

#include "picture/JpegEncoder.h"

#include "i18n/Translate.h"
#include "picture/PalettePng.h"
#include "picture/PngSliceEncoder.h"
#include "util/AtomicFile.h"
#include "util/SystemErrorText.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include <avif/avif.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <libimagequant.h>
#include <webp/encode.h>

namespace tavelin {

namespace {

// Does not return, so callers need no return after it. Whatever they hold by hand, such as C
// library objects, has to be released before the call.
[[noreturn]] void encoderFailure(const std::filesystem::path& path, const std::string& why) {
    throw TavelinError(Format(Tr("Nie można zapisać pliku %1: %2"), path.string(), why));
}

// Precondition of the helpers below, which cast width and height to unsigned types and read the
// rows unchecked. The file writers call it before they create the AtomicFile.
void requirePixels(const PixelView& pixels, const std::filesystem::path& path) {
    if (pixels.width <= 0 || pixels.height <= 0 || pixels.data == nullptr) {
        encoderFailure(path, Tr("pusty obraz"));
    }
}

// ---- JPEG -------------------------------------------------------------------------

// The system's reason when the stream failed (disk full), else the encoder's own text.
void describeFailure(std::FILE* out, int systemError, char* message, std::size_t size) {
    // Without both a failed stream and a saved error number the encoder's text in message stays as
    // it is. The number is passed in because errno may have changed since the failing write.
    if (std::ferror(out) && systemError != 0) {
        std::snprintf(message, size, "%s", SystemErrorText(systemError).c_str());
    }
}

// Kept free of C++ objects with destructors: libjpeg reports errors by longjmp.
bool jpegToStream(const PixelView& pixels, std::FILE* out, int quality, bool optimise,
                  char* message, bool fullChroma = false) {
    // message must hold JMSG_LENGTH_MAX characters; it is written only on failure. The result is
    // false on failure, and the caller throws once the libjpeg objects are gone.
    jpeg_compress_struct info;
    JpegEncoder::Errors errors;
    // Attached before jpeg_create_compress, which can itself report an error and keeps the handler
    // already set in info.
    errors.attach(info);
    // Comes back here with a nonzero value when libjpeg fails in a call below, so a single branch
    // cleans up for them.
    if (setjmp(errors.jump)) {
        std::strcpy(message, errors.message);
        describeFailure(out, errors.systemError, message, JMSG_LENGTH_MAX);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    JpegEncoder::configure(info, pixels.width, pixels.height, quality, optimise, fullChroma);
    jpeg_start_compress(&info, TRUE);
    // jpeg_write_scanlines advances next_scanline, which is what ends the loop. libjpeg only reads
    // the row, so the const_cast changes nothing in the picture.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.row(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Writes out what is still buffered and can fail too, so it has to run while the jump target
    // is still valid.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// ---- GIF --------------------------------------------------------------------------

thread_local int gifSystemError = 0;

// Output callback for giflib, which takes a count shorter than length as a failed write. giflib
// has no place for the system's reason, so errno is saved at once in gifSystemError, where
// gifToStream picks it up on the same thread.
int gifWrite(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::FILE*>(gif->UserData);
    const std::size_t written = std::fwrite(bytes, 1, static_cast<std::size_t>(length), out);
    if (written != static_cast<std::size_t>(length)) {
        gifSystemError = errno;
    }
    return static_cast<int>(written);
}

// indices holds one byte per pixel, rows from the top without padding, so row y starts at y ×
// width. Each index points into palette.
struct IndexedPicture {
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indices;
};

// The exact palette when the picture has at most 256 colours.
bool exactPalette(const PixelView& pixels, IndexedPicture& out) {
    // An empty result means the picture has no exact palette; out is then left untouched.
    std::optional<PalettePicture> exact = PalettePng::Exact(pixels);
    if (!exact) {
        return false;
    }
    // Colours are packed as 0xRRGGBB and the casts keep the low byte of each shift: 0xFF8000
    // becomes 255, 128, 0.
    for (std::uint32_t rgb : exact->palette) {
        out.palette.push_back({static_cast<GifByteType>(rgb >> 16),
                               static_cast<GifByteType>(rgb >> 8), static_cast<GifByteType>(rgb)});
    }
    out.indices = std::move(exact->indices);
    return true;
}

// Lossy way for pictures exactPalette refuses: libimagequant picks the colours and maps the pixels
// to them. Entries are appended to out.palette, which must be empty on entry for the indices to
// match.
void quantizedPalette(const PixelView& pixels, IndexedPicture& out,
                      const std::filesystem::path& path) {
    // Widened before multiplying: 50000 × 50000 is 2,500,000,000, more than a 32-bit int holds.
    const std::size_t count = static_cast<std::size_t>(pixels.width) * pixels.height;
    // The liq_image refers to these bytes rather than copying them, so they must stay unchanged
    // until liq_image_destroy.
    std::vector<std::uint8_t> rgba(count * 4);
    std::size_t k = 0;
    for (int y = 0; y < pixels.height; ++y) {
        const std::uint8_t* p = pixels.row(y);
        for (int x = 0; x < pixels.width; ++x, p += 4, k += 4) {
            // Swaps the stored blue, green, red order to the red, green, blue one libimagequant
            // takes. The fourth byte is replaced by 255, or the quantiser would treat it as
            // transparency.
            rgba[k] = p[2];
            rgba[k + 1] = p[1];
            rgba[k + 2] = p[0];
            rgba[k + 3] = 255;
        }
    }
    liq_attr* attr = liq_attr_create();
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), pixels.width, pixels.height, 0.0);
    liq_result* result = nullptr;
    if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
        // Freed by hand here because encoderFailure throws past the normal clean-up at the end.
        if (image) {
            liq_image_destroy(image);
        }
        liq_attr_destroy(attr);
        encoderFailure(path, Tr("nie udało się zmniejszyć liczby kolorów"));
    }
    out.indices.resize(count);
    // Remapping may still adjust the palette, so the palette is fetched after it; the other order
    // could give colours that do not fit the indices.
    liq_write_remapped_image(result, image, out.indices.data(), out.indices.size());
    const liq_palette* palette = liq_get_palette(result);
    for (unsigned i = 0; i < palette->count; ++i) {
        out.palette.push_back(
            {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
    }
    liq_result_destroy(result);
    liq_image_destroy(image);
    liq_attr_destroy(attr);
}

} // namespace

void PictureWriter::writeJpeg(const PixelView& pixels, const std::filesystem::path& path,
                              int quality) {
    requirePixels(pixels, path);
    AtomicFile file(path);
    char message[JMSG_LENGTH_MAX] = {};
    // Quality 0 or less becomes 1 and anything above 100 becomes 100. A failure throws before
    // commit.
    if (!jpegToStream(pixels, file.stream(), std::clamp(quality, 1, 100), false, message)) {
        encoderFailure(path, message);
    }
    file.commit();
}

void PictureWriter::writePng(const PixelView& pixels, const std::filesystem::path& path) {
    requirePixels(pixels, path);
    AtomicFile file(path);
    char message[200] = {};
    if (!PngSliceEncoder::Encode(pixels, file.stream(), message)) {
        encoderFailure(path, message);
    }
    file.commit();
}

namespace {

// Writes GIF, BMP and WebP files to a stream; each throws through encoderFailure.
void gifToStream(const PixelView& pixels, std::FILE* out, const std::filesystem::path& path) {
    IndexedPicture indexed;
    if (!exactPalette(pixels, indexed)) {
        // quantizedPalette appends its colours, so it starts from an empty picture.
        indexed = IndexedPicture{};
        quantizedPalette(pixels, indexed, path);
    }
    // GIF colour tables hold a power of two entries, at least two.
    int bits = 1;
    // Finds the smallest sufficient power of two: 5 colours give bits 3 and a table of 8, 1 colour
    // gives bits 1 and a table of 2, 256 colours give bits 8.
    while ((1 << bits) < static_cast<int>(indexed.palette.size())) {
        ++bits;
    }
    // Fills the unused entries with black at the end, so existing indices keep their colours.
    indexed.palette.resize(static_cast<std::size_t>(1) << bits, GifColorType{0, 0, 0});

    int error = 0;
    // Cleared for each picture, or an error left by an earlier one on this thread could be
    // reported for this one.
    gifSystemError = 0;
    GifFileType* gif = EGifOpen(out, gifWrite, &error);
    if (!gif) {
        encoderFailure(path, GifErrorString(error));
    }
    ColorMapObject* map =
        GifMakeMapObject(static_cast<int>(indexed.palette.size()), indexed.palette.data());
    // The chain stops at the first failure, a null map included. The image gets no colour table of
    // its own (nullptr) and uses the screen's.
    bool ok = map && EGifPutScreenDesc(gif, pixels.width, pixels.height, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, pixels.width, pixels.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < pixels.height; ++y) {
        ok = EGifPutLine(gif, indexed.indices.data() + static_cast<std::size_t>(y) * pixels.width,
                         pixels.width) == GIF_OK;
    }
    // Read before EGifCloseFile, which frees gif.
    const int lastError = gif->Error;
    // giflib made its own copy of the table for the screen, so this one is released whether
    // writing succeeded or not.
    GifFreeMapObject(map);
    // Closing also writes the end of the file, so it can fail after every row went well.
    if (EGifCloseFile(gif, &error) != GIF_OK) {
        ok = false;
    }
    if (!ok) {
        char message[200];
        // The first error, from writing, is preferred to the one from closing. describeFailure
        // then replaces the text if the stream itself failed.
        std::snprintf(message, sizeof message, "%s", GifErrorString(lastError ? lastError : error));
        describeFailure(out, gifSystemError, message, sizeof message);
        encoderFailure(path, message);
    }
}

void putBytes(std::FILE* out, const void* data, std::size_t size,
              const std::filesystem::path& path) {
    if (std::fwrite(data, 1, size, out) != size) {
        encoderFailure(path, SystemErrorText(errno));
    }
}

void bmpToStream(const PixelView& pixels, std::FILE* out, const std::filesystem::path& path) {
    // Depth 24 drops the fourth byte; any other depth is written as 32 bits per pixel.
    const int bytesPerPixel = pixels.depth == 24 ? 3 : 4;
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, and (15 + 3) with
    // the two low bits cleared gives 16. Rows of 4-byte pixels need no padding.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(pixels.width) * bytesPerPixel + 3) & ~static_cast<std::size_t>(3);
    const std::size_t imageBytes = rowBytes * static_cast<std::size_t>(pixels.height);
    const std::size_t fileBytes = 14 + 40 + imageBytes;
    // The header keeps the file size in 32 bits, so a larger file is refused before anything is
    // written.
    if (fileBytes > 0xFFFFFFFFu) {
        encoderFailure(path, Tr("obraz jest zbyt duży dla formatu BMP"));
    }
    std::vector<std::uint8_t> header(54, 0);
    // BMP numbers are little-endian, whatever the machine's order: put32 of 0x01020304 stores 04
    // 03 02 01.
    auto put16 = [&](std::size_t at, std::uint32_t v) {
        header[at] = static_cast<std::uint8_t>(v);
        header[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    auto put32 = [&](std::size_t at, std::uint32_t v) {
        put16(at, v & 0xFFFF);
        put16(at + 2, v >> 16);
    };
    header[0] = 'B';
    header[1] = 'M';
    put32(2, static_cast<std::uint32_t>(fileBytes));
    // Where the pixels start: right after the two headers, 14 + 40 bytes.
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(pixels.width));
    put32(22, static_cast<std::uint32_t>(pixels.height)); // positive: rows bottom-up
    put16(26, 1);
    put16(28, static_cast<std::uint32_t>(bytesPerPixel * 8));
    put32(30, 0); // BI_RGB
    put32(34, static_cast<std::uint32_t>(imageBytes));
    // The field counts pixels per metre: 72 / 0.0254 is about 2835.
    put32(38, 2835); // 72 dpi
    put32(42, 2835);

    putBytes(out, header.data(), header.size(), path);
    // Reused for each row. The padding bytes at its end are not written in the loop, so they stay
    // zero in the file.
    std::vector<std::uint8_t> line(rowBytes, 0);
    // Starts from the last row, as the positive height in the header promises.
    for (int y = pixels.height - 1; y >= 0; --y) {
        const std::uint8_t* src = pixels.row(y);
        if (bytesPerPixel == 4) {
            std::memcpy(line.data(), src, static_cast<std::size_t>(pixels.width) * 4);
        } else {
            std::uint8_t* dst = line.data();
            for (int x = 0; x < pixels.width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
            }
        }
        putBytes(out, line.data(), line.size(), path);
    }
}

// Returns the whole file as a string. A negative method keeps the one WebPConfigInit chose.
std::string webpToMemory(const PixelView& pixels, int quality, const std::filesystem::path& path,
                         int method = -1) {
    if (pixels.width > WEBP_MAX_DIMENSION || pixels.height > WEBP_MAX_DIMENSION) {
        encoderFailure(path, Tr("obraz jest zbyt duży dla formatu WebP (najwyżej 16383 × 16383)"));
    }
    WebPConfig config;
    WebPPicture picture;
    if (!WebPConfigInit(&config) || !WebPPictureInit(&picture)) {
        encoderFailure(path, Tr("niezgodna wersja biblioteki libwebp"));
    }
    // Unlike the JPEG quality, 0 is a valid value here and is kept.
    config.quality = static_cast<float>(std::clamp(quality, 0, 100));
    if (method >= 0) {
        config.method = method;
    }
    picture.width = pixels.width;
    picture.height = pixels.height;
    WebPMemoryWriter memory;
    WebPMemoryWriterInit(&memory);
    // WebPEncode hands its output to this writer, which collects it in memory; that block is ours
    // to clear on both the failing and the normal way out.
    picture.writer = WebPMemoryWrite;
    picture.custom_ptr = &memory;
    // The fourth byte is data, not alpha: the slice is opaque. Rows go in BGRX, as stored.
    const bool imported =
        WebPPictureImportBGRX(&picture, pixels.data, static_cast<int>(pixels.stride)) != 0;
    // A failed import skips encoding; error_code then tells why for either step.
    const bool encoded = imported && WebPEncode(&config, &picture) != 0;
    const int error = picture.error_code;
    WebPPictureFree(&picture);
    if (!encoded) {
        WebPMemoryWriterClear(&memory);
        encoderFailure(path, error == VP8_ENC_ERROR_OUT_OF_MEMORY
                                 ? std::string(Tr("za mało pamięci"))
                                 : Format(Tr("błąd kodera WebP (%1)"), static_cast<int>(error)));
    }
    std::string bytes(reinterpret_cast<const char*>(memory.mem), memory.size);
    WebPMemoryWriterClear(&memory);
    return bytes;
}

// Frees what libavif allocated for one encode.
struct AvifEncode {
    // encoderFailure throws from several places in avifToMemory, so the release is left to the
    // destructor. Pointers are null until created and are checked for that.
    avifImage* image = nullptr;
    avifEncoder* encoder = nullptr;
    avifRWData output = AVIF_DATA_EMPTY;
    ~AvifEncode() {
        avifRWDataFree(&output);
        if (encoder) {
            avifEncoderDestroy(encoder);
        }
        if (image) {
            avifImageDestroy(image);
        }
    }
};

std::string avifToMemory(const PixelView& pixels, int quality, const std::filesystem::path& path) {
    if (pixels.width > PictureWriter::AvifMaxDimension ||
        pixels.height > PictureWriter::AvifMaxDimension) {
        encoderFailure(path, "obraz jest zbyt duży dla formatu AVIF (najwyżej 65536 × 65536)");
    }
    AvifEncode job;
    job.image =
        avifImageCreate(static_cast<std::uint32_t>(pixels.width),
                        static_cast<std::uint32_t>(pixels.height), 8, AVIF_PIXEL_FORMAT_YUV420);
    job.encoder = avifEncoderCreate();
    if (!job.image || !job.encoder) {
        encoderFailure(path, "za mało pamięci");
    }
    // Full-range BT.601, as JPEG stores its colours, marked as sRGB for browsers.
    job.image->yuvRange = AVIF_RANGE_FULL;
    job.image->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_BT601;
    job.image->colorPrimaries = AVIF_COLOR_PRIMARIES_BT709;
    job.image->transferCharacteristics = AVIF_TRANSFER_CHARACTERISTICS_SRGB;
    avifRGBImage rgb;
    // Takes size and depth from job.image and sets its own pixel format, so it has to come before
    // the assignments below.
    avifRGBImageSetDefaults(&rgb, job.image);
    // The fourth byte is data, not alpha: the slice is opaque. Rows go in BGRX, as stored.
    rgb.format = AVIF_RGB_FORMAT_BGRA;
    rgb.depth = 8;
    rgb.ignoreAlpha = AVIF_TRUE;
    // The conversion only reads these pixels; rgb borrows them and owns nothing.
    rgb.pixels = const_cast<std::uint8_t*>(pixels.data);
    rgb.rowBytes = static_cast<std::uint32_t>(pixels.stride);
    const avifResult converted = avifImageRGBToYUV(job.image, &rgb);
    if (converted != AVIF_RESULT_OK) {
        encoderFailure(path, converted == AVIF_RESULT_OUT_OF_MEMORY
                                 ? "za mało pamięci"
                                 : avifResultToString(converted));
    }
    job.encoder->codecChoice = AVIF_CODEC_CHOICE_AOM;
    job.encoder->maxThreads = 1;
    job.encoder->speed = PictureWriter::AvifSpeed;
    // Quality 100 is quantiser 0, quality 0 quantiser 63, as later libavif scales it.
    const int quantizer =
        ((100 - std::clamp(quality, 0, 100)) * AVIF_QUANTIZER_WORST_QUALITY + 50) / 100;
    // Equal bounds pin the quantiser to one value. Adding 50 before dividing rounds to the
    // nearest: quality 80 gives (20 × 63 + 50) / 100 = 13, where the exact value is 12.6.
    job.encoder->minQuantizer = quantizer;
    job.encoder->maxQuantizer = quantizer;
    // The flag marks a still picture, not a frame of a sequence. Output appears in job.output only
    // after avifEncoderFinish.
    avifResult result = avifEncoderAddImage(job.encoder, job.image, 1, AVIF_ADD_IMAGE_FLAG_SINGLE);
    if (result == AVIF_RESULT_OK) {
        result = avifEncoderFinish(job.encoder, &job.output);
    }
    if (result != AVIF_RESULT_OK) {
        encoderFailure(path,
                       result == AVIF_RESULT_NO_CODEC_AVAILABLE ? "brak kodera AV1 (libaom)"
                       : result == AVIF_RESULT_OUT_OF_MEMORY
                           ? "za mało pamięci"
                           : std::string("błąd kodera AVIF (") + avifResultToString(result) + ")");
    }
    // The copy is made before job is destroyed, which frees job.output.
    return std::string(reinterpret_cast<const char*>(job.output.data), job.output.size);
}

std::string palettePngToMemory(const PixelView& pixels, const std::filesystem::path& path) {
    try {
        // Reduce and Encode are not given the path, so their errors are thrown again with the
        // file's name in front.
        return PalettePng::Encode(PalettePng::Reduce(pixels));
    } catch (const TavelinError& e) {
        encoderFailure(path, e.what());
    }
}

// The bytes written to a stream of this kind are counted and dropped.
ssize_t countBytes(void* cookie, const char*, std::size_t size) {
    *static_cast<std::uint64_t*>(cookie) += size;
    // Reports the full size as written, so the encoder goes on as with a real file.
    return static_cast<ssize_t>(size);
}

// A stream that keeps up to a limit of bytes and fails past it.
struct LimitedBytes {
    std::string bytes;
    std::uint64_t limit = 0;
};

ssize_t keepBytes(void* cookie, const char* data, std::size_t size) {
    auto* kept = static_cast<LimitedBytes*>(cookie);
    // Output of exactly limit bytes still fits; a piece that would pass it is not kept even in
    // part.
    if (kept->bytes.size() + size > kept->limit) {
        return -1;
    }
    kept->bytes.append(data, size);
    return static_cast<ssize_t>(size);
}

// A stream over memory that the string takes when closed.
class MemoryStream {
public:
    // open_memstream keeps the addresses of buffer_ and size_ and updates them on flush and close,
    // so the object must not move; copying is therefore deleted below.
    MemoryStream() : stream_(::open_memstream(&buffer_, &size_)) {
        if (!stream_) {
            throw TavelinError(Tr("Brak pamięci na plik obrazu."));
        }
    }
    ~MemoryStream() {
        if (stream_) {
            std::fclose(stream_);
        }
        // open_memstream allocates the buffer with malloc and leaves it to the caller, also after
        // the stream is closed.
        std::free(buffer_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    std::FILE* stream() { return stream_; }
    std::string take() {
        // Closing flushes the rest and settles buffer_ and size_, so it comes before they are
        // read. Call it once: the stream is gone afterwards, and the null pointer keeps the
        // destructor from closing it again.
        std::fclose(stream_);
        stream_ = nullptr;
        return std::string(buffer_, size_);
    }

private:
    // Declared before stream_ so that their initial values are set first; initialised later, they
    // would wipe what open_memstream stored.
    char* buffer_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_ = nullptr;
};

} // namespace

void PictureWriter::writeGif(const PixelView& pixels, const std::filesystem::path& path) {
    requirePixels(pixels, path);
    AtomicFile file(path);
    // Throws on failure, so commit is reached only with a complete picture.
    gifToStream(pixels, file.stream(), path);
    file.commit();
}

void PictureWriter::writeBmp(const PixelView& pixels, const std::filesystem::path& path) {
    requirePixels(pixels, path);
    AtomicFile file(path);
    bmpToStream(pixels, file.stream(), path);
    file.commit();
}

void PictureWriter::writeWebP(const PixelView& pixels, const std::filesystem::path& path,
                              int quality) {
    requirePixels(pixels, path);
    // The picture is encoded before writeAll is called, so an encoding failure never gets as far
    // as the file.
    AtomicFile::writeAll(path, webpToMemory(pixels, quality, path));
}

void PictureWriter::writeAvif(const PixelView& pixels, const std::filesystem::path& path,
                              int quality) {
    requirePixels(pixels, path);
    AtomicFile::writeAll(path, avifToMemory(pixels, quality, path));
}

void PictureWriter::writePalettePng(const PixelView& pixels, const std::filesystem::path& path) {
    requirePixels(pixels, path);
    AtomicFile::writeAll(path, palettePngToMemory(pixels, path));
}

// AVIF takes jpegQuality, as it does in encodedSize; webpQuality matters for WebP alone.
void PictureWriter::write(const PixelView& pixels, const std::filesystem::path& path,
                          PictureFormat format, int jpegQuality, int webpQuality) {
    switch (format) {
    case PictureFormat::Jpeg:
        writeJpeg(pixels, path, jpegQuality);
        return;
    case PictureFormat::Png:
        writePng(pixels, path);
        return;
    case PictureFormat::Gif:
        writeGif(pixels, path);
        return;
    case PictureFormat::Bmp:
        writeBmp(pixels, path);
        return;
    case PictureFormat::WebP:
        writeWebP(pixels, path, webpQuality);
        return;
    case PictureFormat::PalettePng:
        writePalettePng(pixels, path);
        return;
    case PictureFormat::Avif:
        writeAvif(pixels, path, jpegQuality);
        return;
    }
    // Reached only by a value outside the enum; encodedSize treats such a value as BMP too.
    writeBmp(pixels, path);
}

// Runs the real encoder with the same settings as write and returns the number of bytes, so it
// costs about as much as saving. The path serves only as a name in error messages.
std::uint64_t PictureWriter::encodedSize(const PixelView& pixels, PictureFormat format,
                                         int jpegQuality, int webpQuality) {
    const std::filesystem::path path(Tr("(próba)"));
    requirePixels(pixels, path);
    // These three formats come as a string in memory, so their size is known without a stream.
    if (format == PictureFormat::WebP) {
        return webpToMemory(pixels, webpQuality, path).size();
    }
    if (format == PictureFormat::PalettePng) {
        return palettePngToMemory(pixels, path).size();
    }
    if (format == PictureFormat::Avif) {
        return avifToMemory(pixels, jpegQuality, path).size();
    }
    // The stream holds the address of count, which must live until the stream is closed.
    std::uint64_t count = 0;
    std::FILE* out =
        ::fopencookie(&count, "w", cookie_io_functions_t{nullptr, countBytes, nullptr, nullptr});
    if (!out) {
        throw TavelinError(Tr("Brak pamięci na próbę zapisu."));
    }
    bool ok = true;
    char message[JMSG_LENGTH_MAX] = {};
    try {
        switch (format) {
        case PictureFormat::Jpeg:
            ok = jpegToStream(pixels, out, std::clamp(jpegQuality, 1, 100), false, message);
            break;
        case PictureFormat::Png:
            ok = PngSliceEncoder::Encode(pixels, out, message);
            break;
        case PictureFormat::Gif:
            gifToStream(pixels, out, path);
            break;
        // BMP, since WebP, reduced PNG and AVIF have returned above.
        default:
            bmpToStream(pixels, out, path);
            break;
        }
    } catch (...) {
        // GIF and BMP helpers throw, and nothing else would close the stream.
        std::fclose(out);
        throw;
    }
    // Closing flushes buffered bytes through countBytes; read earlier, count could be too small.
    std::fclose(out);
    if (!ok) {
        encoderFailure(path, message);
    }
    return count;
}

// Passes true for optimise, where writeJpeg and encodedSize pass false, so the length may differ
// from what encodedSize gives for the same quality.
std::string PictureWriter::encodeJpeg(const PixelView& pixels, int quality, bool fullChroma) {
    const std::filesystem::path path(Tr("(próba)"));
    requirePixels(pixels, path);
    MemoryStream memory;
    char message[JMSG_LENGTH_MAX] = {};
    if (!jpegToStream(pixels, memory.stream(), std::clamp(quality, 1, 100), true, message,
                      fullChroma)) {
        encoderFailure(path, message);
    }
    return memory.take();
}

// An empty string means that the encoding failed or the stream could not be closed cleanly; the
// reason is not passed on. An empty picture or a stream that cannot be opened still throws.
std::string PictureWriter::encodePng(const PixelView& pixels, std::uint64_t limit) {
    const std::filesystem::path path(Tr("(próba)"));
    requirePixels(pixels, path);
    LimitedBytes kept;
    kept.limit = limit;
    std::FILE* out =
        ::fopencookie(&kept, "w", cookie_io_functions_t{nullptr, keepBytes, nullptr, nullptr});
    if (!out) {
        throw TavelinError(Tr("Brak pamięci na próbę zapisu."));
    }
    char message[200] = {};
    const bool ok = PngSliceEncoder::Encode(pixels, out, message);
    // The last buffered bytes reach keepBytes only here, so the limit may be passed as late as
    // this; kept.bytes is taken after it.
    const bool flushed = std::fclose(out) == 0;
    return ok && flushed ? std::move(kept.bytes) : std::string();
}

// A negative method leaves libwebp's default; quality is clamped to 0–100 in webpToMemory.
std::string PictureWriter::encodeWebP(const PixelView& pixels, int quality, int method) {
    const std::filesystem::path path(Tr("(próba)"));
    requirePixels(pixels, path);
    return webpToMemory(pixels, quality, path, method);
}

} // namespace tavelin

namespace tavelin {

// Goes through the same avifToMemory as writeAvif, with its size limit and its clamping of quality
// to 0–100.
std::string PictureWriter::encodeAvif(const PixelView& pixels, int quality) {
    const std::filesystem::path path("(próba)");
    requirePixels(pixels, path);
    return avifToMemory(pixels, quality, path);
}

} // namespace tavelin
