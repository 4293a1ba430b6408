/*
 * Collects one wall-clock sample in milliseconds per run, then sorts the samples and picks two of
 * them, so both results are times that really occurred.
 */
#pragma once
// Median and 95th percentile of repeated runs of one operation.
#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <cmath>
#include <functional>

namespace tallimor::bench {

struct Timing {
    double median = 0;
    double p95 = 0;
};

inline Timing timingOf(QList<double> times)
{
    std::sort(times.begin(), times.end());
    // Nearest rank as an index: 10 runs give ceil(9.5) - 1 = 9, the slowest.
    const auto p95 = std::max<qsizetype>(0, qsizetype(std::ceil(times.size() * 0.95)) - 1);
    return {times.at(times.size() / 2), times.at(p95)};
}

inline double elapsedMs(const std::function<void()>& operation)
{
    QElapsedTimer timer;
    timer.start();
    operation();
    return timer.nsecsElapsed() / 1e6;
}

inline Timing timed(int runs, const std::function<void()>& operation)
{
    QList<double> times;
    for (int i = 0; i < runs; ++i)
        times << elapsedMs(operation);
    return timingOf(times);
}

} // namespace tallimor::bench
