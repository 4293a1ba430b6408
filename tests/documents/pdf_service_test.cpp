// What the share-or-save facility receives from the service.
#include "data/models/business_profile.h"
#include "data/models/customer.h"
#include "data/models/invoice.h"
#include "data/models/invoice_line.h"
#include "data/models/signed_agreement.h"
#include "documents/pdf_service.h"
#include "support/pdf_probe.h"

#include <stdexcept>

using namespace tallimor;
using namespace tallimor::test;

namespace {

// Keeps what one service call delivers. The callback from share() captures this object's address,
// so the object must outlive the callback and stay where it is. Counting the calls matters because
// a second delivery would overwrite bytes and fileName without a trace.
struct Shared {
    int calls = 0;
    QByteArray bytes;
    QString fileName;
    PdfService::Share share()
    {
        return [this](const QByteArray& b, const QString& name) {
            ++calls;
            bytes = b;
            fileName = name;
        };
    }
};

Invoice invoice()
{
    Invoice invoice;
    invoice.number = QStringLiteral("MM-1042");
    invoice.issueDate = QDateTime(QDate(2026, 12, 15), QTime(9, 0));
    invoice.dueDate = invoice.issueDate;
    return invoice;
}

} // namespace

TEST(PdfService, HandsTheInvoiceOnceWithItsFileName)
{
    Customer customer;
    customer.name = QStringLiteral("Ada Lovelace");
    Shared shared;
    PdfService::shareInvoice(BusinessProfile(), customer, invoice(), {}, shared.share());
    EXPECT_EQ(shared.calls, 1);
    EXPECT_EQ(shared.fileName, QStringLiteral("MM-1042.pdf"));
    // The delivered bytes are read back as a PDF, so a right file name on an empty or unrelated
    // document still fails.
    EXPECT_TRUE(PdfProbe(shared.bytes).layoutText().contains(QStringLiteral("MM-1042")));
}

TEST(PdfService, HandsTheAgreementOnceWithItsFileName)
{
    SignedAgreement agreement;
    agreement.id = QStringLiteral("a1b2");
    agreement.filledBody = QStringLiteral("Terms of the rental.");
    Shared shared;
    PdfService::shareAgreement(agreement, BusinessProfile(), shared.share());
    EXPECT_EQ(shared.calls, 1);
    // The name is built from the agreement's id: "a1b2" gives "agreement-a1b2.pdf".
    EXPECT_EQ(shared.fileName, QStringLiteral("agreement-a1b2.pdf"));
    EXPECT_TRUE(PdfProbe(shared.bytes).layoutText().contains(QStringLiteral("Terms of the rental.")));
}

TEST(PdfService, LetsAFailureOfTheShareReachTheCaller)
{
    // Stands in for a share that cannot store the file. The service must let this exception
    // through: catching it, or turning it into a type not derived from std::runtime_error, fails
    // both expectations below.
    const PdfService::Share refuses = [](const QByteArray&, const QString&) {
        throw std::runtime_error("The disk is full.");
    };
    EXPECT_THROW(PdfService::shareInvoice(BusinessProfile(), Customer(), invoice(), {}, refuses), std::runtime_error);
    EXPECT_THROW(PdfService::shareAgreement(SignedAgreement(), BusinessProfile(), refuses), std::runtime_error);
}
