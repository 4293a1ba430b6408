// The demo shop tool: what the shop holds, read back through the repositories, and that it
// never replaces a database it did not make.
#include "core/clock.h"
#include "data/app_database.h"
#include "data/repositories/agreement_repository.h"
#include "shop/demo_shop_file.h"
#include "shop/shop_repositories.h"
#include "tool_process.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tallimor;
using namespace tallimor::test;

namespace {

const QString kTool = QStringLiteral(TALLIMOR_DEMO_SHOP_BIN);
constexpr int kToolTimeoutMs = 120000;

// Runs the real tool as a separate process against a temporary folder and then opens the resulting
// database in the test process. GoogleTest makes a new fixture object for each test, so no shop
// carries over from one test to the next.
class DemoShopToolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so a tool that was not built
        // shows up as a failure and not as a skipped test.
        ASSERT_TRUE(toolBuilt(kTool));
        ASSERT_TRUE(folder.isValid());
    }

    ToolRun demoShop(const QStringList& arguments) const { return runTool(kTool, arguments, kToolTimeoutMs); }
    QString documents() const { return folder.filePath(QStringLiteral("Documents")); }
    // Each call opens the database anew, and it closes when the returned pointer goes. Callers
    // keep it in a short scope where the tool has to run again afterwards.
    std::unique_ptr<AppDatabase> open() const
    {
        return AppDatabase::openAt(shop::demoDatabasePath(documents()), AppDatabase::Mode::Inline);
    }

    QTemporaryDir folder;
};

TEST_F(DemoShopToolTest, HoldsEveryStatusAndSituationTheDemoPromises)
{
    // Built and read on one calendar day, so "due today" means the same day to both.
    QDate day;
    // The day starts out null, so the first pass runs in any case. A second pass happens only when
    // midnight fell during the build: started on 3 May at 23:59 and finished on 4 May at 00:01,
    // the shop is rebuilt for 4 May.
    for (int attempt = 0; attempt < 2 && day != Clock::now().date(); ++attempt) {
        day = Clock::now().date();
        const ToolRun run = demoShop({QStringLiteral("--rebuild"), documents()});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    ASSERT_EQ(day, Clock::now().date());

    const auto db = open();
    shop::Repositories repos(*db);

    for (const auto& [status, count] : repos.inventory.countsByStatus().asKeyValueRange())
        EXPECT_GT(count, 0) << "items " << name(status).toStdString();

    const QList<Invoice> invoices = repos.billing.all();
    QSet<InvoiceStatus> shown;
    for (const Invoice& invoice : invoices)
        shown << invoice.deriveStatus();
    for (const InvoiceStatus status : enumValues<InvoiceStatus>()) {
        // The stored status and the one deriveStatus() works out are checked separately, so each
        // enum value has to occur in both.
        EXPECT_FALSE(repos.billing.all(status).isEmpty()) << "stored " << name(status).toStdString();
        EXPECT_TRUE(shown.contains(status)) << "shown " << name(status).toStdString();
    }

    const QDateTime now = Clock::now();
    const QList<Rental> active = repos.rentals.all(RentalStatus::active);
    EXPECT_TRUE(std::any_of(active.cbegin(), active.cend(), [](const Rental& r) { return r.isOverdue(); }));
    EXPECT_TRUE(std::any_of(active.cbegin(), active.cend(), [&](const Rental& r) { return r.isDueOn(now); }));
    EXPECT_TRUE(std::any_of(active.cbegin(), active.cend(), [](const Rental& r) { return r.daysUntilDue() > 0; }));
    EXPECT_FALSE(repos.rentals.all(RentalStatus::cancelled).isEmpty());

    int returnedWithFees = 0;
    int returnedWithout = 0;
    for (const Rental& rental : repos.rentals.all(RentalStatus::completed)) {
        // Both values are needed for a completed rental, and stopping here also guards the
        // dereference of invoiceId on the next line.
        ASSERT_TRUE(rental.invoiceId && rental.returnedAt);
        const QList<InvoiceLine> lines = repos.billing.linesFor(*rental.invoiceId);
        const bool fees = std::any_of(lines.cbegin(), lines.cend(), [](const InvoiceLine& l) { return l.kind == QStringLiteral("fee"); });
        // The conditional yields the counter itself, so one fee line on the invoice raises
        // returnedWithFees and an invoice with none raises returnedWithout.
        ++(fees ? returnedWithFees : returnedWithout);
    }
    EXPECT_GT(returnedWithFees, 0);
    EXPECT_GT(returnedWithout, 0);
    EXPECT_FALSE(repos.sales.all().isEmpty());

    int owing = 0;
    int settled = 0;
    int fullDetails = 0;
    const QList<Customer> customers = repos.customers.all();
    for (const Customer& customer : customers) {
        // A balance of zero or below counts as settled.
        ++(repos.customers.outstandingBalanceCents(customer.id) > 0 ? owing : settled);
        if (!customer.businessName.isEmpty() && !customer.phone.isEmpty() && !customer.email.isEmpty()
            && !customer.address.isEmpty() && !customer.notes.isEmpty())
            ++fullDetails;
    }
    EXPECT_GT(owing, 0);
    EXPECT_GT(settled, 0);
    EXPECT_GT(fullDetails, 0);
    // These are lower limits, so the demo can grow without changing the test.
    EXPECT_GE(customers.size(), 10);
    EXPECT_GE(repos.inventory.all().size(), 30);

    const BusinessProfile profile = repos.settings.get();
    EXPECT_FALSE(profile.businessName.isEmpty());
    EXPECT_GT(profile.taxRateBps, 0);

    // The signed agreement's signature is an image in the shop's files folder.
    AgreementRepository agreements(*db);
    int signedAgreements = 0;
    for (const Rental& rental : active) {
        const std::optional<SignedAgreement> agreement = agreements.forRental(rental.id);
        // Active rentals with no agreement, or with one not yet signed, are passed over.
        if (agreement && agreement->isSigned()) {
            ++signedAgreements;
            EXPECT_TRUE(QFile::exists(agreement->signaturePngPath)) << agreement->signaturePngPath.toStdString();
            // The slash at the end matters: it keeps a neighbouring folder such as files-old from
            // matching.
            EXPECT_TRUE(agreement->signaturePngPath.startsWith(QDir(documents()).filePath(QStringLiteral("Tallimor/files/"))));
        }
    }
    // An exact count also proves that the signature checks in the loop ran.
    EXPECT_EQ(signedAgreements, 1);
}

TEST_F(DemoShopToolTest, KeepsAShopAndReplacesOnlyItsOwnOnRebuild)
{
    ASSERT_EQ(demoShop({documents()}).exitCode, 0);
    // The database is opened and closed within the call, so the test holds no connection while the
    // tool runs. The added customer serves as a marker: if it is still there, the shop was kept.
    const auto addVisitor = [this] {
        const auto db = open();
        Customer visitor;
        visitor.name = QStringLiteral("Visitor added by hand");
        CustomerRepository(*db).create(visitor);
    };
    const auto hasVisitor = [this] {
        const auto db = open();
        return !CustomerRepository(*db).all(QStringLiteral("Visitor added by hand")).isEmpty();
    };
    addVisitor();

    const ToolRun again = demoShop({documents()});
    EXPECT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_TRUE(hasVisitor()) << "a second run without --rebuild keeps the shop";

    const ToolRun rebuilt = demoShop({QStringLiteral("--rebuild"), documents()});
    EXPECT_EQ(rebuilt.exitCode, 0) << rebuilt.err.toStdString();
    EXPECT_FALSE(hasVisitor()) << "--rebuild makes a new shop";

    // A shop the tool did not make, as the program leaves it.
    ASSERT_TRUE(QFile::remove(QDir(documents()).filePath(QStringLiteral("Tallimor/demo-shop.txt"))));
    // The rebuild removed the first visitor, so it is added again to show whether the refused run
    // touches the data.
    addVisitor();
    const ToolRun refused = demoShop({QStringLiteral("--rebuild"), documents()});
    // The exit code and message show that the tool refused, and the visitor found afterwards shows
    // that the database was kept.
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("left as it is"))) << refused.err.toStdString();
    EXPECT_TRUE(hasVisitor());
}

// The run script starts the program only when the program's documents folder, in the
// environment it gives the program, is the demo folder.
TEST_F(DemoShopToolTest, ChecksWhichDocumentsFolderAnEnvironmentGivesTheProgram)
{
    const QString config = folder.filePath(QStringLiteral("config"));
    ASSERT_TRUE(QDir().mkpath(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents().toUtf8() + "\"\n");
    // The file must be closed before the tool starts, or the line might still sit in the buffer.
    dirs.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Only this copy is changed and handed to the tool, so the test process keeps its own
    // configuration folder.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);

    // The configuration names the Documents folder in both cases, so asking about that folder
    // gives 0 and asking about Elsewhere gives 1. The test creates neither folder beforehand.
    const struct {
        QString folder;
        int exitCode;
    } cases[] = {
        {documents(), 0},
        {folder.filePath(QStringLiteral("Elsewhere")), 1},
    };
    for (const auto& each : cases) {
        const ToolRun run = runTool(kTool, {QStringLiteral("--check-documents"), each.folder}, kToolTimeoutMs, environment);
        EXPECT_EQ(run.exitCode, each.exitCode) << each.folder.toStdString() << ": " << run.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(shop::demoDatabasePath(documents()))) << "a check writes nothing";
}

} // namespace
