#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// Every failure of the account service client derives from this; what() and message()
// carry a short English sentence fit to show.
class AccountServiceError : public std::runtime_error {
public:
    explicit AccountServiceError(const QString& message);
    QString message() const { return QString::fromStdString(what()); }
};

// The service refused an authentication request (a 4xx answer of an auth endpoint), or a
// call needs a session and there is none. The message is the service's own text, read
// from the first present of "msg", "message", "error_description" and "error".
class AuthApiError : public AccountServiceError {
public:
    AuthApiError(const QString& message, int status, const QString& errorCode);
    static AuthApiError notSignedIn();

    int status() const { return m_status; }           // 0 when no request was answered
    QString errorCode() const { return m_errorCode; } // e.g. "invalid_credentials"; may be empty

private:
    int m_status;
    QString m_errorCode;
};

// No answer came: the service could not be reached or did not answer in time.
class ServiceUnreachableError : public AccountServiceError {
public:
    enum class Reason { ConnectionRefused, TimedOut, NetworkFailure };
    ServiceUnreachableError(Reason reason, const QString& detail);

    Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// An answer came but cannot be used: not JSON or not the expected shape, a server error,
// a refused table read, more rows than the read allows, a redirect to another server
// (refused unfollowed) or an answer too large to be the service's.
class ServiceResponseError : public AccountServiceError {
public:
    enum class Reason { MalformedBody, ServerError, RequestRefused, TooManyRows, RedirectRefused, AnswerTooLarge };
    ServiceResponseError(Reason reason, int status, const QString& message);

    Reason reason() const { return m_reason; }
    int status() const { return m_status; }

private:
    Reason m_reason;
    int m_status;
};

} // namespace tallimor
