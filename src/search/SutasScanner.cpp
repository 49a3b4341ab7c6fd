#include "SutasScanner.h"

SutasScanner::SutasScanner(fb::FbTransaction &transaction)
    : qryListSutas(transaction, ListSutasSql)
    , m_canon(transaction)
{
}

QVector<SutasHit> SutasScanner::LoadSutas(const QString &searchText, ContentLanguage language, const SearchOptions &options,
                                         const UnitDone &unitDone)
{
    const QString field = FoldedCanon::ContentField(language);
    const SutasMatcher matcher(searchText, options.diacritics);
    const bool searched = !field.isEmpty() && !matcher.findsNothing();
    if (searched)
        m_canon.takeOver(language);
    // The units not folded yet are folded as this pass reads them.
    const bool folding = searched && !m_canon.isComplete(language);
    const QVector<FoldedCanon::Unit> &units = m_canon.units();
    QVector<SutasHit> exactHits;
    QVector<SutasHit> otherHits;
    qryListSutas.close();
    qryListSutas.execute();
    const int idVit = qryListSutas.columnIndex(QStringLiteral("ID_VIT"));
    const int idVic = qryListSutas.columnIndex(QStringLiteral("ID_VIC"));
    const int nameVie = qryListSutas.columnIndex(QStringLiteral("NAME_VIC_VIE"));
    const int namePal = qryListSutas.columnIndex(QStringLiteral("NAME_VIC_PAL"));
    const int content = searched ? qryListSutas.columnIndex(field) : -1;
    for (qsizetype row = 0; qryListSutas.next(); ++row) {
        bool failed = false;
        try {
            if (searched) {
                const int id = qryListSutas.value(idVic).toInt();
                if (folding && row == units.size())
                    m_canon.add(FoldedCanon::Fold(qryListSutas, idVic, content));
                // Units come in the same order as they were folded; the stored
                // text of a unit held is read again only for the excerpt of a unit found.
                const bool held = row < units.size() && units.at(row).idVic == id;
                const FoldedText text = held ? units.at(row).text
                                             : FoldedText::Of(qryListSutas.value(content).toByteArray());
                failed = held && !units.at(row).readable;
                const UnitHits hits = matcher.match(text);
                if (hits.count > 0) {
                    Excerpt excerpt = matcher.excerpt(qryListSutas.value(content).toByteArray(), text, hits);
                    (hits.exact ? exactHits : otherHits)
                        .append({qryListSutas.value(idVit).toInt(), id, qryListSutas.value(nameVie).toString(),
                                 qryListSutas.value(namePal).toString(), std::move(excerpt.text), excerpt.hitStart,
                                 excerpt.hitLength, hits.count, hits.exact});
                }
            }
        } catch (const std::exception &) {
            // One unreadable unit must not end the search of the others.
            failed = true;
        }
        if (unitDone)
            unitDone(failed);
    }
    if (folding)
        m_canon.setComplete();
    return exactHits + otherHits;
}
