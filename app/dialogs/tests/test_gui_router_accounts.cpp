// The router account manager: listing, modify and delete straight into the
// store's private file, masked passwords that never reach the log, and the
// network settings dialog rereading the selected router after it closes.
#include "dialogs/WifiPasswordManagerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include "dialogs/IpSetting.h"
#include "dialogs/WifiNetworkList.h"
#include "foundation/Logger.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "testsupport/LogCapture.h"
#include "testsupport/ModalAnswers.h"

namespace {

// Lets the tests find dialogs and buttons by the text of the loaded language, without repeating
// that text here.
QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

// Reads the cells from top to bottom as displayed. Each row needs an item in column c, because
// QTableWidget::item() returns null for a cell without one.
QStringList column(const QTableWidget *table, int c)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << table->item(row, c)->text();
    return texts;
}

ModalAnswers::Handler typePassword(const QString &text)
{
    // The text is captured by value, since the handler runs after typePassword() has returned. It
    // also checks that the prompt hides what is typed.
    return [text](QWidget *w) {
        auto *input = qobject_cast<QInputDialog *>(w);
        QVERIFY(input);
        QCOMPARE(input->textEchoMode(), QLineEdit::Password);
        input->setTextValue(text);
        input->accept();
    };
}

} // namespace

class RouterAccountsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void nothingSelected();
    void listedSortedAndMasked();
    void modify_data();
    void modify();
    void deleteAsksFirst();
    void networkDialogRereadsAfterManager();

private:
    // Asks the store anew on each call, so the tests compare what was saved and not what the
    // dialog displays.
    QMap<QString, QString> stored() const { return SettingIni::instance()->getRouterPasswords(); }
};

void RouterAccountsTest::initTestCase()
{
    QVERIFY(TranslationManager::instance()->loadXml(QStringLiteral(":/Language/lang_en.xml")));
    qInstallMessageHandler(qtMessageHandler);
}

// Qt Test calls this before each test function and each data row, so they start with no accounts.
// keys() returns a list of its own, so removing entries does not disturb the loop.
void RouterAccountsTest::init()
{
    for (const QString &name : stored().keys())
        SettingIni::instance()->removeRouterPassword(name);
}

void RouterAccountsTest::nothingSelected()
{
    WifiPasswordManagerDialog dialog;
    QCOMPARE(dialog.table()->rowCount(), 0);
    ModalAnswers answers;
    // One message for each of the two buttons clicked below.
    for (int i = 0; i < 2; ++i)
        answers.add(tr_("id_select_router_account_first"), ModalAnswers::press(tr_("id_ok")));
    dialog.findChild<QPushButton *>(QStringLiteral("modify_btn"))->click();
    dialog.findChild<QPushButton *>(QStringLiteral("delete_btn"))->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
}

// The accounts are saved in the opposite order to the expected one, so the listing cannot just
// follow insertion. "lab-pw-22" has 9 characters and "office-pw-1" has 11, hence the two lengths
// of marks.
void RouterAccountsTest::listedSortedAndMasked()
{
    SettingIni::instance()->saveRouterPassword(QStringLiteral("office"), QStringLiteral("office-pw-1"));
    SettingIni::instance()->saveRouterPassword(QStringLiteral("Lab"), QStringLiteral("lab-pw-22"));
    WifiPasswordManagerDialog dialog;
    QCOMPARE(column(dialog.table(), 0), (QStringList{"Lab", "office"}));
    // Masked, one mark per character, until asked for.
    QCOMPARE(column(dialog.table(), 1), (QStringList{QString(9, QChar(0x25CF)), QString(11, QChar(0x25CF))}));
    dialog.findChild<QCheckBox *>(QStringLiteral("showPasswords_checkBox"))->setChecked(true);
    QCOMPARE(column(dialog.table(), 1), (QStringList{"lab-pw-22", "office-pw-1"}));
}

void RouterAccountsTest::modify_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    // The limit lies between 7 and 8 characters. For a refused entry, "kept" is the password saved
    // beforehand.
    QTest::newRow("7 characters refused") << "1234567" << "lab-pw-22";
    QTest::newRow("empty refused") << "" << "lab-pw-22";
    QTest::newRow("8 characters stored") << "12345678" << "12345678";
    QTest::newRow("the same again") << "lab-pw-22" << "lab-pw-22";
}

void RouterAccountsTest::modify()
{
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    SettingIni::instance()->saveRouterPassword(QStringLiteral("Lab"), QStringLiteral("lab-pw-22"));
    WifiPasswordManagerDialog dialog;
    // Shown in plain text so the table can be compared with the password itself at the end.
    dialog.findChild<QCheckBox *>(QStringLiteral("showPasswords_checkBox"))->setChecked(true);
    dialog.table()->selectRow(0);
    // Created after the password was saved, so the capture covers the dialog's own work.
    LogCapture log;
    ModalAnswers answers;
    answers.add(tr_("id_router_password"), typePassword(typed));
    // A short entry brings up a second dialog; an entry of 8 or more must not, or it would count
    // as unexpected.
    if (typed.size() < 8)
        answers.add(tr_("id_router_password_short"), ModalAnswers::press(tr_("id_ok")));
    dialog.findChild<QPushButton *>(QStringLiteral("modify_btn"))->click();
    QCOMPARE(answers.pending(), 0);
    QCOMPARE(answers.unexpected(), 0);
    // Compares the whole map, so a modification that added a second entry or lost the name would
    // fail too.
    QCOMPARE(stored(), (QMap<QString, QString>{{QStringLiteral("Lab"), kept}}));
    QCOMPARE(column(dialog.table(), 1), QStringList{kept});
    // The file is the user's alone; no password reaches the log.
    const QString file =
        QFileInfo(SettingIni::instance()->configFilePath()).absolutePath() + QStringLiteral("/WirelessPasswords.json");
    // 0x0077 covers Qt's permission bits for group and others. Owner read and write pass, while a
    // file readable by others has 0x0004 set and fails.
    QCOMPARE(int(QFile::permissions(file) & 0x0077), 0);
    // The empty entry is exempt because contains() is true for an empty string on any line.
    for (const QString &line : log.lines())
        QVERIFY2(!line.contains(kept) && (typed.isEmpty() || !line.contains(typed)), qPrintable(line));
}

void RouterAccountsTest::deleteAsksFirst()
{
    SettingIni::instance()->saveRouterPassword(QStringLiteral("Lab"), QStringLiteral("lab-pw-22"));
    SettingIni::instance()->saveRouterPassword(QStringLiteral("office"), QStringLiteral("office-pw-1"));
    WifiPasswordManagerDialog dialog;
    // "&No" comes first and must leave both accounts; "&Yes" then deletes the same row. Row 1 is
    // "office", as the list is sorted. The ampersand belongs to the button text that is matched.
    for (const char *answer : {"&No", "&Yes"}) {
        dialog.table()->selectRow(1);
        // A new object for each pass, so the counts of one answer do not carry into the next.
        ModalAnswers answers;
        answers.add(tr_("id_confirm_delete_selected_router_account"), ModalAnswers::press(QLatin1String(answer)));
        dialog.findChild<QPushButton *>(QStringLiteral("delete_btn"))->click();
        QCOMPARE(answers.pending(), 0);
        QCOMPARE(answers.unexpected(), 0);
        QCOMPARE(stored().size(), qstrcmp(answer, "&No") == 0 ? 2 : 1);
    }
    QCOMPARE(stored().keys(), QStringList{"Lab"});
    QCOMPARE(column(dialog.table(), 0), QStringList{"Lab"});
}

void RouterAccountsTest::networkDialogRereadsAfterManager()
{
    // Differs from the password in the camera's record below, so the field shows which of the two
    // sources was used.
    SettingIni::instance()->saveRouterPassword(QStringLiteral("Home"), QStringLiteral("home-stored-1"));
    IpInfo info;
    info.hasWireless = true;
    info.ip = QStringLiteral("192.168.1.10");
    info.netmask = QStringLiteral("255.255.255.0");
    info.gateway = QStringLiteral("192.168.1.1");
    info.wirelessType = QStringLiteral("STA");
    info.wirelessApSsid = QStringLiteral("Camera-AP");
    info.wirelessApPasswd = QStringLiteral("ap-secret");
    info.wirelessStaSsid = QStringLiteral("Home");
    info.wirelessStaPasswd = QStringLiteral("home-camera-1");
    IpSetting ip;
    QTemporaryFile scan;
    QVERIFY(scan.open());
    scan.write("Home\n");
    scan.close();
    // Replaces the scan command with cat on a file holding one network name, so the result does
    // not depend on a wireless adapter. Set before the dialog is shown. The file lasts until scan
    // goes out of scope.
    ip.wifiNetworkList()->setCommand(QStringLiteral("cat"), {scan.fileName()});
    ip.setIpInfo(info);
    ip.show();
    auto *router = ip.findChild<QComboBox *>(QStringLiteral("wirelessRouterName_comboBox"));
    auto *password = ip.findChild<QLineEdit *>(QStringLiteral("wirelessRouterPassword_lineEdit"));
    QTRY_COMPARE_WITH_TIMEOUT(router->currentText(), QStringLiteral("Home"), 20000);
    // The stored password wins over the one reported by the camera.
    QCOMPARE(password->text(), QStringLiteral("home-stored-1"));
    // Deleted in the manager: the field empties (no fallback to the camera's).
    ModalAnswers answers;
    // Runs while the manager is open. Its delete click raises the confirmation, which the answer
    // queued next takes, and reject() then closes the manager.
    answers.add(tr_("id_router_account_manager"), [](QWidget *w) {
        auto *manager = qobject_cast<WifiPasswordManagerDialog *>(w);
        QVERIFY(manager);
        manager->table()->selectRow(0);
        manager->findChild<QPushButton *>(QStringLiteral("delete_btn"))->click();
        manager->reject();
    });
    answers.add(tr_("id_confirm_delete_selected_router_account"), ModalAnswers::press(QStringLiteral("&Yes")));
    ip.findChild<QPushButton *>(QStringLiteral("wirelessPasswordSet_btn"))->click();
    // Checked without waiting, so the click above has to return only once the manager has closed
    // and the password has been read again.
    QCOMPARE(answers.pending(), 0);
    QVERIFY(stored().isEmpty());
    QCOMPARE(password->text(), QString());
}

QTEST_MAIN(RouterAccountsTest)
#include "test_gui_router_accounts.moc"
