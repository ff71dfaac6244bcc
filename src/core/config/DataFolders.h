#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavelin {

// Where the program keeps its data. The data folder is the program folder while its
// "data" subfolder can be written, otherwise "QuendivoraData" in the user's documents
// folder, a folder shared with the sibling program.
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

    // Creates "data" and "data/profile" under the program folder, probes "data/temp.dat"
    // and falls back to the per-user folder. Never throws: when the fall-back fails too,
    // the program folder is the data folder.
    static std::filesystem::path ChooseDataFolder(const std::filesystem::path& programFolder,
                                                  const DocumentsLookup& documents);

    // The global.ini the program entry reads: the per-user one when it exists, else the
    // one in the program folder (also when the documents folder is unknown).
    static std::filesystem::path EntryGlobalIni(const std::filesystem::path& programFolder,
                                                const DocumentsLookup& documents);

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
