// The configuration store's own file format. What a file gives comes back after it is
// written and read again, as written: line breaks inside a key or value become spaces,
// and sections that differ only in letter case share the header of the first. A second
// round changes nothing more. Typed reads never fail.
#include "FuzzCheck.h"
#include "config/TKonfiguracja.h"
#include "util/TextCase.h"

#include <map>
#include <set>
#include <string>

using namespace tavelin;

namespace {

// Where the section ends in an entry's name, as the store splits it on writing.
std::size_t splitOf(const TDaneKonf& entry) {
    return entry.SectionLength != TDaneKonf::npos ? entry.SectionLength : entry.EntryName.find('_');
}

std::string sectionOf(const TDaneKonf& entry) {
    const std::size_t split = splitOf(entry);
    return split == std::string::npos ? std::string() : entry.EntryName.substr(0, split);
}

std::string keyOf(const TDaneKonf& entry) {
    const std::size_t split = splitOf(entry);
    return split == std::string::npos ? entry.EntryName : entry.EntryName.substr(split + 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TKonfiguracja store;
    store.LoadFromText(text);
    const std::string written = store.ToText();

    TKonfiguracja again;
    again.LoadFromText(written);
    const std::string rewritten = again.ToText();
    TKonfiguracja third;
    third.LoadFromText(rewritten);
    FUZZ_CHECK(third.ToText() == rewritten);

    std::map<std::string, std::set<std::string>> sectionsByFold;
    store.ForEach([&](const TDaneKonf& entry) {
        sectionsByFold[foldCase(sectionOf(entry))].insert(sectionOf(entry));
    });
    store.ForEach([&](const TDaneKonf& entry) {
        FUZZ_CHECK(store.Find(entry.EntryName) == &entry);
        store.GetInt(entry.EntryName, 0);
        store.GetBool(entry.EntryName, false);
        const std::string section = sectionOf(entry);
        const std::string key = keyOf(entry);
        const bool keptAsIs = !key.empty() && utf8Length(key) <= TKonfiguracja::MaxTextLength &&
                              sectionsByFold[foldCase(section)].size() == 1 &&
                              asWritten(entry.EntryName) == entry.EntryName;
        if (keptAsIs) {
            const TDaneKonf* back = again.Find(entry.EntryName);
            FUZZ_CHECK(back != nullptr);
            FUZZ_CHECK(back->EntryValue == asWritten(entry.EntryValue));
        }
    });
    return 0;
}
