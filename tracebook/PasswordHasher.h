// Password storage: salted PBKDF2-HMAC-SHA256 with a scheme marker in the
// stored text, and verification of the older single SHA-256 digests so
// those accounts can still log in and be upgraded.
#pragma once

#include <QString>

class PasswordHasher
{
public:
    static constexpr int kIterations = 100000;
    static constexpr int kMaxIterations = 2000000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kDigestBytes = 32;

    struct Stored
    {
        QString hash; // "pbkdf2-sha256$<iterations>$<hex digest>"
        QString salt; // hexadecimal
    };

    // A fresh random salt and the PBKDF2 hash of password with it.
    static Stored hashPassword(const QString &password);

    // True when password matches the stored hash and salt, in either form.
    static bool verify(const QString &password, const QString &storedHash, const QString &salt);

    // The work of one verification against a current hash, for a name that
    // has no account: its answer then takes as long as a wrong password's.
    static void spendVerificationWork(const QString &password);

    // True when the stored hash is not in the current form (older digest
    // or fewer iterations) and should be replaced after a successful check.
    static bool needsUpgrade(const QString &storedHash);

    // The old form: SHA-256 over the UTF-8 password followed by the salt.
    static QString legacyDigest(const QString &password, const QString &salt);

    // Random bytes from OpenSSL as lower-case hexadecimal (2 chars a byte).
    static QString randomHex(int bytes);

    static QString pbkdf2(const QString &password, const QString &salt, int iterations);
};
