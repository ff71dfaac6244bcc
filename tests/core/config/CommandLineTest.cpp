/*
 * Checks how the program's parameters are read: which switch comes first, which picture to open
 * and which folder to show as slides. Each test runs a table of parameter lists through a fresh
 * CommandLine, and a failure prints the list concerned. The current folder is passed in as /praca,
 * so results do not depend on where the tests run.
 */
#include "config/CommandLine.h"

#include <gtest/gtest.h>

using tavelin::CommandLine;
using Args = std::vector<std::string>;

// The none switch works in any case and with a slash or a dash, but /3d, --help and --version must
// match exactly: /3D and --HELP switch nothing on.
TEST(CommandLine, ReadsTheSwitchesOfTheFirstParameterOnly) {
    struct Case {
        Args arguments;
        bool endsAtOnce;
        bool slideshow;
        bool help = false;
        bool version = false;
    };
    const Case cases[] = {
        {{"/none"}, true, false},
        {{"/NONE"}, true, false},
        {{"-NoNe", "x"}, true, false},
        {{"a.png", "/none"}, false, false},
        {{"/3d", "/zdjęcia"}, false, true},
        {{"/3D", "/zdjęcia"}, false, false},
        {{}, false, false},
        {{"none"}, false, false},
        {{"--help"}, false, false, true, false},
        {{"--version", "x"}, false, false, false, true},
        {{"--HELP"}, false, false},
        {{"a.png", "--help"}, false, false},
        {{"/3d", "--version"}, false, true},
    };
    for (const Case& c : cases) {
        const CommandLine line(c.arguments);
        EXPECT_EQ(line.EndsAtOnce(), c.endsAtOnce) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.IsSlideshow(), c.slideshow) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.AsksForHelp(), c.help) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.AsksForVersion(), c.version) << testing::PrintToString(c.arguments);
    }
}

// Parameters are joined with single spaces, so an unquoted path with a space survives, and blanks
// at the ends are dropped. A switch after the first place becomes part of the name. In slideshow
// mode there is no file to open.
TEST(CommandLine, JoinsParametersIntoOnePathAgainstTheCurrentFolder) {
    struct Case {
        Args arguments;
        const char* file;
    };
    const Case cases[] = {
        {{"/home/ala/Moje", "zdjęcia/kot.png"}, "/home/ala/Moje zdjęcia/kot.png"},
        {{"kot.png"}, "/praca/kot.png"},
        {{"  ", "kot.png", " "}, "/praca/kot.png"},
        {{"a.png", "/none"}, "/praca/a.png /none"},
        {{"/3D", "/zdjęcia"}, "/3D /zdjęcia"},
        {{}, ""},
        {{"/3d", "/zdjęcia"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLine(c.arguments).FileToOpen("/praca"), std::filesystem::path(c.file))
            << testing::PrintToString(c.arguments);
    }
}

// What follows /3d is joined in the same way; with nothing after it the current folder is used,
// and without /3d the result is empty.
TEST(CommandLine, NamesTheSlideshowFolder) {
    struct Case {
        Args arguments;
        const char* folder;
    };
    const Case cases[] = {
        {{"/3d", "/Moje", "zdjęcia"}, "/Moje zdjęcia"},
        {{"/3d", "wakacje"}, "/praca/wakacje"},
        {{"/3d"}, "/praca"},
        {{"a.png"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CommandLine(c.arguments).SlideshowFolder("/praca"),
                  std::filesystem::path(c.folder))
            << testing::PrintToString(c.arguments);
    }
}
