#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QObject>

// Counts the deaths of the web engine's renderer (killed for memory, crashed)
// for the whole program: one renderer serves every view, so the views that lose
// it together count one death. While the renderer dies seldom the views load
// their content again; a renderer that dies three times within a minute is not
// restarted in a loop, and the reader is told once.
class RendererWatch : public QObject
{
    Q_OBJECT

public:
    static constexpr int DeathsToGiveUp = 3;
    static constexpr qint64 WindowMs = 60 * 1000;
    // Views that lose their renderer within this time lost the same one.
    static constexpr qint64 SameDeathMs = 2000;

    static RendererWatch &instance();

    // A view lost its renderer; true when it should load its content again.
    bool reportLoss();


signals:
    // Once per death: the views are loading their content again.
    void restarted();
    // Once, when the renderer died too often: the views stay as they are.
    void gaveUp();

private:
    RendererWatch() = default;

    QElapsedTimer m_clock;
    QList<qint64> m_deaths;
    bool m_reloading = true;
};
