// The count tab: images, method and mode, start and stop with the busy
// note, filters and colours, the cell diameter and the result list.
#include "processing/CapturePage.h"

#include "Smart/CountResultDialog.h"
#include "foundation/SettingIni.h"
#include "foundation/SpinBoxIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "processing/CapturePageForm.h"
#include "processing/CountBusyDialog.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// Drives cell counting from the tab's controls: it passes the picture, method, filters and colours
// on by signals and reacts when detection ends, fails or is stopped. Two flags carry the state.
// m_counting lasts from start until stop, while m_countDetecting is true only while an answer is
// awaited, so after a detection the options can still trigger a recount. While it waits,
// runBusyDialog blocks in a modal note that onStopCountDetect or onStopCount closes. The speed
// mode decides which controls are visible and where they sit in the grid.
int CapturePage::countMethod() const { return ui->countMethod_comboBox->currentData().toInt(); }

void CapturePage::on_countReloadImages_btn_clicked() { emit getCountImages(); }

void CapturePage::onRecvCountImages(QMap<QString, QPixmap> images)
{
    m_countImages = images;
    QComboBox *combo = ui->countImages_comboBox;
    {
        // Keeps refilling from running the index slot for each change. The tooltip that slot would
        // set is therefore set by hand after the block.
        const QSignalBlocker blocker(combo);
        combo->clear();
        for (auto it = images.constBegin(); it != images.constEnd(); ++it)
            combo->addItem(it.key());
        // Each entry carries its full name as a tooltip, which helps when the list cuts a long
        // name short.
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemData(i, combo->itemText(i), Qt::ToolTipRole);
    }
    combo->setToolTip(combo->currentText());
    const bool any = combo->count() > 0;
    ui->countStart_btn->setEnabled(any);
    ui->countResult_btn->setEnabled(any);
}

// Runs for changes made by code as well as by the user, so it only updates the tooltip. Announcing
// the image is left to the activated slot, which Qt fires for user choices alone.
void CapturePage::on_countImages_comboBox_currentIndexChanged(const QString &text)
{
    ui->countImages_comboBox->setToolTip(text);
}

void CapturePage::on_countImages_comboBox_activated(const QString &text)
{
    ui->countImages_comboBox->setToolTip(text);
    emit countImageSelected(text);
}

// Relabels the channel list for method 2 (one grey entry), 3 (red, green, blue) or 4 (hue,
// saturation, value). Other methods leave it as it is.
void CapturePage::applyChannelItemTexts(int method)
{
    QComboBox *channel = ui->chSelectedChannel_comboBox;
    const char *const grey[] = {"id_gray_upper"};
    const char *const rgb[] = {"id_red", "id_green", "id_blue"};
    const char *const hsv[] = {"id_hue", "id_sat", "id_capture_value"};
    const char *const *ids = method == 2 ? grey : method == 3 ? rgb : method == 4 ? hsv : nullptr;
    if (!ids)
        return;
    const int count = method == 2 ? 1 : 3;
    // Trimming and adding entries can move the current index; blocked signals keep those passing
    // states from being taken for a channel choice.
    const QSignalBlocker blocker(channel);
    // Entries are cut from the end and the rest renamed in place, so their item data stays 0, 1,
    // 2. Going from method 3 to 2 removes entries 2 and 1 and renames entry 0.
    while (channel->count() > count)
        channel->removeItem(channel->count() - 1);
    for (int i = 0; i < count; ++i) {
        if (i < channel->count())
            channel->setItemText(i, text(ids[i]));
        else
            channel->addItem(text(ids[i]), i);
    }
    ui->chRGB_label->setText(method == 4 ? QStringLiteral("HSV:") : QStringLiteral("RGB:"));
}

// Methods 2 to 4 use the histogram panel, 5 the colour panel, 0 and 1 neither. An unknown method
// changes nothing.
void CapturePage::applyCountMethodPanel(int method)
{
    switch (method) {
    case 0:
    case 1:
        ui->countHistogram_widget->hide();
        ui->countColor_widget->hide();
        return;
    case 2:
    case 3:
    case 4: {
        ui->countHistogram_widget->show();
        ui->countColor_widget->hide();
        // Read before the list is rebuilt, so a choice such as channel 2 can be put back when the
        // new list is long enough.
        const int channel = ui->chSelectedChannel_comboBox->currentIndex();
        applyChannelItemTexts(method);
        if (method == 2) {
            // Grey has a single channel, so the choice is fixed at 0 and the box disabled.
            ui->chSelectedChannel_comboBox->setCurrentIndex(0);
            ui->chSelectedChannel_comboBox->setEnabled(false);
        } else {
            ui->chSelectedChannel_comboBox->setEnabled(true);
            if (channel > 0 && channel < ui->chSelectedChannel_comboBox->count()) {
                const QSignalBlocker blocker(ui->chSelectedChannel_comboBox);
                ui->chSelectedChannel_comboBox->setCurrentIndex(channel);
            }
        }
        return;
    }
    case 5:
        ui->countHistogram_widget->hide();
        ui->countColor_widget->show();
        return;
    default:
        return;
    }
}

void CapturePage::on_countMethod_comboBox_currentIndexChanged(int index)
{
    // The method is the data stored with the entry, not its position, so entries can be reordered
    // without changing what is sent.
    const int method = ui->countMethod_comboBox->itemData(index).toInt();
    applyCountMethodPanel(method);
    emit countMethodChanged(AutomaticCounter::Method(method));
}

// Changes the visible controls, announces the new settings, rearranges four widgets in the grid
// and saves the choice. As with the method, the mode comes from the item data, while the saved
// value is the index.
void CapturePage::on_countSpeed_comboBox_currentIndexChanged(int index)
{
    const int mode = ui->countSpeed_comboBox->currentData().toInt();
    const bool fast = mode == AutomaticCounter::Fast;
    for (QWidget *w : {static_cast<QWidget *>(ui->label_26), static_cast<QWidget *>(ui->countMethod_comboBox),
                       static_cast<QWidget *>(ui->countPreview_checkBox),
                       static_cast<QWidget *>(ui->countPreviewColor_tBtn),
                       static_cast<QWidget *>(ui->countHistogram_widget),
                       static_cast<QWidget *>(ui->countColor_widget), static_cast<QWidget *>(ui->coArea_groupBox),
                       static_cast<QWidget *>(ui->coPerimeter_groupBox)})
        w->setVisible(fast);
    // This must follow the loop above, which shows both method panels at once;
    // applyCountMethodPanel then hides the one that does not fit the method.
    if (fast) {
        applyCountMethodPanel(countMethod());
        emit countMethodChanged(AutomaticCounter::Method(countMethod()));
    }
    ui->countSpecifyDiameter_checkBox->setVisible(mode == AutomaticCounter::HighQuality);
    ui->countLenght_widget->setVisible(mode == AutomaticCounter::HighQuality);
    sendCountBaseInfo();

    QGridLayout *grid = ui->gridLayout_15;
    QWidget *const movable[] = {ui->label_26, ui->countMethod_comboBox, ui->countSpecifyDiameter_checkBox,
                                ui->countLenght_widget};
    // The four home cells are recorded once, while the widgets still sit where the form put them.
    // Recording after a swap would take the swapped places for the original ones.
    if (!m_countGridCaptured) {
        bool found = true;
        for (int i = 0; i < 4; ++i) {
            const int at = grid->indexOf(movable[i]);
            if (at < 0) {
                // If one widget is not in the grid, nothing is moved and the capture is tried
                // again at the next mode change.
                found = false;
                continue;
            }
            GridCell &c = m_countGridCells[i];
            grid->getItemPosition(at, &c.row, &c.column, &c.rowSpan, &c.columnSpan);
        }
        m_countGridCaptured = found;
    }
    if (m_countGridCaptured) {
        // All four leave the grid before any is placed, so two widgets never share a cell halfway
        // through the swap.
        for (QWidget *w : movable)
            grid->removeWidget(w);
        const auto place = [grid](QWidget *w, const GridCell &c) {
            grid->addWidget(w, c.row, c.column, c.rowSpan, c.columnSpan);
        };
        // High quality puts the diameter controls in the first two cells and the method controls,
        // hidden in this mode, in the last two. Other modes return each widget to its own cell.
        if (mode == AutomaticCounter::HighQuality) {
            place(ui->countSpecifyDiameter_checkBox, m_countGridCells[0]);
            place(ui->countLenght_widget, m_countGridCells[1]);
            place(ui->label_26, m_countGridCells[2]);
            place(ui->countMethod_comboBox, m_countGridCells[3]);
        } else {
            for (int i = 0; i < 4; ++i)
                place(movable[i], m_countGridCells[i]);
        }
    }
    // While a stored mode is being restored the index is not written back to the settings.
    if (!m_restoringCountMode)
        SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgSpeed, index);
}

// Shows the note only if a detection is still running and the note is not already up. exec blocks
// in its own event loop, where the slot that reports the end can run and close it.
void CapturePage::runBusyDialog()
{
    if (!m_busyDialog || m_busyDialog->isVisible() || !m_countDetecting)
        return;
    m_busyDialog->setText(text("id_detecting..."));
    m_busyDialog->exec();
}

// Unlocks what the start disabled. The start button is missing from the list because it stays
// enabled during a run, to serve as the stop button.
void CapturePage::applyCountIdle()
{
    ui->countImages_comboBox->setEnabled(true);
    ui->countMethod_comboBox->setEnabled(true);
    ui->countSpeed_comboBox->setEnabled(true);
    ui->countReloadImages_btn->setEnabled(true);
    ui->countResult_btn->setEnabled(ui->countImages_comboBox->count() > 0);
    ui->countStart_btn->setText(text("id_start"));
}

// One button starts and stops: during a detection it cancels the run, at other times it begins a
// new one with the selected image.
void CapturePage::on_countStart_btn_clicked()
{
    if (m_countDetecting) {
        m_busyDialog->accept();
        m_counting = false;
        m_countDetecting = false;
        m_countImage = QImage();
        emit countPreviewOptionChanged(false, m_previewColor);
        emit stopCount();
        applyCountIdle();
        return;
    }
    // An earlier count whose detection has finished is still open, so it is stopped before the
    // next one starts.
    if (m_counting) {
        emit countPreviewOptionChanged(false, m_previewColor);
        emit stopCount();
    }
    m_counting = true;
    // Set before startCount goes out. An engine answering within that call clears the flag through
    // onStopCountDetect, and setting it afterwards would open a note that nobody closes.
    m_countDetecting = true;
    sendCountBaseInfo();
    m_countNewWindow = true;
    const QString name = ui->countImages_comboBox->currentText();
    if (m_countImages.contains(name)) {
        const QPixmap pixmap = m_countImages.value(name);
        m_countImage = pixmap.toImage();
        emit sendCountImage(pixmap);
    }
    emit countPreviewOptionChanged(ui->countPreview_checkBox->isChecked(), m_previewColor);
    emit startCount();
    for (QWidget *w : {static_cast<QWidget *>(ui->countImages_comboBox),
                       static_cast<QWidget *>(ui->countMethod_comboBox),
                       static_cast<QWidget *>(ui->countSpeed_comboBox),
                       static_cast<QWidget *>(ui->countReloadImages_btn),
                       static_cast<QWidget *>(ui->countResult_btn)})
        w->setEnabled(false);
    ui->countStart_btn->setText(text("id_stop"));
    // An engine still in this thread has already answered, and without a
    // picture it will not answer: no note then.
    if (!m_countImage.isNull())
        runBusyDialog();
}

// The end of a detection, not of the count: m_counting and the picture are kept, so
// sendCountOptions can ask for a recount with other filters.
void CapturePage::onStopCountDetect()
{
    if (m_busyDialog && m_busyDialog->isVisible())
        m_busyDialog->accept();
    if (m_counting) {
        m_countDetecting = false;
        applyCountIdle();
    }
}

void CapturePage::onStopCount()
{
    if (!m_counting)
        return;
    if (m_busyDialog && m_busyDialog->isVisible())
        m_busyDialog->accept();
    // The flags are cleared before stopCount is emitted, so a call that comes back here during the
    // signal returns at the check on top.
    m_counting = false;
    m_countDetecting = false;
    m_countImage = QImage();
    emit countPreviewOptionChanged(false, m_previewColor);
    emit stopCount();
    applyCountIdle();
}

// The message blocks until it is confirmed, and only then is the count shut down. The inner block
// destroys the box before onStopCount runs.
void CapturePage::onCountFailed()
{
    {
        QMessageBox box(QMessageBox::Warning, text("id_cell_detection"), text("id_cell_detection_failed"));
        box.addButton(text("id_ok"), QMessageBox::AcceptRole);
        box.exec();
    }
    onStopCount();
}

// Sends both filters and both colours together, whichever one changed. A limit that is empty or
// not a number becomes 0 through toInt.
void CapturePage::sendCountOptions()
{
    const AutomaticCounter::FilterInfo area{ui->coArea_groupBox->isChecked(),
                                            ui->coAreaMinumum_lineEdit->text().toInt(),
                                            ui->coAreaMaximum_lineEdit->text().toInt()};
    const AutomaticCounter::FilterInfo perimeter{ui->coPerimeter_groupBox->isChecked(),
                                                 ui->coPerimeterMinimum_lineEdit->text().toInt(),
                                                 ui->coPerimeterMaximum_lineEdit->text().toInt()};
    // The engine recounts only a picture it holds, and then reports the end,
    // which closes the note.
    const bool recount = m_counting && !m_countImage.isNull() && !m_countDetecting;
    // Raised before the signal for the same reason as at a start: an answer that arrives during
    // the emit has to be able to clear it, and runBusyDialog then shows nothing.
    if (recount)
        m_countDetecting = true;
    emit countOptionsChanged(area, perimeter, m_outlineColor, m_labelColor);
    if (recount)
        runBusyDialog();
}

void CapturePage::onCountOptionsEdited() { sendCountOptions(); }

void CapturePage::on_coOutlineColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(m_outlineColor, this);
    // A cancelled colour dialog returns an invalid colour, and the old one stays in force. The
    // other two colour buttons work the same way.
    if (!color.isValid())
        return;
    m_outlineColor = color;
    setColorButton(ui->coOutlineColor_tBtn, color);
    sendCountOptions();
}

void CapturePage::on_coLabelColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(m_labelColor, this);
    if (!color.isValid())
        return;
    m_labelColor = color;
    setColorButton(ui->coLabelColor_tBtn, color);
    sendCountOptions();
}

void CapturePage::on_countPreview_checkBox_stateChanged(int state)
{
    // Qt passes the check state as a number, with 0 for unchecked, so a partly checked box would
    // count as on.
    emit countPreviewOptionChanged(state != 0, m_previewColor);
}

// Unlike the outline and label colours, the preview colour travels with the preview switch and
// does not ask for a recount.
void CapturePage::on_countPreviewColor_tBtn_clicked()
{
    const QColor color = QColorDialog::getColor(m_previewColor, this);
    if (!color.isValid())
        return;
    m_previewColor = color;
    setColorButton(ui->countPreviewColor_tBtn, color);
    emit countPreviewOptionChanged(ui->countPreview_checkBox->isChecked(), m_previewColor);
}

// The measuring button is usable only while a diameter is specified; the choice is saved at once.
void CapturePage::on_countSpecifyDiameter_checkBox_clicked(bool checked)
{
    sendCountBaseInfo();
    ui->getCountDiameter_btn->setEnabled(checked);
    SettingIni::instance()->setImageProcessProperty(ImageProcessProperty::CounterImgSpecifyDiameter, checked);
}

void CapturePage::on_getCountDiameter_btn_clicked(bool checked) { emit signalGetCellLength(checked); }

void CapturePage::on_countResult_btn_clicked() { emit getCountContourInfos(); }

// The result window is modal and lives on the stack, so this slot returns only after the user has
// closed it.
void CapturePage::onRecvCountContourInfos(std::vector<AutomaticCounter::ContourInfo> contourInfos)
{
    CountResultDialog dialog;
    dialog.setObjectName(QStringLiteral("countResult_dialog"));
    dialog.fillResults(0, contourInfos);
    dialog.exec();
}

// The first picture after a start is flagged for a new window and later ones, such as those from
// recounts, are not.
void CapturePage::onShowCountDstPix(QPixmap pix)
{
    emit showCountDstPix(pix, m_countNewWindow);
    m_countNewWindow = false;
}

// Puts the filters, colours, channel ranges and colour picking controls back to fixed defaults;
// the image, method and speed mode are left alone.
void CapturePage::on_countReset_btn_clicked()
{
    ui->coArea_groupBox->setChecked(false);
    ui->coPerimeter_groupBox->setChecked(false);
    ui->coAreaMinumum_lineEdit->setText(QStringLiteral("0"));
    ui->coAreaMaximum_lineEdit->setText(QStringLiteral("1000"));
    ui->coPerimeterMinimum_lineEdit->setText(QStringLiteral("0"));
    ui->coPerimeterMaximum_lineEdit->setText(QStringLiteral("1000"));
    m_outlineColor = QColor(170, 0, 0);
    m_labelColor = QColor(0, 170, 0);
    m_previewColor = QColor(170, 0, 0);
    setColorButton(ui->coOutlineColor_tBtn, m_outlineColor);
    setColorButton(ui->coLabelColor_tBtn, m_labelColor);
    setColorButton(ui->countPreviewColor_tBtn, m_previewColor);
    // Both lists get one entry per channel, in channel order, each covering 0 to 128. They are
    // complete before the spin boxes below are set to the same two limits.
    m_rgbRanges.clear();
    m_hsvRanges.clear();
    for (int channel = 0; channel < 3; ++channel) {
        m_rgbRanges.push_back(HistogramBoundaryInfo{channel, 0, 128});
        m_hsvRanges.push_back(HistogramBoundaryInfo{channel, 0, 128});
    }
    ui->chLower_spinBox->setValue(0);
    ui->chUpper_spinBox->setValue(128);
    ui->chSelectedChannel_comboBox->setCurrentIndex(0);
    ui->chShowAll_checkBox->setChecked(false);
    ui->countColorAdd_btn->setChecked(true);
    ui->countColorSize_comboBox->setCurrentIndex(1);
    ui->countColorToleranceR_spinBox->setValue(10);
    ui->countColorToleranceG_spinBox->setValue(10);
    ui->countColorToleranceB_spinBox->setValue(10);
}
