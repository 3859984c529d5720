// The main window's form: the widget tree with its fixed object names (the
// style sheets and the connection of slots by name rely on them), built in
// code the way a generated form would be.
#pragma once

class CamSettings;
class CustomTableWidget;
class MeasureWidget;
class QButtonGroup;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QWidget;
class TitleBar;

namespace Ui {

class MainWindow2
{
public:
    QWidget *centralwidget_1;
    QVBoxLayout *verticalLayout_5;
    TitleBar *titleBar;
    QFrame *title_line;
    QSplitter *splitter;
    QWidget *leftMenu_wid;
    QVBoxLayout *verticalLayout_3;
    QWidget *topPageMenu_wid;
    QHBoxLayout *horizontalLayout_12;
    QHBoxLayout *horizontalLayout;
    QWidget *leftButton_wid;
    QVBoxLayout *verticalLayout;
    QToolButton *device_tBtn;
    QToolButton *capture_tBtn;
    QToolButton *mesure_tBtn;
    QToolButton *label_tBtn;
    QToolButton *report_tBtn;
    QToolButton *file_tBtn;
    QButtonGroup *buttonGroup_2;
    QStackedWidget *stackedWidget;
    CamSettings *devicePage_widget;
    // The pages the window does not show at start hold their places with
    // empty widgets of their names until first needed (PageHolder; the
    // main window's page accessors build them).
    QWidget *capturePage_place;
    ::MeasureWidget *mesurePage_widget;
    QWidget *labelPage_place;
    QWidget *reportPage_place;
    QWidget *fileManager_place;
    QWidget *bottomMenu_wid;
    QHBoxLayout *horizontalLayout_11;
    QWidget *bottomLeftMenu_wid;
    QHBoxLayout *horizontalLayout_7;
    QPushButton *photo_btn;
    QPushButton *photoSettings_btn;
    QPushButton *cPhotos_btn;
    QPushButton *burstModeSettings_btn;
    QPushButton *record_btn;
    QPushButton *recordSettings_btn;
    QWidget *layoutWidget;
    QVBoxLayout *verticalLayout_2;
    QWidget *topMenu_wid;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *openPic_btn;
    QPushButton *openVideo_btn;
    QPushButton *savePic_btn;
    QPushButton *quickSave_btn;
    QPushButton *fusionGraphics_btn;
    QPushButton *contrastView_btn;
    QPushButton *cropImage_btn;
    QPushButton *zoomSub_btn;
    QPushButton *zoomAdd_btn;
    QComboBox *comboBox;
    QPushButton *AF_btn;
    QPushButton *track_btn;
    QPushButton *hand_btn;
    QPushButton *fullScreen_btn;
    QHBoxLayout *horizontalLayout_9;
    QPushButton *leftHide_btn;
    QTabWidget *video_tabWidget;
    QPushButton *rightHide_btn;
    QWidget *widget_3;
    QHBoxLayout *horizontalLayout_2;
    QLabel *label_4;
    QLabel *fps_label;
    QLabel *info_lab;
    QProgressBar *exposureProgressBar;
    QLabel *label_2;
    QLabel *resolution_label;
    QLabel *label_3;
    QLabel *format_label;
    QWidget *thumbnailSidebar_widget;
    QVBoxLayout *verticalLayout_4;
    QWidget *widget_2;
    QHBoxLayout *horizontalLayout_8;
    QPushButton *close_btn;
    QPushButton *del_btn;
    QHBoxLayout *horizontalLayout_10;
    CustomTableWidget *thumbnailImageList_tableWidget;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};

} // namespace Ui
