#pragma once
#include <QDate>
#include <functional>
#include <optional>

class QWidget;

namespace tallimor {

class AppDialog;

// A date picker dialog: a month calendar starting at `initial`, where only dates from `first`
// to `last` can be chosen. `onPicked` receives the chosen date, or nothing when the dialog
// is cancelled or dismissed.
AppDialog* pickDate(QWidget* context, const QDate& initial, const QDate& first, const QDate& last,
                    std::function<void(std::optional<QDate>)> onPicked);

} // namespace tallimor
