#pragma once

#include <concepts>
#include <span>
#include <string>
#include <string_view>

namespace tavelin {

// The user's messages in the language set by SetLanguage. The Polish text is the key;
// each other language's translations are in po/<language>.po, compiled into the program.
// A text the catalogue lacks stays Polish. Texts written into files (pages, projects,
// settings) never go through here.
//
// Mark whole sentences, with %1 ... %9 for what changes (Format fills them in); never
// glue a sentence from translated pieces, as word order differs between languages.
const char* Tr(const char* polish);

// A text with a count: one for n == 1, many otherwise in Polish (as ngettext does when it
// has no translation); each catalogue chooses its own form for n.
const char* TrN(const char* one, const char* many, long long n);

// Marks a text for the catalogue where it cannot be translated yet (a table of
// constants); Tr() translates it where it is shown.
#define TAVELIN_TR_NOOP(text) text

std::string FormatList(std::string_view pattern, std::span<const std::string> args);

// Fills in %1 ... %9 of pattern with args in order: strings as they are, integers in
// decimal. A % that is not followed by the number of an argument stays.
template <typename... Args> std::string Format(std::string_view pattern, const Args&... args) {
    auto text = []<typename T>(const T& value) {
        if constexpr (std::integral<T>) {
            return std::to_string(value);
        } else {
            return std::string(value);
        }
    };
    const std::string texts[] = {text(args)...};
    return FormatList(pattern, texts);
}

} // namespace tavelin
