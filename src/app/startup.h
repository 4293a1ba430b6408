#pragma once
#include <QWidget>
#include <memory>

namespace tallimor {

// The start-up road after the toolkit is up: the account client (restoring the session
// of an earlier run), a restore cut short finished, the database (created or upgraded),
// then the application. Any failure
// on that road answers the StartupError screen instead; a shop file that cannot be opened
// gets one that offers its backups. The answer is the one top-level window of the run
// until that screen asks to start again.
std::unique_ptr<QWidget> startTallimor();

} // namespace tallimor
