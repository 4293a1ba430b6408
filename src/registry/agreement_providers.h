#pragma once
#include "data/models/agreement_template.h"
#include "data/models/signed_agreement.h"
#include "providers/async_family.h"
#include "providers/async_provider.h"

namespace tallimor {

class Providers;

// Agreement templates and each rental's agreement.
// Reached through Providers::agreements(); a screen includes only the areas it uses.
class AgreementProviders {
public:
    explicit AgreementProviders(Providers& shop);

    AsyncProvider<QList<AgreementTemplate>> agreementTemplatesProvider;
    AsyncFamily<QString, std::optional<SignedAgreement>> rentalAgreementProvider;
};

} // namespace tallimor
