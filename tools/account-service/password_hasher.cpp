/*
 * Turns a password into one salted PBKDF2 text and later checks a password against such a text.
 * hash() and verify() both go through derive(), so equal password, salt and iteration count give
 * equal keys. verify() takes salt and count from the stored text, not from the object, so it can
 * be static.
 */
#include "password_hasher.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

namespace tallimor::accountservice {
namespace {
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
const QString kScheme = QStringLiteral("pbkdf2-sha256");

QByteArray derive(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, kKeyBytes);
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes;
}
} // namespace

bool constantTimeEquals(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    // A bit once set stays set, so 0 at the end means that no byte differed.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

PasswordHasher::PasswordHasher(int iterations) : m_iterations(iterations) {}

QString PasswordHasher::hash(const QString& password) const
{
    const QByteArray salt = randomBytes(kSaltBytes);
    return kScheme + u'$' + QString::number(m_iterations) + u'$' + QString::fromLatin1(salt.toBase64())
           + u'$' + QString::fromLatin1(derive(password, salt, m_iterations).toBase64());
}

bool PasswordHasher::verify(const QString& password, const QString& storedHash)
{
    // Neither digits nor base64 contain '$', so a text built by hash() splits into exactly four
    // parts.
    const QStringList parts = storedHash.split(u'$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // fromBase64 skips invalid characters by default, so damage shows only in the decoded sizes.
    if (salt.isEmpty() || expected.size() != kKeyBytes)
        return false;
    return constantTimeEquals(derive(password, salt, iterations), expected);
}

void PasswordHasher::burnEquivalentWork(const QString& password) const
{
    // Made on the first call and then reused; the derived key is thrown away.
    static const QByteArray salt = randomBytes(kSaltBytes);
    (void)derive(password, salt, m_iterations);
}

} // namespace tallimor::accountservice
