#pragma once
#include "data/error_sentence.h"
#include "providers/async_provider_base.h"
#include "providers/finished_future.h"
#include "registry/provider_container.h"
#include "providers/when_finished.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>
#include <memory>

namespace tallimor {

// Runs the writes a screen makes, one at a time: the screen's controls go busy, the
// operation runs on the database thread, every provider refreshes, then `onDone` runs
// (navigate back, close a sheet); the reloads of what is still on screen after it wait
// until it has run, so the page it opens is read first. A failure shows in a snack-bar message in the owner's
// words (errorSentence). The controls come back whatever happened. Every provider
// refreshes once an action has ended, failed or not, since a failure may come after a
// write that stayed. A screen that is gone by then gets nothing done to it, though the
// refresh still happens: the data did change. Once the providers are gone too (the program
// closing), nothing happens at all.
class ActionRunner : public QObject {
    Q_OBJECT
public:
    ActionRunner(QWidget* screen, ProviderContainer& container);

    // Controls that wait while an action runs: a BusyButton shows its progress indicator,
    // anything else is disabled.
    void setControls(QList<QWidget*> controls);
    bool isBusy() const { return m_busy; }
    // What the screen's actions act on, for the sentence of a record still in use.
    void setErrorSubject(HeldRecord subject) { m_subject = subject; }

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

    // Two writes in a row where the first commits on its own (a check-out, then its
    // agreement): `then` starts with the first's result once it has committed. When the
    // first fails, nothing more happens than for run(). When `then` fails, its error shows
    // and `onDone` still runs with the first's result, for what was committed stays (the
    // new rental's page opens). Every provider refreshes either way.
    template <typename T>
    void runThen(const std::function<QFuture<T>()>& start, std::function<QFuture<void>(const T&)> then,
                 std::function<void(const T&)> onDone = {})
    {
        launch<T>(start, [self = QPointer<ActionRunner>(this), then = std::move(then),
                          onDone = std::move(onDone)](QFuture<T>& done) {
            const T value = takeValue(done);
            return std::function<void()>([self, then, onDone, value] {
                if (self)
                    self->continueWith(then, onDone, value);
            });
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
        whenFinished(future, &m_container.refreshTick(),
                     [self = QPointer<ActionRunner>(this), container = &m_container,
                      outcome = std::move(outcome)](QFuture<T> done) mutable {
                         // The page onDone opens reads before what stays on screen reloads.
                         const ReloadHold hold;
                         std::function<void()> onDone;
                         std::exception_ptr failure;
                         try {
                             onDone = outcome(done);
                         } catch (...) {
                             failure = std::current_exception();
                         }
                         refreshAll(*container);
                         if (!self)
                             return;
                         if (failure) {
                             self->finishWithError(failure);
                             return;
                         }
                         self->setBusy(false);
                         if (onDone)
                             onDone();
                     });
    }

    // The second step of runThen: the controls stay busy until it ends.
    template <typename T>
    void continueWith(const std::function<QFuture<void>(const T&)>& then, const std::function<void(const T&)>& onDone,
                      const T& value)
    {
        const std::function<void()> finish = [onDone, value] {
            if (onDone)
                onDone(value);
        };
        setBusy(true);
        QFuture<void> future;
        try {
            future = then(value);
        } catch (...) {
            finishWithError(std::current_exception());
            finish();
            return;
        }
        whenFinished(future, &m_container.refreshTick(),
                     [self = QPointer<ActionRunner>(this), container = &m_container, finish](QFuture<void> done) {
                         const ReloadHold hold;
                         std::exception_ptr failure;
                         try {
                             takeValue(done);
                         } catch (...) {
                             failure = std::current_exception();
                         }
                         refreshAll(*container);
                         if (!self)
                             return;
                         if (failure)
                             self->finishWithError(failure);
                         else
                             self->setBusy(false);
                         finish();
                     });
    }

    void setBusy(bool busy);
    void finishWithError(std::exception_ptr error);

    QPointer<QWidget> m_screen;
    ProviderContainer& m_container;
    QList<QPointer<QWidget>> m_controls;
    HeldRecord m_subject = HeldRecord::Record;
    bool m_busy = false;
};

} // namespace tallimor
