/*
 * Keeps the process-wide message language in one atomic and works out a language from codes and
 * locale names. The choosing functions just return their result; it takes effect when a caller
 * passes it to SetLanguage. Variables are read through the lookup argument, and the overload
 * without arguments supplies one backed by getenv.
 */
#include "i18n/Language.h"

#include <atomic>
#include <cstdlib>

namespace tavelin {

namespace {

std::atomic<Language> current{Language::Polish};

// "pl_PL.UTF-8" → "pl"; "C.UTF-8" → "C".
std::string LanguagePart(const std::string& locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool IsUnset(const std::string& locale) {
    const std::string language = LanguagePart(locale);
    return language.empty() || language == "C" || language == "POSIX";
}

Language FromLanguagePart(const std::string& language) {
    return language == "pl" || language.empty() ? Language::Polish : Language::English;
}

} // namespace

std::optional<Language> LanguageFromCode(std::string_view code) {
    const std::size_t first = code.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::nullopt;
    }
    // A non-blank character exists here, so the second search cannot fail. For " pl " first is 1
    // and the last is 2, giving length 2.
    code = code.substr(first, code.find_last_not_of(" \t") - first + 1);
    if (code.size() != 2) {
        return std::nullopt;
    }
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    const char a = lower(code[0]), b = lower(code[1]);
    if (a == 'p' && b == 'l') {
        return Language::Polish;
    }
    if (a == 'e' && b == 'n') {
        return Language::English;
    }
    return std::nullopt;
}

Language LanguageFromEnvironment(const EnvironmentLookup& lookup) {
    return LanguageFromEnvironment(lookup, {});
}

Language LanguageFromEnvironment(const EnvironmentLookup& lookup, std::string_view setting) {
    if (const auto chosen = LanguageFromCode(lookup("TAVELIN_LANG"))) {
        return *chosen;
    }
    if (const auto chosen = LanguageFromCode(setting)) {
        return *chosen;
    }
    std::string locale;
    // The first non-empty variable decides even if it is C: LC_ALL=C with LANG=en_US gives Polish,
    // and LANGUAGE is not consulted.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = lookup(name);
        if (!locale.empty()) {
            break;
        }
    }
    if (IsUnset(locale)) {
        return Language::Polish;
    }
    const std::string list = lookup("LANGUAGE");
    // Later entries have no say: "de:pl" gives English. A leading colon leaves first empty, so the
    // locale decides.
    const std::string first = list.substr(0, list.find(':'));
    if (!first.empty()) {
        return FromLanguagePart(LanguagePart(first));
    }
    return FromLanguagePart(LanguagePart(locale));
}

Language LanguageFromEnvironment() {
    return LanguageFromEnvironment([](const char* name) {
        const char* value = std::getenv(name);
        // getenv returns null for an unset variable, and a std::string must not be built from
        // null.
        return std::string(value ? value : "");
    });
}

void SetLanguage(Language language) {
    current.store(language, std::memory_order_relaxed);
}

Language CurrentLanguage() {
    return current.load(std::memory_order_relaxed);
}

} // namespace tavelin
