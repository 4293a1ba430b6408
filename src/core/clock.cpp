/*
 * Answers the current local time, or the pinned one while a pin is set, with one mutex guarding
 * the pin.
 */
#include "core/clock.h"

#include <QMutex>

namespace tallimor {
namespace {
QMutex& clockMutex()
{
    static QMutex mutex;
    return mutex;
}
std::optional<QDateTime>& fixedNow()
{
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime Clock::now()
{
    {
        // Test and copy share one lock, so another thread cannot clear the pin between them.
        QMutexLocker lock(&clockMutex());
        if (fixedNow())
            return *fixedNow();
    }
    return QDateTime::currentDateTime();
}

std::optional<QDateTime> Clock::fixed()
{
    QMutexLocker lock(&clockMutex());
    return fixedNow();
}

void Clock::setFixed(const std::optional<QDateTime>& fixed)
{
    QMutexLocker lock(&clockMutex());
    fixedNow() = fixed;
}

} // namespace tallimor
