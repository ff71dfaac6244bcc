/*
 * Checks an INI file that is edited in memory and written back whole. Most tests load text
 * directly and compare ToText, so they need no disk; the last two use a temporary folder to check
 * UpdateFile. Lookups ignore letter case, while the stored text keeps its own spelling, order and
 * unknown lines.
 */
#include "config/IniFile.h"
#include "util/TavelinError.h"

#include "TempFolder.h"

using tavelin::IniFile;

using IniFileTest = TempFolder;

TEST(IniFile, MatchesSectionsAndKeysWithoutLetterCase) {
    IniFile ini("unused");
    // The blanks around "ŁÓDŹ = miasto " are dropped on reading, and case folding has to cover
    // Polish letters as well as ASCII.
    ini.LoadFromText("[Tavelin]\r\nUruchamianie=1\r\n[Zażółć]\r\nŁÓDŹ = miasto \r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"tavelin", "URUCHAMIANIE", "1"}, {"TAVELIN", "uruchamianie", "1"},
        {"ZAŻÓŁĆ", "łódź", "miasto"},     {"Tavelin", "Brak", "?"},
        {"Brak", "Uruchamianie", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "?"), c.expected);
    }
}

TEST(IniFile, ReadsBooleansAndIntegersAsIntegers) {
    IniFile ini("unused");
    ini.LoadFromText("[S]\nzero=0\none=1\nminus=-1\nseven=7\ntext=true\nempty=\n");
    struct Case {
        const char* key;
        bool fallback;
        bool expected;
        int expectedInt;
    };
    // Every number but 0 is true, -1 included. Text that is no number, an empty value and a
    // missing key all give the fallback, which is why "text" appears with both fallbacks.
    const Case cases[] = {
        {"zero", true, false, 0},  {"one", false, true, 1},     {"minus", false, true, -1},
        {"seven", false, true, 7}, {"text", true, true, 42},    {"text", false, false, 42},
        {"empty", true, true, 42}, {"missing", true, true, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ini.ReadBool("S", c.key, c.fallback), c.expected);
        EXPECT_EQ(ini.ReadInteger("S", c.key, 42), c.expectedInt);
    }
}

TEST(IniFile, LeavesEverythingItDoesNotChangeAsItWas) {
    // Holds a comment, a line without an equals sign, blank lines and another program's section,
    // all of which must come back byte for byte.
    const std::string foreign = "; komentarz\r\n[Obcy_Program]\r\n  Klucz = a=b \r\n"
                                "dziwna linia\r\n\r\n[Tavelin]\r\nWizytowka=1\r\n\r\n"
                                "[MRU_Tavelin]\r\nMRU1=/a.png\r\n";
    IniFile ini("unused");
    ini.LoadFromText(foreign);
    EXPECT_EQ(ini.ToText(), foreign);

    // A new key goes after the section's last key and before the blank line that ends it.
    ini.WriteBool("tavelin", "AlphaBlend", false);
    // Only the value changes; the key keeps the spelling it has in the file.
    ini.WriteString("TAVELIN", "wizytowka", "0");
    ini.WriteString("Quendivora", "Profil", "Quendivora");
    // Deleting the last key leaves the section's heading in place.
    ini.DeleteKey("mru_tavelin", "mru1");
    EXPECT_EQ(ini.ToText(), "; komentarz\r\n[Obcy_Program]\r\n  Klucz = a=b \r\n"
                            "dziwna linia\r\n\r\n[Tavelin]\r\nWizytowka=0\r\nAlphaBlend=0\r\n\r\n"
                            "[MRU_Tavelin]\r\n[Quendivora]\r\nProfil=Quendivora\r\n");
    EXPECT_EQ(ini.ReadString("Obcy_Program", "Klucz", ""), "a=b");
}

TEST(IniFile, RepeatedSectionsAreOne) {
    IniFile ini("unused");
    ini.LoadFromText("[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n");
    EXPECT_EQ(ini.ReadSection("A"), (std::vector<std::string>{"x", "z"}));
    // Both [A] and [a] have to go, or the second would still answer for the section. The output
    // has CR LF line ends although the input had LF.
    ini.EraseSection("a");
    EXPECT_FALSE(ini.SectionExists("A"));
    EXPECT_EQ(ini.ToText(), "[B]\r\ny=2\r\n");
}

TEST_F(IniFileTest, StaysInMemoryUntilWrittenThenReplacesTheFileWhole) {
    const auto path = folder_ / "global.ini";
    writeAll(path, "[Tavelin]\nUruchamianie=1\n");
    IniFile ini(path);
    ini.WriteString("Tavelin", "Wizytowka", "1");
    // The write so far exists in memory alone.
    EXPECT_EQ(readAll(path), "[Tavelin]\nUruchamianie=1\n");
    ini.UpdateFile();
    // The whole text is rewritten, so the old lines get CR LF too.
    EXPECT_EQ(readAll(path), "[Tavelin]\r\nUruchamianie=1\r\nWizytowka=1\r\n");
    EXPECT_EQ(IniFile(path).ReadString("tavelin", "wizytowka", ""), "1");
}

TEST_F(IniFileTest, AFailedWriteThrowsAndLeavesNoFile) {
    IniFile ini(folder_ / "missing" / "global.ini");
    // A file that cannot be found reads as empty; the error comes first from UpdateFile, which
    // does not create the missing folder.
    EXPECT_EQ(ini.ReadString("A", "b", "?"), "?");
    ini.WriteString("A", "b", "c");
    EXPECT_THROW(ini.UpdateFile(), tavelin::TavelinError);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}
