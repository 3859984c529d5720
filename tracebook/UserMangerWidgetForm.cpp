// Builds the user-manager window's widgets, layouts and design texts; the
// window translates the texts afterwards and connects its slots by name.
#include "UserMangerWidgetForm.h"

#include "CalendarComboBox.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds the whole user-manager dialog in one pass: setupUi creates a navigation column and a
// stack of pages, then calls retranslateUi to fill in the starting texts. The small helpers above
// it create a named widget, a stack page, a spacer or a page-number box, so setupUi is mostly
// creation followed by placement in a layout. Widgets needed later are stored in the struct's
// pointers; containers and layouts stay local and live on through their Qt parents. The order of
// page calls fixes the page indexes, and the texts must come last because they go through pointers
// set along the way.
template <typename T>
T *make(QWidget *parent, const char *name)
{
    T *widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The stack numbers its pages in the order they are added, so the order of the calls to this
// helper in setupUi decides each page's index. The first page added also becomes the current one.
QWidget *page(QStackedWidget *stack, const char *name)
{
    QWidget *widget = make<QWidget>(stack, name);
    stack->addWidget(widget);
    return widget;
}

// Returned without an owner; the layout that receives it through addItem takes it over and deletes
// it. With the default policy it soaks up spare width, while QSizePolicy::Fixed turns it into a
// rigid gap of w pixels.
QSpacerItem *hSpacer(int w = 40, int h = 20, QSizePolicy::Policy p = QSizePolicy::Expanding)
{
    return new QSpacerItem(w, h, p, QSizePolicy::Minimum);
}

// Takes up spare height, so whatever sits above it in a layout stays packed at the top. As with
// hSpacer, the receiving layout becomes the owner.
QSpacerItem *vSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// Number box for typing a page, used by both log pages. Pages count from 1, and raising the
// minimum also lifts the box's initial 0 to 1. The maximum stays at Qt's default of 99 until
// LogPaging::showPageInfo sets it to the real page count.
QSpinBox *pageSpin(QWidget *parent, const char *name)
{
    QSpinBox *spin = make<QSpinBox>(parent, name);
    spin->setMinimumWidth(25);
    spin->setMaximumWidth(40);
    // Without arrow buttons the narrow box, 25 to 40 pixels wide, keeps its room for the digits.
    spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    spin->setMinimum(1);
    return spin;
}

} // namespace

namespace Ui {

// Fills every pointer of the struct, so it has to run before any of them is read. It is meant for
// a window without a layout: Qt does not install a second top-level layout on a widget that
// already has one.
void UserMangerWidget::setupUi(QDialog *window)
{
    // A name the caller has already given the window is kept.
    if (window->objectName().isEmpty())
        window->setObjectName(QStringLiteral("UserMangerWidget"));
    window->resize(1069, 589);
    auto *grid3 = new QGridLayout(window);
    grid3->setObjectName(QStringLiteral("gridLayout_3"));
    // With no outer margin the navigation column and the pages reach the window's edges.
    grid3->setContentsMargins(0, 0, 0, 0);

    // Navigation column.
    QWidget *left = make<QWidget>(window, "userMangerLeftBtn_wid");
    // The fixed horizontal policy holds the column at its hinted width, so widening the window
    // benefits the page stack.
    left->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto *leftGrid = new QGridLayout(left);
    leftGrid->setObjectName(QStringLiteral("gridLayout"));
    // A button group is no widget and takes no part in the layout; its parent only ties its
    // lifetime to the window.
    buttonGroup = new QButtonGroup(window);
    buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    // Holds the addresses of the member pointers, so the loop below can assign the members
    // themselves. This list and navNames are matched by index: both need the same order and
    // length, and the loop bound of 6 has to follow any change.
    QToolButton **nav[] = {&userInfo_tBtn, &password_tBtn, &userManger_tBtn, &operation_tBtn, &operationData_tBtn,
                           &featurePermissions_tBtn};
    const char *navNames[] = {"userInfo_tBtn", "password_tBtn", "userManger_tBtn", "operation_tBtn",
                              "operationData_tBtn", "featurePermissions_tBtn"};
    for (int i = 0; i < 6; ++i) {
        *nav[i] = make<QToolButton>(left, navNames[i]);
        (*nav[i])->setMinimumHeight(35);
        (*nav[i])->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // No id is passed, so Qt assigns negative ones counting down from -2: userInfo_tBtn gets
        // -2 and featurePermissions_tBtn gets -7. An id is therefore not a page index.
        buttonGroup->addButton(*nav[i]);
        // The button's row is not its page index either. Rows 0 to 3 match the stack, but
        // operationData_tBtn is in row 4 while its page has index 5, and featurePermissions_tBtn
        // is in row 5 while its page has index 4.
        leftGrid->addWidget(*nav[i], i, 0);
    }
    // Lies below the last button row, 5, and keeps the buttons together at the top.
    leftGrid->addItem(vSpacer(), 7, 0);
    grid3->addWidget(left, 0, 0);

    stackedWidget = make<QStackedWidget>(window, "stackedWidget");
    stackedWidget->setFrameShadow(QFrame::Plain);
    grid3->addWidget(stackedWidget, 0, 1);

    // Page 0: user information.
    QWidget *p0 = page(stackedWidget, "userInfoWidget");
    auto *g7 = new QGridLayout(p0);
    QWidget *w3 = make<QWidget>(p0, "widget_3");
    auto *g8 = new QGridLayout(w3);
    // Stands between two expanding spacers in g8, which keep the picture button and the name
    // centred at any window width.
    QWidget *w4 = make<QWidget>(w3, "widget_4");
    auto *vl = new QVBoxLayout(w4);
    user_toolButton = make<QToolButton>(w4, "user_toolButton");
    user_toolButton->setMinimumSize(64, 64);
    user_toolButton->setIconSize(QSize(64, 64));
    userName_label = make<QLabel>(w4, "userName_label");
    userName_label->setMinimumWidth(64);
    userName_label->setAlignment(Qt::AlignCenter);
    vl->addWidget(user_toolButton, 0, Qt::AlignHCenter);
    vl->addWidget(userName_label);
    g8->addItem(hSpacer(), 0, 0);
    g8->addWidget(w4, 0, 1);
    g8->addItem(hSpacer(), 0, 2);
    g7->addWidget(w3, 0, 0);
    QFrame *line = make<QFrame>(p0, "line");
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    g7->addWidget(line, 1, 0);
    // Created without a parent; g7->addLayout below adopts it. A margin of -1 means unset, so Qt's
    // default applies on that side, while 0 is a real value.
    auto *g17 = new QGridLayout();
    g17->setContentsMargins(-1, 0, -1, 0);
    QFrame *frame2 = make<QFrame>(p0, "frame_2");
    QFrame *frame = make<QFrame>(p0, "frame");
    // Both frames get the same look and minimum height so that they read as a pair side by side.
    for (QFrame *f : {frame2, frame}) {
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
        f->setMinimumHeight(20);
    }
    userPermission_label = make<QLabel>(frame2, "userPermission_label");
    userExpiraTime_label = make<QLabel>(frame, "userExpiraTime_label");
    (new QGridLayout(frame2))->addWidget(userPermission_label, 0, 0, Qt::AlignCenter);
    (new QGridLayout(frame))->addWidget(userExpiraTime_label, 0, 0, Qt::AlignCenter);
    g17->addWidget(frame2, 0, 0);
    g17->addWidget(frame, 0, 1);
    g7->addLayout(g17, 2, 0);
    g7->addItem(vSpacer(), 3, 0);

    // Page 1: change password.
    QWidget *p1 = page(stackedWidget, "passwordWidget");
    auto *g10 = new QGridLayout(p1);
    QWidget *w5 = make<QWidget>(p1, "widget_5");
    auto *g9 = new QGridLayout(w5);
    g9->setHorizontalSpacing(18);
    g9->setVerticalSpacing(20);
    label_7 = make<QLabel>(w5, "label_7");
    label_8 = make<QLabel>(w5, "label_8");
    label_9 = make<QLabel>(w5, "label_9");
    oldPwd_lineEdit = make<QLineEdit>(w5, "oldPwd_lineEdit");
    newPwd_lineEdit = make<QLineEdit>(w5, "newPwd_lineEdit");
    confirmPwd_lineEdit = make<QLineEdit>(w5, "confirmPwd_lineEdit");
    // Only the old and new password rows have a button in column 2. The confirmation row leaves
    // that cell empty so its tip still lines up with the others in column 3.
    showPwd_toolButton = make<QToolButton>(w5, "showPwd_toolButton");
    showNewPwd_toolButton = make<QToolButton>(w5, "showNewPwd_toolButton");
    oldPasswordTip_label = make<QLabel>(w5, "oldPasswordTip_label");
    newPasswordTip_label = make<QLabel>(w5, "newPasswordTip_label");
    confirmPasswordTip_label = make<QLabel>(w5, "confirmPasswordTip_label");
    for (QLineEdit *edit : {oldPwd_lineEdit, newPwd_lineEdit, confirmPwd_lineEdit})
        edit->setMinimumWidth(313);
    // Equal minimum and maximum widths pin the tips at 260 pixels. A message that appears or
    // changes then wraps inside its column and does not push the input fields sideways.
    for (QLabel *tip : {oldPasswordTip_label, newPasswordTip_label, confirmPasswordTip_label}) {
        tip->setMinimumWidth(260);
        tip->setMaximumWidth(260);
        tip->setWordWrap(true);
        tip->setStyleSheet(QStringLiteral("color: #ff4444;"));
    }
    save_pushButton = make<QPushButton>(w5, "save_pushButton");
    save_pushButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    g9->addWidget(label_7, 0, 0);
    g9->addWidget(oldPwd_lineEdit, 0, 1);
    g9->addWidget(showPwd_toolButton, 0, 2);
    g9->addWidget(oldPasswordTip_label, 0, 3);
    g9->addWidget(label_8, 1, 0);
    g9->addWidget(newPwd_lineEdit, 1, 1);
    g9->addWidget(showNewPwd_toolButton, 1, 2);
    g9->addWidget(newPasswordTip_label, 1, 3);
    g9->addWidget(label_9, 2, 0);
    g9->addWidget(confirmPwd_lineEdit, 2, 1);
    g9->addWidget(confirmPasswordTip_label, 2, 3);
    // Spans columns 1 and 2, starting under the left edge of the input fields; its fixed size
    // policy stops it from stretching across them.
    g9->addWidget(save_pushButton, 3, 1, 1, 2);
    g10->addWidget(w5, 0, 0);
    // This spacer and the one below it take the spare width and height, which holds the password
    // form in the top left corner.
    g10->addItem(hSpacer(), 0, 1);
    g10->addItem(vSpacer(), 1, 0);

    // Page 2: data management and users.
    QWidget *p2 = page(stackedWidget, "userManagerWidget");
    auto *g6 = new QGridLayout(p2);
    dataManager_groupBox = make<QGroupBox>(p2, "dataManager_groupBox");
    auto *g2 = new QGridLayout(dataManager_groupBox);
    g2->setHorizontalSpacing(7);
    g2->setVerticalSpacing(12);
    updatePassword_checkBox = make<QCheckBox>(dataManager_groupBox, "updatePassword_checkBox");
    label = make<QLabel>(dataManager_groupBox, "label");
    updatePasswordInerval_spinBox = make<QSpinBox>(dataManager_groupBox, "updatePasswordInerval_spinBox");
    // An interval of 0 cannot be entered. As the box starts at 0, this also moves its value to 1.
    updatePasswordInerval_spinBox->setMinimum(1);
    backup_checkBox = make<QCheckBox>(dataManager_groupBox, "backup_checkBox");
    label_3 = make<QLabel>(dataManager_groupBox, "label_3");
    backupDay_spinBox = make<QSpinBox>(dataManager_groupBox, "backupDay_spinBox");
    backupDay_spinBox->setMinimum(1);
    label_4 = make<QLabel>(dataManager_groupBox, "label_4");
    backupH_spinBox = make<QSpinBox>(dataManager_groupBox, "backupH_spinBox");
    label_5 = make<QLabel>(dataManager_groupBox, "label_5");
    label_6 = make<QLabel>(dataManager_groupBox, "label_6");
    backupPath_lineEdit = make<QLineEdit>(dataManager_groupBox, "backupPath_lineEdit");
    // Disabled, so the path cannot be typed here; text set from code is still shown. The same
    // holds for backupFilePath_lineEdit on the operation record page.
    backupPath_lineEdit->setEnabled(false);
    browse_pushButton = make<QPushButton>(dataManager_groupBox, "browse_pushButton");
    // The check boxes span columns 0 and 1, so the labels and number boxes after them line up from
    // column 2 on in both rows. The path row uses the same grid: its field covers columns 1 to 3
    // and the browse button sits in column 5.
    g2->addWidget(updatePassword_checkBox, 0, 0, 1, 2);
    g2->addWidget(label, 0, 2);
    g2->addWidget(updatePasswordInerval_spinBox, 0, 3);
    g2->addWidget(backup_checkBox, 1, 0, 1, 2);
    g2->addWidget(label_3, 1, 2);
    g2->addWidget(backupDay_spinBox, 1, 3);
    g2->addWidget(label_4, 1, 4);
    g2->addWidget(backupH_spinBox, 1, 5);
    g2->addWidget(label_5, 1, 6);
    g2->addWidget(label_6, 2, 0);
    g2->addWidget(backupPath_lineEdit, 2, 1, 1, 3);
    g2->addWidget(browse_pushButton, 2, 5);
    g6->addWidget(dataManager_groupBox, 0, 0);
    userManager_groupBox = make<QGroupBox>(p2, "userManager_groupBox");
    // Vertically the size hint acts as the lower limit, so the group can grow but is not squeezed
    // below the height its contents ask for.
    userManager_groupBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    auto *g5 = new QGridLayout(userManager_groupBox);
    user_tableView = make<QTableView>(userManager_groupBox, "user_tableView");
    g5->addWidget(user_tableView, 0, 0);
    QWidget *w2 = make<QWidget>(userManager_groupBox, "widget_2");
    auto *g4 = new QGridLayout(w2);
    g4->setVerticalSpacing(14);
    // Same scheme as the navigation buttons: addresses of members matched by index with
    // userButtonNames. A new button needs an entry in both lists, a higher loop bound and a spacer
    // row moved down to match.
    QPushButton **userButtons[] = {&addUser_pushButton, &resetPwd_pushButton, &modifyPermissions_pushButton,
                                   &extendValidity_pushButton, &enableUser_pushButton, &delUser_pushButton,
                                   &exportUser_pushButton, &importUser_pushButton};
    const char *userButtonNames[] = {"addUser_pushButton", "resetPwd_pushButton", "modifyPermissions_pushButton",
                                     "extendValidity_pushButton", "enableUser_pushButton", "delUser_pushButton",
                                     "exportUser_pushButton", "importUser_pushButton"};
    for (int i = 0; i < 8; ++i) {
        *userButtons[i] = make<QPushButton>(w2, userButtonNames[i]);
        // The index doubles as the row, so the list order is the order on screen: rows 0 to 7,
        // with the spacer following in row 8.
        g4->addWidget(*userButtons[i], i, 0);
    }
    g4->addItem(vSpacer(), 8, 0);
    g5->addWidget(w2, 0, 1);
    g6->addWidget(userManager_groupBox, 1, 0);

    // Page 3: operation record.
    QWidget *p3 = page(stackedWidget, "operationRecordWidget");
    auto *g16 = new QGridLayout(p3);
    QFrame *hFrame = make<QFrame>(p3, "horizontalFrame");
    auto *h2 = new QHBoxLayout(hFrame);
    h2->setSpacing(25);
    h2->setContentsMargins(1, 6, 1, 6);
    localData_rBtn = make<QRadioButton>(hFrame, "localData_rBtn");
    backupData_rBtn = make<QRadioButton>(hFrame, "backupData_rBtn");
    // A button group is exclusive by default, so checking one data source unchecks the other.
    // Neither is checked here.
    buttonGroup_2 = new QButtonGroup(window);
    buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
    buttonGroup_2->addButton(localData_rBtn);
    buttonGroup_2->addButton(backupData_rBtn);
    backupFilePath_lineEdit = make<QLineEdit>(hFrame, "backupFilePath_lineEdit");
    backupFilePath_lineEdit->setEnabled(false);
    operationBrowsw_pushButton = make<QPushButton>(hFrame, "operationBrowsw_pushButton");
    operationBackup_pushButton = make<QPushButton>(hFrame, "operationBackup_pushButton");
    h2->addWidget(localData_rBtn);
    h2->addWidget(backupData_rBtn);
    h2->addWidget(backupFilePath_lineEdit);
    h2->addWidget(operationBrowsw_pushButton);
    h2->addWidget(operationBackup_pushButton);
    g16->addWidget(hFrame, 0, 0);
    QWidget *w8 = make<QWidget>(p3, "widget_8");
    auto *g11 = new QGridLayout(w8);
    label_10 = make<QLabel>(w8, "label_10");
    start_comboBox = make<CalendarComboBox>(w8, "start_comboBox");
    label_11 = make<QLabel>(w8, "label_11");
    end_comboBox = make<CalendarComboBox>(w8, "end_comboBox");
    label_12 = make<QLabel>(w8, "label_12");
    userName_lineEdit = make<QLineEdit>(w8, "userName_lineEdit");
    userName_lineEdit->setMinimumWidth(50);
    label_13 = make<QLabel>(w8, "label_13");
    operation_comboBox = make<QComboBox>(w8, "operation_comboBox");
    search_pushButton = make<QPushButton>(w8, "search_pushButton");
    clearSearch_pushButton = make<QPushButton>(w8, "clearSearch_pushButton");
    // The array order is the left to right order on screen, columns 0 to 9. Every entry must have
    // been created before this line, because the pointers are copied here.
    QWidget *row3[] = {label_10, start_comboBox, label_11, end_comboBox, label_12, userName_lineEdit,
                       label_13, operation_comboBox, search_pushButton, clearSearch_pushButton};
    for (int i = 0; i < 10; ++i)
        g11->addWidget(row3[i], 0, i);
    // Spans two columns, as does the table block in row 2, while the source row above occupies
    // only column 0.
    g16->addWidget(w8, 1, 0, 1, 2);
    QWidget *w6 = make<QWidget>(p3, "widget_6");
    auto *g12 = new QGridLayout(w6);
    operation_tableView = make<QTableView>(w6, "operation_tableView");
    g12->addWidget(operation_tableView, 0, 0);
    // The paging widgets are children of w6, not of this layout, which only arranges them. It has
    // no parent until g12->addLayout places it under the table.
    auto *h5 = new QHBoxLayout();
    h5->setContentsMargins(-1, 0, -1, -1);
    operationRecordCount_label = make<QLabel>(w6, "operationRecordCount_label");
    operationPrev_pushButton = make<QPushButton>(w6, "operationPrev_pushButton");
    operationPage_spinbox = pageSpin(w6, "operationPage_spinbox");
    operationPage_label = make<QLabel>(w6, "operationPage_label");
    operationNext_pushButton = make<QPushButton>(w6, "operationNext_pushButton");
    export_pushButton = make<QPushButton>(w6, "export_pushButton");
    // The leading spacer takes all the spare width and pushes the count, paging and export
    // controls to the right edge.
    h5->addItem(hSpacer());
    h5->addWidget(operationRecordCount_label);
    // A rigid gap of 20 pixels that separates the record count from the paging controls and does
    // not grow with the window.
    h5->addItem(hSpacer(20, 20, QSizePolicy::Fixed));
    h5->addWidget(operationPrev_pushButton);
    h5->addWidget(operationPage_spinbox);
    h5->addWidget(operationPage_label);
    h5->addWidget(operationNext_pushButton);
    h5->addWidget(export_pushButton);
    g12->addLayout(h5, 1, 0);
    g16->addWidget(w6, 2, 0, 1, 2);

    // Page 4: feature permissions.
    QWidget *p4 = page(stackedWidget, "featurePermissionsWidget");
    auto *g13 = new QGridLayout(p4);
    QWidget *w7 = make<QWidget>(p4, "widget_7");
    auto *g14 = new QGridLayout(w7);
    QScrollArea *scroll = make<QScrollArea>(w7, "scrollArea");
    // Lets the scroll area resize its content to the viewport, so the geometry set on the content
    // below is only a starting size.
    scroll->setWidgetResizable(true);
    // The one widget made without a parent. It belongs to nobody until scroll->setWidget takes
    // ownership further down.
    QWidget *content = make<QWidget>(nullptr, "scrollAreaWidgetContents");
    content->setGeometry(0, 0, 95, 124);
    auto *g15 = new QGridLayout(content);
    permission_treeWidget = make<QTreeWidget>(content, "permission_treeWidget");
    // A starting value only: initPermissionTree switches the tree to two columns, one for the
    // element and one for its role.
    permission_treeWidget->setColumnCount(1);
    g15->addWidget(permission_treeWidget, 0, 0);
    auto *h1 = new QHBoxLayout();
    h1->setContentsMargins(0, 0, -1, -1);
    permissions_pushButton = make<QPushButton>(content, "permissions_pushButton");
    h1->addWidget(permissions_pushButton);
    g15->addLayout(h1, 2, 0);
    // Comes after the content's layout is in place. Qt asks for this order, since a layout added
    // after setWidget can leave the content invisible.
    scroll->setWidget(content);
    g14->addWidget(scroll, 0, 0);
    g13->addWidget(w7, 0, 0);

    // Page 5: operation data.
    QWidget *p5 = page(stackedWidget, "operationDataWidget");
    auto *g21 = new QGridLayout(p5);
    QWidget *w9 = make<QWidget>(p5, "widget_9");
    auto *g19 = new QGridLayout(w9);
    label_19 = make<QLabel>(w9, "label_19");
    operationDataDateStart_comboBox = make<CalendarComboBox>(w9, "operationDataDateStart_comboBox");
    label_18 = make<QLabel>(w9, "label_18");
    operationDataDateEnd_comboBox = make<CalendarComboBox>(w9, "operationDataDateEnd_comboBox");
    label_20 = make<QLabel>(w9, "label_20");
    operationDataUserName_lineEdit = make<QLineEdit>(w9, "operationDataUserName_lineEdit");
    operationDataUserName_lineEdit->setMinimumWidth(50);
    label_21 = make<QLabel>(w9, "label_21");
    operationDataFormat_comboBox = make<QComboBox>(w9, "operationDataFormat_comboBox");
    operationDataSearch_pushButton = make<QPushButton>(w9, "operationDataSearch_pushButton");
    operationDataClearSearch_pushButton = make<QPushButton>(w9, "operationDataClearSearch_pushButton");
    // Mirrors row3 of the operation record page, column by column, so both log pages show their
    // filters in the same arrangement.
    QWidget *row5[] = {label_19, operationDataDateStart_comboBox, label_18, operationDataDateEnd_comboBox,
                       label_20, operationDataUserName_lineEdit, label_21, operationDataFormat_comboBox,
                       operationDataSearch_pushButton, operationDataClearSearch_pushButton};
    for (int i = 0; i < 10; ++i)
        g19->addWidget(row5[i], 0, i);
    g21->addWidget(w9, 0, 0);
    // Covers the pickers of both log pages, so it can only run once page 5 has created its two.
    // Moved up to page 3 it would read pointers that are not set yet. The loop over the search
    // buttons below has the same constraint.
    for (CalendarComboBox *picker : {start_comboBox, end_comboBox, operationDataDateStart_comboBox,
                                     operationDataDateEnd_comboBox}) {
        picker->setMinimumWidth(150);
        picker->setStyleSheet(QString());
    }
    for (QPushButton *b : {search_pushButton, clearSearch_pushButton, operationDataSearch_pushButton,
                           operationDataClearSearch_pushButton})
        b->setMinimumWidth(100);
    QWidget *w10 = make<QWidget>(p5, "widget_10");
    auto *g20 = new QGridLayout(w10);
    operationData_tableView = make<QTableView>(w10, "operationData_tableView");
    g20->addWidget(operationData_tableView, 0, 0);
    auto *v2 = new QVBoxLayout();
    // Sets only the left margin, 6 pixels between the table and the button column; the other sides
    // keep Qt's default.
    v2->setContentsMargins(6, -1, -1, -1);
    operationDataOpen_pushButton = make<QPushButton>(w10, "operationDataOpen_pushButton");
    operationDataExport_pushButton = make<QPushButton>(w10, "operationDataExport_pushButton");
    operationDataArchive_pushButton = make<QPushButton>(w10, "operationDataArchive_pushButton");
    v2->addWidget(operationDataOpen_pushButton);
    v2->addWidget(operationDataExport_pushButton);
    v2->addWidget(operationDataArchive_pushButton);
    // Keeps the three action buttons at the top, level with the first rows of the table.
    v2->addItem(vSpacer());
    g20->addLayout(v2, 0, 1);
    auto *h7 = new QHBoxLayout();
    h7->setContentsMargins(-1, 0, -1, -1);
    operationDataCount_label = make<QLabel>(w10, "operationDataCount_label");
    operationDataPrev_pushButton = make<QPushButton>(w10, "operationDataPrev_pushButton");
    operationDataPage_spinbox = pageSpin(w10, "operationDataPage_spinbox");
    operationDataPage_label = make<QLabel>(w10, "operationDataPage_label");
    operationDataNext_pushButton = make<QPushButton>(w10, "operationDataNext_pushButton");
    h7->addItem(hSpacer());
    h7->addWidget(operationDataCount_label);
    h7->addItem(hSpacer(20, 20, QSizePolicy::Fixed));
    h7->addWidget(operationDataPrev_pushButton);
    h7->addWidget(operationDataPage_spinbox);
    h7->addWidget(operationDataPage_label);
    h7->addWidget(operationDataNext_pushButton);
    // Placed in column 0 only, so the paging row ends where the table ends and does not run under
    // the button column.
    g20->addLayout(h7, 1, 0);
    g21->addWidget(w10, 1, 0);

    // Has to stay after the last widget is created, because it calls through the stored pointers
    // without checking them.
    retranslateUi(window);
    // The window connects its on_<object>_<signal> slots by name afterwards,
    // once its own members exist.
}

// Sets only texts that have a fixed starting value; the other labels and buttons get none here.
// Calling it again puts these placeholders back over whatever the window has shown since,
// including the counts and password tips.
void UserMangerWidget::retranslateUi(QDialog *window)
{
    window->setWindowTitle(QStringLiteral("Form"));
    user_toolButton->setText(QStringLiteral("UI"));
    userName_label->setText(QStringLiteral("User Name"));
    userPermission_label->setText(QStringLiteral("Current Permission: Operator"));
    userExpiraTime_label->setText(QStringLiteral("1 day remaining until expiration"));
    label_11->setText(QStringLiteral("~"));
    label_18->setText(QStringLiteral("~"));
    // Same shape as the text LogPaging::showPageInfo writes later: first row of the page, then
    // total. Page 2 with 20 rows a page and 45 rows in total gives "(21 / 45)", and the page label
    // below becomes "/ 3".
    operationRecordCount_label->setText(QStringLiteral("(0 / 0)"));
    operationDataCount_label->setText(QStringLiteral("(0 / 0)"));
    operationPage_label->setText(QStringLiteral("/ 1"));
    operationDataPage_label->setText(QStringLiteral("/ 1"));
    // The tips start empty, and their fixed width keeps the column's space reserved.
    oldPasswordTip_label->clear();
    newPasswordTip_label->clear();
    confirmPasswordTip_label->clear();
    showPwd_toolButton->setText(QString());
    showNewPwd_toolButton->setText(QString());
    // Stands in until initPermissionTree sets the two real column titles.
    permission_treeWidget->headerItem()->setText(0, QStringLiteral("1"));
}

} // namespace Ui
