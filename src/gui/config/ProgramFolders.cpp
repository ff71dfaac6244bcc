/*
 * Finds the folders and data files the program works with. An environment override is asked first,
 * then Qt, so both folders can be redirected without touching the system's. Paths leave here as
 * std::filesystem::path for the core and as QString for the window.
 */
#include "gui/config/ProgramFolders.h"

#include "util/TavelinError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tavelin {

std::filesystem::path ProgramFolders::programFolder() {
    if (auto folder = DataFolders::FromEnvironment(DataFolders::ProgramFolderVariable)) {
        return *folder;
    }
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
}

std::filesystem::path ProgramFolders::DocumentsFolder() {
    if (auto folder = DataFolders::FromEnvironment(DataFolders::DocumentsFolderVariable)) {
        return *folder;
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (documents.isEmpty()) {
        throw TavelinError("Could not determine My Documents path");
    }
    return std::filesystem::path(documents.toStdString());
}

DataFolders::DocumentsLookup ProgramFolders::documentsLookup() {
    // Returns a function rather than a folder, so the system is asked, and an error thrown, only
    // if the caller really needs the documents folder.
    return [] { return DocumentsFolder(); };
}

QString ProgramFolders::dataFile(const QString& programFolder, const QString& name) {
    const QString beside = QDir(programFolder).filePath(name);
    if (QFileInfo(beside).isFile()) {
        return beside;
    }
    // With the executable in /usr/bin this gives /usr/share/tavelin/ plus the name; cleanPath
    // removes the "..".
    const QString shared = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QStringLiteral("/../share/tavelin/") + name);
    return QFileInfo(shared).isFile() ? shared : QString();
}

QString ProgramFolders::withSeparator(const std::filesystem::path& folder) {
    QString text = QDir::toNativeSeparators(QString::fromStdString(folder.string()));
    // The check keeps a root folder such as "/" from getting a second separator.
    if (!text.endsWith(QDir::separator())) {
        text += QDir::separator();
    }
    return text;
}

} // namespace tavelin
