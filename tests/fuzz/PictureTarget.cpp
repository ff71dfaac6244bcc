// One family of picture readers from memory. The first byte chooses the extension within
// the family, the rest is the file. A picture must come out opaque (every fourth byte 0)
// and within the limits, or the reader throws TavelinError; anything else is a finding.
#include "FuzzCheck.h"
#include "picture/PictureReader.h"
#include "util/TavelinError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifndef TAVELIN_FUZZ_EXTENSIONS
#error "TAVELIN_FUZZ_EXTENSIONS names the family's extensions, separated by commas"
#endif

namespace {

std::vector<std::string> extensions() {
    std::vector<std::string> out;
    std::string_view list = TAVELIN_FUZZ_EXTENSIONS;
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        out.emplace_back(list.substr(0, comma));
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<std::string> family = extensions();
    if (size < 2) {
        return 0;
    }
    const std::string name = "fuzz." + family[data[0] % family.size()];
    // Small limits keep every input within the fuzzer's memory and time.
    tavelin::PictureLimits limits;
    limits.maxWidth = 4096;
    limits.maxHeight = 4096;
    limits.maxPixelBytes = std::uint64_t{16} << 20;
    limits.maxDrawPixels = std::uint64_t{1} << 24;
    try {
        const tavelin::Bitmap picture =
            tavelin::PictureReader::readData(data + 1, size - 1, name, limits);
        FUZZ_CHECK(picture.width() > 0 && picture.height() > 0);
        FUZZ_CHECK(picture.width() <= limits.maxWidth && picture.height() <= limits.maxHeight);
        for (int y = 0; y < picture.height(); ++y) {
            const std::uint8_t* row = picture.row(y);
            for (int x = 0; x < picture.width(); ++x) {
                FUZZ_CHECK(row[x * 4 + 3] == 0);
            }
        }
    } catch (const tavelin::TavelinError&) {
        // A clear message is a good answer to a bad file.
    }
    return 0;
}
