#pragma once
#include "providers/provider_container.h"
#include "providers/finished_future.h"
#include "providers/when_finished.h"
#include "widgets/unhandled_error.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

namespace tallimor {

// Runs the writes a screen makes, one at a time: the screen's controls go busy, the
// operation runs on the database thread, every provider refreshes, then `onDone` runs
// (navigate back, close a sheet). A failure's text shows in a snack-bar message. The
// controls come back whatever happened. A screen that is gone by then gets nothing done to
// it, though the refresh still happens: the data did change.
class ActionRunner : public QObject {
    Q_OBJECT
public:
    ActionRunner(QWidget* screen, ProviderContainer& container);

    // Controls that wait while an action runs: a BusyButton shows its progress indicator,
    // anything else is disabled.
    void setControls(QList<QWidget*> controls);
    bool isBusy() const { return m_busy; }

    // `start` makes the operation's future (typically AppDatabase::run of a repository
    // call); it is not called while another action runs.
    template <typename T>
    void run(const std::function<QFuture<T>()>& start, std::function<void(const T&)> onDone = {})
    {
        launch<T>(start, [onDone = std::move(onDone)](QFuture<T>& done) {
            const T value = takeValue(done);
            return std::function<void()>([onDone, value] {
                if (onDone)
                    onDone(value);
            });
        });
    }

    // Same for an operation without a result.
    void runVoid(const std::function<QFuture<void>()>& start, std::function<void()> onDone = {})
    {
        launch<void>(start, [onDone = std::move(onDone)](QFuture<void>& done) {
            takeValue(done);
            return onDone;
        });
    }

private:
    // `outcome` reads the finished future (throwing its failure) and answers what to do
    // with it once the screen is known to be still there.
    template <typename T, typename Outcome>
    void launch(const std::function<QFuture<T>()>& start, Outcome outcome)
    {
        if (m_busy)
            return;
        setBusy(true);
        QFuture<T> future;
        try {
            future = start();
        } catch (...) {
            finishWithError(std::current_exception());
            return;
        }
        whenFinished(future, QCoreApplication::instance(),
                     [self = QPointer<ActionRunner>(this), container = &m_container,
                      outcome = std::move(outcome)](QFuture<T> done) mutable {
                         std::function<void()> onDone;
                         try {
                             onDone = outcome(done);
                         } catch (...) {
                             if (self)
                                 self->finishWithError(std::current_exception());
                             return;
                         }
                         refreshAll(*container);
                         if (!self)
                             return;
                         self->setBusy(false);
                         if (onDone)
                             onDone();
                     });
    }

    void setBusy(bool busy);
    void finishWithError(std::exception_ptr error);

    QPointer<QWidget> m_screen;
    ProviderContainer& m_container;
    QList<QPointer<QWidget>> m_controls;
    bool m_busy = false;
};

} // namespace tallimor
