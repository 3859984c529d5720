// PBKDF2 and random numbers come from OpenSSL's libcrypto; comparisons of
// digests run in constant time so a wrong guess reveals nothing by timing.
#include "PasswordHasher.h"

#include <QCryptographicHash>
#include <QDebug>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {

// Turns passwords into stored text and checks them later. hashPassword joins a scheme marker, an
// iteration count and a PBKDF2 digest with '$' and returns the salt beside them. verify splits
// that text, repeats the derivation with the count it finds and compares the digests, while text
// without any '$' is compared as a single SHA-256 digest. needsUpgrade tells which stored texts
// fall short of the current form.
const QString kScheme = QStringLiteral("pbkdf2-sha256");
const QChar kSeparator = QLatin1Char('$');

// CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must be equal
// before it runs. The match is exact: hex digits in upper case do not equal the lower-case ones
// produced here.
bool sameText(const QString &a, const QString &b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    return CRYPTO_memcmp(x.constData(), y.constData(), size_t(x.size())) == 0;
}

} // namespace

QString PasswordHasher::randomHex(int bytes)
{
    QByteArray buffer(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(buffer.data()), bytes) != 1) {
        qWarning() << "PasswordHasher: random generator failed";
        return QString();
    }
    return QString::fromLatin1(buffer.toHex());
}

// The salt goes in as the characters of its hexadecimal text, not decoded: 16 random bytes become
// 32 salt bytes. Decoding it first would change the digest and stop stored hashes from matching.
// The result has 64 hex characters, or is empty on failure.
QString PasswordHasher::pbkdf2(const QString &password, const QString &salt, int iterations)
{
    const QByteArray pass = password.toUtf8();
    const QByteArray saltBytes = salt.toUtf8();
    QByteArray out(kDigestBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(pass.constData(), pass.size(),
                                     reinterpret_cast<const unsigned char *>(saltBytes.constData()),
                                     saltBytes.size(), iterations, EVP_sha256(), kDigestBytes,
                                     reinterpret_cast<unsigned char *>(out.data()));
    if (ok != 1)
        return QString();
    return QString::fromLatin1(out.toHex());
}

PasswordHasher::Stored PasswordHasher::hashPassword(const QString &password)
{
    Stored stored;
    stored.salt = randomHex(kSaltBytes);
    const QString digest = pbkdf2(password, stored.salt, kIterations);
    if (stored.salt.isEmpty() || digest.isEmpty())
        return Stored(); // caller refuses to store an empty hash
    stored.hash = kScheme + kSeparator + QString::number(kIterations) + kSeparator + digest;
    return stored;
}

QString PasswordHasher::legacyDigest(const QString &password, const QString &salt)
{
    return QString::fromLatin1(
        QCryptographicHash::hash((password + salt).toUtf8(), QCryptographicHash::Sha256).toHex());
}

bool PasswordHasher::verify(const QString &password, const QString &storedHash, const QString &salt)
{
    if (storedHash.isEmpty())
        return false;
    const QStringList parts = storedHash.split(kSeparator);
    if (parts.size() == 3 && parts.at(0) == kScheme) {
        bool ok = false;
        const int iterations = parts.at(1).toInt(&ok);
        // Imported hashes are data: an absurd count would stall the log-in.
        if (!ok || iterations < 1 || iterations > kMaxIterations)
            return false;
        const QString digest = pbkdf2(password, salt, iterations);
        return !digest.isEmpty() && sameText(digest, parts.at(2));
    }
    if (storedHash.contains(kSeparator))
        return false; // an unknown scheme never matches
    return sameText(legacyDigest(password, salt), storedHash);
}

void PasswordHasher::spendVerificationWork(const QString &password)
{
    // As long as the text randomHex gives for kSaltBytes, so the derivation gets input of the
    // usual size.
    static const QString salt = QStringLiteral("00000000000000000000000000000000");
    volatile bool matched = pbkdf2(password, salt, kIterations).isEmpty();
    (void)matched;
}

bool PasswordHasher::needsUpgrade(const QString &storedHash)
{
    const QStringList parts = storedHash.split(kSeparator);
    // A count that is no number reads as 0 and so asks for an upgrade, as 50000 does; 100000 does
    // not.
    return parts.size() != 3 || parts.at(0) != kScheme || parts.at(1).toInt() < kIterations;
}
