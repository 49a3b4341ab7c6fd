/*
 * Writes the fuzzer's bytes as a small canon folder and reads it with CanonCorpus, which must
 * either reject it with BuildError or return units whose Pāli names keep to the length limit.
 */
#include "BuildError.h"
#include "CanonCorpus.h"
#include "FuzzInput.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The input holds tree.tsv, units.tsv and one unit page, separated by NUL bytes;
// the page is laid out for units 1 to 3 in every language form.
void writeFolder(const QString &folder, const QByteArray &bytes)
{
    const QList<QByteArray> parts = bytes.split('\0');
    // Missing parts become empty files and parts after the third are ignored, so input with any
    // number of NUL bytes can be used.
    const auto part = [&parts](int i) { return i < parts.size() ? parts.at(i) : QByteArray(); };
    const auto write = [](const QString &path, const QByteArray &content) {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    };
    write(folder + QStringLiteral("/tree.tsv"), part(0));
    write(folder + QStringLiteral("/units.tsv"), part(1));
    // The same page goes into all 12 files, 3 units in 4 forms, so nothing from an earlier input
    // is left.
    for (int id = 1; id <= 3; ++id) {
        for (const char *form : {"pli", "vie", "eng", "pli-vie"})
            write(folder + QStringLiteral("/units/%1.%2.html").arg(id).arg(QLatin1String(form)), part(2));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Created once and reused, which saves making a folder for each input.
    static QTemporaryDir folder;
    static const bool made = QDir(folder.path()).mkpath(QStringLiteral("units"));
    FUZZ_CHECK(made);
    writeFolder(folder.path(), FuzzBytes(data, size));
    try {
        const CanonCorpus corpus = CanonCorpus::read(folder.path());
        for (const CanonUnit &unit : corpus.units)
            FUZZ_CHECK(unit.namePal.size() <= CanonCorpus::MaxTitleLength);
    } catch (const BuildError &) {
    }
    return 0;
}
