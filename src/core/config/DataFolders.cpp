/*
 * Picks the folder that holds the program's data and builds the paths of the files inside it.
 * IsInstalled splits both main decisions: an installed copy has one candidate, a portable one
 * several in a fixed order. ChooseDataFolder creates folders and proves a candidate by writing a
 * probe file, while EntryGlobalIni only looks at what exists. Nothing is remembered between calls,
 * so the answers depend on the arguments and the file system alone.
 */
#include "config/DataFolders.h"

#include <cstdlib>
#include <fstream>

#if __has_include(<pwd.h>)
#include <pwd.h>
#include <unistd.h>
#endif

namespace tavelin {

namespace fs = std::filesystem;

namespace {

// Creates the folder when it is missing; false when it is still not a folder.
bool ensureFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) {
        return true;
    }
    // Makes one level only, so the parent must exist. The outcome is taken from the check below,
    // because create_directory also reports false when something else made the folder in the
    // meantime.
    fs::create_directory(folder, error);
    return fs::is_directory(folder, error);
}

// Creates the probe empty (or empties it) and closes it again.
bool probeWritable(const fs::path& dataFolder) {
    // Opening does not create folders, so "data" has to exist by now. The emptied temp.dat stays
    // behind after the probe.
    std::ofstream probe(DataFolders::ProbePath(dataFolder), std::ios::binary | std::ios::trunc);
    if (!probe) {
        return false;
    }
    // Closing before the check lets a failure to finish the file show up in the stream's state.
    probe.close();
    return !probe.fail();
}

} // namespace

std::optional<fs::path> DataFolders::FromEnvironment(const char* variable) {
    const char* value = std::getenv(variable);
    // A variable set to nothing counts as unset; otherwise it would name an empty path.
    if (!value || !*value) {
        return std::nullopt;
    }
    return fs::path(value);
}

bool DataFolders::IsInstalled(const fs::path& programFolder) {
    fs::path bin = programFolder;
    // A path that ends in a separator has an empty last component, so "/usr/bin/" would fail the
    // comparison with "bin" without this step.
    if (!bin.empty() && bin.filename().empty()) {
        bin = bin.parent_path(); // "…/bin/" names the folder "bin" too
    }
    std::error_code error;
    return bin.filename() == "bin" &&
           fs::is_directory(bin.parent_path() / "share" / "tavelin", error);
}

fs::path DataFolders::UserDataHome(const char* xdgDataHome, const char* home) {
    if (xdgDataHome && *xdgDataHome && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome);
    }
    std::string base = home && *home ? home : "";
#if __has_include(<pwd.h>)
    if (base.empty()) {
        // getpwuid may return null, and its record may be overwritten by a later call, so the
        // folder is copied into base at once.
        if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) {
            base = entry->pw_dir;
        }
    }
#endif
    if (base.empty()) {
        base = "/";
    }
    return fs::path(base) / ".local" / "share";
}

fs::path DataFolders::UserDataHome() {
    return UserDataHome(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

namespace {

// "QuendivoraData" in the desktop's data folder, made with every folder above it.
bool preparePerUserDataHome(const fs::path& perUser) {
    std::error_code error;
    // Unlike ensureFolder this makes every missing level, since a new account may not have
    // ".local/share" yet. The error is not looked at because the next line tests the result
    // itself.
    fs::create_directories(perUser / "data" / "profile", error);
    return fs::is_directory(perUser / "data" / "profile", error) && probeWritable(perUser);
}

} // namespace

DataFolders::Choice DataFolders::ChooseDataFolder(const fs::path& programFolder,
                                                  const DocumentsLookup& documents,
                                                  const fs::path& dataHome) {
    const fs::path perUserHome = dataHome / PerUserFolderName;
    // Returns even when the preparation fails, so an installed copy never falls through to the
    // program folder below.
    if (IsInstalled(programFolder)) {
        return {perUserHome, preparePerUserDataHome(perUserHome)};
    }
    // A "data" folder that cannot be made counts as a failed probe.
    if (ensureFolder(programFolder / "data") && ensureFolder(programFolder / "data" / "profile") &&
        probeWritable(programFolder)) {
        return {programFolder, true};
    }
    // The lookup may throw. Catching everything here turns that into one more failed candidate and
    // lets the search go on.
    try {
        const fs::path perUser = documents() / PerUserFolderName;
        std::error_code error;
        // The && chain goes from the outside in, as each folder needs the one before it and the
        // probe needs "data". The documents folder itself is not created.
        if ((fs::is_directory(perUser, error) || ensureFolder(perUser)) &&
            ensureFolder(perUser / "data") && ensureFolder(perUser / "data" / "profile") &&
            probeWritable(perUser)) {
            return {perUser, true};
        }
    } catch (...) {
        // Without a documents folder the desktop's data folder is the last place left.
    }
    if (preparePerUserDataHome(perUserHome)) {
        return {perUserHome, true};
    }
    return {programFolder, false};
}

fs::path DataFolders::EntryGlobalIni(const fs::path& programFolder,
                                     const DocumentsLookup& documents, const fs::path& dataHome) {
    const fs::path perUserHome = GlobalIniPath(dataHome / PerUserFolderName);
    if (IsInstalled(programFolder)) {
        return perUserHome;
    }
    std::error_code error;
    try {
        const fs::path perUser = GlobalIniPath(documents() / PerUserFolderName);
        // With an error code, exists gives false instead of throwing, so a file that cannot be
        // examined counts as missing.
        if (fs::exists(perUser, error)) {
            return perUser;
        }
    } catch (...) {
        // Without a documents folder only the other two files can be meant.
    }
    if (fs::exists(perUserHome, error)) {
        return perUserHome;
    }
    // The last choice is returned without a check, so the caller may get the path of a file that
    // does not exist.
    return GlobalIniPath(programFolder);
}

fs::path DataFolders::GlobalIniPath(const fs::path& dataFolder) {
    return dataFolder / "data" / "profile" / "global.ini";
}

fs::path DataFolders::ProbePath(const fs::path& dataFolder) {
    return dataFolder / "data" / "temp.dat";
}

std::string DataFolders::SafeProfileName(std::string_view name) {
    // Only the whole names "." and ".." are refused; "a..b" passes, since without a separator it
    // is still one folder name. A NUL is refused because system calls would end the path there.
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\") != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return DefaultProfileName;
    }
    return std::string(name);
}

fs::path DataFolders::ProfileFolder(const fs::path& dataFolder, std::string_view profileName) {
    // The name is checked here, so callers can pass it just as it was read.
    return dataFolder / "data" / "profile" / SafeProfileName(profileName);
}

fs::path DataFolders::ConfigIniPath(const fs::path& profileFolder) {
    return profileFolder / "config.ini";
}

} // namespace tavelin
