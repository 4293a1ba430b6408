/*
 * Maps the two agreement paths to factories that make a new page on each call. The container's
 * address is copied into both, so it must outlive them.
 */
#include "features/agreements/agreement_routes.h"

#include "features/agreements/agreement_sign_screen.h"
#include "features/agreements/agreement_templates_screen.h"
#include "features/common/route_parameters.h"

namespace tallimor {

// The ":id" part of the second path is the rental's id, read from the match by recordId().
ScreenFactories agreementScreens(ProviderContainer& container)
{
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/settings/agreements"),
         [c](const RouteMatch&) -> QWidget* { return new AgreementTemplatesScreen(*c); }},
        {QStringLiteral("/rentals/:id/agreement"),
         [c](const RouteMatch& match) -> QWidget* { return new AgreementSignScreen(*c, recordId(match)); }},
    };
}

} // namespace tallimor
