#pragma once
#include <QString>

namespace tallimor {

class AppDatabase;

// A backup brings back the business details of its day, but they are the account's: its
// name, tax rate, invoice prefix and terms hold after a restore, at once, not from the next
// account refresh on. Writes the open shop's business profile into the prepared copy at
// `stagedPath` before it replaces the shop. The invoice counter keeps the higher of the two,
// so a number already on an invoice the owner sent is never given out again. When a damaged
// shop cannot give its profile, the backup's stays. Runs on the database thread of `shop`.
void keepBusinessProfile(AppDatabase& shop, const QString& stagedPath);

} // namespace tallimor
