/*
 * Splits arbitrary text into SQL statements, none of which may be blank or, taken together, longer
 * than the script.
 */
#include "FuzzInput.h"
#include "SqlScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString script = FuzzUtf8(data, size);
    const QStringList statements = SqlScript::split(script);
    qsizetype total = 0;
    for (const QString &statement : statements) {
        FUZZ_CHECK(!statement.trimmed().isEmpty());
        total += statement.size();
    }
    FUZZ_CHECK(total <= script.size());
    return 0;
}
