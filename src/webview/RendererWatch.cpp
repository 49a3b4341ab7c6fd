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

QString RendererWatch::RestartedText(int interfaceLang)
{
    if (interfaceLang == 1)
        return QStringLiteral("The page display stopped unexpectedly (perhaps for lack of memory); "
                              "the pages have been loaded again.");
    return QStringLiteral("Phần hiển thị trang đã dừng bất ngờ (có thể do thiếu bộ nhớ); "
                          "các trang đã được nạp lại.");
}

QString RendererWatch::GaveUpText(int interfaceLang)
{
    if (interfaceLang == 1)
        return QStringLiteral("The page display stopped three times within a minute, so Kelmora no longer "
                              "loads the pages again by itself.\n\nClose other programs to free memory, then "
                              "choose the unit again, or restart Kelmora.");
    return QStringLiteral("Phần hiển thị trang đã dừng ba lần trong một phút, nên Kelmora thôi tự nạp lại "
                          "các trang.\n\nHãy đóng bớt các chương trình khác để có thêm bộ nhớ, rồi chọn lại "
                          "bài kinh, hoặc khởi động lại Kelmora.");
}
