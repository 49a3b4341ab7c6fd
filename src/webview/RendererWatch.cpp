/*
 * Decides after a reported loss whether the views reload, from a sliding list of death times kept
 * in one shared instance.
 */
#include "RendererWatch.h"

#include <QTimer>

RendererWatch &RendererWatch::instance()
{
    static RendererWatch watch;
    return watch;
}

bool RendererWatch::reportLoss()
{
    if (!m_clock.isValid())
        m_clock.start();
    const qint64 now = m_clock.elapsed();
    if (!m_deaths.isEmpty() && now - m_deaths.last() < SameDeathMs)
        return m_reloading;
    m_deaths.append(now);
    // A death exactly WindowMs old still counts: losses at 0, 30000 and 60000 make three, so
    // m_reloading becomes false.
    while (!m_deaths.isEmpty() && now - m_deaths.first() > WindowMs)
        m_deaths.removeFirst();
    const bool wasReloading = m_reloading;
    m_reloading = m_deaths.size() < DeathsToGiveUp;
    // Told from the event loop, once the views have made their choice.
    if (m_reloading)
        QTimer::singleShot(0, this, &RendererWatch::restarted);
    else if (wasReloading)
        QTimer::singleShot(0, this, &RendererWatch::gaveUp);
    return m_reloading;
}
