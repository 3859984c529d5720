// Tests of the user-manager window and its account dialog against a real
// audit database: role rules of buttons and pages (and the service refusing
// the same actions), own account and reminder, user management with export
// and import, feature permissions, the record page with its PDF report and
// backups, and the photo page. Dialogs, message boxes, the desktop opener
// and the clock are answered by a test double of the desktop services.
#include "TestSupport.h"

#include "AddUserWidget.h"
#include "AuditBackupFile.h"
#include "CalendarComboBox.h"
#include "DesktopServices.h"
#include "PasswordHasher.h"
#include "UserMangerWidget.h"
#include "testsupport/FileSizeLimit.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QPointer>
#include <QStyle>

using namespace TestSupport;

namespace {

// One answered message box or choice list, kept so that a test can check what the user would have
// seen. Choice lists are stored with the Question icon and an empty informative text.
struct Shown
{
    QMessageBox::Icon icon;
    QString title;
    QString text;
    QString informative;
};

// Order does not matter where these are compared.
QSet<QString> setOf(const QStringList &list)
{
    // Building a set also drops duplicates, so a name listed twice compares equal to one listed
    // once. Where the number of entries matters, it has to be checked apart from this.
    return QSet<QString>(list.cbegin(), list.cend());
}

} // namespace

// Qt Test runs initTestCase once, then init and cleanup around each test function and around each
// row of its _data function. A test therefore starts with the accounts of the template, empty
// answer queues and no window, and it fills the queues before the click that will use them up.
class TestUserManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roleRules_data();
    void roleRules();
    void pageFollowsRoleChange();
    void userButtonsFollowSelection();
    void passwordRule_data();
    void passwordRule();
    void passwordRefusals_data();
    void passwordRefusals();
    void liveFieldStyles();
    void passwordChangeLogsOut();
    void passwordReminder();
    void userTableByRole();
    void accountDialogActions();
    void enableDisableAndDelete();
    void serviceRefusesWhatWindowWithholds();
    void exportImportRoundTrip();
    void importRefusals_data();
    void importRefusals();
    void permissionTreeAndSave();
    void permissionSaveIsAllOrNothing();
    void recordFiltersAndPaging();
    void pdfReport();
    void manualAndPeriodicBackup();
    void loadBackupKeepAndClear();
    void refusedBackupsLeaveLog_data();
    void refusedBackupsLeaveLog();
    void dataPageOpenAndExport();
    void calendarBounds();
    void accountDialogByOperatorRole();
    void tableColumnsShareWidth();

private:
    // Gives null when the log-in fails, so callers wrap it in QVERIFY and stop there. A second
    // call in the same test replaces the window, and pointers to widgets of the earlier one then
    // dangle.
    UserMangerWidget *openAs(const QString &name);
    // Looks a widget up by its object name and its type; findChild gives null when either does not
    // match. Callers dereference the result at once, so an object name changed in the window has
    // to be changed here too.
    template <typename T>
    T *part(const char *name) { return m_window->findChild<T *>(QString::fromLatin1(name)); }
    void select(const char *view, const QList<int> &rows);
    int rowOf(const char *view, const QString &text);
    QStringList tableColumn(const char *view, int column);
    void addLogRows(int count, const QString &user, const QString &operation, const QDateTime &time);
    void answerNextAccountDialog(std::function<void(AddUserWidget *)> fill);

    // Lives for the whole run, unlike the database, so files written by one test or data row are
    // still there for the next. Tests that need a free path remove the file or folder first.
    QTemporaryDir m_dir;
    // Path of the database file saved once the accounts are in place; init goes back to it before
    // each test.
    QString m_template;
    // Owned by this class: it has no parent widget, and it is deleted by cleanup or when openAs
    // replaces it.
    UserMangerWidget *m_window = nullptr;
    // Grows in the order the boxes came up. Tests read the last entry for a result and the first
    // one for a question asked before an action.
    QList<Shown> m_shown;
    // Buttons still to be pressed, first in, first out. An action that asks and then reports takes
    // two entries, as in Yes followed by Ok; with the queue empty the box's default button is the
    // answer.
    QList<QMessageBox::StandardButton> m_answers;
    // Indexes to be picked in choice lists, in order. An empty queue gives the escape index, as if
    // the user had dismissed the list.
    QList<int> m_choices;
    // Paths to be returned by file and folder dialogs, whichever kind opens next. An empty queue
    // gives an empty string, which stands for a cancelled dialog.
    QStringList m_paths;
    // Files handed to the desktop to be opened; none is really launched.
    QStringList m_opened;
    // The time the window is told. While it is invalid the real clock is used, so only tests that
    // depend on dates need to set it.
    QDateTime m_now;
};

void TestUserManager::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(freshDatabase());
    // Four accounts with the roles 2, 2, 3 and 4. With the built-in admin they cover the four
    // roles, and the second system administrator is there to test accounts of equal rank.
    addUser("sys", 2);
    addUser("sys2", 2);
    addUser("mgr", 3);
    addUser("op", 4);
    m_template = m_dir.filePath("template.db");
    // Saved after the accounts are added, since tests restart from this copy and expect them in
    // it.
    QVERIFY(saveTemplate(m_template));

    // The services object is shared by the whole process, so the functions are installed once.
    // They capture this and look at the queues when called, which lets a test queue its answers
    // after this point.
    DesktopServices &d = DesktopServices::instance();
    auto nextPath = [this]() { return m_paths.isEmpty() ? QString() : m_paths.takeFirst(); };
    d.saveFileName = [nextPath](QWidget *, const QString &, const QString &, const QString &) { return nextPath(); };
    // Opening and saving draw from the same queue, so paths are used up in the order the dialogs
    // appear, not by kind.
    d.openFileName = d.saveFileName;
    d.existingDirectory = [nextPath](QWidget *, const QString &, const QString &) { return nextPath(); };
    d.openFile = [this](const QString &path) {
        m_opened << path;
        return true;
    };
    // Records the box before answering it, so even a box answered by its default button leaves a
    // trace that a test can count.
    d.message = [this](QWidget *, QMessageBox::Icon icon, const QString &title, const QString &text,
                       const QString &informative, QMessageBox::StandardButtons, QMessageBox::StandardButton def) {
        m_shown << Shown{icon, title, text, informative};
        return m_answers.isEmpty() ? def : m_answers.takeFirst();
    };
    // The entry is marked as a question here because the choice call carries no icon of its own.
    d.choose = [this](const QString &title, const QString &text, const QStringList &, int, int escape) {
        m_shown << Shown{QMessageBox::Question, title, text, QString()};
        return m_choices.isEmpty() ? escape : m_choices.takeFirst();
    };
    d.now = [this]() { return m_now.isValid() ? m_now : QDateTime::currentDateTime(); };
}

void TestUserManager::init()
{
    // The database is put back first; then whatever an earlier test left in the queues is dropped.
    // Without that, an unused Yes could confirm a question in the next test.
    QVERIFY(useTemplate(m_template));
    m_shown.clear();
    m_answers.clear();
    m_choices.clear();
    m_paths.clear();
    m_opened.clear();
    m_now = QDateTime();
}

void TestUserManager::cleanup()
{
    // Deleting null is harmless, so tests that open no window need nothing special. The reset to
    // null matters because openAs deletes the pointer again.
    delete m_window;
    m_window = nullptr;
}

UserMangerWidget *TestUserManager::openAs(const QString &name)
{
    // The log-in goes through the real check, so it also leaves its row in the audit log; tests
    // that count rows include it. The admin account has a password of its own, the accounts added
    // in initTestCase share another.
    const QSharedPointer<User> user = logIn(name, name == "admin" ? "pilot725#" : "pass#123");
    if (!user)
        return nullptr;
    // Done after the log-in has succeeded, so a failed one leaves the earlier window and its user
    // in place.
    delete m_window;
    m_window = new UserMangerWidget(nullptr);
    m_window->resize(1069, 589);
    m_window->setCurrentUser(user);
    return m_window;
}

// Replaces the selection by the given rows. Each row is added to the selection through its first
// column with the Rows flag, so several rows can be selected at once and the window sees whole
// rows.
void TestUserManager::select(const char *view, const QList<int> &rows)
{
    QTableView *table = part<QTableView>(view);
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Exact match on the first column; -1 when the text is not in the table, so a test for >= 0 also
// serves as a check that a user is listed.
int TestUserManager::rowOf(const char *view, const QString &text)
{
    return tableColumn(view, 0).indexOf(text);
}

// Reads from the model, not from the screen, so hidden columns can be read too; the photo page's
// path column is used that way. On a paged table only the rows now loaded in the model are
// returned.
QStringList TestUserManager::tableColumn(const char *view, int column)
{
    QAbstractItemModel *model = part<QTableView>(view)->model();
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row)
        texts << model->index(row, column).data().toString();
    return texts;
}

void TestUserManager::addLogRows(int count, const QString &user, const QString &operation, const QDateTime &time)
{
    // One transaction around the loop, so that a few hundred inserts are committed together and
    // not one by one.
    DatabaseManager::instance()->executeQuery("BEGIN");
    // Rows lie one second apart: 240 rows from 23:00:00 end at 23:03:59, still on the same day.
    // The date filter test relies on that.
    for (int i = 0; i < count; ++i)
        sql("INSERT INTO audit_logs (user_id, username, operation, details, ip_address, timestamp) "
            "VALUES (1, ?, ?, ?, '', ?)",
            {user, operation, QString("row %1").arg(i), time.addSecs(i).toString("yyyy-MM-dd hh:mm:ss")});
    DatabaseManager::instance()->executeQuery("COMMIT");
}

// Must be called before the click that opens the dialog. That click does not return until the
// dialog has closed, as callers check the stored result right after it, so the filling has to be
// queued and runs from the event loop while the dialog is open.
void TestUserManager::answerNextAccountDialog(std::function<void(AddUserWidget *)> fill)
{
    QTimer::singleShot(0, this, [this, fill]() {
        AddUserWidget *dialog = &m_window->accountDialog();
        // If the dialog did not open, the fill function is not run on it; the warning tells this
        // apart from a wrong value, and the checks after the click then fail.
        if (!dialog->isVisible()) {
            qWarning("account dialog not shown");
            return;
        }
        fill(dialog);
        // Closes a dialog that is still open after the fill function, be it a refused input or a
        // check that failed. A failing QCOMPARE in the lambda leaves only the lambda, so without
        // this the click would wait for ever.
        if (dialog->isVisible())
            dialog->reject();
    });
}

// ---- roles ----------------------------------------------------------------

void TestUserManager::roleRules_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("hidden");
    // Object names of the navigation buttons. Both administrator roles expect all of them,
    // together with the backup controls.
    const QStringList nav{"userInfo_tBtn", "password_tBtn", "userManger_tBtn", "operation_tBtn", "operationData_tBtn",
                          "featurePermissions_tBtn"};
    const QStringList backup{"operationBackup_pushButton", "operationBrowsw_pushButton", "backupData_rBtn",
                             "backupFilePath_lineEdit"};
    QTest::newRow("super administrator") << "admin" << nav + backup << QStringList{"operationDataArchive_pushButton"};
    QTest::newRow("system administrator") << "sys" << nav + backup << QStringList{"operationDataArchive_pushButton"};
    // Role 3 keeps the record and photo pages but loses user management, permissions and the
    // backup controls; for it the backup names are added to the hidden list.
    QTest::newRow("operation manager")
        << "mgr" << QStringList{"userInfo_tBtn", "password_tBtn", "operation_tBtn", "operationData_tBtn", "localData_rBtn"}
        << QStringList{"userManger_tBtn", "featurePermissions_tBtn", "operationDataArchive_pushButton"} + backup;
    QTest::newRow("operator") << "op" << QStringList{"userInfo_tBtn", "password_tBtn"}
                              << QStringList{"userManger_tBtn", "featurePermissions_tBtn", "operation_tBtn",
                                             "operationData_tBtn", "operationDataArchive_pushButton"};
}

void TestUserManager::roleRules()
{
    QFETCH(QString, user);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, hidden);
    QVERIFY(openAs(user));
    m_window->show();
    // Hidden by the role rules, not merely by sitting on another page.
    for (const QString &name : visible)
        QVERIFY2(!m_window->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    // isHidden looks at the widget's own flag. isVisible would also be false for a permitted
    // widget whose page is not the current one, and so could not tell the two cases apart.
    for (const QString &name : hidden)
        QVERIFY2(m_window->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    // The title follows the page, and a newly opened window starts on the user information page
    // for every role.
    QCOMPARE(m_window->windowTitle(), QString("User Info"));
    QCOMPARE(part<QLabel>("userName_label")->text(), user);
    QVERIFY(part<QLabel>("userPermission_label")->text().startsWith("Current Permission: "));
}

void TestUserManager::pageFollowsRoleChange()
{
    QVERIFY(openAs("admin"));
    QStackedWidget *stack = part<QStackedWidget>("stackedWidget");
    part<QToolButton>("featurePermissions_tBtn")->click();
    QCOMPARE(stack->currentIndex(), 4);
    // The new user is set on the same window, not through openAs, so the page the administrator
    // had open is still current when the role changes. Page 4 is not for role 3, so the window has
    // to fall back to page 0.
    m_window->setCurrentUser(logIn("mgr"));
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(part<QToolButton>("userInfo_tBtn")->isChecked());
    part<QToolButton>("operationData_tBtn")->click();
    m_window->setCurrentUser(logIn("mgr"));
    QCOMPARE(stack->currentIndex(), 5); // role 3 keeps the data page
    m_window->setCurrentUser(logIn("op"));
    QCOMPARE(stack->currentIndex(), 0);
    m_window->setCurrentUser({}); // a null user changes nothing
    // The label still names the last real user, which shows that the null user was ignored and not
    // treated as a log-out.
    QCOMPARE(part<QLabel>("userName_label")->text(), QString("op"));
}

void TestUserManager::userButtonsFollowSelection()
{
    QVERIFY(openAs("sys"));
    const char *rowButtons[] = {"resetPwd_pushButton", "modifyPermissions_pushButton", "extendValidity_pushButton",
                                "enableUser_pushButton", "delUser_pushButton"};
    // Adding needs no selected row, so this button is enabled from the start, while the five row
    // buttons wait for a selection.
    QVERIFY(part<QPushButton>("addUser_pushButton")->isEnabled());
    for (const char *name : rowButtons)
        QVERIFY(!part<QPushButton>(name)->isEnabled());
    // Row 0 exists because a system administrator sees the accounts mgr and op.
    select("user_tableView", {0});
    for (const char *name : rowButtons)
        QVERIFY(part<QPushButton>(name)->isEnabled());
}

// ---- own account -----------------------------------------------------------

void TestUserManager::passwordRule_data()
{
    // Rows sit on both sides of the limits: "abc12#" has 6 characters and passes, "abcdef12345#"
    // has 12 and passes, and one character more fails. The others each leave out a kind of
    // character the rule asks for or use an unusual symbol.
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("strong");
    QTest::newRow("letters and digits, no symbol") << "abc123" << false;
    QTest::newRow("six with a symbol") << "abc12#" << true;
    QTest::newRow("four characters") << "a1#b" << false;
    QTest::newRow("thirteen characters") << "abcdef12345#x" << false;
    QTest::newRow("twelve characters") << "abcdef12345#" << true;
    QTest::newRow("no letter") << "12345#" << false;
    QTest::newRow("space is no symbol") << "abc 123" << false;
    QTest::newRow("space counts for length") << "a1# b" << false;
    // Seven characters with digits and a symbol, so length is not the reason for the refusal: only
    // unaccented letters count as letters.
    QTest::newRow("accented letter is no letter") << "é12345#" << false;
    QTest::newRow("backquote is a symbol") << "abc12`" << true;
    QTest::newRow("backslash is a symbol") << "abc12\\" << true;
}

void TestUserManager::passwordRule()
{
    QFETCH(QString, password);
    QFETCH(bool, strong);
    // The window and the service each offer this check. Both are held to the same table, so a
    // change to the rule in one has to reach the other.
    QCOMPARE(UserMangerWidget::isPasswordStrong(password), strong);
    QCOMPARE(UserService::isPasswordStrong(password), strong);
}

void TestUserManager::passwordRefusals_data()
{
    // Each row gives the three inputs, then the field that must be marked and the label that must
    // carry the text. Several inputs break more than one rule, so the rows also fix which rule is
    // reported first.
    QTest::addColumn<QString>("oldPassword");
    QTest::addColumn<QString>("newPassword");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("tip");
    QTest::addColumn<QString>("text");
    QTest::newRow("old empty") << "" << "new#Pass1" << "new#Pass1" << "oldPwd_lineEdit" << "oldPasswordTip_label"
                               << "Please enter old password";
    // The single space counts as empty after trimming. The confirmation "x" differs from it as
    // well, yet the empty field is what is reported, so that check has to come before the
    // comparison.
    QTest::newRow("new empty") << "pass#123" << " " << "x" << "newPwd_lineEdit" << "newPasswordTip_label"
                               << "Please enter new password";
    QTest::newRow("confirm empty") << "pass#123" << "new#Pass1" << "" << "confirmPwd_lineEdit"
                                   << "confirmPasswordTip_label" << "Please confirm your new password.";
    QTest::newRow("mismatch") << "pass#123" << "new#Pass1" << "new#Pass2" << "confirmPwd_lineEdit"
                              << "confirmPasswordTip_label" << "Password confirmation does not match";
    // This password is strong and correctly confirmed, so nothing but the comparison with the old
    // one can refuse it.
    QTest::newRow("same as old") << "pass#123" << "pass#123" << "pass#123" << "newPwd_lineEdit"
                                 << "newPasswordTip_label" << "New password cannot be the same as old password";
    QTest::newRow("weak") << "pass#123" << "abcdef" << "abcdef" << "newPwd_lineEdit" << "newPasswordTip_label"
                          << "Password must be 6-12 characters long and contain digits, letters, and special characters (!@#$%^&*).";
    // Passes every check on the form itself; the refusal comes from testing the old password, and
    // the message is shown at the old password field.
    QTest::newRow("wrong old") << "wrong#123" << "new#Pass1" << "new#Pass1" << "oldPwd_lineEdit"
                               << "oldPasswordTip_label"
                               << "Failed to change password. Please check if the old password is correct.";
}

void TestUserManager::passwordRefusals()
{
    QFETCH(QString, oldPassword);
    QFETCH(QString, newPassword);
    QFETCH(QString, confirm);
    QFETCH(QString, field);
    QFETCH(QString, tip);
    QFETCH(QString, text);
    QVERIFY(openAs("op"));
    // The spy is attached before the click; signals sent earlier would not be counted.
    QSignalSpy logout(m_window, &UserMangerWidget::logoutRequested);
    part<QLineEdit>("oldPwd_lineEdit")->setText(oldPassword);
    part<QLineEdit>("newPwd_lineEdit")->setText(newPassword);
    part<QLineEdit>("confirmPwd_lineEdit")->setText(confirm);
    part<QPushButton>("save_pushButton")->click();
    // Save marks a field with a thin border of its own colour, different from the red one shown
    // while typing. The whole style string is compared, so the mark left by setText must have been
    // replaced.
    QCOMPARE(m_window->findChild<QLineEdit *>(field)->styleSheet(), QString("QLineEdit { border: 1px solid #ff4444; }"));
    QCOMPARE(m_window->findChild<QLabel *>(tip)->text(), text);
    QCOMPARE(logout.count(), 0);
    QVERIFY(part<QLineEdit>("newPwd_lineEdit")->toolTip().isEmpty());
    // The old password still logs in, so the refusal left the stored one alone.
    QVERIFY(DatabaseManager::instance()->verifyLogin("op", "pass#123") > 0);
    // Every password field hides its text.
    for (const char *name : {"oldPwd_lineEdit", "newPwd_lineEdit", "confirmPwd_lineEdit"})
        QCOMPARE(part<QLineEdit>(name)->echoMode(), QLineEdit::Password);
}

void TestUserManager::liveFieldStyles()
{
    QVERIFY(openAs("op"));
    QLineEdit *newField = part<QLineEdit>("newPwd_lineEdit");
    QLineEdit *confirm = part<QLineEdit>("confirmPwd_lineEdit");
    // setText triggers the live check just as typing does. "abc" is too short and has no digit or
    // symbol, so the border turns red at once, without Save.
    newField->setText("abc");
    QCOMPARE(newField->styleSheet(), QString("QLineEdit { border: 2px solid red; }"));
    QCOMPARE(confirm->styleSheet(), QString()); // untouched while empty
    QVERIFY(part<QLabel>("confirmPasswordTip_label")->text().isEmpty());
    newField->setText("abc12#");
    QCOMPARE(newField->styleSheet(), QString("QLineEdit { border: 2px solid green; }"));
    // The confirmation is judged only by whether it equals the new password: "abc12" lacks the
    // final symbol of "abc12#" and is marked as a mismatch.
    confirm->setText("abc12");
    QCOMPARE(confirm->styleSheet(), QString("QLineEdit { border: 2px solid red; }"));
    QCOMPARE(part<QLabel>("confirmPasswordTip_label")->text(), QString("Password confirmation does not match"));
    confirm->setText("abc12#");
    QCOMPARE(confirm->styleSheet(), QString("QLineEdit { border: 2px solid green; }"));
    QVERIFY(part<QLabel>("confirmPasswordTip_label")->text().isEmpty());
    // The eye reveals and hides again, with the theme's icon.
    QToolButton *eye = part<QToolButton>("showPwd_toolButton");
    eye->click();
    QCOMPARE(part<QLineEdit>("oldPwd_lineEdit")->echoMode(), QLineEdit::Normal);
    // The theme changes while the password is readable, so the new icon has to be the "show" one:
    // a theme change keeps the state of the eye.
    m_window->setIconPath(":/qss/whiteIcon/");
    QCOMPARE(eye->property("iconFile").toString(), QString(":/qss/whiteIcon/eyes_show.svg"));
    eye->click();
    QCOMPARE(part<QLineEdit>("oldPwd_lineEdit")->echoMode(), QLineEdit::Password);
    QCOMPARE(eye->property("iconFile").toString(), QString(":/qss/whiteIcon/eyes_hide.svg"));
    const QString user = part<QToolButton>("user_toolButton")->property("iconFile").toString();
    QCOMPARE(user, QString(":/qss/whiteIcon/user.svg"));
    // Setting the property does not prove that the icon exists, so both themes' files are looked
    // up in the resources.
    QVERIFY(QFile::exists(user) && QFile::exists(":/qss/blackIcon/user.svg"));
}

void TestUserManager::passwordChangeLogsOut()
{
    QVERIFY(openAs("op"));
    QSignalSpy logout(m_window, &UserMangerWidget::logoutRequested);
    part<QLineEdit>("oldPwd_lineEdit")->setText("pass#123");
    part<QLineEdit>("newPwd_lineEdit")->setText(" new#Pass1 "); // trimmed by Save
    part<QLineEdit>("confirmPwd_lineEdit")->setText("new#Pass1");
    part<QPushButton>("save_pushButton")->click();
    QCOMPARE(logout.count(), 1);
    // The window has dropped its user as well; the signal alone would leave the old session in
    // place.
    QVERIFY(!m_window->currentUser());
    QCOMPARE(m_shown.last().text, QString("Password changed successfully!"));
    QVERIFY(!m_shown.last().informative.isEmpty());
    QVERIFY(DatabaseManager::instance()->verifyLogin("op", "new#Pass1") > 0);
    // The change is logged under its own operation name, and the next check makes sure the new
    // password is not in the details.
    QCOMPARE(lastOperations(1), QStringList{"user.changePassword"});
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE details LIKE '%new#Pass1%'").toInt(), 0);
    QVERIFY(part<QLineEdit>("newPwd_lineEdit")->text().isEmpty());
}

void TestUserManager::passwordReminder()
{
    UserService service;
    QVERIFY(logIn("admin", "pilot725#"));
    // The settings are stored while the administrator is logged in and before the operator's
    // window opens, since the reminder is decided when a user is set.
    service.setSystemConfig("system.auto.password_update", true, "bool", "System", "", -1);
    service.setSystemConfig("system.auto.password_update_time", 30, "int", "System", "", -1);
    // The clock is fixed before openAs because setting the user already reads it: with no date
    // stored for this account, the present moment is recorded as the start of the period.
    m_now = QDateTime(QDate(2024, 3, 1), QTime(10, 0, 0));
    QVERIFY(openAs("op"));
    QCOMPARE(scalar("SELECT config_value FROM system_configs WHERE config_key = 'LastPasswordUpdate_op'").toString(),
             QString("2024-03-01 10:00:00"));
    QTest::qWait(700); // the reminder would come 500 ms after the user was set
    // No box, as the period has only just begun. The wait is longer than the reminder's delay, so
    // a wrong one would have appeared by now.
    QVERIFY(m_shown.isEmpty());

    m_now = QDateTime(QDate(2024, 3, 31), QTime(10, 0, 0)); // 30 days later to the second
    m_answers << QMessageBox::Ok;
    QVERIFY(openAs("op"));
    // The reminder comes from a timer, so the check keeps the event loop running until the box is
    // recorded, for five seconds at most.
    QTRY_COMPARE_WITH_TIMEOUT(m_shown.size(), 1, 5000);
    QCOMPARE(m_shown.first().title, QString("Password Update Reminder"));
    QVERIFY(m_shown.first().text.contains("30"));
    // Ok takes the user straight to the password page, which is page 1.
    QCOMPARE(part<QStackedWidget>("stackedWidget")->currentIndex(), 1);

    m_shown.clear();
    // One second short of 30 days after 1 March 10:00:00, so nothing is due. With the check above
    // this shows that the limit is counted to the second and includes the exact moment.
    m_now = QDateTime(QDate(2024, 3, 31), QTime(9, 59, 59));
    QVERIFY(openAs("op"));
    QTest::qWait(700);
    QVERIFY(m_shown.isEmpty());
}

// ---- user management ------------------------------------------------------

void TestUserManager::userTableByRole()
{
    // The table lists only accounts below the user who looks at it: admin sees the other four but
    // not itself, and a system administrator sees neither itself nor its peer.
    QVERIFY(openAs("admin"));
    QCOMPARE(setOf(tableColumn("user_tableView", 0)), (QSet<QString>{"sys", "sys2", "mgr", "op"}));
    QVERIFY(openAs("sys"));
    QCOMPARE(setOf(tableColumn("user_tableView", 0)), (QSet<QString>{"mgr", "op"}));
    const int row = rowOf("user_tableView", "op");
    QCOMPARE(tableColumn("user_tableView", 1).at(row), QString("N")); // never logged in
    QCOMPARE(tableColumn("user_tableView", 2).at(row), QString("Operator"));
    QCOMPARE(tableColumn("user_tableView", 3).at(row), QString("Never"));
    QCOMPARE(tableColumn("user_tableView", 4).at(row), QString("0/0 (Expired)"));
    // The first log-in enables the account. The window is then opened again as sys, which logs sys
    // back in and loads the table anew.
    QVERIFY(logIn("op"));
    QVERIFY(openAs("sys"));
    QCOMPARE(tableColumn("user_tableView", 1).at(rowOf("user_tableView", "op")), QString("Y"));
}

void TestUserManager::accountDialogActions()
{
    QVERIFY(openAs("sys"));
    // Add: the dialog offers roles 3 and 4; a password shows as dots.
    answerNextAccountDialog([](AddUserWidget *d) {
        // The steps of this test build on one another: the account made here is later reset, given
        // another role and extended, so their order has to stay.
        auto *type = d->findChild<QComboBox *>("type_comboBox");
        QCOMPARE(type->count(), 2);
        QCOMPARE(type->currentText(), QString("Operation Manager"));
        QCOMPARE(d->findChild<QComboBox *>("passwordValidity_comboBox")->currentData().toInt(), 30);
        QCOMPARE(d->findChild<QLineEdit *>("password_lineEdit")->echoMode(), QLineEdit::Password);
        // Stored without the surrounding spaces: the checks below look for plain "newbie".
        d->findChild<QLineEdit *>("name_lineEdit")->setText("  newbie ");
        d->findChild<QLineEdit *>("password_lineEdit")->setText("new#Pass1");
        // Index 1 is the operator, role 4, because the list begins with the operation manager.
        // Index 3 of the validity list stands for 90 days. Together they give the "4/90" read from
        // the database below.
        type->setCurrentIndex(1);
        d->findChild<QComboBox *>("passwordValidity_comboBox")->setCurrentIndex(3);
        d->findChild<QPushButton *>("add_pushButton")->click();
    });
    part<QPushButton>("addUser_pushButton")->click();
    QVERIFY(idOf("newbie") > 0);
    QCOMPARE(scalar("SELECT role || '/' || expire_days FROM users WHERE username = 'newbie'").toString(), QString("4/90"));
    QVERIFY(rowOf("user_tableView", "newbie") >= 0);
    QCOMPARE(tableColumn("user_tableView", 1).at(rowOf("user_tableView", "newbie")), QString("N"));

    // Reset.
    select("user_tableView", {rowOf("user_tableView", "newbie")});
    answerNextAccountDialog([](AddUserWidget *d) {
        d->findChild<QLineEdit *>("password_lineEdit")->setText("res#Pass2");
        d->findChild<QPushButton *>("add_pushButton")->click();
    });
    part<QPushButton>("resetPwd_pushButton")->click();
    // Shows that the reset replaced the stored password, not just that the dialog closed.
    QVERIFY(DatabaseManager::instance()->verifyLogin("newbie", "res#Pass2") > 0);

    // Modify: to operation manager.
    select("user_tableView", {rowOf("user_tableView", "newbie")});
    answerNextAccountDialog([](AddUserWidget *d) {
        // The dialog opens on the role the account has now, so confirming without a change would
        // keep it.
        QCOMPARE(d->findChild<QComboBox *>("type_comboBox")->currentData().toInt(), 4);
        d->findChild<QComboBox *>("type_comboBox")->setCurrentIndex(0);
        d->findChild<QPushButton *>("add_pushButton")->click();
    });
    part<QPushButton>("modifyPermissions_pushButton")->click();
    QCOMPARE(scalar("SELECT role FROM users WHERE username = 'newbie'").toInt(), 3);
    // The table is filled again after an action and loses its selection. That is why each step
    // selects the account anew before it clicks.
    QVERIFY(!part<QTableView>("user_tableView")->selectionModel()->hasSelection());

    // Extend: proposes the last validity chosen (90 days).
    select("user_tableView", {rowOf("user_tableView", "newbie")});
    answerNextAccountDialog([](AddUserWidget *d) {
        QCOMPARE(d->findChild<QComboBox *>("passwordValidity_comboBox")->currentData().toInt(), 90);
        QCOMPARE(d->findChild<QLabel *>("label_4")->text(), QString("Extend Days"));
        d->findChild<QComboBox *>("passwordValidity_comboBox")->setCurrentIndex(0);
        d->findChild<QPushButton *>("add_pushButton")->click();
    });
    part<QPushButton>("extendValidity_pushButton")->click();
    // The choice replaces the old validity: 90 days become 7, not 97.
    QCOMPARE(scalar("SELECT expire_days FROM users WHERE username = 'newbie'").toInt(), 7);

    // A refused add keeps the dialog open with a message and no account.
    answerNextAccountDialog([](AddUserWidget *d) {
        d->findChild<QLineEdit *>("name_lineEdit")->setText("bad/name");
        d->findChild<QLineEdit *>("password_lineEdit")->setText("new#Pass1");
        d->findChild<QPushButton *>("add_pushButton")->click();
        // Checked in the lambda, while the dialog is still open; the helper then closes it so that
        // the click can return.
        QVERIFY(d->isVisible());
    });
    part<QPushButton>("addUser_pushButton")->click();
    QCOMPARE(m_shown.last().title, QString("Input Error"));
    QCOMPARE(idOf("bad/name"), 0);
    // Oldest first. A role change is logged as user.update and an extension as user.operation; the
    // refused account leaves no row, or the list would have shifted.
    QCOMPARE(lastOperations(4), (QStringList{"user.create", "user.resetPassword", "user.update", "user.operation"}));
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE details LIKE '%Pass%'").toInt(), 0);
}

void TestUserManager::enableDisableAndDelete()
{
    QVERIFY(logIn("op")); // enabled by its first log-in
    QVERIFY(openAs("sys"));
    // Yes answers the question and Ok the message about the result. Each confirmed action uses two
    // entries, so a missing one would move all later answers out of step.
    m_answers << QMessageBox::Yes << QMessageBox::Ok;
    select("user_tableView", {rowOf("user_tableView", "op")});
    part<QPushButton>("enableUser_pushButton")->click();
    // Status -1 stands for a disabled account and 1 for an enabled one; the same button switches
    // between them and names the coming action in its question.
    QCOMPARE(scalar("SELECT status FROM users WHERE username = 'op'").toInt(), -1);
    QCOMPARE(m_shown.first().text, QString("Are you sure you want to Disable user \"op\"?"));
    QCOMPARE(tableColumn("user_tableView", 1).at(rowOf("user_tableView", "op")), QString("N"));

    m_answers << QMessageBox::Yes << QMessageBox::Ok;
    select("user_tableView", {rowOf("user_tableView", "op")});
    part<QPushButton>("enableUser_pushButton")->click();
    QCOMPARE(scalar("SELECT status FROM users WHERE username = 'op'").toInt(), 1);

    // No keeps the account; Yes deletes only the first selected row.
    m_answers << QMessageBox::No;
    select("user_tableView", {rowOf("user_tableView", "op")});
    part<QPushButton>("delUser_pushButton")->click();
    // The account is still there, and the log check at the end finds no row for the declined
    // attempt.
    QVERIFY(idOf("op") > 0);
    m_answers << QMessageBox::Yes << QMessageBox::Ok;
    select("user_tableView", {rowOf("user_tableView", "op"), rowOf("user_tableView", "mgr")});
    part<QPushButton>("delUser_pushButton")->click();
    // idOf gives 0 for a missing account, so the sum is positive as long as one of the two is
    // left. Which row comes first depends on the table's order, so the test does not name the
    // survivor; the row count below shows that just one is left.
    QCOMPARE(idOf("op") + idOf("mgr") > 0, true);
    QCOMPARE(tableColumn("user_tableView", 0).size(), 1);
    QCOMPARE(lastOperations(3), (QStringList{"user.update", "user.update", "user.delete"}));
}

void TestUserManager::serviceRefusesWhatWindowWithholds()
{
    UserService service;
    // A system administrator never reaches another system administrator.
    QVERIFY(logIn("sys"));
    // Id of the acting user, which the calls below pass beside the target's id.
    const int me = idOf("sys");
    QVERIFY(!service.deleteUser(idOf("sys2"), me));
    QVERIFY(!service.disableUser(idOf("sys2"), me));
    QVERIFY(!service.resetPassword(idOf("sys2"), "new#Pass1", me));
    QVERIFY(!service.extendUserValidity(idOf("sys2"), 30, me));
    QVERIFY(!service.updateUserRole(2, idOf("sys2"), me, 3));
    // Deleting one's own account is refused too, and so is creating another account of one's own
    // rank in the next line.
    QVERIFY(!service.deleteUser(me, me));
    QVERIFY(!service.createUser("peer", "new#Pass1", 2, me, 30, "peer"));
    // Operation managers and operators have neither page 2 nor page 4.
    for (const QString name : {"mgr", "op"}) {
        QVERIFY(logIn(name));
        QVERIFY(!service.createUser("x", "new#Pass1", 4, -1, 30, "x"));
        // Picks the other account as the target, so the refusal comes from the role and not from a
        // rule against acting on oneself.
        QVERIFY(!service.disableUser(idOf("op") == idOf(name) ? idOf("mgr") : idOf("op"), -1));
        QVERIFY(!service.updateUiPermissionRoles({{"EnableOptionHistogram", 2}}));
        QVERIFY(!service.clearAuditLogs());
        // An account handed over as a finished object does not go through createUser, so this way
        // in needs its own check of the caller's role.
        QSharedPointer<User> imported(new User(QVariantMap{{"username", "imp"}, {"role", 4}, {"password_hash", "x"},
                                                           {"salt", "y"}}));
        QVERIFY(!service.createUserFromObject(imported));
    }
    // The window's own refusals: no row actions for an operation manager.
    QVERIFY(openAs("mgr"));
    QVERIFY(!part<QPushButton>("addUser_pushButton")->isEnabled());
    QVERIFY(!part<QPushButton>("delUser_pushButton")->isEnabled());
}

void TestUserManager::exportImportRoundTrip()
{
    // One account with an old-style digest, one with the current hash.
    sql("UPDATE users SET password_hash = ?, salt = 'oldsalt' WHERE username = 'mgr'",
        {PasswordHasher::legacyDigest("pass#123", "oldsalt")});
    QVERIFY(openAs("sys"));
    const QString path = m_dir.filePath("users.json");
    // The directory outlives the single test, so an older export could otherwise pass for the new
    // one.
    QFile::remove(path);
    m_paths << path;
    part<QPushButton>("exportUser_pushButton")->click();
    QVERIFY(QFile::exists(path));
    // The file carries the password hashes and salts, since imported accounts can log in with
    // their old passwords. Neither the group nor other users may therefore read it.
    QCOMPARE(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    QVERIFY(!root.value("export_time").toString().isEmpty());
    const QJsonArray users = root.value("users").toArray();
    QStringList names;
    for (const QJsonValue &v : users) {
        names << v.toObject().value("username").toString();
        QCOMPARE(v.toObject().keys().size(), 12);
    }
    // The export holds more than the table shows: sys itself and its peer are included, although a
    // system administrator does not see them in the list.
    QCOMPARE(setOf(names), (QSet<QString>{"sys", "sys2", "mgr", "op"}));
    QCOMPARE(lastOperations(1), QStringList{"audit.exportData"});

    // Import again on the same system: nothing new, nothing skipped.
    m_paths << path;
    part<QPushButton>("importUser_pushButton")->click();
    // Accounts that already exist count neither as imported nor as skipped.
    QCOMPARE(m_shown.last().text, QString("Successfully imported: 0 users\nSkipped invalid users: 0"));

    // Delete two accounts, import: they come back, the system administrators
    // (not below the importer) count as skipped.
    DatabaseManager::instance()->deleteUser(idOf("mgr"));
    // Deleted directly in the database, without the window or its questions, so that only the
    // import is under test.
    DatabaseManager::instance()->deleteUser(idOf("op"));
    sql("DELETE FROM users WHERE username = 'sys2'");
    m_paths << path;
    part<QPushButton>("importUser_pushButton")->click();
    // mgr and op are the 2 imported. sys2 is missing as well, but has the importer's own rank and
    // is the 1 skipped; sys still exists and is not counted.
    QCOMPARE(m_shown.last().text, QString("Successfully imported: 2 users\nSkipped invalid users: 1"));
    QCOMPARE(idOf("sys2"), 0);
    // mgr carried the old-style digest and op the current hash. Both log in with their former
    // password, so hash and salt came through the file unchanged in either form.
    QVERIFY(DatabaseManager::instance()->verifyLogin("mgr", "pass#123") > 0);
    QVERIFY(DatabaseManager::instance()->verifyLogin("op", "pass#123") > 0);
    QCOMPARE(lastOperations(1), QStringList{"data.restore"});
    QVERIFY(rowOf("user_tableView", "op") >= 0);
}

void TestUserManager::importRefusals_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // Only the beginning of the message is given, because the parser's own explanation follows it;
    // the test compares with startsWith for that reason.
    QTest::newRow("not JSON") << QByteArray("{oops") << "Invalid JSON format: ";
    QTest::newRow("object without users") << QByteArray("{\"accounts\":[]}") << "JSON file must contain a 'users' array";
    QTest::newRow("users not an array") << QByteArray("{\"users\":{}}") << "JSON file must contain a 'users' array";
    // A bare list is accepted as well as an object with a users array: this one gets as far as the
    // check for entries.
    QTest::newRow("empty list") << QByteArray("[]") << "No user data found in the file";
    // Six entries, of which only "okay" is imported. Three count as skipped, so the remaining two
    // are passed over without being counted.
    QTest::newRow("entries counted")
        << QByteArray("[{\"username\":\"superx\",\"password_hash\":\"h\",\"salt\":\"s\",\"role\":1},"
                      "{\"username\":\"sevenx\",\"password_hash\":\"h\",\"salt\":\"s\",\"role\":7},"
                      "{\"username\":\"a:b\",\"password_hash\":\"h\",\"salt\":\"s\",\"role\":4},"
                      "{\"username\":\"nosalt\",\"password_hash\":\"h\",\"role\":4},"
                      "{\"username\":\"okay\",\"password_hash\":\"h\",\"salt\":\"s\",\"role\":4}, 5]")
        << "Successfully imported: 1 users\nSkipped invalid users: 3";
}

void TestUserManager::importRefusals()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    QVERIFY(openAs("sys"));
    const QString path = m_dir.filePath("import.json");
    QFile file(path);
    // The rows of this test share one file name, so Truncate is needed to keep the end of a longer
    // earlier content out of a shorter one.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    m_paths << path;
    part<QPushButton>("importUser_pushButton")->click();
    QVERIFY2(m_shown.last().text.startsWith(message), qPrintable(m_shown.last().text));
    // Each missing account gives 0, so the sum is 0 only if none of the three was created.
    QCOMPARE(idOf("superx") + idOf("sevenx") + idOf("nosalt"), 0);
    if (message.startsWith("Successfully")) {
        // The entry gives a role but no status, validity or creator. The import fills these in:
        // enabled, 9999 days, and the importer's id as creator.
        QCOMPARE(scalar("SELECT role || '/' || status || '/' || expire_days || '/' || created_by FROM users "
                        "WHERE username = 'okay'").toString(),
                 QString("4/1/9999/%1").arg(idOf("sys")));
    }
}

// ---- feature permissions -----------------------------------------------------

void TestUserManager::permissionTreeAndSave()
{
    QVERIFY(openAs("sys"));
    part<QToolButton>("featurePermissions_tBtn")->click();
    QTreeWidget *tree = part<QTreeWidget>("permission_treeWidget");
    QStringList categories;
    int elements = 0;
    QTreeWidgetItem *histogram = nullptr;
    QTreeWidgetItem *acquire = nullptr;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        categories << tree->topLevelItem(i)->text(0);
        for (int j = 0; j < tree->topLevelItem(i)->childCount(); ++j) {
            QTreeWidgetItem *item = tree->topLevelItem(i)->child(j);
            ++elements;
            // In a new database every feature starts at the lowest role, so a single changed item
            // is easy to find after saving.
            QCOMPARE(item->text(1), QString("Operator"));
            QVERIFY(item->text(0) != "Audit function");
            // Column 0 shows the readable name, while its user data holds the key used in the
            // database. Items are found by the key, as the same text can appear both as a category
            // and as an entry.
            if (item->data(0, Qt::UserRole).toString() == "EnableOptionHistogram")
                histogram = item;
            if (item->data(0, Qt::UserRole).toString() == "EnableOptionAcquisitionModule")
                acquire = item;
        }
    }
    QCOMPARE(categories, (QStringList{"Acquisition module", "Annotate module", "Camera Information", "Folders module",
                                      "Measure module", "Other Settings", "Report module"}));
    QCOMPARE(elements, 40);
    QVERIFY(histogram);
    // The Acquire page has an entry of its own, under its category.
    QVERIFY(acquire);
    QCOMPARE(acquire->text(0), QString("Acquisition module"));
    QCOMPARE(acquire->parent()->text(0), QString("Acquisition module"));
    // Saving goes by the role name shown in column 1, so setting the text is enough to stand for
    // the user's choice.
    histogram->setText(1, "System Administrator");
    QSignalSpy updated(m_window, &UserMangerWidget::permissionsUpdated);
    part<QPushButton>("permissions_pushButton")->click();
    QCOMPARE(updated.count(), 1);
    QCOMPARE(m_shown.last().title, QString("Save Successful"));
    QCOMPARE(scalar("SELECT role FROM ui_permissions WHERE ui_element = 'EnableOptionHistogram'").toInt(), 2);
    // One audit row for the one changed row: who, which element, old and new.
    const QString changed = "sys|permission.update|Administrator changed permission EnableOptionHistogram from "
                            "Operator to System Administrator";
    // Reads the log as it is at the moment of the call, oldest first. It is used after the first
    // save, after a save without changes and after the backup has been loaded.
    auto permissionRows = [] {
        QStringList rows;
        QSqlQuery query = sql("SELECT username || '|' || operation || '|' || details FROM audit_logs "
                              "WHERE operation = 'permission.update' ORDER BY id");
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    };
    QCOMPARE(permissionRows(), QStringList{changed});
    QCOMPARE(scalar("SELECT user_id FROM audit_logs WHERE operation = 'permission.update'").toInt(),
             scalar("SELECT id FROM users WHERE username = 'sys'").toInt());
    // Saved again unchanged: nothing more to record.
    part<QPushButton>("permissions_pushButton")->click();
    QCOMPARE(permissionRows(), QStringList{changed});
    // A backup of the log, loaded in place of it, still holds the row.
    const QString path = m_dir.filePath("rights.dat");
    QFile::remove(path);
    QVERIFY(m_window->backupAllAuditLogs(path));
    sql("DELETE FROM audit_logs");
    // Choice 1 clears the present log before loading and Yes confirms it. The log was emptied just
    // before, so the row found afterwards can only come from the backup file.
    m_choices << 1;
    m_answers << QMessageBox::Yes;
    m_window->loadBackupData(path);
    QCOMPARE(m_shown.last().title, QString("Load Successful"));
    QCOMPARE(permissionRows(), QStringList{changed});
    // The map the host gets next: operators lose the histogram.
    UserService service;
    bool operatorHasIt = false;
    // Asks for role 4. The histogram now needs role 2, so it must not be in the rows returned.
    for (const QVariantMap &row : service.getUiPermissionsByRole(4))
        operatorHasIt = operatorHasIt || row.value("ui_element") == "EnableOptionHistogram";
    QVERIFY(!operatorHasIt);
}

void TestUserManager::permissionSaveIsAllOrNothing()
{
    QVERIFY(openAs("admin"));
    part<QToolButton>("featurePermissions_tBtn")->click();
    QTreeWidget *tree = part<QTreeWidget>("permission_treeWidget");
    // A valid change in the first category, followed by an entry with an unknown key in the last
    // one. If changes were stored one at a time, the first would remain after the failure.
    tree->topLevelItem(0)->child(0)->setText(1, "Super Administrator");
    // A row that no longer exists makes the whole save fail.
    QTreeWidgetItem *last = tree->topLevelItem(tree->topLevelItemCount() - 1);
    last->child(0)->setData(0, Qt::UserRole, "EnableNothingAtAll");
    part<QPushButton>("permissions_pushButton")->click();
    QCOMPARE(m_shown.last().title, QString("Save Failed"));
    QCOMPARE(scalar("SELECT COUNT(*) FROM ui_permissions WHERE role <> 4").toInt(), 0);
    // The log rows are undone together with the changes, so the record does not tell of a change
    // that never took effect.
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE operation = 'permission.update'").toInt(), 0);
    // Refused for a user whose role lost the right meanwhile, and said so.
    m_shown.clear();
    part<QToolButton>("featurePermissions_tBtn")->click();
    // Changed behind the window's back: it still holds the user as role 1, so the refusal has to
    // come from the role stored in the database at the time of saving.
    sql("UPDATE users SET role = 3 WHERE username = 'admin'");
    part<QPushButton>("permissions_pushButton")->click();
    QCOMPARE(m_shown.size(), 1);
    QCOMPARE(m_shown.last().title, QString("Save Failed"));
}

// ---- operation record ------------------------------------------------------

void TestUserManager::recordFiltersAndPaging()
{
    sql("DELETE FROM audit_logs");
    // 240 rows late on 10 March and 10 at the very start of 12 March, so a day boundary and the
    // page size can both be tested.
    addLogRows(240, "alice", "user.login", QDateTime(QDate(2024, 3, 10), QTime(23, 0, 0)));
    addLogRows(10, "bob", "data.backup", QDateTime(QDate(2024, 3, 12), QTime(0, 0, 0)));
    QVERIFY(openAs("mgr"));
    part<QToolButton>("operation_tBtn")->click(); // records the view
    // 240 and 10 rows plus the log-in of mgr make 251. The row for viewing the page is written
    // after the count and appears with the next load.
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(1 / 251)"));
    QCOMPARE(part<QLabel>("operationPage_label")->text(), QString("/ 3"));
    QVERIFY(!part<QPushButton>("operationPrev_pushButton")->isEnabled());
    part<QPushButton>("operationNext_pushButton")->click(); // now with the view row
    part<QPushButton>("operationNext_pushButton")->click();
    // A page holds 100 rows, so page 3 starts at record 201. With 252 rows in all, 52 are left for
    // it, and there is no next page.
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(201 / 252)"));
    QCOMPARE(part<QTableView>("operation_tableView")->model()->rowCount(), 52);
    QVERIFY(!part<QPushButton>("operationNext_pushButton")->isEnabled());
    part<QSpinBox>("operationPage_spinbox")->setValue(1);
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(1 / 252)"));
    part<QToolButton>("operation_tBtn")->click(); // already shown: no second view row
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE operation = 'audit.view'").toInt(), 1);

    // Dates are inclusive whole days; user is a substring; operation exact.
    part<CalendarComboBox>("start_comboBox")->setCurrentText("2024-03-10");
    part<CalendarComboBox>("end_comboBox")->setCurrentText("2024-03-10");
    // Choosing a start date also moves the earliest day the end calendar offers, so the user
    // cannot pick an end before the start.
    QCOMPARE(part<CalendarComboBox>("end_comboBox")->m_minDate, QDate(2024, 3, 10));
    part<QPushButton>("search_pushButton")->click();
    // The last of these rows is at 23:03:59. An end date taken as midnight at the beginning of the
    // day would find none of them.
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(1 / 240)"));
    part<CalendarComboBox>("end_comboBox")->setCurrentText("");
    QCOMPARE(part<CalendarComboBox>("end_comboBox")->m_minDate, QDate(2024, 3, 10)); // bound kept
    // Trimmed to "ob", which is found inside "bob". With the end date empty, the rows of 12 March
    // are within the range again.
    part<QLineEdit>("userName_lineEdit")->setText(" ob ");
    part<QPushButton>("search_pushButton")->click();
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(1 / 10)"));
    QComboBox *operation = part<QComboBox>("operation_comboBox");
    QCOMPARE(operation->count(), 16);
    // No row of bob has this operation. The filters are combined, so the result is empty and the
    // labels show 0 records and 0 pages without an error.
    operation->setCurrentIndex(operation->findData("user.login"));
    part<QPushButton>("search_pushButton")->click();
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(1 / 0)"));
    QCOMPARE(part<QLabel>("operationPage_label")->text(), QString("/ 0"));
    QVERIFY(!part<QPushButton>("operationNext_pushButton")->isEnabled());
    part<QPushButton>("clearSearch_pushButton")->click();
    // Clearing brings back all 252 rows. The searches in between added none, since only opening
    // the page is logged.
    QCOMPARE(part<QLabel>("operationRecordCount_label")->text(), QString("(1 / 252)"));
    QVERIFY(tableColumn("operation_tableView", 2).contains("View Audit"));
}

void TestUserManager::pdfReport()
{
    sql("DELETE FROM audit_logs");
    addLogRows(3, "alice", "user.login", QDateTime(QDate(2024, 3, 10), QTime(8, 0, 0)));
    // About 800 characters in one cell, far more than a line holds. "END" can be found in the
    // report only if the cell wraps and is not cut off.
    sql("UPDATE audit_logs SET details = ? WHERE id = (SELECT MIN(id) FROM audit_logs)",
        {QString("a long details text ").repeated(40) + "END"});
    // Ideographs that share their glyphs with radicals in the CJK fonts.
    sql("UPDATE audit_logs SET details = ? WHERE id = (SELECT MAX(id) FROM audit_logs)",
        {QString::fromUtf8("日文人 長さ")});
    QVERIFY(openAs("mgr"));
    const QString path = m_dir.filePath("report.pdf");
    QFile::remove(path);
    m_paths << path;
    // Yes to the question whether to open the report, which is why the path then appears among the
    // opened files.
    m_answers << QMessageBox::Yes;
    part<QPushButton>("export_pushButton")->click();
    QVERIFY(QFile::exists(path));
    QCOMPARE(m_opened, QStringList{path});
    QCOMPARE(lastOperations(1), QStringList{"audit.exportLog"});
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    QVERIFY(pdf.read(5) == "%PDF-");
    pdf.close();
    QProcess tool;
    // The final "-" sends the text to standard output. The test needs this tool installed and
    // fails with a message of its own if it does not start.
    tool.start("pdftotext", {"-layout", path, "-"});
    QVERIFY2(tool.waitForStarted(), "pdftotext (poppler-utils) did not start");
    QVERIFY(tool.waitForFinished(30000));
    QCOMPARE(tool.exitCode(), 0);
    const QString text = QString::fromUtf8(tool.readAllStandardOutput());
    QVERIFY(text.contains("Audit Log Report"));
    QVERIFY(text.contains("Operation Details"));
    QVERIFY(text.contains("2024-03-10 08:00:02"));
    QVERIFY(text.contains("END")); // the wrapped text is whole
    QVERIFY2(text.contains(QString::fromUtf8("日文人 長さ")), qPrintable(text));

    // The same report again on a disk that fills up (in a child process): a
    // warning with the system's reason, nothing opened, the old file kept.
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // The bytes of the good report, to be compared after each failed attempt to write over it.
    const QByteArray before = pdf.readAll();
    pdf.close();
    for (qint64 limit : fileSizeLimits(before.size())) {
        const QString at = QString("limit %1 of %2 bytes").arg(limit).arg(before.size());
        // The lambda runs in the child, so the queues it fills and the boxes it records do not
        // reach this process. Only the number it returns comes back: 0 for a warning with nothing
        // opened, 1 for a report opened although it was cut short, 2 for no warning.
        const int result = runUnderFileSizeLimit(rlim_t(limit), [&] {
            m_paths = QStringList{path};
            m_answers = {QMessageBox::Yes};
            m_opened.clear();
            m_shown.clear();
            part<QPushButton>("export_pushButton")->click();
            const bool warned = !m_shown.isEmpty() && m_shown.last().icon == QMessageBox::Warning
                && m_shown.last().text.contains("File too large");
            return !m_opened.isEmpty() ? 1 : warned ? 0 : 2;
        });
        QVERIFY2(result == 0, qPrintable(at + QString(": the child ended with %1 (1: opened as written, 2: no warning)")
                                                  .arg(result)));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY2(pdf.readAll() == before, qPrintable(at + ": the old report changed"));
        pdf.close();
        // The pattern and the Hidden flag also catch a half-written temporary file beside the
        // report; none may be left behind.
        QCOMPARE(QDir(m_dir.path()).entryList({"*report*"}, QDir::Files | QDir::Hidden), QStringList{"report.pdf"});
    }

    // No matching row: a message and no dialog.
    m_paths.clear();
    part<QLineEdit>("userName_lineEdit")->setText("nobody");
    // No path is queued, and the message has to be about missing data. A report with only headings
    // must not be written.
    part<QPushButton>("export_pushButton")->click();
    QCOMPARE(m_shown.last().text, QString("No data to export."));
}

void TestUserManager::manualAndPeriodicBackup()
{
    sql("DELETE FROM audit_logs");
    addLogRows(5, "alice", "user.login", QDateTime(QDate(2024, 3, 10), QTime(8, 0, 0)));
    addLogRows(2, "bob", "user.login", QDateTime(QDate(2024, 3, 10), QTime(9, 0, 0)));
    QVERIFY(openAs("sys"));
    const QString manual = m_dir.filePath("manual.dat");
    QFile::remove(manual);
    m_paths << manual;
    // The filter is typed but not searched for. The backup still follows it and takes bob's 2 rows
    // out of the whole log.
    part<QLineEdit>("userName_lineEdit")->setText("bob");
    part<QPushButton>("operationBackup_pushButton")->click();
    QCOMPARE(m_shown.last().text, QString("Successfully backed up 2 audit log records!"));
    QJsonObject document;
    // Read through the same validation that loading uses, so the file is known to be acceptable as
    // a backup and not merely present.
    QVERIFY(AuditBackupFile::readValidated(manual, &document));
    QCOMPARE(document.value("audit_logs").toArray().size(), 2);
    QCOMPARE(lastOperations(1), QStringList{"data.backup"});

    // Periodic: 7 days after the last backup, into a folder made on demand.
    const QString folder = m_dir.filePath("auto/nested");
    QDir(folder).removeRecursively();
    UserService service;
    // Folder and time of the last backup are set directly in the settings, so the due moment is
    // fixed: 1 March 12:00 plus 7 days is 8 March 12:00.
    service.setSystemConfig("system.default.backup_path", folder, "string", "System", "", -1);
    service.setSystemConfig("system.last.backup_time", "2024-03-01 12:00:00", "string", "System", "", -1);
    m_window->findChild<QCheckBox *>("backup_checkBox")->click();
    m_now = QDateTime(QDate(2024, 3, 8), QTime(11, 59, 0));
    m_window->checkPeriodicBackup();
    // One minute early nothing may be written. Either the folder has not been made yet or it is
    // empty; both are accepted.
    QVERIFY(!QDir(folder).exists() || QDir(folder).entryList(QDir::Files).isEmpty());
    m_now = QDateTime(QDate(2024, 3, 8), QTime(12, 0, 0));
    m_window->checkPeriodicBackup();
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"auto_backup_20240308_120000.dat"});
    // A finished backup becomes the starting point for the next one, and its time comes from the
    // same clock as the file name.
    QCOMPARE(scalar("SELECT config_value FROM system_configs WHERE config_key = 'system.last.backup_time'").toString(),
             QString("2024-03-08 12:00:00"));
    // Days 1 and hours 30: due 2 days and 6 hours later.
    part<QSpinBox>("backupDay_spinBox")->setValue(1);
    // Hours above 24 are allowed and are added to the days: 24 + 30 = 54 hours from 8 March 12:00
    // lead to 10 March 18:00. One second before that nothing happens.
    part<QSpinBox>("backupH_spinBox")->setValue(30);
    m_now = QDateTime(QDate(2024, 3, 10), QTime(17, 59, 59));
    m_window->checkPeriodicBackup();
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 1);
    m_now = QDateTime(QDate(2024, 3, 10), QTime(18, 0, 0));
    m_window->checkPeriodicBackup();
    QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 2);
    QCOMPARE(m_shown.size(), 1); // no message from the periodic backups
}

void TestUserManager::loadBackupKeepAndClear()
{
    sql("DELETE FROM audit_logs");
    addLogRows(3, "alice", "user.login", QDateTime(QDate(2024, 3, 10), QTime(8, 0, 0)));
    QVERIFY(openAs("admin"));
    const QString path = m_dir.filePath("whole.dat");
    QFile::remove(path);
    // Holds four rows: the three of alice and the log-in of admin.
    QVERIFY(m_window->backupAllAuditLogs(path));

    // Keep: the rows are then there twice (plus the restore row).
    m_paths << path;
    // Choice 0 keeps the present rows and adds those of the file, so alice's 3 become 6.
    m_choices << 0;
    m_answers << QMessageBox::Yes;
    // Switching to backup data opens the file dialog by itself, which takes the queued path. No
    // further button is needed to start the load.
    part<QRadioButton>("backupData_rBtn")->click();
    QCOMPARE(part<QLineEdit>("backupFilePath_lineEdit")->text(), path);
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE username = 'alice'").toInt(), 6);
    QCOMPARE(lastOperations(1), QStringList{"data.restore"});
    QCOMPARE(m_shown.last().text, QString("Successfully loaded backup audit log data!\nMode: Keep Current Data"));

    // Clear: exactly the backup's rows plus the restore row.
    m_choices << 1;
    m_answers << QMessageBox::Yes;
    m_window->loadBackupData(path);
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), 5); // 3 rows, the log-in, the restore
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE username = 'alice'").toInt(), 3);
    QCOMPARE(lastOperations(1), QStringList{"data.restore"});

    // Cancel, or No: nothing changes.
    m_choices << 2;
    // Choice 2 cancels before any confirmation, so no answer is queued for it. The second attempt
    // gets as far as the confirmation and is declined there.
    m_window->loadBackupData(path);
    m_choices << 1;
    m_answers << QMessageBox::No;
    m_window->loadBackupData(path);
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), 5);

    // A cancelled file choice leaves the switch on backup data.
    part<QRadioButton>("localData_rBtn")->click();
    // No path is queued, so the dialog that opens here counts as cancelled.
    part<QRadioButton>("backupData_rBtn")->click();
    QVERIFY(part<QRadioButton>("backupData_rBtn")->isChecked());
}

void TestUserManager::refusedBackupsLeaveLog_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("title");
    QTest::newRow("tampered") << "tampered" << "Validation Failed";
    QTest::newRow("foreign") << "foreign" << "Validation Failed";
    QTest::newRow("empty file") << "empty" << "Validation Failed";
    // This file passes validation but has nothing to load, which gives a different title from a
    // file that cannot be trusted.
    QTest::newRow("no rows") << "norows" << "Load Failed";
    QTest::newRow("missing") << "missing" << "File Not Found";
}

void TestUserManager::refusedBackupsLeaveLog()
{
    QFETCH(QString, kind);
    QFETCH(QString, title);
    sql("DELETE FROM audit_logs");
    addLogRows(3, "alice", "user.login", QDateTime(QDate(2024, 3, 10), QTime(8, 0, 0)));
    QVERIFY(openAs("admin"));
    const QString path = m_dir.filePath("refused.dat");
    QFile::remove(path);
    UserService service;
    if (kind == "norows") {
        // An empty list still makes a proper backup file, written by the service itself.
        QVERIFY(service.backupAuditLogs(path, {}));
    } else if (kind != "missing") {
        // The other kinds start from a good backup and change one thing in it, so the refusal can
        // only be due to that change.
        QVERIFY(m_window->backupAllAuditLogs(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A backup is compressed JSON. It is unpacked here, altered and packed again, so that it
        // can still be read and has to be caught by the validation.
        QJsonObject doc = QJsonDocument::fromJson(qUncompress(file.readAll())).object();
        file.close();
        if (kind == "tampered")
            doc["audit_logs"] = QJsonArray{QJsonObject{{"user_id", 1}, {"username", "ghost"}, {"operation", "x"}}};
        if (kind == "foreign")
            doc["machine_id"] = "0123456789abcdef";
        // Truncate already leaves a file of zero bytes; for the kind "empty" nothing more is
        // written.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        if (kind != "empty")
            file.write(qCompress(QJsonDocument(doc).toJson(QJsonDocument::Compact)));
        file.close();
    }
    const int before = scalar("SELECT COUNT(*) FROM audit_logs").toInt();
    // The mode that clears the log is chosen on purpose: a load that deleted first and validated
    // afterwards would lose rows here.
    m_choices << 1;
    m_answers << QMessageBox::Yes;
    m_window->loadBackupData(path);
    QCOMPARE(m_shown.last().title, title);
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs").toInt(), before);
    QCOMPARE(scalar("SELECT COUNT(*) FROM audit_logs WHERE username = 'alice'").toInt(), 3);
}

// ---- operation data ----------------------------------------------------------

void TestUserManager::dataPageOpenAndExport()
{
    const QString source = m_dir.filePath("photos");
    QDir(source).removeRecursively();
    QVERIFY(QDir().mkpath(source + "/one") && QDir().mkpath(source + "/two") && QDir().mkpath(source + "/three"));
    // Three files of the same name in different folders force name collisions on export. The
    // others cover a missing suffix, a suffix in capitals and the longer jpeg form.
    const QStringList files{source + "/one/a.png", source + "/two/a.png", source + "/three/a.png",
                            source + "/one/scan", source + "/two/SHOT.JPG", source + "/one/pic.jpeg"};
    for (const QString &f : files) {
        QFile file(f);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each file contains its own path, so copies with the same name can be told apart by
        // content.
        file.write(f.toUtf8());
    }
    QVERIFY(logIn("op"));
    UserService service;
    int i = 0;
    // Users alternate, beginning with opx: files 0, 2 and 4 belong to opx, files 1, 3 and 5 to op.
    // That gives the 3 rows found when filtering for opx. The file without a suffix is logged as
    // png.
    for (const QString &f : files)
        QVERIFY(service.logUserPhoto(i++ % 2 ? "op" : "opx", QFileInfo(f).suffix().isEmpty() ? "png" : QFileInfo(f).suffix(),
                                     QFileInfo(f).fileName(), f, 10));
    // All rows get the same time, so time gives no order among them. From here on rows are looked
    // up by name or path and not by position.
    sql("UPDATE data_access_logs SET timestamp = '2024-03-10 12:00:00'");
    QVERIFY(openAs("mgr"));
    part<QToolButton>("operationData_tBtn")->click();
    QCOMPARE(part<QLabel>("operationDataCount_label")->text(), QString("(1 / 6)"));
    // Column 4 holds the full path. The user does not see it, but the test reads it to find rows.
    QVERIFY(part<QTableView>("operationData_tableView")->isColumnHidden(4));
    QComboBox *format = part<QComboBox>("operationDataFormat_comboBox");
    format->setCurrentIndex(format->findData("JPG"));
    part<QPushButton>("operationDataSearch_pushButton")->click();
    // The format filter is exact: JPG does not bring in the jpeg file.
    QCOMPARE(tableColumn("operationData_tableView", 3), QStringList{"SHOT.JPG"});
    QCOMPARE(tableColumn("operationData_tableView", 2), QStringList{"JPG"});

    // Open: capitals are fine, jpeg is refused.
    select("operationData_tableView", {0});
    part<QPushButton>("operationDataOpen_pushButton")->click();
    QCOMPARE(m_opened, QStringList{source + "/two/SHOT.JPG"});
    QCOMPARE(lastOperations(1), QStringList{"audit.viewData"});
    part<QPushButton>("operationDataClearSearch_pushButton")->click();
    part<QLineEdit>("operationDataUserName_lineEdit")->setText("opx");
    part<QPushButton>("operationDataSearch_pushButton")->click();
    QCOMPARE(part<QLabel>("operationDataCount_label")->text(), QString("(1 / 3)"));
    part<QPushButton>("operationDataClearSearch_pushButton")->click();
    select("operationData_tableView", {tableColumn("operationData_tableView", 3).indexOf("pic.jpeg")});
    part<QPushButton>("operationDataOpen_pushButton")->click();
    QCOMPARE(m_shown.last().text, QString("Unsupported image format: jpeg"));
    // Still the one file opened before: the refused image was not passed to the desktop.
    QCOMPARE(m_opened.size(), 1);

    // Export of several: name collisions numbered, files without suffix too.
    const QString out = m_dir.filePath("out");
    QDir(out).removeRecursively();
    QVERIFY(QDir().mkpath(out));
    // An empty file of this name is already in the target folder, so the exported one has to
    // become "scan(1)". Collisions count against files on disk as well as among those being
    // exported.
    QFile(out + "/scan").open(QIODevice::WriteOnly);
    QList<int> rows;
    // Read once after the filters were cleared. The later selections reuse it, so the table must
    // not be searched or reloaded in between.
    const QStringList paths = tableColumn("operationData_tableView", 4);
    for (const QString &f : {files[0], files[1], files[2], files[3]})
        rows << paths.indexOf(f);
    select("operationData_tableView", rows);
    m_paths << out;
    part<QPushButton>("operationDataExport_pushButton")->click();
    // The number goes before the suffix, as in "a(1).png", or at the end where there is none. Each
    // of the three a.png files is exported and none takes the place of another.
    QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
             (QStringList{"a(1).png", "a(2).png", "a.png", "scan", "scan(1)"}));
    QCOMPARE(m_shown.last().title, QString("Export Successful"));
    QCOMPARE(lastOperations(1), QStringList{"audit.exportData"});

    // A source that vanished is named in the message.
    QFile::remove(files[2]);
    // One source that exists and one that was just removed. A single missing file is enough for
    // the failure title, and the message says which.
    select("operationData_tableView", {paths.indexOf(files[0]), paths.indexOf(files[2])});
    m_paths << out;
    part<QPushButton>("operationDataExport_pushButton")->click();
    QCOMPARE(m_shown.last().title, QString("Export Failed"));
    QVERIFY(m_shown.last().text.contains("a.png"));

    // A single export never replaces a file.
    select("operationData_tableView", {paths.indexOf(files[1])});
    // For a single row the dialog asks for a file name, not a folder, and the queued one already
    // exists. No number is added here: the export fails and the file stays as it was.
    m_paths << out + "/a.png";
    const QByteArray before = [&]() { QFile f(out + "/a.png"); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    part<QPushButton>("operationDataExport_pushButton")->click();
    QCOMPARE(m_shown.last().text,
             QString("Failed to export image. Please check if you have write permission to the target location."));
    QFile kept(out + "/a.png");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before);
}

void TestUserManager::calendarBounds()
{
    CalendarComboBox box;
    QVERIFY(!box.m_minDate.isValid());
    // Without bounds from outside, no day after today can be chosen, while the past is open.
    QCOMPARE(box.m_maxDate, QDate::currentDate());
    QVERIFY(box.lineEdit()->isReadOnly());
    box.m_minDate = QDate(2024, 3, 10);
    box.m_maxDate = QDate(2024, 3, 20);
    box.setCurrentText("2024-03-15");
    // The language is switched just before the popup opens and put back right after, because the
    // calendar takes its locale on opening. The locale check below would otherwise see English.
    TranslationManager::instance()->setLanguage("zh_TW", "lang");
    box.showPopup();
    TestSupport::useEnglish();
    QCalendarWidget *calendar = nullptr;
    // The popup is a top-level widget and not a child of the box, so it is looked up by object
    // name among all of them.
    for (QWidget *w : QApplication::topLevelWidgets())
        calendar = w->objectName() == "customCalendar" ? qobject_cast<QCalendarWidget *>(w) : calendar;
    QVERIFY(calendar);
    QCOMPARE(calendar->minimumDate(), QDate(2024, 3, 10));
    QCOMPARE(calendar->maximumDate(), QDate(2024, 3, 20));
    QCOMPARE(calendar->selectedDate(), QDate(2024, 3, 15));
    QCOMPARE(calendar->locale(), QLocale(QLocale::Chinese, QLocale::Taiwan));
    // The days just outside the bounds, 9 and 21 March, are greyed, while a day inside has no
    // colour of its own.
    QCOMPARE(calendar->dateTextFormat(QDate(2024, 3, 9)).foreground().color(), QColor(153, 153, 153));
    QCOMPARE(calendar->dateTextFormat(QDate(2024, 3, 21)).foreground().color(), QColor(153, 153, 153));
    QVERIFY(!calendar->dateTextFormat(QDate(2024, 3, 15)).hasProperty(QTextFormat::ForegroundBrush));
    QSignalSpy picked(&box, &CalendarComboBox::dateSelected);
    QSignalSpy changed(&box, &QComboBox::currentTextChanged);
    QPointer<QCalendarWidget> guard(calendar);
    // Picking the day already shown leaves the text as it is, so currentTextChanged stays silent.
    // Whoever must react to each pick has to use dateSelected.
    emit calendar->clicked(QDate(2024, 3, 15)); // the day already shown
    QCOMPARE(picked.count(), 1);
    QCOMPARE(changed.count(), 0);
    // The calendar is deleted through the event loop, not at once; the guarded pointer turns null
    // when that has happened.
    QTRY_VERIFY(guard.isNull()); // closed and deleted
}

void TestUserManager::accountDialogByOperatorRole()
{
    AddUserWidget dialog;
    QComboBox *type = dialog.findChild<QComboBox *>("type_comboBox");
    QPushButton *add = dialog.findChild<QPushButton *>("add_pushButton");
    // Users are built from maps here, so this test needs neither a log-in nor the window around
    // the dialog.
    QSharedPointer<User> boss(new User(QVariantMap{{"id", 1}, {"username", "admin"}, {"role", 1}}));
    dialog.setOperator(boss);
    dialog.prepareAddUser();
    // A super administrator may create the three roles below its own, with the highest of them
    // proposed first.
    QCOMPARE(type->count(), 3);
    QCOMPARE(type->currentText(), QString("System Administrator"));
    QSharedPointer<User> manager(new User(QVariantMap{{"id", 4}, {"username", "mgr"}, {"role", 3}}));
    dialog.setOperator(manager);
    dialog.prepareAddUser();
    // No role is offered to an operation manager. With nothing to choose the button is disabled,
    // so the dialog cannot be confirmed.
    QCOMPARE(type->count(), 0);
    QVERIFY(!add->isEnabled());
    // An imported account with a role no item stands for selects none.
    dialog.setOperator(boss);
    dialog.prepareModifyPermissions("odd", 7, 99);
    // Selecting none keeps the dialog from showing, and perhaps saving, a role the account does
    // not have.
    QCOMPARE(type->currentIndex(), -1);
    dialog.prepareResetPassword("odd", 99);
    // isVisibleTo asks whether the field would be shown with the dialog. The dialog is never
    // opened here, so isVisible would be false in any case.
    QVERIFY(dialog.findChild<QLineEdit *>("password_lineEdit")->isVisibleTo(&dialog));
    QCOMPARE(dialog.findChild<QLineEdit *>("password_lineEdit")->echoMode(), QLineEdit::Password);
}

void TestUserManager::tableColumnsShareWidth()
{
    QVERIFY(openAs("admin"));
    QTableView view;
    QStandardItemModel model(1, 4);
    view.setModel(&model);
    // A hidden column gets no share, so the width is divided by 3 and not by 4.
    view.setColumnHidden(1, true);
    view.resize(450, 200);
    const int extent = view.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    m_window->fitTableColumns(&view);
    // The scroll bar and a fixed 50 pixels are taken off first. With a scroll bar of 16 pixels,
    // 384 remain and each column gets 128.
    const int share = (450 - extent - 50) / 3;
    QCOMPARE(view.columnWidth(0), share);
    QCOMPARE(view.columnWidth(2), share);
    QCOMPARE(view.columnWidth(3), share);
    m_window->fitTableColumns(nullptr); // nothing happens

    // A column whose text is longer than its share gets its whole text;
    // the others share what is left.
    model.setItem(0, 2, new QStandardItem(QString(9, QLatin1Char('W'))));
    m_window->fitTableColumns(&view);
    // sizeHintForColumn is protected in QTableView but public in its base class, hence the cast.
    const int need = static_cast<QAbstractItemView &>(view).sizeHintForColumn(2);
    // Guards the example itself, as the width of the text depends on the font: it must exceed one
    // share and still leave more than one share for the other two columns.
    QVERIFY2(need > share && need < 450 - extent - 50 - share, qPrintable(QString("need %1 share %2").arg(need).arg(share)));
    QCOMPARE(view.columnWidth(2), need);
    // With a scroll bar of 16 and a text of 184 pixels, 384 - 184 = 200 remain, which is 100 for
    // each of the other two.
    QCOMPARE(view.columnWidth(0), (450 - extent - 50 - need) / 2);

    // The user list in the running window: every column, the role names
    // in it too, shows its whole text.
    m_window->resize(640, 400);
    m_window->show();
    // The table has its real width only once the window is on screen, so the columns are fitted
    // again after this point.
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_window->refreshUserTable();
    QAbstractItemView *users = part<QTableView>("user_tableView");
    // Makes sure the longest role name is in the table; without it the width check below would
    // prove little.
    QVERIFY(tableColumn("user_tableView", 2).contains(QString("System Administrator")));
    for (int column = 0; column < users->model()->columnCount(); ++column) {
        const QString text = users->model()->headerData(column, Qt::Horizontal).toString();
        const int width = part<QTableView>("user_tableView")->columnWidth(column);
        QVERIFY2(width >= users->sizeHintForColumn(column),
                 qPrintable(QString("column %1 (%2): %3 < %4").arg(column).arg(text).arg(width)
                                .arg(users->sizeHintForColumn(column))));
    }
    m_window->hide();
}

// The test class is declared in this source file and uses Q_OBJECT, so the moc output included
// below it is needed for the slots to be found and the program to link.
TRACEBOOK_TEST_MAIN(TestUserManager)
#include "test_user_manager.moc"
