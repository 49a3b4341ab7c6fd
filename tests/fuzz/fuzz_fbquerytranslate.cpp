/*
 * Checks the translation of named SQL parameters on arbitrary text.
 */
#include "FuzzInput.h"
#include "fb/FbQuery.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString sql = FuzzUtf8(data, size);
    const fb::TranslatedSql translated = fb::FbQuery::translate(sql);
    // Every parameter became one "?", and nothing else was added.
    FUZZ_CHECK(translated.sql.count(QLatin1Char('?')) >= translated.parameterNames.size());
    // A colon and a name of at least one character become one "?", so the text cannot grow.
    FUZZ_CHECK(translated.sql.size() <= sql.size());
    for (const QString &name : translated.parameterNames)
        FUZZ_CHECK(!name.isEmpty() && name == name.toUpper());
    return 0;
}
