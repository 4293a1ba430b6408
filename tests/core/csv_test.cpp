/*
 * Checks CSV text in both directions: recordLine and parse must undo each other, and so must
 * guardFormula and unguardFormula. Parsing is also tried on loose line ends, uneven rows, an
 * unclosed quote and input beyond the column and record limits, where it reports the row it
 * stopped at. Decoding must give the same text from each tried encoding, with or without a byte
 * order mark. Tables of cases drive the checks, and a trace or streamed text names the case that
 * failed.
 */
#include "core/csv.h"

#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace tallimor;

namespace {

// Drops the row numbers so the fields compare with a plain nested list; the numbers are checked on
// their own.
QList<QStringList> fieldsOf(const csv::Table& table)
{
    QList<QStringList> rows;
    for (const csv::Record& record : table.records)
        rows.append(record.fields);
    return rows;
}

// Quotes go only around fields holding a comma, a quote or a line break, and an inner quote is
// doubled. Blanks at the ends are neither trimmed nor quoted.
TEST(CsvTest, WritesAndReadsBackTheAwkwardFields)
{
    struct Case {
        const char* what;
        QStringList fields;
        QString line;
    };
    const QList<Case> cases = {
        {"plain", {"a", "b"}, "a,b\r\n"},
        {"comma", {"a,b", "c"}, "\"a,b\",c\r\n"},
        {"quote doubled", {"say \"hi\"", "x"}, "\"say \"\"hi\"\"\",x\r\n"},
        {"line feed", {"two\nlines", "x"}, "\"two\nlines\",x\r\n"},
        {"crlf inside", {"two\r\nlines"}, "\"two\r\nlines\"\r\n"},
        {"empty fields", {"", "b", ""}, ",b,\r\n"},
        {"blank kept", {" padded "}, " padded \r\n"},
        {"non-ascii", {"Café ½ €"}, "Café ½ €\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(csv::recordLine(c.fields), c.line);
        const csv::Table table = csv::parse(c.line);
        // A line break inside quotes must not split the record in two.
        ASSERT_EQ(table.records.size(), 1);
        EXPECT_EQ(table.records[0].fields, c.fields);
    }
}

TEST(CsvTest, ReadsLineEndsEmptyLinesAndRaggedRows)
{
    struct Case {
        const char* what;
        QString text;
        QList<QStringList> rows;
        QList<int> rowNumbers;
    };
    // Row numbers start at 1 and count empty lines, though those give no record: in "a\n\n\r\nb\n"
    // the b is row 4. A break inside quotes does not count, so z is row 2 although it stands on
    // the third line of text.
    const QList<Case> cases = {
        {"lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"crlf, no final end", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"lone cr", "a\rb\r", {{"a"}, {"b"}}, {1, 2}},
        {"empty lines skipped but counted", "a\n\n\r\nb\n", {{"a"}, {"b"}}, {1, 4}},
        {"ragged", "a,b,c\nd\ne,f,g,h\n", {{"a", "b", "c"}, {"d"}, {"e", "f", "g", "h"}}, {1, 2, 3}},
        {"quoted line break is one row", "\"x\ny\",1\nz,2\n", {{"x\ny", "1"}, {"z", "2"}}, {1, 2}},
        {"quoted empty is a row", "\"\"\n", {{""}}, {1}},
        {"stray quote kept", "ab\"c,d\n", {{"ab\"c", "d"}}, {1}},
        {"empty", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const csv::Table table = csv::parse(c.text);
        EXPECT_EQ(fieldsOf(table), c.rows);
        QList<int> numbers;
        for (const csv::Record& record : table.records)
            numbers.append(record.row);
        EXPECT_EQ(numbers, c.rowNumbers);
        EXPECT_FALSE(table.unclosedQuoteLine);
    }
}

// The line is the one where the quote opens, not where the text runs out: here 2.
TEST(CsvTest, AQuoteNeverClosedIsReportedWithItsLine)
{
    const csv::Table table = csv::parse(QStringLiteral("a,b\nc,\"open\nd,e\n"));
    ASSERT_TRUE(table.unclosedQuoteLine);
    EXPECT_EQ(*table.unclosedQuoteLine, 2);
}

// An apostrophe goes before text starting with =, +, -, @ or a tab. Text where apostrophes already
// precede such a character gets one more, while "'quoted" and "a=b" stay as they are.
TEST(CsvTest, GuardsTextThatASpreadsheetWouldRun)
{
    const QList<std::pair<QString, QString>> cases = {
        {"=SUM(A1:A2)", "'=SUM(A1:A2)"}, {"+1 555 0100", "'+1 555 0100"}, {"-5", "'-5"},
        {"@cmd", "'@cmd"},               {"\t=1", "'\t=1"},                {"plain", "plain"},
        {"", ""},                        {"a=b", "a=b"},                   {"'quoted", "'quoted"},
        {"'=typed", "''=typed"},         {"''+1", "'''+1"},                {"'", "'"},
    };
    for (const auto& [text, guarded] : cases)
        EXPECT_EQ(csv::guardFormula(text), guarded) << text.toStdString();
}

// Only the apostrophe the guard added comes off: one the owner typed stays.
TEST(CsvTest, UnguardingGivesBackExactlyWhatWasGuarded)
{
    // "'=1" is guarded as "''=1" and comes back as "'=1". Were it left alone by the guard, it
    // would look the same as a guarded "=1", and the typed apostrophe would be lost.
    const QStringList texts = {"=1", "'=1", "''=1", "'+1 555", "'-", "'@x", "'", "''", "'plain", "plain", "", "\t'=1",
                               "'\t=1"};
    for (const QString& text : texts)
        EXPECT_EQ(csv::unguardFormula(csv::guardFormula(text)), text) << text.toStdString();
    EXPECT_EQ(csv::unguardFormula(QStringLiteral("'plain")), QStringLiteral("'plain"));
}

TEST(CsvTest, ARowWiderThanASheetStopsTheReading)
{
    // Exactly kMaxColumns fields, joined by one comma fewer.
    const QString widest = QStringList(csv::kMaxColumns, QStringLiteral("x")).join(u',');
    // The limit itself is allowed, both before a line end and at the end of the text.
    const csv::Table fits = csv::parse(widest + QStringLiteral("\n") + widest);
    EXPECT_FALSE(fits.tooManyColumnsRow);
    ASSERT_EQ(fits.records.size(), 2);
    EXPECT_EQ(fits.records[1].fields.size(), csv::kMaxColumns);

    // The trailing comma in the second case opens one more, empty field, which is enough to pass
    // the limit. In the first case the empty line counts, making the wide row number 3.
    const struct {
        const char* what;
        QString text;
        int row;
    } cases[] = {
        {"one too many, last row", QStringLiteral("a\n\n") + widest + QStringLiteral(",y"), 3},
        {"one too many, line end", widest + QStringLiteral(",\r\nb\n"), 1},
        {"a hundred thousand", QStringLiteral("a\n") + QString(100'000, u','), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const csv::Table table = csv::parse(c.text);
        ASSERT_TRUE(table.tooManyColumnsRow);
        EXPECT_EQ(*table.tooManyColumnsRow, c.row);
    }
}

TEST(CsvTest, MillionsOfTinyRowsStopTheReading)
{
    QString text;
    for (int i = 0; i < csv::kMaxRecords; ++i)
        text += QStringLiteral("a\n");
    // Empty lines after the last allowed record make no records, so they must not trip the limit.
    const csv::Table fits = csv::parse(text + QStringLiteral("\n\n"));
    EXPECT_FALSE(fits.tooManyRecordsRow);
    EXPECT_EQ(fits.records.size(), csv::kMaxRecords);

    // The text already ends its last row, so the added "\n" is empty row kMaxRecords + 1 and b is
    // row kMaxRecords + 2.
    const csv::Table over = csv::parse(text + QStringLiteral("\nb\nc"));
    ASSERT_TRUE(over.tooManyRecordsRow);
    EXPECT_EQ(*over.tooManyRecordsRow, csv::kMaxRecords + 2); // the empty line counts as a row
    // What was read before the stop is kept, and b is not among it.
    EXPECT_EQ(over.records.size(), csv::kMaxRecords);
    EXPECT_EQ(over.records.last().fields, QStringList{QStringLiteral("a")});
}

TEST(CsvTest, DecodesTheEncodingsSpreadsheetsWrite)
{
    const QString text = QStringLiteral("Name\nCafé “Ü” €5\n");
    const QByteArray utf8 = text.toUtf8();
    // QStringEncoder writes no byte order mark by default, so the marked cases below add theirs by
    // hand and the others really have none.
    auto utf16le = QStringEncoder(QStringConverter::Utf16LE);
    auto utf16be = QStringEncoder(QStringConverter::Utf16BE);
    // Windows-1252: é 0xE9, “ 0x93, Ü 0xDC, ” 0x94, € 0x80.
    const QByteArray windows1252("Name\nCaf\xE9 \x93\xDC\x94 \x80" "5\n");
    struct Case {
        const char* what;
        QByteArray bytes;
        csv::Encoding encoding;
    };
    // The Windows-1252 bytes are not valid UTF-8: 0xE9 would have to be followed by continuation
    // bytes, and a space follows it.
    const QList<Case> cases = {
        {"utf-8", utf8, csv::Encoding::Utf8},
        {"utf-8 with mark", "\xEF\xBB\xBF" + utf8, csv::Encoding::Utf8},
        {"utf-16 le with mark", "\xFF\xFE" + QByteArray(utf16le(text)), csv::Encoding::Utf16},
        {"utf-16 be with mark", "\xFE\xFF" + QByteArray(utf16be(text)), csv::Encoding::Utf16},
        {"utf-16 le without mark", QByteArray(utf16le(text)), csv::Encoding::Utf16},
        {"utf-16 be without mark", QByteArray(utf16be(text)), csv::Encoding::Utf16},
        {"windows-1252", windows1252, csv::Encoding::Windows1252},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const csv::Decoded decoded = csv::decode(c.bytes);
        // The same text is expected with and without a mark, so the mark must not survive as a
        // first character.
        EXPECT_EQ(decoded.text, text);
        EXPECT_EQ(decoded.encoding, c.encoding);
    }
}

} // namespace
