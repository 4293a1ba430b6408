/*
 * Maps the customer paths to the functions that build their screens. The list and the detail page
 * belong to the customers branch, while the forms for a new and an existing customer share one
 * screen class and go to the root navigator.
 */
#include "features/customers/customer_routes.h"

#include "features/kit/screen_of.h"
#include "features/customers/customer_detail_screen.h"
#include "features/customers/customer_edit_screen.h"
#include "features/customers/customer_list_screen.h"

namespace tallimor {

AreaRoutes customerRoutes()
{
    // "new" would also fit the place of :id, so the fixed path stands ahead of the pattern; keep
    // that order.
    return {
        {QStringLiteral("/customers"), QStringLiteral("Customers"), kCustomersBranch, &screenOf<CustomerListScreen>},
        {QStringLiteral("/customers/new"), QStringLiteral("New customer"), kRootNavigator,
         &newRecordScreenOf<CustomerEditScreen>},
        {QStringLiteral("/customers/:id"), QStringLiteral("Customer"), kCustomersBranch,
         &recordScreenOf<CustomerDetailScreen>},
        {QStringLiteral("/customers/:id/edit"), QStringLiteral("Edit customer"), kRootNavigator,
         &recordScreenOf<CustomerEditScreen>},
    };
}

} // namespace tallimor
