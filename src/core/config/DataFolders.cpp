#include "config/DataFolders.h"

#include <cstdlib>
#include <fstream>

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Creates the folder when it is missing; false when it is still not a folder.
bool ensureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    fs::create_directory(folder, error);
    return fs::is_directory(folder, error);
}

// Creates the probe empty (or empties it) and closes it again.
bool probeWritable(const fs::path& dataFolder) {
    std::ofstream probe(DataFolders::ProbePath(dataFolder), std::ios::binary | std::ios::trunc);
    if (!probe) {
        return false;
    }
    probe.close();
    return !probe.fail();
}

} // namespace

std::optional<fs::path> DataFolders::FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    if (!value || !*value) {
        return std::nullopt;
    }
    return fs::path(value);
}

fs::path DataFolders::ChooseDataFolder(const fs::path& programFolder,
                                       const DocumentsLookup& documents) {
    // A "data" folder that cannot be made counts as a failed probe.
    if (ensureFolder(programFolder / "data") && ensureFolder(programFolder / "data" / "profile") &&
        probeWritable(programFolder)) {
        return programFolder;
    }
    try {
        const fs::path perUser = documents() / PerUserFolderName;
        std::error_code error;
        if (!fs::is_directory(perUser, error) && !ensureFolder(perUser)) {
            return programFolder;
        }
        if (!ensureFolder(perUser / "data") || !ensureFolder(perUser / "data" / "profile")) {
            return programFolder;
        }
        return perUser;
    } catch (...) {
        return programFolder;
    }
}

fs::path DataFolders::EntryGlobalIni(const fs::path& programFolder,
                                     const DocumentsLookup& documents) {
    try {
        const fs::path perUser = GlobalIniPath(documents() / PerUserFolderName);
        std::error_code error;
        if (fs::exists(perUser, error)) {
            return perUser;
        }
    } catch (...) {
        // Without a documents folder only the program folder's file can be meant.
    }
    return GlobalIniPath(programFolder);
}

fs::path DataFolders::GlobalIniPath(const fs::path& dataFolder) {
    return dataFolder / "data" / "profile" / "global.ini";
}

fs::path DataFolders::ProbePath(const fs::path& dataFolder) {
    return dataFolder / "data" / "temp.dat";
}

std::string DataFolders::SafeProfileName(std::string_view name) {
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return DefaultProfileName;
    }
    return std::string(name);
}

fs::path DataFolders::ProfileFolder(const fs::path& dataFolder, std::string_view profileName) {
    return dataFolder / "data" / "profile" / SafeProfileName(profileName);
}

fs::path DataFolders::ConfigIniPath(const fs::path& profileFolder) {
    return profileFolder / "config.ini";
}

} // namespace tavelin
