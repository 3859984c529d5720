// The processing page's widget tree.
#include "processing/CapturePageForm.h"

#include "foundation/DragDropTableView.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/Theme.h"
#include "processing/CustomListView.h"
#include "video/OpenGLVideoWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a T under parent, stores it in member through the reference and names it, then returns
// the pointer so that a call can sit inside addWidget or another helper. Extra arguments go to T's
// constructor after the parent. The object name is what style sheets, findChild and Qt's
// name-based slot connection look up.
template <typename T, typename... Args>
T *make(T *&member, const char *name, QWidget *parent, Args... args)
{
    member = new T(parent, args...);
    member->setObjectName(QLatin1String(name));
    return member;
}

// Takes the object name from the member's own spelling, so the two can't drift apart:
// MAKE(label_5, p) becomes make(f.label_5, "label_5", p). A CapturePageForm reference called f has
// to be in scope where it is used. The ## drops the trailing comma when no extra arguments are
// given.
#define MAKE(member, parent, ...) make(f.member, #member, parent, ##__VA_ARGS__)

// Styles the heading button above a section and hands it back for chaining. The icon starts as the
// down arrow, which goes with a section that begins unhidden; the fusion click handlers in
// CapturePage update the icon as they fold their section.
QPushButton *sectionButton(QPushButton *button)
{
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QFont font = button->font();
    font.setBold(true);
    font.setPointSize(12);
    button->setFont(font);
    button->setIcon(QIcon(ThemeIconPath + QStringLiteral("cc_arrow_down.svg")));
    return button;
}

// A tab's frame: a scroll area whose content widget takes the tab's layout.
QWidget *tabContent(QWidget *tab, const char *areaName, const char *contentName, int spacing)
{
    auto *outer = new QVBoxLayout(tab);
    outer->setSpacing(spacing);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(tab);
    area->setObjectName(QLatin1String(areaName));
    area->setFrameShape(QFrame::NoFrame);
    // With a resizable content widget the area fits it to the viewport and shows scroll bars once
    // the content's minimum size no longer fits. Without this the content would stay at the fixed
    // geometry set below.
    area->setWidgetResizable(true);
    // Created without a parent because setWidget below reparents it and the scroll area then owns
    // it.
    auto *content = new QWidget;
    content->setObjectName(QLatin1String(contentName));
    content->setGeometry(0, 0, 492, 1131);
    area->setWidget(content);
    outer->addWidget(area);
    return content;
}

// Needed because make passes no orientation, and a QSlider built with a parent alone is vertical.
// Returns its argument so it can wrap a MAKE call inside addWidget.
SliderIgnoreScroll *horizontal(SliderIgnoreScroll *slider)
{
    slider->setOrientation(Qt::Horizontal);
    return slider;
}

// Gives the read-out beside a slider the text 0, which agrees with a new QSlider's value. Later
// numbers come from the slider's change handler, as in on_sfGFFDetailClarity_hSlider_valueChanged.
QLabel *valueLabel(QLabel *label)
{
    label->setText(QStringLiteral("0"));
    return label;
}

} // namespace

// Builds the four tabs in a fixed order, so stitching is index 0, fusion 1, colour composite 2 and
// count 3, then fills the combo boxes, writes the texts and picks the first tab to show. Call it
// once per page: a second call would add four more tabs and point the members at the new widgets.
// Widgets are owned through Qt's parent tree, so nothing here is deleted by hand.
void CapturePageForm::setupUi(QTabWidget *page)
{
    // MAKE and the PAGE_ITEM macro below both write members as f.name, so this alias has to keep
    // its name.
    CapturePageForm &f = *this;
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CapturePage"));
    page->resize(496, 1160);
    page->setDocumentMode(false);

    // Stitching tab.
    stitch_tab = new QWidget;
    stitch_tab->setObjectName(QStringLiteral("stitch_tab"));
    // QWidget declares no documentMode property, so this value is stored as a dynamic property of
    // the tab. The page's own mode is the one set by setDocumentMode above.
    stitch_tab->setProperty("documentMode", true);
    QWidget *stitchContent = tabContent(stitch_tab, "scrollArea", "scrollAreaWidgetContents", 0);
    auto *verticalLayout_9 = new QVBoxLayout(stitchContent);
    verticalLayout_9->addWidget(sectionButton(MAKE(stitchDynamic_btn, stitchContent)));
    // The section's widget is made before its contents because they take it as parent. It joins
    // the outer layout once it is filled, directly after its heading button, and hiding it folds
    // the section away while the heading stays.
    MAKE(stitchDynamic_widget, stitchContent);
    {
        // Three columns: labels in column 0, fields across columns 1 and 2. The start and stop
        // buttons in row 4 split the field area between them, which is why the fields above have a
        // column span of 2.
        auto *g = new QGridLayout(stitchDynamic_widget);
        g->setContentsMargins(0, 0, 0, 0);
        QWidget *p = stitchDynamic_widget;
        g->addWidget(MAKE(label_5, p), 0, 0);
        g->addWidget(MAKE(stitchSpeed_spinBox, p), 0, 1, 1, 2);
        stitchSpeed_spinBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        g->addWidget(horizontal(MAKE(stitchSpeed_horizontalSlider, p)), 1, 1, 1, 2);
        g->addWidget(MAKE(label_7, p), 2, 0);
        g->addWidget(MAKE(stitchOption_comboBox, p), 2, 1, 1, 2);
        g->addWidget(MAKE(label_6, p), 3, 0);
        g->addWidget(MAKE(StitchBgColor_tBtn, p), 3, 1, 1, 2);
        StitchBgColor_tBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        g->addWidget(MAKE(startStitching_btn, p), 4, 1);
        g->addWidget(MAKE(stopStitching_btn, p), 4, 2);
        for (QPushButton *b : {startStitching_btn, stopStitching_btn}) {
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            b->setMinimumHeight(30);
        }
        stopStitching_btn->setEnabled(false);
        // The two false values pass through make to the preview widget's constructor, after the
        // parent. The preview spans the full three columns.
        g->addWidget(MAKE(stitchPrev_widget, p, false, false), 5, 0, 1, 3);
        stitchPrev_widget->setMinimumHeight(240);
    }
    verticalLayout_9->addWidget(stitchDynamic_widget);
    verticalLayout_9->addWidget(sectionButton(MAKE(stitchStatic_btn, stitchContent)));
    MAKE(stitchStatic_widget, stitchContent);
    {
        // Columns 0 and 2 hold the two image lists and column 1 the buttons that move names
        // between them. Each list spans rows 1 to 5, one row per button, so a sixth button would
        // also need longer spans and the rows from 6 on moved down.
        auto *g = new QGridLayout(stitchStatic_widget);
        g->setContentsMargins(0, 0, 0, 0);
        QWidget *p = stitchStatic_widget;
        g->addWidget(MAKE(label_13, p), 0, 0);
        g->addWidget(MAKE(label_14, p), 0, 2);
        g->addWidget(MAKE(ssAvailableImages_listView, p), 1, 0, 5, 1);
        ssAvailableImages_listView->setMinimumHeight(200);
        g->addWidget(MAKE(ssAddImg_btn, p), 1, 1);
        g->addWidget(MAKE(ssAddAllImgs_btn, p), 2, 1);
        g->addWidget(MAKE(ssRemoveImg_btn, p), 3, 1);
        g->addWidget(MAKE(ssClearImg_btn, p), 4, 1);
        g->addWidget(MAKE(ssReloadImg_btn, p), 5, 1);
        g->addWidget(MAKE(ssSelectedImages_listView, p), 1, 2, 5, 1);
        ssSelectedImages_listView->setMinimumHeight(200);
        g->addWidget(MAKE(label_15, p), 6, 1);
        g->addWidget(MAKE(ssAdjustment_widget, p), 7, 0, 1, 3);
        auto *a = new QGridLayout(ssAdjustment_widget);
        a->setContentsMargins(0, 9, 0, 0);
        QWidget *q = ssAdjustment_widget;
        a->addWidget(MAKE(ssMode_label, q), 0, 0);
        a->addWidget(MAKE(ssMode_comboBox, q), 0, 1, 1, 2);
        a->addWidget(MAKE(ssSpeed_label, q), 1, 0);
        a->addWidget(horizontal(MAKE(ssSpeed_hSlider, q)), 1, 1);
        a->addWidget(valueLabel(MAKE(ssSpeedValue_label, q)), 1, 2);
        a->addWidget(MAKE(ssFeatureDetectionMethod_label, q), 2, 0);
        a->addWidget(MAKE(ssFeatureDetectionMethod_comboBox, q), 2, 1, 1, 2);
        a->addWidget(MAKE(ssPanoramaStraighten_label, q), 3, 0);
        a->addWidget(MAKE(ssPanoramaStraighten_comboBox, q), 3, 1, 1, 2);
        a->addWidget(MAKE(ssProjectionType_label, q), 4, 0);
        a->addWidget(MAKE(ssProjectionType_comboBox, q), 4, 1, 1, 2);
        a->addWidget(MAKE(ssSeamFinder_label, q), 5, 0);
        a->addWidget(MAKE(ssSeamFinder_comboBox, q), 5, 1, 1, 2);
        a->addWidget(MAKE(ssExposureCompensation_label, q), 6, 0);
        a->addWidget(MAKE(ssExposureCompensation_comboBox, q), 6, 1, 1, 2);
        a->addWidget(MAKE(ssBundleAdjust_label, q), 7, 0);
        a->addWidget(MAKE(ssBundleAdjust_comboBox, q), 7, 1, 1, 2);
        a->addWidget(MAKE(ssMatchConfidence_label, q), 8, 0);
        a->addWidget(horizontal(MAKE(ssMatchConfidence_hSlider, q)), 8, 1);
        a->addWidget(valueLabel(MAKE(ssMatchConfidenceValue_label, q)), 8, 2);
        a->addWidget(MAKE(ssPanoramaConfidence_label, q), 9, 0);
        a->addWidget(horizontal(MAKE(ssPanoramaConfidence_hSlider, q)), 9, 1);
        a->addWidget(valueLabel(MAKE(ssPanoramaConfidenceValue_label, q)), 9, 2);
        a->addWidget(MAKE(ssBlendStrength_label, q), 10, 0);
        a->addWidget(horizontal(MAKE(ssBlendStrength_hSlider, q)), 10, 1);
        a->addWidget(valueLabel(MAKE(ssBlendStrengthValue_label, q)), 10, 2);
        auto *h = new QHBoxLayout;
        h->setObjectName(QStringLiteral("horizontalLayout_2"));
        // Takes up the spare width and so pushes Start and Reset to the right-hand edge.
        h->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        h->addWidget(MAKE(ssStart_btn, p));
        h->addWidget(MAKE(ssReset_btn, p));
        ssStart_btn->setMinimumWidth(100);
        ssReset_btn->setMinimumWidth(100);
        g->addLayout(h, 8, 0, 1, 3);
    }
    verticalLayout_9->addWidget(stitchStatic_widget);
    // Absorbs the leftover height, so headings and sections stay packed at the top when a section
    // is folded.
    verticalLayout_9->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Ownership of the tab passes to the page here. The title is left empty because retranslateUi
    // finds the tab by its pointer and writes it.
    page->addTab(stitch_tab, QString());

    // Fusion tab.
    fusion_tab = new QWidget;
    fusion_tab->setObjectName(QStringLiteral("fusion_tab"));
    QWidget *fusionContent = tabContent(fusion_tab, "scrollArea_2", "scrollAreaWidgetContents_2", 0);
    auto *verticalLayout_3 = new QVBoxLayout(fusionContent);
    verticalLayout_3->addWidget(sectionButton(MAKE(fusionDynamic_btn, fusionContent)));
    MAKE(fusionDynamic_widget, fusionContent);
    {
        auto *v = new QVBoxLayout(fusionDynamic_widget);
        v->setContentsMargins(0, 0, 0, 0);
        QWidget *p = fusionDynamic_widget;
        // The sweep settings sit in a widget of their own, so hiding it takes rows 0 to 7 away
        // together and leaves quality, the start button and the preview in place.
        MAKE(fousFusionSettings_widget, p);
        auto *g = new QGridLayout(fousFusionSettings_widget);
        g->setContentsMargins(0, 0, 0, 0);
        g->setColumnStretch(1, 1);
        QWidget *q = fousFusionSettings_widget;
        g->addWidget(MAKE(label_beginPosition, q), 0, 0);
        g->addWidget(MAKE(fusionStartPos_spinBox, q), 0, 1);
        g->addWidget(MAKE(fusionSelectStartRegion_btn, q), 0, 2);
        g->addWidget(horizontal(MAKE(fusionStartPos_horizontalSlider, q)), 1, 1, 1, 2);
        g->addWidget(MAKE(label_endPosition, q), 2, 0);
        g->addWidget(MAKE(fusionEndPos_spinBox, q), 2, 1);
        g->addWidget(MAKE(fusionSelectEndRegion_btn, q), 2, 2);
        g->addWidget(horizontal(MAKE(fusionEndPos_horizontalSlider, q)), 3, 1, 1, 2);
        // This grid and gridLayout_3 below size their columns separately. The shared minimum width
        // of 110 on the labels is what lines up the fields of both, as long as no label text needs
        // more.
        for (QLabel *l : {label_beginPosition, label_endPosition}) {
            l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            l->setMinimumWidth(110);
        }
        // Positions count from 1. Raising the minimum also lifts the initial value from 0 to 1,
        // the value on_fusionRest_btn_clicked goes back to. The upper limit is not set here.
        fusionStartPos_spinBox->setMinimum(1);
        fusionEndPos_spinBox->setMinimum(1);
        for (SliderIgnoreScroll *s : {fusionStartPos_horizontalSlider, fusionEndPos_horizontalSlider}) {
            s->setMinimum(1);
            // Without tracking, valueChanged is held back until the handle is released. The
            // handler in CapturePage sends a focus command for each change, so dragging with
            // tracking on would send one for the steps passed on the way.
            s->setTracking(false);
        }
        g->addWidget(MAKE(label_3, q), 4, 0);
        g->addWidget(MAKE(capInterval_spinBox, q), 4, 1, 1, 2);
        // An interval of 0 would give the sweep a step of 0 and the focus would not move between
        // shots.
        capInterval_spinBox->setMinimum(1);
        capInterval_spinBox->setValue(2);
        g->addWidget(MAKE(label_4, q), 5, 0);
        g->addWidget(MAKE(waitInterval_spinBox, q), 5, 1, 1, 2);
        // The range has to come before the value: setValue clamps to the current range, and Qt's
        // default maximum of 99 would turn 100 into 99. The number is used as milliseconds by the
        // timer in onGetNextVideoFrameForFusion.
        waitInterval_spinBox->setRange(50, 10000);
        waitInterval_spinBox->setSingleStep(50);
        waitInterval_spinBox->setValue(100);
        g->addWidget(MAKE(label_2, q), 6, 0);
        g->addWidget(MAKE(capNum_lineEdit, q), 6, 1, 1, 2);
        // Output field: recomputeShotCount writes it, and on_startFusion_btn_clicked reads the
        // number back as the shot count, so its text has to stay a plain integer.
        capNum_lineEdit->setEnabled(false);
        capNum_lineEdit->setReadOnly(true);
        g->addWidget(MAKE(label, q), 7, 0);
        g->addWidget(MAKE(fusionProgress_lineEdit, q), 7, 1, 1, 2);
        fusionProgress_lineEdit->setEnabled(false);
        // The casts give the list a single element type. Pointers to different widget classes in
        // one braced list would not compile in a range-based for.
        for (QWidget *w : {static_cast<QWidget *>(capInterval_spinBox), static_cast<QWidget *>(waitInterval_spinBox),
                           static_cast<QWidget *>(capNum_lineEdit), static_cast<QWidget *>(fusionProgress_lineEdit)})
            w->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        for (QLabel *l : {label_3, label_4, label_2, label})
            l->setMinimumWidth(110);
        v->addWidget(fousFusionSettings_widget);
        auto *g3 = new QGridLayout;
        g3->setObjectName(QStringLiteral("gridLayout_3"));
        g3->setColumnStretch(1, 1);
        g3->setColumnStretch(2, 1);
        g3->addWidget(MAKE(label_8, p), 0, 0);
        g3->addWidget(MAKE(fusionQuality_comboBox, p), 0, 1, 1, 2);
        g3->addWidget(MAKE(fusionImgAlign_label, p), 1, 0);
        g3->addWidget(MAKE(fusionImgAlign_checkBox, p), 1, 1, 1, 2);
        g3->addWidget(MAKE(startFusion_btn, p), 2, 1);
        g3->addWidget(MAKE(fusionRest_btn, p), 2, 2);
        label_8->setMinimumWidth(110);
        fusionImgAlign_label->setMinimumWidth(110);
        for (QPushButton *b : {startFusion_btn, fusionRest_btn}) {
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            b->setMinimumHeight(30);
        }
        v->addLayout(g3);
        v->addWidget(MAKE(fusionPrev_widget, p, false, false));
        fusionPrev_widget->setMinimumHeight(240);
    }
    verticalLayout_3->addWidget(fusionDynamic_widget);
    verticalLayout_3->addWidget(sectionButton(MAKE(fusionStatic_btn, fusionContent)));
    MAKE(fusionStatic_widget, fusionContent);
    {
        auto *g = new QGridLayout(fusionStatic_widget);
        g->setContentsMargins(0, 0, 0, 0);
        g->setColumnStretch(0, 1);
        g->setColumnStretch(2, 1);
        QWidget *p = fusionStatic_widget;
        g->addWidget(MAKE(label_31, p), 0, 0);
        g->addWidget(MAKE(label_29, p), 0, 2);
        g->addWidget(MAKE(sfAvailableImages_listView, p), 1, 0, 5, 1);
        sfAvailableImages_listView->setMinimumHeight(200);
        g->addWidget(MAKE(sfAddImg_btn, p), 1, 1);
        g->addWidget(MAKE(sfAddAllImgs_btn, p), 2, 1);
        g->addWidget(MAKE(sfRemoveImg_btn, p), 3, 1);
        g->addWidget(MAKE(sfClearImg_btn, p), 4, 1);
        g->addWidget(MAKE(sfReloadImg_btn, p), 5, 1);
        g->addWidget(MAKE(sfSelectedImages_listView, p), 1, 2, 5, 1);
        sfSelectedImages_listView->setMinimumHeight(200);
        g->addWidget(MAKE(label_33, p), 6, 1);
        g->addWidget(MAKE(sfAdjustment_widget, p), 7, 0, 1, 3);
        // Row 1 belongs to one fusion method and rows 2 to 4 to another.
        // on_sfMethod_comboBox_currentIndexChanged hides the rows that do not apply, and a grid
        // row whose widgets are all hidden takes no height, so the gaps close.
        auto *a = new QGridLayout(sfAdjustment_widget);
        a->setContentsMargins(0, 9, 0, 0);
        QWidget *q = sfAdjustment_widget;
        a->addWidget(MAKE(label_36, q), 0, 0);
        a->addWidget(MAKE(sfMethod_comboBox, q), 0, 1, 1, 2);
        a->addWidget(MAKE(sfGFFDetailClarityName_label, q), 1, 0);
        a->addWidget(horizontal(MAKE(sfGFFDetailClarity_hSlider, q)), 1, 1);
        a->addWidget(valueLabel(MAKE(sfGFFDetailClarity_label, q)), 1, 2);
        a->addWidget(MAKE(sfMSDetailClarityName_label, q), 2, 0);
        a->addWidget(horizontal(MAKE(sfMSDetailClarity_hSlider, q)), 2, 1);
        a->addWidget(valueLabel(MAKE(sfMSDetailClarity_label, q)), 2, 2);
        a->addWidget(MAKE(sfMSTotalBrightnessName_label, q), 3, 0);
        a->addWidget(horizontal(MAKE(sfMSTotalBrightness_hSlider, q)), 3, 1);
        a->addWidget(valueLabel(MAKE(sfMSTotalBrightness_label, q)), 3, 2);
        a->addWidget(MAKE(sfMSBackgroundBrightnessName_label, q), 4, 0);
        a->addWidget(horizontal(MAKE(sfMSBackgroundBrightness_hSlider, q)), 4, 1);
        a->addWidget(valueLabel(MAKE(sfMSBackgroundBrightness_label, q)), 4, 2);
        a->addWidget(MAKE(label_25, q), 5, 0);
        // The three alignment choices exclude one another because radio buttons with the same
        // parent are auto-exclusive; no button group is needed. A further radio button under this
        // widget would join the same set.
        a->addWidget(MAKE(sfAlignNone_rBtn, q), 5, 1);
        a->addWidget(MAKE(sfAlignShift_rBtn, q), 6, 1);
        a->addWidget(MAKE(sfAlignShiftAndScale_rBtn, q), 7, 1);
        auto *h = new QHBoxLayout;
        h->setObjectName(QStringLiteral("horizontalLayout_3"));
        h->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        h->addWidget(MAKE(sfStart_btn, p));
        h->addWidget(MAKE(sfReset_btn, p));
        sfStart_btn->setMinimumWidth(100);
        sfReset_btn->setMinimumWidth(100);
        g->addLayout(h, 8, 0, 1, 3);
    }
    verticalLayout_3->addWidget(fusionStatic_widget);
    verticalLayout_3->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    page->addTab(fusion_tab, QString());

    // Colour composite tab.
    colorComposite_tab = new QWidget;
    colorComposite_tab->setObjectName(QStringLiteral("colorComposite_tab"));
    QWidget *ccContent = tabContent(colorComposite_tab, "scrollArea_3", "scrollAreaWidgetContents_3", 6);
    auto *verticalLayout_8 = new QVBoxLayout(ccContent);
    MAKE(ccImagesSettings_widget, ccContent);
    {
        auto *g = new QGridLayout(ccImagesSettings_widget);
        QWidget *p = ccImagesSettings_widget;
        // These two radio buttons have ccImagesSettings_widget as parent and the pair in the next
        // section has ccAdjust_widget, so the two choices are independent. Under one common
        // parent, the four would exclude one another.
        auto *h = new QHBoxLayout;
        h->addWidget(MAKE(ccImage_rBtn, p));
        h->addWidget(MAKE(ccVideo_rBtn, p));
        g->addLayout(h, 0, 0, 1, 5);
        g->addWidget(MAKE(ccImages_tableView, p), 1, 0, 1, 5);
        g->addWidget(MAKE(ccSourceImages_comboBox, p), 2, 0, 1, 5);
        g->addWidget(MAKE(ccSetImageDye_btn, p), 3, 0);
        g->addWidget(MAKE(ccAddImage_btn, p), 3, 1);
        g->addWidget(MAKE(ccDeleteImage_btn, p), 3, 2);
        g->addWidget(MAKE(ccOneClickAddImage_btn, p), 3, 3);
        g->addWidget(MAKE(ccRestart_btn, p), 3, 4);
    }
    verticalLayout_8->addWidget(ccImagesSettings_widget);
    MAKE(line, ccContent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    verticalLayout_8->addWidget(line);
    MAKE(ccAdjust_widget, ccContent);
    {
        auto *g = new QGridLayout(ccAdjust_widget);
        QWidget *p = ccAdjust_widget;
        g->addWidget(MAKE(label_12, p), 0, 0, 1, 2);
        auto *h = new QHBoxLayout;
        h->addWidget(MAKE(ccAllImages_rBtn, p));
        h->addWidget(MAKE(ccSelectedImage_rBtn, p));
        g->addLayout(h, 1, 0, 1, 2);
        g->addWidget(MAKE(ccRegistration_groupBox, p), 2, 0);
        // The buttons form a cross with reset at its centre: up at (1,1), left at (2,0), right at
        // (2,2) and down at (3,1). The movement read-outs sit below the left and right arms.
        auto *r = new QGridLayout(ccRegistration_groupBox);
        QWidget *q = ccRegistration_groupBox;
        r->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 1);
        r->addWidget(MAKE(ccMoveUp_btn, q), 1, 1);
        r->addWidget(MAKE(ccMoveLeft_btn, q), 2, 0);
        r->addWidget(MAKE(ccResetRegistration_btn, q), 2, 1);
        r->addWidget(MAKE(ccMoveRight_btn, q), 2, 2);
        r->addWidget(MAKE(ccMoveDown_btn, q), 3, 1);
        r->addWidget(MAKE(ccXMovement_label, q), 4, 0);
        r->addWidget(MAKE(ccYMovement_label, q), 4, 2);
        r->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 1);
        ccMoveUp_btn->setIcon(QIcon(ThemeIconPath + QStringLiteral("cc_arrow_up.svg")));
        ccMoveLeft_btn->setIcon(QIcon(ThemeIconPath + QStringLiteral("cc_arrow_left.svg")));
        ccMoveRight_btn->setIcon(QIcon(ThemeIconPath + QStringLiteral("cc_arrow_right.svg")));
        ccMoveDown_btn->setIcon(QIcon(ThemeIconPath + QStringLiteral("cc_arrow_down.svg")));
        g->addWidget(MAKE(ccContrast_groupBox, p), 2, 1);
        auto *c = new QGridLayout(ccContrast_groupBox);
        QWidget *s = ccContrast_groupBox;
        // The arrays hold addresses of the members, not their values, because make assigns through
        // a reference and the members are not set yet. MAKE can't take an indexed member, so the
        // names are written out. The six arrays have to keep the same order: i = 1 builds
        // label_10, ccContrast_vSlider and ccContrast_label.
        QLabel **letters[] = {&label_9, &label_10, &label_11};
        const char *letterNames[] = {"label_9", "label_10", "label_11"};
        SliderIgnoreScroll **sliders[] = {&ccBrightness_vSlider, &ccContrast_vSlider, &ccGamma_vSlider};
        const char *sliderNames[] = {"ccBrightness_vSlider", "ccContrast_vSlider", "ccGamma_vSlider"};
        QLabel **values[] = {&ccBrightness_label, &ccContrast_label, &ccGamma_label};
        const char *valueNames[] = {"ccBrightness_label", "ccContrast_label", "ccGamma_label"};
        for (int i = 0; i < 3; ++i) {
            auto *v = new QVBoxLayout;
            make(*letters[i], letterNames[i], s)->setAlignment(Qt::AlignCenter);
            make(*sliders[i], sliderNames[i], s)->setOrientation(Qt::Vertical);
            (*sliders[i])->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
            make(*values[i], valueNames[i], s)->setAlignment(Qt::AlignCenter);
            (*values[i])->setMaximumWidth(22);
            v->addWidget(*letters[i]);
            v->addWidget(*sliders[i]);
            v->addWidget(*values[i]);
            c->addLayout(v, 0, i);
        }
        label_10->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
        c->addWidget(MAKE(ccResetContrast_btn, s), 1, 0, 1, 3);
    }
    verticalLayout_8->addWidget(ccAdjust_widget);
    verticalLayout_8->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    page->addTab(colorComposite_tab, QString());

    // Count tab.
    count_tab = new QWidget;
    count_tab->setObjectName(QStringLiteral("count_tab"));
    QWidget *countContent = tabContent(count_tab, "scrollArea_4", "scrollAreaWidgetContents_4", 0);
    // Kept as a member, unlike the top-level layouts of the other tabs, so it can be reached after
    // setupUi returns. Filling starts at row 1; the empty row 0 takes no height.
    gridLayout_15 = new QGridLayout(countContent);
    gridLayout_15->setObjectName(QStringLiteral("gridLayout_15"));
    {
        QGridLayout *g = gridLayout_15;
        // Reads the margins first so that the change touches just the left side and the other
        // three keep the style's defaults.
        QMargins m = g->contentsMargins();
        m.setLeft(18);
        g->setContentsMargins(m);
        QWidget *p = countContent;
        // Seven columns: a label in column 0, a field across 1 to 4 and buttons in 5 and 6. The
        // sections further down span 7 to match.
        g->addWidget(MAKE(countSpeed_lab, p), 1, 0);
        g->addWidget(MAKE(countSpeed_comboBox, p), 1, 1, 1, 4);
        g->addWidget(MAKE(label_45, p), 2, 0);
        g->addWidget(MAKE(countImages_comboBox, p), 2, 1, 1, 4);
        g->addWidget(MAKE(countReloadImages_btn, p), 2, 5);
        g->addWidget(MAKE(countReset_btn, p), 2, 6);
        g->addWidget(MAKE(label_26, p), 3, 0);
        g->addWidget(MAKE(countMethod_comboBox, p), 3, 1, 1, 4);
        g->addWidget(MAKE(countStart_btn, p), 3, 5);
        g->addWidget(MAKE(countResult_btn, p), 3, 6);
        for (QPushButton *b : {countReloadImages_btn, countReset_btn, countStart_btn, countResult_btn})
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        g->addWidget(MAKE(countSpecifyDiameter_checkBox, p), 4, 0);
        g->addWidget(MAKE(countLenght_widget, p), 4, 1, 1, 4);
        countLenght_widget->setMinimumWidth(100);
        auto *h7 = new QHBoxLayout(countLenght_widget);
        h7->setSpacing(6);
        h7->setContentsMargins(0, 0, 0, 0);
        h7->addWidget(MAKE(getCountDiameter_btn, countLenght_widget));
        getCountDiameter_btn->setCheckable(true);
        h7->addWidget(MAKE(countDiameter_ledt, countLenght_widget));
        countDiameter_ledt->setEnabled(false);
        g->addWidget(MAKE(countPreview_checkBox, p), 4, 5);
        g->addWidget(MAKE(countPreviewColor_tBtn, p), 4, 6);
        countPreviewColor_tBtn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

        g->addWidget(MAKE(countOptions_widget, p), 5, 0, 1, 7);
        auto *o = new QGridLayout(countOptions_widget);
        o->setVerticalSpacing(10);
        // Clearing the side margins lets the nested rows start at the same left edge as the rows
        // outside, instead of being indented twice. The histogram and colour sections do the same.
        QMargins om = o->contentsMargins();
        om.setLeft(0);
        om.setRight(0);
        o->setContentsMargins(om);
        QWidget *q = countOptions_widget;
        o->addWidget(MAKE(label_47, q), 0, 0);
        label_47->setMinimumWidth(80);
        o->addWidget(MAKE(label_30, q), 1, 0);
        o->addWidget(MAKE(coOutlineColor_tBtn, q), 1, 1);
        o->addWidget(MAKE(label_34, q), 2, 0);
        o->addWidget(MAKE(coLabelColor_tBtn, q), 2, 1);
        for (QToolButton *b : {coOutlineColor_tBtn, coLabelColor_tBtn}) {
            b->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            b->setMinimumWidth(75);
        }
        o->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 2, 2);
        o->addWidget(MAKE(coArea_groupBox, q), 3, 0, 1, 3);
        auto *h5 = new QHBoxLayout(coArea_groupBox);
        h5->addWidget(MAKE(label_35, coArea_groupBox));
        h5->addWidget(MAKE(coAreaMinumum_lineEdit, coArea_groupBox));
        h5->addWidget(MAKE(label_37, coArea_groupBox));
        h5->addWidget(MAKE(coAreaMaximum_lineEdit, coArea_groupBox));
        o->addWidget(MAKE(coPerimeter_groupBox, q), 4, 0, 1, 3);
        auto *h4 = new QHBoxLayout(coPerimeter_groupBox);
        h4->addWidget(MAKE(label_38, coPerimeter_groupBox));
        h4->addWidget(MAKE(coPerimeterMinimum_lineEdit, coPerimeter_groupBox));
        h4->addWidget(MAKE(label_39, coPerimeter_groupBox));
        h4->addWidget(MAKE(coPerimeterMaximum_lineEdit, coPerimeter_groupBox));
        // Qt disables the contents of an unchecked group box, so the limits can't be edited until
        // the user ticks the group. setCheckable turns the check on, hence the explicit
        // setChecked(false) after it.
        for (QGroupBox *b : {coArea_groupBox, coPerimeter_groupBox}) {
            b->setCheckable(true);
            b->setChecked(false);
        }

        g->addWidget(MAKE(countHistogram_widget, p), 6, 0, 1, 7);
        auto *hg = new QGridLayout(countHistogram_widget);
        QMargins hm = hg->contentsMargins();
        hm.setLeft(0);
        hm.setRight(0);
        hg->setContentsMargins(hm);
        QWidget *r = countHistogram_widget;
        hg->addWidget(MAKE(label_46, r), 0, 0);
        hg->addWidget(MAKE(countHistogram_customPlot, r), 1, 0, 1, 4);
        countHistogram_customPlot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        countHistogram_customPlot->setMinimumHeight(300);
        hg->addWidget(MAKE(chLower_spinBox, r), 2, 0);
        hg->addWidget(MAKE(chUpper_spinBox, r), 2, 1);
        hg->addWidget(MAKE(chSelectedChannel_comboBox, r), 2, 2);
        hg->addWidget(MAKE(chShowAll_checkBox, r), 2, 3);
        hg->addWidget(MAKE(chRGB_label, r), 3, 0, 1, 2);

        g->addWidget(MAKE(countColor_widget, p), 7, 0, 1, 7);
        auto *cg = new QGridLayout(countColor_widget);
        QMargins cm = cg->contentsMargins();
        cm.setLeft(0);
        cm.setRight(0);
        cg->setContentsMargins(cm);
        QWidget *s = countColor_widget;
        cg->addWidget(MAKE(label_41, s), 0, 0);
        label_41->setMinimumWidth(80);
        cg->addWidget(MAKE(countColorAdd_btn, s), 1, 0);
        cg->addWidget(MAKE(countColorRemove_btn, s), 1, 1);
        countColorAdd_btn->setIcon(QIcon(ThemeIconPath + QStringLiteral("eyedropper_plus.svg")));
        countColorRemove_btn->setIcon(QIcon(ThemeIconPath + QStringLiteral("eyedropper_sub.svg")));
        cg->addWidget(MAKE(countColorSize_comboBox, s), 1, 2, 1, 2);
        cg->addWidget(MAKE(groupBox_5, s), 2, 0, 1, 4);
        auto *h8 = new QHBoxLayout(groupBox_5);
        h8->addWidget(MAKE(label_42, groupBox_5));
        h8->addWidget(MAKE(countColorToleranceR_spinBox, groupBox_5));
        h8->addWidget(MAKE(label_43, groupBox_5));
        h8->addWidget(MAKE(countColorToleranceG_spinBox, groupBox_5));
        h8->addWidget(MAKE(label_44, groupBox_5));
        h8->addWidget(MAKE(countColorToleranceB_spinBox, groupBox_5));
        cg->addWidget(MAKE(countColorRGB_label, s), 3, 0, 1, 2);
        g->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 1);
    }
    page->addTab(count_tab, QString());

    // Combo items with their values; the texts come with the text pass.
#define PAGE_ITEM(member, index, id, english, value) f.member->addItem(QString(), int(value));
#include "processing/CapturePageTexts.def"

    // Has to come after the items and the tabs exist: item texts are skipped for missing indexes,
    // and a tab title needs the tab's index in the page.
    retranslateUi(page);
    // Indexes start at 0, so 2 opens the colour composite tab.
    page->setCurrentIndex(2);
}

// Writes texts and leaves widgets, item data and selections as they are, so it can run again after
// setupUi. It needs the members that setupUi fills.
void CapturePageForm::retranslateUi(QTabWidget *page)
{
    CapturePageForm &f = *this;
    page->setWindowTitle(QStringLiteral("TabWidget"));
#define PAGE_TEXT(member, id, english) f.member->setText(QStringLiteral(english));
#define PAGE_TITLE(member, id, english) f.member->setTitle(QString::fromUtf8(english));
// An entry whose index is beyond the combo box's items is skipped: with two items, index 2 does
// nothing.
#define PAGE_ITEM(member, index, id, english, value)                                                               \
    if (f.member->count() > index)                                                                                  \
        f.member->setItemText(index, QStringLiteral(english));
#include "processing/CapturePageTexts.def"
    const QString add = QStringLiteral("Add");
    for (QPushButton *b : {ssAddImg_btn, sfAddImg_btn})
        b->setText(add + QStringLiteral(" >>"));
    for (QPushButton *b : {ssAddAllImgs_btn, sfAddAllImgs_btn})
        b->setText(QStringLiteral("Add All >>"));
    countStart_btn->setText(QStringLiteral("Start"));
    fusionImgAlign_label->setToolTip(QStringLiteral("Recommended to be turned on during image ghosting"));
    // Puts the shown shot count back to 1 on each text pass; starting a fusion recomputes it
    // before it is read.
    capNum_lineEdit->setText(QStringLiteral("1"));
    chRGB_label->setText(QStringLiteral("RGB:"));
    countColorRGB_label->setText(QStringLiteral("RGB: "));
    label_42->setText(QStringLiteral("R"));
    label_43->setText(QStringLiteral("G"));
    label_44->setText(QStringLiteral("B"));
    ccXMovement_label->setText(QStringLiteral("X:"));
    ccYMovement_label->setText(QStringLiteral("Y:"));
    ccResetRegistration_btn->setText(QStringLiteral("(0,0)"));
    // Tabs are found by pointer, not by fixed position, so titles stay right if tabs are moved. A
    // tab taken out of the page gives -1 and is skipped.
    for (QWidget *w : {stitch_tab, fusion_tab, colorComposite_tab, count_tab}) {
        const int index = page->indexOf(w);
        if (index < 0)
            continue;
        // Count is the fallback of this chain, so a fifth tab added to the loop would need a
        // branch of its own or it would be titled Count.
        const char *text = w == stitch_tab ? "Stitching" : w == fusion_tab ? "EDF"
                         : w == colorComposite_tab ? "Color Composite" : "Count";
        page->setTabText(index, QLatin1String(text));
    }
}
