/*
 * Converts between the bytes of a spreadsheet file and records of text fields. For reading, decode
 * settles the encoding and its text goes to parse, which walks it once, character by character,
 * and reports limits and an open quote in the Table instead of throwing. For writing, recordLine
 * produces one finished line at a time. The formula guard is a separate pair of functions that
 * neither parse nor recordLine applies, so callers must use both halves on the same fields.
 */
#include "core/csv.h"

#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <optional>

namespace tallimor::csv {
namespace {

bool needsQuotes(const QString& field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\n' || c == u'\r')
            return true;
    }
    return false;
}

// The code points of Windows-1252 for bytes 0x80–0x9F; the five it leaves undefined keep
// their Latin-1 control code, as Windows itself maps them.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString fromWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        // The cast matters because char may be signed, which would make bytes from 0x80 up
        // negative and miss the table. Byte 0x93 uses entry 0x13, or 19.
        const auto b = static_cast<unsigned char>(byte);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(kWindows1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

} // namespace

// The fields a,b and say "hi" come out as "a,b","say ""hi""" followed by CRLF.
QString recordLine(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += u',';
        const QString& field = fields[i];
        if (needsQuotes(field)) {
            line += u'"';
            // Replaces in a copy, since QString::replace changes the string it is called on.
            line += QString(field).replace(u'"', QStringLiteral("\"\""));
            line += u'"';
        } else {
            line += field;
        }
    }
    line += QStringLiteral("\r\n");
    return line;
}

namespace {

bool looksLikeFormula(QStringView text)
{
    qsizetype first = 0;
    while (first < text.size() && (text[first] == u'\t' || text[first] == u'\r' || text[first] == u'\n'))
        ++first;
    if (first == text.size())
        return false;
    const QChar c = text[first];
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

// A formula-looking text, or one behind typed apostrophes: "=x", "'=x", "''+1".
bool wantsGuard(QStringView text)
{
    qsizetype first = 0;
    while (first < text.size() && text[first] == u'\'')
        ++first;
    return looksLikeFormula(text.mid(first));
}

// Which half of each pair of bytes is NUL in most pairs: the high byte of ASCII in UTF-16.
std::optional<QStringConverter::Encoding> utf16WithoutMark(const QByteArray& bytes)
{
    // At most the first 4096 bytes are sampled, as 2048 pairs; an odd last byte is ignored.
    const qsizetype pairs = std::min<qsizetype>(bytes.size(), 4096) / 2;
    if (pairs == 0)
        return std::nullopt;
    qsizetype evenNuls = 0;
    qsizetype oddNuls = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        evenNuls += bytes[2 * i] == '\0';
        oddNuls += bytes[2 * i + 1] == '\0';
    }
    // Mostly ASCII text: at least a third of the pairs hold a NUL, nearly always on one side.
    const auto oneSided = [pairs](qsizetype nuls, qsizetype other) { return 3 * nuls >= pairs && 10 * other < nuls; };
    // ASCII letters in little-endian UTF-16 have their NUL second, at the odd positions. With 300
    // pairs it takes at least 100 NULs there, and with exactly 100 no more than 9 at the even
    // ones.
    if (oneSided(oddNuls, evenNuls))
        return QStringConverter::Utf16LE;
    if (oneSided(evenNuls, oddNuls))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

} // namespace

// "=x" becomes "'=x" and a typed "'=x" becomes "''=x", while "'tis" stays as it is.
QString guardFormula(const QString& text)
{
    return wantsGuard(text) ? u'\'' + text : text;
}

// Applies the same test to what follows the first apostrophe: "''=x" gives back "'=x", and "'tis"
// keeps its apostrophe because "tis" would not have been guarded.
QString unguardFormula(const QString& text)
{
    if (text.startsWith(u'\'') && wantsGuard(QStringView(text).mid(1)))
        return text.mid(1);
    return text;
}

Decoded decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {QString::fromUtf8(bytes.mid(3)), Encoding::Utf8};
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        auto decoder = QStringDecoder(bytes.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE
                                                                     : QStringConverter::Utf16BE);
        return {decoder(bytes.mid(2)), Encoding::Utf16};
    }
    // Must come before the UTF-8 attempt: NUL is valid UTF-8, so unmarked UTF-16 in ASCII letters
    // would pass there with a NUL beside each letter.
    if (const auto utf16 = utf16WithoutMark(bytes)) {
        auto decoder = QStringDecoder(*utf16);
        return {decoder(bytes), Encoding::Utf16};
    }
    // Stateless makes a character cut off at the end of the bytes an error; otherwise the decoder
    // would hold it back, waiting for more input.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return {std::move(text), Encoding::Utf8};
    return {fromWindows1252(bytes), Encoding::Windows1252};
}

Table parse(const QString& text)
{
    Table table;
    Record record;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool fieldQuoted = false; // the current field began with a quote
    // Set by anything but a line break, which tells an empty line from a record.
    bool recordStarted = false;
    int line = 1;
    int row = 1;
    int quoteLine = 0;
    record.row = 1;

    bool tooWide = false;
    bool tooLong = false;
    const auto endField = [&] {
        // With a limit of 100, the 101st field only raises the flag; the loop below stops the
        // reading.
        if (record.fields.size() == kMaxColumns) {
            tooWide = true;
            return;
        }
        record.fields.append(field);
        field.clear();
        fieldQuoted = false;
    };
    const auto endRecord = [&] {
        endField();
        // An empty line is one empty field that was never quoted: no record.
        if (recordStarted) {
            if (table.records.size() == kMaxRecords) {
                tooLong = true;
                table.tooManyRecordsRow = record.row;
            } else {
                table.records.append(std::move(record));
            }
        }
        record = Record{};
        recordStarted = false;
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < n && text[i + 1] == u'"') {
                    // A doubled quote stands for one, so the second is skipped: "a""b" yields a"b.
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // CRLF counts once, at its LF; a CR counts only when no LF follows.
                if (c == u'\n' || (c == u'\r' && !(i + 1 < n && text[i + 1] == u'\n')))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == u',') {
            recordStarted = true;
            endField();
            if (tooWide) {
                table.tooManyColumnsRow = record.row;
                return table;
            }
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            endRecord();
            if (tooWide) {
                // Uses row because endRecord has already replaced the record, whose own row is 0
                // again.
                table.tooManyColumnsRow = row;
                return table;
            }
            if (tooLong)
                return table;
            ++line;
            ++row;
            record.row = row;
        } else if (c == u'"' && field.isEmpty() && !fieldQuoted) {
            quoted = true;
            fieldQuoted = true;
            // Makes a line holding just "" a record with one empty field.
            recordStarted = true;
            quoteLine = line;
        } else {
            recordStarted = true;
            field += c;
        }
    }
    if (quoted) {
        table.unclosedQuoteLine = quoteLine;
        return table;
    }
    // Takes in a last record without a line break; after a final line break nothing has started,
    // so no extra record appears.
    if (recordStarted)
        endRecord();
    if (tooWide)
        table.tooManyColumnsRow = row;
    return table;
}

} // namespace tallimor::csv
