/*
 * Keeps the visited places in one list with an index for the current one. visit and go first
 * overwrite the current entry with where the reader is now, so that coming back lands there. A
 * negative m_current means there is no history yet.
 */
#include "ReadingHistory.h"

#include <algorithm>

void ReadingHistory::visit(const ReadingPlace &from, const ReadingPlace &to)
{
    if (m_current < 0) {
        m_places = {from};
        m_current = 0;
    } else {
        m_places[m_current] = from;
        // Going somewhere new drops the places that lay ahead.
        m_places.resize(m_current + 1);
    }
    m_places.append(to);
    if (m_places.size() > RunLength)
        m_places.remove(0, m_places.size() - RunLength);
    m_current = static_cast<int>(m_places.size()) - 1;
}

std::optional<ReadingPlace> ReadingHistory::go(int steps, const ReadingPlace &now)
{
    const int target = m_current + steps;
    if (m_current < 0 || steps == 0 || target < 0 || target >= m_places.size())
        return std::nullopt;
    m_places[m_current] = now;
    m_current = target;
    return m_places.at(m_current);
}

// Nearest place first, as forwardList also orders its own.
QList<ReadingPlace> ReadingHistory::backList() const
{
    QList<ReadingPlace> places;
    for (int index = m_current - 1; index >= 0 && places.size() < MenuLength; --index)
        places.append(m_places.at(index));
    return places;
}

QList<ReadingPlace> ReadingHistory::forwardList() const
{
    QList<ReadingPlace> places;
    if (m_current < 0)
        return places;
    for (int index = m_current + 1; index < m_places.size() && places.size() < MenuLength; ++index)
        places.append(m_places.at(index));
    return places;
}

QList<ReadingPlace> ReadingHistory::kept(int &current) const
{
    // The last places, reaching back far enough to hold the current one.
    const int first = std::max(0, std::min(static_cast<int>(m_places.size()) - KeptLength, m_current));
    current = m_current - first;
    return m_places.mid(first, KeptLength);
}

void ReadingHistory::restore(QList<ReadingPlace> places, int current)
{
    if (places.size() > KeptLength)
        places.remove(0, places.size() - KeptLength);
    m_places = std::move(places);
    m_current = m_places.isEmpty() ? -1 : std::clamp(current, 0, static_cast<int>(m_places.size()) - 1);
}

std::optional<ReadingPlace> ReadingHistory::current() const
{
    if (m_current < 0)
        return std::nullopt;
    return m_places.at(m_current);
}
