#include "page_check.h"

#include "data/app_database.h"
#include "widgets/circular_progress.h"
#include "widgets/snack_bar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLabel>
#include <QTimer>
#include <algorithm>

namespace tallimor::screens {
namespace {

// Runs the event loop until the database thread has done everything posted to it before
// this call (it runs its work in order), or until `deadline`.
bool databaseRoundTrip(AppDatabase& db, const QDeadlineTimer& deadline)
{
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(std::max<qint64>(0, deadline.remainingTime()), &loop, &QEventLoop::quit);
    watcher.setFuture(db.run([](AppDatabase&) {}));
    if (!watcher.isFinished())
        loop.exec();
    return watcher.isFinished();
}

// Lets timers fire and work arrive for a moment, without spinning.
void runEventLoopFor(std::chrono::milliseconds time)
{
    QEventLoop loop;
    QTimer::singleShot(time, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

bool progressShown(const QWidget* window)
{
    const QList<CircularProgress*> indicators = window->findChildren<CircularProgress*>();
    return std::any_of(indicators.cbegin(), indicators.cend(), [](const CircularProgress* p) { return p->isVisible(); });
}

bool waitUntilSettled(QWidget* window, AppDatabase& db, bool progressCounts, std::chrono::milliseconds limit)
{
    const QDeadlineTimer deadline(limit);
    int quietRounds = 0;
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!databaseRoundTrip(db, deadline))
            return false;
        // The answers that arrived meanwhile, and the layouts they asked for.
        QCoreApplication::processEvents();
        const bool busy = progressCounts && progressShown(window);
        quietRounds = busy ? 0 : quietRounds + 1;
        if (quietRounds == 3)
            return true;
        if (busy)
            runEventLoopFor(std::chrono::milliseconds(25));
    }
    return false;
}

QStringList shownErrors(QWidget* window)
{
    QStringList errors;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->text().trimmed().isEmpty()
            && label->objectName().contains(QStringLiteral("error"), Qt::CaseInsensitive))
            errors << label->text().trimmed();
    }
    SnackBarHost* snack = SnackBarHost::of(window);
    if (!snack->currentText().isEmpty()) {
        errors << snack->currentText();
        snack->hideMessage();
    }
    return errors;
}

} // namespace tallimor::screens
