#pragma once

#include <QString>

// Where the files a reader writes live. Run from a folder the user may write
// (a build, a copy of the program folder), they stay beside the program; an
// installed copy in a system folder keeps them in the user's own folders, so
// each user of a shared machine has their own marks.
namespace UserFiles {

struct Result
{
    QString path;
    QString error; // empty on success
    // The user's own copy could not be made (folder not writable, disk full),
    // as against a shipped file that is missing.
    bool cannotCreate = false;
};

// The marks database: in a writable program folder the file there; else the
// user's data folder, copied once from the empty one shipped beside the program.
// An existing file is never replaced.
Result marksDatabase(const QString &programFolder, const QString &fileName);

// The temporary passage file: beside the program when its folder is writable,
// else in the user's runtime (or cache) folder.
QString passageFile(const QString &programFolder, const QString &fileName);

// A small file the program keeps for the reader (the dictionary's history):
// beside the program when its folder is writable, else in the user's data
// folder, made when missing.
QString dataFile(const QString &programFolder, const QString &fileName);

bool isProgramFolderWritable(const QString &programFolder);

// The user's own folder for data files (~/.local/share/Brekkan/Kelmora).
QString userDataFolder();

} // namespace UserFiles
