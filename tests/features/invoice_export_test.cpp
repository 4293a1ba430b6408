// The documents as the screens export them: records read on the database thread, the PDF
// made off the UI thread, shown in the document sheet over the window.
#include "data/app_database.h"
#include "data/executor.h"
#include "data/ids.h"
#include "data/models/invoice_line.h"
#include "features/parts/invoice_export.h"
#include "screen_fixture.h"
#include "support/pdf_probe.h"
#include "support/repository_fixtures.h"
#include "widgets/document_sheet.h"
#include "widgets/unhandled_error.h"

#include <QThreadPool>
#include <algorithm>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// The exports finish some time after the call returns, so a test either spins until the sheet
// appears or drains the pending work before asserting that there is none.
class ExportTest : public ScreenTest {
protected:
    // Null while no child of the window has this object name, so one lookup serves both as the
    // condition to wait on and as the check that nothing was shown.
    DocumentSheet* sheet() const { return window->findChild<DocumentSheet*>(QStringLiteral("documentSheet")); }

    Invoice seedBilledInvoice(const QString& customerId)
    {
        return onDatabase([customerId](AppDatabase& db) {
            // The total is set apart from the line below and has to agree with it: 3 at 1500 cents
            // is 4500, and with nothing paid the balance is 4500 too. Change one and the other
            // must follow.
            const Invoice invoice = seedInvoice(db, customerId, InvoiceSeed{.totalCents = 4500, .paidCents = 0});
            InvoiceLine line;
            line.id = newId();
            line.invoiceId = invoice.id;
            line.description = QStringLiteral("Pressure washer, 3 days");
            line.quantity = 3;
            line.unitPriceCents = 1500;
            db.insert(QStringLiteral("invoice_lines"), line.toMap());
            return invoice;
        });
    }
};

} // namespace

TEST_F(ExportTest, ShowsTheInvoiceInTheDocumentSheet)
{
    const Customer customer = onDatabase([](AppDatabase& db) { return seedCustomer(db, QStringLiteral("Ada Lovelace")); });
    const Invoice invoice = seedBilledInvoice(customer.id);

    exportInvoicePdf(window.get(), *container, invoice.id);
    // Fatal on purpose: the lines below dereference the sheet.
    ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr; }));
    EXPECT_EQ(sheet()->fileName(), invoice.number + QStringLiteral(".pdf"));
    const QStringList lines = compactLines(PdfProbe(sheet()->pdf()).layoutText());
    // One table row read across its columns: description, quantity, 1500 cents as unit price, and
    // 3 x 1500 = 4500 cents as the line's amount.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pressure washer, 3 days 3 USD15.00 USD45.00"))) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Balance due USD45.00")));
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) { return l.startsWith(QStringLiteral("Ada Lovelace")); }));
}

TEST_F(ExportTest, ShowsTheRentalsAgreementInTheDocumentSheet)
{
    const SignedAgreement agreement = onDatabase([](AppDatabase& db) {
        const Customer customer = seedCustomer(db, QStringLiteral("Ada Lovelace"));
        const Rental rental = seedRental(db, customer.id);
        SignedAgreement seeded = seedSignedAgreement(db, rental.id, customer.id);
        // Known wording replaces the seeded body and signer, so the text searched for in the PDF
        // must come from this row. The returned copy keeps its old values, which is harmless
        // because the test uses just its ids.
        db.update(QStringLiteral("signed_agreements"),
                  {{QStringLiteral("filled_body"), QStringLiteral("The renter returns the tent dry.")},
                   {QStringLiteral("signer_name"), QStringLiteral("Ada Lovelace")}},
                  QStringLiteral("id = ?"), {seeded.id});
        return seeded;
    });

    exportAgreementPdf(window.get(), *container, agreement.rentalId);
    ASSERT_TRUE(spinUntil([this] { return sheet() != nullptr; }));
    // The export was asked for by rental id, so the agreement's own id in the name shows that the
    // right record was found.
    EXPECT_EQ(sheet()->fileName(), QStringLiteral("agreement-") + agreement.id + QStringLiteral(".pdf"));
    const QString text = PdfProbe(sheet()->pdf()).layoutText();
    EXPECT_TRUE(text.contains(QStringLiteral("The renter returns the tent dry."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Signer: Ada Lovelace")));
}

// No invoice, no customer on file for it, no agreement for the rental: nothing to show,
// and nothing said either.
TEST_F(ExportTest, ShowsNothingForWhatIsNotOnFile)
{
    const Rental rental = onDatabase([](AppDatabase& db) {
        return seedRental(db, seedCustomer(db, QStringLiteral("Without agreement")).id);
    });
    const Invoice orphan = onDatabase([](AppDatabase& db) {
        const Customer gone = seedCustomer(db, QStringLiteral("Gone"));
        const Invoice invoice = seedInvoice(db, gone.id);
        // Only an old or damaged file has such an invoice: the schema refuses it.
        db.execute(QStringLiteral("PRAGMA foreign_keys = OFF"));
        db.remove(QStringLiteral("customers"), QStringLiteral("id = ?"), {gone.id});
        db.execute(QStringLiteral("PRAGMA foreign_keys = ON"));
        return invoice;
    });

    exportInvoicePdf(window.get(), *container, QStringLiteral("no-such-invoice"));
    exportInvoicePdf(window.get(), *container, orphan.id);
    exportAgreementPdf(window.get(), *container, rental.id);
    // An absence gives nothing to wait for. Without the drain the checks could pass just because
    // no export had got that far.
    drain();
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_TRUE(snackText().isEmpty()) << snackText().toStdString();
}

TEST_F(ExportTest, AFailedReadGoesToTheHandlerForUnhandledErrors)
{
    const Customer customer = onDatabase([](AppDatabase& db) { return seedCustomer(db); });
    const Invoice invoice = seedBilledInvoice(customer.id);
    // The lines can no longer be read; what the owner is told is what the handler says of it.
    const QString expected = onDatabase([id = invoice.id](AppDatabase& db) {
        // The invoice row stays readable, so it is the read of its lines that fails.
        db.execute(QStringLiteral("ALTER TABLE invoice_lines RENAME TO invoice_lines_away"));
        try {
            db.rawQuery(QStringLiteral("SELECT * FROM invoice_lines WHERE invoice_id = ?"), {id});
        } catch (...) {
            return errorText(std::current_exception());
        }
        // Reached if the query unexpectedly succeeds; the empty text then stops the test before
        // the export.
        return QString();
    });
    ASSERT_FALSE(expected.isEmpty());

    exportInvoicePdf(window.get(), *container, invoice.id);
    ASSERT_TRUE(spinUntil([this] { return !snackText().isEmpty(); }));
    EXPECT_EQ(snackText(), expected);
    drain();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(ExportTest, DoesNothingOnceTheScreenIsGone)
{
    const Customer customer = onDatabase([](AppDatabase& db) { return seedCustomer(db); });
    const Invoice invoice = seedBilledInvoice(customer.id);
    auto* screen = new QWidget(window.get());
    exportInvoicePdf(screen, *container, invoice.id);
    // The test runs no event loop between the call and this delete. The window outlives the
    // screen, so a sheet opened regardless would still be found.
    delete screen;
    drain();
    EXPECT_EQ(sheet(), nullptr);
}
