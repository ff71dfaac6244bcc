/*
 * Decodes a JPEG XL picture held in memory by answering the events libjxl reports one after
 * another. The basic information sizes the bitmap, the colour event yields a profile, and the
 * buffer request gives libjxl the bitmap to write into, so each step relies on the ones before it.
 * Once the first frame is complete, every row is put into the bitmap's channel order,
 * colour-converted and blended over white.
 */
#include "picture/JpegXlDecoder.h"

#include "picture/ColorProfile.h"
#include "picture/WhiteBackground.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

#include <jxl/decode.h>
#include <jxl/thread_parallel_runner.h>

namespace tavelin {

namespace {

// Owns both libjxl handles, so they are released on every way out of decode, exceptions included.
// A handle whose creation failed stays null and is skipped.
struct JxlSession {
    ::JxlDecoder* decoder = nullptr;
    void* runner = nullptr;
    ~JxlSession() {
        if (decoder) {
            JxlDecoderDestroy(decoder);
        }
        // The runner goes last, because the decoder was given a pointer to it.
        if (runner) {
            JxlThreadParallelRunnerDestroy(runner);
        }
    }
};

} // namespace

Bitmap JpegXlDecoder::decode(const DecodeContext& input) {
    const JxlSignature signature = JxlSignatureCheck(input.data(), input.size());
    if (signature != JXL_SIG_CODESTREAM && signature != JXL_SIG_CONTAINER) {
        input.damaged();
    }
    JxlSession s;
    s.decoder = JxlDecoderCreate(nullptr);
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 32 cores
    // become 8.
    const auto threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    s.runner = JxlThreadParallelRunnerCreate(nullptr, threads);
    if (!s.decoder || !s.runner ||
        JxlDecoderSetParallelRunner(s.decoder, JxlThreadParallelRunner, s.runner) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSubscribeEvents(s.decoder, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING |
                                                 JXL_DEC_FULL_IMAGE) != JXL_DEC_SUCCESS) {
        input.fail("za mało pamięci");
    }
    // The whole file is already in memory, so the input is closed at once. A file that stops short
    // then ends in the last branch of the loop instead of waiting for more bytes.
    JxlDecoderSetInput(s.decoder, input.data(), input.size());
    JxlDecoderCloseInput(s.decoder);

    const JxlPixelFormat format{4, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 0};
    Bitmap out;
    ColorProfile profile;
    for (;;) {
        const JxlDecoderStatus status = JxlDecoderProcessInput(s.decoder);
        if (status == JXL_DEC_BASIC_INFO) {
            JxlBasicInfo info;
            if (JxlDecoderGetBasicInfo(s.decoder, &info) != JXL_DEC_SUCCESS) {
                input.damaged();
            }
            // The sizes are those before the orientation; the last four turn the picture.
            std::int64_t width = info.xsize;
            std::int64_t height = info.ysize;
            // libjxl turns the pixels itself by default, so the bitmap needs the turned size: 4000
            // × 3000 with a transposing orientation is allocated as 3000 × 4000.
            if (info.orientation >= JXL_ORIENT_TRANSPOSE) {
                std::swap(width, height);
            }
            out = input.allocate(width, height);
        } else if (status == JXL_DEC_COLOR_ENCODING) {
            std::size_t size = 0;
            // A profile that is missing, empty or over 64 MiB is passed over, and decoding goes on
            // without it.
            if (JxlDecoderGetICCProfileSize(s.decoder, &format, JXL_COLOR_PROFILE_TARGET_DATA,
                                            &size) == JXL_DEC_SUCCESS &&
                size > 0 && size <= (std::size_t{64} << 20)) {
                std::vector<std::uint8_t> icc(size);
                if (JxlDecoderGetColorAsICCProfile(s.decoder, &format,
                                                   JXL_COLOR_PROFILE_TARGET_DATA, icc.data(),
                                                   size) == JXL_DEC_SUCCESS) {
                    profile = ColorProfile::fromIcc(icc.data(), icc.size());
                }
            }
        } else if (status == JXL_DEC_NEED_IMAGE_OUT_BUFFER) {
            std::size_t needed = 0;
            // An empty bitmap means no basic information came first. The sizes must agree exactly,
            // or libjxl would write past the bitmap: 100 × 50 pixels of four bytes need 20000.
            if (out.empty() ||
                JxlDecoderImageOutBufferSize(s.decoder, &format, &needed) != JXL_DEC_SUCCESS ||
                needed != out.byteSize() ||
                JxlDecoderSetImageOutBuffer(s.decoder, &format, out.data(), out.byteSize()) !=
                    JXL_DEC_SUCCESS) {
                input.damaged();
            }
        } else if (status == JXL_DEC_FULL_IMAGE) {
            break; // the first frame is the picture
        } else {
            // Errors, and input that ends before the first frame.
            input.damaged();
        }
    }
    for (int y = 0; y < out.height(); ++y) {
        std::uint8_t* row = out.row(y);
        for (int x = 0; x < out.width(); ++x) {
            std::swap(row[x * 4], row[x * 4 + 2]); // red, green, blue, alpha in memory
        }
        profile.convertRow(row, static_cast<std::size_t>(out.width()));
        WhiteBackground::blendRow(row, static_cast<std::size_t>(out.width()));
    }
    return out;
}

} // namespace tavelin
