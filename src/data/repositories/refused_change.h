#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// A change the shop's rules do not allow, refused before anything is written; what() is a
// sentence a screen can show as it is.
class RefusedChange : public std::runtime_error {
public:
    explicit RefusedChange(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tallimor
