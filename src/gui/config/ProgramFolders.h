#pragma once

#include "config/DataFolders.h"

#include <QString>

#include <filesystem>

namespace tavelin {

// The program and documents folders as this system reports them. Both can be pointed
// elsewhere with TAVELIN_PROGRAM_FOLDER and TAVELIN_DOCUMENTS_FOLDER, so that tests
// never touch the user's real folders.
class ProgramFolders {
public:
    // The executable's folder.
    static std::filesystem::path programFolder();
    // The user's documents folder; throws TavelinError "Could not determine My Documents
    // path" when the system does not tell.
    static std::filesystem::path DocumentsFolder();
    static DataFolders::DocumentsLookup documentsLookup();

    // A data file of the program (licence, help): beside the program when it is there,
    // otherwise in the share folder of the prefix it is installed under
    // (<prefix>/share/tavelin). Empty when neither holds it.
    static QString dataFile(const QString& programFolder, const QString& name);

    // A folder as the window keeps it: native separators, ending with a separator.
    static QString withSeparator(const std::filesystem::path& folder);
};

} // namespace tavelin
