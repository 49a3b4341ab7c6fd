#include "FoldedCanon.h"

FoldedCanon::FoldedCanon(fb::FbTransaction &transaction) : m_query(transaction) {}

QString FoldedCanon::ContentField(ContentLanguage language)
{
    return language == ContentLanguage::English ? QString() : ContentColumn(language);
}

void FoldedCanon::startOver(ContentLanguage language)
{
    m_query.close();
    m_units.clear();
    m_language = language;
    m_complete = false;
    const QString field = ContentField(language);
    // The column comes from a fixed list, never from the reader's input.
    m_query.setSql(QStringLiteral("select ID_VIC%1 from VINAYA_CONTENT order by ID_VIC")
                       .arg(field.isEmpty() ? QString() : QStringLiteral(", ") + field));
    m_query.execute();
}

bool FoldedCanon::read(ContentLanguage language, QDeadlineTimer deadline)
{
    if (isComplete(language))
        return true;
    try {
        if (m_language != language || !m_query.isOpen())
            startOver(language);
        return readUntil(deadline);
    } catch (...) {
        // A cursor the database gave up on is not resumed: the next read starts over.
        m_query.close();
        m_language.reset();
        m_units.clear();
        throw;
    }
}

bool FoldedCanon::readUntil(QDeadlineTimer deadline)
{
    const int textColumn = m_query.columnCount() > 1 ? 1 : -1;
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

void FoldedCanon::takeOver(ContentLanguage language)
{
    m_query.close();
    if (m_language == language)
        return;
    m_units.clear();
    m_language = language;
    m_complete = false;
}

qsizetype FoldedCanon::heldBytes() const
{
    qsizetype bytes = 0;
    for (const Unit &unit : m_units)
        bytes += unit.text.keep.size() + unit.text.ignore.size();
    return bytes;
}
