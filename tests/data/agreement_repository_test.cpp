/*
 * Tests how agreement templates are saved and chosen and how a template is filled into an
 * agreement for a rental. The first fixture gives each test its own database and repository; the
 * second adds a customer, a rental and two lines, whose values go into the text. Filling returns
 * an agreement that is also stored, so tests compare the returned object with what the repository
 * reads back. Where a time is compared, a fixed clock must be in place before the call that
 * records it.
 */
#include "core/clock.h"
#include "data/app_database.h"
#include "data/models/business_profile.h"
#include "data/models/rental_item.h"
#include "data/repositories/agreement_repository.h"
#include "support/repository_fixtures.h"
#include "support/temp_home.h"

#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The template a new database already holds, marked as default. Tests that need a file without
// templates delete it first.
const QString kSeedTemplateId = QStringLiteral("tmpl-default");

// The id stays empty, which makes saveTemplate() create a new template and assign an id.
AgreementTemplate draft(const QString& name, const QString& body = QStringLiteral("Body"), bool isDefault = false)
{
    AgreementTemplate t;
    t.name = name;
    t.body = body;
    t.isDefault = isDefault;
    return t;
}

QStringList namesOf(const QList<AgreementTemplate>& templates)
{
    QStringList names;
    // Marks the default with a star, so one list comparison checks names, order and flag together.
    for (const AgreementTemplate& t : templates)
        names << t.name + (t.isDefault ? QStringLiteral("*") : QString());
    return names;
}

class AgreementRepositoryTest : public ::testing::Test {
protected:
    // The order matters: `db` refers into `temp` and `repo` is built on `db`. gtest makes a new
    // fixture object for each test, so nothing carries over.
    TempDatabase temp;
    AppDatabase& db = *temp.db;
    AgreementRepository repo{db};
};

TEST_F(AgreementRepositoryTest, VersionStartsAtOneAndGrowsOnEverySave)
{
    ScopedFixedClock clock(localTime(2025, 5, 3, 10, 0));
    AgreementTemplate saved = repo.saveTemplate(draft(QStringLiteral("Short")));
    EXPECT_FALSE(saved.id.isEmpty());
    EXPECT_EQ(saved.version, 1);
    EXPECT_EQ(saved.updatedAt, localTime(2025, 5, 3, 10, 0));

    // The returned template carries its id, so these saves update the same row and the version
    // goes from 1 to 3.
    saved = repo.saveTemplate(saved);
    saved = repo.saveTemplate(saved); // unchanged text still counts as a save
    EXPECT_EQ(saved.version, 3);

    const QList<AgreementTemplate> stored = repo.templates();
    // The seeded template and this one. "Short" comes before "Standard rental agreement" by name,
    // so finding it last shows that the default is listed first.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.last(), saved);
}

TEST_F(AgreementRepositoryTest, SavingAsDefaultClearsEveryOtherDefault)
{
    repo.saveTemplate(draft(QStringLiteral("Zulu")));
    const AgreementTemplate b = repo.saveTemplate(draft(QStringLiteral("B"), QStringLiteral("Body"), true));

    // The seeded template was the default until B was saved; its missing star shows that the save
    // cleared the flag.
    EXPECT_EQ(namesOf(repo.templates()), QStringList({"B*", "Standard rental agreement", "Zulu"}));
    EXPECT_EQ(repo.defaultTemplate()->id, b.id);

    // Saving without the flag promotes nobody.
    AgreementTemplate noLongerDefault = b;
    noLongerDefault.isDefault = false;
    repo.saveTemplate(noLongerDefault);
    EXPECT_EQ(namesOf(repo.templates()), QStringList({"B", "Standard rental agreement", "Zulu"}));
}

TEST_F(AgreementRepositoryTest, WithoutDefaultTheFirstNameIgnoringCaseIsUsed)
{
    repo.deleteTemplate(kSeedTemplateId);
    EXPECT_FALSE(repo.defaultTemplate().has_value());

    // Neither is marked as default. Sorted by character code "Beta" would come first, since
    // capitals precede small letters, so getting "alpha" proves that case is ignored.
    repo.saveTemplate(draft(QStringLiteral("Beta")));
    repo.saveTemplate(draft(QStringLiteral("alpha")));
    ASSERT_TRUE(repo.defaultTemplate().has_value());
    EXPECT_EQ(repo.defaultTemplate()->name, QStringLiteral("alpha"));
}

class AgreementFillingTest : public AgreementRepositoryTest {
protected:
    // Must stay above the rental, which is created with this customer's id.
    Customer customer = seedCustomer(db, QStringLiteral("Ann Lee"));
    Rental rental = [this] {
        Rental r = seedRental(db, customer.id, localTime(2025, 5, 6, 17, 0));
        // Changed only in this copy, after the row was stored. Filling takes its values from the
        // objects passed in, so the copy is enough.
        r.startDate = localTime(2025, 5, 3, 9, 0);
        r.depositCents = 5000;
        return r;
    }();
    QList<RentalItem> lines = [this] {
        RentalItem tent;
        tent.itemName = QStringLiteral("Tent");
        // A quantity other than one, so the tests would notice if it appeared beside the item's
        // name.
        tent.quantity = 2;
        RentalItem stove;
        stove.itemName = QStringLiteral("Stove");
        return QList<RentalItem>{tent, stove};
    }();

    QString fill(const QString& body, const BusinessProfile& profile = {}, qint64 total = 0)
    {
        AgreementTemplate t = draft(QStringLiteral("T"), body);
        // Set by hand because the template is never saved; filling works from the object alone.
        // Each call still stores another agreement.
        t.id = QStringLiteral("t-1");
        return repo.generateForRental(profile, customer, total, lines, rental, t).filledBody;
    }
};

TEST_F(AgreementFillingTest, ReplacesEachPlaceholderAndKeepsOtherText)
{
    ScopedFixedClock clock(localTime(2025, 5, 2, 15, 30));
    BusinessProfile acme;
    acme.businessName = QStringLiteral("Acme Rentals");

    struct Case {
        const char* body;
        const char* expected;
    };
    // Amounts are in cents: the deposit of 5000 reads USD50.00 and the total of 12345 reads
    // USD123.45. The first two dates come from the rental, today's from the fixed clock. The last
    // case shows that an unknown name, other capitals or single braces leave the text as it was.
    const Case cases[] = {
        {"No placeholders at all.", "No placeholders at all."},
        {"{{customer_name}} agrees; signed {{customer_name}}", "Ann Lee agrees; signed Ann Lee"},
        {"Items: {{item_name}}.", "Items: Tent, Stove."},
        {"{{rental_start}} to {{return_date}}, today {{date_today}}", "May 3, 2025 to May 6, 2025, today May 2, 2025"},
        {"Deposit {{deposit_amount}}, due {{invoice_total}}", "Deposit USD50.00, due USD123.45"},
        {"Owner {{business_name}}", "Owner Acme Rentals"},
        {"{{unknown}} {{Customer_Name}} {customer_name}", "{{unknown}} {{Customer_Name}} {customer_name}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill(QString::fromUtf8(c.body), acme, 12345), QString::fromUtf8(c.expected)) << c.body;
}

// The editor offers agreementPlaceholders(); every one of them is filled, and what the
// editor warns about is exactly what filling leaves as written.
TEST_F(AgreementFillingTest, EveryOfferedPlaceholderIsFilledAndOnlyUnknownOnesStay)
{
    QString body;
    // The bar keeps neighbouring tokens apart.
    for (const AgreementPlaceholder& placeholder : agreementPlaceholders())
        body += QString(placeholder.token) + QLatin1Char('|');
    EXPECT_TRUE(unknownPlaceholders(body).isEmpty());
    EXPECT_FALSE(fill(body).contains(QStringLiteral("{{"))) << fill(body).toStdString();

    // "{{customer}}" occurs twice but is listed once. Inner spaces, other capitals and empty
    // braces make a token unknown, while "{single}" is no placeholder at all. The known
    // "{{customer_name}}" is added to show that it is not listed.
    const QString odd = QStringLiteral("{{customer}} {{ item_name }} {{Customer_Name}} {{customer}} {single} {{}}");
    const QStringList unknown = unknownPlaceholders(odd + QStringLiteral(" {{customer_name}}"));
    EXPECT_EQ(unknown, (QStringList{QStringLiteral("{{customer}}"), QStringLiteral("{{ item_name }}"),
                                    QStringLiteral("{{Customer_Name}}"), QStringLiteral("{{}}")}));
    for (const QString& token : unknown)
        EXPECT_TRUE(fill(odd).contains(token)) << token.toStdString();
}

TEST_F(AgreementFillingTest, FallsBackForEmptyBusinessNameAndMissingInvoice)
{
    // The default profile has no business name, and a total of 0 stands for the absent invoice.
    EXPECT_EQ(fill(QStringLiteral("{{business_name}} / {{invoice_total}}")), QStringLiteral("Your business / USD0.00"));
}

// Fixes the order in which placeholders are replaced, one after the other over the whole text.
// Replacing all of them in one pass would leave "{{business_name}}" here.
TEST_F(AgreementFillingTest, ValuesInsertedEarlierMeetTheLaterPlaceholders)
{
    BusinessProfile profile;
    profile.businessName = QStringLiteral("{{customer_name}} Co");
    customer.name = QStringLiteral("{{business_name}}");
    // The customer's name goes in first, so the business name then replaces it; the
    // business name's own placeholder comes too late to be replaced.
    EXPECT_EQ(fill(QStringLiteral("{{customer_name}}"), profile), QStringLiteral("{{customer_name}} Co"));
}

TEST_F(AgreementFillingTest, StoresAnUnsignedCopyAndForRentalReturnsTheNewest)
{
    // Saved twice to reach version 2, so the agreement's version cannot be mistaken for a starting
    // value of 1.
    const AgreementTemplate tmpl = repo.saveTemplate(repo.saveTemplate(draft(QStringLiteral("Lease"), QStringLiteral("v2"))));
    {
        // The block ends the first clock before the second is set. The five minutes between them
        // decide which agreement is the newest.
        ScopedFixedClock clock(localTime(2025, 5, 3, 9, 0));
        repo.generateForRental({}, customer, 0, lines, rental, tmpl);
    }
    ScopedFixedClock clock(localTime(2025, 5, 3, 9, 5));
    const SignedAgreement made = repo.generateForRental({}, customer, 0, lines, rental, tmpl);

    EXPECT_EQ(made.rentalId, rental.id);
    EXPECT_EQ(made.customerId, customer.id);
    EXPECT_EQ(made.templateId, tmpl.id);
    EXPECT_EQ(made.templateName, QStringLiteral("Lease"));
    EXPECT_EQ(made.templateVersion, 2);
    // The customer's name is filled in as signer before anyone has signed; an unsigned agreement
    // is known by its absent signing time.
    EXPECT_EQ(made.signerName, QStringLiteral("Ann Lee"));
    EXPECT_TRUE(made.signaturePngPath.isEmpty());
    EXPECT_FALSE(made.signedAt.has_value());
    EXPECT_EQ(made.createdAt, localTime(2025, 5, 3, 9, 5));
    EXPECT_EQ(repo.forRental(rental.id), made);
    // Filling again adds an agreement and keeps the earlier one.
    EXPECT_EQ(countRows(db, QStringLiteral("signed_agreements")), 2);

    EXPECT_FALSE(repo.forRental(QStringLiteral("no-such-rental")).has_value());
}

TEST_F(AgreementFillingTest, DeletingTheTemplateLeavesFilledAgreementsAlone)
{
    const AgreementTemplate tmpl = repo.saveTemplate(draft(QStringLiteral("Lease"), QStringLiteral("For {{customer_name}}")));
    // The agreement keeps its own copy of the text and of the template's name and version, so it
    // can still be read once the template is gone.
    const SignedAgreement made = repo.generateForRental({}, customer, 0, lines, rental, tmpl);

    repo.deleteTemplate(tmpl.id);

    EXPECT_EQ(namesOf(repo.templates()), QStringList({"Standard rental agreement*"}));
    const auto kept = repo.forRental(rental.id);
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, made);
    EXPECT_EQ(kept->filledBody, QStringLiteral("For Ann Lee"));
    EXPECT_EQ(kept->templateName, QStringLiteral("Lease"));
    EXPECT_EQ(kept->templateVersion, 1);
}

TEST_F(AgreementFillingTest, AttachSignatureSignsTheAgreement)
{
    const SignedAgreement made = repo.generateForRental({}, customer, 0, lines, rental, *repo.defaultTemplate());
    // Set after the agreement was made, so the expected signing time can only come from
    // attachSignature().
    ScopedFixedClock clock(localTime(2025, 5, 3, 11, 0));
    repo.attachSignature(made.id, QStringLiteral("/files/sig-x.png"), QStringLiteral("Ann B. Lee"));
    // An unknown id is ignored without an error; the checks below show that it did not touch the
    // signed agreement either.
    repo.attachSignature(QStringLiteral("no-such-agreement"), QStringLiteral("/files/other.png"), QStringLiteral("X"));

    const auto signedOne = repo.forRental(rental.id);
    ASSERT_TRUE(signedOne.has_value());
    EXPECT_EQ(signedOne->signerName, QStringLiteral("Ann B. Lee"));
    EXPECT_EQ(signedOne->signaturePngPath, QStringLiteral("/files/sig-x.png"));
    EXPECT_EQ(signedOne->signedAt, localTime(2025, 5, 3, 11, 0));
    EXPECT_TRUE(signedOne->isSigned());
    // Signing must not change the text that was agreed to.
    EXPECT_EQ(signedOne->filledBody, made.filledBody);
    EXPECT_EQ(repo.agreementById(made.id), signedOne);
    EXPECT_FALSE(repo.agreementById(QStringLiteral("no-such-agreement")).has_value());
}

} // namespace
