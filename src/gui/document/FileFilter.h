#pragma once

#include <QString>
#include <QStringList>

namespace tavelin {

// The program's own filter lists, "Caption|*.a;*.b|Caption|*.*", as the toolkit's name
// filters, "Caption (*.a *.b)", one an entry; "*.*" is every file ("*").
class FileFilter {
public:
    // With bothCases, each pattern also in upper and lower case (*.jpg *.JPG), for
    // dialogs that match names by case.
    static QStringList entries(const QString& filter, bool bothCases = false);
};

} // namespace tavelin
