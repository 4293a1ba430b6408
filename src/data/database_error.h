#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// A failed statement; what() is SQLite's own message.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

} // namespace tallimor
