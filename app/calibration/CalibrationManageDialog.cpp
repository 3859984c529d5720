// CalibrationManageDialog: form, table, the list operations, export and
// import, and OK.
#include "calibration/CalibrationManageDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "calibration/CalibrationManageItemChangeDialog.h"
#include "calibration/UnitConverter.h"
#include "foundation/DisplayNames.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

namespace {

// Keeps table row i and record i of m_working in step: every list operation changes both, and the
// buttons act on the table's current row. The constructor loads the store's list into m_loaded and
// m_working, fills the table and lets Qt bind the slots by object name. A press on the table
// decides which buttons are enabled; a double click opens the editor for that record. Import
// replaces the working list and export writes it out, unsaved edits included, while the stored
// calibrations change only in on_ok_btn_clicked.
QString pixelsPerUnitText(const CalibrateData &data)
{
    QString unit = data.unit;
    translateUnitName(unit);
    return translated("id_pixel") + QLatin1Char('/') + unit;
}

// Offered first in the editor whatever the list holds; editRow appends the other magnifications in
// use to a copy.
const QStringList StandardMagnifications = {"4X", "10X", "20X", "40X", "100X"};

} // namespace

CalibrationManageDialog::CalibrationManageDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CalibrationManageDialog"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(515, 376);
    setWindowTitle(translated("id_cali_mange"));
    auto *layout = new QHBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("calibrationData_tableWidget"));
    layout->addWidget(m_table);
    auto *buttons = new QVBoxLayout;
    layout->addLayout(buttons);
    // The order of the calls below is the order of the buttons from top to bottom, and the object
    // name given here is what ties a button to its slot.
    auto button = [this, buttons](const char *name, const char *id) {
        auto *b = new QPushButton(translated(id), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    button("ok_btn", "id_ok");
    button("cancel_btn", "id_cancel");
    m_edit = button("edit_btn", "id_edit");
    button("clearAll_btn", "id_clear_all");
    m_delete = button("delete_btn", "id_del");
    m_moveUp = button("moveUp_btn", "id_move_up");
    m_moveDown = button("moveDown_btn", "id_move_down");
    button("export_btn", "id_export");
    button("import_btn", "id_import");
    buttons->addStretch();

    m_loaded = SettingIni::instance()->getCalibrations(false);
    // Both lists start equal; a change to m_working detaches it, so m_loaded keeps the values that
    // OK compares with.
    m_working = m_loaded;
    initTable();
    fillTable();
    m_edit->hide();
    // Mouse presses go to the viewport, not to the table widget itself, so the filter has to sit
    // there.
    m_table->viewport()->installEventFilter(this);
    updateButtons(-1);
    // Binds on_<object name>_<signal> slots to the children that exist now, so it must come after
    // all widgets are made and named. A renamed object loses its slot without a build error.
    QMetaObject::connectSlotsByName(this);
}

void CalibrationManageDialog::initTable()
{
    m_table->setColumnCount(2);
    m_table->setHorizontalHeaderLabels({translated("id_name"), translated("id_real_len")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setFocusPolicy(Qt::NoFocus);
    // Without an in-place editor a double click is free to open the edit dialog, and cell texts
    // change only through fillRow.
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
}

void CalibrationManageDialog::fillTable()
{
    m_table->setRowCount(m_working.size());
    for (int row = 0; row < m_working.size(); ++row)
        fillRow(row);
}

// Rebuilds both cells from the record; setItem deletes the items it replaces. With name A,
// magnification 10X, length 100 and unit um the first cell reads "A,10X,100um"; with 250 pixels
// the second starts with 250 / 100 = 2.5. The first cell shows the unit as stored, the second its
// translated name.
void CalibrationManageDialog::fillRow(int row)
{
    if (row < 0 || row >= m_working.size())
        return;
    const CalibrateData &data = m_working.at(row);
    const QString name = data.name + QLatin1Char(',') + data.magnification + QLatin1Char(',')
        + QString::number(data.length, 'g', 6) + data.unit;
    const QString resolution = QString::number(data.pixel / data.length, 'g', 6) + pixelsPerUnitText(data);
    const QStringList texts{name, resolution};
    for (int column = 0; column < 2; ++column) {
        auto *item = new QTableWidgetItem(texts.at(column));
        item->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, column, item);
    }
}

// Takes the row as an argument because the event filter calls it before the table has moved its
// current cell; -1 stands for no row and disables all four buttons.
void CalibrationManageDialog::updateButtons(int row)
{
    const int last = m_table->rowCount() - 1;
    const bool valid = row >= 0;
    m_edit->setEnabled(valid);
    m_delete->setEnabled(valid);
    m_moveUp->setEnabled(valid && row != 0);
    // Row 0 enables down even as the only row; moving checks its bounds.
    m_moveDown->setEnabled(valid && (row == 0 || row != last));
}

bool CalibrationManageDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // rowAt gives -1 for a press below the last row. The current cell is then cleared too,
        // since edit, delete and the moves read currentRow and would otherwise still act on the
        // old row.
        const int row = m_table->rowAt(mouse->pos().y());
        updateButtons(row);
        if (row < 0) {
            m_table->clearSelection();
            m_table->setCurrentCell(-1, -1);
        }
        // The press goes on to the table, which does the selecting itself.
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void CalibrationManageDialog::on_calibrationData_tableWidget_cellDoubleClicked(int row, int)
{
    editRow(row);
}

void CalibrationManageDialog::on_edit_btn_clicked()
{
    editRow(m_table->currentRow());
}

// Runs the editor on a copy of the record's editable values and writes them back only when it is
// accepted. Safe to call with -1, which currentRow gives when nothing is current.
void CalibrationManageDialog::editRow(int row)
{
    if (row < 0 || row >= m_table->rowCount() || row >= m_working.size())
        return;
    CalibrateData &data = m_working[row];
    CalibrationEditData edit;
    edit.magnifications = StandardMagnifications;
    // Adds magnifications found in the records, each once and without empty ones, so one typed by
    // hand earlier can be picked again.
    for (const CalibrateData &other : qAsConst(m_working)) {
        if (!other.magnification.isEmpty() && !edit.magnifications.contains(other.magnification))
            edit.magnifications << other.magnification;
    }
    edit.magnification = data.magnification;
    edit.name = data.name;
    edit.resolution = data.pixel / data.length;
    edit.resolutionUnit = pixelsPerUnitText(data);
    CalibrationManageItemChangeDialog editor(this);
    editor.setEditData(edit);
    if (editor.exec() != QDialog::Accepted)
        return;
    editor.editData(edit);
    data.name = edit.name;
    data.magnification = edit.magnification;
    // The length stays and the pixel count follows from the resolution: 2.5 pixels per unit over a
    // length of 100 gives 250. With a factor of 1, real then becomes 100 / 250 = 0.4.
    const double pixel = edit.resolution * data.length;
    // A resolution that gives no pixel length keeps the calibration's own
    // numbers rather than an infinite micrometres per pixel.
    if (pixel > 0.0 && std::isfinite(pixel)) {
        data.pixel = pixel;
        // The record's own unit decides the pixel rule here, not the
        // calibration in force.
        const UnitConverter *units = UnitConverter::instance();
        const int unit = units->unitId(data.unit);
        const double factor = units->unitFactor(unit);
        if (unit != UnitConverter::Pixel && factor > 0.0)
            data.real = data.length / data.pixel * factor;
        else
            data.real = data.length;
    }
    fillRow(row);
}

// True only for a click on Yes or Enter on it as the default button; closing the box any other way
// counts as No.
bool CalibrationManageDialog::askYes(const QString &textId) const
{
    QMessageBox box(QMessageBox::Question, translated("id_notice_title"),
                    TranslationManager::instance()->translate(textId));
    QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
    box.addButton(translated("id_no"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    box.exec();
    return box.clickedButton() == yes;
}

void CalibrationManageDialog::on_clearAll_btn_clicked()
{
    if (!askYes(QStringLiteral("id_delete_all_data_confirm")))
        return;
    m_table->setRowCount(0);
    m_working.clear();
}

void CalibrationManageDialog::on_delete_btn_clicked()
{
    if (!askYes(QStringLiteral("id_delete_current_data_confirm")))
        return;
    // With no current row the answer changes nothing.
    const int row = m_table->currentRow();
    if (row < 0 || row >= m_working.size())
        return;
    m_table->removeRow(row);
    m_working.removeAt(row);
}

// Both indexes must be valid in m_working: the callers check them, this does not. The current cell
// follows the moved record, so repeated clicks carry the same record further; from row 2, two
// clicks on up bring it to row 0.
void CalibrationManageDialog::moveRow(int row, int neighbour)
{
    m_working.swapItemsAt(row, neighbour);
    fillRow(row);
    fillRow(neighbour);
    m_table->setCurrentCell(neighbour, 0);
    updateButtons(neighbour);
}

void CalibrationManageDialog::on_moveUp_btn_clicked()
{
    const int row = m_table->currentRow();
    if (row >= 1 && row < m_working.size())
        moveRow(row, row - 1);
}

void CalibrationManageDialog::on_moveDown_btn_clicked()
{
    const int row = m_table->currentRow();
    if (row >= 0 && row < m_table->rowCount() - 1 && row + 1 < m_working.size())
        moveRow(row, row + 1);
}

// Export and import share one remembered folder. A cancelled choice returns an empty path and
// leaves that folder as it was. The folder is stored at once, whatever the dialog's own OK or
// Cancel does later.
QString CalibrationManageDialog::chooseCalibrationFile(bool save) const
{
    SettingIni *store = SettingIni::instance();
    QVariant folder;
    store->getBaseProperty(BaseProperty::exportCalibrationFilePath, folder);
    QString filter = translated("id_cali_filter");
    const QString path = save ? getSaveFileName(nullptr, translated("id_save"), folder.toString(), filter, &filter)
                              : getOpenFileName(nullptr, translated("id_import"), folder.toString(), filter, &filter);
    if (!path.isEmpty())
        store->setBaseProperty(BaseProperty::exportCalibrationFilePath, QFileInfo(path).absolutePath());
    return path;
}

void CalibrationManageDialog::on_export_btn_clicked()
{
    const QString path = chooseCalibrationFile(true);
    if (path.isEmpty())
        return;
    if (SettingIni::instance()->exportCalibrations(path, m_working))
        QMessageBox::information(nullptr, translated("id_export_success"), translated("id_export_success_msg"));
    else
        QMessageBox::warning(nullptr, translated("id_export_failure"), translated("id_export_failure_msg"));
}

void CalibrationManageDialog::on_import_btn_clicked()
{
    const QString path = chooseCalibrationFile(false);
    if (path.isEmpty())
        return;
    // A broken, foreign or empty file leaves the working list and the table
    // as they were, so that a following OK cannot wipe the store.
    QList<CalibrateData> imported;
    if (!SettingIni::instance()->importCalibrations(path, imported) || imported.isEmpty()) {
        QMessageBox::warning(nullptr, translated("id_import_failure"), translated("id_import_calibration_failed"));
        return;
    }
    m_working = imported;
    // Dropping all rows first also drops the selection, which matches the buttons being disabled
    // below.
    m_table->setRowCount(0);
    fillTable();
    updateButtons(-1);
}

// Order counts: the same records in another sequence compare as different, so a mere move is
// enough for OK to save.
bool CalibrationManageDialog::sameCalibrations(const QList<CalibrateData> &a, const QList<CalibrateData> &b)
{
    // The record's equality is exactly this comparison (all stored fields,
    // doubles within 1e-9).
    return a == b;
}

void CalibrationManageDialog::on_ok_btn_clicked()
{
    // Nothing changed, or changed and changed back: the dialog closes as rejected, with no write
    // and no signal.
    if (sameCalibrations(m_loaded, m_working)) {
        reject();
        return;
    }
    SettingIni *store = SettingIni::instance();
    // The old list must go before the new one is saved, and the signal comes after both so that
    // its receivers find the complete new list. An emptied working list leaves the store cleared.
    store->clearCalibrations();
    store->saveCalibrations(m_working);
    emit store->calibrateDataPropertyChanged();
    accept();
}

#include "moc_CalibrationManageDialog.cpp"
