/*
 * Registers two pages on the root navigator: one rental's agreement and the agreement templates.
 * The first uses recordScreenOf because its path holds an id, which AgreementSignScreen takes as
 * the rental's.
 */
#include "features/agreements/agreement_routes.h"

#include "features/agreements/agreement_sign_screen.h"
#include "features/agreements/agreement_templates_screen.h"
#include "features/kit/screen_of.h"

namespace tallimor {

AreaRoutes agreementRoutes()
{
    return {
        {QStringLiteral("/rentals/:id/agreement"), QStringLiteral("Rental agreement"), kRootNavigator,
         &recordScreenOf<AgreementSignScreen>},
        {QStringLiteral("/settings/agreements"), QStringLiteral("Agreement templates"), kRootNavigator,
         &screenOf<AgreementTemplatesScreen>},
    };
}

} // namespace tallimor
