// UserMangerWidget: construction and wiring, texts, navigation, the role
// rules of the buttons and pages, and the helpers the pages share.
#include "UserMangerWidget.h"

#include "CalendarComboBox.h"
#include "DesktopServices.h"
#include "PeriodicBackup.h"
#include "PermissionComboDelegate.h"
#include "TracebookText.h"
#include "UserMangerWidgetForm.h"
#include "UserService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {
// Shared by the user picture button and the two eye buttons, so they appear as bare icons.
const QString kTransparent = QStringLiteral("QToolButton { border: none; background: transparent; }");
// The form in which the constructor stores the password update time as text.
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");
} // namespace

// The order of the steps matters: the form's widgets must exist before they are wired or given
// texts, the service is created before the settings are read through it, and the user table is set
// up before its selection model is connected. No user is set yet, so the role rules wait for
// setCurrentUser.
UserMangerWidget::UserMangerWidget(QWidget *parent)
    : QDialog(parent), ui(new Ui::UserMangerWidget), m_accountDialog(nullptr), m_periodicBackup(new PeriodicBackup(this))
{
    ui->setupUi(this);
    // Connects slots by their names: on_userInfo_tBtn_clicked is tied to the clicked signal of the
    // child named userInfo_tBtn. Renaming either side drops the connection without a compile
    // error.
    QMetaObject::connectSlotsByName(this);
    retranslateTexts();
    setWindowTitle(tbText("id_user_info"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // Stays hidden until setCurrentUser finds a role that may manage users.
    ui->userManger_tBtn->hide();
    // The navigation buttons show the open page by their checked state, and the exclusive group
    // below keeps one checked at a time.
    for (QAbstractButton *button : ui->buttonGroup->buttons())
        button->setCheckable(true);
    ui->buttonGroup->setExclusive(true);
    ui->user_toolButton->setStyleSheet(kTransparent);

    // Every password field hides its text; an eye button reveals it.
    ui->oldPwd_lineEdit->setEchoMode(QLineEdit::Password);
    ui->newPwd_lineEdit->setEchoMode(QLineEdit::Password);
    ui->confirmPwd_lineEdit->setEchoMode(QLineEdit::Password);
    m_iconPath = QStringLiteral(":/qss/blackIcon/");
    for (QToolButton *eye : {ui->showPwd_toolButton, ui->showNewPwd_toolButton}) {
        eye->setToolButtonStyle(Qt::ToolButtonIconOnly);
        eye->setIconSize(QSize(24, 24));
        eye->setStyleSheet(kTransparent);
    }
    updatePasswordIcons();

    // The page and the checked button are set together, since changing the page does not check its
    // button.
    ui->stackedWidget->setCurrentIndex(0);
    ui->userInfo_tBtn->setChecked(true);
    ui->operationDataArchive_pushButton->hide();

    m_userService = new UserService(this);

    initUserTable();
    initOperationRecordTable();
    initOperationDataTable();
    initOperationTypeComboBox();
    initPhotoFormatComboBox();
    resetPasswordPage();

    ui->newPwd_lineEdit->setToolTip(tbText("id_password_requirements"));
    ui->confirmPwd_lineEdit->setToolTip(tbText("id_please_confirm_new_password"));

    initPermissionTree();
    loadDataManagementSettings();

    // Written only when the stored time is missing or empty, so making the dialog again does not
    // overwrite an earlier time.
    const QVariant lastUpdate = m_userService->getSystemConfig(QStringLiteral("system.last.password_update_time"), QVariant());
    if (!lastUpdate.isValid() || lastUpdate.toString().isEmpty())
        m_userService->setSystemConfig(QStringLiteral("system.last.password_update_time"),
                                       Desktop::now().toString(kTimeFormat), QStringLiteral("string"),
                                       QStringLiteral("System"), QStringLiteral("Last password update time"), -1);

    // The selection model belongs to the view's current model, so this comes after initUserTable.
    // Setting another model on the view later would bring a new selection model without this
    // connection.
    connect(ui->user_tableView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this]() { updateUserActionButtons(); });
    // Typing in the old password field clears the field's own style and the tip beside it, so the
    // mark of an earlier attempt does not stay.
    connect(ui->oldPwd_lineEdit, &QLineEdit::textChanged, this, [this]() {
        ui->oldPwd_lineEdit->setStyleSheet(QString());
        ui->oldPasswordTip_label->clear();
    });

    // Today is set as the upper limit before the pairs are linked, because linking may replace the
    // start picker's limit with the chosen end date.
    const QDate today = QDate::currentDate();
    for (CalendarComboBox *picker : {ui->start_comboBox, ui->end_comboBox, ui->operationDataDateStart_comboBox,
                                     ui->operationDataDateEnd_comboBox})
        picker->m_maxDate = today;
    linkDateRange(ui->start_comboBox, ui->end_comboBox);
    linkDateRange(ui->operationDataDateStart_comboBox, ui->operationDataDateEnd_comboBox);
}

UserMangerWidget::~UserMangerWidget()
{
    // The form object has no QObject parent here and is freed by hand. The service and the
    // periodic backup were created with this dialog as parent and are deleted with it.
    delete ui;
}

// Makes each picker of a pair limit the other. With 2024-03-05 as start and 2024-03-20 as end, the
// end picker's minimum becomes 03-05 and the start picker's maximum 03-20.
void UserMangerWidget::linkDateRange(CalendarComboBox *start, CalendarComboBox *end)
{
    auto apply = [start, end]() {
        // A text that is not a date in this format gives an invalid QDate, and the checks below
        // then leave the other picker's limit as it is.
        const QDate from = QDate::fromString(start->currentText(), QStringLiteral("yyyy-MM-dd"));
        const QDate to = QDate::fromString(end->currentText(), QStringLiteral("yyyy-MM-dd"));
        if (from.isValid())
            end->m_minDate = from;
        if (to.isValid())
            start->m_maxDate = to;
    };
    // Both signals are used so that a text changed without a pick in the calendar also updates the
    // limits. Running apply twice for one change does no harm, as it only assigns the same values
    // again.
    for (CalendarComboBox *picker : {start, end}) {
        connect(picker, &CalendarComboBox::dateSelected, this, apply);
        connect(picker, &QComboBox::currentTextChanged, this, apply);
    }
    // Takes over dates the pickers already show, without waiting for the first change.
    apply();
}

// Sends an audit entry through the service's signal under the current user's id and name. Without
// a current user nothing is sent.
void UserMangerWidget::record(const QString &operation, const QString &details)
{
    if (m_currentUser)
        emit m_userService->auditLogRequested(m_currentUser->id(), m_currentUser->username(), operation, details,
                                              QStringLiteral(""));
}

// Shortens the service call for the pages by filling in the same "System" group and last argument
// that the constructor uses.
void UserMangerWidget::setConfig(const QString &key, const QVariant &value, const QString &type,
                                 const QString &description)
{
    m_userService->setSystemConfig(key, value, type, QStringLiteral("System"), description, -1);
}

// Can run again at any language change and also runs in the constructor, before a user is set.
void UserMangerWidget::retranslateTexts()
{
    // Must come first: the form's own texts would otherwise replace the translated ones set below.
    ui->retranslateUi(this);
    struct Text
    {
        QWidget *widget;
        const char *id;
    };
    const Text texts[] = {
        {ui->userInfo_tBtn, "id_user_information"},
        {ui->password_tBtn, "id_change_password"},
        {ui->userManger_tBtn, "id_user_management"},
        {ui->operation_tBtn, "id_operation_record"},
        {ui->operationData_tBtn, "id_operation_data"},
        {ui->featurePermissions_tBtn, "id_feature_permissions"},
        {ui->label_7, "id_old_password"},
        {ui->label_8, "id_new_password"},
        {ui->label_9, "id_confirm_password"},
        {ui->save_pushButton, "id_save"},
        {ui->updatePassword_checkBox, "id_periodic_password_update"},
        {ui->label, "id_interval_days"},
        {ui->backup_checkBox, "id_periodic_backup"},
        {ui->label_3, "id_interval"},
        {ui->label_4, "id_day"},
        {ui->label_5, "id_h"},
        {ui->label_6, "id_backup_path"},
        {ui->browse_pushButton, "id_browse"},
        {ui->addUser_pushButton, "id_add_user"},
        {ui->resetPwd_pushButton, "id_reset_password"},
        {ui->modifyPermissions_pushButton, "id_modify_permissions"},
        {ui->extendValidity_pushButton, "id_extend_validity"},
        {ui->enableUser_pushButton, "id_enable_disable_user"},
        {ui->delUser_pushButton, "id_delete_user"},
        {ui->exportUser_pushButton, "id_export_user"},
        {ui->importUser_pushButton, "id_import_user"},
        {ui->localData_rBtn, "id_local_data"},
        {ui->backupData_rBtn, "id_backup_data"},
        {ui->operationBrowsw_pushButton, "id_browse"},
        {ui->operationBackup_pushButton, "id_backup"},
        {ui->label_10, "id_date"},
        {ui->label_12, "id_name"},
        {ui->label_13, "id_operation"},
        {ui->search_pushButton, "id_search"},
        {ui->clearSearch_pushButton, "id_clear_search"},
        {ui->operationPrev_pushButton, "id_prev"},
        {ui->operationNext_pushButton, "id_next"},
        {ui->export_pushButton, "id_export"},
        {ui->permissions_pushButton, "id_save"},
        {ui->label_19, "id_date"},
        {ui->label_20, "id_name"},
        {ui->label_21, "id_format"},
        {ui->operationDataSearch_pushButton, "id_search"},
        {ui->operationDataClearSearch_pushButton, "id_clear_search"},
        {ui->operationDataPrev_pushButton, "id_prev"},
        {ui->operationDataNext_pushButton, "id_next"},
        {ui->operationDataOpen_pushButton, "id_open"},
        {ui->operationDataExport_pushButton, "id_export"},
        {ui->operationDataArchive_pushButton, "id_archive"},
    };
    // The list mixes labels, buttons and check boxes, which share no setText in QWidget, so the
    // text goes through the Qt property. For a widget without a "text" property this would only
    // add a dynamic one and show nothing.
    for (const Text &text : texts)
        text.widget->setProperty("text", tbText(text.id));
    ui->dataManager_groupBox->setTitle(tbText("id_data_management"));
    ui->userManager_groupBox->setTitle(tbText("id_user_management"));
    // The user's details are filled in again so that their texts follow the new language. The
    // generic name appears only while no user is set.
    if (m_currentUser)
        fillUserInformation(m_currentUser);
    else
        ui->userName_label->setText(tbText("id_user_name"));
    setWindowTitle(tbText("id_user_info"));
}

// The path must end with a slash, because file names are appended directly: ":/qss/blackIcon/"
// gives ":/qss/blackIcon/user.svg". The account dialog gets the same path to stay in the same
// theme.
void UserMangerWidget::setIconPath(const QString &path)
{
    m_iconPath = path;
    updatePasswordIcons();
    m_accountDialog.setIconPath(path);
}

// Rebuilds the icons from the path and the two visibility flags, so it has to run after either
// changes.
void UserMangerWidget::updatePasswordIcons()
{
    const auto apply = [this](QToolButton *eye, bool visible) {
        const QString file = m_iconPath + (visible ? QStringLiteral("eyes_show.svg") : QStringLiteral("eyes_hide.svg"));
        eye->setIcon(QIcon(file));
        // Keeps the file path readable on the button next to the icon made from it.
        eye->setProperty("iconFile", file);
    };
    apply(ui->showPwd_toolButton, m_passwordVisible);
    apply(ui->showNewPwd_toolButton, m_newPasswordVisible);
    // The user picture of the theme in place of the form's text "UI".
    ui->user_toolButton->setIcon(QIcon(m_iconPath + QStringLiteral("user.svg")));
    ui->user_toolButton->setProperty("iconFile", m_iconPath + QStringLiteral("user.svg"));
}

// Applies the role rules to the whole dialog and may be called again for another user. A null user
// is ignored and the previous one stays.
void UserMangerWidget::setCurrentUser(QSharedPointer<User> user)
{
    if (!user)
        return;
    m_currentUser = user;
    m_accountDialog.setOperator(user);
    ui->userName_label->setText(user->username());
    // Smaller numbers carry more rights. Roles 1 and 2 see user management, permissions and the
    // backup controls; role 3 sees only the operation records and data beyond the personal pages;
    // role 4 sees neither.
    const int r = user->role();
    ui->userManger_tBtn->setVisible(r < 3);
    ui->featurePermissions_tBtn->setVisible(r < 3);
    ui->operation_tBtn->setVisible(r < 4);
    ui->operationData_tBtn->setVisible(r < 4);
    for (QWidget *w : std::initializer_list<QWidget *>{ui->operationBackup_pushButton, ui->operationBrowsw_pushButton,
                                                      ui->backupData_rBtn, ui->backupFilePath_lineEdit})
        w->setVisible(r < 3);
    ui->password_tBtn->setVisible(true);
    ui->operationDataArchive_pushButton->setVisible(false);

    const int shown = ui->stackedWidget->currentIndex();
    // Hiding a button does not leave its page. If page 2 is open and a user of role 3 is set, the
    // dialog returns to page 0, so the new user does not see a page the role has no button for.
    if (((shown == 2 || shown == 4) && r >= 3) || ((shown == 3 || shown == 5) && r >= 4)) {
        ui->stackedWidget->setCurrentIndex(0);
        ui->userInfo_tBtn->setChecked(true);
    }
    if (r <= 2) {
        refreshUserTable();
        ui->user_tableView->clearSelection();
    }
    // Called directly because the role may have changed while the selection did not, in which case
    // no selection signal arrives.
    updateUserActionButtons();
    fillUserInformation(user);
    checkPasswordUpdateReminder();
}

// Adding a user needs only an administrator role (1 or 2); the row buttons also need a selected
// row. It runs after selection changes, a new user and the opening of the user page.
void UserMangerWidget::updateUserActionButtons()
{
    QPushButton *rowButtons[] = {ui->modifyPermissions_pushButton, ui->resetPwd_pushButton, ui->enableUser_pushButton,
                                 ui->delUser_pushButton, ui->extendValidity_pushButton};
    const bool admin = m_currentUser && m_currentUser->role() <= 2;
    // A view without a model has no selection model; that counts as nothing selected.
    const QItemSelectionModel *selection = ui->user_tableView->selectionModel();
    const bool selected = selection && selection->hasSelection();
    ui->addUser_pushButton->setEnabled(admin);
    for (QPushButton *button : rowButtons)
        button->setEnabled(admin && selected);
}

// Fits the visible columns to the view's present width. With no model, no visible column or too
// little width it leaves the column widths alone.
void UserMangerWidget::fitTableColumns(QTableView *view)
{
    if (!view || !view->model())
        return;
    const int n = view->model()->columnCount(QModelIndex());
    if (n <= 0)
        return;
    int visible = 0;
    for (int i = 0; i < n; ++i)
        visible += view->isColumnHidden(i) ? 0 : 1;
    if (visible == 0)
        return;
    if (QHeaderView *header = view->horizontalHeader()) {
        // Interactive mode lets setColumnWidth take effect, which stretched or content-sized
        // sections would ignore. The stretched last section takes up the space left by rounding
        // and by the reserve below.
        header->setSectionResizeMode(QHeaderView::Interactive);
        header->setStretchLastSection(true);
    }
    const int w = view->width();
    if (w <= 0)
        return;
    // Leaves room for a vertical scroll bar and 50 pixels more: a view 800 wide with a 16 pixel
    // scroll bar has 734 to share.
    const int a = w - view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 50;
    if (a <= 0)
        return;
    // Columns share the width, but none is narrower than its header and
    // cells need (a long role name is not cut); the others share the rest.
    QHeaderView *header = view->horizontalHeader();
    QVector<int> need(n, 0);
    for (int i = 0; i < n; ++i) {
        // The cast is needed because QTableView declares sizeHintForColumn protected, while it is
        // public in QAbstractItemView.
        if (!view->isColumnHidden(i))
            need[i] = qMax(static_cast<QAbstractItemView *>(view)->sizeHintForColumn(i), header ? header->sectionSizeHint(i) : 0);
    }
    QVector<bool> fixed(n, false);
    int rest = a;
    int sharing = visible;
    // Each pass fixes the columns that need more than an equal share, then shares out what
    // remains. For 600 pixels and needs of 300, 100 and 120, the share is 200 and the first column
    // is fixed; the next share is 300 / 2 = 150, which suits the others. The widths become 300,
    // 150 and 150.
    for (bool changed = true; changed && sharing > 0;) {
        changed = false;
        const int share = rest / sharing;
        for (int i = 0; i < n; ++i) {
            if (view->isColumnHidden(i) || fixed[i] || need[i] <= share)
                continue;
            fixed[i] = true;
            // May drop below zero when the needs exceed the width. The remaining columns are then
            // fixed at their needs too, and the table grows wider than the view.
            rest -= need[i];
            --sharing;
            changed = true;
        }
    }
    // No column shares when all are fixed, so the division is skipped.
    const int share = sharing > 0 ? qMax(0, rest / sharing) : 0;
    for (int i = 0; i < n; ++i) {
        if (!view->isColumnHidden(i))
            view->setColumnWidth(i, fixed[i] ? need[i] : share);
    }
}

// The page numbers in these slots are the same ones setCurrentUser checks against the role, so a
// change in the page order must be made in both places.
void UserMangerWidget::on_userInfo_tBtn_clicked()
{
    ui->stackedWidget->setCurrentIndex(0);
}

void UserMangerWidget::on_password_tBtn_clicked()
{
    ui->stackedWidget->setCurrentIndex(1);
}

void UserMangerWidget::on_userManger_tBtn_clicked()
{
    ui->stackedWidget->setCurrentIndex(2);
    // Read again at each opening, so the list shows accounts changed since the last visit. The
    // buttons follow afterwards, as a reload can affect the selection.
    refreshUserTable();
    updateUserActionButtons();
}

void UserMangerWidget::on_featurePermissions_tBtn_clicked()
{
    ui->stackedWidget->setCurrentIndex(4);
    // Loads the tree anew at each opening of the page, not just once in the constructor.
    loadPermissionTree();
}
