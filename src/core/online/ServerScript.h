#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavelin {

// What an O command asks of the information window; the defaults are those of missing
// fields.
struct InfoWindowRequest {
    std::string address;
    std::string caption = "Informacja";
    int border = 1;     // 1..6 a border of the window, any other the window's own
    bool modal = true;  // the program waits until the window is closed
    int closeAfter = 0; // > 0 closes itself then; < 0 only a minimum time before closing
    int reserved = 5;   // read, no effect
    int left = -1;      // -1 here or in top: centred on the screen
    int top = -1;
    int width = 500; // -1: the screen's width
    int height = 500;

    bool operator==(const InfoWindowRequest&) const = default;
};

// One command of the update server's reply, as the window carries it out.
struct ServerCommand {
    enum class Kind {
        Message,     // I: a plain message box with text
        EndProgram,  // E with the one argument that ends the program
        OpenAddress, // X: text is an http:// or https:// address
        InfoWindow,  // O: prepare the information window
    };

    Kind kind = Kind::Message;
    std::string text;
    InfoWindowRequest info;

    bool operator==(const ServerCommand&) const = default;
};

// The update server's reply: one command a line, letter, any separator, argument. Text is
// UTF-8; lines break at CR, LF or both.
class ServerScript {
public:
    // The commands that do something, in line order, up to the first N. Lines that are
    // too short, unknown letters, E with another argument, X with an address that is not
    // a web address and O lines with bad fields are left out.
    static std::vector<ServerCommand> Parse(std::string_view response);

    // O's argument: up to ten fields split at "$". Empty when there are more fields or an
    // integer field holds something else.
    static std::optional<InfoWindowRequest> ParseInfoWindow(std::string_view argument);

    // Every occurrence of from, left to right; an inserted text is never searched again.
    // Letter case significant.
    static std::string ReplaceAll(std::string_view text, std::string_view from,
                                  std::string_view to);

    // "true", "yes", "-1" or "1" in any letter case.
    static bool ScriptBool(std::string_view text);

    // Begins with "http://" or "https://", letter case ignored.
    static bool IsWebAddress(std::string_view address);

    // The one argument of E that ends the program, letter case significant.
    static constexpr std::string_view EndArgument = "exit('no');";
};

} // namespace tavelin
