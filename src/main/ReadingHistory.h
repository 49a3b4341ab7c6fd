#pragma once

#include "ParallelRows.h"

#include <QList>

#include <optional>

// Where the reader was: a unit, the layout it was read in, and the place in it.
struct ReadingPlace
{
    int unit = 0;  // ID_VIC
    ContentLanguage layout = ContentLanguage::Vietnamese;
    TextPosition at;
    int number = 0;  // the paragraph number in force there, for menus; 0 when none
    bool operator==(const ReadingPlace &) const = default;
};

// The places the reader went through, as a browser keeps them: every unit
// switch adds one after the current place and drops those ahead of it; back
// and forward move through them, each keeping where the reader was in it.
class ReadingHistory
{
public:
    static constexpr int MenuLength = 20;
    static constexpr int KeptLength = 50;
    // What the run holds at most; older places go first.
    static constexpr int RunLength = 1000;

    // The reader left `from` (where it was up to now) for `to`.
    void visit(const ReadingPlace &from, const ReadingPlace &to);
    // The place `steps` away (negative: back), after keeping where the reader
    // is now in the current one; none when there is no such place.
    std::optional<ReadingPlace> go(int steps, const ReadingPlace &now);

    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current >= 0 && m_current + 1 < m_places.size(); }
    // The places behind and ahead, nearest first, at most MenuLength.
    QList<ReadingPlace> backList() const;
    QList<ReadingPlace> forwardList() const;

    // The last KeptLength places and which of them is current, for the next run.
    QList<ReadingPlace> kept(int &current) const;
    void restore(QList<ReadingPlace> places, int current);
    std::optional<ReadingPlace> current() const;

private:
    QList<ReadingPlace> m_places;
    int m_current = -1;
};
