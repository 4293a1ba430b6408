#pragma once
// What the UI thread does while a benchmark acts: the longest gap between ticks of a 1 ms
// timer (wall and the thread's own CPU), and the longest single event it delivered.
#include <QApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <ctime>
#include <utility>
#include <vector>

namespace tallimor::bench {

inline qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// On a busy machine a wall gap can be the scheduler's doing; the CPU time is the program's
// own work.
class StallMonitor {
public:
    StallMonitor()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const qint64 cpu = threadCpuNs();
            if (m_last >= 0) {
                m_longestWall = std::max(m_longestWall, now - m_last);
                m_longestCpu = std::max(m_longestCpu, cpu - m_lastCpu);
            }
            m_last = now;
            m_lastCpu = cpu;
        });
    }
    void start()
    {
        m_longestWall = m_longestCpu = 0;
        m_last = -1;
        m_clock.start();
        m_timer.start();
    }
    // Longest wall and CPU gaps in ms.
    std::pair<double, double> stop()
    {
        m_timer.stop();
        return {m_longestWall / 1e6, m_longestCpu / 1e6};
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
    qint64 m_lastCpu = 0;
    qint64 m_longestWall = 0;
    qint64 m_longestCpu = 0;
};

// The application, timing every event it delivers on the UI thread, so a stall can be named.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject* receiver, QEvent* event) override
    {
        // Other threads' events (the database thread's tasks) come through here too.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (m_depth++ > 0 || !m_recording) {
            const bool done = QApplication::notify(receiver, event);
            --m_depth;
            return done;
        }
        const qint64 start = threadCpuNs();
        const qint64 wallStart = m_wall.nsecsElapsed();
        const int type = event->type();
        const char* name = receiver->metaObject()->className();
        const bool done = QApplication::notify(receiver, event);
        const qint64 spent = threadCpuNs() - start;
        --m_depth;
        m_total += spent;
        if (spent > kNotedNs)
            m_noted.push_back({wallStart, spent, QString::fromLatin1(name) + QStringLiteral(" event ") + QString::number(type)});
        if (spent > m_longest) {
            m_longest = spent;
            m_longestWhat = QString::fromLatin1(name) + QStringLiteral(" event ") + QString::number(type);
        }
        return done;
    }
    void record(bool on)
    {
        m_recording = on;
        if (on) {
            m_longest = 0;
            m_total = 0;
            m_noted.clear();
            m_wall.start();
            m_longestWhat.clear();
        }
    }
    double longestMs() const { return m_longest / 1e6; }
    // The UI thread's CPU time in the events delivered while recording.
    double totalMs() const { return m_total / 1e6; }
    // The events over half a millisecond delivered while recording: when each began (wall,
    // since recording began), its CPU time and what it was.
    struct Noted {
        qint64 wallStartNs;
        qint64 cpuNs;
        QString what;
    };
    static constexpr qint64 kNotedNs = 500000;
    const std::vector<Noted>& noted() const { return m_noted; }
    QString longest() const { return QString::number(longestMs(), 'f', 2) + QStringLiteral(" ms in ") + m_longestWhat; }

    static TimedApplication& instance() { return *static_cast<TimedApplication*>(qApp); }

private:
    int m_depth = 0;
    bool m_recording = false;
    qint64 m_longest = 0;
    qint64 m_total = 0;
    QString m_longestWhat;
    QElapsedTimer m_wall;
    std::vector<Noted> m_noted;
};

} // namespace tallimor::bench
