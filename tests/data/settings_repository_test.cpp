/*
 * Checks how the single business profile row is read, saved and used to number invoices. Taking a
 * number joins the stored prefix to the stored counter and moves the counter on, while save writes
 * the other fields and leaves the counter alone. Tests often change or delete the row by plain
 * SQL, then call the repository to see that it works from what is stored. A missing row is treated
 * differently by each call: get creates it, numbering throws, and save does nothing.
 */
#include "data/app_database.h"
#include "data/database_error.h"
#include "data/repositories/settings_repository.h"
#include "data/transaction.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

class SettingsRepositoryTest : public ::testing::Test {
protected:
    QVariant storedColumn(const QString& column)
    {
        // A column name can't be bound as a parameter, so it is put into the SQL text; pass only
        // fixed names. Without the profile row the result is an invalid QVariant.
        const Rows rows = db.rawQuery(QStringLiteral("SELECT %1 FROM business_profile WHERE id = 1").arg(column));
        return rows.isEmpty() ? QVariant() : rows.first().value(column);
    }
    void dropProfileRow() { db.execute(QStringLiteral("DELETE FROM business_profile")); }

    TempDatabase temp;
    // Must stay between temp and repo: it refers to the database that temp owns, and repo is built
    // from it.
    AppDatabase& db = *temp.db;
    SettingsRepository repo{db};
};

TEST_F(SettingsRepositoryTest, NumbersFollowTheCounterAndNeverRepeat)
{
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("INV-1001"));
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("INV-1002"));
    // The column holds the next number to hand out, not the last one used: after 1001 and 1002 it
    // stands at 1003.
    EXPECT_EQ(storedColumn(QStringLiteral("next_invoice_number")).toLongLong(), 1003);

    db.execute(QStringLiteral("UPDATE business_profile SET invoice_prefix = 'R', next_invoice_number = 7"));
    // Prefix and counter are joined as they are, with no padding or separator, and a change made
    // behind the repository's back is seen at once.
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("R7"));

    // A caller whose own transaction fails afterwards leaves a gap; the number stays used.
    {
        const QString reserved = repo.nextInvoiceNumber();
        EXPECT_EQ(reserved, QStringLiteral("R8"));
        // Goes out of scope without a commit. The number was taken before this transaction began,
        // so R8 stays used and R9 follows.
        Transaction txn(db);
    }
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("R9"));
}

TEST_F(SettingsRepositoryTest, NumberingWithoutTheProfileRowFailsAndWritesNothing)
{
    dropProfileRow();
    EXPECT_THROW(repo.nextInvoiceNumber(), DatabaseError);
    // Unlike get, numbering doesn't create the missing row.
    EXPECT_EQ(countRows(db, QStringLiteral("business_profile")), 0);
    // The failed reservation must not leave its transaction open.
    EXPECT_NO_THROW(Transaction(db).commit());
}

TEST_F(SettingsRepositoryTest, GetAnswersTheStoredRow)
{
    db.execute(QStringLiteral("UPDATE business_profile SET business_name = 'Acme Rentals', tax_rate_bps = 825, "
                              "invoice_terms = 'Net 15', next_invoice_number = 2040, onboarding_complete = 1"));
    const BusinessProfile profile = repo.get();
    EXPECT_EQ(profile.businessName, QStringLiteral("Acme Rentals"));
    EXPECT_EQ(profile.taxRateBps, 825);
    EXPECT_EQ(profile.invoiceTerms, QStringLiteral("Net 15"));
    EXPECT_EQ(profile.nextInvoiceNumber, 2040);
    EXPECT_TRUE(profile.onboardingComplete);
    // The update didn't touch the prefix, so it still has the value the row started with.
    EXPECT_EQ(profile.invoicePrefix, QStringLiteral("INV-"));
}

TEST_F(SettingsRepositoryTest, GetWithoutTheRowCreatesItAndAnswersTheDefaults)
{
    dropProfileRow();
    const BusinessProfile created = repo.get();
    // The call that creates the row answers with the defaults of the type itself, not with the row
    // read back. The two differ in the invoice terms, as the second get shows.
    EXPECT_EQ(created, BusinessProfile{});
    EXPECT_EQ(created.invoiceTerms, QStringLiteral("Payment due on receipt."));
    EXPECT_EQ(created.invoicePrefix, QStringLiteral("INV-"));
    EXPECT_EQ(created.nextInvoiceNumber, 1001);
    EXPECT_EQ(countRows(db, QStringLiteral("business_profile")), 1);

    // From now on the stored row speaks, with the column's empty terms.
    EXPECT_EQ(repo.get().invoiceTerms, QString());
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("INV-1001"));
}

TEST_F(SettingsRepositoryTest, SaveWritesTheProfileButNotTheCounter)
{
    const BusinessProfile before = repo.get();
    // Moves the stored counter to 1002 while the profile read above still holds 1001. If save
    // wrote that old value back, the number 1001 would be handed out twice.
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("INV-1001"));

    const BusinessProfile changed = before.copyWith({.businessName = QStringLiteral("Acme Rentals"),
                                                     .ownerName = QStringLiteral("Ann Lee"),
                                                     .email = QStringLiteral("hi@acme.example"),
                                                     .phone = QStringLiteral("555-0100"),
                                                     .address = QStringLiteral("1 Main St"),
                                                     .taxRateBps = 700,
                                                     .invoicePrefix = QStringLiteral("AC-"),
                                                     .invoiceTerms = QStringLiteral("Net 30"),
                                                     .onboardingComplete = true});
    repo.save(changed); // holds the counter as read before the reservation

    BusinessProfile expected = changed;
    // The counter is the one field where the stored row must differ from the profile that was
    // saved.
    expected.nextInvoiceNumber = 1002;
    EXPECT_EQ(repo.get(), expected);
    // The new prefix applies from the next number on, and the count continues.
    EXPECT_EQ(repo.nextInvoiceNumber(), QStringLiteral("AC-1002"));
}

TEST_F(SettingsRepositoryTest, SaveWithoutTheRowChangesNothing)
{
    dropProfileRow();
    BusinessProfile profile;
    profile.businessName = QStringLiteral("Acme Rentals");
    // Save only updates an existing row; finding none is not an error, and none is inserted.
    EXPECT_NO_THROW(repo.save(profile));
    EXPECT_EQ(countRows(db, QStringLiteral("business_profile")), 0);
}

} // namespace
