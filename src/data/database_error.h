#pragma once
#include <QString>
#include <stdexcept>

namespace tallimor {

// A failed statement; what() is SQLite's own message, for the log. `code` is SQLite's
// extended result code (SQLITE_CONSTRAINT_FOREIGNKEY, SQLITE_BUSY, …), or 0 for a failure
// the program found itself (a statement given the wrong number of values). The owner reads
// errorSentence() instead.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int code = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code) {}
    QString message() const { return m_message; }
    int code() const { return m_code; }

private:
    QString m_message;
    int m_code;
};

} // namespace tallimor
