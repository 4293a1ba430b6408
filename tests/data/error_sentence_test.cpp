/*
 * Turns database failures into sentences a shopkeeper can read and checks their wording. One test
 * feeds SQLite result codes straight to databaseErrorSentence; the tests on the fixture provoke
 * real failures on files in temporary folders. There failureOf catches whatever is thrown, and
 * errorSentence receives it together with the kind of record concerned. SQLite's own wording must
 * not show through, while text already written for people must come out unchanged.
 */
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/error_sentence.h"
#include "data/repositories/customer_repository.h"
#include "data/repositories/inventory_repository.h"
#include "data/repositories/refused_change.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tallimor;
using namespace tallimor::test;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Catches every exception type and hands it back as a pointer. A call that succeeds gives a null
// pointer, so callers assert it before asking for a sentence.
std::exception_ptr failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (...) {
        return std::current_exception();
    }
    return {};
}

TEST(ErrorSentence, EachResultCodeSaysWhatHappenedInPlainWords)
{
    const QString nothingSaved = QStringLiteral("Nothing was saved");
    // SQLite keeps the primary code in the low byte of an extended one: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 255 is 5, SQLITE_BUSY. The foreign key and not-null codes share primary code
    // 19 yet expect different sentences, so the low byte alone cannot decide.
    const struct {
        int code;
        HeldRecord subject;
        QString says;
    } cases[] = {
        {SQLITE_CONSTRAINT_FOREIGNKEY, HeldRecord::Item, QStringLiteral("Mark it unavailable instead.")},
        {SQLITE_CONSTRAINT_FOREIGNKEY, HeldRecord::Customer, QStringLiteral("This customer has rentals, reservations, sales, invoices or agreements")},
        {SQLITE_CONSTRAINT_FOREIGNKEY, HeldRecord::Record, QStringLiteral("Other records still refer to this one")},
        {SQLITE_BUSY, HeldRecord::Item, QStringLiteral("busy")},
        {SQLITE_BUSY_SNAPSHOT, HeldRecord::Record, QStringLiteral("busy")},
        {SQLITE_LOCKED, HeldRecord::Record, QStringLiteral("busy")},
        {SQLITE_READONLY, HeldRecord::Record, QStringLiteral("read-only")},
        {SQLITE_READONLY_DBMOVED, HeldRecord::Record, QStringLiteral("read-only")},
        {SQLITE_FULL, HeldRecord::Record, QStringLiteral("disk is full")},
        {SQLITE_IOERR_WRITE, HeldRecord::Record, QStringLiteral("could not be read or written")},
        {SQLITE_IOERR_FSYNC, HeldRecord::Record, QStringLiteral("could not be read or written")},
        {SQLITE_CORRUPT, HeldRecord::Record, QStringLiteral("damaged")},
        {SQLITE_NOTADB, HeldRecord::Record, QStringLiteral("damaged")},
        {SQLITE_CONSTRAINT_NOTNULL, HeldRecord::Item, QStringLiteral("rule of the shop's records")},
        {SQLITE_ERROR, HeldRecord::Record, QStringLiteral("Something went wrong with the shop's file")},
        {0, HeldRecord::Record, QStringLiteral("Something went wrong with the shop's file")},
    };
    for (const auto& c : cases) {
        const QString sentence = databaseErrorSentence(c.code, c.subject);
        EXPECT_THAT(sentence.toStdString(), HasSubstr(c.says.toStdString())) << c.code;
        // Only a record still in use is not about the file: every other sentence says so.
        if (c.code != SQLITE_CONSTRAINT_FOREIGNKEY || c.subject == HeldRecord::Record) {
            // A failed not-null rule on an item is checked here too: naming an item does not
            // exempt a sentence, only the foreign key code together with an item or customer does.
            EXPECT_THAT(sentence.toStdString(), HasSubstr(nothingSaved.toStdString())) << c.code;
        }
    }
}

class ErrorSentenceOnFile : public ::testing::Test {
protected:
    TempDatabase temp;
    AppDatabase& db = *temp.db;
};

TEST_F(ErrorSentenceOnFile, DeletingAnItemOrCustomerWithRentalsSaysWhatToDoInstead)
{
    const Customer customer = seedCustomer(db);
    const InventoryItem item = seedItem(db);
    // This one line holds both records: the item through the line itself, the customer through the
    // rental it belongs to.
    seedRentalLine(db, seedRental(db, customer.id).id, item.id);

    const std::exception_ptr itemFailure = failureOf([&] { InventoryRepository(db).remove(item.id); });
    ASSERT_TRUE(itemFailure);
    const QString itemSentence = errorSentence(itemFailure, HeldRecord::Item);
    EXPECT_EQ(itemSentence, inUseSentence(HeldRecord::Item));
    EXPECT_THAT(itemSentence.toStdString(), Not(HasSubstr("FOREIGN KEY")));

    const std::exception_ptr customerFailure = failureOf([&] { CustomerRepository(db).remove(customer.id); });
    ASSERT_TRUE(customerFailure);
    EXPECT_EQ(errorSentence(customerFailure, HeldRecord::Customer), inUseSentence(HeldRecord::Customer));
}

TEST_F(ErrorSentenceOnFile, AFileThatIsNotADatabaseSaysItIsDamaged)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("tallimor.db"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes lack the header that SQLite expects at the start of a database. An empty file
    // would not do, because SQLite takes that for a new database.
    file.write(QByteArray(8192, 'x'));
    // Closing flushes the buffered bytes to disk before SQLite opens the same path.
    file.close();
    const std::exception_ptr failure = failureOf([&] { AppDatabase::openAt(path, AppDatabase::Mode::Inline); });
    ASSERT_TRUE(failure);
    const QString sentence = errorSentence(failure);
    EXPECT_THAT(sentence.toStdString(), HasSubstr("damaged"));
    EXPECT_THAT(sentence.toStdString(), Not(HasSubstr("file is not a database")));
}

TEST(ErrorSentence, PlainWordsPassAsTheyAre)
{
    const QString refusal = QStringLiteral("This item is rented out; return it first.");
    EXPECT_EQ(errorSentence(std::make_exception_ptr(RefusedChange(refusal))), refusal);
    // A null pointer cannot be rethrown to learn its type, yet it must still give some sentence.
    EXPECT_FALSE(errorSentence({}).isEmpty());
}

} // namespace
