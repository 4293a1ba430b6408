#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// The account's profile could not be read (offline, too slow, a service error). Its text
// is the one the session shows for it.
class AuthConnectivityException : public std::runtime_error {
public:
    AuthConnectivityException();
    QString message() const { return QString::fromUtf8(what()); }
};

} // namespace tallimor
