// The widget tree of the user-manager window: six navigation buttons and a
// stack of six pages, every widget under its fixed object name so the
// window's on_<name>_<signal> slots connect by name.
#pragma once

#include <QString>

// Gives the user-manager window a pointer to each widget it has to reach after construction,
// grouped by the page that shows it. setupUi creates the widgets and sets the pointers, then calls
// retranslateUi for the first texts. Only pointers are held, so forward declarations are enough
// here, but code that calls through a pointer has to include that class's header.
class CalendarComboBox;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QToolButton;
class QTreeWidget;

namespace Ui {

// The pointers have no initial values and mean nothing until setupUi has run. The struct owns none
// of the widgets: they belong to their Qt parents and are destroyed with the window, after which
// the pointers dangle.
struct UserMangerWidget
{
    // navigation
    QToolButton *userInfo_tBtn, *password_tBtn, *userManger_tBtn, *operation_tBtn, *operationData_tBtn,
        *featurePermissions_tBtn;
    QButtonGroup *buttonGroup;
    // Page indexes follow the page numbers in the comments below, which differ from the order of
    // the navigation buttons for the last two pages.
    QStackedWidget *stackedWidget;
    // page 0
    QToolButton *user_toolButton;
    QLabel *userName_label, *userPermission_label, *userExpiraTime_label;
    // page 1
    QLabel *label_7, *label_8, *label_9, *oldPasswordTip_label, *newPasswordTip_label, *confirmPasswordTip_label;
    QLineEdit *oldPwd_lineEdit, *newPwd_lineEdit, *confirmPwd_lineEdit;
    QToolButton *showPwd_toolButton, *showNewPwd_toolButton;
    QPushButton *save_pushButton;
    // page 2
    QGroupBox *dataManager_groupBox, *userManager_groupBox;
    QCheckBox *updatePassword_checkBox, *backup_checkBox;
    QLabel *label, *label_3, *label_4, *label_5, *label_6;
    QSpinBox *updatePasswordInerval_spinBox, *backupDay_spinBox, *backupH_spinBox;
    QLineEdit *backupPath_lineEdit;
    QPushButton *browse_pushButton;
    QTableView *user_tableView;
    QPushButton *addUser_pushButton, *resetPwd_pushButton, *modifyPermissions_pushButton, *extendValidity_pushButton,
        *enableUser_pushButton, *delUser_pushButton, *exportUser_pushButton, *importUser_pushButton;
    // page 3
    QRadioButton *localData_rBtn, *backupData_rBtn;
    // Ties the two radio buttons above together, so at most one data source is checked.
    QButtonGroup *buttonGroup_2;
    QLineEdit *backupFilePath_lineEdit, *userName_lineEdit;
    QPushButton *operationBrowsw_pushButton, *operationBackup_pushButton, *search_pushButton, *clearSearch_pushButton,
        *operationPrev_pushButton, *operationNext_pushButton, *export_pushButton;
    QLabel *label_10, *label_11, *label_12, *label_13, *operationRecordCount_label, *operationPage_label;
    CalendarComboBox *start_comboBox, *end_comboBox;
    QComboBox *operation_comboBox;
    QTableView *operation_tableView;
    // Starts at 1; its upper limit has to follow the page count after each load.
    QSpinBox *operationPage_spinbox;
    // page 4
    QTreeWidget *permission_treeWidget;
    QPushButton *permissions_pushButton;
    // page 5
    QLabel *label_18, *label_19, *label_20, *label_21, *operationDataCount_label, *operationDataPage_label;
    CalendarComboBox *operationDataDateStart_comboBox, *operationDataDateEnd_comboBox;
    QLineEdit *operationDataUserName_lineEdit;
    QComboBox *operationDataFormat_comboBox;
    QPushButton *operationDataSearch_pushButton, *operationDataClearSearch_pushButton, *operationDataOpen_pushButton,
        *operationDataExport_pushButton, *operationDataArchive_pushButton, *operationDataPrev_pushButton,
        *operationDataNext_pushButton;
    QTableView *operationData_tableView;
    QSpinBox *operationDataPage_spinbox;

    // Call once per window, before anything else touches the members.
    void setupUi(QDialog *window);
    // The design texts (before translation).
    void retranslateUi(QDialog *window);
};

} // namespace Ui
