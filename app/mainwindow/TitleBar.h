// TitleBar: the frameless main window's title bar: icon and title, the
// audit plug-in's user area, the application menu (language, interface
// configuration, preferences, help, diagnosis, about) and the minimise,
// maximise and close buttons. It reports requests by signals; dragging and
// double clicks on its empty parts reach the window's frameless helper.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QUrl>
#include <QWidget>

#include <functional>

#include "camera/CameraInfo.h"

class CloseButton;
class MaximizeButton;
class MinimizeButton;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class SetButton;

class TitleBar : public QWidget
{
    Q_OBJECT

public:
    explicit TitleBar(QWidget *parent = nullptr);
    ~TitleBar() override;

    // The language codes of the "lang_*.xml" files of folder, sorted.
    static QStringList findLanguageCodes(const QString &folder);
    // The native name of a language code, or the code itself.
    static QString languageDisplayName(const QString &code);
    // The folder that holds "lang" and "help"; the program's folder unless
    // set (tests point it elsewhere).
    static QString programFolder();
    static void setProgramFolder(const QString &folder);
    // Opens a help document; the desktop's default handler unless replaced.
    using DocumentOpener = std::function<bool(const QUrl &)>;
    static void setDocumentOpener(DocumentOpener opener);

    QString currentLanguageCode() const { return m_languageCode; }
    QMenu *applicationMenu() const { return m_menu; }
    QMenu *languageMenu() const { return m_languageMenu; }
    QMenu *userMenu() const { return m_userMenu; }
    QList<QAction *> uiStyleActions() const;
    MaximizeButton *maximizeButton() const { return m_maximizeButton; }
    QToolButton *userButton() const { return m_userButton; }
    QLabel *userLabel() const { return m_userLabel; }
    bool isLoggedIn() const { return m_loggedIn; }

Q_SIGNALS:
    void signalCloseWindow();
    void showBasicSettings();
    void toggleMaxState();
    void signalPageEditSettingsChanged();
    void auditActionTriggered(QString action);
    void needRestartToTakeEffect();
    void hideBasicPageEdit();

public Q_SLOTS:
    void setTitle(const QString &title);
    void setIcon(const QIcon &icon);
    void onRecvCameraAllInfo(CameraInfo info);
    void onWindowMaximizedStateChange(QWidget *window, bool max);
    void updateUIStyleMenuState();
    void setLoginStatus(bool isLoggedIn);
    void setAuditPluginLoaded(bool isLoaded);
    void setAuditButtonVisible(bool visible);

private Q_SLOTS:
    void showSetmenu();
    void slotChangeLanguage(QAction *act);
    void onHelpActionTriggered();
    void onDiagnosisActionTriggered();
    void onUserButtonClicked();
    void onUserMenuTriggered(QAction *action);
    void slotChangeUIStyle(QAction *act);
    void showAboutDialog();

private:
    void buildMenu();
    void installQtTranslator(const QString &code);
    void applyUserAreaVisibility();

    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QTranslator m_qtTranslator;
    bool m_translatorInstalled = false;
    QString m_languageCode;
    bool m_loggedIn = false;
    bool m_auditPluginLoaded = false;
    bool m_auditButtonVisible = true;
    QMenu *m_menu = nullptr;
    QMenu *m_languageMenu = nullptr;
    QMenu *m_uiStyleMenu = nullptr;
    QAction *m_simpleAction = nullptr;
    QAction *m_professionalAction = nullptr;
    QAction *m_customAction = nullptr;
    MaximizeButton *m_maximizeButton = nullptr;
    MinimizeButton *m_minimizeButton = nullptr;
    SetButton *m_setButton = nullptr;
    CloseButton *m_closeButton = nullptr;
    QToolButton *m_userButton = nullptr;
    QMenu *m_userMenu = nullptr;
    QLabel *m_userLabel = nullptr;
};
