/*
 * Checks an in-memory settings store that names each entry as section, underscore and key, and its
 * text and file forms. Tests fill a fresh store with SetString, SetInt, SetBool or a load, then
 * read it back by name, as a sorted list or as text. Entries hang in a binary tree ordered by the
 * bytes of their names, which decides both the order of visits and where section headers fall in
 * the output. The file tests add a temporary folder and cover merging, clearing, replacing and
 * failure.
 */
#include "config/TKonfiguracja.h"

#include "TempFolder.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using tavelin::TDaneKonf;
using tavelin::TKonfiguracja;

namespace {

// Flattens the store in the order ForEach visits it. The expected lists below are sorted by name,
// so comparing with them checks the order as well as the content.
std::vector<std::pair<std::string, std::string>> entries(const TKonfiguracja& store) {
    std::vector<std::pair<std::string, std::string>> out;
    store.ForEach([&](const TDaneKonf& e) { out.emplace_back(e.EntryName, e.EntryValue); });
    return out;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(TKonfiguracja, NamesThatBeginAlikeAreSeparateWhicheverComesFirst) {
    // Both insertion orders are tried because the first name becomes the tree's root. A comparison
    // that stopped at the end of the shorter name would mix the two up.
    for (const bool shortFirst : {true, false}) {
        TKonfiguracja store;
        if (shortFirst) {
            store.SetBool("Tavelin_Wizytowka", true);
            store.SetBool("Tavelin_WizytowkaPostep", false);
        } else {
            store.SetBool("Tavelin_WizytowkaPostep", false);
            store.SetBool("Tavelin_Wizytowka", true);
        }
        store.SetString("Tavelin_Wizytowka", "0");
        EXPECT_EQ(store.GetString("Tavelin_Wizytowka", "?"), "0");
        EXPECT_EQ(store.GetString("Tavelin_WizytowkaPostep", "?"), "0");
        // a prefix sorts first
        EXPECT_EQ(entries(store).front().first, "Tavelin_Wizytowka");
    }
}

// The first name stays at the root and later ones only hang below it. A balancing tree would have
// rotated "a" to the top once M, a and the non-ASCII name formed a chain to the right.
TEST(TKonfiguracja, TreeFollowsInsertionOrderAndComparesUnsignedBytes) {
    TKonfiguracja store;
    store.SetString("M", "");
    store.SetString("a", "");        // 'a' (0x61) sorts after 'M' (0x4D): case matters
    // Compared as signed characters, 0xC5 would be -59 and the name would land to the left of "M".
    store.SetString("\xC5\x82", ""); // a non-ASCII first byte sorts after every ASCII one
    store.SetString("B", "");
    const TDaneKonf* root = store.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->EntryName, "M");
    ASSERT_NE(root->RightChild, nullptr);
    EXPECT_EQ(root->RightChild->EntryName, "a");
    ASSERT_NE(root->RightChild->RightChild, nullptr);
    EXPECT_EQ(root->RightChild->RightChild->EntryName, "\xC5\x82");
    ASSERT_NE(root->LeftChild, nullptr);
    EXPECT_EQ(root->LeftChild->EntryName, "B");
    EXPECT_EQ(store.Find("m"), nullptr);
}

TEST(TKonfiguracja, TypedValuesReadBackWithTheirFallbacks) {
    struct Case {
        const char* stored; // nullptr: no entry
        int intFallback;
        int expectedInt;
        bool boolFallback;
        bool expectedBool;
    };
    // An integer needs the whole text to be a number that fits: "12a", " 5" and "99999999999" give
    // the fallback 7, while "+5" gives 5. A boolean is true only for "1"; any other stored text is
    // false, and its fallback counts only when there is no entry, so "" with fallback true still
    // reads false.
    const Case cases[] = {
        {nullptr, 600, 600, true, true}, {"600", 0, 600, true, false},
        {"-42", 0, -42, false, false},   {"1", 0, 1, false, true},
        {"-1", 7, -1, true, false},      {"12a", 7, 7, true, false},
        {"", 7, 7, true, false},         {"true", 7, 7, true, false},
        {" 5", 7, 7, false, false},      {"99999999999", 7, 7, false, false},
        {"+5", 7, 5, false, false},
    };
    for (const Case& c : cases) {
        TKonfiguracja store;
        if (c.stored) {
            store.SetString("S_k", c.stored);
        }
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        EXPECT_EQ(store.GetInt("S_k", c.intFallback), c.expectedInt);
        EXPECT_EQ(store.GetBool("S_k", c.boolFallback), c.expectedBool);
    }
    // The writing side: booleans are stored as "1" and "0", integers as decimal text. Inserted as
    // i, t, f, the entries come back as f, i, t.
    TKonfiguracja store;
    store.SetInt("S_i", -600);
    store.SetBool("S_t", true);
    store.SetBool("S_f", false);
    EXPECT_EQ(entries(store), (Entries{{"S_f", "0"}, {"S_i", "-600"}, {"S_t", "1"}}));
}

TEST(TKonfiguracja, LoadsLinesByTheFileRules) {
    struct Case {
        const char* name;
        std::string text;
        Entries expected;
    };
    // 201 characters over the limit, so the row that uses it shows the value being cut rather than
    // refused.
    const std::string longValue(1200, 'x');
    // A header's name is what lies between its first and last character, hence "Sekcj" from
    // "[Sekcja" and "Inna]" from "[Inna]x". Trimming applies to the line as a whole, so the spaces
    // around = in "a = b" stay in key and value. In the expected lists "S_k" precedes "_k" because
    // 'S' (0x53) is below '_' (0x5F).
    const Case cases[] = {
        {"comments, blank lines and spaces around lines",
         "[Tavelin]\r\nLewa=10\r\n; x\r\n#y\r\n\r\n   Gora=20  \r\n",
         {{"Tavelin_Gora", "20"}, {"Tavelin_Lewa", "10"}}},
        {"key and value are not trimmed inside the line", "[S]\na = b\n", {{"S_a ", " b"}}},
        {"a value is read with at most 999 characters",
         "[S]\nk=" + longValue + "\n",
         {{"S_k", std::string(999, 'x')}}},
        {"a line without = is an empty key with the whole line as value",
         "[S]\njustText\n",
         {{"S_", "justText"}}},
        {"key lines above the first header have an empty section",
         "k=1\n[S]\nk=2\n",
         {{"S_k", "2"}, {"_k", "1"}}},
        {"the last character of a header is dropped whatever it is",
         "[Sekcja\nk=1\n[Inna]x\nk=2\n",
         {{"Inna]_k", "2"}, {"Sekcj_k", "1"}}},
        {"later lines overwrite earlier ones; the first = splits",
         "[S]\nk=1\nk=2=3\n",
         {{"S_k", "2=3"}}},
        {"lines ending in line feed alone, tabs trimmed", "[S]\n\tk=v\t\n", {{"S_k", "v"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKonfiguracja store;
        store.LoadFromText(c.text);
        EXPECT_EQ(entries(store), c.expected);
    }
}

TEST(TKonfiguracja, WritesSectionsWhenTheirLowerCaseChanges) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> set;
        std::string expected;
    };
    // A header is written when the lower-cased section differs from the previous one, and the
    // previous one starts out empty. So "_k" before "x_k" needs no header, while "_k" after "S_k"
    // needs "[]". In the third row TZ_x sorts between TAVELIN_B and Tavelin_A, as 'Z' is below
    // 'a', and splits them. "S_" sorts before "Solo" yet leaves no "[S]" behind, so a skipped key
    // must not produce a header either.
    const Case cases[] = {
        {"sorted, one header per section",
         {{"Tavelin_Lewa", "10"}, {"Program_X", "1"}, {"Tavelin_Gora", "20"}},
         "[Program]\r\nX=1\r\n[Tavelin]\r\nGora=20\r\nLewa=10\r\n"},
        {"sections differing in case share a header only when adjacent",
         {{"Tavelin_A", "1"}, {"TAVELIN_B", "2"}},
         "[TAVELIN]\r\nB=2\r\nA=1\r\n"},
        {"not adjacent: two headers",
         {{"Tavelin_A", "1"}, {"TAVELIN_B", "2"}, {"TZ_x", "3"}},
         "[TAVELIN]\r\nB=2\r\n[TZ]\r\nx=3\r\n[Tavelin]\r\nA=1\r\n"},
        {"empty section first: no header",
         {{"_k", "1"}, {"S_k", "2"}},
         "[S]\r\nk=2\r\n[]\r\nk=1\r\n"},
        {"empty section sorting first is written without a header",
         {{"_k", "1"}, {"x_k", "2"}},
         "k=1\r\n[x]\r\nk=2\r\n"},
        {"a name without _ is a key without section; an empty key is skipped",
         {{"Solo", "1"}, {"S_", "dropped"}},
         "Solo=1\r\n"},
        {"line breaks inside a value become spaces", {{"S_k", "a\r\nb"}}, "[S]\r\nk=a  b\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TKonfiguracja store;
        for (const auto& [name, value] : c.set) {
            store.SetString(name, value);
        }
        EXPECT_EQ(store.ToText(), c.expected);
    }
}

// The limit counts the key alone: the section and its underscore do not use up any of the 999
// characters.
TEST(TKonfiguracja, KeysAreWrittenWithAtMost999Characters) {
    TKonfiguracja store;
    store.SetString("S_" + std::string(1200, 'k'), "v");
    EXPECT_EQ(store.ToText(), "[S]\r\n" + std::string(999, 'k') + "=v\r\n");
}

// A name is split at its last underscore on writing: "Obcy_Program_Klucz" becomes section
// Obcy_Program and key Klucz. Splitting at the first one would move the key to a section Obcy.
TEST(TKonfiguracja, FileRoundTripKeepsEntriesAndForeignUnderscoreSections) {
    const std::string text =
        "[Tavelin]\r\nLewa=10\r\n[Obcy_Program]\r\nKlucz=\xC5\xBC\xC3\xB3\xC5\x82w\r\n";
    TKonfiguracja store;
    store.LoadFromText(text);
    EXPECT_EQ(store.GetString("Obcy_Program_Klucz", ""), "\xC5\xBC\xC3\xB3\xC5\x82w");
    // The section keeps its "_" on writing, so the next load gives the same entries.
    EXPECT_EQ(store.ToText(),
              "[Obcy_Program]\r\nKlucz=\xC5\xBC\xC3\xB3\xC5\x82w\r\n[Tavelin]\r\nLewa=10\r\n");
    TKonfiguracja again;
    again.LoadFromText(store.ToText());
    EXPECT_EQ(entries(again), entries(store));
}

using TKonfiguracjaFile = TempFolder;

// Clearing must wait until the file is known to be readable; otherwise a missing file would wipe
// the defaults.
TEST_F(TKonfiguracjaFile, MissingFileLeavesTheStoreAlsoWhenClearingFirst) {
    TKonfiguracja store;
    store.SetString("Tavelin_Lewa", "5");
    store.LoadFromFile(folder_ / "missing.ini", true);
    EXPECT_EQ(store.GetString("Tavelin_Lewa", ""), "5");
}

// The second argument of LoadFromFile chooses between merging and clearing. With false, Gora keeps
// its "0" and Lewa is overwritten; with true, only what the file holds is left.
TEST_F(TKonfiguracjaFile, LoadKeepsDefaultsTheFileLacksUnlessClearing) {
    { std::ofstream(folder_ / "config.ini") << "[Tavelin]\r\nLewa=10\r\n"; }
    TKonfiguracja store;
    store.SetString("Tavelin_Lewa", "0");
    store.SetString("Tavelin_Gora", "0");
    store.LoadFromFile(folder_ / "config.ini", false);
    EXPECT_EQ(entries(store), (Entries{{"Tavelin_Gora", "0"}, {"Tavelin_Lewa", "10"}}));
    store.LoadFromFile(folder_ / "config.ini", true);
    EXPECT_EQ(entries(store), (Entries{{"Tavelin_Lewa", "10"}}));
}

TEST_F(TKonfiguracjaFile, SaveReplacesTheFileAndAFailedSaveLeavesNothingBehind) {
    TKonfiguracja store;
    store.SetInt("Tavelin_Lewa", 10);
    const auto path = folder_ / "config.ini";
    { std::ofstream(path) << "old"; }
    // Had the text been added after "old", the header line would no longer start with a bracket,
    // Lewa would be stored without its section and the read below would give 0.
    EXPECT_TRUE(store.SaveToFile(path));
    TKonfiguracja back;
    back.LoadFromFile(path, true);
    EXPECT_EQ(back.GetInt("Tavelin_Lewa", 0), 10);
    EXPECT_FALSE(store.SaveToFile(folder_ / "no-such-folder" / "config.ini"));
    // Counts the direct entries of the folder. The single one is config.ini, so neither save left
    // a temporary file and the failed one did not create the missing folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_),
                            std::filesystem::directory_iterator()),
              1);
}
