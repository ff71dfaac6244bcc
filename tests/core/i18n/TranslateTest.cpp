/*
 * Checks the choice between Polish and English from environment variables, the lookup of
 * translated texts and the filling of their placeholders. Polish is both the default and the
 * language of the lookup keys. The language set by SetLanguage outlives a single call, so tests
 * that change it must put Polish back.
 */
#include "i18n/Translate.h"
#include "i18n/Language.h"

#include <gtest/gtest.h>

#include <map>

namespace tavelin {
namespace {

struct LanguageCase {
    std::map<std::string, std::string> environment;
    Language expected;
};

// The C and POSIX locales count as Polish, while a foreign one such as de_DE gives English. A
// variable that is set decides even when it says C: LC_ALL=C with LANG=en_US stays Polish instead
// of falling through to LANG.
TEST(LanguageTest, FollowsTheLocaleAsGettextDoes) {
    const LanguageCase cases[] = {
        {{}, Language::Polish},
        {{{"LANG", "C"}}, Language::Polish},
        {{{"LANG", "C.UTF-8"}}, Language::Polish},
        {{{"LANG", "POSIX"}}, Language::Polish},
        {{{"LANG", "pl_PL.UTF-8"}}, Language::Polish},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "de_DE@euro"}}, Language::English},
        // LC_ALL before LC_MESSAGES before LANG.
        {{{"LC_ALL", "pl_PL.UTF-8"}, {"LC_MESSAGES", "en_GB"}, {"LANG", "en_US"}},
         Language::Polish},
        {{{"LC_MESSAGES", "en_GB"}, {"LANG", "pl_PL"}}, Language::English},
        {{{"LC_ALL", "C"}, {"LANG", "en_US"}}, Language::Polish},
        // LANGUAGE's first entry counts, but not for the C locale.
        {{{"LANG", "pl_PL.UTF-8"}, {"LANGUAGE", "en:pl"}}, Language::English},
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "pl_PL:en"}}, Language::Polish},
        {{{"LANG", "C.UTF-8"}, {"LANGUAGE", "en"}}, Language::Polish},
        // TAVELIN_LANG over everything; other values of it are ignored.
        {{{"TAVELIN_LANG", "pl"}, {"LC_ALL", "en_US"}}, Language::Polish},
        {{{"TAVELIN_LANG", "en"}, {"LANG", "pl_PL"}}, Language::English},
        {{{"TAVELIN_LANG", " EN "}, {"LANG", "pl_PL"}}, Language::English}, // as the window reads it
        {{{"TAVELIN_LANG", "fr"}, {"LANG", "pl_PL"}}, Language::Polish},
    };
    for (const LanguageCase& c : cases) {
        // The lookup reads the case's own map, so the variables of the machine running the tests
        // have no effect. An unset variable is reported as an empty string.
        const Language found = LanguageFromEnvironment([&](const char* name) {
            const auto it = c.environment.find(name);
            return it == c.environment.end() ? std::string() : it->second;
        });
        std::string described;
        for (const auto& [name, value] : c.environment) {
            described += name + "=" + value + " ";
        }
        EXPECT_EQ(found, c.expected) << described;
    }
}

// TearDown runs even after a failed assertion, so English does not leak into later tests.
class EnglishTest : public ::testing::Test {
protected:
    void SetUp() override { SetLanguage(Language::English); }
    void TearDown() override { SetLanguage(Language::Polish); }
};

TEST_F(EnglishTest, WholeSentencesAreTranslatedAndFilledIn) {
    EXPECT_EQ(Format(Tr("Obszar %1 wykracza poza rysunek."), "“top”"),
              "The area “top” extends beyond the picture.");
    // A text the catalogue lacks stays as it is.
    EXPECT_STREQ(Tr("tekst spoza katalogu"), "tekst spoza katalogu");
    // Tr is called again after the switch, since the language is applied at lookup; the same key
    // now comes back as its own Polish text.
    SetLanguage(Language::Polish);
    EXPECT_EQ(Format(Tr("Obszar %1 wykracza poza rysunek."), "„góra”"),
              "Obszar „góra” wykracza poza rysunek.");
}

// Placeholders are matched by number, not by position, and numbers are accepted as arguments: %2
// takes the 7 although it stands first.
TEST(FormatTest, FillsEachPlaceholderOnce) {
    // Words order differently in another language; an argument's own % stays as it is.
    EXPECT_EQ(Format("%2 then %1", "a", 7), "7 then a");
    // A repeated placeholder is filled at both places, and the inserted %2 is not taken for a
    // placeholder in turn.
    EXPECT_EQ(Format("%1 and %1", "%2"), "%2 and %2");
    // A percent sign without a digit after it is plain text, and %3 stays visible because only one
    // argument was given.
    EXPECT_EQ(Format("100% of %1, %3", "x"), "100% of x, %3");
}

} // namespace
} // namespace tavelin
