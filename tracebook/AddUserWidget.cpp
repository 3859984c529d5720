// AddUserWidget: form, the four modes and their checks. The password field
// uses password echo with an eye button; no password reaches a message.
#include "AddUserWidget.h"

#include "DesktopServices.h"
#include "UserService.h"

#include "foundation/TranslationManager.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolButton>

namespace {

// Builds one dialog that serves four account tasks: adding a user, changing a role, resetting a
// password and extending validity. A caller sets the operator, which fills the role list, then
// calls one prepare method, which stores the mode and target id and shows, hides or locks the
// shared fields. The add button's slot switches on that mode, checks the input and hands the work
// to UserService; the dialog closes only on success. Slots are connected by object name, so widget
// names and slot names must change together. Visible texts are translated by id through this
// helper.
QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QString::fromLatin1(id));
}

struct ValidityChoice
{
    const char *id;
    // Stored as the item's data and passed to the service; "never expire" is simply a count of
    // 9999 days.
    int days;
};

// The order matters: fillValidityChoices falls back to index 1, which is 30 days here.
const ValidityChoice kValidityChoices[] = {
    {"id_7_day", 7}, {"id_30_day", 30}, {"id_60_day", 60}, {"id_90_day", 90}, {"id_never_expire", 9999},
};

struct RoleChoice
{
    const char *id;
    int role;
};

// SuperAdministrator is absent, so this dialog cannot hand out that role.
const RoleChoice kRoleChoices[] = {
    {"id_system_administrator", SystemAdministrator},
    {"id_operation_manager", OperationManager},
    {"id_operator", Operator},
};

const QString kGood = QStringLiteral("QLineEdit { border: 2px solid green; }");
const QString kBad = QStringLiteral("QLineEdit { border: 2px solid red; }");

} // namespace

// The role list stays empty until setOperator or prepareAddUser fills it; the validity list does
// not depend on the operator and is filled here.
AddUserWidget::AddUserWidget(QWidget *parent) : QDialog(parent)
{
    buildForm();
    // Must follow buildForm: it searches the existing children for names matching on_<object
    // name>_<signal>, and widgets created later would stay unconnected.
    QMetaObject::connectSlotsByName(this);
    setWindowTitle(tr_("id_add_user"));
    // Removes the "?" button from the title bar and keeps the other flags.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_nameLabel->setText(tr_("id_name"));
    m_typeLabel->setText(tr_("id_type_label"));
    m_passwordLabel->setText(tr_("id_password"));
    m_validityLabel->setText(tr_("id_password_validity"));
    m_add->setText(tr_("id_camsetting_add"));
    m_cancel->setText(tr_("id_cancel"));
    fillValidityChoices();
    m_password->setToolTip(tr_("id_password_requirements"));
}

AddUserWidget::~AddUserWidget() = default;

// Creates the widgets and layouts with plain English texts, which the constructor then replaces
// with translations. Widgets and layouts belong to their Qt parents, so nothing is deleted by
// hand.
void AddUserWidget::buildForm()
{
    setObjectName(QStringLiteral("AddUserWidget"));
    resize(400, 202);
    auto *outer = new QGridLayout(this);
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("widget"));
    auto *grid = new QGridLayout(fields);
    auto label = [fields](const char *name, const char *text) {
        auto *l = new QLabel(QString::fromLatin1(text), fields);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_nameLabel = label("label", "Name");
    m_typeLabel = label("label_2", "Type");
    m_passwordLabel = label("password_label", "Password");
    m_validityLabel = label("label_4", "Password Validity");
    m_name = new QLineEdit(fields);
    m_name->setObjectName(QStringLiteral("name_lineEdit"));
    m_type = new QComboBox(fields);
    m_type->setObjectName(QStringLiteral("type_comboBox"));
    m_password = new QLineEdit(fields);
    // Part of the slot name on_password_lineEdit_textChanged; renaming it would silently cut off
    // the strength border. The eye, add and cancel buttons are bound the same way.
    m_password->setObjectName(QStringLiteral("password_lineEdit"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordShow = new QToolButton(fields);
    m_passwordShow->setObjectName(QStringLiteral("passwordShow_toolButton"));
    m_passwordShow->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_passwordShow->setIconSize(QSize(24, 24));
    m_passwordShow->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    m_validity = new QComboBox(fields);
    m_validity->setObjectName(QStringLiteral("passwordValidity_comboBox"));
    grid->addWidget(m_nameLabel, 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(m_typeLabel, 1, 0);
    grid->addWidget(m_type, 1, 1);
    grid->addWidget(m_passwordLabel, 2, 0);
    grid->addWidget(m_password, 2, 1);
    grid->addWidget(m_passwordShow, 2, 2);
    grid->addWidget(m_validityLabel, 3, 0);
    grid->addWidget(m_validity, 3, 1);
    outer->addWidget(fields, 0, 0);

    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    outer->addWidget(line, 1, 0);

    auto *buttons = new QWidget(this);
    buttons->setObjectName(QStringLiteral("widget_2"));
    auto *row = new QGridLayout(buttons);
    m_add = new QPushButton(QStringLiteral("Add"), buttons);
    m_add->setObjectName(QStringLiteral("add_pushButton"));
    m_add->setFixedWidth(75);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), buttons);
    m_cancel->setObjectName(QStringLiteral("cancel_pushButton"));
    m_cancel->setMaximumWidth(75);
    // Stretching spacers in the even columns share the spare width and keep the two buttons, in
    // columns 1 and 3, evenly spread.
    for (int column : {0, 2, 4})
        row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, column);
    row->addWidget(m_add, 0, 1);
    row->addWidget(m_cancel, 0, 3);
    outer->addWidget(buttons, 2, 0);
    // Needs m_passwordShow, so it comes after the button has been created.
    updatePasswordIcon();
}

// The file name is appended directly, so the path must bring its own trailing separator: "icons/"
// gives "icons/eyes_hide.svg".
void AddUserWidget::setIconPath(const QString &path)
{
    m_iconPath = path;
    updatePasswordIcon();
}

void AddUserWidget::updatePasswordIcon()
{
    const QString file = m_iconPath + (m_passwordVisible ? QStringLiteral("eyes_show.svg") : QStringLiteral("eyes_hide.svg"));
    m_passwordShow->setIcon(QIcon(file));
    // Keeps the chosen file readable as a property, because a QIcon does not report which file it
    // came from.
    m_passwordShow->setProperty("iconFile", file);
}

// Switches only how the text is displayed; the typed password is unchanged.
void AddUserWidget::on_passwordShow_toolButton_clicked()
{
    m_passwordVisible = !m_passwordVisible;
    m_password->setEchoMode(m_passwordVisible ? QLineEdit::Normal : QLineEdit::Password);
    updatePasswordIcon();
}

// Call this before the permissions and validity modes: they select from the role list without
// refilling it.
void AddUserWidget::setOperator(QSharedPointer<User> user)
{
    m_operator = user;
    fillRoleChoices();
}

// Rebuilds the list of roles the operator may assign. It clears and enables first, so that a
// previous operator's restrictions do not linger; an operator who is neither kind of administrator
// gets an empty list and a disabled add button.
void AddUserWidget::fillRoleChoices()
{
    m_type->clear();
    m_type->setEnabled(true);
    m_add->setEnabled(true);
    const int role = m_operator ? m_operator->role() : 0;
    if (role != SuperAdministrator && role != SystemAdministrator) {
        m_type->setEnabled(false);
        m_add->setEnabled(false);
        return;
    }
    for (const RoleChoice &choice : kRoleChoices) {
        // Lower numbers rank higher, and the comparison is strict: a system administrator is not
        // offered the system administrator role.
        if (choice.role > role)
            m_type->addItem(tr_(choice.id), choice.role);
    }
}

// Refills the list while keeping the user's choice, matched by day count rather than by position.
// If 90 days was selected, findData returns index 3 and it is selected again; on the first call
// there is no data, so index 1 is used.
void AddUserWidget::fillValidityChoices()
{
    const QVariant remembered = m_validity->currentData();
    m_validity->clear();
    for (const ValidityChoice &choice : kValidityChoices)
        m_validity->addItem(tr_(choice.id), choice.days);
    const int index = remembered.isValid() ? m_validity->findData(remembered) : -1;
    m_validity->setCurrentIndex(index >= 0 ? index : 1);
}

// If the role is not in the list, findData returns -1 and the box shows no selection. This happens
// for a target whose role the operator may not assign.
void AddUserWidget::selectRole(int role)
{
    m_type->setCurrentIndex(m_type->findData(role));
}

// Undoes whatever another mode hid, locked or typed in, since the same dialog object can be
// reused. Only the validity choice carries over.
void AddUserWidget::prepareAddUser()
{
    m_mode = AccountDialogMode::AddUser;
    // There is no existing account in this mode; the other prepare methods store a real id.
    m_targetUserId = -1;
    setWindowTitle(tr_("id_add_user"));
    m_add->setText(tr_("id_add"));
    m_name->clear();
    m_name->setEnabled(true);
    m_password->clear();
    m_password->setEnabled(true);
    m_passwordLabel->show();
    m_password->show();
    m_passwordShow->show();
    fillRoleChoices();
    m_validity->setEnabled(true);
    fillValidityChoices();
    m_validityLabel->setText(tr_("id_password_validity"));
}

// The name only shows whose account is edited; the change itself is addressed by userId.
void AddUserWidget::prepareModifyPermissions(const QString &userName, int role, int userId)
{
    m_mode = AccountDialogMode::ModifyPermissions;
    m_targetUserId = userId;
    setWindowTitle(tr_("id_modify_user_permissions"));
    m_add->setText(tr_("id_modify"));
    m_name->setText(userName);
    m_name->setEnabled(false);
    m_passwordLabel->hide();
    m_password->hide();
    m_passwordShow->hide();
    m_password->setEnabled(false);
    // With no matching role the selection stays empty, and the add slot then does nothing until
    // one is picked.
    selectRole(role);
    m_type->setEnabled(true);
    m_validity->setEnabled(false);
    m_validityLabel->setText(tr_("id_password_validity"));
}

void AddUserWidget::prepareResetPassword(const QString &userName, int userId)
{
    m_mode = AccountDialogMode::ResetPassword;
    m_targetUserId = userId;
    setWindowTitle(tr_("id_reset_user_password"));
    m_add->setText(tr_("id_reset"));
    m_name->setText(userName);
    m_name->setEnabled(false);
    // If text was left over, clearing it also resets the coloured border through the textChanged
    // slot.
    m_password->clear();
    m_passwordLabel->show();
    m_password->show();
    m_passwordShow->show();
    // Permissions mode leaves the field disabled, and a disabled widget takes no focus, so this
    // comes before setFocus.
    m_password->setEnabled(true);
    m_password->setFocus(Qt::OtherFocusReason);
    m_type->setEnabled(false);
    m_validity->setEnabled(false);
    m_validityLabel->setText(tr_("id_password_validity"));
}

// Reuses the validity box for the number of days to extend by, hence the different label; the role
// is shown but locked.
void AddUserWidget::prepareExtendValidity(const QString &userName, int role, int userId)
{
    m_mode = AccountDialogMode::ExtendValidity;
    m_targetUserId = userId;
    setWindowTitle(tr_("id_extend_active_days"));
    m_add->setText(tr_("id_ok"));
    m_name->setText(userName);
    m_name->setEnabled(false);
    m_passwordLabel->hide();
    m_password->hide();
    m_passwordShow->hide();
    selectRole(role);
    m_type->setEnabled(false);
    m_validity->setEnabled(true);
    fillValidityChoices();
    m_validityLabel->setText(tr_("id_extend_days"));
}

// Stops at the first problem, so the user sees one message at a time, with the cursor in the field
// to correct where there is one. Empty input is tested before the format so that it gets its own
// message.
bool AddUserWidget::validateNewUser()
{
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Desktop::warning(tr_("id_input_error"), tr_("id_enter_username"));
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Checks the trimmed name, the same form that the add slot passes to createUser.
    if (!UserService::validateUsername(name)) {
        Desktop::warning(tr_("id_input_error"), tr_("id_username_length_error"));
        m_name->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (m_password->text().isEmpty()) {
        Desktop::warning(tr_("id_input_error"), tr_("id_enter_password"));
        m_password->setFocus(Qt::OtherFocusReason);
        return false;
    }
    if (!UserService::isPasswordStrong(m_password->text())) {
        Desktop::warning(tr_("id_password_format_error"), tr_("id_password_requirements"));
        m_password->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // Index -1 means no role is selected, as when the operator may not assign any.
    if (m_type->currentIndex() < 0) {
        Desktop::warning(tr_("id_insufficient_permission"), tr_("id_no_permission_create_users"));
        return false;
    }
    return true;
}

// Without an operator the click has no effect. When the service reports failure, the dialog stays
// open with its input intact, so the user can try again.
void AddUserWidget::on_add_pushButton_clicked()
{
    if (!m_operator)
        return;
    UserService service;
    switch (m_mode) {
    case AccountDialogMode::AddUser: {
        if (!validateNewUser())
            return;
        const QString name = m_name->text().trimmed();
        // The trimmed name is passed twice, as first and last argument. The password goes in
        // exactly as typed, because its spaces may be intended.
        if (service.createUser(name, m_password->text(), m_type->currentData().toInt(), m_operator->id(),
                               m_validity->currentData().toInt(), name)) {
            Desktop::information(tr_("id_success"), tr_("id_user_created_success").arg(name));
            accept();
        } else {
            Desktop::critical(tr_("id_creation_failed"), tr_("id_failed_create_user"));
        }
        return;
    }
    case AccountDialogMode::ModifyPermissions:
        // Checks the operator's rank again here, because prepareModifyPermissions enables the role
        // box without regard to it.
        if (m_type->currentIndex() < 0 || m_operator->role() > SystemAdministrator)
            return;
        if (service.updateUserRole(m_operator->role(), m_targetUserId, m_operator->id(), m_type->currentData().toInt()))
            accept();
        else
            Desktop::critical(tr_("id_update_failed"), tr_("id_failed_update_user_permissions"));
        return;
    case AccountDialogMode::ResetPassword: {
        const QString password = m_password->text();
        // validateNewUser is not used here, as name and role are locked in this mode; only the
        // password rules are repeated.
        if (password.isEmpty()) {
            Desktop::warning(tr_("id_input_error"), tr_("id_enter_new_password"));
            m_password->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (!UserService::isPasswordStrong(password)) {
            Desktop::warning(tr_("id_password_error"), tr_("id_password_requirements"));
            m_password->setFocus(Qt::OtherFocusReason);
            return;
        }
        if (service.resetPassword(m_targetUserId, password, m_operator->id())) {
            Desktop::information(tr_("id_success"), tr_("id_password_reset_success"));
            accept();
        } else {
            Desktop::critical(tr_("id_reset_failed"), tr_("id_failed_reset_password"));
        }
        return;
    }
    case AccountDialogMode::ExtendValidity: {
        // An empty selection counts as 0 days and is turned away by the next check, so the service
        // is asked only for an extension of at least one day.
        const int days = m_validity->currentIndex() < 0 ? 0 : m_validity->currentData().toInt();
        if (days < 1)
            return;
        if (service.extendUserValidity(m_targetUserId, days, m_operator->id()))
            accept();
        else
            Desktop::critical(tr_("id_operation_failed"), tr_("id_failed_extend_active_days"));
        return;
    }
    }
}

void AddUserWidget::on_cancel_pushButton_clicked()
{
    reject();
}

// Runs on each change, including clear() calls from the prepare methods. Empty text removes the
// border, so an untouched field is not marked as wrong; otherwise green or red follows the same
// strength rule that the add slot applies.
void AddUserWidget::on_password_lineEdit_textChanged(const QString &text)
{
    m_password->setStyleSheet(text.isEmpty() ? QString() : UserService::isPasswordStrong(text) ? kGood : kBad);
}
