// The processing page's initial state and its translation pass.
#include "processing/CapturePage.h"

#include "Smart/CCImageModel.h"
#include "foundation/CheckBoxHeader.h"
#include "foundation/DragDropTableView.h"
#include "foundation/ECustomPlot.h"
#include "foundation/SettingIni.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "processing/CapturePageForm.h"
#include "processing/CountBusyDialog.h"
#include "processing/CustomListView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QToolButton>

// Brings the processing page's widgets into their starting state and fills in their translated
// texts. initPage runs the translation pass first, then goes through stitching, fusion, colour
// composite, the static lists and counting, taking some values from the stored image processing
// properties. Where a widget's signal might not fire, or fires too early, it calls the slot or
// setter directly. updateTranslations can also run later, so it derives texts that depend on a
// running job from the page's state flags.
void CapturePage::initPage()
{
    updateTranslations();
    // The page is the dialog's parent and would keep an earlier one alive, so that one is deleted
    // before it is replaced.
    delete m_busyDialog;
    m_busyDialog = new CountBusyDialog(this);

    const std::pair<QPushButton *, QWidget *> sections[] = {{ui->stitchStatic_btn, ui->stitchStatic_widget},
                                                            {ui->stitchDynamic_btn, ui->stitchDynamic_widget},
                                                            {ui->fusionDynamic_btn, ui->fusionDynamic_widget},
                                                            {ui->fusionStatic_btn, ui->fusionStatic_widget}};
    for (const auto &section : sections) {
        section.first->setProperty("themeID", QStringLiteral("iconButton"));
        section.first->setStyleSheet(QStringLiteral("QPushButton{text-align: left;}"));
        // isHidden reports only whether the section itself was hidden. isVisible would be false
        // for every section as long as the page is not yet on screen, and all icons would then
        // show collapsed.
        setSectionIcon(section.first, !section.second->isHidden());
    }

    // Live stitching.
    setColorButton(ui->StitchBgColor_tBtn, QColor(0, 0, 0));
    ui->StitchBgColor_tBtn->setEnabled(false);
    // The range has to come before the value, which is clamped to the current limits. Under Qt's
    // default maximum of 99, an interval of 200 would be cut to 99.
    ui->stitchSpeed_horizontalSlider->setRange(20, 500);
    ui->stitchSpeed_spinBox->setRange(20, 500);
    ui->stitchSpeed_horizontalSlider->setValue(m_stitchInterval);
    ui->stitchSpeed_spinBox->setValue(m_stitchInterval);
    // The speed controls are hidden from the user but still hold m_stitchInterval.
    ui->label_5->hide();
    ui->stitchSpeed_horizontalSlider->hide();
    ui->stitchSpeed_spinBox->hide();
    // Looks the item up by its data, not its position. If no item carries 0, findData gives -1 and
    // the box shows no selection.
    ui->stitchOption_comboBox->setCurrentIndex(ui->stitchOption_comboBox->findData(0));

    // Live fusion and its stored options.
    const QMap<int, QVariant> stored = SettingIni::instance()->getImageProcessProperties();
    ui->fusionQuality_comboBox->setEnabled(true);
    ui->fusionImgAlign_label->setToolTip(text("id_recommended_ghosting"));
    ui->fusionStartPos_horizontalSlider->setValue(1);
    ui->fusionEndPos_horizontalSlider->setValue(1);
    ui->capInterval_spinBox->setValue(2);
    ui->waitInterval_spinBox->setValue(100);
    // The second argument of value applies when nothing has been stored yet, so alignment starts
    // switched on.
    ui->fusionImgAlign_checkBox->setChecked(stored.value(int(ImageProcessProperty::EDFImgAlign), true).toBool());
    // Passed on explicitly because setChecked signals only a change; a box already in the stored
    // state would tell m_picAnalyse nothing.
    m_picAnalyse->setImgAlign(ui->fusionImgAlign_checkBox->isChecked());
    ui->fusionQuality_comboBox->setCurrentIndex(stored.value(int(ImageProcessProperty::EDFImgSpeed), 1).toInt());

    // Colour composite.
    m_ccSourceGroup = new QButtonGroup(this);
    // Source and adjustment target are separate choices, so each pair gets its own group. Checking
    // a button in one group then leaves the other alone.
    m_ccSourceGroup->addButton(ui->ccImage_rBtn);
    m_ccSourceGroup->addButton(ui->ccVideo_rBtn);
    m_ccAdjustGroup = new QButtonGroup(this);
    m_ccAdjustGroup->addButton(ui->ccAllImages_rBtn);
    m_ccAdjustGroup->addButton(ui->ccSelectedImage_rBtn);
    ui->ccSelectedImage_rBtn->setChecked(true);
    DragDropTableView *table = ui->ccImages_tableView;
    table->setModel(m_ccImageModel);
    m_ccCheckBoxHeader = new CheckBoxHeader(Qt::Horizontal, table);
    table->setHorizontalHeader(m_ccCheckBoxHeader);
    m_ccCheckBoxHeader->setModel(m_ccImageModel);
    m_ccCheckBoxHeader->setStretchLastSection(true);
    m_ccCheckBoxHeader->setHighlightSections(false);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->hide();
    for (SliderIgnoreScroll *s : {ui->ccBrightness_vSlider, ui->ccContrast_vSlider, ui->ccGamma_vSlider}) {
        s->setRange(0, 100);
        s->setValue(50);
        // Without tracking, valueChanged comes when the slider is released and not at each step of
        // a drag. The start value 50 is the middle of 0..100.
        s->setTracking(false);
    }
    ui->ccImage_rBtn->setChecked(true);
    // Called by hand because toggled is not emitted if the button was already checked, and the
    // panel would then miss its setup.
    on_ccImage_rBtn_toggled(true);
    // The invalid index stands for no selected image.
    updateCCAdjustPanel(QModelIndex(), true);

    // Static fusion alignment.
    m_sfAlignGroup = new QButtonGroup(this);
    for (QRadioButton *b : {ui->sfAlignNone_rBtn, ui->sfAlignShift_rBtn, ui->sfAlignShiftAndScale_rBtn}) {
        // Radio buttons with the same parent exclude each other by themselves. That is turned off
        // so that the group alone decides which one is checked.
        b->setAutoExclusive(false);
        m_sfAlignGroup->addButton(b);
    }
    m_sfAlignGroup->setExclusive(true);
    ui->sfAlignNone_rBtn->setChecked(true);

    // Static lists.
    const std::pair<QListView *, QStringListModel *> lists[] = {{ui->ssAvailableImages_listView, m_ssAvailableModel},
                                                                {ui->ssSelectedImages_listView, m_ssSelectedModel},
                                                                {ui->sfAvailableImages_listView, m_sfAvailableModel},
                                                                {ui->sfSelectedImages_listView, m_sfSelectedModel}};
    for (const auto &list : lists) {
        list.first->setModel(list.second);
        list.first->setSelectionBehavior(QAbstractItemView::SelectRows);
        // Extended selection lets several images be picked with Shift or Ctrl and moved together.
        list.first->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list.first->setFocusPolicy(Qt::NoFocus);
        // Items of a QStringListModel are editable by default, so a double click would otherwise
        // let the user change an image's name in the list.
        list.first->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    for (QPushButton *b : {ui->ssAddImg_btn, ui->ssAddAllImgs_btn, ui->ssRemoveImg_btn, ui->ssClearImg_btn,
                           ui->ssStart_btn, ui->sfAddImg_btn, ui->sfAddAllImgs_btn, ui->sfRemoveImg_btn,
                           ui->sfClearImg_btn, ui->sfStart_btn})
        b->setEnabled(false);

    // Ranges; the option sliders report on release.
    ui->ssSpeed_hSlider->setRange(1, 18);
    // The default page step of 10 would cross more than half of 1..18 at once.
    ui->ssSpeed_hSlider->setPageStep(1);
    ui->ssMatchConfidence_hSlider->setRange(1, 100);
    ui->ssPanoramaConfidence_hSlider->setRange(1, 100);
    ui->ssBlendStrength_hSlider->setRange(0, 100);
    ui->sfGFFDetailClarity_hSlider->setRange(2, 17);
    ui->sfGFFDetailClarity_hSlider->setPageStep(1);
    for (SliderIgnoreScroll *s :
         {ui->sfMSDetailClarity_hSlider, ui->sfMSTotalBrightness_hSlider, ui->sfMSBackgroundBrightness_hSlider})
        s->setRange(10, 240);
    for (SliderIgnoreScroll *s : {ui->ssMatchConfidence_hSlider, ui->ssPanoramaConfidence_hSlider,
                                  ui->ssBlendStrength_hSlider, ui->sfGFFDetailClarity_hSlider,
                                  ui->sfMSDetailClarity_hSlider, ui->sfMSTotalBrightness_hSlider,
                                  ui->sfMSBackgroundBrightness_hSlider})
        s->setTracking(false);

    for (QProgressDialog *progress : {m_stitchProgress, m_fusionProgress}) {
        // With automatic closing on, and automatic reset at its default, a dialog that reaches 100
        // resets and hides itself.
        progress->setMaximum(100);
        progress->setCancelButton(nullptr);
        progress->setCancelButtonText(QString());
        progress->setModal(true);
        progress->setAutoClose(true);
        // With no minimum duration the dialog does not wait to see whether the job takes long; it
        // appears as soon as progress is reported.
        progress->setMinimumDuration(0);
        // Stops the dialog's own timer, which would show it after four
        // seconds, without showing it now (a value would, at once).
        progress->reset();
    }

    // Count tab.
    m_countValidator = new QIntValidator(1, 214748364, this);
    // The four boxes share one validator. setValidator does not take ownership, so the page as its
    // parent deletes it. An empty box is not acceptable input, and the line edit then holds back
    // editingFinished.
    for (QLineEdit *e : {ui->coAreaMinumum_lineEdit, ui->coAreaMaximum_lineEdit, ui->coPerimeterMinimum_lineEdit,
                         ui->coPerimeterMaximum_lineEdit})
        e->setValidator(m_countValidator);
    ui->chLower_spinBox->setRange(0, 255);
    ui->chUpper_spinBox->setRange(0, 255);
    ui->chShowAll_checkBox->setChecked(false);
    for (QSpinBox *s : {ui->countColorToleranceR_spinBox, ui->countColorToleranceG_spinBox,
                        ui->countColorToleranceB_spinBox})
        s->setRange(0, 255);
    m_countColorGroup = new QButtonGroup(this);
    // Same pattern as the alignment buttons: each button can be checked, and only the group links
    // the two, so checking one releases the other.
    for (QPushButton *b : {ui->countColorAdd_btn, ui->countColorRemove_btn}) {
        b->setCheckable(true);
        b->setAutoExclusive(false);
        m_countColorGroup->addButton(b);
    }
    m_countColorGroup->setExclusive(true);
    ui->countColorAdd_btn->setChecked(true);
    setColorButton(ui->coOutlineColor_tBtn, m_outlineColor);
    setColorButton(ui->coLabelColor_tBtn, m_labelColor);
    setColorButton(ui->countPreviewColor_tBtn, m_previewColor);
    // Counting needs an image, so both buttons follow whether the image box has an entry.
    ui->countStart_btn->setEnabled(ui->countImages_comboBox->count() > 0);
    ui->countResult_btn->setEnabled(ui->countImages_comboBox->count() > 0);

    ECustomPlot *plot = ui->countHistogram_customPlot;
    plot->setHistogramLook();
    const QColor pens[] = {Qt::red, Qt::green, Qt::blue};
    // Adds only the graphs still missing. The number returned by addGraph also selects the pen, so
    // graphs 0, 1 and 2 become red, green and blue, in the order of the channel names.
    while (plot->graphCount() < 3) {
        const int graph = plot->addGraph();
        plot->setGraphPen(graph, QPen(pens[graph]));
    }
    // The histogram handlers work with cursor pair 0 only, so a pair is added just when there is
    // none.
    if (plot->cursorPairCount() == 0)
        plot->addCursorPair(0, 128, QColor(255, 110, 40));
    plot->setLiveCursorUpdate(false);

    // Counting speed: the high-quality item comes with the cell model.
    QComboBox *speed = ui->countSpeed_comboBox;
    // Clearing the box and adding its first item both change the current index. Signals are
    // blocked so that the slot does not run on a half-filled box.
    speed->blockSignals(true);
    // The stored speed is kept in a member because the box holds only the fast item at this point
    // and could not show another choice.
    m_countSpeedSetting = stored.value(int(ImageProcessProperty::CounterImgSpeed), 0).toInt();
    speed->clear();
    speed->addItem(text("id_fast"), int(AutomaticCounter::Fast));
    speed->setCurrentIndex(0);
    speed->blockSignals(false);
    // The slot is run once by hand, since its signal was blocked. The flag is raised just for this
    // call, which lets the slot tell a restore from a choice by the user.
    m_restoringCountMode = true;
    on_countSpeed_comboBox_currentIndexChanged(0);
    m_restoringCountMode = false;

    // No fallback is given here: without a stored length the variant is invalid, its string is
    // empty and the field stays blank.
    ui->countDiameter_ledt->setText(stored.value(int(ImageProcessProperty::CounterImgDiameterLength)).toString());
    ui->countSpecifyDiameter_checkBox->setChecked(
        stored.value(int(ImageProcessProperty::CounterImgSpecifyDiameter), false).toBool());
    // Set directly, as setChecked emits nothing when the box already has the stored state.
    ui->getCountDiameter_btn->setEnabled(ui->countSpecifyDiameter_checkBox->isChecked());

    setCurrentWidget(ui->stitch_tab);
}

// Shows a colour as the button's background. The style sheet is replaced as a whole and alpha is
// ignored; black gives "background-color: rgb(0,0,0)".
void CapturePage::setColorButton(QWidget *button, const QColor &color)
{
    button->setStyleSheet(
        QStringLiteral("background-color: rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue()));
}

void CapturePage::updateTranslations()
{
    CapturePageForm &f = *ui;
    // Has to run first: it resets the texts of the form, and the lines below put their own over
    // them.
    f.retranslateUi(this);
    const std::pair<QWidget *, const char *> tabs[] = {{f.stitch_tab, "id_stitching"},
                                                       {f.fusion_tab, "id_edf"},
                                                       {f.colorComposite_tab, "id_color_composite"},
                                                       {f.count_tab, "id_count"}};
    for (const auto &tab : tabs) {
        const int index = indexOf(tab.first);
        // indexOf gives -1 for a page that is not in the tab widget at the moment; its title is
        // then skipped.
        if (index >= 0)
            setTabText(index, text(tab.second));
    }
// The three macros turn each entry of the included list into a setter call. The english and value
// arguments are part of an entry but are not used in this pass.
#define PAGE_TEXT(member, id, english) f.member->setText(text(id));
#define PAGE_TITLE(member, id, english) f.member->setTitle(text(id));
// Boxes may be filled later or only in part, so an item is renamed only if it exists. With one
// item in the box, an entry for index 1 is passed over.
#define PAGE_ITEM(member, index, id, english, value)                                                               \
    if (f.member->count() > index)                                                                                  \
        f.member->setItemText(index, text(id));
#include "processing/CapturePageTexts.def"
    // The arrows are added in code, so the translated word can be shared with other places.
    for (QPushButton *b : {f.ssAddImg_btn, f.sfAddImg_btn})
        b->setText(text("id_add") + QStringLiteral(" >>"));
    for (QPushButton *b : {f.ssAddAllImgs_btn, f.sfAddAllImgs_btn})
        b->setText(text("id_add") + QLatin1Char(' ') + text("id_all") + QStringLiteral(" >>"));
    f.ccYMovement_label->setText(QStringLiteral("Y:"));
    f.ccXMovement_label->setText(QStringLiteral("X:"));
    f.ccResetRegistration_btn->setText(QStringLiteral("(0,0)"));
    f.fusionImgAlign_label->setToolTip(text("id_recommended_ghosting"));
    // Chosen by state, so changing the language during detection keeps the stop text on the button
    // instead of falling back to start.
    f.countStart_btn->setText(text(m_countDetecting ? "id_stop" : "id_start"));
    // The channel items follow the counting method.
    if (f.countMethod_comboBox->count() > 0)
        applyChannelItemTexts(countMethod());
    // Comes after the general texts, which would otherwise put the start caption back on the
    // button while a fusion is running.
    if (m_fusing)
        f.startFusion_btn->setText(text("id_end"));
}
