#pragma once

#include "SutasMatcher.h"
#include "fb/FbQuery.h"

#include <QDeadlineTimer>
#include <QVector>

namespace fb {
class FbTransaction;
}

// The folded text of every unit in one content language, read once and then
// held, so that each search runs at memory speed (about 20 MB for the
// bilingual texts, the largest). The canon is never written while the program
// runs, so a search finds exactly what a fresh read of every unit would find.
// It is read a slice at a time while the window is idle, or at once by the
// first search.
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
    bool read(int contentLang, QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
    bool isComplete(int contentLang) const { return m_contentLang == contentLang && m_complete; }

    // In ID_VIC order; the units of the language last read.
    const QVector<Unit> &units() const { return m_units; }
    // Bytes of folded text held.
    qsizetype heldBytes() const;

private:
    void startOver(int contentLang);
    bool readUntil(QDeadlineTimer deadline);

    fb::FbQuery m_query;
    int m_contentLang = -1;
    bool m_complete = false;
    QVector<Unit> m_units;
};
