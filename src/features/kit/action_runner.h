#pragma once
#include "data/error_sentence.h"
#include "providers/async_provider_base.h"
#include "providers/finished_future.h"
#include "providers/when_finished.h"
#include "registry/provider_container.h"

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
    // call); it is not called while another action runs. `onFailed`, when given, takes the
    // failure's sentence instead of the snack-bar message: for a page whose content is the
    // operation's answer.
    template <typename T>
    void run(const std::function<QFuture<T>()>& start, std::function<void(const T&)> onDone = {},
             std::function<void(const QString&)> onFailed = {})
    {
        launch<T>(start, std::move(onFailed), [onDone = std::move(onDone)](QFuture<T>& done) {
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
        launch<void>(start, {}, [onDone = std::move(onDone)](QFuture<void>& done) {
            takeValue(done);
            return onDone;
        });
    }

Q_SIGNALS:
    // An action has ended, done or failed, and the screen is still there.
    void ended();

private:
    // `outcome` reads the finished future (throwing its failure) and answers what to do
    // with it once the screen is known to be still there.
    template <typename T, typename Outcome>
    void launch(const std::function<QFuture<T>()>& start, std::function<void(const QString&)> onFailed,
                Outcome outcome)
    {
        if (m_busy)
            return;
        setBusy(true);
        QFuture<T> future;
        try {
            future = start();
        } catch (...) {
            finishWithError(std::current_exception(), onFailed);
            return;
        }
        whenFinished(future, &m_container.refreshTick(),
                     [self = QPointer<ActionRunner>(this), container = &m_container, onFailed = std::move(onFailed),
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
                             self->finishWithError(failure, onFailed);
                             return;
                         }
                         self->setBusy(false);
                         if (onDone)
                             onDone();
                         if (self)
                             Q_EMIT self->ended();
                     });
    }

    void setBusy(bool busy);
    void finishWithError(std::exception_ptr error, const std::function<void(const QString&)>& onFailed);

    QPointer<QWidget> m_screen;
    ProviderContainer& m_container;
    QList<QPointer<QWidget>> m_controls;
    HeldRecord m_subject = HeldRecord::Record;
    bool m_busy = false;
};

} // namespace tallimor
