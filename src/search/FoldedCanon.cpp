#include "FoldedCanon.h"

#include "SutasScanner.h"

FoldedCanon::FoldedCanon(fb::FbTransaction &transaction) : m_query(transaction) {}

void FoldedCanon::startOver(int contentLang)
{
    m_query.close();
    m_units.clear();
    m_contentLang = contentLang;
    m_complete = false;
    const QString field = SutasScanner::ContentField(contentLang);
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
    const bool hasText = m_query.columnCount() > 1;
    while (!deadline.hasExpired()) {
        if (!m_query.next()) {
            m_query.close();
            m_complete = true;
            return true;
        }
        Unit unit;
        unit.idVic = m_query.value(0).toInt();
        try {
            if (hasText)
                unit.text = FoldedText::Of(m_query.value(1).toByteArray());
        } catch (const std::exception &) {
            // Not UTF-8, or a blob that cannot be read: that unit alone is lost.
            unit.readable = false;
        }
        m_units.append(std::move(unit));
    }
    return false;
}

qsizetype FoldedCanon::heldBytes() const
{
    qsizetype bytes = 0;
    for (const Unit &unit : m_units)
        bytes += unit.text.keep.size() + unit.text.ignore.size();
    return bytes;
}
