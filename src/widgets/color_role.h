#pragma once
#include <QtGlobal>

namespace tallimor {

enum class ItemStatus;
enum class InvoiceStatus;

// What a piece of a tile, chip or pill is coloured by. Rows are built on the database thread
// and outlive a switch between light and dark, so they carry the role and the painter
// resolves it from the theme in force (widgets/status_colors.h).
struct ColorRole {
    enum class Kind : quint8 {
        None,    // the element's usual colour
        Primary, // the theme's primary
        Outline, // quiet, finished states: the theme's secondary-text colour
        Info,    // blue: something running
        Success, // green: done, signed
        Danger,  // red: owed, overdue, destructive
        Item,    // the colour of an ItemStatus
        Invoice, // the colour of an InvoiceStatus
    };

    Kind kind = Kind::None;
    quint8 status = 0; // the status, for Item and Invoice

    static constexpr ColorRole of(Kind kind) { return {kind, 0}; }
    static constexpr ColorRole of(ItemStatus value) { return {Kind::Item, quint8(value)}; }
    static constexpr ColorRole of(InvoiceStatus value) { return {Kind::Invoice, quint8(value)}; }

    constexpr bool isSet() const { return kind != Kind::None; }
    bool operator==(const ColorRole&) const = default;
};

} // namespace tallimor
