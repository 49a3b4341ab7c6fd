/*
 * Folds the texts of one content language into memory, a slice at a time. read() opens an ordered
 * query when the language changes or no cursor is open, then readUntil() appends one folded unit
 * per row until the rows or the deadline run out. The open cursor carries the position between
 * calls, so the next slice goes on where the last stopped. takeOver(), add() and setComplete() let
 * a search fill the same list itself.
 */
#include "FoldedCanon.h"

FoldedCanon::FoldedCanon(fb::FbTransaction &transaction) : m_query(transaction) {}

QString FoldedCanon::ContentField(int contentLang)
{
    switch (contentLang) {
    case 0:
        return QStringLiteral("CONTENT_VIC_PAL");
    case 1:
        return QStringLiteral("CONTENT_VIC_VIE");
    case 10:
        return QStringLiteral("CONTENT_VIC_PAL_VIE");
    default:
        return QString();
    }
}

void FoldedCanon::startOver(int contentLang)
{
    m_query.close();
    m_units.clear();
    m_contentLang = contentLang;
    m_complete = false;
    // An empty field leaves just ID_VIC in the select; readUntil() tells this from the column
    // count and passes -1 as the text column.
    const QString field = ContentField(contentLang);
    // The column comes from a fixed list, never from the reader's input.
    m_query.setSql(QStringLiteral("select ID_VIC%1 from VINAYA_CONTENT order by ID_VIC")
                       .arg(field.isEmpty() ? QString() : QStringLiteral(", ") + field));
    m_query.execute();
}

bool FoldedCanon::read(int contentLang, QDeadlineTimer deadline)
{
    if (isComplete(contentLang))
        return true;
    try {
        if (m_contentLang != contentLang || !m_query.isOpen())
            startOver(contentLang);
        return readUntil(deadline);
    } catch (...) {
        // A cursor the database gave up on is not resumed: the next read starts over.
        m_query.close();
        m_contentLang = -1;
        m_units.clear();
        throw;
    }
}

bool FoldedCanon::readUntil(QDeadlineTimer deadline)
{
    const int textColumn = m_query.columnCount() > 1 ? 1 : -1;
    // The deadline is checked before a row is fetched, so a row taken from the cursor is always
    // appended, and an expired deadline reads nothing.
    while (!deadline.hasExpired()) {
        if (!m_query.next()) {
            m_query.close();
            m_complete = true;
            return true;
        }
        m_units.append(Fold(m_query, 0, textColumn));
    }
    return false;
}

FoldedCanon::Unit FoldedCanon::Fold(fb::FbQuery &query, int idColumn, int textColumn)
{
    Unit unit;
    unit.idVic = query.value(idColumn).toInt();
    try {
        if (textColumn >= 0)
            unit.text = FoldedText::Of(query.value(textColumn).toByteArray());
    } catch (const std::exception &) {
        // Not UTF-8, or a blob that cannot be read: that unit alone is lost.
        unit.readable = false;
    }
    return unit;
}

// With the cursor closed, a later read() of an incomplete language starts from the first row
// again, so units cannot be appended twice.
void FoldedCanon::takeOver(int contentLang)
{
    m_query.close();
    if (m_contentLang == contentLang)
        return;
    m_units.clear();
    m_contentLang = contentLang;
    m_complete = false;
}

qsizetype FoldedCanon::heldBytes() const
{
    qsizetype bytes = 0;
    for (const Unit &unit : m_units)
        bytes += unit.text.keep.size() + unit.text.ignore.size();
    return bytes;
}
