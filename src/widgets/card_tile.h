#pragma once
#include "widgets/color_role.h"

#include <QMetaType>
#include <QString>

namespace tallimor {

// What one list tile shows: a card holding a leading badge, a title, a one-line subtitle
// and a trailing column: an amount, a status chip, a pill, an action button or a chevron
// (the row opens a page), or an amount above one of them. Models build it once per record (off the paint path, often on the database
// thread); colours are roles, resolved from the theme in force when the delegate draws it.
struct CardTile {
    enum class Trailing : quint8 { None, Chip, Pill, Action, Chevron };

    QString id;
    QString title;
    QString subtitle;
    ColorRole subtitleTone; // unset: the quiet colour of subtitles
    // The leading badge: an icon in `accent` on `accent` at 15 %, or, with `leadingText`, a
    // letter avatar on the primary container.
    QString leadingIcon;
    QString leadingText;
    ColorRole accent; // unset: primary
    Trailing trailing = Trailing::None;
    // The chip's or pill's label, or the action button's ("Return"): a click on the button
    // is the delegate's actionClicked, not a click on the row.
    QString trailingText;
    ColorRole trailingTone;
    // An amount as Money::format gives it, bold with tabular figures, above the trailing
    // piece (or alone at the end).
    QString amount;

    bool operator==(const CardTile&) const = default;
};

// The model role that carries a row's CardTile.
inline constexpr int kCardTileRole = Qt::UserRole + 1;
// The model role that carries a row's record id (as text).
inline constexpr int kRecordIdRole = Qt::UserRole + 2;
// Optional: a `const CardTile*` into the model's own storage, valid while the model is not
// changed. The delegate asks for it first so that painting copies no tile.
inline constexpr int kCardTilePointerRole = Qt::UserRole + 3;

} // namespace tallimor

Q_DECLARE_METATYPE(tallimor::CardTile)
