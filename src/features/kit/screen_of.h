#pragma once
// The screens of area routes, by the arguments they take: the container alone, the record the
// location names, or no record yet (a new one).
#include "features/kit/route_parameters.h"

#include <optional>

class QWidget;

namespace tallimor {

class ProviderContainer;

template <typename Screen>
QWidget* screenOf(ProviderContainer& container, const RouteMatch&)
{
    return new Screen(container);
}

template <typename Screen>
QWidget* recordScreenOf(ProviderContainer& container, const RouteMatch& match)
{
    return new Screen(container, recordId(match));
}

template <typename Screen>
QWidget* newRecordScreenOf(ProviderContainer& container, const RouteMatch&)
{
    return new Screen(container, std::nullopt);
}

} // namespace tallimor
