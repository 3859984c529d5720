// The EDF tab: live depth-of-field fusion over a focus sweep (or while the
// user turns the focus) and fusion of image lists.
#include "processing/CapturePage.h"

#include "foundation/SettingIni.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "frame/MatConversions.h"
#include "processing/CapturePageForm.h"
#include "processing/CustomListView.h"
#include "processing/ProcessingRules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

namespace {

// Translates both keys and shows a modal box with its own OK button. exec blocks the caller but
// keeps the event loop turning, so timers and signals still arrive while the box is open.
void showFusionBox(QMessageBox::Icon icon, const char *title, const char *textId)
{
    QMessageBox box(icon, translated(title), translated(textId));
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace

int CapturePage::recomputeShotCount()
{
    const int count = ProcessingRules::fusionShotCount(ui->fusionStartPos_horizontalSlider->value(),
                                                       ui->fusionEndPos_horizontalSlider->value(),
                                                       ui->capInterval_spinBox->value());
    ui->capNum_lineEdit->setText(QString::number(count));
    return count;
}

// One button starts and ends the run: a click while m_fusing is set stops it and returns.
// Otherwise a live stitch is ended first, a motorised sweep is planned from the controls, and the
// run begins in the timer callback.
void CapturePage::on_startFusion_btn_clicked()
{
    recomputeShotCount();
    if (m_fusing) {
        setFusionRunning(false);
        return;
    }
    if (m_stitching) {
        m_stitching = false;
        applyLiveStitchIdle(true);
        emit stopStitch();
    }
    on_ccRestart_btn_clicked();
    m_picAnalyse->setImgFilterMode(m_hasFocusMotor ? 0 : 1);
    if (m_hasFocusMotor) {
        const int start = ui->fusionStartPos_horizontalSlider->value();
        const int end = ui->fusionEndPos_horizontalSlider->value();
        m_fusionPlan.position = start;
        m_fusionPlan.end = end;
        // The interval is a plain distance, so the direction goes into the sign: from 10 down to 4
        // with an interval of 2, the step is -2. shot starts at 1 because the first frame is taken
        // at the start position itself.
        m_fusionPlan.step = start > end ? -ui->capInterval_spinBox->value() : ui->capInterval_spinBox->value();
        m_fusionPlan.wait = ui->waitInterval_spinBox->value();
        m_fusionPlan.shot = 1;
        m_fusionPlan.shotCount = ui->capNum_lineEdit->text().toInt();
        emit changeFocusMode(2);
        emit changeFocusValue(start);
    }
    // The button keeps its start meaning until the run begins; a second
    // click in the pause starts nothing twice.
    ui->startFusion_btn->setEnabled(false);
    // With a motor, the first frame waits 1.5 seconds after the focus was sent to the start
    // position; without one, the callback runs as soon as control is back in the event loop.
    // setFusionRunning comes before the frame request because the follow-up slot does nothing
    // while m_fusing is false.
    QTimer::singleShot(m_hasFocusMotor ? 1500 : 0, this, [this] {
        ui->startFusion_btn->setEnabled(true);
        setFusionRunning(true);
        emit getVideoFrame();
    });
}

void CapturePage::onStopFusion() { setFusionRunning(false); }

// Switches the live run on or off. Asking for the current state returns at once, so a repeated
// stop does not emit stopFusion again.
void CapturePage::setFusionRunning(bool running)
{
    if (m_fusing == running)
        return;
    m_fusing = running;
    for (QWidget *w : {static_cast<QWidget *>(ui->fusionStartPos_horizontalSlider),
                       static_cast<QWidget *>(ui->fusionStartPos_spinBox),
                       static_cast<QWidget *>(ui->fusionEndPos_horizontalSlider),
                       static_cast<QWidget *>(ui->fusionEndPos_spinBox), static_cast<QWidget *>(ui->fusionRest_btn),
                       static_cast<QWidget *>(ui->capInterval_spinBox),
                       static_cast<QWidget *>(ui->waitInterval_spinBox),
                       static_cast<QWidget *>(ui->fusionImgAlign_checkBox)})
        w->setEnabled(!running);
    // Reads m_fusing, so it has to run after the flag changes; it blocks the static start during a
    // live run.
    onSFImageModelsChanged();
    ui->fusionProgress_lineEdit->setText(QStringLiteral("0"));
    if (running) {
        m_fusionNewWindow = true;
        // The analyser is set to live fusion and given its mode before startFusion goes out, since
        // on_sfStart_btn_clicked may have left it in static mode.
        m_picAnalyse->setStaticFusion(0);
        m_picAnalyse->setFusionMode(ui->fusionQuality_comboBox->currentIndex());
        emit startFusion();
        ui->startFusion_btn->setText(text("id_end"));
    } else {
        emit stopFusion();
        ui->startFusion_btn->setText(text("id_start"));
    }
}

// Advances the run by one frame. Without a motor it asks again after 10 ms until the user stops.
// With one, it moves one step and waits: for 3 shots from 10 with step -2, the first call goes to
// 8, the second to 6 and the third ends the run.
void CapturePage::onGetNextVideoFrameForFusion()
{
    if (!m_fusing)
        return;
    if (!m_hasFocusMotor) {
        QTimer::singleShot(10, this, [this] {
            // A stop can come during the delay, so the flag is tested again before the next
            // request.
            if (m_fusing)
                emit getVideoFrame();
        });
        return;
    }
    if (m_fusionPlan.shot >= m_fusionPlan.shotCount) {
        setFusionRunning(false);
        return;
    }
    m_fusionPlan.position += m_fusionPlan.step;
    ui->fusionProgress_lineEdit->setText(QString::number(m_fusionPlan.shot));
    ++m_fusionPlan.shot;
    emit changeFocusValue(m_fusionPlan.position);
    QTimer::singleShot(m_fusionPlan.wait, this, [this] {
        if (m_fusing)
            emit getVideoFrame();
    });
}

void CapturePage::onFusionEnd(PicAnalyse::FusionResult result)
{
    if (result == PicAnalyse::Finished) {
        showFusionBox(QMessageBox::Information, "id_info", "id_fusion_success");
    } else {
        // The run is ended before the box opens, so a timer firing while the box is up finds
        // m_fusing false and requests no frame.
        setFusionRunning(false);
        showFusionBox(QMessageBox::Warning, "id_warning", "id_failed_fusion");
    }
    emit fusionEnd();
}

// Passes true with the first picture after a start and false from then on, until a new start sets
// the flag again.
void CapturePage::onShowFusionDstPix(QPixmap pix)
{
    emit showFusionDstPix(pix, m_fusionNewWindow);
    m_fusionNewWindow = false;
}

void CapturePage::on_fusionStartPos_horizontalSlider_valueChanged(int value)
{
    recomputeShotCount();
    emit changeFocusMode(2);
    emit changeFocusValue(value);
}

void CapturePage::on_fusionEndPos_horizontalSlider_valueChanged(int value)
{
    on_fusionStartPos_horizontalSlider_valueChanged(value);
}

void CapturePage::on_capInterval_spinBox_valueChanged(int) { recomputeShotCount(); }

void CapturePage::on_fusionSelectStartRegion_btn_clicked()
{
    // Noted before the request, because the answer arrives in onRecvFocusValue without saying
    // which end it is for.
    m_selectingEndFocus = false;
    emit changeFocusMode(2);
    emit setFocusRegionAndGetValue();
}

void CapturePage::on_fusionSelectEndRegion_btn_clicked()
{
    m_selectingEndFocus = true;
    emit changeFocusMode(2);
    emit setFocusRegionAndGetValue();
}

void CapturePage::onRecvFocusValue(int value)
{
    qDebug() << "CapturePage onRecvFocusValue=" << value << ", getEndFocusValue=" << m_selectingEndFocus;
    QAbstractSlider *slider = m_selectingEndFocus ? static_cast<QAbstractSlider *>(ui->fusionEndPos_horizontalSlider)
                                                  : ui->fusionStartPos_horizontalSlider;
    QSpinBox *spin = m_selectingEndFocus ? static_cast<QSpinBox *>(ui->fusionEndPos_spinBox)
                                         : ui->fusionStartPos_spinBox;
    // With signals live, setting the slider would send a focus command for the very position that
    // was just reported. Blocking them also stops one control from updating the other, so both are
    // set by hand and the count is recomputed here.
    const QSignalBlocker blockSlider(slider);
    const QSignalBlocker blockSpin(spin);
    slider->setValue(value);
    spin->setValue(value);
    recomputeShotCount();
}

// Puts back 1, 1, 2 and 100 as in setupUi. A slider that was not at 1 reports the change, so its
// handler drives the focus to 1 too.
void CapturePage::on_fusionRest_btn_clicked()
{
    ui->fusionStartPos_horizontalSlider->setValue(1);
    ui->fusionEndPos_horizontalSlider->setValue(1);
    ui->capInterval_spinBox->setValue(2);
    ui->waitInterval_spinBox->setValue(100);
    ui->fusionQuality_comboBox->setCurrentIndex(1);
}

void CapturePage::on_fusionImgAlign_checkBox_stateChanged(int state)
{
    m_picAnalyse->setImgAlign(state != 0);
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::EDFImgAlign, state != 0);
}

void CapturePage::on_fusionQuality_comboBox_currentIndexChanged(int index)
{
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::EDFImgSpeed, index);
}

// A new set replaces the old images, so the selection is emptied to avoid names without a picture.
// QMap returns its keys sorted, which gives the available list its order.
void CapturePage::onRecvStaticFusionImages(QMap<QString, QPixmap> images)
{
    m_sfImages = images;
    m_sfSelectedModel->setStringList({});
    m_sfAvailableModel->setStringList(images.keys());
}

void CapturePage::on_sfReloadImg_btn_clicked() { emit getStaticFusionImages(); }

void CapturePage::on_sfAddImg_btn_clicked()
{
    QStringList names = m_sfSelectedModel->stringList();
    for (const QModelIndex &index : ui->sfAvailableImages_listView->selectionModel()->selectedRows()) {
        const QString name = index.data().toString();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    m_sfSelectedModel->setStringList(names);
}

void CapturePage::on_sfAddAllImgs_btn_clicked() { m_sfSelectedModel->setStringList(m_sfAvailableModel->stringList()); }

void CapturePage::on_sfRemoveImg_btn_clicked()
{
    QList<int> rows;
    for (const QModelIndex &index : ui->sfSelectedImages_listView->selectionModel()->selectedRows())
        rows << index.row();
    // Rows are removed from the bottom up, since removing one shifts those below it: with rows 1
    // and 3, taking 1 first would turn 3 into 2.
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        m_sfSelectedModel->removeRows(*it, 1);
}

void CapturePage::on_sfClearImg_btn_clicked() { m_sfSelectedModel->setStringList({}); }

void CapturePage::onSFAvailableImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    ui->sfAddImg_btn->setEnabled(!selected.isEmpty());
}

void CapturePage::onSFSelectedImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    ui->sfRemoveImg_btn->setEnabled(!selected.isEmpty());
}

void CapturePage::onSFImageModelsChanged()
{
    ui->sfClearImg_btn->setEnabled(m_sfSelectedModel->rowCount() >= 1);
    ui->sfAddAllImgs_btn->setEnabled(m_sfAvailableModel->rowCount() >= 1);
    ui->sfStart_btn->setEnabled(m_sfSelectedModel->rowCount() >= 2 && !m_fusing);
}

// Goes by the item's stored value, not its position: 0 shows the guided controls and 3 the
// multi-scale ones, and other values leave the rows as they were. With index -1 the empty item
// data reads as 0.
void CapturePage::on_sfMethod_comboBox_currentIndexChanged(int index)
{
    const int method = ui->sfMethod_comboBox->itemData(index).toInt();
    const QList<QWidget *> guided = {ui->sfGFFDetailClarityName_label, ui->sfGFFDetailClarity_hSlider,
                                     ui->sfGFFDetailClarity_label};
    const QList<QWidget *> multiScale = {ui->sfMSDetailClarityName_label,        ui->sfMSDetailClarity_hSlider,
                                         ui->sfMSDetailClarity_label,            ui->sfMSTotalBrightnessName_label,
                                         ui->sfMSTotalBrightness_hSlider,        ui->sfMSTotalBrightness_label,
                                         ui->sfMSBackgroundBrightnessName_label, ui->sfMSBackgroundBrightness_hSlider,
                                         ui->sfMSBackgroundBrightness_label};
    if (method == 0 || method == 3) {
        for (QWidget *w : guided)
            w->setVisible(method == 0);
        for (QWidget *w : multiScale)
            w->setVisible(method == 3);
    }
    m_picAnalyse->setStaticFusionMethod(method);
}

void CapturePage::on_sfGFFDetailClarity_hSlider_valueChanged(int value)
{
    m_picAnalyse->setGFFDetailClarity(value);
    ui->sfGFFDetailClarity_label->setText(QString::number(value));
}

// The slider works in hundredths: 107 is passed on as 1.07, while the label shows 107.
void CapturePage::on_sfMSDetailClarity_hSlider_valueChanged(int value)
{
    m_picAnalyse->setMSDetailClarity(value / 100.0);
    ui->sfMSDetailClarity_label->setText(QString::number(value));
}

void CapturePage::on_sfMSTotalBrightness_hSlider_valueChanged(int value)
{
    m_picAnalyse->setMSTotalBrightness(value / 100.0);
    ui->sfMSTotalBrightness_label->setText(QString::number(value));
}

void CapturePage::on_sfMSBackgroundBrightness_hSlider_valueChanged(int value)
{
    m_picAnalyse->setMSBackgroundBrightness(value / 100.0);
    ui->sfMSBackgroundBrightness_label->setText(QString::number(value));
}

void CapturePage::on_sfAlignNone_rBtn_toggled(bool checked)
{
    if (checked)
        m_picAnalyse->setStaticAlignMode(0);
}

void CapturePage::on_sfAlignShift_rBtn_toggled(bool checked)
{
    if (checked)
        m_picAnalyse->setStaticAlignMode(1);
}

void CapturePage::on_sfAlignShiftAndScale_rBtn_toggled(bool checked)
{
    if (checked)
        m_picAnalyse->setStaticAlignMode(2);
}

void CapturePage::on_sfReset_btn_clicked()
{
    // Looks for the value 0, wherever it stands in the list. The slider values below are clamped
    // to each slider's range, so the ranges have to reach 107 and 125.
    ui->sfMethod_comboBox->setCurrentIndex(ui->sfMethod_comboBox->findData(0));
    ui->sfGFFDetailClarity_hSlider->setValue(3);
    ui->sfMSDetailClarity_hSlider->setValue(107);
    ui->sfMSTotalBrightness_hSlider->setValue(125);
    ui->sfMSBackgroundBrightness_hSlider->setValue(93);
    ui->sfAlignNone_rBtn->setChecked(true);
}

void CapturePage::on_sfStart_btn_clicked()
{
    m_fusionNewWindow = true;
    m_fusionProgress->setValue(1);
    m_fusionProgress->show();
    std::vector<cv::Mat> mats;
    // Images go in the order of the selected list, and a name missing from the map is left out, so
    // fewer images than names may be passed.
    for (const QString &name : m_sfSelectedModel->stringList()) {
        const auto it = m_sfImages.constFind(name);
        if (it != m_sfImages.constEnd())
            mats.push_back(QImageToMat(it->toImage()));
    }
    m_picAnalyse->setStaticImages(mats);
    m_picAnalyse->setStaticFusion(1);
    emit startFusion();
}

// Processing updates the dialog and returns. The two errors move the dialog to its maximum before
// their warning; other statuses fall out of the switch and just complete it.
void CapturePage::onRecvStaticFusionStatus(PicAnalyse::Status status, int percentage)
{
    QProgressDialog *progress = m_fusionProgress;
    switch (status) {
    case PicAnalyse::Processing:
        progress->setWindowTitle(text("id_static_edf"));
        progress->setLabelText(text("id_edf_processing"));
        progress->setValue(percentage);
        return;
    case PicAnalyse::LackOfImages:
        progress->setValue(progress->maximum());
        qDebug("SF failed.There are too few similar images,please re-add them!");
        showFusionBox(QMessageBox::Warning, "id_warning", "id_too_few_similar_images");
        return;
    case PicAnalyse::ParameterError:
        progress->setValue(progress->maximum());
        qDebug("SF failed. Parameter error, please reset!");
        showFusionBox(QMessageBox::Warning, "id_warning", "id_parameter_error_reset");
        return;
    }
    progress->setValue(progress->maximum());
}

// isHidden tells whether this widget itself was hidden, whatever its parents' state, so the toggle
// does not depend on the tab being on screen. The icon is then set from the new state.
void CapturePage::on_fusionDynamic_btn_clicked()
{
    ui->fusionDynamic_widget->setVisible(ui->fusionDynamic_widget->isHidden());
    setSectionIcon(ui->fusionDynamic_btn, !ui->fusionDynamic_widget->isHidden());
}

void CapturePage::on_fusionStatic_btn_clicked()
{
    ui->fusionStatic_widget->setVisible(ui->fusionStatic_widget->isHidden());
    setSectionIcon(ui->fusionStatic_btn, !ui->fusionStatic_widget->isHidden());
}
