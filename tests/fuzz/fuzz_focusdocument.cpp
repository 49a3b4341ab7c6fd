#include "FuzzInput.h"
#include "marks/FocusDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // As the stored passage or tmpfocus.html arrives: any bytes.
    const QByteArray stored = FuzzBytes(data, size);
    const QString title = FocusDocument::DefaultTitle(stored);
    FUZZ_CHECK(title.size() <= FocusDocument::TitleLength);
    const QString html = FocusDocument::Html(stored);
    // Written and read back, a passage keeps its lines.
    const QByteArray written = FocusDocument::FileBytes(html);
    FUZZ_CHECK(written.startsWith("\xef\xbb\xbf"));
    FUZZ_CHECK(FocusDocument::SplitLines(FocusDocument::Html(written)) == FocusDocument::SplitLines(html));
    return 0;
}
