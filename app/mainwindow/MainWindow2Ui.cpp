// The main window's widget tree, its form defaults and English texts.
#include "mainwindow/MainWindow2Ui.h"

#include "camsettings/CamSettings.h"
#include "foundation/Theme.h"
#include "mainwindow/CustomTableWidget.h"
#include "foundation/SvgIcon.h"
#include "mainwindow/TitleBar.h"
#include "measure/MeasureWidget.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and hands the pointer back with its own type, so creating, naming and
// storing a widget fit in one statement. The names matter at run time: connectSlotsByName finds
// its senders by them.
template <typename T>
T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Makes an icon-only button. Its 40 by 40 size is an upper limit, not a fixed size, and the text
// users see is the tooltip set in retranslateUi.
QPushButton *toolBarButton(QWidget *parent, const char *name, const char *icon, int iconSize = 28)
{
    auto *b = named(new QPushButton(parent), name);
    b->setMaximumSize(40, 40);
    b->setIcon(SvgIcon::fromFile(ThemeIconPath + QLatin1String(icon)));
    b->setIconSize(QSize(iconSize, iconSize));
    return b;
}

// Makes one of the checkable buttons that choose a page of the left panel. The size is fixed, so a
// longer caption does not widen the button; the caption itself comes from retranslateUi.
QToolButton *pageButton(QWidget *parent, const char *name, const char *icon, int iconSize = 15)
{
    auto *b = named(new QToolButton(parent), name);
    b->setFixedSize(80, 80);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont font = b->font();
    font.setPointSize(9);
    b->setFont(font);
    b->setCheckable(true);
    b->setIcon(SvgIcon::fromFile(ThemeIconPath + QLatin1String(icon)));
    b->setIconSize(QSize(iconSize, iconSize));
    // Narrow side padding: six of them share one row of the left panel
    // beside the page (the theme's 10 pixels a side left no room).
    b->setStyleSheet(QStringLiteral("QToolButton { padding-left: 2px; padding-right: 2px; }"));
    return b;
}

// Builds a capture button with its narrow settings button beside it. Both pointers are references,
// so the call fills in the caller's members, which are not valid before it. The returned layout
// has no parent until the caller adds it to another layout.
QHBoxLayout *capturePair(QWidget *parent, QPushButton *&main, const char *mainName, const char *icon,
                         QPushButton *&settings, const char *settingsName)
{
    auto *pair = new QHBoxLayout;
    pair->setSpacing(0);
    main = named(new QPushButton(parent), mainName);
    main->setIcon(SvgIcon::fromFile(ThemeIconPath + QLatin1String(icon)));
    settings = named(new QPushButton(parent), settingsName);
    for (QPushButton *b : {main, settings})
        b->setMinimumHeight(45);
    // Stretch 6 to 1: if the minimum sizes allow it, 210 pixels of width are split into 180 and
    // 30.
    pair->addWidget(main, 6);
    pair->addWidget(settings, 1);
    return pair;
}
} // namespace

namespace Ui {

// Builds the whole tree below the window, which owns it through the parent chain. The order
// matters at the end: texts need all the widgets to exist, and connecting by name needs them named
// and placed under the window.
void MainWindow2::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("MainWindow2"));
    window->resize(1615, 940);
    // A minimum width of 0 sets no explicit lower limit on the width; only the height is held at
    // 400 or more.
    window->setMinimumSize(0, 400);
    window->setWindowTitle(QString());
    window->setStyleSheet(QString());

    centralwidget_1 = named(new QWidget(window), "centralwidget_1");
    verticalLayout_5 = named(new QVBoxLayout(centralwidget_1), "verticalLayout_5");
    // Without spacing or margins, the title bar, the line and the splitter touch each other and
    // the window's edges.
    verticalLayout_5->setSpacing(0);
    verticalLayout_5->setContentsMargins(0, 0, 0, 0);
    titleBar = named(new TitleBar(centralwidget_1), "titleBar");
    titleBar->setMaximumHeight(32);
    titleBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    title_line = named(new QFrame(centralwidget_1), "title_line");
    title_line->setFrameShape(QFrame::HLine);
    title_line->setFrameShadow(QFrame::Sunken);
    splitter = named(new QSplitter(Qt::Horizontal, centralwidget_1), "splitter");
    // The handles between the three panels are 10 pixels wide, which gives the mouse something to
    // grab.
    splitter->setHandleWidth(10);
    verticalLayout_5->addWidget(titleBar);
    verticalLayout_5->addWidget(title_line);
    verticalLayout_5->addWidget(splitter);

    // Left panel: page buttons, page stack, capture bar.
    leftMenu_wid = named(new QWidget(splitter), "leftMenu_wid");
    verticalLayout_3 = named(new QVBoxLayout(leftMenu_wid), "verticalLayout_3");
    verticalLayout_3->setSpacing(10);
    topPageMenu_wid = named(new QWidget(leftMenu_wid), "topPageMenu_wid");
    // This row gets a layout but no buttons here. The height limit of 45 keeps it from taking room
    // from the pages below.
    topPageMenu_wid->setMaximumHeight(45);
    horizontalLayout_12 = named(new QHBoxLayout(topPageMenu_wid), "horizontalLayout_12");
    horizontalLayout_12->setSpacing(0);
    // No margins: the row is as high as its 45-pixel buttons.
    horizontalLayout_12->setContentsMargins(0, 0, 0, 0);
    verticalLayout_3->addWidget(topPageMenu_wid);

    // Created without a parent; it belongs to the panel once verticalLayout_3 takes it in with
    // addLayout further down.
    horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
    leftButton_wid = named(new QWidget(leftMenu_wid), "leftButton_wid");
    verticalLayout = named(new QVBoxLayout(leftButton_wid), "verticalLayout");
    verticalLayout->setSpacing(0);
    device_tBtn = pageButton(leftButton_wid, "device_tBtn", "device.svg");
    capture_tBtn = pageButton(leftButton_wid, "capture_tBtn", "capture.svg");
    mesure_tBtn = pageButton(leftButton_wid, "mesure_tBtn", "measure.svg");
    label_tBtn = pageButton(leftButton_wid, "label_tBtn", "label.svg");
    report_tBtn = pageButton(leftButton_wid, "report_tBtn", "report.svg");
    file_tBtn = pageButton(leftButton_wid, "file_tBtn", "folder.svg", 20);
    // Checked before the group exists, so the exclusive group starts out with one button already
    // pressed.
    device_tBtn->setChecked(true);
    buttonGroup_2 = new QButtonGroup(window);
    buttonGroup_2->setObjectName(QStringLiteral("buttonGroup_2"));
    // Exclusive means that pressing one page button releases the one before, and that a click on
    // the pressed button does not release it.
    buttonGroup_2->setExclusive(true);
    // The order of this list is the order from top to bottom, and it is the same as the order of
    // the pages in the stack: device, capture, measure, label, report, file.
    for (QToolButton *b : {device_tBtn, capture_tBtn, mesure_tBtn, label_tBtn, report_tBtn, file_tBtn}) {
        buttonGroup_2->addButton(b);
        verticalLayout->addWidget(b);
    }
    // Takes up the spare height, which keeps the buttons together at the top.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addWidget(leftButton_wid);

    stackedWidget = named(new QStackedWidget(leftMenu_wid), "stackedWidget");
    stackedWidget->setMinimumWidth(431);
    devicePage_widget = named(new CamSettings(stackedWidget), "devicePage_widget");
    // The capture, label, report and file pages are plain empty widgets here that keep a position
    // in the stack. Their members end in "_place", while the object names are those of the pages.
    // Code that needs a real page has to ask its holder, whose builtPage can be null.
    capturePage_place = named(new QWidget(stackedWidget), "capturePage_widget");
    // The leading :: picks the class outside this namespace, even if a form class of the same name
    // is declared inside Ui.
    mesurePage_widget = named(new ::MeasureWidget(stackedWidget), "mesurePage_widget");
    labelPage_place = named(new QWidget(stackedWidget), "labelPage_widget");
    reportPage_place = named(new QWidget(stackedWidget), "reportPage_widget");
    fileManager_place = named(new QWidget(stackedWidget), "fileManager_widget");
    // A braced list in a loop needs one common type, hence the casts of the two real pages to
    // QWidget. The order fixes the page indexes: device is 0, capture 1, measure 2, label 3,
    // report 4 and file 5.
    for (QWidget *page : {static_cast<QWidget *>(devicePage_widget), capturePage_place,
                          static_cast<QWidget *>(mesurePage_widget), labelPage_place, reportPage_place,
                          fileManager_place})
        stackedWidget->addWidget(page);
    horizontalLayout->addWidget(stackedWidget);
    verticalLayout_3->addLayout(horizontalLayout);

    bottomMenu_wid = named(new QWidget(leftMenu_wid), "bottomMenu_wid");
    // Like the row above the pages, this one is limited to 45 pixels and gets only an empty layout
    // here.
    bottomMenu_wid->setMaximumHeight(45);
    horizontalLayout_11 = named(new QHBoxLayout(bottomMenu_wid), "horizontalLayout_11");
    horizontalLayout_11->setSpacing(0);
    horizontalLayout_11->setContentsMargins(0, 0, 0, 0);
    verticalLayout_3->addWidget(bottomMenu_wid);

    bottomLeftMenu_wid = named(new QWidget(leftMenu_wid), "bottomLeftMenu_wid");
    horizontalLayout_7 = named(new QHBoxLayout(bottomLeftMenu_wid), "horizontalLayout_7");
    // The three pairs have the same stretch of 1, so photo, time lapse and record share the width
    // of the bar evenly as far as their minimum sizes allow.
    horizontalLayout_7->addLayout(capturePair(bottomLeftMenu_wid, photo_btn, "photo_btn", "snap.svg",
                                              photoSettings_btn, "photoSettings_btn"), 1);
    horizontalLayout_7->addLayout(capturePair(bottomLeftMenu_wid, cPhotos_btn, "cPhotos_btn", "cPhotos.svg",
                                              burstModeSettings_btn, "burstModeSettings_btn"), 1);
    horizontalLayout_7->addLayout(capturePair(bottomLeftMenu_wid, record_btn, "record_btn", "record.svg",
                                              recordSettings_btn, "recordSettings_btn"), 1);
    // Time lapse and record can stay pressed, so their state can be read from the button. The
    // photo button is left as a plain push button.
    cPhotos_btn->setCheckable(true);
    record_btn->setCheckable(true);
    verticalLayout_3->addWidget(bottomLeftMenu_wid);

    // Centre panel: tool bar, tabs between the side-panel buttons, status line.
    layoutWidget = named(new QWidget(splitter), "layoutWidget");
    verticalLayout_2 = named(new QVBoxLayout(layoutWidget), "verticalLayout_2");
    topMenu_wid = named(new QWidget(layoutWidget), "topMenu_wid");
    topMenu_wid->setMinimumSize(40, 40);
    horizontalLayout_3 = named(new QHBoxLayout(topMenu_wid), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(6);
    openPic_btn = toolBarButton(topMenu_wid, "openPic_btn", "open.svg");
    openVideo_btn = toolBarButton(topMenu_wid, "openVideo_btn", "menu_video.svg");
    savePic_btn = toolBarButton(topMenu_wid, "savePic_btn", "save.svg");
    quickSave_btn = toolBarButton(topMenu_wid, "quickSave_btn", "quick_save.svg", 32);
    fusionGraphics_btn = toolBarButton(topMenu_wid, "fusionGraphics_btn", "graphicsFusion.svg");
    contrastView_btn = toolBarButton(topMenu_wid, "contrastView_btn", "contrastView.svg");
    cropImage_btn = toolBarButton(topMenu_wid, "cropImage_btn", "crop.svg");
    // Checkable, so the button itself can show whether cropping is switched on.
    cropImage_btn->setCheckable(true);
    zoomSub_btn = toolBarButton(topMenu_wid, "zoomSub_btn", "zoomOut.svg");
    zoomAdd_btn = toolBarButton(topMenu_wid, "zoomAdd_btn", "zoomIn.svg");
    // The buttons appear from left to right in the order of this list, not in the order they were
    // created.
    for (QPushButton *b : {openPic_btn, openVideo_btn, savePic_btn, quickSave_btn, fusionGraphics_btn,
                           contrastView_btn, cropImage_btn, zoomSub_btn, zoomAdd_btn})
        horizontalLayout_3->addWidget(b);
    // The buttons that come and go with the current tab keep their place
    // while hidden, so the others stay where the user's click expects them.
    for (QPushButton *b : {savePic_btn, quickSave_btn, fusionGraphics_btn}) {
        // sizePolicy returns a copy, so the changed policy has to be written back with
        // setSizePolicy to take effect.
        QSizePolicy policy = b->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        b->setSizePolicy(policy);
    }
    comboBox = named(new QComboBox(topMenu_wid), "comboBox");
    // Editable, so a value that is not in the list can be typed in.
    comboBox->setEditable(true);
    comboBox->setMinimumSize(100, 40);
    comboBox->setFixedHeight(40);
    horizontalLayout_3->addWidget(comboBox);
    AF_btn = toolBarButton(topMenu_wid, "AF_btn", "AF.svg");
    track_btn = toolBarButton(topMenu_wid, "track_btn", "hand.svg");
    hand_btn = toolBarButton(topMenu_wid, "hand_btn", "arrow.svg");
    // onAFStatusChanged unchecks the focus button and clicks it, which relies on it being
    // checkable. The three buttons are not put into a group here, so pressing one does not release
    // the others.
    for (QPushButton *b : {AF_btn, track_btn, hand_btn}) {
        b->setCheckable(true);
        horizontalLayout_3->addWidget(b);
    }
    // The expanding spacer takes the spare width and pushes the full-screen button to the right
    // end of the bar.
    horizontalLayout_3->addItem(new QSpacerItem(380, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    fullScreen_btn = toolBarButton(topMenu_wid, "fullScreen_btn", "fulls.svg");
    // onSetScreenState reads the checked state to learn whether the window is in full screen, so
    // the button must stay checkable.
    fullScreen_btn->setCheckable(true);
    horizontalLayout_3->addWidget(fullScreen_btn);
    verticalLayout_2->addWidget(topMenu_wid);

    horizontalLayout_9 = named(new QHBoxLayout, "horizontalLayout_9");
    horizontalLayout_9->setSpacing(1);
    leftHide_btn = named(new QPushButton(layoutWidget), "leftHide_btn");
    // Without a focus policy, clicking the arrow leaves the keyboard focus where it was, for
    // example in a view; the right arrow is treated the same way.
    leftHide_btn->setFocusPolicy(Qt::NoFocus);
    leftHide_btn->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("cc_arrow_left.svg")));
    // The object name is part of the slot name on_video_tabWidget_currentChanged, so the two must
    // be changed together.
    video_tabWidget = named(new QTabWidget(layoutWidget), "video_tabWidget");
    rightHide_btn = named(new QPushButton(layoutWidget), "rightHide_btn");
    rightHide_btn->setFocusPolicy(Qt::NoFocus);
    rightHide_btn->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("cc_arrow_right.svg")));
    horizontalLayout_9->addWidget(leftHide_btn);
    horizontalLayout_9->addWidget(video_tabWidget);
    horizontalLayout_9->addWidget(rightHide_btn);
    verticalLayout_2->addLayout(horizontalLayout_9);

    widget_3 = named(new QWidget(layoutWidget), "widget_3");
    horizontalLayout_2 = named(new QHBoxLayout(widget_3), "horizontalLayout_2");
    label_4 = named(new QLabel(widget_3), "label_4");
    fps_label = named(new QLabel(widget_3), "fps_label");
    info_lab = named(new QLabel(widget_3), "info_lab");
    // updateExposure sets range, value and format each time it shows the bar, and it hides the bar
    // for times of 3000 ms or less.
    exposureProgressBar = named(new QProgressBar(widget_3), "exposureProgressBar");
    exposureProgressBar->setValue(24);
    label_2 = named(new QLabel(widget_3), "label_2");
    resolution_label = named(new QLabel(widget_3), "resolution_label");
    label_3 = named(new QLabel(widget_3), "label_3");
    format_label = named(new QLabel(widget_3), "format_label");
    // The width is only a preferred size. All four spacers of the status line can grow, so spare
    // room is spread between its groups instead of collecting at one end.
    auto spacer = [](int w) { return new QSpacerItem(w, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
    horizontalLayout_2->addWidget(label_4);
    horizontalLayout_2->addWidget(fps_label);
    horizontalLayout_2->addItem(spacer(40));
    horizontalLayout_2->addWidget(info_lab);
    horizontalLayout_2->addItem(spacer(40));
    horizontalLayout_2->addWidget(exposureProgressBar);
    horizontalLayout_2->addItem(spacer(218));
    horizontalLayout_2->addWidget(label_2);
    horizontalLayout_2->addWidget(resolution_label);
    horizontalLayout_2->addItem(spacer(217));
    horizontalLayout_2->addWidget(label_3);
    horizontalLayout_2->addWidget(format_label);
    verticalLayout_2->addWidget(widget_3);

    // Right panel: the thumbnail sidebar.
    thumbnailSidebar_widget = named(new QWidget(splitter), "thumbnailSidebar_widget");
    verticalLayout_4 = named(new QVBoxLayout(thumbnailSidebar_widget), "verticalLayout_4");
    widget_2 = named(new QWidget(thumbnailSidebar_widget), "widget_2");
    horizontalLayout_8 = named(new QHBoxLayout(widget_2), "horizontalLayout_8");
    close_btn = named(new QPushButton(widget_2), "close_btn");
    close_btn->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("del.svg")));
    del_btn = named(new QPushButton(widget_2), "del_btn");
    del_btn->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("thumbnailImagedel.svg")));
    for (QPushButton *b : {close_btn, del_btn}) {
        b->setFixedSize(20, 20);
        horizontalLayout_8->addWidget(b);
    }
    horizontalLayout_8->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout_4->addWidget(widget_2);
    horizontalLayout_10 = named(new QHBoxLayout, "horizontalLayout_10");
    thumbnailImageList_tableWidget = named(new CustomTableWidget(thumbnailSidebar_widget),
                                           "thumbnailImageList_tableWidget");
    // Thumbnails are cell widgets in column 0, so this one column must exist before a row is
    // inserted. With both headers hidden the table looks like a plain list.
    thumbnailImageList_tableWidget->setColumnCount(1);
    thumbnailImageList_tableWidget->setRowCount(0);
    thumbnailImageList_tableWidget->horizontalHeader()->setVisible(false);
    thumbnailImageList_tableWidget->verticalHeader()->setVisible(false);
    thumbnailImageList_tableWidget->horizontalHeader()->setSectionsClickable(false);
    // A click selects the entire row.
    thumbnailImageList_tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Keeps the list wide enough to be usable when the splitter is dragged.
    thumbnailImageList_tableWidget->setMinimumWidth(155);
    horizontalLayout_10->addWidget(thumbnailImageList_tableWidget);
    verticalLayout_4->addLayout(horizontalLayout_10);

    // The panels are already children of the splitter, but adding them again puts them in a
    // definite order: left panel 0, centre 1, sidebar 2. The code that opens the sidebar compares
    // widget(0) with it to find out its side.
    splitter->addWidget(leftMenu_wid);
    splitter->addWidget(layoutWidget);
    splitter->addWidget(thumbnailSidebar_widget);
    // The window takes ownership here and lays the tree out as its centre.
    window->setCentralWidget(centralwidget_1);

    // Writes to buttons and labels from all parts of the window, so it can run only after the last
    // of them has been created.
    retranslateUi(window);
    stackedWidget->setCurrentIndex(5);
    video_tabWidget->setCurrentIndex(-1);
    // Must stay last: it looks through the window's children for object names that match slots of
    // the form on_name_signal, and anything created or named later would be missed. Signals sent
    // during the setup also do not reach those slots yet.
    QMetaObject::connectSlotsByName(window);
}

// Sets fixed English texts without asking the translation manager, so calling it again would
// overwrite any translated captions with English.
void MainWindow2::retranslateUi(QMainWindow *window)
{
    window->setWindowTitle(QString());
    device_tBtn->setText(QStringLiteral("Device"));
    capture_tBtn->setText(QStringLiteral("Acquire"));
    mesure_tBtn->setText(QStringLiteral("Measure"));
    label_tBtn->setText(QStringLiteral("Annotate"));
    report_tBtn->setText(QStringLiteral("Report"));
    file_tBtn->setText(QStringLiteral("Folders"));
    photo_btn->setText(QStringLiteral("Snap"));
    cPhotos_btn->setText(QStringLiteral("Time Lapse"));
    record_btn->setText(QStringLiteral("Record"));
    // These buttons show only an icon, so the tooltip is the only text that names them.
    openPic_btn->setToolTip(QStringLiteral("Open Picture"));
    openVideo_btn->setToolTip(QStringLiteral("Open Video"));
    savePic_btn->setToolTip(QStringLiteral("Save"));
    quickSave_btn->setToolTip(QStringLiteral("Quick Save"));
    fusionGraphics_btn->setToolTip(QStringLiteral("Fusion Graphics"));
    contrastView_btn->setToolTip(QStringLiteral("Contrast View"));
    cropImage_btn->setToolTip(QStringLiteral("Crop"));
    zoomSub_btn->setToolTip(QStringLiteral("Zoom Out"));
    zoomAdd_btn->setToolTip(QStringLiteral("Zoom In"));
    AF_btn->setToolTip(QStringLiteral("Focus"));
    track_btn->setToolTip(QStringLiteral("Track"));
    hand_btn->setToolTip(QStringLiteral("Select Measuring Object"));
    // Only the captions are set; the labels beside them, for frame rate, resolution and format,
    // get no text here.
    label_4->setText(QStringLiteral("FPS:"));
    label_2->setText(QStringLiteral("Resolution:"));
    label_3->setText(QStringLiteral("Format:"));
    close_btn->setToolTip(QStringLiteral("Close the selected images, hold dpwn the [Ctrl] multiple selection"));
    del_btn->setToolTip(QStringLiteral("Delete the selected images, hold dpwn the [Ctrl] multiple selection"));
}

} // namespace Ui
