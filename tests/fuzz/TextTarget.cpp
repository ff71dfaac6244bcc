// The text helpers: splitting gives back the text when joined, conversions give valid
// UTF-8, case folding is stable, and cutting never splits a character.
#include "FuzzCheck.h"
#include "config/SplitString.h"
#include "util/TextCase.h"
#include "util/TextEncoding.h"

#include <string>
#include <vector>

using namespace tavelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte: the delimiter's length (0..3) and the count for cutting.
    const std::size_t delimiterLength = std::min<std::size_t>(data[0] & 3, size - 1);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string_view delimiter = rest.substr(0, delimiterLength);
    const std::string_view text = rest.substr(delimiterLength);

    std::vector<std::string> pieces;
    SplitString(text, delimiter, pieces);
    FUZZ_CHECK(!pieces.empty());
    if (!delimiter.empty()) {
        std::string joined = pieces.front();
        for (std::size_t i = 1; i < pieces.size(); ++i) {
            joined += delimiter;
            joined += pieces[i];
        }
        FUZZ_CHECK(joined == text);
    }

    const std::string utf8 = TextEncoding::ToUtf8(text);
    FUZZ_CHECK(TextEncoding::IsValidUtf8(utf8));
    FUZZ_CHECK(TextEncoding::IsValidUtf8(TextEncoding::FromWindows1250(text)));
    if (TextEncoding::IsValidUtf8(text)) {
        FUZZ_CHECK(utf8 == text);
    }

    const std::string folded = foldCase(text);
    FUZZ_CHECK(foldCase(folded) == folded);
    FUZZ_CHECK(equalsIgnoreCase(text, folded));
    const std::size_t count = data[0] >> 2;
    const std::string_view left = utf8Left(utf8, count);
    FUZZ_CHECK(utf8.starts_with(left));
    FUZZ_CHECK(TextEncoding::IsValidUtf8(left));
    FUZZ_CHECK(utf8Length(left) == std::min(count, utf8Length(utf8)));
    return 0;
}
