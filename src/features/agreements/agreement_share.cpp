#include "features/agreements/agreement_share.h"

#include "widgets/snack_bar.h"

namespace tallimor {

// Until the PDF documents arrive, the action says so rather than doing nothing.
void shareAgreementPdf(QWidget* from, ProviderContainer&, const QString&)
{
    showSnack(from, QStringLiteral("PDF export is not available yet."));
}

} // namespace tallimor
