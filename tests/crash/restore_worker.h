#pragma once
#include <QString>

// The crash worker's restores and imports, each repeated until the worker is killed; each
// prints "ready" before the first and a line once each is done.
namespace tallimor::crash {

// Fills the two states a restore alternates between, once per folder: each a database of
// kRestoreCustomers customers named "<letter> …" with the images folder going with it.
inline constexpr int kRestoreCustomers = 1500;
// A ready shop in `folder` (tallimor.db, files, backups) and its two states in
// `folder`/states: "state-a.db" with "state-a.files" holding sig-a-0.png … sig-a-15.png, and
// the same for b.
void prepareRestoreShop(const QString& folder);

// Restores state a, then b, then a… into the open shop through the backup service.
[[noreturn]] void restoreIntoOpenShopUntilKilled(const QString& folder);
// Damages the shop file, signs an image (sig-d.png) and restores the newest good backup as
// the start-up error screen does, again and again. Prints "signed" once sig-d.png is written.
[[noreturn]] void restoreAtStartupUntilKilled(const QString& folder);
// Imports batches of kImportRows customers from CSV text through the import's own reading and
// checks; prints "importing <batch>" before and "imported <batch>" after each.
inline constexpr int kImportRows = 2000;
[[noreturn]] void importUntilKilled(const QString& database, quint32 seed);

} // namespace tallimor::crash
