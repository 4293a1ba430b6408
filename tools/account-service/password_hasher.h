#pragma once
#include <QByteArray>
#include <QString>

namespace tallimor::accountservice {

// Salted PBKDF2-HMAC-SHA256 password hashes, stored as one self-describing text:
// "pbkdf2-sha256$<iterations>$<salt, base64>$<key, base64>". The iteration count is kept
// per hash, so raising it later does not lock out existing accounts.
class PasswordHasher {
public:
    explicit PasswordHasher(int iterations);

    QString hash(const QString& password) const;
    // Constant-time comparison of the derived key; a malformed stored hash never matches.
    static bool verify(const QString& password, const QString& storedHash);
    // Spends the same work as a real check, so an unknown e-mail answers no faster than a
    // wrong password.
    void burnEquivalentWork(const QString& password) const;

private:
    int m_iterations;
};

// Compares two byte strings in time that depends only on their lengths.
bool constantTimeEquals(const QByteArray& a, const QByteArray& b);

} // namespace tallimor::accountservice
