#pragma once

// The hit of the searched words the reader is on in the opened unit;
// stepping past either end wraps round to the other.
class HitCursor
{
public:
    void reset(int count, int current);
    // Moves by one hit forward (direction > 0) or back; stays put without hits.
    void step(int direction);

    int count() const { return m_count; }
    // From 0; -1 when the unit has no hits.
    int current() const { return m_current; }

private:
    int m_count = 0;
    int m_current = -1;
};
