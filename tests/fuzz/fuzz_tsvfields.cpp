#include "BuildError.h"
#include "CanonCorpus.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks the field count the line is read for.
    const int expected = data[0] % 8;
    try {
        const QStringList fields = Tsv::fields(FuzzBytes(data + 1, size - 1), expected, QStringLiteral("fuzz.tsv"), 1);
        FUZZ_CHECK(fields.size() == expected);
    } catch (const BuildError &error) {
        FUZZ_CHECK(error.text().startsWith(QLatin1String("fuzz.tsv:1: ")));
    }
    return 0;
}
