/*
 * Renders arbitrary text as an entry page, which must end in a line break even for empty input.
 */
#include "FuzzInput.h"
#include "dictionary/EntryRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString page = SaveHTMLFormatted(FuzzUtf8(data, size), QStringLiteral("Segoe UI"));
    FUZZ_CHECK(page.endsWith(QLatin1String("\r\n")));
    SaveHTMLFormatted(FuzzUtf16(data, size), FuzzUtf8(data, size / 4));
    return 0;
}
