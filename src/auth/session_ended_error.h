#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// The service no longer accepts the remembered session (its refresh token was refused), so
// the client has forgotten it: the owner is signed out, not offline.
class SessionEndedError : public std::runtime_error {
public:
    SessionEndedError() : std::runtime_error("Your session has ended. Please sign in again.") {}
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace tallimor
