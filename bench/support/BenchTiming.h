#pragma once

#include <QElapsedTimer>
#include <QVector>

#include <algorithm>

// Best, median and worst of several timed runs, in milliseconds.
struct Figures
{
    double best = 1e9;
    double median = 0;
    double worst = 0;
};

// Times run(i) for i = 0 .. runs - 1.
template <typename Run>
Figures timeRuns(int runs, Run run)
{
    QVector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run(i);
        ms.append(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms.at(ms.size() / 2), ms.last()};
}
