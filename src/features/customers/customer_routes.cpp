/*
 * Maps the customer paths to functions that build a new screen on each call, taking the record id
 * from the matched route where the path has one.
 */
#include "features/customers/customer_routes.h"

#include "features/common/route_parameters.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_edit_screen.h"
#include "features/customers/customer_list_screen.h"

namespace tallimor {

ScreenFactories customerScreens(ProviderContainer& container)
{
    // The lambdas copy this pointer, so the container must outlive the returned factories.
    // "/customers/new" also fits the pattern "/customers/:id" and stands before it.
    ProviderContainer* c = &container;
    return {
        {QStringLiteral("/customers"), [c](const RouteMatch&) -> QWidget* { return new CustomerListScreen(*c); }},
        {QStringLiteral("/customers/new"),
         [c](const RouteMatch&) -> QWidget* { return new CustomerEditScreen(*c, std::nullopt); }},
        {QStringLiteral("/customers/:id/edit"),
         [c](const RouteMatch& match) -> QWidget* { return new CustomerEditScreen(*c, recordId(match)); }},
        {QStringLiteral("/customers/:id"),
         [c](const RouteMatch& match) -> QWidget* { return new CustomerDetailScreen(*c, recordId(match)); }},
    };
}

} // namespace tallimor
