#pragma once
#include <QString>

// How long each text a person types may be. The editors cap their inputs at these and the
// spreadsheet import refuses a longer cell, so no record holds text that a screen would
// take minutes to lay out.
namespace tallimor::TextBounds {

inline constexpr int kName = 200; // an item's, a customer's, a business's name
inline constexpr int kSku = 64;
inline constexpr int kCategory = 100;
inline constexpr int kCondition = 100;
inline constexpr int kLocation = 200;
inline constexpr int kPhone = 50;
inline constexpr int kEmail = 254; // the longest address mail can carry
inline constexpr int kAddress = 500;
inline constexpr int kNotes = 5000;

// "Keep it to 200 characters or fewer.": the editors' message for a text over `bound`.
QString keepWithin(int bound);

// Whether `text` holds anything to read: not only blanks and control characters, such as
// the NULs a misread file is full of.
bool hasVisibleText(const QString& text);

} // namespace tallimor::TextBounds
