// ReportWidget: filling the current report-editor tab from the ticked tabs
// of the fill list (images into the image slots, measurement rows into the
// measurement tables), and undoing a tab's part when its slot is replaced.
#include "reports/ReportWidget.h"
#include "reports/ReportTableData.h"

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "reports/MeasurementSource.h"
#include "reports/ReportEditor.h"
#include "reports/ReportEditorTab.h"
#include "reports/ReportHost.h"
#include "reports/ReportWidgetForm.h"
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QSet>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Copies data from video tabs into the report editor of the current tab. A click on the fill
// button sets the dates, places images into slots and records in m_slotTabs which tab went into
// which slot. The table step then reads that map, so it has to run after the images. When a slot
// is later replaced by hand, its entry is dropped, the row is unticked and the tables are filled
// again from what is left. Row 0 of the list is skipped throughout; a row's tab index sits in
// Qt::UserRole of column 1.
QCheckBox *fillRowBox(const QTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, 0);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

// The cell text without the unit (and a following "²") and the blanks
// around it.
QString withoutUnitText(const QString &text, const QString &unit)
{
    // With an empty unit the pattern below could match the empty string and would put blanks
    // between the characters.
    if (unit.isEmpty() || text.isEmpty())
        return text;
    // escape() keeps signs such as "/" or "." in a unit literal. With unit "mm", "12.5 mm²"
    // becomes "12.5", and "5 mm x 3 mm" becomes "5 x 3", because each match is replaced by one
    // blank.
    const QRegularExpression pattern(QStringLiteral("\\s*") + QRegularExpression::escape(unit) +
                                         QStringLiteral("²?\\s*"),
                                     QRegularExpression::CaseInsensitiveOption);
    return QString(text).replace(pattern, QStringLiteral(" ")).trimmed();
}

} // namespace

// The unit passed in is only stored as the label of the source; cell texts are stripped of the
// view's own unit, which may differ from it. A null view or table gives a source without rows.
MeasurementSource ReportWidget::measurementSourceOf(VideoWidget *view, const QString &unit)
{
    MeasurementSource source;
    source.unit = unit;
    const ExpandableTableWidget *table = view ? view->tableWidget() : nullptr;
    if (!table)
        return source;
    const QString ownUnit = view->unitText().trimmed();
    const int columns = qMin(table->columnCount(), 16);
    int number = 1;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isItemRow(row))
            continue;
        QMap<int, QString> cells;
        for (int column = 0; column < columns; ++column) {
            if (column == 0) {
                // Column 0 gets a fresh running number instead of the cell's text. Since non-item
                // rows were skipped above, the numbers run 1, 2, 3 without gaps.
                cells.insert(0, QString::number(number++));
                continue;
            }
            const QTableWidgetItem *item = table->item(row, column);
            const QString text = item ? item->text().trimmed() : QString();
            // A cell with stored number texts that was not edited goes through valueText; an
            // edited or plain cell falls back to its visible text.
            const bool carried = item && item->data(ExpandableTableWidget::NumberTextsRole).isValid()
                                 && !item->data(ExpandableTableWidget::EditedRole).toBool();
            if (column == 1 || column == 12)
                cells.insert(column, text);
            else if (carried)
                cells.insert(column, ReportTableData::valueText(item, ownUnit));
            else
                cells.insert(column, withoutUnitText(text, ownUnit));
        }
        source.rows.append(cells);
    }
    return source;
}

void ReportWidget::fillTablesFromTabs()
{
    QTabWidget *tabs = tabWidget();
    ReportEditorTab *tab = currentReportTab();
    if (!tabs || !tab || !tab->editor())
        return;
    ReportEditor *editor = tab->editor();
    const int slotTotal = editor->slotCount();
    QTableWidget *list = m_ui->rptFillWindow_tableWidget;
    QList<int> ticked;
    for (int row = 1; row < list->rowCount(); ++row) {
        QCheckBox *box = fillRowBox(list, row);
        const QTableWidgetItem *item = list->item(row, 1);
        if (!box || !box->isChecked() || !item)
            continue;
        ticked << item->data(Qt::UserRole).toInt();
        // The number of slots caps the ticked tabs; an editor without slots sets no cap.
        if (slotTotal > 0 && ticked.size() >= slotTotal)
            break;
    }
    const QSet<int> tickedSet(ticked.cbegin(), ticked.cend());
    QList<int> order;
    // Tabs that hold a slot and are still ticked come first in choice: with 2 and 4 ticked and
    // only 4 in a slot, the tables get tab 4 alone. Only if no such tab exists does the ticked
    // list itself count.
    for (auto it = m_slotTabs.cbegin(); it != m_slotTabs.cend(); ++it)
        if (it.value() >= 0 && tickedSet.contains(it.value()))
            order << it.value();
    if (order.isEmpty())
        order = ticked;

    // The first non-empty unit found labels all sources.
    QString unit;
    for (int index : qAsConst(order))
        if (auto *view = qobject_cast<VideoWidget *>(tabs->widget(index)); view && unit.isEmpty())
            unit = view->unitText().trimmed();
    QList<MeasurementSource> sources;
    for (int index : qAsConst(order))
        if (auto *view = qobject_cast<VideoWidget *>(tabs->widget(index)); view && view->tableWidget())
            sources << measurementSourceOf(view, unit);
    // Several sources: numbers name the image and the row.
    if (sources.size() >= 2)
        for (int i = 0; i < sources.size(); ++i)
            for (int j = 0; j < sources[i].rows.size(); ++j)
                sources[i].rows[j].insert(0, translated("id_image") + QString::number(i + 1) + QLatin1Char('_') +
                                                 QString::number(j + 1));
    editor->fillMeasurementTables(sources);
}

void ReportWidget::on_rptFillToReport_btn_clicked()
{
    QTabWidget *tabs = tabWidget();
    ReportEditorTab *tab = currentReportTab();
    if (!tabs || !tab || !tab->editor())
        return;
    ReportEditor *editor = tab->editor();
    editor->fillDatePlaceholders();
    // Old entries have to go even if no images are added, or the table step would still order its
    // sources by the last fill.
    m_slotTabs.clear();
    if (m_ui->rptAddImage_checkBox->isChecked()) {
        const QList<int> slotIndices = editor->imageSlotIndices();
        QTableWidget *list = m_ui->rptFillWindow_tableWidget;
        int k = 0;
        for (int row = 1; row < list->rowCount() && k < slotIndices.size(); ++row) {
            QCheckBox *box = fillRowBox(list, row);
            const QTableWidgetItem *item = list->item(row, 1);
            if (!box || !box->isChecked() || !item)
                continue;
            const int index = item->data(Qt::UserRole).toInt();
            auto *view = qobject_cast<VideoWidget *>(tabs->widget(index));
            if (!view)
                continue;
            const QPixmap image = tabImage(view);
            if (image.isNull())
                continue;
            // k moves on only after an image was placed, so a ticked tab that is no video view or
            // has no image leaves no gap in the slots.
            editor->setSlotImage(image.toImage(), slotIndices.at(k));
            m_slotTabs.insert(slotIndices.at(k), index);
            ++k;
        }
    }
    editor->setFilledSlots(m_slotTabs);
    if (m_ui->rptMeasTable_checkBox->isChecked())
        fillTablesFromTabs();
    // The connections of the last click are cut first; otherwise each further click would make one
    // replacement call the slot once more.
    for (const QMetaObject::Connection &connection : qAsConst(m_slotReplacedConnections))
        disconnect(connection);
    m_slotReplacedConnections.clear();
    for (int i = 0; i < tabs->count(); ++i)
        if (auto *other = qobject_cast<ReportEditorTab *>(tabs->widget(i)); other && other->editor())
            m_slotReplacedConnections << connect(other->editor(), &ReportEditor::slotReplacedManually, this,
                                                 &ReportWidget::onSlotReplacedManually);
}

void ReportWidget::onSlotReplacedManually(int slot)
{
    if (!m_slotTabs.contains(slot) || m_slotTabs.value(slot) < 0)
        return;
    // The index is read before the entry is removed, as it is needed to find the list row.
    const int index = m_slotTabs.value(slot);
    m_slotTabs.remove(slot);
    QTableWidget *list = m_ui->rptFillWindow_tableWidget;
    for (int row = 1; row < list->rowCount(); ++row) {
        const QTableWidgetItem *item = list->item(row, 1);
        if (item && item->data(Qt::UserRole).toInt() == index) {
            if (QCheckBox *box = fillRowBox(list, row)) {
                // Unticking here must not set off handlers of the box's own signals; the tables
                // are refilled once below.
                const QSignalBlocker blocker(box);
                box->setChecked(false);
            }
            break;
        }
    }
    if (m_ui->rptMeasTable_checkBox->isChecked())
        fillTablesFromTabs();
}
