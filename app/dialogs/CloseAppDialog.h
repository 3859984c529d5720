// CloseAppDialog: the close prompt (minimise to the tray or quit, with a
// remember box) and the owner of the program's tray icon and tray menu.
#pragma once

#include <QDialog>
#include <QSystemTrayIcon>

class QCheckBox;
class QMenu;
class QRadioButton;

enum MenuTriggeredState : int {
    ShowMainInterface = 0,
    QuitApplication = 1,
};

class CloseAppDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CloseAppDialog(QWidget *parent = nullptr);
    ~CloseAppDialog() override;

    bool isRememberChecked() const;
    // Pre-selects "minimise to tray" (true) or "close" (false).
    void setMinimizeSelected(bool minimize);
    // 1 minimise to the tray, 0 close.
    int chosenAction() const;
    // Whether the desktop offers a tray to hide the window into.
    bool isTrayAvailable() const;
    void showTrayMessage(const QString &text);
    void retranslateTexts();
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }

Q_SIGNALS:
    void signalMenuTriggered(MenuTriggeredState state);
    void signalIconActivated(QSystemTrayIcon::ActivationReason reason);

private:
    QRadioButton *m_closeRadio = nullptr;
    QRadioButton *m_minimizeRadio = nullptr;
    QCheckBox *m_rememberBox = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    QAction *m_showAction = nullptr;
    QAction *m_quitAction = nullptr;
};
