/*
 * Builds the account service's errors, each with one sentence kept in the std::runtime_error base.
 * AuthApiError and ServiceResponseError take that text from their caller, while
 * ServiceUnreachableError derives it from its reason.
 */
#include "auth/auth_errors.h"

namespace tallimor {
namespace {
// Only NetworkFailure uses `detail`; the other two reasons have a fixed sentence and drop it.
QString unreachableMessage(ServiceUnreachableError::Reason reason, const QString& detail)
{
    switch (reason) {
    case ServiceUnreachableError::Reason::ConnectionRefused:
        return QStringLiteral("Could not reach the account service: the connection was refused.");
    case ServiceUnreachableError::Reason::TimedOut:
        return QStringLiteral("The account service did not answer in time.");
    case ServiceUnreachableError::Reason::NetworkFailure:
        // Leaves the switch for the return below, which also gives the function a result after the
        // last case.
        break;
    }
    return QStringLiteral("Could not reach the account service: %1").arg(detail);
}
} // namespace

// Stored as UTF-8, which message() decodes again, so text outside ASCII survives the trip through
// what().
AccountServiceError::AccountServiceError(const QString& message) : std::runtime_error(message.toStdString()) {}

AuthApiError::AuthApiError(const QString& message, int status, const QString& errorCode)
    : AccountServiceError(message), m_status(status), m_errorCode(errorCode)
{
}

AuthApiError AuthApiError::notSignedIn()
{
    return AuthApiError(QStringLiteral("Not signed in."), 0, QStringLiteral("session_missing"));
}

ServiceUnreachableError::ServiceUnreachableError(Reason reason, const QString& detail)
    : AccountServiceError(unreachableMessage(reason, detail)), m_reason(reason)
{
}

ServiceResponseError::ServiceResponseError(Reason reason, int status, const QString& message)
    : AccountServiceError(message), m_reason(reason), m_status(status)
{
}

} // namespace tallimor
