/*
 * Decodes a single-scan JPEG from an open stream, handing out rows as they are asked for. Opening
 * reads the header, checks the size, takes the profile and starts the output; rows are then
 * decoded in order, and finishing requires that the whole height was read. The helpers that run
 * these stages each set a jump point of their own, because one set in a function that has returned
 * cannot be used. A failure is remembered, so the decoder is not entered again after it.
 */
#include "picture/JpegRowReader.h"

#include "picture/ColorProfile.h"
#include "picture/JpegDecoder.h"
#include "picture/JpegErrors.h"
#include "picture/JpegScanLimit.h"
#include "picture/WhiteBackground.h"

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace tavelin {

// Held through a pointer, so its address never changes: libjpeg's structure and the error manager
// refer to each other by address.
struct JpegRowReader::Session {
    jpeg_decompress_struct info;
    JpegErrors errors;
    // Only pictures of one scan are read here, but the bound holds for every decoder.
    JpegScanLimit scans;
    bool cmyk = false;
    ColorProfile profile;
    std::vector<std::uint8_t> inkLine; // one CMYK row before it is turned into colour

    // The error manager goes first because creating the decoder may report errors; creation clears
    // most of info, so the scan limit follows it.
    Session() {
        errors.attach(info);
        jpeg_create_decompress(&info);
        scans.attach(info);
    }
    ~Session() { jpeg_destroy_decompress(&info); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;
};

JpegRowReader::JpegRowReader(const std::filesystem::path& path, std::FILE* file)
    : PictureRowReader(path, file), session_(std::make_unique<Session>()) {}

JpegRowReader::~JpegRowReader() = default;

namespace {

// Returns 1 for a picture read row by row, 0 for one in several scans, -1 after a
// libjpeg error. No object with a destructor lives here: libjpeg leaves by longjmp.
int startDecoder(jpeg_decompress_struct& info, JpegErrors& errors, std::FILE* file,
                 JDIMENSION& width, JDIMENSION& height, bool& cmyk) {
    if (setjmp(errors.jump)) {
        return -1;
    }
    jpeg_stdio_src(&info, file);
    JpegDecoder::keepProfile(info);
    jpeg_read_header(&info, TRUE);
    // Known once the header is read. The size and colour outputs are left unset on this path.
    if (jpeg_has_multiple_scans(&info)) {
        return 0;
    }
    width = info.image_width;
    height = info.image_height;
    cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    return 1;
}

// Kept apart from startDecoder so that the size check and the profile, which use exceptions and
// destructors, can run between the two.
bool startOutput(jpeg_decompress_struct& info, JpegErrors& errors) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_start_decompress(&info);
    return true;
}

bool readLines(jpeg_decompress_struct& info, JpegErrors& errors, std::uint8_t* const* rows,
               int count, bool cmyk, std::uint8_t* inkLine, bool leaveFourthByte,
               const ColorProfile& profile) {
    if (setjmp(errors.jump)) {
        return false;
    }
    if (cmyk) {
        // One line buffer serves each row in turn, since inkRow has used it up before the next
        // read.
        JSAMPROW line = inkLine;
        for (int i = 0; i < count; ++i) {
            jpeg_read_scanlines(&info, &line, 1);
            WhiteBackground::inkRow(inkLine, rows[i], info.output_width);
        }
        return true;
    }
    // libjpeg writes 255 into the fourth byte; unless the caller leaves it, it is cleared
    // while the row is in the cache.
    int done = 0;
    while (done < count) {
        const JDIMENSION got = jpeg_read_scanlines(&info, const_cast<JSAMPARRAY>(rows + done),
                                                   static_cast<JDIMENSION>(count - done));
        // Without this check a call that delivers nothing would repeat forever.
        if (got == 0) {
            return false;
        }
        for (JDIMENSION i = 0; i < got; ++i) {
            std::uint8_t* row = rows[done + static_cast<int>(i)];
            // convertRow keeps the fourth byte, so a caller that leaves it gets libjpeg's 255.
            if (!leaveFourthByte) {
                WhiteBackground::clearFourthBytes(row, info.output_width);
            }
            profile.convertRow(row, info.output_width);
        }
        // With 10 rows asked and 4 delivered, the next call asks for 6 starting at rows + 4.
        done += static_cast<int>(got);
    }
    return true;
}

bool finishDecoder(jpeg_decompress_struct& info, JpegErrors& errors) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

std::unique_ptr<PictureRowReader> JpegRowReader::open(const std::filesystem::path& path,
                                                      std::FILE* file,
                                                      const PictureLimits& limits) {
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<JpegRowReader> reader(new JpegRowReader(path, file));
    Session& s = *reader->session_;
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    const int started = startDecoder(s.info, s.errors, file, width, height, s.cmyk);
    if (started < 0) {
        reader->refuse();
    }
    // Several scans are no failure: nullptr tells the caller that this reader does not take the
    // picture.
    if (started == 0) {
        return nullptr;
    }
    // The limits are applied before startOutput, where libjpeg allocates its working buffers.
    reader->setSize(width, height, limits);
    // Needs the header and the output colour space, both set by startDecoder.
    s.profile = JpegDecoder::profileOf(s.info);
    if (!startOutput(s.info, s.errors)) {
        reader->refuse();
    }
    if (s.cmyk) {
        // Four ink bytes a pixel: a width of 1000 takes 4000 bytes. The buffer is sized here
        // because readLines must own nothing that needs a destructor.
        s.inkLine.resize(static_cast<std::size_t>(s.info.output_width) * 4);
    }
    return reader;
}

void JpegRowReader::decodeRows(std::uint8_t* const* rows, int count) {
    Session& s = *session_;
    // failed_ is tested first, so a call after a failure throws again without touching a decoder
    // that was left by a jump.
    if (failed_ || !readLines(s.info, s.errors, rows, count, s.cmyk, s.inkLine.data(),
                              fourthByteLeft(), s.profile)) {
        failed_ = true;
        refuse();
    }
}

void JpegRowReader::refuse() const {
    if (session_->scans.exceeded()) {
        fail(JpegScanLimit::reason());
    }
    damaged();
}

void JpegRowReader::finish() {
    // libjpeg reports an error when finished before its last row, so an incomplete read is refused
    // before it is asked.
    if (failed_ || rowsRead() != height() || !finishDecoder(session_->info, session_->errors)) {
        failed_ = true;
        refuse();
    }
}

} // namespace tavelin
