#pragma once
#include <QString>

namespace tallimor {

// A line to be billed before it has a row of its own. Kinds: "rental" and "sale" are
// taxed, "deposit" is not, "fee" is not taxed and counts in the fees total.
struct DraftLine {
    QString description;
    qint64 quantity = 1;
    qint64 unitPriceCents = 0;
    QString kind = QStringLiteral("rental");

    bool operator==(const DraftLine&) const = default;
};

namespace lineKind {
inline QString rental() { return QStringLiteral("rental"); }
inline QString sale() { return QStringLiteral("sale"); }
inline QString deposit() { return QStringLiteral("deposit"); }
inline QString fee() { return QStringLiteral("fee"); }
} // namespace lineKind

} // namespace tallimor
