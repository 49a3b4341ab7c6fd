#pragma once

#include "fb/FbClient.h"

#include <QTemporaryDir>

// A throw-away program folder: the client library link and, on request, the
// databases built from a corpus.
class TestProgramFolder
{
public:
    TestProgramFolder();

    bool isValid() const { return m_dir.isValid(); }
    // Ends with a separator, like the program's own folder.
    QString path() const;
    QString filePath(const QString &name) const;
    std::shared_ptr<fb::FbClient> client() const;

    void buildCanon(const QString &corpusDir = sampleCorpusDir()) const;
    // The built canon is read-only in the database; a test that stores what
    // the builder would refuse makes it writable first.
    void makeCanonWritable() const;
    void buildUser() const;
    void writeConnectionSettings(const QString &user = QStringLiteral("SYSDBA"),
                                 const QString &password = QStringLiteral("masterkey")) const;

    static QString sourceDir();
    static QString sampleCorpusDir();

private:
    QTemporaryDir m_dir;
};
