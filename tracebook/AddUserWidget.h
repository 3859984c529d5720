// The account dialog of the user-management page: add an account, change
// its role, reset its password or extend its validity. Checks the input of
// its mode and carries the change out through a short-lived user service;
// closes with 1 only when the service reports success.
#pragma once

#include <QDialog>
#include <QSharedPointer>

#include "User.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

enum class AccountDialogMode { AddUser = 0, ModifyPermissions = 1, ResetPassword = 2, ExtendValidity = 3 };

class AddUserWidget : public QDialog
{
    Q_OBJECT
public:
    explicit AddUserWidget(QWidget *parent = nullptr);
    ~AddUserWidget() override;

    void setOperator(QSharedPointer<User> user);
    void prepareAddUser();
    void prepareModifyPermissions(const QString &userName, int role, int userId);
    void prepareResetPassword(const QString &userName, int userId);
    void prepareExtendValidity(const QString &userName, int role, int userId);
    void setIconPath(const QString &path);

    AccountDialogMode mode() const { return m_mode; }

private slots:
    void on_add_pushButton_clicked();
    void on_cancel_pushButton_clicked();
    void on_password_lineEdit_textChanged(const QString &text);
    void on_passwordShow_toolButton_clicked();

private:
    void buildForm();
    void fillRoleChoices();
    void fillValidityChoices();
    void selectRole(int role);
    bool validateNewUser();
    void updatePasswordIcon();

    QLineEdit *m_name = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_password = nullptr;
    QToolButton *m_passwordShow = nullptr;
    QLabel *m_validityLabel = nullptr;
    QComboBox *m_validity = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_cancel = nullptr;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_typeLabel = nullptr;

    QSharedPointer<User> m_operator;
    AccountDialogMode m_mode = AccountDialogMode::AddUser;
    int m_targetUserId = -1;
    bool m_passwordVisible = false;
    QString m_iconPath = QStringLiteral(":/qss/blackIcon/");
};
