/*
 * Checks the list of recently opened files: its order, its limit, its storage as the keys MRU1,
 * MRU2 and so on in an INI section, and its menu captions. The newest path is first and a path
 * appears once, whatever its letter case. The maximum limits both the list and the keys that
 * saving may touch, so the order of Load and SetMaximum matters.
 */
#include "config/RecentFiles.h"
#include "config/IniFile.h"

#include <gtest/gtest.h>

using tavelin::IniFile;
using tavelin::RecentFiles;
using List = std::vector<std::string>;

TEST(RecentFiles, AddingPutsThePathFirstAndKeepsTheMaximum) {
    struct Case {
        const char* name;
        List before;
        int maximum;
        const char* added;
        List expected;
    };
    const Case cases[] = {
        {"new path goes first", {"/b", "/c"}, 20, "/a", {"/a", "/b", "/c"}},
        {"a path in the list moves first and takes the new spelling",
         {"/b", "/Zdjęcia/A.PNG", "/c"},
         20,
         "/zdjęcia/a.png",
         {"/zdjęcia/a.png", "/b", "/c"}},
        {"Polish capitals match their small letters",
         {"/ŁÓDŹ.png"},
         20,
         "/łódź.png",
         {"/łódź.png"}},
        {"the oldest falls off at the maximum", {"/a", "/b", "/c"}, 3, "/d", {"/d", "/a", "/b"}},
        {"maximum 0 keeps nothing", {}, 0, "/a", {}},
        {"an empty path is not added", {"/a"}, 20, "", {"/a"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecentFiles list;
        // Add puts each path in front, so filling from the back gives the order written in the
        // case.
        for (auto it = c.before.rbegin(); it != c.before.rend(); ++it) {
            list.Add(*it);
        }
        // Set after the filling, so that the limit acts on a complete list and then on the added
        // path.
        list.SetMaximum(c.maximum);
        list.Add(c.added);
        EXPECT_EQ(list.Items(), c.expected);
    }
}

TEST(RecentFiles, LoweringTheMaximumCutsTheList) {
    RecentFiles list;
    for (const char* p : {"/e", "/d", "/c", "/b", "/a"}) {
        list.Add(p);
    }
    list.SetMaximum(2);
    EXPECT_EQ(list.Items(), (List{"/a", "/b"}));
    // A negative maximum counts as 0, which empties the list.
    list.SetMaximum(-5);
    EXPECT_EQ(list.Maximum(), 0);
    EXPECT_TRUE(list.Items().empty());
}

TEST(RecentFiles, ChoosingAnEntryMovesItFirst) {
    RecentFiles list;
    for (const char* p : {"/c", "/b", "/a"}) {
        list.Add(p);
    }
    // Indexes start at 0, so 2 is "/c". The others keep their order, and 3 is past the end and is
    // refused.
    EXPECT_TRUE(list.MoveToFront(2));
    EXPECT_EQ(list.Items(), (List{"/c", "/a", "/b"}));
    EXPECT_FALSE(list.MoveToFront(3));
}

TEST(RecentFiles, SevenStoredEntriesWithMaximumThree) {
    IniFile ini("unused");
    std::string text = "[MRU_Tavelin]\r\n";
    for (int i = 1; i <= 7; ++i) {
        text += "MRU" + std::to_string(i) + "=/p" + std::to_string(i) + ".png\r\n";
    }
    ini.LoadFromText(text);

    RecentFiles list; // at start-up the maximum is still the design value
    list.Load(ini, "MRU_Tavelin");
    EXPECT_EQ(list.Items().size(), 7u);
    // Lowering the limit after loading keeps the three newest; the INI text is unchanged until
    // Save.
    list.SetMaximum(3);
    EXPECT_EQ(list.Items(), (List{"/p1.png", "/p2.png", "/p3.png"}));

    list.Add("/nowy.png");
    // The list is now /nowy.png, /p1.png, /p2.png, since /p3.png fell off, and just MRU1 to MRU3
    // are rewritten.
    list.Save(ini, "MRU_Tavelin");
    EXPECT_EQ(ini.ReadString("MRU_Tavelin", "MRU1", ""), "/nowy.png");
    EXPECT_EQ(ini.ReadString("MRU_Tavelin", "MRU3", ""), "/p2.png");
    for (int i = 4; i <= 7; ++i) {
        EXPECT_EQ(ini.ReadString("MRU_Tavelin", "MRU" + std::to_string(i), ""),
                  "/p" + std::to_string(i) + ".png"); // past the maximum: untouched
    }
}

TEST(RecentFiles, SavingFewerEntriesDeletesTheKeysUpToTheMaximum) {
    IniFile ini("unused");
    ini.LoadFromText("[MRU_Tavelin]\nMRU1=/a\nMRU2=\nMRU3=/c\nMRU4=/d\n");
    RecentFiles list;
    list.SetMaximum(3);
    // The maximum is already 3, so MRU4 is not loaded.
    list.Load(ini, "MRU_Tavelin"); // the empty MRU2 is skipped
    EXPECT_EQ(list.Items(), (List{"/a", "/c"}));
    list.Clear();
    list.Add("/x");
    // One entry is left: MRU1 is written, MRU2 and MRU3 are deleted, and MRU4 lies past the
    // maximum and stays.
    list.Save(ini, "mru_tavelin");
    EXPECT_EQ(ini.ReadSection("MRU_Tavelin"), (List{"MRU1", "MRU4"}));
}

TEST(RecentFiles, MenuCaptionsCarryAccelerators) {
    struct Case {
        std::size_t index;
        const char* path;
        const char* expected;
    };
    // Indexes 0 to 8 get the digits 1 to 9, and 9 to 34 the letters A to Z; from 35 there is no
    // key. An ampersand in the path is doubled so that the menu shows it and does not take it for
    // an accelerator.
    const Case cases[] = {
        {0, "/a.png", "&1 /a.png"}, {8, "/a.png", "&9 /a.png"},
        {9, "/a.png", "&A /a.png"}, {34, "/a.png", "&Z /a.png"},
        {35, "/a.png", "/a.png"},   {0, "/R&D/x.png", "&1 /R&&D/x.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecentFiles::MenuCaption(c.index, c.path), c.expected);
    }
}
