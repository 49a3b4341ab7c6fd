#include "FuzzInput.h"
#include "shared/Functions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    for (const QString &html : {FuzzUtf8(data, size), FuzzUtf16(data, size)}) {
        const QString text = StripHtmlTags(html);
        // Tags, breaks and entities only ever shorten the text.
        FUZZ_CHECK(text.size() <= html.size());
        FUZZ_CHECK(!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')));
    }
    return 0;
}
