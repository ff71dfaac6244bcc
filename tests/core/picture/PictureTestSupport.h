/*
 * Supports the picture tests with files from the source tree and with a yardstick for decoded
 * pictures. A test finds a fixture by name, reads it as raw bytes or as a Netpbm reference turned
 * into a Bitmap, and then measures how far its own picture lies from that reference. The reference
 * reader throws on a short file, so a damaged fixture cannot pass for a picture.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "pixels/Bitmap.h"

namespace picture_test {

inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(TAVELIN_SOURCE_DIR) / "tests/core/picture/fixtures" / name;
}

inline std::vector<std::uint8_t> fileBytes(const std::filesystem::path& path) {
    // A file that cannot be opened gives an empty vector, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The references are binary PBM, PGM or PPM, read here without the code under test.
inline tavelin::Bitmap readNetpbm(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 1;
    in >> magic >> width >> height;
    // P4 has no maximum value in its header; reading one would eat into the bitmap.
    if (magic != "P4") {
        in >> maxValue;
    }
    // Exactly one whitespace byte ends the header. Skipping more could swallow samples that happen
    // to equal a space or newline.
    in.get();
    tavelin::Bitmap out(width, height);
    // Bitmap rows are padded to whole bytes: a width of 9 takes 2.
    const std::size_t bitRow = (static_cast<std::size_t>(width) + 7) / 8;
    std::vector<std::uint8_t> row(magic == "P6" ? width * 3 : magic == "P5" ? width : bitRow);
    for (int y = 0; y < height; ++y) {
        in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row.size()));
        for (int x = 0; x < width; ++x) {
            std::uint32_t r, g, b;
            if (magic == "P6") {
                r = row[x * 3];
                g = row[x * 3 + 1];
                b = row[x * 3 + 2];
            } else if (magic == "P5") {
                r = g = b = row[x];
            } else {
                // A set bit is black and the leftmost pixel is the high bit: x = 10 reads bit 5 of
                // byte 1.
                r = g = b = (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
            }
            out.setPixel(x, y, r << 16 | g << 8 | b);
        }
    }
    // A failed read leaves the stream failed, so one check after the loop covers every row.
    if (!in) {
        throw std::runtime_error("bad reference " + path.string());
    }
    return out;
}

// The largest difference of one channel between two pictures of the same size, and
// whether any fourth byte is not 0.
struct Comparison {
    int maxDifference = 0;
    bool fourthByteSet = false;
};

// The loops run over the size of actual alone, so the caller must have checked that the sizes
// match.
inline Comparison compare(const tavelin::Bitmap& actual, const tavelin::Bitmap& expected) {
    Comparison c;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const std::uint32_t a = actual.pixel(x, y);
            const std::uint32_t e = expected.pixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(static_cast<int>((a >> shift) & 255) -
                                       static_cast<int>((e >> shift) & 255));
                c.maxDifference = std::max(c.maxDifference, d);
            }
            c.fourthByteSet = c.fourthByteSet || (a >> 24) != 0;
        }
    }
    return c;
}

} // namespace picture_test
