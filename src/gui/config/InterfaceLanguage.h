#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

#include "i18n/Language.h"

namespace tavelin {

// Which language the window speaks, and the translations that make it speak it.
class InterfaceLanguage {
public:
    // The "Język" setting as global.ini keeps it: "pl", "en", or anything else (an
    // empty value too) for "follow the system".
    static constexpr const char* IniSection = "Tavelin";
    static constexpr const char* IniKey = "Jezyk";

    using Environment = std::function<QByteArray(const char*)>;

    // TAVELIN_LANG=pl|en wins; then the setting unless it follows the system; then the
    // core's rule for the environment (LanguageFromEnvironment), the one the command line
    // and the core's messages follow: Polish for a Polish locale or none (C, POSIX,
    // C.UTF-8, nothing set), English otherwise.
    static Language choose(const QString& setting, const Environment& environment);
    static Language choose(const QString& setting);

    // "pl" or "en", as the setting and TAVELIN_LANG write it.
    static QString code(Language language);

    // Installs the window's translation of the language (none for Polish) and Qt's own
    // Polish texts for standard dialogs and buttons (only for Polish), and sets the core's
    // messages to the same language. Undone by uninstall(), for tests that switch
    // languages.
    static void install(Language language);
    static void uninstall();
    // The language install() was last given; Polish before any.
    static Language current();
};

} // namespace tavelin
