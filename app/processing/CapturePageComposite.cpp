// The colour composite tab: the source table, adding and removing sources,
// dyes, the live video source, adjustment and registration.
#include "processing/CapturePage.h"

#include "Smart/CCImageModel.h"
#include "foundation/CheckBoxHeader.h"
#include "foundation/DragDropTableView.h"
#include "foundation/SliderIgnoreScroll.h"
#include "foundation/TranslationManager.h"
#include "frame/MatConversions.h"
#include "processing/CapturePageForm.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// Runs the colour composite tab: pictures wait in m_ccImages and the combobox until they become
// table rows. Each row is backed by a shared CCProcessInfo, which also goes out with the picture
// in addCCImage, so later edits to dye, contrast or position act on that one object. In still mode
// the user picks listed or dropped pictures; in video mode a dye choice starts a live source that
// the add button freezes. m_ccCurrentInfo is the object the sliders and move buttons write to, so
// the code calls updateCCAdjustPanel after changes to rows, selection or scope to re-aim it.
const QString kSwatchColour = QStringLiteral("QLabel {background-color:rgb(%1, %2, %3);}");
const QString kSwatchClear = QStringLiteral("QLabel {background-color:transparent;}");

// One channel of a source: grey stays one channel, colour becomes BGR.
cv::Mat sourceMatrix(const QPixmap &pixmap)
{
    // A name absent from m_ccImages yields a null pixmap through QMap::value, and it leaves here
    // as an empty matrix instead of reaching the conversion.
    if (pixmap.isNull())
        return cv::Mat();
    return QImageToMat(pixmap.toImage());
}

} // namespace

// In video mode adding means freezing the live source, so it needs a started source; in still mode
// it needs at least one name left in the combobox.
bool CapturePage::canAddCCSource() const
{
    return m_ccVideoMode ? m_ccVideoStarted : ui->ccSourceImages_comboBox->count() > 0;
}

// Call this after each change to m_ccVideoStarted or to the combobox contents, because the buttons
// do not follow either by themselves.
void CapturePage::applyCCAddRule()
{
    const bool can = canAddCCSource();
    ui->ccAddImage_btn->setEnabled(can);
    ui->ccOneClickAddImage_btn->setEnabled(can);
}

// The new map replaces the old one, so pictures that came in by drop are gone from m_ccImages
// afterwards. QMap keys are sorted, which gives the combobox its order.
void CapturePage::onRecvColorCompositeImages(QMap<QString, QPixmap> images)
{
    m_ccImages = images;
    // Makes the next composite picture go out with the new-window flag set;
    // onShowColorCompositeDstPix clears it after one use.
    m_ccNewWindow = true;
    ui->ccSourceImages_comboBox->clear();
    ui->ccSourceImages_comboBox->addItems(images.keys());
    applyCCAddRule();
}

// Blocks until the dialog closes and returns only its result code. The chosen colour is read from
// m_ccColor and m_ccColorIsBackground, which onRecvCCColor fills, so callers look at those two
// after Accepted and not after a cancel.
int CapturePage::runDyeDialog(bool backgroundVisible, const QColor &color, bool background)
{
    CCSelectColorDialog *dialog = m_ccSelectColorDialog.get();
    dialog->setBackgroundOptionVisible(backgroundVisible);
    dialog->setColor(color);
    if (background)
        dialog->setBackgroundChecked(true);
    return dialog->exec();
}

void CapturePage::on_ccAddImage_btn_clicked()
{
    if (m_ccVideoMode) {
        // Freezes the live source: the row stays as a still source.
        m_ccVideoStarted = false;
        // The started flag is already false here, so applyCCAddRule below disables adding until
        // another live source is started.
        m_ccVideoFrameName.clear();
        emit setDye(false, 255, 255, 255, 255);
        applyCCAddRule();
        const QModelIndex live = m_ccImageModel->selectedIndex();
        // Writing false to column 3 of the live row ends its live role while the row and its
        // settings stay in the table.
        if (live.isValid())
            m_ccImageModel->setData(m_ccImageModel->index(live.row(), 3), false, Qt::EditRole);
        return;
    }
    QComboBox *sources = ui->ccSourceImages_comboBox;
    if (sources->count() == 0)
        return;
    // The background option is offered only while no row is the background, so a second one cannot
    // be chosen here.
    if (runDyeDialog(!m_ccImageModel->hasBackground(), QColor(255, 255, 255, 255), false) != QDialog::Accepted)
        return;
    // The name is taken before removeItem, since removing the current entry moves the combobox on
    // to another text.
    const QString name = sources->currentText();
    // A new source starts at 50 for brightness, gamma and contrast and at offset 0, 0. These are
    // the same values the two reset buttons restore.
    auto info = std::make_shared<CCProcessInfo>(true, m_ccColorIsBackground, m_ccColor.red(), m_ccColor.green(),
                                                m_ccColor.blue(), false, 50, 50, 50, 0, 0, name, false);
    sources->removeItem(sources->currentIndex());
    applyCCAddRule();
    addCCSourceRow(name, info, sourceMatrix(m_ccImages.value(name)), false);
}

// Offers the names still in the combobox, so pictures already moved to the table are not listed.
// The list has to be handed over before exec, which blocks.
void CapturePage::on_ccOneClickAddImage_btn_clicked()
{
    QComboBox *sources = ui->ccSourceImages_comboBox;
    if (sources->count() == 0)
        return;
    QStringList names;
    for (int i = 0; i < sources->count(); ++i)
        names << sources->itemText(i);
    m_ccImageManager->setImageNames(names);
    m_ccImageManager->exec();
}

// Serves names from the combobox as well as dropped files, which are in m_ccImages but not listed.
// A name found in neither place is skipped. Sources added this way are white and not background,
// with no dye dialog.
void CapturePage::onRecvCCShouldAddImageNames(QStringList names)
{
    QComboBox *sources = ui->ccSourceImages_comboBox;
    for (const QString &name : qAsConst(names)) {
        // Exact, case-sensitive matching keeps "a.png" from taking "A.png" or "a.png.tif" out of
        // the list.
        const int item = sources->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (item >= 0)
            sources->removeItem(item);
        else if (!m_ccImages.contains(name))
            continue;
        auto info = std::make_shared<CCProcessInfo>(true, false, 255, 255, 255, false, 50, 50, 50, 0, 0, name, false);
        addCCSourceRow(name, info, sourceMatrix(m_ccImages.value(name)), false);
    }
    applyCCAddRule();
}

// Adds the model row first, then announces the picture, then refreshes the panel, so the merged
// settings are fetched when the new source has been announced. With followBackground the swatch
// also tracks later switches to background; without it a background source keeps a clear swatch
// for good.
void CapturePage::addCCSourceRow(const QString &, std::shared_ptr<CCProcessInfo> info, const cv::Mat &image,
                                 bool followBackground)
{
    const QModelIndex current = ui->ccImages_tableView->currentIndex();
    // The new row goes below the current one: with row 2 current it becomes row 3. With no current
    // row it goes to the top, row 0.
    const int row = current.isValid() ? current.row() + 1 : 0;
    m_ccImageModel->insertItem(row, info);
    emit addCCImage(image, info);
    updateCCAdjustPanel(ui->ccImages_tableView->currentIndex(), ui->ccSelectedImage_rBtn->isChecked());

    // Checked before the widgets are created, because holder has no parent until setIndexWidget
    // takes ownership of it.
    const QModelIndex cell = m_ccImageModel->index(row, 1);
    if (!cell.isValid())
        return;
    auto *holder = new QWidget;
    holder->setStyleSheet(QStringLiteral("QWidget {background-color:transparent;}"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(4, 2, 4, 2);
    auto *swatch = new QLabel(holder);
    swatch->setObjectName(QStringLiteral("ccSwatch_label"));
    layout->addWidget(swatch);
    int red = 255, green = 255, blue = 255;
    info->getRGB(red, green, blue);
    const bool background = info->isBackground();
    swatch->setStyleSheet(background ? kSwatchClear : kSwatchColour.arg(red).arg(green).arg(blue));
    if (!background || followBackground) {
        // The swatch is the context object of the connection, so Qt drops the connection when the
        // label is destroyed and the lambda does not run on a dead pointer, even if the info
        // object outlives the row.
        connect(info.get(), &CCProcessInfo::rgbChanged, swatch, [swatch](int r, int g, int b) {
            swatch->setStyleSheet(kSwatchColour.arg(r).arg(g).arg(b));
        });
        // Only switching the background on is handled here. When it is switched off, the colour
        // comes back with the next rgbChanged.
        if (followBackground)
            connect(info.get(), &CCProcessInfo::backgroundChanged, swatch, [swatch](bool enable) {
                if (enable)
                    swatch->setStyleSheet(kSwatchClear);
            });
    }
    ui->ccImages_tableView->setIndexWidget(cell, holder);
}

// Sorts dropped files into three groups by file name without the folder, so two files with the
// same name in different folders count as the same source.
void CapturePage::onCCDropImages(QStringList filePaths)
{
    QStringList toAdd;
    QStringList sizeMismatch;
    QStringList alreadyOpen;
    QComboBox *sources = ui->ccSourceImages_comboBox;
    for (const QString &path : qAsConst(filePaths)) {
        const QString name = QFileInfo(path).fileName();
        // A name that is known but no longer in the combobox is already in use. One still listed
        // passes, and its stored picture is replaced by the dropped one.
        if (m_ccImages.contains(name) && sources->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0) {
            alreadyOpen << name;
            continue;
        }
        const QPixmap image(path);
        // Sources must share one size: with 640 x 480 pictures held, one of 800 x 600 is refused.
        // The check has nothing to compare with while the map is empty.
        if (!m_ccImages.isEmpty() && (image.width() != m_ccImages.first().width() ||
                                      image.height() != m_ccImages.first().height())) {
            sizeMismatch << name;
            continue;
        }
        toAdd << name;
        // The picture must be in the map before onRecvCCShouldAddImageNames runs, since that
        // method skips unlisted names it cannot find there.
        m_ccImages.insert(name, image);
    }
    onRecvCCShouldAddImageNames(toAdd);
    showAddImagesFailures(sizeMismatch, alreadyOpen);
}

void CapturePage::on_ccDeleteImage_btn_clicked()
{
    const QModelIndex current = ui->ccImages_tableView->currentIndex();
    // The shared pointer keeps the settings object alive through the removal of its row below.
    const std::shared_ptr<CCProcessInfo> info = m_ccImageModel->processInfo(current);
    if (!current.isValid() || !info)
        return;
    // Deleting the live source also stops the video dye, otherwise m_ccVideoStarted would stay
    // true with no row behind it.
    if (info->isSelected()) {
        m_ccVideoStarted = false;
        m_ccVideoFrameName.clear();
        emit setDye(false, 255, 255, 255, 255);
    }
    const QString name = info->getName();
    // The name goes back to the combobox so the source can be added again; its picture is still in
    // m_ccImages.
    ui->ccSourceImages_comboBox->addItem(name);
    emit removeCCImage(name);
    m_ccImageModel->removeRows(current.row(), 1);
    applyCCAddRule();
    updateCCAdjustPanel(ui->ccImages_tableView->currentIndex(), ui->ccSelectedImage_rBtn->isChecked());
}

// In still mode this recolours the current row. In video mode it recolours the live row if there
// is one, and otherwise starts a live source with the chosen dye.
void CapturePage::on_ccSetImageDye_btn_clicked()
{
    if (!m_ccVideoMode) {
        const QModelIndex current = ui->ccImages_tableView->currentIndex();
        const std::shared_ptr<CCProcessInfo> info = m_ccImageModel->processInfo(current);
        // A background source has no dye to edit; updateCCAdjustPanel disables the button for it
        // in still mode too.
        if (!info || info->isBackground())
            return;
        int r = 255, g = 255, b = 255;
        info->getRGB(r, g, b);
        if (runDyeDialog(false, QColor(r, g, b, 255), false) == QDialog::Accepted)
            m_ccImageModel->setData(m_ccImageModel->index(current.row(), 1), m_ccColor, Qt::EditRole);
        return;
    }
    const QModelIndex live = m_ccImageModel->selectedIndex();
    const std::shared_ptr<CCProcessInfo> info = m_ccImageModel->processInfo(live);
    if (live.isValid() && info) {
        int r = 255, g = 255, b = 255;
        info->getRGB(r, g, b);
        // The option is also shown when the live source is itself the background, so that it can
        // be given up again. At most one background results either way.
        const bool visible = !m_ccImageModel->hasBackground() || info->isBackground();
        if (runDyeDialog(visible, QColor(r, g, b, 255), info->isBackground()) != QDialog::Accepted)
            return;
        // The background state is set before the colour, so a swatch cleared by backgroundChanged
        // can still be painted by a colour change that follows.
        info->onSetBackground(m_ccColorIsBackground);
        m_ccImageModel->setData(m_ccImageModel->index(live.row(), 1), m_ccColor, Qt::EditRole);
        emit setDye(m_ccVideoStarted, m_ccColor.red(), m_ccColor.green(), m_ccColor.blue(), 255);
        return;
    }
    if (runDyeDialog(!m_ccImageModel->hasBackground(), QColor(255, 255, 255, 255), false) != QDialog::Accepted)
        return;
    // Started is set before a frame is asked for, so code that runs during getVideoFrame already
    // sees a live source.
    m_ccVideoStarted = true;
    applyCCAddRule();
    emit setDye(true, m_ccColor.red(), m_ccColor.green(), m_ccColor.blue(), 255);
    emit getVideoFrame();
}

void CapturePage::onRecvCCColor(bool isBackground, QColor color)
{
    m_ccColorIsBackground = isBackground;
    m_ccColor = color;
}

// Still mode shows the picture list, one-click adding, drops and column 2; video mode hides those
// and shows column 3. The switch then restarts, because rows of one mode are not carried over to
// the other.
void CapturePage::on_ccImage_rBtn_toggled(bool checked)
{
    m_ccVideoMode = !checked;
    ui->ccOneClickAddImage_btn->setVisible(!m_ccVideoMode);
    ui->ccSourceImages_comboBox->setVisible(!m_ccVideoMode);
    ui->ccImages_tableView->setColumnHidden(3, !m_ccVideoMode);
    ui->ccImages_tableView->setColumnHidden(2, m_ccVideoMode);
    ui->ccImages_tableView->setAcceptDrops(!m_ccVideoMode);
    on_ccRestart_btn_clicked();
}

// Empties the table before asking for pictures: onRecvColorCompositeImages lists each name it
// gets, so rows left behind would have their names on offer a second time.
void CapturePage::on_ccRestart_btn_clicked()
{
    m_ccVideoStarted = false;
    m_ccVideoFrameName.clear();
    emit setDye(false, 255, 255, 255, 255);
    emit removeCCAllImages();
    m_ccImageModel->removeRows(0, m_ccImageModel->rowCount());
    updateCCAdjustPanel(ui->ccImages_tableView->currentIndex(), ui->ccSelectedImage_rBtn->isChecked());
    emit getColorCompositeImages();
}

void CapturePage::onStopColorComposite() { on_ccRestart_btn_clicked(); }

void CapturePage::onShowColorCompositeDstPix(QPixmap pix)
{
    // A result that arrives after the table was emptied is dropped, and the new-window flag stays
    // set for the next real one.
    if (m_ccImageModel->rowCount() == 0)
        return;
    emit showColorCompositeDstPix(pix, m_ccNewWindow);
    m_ccNewWindow = false;
}

void CapturePage::onCCImagesTableViewCurrentRowChanged(const QModelIndex &current, const QModelIndex &)
{
    updateCCAdjustPanel(current, ui->ccSelectedImage_rBtn->isChecked());
}

void CapturePage::on_ccSelectedImage_rBtn_toggled(bool checked)
{
    updateCCAdjustPanel(ui->ccImages_tableView->currentIndex(), checked);
}

// Chooses what the adjustment controls act on: the current row's settings, or the compositor's
// merged settings for all rows. It then shows the values of that object. Call it after rows,
// current row or scope change, or the sliders will write to the wrong target.
void CapturePage::updateCCAdjustPanel(const QModelIndex &current, bool selectedOnly)
{
    const bool enabled = selectedOnly ? current.isValid() : m_ccImageModel->rowCount() > 0;
    ui->ccRegistration_groupBox->setEnabled(enabled);
    ui->ccContrast_groupBox->setEnabled(enabled);
    if (selectedOnly)
        m_ccCurrentInfo = m_ccImageModel->processInfo(current);
    else if (m_ccImageModel->rowCount() > 0)
        m_ccCurrentInfo = m_colorCompositor->getMergedProcessInfo();
    int brightness = 50, gamma = 50, contrast = 50, x = 0, y = 0;
    if (enabled && m_ccCurrentInfo) {
        m_ccCurrentInfo->getMove(x, y);
        m_ccCurrentInfo->getBGC(brightness, gamma, contrast);
    }
    ui->ccXMovement_label->setText(enabled ? QStringLiteral("X: %1").arg(x) : QStringLiteral("X:"));
    ui->ccYMovement_label->setText(enabled ? QStringLiteral("Y: %1").arg(y) : QStringLiteral("Y:"));
    const std::shared_ptr<CCProcessInfo> row = m_ccImageModel->processInfo(current);
    ui->ccSetImageDye_btn->setEnabled((current.isValid() && row && !row->isBackground()) || m_ccVideoMode);
    ui->ccDeleteImage_btn->setEnabled(current.isValid());
    // The sliders are listed as brightness, contrast, gamma, whereas getBGC and onSetBGC take
    // brightness, gamma, contrast. Keep values in the order of this list.
    const std::pair<SliderIgnoreScroll *, QLabel *> sliders[] = {{ui->ccBrightness_vSlider, ui->ccBrightness_label},
                                                                 {ui->ccContrast_vSlider, ui->ccContrast_label},
                                                                 {ui->ccGamma_vSlider, ui->ccGamma_label}};
    const int values[] = {brightness, contrast, gamma};
    for (int i = 0; i < 3; ++i) {
        // Without the blocker each setValue would run its valueChanged slot and write back a
        // half-loaded set. Loading 70, 40, 60 over sliders at 50 would first store 70, 50, 50 in
        // the source.
        const QSignalBlocker blocker(sliders[i].first);
        sliders[i].first->setValue(values[i]);
        sliders[i].second->setText(enabled ? QString::number(values[i]) : QString());
    }
}

// The three slider slots each send the full triple, taking the two unchanged values from the other
// sliders. The sliders must therefore already show the settings of m_ccCurrentInfo.
void CapturePage::on_ccBrightness_vSlider_valueChanged(int value)
{
    if (m_ccCurrentInfo)
        m_ccCurrentInfo->onSetBGC(value, ui->ccGamma_vSlider->value(), ui->ccContrast_vSlider->value());
    ui->ccBrightness_label->setText(QString::number(value));
}

void CapturePage::on_ccGamma_vSlider_valueChanged(int value)
{
    if (m_ccCurrentInfo)
        m_ccCurrentInfo->onSetBGC(ui->ccBrightness_vSlider->value(), value, ui->ccContrast_vSlider->value());
    ui->ccGamma_label->setText(QString::number(value));
}

void CapturePage::on_ccContrast_vSlider_valueChanged(int value)
{
    if (m_ccCurrentInfo)
        m_ccCurrentInfo->onSetBGC(ui->ccBrightness_vSlider->value(), ui->ccGamma_vSlider->value(), value);
    ui->ccContrast_label->setText(QString::number(value));
}

// Works through the slider slots, which store the values and update the labels. A slider already
// at 50 emits nothing and needs nothing.
void CapturePage::on_ccResetContrast_btn_clicked()
{
    ui->ccBrightness_vSlider->setValue(50);
    ui->ccContrast_vSlider->setValue(50);
    ui->ccGamma_vSlider->setValue(50);
}

namespace {
// Reads the stored offset, adds one step and writes it back, so the labels show the target's own
// position. From 3, -1 a press on up gives 3, 0: up raises y and right raises x.
void moveTarget(const std::shared_ptr<CCProcessInfo> &target, int dx, int dy, QLabel *xLabel, QLabel *yLabel)
{
    int x = 0, y = 0;
    if (target)
        target->getMove(x, y);
    x += dx;
    y += dy;
    if (target)
        target->onSetMove(x, y);
    xLabel->setText(QStringLiteral("X: %1").arg(x));
    yLabel->setText(QStringLiteral("Y: %1").arg(y));
}
} // namespace

void CapturePage::on_ccMoveUp_btn_clicked()
{
    moveTarget(m_ccCurrentInfo, 0, 1, ui->ccXMovement_label, ui->ccYMovement_label);
}

void CapturePage::on_ccMoveDown_btn_clicked()
{
    moveTarget(m_ccCurrentInfo, 0, -1, ui->ccXMovement_label, ui->ccYMovement_label);
}

void CapturePage::on_ccMoveLeft_btn_clicked()
{
    moveTarget(m_ccCurrentInfo, -1, 0, ui->ccXMovement_label, ui->ccYMovement_label);
}

void CapturePage::on_ccMoveRight_btn_clicked()
{
    moveTarget(m_ccCurrentInfo, 1, 0, ui->ccXMovement_label, ui->ccYMovement_label);
}

void CapturePage::on_ccResetRegistration_btn_clicked()
{
    if (m_ccCurrentInfo)
        m_ccCurrentInfo->onSetMove(0, 0);
    ui->ccXMovement_label->setText(QStringLiteral("X: %1").arg(0));
    ui->ccYMovement_label->setText(QStringLiteral("Y: %1").arg(0));
}

// The flag holds off onCCRefreshCheckBoxHeaderState while rows change one at a time. A refresh
// after the first of three rows would count 1 of 3 and untick the header in the middle of the
// loop.
void CapturePage::onCCSetAllImagesChecked(Qt::CheckState state)
{
    m_ccHeaderUpdating = true;
    for (int row = 0; row < m_ccImageModel->rowCount(); ++row)
        m_ccImageModel->setData(m_ccImageModel->index(row, 0), state, Qt::CheckStateRole);
    m_ccHeaderUpdating = false;
}

void CapturePage::onCCRefreshCheckBoxHeaderState()
{
    if (m_ccHeaderUpdating || !m_ccCheckBoxHeader)
        return;
    const int rows = m_ccImageModel->rowCount();
    int checked = 0;
    for (int row = 0; row < rows; ++row)
        if (m_ccImageModel->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked)
            ++checked;
    // The header has two states here: ticked when each row is ticked, unticked for a partly ticked
    // table and for an empty one.
    m_ccCheckBoxHeader->setCheckState(rows > 0 && checked == rows ? Qt::Checked : Qt::Unchecked);
}
