// The report page's lists of open tabs: the fill list and the batch-export
// list, with their check boxes and select-all row.
#include "reports/ReportWidget.h"

#include "foundation/TranslationManager.h"
#include "reports/ReportHost.h"
#include "reports/ReportWidgetForm.h"
#include "video/CameraPlayThread.h"
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Values of the tabs' OpenVideoWidgetType property. A widget without that property reads as 0
// through toInt(), the same value as CameraTabKind.
constexpr int CameraTabKind = 0;
constexpr int ImageTabKind = 1;

// The cell widget is the container made by setCheckBoxCell, so the box is looked up as its child.
// A row without a cell widget gives null, which callers must test.
QCheckBox *rowBox(const QTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, 0);
    return cell ? cell->findChild<QCheckBox *>() : nullptr;
}

// List rows and the later search by title both go through here, so "Scan*" and "Scan" count as the
// same tab.
QString withoutMarks(QString text)
{
    text.remove(QLatin1Char('*'));
    return text;
}

} // namespace

// The box sits in a transparent container because a cell widget fills its cell, and only a layout
// inside it can centre the box. The table takes ownership of the container.
void ReportWidget::setCheckBoxCell(QTableWidget *table, int row, int column, const QString &text, Qt::CheckState state)
{
    auto *cell = new QWidget;
    cell->setStyleSheet(QStringLiteral("QWidget{background-color: transparent}"));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *box = new QCheckBox(text.trimmed().isEmpty() ? QString() : text, cell);
    box->setFixedHeight(30);
    box->setCheckState(state);
    layout->addWidget(box, 0, Qt::AlignCenter);
    table->setCellWidget(row, column, cell);
    // Connected after the initial state is set, so filling a list does not run the handler. The
    // box is passed instead of its row, which is looked up when the signal arrives.
    connect(box, &QCheckBox::stateChanged, this,
            [this, table, box](int newState) { onListCheckBoxStateChanged(table, box, newState); });
}

// Leaves row 0 as the select-all row; data rows start at 1. clearContents() drops items and cell
// widgets but keeps the row count, hence the explicit setRowCount(1).
void ReportWidget::resetListToSelectAll(QTableWidget *table)
{
    table->clearContents();
    table->setRowCount(1);
    setCheckBoxCell(table, 0, 0, QStringLiteral("  "), Qt::Unchecked);
    table->setItem(0, 1, new QTableWidgetItem(translated("id_select_all")));
}

void ReportWidget::onListCheckBoxStateChanged(QTableWidget *table, QCheckBox *box, int state)
{
    int row = -1;
    for (int r = 0; r < table->rowCount() && row < 0; ++r)
        if (rowBox(table, r) == box)
            row = r;
    table->clearSelection();
    // A box that is no longer in the table has no row and changes nothing.
    if (row < 0)
        return;
    if (row == 0) {
        for (int r = 0; r < table->rowCount(); ++r)
            if (QCheckBox *b = rowBox(table, r)) {
                // Without the blocker each changed box would call this handler again from inside
                // the loop.
                const QSignalBlocker blocker(b);
                b->setCheckState(Qt::CheckState(state));
            }
        return;
    }
    // Unticking one row also unticks select-all, while ticking the last open row leaves select-all
    // as it is.
    if (state == Qt::Unchecked)
        if (QCheckBox *all = rowBox(table, 0)) {
            // Signals must stay blocked here: a change of row 0 would otherwise take the branch
            // above and untick every other row too.
            const QSignalBlocker blocker(all);
            all->setCheckState(Qt::Unchecked);
        }
}

QList<int> ReportWidget::checkedRows(const QTableWidget *table)
{
    QList<int> rows;
    for (int r = 1; r < table->rowCount(); ++r)
        if (QCheckBox *box = rowBox(table, r); box && box->isChecked())
            rows << r;
    return rows;
}

void ReportWidget::refreshFillList()
{
    QTableWidget *table = m_ui->rptFillWindow_tableWidget;
    // Ticks are remembered by tab index and must be read before the reset below destroys the
    // boxes.
    QSet<int> ticked;
    for (int r : checkedRows(table))
        if (const QTableWidgetItem *item = table->item(r, 1))
            ticked.insert(item->data(Qt::UserRole).toInt());
    resetListToSelectAll(table);
    QTabWidget *tabs = tabWidget();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        auto *view = qobject_cast<VideoWidget *>(tabs->widget(i));
        if (!view)
            continue;
        const int kind = view->property("OpenVideoWidgetType").toInt();
        const QSharedPointer<CameraPlayThread> thread = mainWindow()->cameraPlayThread();
        // Image tabs are listed unconditionally, camera tabs only while a play thread with a
        // camera exists.
        if (kind != ImageTabKind && !(kind == CameraTabKind && thread && thread->camera()))
            continue;
        const int row = table->rowCount();
        table->setRowCount(row + 1);
        setCheckBoxCell(table, row, 0, QString(), ticked.contains(i) ? Qt::Checked : Qt::Unchecked);
        auto *item = new QTableWidgetItem(withoutMarks(tabs->tabText(i)));
        // Skipped tabs make row and tab index differ: if tabs 0 and 2 qualify, they become rows 1
        // and 2 with stored indexes 0 and 2.
        item->setData(Qt::UserRole, i);
        table->setItem(row, 1, item);
    }
}

void ReportWidget::on_rptFillRefresh_btn_clicked() { refreshFillList(); }

void ReportWidget::on_batchExport_checkBox_clicked(bool checked)
{
    m_ui->batchExport_widget->setVisible(checked);
    QTableWidget *table = m_ui->batchExport_tableWidget;
    // The list is emptied on unticking as well, so no rows of an earlier choice remain.
    resetListToSelectAll(table);
    QTabWidget *tabs = tabWidget();
    if (!checked || !tabs)
        return;
    auto addRow = [this, table, tabs](int tab) {
        const int row = table->rowCount();
        table->setRowCount(row + 1);
        // The box is labelled with its row number; the first tab gets "1" since row 0 is
        // select-all.
        setCheckBoxCell(table, row, 0, QString::number(row), Qt::Unchecked);
        table->setItem(row, 1, new QTableWidgetItem(withoutMarks(tabs->tabText(tab))));
    };
    // The first tab is judged by the play thread alone and not by its kind, so the loop below
    // starts at 1.
    if (mainWindow()->cameraPlayThread() && tabs->count() > 0)
        addRow(0);
    for (int i = 1; i < tabs->count(); ++i)
        if (tabs->widget(i)->property("OpenVideoWidgetType").toInt() == ImageTabKind &&
            tabs->widget(i)->property("OpenVideoWidgetType").isValid())
            addRow(i);
}

void ReportWidget::on_refresh_btn_clicked()
{
    // Reuses the click handler to rebuild the list, which leaves every row unticked.
    if (m_ui->batchExport_checkBox->isChecked())
        on_batchExport_checkBox_clicked(true);
}

// Searches by title because batch rows store no tab index. The name is handed out before the
// search, so the caller has it even when null is returned.
VideoWidget *ReportWidget::videoWidgetForBatchRow(int row, QString *name)
{
    const QTableWidgetItem *item = m_ui->batchExport_tableWidget->item(row, 1);
    const QString text = item ? item->text() : QString();
    if (name)
        *name = text;
    QTabWidget *tabs = tabWidget();
    for (int i = 0; tabs && i < tabs->count(); ++i) {
        if (withoutMarks(tabs->tabText(i)) != text)
            continue;
        if (auto *view = qobject_cast<VideoWidget *>(tabs->widget(i)))
            return view;
        // The first tab with this title decides; if it is not a VideoWidget, the search ends and
        // the notice is shown.
        break;
    }
    QMessageBox box(QMessageBox::Question, translated("id_notice_title"),
                    translated("id_window_closed_param").arg(text));
    box.addButton(translated("id_yes"), QMessageBox::YesRole);
    box.exec();
    return nullptr;
}
