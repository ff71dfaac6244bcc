/*
 * Turns the server's reply into a list of commands for the caller to carry out; nothing is
 * executed here. Parse cuts the reply into lines, takes the letter, drops the separator and
 * expands the coded line breaks in the argument. The letter then decides which check the argument
 * must pass, with ParseInfoWindow handling the fields of O. A line that fails its check is skipped
 * without stopping the rest.
 */
#include "online/ServerScript.h"

#include "config/SplitString.h"
#include "config/TKonfiguracja.h"
#include "util/TextCase.h"

#include <cstddef>

namespace tavelin {

namespace {

constexpr std::size_t MaxInfoFields = 10;

// In UTF-8 the second and later bytes of a character have the form 10xxxxxx.
bool continuesCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The rest of a UTF-8 line after its first character; a line is counted in characters,
// so a separator of several bytes is dropped whole.
std::string_view afterFirstCharacter(std::string_view line) {
    if (line.empty()) {
        return line;
    }
    std::size_t next = 1;
    while (next < line.size() && continuesCharacter(line[next])) {
        ++next;
    }
    return line.substr(next);
}

// The returned views point into text and are valid only as long as it is. Empty lines are kept,
// but a break at the very end adds none: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

std::string ServerScript::ReplaceAll(std::string_view text, std::string_view from,
                                     std::string_view to) {
    // An empty from would be found again at the same place each time, and the loop below would
    // never end.
    if (from.empty()) {
        return std::string(text);
    }
    std::string out;
    std::size_t start = 0;
    for (std::size_t found = text.find(from); found != std::string_view::npos;
         found = text.find(from, start)) {
        out.append(text.substr(start, found - start));
        out.append(to);
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

bool ServerScript::ScriptBool(std::string_view text) {
    const std::string lower = foldCase(text);
    return lower == "true" || lower == "yes" || lower == "-1" || lower == "1";
}

bool ServerScript::IsWebAddress(std::string_view address) {
    const auto startsWith = [address](std::string_view prefix) {
        return address.size() >= prefix.size() &&
               equalsIgnoreCase(address.substr(0, prefix.size()), prefix);
    };
    return startsWith("http://") || startsWith("https://");
}

// "page$$2$no" gives the address "page", the default caption because field 1 is empty, border 2
// and modal false; the remaining fields keep their defaults.
std::optional<InfoWindowRequest> ServerScript::ParseInfoWindow(std::string_view argument) {
    std::vector<std::string> fields;
    SplitString(argument, "$", fields);
    if (fields.size() > MaxInfoFields) {
        return std::nullopt;
    }
    InfoWindowRequest info;
    info.address = fields[0];
    if (fields.size() > 1 && !fields[1].empty()) {
        info.caption = fields[1];
    }
    // Fields by number; 3 is the Boolean, the others from 2 on integers.
    int* const integers[MaxInfoFields] = {nullptr,          nullptr,        &info.border, nullptr,
                                          &info.closeAfter, &info.reserved, &info.left,   &info.top,
                                          &info.width,      &info.height};
    // The null slots 0, 1 and 3 are never dereferenced: the loop starts at 2, and 3 takes the
    // Boolean branch. The count check above keeps i inside the table. Unlike a bad integer, an
    // unknown Boolean word does not reject the line; it reads as false.
    for (std::size_t i = 2; i < fields.size(); ++i) {
        if (i == 3) {
            info.modal = ScriptBool(fields[i]);
        } else if (!ParseDecimal(fields[i], *integers[i])) {
            return std::nullopt;
        }
    }
    return info;
}

// "I:One#13#10Two" becomes a Message with "One" and "Two" on separate lines. A bare "N" is skipped
// as too short; it takes a second character, as in "N:", to stop the reading.
std::vector<ServerCommand> ServerScript::Parse(std::string_view response) {
    std::vector<ServerCommand> commands;
    for (const std::string_view line : splitLines(response)) {
        const std::string_view separatorOn = afterFirstCharacter(line);
        if (separatorOn.empty()) {
            continue; // shorter than two characters
        }
        // Expanded only after the reply was split, so an inserted break cannot start a new
        // command. The argument may be empty.
        const std::string argument = ReplaceAll(afterFirstCharacter(separatorOn), "#13#10", "\r\n");
        switch (upper(line.front())) {
        case 'I':
            commands.push_back({ServerCommand::Kind::Message, argument, {}});
            break;
        case 'N':
            return commands;
        case 'E':
            // EndProgram does not end the parsing; commands on later lines still follow it in the
            // list.
            if (argument == EndArgument) {
                commands.push_back({ServerCommand::Kind::EndProgram, argument, {}});
            }
            break;
        case 'X':
            if (IsWebAddress(argument)) {
                commands.push_back({ServerCommand::Kind::OpenAddress, argument, {}});
            }
            break;
        case 'O':
            if (auto info = ParseInfoWindow(argument)) {
                commands.push_back({ServerCommand::Kind::InfoWindow, {}, std::move(*info)});
            }
            break;
        default:
            break;
        }
    }
    return commands;
}

} // namespace tavelin
