// The update server's command script. Whatever the reply, only commands that can be
// carried out come back (an address to open is a web address, the end command carries
// its one argument), and the kind of line break does not change them.
#include "FuzzCheck.h"
#include "online/ServerScript.h"

#include <string>
#include <string_view>

using namespace tavelin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view reply(reinterpret_cast<const char*>(data), size);
    const std::vector<ServerCommand> commands = ServerScript::Parse(reply);
    for (const ServerCommand& command : commands) {
        if (command.kind == ServerCommand::Kind::OpenAddress) {
            FUZZ_CHECK(ServerScript::IsWebAddress(command.text));
        } else if (command.kind == ServerCommand::Kind::EndProgram) {
            FUZZ_CHECK(command.text == ServerScript::EndArgument);
        }
    }
    FUZZ_CHECK(ServerScript::Parse(ServerScript::ReplaceAll(reply, "\r\n", "\n")) == commands);
    return 0;
}
