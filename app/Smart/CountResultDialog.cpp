// CountResultDialog: the form, the paged table and the CSV export.
#include "Smart/CountResultDialog.h"

#include "foundation/AtomicFileWriter.h"
#include "foundation/BaseProperty.h"
#include "foundation/CsvText.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

#include <QDebug>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shows the objects of one count in a table and writes them to CSV, both from the copy kept in
// m_results. fillResults() stores that copy, sizes the model for every object plus two summary
// rows, and builds only the first page of cells; the scroll handler builds further rows as they
// come into range. The CSV text is made from m_results and not from the table, so rows never
// scrolled to are exported too. The shape mode decides whether the radius column, the axes column
// or neither is shown and exported.
QString number(double value)
{
    return QString::number(value, 'f', 2);
}

// Both numbers get two decimals, so 12.5 and 7 give "(12.50, 7.00)". The comma inside the text is
// why csvText() passes it through field().
QString pair(double a, double b)
{
    return QStringLiteral("(%1, %2)").arg(number(a), number(b));
}

using CsvText::field;

// The order fixes the column numbers used as plain indexes elsewhere: 2 is the radius, 3 the axes,
// 4 the perimeter and 5 the area. A change here must be matched in fillRow(), applyShapeMode() and
// the summary rows of fillResults().
const char *const kColumnIds[] = {"id_index", "id_center_point", "id_radius", "id_axis", "id_perimeter", "id_area"};

struct Sums
{
    float radius = 0.f, perimeter = 0.f, area = 0.f;
};

// Shared by the table and the CSV so that their totals agree. An empty list gives zeros; dividing
// by the count is left to the callers.
Sums sums(const std::vector<AutomaticCounter::ContourInfo> &results)
{
    Sums s;
    for (const auto &r : results) {
        s.radius += r.radius;
        s.perimeter += r.perimeter;
        s.area += r.area;
    }
    return s;
}

} // namespace

CountResultDialog::CountResultDialog(QWidget *parent) : QDialog(parent)
{
    // Must come first: it creates the table and the button that the rest of the constructor
    // configures. The plain titles it sets are replaced by translated ones here.
    setupForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(translated("id_result"));

    m_model = new QStandardItemModel(0, 6, this);
    QStringList headers;
    for (const char *id : kColumnIds)
        headers << translated(id);
    m_model->setHorizontalHeaderLabels(headers);
    m_tableView->setModel(m_model);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tableView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tableView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tableView->setFocusPolicy(Qt::NoFocus);
    // With per-item scrolling the scroll bar value is the number of the top row, which
    // OnVertivalBarValueChanged() relies on when it uses the value as a row index.
    m_tableView->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
    header->setHighlightSections(false);
    m_tableView->verticalHeader()->hide();
    connect(m_tableView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CountResultDialog::OnVertivalBarValueChanged);
    m_form.export_btn->setText(translated("id_export"));
}

void CountResultDialog::setupForm()
{
    setObjectName(QStringLiteral("CountResultDialog"));
    resize(596, 376);
    m_form.verticalLayout = new QVBoxLayout(this);
    m_form.verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_form.contourInfos_tableView = new QTableView(this);
    m_form.contourInfos_tableView->setObjectName(QStringLiteral("contourInfos_tableView"));
    m_form.verticalLayout->addWidget(m_form.contourInfos_tableView);
    m_form.export_btn = new QPushButton(QStringLiteral("Export"), this);
    m_form.export_btn->setObjectName(QStringLiteral("export_btn"));
    m_form.verticalLayout->addWidget(m_form.export_btn);
    setWindowTitle(QStringLiteral("Result"));
    m_tableView = m_form.contourInfos_tableView;
    // Connects on_export_btn_clicked() by its name, so it has to run after the button exists and
    // carries the object name "export_btn". Renaming either one breaks the connection.
    QMetaObject::connectSlotsByName(this);
}

// Mode 0 hides both shape columns, 1 shows the radius and 2 shows the axes. Any other value leaves
// the columns as they were.
void CountResultDialog::applyShapeMode()
{
    if (m_shapeMode == 0) {
        m_tableView->setColumnHidden(2, true);
        m_tableView->setColumnHidden(3, true);
    } else if (m_shapeMode == 1) {
        m_tableView->setColumnHidden(2, false);
        m_tableView->setColumnHidden(3, true);
    } else if (m_shapeMode == 2) {
        m_tableView->setColumnHidden(2, true);
        m_tableView->setColumnHidden(3, false);
    }
}

// The row must be a valid index into m_results, as there is no check here. The model takes
// ownership of the items and deletes those they replace.
void CountResultDialog::fillRow(int row)
{
    const AutomaticCounter::ContourInfo &r = m_results[static_cast<size_t>(row)];
    const QString texts[6] = {QString::number(r.index), pair(r.center.x, r.center.y), number(r.radius),
                              pair(r.axes[0], r.axes[1]),          number(r.perimeter), number(r.area)};
    for (int c = 0; c < 6; ++c)
        m_model->setItem(row, c, new QStandardItem(texts[c]));
}

void CountResultDialog::fillResults(int shapeMode, const std::vector<AutomaticCounter::ContourInfo> &results)
{
    m_shapeMode = shapeMode;
    // Stored before the model changes, because changing rows can move the scroll bar and so call
    // the handler, which reads m_results.
    m_results = results;
    m_model->removeRows(0, m_model->rowCount());
    if (m_results.empty())
        return;
    const int n = static_cast<int>(m_results.size());
    // All rows exist from the start, so the scroll bar has its full range while most cells may
    // still be empty. With 120 results and a page of 50, rows 0 to 49 are filled now, 50 to 119
    // wait for scrolling, row 120 is the average and row 121 the total.
    m_model->setRowCount(n + 2);
    if (n < m_pageSize)
        m_pageSize = n;
    applyShapeMode();

    const Sums s = sums(m_results);
    for (int row = 0; row < n && row < m_pageSize; ++row)
        fillRow(row);
    // Not zero here, since an empty result has already returned with an empty table.
    const auto count = static_cast<float>(n);
    m_model->setItem(n, 0, new QStandardItem(translated("id_average")));
    m_model->setItem(n, 2, new QStandardItem(number(s.radius / count)));
    m_model->setItem(n, 4, new QStandardItem(number(s.perimeter / count)));
    m_model->setItem(n, 5, new QStandardItem(number(s.area / count)));
    m_model->setItem(n + 1, 0, new QStandardItem(translated("id_total")));
    m_model->setItem(n + 1, 2, new QStandardItem(number(s.radius)));
    m_model->setItem(n + 1, 4, new QStandardItem(number(s.perimeter)));
    m_model->setItem(n + 1, 5, new QStandardItem(number(s.area)));
}

void CountResultDialog::OnVertivalBarValueChanged(int value)
{
    if (m_pageSize < 1)
        return;
    // Leaves out the average and total rows, which fillResults() has already written.
    const int last = m_model->rowCount() - 2;
    for (int row = value; row - value < m_pageSize && row < last; ++row) {
        if (row < 0 || row >= static_cast<int>(m_results.size()))
            continue;
        const QStandardItem *first = m_model->item(row, 0);
        // An empty index cell marks a row not built yet. With a page of 50 and the bar at 30, rows
        // 30 to 79 are visited but only 50 to 79 are built if the first page is all that exists.
        if (!first || first->text().isEmpty())
            fillRow(row);
    }
}

// Columns follow the shape mode, as in the table: a hidden radius or axes column is left out
// altogether. The plain numbers need no field() because QString::number() writes a point as
// decimal separator and no digit grouping.
QString CountResultDialog::csvText() const
{
    QStringList header{translated("id_index"), translated("id_center_point")};
    if (m_shapeMode == 1)
        header << translated("id_radius");
    else if (m_shapeMode == 2)
        header << translated("id_axis");
    header << translated("id_perimeter") << translated("id_area");
    QString text;
    for (const QString &h : header)
        text += field(h) + QLatin1Char(',');
    text += QLatin1Char('\n');

    for (const auto &r : m_results) {
        QStringList fields{QString::number(r.index), field(pair(r.center.x, r.center.y))};
        if (m_shapeMode == 1)
            fields << number(r.radius);
        else if (m_shapeMode == 2)
            fields << field(pair(r.axes[0], r.axes[1]));
        fields << number(r.perimeter) << number(r.area);
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }

    const Sums s = sums(m_results);
    const auto n = static_cast<float>(m_results.size());
    // The test avoids dividing zero by zero, which would write "nan" into the average line of an
    // empty result.
    const Sums average = m_results.empty() ? Sums{} : Sums{s.radius / n, s.perimeter / n, s.area / n};
    for (const auto &line : {std::make_pair("id_average", average), std::make_pair("id_total", s)}) {
        // The empty second field stands under the centre column, and mode 2 adds another under the
        // axes, so that perimeter and area stay in their columns.
        QStringList fields{field(translated(line.first)), QString()};
        if (m_shapeMode == 1)
            fields << number(line.second.radius);
        else if (m_shapeMode == 2)
            fields << QString();
        fields << number(line.second.perimeter) << number(line.second.area);
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text;
}

// The reason is logged in every failure case, but handed back only if the caller passed a pointer
// for it.
bool CountResultDialog::writeCsv(const QString &fileName, QString *error) const
{
    QString reason;
    if (!AtomicFileWriter::writeFile(fileName, CsvText::fileBytes(csvText()), &reason)) {
        qWarning().noquote() << "Count export failed:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    return true;
}

void CountResultDialog::on_export_btn_clicked()
{
    QVariant folder;
    SettingIni::instance()->getBaseProperty(BaseProperty::exportFilePath, folder);
    QString filter = translated("id_csv_file");
    const QString fileName = getSaveFileName(this, translated("id_save"), folder.toString(), filter, &filter);
    // An empty name means the user cancelled; the remembered folder then stays as it was.
    if (fileName.isEmpty())
        return;
    // Saved before writing, so the next dialog opens in the chosen folder even if this export
    // fails.
    SettingIni::instance()->setBaseProperty(BaseProperty::exportFilePath, QFileInfo(fileName).absolutePath());
    QString error;
    if (!writeCsv(fileName, &error))
        QMessageBox::warning(this, translated("id_export_fail"),
                             translated("id_export_fail_file_use") + QLatin1Char('\n') + error, QMessageBox::Ok);
}

#include "moc_CountResultDialog.cpp"
