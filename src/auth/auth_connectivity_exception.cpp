/*
 * The constructor takes no argument, so each of these errors carries this same fixed text.
 */
#include "auth/auth_connectivity_exception.h"

namespace tallimor {

AuthConnectivityException::AuthConnectivityException()
    : std::runtime_error("Tallimor could not reach its account service. "
                         "Please check your internet connection and try again.")
{
}

} // namespace tallimor
