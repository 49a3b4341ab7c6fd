/*
 * Checks that the unreadable lines reported for arbitrary bytes are numbered from 1, strictly
 * ascending and within the text.
 */
#include "FuzzInput.h"
#include "settings/RegistryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const QList<int> lines = RegistryStore::unreadableLines(bytes);
    const int lineCount = int(bytes.count('\n')) + 1;
    for (qsizetype i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(lines.at(i) >= 1 && lines.at(i) <= lineCount && (i == 0 || lines.at(i) > lines.at(i - 1)));
    return 0;
}
