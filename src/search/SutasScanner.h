#pragma once

#include "FoldedCanon.h"
#include "SutasMatcher.h"
#include "fb/FbQuery.h"

#include <QString>
#include <QVector>

#include <functional>

namespace fb {
class FbTransaction;
}

// One unit whose text contains the searched words.
struct SutasHit
{
    int idVit = 0;
    int idVic = 0;
    QString nameVie;
    QString namePal;
    QString sampleText;
    // The occurrence inside sampleText, in UTF-16 units.
    int sampleHitStart = 0;
    int sampleHitLength = 0;
    int hitCount = 0;
    // Found with the diacritics as typed.
    bool exact = false;
};

struct SearchOptions
{
    TextFolding::Diacritics diacritics = TextFolding::Diacritics::Keep;
};

// The scan behind the text search: every unit's text in one content language,
// folded once and held (FoldedCanon), tested for a word or phrase as the
// reader sees it; the stored text of a unit found is read again for its excerpt.
class SutasScanner
{
public:
    static constexpr int SampleLength = SutasMatcher::ExcerptLength;

    static inline const QString ListSutasSql = QStringLiteral(
        "select N.ID_VIT, N.ID_VIC, N.NAME_VIC_PAL, N.NAME_VIC_ENG, N.NAME_VIC_VIE, N.CONTENT_VIC_PAL, N.CONTENT_VIC_ENG,\n"
        "       N.CONTENT_VIC_VIE, N.CONTENT_VIC_PAL_VIE\n"
        "from VINAYA_CONTENT N\n"
        "order by N.ID_VIC");

    // Told after each unit; failed when the unit could not be examined.
    using UnitDone = std::function<void(bool failed)>;

    explicit SutasScanner(fb::FbTransaction &transaction);

    // Every unit containing searchText, in ID_VIC order, one hit per unit;
    // with diacritics ignored, the units found with them as typed come first.
    // A unit that cannot be examined is skipped; database errors propagate.
    QVector<SutasHit> LoadSutas(const QString &searchText, ContentLanguage language, const SearchOptions &options = {},
                                const UnitDone &unitDone = {});
    // Folds more units of the language into memory, until the deadline; true when all are.
    bool FoldUnits(ContentLanguage language, QDeadlineTimer deadline) { return m_canon.read(language, deadline); }
    const FoldedCanon &foldedCanon() const { return m_canon; }
    void close() { qryListSutas.close(); }
    bool isOpen() const { return qryListSutas.isOpen(); }

private:
    fb::FbQuery qryListSutas;
    FoldedCanon m_canon;
};
