// Administrator and factory codes: compared only as salted hashes, never
// kept in the clear in the settings or the program.
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Runs AccessCodes on SettingIni stores kept in a temporary folder that lives for the whole run.
// The table-driven test and the stored-password test use different subfolders, so a password set
// in one cannot change the default the other expects. The remaining two need no store: one works
// on the static hash functions, the other searches the built library on disk.
class AccessCodesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void factoryCodesAreAcceptedExactly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("production");
        QTest::addColumn<bool>("admin");
        QTest::newRow("master") << "vepruxo" << true << false << false;
        QTest::newRow("master, other case") << "Vepruxo" << false << false << false;
        QTest::newRow("production test") << "malvorinque" << false << true << false;
        QTest::newRow("production, other case") << "MALVORINQUE" << false << false << false;
        QTest::newRow("default administrator") << "870259" << false << false << true;
        QTest::newRow("empty") << "" << false << false << false;
    }
    // Each typed text goes through all three checks, so a row also shows that a code for one role
    // is not accepted for another.
    void factoryCodesAreAcceptedExactly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, master);
        QFETCH(bool, production);
        QFETCH(bool, admin);
        SettingIni store(m_dir.path() + "/factory", m_dir.path());
        AccessCodes codes(&store);
        QCOMPARE(codes.isMasterAdminPassword(typed), master);
        QCOMPARE(codes.isProductionTestCode(typed), production);
        QCOMPARE(codes.isAdminPassword(typed), admin);
    }

    void storedPasswordReplacesDefaultAndIsHashed()
    {
        SettingIni store(m_dir.path() + "/stored", m_dir.path());
        AccessCodes codes(&store);
        QVERIFY(!codes.hasStoredAdminPassword());
        codes.setAdminPassword("s3cret-Word");
        QVERIFY(codes.hasStoredAdminPassword());
        QVERIFY(codes.isAdminPassword("s3cret-Word"));
        QVERIFY(!codes.isAdminPassword("870259"));
        // The master code stays valid beside a stored password; only the default administrator
        // code is displaced.
        QVERIFY(codes.isMasterAdminPassword("vepruxo"));

        // Read as a plain file, not through the store, to see what really reaches the disk.
        QFile ini(store.configFilePath());
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QVERIFY(text.contains("UnlockPassword=") && text.contains("pbkdf2-sha256$"));
        QVERIFY(!text.contains("s3cret-Word"));
        // Rules out a password that is merely encoded instead of hashed.
        QVERIFY(!text.contains(QByteArray("s3cret-Word").toBase64()));

        // An empty password removes the stored one, which brings the default back.
        codes.setAdminPassword(QString());
        QVERIFY(codes.isAdminPassword("870259"));
    }

    void hashesAreSaltedAndMalformedOnesRefused()
    {
        const QString a = AccessCodes::hashSecret("same");
        const QString b = AccessCodes::hashSecret("same");
        // The salt makes two hashes of one text differ, so hashes cannot be compared as strings;
        // verifySecret() has to do it.
        QVERIFY(a != b);
        QVERIFY(AccessCodes::verifySecret("same", a));
        QVERIFY(AccessCodes::verifySecret("same", b));
        // In order: nothing, the plain text itself, the right scheme with unusable fields, another
        // scheme, and a genuine hash cut by eight characters.
        for (const QString &bad : {QString(), QString("same"), QString("pbkdf2-sha256$x$y$z"),
                                   QString("md5$1$AAAA$AAAA"), a.left(a.size() - 8)})
            QVERIFY2(!AccessCodes::verifySecret("same", bad), qPrintable(bad));
    }

    void programHoldsNoFactoryCodeInTheClear()
    {
        const QString library = QFileInfo(QString::fromUtf8(ORVANT_BIN)).dir().filePath("../lib/liborvant_core.so");
        QFile file(library);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(library));
        const QByteArray bytes = file.readAll();
        // A wrong or nearly empty file would pass the two searches below, so the size is checked
        // first.
        QVERIFY(bytes.size() > 100000);
        QVERIFY(!bytes.contains("vepruxo"));
        QVERIFY(!bytes.contains("malvorinque"));
    }
};

QTEST_GUILESS_MAIN(AccessCodesTest)
#include "test_access_codes.moc"
