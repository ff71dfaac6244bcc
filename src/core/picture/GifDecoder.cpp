/*
 * Decodes the first image of a GIF held in memory. giflib pulls its bytes through gifRead, which
 * advances the MemoryReader, while decode walks the records in file order. Extensions met before
 * the image may set the transparent index; the first image descriptor then fixes the bitmap's size
 * and palette, its rows are read, and the walk ends. A file whose end record comes first is
 * refused.
 */
#include "picture/GifDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

namespace tavelin {

namespace {

struct MemoryReader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position;
};

// Copies what is left when giflib asks for more: with 10 bytes left and 256 asked, it returns 10.
// position therefore never passes size, and the subtraction cannot wrap. A negative length counts
// as 0.
int gifRead(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(length, 0)), reader->size - reader->position);
    std::memcpy(out, reader->data + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
}

// In decode it is declared after the reader and so destroyed before it, which keeps giflib's user
// data valid during the close. After a failed DGifOpen gif is null and nothing is closed.
struct GifHandle {
    GifFileType* gif = nullptr;
    ~GifHandle() {
        if (gif) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

} // namespace

Bitmap GifDecoder::decode(const DecodeContext& input) {
    MemoryReader reader{input.data(), input.size(), 0};
    GifHandle handle;
    int error = 0;
    handle.gif = DGifOpen(&reader, gifRead, &error);
    if (!handle.gif) {
        input.damaged();
    }
    GifFileType* gif = handle.gif;
    int transparent = -1;

    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            input.damaged();
        }
        if (record == TERMINATE_RECORD_TYPE) {
            input.fail("plik nie zawiera żadnego obrazu");
        }
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) {
                input.damaged();
            }
            // block[0] is the sub-block's length, so at least 4 makes block[4], the transparent
            // index, readable. Bit 0 of block[1] says whether that index is in use.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4 && (block[1] & 1)) {
                transparent = block[4];
            }
            // The extension has to be read to its last sub-block, or the next record type would be
            // taken from the middle of it.
            while (block) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                    input.damaged();
                }
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) {
            continue;
        }
        if (DGifGetImageDesc(gif) == GIF_ERROR) {
            input.damaged();
        }
        const GifImageDesc& frame = gif->Image;
        const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (!map || !map->Colors) {
            input.damaged();
        }
        // The frame decides when the screen is missing or too small for it.
        input.checkSize(frame.Width, frame.Height);
        const std::int64_t frameRight = std::int64_t{frame.Left} + frame.Width;
        const std::int64_t frameBottom = std::int64_t{frame.Top} + frame.Height;
        // A frame 100 wide at left 20 ends at 120. On a screen 110 wide it does not fit, so the
        // bitmap becomes 100 wide and the frame is drawn from column 0.
        const bool screenUsable = gif->SWidth >= frameRight && gif->SHeight >= frameBottom;
        const std::int64_t width = screenUsable ? gif->SWidth : frame.Width;
        const std::int64_t height = screenUsable ? gif->SHeight : frame.Height;
        const int left = screenUsable ? frame.Left : 0;
        const int top = screenUsable ? frame.Top : 0;
        Bitmap out = input.allocate(width, height);
        out.fill(0x00FFFFFF);

        std::uint32_t palette[256];
        // All 256 entries are filled, so a pixel index beyond a short colour table shows black
        // instead of reading past the palette.
        for (int i = 0; i < 256; ++i) {
            const GifColorType c = i < map->ColorCount ? map->Colors[i] : GifColorType{0, 0, 0};
            palette[i] = static_cast<std::uint32_t>(c.Red) << 16 |
                         static_cast<std::uint32_t>(c.Green) << 8 | c.Blue;
        }
        if (transparent >= 0) {
            palette[transparent] = 0x00FFFFFF;
        }

        std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
        // Interlaced frames store rows 0, 8, 16.., then 4, 12.., then 2, 6.., then 1, 3..
        static const int starts[] = {0, 4, 2, 1};
        static const int steps[] = {8, 8, 4, 2};
        const int passes = frame.Interlace ? 4 : 1;
        // An interlaced frame of 10 rows is filled in the order 0, 8, then 4, then 2, 6, then 1,
        // 3, 5, 7, 9; a plain one takes a single pass with step 1.
        for (int pass = 0; pass < passes; ++pass) {
            const int start = frame.Interlace ? starts[pass] : 0;
            const int step = frame.Interlace ? steps[pass] : 1;
            for (int y = start; y < frame.Height; y += step) {
                if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) {
                    input.damaged();
                }
                std::uint8_t* row = out.row(top + y) + static_cast<std::size_t>(left) * 4;
                for (int x = 0; x < frame.Width; ++x) {
                    std::memcpy(row + static_cast<std::size_t>(x) * 4, &palette[line[x]], 4);
                }
            }
        }
        return out;
    }
}

} // namespace tavelin
