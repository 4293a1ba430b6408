#pragma once
#include "data/app_database.h"

#include <QFuture>
#include <QSemaphore>
#include <functional>

namespace tallimor::test {

// Keeps a threaded database's one thread busy from construction until release(), so what
// is posted meanwhile is surely still queued; `whileHeld` then runs on that thread. It is
// released at the latest when it goes, and waits for its task, so a failed assertion never
// leaves the thread blocked nor frees the semaphores under it.
class DatabaseThreadHold {
public:
    explicit DatabaseThreadHold(AppDatabase& database, std::function<void(AppDatabase&)> whileHeld = {})
    {
        m_task = database.run([this, whileHeld = std::move(whileHeld)](AppDatabase& db) {
            m_held.release();
            m_release.acquire();
            if (whileHeld)
                whileHeld(db);
        });
        m_held.acquire();
    }
    ~DatabaseThreadHold()
    {
        release();
        m_task.waitForFinished();
    }
    DatabaseThreadHold(const DatabaseThreadHold&) = delete;
    DatabaseThreadHold& operator=(const DatabaseThreadHold&) = delete;

    void release()
    {
        if (!m_released) {
            m_released = true;
            m_release.release();
        }
    }

    // The holding task itself.
    QFuture<void>& task() { return m_task; }

private:
    QSemaphore m_held;
    QSemaphore m_release;
    QFuture<void> m_task;
    bool m_released = false;
};

} // namespace tallimor::test
