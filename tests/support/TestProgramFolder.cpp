/*
 * Prepares a temporary folder that stands in for the program's own and fills it on request. The
 * constructor supplies the client library and skins; the build methods then load that library from
 * the same folder to create databases there. Call buildCanon before makeCanonWritable, which works
 * on the file it produces.
 */
#include "TestProgramFolder.h"

#include "CanonBuilder.h"
#include "CanonCorpus.h"
#include "DatabaseFile.h"
#include "UserDbBuilder.h"

#include <QDir>
#include <QFile>

TestProgramFolder::TestProgramFolder()
{
    const QString library = qEnvironmentVariable("KELMORA_TEST_FBCLIENT");
    QFile::link(library, filePath(QString::fromLatin1(fb::FbClient::LibraryFileName)));
    QFile::copy(sourceDir() + QStringLiteral("/resources/skins/AllSkins.skinres"), filePath(QStringLiteral("AllSkins.skinres")));
}

// QTemporaryDir gives no trailing separator; filePath appends names directly and relies on the one
// added here.
QString TestProgramFolder::path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TestProgramFolder::filePath(const QString &name) const
{
    return path() + name;
}

std::shared_ptr<fb::FbClient> TestProgramFolder::client() const
{
    return fb::FbClient::load(path());
}

void TestProgramFolder::buildCanon(const QString &corpusDir) const
{
    CanonBuilder::build(client(), CanonCorpus::read(corpusDir), filePath(QStringLiteral("VINAYA.FDB")));
}

void TestProgramFolder::makeCanonWritable() const
{
    DatabaseFile::setReadOnly(client(), filePath(QStringLiteral("VINAYA.FDB")), false);
}

void TestProgramFolder::buildUser() const
{
    UserDbBuilder::build(client(), filePath(QStringLiteral("VAZADOROREVA.FDB")));
}

void TestProgramFolder::writeConnectionSettings(const QString &user, const QString &password) const
{
    QFile file(filePath(QStringLiteral("connection.conf")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(QStringLiteral("[Connection]\nUser=%1\nPassword=%2\n").arg(user, password).toUtf8());
}

// Read from the environment, so the variable must be set before a test constructs this class or
// uses the sample corpus.
QString TestProgramFolder::sourceDir()
{
    return qEnvironmentVariable("KELMORA_SOURCE_DIR");
}

QString TestProgramFolder::sampleCorpusDir()
{
    return sourceDir() + QStringLiteral("/tests/data/sample-corpus");
}
