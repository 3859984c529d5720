// CloseAppDialog: the close prompt (quit or keep running in the tray, with
// a box that remembers the answer) and the owner of the program's tray icon
// and tray menu. The main window holds one for its whole life.
#pragma once

#include <QDialog>
#include <QSystemTrayIcon>

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;

enum MenuTriggeredState : int {
    ShowMainInterface = 0,
    QuitApplication = 1,
};

class CloseAppDialog : public QDialog
{
    Q_OBJECT

public:
    // When the tray icon appears: with the prompt, or when showTrayIcon()
    // is called (the main window's, once the window is on the screen:
    // finding the icon's picture reads image files and the icon theme).
    enum TrayIconTiming { TrayIconNow, TrayIconLater };

    explicit CloseAppDialog(QWidget *parent = nullptr, TrayIconTiming timing = TrayIconNow);
    ~CloseAppDialog() override;

    bool isRememberChoiceChecked() const;
    // Pre-selects the stored answer ("MinimizeTray").
    void selectStoredChoice();
    bool isMinimizeToTraySelected() const;
    // Whether the desktop offers a tray to hide the window into.
    bool isTrayAvailable() const;
    void showTrayMessage(const QString &message);
    // Gives the tray icon its picture and shows it; once.
    void showTrayIcon();
    void retranslateTexts();
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    QMenu *trayMenu() const { return m_trayMenu; }

Q_SIGNALS:
    void signalMenuTriggered(MenuTriggeredState state);
    void signalIconActivated(QSystemTrayIcon::ActivationReason reason);

public Q_SLOTS:
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked();
    void onIconActivated(QSystemTrayIcon::ActivationReason reason);
    void onMenuTriggered(QAction *act);

private:
    void initTrayIcon();

    QLabel *m_message = nullptr;
    QGroupBox *m_choices = nullptr;
    QRadioButton *m_closeApp = nullptr;
    QRadioButton *m_minimizeTray = nullptr;
    QButtonGroup *m_buttonGroup = nullptr;
    QCheckBox *m_remember = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    QMenu *m_trayMenu = nullptr;
    bool m_trayIconShown = false;
};
