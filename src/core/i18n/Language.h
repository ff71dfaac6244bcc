#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavelin {

// The languages the program's messages come in. Polish is the program's own: its texts
// are the source texts, and every other language is a catalogue of translations of them.
enum class Language { Polish, English };

// Reads one environment variable; empty when it is not set.
using EnvironmentLookup = std::function<std::string(const char* name)>;

// The language of the user's messages: TAVELIN_LANG=pl|en first (for scripts); then the
// locale the C library would use for messages (the first set of LC_ALL, LC_MESSAGES,
// LANG), and, as gettext does, the first entry of LANGUAGE unless that locale is C or
// POSIX. Polish where that language is Polish or none is set (C, C.UTF-8, POSIX, empty);
// English for every other language.
Language LanguageFromEnvironment(const EnvironmentLookup& lookup);
Language LanguageFromEnvironment(); // of this process
// The same with a language chosen in the program's settings ("pl", "en", or anything
// else for the system's), which counts after TAVELIN_LANG and before the locale.
Language LanguageFromEnvironment(const EnvironmentLookup& lookup, std::string_view setting);

// "pl" or "en", in any letter case and with spaces around, as the language it names.
std::optional<Language> LanguageFromCode(std::string_view code);

// The language Tr() translates into, for the whole process. Polish until a program sets
// another one at its start.
void SetLanguage(Language language);
Language CurrentLanguage();

} // namespace tavelin
