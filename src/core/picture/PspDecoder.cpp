#include "picture/PspDecoder.h"

#include "i18n/Translate.h"
#include "picture/LittleEndian.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

namespace tavelin {

namespace {

using LE = LittleEndian;

enum : std::uint16_t {
    imageAttributesBlock = 0,
    paletteBlock = 2,
    layerBankBlock = 3,
    layerBlock = 4,
    channelBlock = 5,
};

enum : std::uint16_t { noCompression = 0, runLength = 1, deflate = 2 };

// File format 3 (the program's version 5) puts an extra length in block headers.
constexpr std::uint16_t formatOfVersion5 = 3;

struct Block {
    std::uint16_t id = 0;
    std::size_t begin = 0;   // first byte after the header
    std::size_t end = 0;     // one past the block
    std::size_t initial = 0; // format 3: length of the block's first chunk
};

class Reader {
public:
    Reader(const DecodeContext& input, std::uint16_t major) : input_(input), major_(major) {}

    const std::uint8_t* at(std::size_t position, std::size_t bytes) const {
        if (position > input_.size() || bytes > input_.size() - position) {
            input_.damaged();
        }
        return input_.data() + position;
    }

    // The block whose header starts at position, or false at the end of the data.
    bool block(std::size_t position, std::size_t limit, Block& out) const {
        const std::size_t headerBytes = major_ <= formatOfVersion5 ? 14 : 10;
        if (position >= limit || limit - position < headerBytes) {
            return false;
        }
        const std::uint8_t* h = at(position, headerBytes);
        if (std::memcmp(h, "~BK\0", 4) != 0) {
            input_.damaged();
        }
        out.id = LE::u16(h + 4);
        out.initial = major_ <= formatOfVersion5 ? LE::u32(h + 6) : 0;
        const std::uint32_t length = LE::u32(h + headerBytes - 4);
        out.begin = position + headerBytes;
        if (length > limit - out.begin) {
            input_.damaged();
        }
        out.end = out.begin + length;
        return true;
    }

private:
    const DecodeContext& input_;
    std::uint16_t major_;
};

struct Picture {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint16_t compression = 0;
    std::uint16_t depth = 0;
    bool grey = false;
    std::array<std::uint32_t, 256> palette{};
};

struct Rect {
    std::int64_t left = 0, top = 0, right = 0, bottom = 0;
    std::int64_t width() const { return right - left; }
    std::int64_t height() const { return bottom - top; }
};

Rect rectAt(const std::uint8_t* p) {
    return {LE::i32(p), LE::i32(p + 4), LE::i32(p + 8), LE::i32(p + 12)};
}

// The rows of one channel, produced in order from raw, run-length or deflate data. Runs
// and the deflate stream continue across rows.
class ChannelRows {
public:
    ChannelRows(const std::uint8_t* data, std::size_t size, std::uint16_t compression)
        : data_(data), size_(size), compression_(compression) {
        if (compression_ == deflate) {
            ok_ = inflateInit(&stream_) == Z_OK;
            started_ = ok_;
            stream_.next_in = const_cast<Bytef*>(data_);
            stream_.avail_in = static_cast<uInt>(std::min<std::size_t>(size_, 0xFFFFFFFFu));
        }
    }
    ~ChannelRows() {
        if (started_) {
            inflateEnd(&stream_);
        }
    }
    ChannelRows(const ChannelRows&) = delete;
    ChannelRows& operator=(const ChannelRows&) = delete;

    // Fills out with the next bytes; false when the data ends first or is damaged.
    bool next(std::uint8_t* out, std::size_t bytes) {
        if (!ok_) {
            return false;
        }
        if (compression_ == noCompression) {
            ok_ = size_ - used_ >= bytes;
            if (ok_) {
                std::memcpy(out, data_ + used_, bytes);
                used_ += bytes;
            }
        } else if (compression_ == runLength) {
            ok_ = unpackRuns(out, bytes);
        } else {
            stream_.next_out = out;
            stream_.avail_out = static_cast<uInt>(bytes);
            const int result = inflate(&stream_, Z_SYNC_FLUSH);
            ok_ = stream_.avail_out == 0 &&
                  (result == Z_STREAM_END || result == Z_OK || result == Z_BUF_ERROR);
        }
        return ok_;
    }

private:
    // A count above 128 repeats the next byte (count - 128) times, any other count
    // copies that many bytes.
    bool unpackRuns(std::uint8_t* out, std::size_t bytes) {
        std::size_t o = 0;
        while (o < bytes) {
            if (pending_ == 0) {
                if (used_ >= size_) {
                    return false;
                }
                const unsigned count = data_[used_++];
                repeat_ = count > 128;
                pending_ = repeat_ ? count - 128 : count;
                if (repeat_) {
                    if (used_ >= size_) {
                        return false;
                    }
                    value_ = data_[used_++];
                } else if (size_ - used_ < pending_) {
                    return false;
                }
                continue;
            }
            const std::size_t n = std::min(pending_, bytes - o);
            if (repeat_) {
                std::memset(out + o, value_, n);
            } else {
                std::memcpy(out + o, data_ + used_, n);
                used_ += n;
            }
            o += n;
            pending_ -= n;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::uint16_t compression_;
    std::size_t used_ = 0;
    bool ok_ = true;
    // Run-length state.
    std::size_t pending_ = 0;
    bool repeat_ = false;
    std::uint8_t value_ = 0;
    // Deflate state.
    z_stream stream_{};
    bool started_ = false;
};

// The part of a layer that lies inside the picture, in layer coordinates.
struct Inside {
    std::int64_t left = 0, top = 0, width = 0, height = 0;
};

// One channel of a layer, decompressed, keeping only the visible rows and columns. Rows
// are width bytes, or padded to four when the declared size says so. Every byte produced
// counts against the file's budget, and the rows below the visible part are never
// produced.
std::vector<std::uint8_t> channelData(const DecodeContext& input, const Picture& picture,
                                      const std::uint8_t* data, std::size_t compressed,
                                      std::size_t uncompressed, std::int64_t width,
                                      std::int64_t height, const Inside& inside,
                                      std::uint64_t& budget) {
    const std::size_t plain = static_cast<std::size_t>(width);
    const std::size_t padded = (plain + 3) & ~std::size_t{3};
    const std::size_t rowBytes =
        uncompressed == padded * static_cast<std::size_t>(height) ? padded : plain;
    const std::uint64_t produced = static_cast<std::uint64_t>(rowBytes) *
                                   static_cast<std::uint64_t>(inside.top + inside.height);
    if (produced > budget) {
        input.damaged(); // far more data than the picture can show
    }
    budget -= produced;

    const auto keptWidth = static_cast<std::size_t>(inside.width);
    std::vector<std::uint8_t> out(keptWidth * static_cast<std::size_t>(inside.height));
    std::vector<std::uint8_t> row(rowBytes);
    ChannelRows rows(data, compressed, picture.compression);
    for (std::int64_t y = 0; y < inside.top + inside.height; ++y) {
        if (!rows.next(row.data(), rowBytes)) {
            input.damaged();
        }
        if (y >= inside.top) {
            std::memcpy(out.data() + static_cast<std::size_t>(y - inside.top) * keptWidth,
                        row.data() + inside.left, keptWidth);
        }
    }
    return out;
}

void drawLayer(const DecodeContext& input, const Reader& reader, const Picture& picture,
               std::uint16_t major, const Block& layer, Bitmap& canvas, std::uint64_t& budget) {
    // The layer's information chunk.
    std::size_t position = layer.begin;
    std::size_t chunkEnd = 0;
    if (major > formatOfVersion5) {
        const std::uint32_t chunk = LE::u32(reader.at(position, 4));
        const std::uint16_t nameBytes = LE::u16(reader.at(position + 4, 2));
        chunkEnd = position + chunk;
        position += 6 + nameBytes;
    } else {
        position += 256;
    }
    const std::uint8_t* info = reader.at(position, 1 + 32 + 5 + 32 + 3 + 2 + 40 + 4);
    const int type = info[0];
    const Rect saved = rectAt(info + 17);
    const unsigned opacity = info[33];
    const bool visible = (info[35] & 1) != 0;
    std::uint16_t channels = 0;
    if (major > formatOfVersion5) {
        position = chunkEnd;
        if (chunkEnd > layer.end) {
            input.damaged();
        }
    } else {
        channels = LE::u16(info + 1 + 32 + 5 + 32 + 3 + 2 + 40 + 2);
        position = layer.begin + layer.initial;
    }
    // Raster layers only: 1 raster and 2 floating selection from format 4 on, 0 and 1
    // before.
    const bool raster = major > formatOfVersion5 ? (type == 1 || type == 2) : type <= 1;
    if (!raster || !visible || saved.width() <= 0 || saved.height() <= 0 || opacity == 0) {
        return;
    }
    input.checkSize(saved.width(), saved.height());

    if (major > formatOfVersion5) {
        // Later versions may put a block of their own before the bitmap chunk.
        Block extra;
        if (std::memcmp(reader.at(position, 4), "~BK\0", 4) == 0 &&
            reader.block(position, layer.end, extra) && extra.id == 0x21) {
            position = extra.end;
        }
        const std::uint32_t chunk = LE::u32(reader.at(position, 8));
        channels = LE::u16(reader.at(position + 6, 2));
        if (chunk < 8) {
            input.damaged();
        }
        position += chunk;
    }

    Inside inside;
    inside.left = std::max<std::int64_t>(0, -saved.left);
    inside.top = std::max<std::int64_t>(0, -saved.top);
    inside.width = std::min<std::int64_t>(saved.right, canvas.width()) - saved.left - inside.left;
    inside.height = std::min<std::int64_t>(saved.bottom, canvas.height()) - saved.top - inside.top;
    const bool shown = inside.width > 0 && inside.height > 0;

    // Red, green, blue (or the one grey or palette channel) and the transparency mask.
    std::vector<std::uint8_t> planes[4];
    for (std::uint16_t c = 0; c < channels; ++c) {
        Block channel;
        if (!reader.block(position, layer.end, channel) || channel.id != channelBlock) {
            input.damaged();
        }
        // Newer files put a chunk length before the 12-byte channel header; older ones
        // give the header's place through the block's initial length.
        std::size_t header = channel.begin;
        std::size_t data = channel.begin + std::max<std::size_t>(channel.initial, 12);
        if (major > formatOfVersion5) {
            const std::uint32_t chunk = LE::u32(reader.at(channel.begin, 4));
            if (chunk < 16) {
                input.damaged();
            }
            header = channel.begin + 4;
            data = channel.begin + chunk;
        }
        // The header and the data lie inside the channel's own block.
        if (header < channel.begin || data < header + 12 || data > channel.end) {
            input.damaged();
        }
        const std::uint8_t* h = reader.at(header, 12);
        const std::uint32_t compressed = LE::u32(h);
        const std::uint32_t uncompressed = LE::u32(h + 4);
        const std::uint16_t bitmapType = LE::u16(h + 8);
        const std::uint16_t channelType = LE::u16(h + 10);
        int slot = -1;
        if (bitmapType == 0 && channelType <= 3) {
            slot = channelType == 0 ? 0 : channelType - 1;
        } else if (bitmapType == 1) {
            slot = 3;
        }
        if (compressed > channel.end - data) {
            input.damaged();
        }
        if (slot >= 0 && compressed > 0 && shown) {
            planes[slot] = channelData(input, picture, reader.at(data, compressed), compressed,
                                       uncompressed, saved.width(), saved.height(), inside, budget);
        }
        position = channel.end;
    }
    if (!shown) {
        return;
    }
    const bool indexed = picture.depth == 8;
    if (planes[0].empty() || (!indexed && (planes[1].empty() || planes[2].empty()))) {
        input.damaged();
    }

    // Over what is already drawn: the layer's opacity times its mask.
    const auto keptWidth = static_cast<std::size_t>(inside.width);
    for (std::int64_t row = 0; row < inside.height; ++row) {
        const std::size_t at = static_cast<std::size_t>(row) * keptWidth;
        std::uint8_t* out = canvas.row(static_cast<int>(saved.top + inside.top + row)) +
                            (saved.left + inside.left) * 4;
        for (std::size_t column = 0; column < keptWidth; ++column, out += 4) {
            unsigned r, g, b;
            const unsigned v = planes[0][at + column];
            if (indexed) {
                const std::uint32_t c = picture.grey ? (v << 16 | v << 8 | v) : picture.palette[v];
                r = c >> 16 & 255;
                g = c >> 8 & 255;
                b = c & 255;
            } else {
                r = v;
                g = planes[1][at + column];
                b = planes[2][at + column];
            }
            const unsigned mask = planes[3].empty() ? 255 : planes[3][at + column];
            const unsigned a = (opacity * mask + 127) / 255;
            out[0] = static_cast<std::uint8_t>((b * a + out[0] * (255 - a) + 127) / 255);
            out[1] = static_cast<std::uint8_t>((g * a + out[1] * (255 - a) + 127) / 255);
            out[2] = static_cast<std::uint8_t>((r * a + out[2] * (255 - a) + 127) / 255);
        }
    }
}

// Bytes that all channels together may inflate: 32 layers of four channels over the whole
// picture, and a little more for small pictures. A file that needs more reuses one
// stream again and again or holds layers far larger than the picture.
std::uint64_t canvasWork(const Bitmap& canvas) {
    constexpr std::uint64_t layersOverWholePicture = 32;
    constexpr std::uint64_t smallPictureAllowance = std::uint64_t{1} << 16;
    return layersOverWholePicture * 4 * static_cast<std::uint64_t>(canvas.width()) *
               static_cast<std::uint64_t>(canvas.height()) +
           smallPictureAllowance;
}

} // namespace

Bitmap PspDecoder::decode(const DecodeContext& input) {
    static const char signature[] = "Paint Shop Pro Image File\n\x1a";
    if (input.size() < 36 || std::memcmp(input.data(), signature, 27) != 0) {
        input.damaged();
    }
    const std::uint16_t major = LE::u16(input.data() + 32);
    if (major < formatOfVersion5) {
        input.unsupportedVariant(Format(Tr("Paint Shop Pro, format %1"), major));
    }
    const Reader reader(input, major);

    Picture picture;
    bool haveAttributes = false;
    bool haveLayers = false;
    Bitmap canvas;
    std::uint64_t budget = 0;
    Block block;
    std::size_t position = 36;
    while (reader.block(position, input.size(), block)) {
        if (block.id == imageAttributesBlock && !haveAttributes) {
            const std::size_t skip = major > formatOfVersion5 ? 4 : 0;
            const std::uint8_t* a = reader.at(block.begin + skip, 38);
            picture.width = LE::i32(a);
            picture.height = LE::i32(a + 4);
            picture.compression = LE::u16(a + 17);
            picture.depth = LE::u16(a + 19);
            picture.grey = a[27] != 0;
            if (picture.compression > deflate) {
                input.unsupportedVariant(
                    Format(Tr("Paint Shop Pro, kompresja %1"), picture.compression));
            }
            if (picture.depth != 24 && picture.depth != 8) {
                input.unsupportedVariant(
                    Format(Tr("Paint Shop Pro, %1 bitów na piksel"), picture.depth));
            }
            canvas = input.allocate(picture.width, picture.height);
            canvas.fill(0x00FFFFFF);
            budget = canvasWork(canvas);
            haveAttributes = true;
        } else if (block.id == paletteBlock) {
            // From format 4 on the entry count follows the chunk's length, and the
            // entries follow the chunk.
            const bool sized = major > formatOfVersion5;
            const std::uint32_t chunk = sized ? LE::u32(reader.at(block.begin, 4)) : 4;
            const std::size_t countAt = block.begin + (sized ? 4 : 0);
            const std::uint32_t count =
                std::min<std::uint32_t>(LE::u32(reader.at(countAt, 4)), 256);
            const std::uint8_t* entries =
                reader.at(block.begin + std::max<std::uint32_t>(chunk, 4), std::size_t{count} * 4);
            for (std::uint32_t i = 0; i < count; ++i) {
                const std::uint8_t* e = entries + i * 4; // blue, green, red, unused
                picture.palette[i] = static_cast<std::uint32_t>(e[2]) << 16 |
                                     static_cast<std::uint32_t>(e[1]) << 8 | e[0];
            }
        } else if (block.id == layerBankBlock) {
            if (!haveAttributes) {
                input.damaged();
            }
            haveLayers = true;
            Block layer;
            std::size_t p = block.begin;
            while (reader.block(p, block.end, layer)) {
                if (layer.id == layerBlock) {
                    drawLayer(input, reader, picture, major, layer, canvas, budget);
                }
                p = layer.end;
            }
        }
        position = block.end;
    }
    if (!haveAttributes || !haveLayers) {
        input.damaged(); // the pixels are all in the layers
    }
    return canvas;
}

} // namespace tavelin
