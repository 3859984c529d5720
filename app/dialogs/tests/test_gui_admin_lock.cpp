// The administrator lock of the advanced settings, its password change
// dialog and the one-shot confirmation of the calibration dialogs: which
// words open and close, what is stored (a salted hash, never the password
// nor its Base64 text), an older Base64 value accepted once and re-stored
// hashed, the stay-unlocked setting across restarts, and a prompt that
// never shows a password.
#include "dialogs/UnlockAdvancedSettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "dialogs/PasswordSettings.h"
#include "foundation/AccessCodes.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/UnlockDialog.h"
#include "testsupport/ModalAnswers.h"

namespace {

// The factory values.
const QString Default = QStringLiteral("870259");
const QString Master = QStringLiteral("vepruxo");
const QString AccessCode = QStringLiteral("malvorinque");

QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

QString storedValue()
{
    QVariant value;
    SettingIni::instance()->getBaseProperty(BaseProperty::UnlockPassword, value);
    return value.toString();
}

bool stayUnlockedSetting()
{
    QVariant value;
    SettingIni::instance()->getBaseProperty(BaseProperty::StayUnlocked, value);
    return value.toBool();
}

// Types into a dialog's field and presses OK; the warning it must give (an
// id) is answered, none must come when warning is empty.
void typeAndOk(QDialog &dialog, const QString &typed, const QString &warning)
{
    dialog.findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))->setText(typed);
    ModalAnswers answers;
    if (!warning.isEmpty())
        answers.add(tr_(warning.toLatin1().constData()), ModalAnswers::press(tr_("id_ok")));
    dialog.findChild<QPushButton *>(QStringLiteral("ok_btn"))->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
}

// Fills the password change dialog and presses OK; the warning it must
// give is answered by the caller's answers (one set per test, so that no
// two sets race for a box).
void fillAndOk(QWidget *w, const QStringList &fields)
{
    const char *names[] = {"originalPwd_lineEdit", "newPwd_lineEdit", "confirmNewPwd_lineEdit", "pwdPrompt_lineEdit"};
    for (int i = 0; i < 4; ++i)
        w->findChild<QLineEdit *>(QLatin1String(names[i]))->setText(fields.value(i));
    w->findChild<QPushButton *>(QStringLiteral("ok_btn"))->click();
}

} // namespace

class AdminLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void unlockAndLock_data();
    void unlockAndLock();
    void stayUnlockedAcrossRestarts();
    void promptNeverShowsAPassword();
    void passwordChange_data();
    void passwordChange();
    void changedPasswordEverywhereAndAfterRestart();
    void olderBase64ValueAcceptedOnceThenHashed();
    void fieldsRefuseWhatIsNotAllowed();
};

void AdminLockTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
}

void AdminLockTest::init()
{
    AccessCodes(SettingIni::instance()).setAdminPassword(QString());
    SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, false);
    SettingIni::instance()->setBaseProperty(BaseProperty::PasswordPrompt, QString());
}

void AdminLockTest::unlockAndLock_data()
{
    QTest::addColumn<bool>("unlockMode");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("warning");    // empty: accepted
    QTest::addColumn<bool>("produceTest");   // asks for the production-test window
    QTest::addColumn<bool>("unlockedAfter");

    QTest::newRow("unlock, empty") << true << "" << "id_unlock_failed_empty" << false << false;
    QTest::newRow("unlock, default") << true << Default << "" << false << true;
    QTest::newRow("unlock, master") << true << Master << "" << false << true;
    QTest::newRow("unlock, master in capitals") << true << "VEPRUXO" << "id_unlock_failed_wrong" << false << false;
    QTest::newRow("unlock, wrong") << true << "870258" << "id_unlock_failed_wrong" << false << false;
    QTest::newRow("unlock, access code") << true << AccessCode << "" << true << false;
    QTest::newRow("lock, empty") << false << "" << "id_lock_failed_empty" << false << true;
    QTest::newRow("lock, access code") << false << AccessCode << "id_lock_failed_wrong" << false << true;
    QTest::newRow("lock, default") << false << Default << "" << false << false;
    QTest::newRow("lock, master") << false << Master << "" << false << false;
}

void AdminLockTest::unlockAndLock()
{
    QFETCH(bool, unlockMode);
    QFETCH(QString, typed);
    QFETCH(QString, warning);
    QFETCH(bool, produceTest);
    QFETCH(bool, unlockedAfter);

    SettingIni::instance()->setBaseProperty(BaseProperty::StayUnlocked, !unlockMode);
    UnlockAdvancedSettings lock;
    QCOMPARE(lock.isUnlocked(), !unlockMode);
    lock.setLockMode(unlockMode);
    QCOMPARE(lock.windowTitle(), tr_(unlockMode ? "id_unlock" : "id_lock"));
    lock.show();
    QCOMPARE(lock.findChild<QWidget *>(QStringLiteral("settings_btn"))->isVisible(), unlockMode);
    QSignalSpy asked(&lock, &UnlockAdvancedSettings::showProduceTestDialog);
    QSignalSpy finished(&lock, &QDialog::finished);
    typeAndOk(lock, typed, warning);
    QCOMPARE(asked.count(), produceTest ? 1 : 0);
    QCOMPARE(lock.isUnlocked(), unlockedAfter);
    auto *field = lock.findChild<QLineEdit *>(QStringLiteral("password_lineEdit"));
    if (!warning.isEmpty()) {
        QVERIFY(lock.isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(field->text(), typed);
        return;
    }
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), int(produceTest ? QDialog::Rejected : QDialog::Accepted));
    QVERIFY(field->text().isEmpty());
    // A successful lock turns stay-unlocked off.
    if (!unlockMode)
        QVERIFY(!stayUnlockedSetting());
}

void AdminLockTest::stayUnlockedAcrossRestarts()
{
    {
        UnlockAdvancedSettings lock;
        QVERIFY(!lock.isUnlocked());
        typeAndOk(lock, Default, QString());
        QVERIFY(lock.isUnlocked());
        QVERIFY(!stayUnlockedSetting()); // box unchecked: not written
    }
    {
        UnlockAdvancedSettings lock;
        QVERIFY(!lock.isUnlocked());
        lock.findChild<QCheckBox *>(QStringLiteral("stayUnlocked_checkBox"))->setChecked(true);
        typeAndOk(lock, Master, QString());
        QVERIFY(lock.stayUnlocked());
        QVERIFY(stayUnlockedSetting());
    }
    {
        UnlockAdvancedSettings lock; // the next start
        QVERIFY(lock.isUnlocked());
        QVERIFY(lock.findChild<QCheckBox *>(QStringLiteral("stayUnlocked_checkBox"))->isChecked());
        lock.setLockMode(false);
        typeAndOk(lock, Default, QString());
        QVERIFY(!lock.isUnlocked());
    }
    UnlockAdvancedSettings lock;
    QVERIFY(!lock.isUnlocked());
}

void AdminLockTest::promptNeverShowsAPassword()
{
    // Nothing stored: the prompt is empty, not the default password.
    UnlockAdvancedSettings lock;
    const QString label = lock.findChild<QLabel *>(QStringLiteral("passwordPrompt_label"))->text();
    QVERIFY2(!label.contains(Default), qPrintable(label));
    QCOMPARE(label, tr_("id_password_prompt_html").arg(QString()));
}

void AdminLockTest::passwordChange_data()
{
    QTest::addColumn<QStringList>("fields"); // original, new, confirmation, prompt
    QTest::addColumn<QString>("warning");
    QTest::newRow("empty confirmation before a wrong original")
        << QStringList{"wrong-1", "new-pass-1", "", ""} << "id_input_not_empty";
    QTest::newRow("empty original") << QStringList{"", "new-pass-1", "new-pass-1", ""} << "id_input_not_empty";
    QTest::newRow("wrong original") << QStringList{"wrong-1", "new-pass-1", "new-pass-1", ""}
                                    << "id_wrong_original_password";
    QTest::newRow("access code as original") << QStringList{AccessCode, "new-pass-1", "new-pass-1", ""}
                                             << "id_wrong_original_password";
    QTest::newRow("mismatch") << QStringList{Default, "new-pass-1", "new-pass-2", ""} << "id_password_mismatch";
    QTest::newRow("from the default, empty prompt") << QStringList{Default, "new-pass-1", "new-pass-1", ""} << "";
    QTest::newRow("from the master, with a prompt") << QStringList{Master, "new-pass-1", "new-pass-1", "<b>it</b>"}
                                                    << "";
}

void AdminLockTest::passwordChange()
{
    QFETCH(QStringList, fields);
    QFETCH(QString, warning);
    UnlockAdvancedSettings lock;
    PasswordSettings *dialog = nullptr;
    ModalAnswers answers;
    answers.add(&PasswordSettings::staticMetaObject, [&](QWidget *w) {
        dialog = qobject_cast<PasswordSettings *>(w);
        fillAndOk(w, fields);
        if (dialog->isVisible())
            dialog->reject();
    });
    if (!warning.isEmpty())
        answers.add(tr_(warning.toLatin1().constData()), ModalAnswers::press(tr_("id_ok")));
    lock.findChild<QPushButton *>(QStringLiteral("settings_btn"))->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    QVERIFY(dialog);
    const QStringList left = {dialog->findChild<QLineEdit *>(QStringLiteral("originalPwd_lineEdit"))->text(),
                              dialog->findChild<QLineEdit *>(QStringLiteral("newPwd_lineEdit"))->text(),
                              dialog->findChild<QLineEdit *>(QStringLiteral("confirmNewPwd_lineEdit"))->text(),
                              dialog->findChild<QLineEdit *>(QStringLiteral("pwdPrompt_lineEdit"))->text()};
    const AccessCodes codes(SettingIni::instance());
    if (!warning.isEmpty()) {
        QCOMPARE(left, fields); // kept as typed
        QVERIFY(!codes.hasStoredAdminPassword());
        return;
    }
    QCOMPARE(left, (QStringList{"", "", "", ""}));
    QVERIFY(codes.isAdminPassword(QStringLiteral("new-pass-1")));
    QVERIFY(!codes.isAdminPassword(Default));
    // Stored as a salted hash: neither the password nor its Base64 text.
    const QString stored = storedValue();
    QVERIFY(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
    QVERIFY(!stored.contains(QLatin1String("new-pass-1")));
    QVERIFY(!stored.contains(QLatin1String(QByteArray("new-pass-1").toBase64())));
    QCOMPARE(lock.prompt(), fields.at(3));
    QVariant prompt;
    SettingIni::instance()->getBaseProperty(BaseProperty::PasswordPrompt, prompt);
    QCOMPARE(prompt.toString(), fields.at(3));
    // The prompt is text, not markup.
    QCOMPARE(lock.findChild<QLabel *>(QStringLiteral("passwordPrompt_label"))->text(),
             tr_("id_password_prompt_html").arg(fields.at(3).toHtmlEscaped()));
}

void AdminLockTest::changedPasswordEverywhereAndAfterRestart()
{
    {
        UnlockAdvancedSettings lock;
        {
            ModalAnswers answers;
            answers.add(&PasswordSettings::staticMetaObject,
                        [](QWidget *w) { fillAndOk(w, {Default, "first-new-1", "first-new-1", ""}); });
            lock.findChild<QPushButton *>(QStringLiteral("settings_btn"))->click();
            QCOMPARE(answers.pending(), 0);
        }
        {
            // The same dialog again: a second change names the first new
            // password (the old one no longer does).
            ModalAnswers answers;
            answers.add(&PasswordSettings::staticMetaObject, [](QWidget *w) {
                fillAndOk(w, {Default, "second-new-2", "second-new-2", ""});
                fillAndOk(w, {"first-new-1", "second-new-2", "second-new-2", ""});
            });
            answers.add(tr_("id_wrong_original_password"), ModalAnswers::press(tr_("id_ok")));
            lock.findChild<QPushButton *>(QStringLiteral("settings_btn"))->click();
            QCOMPARE(answers.pending(), 0);
            QCOMPARE(answers.unexpected(), 0);
        }
        typeAndOk(lock, QStringLiteral("first-new-1"), QStringLiteral("id_unlock_failed_wrong"));
        typeAndOk(lock, QStringLiteral("second-new-2"), QString());
        QVERIFY(lock.isUnlocked());
    }
    // After a restart, and in the calibration dialogs' confirmation.
    UnlockAdvancedSettings lock;
    QVERIFY(!lock.isUnlocked());
    typeAndOk(lock, Default, QStringLiteral("id_unlock_failed_wrong"));
    typeAndOk(lock, QStringLiteral("second-new-2"), QString());
    for (const auto &[typed, accepted] : {std::pair{QStringLiteral("second-new-2"), true}, std::pair{Master, true},
                                          std::pair{Default, false}, std::pair{AccessCode, false}}) {
        UnlockDialog confirm;
        QSignalSpy finished(&confirm, &QDialog::finished);
        typeAndOk(confirm, typed, accepted ? QString() : QStringLiteral("id_password_wrong"));
        QCOMPARE(finished.count(), accepted ? 1 : 0);
    }
}

void AdminLockTest::olderBase64ValueAcceptedOnceThenHashed()
{
    const QString old = QString::fromLatin1(QByteArray("old-pass-5").toBase64());
    SettingIni::instance()->setBaseProperty(BaseProperty::UnlockPassword, old);
    UnlockAdvancedSettings lock;
    // A wrong word leaves the old value as it is.
    typeAndOk(lock, QStringLiteral("old-pass-6"), QStringLiteral("id_unlock_failed_wrong"));
    typeAndOk(lock, old, QStringLiteral("id_unlock_failed_wrong")); // the stored text itself is not the password
    QCOMPARE(storedValue(), old);
    typeAndOk(lock, QStringLiteral("old-pass-5"), QString());
    QVERIFY(lock.isUnlocked());
    const QString stored = storedValue();
    QVERIFY(stored.startsWith(QLatin1String("pbkdf2-sha256$")));
    QVERIFY(!stored.contains(old));
    QVERIFY(AccessCodes(SettingIni::instance()).isAdminPassword(QStringLiteral("old-pass-5")));
}

void AdminLockTest::fieldsRefuseWhatIsNotAllowed()
{
    UnlockAdvancedSettings lock;
    PasswordSettings change;
    UnlockDialog confirm;
    for (QLineEdit *field : {lock.findChild<QLineEdit *>(QStringLiteral("password_lineEdit")),
                             change.findChild<QLineEdit *>(QStringLiteral("newPwd_lineEdit")),
                             confirm.findChild<QLineEdit *>(QStringLiteral("password_lineEdit"))}) {
        QVERIFY(field);
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field, QStringLiteral("a b\"c/d~e\\f"));
        QCOMPARE(field->text(), QStringLiteral("abcd~e\\f"));
    }
}

QTEST_MAIN(AdminLockTest)
#include "test_gui_admin_lock.moc"
