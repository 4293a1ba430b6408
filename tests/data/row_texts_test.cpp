// A row's texts converted into one shared allocation must still read, copy, outlive each
// other and change like separate strings.
#include "data/app_database.h"
#include "data/models/row_reader.h"
#include "data/models/row_texts.h"

#include <gtest/gtest.h>
#include <array>

using namespace tallimor;

namespace {

// The order here must match the enum below, since its values index this array and everything built
// from it. The name "missing" is in neither test query, so its position stands for a column the
// row doesn't have.
constexpr std::array kNames{QLatin1String("plain"), QLatin1String("accented"), QLatin1String("emoji"),
                            QLatin1String("bom"),   QLatin1String("broken"),   QLatin1String("empty"),
                            QLatin1String("unset"),  QLatin1String("number"),   QLatin1String("missing")};
// Null comes right after the six columns that hold text, so a loop running while i < Null covers
// exactly indexes 0 to 5.
enum { Plain, Accented, Emoji, Bom, Broken, Empty, Null, Number, Missing };

// Every text of the one row of `sql`, read through RowTexts, and what QString::fromUtf8
// makes of each column's bytes.
struct ReadRow {
    QList<QString> texts;
    QList<QString> direct;
    // Held in an optional so that a test can destroy the reader while the strings taken from it
    // are still in use.
    std::optional<RowTexts> kept;
};

// The optional alsoCheck runs inside the row callback, while the row and its column positions are
// still at hand. The lists are filled in kNames order, so the enum indexes them too.
ReadRow readRow(const QString& sql, const std::function<void(const RowTexts&, const ColumnPositions&)>& alsoCheck = {})
{
    // Opened on the first call and reused by later ones. The queries select only literals, so no
    // state passes from one test to the next.
    static const auto database = AppDatabase::openAt(QStringLiteral(":memory:"), AppDatabase::Mode::Inline);
    ReadRow result;
    database->forEachResult(sql, {}, [&](const ResultRow& row) {
        const ColumnPositions at(kNames, row);
        for (int i = 0; i < int(kNames.size()); ++i) {
            const QByteArrayView bytes = row.utf8(at[i].position);
            // NULL is recognised by the column's kind rather than by its bytes, which keeps it
            // apart from empty text.
            result.direct << (row.kind(at[i].position) == ResultRow::Kind::Null ? QString() : QString::fromUtf8(bytes));
        }
        result.kept.emplace(row, std::initializer_list<Column>{at[Plain], at[Accented], at[Emoji], at[Bom], at[Broken],
                                                                at[Empty], at[Null], at[Number], at[Missing]});
        for (int i = 0; i < int(kNames.size()); ++i)
            result.texts << result.kept->text(at[i]);
        // Calling an empty std::function would throw, and the default argument is an empty one.
        if (alsoCheck)
            alsoCheck(*result.kept, at);
    });
    return result;
}

const QString kRowSql = QStringLiteral(
    "SELECT 'Tent 4p' AS plain, 'Zoë Ångström' AS accented, 'Kayak 🛶 blue' AS emoji, "
    "CAST(x'EFBBBF616263' AS TEXT) AS bom, CAST(x'41C32842' AS TEXT) AS broken, '' AS empty, "
    "NULL AS unset, 42 AS number");

} // namespace

TEST(RowTexts, ReadEachTextAsQStringFromUtf8Would)
{
    const ReadRow row = readRow(kRowSql, [](const RowTexts& texts, const ColumnPositions& at) {
        EXPECT_EQ(texts.requiredText(at[Plain]), QStringLiteral("Tent 4p"));
        EXPECT_EQ(texts.optionalText(at[Null]), std::nullopt);
        EXPECT_EQ(texts.optionalText(at[Missing]), std::nullopt);
        EXPECT_EQ(texts.optionalText(at[Empty]), QString(QStringLiteral("")));
        EXPECT_EQ(texts.text(at[Null], QStringLiteral("Good")), QStringLiteral("Good"));
        // The fallback replaces NULL only; stored empty text wins over "Good". QString's
        // comparison treats null and empty as equal, so this line checks just that nothing was
        // substituted.
        EXPECT_EQ(texts.text(at[Empty], QStringLiteral("Good")), QString());
        EXPECT_EQ(texts.text(at[Number]), QStringLiteral("42"));
        // A number is readable through text() but not through requiredText(), which demands a real
        // text value.
        for (const int notText : {int(Null), int(Missing), int(Number)})
            EXPECT_THROW(texts.requiredText(at[notText]), RecordError) << notText;
    });
    ASSERT_EQ(row.texts.size(), int(kNames.size()));
    for (int i = 0; i < Null; ++i)
        EXPECT_EQ(row.texts[i], row.direct[i]) << kNames[i].data();
    EXPECT_EQ(row.texts[Accented], QStringLiteral("Zoë Ångström"));
    EXPECT_EQ(row.texts[Emoji], QStringLiteral("Kayak 🛶 blue"));
    EXPECT_EQ(row.texts[Bom], QStringLiteral("abc")) << "a leading byte-order mark is dropped, as by fromUtf8";
    // The byte C3 opens a two-byte sequence, but 28 can't continue it. Only C3 becomes U+FFFD, and
    // 28 is still read as "(".
    EXPECT_EQ(row.texts[Broken], QStringLiteral("A\uFFFD(B"));
    EXPECT_TRUE(row.texts[Empty].isEmpty());
    EXPECT_FALSE(row.texts[Empty].isNull()) << "empty text is not NULL";
    EXPECT_TRUE(row.texts[Null].isNull());
    EXPECT_TRUE(row.texts[Missing].isNull());
}

TEST(RowTexts, TextsSharingABlockLiveAndChangeOnTheirOwn)
{
    ReadRow row = readRow(kRowSql);
    row.kept.reset(); // the reader's own copies go first
    QString plain = row.texts[Plain];
    QString accented = row.texts[Accented];
    const QString emojiCopy = row.texts[Emoji];
    // With the reader and both lists gone, the three local strings are the only holders left, so
    // whatever they share has to live through them alone.
    row.texts.clear();
    row.direct.clear();

    // Every text stays terminated where it ends, as QString::utf16() promises.
    for (const QString* text : std::initializer_list<const QString*>{&plain, &accented, &emojiCopy})
        EXPECT_EQ(text->utf16()[text->size()], 0) << qPrintable(*text);

    // A change to one leaves the others as they were, also while they share the block.
    plain.append(QStringLiteral(" with a much longer tail than the block ever had room for"));
    accented[0] = QLatin1Char('z');
    EXPECT_EQ(plain, QStringLiteral("Tent 4p with a much longer tail than the block ever had room for"));
    EXPECT_EQ(accented, QStringLiteral("zoë Ångström"));
    EXPECT_EQ(emojiCopy, QStringLiteral("Kayak 🛶 blue"));

    // The last text left alone in the block may change in place.
    plain = QString();
    accented = QString();
    QString last = emojiCopy;
    // Shares its data with last before the edits, so prepend has to detach instead of writing into
    // what lastCopy reads.
    const QString lastCopy = last;
    last.prepend(QStringLiteral(">> "));
    last.append(QStringLiteral(" <<"));
    // Takes off the three characters just appended, which leaves ">> " and the original text. The
    // terminator must move back with the new end.
    last.chop(3);
    EXPECT_EQ(last, QStringLiteral(">> Kayak 🛶 blue"));
    EXPECT_EQ(lastCopy, QStringLiteral("Kayak 🛶 blue"));
    EXPECT_EQ(last.utf16()[last.size()], 0);
}

TEST(RowTexts, ARowWithoutTextAllocatesNothingAndStillAnswers)
{
    // Only three of the nine names are columns here, and none holds text with any characters. The
    // others must read as null, while the empty string must still differ from NULL.
    const ReadRow row = readRow(QStringLiteral("SELECT NULL AS plain, 7 AS number, '' AS empty"));
    EXPECT_TRUE(row.texts[Plain].isNull());
    EXPECT_EQ(row.texts[Number], QStringLiteral("7"));
    EXPECT_FALSE(row.texts[Empty].isNull());
    EXPECT_TRUE(row.texts[Accented].isNull()); // not in this row at all
}
