/*
 * Writes a picture as an 8-bit RGB PNG to an open stream. Encode writes the signature and header,
 * lets RowFilter turn the pixels into filtered rows, compresses these into IDAT chunks and ends
 * with IEND. encodeWhole filters the entire picture into memory for libdeflate, using buffers each
 * thread keeps; encodeStream feeds zlib one row at a time and is taken on request or when the
 * filtered data would exceed WholeBufferLimit. Failure is returned as false with a text in
 * message, and whatever was already written stays in the stream.
 */
#include "picture/PngSliceEncoder.h"
#include "i18n/Translate.h"
#include "util/SystemErrorText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <libdeflate.h>
#include <zlib.h>

namespace tavelin {

namespace {

// Bytes per pixel in the file, and so also the distance from a byte to its left neighbour in the
// filters.
constexpr int Channels = 3;
// IDAT chunks of a streamed slice are at most this long.
constexpr std::size_t StreamChunk = 1 << 20;

// PNG stores integers with the highest byte first: 600 becomes 0, 0, 2, 88.
void put32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// Writes one chunk: length, type, data and the CRC of type and data.
bool writeChunk(std::FILE* out, const char* type, const std::uint8_t* data, std::size_t size) {
    std::uint8_t head[8];
    put32(head, static_cast<std::uint32_t>(size));
    std::memcpy(head + 4, type, 4);
    std::uint32_t crc = libdeflate_crc32(0, head + 4, 4);
    // IEND has no data and passes a null pointer, so neither the checksum nor the write below may
    // touch data when size is 0.
    if (size > 0) {
        crc = libdeflate_crc32(crc, data, size);
    }
    std::uint8_t tail[4];
    put32(tail, crc);
    return std::fwrite(head, 1, 8, out) == 8 &&
           (size == 0 || std::fwrite(data, 1, size, out) == size) &&
           std::fwrite(tail, 1, 4, out) == 4;
}

bool writeHeader(std::FILE* out, const PixelView& pixels) {
    static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::uint8_t header[13];
    put32(header, static_cast<std::uint32_t>(pixels.width));
    put32(header + 4, static_cast<std::uint32_t>(pixels.height));
    header[8] = 8;  // bits per channel
    header[9] = 2;  // RGB
    header[10] = 0; // deflate
    header[11] = 0; // the five row filters
    header[12] = 0; // not interlaced
    return std::fwrite(signature, 1, 8, out) == 8 && writeChunk(out, "IHDR", header, 13);
}

// Blue, green, red and a fourth byte that is not written, to red, green, blue.
void toRgb(const std::uint8_t* in, std::uint8_t* out, int width) {
    for (int x = 0; x < width; ++x, in += 4, out += 3) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
    }
}

// The sum of the filtered bytes' absolute values as signed bytes: the smaller, the
// better the row usually compresses.
unsigned cost(const std::uint8_t* bytes, std::size_t size) {
    unsigned sum = 0;
    for (std::size_t i = 0; i < size; ++i) {
        // Read as signed, 255 is -1 and costs 1, while 128 is -128 and costs 128: small
        // differences in either direction count as cheap.
        const int v = static_cast<std::int8_t>(bytes[i]);
        sum += static_cast<unsigned>(v < 0 ? -v : v);
    }
    return sum;
}

// Predicts a byte from left (a), above (b) and upper left (c) by taking whichever is nearest to a
// + b - c. For 10, 20 and 12 the estimate is 18, the distances are 8, 2 and 6, and 20 is returned.
// Ties must go to a, then b, then c, because a PNG decoder repeats the same choice.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Filters one row of size bytes; prior is the row above (zeros above the first).
void applyFilter(PngSliceEncoder::Filter filter, const std::uint8_t* row, const std::uint8_t* prior,
                 std::uint8_t* out, std::size_t size) {
    using Filter = PngSliceEncoder::Filter;
    switch (filter) {
    case Filter::None:
    case Filter::Adaptive:
        std::memcpy(out, row, size);
        return;
    case Filter::Sub:
        // The first pixel has no left neighbour. PNG counts it as zero, so the bytes are stored
        // unchanged.
        std::memcpy(out, row, Channels);
        for (std::size_t i = Channels; i < size; ++i) {
            // The difference wraps modulo 256 and the decoder's addition wraps back: 3 - 250 is
            // stored as 9, and 9 + 250 gives 3 again.
            out[i] = static_cast<std::uint8_t>(row[i] - row[i - Channels]);
        }
        return;
    case Filter::Up:
        for (std::size_t i = 0; i < size; ++i) {
            out[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
        }
        return;
    case Filter::Average:
        for (std::size_t i = 0; i < Channels; ++i) {
            out[i] = static_cast<std::uint8_t>(row[i] - (prior[i] >> 1));
        }
        for (std::size_t i = Channels; i < size; ++i) {
            // The sum is formed as int, so its carry is kept: 200 and 101 give 150.
            out[i] = static_cast<std::uint8_t>(row[i] - ((row[i - Channels] + prior[i]) >> 1));
        }
        return;
    case Filter::Paeth:
        // With left and upper left taken as zero, the Paeth prediction is always the byte above,
        // so the first pixel needs no call to paeth.
        for (std::size_t i = 0; i < Channels; ++i) {
            out[i] = static_cast<std::uint8_t>(row[i] - prior[i]);
        }
        for (std::size_t i = Channels; i < size; ++i) {
            out[i] = static_cast<std::uint8_t>(
                row[i] - paeth(row[i - Channels], prior[i], prior[i - Channels]));
        }
        return;
    }
}

// Makes the filtered rows, one at a time, each led by its filter's number.
class RowFilter {
public:
    RowFilter(const PixelView& pixels, PngSliceEncoder::Filter filter)
        : pixels_(pixels), filter_(filter), size_(static_cast<std::size_t>(pixels.width) * 3),
          row_(size_), prior_(size_, 0) {
        // Only the adaptive choice needs a buffer per filter; with a fixed filter the row is
        // filtered straight into the output.
        if (filter_ == PngSliceEncoder::Filter::Adaptive) {
            for (auto& c : candidates_) {
                c.resize(size_);
            }
        }
    }

    // One byte more than the pixels, for the filter number in front. A row 600 pixels wide takes
    // 1801 bytes.
    std::size_t rowBytes() const { return size_ + 1; }

    // Writes row y's filter number and filtered bytes to out; rows go in order.
    void next(int y, std::uint8_t* out) {
        toRgb(pixels_.row(y), row_.data(), pixels_.width);
        using Filter = PngSliceEncoder::Filter;
        if (filter_ != Filter::Adaptive) {
            // The enum value goes into the file as it is, so None to Paeth must keep PNG's filter
            // numbers 0 to 4. The loop below relies on the same numbering when it casts f back.
            out[0] = static_cast<std::uint8_t>(filter_);
            applyFilter(filter_, row_.data(), prior_.data(), out + 1, size_);
        } else {
            // None and Up tell little apart from Sub and Paeth on the first row; every
            // filter is tried on every row all the same, which keeps the rule simple.
            int best = 0;
            // Starts at the largest unsigned value so that the first filter is taken. The strict
            // comparison below then keeps the lower number when two filters cost the same.
            unsigned bestCost = ~0u;
            for (int f = 0; f < 5; ++f) {
                applyFilter(static_cast<Filter>(f), row_.data(), prior_.data(),
                            candidates_[static_cast<std::size_t>(f)].data(), size_);
                const unsigned c = cost(candidates_[static_cast<std::size_t>(f)].data(), size_);
                if (c < bestCost) {
                    bestCost = c;
                    best = f;
                }
            }
            out[0] = static_cast<std::uint8_t>(best);
            std::memcpy(out + 1, candidates_[static_cast<std::size_t>(best)].data(), size_);
        }
        // The unfiltered row becomes the next call's prior, since PNG predicts from original bytes
        // and not from filtered ones. Skipping or repeating a row would therefore filter against
        // the wrong neighbour.
        row_.swap(prior_);
    }

private:
    // Held by reference, so the view must outlive the filter.
    const PixelView& pixels_;
    PngSliceEncoder::Filter filter_;
    std::size_t size_;
    std::vector<std::uint8_t> row_;
    // Starts as zeros, which is what PNG prescribes for the row above the first.
    std::vector<std::uint8_t> prior_;
    std::array<std::vector<std::uint8_t>, 5> candidates_;
};

// message must have room for 200 bytes; a longer text is cut to 199 characters and the terminator.
void describe(char* message, const char* text) {
    std::snprintf(message, 200, "%s", text);
}

// Returns false so that callers can chain it after a failed write with ||. When errno was not set,
// a general input/output error is reported.
bool writeFailed(char* message) {
    describe(message, SystemErrorText(errno ? errno : EIO).c_str());
    return false;
}

// What one thread keeps from slice to slice: libdeflate's compressors and the two
// buffers, so that neither is allocated and faulted in afresh for every slice. Buffers
// grown past KeptBytes by a big slice are let go after it.
struct WholeBufferScratch {
    static constexpr std::size_t KeptBytes = std::size_t{16} << 20;
    // Indexed by compression level and filled on first use. encodeWhole clamps to 1..12, so it
    // leaves slot 0 empty.
    std::array<libdeflate_compressor*, 13> compressors{};
    std::unique_ptr<std::uint8_t[]> filtered;
    std::size_t filteredSize = 0;
    std::unique_ptr<std::uint8_t[]> packed;
    std::size_t packedSize = 0;

    // Runs when the thread ends. The buffers free themselves, but the compressors are plain
    // pointers from libdeflate.
    ~WholeBufferScratch() {
        for (libdeflate_compressor* c : compressors) {
            if (c) {
                libdeflate_free_compressor(c);
            }
        }
    }
    libdeflate_compressor* compressor(int level) {
        libdeflate_compressor*& c = compressors[static_cast<std::size_t>(level)];
        if (!c) {
            // A failed allocation leaves the slot null, so the next slice tries again.
            c = libdeflate_alloc_compressor(level);
        }
        return c;
    }
    // A buffer of at least size bytes, its contents left as they are.
    static std::uint8_t* reserve(std::unique_ptr<std::uint8_t[]>& buffer, std::size_t& held,
                                 std::size_t size) {
        if (held < size) {
            // The old buffer goes first, so both are never held together. held drops to 0 with it
            // and rises again only on success, which keeps size and pointer in step when the
            // allocation fails and null is returned.
            buffer.reset();
            held = 0;
            buffer.reset(new (std::nothrow) std::uint8_t[size]);
            if (buffer) {
                held = size;
            }
        }
        return buffer.get();
    }
    // A slice of 2000 × 3000 filters to 18,003,000 bytes, above the 16,777,216 kept, so its buffer
    // is released; one of 1000 × 1000 needs 3,001,000 and stays for the next slice.
    void trim() {
        if (filteredSize > KeptBytes) {
            filtered.reset();
            filteredSize = 0;
        }
        if (packedSize > KeptBytes) {
            packed.reset();
            packedSize = 0;
        }
    }
};

bool encodeWhole(const PixelView& pixels, std::FILE* out, char* message, RowFilter& rows,
                 int level) {
    // One set per thread, because a libdeflate compressor must not be used by two threads at once.
    thread_local WholeBufferScratch scratch;
    // Trims on every way out, the early returns included.
    struct Trim {
        WholeBufferScratch& scratch;
        ~Trim() { scratch.trim(); }
    } trim{scratch};
    const std::size_t rowBytes = rows.rowBytes();
    const std::size_t size = rowBytes * static_cast<std::size_t>(pixels.height);
    std::uint8_t* filtered =
        WholeBufferScratch::reserve(scratch.filtered, scratch.filteredSize, size);
    // libdeflate's levels reach 12, while encodeStream stops at zlib's 9, so the same requested
    // level can mean different effort on the two paths.
    libdeflate_compressor* compressor = scratch.compressor(std::clamp(level, 1, 12));
    if (!filtered || !compressor) {
        describe(message, Tr("brak pamięci"));
        return false;
    }
    for (int y = 0; y < pixels.height; ++y) {
        // Rows lie back to back, each led by its filter number, which is the layout PNG expects
        // inside the compressed data.
        rows.next(y, filtered + rowBytes * static_cast<std::size_t>(y));
    }
    // The worst-case size for this input. libdeflate returns 0 when the output does not fit, so a
    // smaller buffer could turn picture data that compresses badly into an error.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor, size);
    std::uint8_t* packed = WholeBufferScratch::reserve(scratch.packed, scratch.packedSize, bound);
    if (!packed) {
        describe(message, Tr("brak pamięci"));
        return false;
    }
    const std::size_t packedSize =
        libdeflate_zlib_compress(compressor, filtered, size, packed, bound);
    if (packedSize == 0) {
        describe(message, Tr("błąd kompresji"));
        return false;
    }
    return writeChunk(out, "IDAT", packed, packedSize) || writeFailed(message);
}

bool encodeStream(const PixelView& pixels, std::FILE* out, char* message, RowFilter& rows,
                  int level) {
    z_stream stream{};
    // Filtered rows are mostly small numbers: Z_FILTERED favours Huffman coding over
    // short matches for them, as libpng does.
    if (deflateInit2(&stream, std::clamp(level, 1, 9), Z_DEFLATED, 15, 8, Z_FILTERED) != Z_OK) {
        describe(message, Tr("brak pamięci"));
        return false;
    }
    std::vector<std::uint8_t> row(rows.rowBytes());
    std::vector<std::uint8_t> chunk(StreamChunk);
    stream.next_out = chunk.data();
    stream.avail_out = static_cast<uInt>(chunk.size());
    bool ok = true;
    // Runs once more than there are rows: the extra turn at y == height adds no input and only
    // asks deflate to finish.
    for (int y = 0; ok && y <= pixels.height; ++y) {
        const bool last = y == pixels.height;
        if (!last) {
            rows.next(y, row.data());
            stream.next_in = row.data();
            stream.avail_in = static_cast<uInt>(row.size());
        }
        int status = Z_OK;
        do {
            // Called repeatedly, since one row may fill the chunk more than once, and finishing
            // may need several chunks. Rows go in with Z_NO_FLUSH, so zlib may hold their output
            // back until later calls.
            status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_ERROR) {
                describe(message, Tr("błąd kompresji"));
                ok = false;
                break;
            }
            // Output is gathered across rows and written only when the chunk is full or the stream
            // has ended. The test of used avoids an empty IDAT if nothing is left at the end.
            if (stream.avail_out == 0 || (last && status == Z_STREAM_END)) {
                const std::size_t used = chunk.size() - stream.avail_out;
                if (used > 0 && !writeChunk(out, "IDAT", chunk.data(), used)) {
                    ok = writeFailed(message);
                    break;
                }
                stream.next_out = chunk.data();
                stream.avail_out = static_cast<uInt>(chunk.size());
            }
        } while (last ? status != Z_STREAM_END : stream.avail_in > 0);
    }
    // The error paths above only leave the loops, so they release zlib's state here too.
    deflateEnd(&stream);
    return ok;
}

} // namespace

// Spends more effort on small pictures: 256 × 256 is exactly 65,536 pixels and gets level 6, 257 ×
// 256 gets level 2. The width is widened before the multiplication so that large sides do not
// overflow int.
int PngSliceEncoder::ChooseLevel(int width, int height) {
    const auto pixels = static_cast<long long>(width) * height;
    return pixels <= 64 * 1024 ? 6 : 2;
}

bool PngSliceEncoder::Encode(const PixelView& pixels, std::FILE* out, char* message) {
    return Encode(pixels, out, message, Options{});
}

bool PngSliceEncoder::Encode(const PixelView& pixels, std::FILE* out, char* message,
                             const Options& options) {
    if (!writeHeader(out, pixels)) {
        return writeFailed(message);
    }
    RowFilter rows(pixels, options.filter);
    // Counted in 64 bits and with the filter bytes included, as this is the amount encodeWhole
    // would hold in memory.
    const auto filteredBytes =
        static_cast<std::uint64_t>(rows.rowBytes()) * static_cast<std::uint64_t>(pixels.height);
    const bool stream = options.streaming || filteredBytes > WholeBufferLimit;
    // A level of 0 or below means automatic. StreamLevel then applies to streaming, and the size
    // of the picture decides otherwise.
    const int level = options.level > 0 ? options.level
                      : stream          ? StreamLevel
                                        : ChooseLevel(pixels.width, pixels.height);
    const bool ok = stream ? encodeStream(pixels, out, message, rows, level)
                           : encodeWhole(pixels, out, message, rows, level);
    if (!ok) {
        return false;
    }
    // IEND is written only after all the image data succeeded, so an encoding that failed earlier
    // has no end chunk.
    return writeChunk(out, "IEND", nullptr, 0) || writeFailed(message);
}

} // namespace tavelin
