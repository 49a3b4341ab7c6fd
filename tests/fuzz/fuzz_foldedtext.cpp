#include "ExcerptCheck.h"
#include "FuzzInput.h"
#include "search/SutasMatcher.h"
#include "search/VisibleText.h"

// Stored unit texts as the search reads them: the visible text folded both
// ways, a word of it searched for, and the excerpt around the first hit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray html = FuzzBytes(data, size);
    try {
        const FoldedText folded = FoldedText::Of(html);
        FUZZ_CHECK(folded.keep.isValidUtf8() && folded.ignore.isValidUtf8());
        const QString visible = VisibleText::Of(html);
        FUZZ_CHECK(!visible.startsWith(QLatin1Char(' ')) && !visible.endsWith(QLatin1Char(' ')));
        const QString word = visible.mid(visible.size() / 3, 6);
        for (const auto diacritics : {TextFolding::Diacritics::Keep, TextFolding::Diacritics::Ignore}) {
            const SutasMatcher matcher(word, diacritics);
            const UnitHits hits = matcher.match(folded);
            // What the page shows is found in it (typed text is composed first,
            // so only composed text is sure to be found as it is).
            const bool composed = word == word.normalized(QString::NormalizationForm_C);
            FUZZ_CHECK(!composed || matcher.findsNothing() || hits.count > 0);
            CheckExcerpt(matcher.excerpt(html, folded, hits));
        }
    } catch (const VisibleText::InvalidText &) {
        // Not UTF-8: the unit is skipped.
    }
    return 0;
}
