#pragma once
#include <QStringList>
#include <chrono>

class QWidget;

namespace tallimor {
class AppDatabase;
}

namespace tallimor::screens {

// Whether a progress indicator is on show anywhere in `window`.
bool progressShown(const QWidget* window);

// Runs the event loop until the pages in `window` have settled: three rounds in a row in
// which the database thread has finished all work asked of it so far, its answers have been
// delivered and (when `progressCounts`) no progress indicator is on show. False when
// `limit` passes first.
bool waitUntilSettled(QWidget* window, AppDatabase& db, bool progressCounts, std::chrono::milliseconds limit);

// The error texts `window` shows: every visible label whose object name speaks of an error
// ("errorText", "loadError", …) and holds text, and the message of its snack bar, the
// program's report of errors no screen handles (hidden once read, so it is not counted
// again for the next page).
QStringList shownErrors(QWidget* window);

} // namespace tallimor::screens
