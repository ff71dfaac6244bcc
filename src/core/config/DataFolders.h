#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavelin {

// Where the program keeps its data. A copy run from its build or unpacked folder keeps it
// in the program folder while its "data" subfolder can be written, otherwise in
// "QuendivoraData" in the user's documents folder (a folder shared with the sibling
// program), and last in "QuendivoraData" in the desktop's per-user data folder. An
// installed copy keeps it only in the per-user data folder and never writes under its
// prefix.
class DataFolders {
public:
    // Environment variables that point the program and documents folders elsewhere, so
    // that tests and portable set-ups never touch the user's real folders.
    static constexpr const char* ProgramFolderVariable = "TAVELIN_PROGRAM_FOLDER";
    static constexpr const char* DocumentsFolderVariable = "TAVELIN_DOCUMENTS_FOLDER";
    static constexpr const char* DefaultProfileName = "Quendivora";
    static constexpr const char* PerUserFolderName = "QuendivoraData";

    // Returns the user's documents folder; throws TavelinError when the system cannot
    // tell ("Could not determine My Documents path").
    using DocumentsLookup = std::function<std::filesystem::path()>;

    // The folder named by an environment variable, when it is set and not empty.
    static std::optional<std::filesystem::path> FromEnvironment(const char* variable);

    // An installed copy: the program lies in <prefix>/bin and <prefix>/share/tavelin
    // exists.
    static bool IsInstalled(const std::filesystem::path& programFolder);

    // The desktop's per-user data folder: xdgDataHome when it is an absolute path (a
    // relative one is ignored, as the desktop's rules say), else <home>/.local/share.
    // home is the HOME variable, else the user's home from the system, else "/".
    static std::filesystem::path UserDataHome(const char* xdgDataHome, const char* home);
    // The same from this process's environment.
    static std::filesystem::path UserDataHome();

    struct Choice {
        std::filesystem::path folder;
        // False when no candidate could be written: the folder is then where the data
        // would belong, and settings written there are lost.
        bool writable = true;
    };

    // Creates "data" and "data/profile" in the chosen folder and probes "data/temp.dat"
    // there. A portable copy tries its program folder, then the documents folder, then
    // dataHome; when all fail, the program folder. An installed copy tries dataHome
    // only (creating the folders above it) and names it also when it fails. Never
    // throws.
    static Choice ChooseDataFolder(const std::filesystem::path& programFolder,
                                   const DocumentsLookup& documents,
                                   const std::filesystem::path& dataHome);

    // The global.ini the program entry reads. Installed: the one in dataHome. Portable:
    // the per-user one in the documents folder when it exists, else the one in dataHome
    // when it exists, else the one in the program folder.
    static std::filesystem::path EntryGlobalIni(const std::filesystem::path& programFolder,
                                                const DocumentsLookup& documents,
                                                const std::filesystem::path& dataHome);

    static std::filesystem::path GlobalIniPath(const std::filesystem::path& dataFolder);
    static std::filesystem::path ProbePath(const std::filesystem::path& dataFolder);

    // A profile name read from global.ini becomes one folder name: an empty name, or one
    // that would leave the profile folder ("..", a path separator), gives the default.
    static std::string SafeProfileName(std::string_view name);
    static std::filesystem::path ProfileFolder(const std::filesystem::path& dataFolder,
                                               std::string_view profileName);
    static std::filesystem::path ConfigIniPath(const std::filesystem::path& profileFolder);
};

} // namespace tavelin
