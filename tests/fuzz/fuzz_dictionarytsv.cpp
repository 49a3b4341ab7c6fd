/*
 * Feeds the bytes to the dictionary readers, first as a TSV file and then directly as one field,
 * and checks the headwords read.
 */
#include "DictionarySources.h"
#include "FuzzInput.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("1-en-vi.tsv"));
    {
        // The inner block closes the file, so its content is written out before readTsv() opens
        // it.
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(FuzzBytes(data, size));
    }
    const DictionaryDirection direction = DictionarySources::readTsv(1, path);
    for (const DictionaryRecord &record : direction.records()) {
        FUZZ_CHECK(!record.headword.isEmpty());
        FUZZ_CHECK(record.headword.size() <= DictionaryDirection::MaxHeadwordLength);
    }
    // These results are not compared; the calls only have to finish.
    DictionaryRejects rejects;
    DictionarySources::cleanEntry(DictionarySources::decodeField(FuzzUtf8(data, size)), rejects);
    DictionarySources::deriveVietnamesePali(direction, direction);
    return 0;
}
