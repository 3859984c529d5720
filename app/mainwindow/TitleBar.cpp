// The title bar: layout, application and user menus, language list, help.
#include "mainwindow/TitleBar.h"

#include "dialogs/AboutDialog.h"
#include "dialogs/DiagnosisDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "mainwindow/CloseButton.h"
#include "mainwindow/MaximizeButton.h"
#include "foundation/SvgIcon.h"
#include "mainwindow/MinimizeButton.h"
#include "mainwindow/SetButton.h"

#include <QActionGroup>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

namespace {
// Builds the window's caption row and its menus, and turns clicks into settings changes, dialogs
// or signals for the window. The constructor runs buildMenu first, which reads the stored
// language, installs Qt's own translation for it and fills the menus. A language or style choice
// is written to SettingIni and then announced by a signal. The user area depends on two flags that
// are set separately, and the login state decides what its button asks for and whether the style
// can be changed. The program folder and the document opener are function statics, shared by all
// title bars.
QString &programFolderOverride()
{
    static QString folder;
    return folder;
}

// Returns a reference to the one stored opener, so setDocumentOpener replaces it for later help
// requests. Until then files open in the desktop's default application.
TitleBar::DocumentOpener &documentOpener()
{
    static TitleBar::DocumentOpener opener = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    return opener;
}

const char UserButtonStyle[] =
    "QToolButton {    background-color: transparent;    border: none;    padding: 4px;    outline: none;}"
    "QToolButton:hover {    background-color: rgba(0, 100, 182, 180);}"
    "QToolButton:pressed {    background-color: rgba(0, 80, 162, 180);}"
    "QToolButton:focus {    background-color: transparent;    outline: none;}"
    "QToolButton::menu-button {    background-color: transparent;    border: none;    width: 16px;    outline: none;}"
    "QToolButton::menu-button:hover {    background-color: rgba(0, 100, 182, 180);}"
    "QToolButton::menu-button:pressed {    background-color: rgba(0, 80, 162, 180);}"
    "QToolButton::menu-button:focus {    background-color: transparent;    outline: none;}";
} // namespace

TitleBar::TitleBar(QWidget *parent)
    : QWidget(parent)
{
    m_iconLabel = new QLabel(this);
    m_iconLabel->setFixedSize(20, 20);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setStyleSheet(QStringLiteral("QLabel{padding: 0 4px}"));
    m_languageCode = QStringLiteral("en");

    buildMenu();

    m_maximizeButton = new MaximizeButton(this);
    m_maximizeButton->setObjectName(QStringLiteral("titleMaximize_btn"));
    m_minimizeButton = new MinimizeButton(this);
    m_minimizeButton->setObjectName(QStringLiteral("titleMinimize_btn"));
    m_setButton = new SetButton(ThemeIconPath + QStringLiteral("set_black.svg"), this);
    m_setButton->setObjectName(QStringLiteral("titleSet_btn"));
    m_closeButton = new CloseButton(ThemeIconPath + QStringLiteral("close.svg"), this);
    m_closeButton->setObjectName(QStringLiteral("titleClose_btn"));
    m_userButton = new QToolButton(this);
    m_userButton->setObjectName(QStringLiteral("titleUser_btn"));
    m_userButton->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("user.svg")));
    m_userButton->setIconSize(QSize(40, 40));
    // In this mode the button has two parts: the icon emits clicked, which leads to
    // onUserButtonClicked, and the arrow opens the menu without that signal.
    m_userButton->setPopupMode(QToolButton::MenuButtonPopup);
    m_userButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_userMenu = new QMenu(this);
    m_userMenu->addAction(translated("id_switch_user"))->setData(QStringLiteral("switch_user"));
    m_userMenu->addSeparator();
    m_userMenu->addAction(translated("id_logout"))->setData(QStringLiteral("logout"));
    m_userButton->setMenu(m_userMenu);
    m_userLabel = new QLabel(translated("id_not_logged_in"), this);
    m_userLabel->setObjectName(QStringLiteral("titleUser_lab"));
    m_userButton->setStyleSheet(QLatin1String(UserButtonStyle));

    resize(200, 32);
    setFixedHeight(32);
    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(m_userLabel), static_cast<QWidget *>(m_userButton),
                       static_cast<QWidget *>(m_setButton), static_cast<QWidget *>(m_minimizeButton),
                       static_cast<QWidget *>(m_maximizeButton), static_cast<QWidget *>(m_closeButton)})
        layout->addWidget(w, 0, Qt::AlignRight);
    // Each insert at 0 pushes the earlier ones to the right, so these three lines read backwards.
    // From the left the row becomes 10 px of space, icon, title, the stretch, then the user label
    // and the buttons, with close last.
    layout->insertWidget(0, m_titleLabel, 0, Qt::AlignLeft);
    layout->insertWidget(0, m_iconLabel, 0, Qt::AlignLeft);
    layout->insertSpacing(0, 10);

    const QColor text(ThemeTextColor.isEmpty() ? QStringLiteral("#000000") : ThemeTextColor);
    // This replaces the red that SetButton's constructor has set, so the menu button gets the same
    // blue as minimize and maximize. The close button is not in the list and keeps its own
    // colours.
    for (TitleBarButton *b : {static_cast<TitleBarButton *>(m_setButton), static_cast<TitleBarButton *>(m_minimizeButton),
                              static_cast<TitleBarButton *>(m_maximizeButton)}) {
        b->setHoverForeground(text);
        b->setPressedForeground(text);
        b->setHoverBackground(QColor(0, 100, 182));
        b->setPressedBackground(QColor(0, 80, 162));
    }

    connect(m_userButton, &QToolButton::clicked, this, &TitleBar::onUserButtonClicked);
    connect(m_userMenu, &QMenu::triggered, this, &TitleBar::onUserMenuTriggered);
    connect(m_setButton, &QAbstractButton::clicked, this, &TitleBar::showSetmenu);
    connect(m_maximizeButton, &QAbstractButton::clicked, this, &TitleBar::toggleMaxState);
    connect(m_closeButton, &QAbstractButton::clicked, this, &TitleBar::signalCloseWindow);
    // window() returns the bar itself when it has no parent, and then there is nothing to follow.
    // The window is looked up once, so the bar has to be created inside its final window for the
    // minimize button, icon and title to work.
    if (QWidget *w = window(); w && w != this) {
        connect(m_minimizeButton, &QAbstractButton::clicked, w, &QWidget::showMinimized);
        connect(w, &QWidget::windowIconChanged, this, &TitleBar::setIcon);
        connect(w, &QWidget::windowTitleChanged, this, &TitleBar::setTitle);
    }

    // The user area stays hidden until applyUserAreaVisibility finds both of its flags set.
    m_userLabel->hide();
    m_userButton->hide();
}

TitleBar::~TitleBar()
{
    // The application's list only points to the translator, which is a member of this object, so
    // it is taken off the list before the member is destroyed.
    if (m_translatorInstalled)
        QCoreApplication::removeTranslator(&m_qtTranslator);
}

QString TitleBar::programFolder()
{
    // An empty override means none is set, so setProgramFolder with an empty string goes back to
    // the application's folder.
    const QString &folder = programFolderOverride();
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void TitleBar::setProgramFolder(const QString &folder) { programFolderOverride() = folder; }

void TitleBar::setDocumentOpener(DocumentOpener opener) { documentOpener() = std::move(opener); }

QStringList TitleBar::findLanguageCodes(const QString &folder)
{
    QStringList codes;
    const QStringList files = QDir(folder).entryList({QStringLiteral("lang_*.xml")}, QDir::Files, QDir::Unsorted);
    for (const QString &file : files) {
        // The code is what stands between "lang_" and the first dot: lang_zh_CN.xml gives zh_CN.
        // lang_en.xml and lang_en.old.xml both give en, which is why duplicates are dropped below.
        const QString base = file.section(QLatin1Char('.'), 0, 0);
        // QDir matches name filters without regard to case, so a file such as LANG_de.xml gets
        // this far and is dropped here.
        if (!base.startsWith(QLatin1String("lang_")))
            continue;
        const QString code = base.mid(5);
        if (code.isEmpty() || codes.contains(code))
            continue;
        codes.append(code);
    }
    // The folder was listed unsorted, so this gives the menu a fixed order, by code and not by
    // display name.
    std::sort(codes.begin(), codes.end());
    return codes;
}

QString TitleBar::languageDisplayName(const QString &code)
{
    // A code without a known name is shown as the code itself.
    return TranslationManager::instance()->languageNames().value(code, code);
}

void TitleBar::buildMenu()
{
    m_menu = new QMenu(this);
    m_languageMenu = new QMenu(translated("id_language"), m_menu);
    m_menu->addMenu(m_languageMenu);

    const QStringList codes = findLanguageCodes(programFolder() + QStringLiteral("/lang"));
    QVariant language;
    // The setting holds the language as an index, not as a code. A variant left invalid reads as
    // index 0.
    SettingIni::instance()->getDrawProperty(DrawProperty::Language, language);
    m_languageCode = languageCodeFromIndex(language.toInt());

    m_languageMenu->clear();
    auto *languageGroup = new QActionGroup(m_languageMenu);
    languageGroup->setExclusive(true);
    for (const QString &code : codes) {
        QAction *action = m_languageMenu->addAction(languageDisplayName(code));
        action->setCheckable(true);
        action->setProperty("lang_code", code);
        // When no language file matches the stored code, no entry is checked.
        action->setChecked(code.compare(m_languageCode, Qt::CaseInsensitive) == 0);
        languageGroup->addAction(action);
    }
    installQtTranslator(m_languageCode);
    // triggered comes from a user's choice and not from setChecked, so marking the current
    // language does not ask for a restart. The style menu below relies on the same.
    connect(m_languageMenu, &QMenu::triggered, this, &TitleBar::slotChangeLanguage);

    m_uiStyleMenu = new QMenu(translated("id_interface_configuration"), m_menu);
    // This has to stay the second entry of m_menu, because onRecvCameraAllInfo reaches it by index
    // 1.
    m_menu->addMenu(m_uiStyleMenu);
    auto *styleGroup = new QActionGroup(this);
    styleGroup->setExclusive(true);
    m_simpleAction = new QAction(translated("id_simple"), styleGroup);
    m_professionalAction = new QAction(translated("id_professional"), styleGroup);
    m_customAction = new QAction(translated("id_custom"), styleGroup);
    int data = 0;
    for (QAction *action : {m_simpleAction, m_professionalAction, m_customAction}) {
        // The entries get 0, 1 and 2 in this order. slotChangeUIStyle casts the number to UIStyle
        // and updateUIStyleMenuState compares it with the stored style, so the list must follow
        // the order of that enum's values.
        action->setData(data++);
        action->setCheckable(true);
        m_uiStyleMenu->addAction(action);
    }
    updateUIStyleMenuState();
    connect(m_uiStyleMenu, &QMenu::triggered, this, &TitleBar::slotChangeUIStyle);

    QAction *preferences = m_menu->addAction(translated("id_preferences"));
    connect(preferences, &QAction::triggered, this, &TitleBar::showBasicSettings);

    QMenu *help = new QMenu(translated("id_help"), m_menu);
    connect(help->addAction(translated("id_help_document")), &QAction::triggered, this, &TitleBar::onHelpActionTriggered);
    connect(help->addAction(translated("id_diagnosis")), &QAction::triggered, this, &TitleBar::onDiagnosisActionTriggered);
    m_menu->addMenu(help);

    connect(m_menu->addAction(translated("id_about")), &QAction::triggered, this, &TitleBar::showAboutDialog);
}

void TitleBar::installQtTranslator(const QString &code)
{
    // The old translator is taken out first, so each early return below leaves none installed and
    // the flag false.
    QCoreApplication::removeTranslator(&m_qtTranslator);
    m_translatorInstalled = false;
    // Qt's built-in texts are English already and need no file.
    if (code.compare(QLatin1String("en"), Qt::CaseInsensitive) == 0)
        return;
    // A file in the program's translations folder wins over the built-in resource. For zh_CN the
    // first try is qtbase_zh_CN in that folder, and the resource is read only if that fails.
    if (!m_qtTranslator.load(QStringLiteral("qtbase_") + code, programFolder() + QStringLiteral("/translations"))
        && !m_qtTranslator.load(QStringLiteral(":/Language/qtbase_%1.qm").arg(code)))
        return;
    m_translatorInstalled = QCoreApplication::installTranslator(&m_qtTranslator);
}

QList<QAction *> TitleBar::uiStyleActions() const
{
    return {m_simpleAction, m_professionalAction, m_customAction};
}

void TitleBar::setTitle(const QString &title)
{
    m_titleLabel->setText(title);
    m_titleLabel->adjustSize();
}

void TitleBar::setIcon(const QIcon &icon)
{
    m_iconLabel->setPixmap(icon.pixmap(20, 20, QIcon::Normal, QIcon::Off));
}

void TitleBar::onRecvCameraAllInfo(CameraInfo)
{
    const QList<QAction *> actions = m_menu->actions();
    if (actions.size() > 1)
        actions.at(1)->setVisible(true);
}

void TitleBar::onWindowMaximizedStateChange(QWidget *window, bool max)
{
    // The notice names its window, and one about another window must not change this bar's button.
    if (window == this->window())
        m_maximizeButton->setMaximized(max);
}

void TitleBar::updateUIStyleMenuState()
{
    const int style = int(SettingIni::instance()->getUIStyle());
    for (QAction *action : uiStyleActions())
        if (action->data().toInt() == style)
            action->setChecked(true);
}

void TitleBar::setLoginStatus(bool isLoggedIn)
{
    // The style is locked while a user is logged in. slotChangeUIStyle tests m_loggedIn as well,
    // so the lock does not rest on the disabled entries alone.
    for (QAction *action : uiStyleActions())
        action->setEnabled(!isLoggedIn);
    m_userLabel->setText(translated(isLoggedIn ? "id_logged_in" : "id_not_logged_in"));
    m_loggedIn = isLoggedIn;
}

void TitleBar::applyUserAreaVisibility()
{
    // Either setter may be called first, since each stores its flag and comes here to combine
    // both.
    const bool visible = m_auditPluginLoaded && m_auditButtonVisible;
    m_userLabel->setVisible(visible);
    m_userButton->setVisible(visible);
}

void TitleBar::setAuditPluginLoaded(bool isLoaded)
{
    m_auditPluginLoaded = isLoaded;
    applyUserAreaVisibility();
}

void TitleBar::setAuditButtonVisible(bool visible)
{
    m_auditButtonVisible = visible;
    applyUserAreaVisibility();
}

void TitleBar::showSetmenu()
{
    // At the cursor, but kept on the screen: the button sits at the window's
    // right edge, where a menu moved to the cursor ran off the screen with
    // its submenus.
    m_menu->popup(QCursor::pos());
}

void TitleBar::slotChangeLanguage(QAction *act)
{
    if (!act)
        return;
    const QString code = act->property("lang_code").toString().trimmed();
    if (code.isEmpty())
        return;
    // The menu texts were translated when the bar was built and are not renewed here, so the
    // choice is stored and a restart is asked for. m_languageCode keeps the language in use, and
    // the help document follows that one until then.
    SettingIni::instance()->setDrawProperty(DrawProperty::Language, languageIndexFromCode(code, 0));
    Q_EMIT needRestartToTakeEffect();
}

void TitleBar::onHelpActionTriggered()
{
    // Both Chinese variants share one document, and every other language gets the English one.
    const bool chinese = m_languageCode == QLatin1String("zh_CN") || m_languageCode == QLatin1String("zh_TW");
    const QString path = programFolder() + (chinese ? QStringLiteral("/help/zh.pdf") : QStringLiteral("/help/en.pdf"));
    const QFileInfo info(path);
    if (info.exists() && info.isFile()) {
        documentOpener()(QUrl::fromLocalFile(path));
        return;
    }
    QMessageBox::warning(nullptr, translated("id_warning"), translated("id_help_not_found"), QMessageBox::Ok);
}

void TitleBar::onDiagnosisActionTriggered()
{
    DiagnosisDialog dialog(this);
    dialog.exec();
}

void TitleBar::showAboutDialog()
{
    AboutDialog dialog(this);
    dialog.exec();
}

void TitleBar::onUserButtonClicked()
{
    // The icon opens the settings of a logged-in user and otherwise the login.
    Q_EMIT auditActionTriggered(m_loggedIn ? QStringLiteral("showUserSettings") : QStringLiteral("showLogin"));
}

void TitleBar::onUserMenuTriggered(QAction *action)
{
    // A null action gives an empty string, which matches neither entry.
    const QString data = action ? action->data().toString() : QString();
    if (data == QLatin1String("switch_user")) {
        Q_EMIT auditActionTriggered(QStringLiteral("showLogin"));
    } else if (data == QLatin1String("logout")) {
        // Logging out is requested only after a Yes, while switching the user goes straight to the
        // login.
        if (QMessageBox::question(this, translated("id_confirm_logout"), translated("id_confirm_logout_message"),
                                  QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes)
            Q_EMIT auditActionTriggered(QStringLiteral("logout"));
    }
}

void TitleBar::slotChangeUIStyle(QAction *act)
{
    if (!act || m_loggedIn)
        return;
    SettingIni::instance()->changeUIStyle(UIStyle(act->data().toInt()));
    Q_EMIT signalPageEditSettingsChanged();
}

#include "moc_TitleBar.cpp"
