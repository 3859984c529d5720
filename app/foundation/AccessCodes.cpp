// Salted hashing and checking of the administrator and factory codes.
#include "foundation/AccessCodes.h"

#include "foundation/IniFileFormat.h"
#include "foundation/SettingIni.h"

#include <QCryptographicHash>
#include <QSettings>
#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace {
// Turns an access code into a salted PBKDF2 text and checks typed codes against such texts.
// hashSecret() writes the form that verifySecret() takes apart, and both derive their bytes
// through pbkdf2(). The stored text comes either from accessSetting(), which falls back to a
// built-in hash, or from the UnlockPassword base property. That property can also hold an older
// Base64 form, which isAdminPassword() converts on the first match, so a check can write to the
// store.
constexpr int kIterations = 60000;
constexpr int kSaltBytes = 16;
// verifySecret() refuses a stored hash of another length, so changing this invalidates the hashes
// already saved as well as the built-in ones.
constexpr int kHashBytes = 32;
// Also the mark by which isAdminPassword() tells a hash from the older text: a '$' follows it, and
// Base64 has no '$'.
constexpr const char *kScheme = "pbkdf2-sha256";

// Hashes of the factory values; the values themselves are not in the program.
constexpr const char *kMasterAdminPasswordHash =
    "pbkdf2-sha256$60000$ycDi77MGcpJaTxvzIQPIeg==$Ju25SMPg5u7sQmvqwZBfdWJCvDY74AJbTzAx7kYlqm0=";
constexpr const char *kDefaultAdminPasswordHash =
    "pbkdf2-sha256$60000$og0W+buKI38nHK45SGD+yQ==$c6loSVSYo9n0UKfcCpHtu7pMkOyC5N/dXXwriRNUoNw=";
constexpr const char *kProductionTestCodeHash =
    "pbkdf2-sha256$60000$SyZJL1m8HpYxxPSh+4ep5g==$SqqsCxVGR3PLVqQdTZnFKNOG8d1/mv6RADUpNr2g2lM=";
constexpr const char *kNetworkCameraDefaultPassword = "870259";

QByteArray pbkdf2(const QByteArray &secret, const QByteArray &salt, int iterations)
{
    QByteArray out(kHashBytes, '\0');
    // An empty array signals failure; its size then differs from the expected 32 bytes, so
    // verifySecret() rejects it.
    if (PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(),
                          reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                          iterations, EVP_sha256(), out.size(),
                          reinterpret_cast<unsigned char *>(out.data())) != 1)
        return {};
    return out;
}
} // namespace

AccessCodes::AccessCodes(SettingIni *store)
    : m_store(store)
{
}

QString AccessCodes::hashSecret(const QString &secret)
{
    QByteArray salt(kSaltBytes, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size());
    const QByteArray hash = pbkdf2(secret.toUtf8(), salt, kIterations);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(kIterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
}

bool AccessCodes::verifySecret(const QString &secret, const QString &stored)
{
    // A well-formed text splits into exactly four parts, since neither the count nor Base64
    // contains a '$'; an empty text gives a single part and is refused.
    const QStringList parts = stored.split('$');
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    // The count comes from the stored text and not from kIterations, so raising the constant
    // leaves earlier hashes valid. The upper bound limits how long one check can run.
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > 10000000)
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    if (salt.isEmpty() || expected.size() != kHashBytes)
        return false;
    const QByteArray actual = pbkdf2(secret.toUtf8(), salt, iterations);
    return actual.size() == expected.size()
        && CRYPTO_memcmp(actual.constData(), expected.constData(), actual.size()) == 0;
}

QString AccessCodes::accessSetting(const char *key, const char *defaultValue) const
{
    QSettings settings(m_store->configFilePath(), IniFileFormat::format());
    settings.beginGroup(QStringLiteral("access"));
    return settings.value(QLatin1String(key), QLatin1String(defaultValue)).toString();
}

bool AccessCodes::isMasterAdminPassword(const QString &typed) const
{
    return verifySecret(typed, accessSetting("MasterAdminPasswordHash", kMasterAdminPasswordHash));
}

bool AccessCodes::isProductionTestCode(const QString &typed) const
{
    return verifySecret(typed, accessSetting("ProductionTestCodeHash", kProductionTestCodeHash));
}

bool AccessCodes::hasStoredAdminPassword() const
{
    QVariant stored;
    return m_store->getBaseProperty(BaseProperty::UnlockPassword, stored) && !stored.toString().isEmpty();
}

bool AccessCodes::acceptsAdministrator(const QString &typed) const
{
    // The administrator password goes first, so that a matching older value gets converted; a
    // wrong entry can cost two derivations.
    return isAdminPassword(typed) || isMasterAdminPassword(typed);
}

bool AccessCodes::isAdminPassword(const QString &typed) const
{
    QVariant stored;
    if (m_store->getBaseProperty(BaseProperty::UnlockPassword, stored) && !stored.toString().isEmpty()) {
        const QString value = stored.toString();
        // A value with the hash prefix is final: if it fails to verify, the default password is
        // not tried.
        if (value.startsWith(QLatin1String(kScheme) + QLatin1Char('$')))
            return verifySecret(typed, value);
        // An older program kept the password as Base64 text of its local
        // 8-bit bytes: accepted once, then stored as a hash.
        if (!matchesLegacyValue(typed, value))
            return false;
        m_store->setBaseProperty(BaseProperty::UnlockPassword, hashSecret(typed));
        return true;
    }
    return verifySecret(typed, accessSetting("DefaultAdminPasswordHash", kDefaultAdminPasswordHash));
}

bool AccessCodes::matchesLegacyValue(const QString &typed, const QString &stored)
{
    // Digests of equal length, compared in constant time.
    const QByteArray expected =
        QCryptographicHash::hash(QByteArray::fromBase64(stored.toLatin1()), QCryptographicHash::Sha256);
    const QByteArray actual = QCryptographicHash::hash(typed.toLocal8Bit(), QCryptographicHash::Sha256);
    // Without the empty test, a stored text that decodes to no bytes would match an empty entry,
    // both having the digest of empty input.
    return !typed.isEmpty() && CRYPTO_memcmp(actual.constData(), expected.constData(), actual.size()) == 0;
}

void AccessCodes::setAdminPassword(const QString &password)
{
    // Hashing an empty password would give a non-empty text, and the default would stay disabled.
    m_store->setBaseProperty(BaseProperty::UnlockPassword,
                             password.isEmpty() ? QString() : hashSecret(password));
}

QString AccessCodes::networkCameraDefaultPassword() const
{
    return accessSetting("NetworkCameraDefaultPassword", kNetworkCameraDefaultPassword);
}
