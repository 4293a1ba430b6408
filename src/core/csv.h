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
QString guardFormula(const QString& text);

// How the bytes of a file were read as text.
enum class Encoding { Utf8, Utf16, Windows1252 };

struct Decoded {
    QString text;
    Encoding encoding = Encoding::Utf8;
};

// UTF-8 (with or without a byte-order mark) and UTF-16 with its mark are read as such;
// bytes that are not valid UTF-8 are read as Windows-1252, what spreadsheets on Windows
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
};

// Records separated by CRLF, LF or a lone CR; a quoted field may hold any of them. Empty
// lines are skipped. A stray quote inside an unquoted field is kept as it is.
Table parse(const QString& text);

} // namespace tallimor::csv
