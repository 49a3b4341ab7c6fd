#pragma once

#include "SutasMatcher.h"
#include "canon/ContentLanguage.h"
#include "fb/FbQuery.h"

#include <QDeadlineTimer>
#include <QVector>

#include <optional>

namespace fb {
class FbTransaction;
}

// The folded text of every unit in one content language, read once and then
// held, so that each search runs at memory speed (about 20 MB for the
// bilingual texts, the largest). The canon is never written while the program
// runs, so a search finds exactly what a fresh read of every unit would find.
// It is read a slice at a time while the window is idle; a search takes over
// and folds the units it reads that are not held yet.
class FoldedCanon
{
public:
    struct Unit
    {
        int idVic = 0;
        // False when the stored text is not UTF-8: the unit is never found.
        bool readable = true;
        FoldedText text;
    };

    explicit FoldedCanon(fb::FbTransaction &transaction);

    // Reads the units of a content language (starting over when another one
    // is held) until all are held or the deadline has passed; true when all are.
    // Database errors propagate, and the units read so far stay.
    bool read(ContentLanguage language, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool isComplete(ContentLanguage language) const { return m_language == language && m_complete; }

    // The searched text column of a content language; empty for a language
    // that has none (English), whose units are then never found.
    static QString ContentField(ContentLanguage language);

    // The current row's unit with its stored text folded, or marked unreadable
    // when the text cannot be read or is not UTF-8; textColumn -1 for none.
    static Unit Fold(fb::FbQuery &query, int idColumn, int textColumn);
    // For a search that reads the units itself: reading stops here, and the
    // units held stay when they are of that language.
    void takeOver(ContentLanguage language);
    // The next unit in ID_VIC order, read by the search.
    void add(Unit unit) { m_units.append(std::move(unit)); }
    void setComplete() { m_complete = true; }

    // In ID_VIC order; the units of the language last read.
    const QVector<Unit> &units() const { return m_units; }
    // Bytes of folded text held.
    qsizetype heldBytes() const;

private:
    void startOver(ContentLanguage language);
    bool readUntil(QDeadlineTimer deadline);

    fb::FbQuery m_query;
    std::optional<ContentLanguage> m_language;
    bool m_complete = false;
    QVector<Unit> m_units;
};
