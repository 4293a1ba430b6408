#pragma once
#include "data/models/customer.h"
#include "data/models/inventory_item.h"

#include <QList>

namespace tallimor::shop {

// What the demo shop stocks: rental gear across the shop's areas and a shelf of things for
// sale. Items carry no id and no dates; the repository gives them.
QList<InventoryItem> demoItems();
// Its regulars: businesses with full details, private customers with some, a walk-in.
QList<Customer> demoCustomers();

} // namespace tallimor::shop
