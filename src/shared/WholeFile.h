#pragma once

#include "InterfaceLanguage.h"

#include <QByteArray>
#include <QString>

#include <stdexcept>

// A file that could not be written, with the operating system's reason.
class FileWriteError : public std::runtime_error
{
public:
    FileWriteError(const QString &path, int systemError);

    const QString &path() const { return m_path; }
    int systemError() const { return m_systemError; }
    // No room left on the disk (or in the user's quota).
    bool isDiskFull() const;
    // What happened and what to do, in the interface language: "Đĩa đầy" /
    // "The disk is full", or the system's reason.
    QString message(InterfaceLanguage language) const;

private:
    QString m_path;
    int m_systemError;
};

// Who may read the file written: whom the user's file mask lets, or its owner only.
enum class FileAccess { AsUserMask, OwnerOnly };

// Writes the file whole or not at all: the bytes go to a new file beside it,
// are flushed to the disk and read back, and only then take the file's name.
// On any failure the file keeps what it held before (or stays absent) and
// FileWriteError is thrown.
void WriteWholeFile(const QString &path, const QByteArray &bytes, FileAccess access = FileAccess::AsUserMask);
