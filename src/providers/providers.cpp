/*
 * Hands the database over inside a computation, so a null one throws when that computation runs,
 * not while this object is constructed.
 */
#include "providers/providers.h"

#include <stdexcept>

namespace tallimor {

Providers::Providers(std::shared_ptr<AppDatabase> database, IntStateProvider& refreshTick)
    : appDatabaseProvider([database = std::move(database)] {
          if (!database)
              throw std::logic_error("appDatabaseProvider must be overridden");
          return database;
      }),
      refreshTickProvider(refreshTick)
{
}

Providers::~Providers() = default;

} // namespace tallimor
