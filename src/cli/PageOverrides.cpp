/*
 * Turns the text of three command line words into optional values and later lays the given ones
 * over a page's settings. Parse checks a value in full before storing it, so a refused word leaves
 * the earlier choices as they were. ApplyTo then replaces only the fields that hold a value, and
 * the rest keep what the project set.
 */
#include "PageOverrides.h"

#include "i18n/Translate.h"
#include "slicing/FormatChooser.h"
#include "slicing/SliceFormats.h"
#include "util/TavelinError.h"

#include <charconv>
#include <cstdlib>

namespace tavelin {

bool PageOverrides::IsOption(const std::string& option) {
    return option == "--quality" || option == "--format" || option == "--target-ssim";
}

bool PageOverrides::Parse(const std::string& option, const std::string& value) {
    const char* first = value.data();
    const char* last = first + value.size();
    if (option == "--quality") {
        int quality = 0;
        const auto parsed = std::from_chars(first, last, quality);
        // The number must reach the end of the text: "80%" and "8.5" are refused although
        // from_chars reads an 80 and an 8 from them.
        if (parsed.ec != std::errc() || parsed.ptr != last || quality < 1 || quality > 100) {
            throw TavelinError(Format(Tr("--quality takes a number from 1 to 100, not %1"), value));
        }
        quality_ = quality;
        return true;
    }
    if (option == "--format") {
        if (const SliceFormat* format = SliceFormats::ByCliName(value)) {
            format_ = format->index;
            return true;
        }
        throw TavelinError(Format(
            Tr("--format takes jpeg, png, png8, gif, bmp, webp, avif or auto, not %1"), value));
    }
    if (option == "--target-ssim") {
        double target = 0;
        const auto parsed = std::from_chars(first, last, target);
        // The range is tested as a whole and then negated, so that "nan", which from_chars
        // accepts, is refused too.
        if (parsed.ec != std::errc() || parsed.ptr != last ||
            !(target >= FormatChooser::LowestTarget && target <= 1.0)) {
            throw TavelinError(
                Format(Tr("--target-ssim takes a number from 0.90 to 1.0, not %1"), value));
        }
        targetSsim_ = target;
        return true;
    }
    return false;
}

void PageOverrides::ApplyTo(PageSettings& page) const {
    page.quality = quality_.value_or(page.quality);
    page.pageFormat = format_.value_or(page.pageFormat);
    page.targetSsim = targetSsim_.value_or(page.targetSsim);
    // For bench/weight.sh, which shows what AVIF gains: not an option of the command.
    const char* noAvif = std::getenv("TAVELIN_BENCH_NO_AVIF");
    // Unset, empty and "0" all leave the setting as it was.
    if (noAvif && *noAvif && std::string(noAvif) != "0") {
        page.avifInAutomatic = false;
    }
}

} // namespace tavelin
