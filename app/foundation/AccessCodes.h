// Administrator and factory access codes. None is kept in the clear: each is
// a setting (group "access" of config.ini, or the base setting
// "UnlockPassword") holding a salted PBKDF2 hash, whose default is the hash
// of the factory value. Checks only ever compare hashes.
#pragma once

#include <QString>

class SettingIni;

class AccessCodes
{
public:
    explicit AccessCodes(SettingIni *store);

    // Accepted by every administrator check.
    bool isMasterAdminPassword(const QString &typed) const;
    // Typed into the unlock field, opens the production-test window.
    bool isProductionTestCode(const QString &typed) const;
    // The stored administrator password, or the default one while none is
    // stored. A value left by an older program (Base64 text) is accepted
    // once and replaced by its hash.
    bool isAdminPassword(const QString &typed) const;
    bool hasStoredAdminPassword() const;
    // Either of the two above: what every administrator check accepts.
    bool acceptsAdministrator(const QString &typed) const;
    // Stores a new administrator password (as a hash); empty restores the default.
    void setAdminPassword(const QString &password);

    // Factory log-in of network cameras, sent to the camera as it is: a
    // camera credential, not one of ours. Never log it.
    QString networkCameraDefaultPassword() const;

    // "pbkdf2-sha256$iterations$salt$hash" (salt and hash in Base64).
    static QString hashSecret(const QString &secret);
    static bool verifySecret(const QString &secret, const QString &stored);

private:
    static bool matchesLegacyValue(const QString &typed, const QString &stored);
    QString accessSetting(const char *key, const char *defaultValue) const;

    SettingIni *m_store;
};
