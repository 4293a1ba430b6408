#pragma once
#include "data/models/enums.h"

#include <QHash>
#include <QString>
#include <optional>

namespace tallimor {

// The inventory list's parameter; equal filters share one loaded list.
struct InventoryFilter {
    std::optional<QString> search; // absent when the search box is empty
    std::optional<ItemStatus> status; // absent for all

    bool operator==(const InventoryFilter&) const = default;
};

inline size_t qHash(const InventoryFilter& filter, size_t seed = 0)
{
    return qHashMulti(seed, filter.search ? *filter.search : QString(), filter.search.has_value(),
                      filter.status ? static_cast<int>(*filter.status) : -1);
}

} // namespace tallimor
