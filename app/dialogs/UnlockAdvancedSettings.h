// UnlockAdvancedSettings: the lock of the camera settings panel's advanced
// tab. In unlock mode a right administrator password opens the advanced
// settings (kept across starts when "Stay Unlocked" is checked); in lock
// mode it closes them again. The factory access code typed in unlock mode
// asks for the production-test window instead. Passwords are only ever
// compared with stored hashes (AccessCodes); the prompt shown is the hint
// the administrator chose, never a password.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class PasswordSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class UnlockAdvancedSettings : public QDialog
{
    Q_OBJECT

public:
    explicit UnlockAdvancedSettings(QWidget *parent = nullptr);
    ~UnlockAdvancedSettings() override;

    void setLockMode(bool unlockMode);
    bool unlockMode() const { return m_unlockMode; }
    bool isUnlocked() const { return m_unlocked; }
    bool stayUnlocked() const { return m_stayUnlocked; }
    QString prompt() const { return m_prompt; }

Q_SIGNALS:
    void showProduceTestDialog();

public Q_SLOTS:
    void onUpdatePasswordAndPrompt(const QString &password, const QString &prompt);

private Q_SLOTS:
    void on_ok_btn_clicked();
    void on_password_lineEdit_returnPressed();
    void on_settings_btn_clicked();
    void on_cancel_btn_clicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void unlock(const QString &typed);
    void lock(const QString &typed);
    void refreshPrompt();

    QLineEdit *m_password = nullptr;
    QLabel *m_promptLabel = nullptr;
    QCheckBox *m_stayUnlockedBox = nullptr;
    QPushButton *m_settings = nullptr;
    bool m_unlocked = false;
    bool m_stayUnlocked = false;
    bool m_unlockMode = true;
    QString m_prompt;
    std::unique_ptr<PasswordSettings> m_passwordSettings;
};
