/*
 * Maps the Sales paths to their screens. The form opens on the root navigator, the others within
 * the Sales branch; "/sales/new" would also fit "/sales/:id" and is listed ahead of it.
 */
#include "features/sales/sale_routes.h"

#include "features/kit/screen_of.h"
#include "features/sales/sale_create_screen.h"
#include "features/sales/sale_detail_screen.h"
#include "features/sales/sale_list_screen.h"

namespace tallimor {

AreaRoutes saleRoutes()
{
    return {
        {QStringLiteral("/sales"), QStringLiteral("Sales"), kSalesBranch, &screenOf<SaleListScreen>},
        {QStringLiteral("/sales/new"), QStringLiteral("Record sale"), kRootNavigator, &screenOf<SaleCreateScreen>},
        {QStringLiteral("/sales/:id"), QStringLiteral("Sale"), kSalesBranch, &recordScreenOf<SaleDetailScreen>},
    };
}

} // namespace tallimor
