#pragma once
#include <QString>

class QWidget;

namespace tallimor {

class ProviderContainer;

// Exports the agreement `agreementId` as a PDF document and offers it to the owner (saved
// or opened), from the page `from`.
void shareAgreementPdf(QWidget* from, ProviderContainer& container, const QString& agreementId);

} // namespace tallimor
