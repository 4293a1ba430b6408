// The executor on a real file: values travel through SQLite unchanged, one statement per
// call, records read by column name whatever the result's column order, write-ahead log.
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/models/customer.h"
#include "data/models/row_reader.h"
#include "data/repositories/repository_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace tallimor;

namespace {

// Runs each test against a fresh SQLite file in its own temporary directory, so nothing one test
// writes is visible to the next. Set-up opens the database, which already holds the application's
// tables such as `customers`, and adds a scratch table `sample`. Tests write with execute and read
// with rawQuery, picking values out of a row by column name. The last test opens a second
// connection on the same path to see what the first one has committed.
class SqliteExecutor : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = AppDatabase::openAt(dir.filePath(QStringLiteral("shop.db")), AppDatabase::Mode::Inline);
        // `v` has no declared type, so SQLite keeps each value in the storage class it was bound
        // with. A TEXT column, for one, would turn 2.5 into '2.5' and break the round-trip test.
        db->execute(QStringLiteral("CREATE TABLE sample (k INTEGER PRIMARY KEY, v)"));
    }

    QVariant roundTrip(const QVariant& value)
    {
        // The insert reuses key 1, so the row of the previous call has to go first or the primary
        // key would refuse the new one.
        db->execute(QStringLiteral("DELETE FROM sample"));
        db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (1, ?)"), {value});
        return db->rawQuery(QStringLiteral("SELECT v FROM sample")).value(0).value(QStringLiteral("v"));
    }

    int sampleCount() { return db->rawQuery(QStringLiteral("SELECT count(*) AS n FROM sample")).value(0).value("n").toInt(); }

    // Declared before `db` because members are destroyed in reverse order: the connection closes
    // before the directory and its files are removed.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
};

TEST_F(SqliteExecutor, ValuesComeBackAsTheyWentIn)
{
    const QString unicode = QStringLiteral("Zelt für 4 — \u00e9t\u00e9 \U0001F3D5");
    const struct { QVariant in; QMetaType::Type type; QVariant out; } cases[] = {
        {QVariant(unicode), QMetaType::QString, QVariant(unicode)},
        {QVariant(QString::fromLatin1("")), QMetaType::QString, QVariant(QString::fromLatin1(""))}, // text, not NULL
        {QVariant(qlonglong(std::numeric_limits<qint64>::max())), QMetaType::LongLong,
         QVariant(qlonglong(std::numeric_limits<qint64>::max()))},
        {QVariant(qlonglong(std::numeric_limits<qint64>::min())), QMetaType::LongLong,
         QVariant(qlonglong(std::numeric_limits<qint64>::min()))},
        {QVariant(true), QMetaType::LongLong, QVariant(qlonglong(1))},
        {QVariant(2.5), QMetaType::Double, QVariant(2.5)},
        {QVariant(QByteArray("\x00\x01\xff", 3)), QMetaType::QByteArray, QVariant(QByteArray("\x00\x01\xff", 3))},
    };
    for (const auto& c : cases) {
        const QVariant back = roundTrip(c.in);
        // Checked apart from the value because QVariant compares numbers of different types by
        // value: a bool true would equal the expected qlonglong 1.
        EXPECT_EQ(back.typeId(), c.type) << c.in.toString().toStdString();
        EXPECT_EQ(back, c.out) << c.in.toString().toStdString();
    }
    // Both kinds of null, an invalid QVariant and a typed null QString, have to read back as null,
    // unlike the empty string above, which stays text.
    EXPECT_TRUE(roundTrip(QVariant()).isNull());
    EXPECT_TRUE(roundTrip(QVariant(QMetaType::fromType<QString>())).isNull());
}

TEST_F(SqliteExecutor, RefusesASecondStatementOrWrongArgumentsBeforeRunningAnything)
{
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (1, 'a'); DROP TABLE sample")),
                 DatabaseError);
    EXPECT_EQ(sampleCount(), 0); // neither the insert nor the drop ran
    // SQLite reads an unbound parameter as NULL, so without a check of the argument count this
    // call would insert (1, NULL) and the count below would be 1.
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (?, ?)"), {1}), DatabaseError);
    EXPECT_THROW(db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (?)"), {1, 2}), DatabaseError);
    EXPECT_EQ(sampleCount(), 0);
    // A trailing semicolon and white space are still one statement.
    EXPECT_NO_THROW(db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (1, 'a');  \n")));
    EXPECT_EQ(sampleCount(), 1);
}

TEST_F(SqliteExecutor, SqliteMessagesReachTheCaller)
{
    db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (1, 'a')"));
    try {
        db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (1, 'b')"));
        FAIL() << "a duplicate key was accepted";
    } catch (const DatabaseError& error) {
        // Looks for SQLite's wording anywhere in the message, so text added around it does no
        // harm.
        EXPECT_NE(QString::fromUtf8(error.what()).indexOf(QStringLiteral("UNIQUE constraint failed")), -1) << error.what();
    }
    EXPECT_THROW(db->rawQuery(QStringLiteral("SELECT nothing FROM nowhere")), DatabaseError);
}

TEST_F(SqliteExecutor, RecordsAreReadByColumnNameInAnyOrderWithMissingColumnsFallingBack)
{
    db->execute(QStringLiteral("INSERT INTO customers (id, name, business_name, phone, email, address, notes, created_at) "
                               "VALUES ('c1', 'Ada', 'Engines Ltd', '555', 'ada@example.com', 'London', 'n', "
                               "'2025-05-03T09:00:00.000')"));
    // An empty list selects every column, as the first call below relies on.
    const auto read = [this](const QStringList& columns) {
        QueryOptions options;
        options.columns = columns;
        return repo::records<Customer>(*db, QStringLiteral("customers"), options).value(0);
    };
    const Customer all = read({});
    EXPECT_EQ(all.name, QStringLiteral("Ada"));
    EXPECT_EQ(all.businessName, QStringLiteral("Engines Ltd"));
    EXPECT_EQ(all.createdAt, QDateTime(QDate(2025, 5, 3), QTime(9, 0), Qt::LocalTime));

    const Customer reordered = read({QStringLiteral("created_at"), QStringLiteral("notes"), QStringLiteral("email"),
                                     QStringLiteral("name"), QStringLiteral("id"), QStringLiteral("phone"),
                                     QStringLiteral("address"), QStringLiteral("business_name")});
    // The eight inserted values all differ, so a field filled by position instead of by name would
    // make the records unequal.
    EXPECT_EQ(reordered, all);

    const Customer partial = read({QStringLiteral("name"), QStringLiteral("id")});
    EXPECT_EQ(partial.id, QStringLiteral("c1"));
    EXPECT_EQ(partial.name, QStringLiteral("Ada"));
    // The stored row does have an email, so the empty string here comes from the column being left
    // out of the query.
    EXPECT_EQ(partial.email, QString());

    EXPECT_THROW(read({QStringLiteral("name")}), RecordError); // the id is required
}

TEST_F(SqliteExecutor, TheFileKeepsAWriteAheadLogAndACommitIsSeenByAnotherConnection)
{
    EXPECT_EQ(db->rawQuery(QStringLiteral("PRAGMA journal_mode")).value(0).value("journal_mode").toString(),
              QStringLiteral("wal"));
    // Unlike the journal mode, which is stored in the file, this setting belongs to the connection
    // and has to be set on each open.
    EXPECT_EQ(db->rawQuery(QStringLiteral("PRAGMA synchronous")).value(0).value("synchronous").toInt(), 2); // FULL
    db->execute(QStringLiteral("INSERT INTO sample (k, v) VALUES (7, 'kept')"));

    // The first connection stays open, so the new row may still be only in the log; the second one
    // has to find it there.
    auto second = AppDatabase::openAt(db->path(), AppDatabase::Mode::Inline);
    EXPECT_EQ(second->rawQuery(QStringLiteral("SELECT v FROM sample WHERE k = 7")).value(0).value("v").toString(),
              QStringLiteral("kept"));
}

} // namespace
