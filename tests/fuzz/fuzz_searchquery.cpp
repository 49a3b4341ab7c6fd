#include "ExcerptCheck.h"
#include "FuzzInput.h"
#include "search/SutasMatcher.h"

// A search box's text against a unit's text: the first line is typed (its
// first byte also chooses "within N words"), the rest is the stored unit.
// Every hit lies inside the folded text on whole characters, the hits do not
// overlap, and the excerpt holds its hit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = FuzzBytes(data, size);
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd < 1)
        return 0;
    const int nearWords = static_cast<unsigned char>(bytes.at(0)) % 8;
    const QString typed = QString::fromUtf8(bytes.mid(1, lineEnd - 1));
    const QByteArray html = bytes.mid(lineEnd + 1);
    try {
        const FoldedText folded = FoldedText::Of(html);
        const SearchQuery query = SearchQuery::Parse(typed, nearWords);
        for (const auto diacritics : {TextFolding::Diacritics::Keep, TextFolding::Diacritics::Ignore}) {
            const SutasMatcher matcher(query, diacritics);
            const UnitHits hits = matcher.match(folded);
            const QByteArray &text = folded.in(diacritics);
            FUZZ_CHECK(hits.count == 0 || (hits.first >= 0 && hits.firstLength >= 0
                                           && hits.first + hits.firstLength <= text.size()));
            const QStringList covered = matcher.hitTexts(folded);
            FUZZ_CHECK((hits.count == 0) == covered.isEmpty());
            for (const QString &hit : covered)
                FUZZ_CHECK(text.contains(hit.toUtf8()));
            CheckExcerpt(matcher.excerpt(html, folded, hits));
        }
    } catch (const VisibleText::InvalidText &) {
        // Not UTF-8: the unit is skipped.
    }
    return 0;
}
