/*
 * Keeps a position within a number of hits, clamped on reset and -1 when there are none.
 */
#include "HitCursor.h"

#include <algorithm>

void HitCursor::reset(int count, int current)
{
    m_count = std::max(count, 0);
    m_current = m_count > 0 ? std::clamp(current, 0, m_count - 1) : -1;
}

void HitCursor::step(int direction)
{
    if (m_count == 0)
        return;
    // Adding m_count keeps the remainder from going negative: back from 0 of 3 gives (0 - 1 + 3) %
    // 3 = 2.
    m_current = (m_current + (direction > 0 ? 1 : -1) + m_count) % m_count;
}
