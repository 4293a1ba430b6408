#pragma once
#include "data/models/column_positions.h"

#include <QString>
#include <QVarLengthArray>
#include <initializer_list>
#include <optional>

namespace tallimor {

// The texts of one row, converted to UTF-16 into one allocation they share instead of one
// each: a listing builds hundreds of thousands of records, and an allocation per text was
// most of the cost of building one. Each text is an ordinary implicitly shared QString:
// it can be copied, kept and changed like any other (a change copies it out of the block
// while another string still uses the block). A text kept on its own keeps its row's
// block alive, a few hundred bytes at most.
//
// The read rules of the texts are the ones in row_reader.h, which use this class.
class RowTexts {
public:
    RowTexts(const ResultRow& row, std::initializer_list<Column> columns);

    // The rules T, ID and OPT for one of the columns given (see row_reader.h).
    QString text(Column column, const QString& fallback = QString()) const;
    QString requiredText(Column column) const;
    std::optional<QString> optionalText(Column column) const;

private:
    struct Entry {
        int position;
        bool isText; // SQLite's TEXT (or, in a hand-built row, a string)
        QString value; // null for NULL or a missing column
    };
    const Entry& entry(Column column) const;

    QVarLengthArray<Entry, 8> m_entries;
};

} // namespace tallimor
