#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// Comma-separated values as spreadsheets read and write them (RFC 4180): fields quoted
// when they hold a comma, a quote or a line break, quotes doubled inside, CRLF between
// records, UTF-8 without a byte-order mark.
namespace tallimor::csv {

// One record as a line of the file, ending in CRLF.
QString recordLine(const QStringList& fields);

// Text a spreadsheet would run as a formula ("=", "+", "-", "@" first, or a tab or carriage
// return before one) gets a leading apostrophe, which spreadsheets read as "this is text".
// For text typed by people only: amounts are written as plain numbers.
// A text that already begins with apostrophes is guarded when what follows them would be,
// so that unguardFormula can tell the guard from an apostrophe that was typed.
QString guardFormula(const QString& text);
// The text guardFormula was given: its one added apostrophe taken off, any other kept.
QString unguardFormula(const QString& text);

// The most a spreadsheet of a shop's can hold: a larger file, or a row with more columns,
// is refused before it is read whole.
inline constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
inline constexpr int kMaxColumns = 100;
inline constexpr int kMaxRecords = 1'000'000;

// How the bytes of a file were read as text.
enum class Encoding { Utf8, Utf16, Windows1252 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// UTF-8 (with or without a byte-order mark) and UTF-16 (with its mark, or without one when
// the NUL bytes of its ASCII letters fall on every other byte) are read as such; bytes
// that are not valid UTF-8 are read as Windows-1252, what spreadsheets on Windows
// write by default (Latin-1 with the printable 0x80–0x9F of that code page).
Decoded decode(const QByteArray& bytes);

struct Record {
    QStringList fields;
    int row = 0; // the row a spreadsheet shows it on (from 1): empty lines count
};

struct Table {
    QList<Record> records;
    // A quoted field left open at the end of the file: the line where it began. Its record
    // is left out, since where it should have ended cannot be known.
    std::optional<int> unclosedQuoteLine;
    // The row where a record first had more than kMaxColumns fields: reading stops there.
    std::optional<int> tooManyColumnsRow;
    // The row of the record after the first kMaxRecords: reading stops there, since a file of
    // millions of tiny rows would take more memory than the shop.
    std::optional<int> tooManyRecordsRow;
};

// Records separated by CRLF, LF or a lone CR; a quoted field may hold any of them. Empty
// lines are skipped. A stray quote inside an unquoted field is kept as it is. A record of
// more than kMaxColumns fields ends the reading (see Table::tooManyColumnsRow).
Table parse(const QString& text);

} // namespace tallimor::csv
