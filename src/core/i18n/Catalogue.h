#pragma once

#include <cstddef>

namespace tavelin {

// One entry of a compiled catalogue: the Polish text and its translation, or for a text
// with a count (TrN) the Polish singular and the catalogue's plural forms.
struct CatalogueEntry {
    const char* polish;
    const char* forms[2]; // forms[1] only for texts with a count
};

// Generated at build time from po/en.po, sorted by the Polish text's bytes.
extern const CatalogueEntry EnglishCatalogue[];
extern const std::size_t EnglishCatalogueSize;

} // namespace tavelin
