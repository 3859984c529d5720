// The stitching tab: live stitching of the camera's frames and stitching of
// image lists.
#include "processing/CapturePage.h"

#include "foundation/SliderIgnoreScroll.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "frame/MatConversions.h"
#include "processing/CapturePageForm.h"
#include "processing/CustomListView.h"
#include "processing/ProcessingRules.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStringListModel>
#include <QTimer>
#include <QtDebug>

#include <algorithm>

namespace {

// Both arguments are translation ids, not finished text. exec() runs a nested event loop until the
// box is closed, so timers and signals still arrive meanwhile; a caller puts its state in order
// before it calls this.
void showBox(QMessageBox::Icon icon, const char *title, const char *textId)
{
    QMessageBox box(icon, translated(title), translated(textId));
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

// The image list operations shared by the stitching and fusion lists.
void addSelected(QListView *available, QStringListModel *selected)
{
    // The names are gathered in a copy and written back once, so the model changes in a single
    // step. A name already in the list is skipped and new ones go to the end: with "c" chosen,
    // selecting "a" and "c" gives "c", "a".
    QStringList names = selected->stringList();
    for (const QModelIndex &index : available->selectionModel()->selectedRows()) {
        const QString name = index.data().toString();
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    selected->setStringList(names);
}

// Rows go from the bottom up because a removal shifts the rows below it. To drop rows 0 and 2 of
// "a", "b", "c", row 2 goes first, then row 0, and "b" stays; the other way round, row 2 would no
// longer exist after the first removal.
void removeSelected(QListView *view, QStringListModel *model)
{
    QList<int> rows;
    for (const QModelIndex &index : view->selectionModel()->selectedRows())
        rows << index.row();
    // The selection model promises no row order, so the descending walk below needs this sort.
    std::sort(rows.begin(), rows.end());
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        model->removeRows(*it, 1);
}

// The pictures of the names that have one; `used` gets those names.
std::vector<cv::Mat> imagesOf(const QStringList &names, const QMap<QString, QPixmap> &images, QStringList &used)
{
    // The returned pictures and `used` grow in step: picture i belongs to used[i]. The stitching
    // report relies on that, since the engine names pictures by index only. A name without a
    // picture is skipped in both.
    std::vector<cv::Mat> mats;
    used.clear();
    for (const QString &name : names) {
        const auto it = images.constFind(name);
        if (it != images.constEnd()) {
            mats.push_back(QImageToMat(it->toImage()));
            used << name;
        }
    }
    return mats;
}

} // namespace

// Starts a live run in two stages: the page switches to its running state at once, and the engine
// and the first frame follow a second later. From then on onGetNextVideoFrameForStitch() fetches
// the frames.
void CapturePage::on_startStitching_btn_clicked()
{
    if (m_stitching)
        return;
    // The fusion button is a toggle, so with a fusion running this call ends it.
    if (m_fusing)
        on_startFusion_btn_clicked();
    on_ccRestart_btn_clicked();
    // The flag has to be set before applyLiveStitchIdle(), which refreshes the static start button
    // through onSSImageModelsChanged(), and that reads it.
    m_stitching = true;
    applyLiveStitchIdle(false);
    m_stitchNewWindow = true;
    emit setModeForStitch(true);
    // The notice appears once in the life of the page. The flag is set before the box opens, as
    // the box runs its own event loop.
    if (!m_manualExposureWarned) {
        m_manualExposureWarned = true;
        showBox(QMessageBox::Information, "id_info", "id_manual_exposure_warning");
    }
    // The pause is counted from the moment the notice is closed. With `this` as context the call
    // is dropped if the page is destroyed first.
    QTimer::singleShot(1000, this, [this] {
        // A stop during the pause leaves the engine idle.
        if (!m_stitching)
            return;
        // The same engine serves live and static runs; on_ssStart_btn_clicked() sets 1 here, so a
        // live run must set it back.
        m_pictureStitch->setStaticStitching(0);
        emit startStitch();
        // This asks for the first frame only. Later ones are requested when the engine reports
        // that it wants the next.
        emit getVideoFrame();
    });
}

// Callers update m_stitching first: the last call derives the static start button from that flag,
// not from `idle`.
void CapturePage::applyLiveStitchIdle(bool idle)
{
    ui->startStitching_btn->setEnabled(idle);
    ui->stitchOption_comboBox->setEnabled(idle);
    ui->stopStitching_btn->setEnabled(!idle);
    onSSImageModelsChanged();
}

void CapturePage::on_stopStitching_btn_clicked() { stopLiveStitching(); }

void CapturePage::onStopStitch() { stopLiveStitching(); }

// The common end for the stop button, the outside stop request and a failed run. The guard makes a
// repeated stop harmless, so stopStitch() is sent once per run.
void CapturePage::stopLiveStitching()
{
    if (!m_stitching)
        return;
    m_stitching = false;
    applyLiveStitchIdle(true);
    emit stopStitch();
}

// Paces the run: the engine's request is answered with a frame request m_stitchInterval
// milliseconds later. The flag is tested again in the timer because a stop may fall in between.
void CapturePage::onGetNextVideoFrameForStitch()
{
    if (!m_stitching)
        return;
    QTimer::singleShot(m_stitchInterval, this, [this] {
        if (m_stitching)
            emit getVideoFrame();
    });
}

// The box is disabled during a live run by applyLiveStitchIdle(), so a user cannot change the mode
// halfway.
void CapturePage::on_stitchOption_comboBox_currentIndexChanged(int)
{
    m_pictureStitch->setStitchMode(ui->stitchOption_comboBox->currentData().toInt());
}

// The value is a delay in milliseconds, so a larger one makes the run slower. A timer already
// started keeps its old delay; the new one counts from the next request.
void CapturePage::on_stitchSpeed_horizontalSlider_valueChanged(int value) { m_stitchInterval = value; }

// The start of a live or static run raises m_stitchNewWindow. The first result carries it as true
// and later ones as false, so a run asks for a new window once and then refreshes it.
void CapturePage::onShowStitchDstImg(QImage img, QRect rect, bool globalRefresh)
{
    emit showStitchDstImg(img, rect, globalRefresh, m_stitchNewWindow);
    m_stitchNewWindow = false;
}

// Two results end the live run; any other is ignored and stitching goes on. The run is stopped
// before the box opens, or frames would still be requested while it waits for the user.
void CapturePage::onStitchFailed(PictureStitch::StitchResult result)
{
    if (result != PictureStitch::ERROR_INCONSISTENT_RESOLUTION && result != PictureStitch::ERROR_EXPAND_CANVAS)
        return;
    stopLiveStitching();
    showBox(QMessageBox::Warning, "id_warning", "id_failed_stitch");
}

// A new set replaces the old one. The selection is emptied because its names refer to the pictures
// just replaced. QMap hands out its keys sorted, so the available list is in name order however
// the images were inserted.
void CapturePage::onRecvStaticStitchImages(QMap<QString, QPixmap> images)
{
    m_ssImages = images;
    m_ssSelectedModel->setStringList({});
    m_ssAvailableModel->setStringList(images.keys());
}

void CapturePage::on_ssReloadImg_btn_clicked() { emit getStaticStitchImages(); }

void CapturePage::on_ssAddImg_btn_clicked() { addSelected(ui->ssAvailableImages_listView, m_ssSelectedModel); }

// Replaces the selection instead of appending to it, so the result has no duplicates and takes the
// order of the available list.
void CapturePage::on_ssAddAllImgs_btn_clicked() { m_ssSelectedModel->setStringList(m_ssAvailableModel->stringList()); }

void CapturePage::on_ssRemoveImg_btn_clicked() { removeSelected(ui->ssSelectedImages_listView, m_ssSelectedModel); }

void CapturePage::on_ssClearImg_btn_clicked() { m_ssSelectedModel->setStringList({}); }

void CapturePage::onSSAvailableImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    ui->ssAddImg_btn->setEnabled(!selected.isEmpty());
}

void CapturePage::onSSSelectedImagesListViewSelectionChanged(const QItemSelection &selected, const QItemSelection &)
{
    ui->ssRemoveImg_btn->setEnabled(!selected.isEmpty());
}

void CapturePage::onSSImageModelsChanged()
{
    ui->ssClearImg_btn->setEnabled(m_ssSelectedModel->rowCount() >= 1);
    ui->ssAddAllImgs_btn->setEnabled(m_ssAvailableModel->rowCount() >= 1);
    // Static stitching needs two names at least, and it is off during a live run because both use
    // the same engine.
    ui->ssStart_btn->setEnabled(m_ssSelectedModel->rowCount() >= 2 && !m_stitching);
}

// Shows the rows that matter for the chosen mode: the speed for scans, the detailed settings for
// panoramas. Data that is neither mode leaves the rows as they are.
void CapturePage::on_ssMode_comboBox_currentIndexChanged(int)
{
    const int mode = ui->ssMode_comboBox->currentData().toInt();
    if (mode != PictureStitch::PANORAMA && mode != PictureStitch::SCAN)
        return;
    const bool scan = mode == PictureStitch::SCAN;
    // The casts give the braced list a single element type, which the loop needs; labels and
    // sliders are different classes.
    for (QWidget *w : {static_cast<QWidget *>(ui->ssSpeed_label), static_cast<QWidget *>(ui->ssSpeed_hSlider),
                       static_cast<QWidget *>(ui->ssSpeedValue_label)})
        w->setVisible(scan);
    const QList<QWidget *> panorama = {
        ui->ssFeatureDetectionMethod_label, ui->ssFeatureDetectionMethod_comboBox, ui->ssPanoramaStraighten_label,
        ui->ssPanoramaStraighten_comboBox,  ui->ssProjectionType_label,            ui->ssProjectionType_comboBox,
        ui->ssSeamFinder_label,             ui->ssSeamFinder_comboBox,             ui->ssBundleAdjust_label,
        ui->ssBundleAdjust_comboBox,        ui->ssMatchConfidence_label,           ui->ssMatchConfidence_hSlider,
        ui->ssMatchConfidenceValue_label,   ui->ssPanoramaConfidence_label,        ui->ssPanoramaConfidence_hSlider,
        ui->ssPanoramaConfidenceValue_label, ui->ssBlendStrength_label,            ui->ssBlendStrength_hSlider,
        ui->ssBlendStrengthValue_label};
    for (QWidget *w : panorama)
        w->setVisible(!scan);
    // Exposure compensation is shown in both modes, since applyScanPreset() reads that box too.
    ui->ssExposureCompensation_label->setVisible(true);
    ui->ssExposureCompensation_comboBox->setVisible(true);
}

void CapturePage::on_ssFeatureDetectionMethod_comboBox_currentIndexChanged(int index)
{
    m_pictureStitch->setFeatureType(ui->ssFeatureDetectionMethod_comboBox->itemData(index).toInt());
}

void CapturePage::on_ssPanoramaStraighten_comboBox_currentIndexChanged(int index)
{
    m_pictureStitch->setPanoramaStraighten(ui->ssPanoramaStraighten_comboBox->itemData(index).toInt());
}

void CapturePage::on_ssProjectionType_comboBox_currentIndexChanged(int index)
{
    m_pictureStitch->setProjectionType(ui->ssProjectionType_comboBox->itemData(index).toInt());
}

void CapturePage::on_ssSeamFinder_comboBox_currentIndexChanged(int index)
{
    m_pictureStitch->setSeamFinder(ui->ssSeamFinder_comboBox->itemData(index).toInt());
}

void CapturePage::on_ssExposureCompensation_comboBox_currentIndexChanged(int index)
{
    m_pictureStitch->setExposureCompensation(ui->ssExposureCompensation_comboBox->itemData(index).toInt());
}

void CapturePage::on_ssBundleAdjust_comboBox_currentIndexChanged(int index)
{
    m_pictureStitch->setBundleAdjust(ui->ssBundleAdjust_comboBox->itemData(index).toInt());
}

// The engine takes a fraction of the slider's range, while the label shows the raw value: 65 on a
// slider that ends at 100 is passed as 0.65.
void CapturePage::on_ssMatchConfidence_hSlider_valueChanged(int value)
{
    m_pictureStitch->setMatchConfidence(float(value) / float(ui->ssMatchConfidence_hSlider->maximum()));
    ui->ssMatchConfidenceValue_label->setText(QString::number(value));
}

void CapturePage::on_ssPanoramaConfidence_hSlider_valueChanged(int value)
{
    m_pictureStitch->setPanoramaConfidence(float(value) / float(ui->ssPanoramaConfidence_hSlider->maximum()));
    ui->ssPanoramaConfidenceValue_label->setText(QString::number(value));
}

void CapturePage::on_ssBlendStrength_hSlider_valueChanged(int value)
{
    m_pictureStitch->setBlendStrength(float(value) / float(ui->ssBlendStrength_hSlider->maximum()));
    ui->ssBlendStrengthValue_label->setText(QString::number(value));
}

// Only the label follows the slider. The engine learns the speed when a static run starts and
// applyScanPreset() turns it into settings.
void CapturePage::on_ssSpeed_hSlider_valueChanged(int value) { ui->ssSpeedValue_label->setText(QString::number(value)); }

// Restores the defaults of the mode on show. Each control that really changes fires its own
// handler, which updates the label or the engine; one already at its default fires nothing.
void CapturePage::on_ssReset_btn_clicked()
{
    // Items are picked by their data, not their position, so reordering a box does not alter the
    // defaults. Data that is not found gives index -1, which leaves the box without a selection.
    const auto select = [](QComboBox *combo, int data) { combo->setCurrentIndex(combo->findData(data)); };
    // In scan mode only the two visible settings are reset; the hidden panorama controls keep what
    // the user chose.
    if (ui->ssMode_comboBox->currentData().toInt() == PictureStitch::SCAN) {
        ui->ssSpeed_hSlider->setValue(14);
        select(ui->ssExposureCompensation_comboBox, 1);
        return;
    }
    select(ui->ssFeatureDetectionMethod_comboBox, 2);
    select(ui->ssPanoramaStraighten_comboBox, 0);
    select(ui->ssProjectionType_comboBox, 2);
    select(ui->ssSeamFinder_comboBox, 2);
    select(ui->ssExposureCompensation_comboBox, 1);
    select(ui->ssBundleAdjust_comboBox, 1);
    ui->ssMatchConfidence_hSlider->setValue(65);
    ui->ssPanoramaConfidence_hSlider->setValue(100);
    ui->ssBlendStrength_hSlider->setValue(5);
}

// Fills every static setting for a scan: three values depend on the speed, exposure compensation
// comes from its box and the rest are fixed. Speed 14, for instance, gives feature type 0, seam
// finder 2 and match confidence 0.25.
void CapturePage::applyScanPreset(int speed)
{
    const ProcessingRules::ScanPreset preset = ProcessingRules::scanPreset(speed);
    PictureStitch *s = m_pictureStitch.get();
    s->setEstimatorType(0);
    s->setBundleAdjust(0);
    s->setPanoramaStraighten(-1);
    s->setProjectionType(1);
    s->setFeatureType(preset.featureType);
    s->setSeamFinder(preset.seamFinder);
    s->setMatchConfidence(preset.matchConfidence);
    s->setPanoramaConfidence(1.0f);
    s->setBlendStrength(0.05f);
    s->setExposureCompensation(ui->ssExposureCompensation_comboBox->currentData().toInt());
}

void CapturePage::on_ssStart_btn_clicked()
{
    m_stitchNewWindow = true;
    m_stitchProgress->setValue(1);
    m_stitchProgress->show();
    // Emptied so that a run which never reports its joined pictures cannot show the list of the
    // run before.
    m_ssJoined.clear();
    // The call hands over the pictures and also fills m_ssRunNames with the names in the same
    // order, which later turns the engine's indexes back into names.
    m_pictureStitch->checkStaticInputs(imagesOf(m_ssSelectedModel->stringList(), m_ssImages, m_ssRunNames));
    m_pictureStitch->setStaticStitching(1);
    const int mode = ui->ssMode_comboBox->currentData().toInt();
    PictureStitch *s = m_pictureStitch.get();
    // All panorama settings are sent again although the controls send their changes at once,
    // because a scan run in between overwrites the same engine fields.
    if (mode == PictureStitch::PANORAMA) {
        s->setEstimatorType(1);
        s->setFeatureType(ui->ssFeatureDetectionMethod_comboBox->currentData().toInt());
        s->setPanoramaStraighten(ui->ssPanoramaStraighten_comboBox->currentData().toInt());
        s->setProjectionType(ui->ssProjectionType_comboBox->currentData().toInt());
        s->setSeamFinder(ui->ssSeamFinder_comboBox->currentData().toInt());
        s->setExposureCompensation(ui->ssExposureCompensation_comboBox->currentData().toInt());
        s->setBundleAdjust(ui->ssBundleAdjust_comboBox->currentData().toInt());
        s->setMatchConfidence(float(ui->ssMatchConfidence_hSlider->value()) /
                              float(ui->ssMatchConfidence_hSlider->maximum()));
        s->setPanoramaConfidence(float(ui->ssPanoramaConfidence_hSlider->value()) /
                                 float(ui->ssPanoramaConfidence_hSlider->maximum()));
        s->setBlendStrength(float(ui->ssBlendStrength_hSlider->value()) /
                            float(ui->ssBlendStrength_hSlider->maximum()));
    } else if (mode == PictureStitch::SCAN) {
        applyScanPreset(ui->ssSpeed_hSlider->value());
    }
    // Must come last: with the engine in the page's own thread the whole run takes place inside
    // this emit, so settings and names have to be ready.
    emit startStitch();
}

// Follows a static run. Each failure first moves the progress to its maximum, which finishes the
// progress dialog, and only then opens its message, so the two do not stand on top of each other.
void CapturePage::onRecvStaticStitchStatus(PictureStitch::Status status, int percentage)
{
    QProgressDialog *progress = m_stitchProgress;
    switch (status) {
    case PictureStitch::STITCHING:
        progress->setWindowTitle(text("id_static_stitch"));
        progress->setLabelText(text("id_stitching_"));
        progress->setValue(percentage);
        // The report of pictures left out waits for the end of the run, when m_ssJoined has been
        // filled by onStaticStitchImagesJoined().
        if (percentage == 100)
            reportPicturesLeftOut();
        return;
    case PictureStitch::ERROR_NEED_MORE_IMAGES:
        progress->setValue(progress->maximum());
        qDebug("SS failed.There are too few similar images,please re-add them!");
        showBox(QMessageBox::Warning, "id_warning", "id_too_few_similar_images");
        return;
    case PictureStitch::ERROR_PARAMETER:
        progress->setValue(progress->maximum());
        qDebug("SS failed. Parameter error, please reset!");
        showBox(QMessageBox::Warning, "id_warning", "id_parameter_error_reset");
        return;
    case PictureStitch::ERROR_HOMO_ESTIMATION:
        progress->setValue(progress->maximum());
        qDebug("SS failed.ERROR_HOMO_ESTIMATION");
        showBox(QMessageBox::Warning, "id_warning", "id_failed_stitch");
        return;
    }
    // A status without a case of its own ends the progress without a message.
    progress->setValue(progress->maximum());
}

// `joined` holds indexes into m_ssRunNames. It has to arrive before the 100 percent status, which
// reads it. A differing total is only logged.
void CapturePage::onStaticStitchImagesJoined(QList<int> joined, int total)
{
    if (total != m_ssRunNames.size())
        qWarning() << "Static stitching told of" << total << "pictures, the page handed over" << m_ssRunNames.size();
    m_ssJoined = joined;
}

// Nothing is shown if the engine named no pictures or if all of them were joined. With four names
// and joined indexes 1, 2 and 3, index 0 is left out and the message speaks of 3 of 4.
void CapturePage::reportPicturesLeftOut()
{
    // Matching keeps the biggest group of pictures that overlap; the user
    // is told which ones the panorama lacks.
    if (m_ssJoined.isEmpty() || m_ssJoined.size() >= m_ssRunNames.size())
        return;
    QStringList leftOut;
    for (int i = 0; i < m_ssRunNames.size(); ++i)
        if (!m_ssJoined.contains(i))
            leftOut << QFileInfo(m_ssRunNames.at(i)).fileName();
    // Emptied before the box opens its event loop, so another 100 percent status cannot report the
    // same run twice.
    m_ssJoined.clear();
    // The names are inserted last, so a "%1" inside a file name is not taken for a placeholder by
    // a later arg().
    const QString message = text("id_stitch_pictures_left_out")
                                .arg(m_ssRunNames.size() - leftOut.size())
                                .arg(m_ssRunNames.size())
                                .arg(leftOut.join(QLatin1Char('\n')));
    qInfo().noquote() << "Static stitching left out:" << leftOut.join(QStringLiteral(", "));
    QMessageBox box(QMessageBox::Warning, text("id_warning"), message, QMessageBox::NoButton, window());
    // The object name lets a test find this box among other dialogs.
    box.setObjectName(QStringLiteral("stitchLeftOut_box"));
    box.addButton(text("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

void CapturePage::on_stitchDynamic_btn_clicked()
{
    // isHidden() looks at the section's own flag, so the toggle also works while a parent is not
    // on screen; isVisible() would be false there.
    ui->stitchDynamic_widget->setVisible(ui->stitchDynamic_widget->isHidden());
    setSectionIcon(ui->stitchDynamic_btn, !ui->stitchDynamic_widget->isHidden());
}

void CapturePage::on_stitchStatic_btn_clicked()
{
    ui->stitchStatic_widget->setVisible(ui->stitchStatic_widget->isHidden());
    setSectionIcon(ui->stitchStatic_btn, !ui->stitchStatic_widget->isHidden());
}
