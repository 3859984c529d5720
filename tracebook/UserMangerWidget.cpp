// UserMangerWidget: window frame with its translated title; the plug-in
// builds one per opening and runs it modally.
#include "UserMangerWidget.h"

#include "foundation/TranslationManager.h"

UserMangerWidget::UserMangerWidget(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    retranslateTexts();
}

void UserMangerWidget::setIconPath(const QString &path)
{
    m_iconPath = path;
}

void UserMangerWidget::setCurrentUser(QSharedPointer<User> user)
{
    m_currentUser = user;
}

void UserMangerWidget::retranslateTexts()
{
    setWindowTitle(TranslationManager::instance()->translate(QStringLiteral("id_user_management")));
}
