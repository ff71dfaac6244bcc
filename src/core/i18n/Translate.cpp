/*
 * Finds Polish texts in the English catalogue by binary search and fills numbered placeholders.
 * When nothing is found, Tr and TrN hand back the caller's own pointer, so that argument must
 * outlive the use of the result.
 */
#include "i18n/Translate.h"

#include "i18n/Catalogue.h"
#include "i18n/Language.h"

#include <algorithm>
#include <cstring>

namespace tavelin {

namespace {

const CatalogueEntry* Find(const char* polish) {
    const CatalogueEntry* first = EnglishCatalogue;
    const CatalogueEntry* last = EnglishCatalogue + EnglishCatalogueSize;
    // The search relies on the catalogue being in strcmp order; another sort order would make
    // existing entries unfindable.
    const CatalogueEntry* found =
        std::lower_bound(first, last, polish, [](const CatalogueEntry& entry, const char* key) {
            return std::strcmp(entry.polish, key) < 0;
        });
    return found != last && std::strcmp(found->polish, polish) == 0 ? found : nullptr;
}

} // namespace

const char* Tr(const char* polish) {
    if (CurrentLanguage() == Language::Polish) {
        return polish;
    }
    const CatalogueEntry* entry = Find(polish);
    return entry ? entry->forms[0] : polish;
}

const char* TrN(const char* one, const char* many, long long n) {
    if (CurrentLanguage() != Language::Polish) {
        // An entry without a second form counts as untranslated, so the Polish pair is used.
        if (const CatalogueEntry* entry = Find(one); entry && entry->forms[1]) {
            return entry->forms[n == 1 ? 0 : 1]; // English: nplurals=2; plural=(n != 1)
        }
    }
    return n == 1 ? one : many;
}

std::string FormatList(std::string_view pattern, std::span<const std::string> args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // One digit is read, so "%12" is argument 1 followed by "2". Inserted text goes straight
        // to out and is not scanned for placeholders. With two arguments "%3" is copied unchanged.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const std::size_t index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < args.size()) {
                out += args[index];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace tavelin
