#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace tavelin {

// One named setting of TKonfiguracja and its place in the store's search tree.
struct TDaneKonf {
    static constexpr std::size_t npos = std::string::npos;

    std::string EntryName;                 // section + "_" + key, unique within the store
    std::string EntryValue;                // the value as text
    std::unique_ptr<TDaneKonf> LeftChild;  // names that sort before EntryName
    std::unique_ptr<TDaneKonf> RightChild; // names that sort after EntryName

    // Where the section ends within EntryName when the entry was read under a section
    // whose own name holds "_"; npos splits the name at its first "_" as usual. It lets
    // such sections of other programs survive a load and save.
    std::size_t SectionLength = npos;
};

} // namespace tavelin
