/*
 * Encodes rows of four-byte pixels into a JPEG file as they arrive, so the picture need not be in
 * memory at once. The constructor opens the file and starts the encoder, writeRows may be called
 * repeatedly up to the stated height, and commit ends the stream and then commits the file. Along
 * the way the writer tracks whether the pixels seen so far share one colour. Encoder errors come
 * back from small setjmp functions as false and are thrown by fail.
 */
#include "picture/JpegRowWriter.h"

#include "i18n/Translate.h"
#include "picture/JpegEncoder.h"
#include "util/AtomicFile.h"
#include "util/SystemErrorText.h"
#include "util/TavelinError.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <jpeglib.h>

namespace tavelin {

// The destructor's body destroys the encoder while the file, a member, still exists.
struct JpegRowWriter::Session {
    AtomicFile file;
    jpeg_compress_struct info;
    JpegEncoder::Errors errors;
    // Until the encoder is created, info is uninitialised and must not be passed to
    // jpeg_destroy_compress; an empty picture is refused in that state.
    bool created = false;

    explicit Session(const std::filesystem::path& path) : file(path) {}
    ~Session() {
        if (created) {
            jpeg_destroy_compress(&info);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

namespace {

// No object with a destructor lives in these functions: libjpeg leaves them by longjmp.
bool startCompress(jpeg_compress_struct& info, JpegEncoder::Errors& errors, std::FILE* out,
                   int width, int height, int quality) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_stdio_dest(&info, out);
    // The destination and the settings must both be in place before jpeg_start_compress, which
    // begins writing the file.
    JpegEncoder::configure(info, width, height, quality);
    jpeg_start_compress(&info, TRUE);
    return true;
}

bool writeLines(jpeg_compress_struct& info, JpegEncoder::Errors& errors, JSAMPROW* rows,
                int count) {
    if (setjmp(errors.jump)) {
        return false;
    }
    int done = 0;
    while (done < count) {
        done += static_cast<int>(
            jpeg_write_scanlines(&info, rows + done, static_cast<JDIMENSION>(count - done)));
    }
    return true;
}

// The encoder's last bytes are flushed here, so a full disk may show itself no earlier than this
// call.
bool finishCompress(jpeg_compress_struct& info, JpegEncoder::Errors& errors) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_finish_compress(&info);
    return true;
}

} // namespace

JpegRowWriter::JpegRowWriter(const std::filesystem::path& path, int width, int height, int quality)
    : path_(path), session_(std::make_unique<Session>(path)), width_(width), height_(height) {
    if (width <= 0 || height <= 0) {
        throw TavelinError(
            Format(Tr("Nie można zapisać pliku %1: %2"), path.string(), Tr("pusty obraz")));
    }
    Session& s = *session_;
    // The error manager comes before jpeg_create_compress, which may already report errors;
    // created is set once there is something to destroy.
    s.errors.attach(s.info);
    jpeg_create_compress(&s.info);
    s.created = true;
    // Quality is forced into range: 0 becomes 1 and 150 becomes 100.
    if (!startCompress(s.info, s.errors, s.file.stream(), width, height,
                       std::clamp(quality, 1, 100))) {
        fail();
    }
}

JpegRowWriter::~JpegRowWriter() = default;

void JpegRowWriter::fail() const {
    // The saved errno may be left over from an unrelated call, so it is used just when the
    // stream's own error flag is set.
    const Session& s = *session_;
    std::string why = s.errors.message;
    // The system's reason when the stream failed (disk full), else the encoder's own text.
    if (std::ferror(session_->file.stream()) && s.errors.systemError != 0) {
        why = SystemErrorText(s.errors.systemError);
    }
    throw TavelinError(Format(Tr("Nie można zapisać pliku %1: %2"), path_.string(), why));
}

void JpegRowWriter::writeRows(const std::uint8_t* first, std::size_t stride, int count) {
    // With 90 of 100 rows written, at most 10 more are accepted.
    if (count > height_ - rowsWritten_) {
        throw std::out_of_range("rows past the end of the picture");
    }
    if (rowsWritten_ == 0 && count > 0) {
        // The first pixel is the reference for the single-colour test; its fourth byte is left
        // out.
        std::memcpy(firstColour_, first, 3);
    }
    constexpr int batch = 16;
    JSAMPROW rows[batch];
    for (int done = 0; done < count;) {
        // Forty rows go out as 16, 16 and 8.
        const int n = std::min(batch, count - done);
        for (int k = 0; k < n; ++k) {
            const std::uint8_t* row = first + static_cast<std::size_t>(done + k) * stride;
            // libjpeg's type is not const, but the encoder only reads these rows.
            rows[k] = const_cast<JSAMPROW>(row);
            // The first differing pixel ends the scan, and later rows are then not examined.
            for (int x = 0; singleColour_ && x < width_; ++x) {
                const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
                singleColour_ =
                    p[0] == firstColour_[0] && p[1] == firstColour_[1] && p[2] == firstColour_[2];
            }
        }
        if (!writeLines(session_->info, session_->errors, rows, n)) {
            fail();
        }
        done += n;
    }
    // Counted after the whole call has succeeded, so rows from a failed call are not counted
    // towards the height that commit requires.
    rowsWritten_ += count;
}

std::uint64_t JpegRowWriter::commit() {
    if (rowsWritten_ != height_) {
        throw std::logic_error("a JPEG file ended before its last row");
    }
    Session& s = *session_;
    if (!finishCompress(s.info, s.errors)) {
        fail();
    }
    // Measured after finishCompress, when the closing bytes are written. ftell gives -1 on
    // failure, which is returned as 0.
    const long size = std::ftell(s.file.stream());
    s.file.commit();
    return size > 0 ? static_cast<std::uint64_t>(size) : 0;
}

} // namespace tavelin
