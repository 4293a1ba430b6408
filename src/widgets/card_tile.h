#pragma once
#include <QColor>
#include <QMetaType>
#include <QString>

namespace tallimor {

// What one list tile shows: a card holding a leading badge, a title, a one-line subtitle
// and a trailing status chip or pill. Models build it once per record (off the paint path);
// the delegate only draws it.
struct CardTile {
    enum class Trailing { None, Chip, Pill };

    QString id;
    QString title;
    QString subtitle;
    // The leading badge: an icon in `accent` on `accent` at 15 %, or, with `leadingText`, a
    // letter avatar on the primary container.
    QString leadingIcon;
    QString leadingText;
    QColor accent;
    Trailing trailing = Trailing::None;
    QString trailingText;
    QColor trailingColor;
    QColor trailingBackground; // the pill's fill

    bool operator==(const CardTile&) const = default;
};

// The model role that carries a row's CardTile.
inline constexpr int kCardTileRole = Qt::UserRole + 1;
// The model role that carries a row's record id (as text).
inline constexpr int kRecordIdRole = Qt::UserRole + 2;

} // namespace tallimor

Q_DECLARE_METATYPE(tallimor::CardTile)
