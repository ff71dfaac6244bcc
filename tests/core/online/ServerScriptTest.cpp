/*
 * Feeds script text to the parser and compares the whole list of commands it returns, so order,
 * number and arguments all count. The small builders make the expected commands, and each test
 * walks a table of cases. The later tests call the parser's helpers directly, for the truth values
 * of one field and for text replacement.
 */
#include "online/ServerScript.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using tavelin::InfoWindowRequest;
using tavelin::ServerCommand;
using tavelin::ServerScript;
using Kind = ServerCommand::Kind;
using Commands = std::vector<ServerCommand>;

namespace {

ServerCommand message(std::string text) {
    return {Kind::Message, std::move(text), {}};
}

ServerCommand open(std::string address) {
    return {Kind::OpenAddress, std::move(address), {}};
}

// The command carries its argument text, which must match to the letter: another case, a trailing
// space or double quotes give no command.
ServerCommand end() {
    return {Kind::EndProgram, "exit('no');", {}};
}

ServerCommand window(InfoWindowRequest info) {
    return {Kind::InfoWindow, {}, std::move(info)};
}

// Everything but the address keeps the struct's own defaults, so a changed default changes the
// expected value of several rows.
InfoWindowRequest info(std::string address) {
    InfoWindowRequest request;
    request.address = std::move(address);
    return request;
}

} // namespace

TEST(ServerScript, RunsTheLinesItUnderstandsInOrder) {
    // Set in the order of the ten fields that InfoWithEveryField separates with dollar signs; the
    // two must change together.
    InfoWindowRequest full = info("http://a.example/p");
    full.caption = "Nowości";
    full.border = 5;
    full.modal = false;
    full.closeAfter = -10;
    full.reserved = 7;
    full.left = 10;
    full.top = 20;
    full.width = -1;
    full.height = -1;
    InfoWindowRequest secondWindow = info("http://b.example/");
    // Its row also gives border 1 and modal 1, which equal the defaults.
    secondWindow.closeAfter = 10;

    struct Case {
        const char* name;
        std::string script;
        Commands expected;
    };
    // The second character is dropped whatever it is, counted as a character and not a byte:
    // "IŻtekst" gives "tekst".
    const Case cases[] = {
        {"NStopsTheScript",
         "I:Nowa wersja\r\nN:\r\nI:za stopem\r\nE:exit('no');",
         {message("Nowa wersja")}},
        {"LineBreaksAreCrLfOrEither",
         "I:a\rI:b\nI:c\r\n\r\nI:d",
         {message("a"), message("b"), message("c"), message("d")}},
        {"HashThirteenTenBreaksTheMessage",
         "I:Linia 1#13#10Linia 2",
         {message("Linia 1\r\nLinia 2")}},
        {"LetterCaseOfTheCommandIsIgnored", "i:mała litera", {message("mała litera")}},
        {"TheSeparatorIsAnyCharacter",
         "I tekst\nIItekst\nIŻtekst",
         {message("tekst"), message("tekst"), message("tekst")}},
        {"LinesShorterThanTwoCharactersAreSkipped", "I\nŻ\n\nI:", {message("")}},
        {"UnknownLettersDoNothing", "Z:cokolwiek\nŻ:x\nI:dalej", {message("dalej")}},
        {"EndNeedsTheExactArgument",
         "E:Exit('no');\nE:exit('no'); \nE:exit(\"no\");\nE:exit('no');",
         {end()}},
        {"OpenTakesOnlyWebAddresses",
         "X:file:///etc/passwd\nX:javascript:alert(1)\nX:www.example.com\nX:HTTPS://a.example/"
         "\nX:http://b.example/",
         {open("HTTPS://a.example/"), open("http://b.example/")}},
        {"InfoWithOnlyAnAddressTakesTheDefaults",
         "O:http://a.example/",
         {window(info("http://a.example/"))}},
        {"InfoWithEveryField",
         "O:http://a.example/p$Nowości$5$no$-10$7$10$20$-1$-1",
         {window(full)}},
        {"EmptyCaptionIsInformacja", "O:http://a.example/$$1", {window(info("http://a.example/"))}},
        {"NonNumberAbandonsOnlyThatLine",
         "O:http://a.example/$T$x\nO:http://a.example/$T$1$1$$5\nI:dalej",
         {message("dalej")}},
        {"MoreThanTenFieldsDoNothing", "O:http://a.example/$T$1$1$0$5$-1$-1$500$500$0", {}},
        {"TwoInfoLinesGiveTwoCommands",
         "O:http://a.example/\nO:http://b.example/$$1$1$10",
         {window(info("http://a.example/")), window(secondWindow)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ServerScript::Parse(c.script), c.expected);
    }
}

// Unknown text counts as false, and spaces are not trimmed.
TEST(ServerScript, ModalFieldIsAScriptBool) {
    const std::pair<const char*, bool> cases[] = {
        {"true", true}, {"TRUE", true}, {"Yes", true}, {"-1", true}, {"1", true},
        {"0", false},   {"no", false},  {"", false},   {"2", false}, {" true", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ServerScript::ScriptBool(text), expected) << text;
        // Three fields come first, so the text lands in the fourth. Empty text there means false,
        // while a missing field leaves the default, true.
        const auto parsed = ServerScript::ParseInfoWindow(std::string("a$b$1$") + text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->modal, expected) << text;
    }
}

// The search goes on behind the inserted text: "aaa" with a to aa ends at six letters instead of
// growing forever. An empty search text changes nothing.
TEST(ServerScript, ReplaceAllNeverSearchesWhatItInserted) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* expected;
    };
    const Case cases[] = {
        {"a#13#10b#13#10", "#13#10", "\r\n", "a\r\nb\r\n"},
        {"aaa", "a", "aa", "aaaaaa"},
        {"#13#13#10", "#13#10", "X", "#13X"},
        {"#13#10", "#13#10", "#13#10#13#10", "#13#10#13#10"},
        {"Abc", "a", "x", "Abc"},
        {"abc", "", "x", "abc"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerScript::ReplaceAll(c.text, c.from, c.to), c.expected) << c.text;
    }
}
