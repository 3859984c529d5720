// The user-manager window of the logged-in user. This is its frame: the
// interface the plug-in drives (icon folder, current user, texts and the
// log-out request); its pages are added on top of it.
#pragma once

#include <QDialog>
#include <QSharedPointer>
#include <QString>

#include "User.h"

class UserMangerWidget : public QDialog
{
    Q_OBJECT
public:
    explicit UserMangerWidget(QWidget *parent = nullptr);

    void setIconPath(const QString &path);
    QString iconPath() const { return m_iconPath; }
    void setCurrentUser(QSharedPointer<User> user);
    QSharedPointer<User> currentUser() const { return m_currentUser; }
    void retranslateTexts();

signals:
    // The user must log in again (for instance after changing the password).
    void logoutRequested();

private:
    QSharedPointer<User> m_currentUser;
    QString m_iconPath = QStringLiteral(":/qss/blackIcon/");
};
