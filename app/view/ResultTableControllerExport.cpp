// ResultTableController: the table's column set and the measurement table
// as CSV (UTF-8 with a byte-order mark, CsvText.h). The layer documents are
// written in GB18030, which keeps every GBK byte sequence and can encode
// every character. Every file is written whole or not at all.
#include "view/ResultTableController.h"

#include <QDebug>
#include <QFile>
#include <QHeaderView>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTextCodec>

#include "calibration/UnitConverter.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/CsvText.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/StatisticsInfo.h"
#include "scene/MainScene.h"
#include "shapes/GraphicsItemBase.h"
#include "shapes/ResultColumns.h"
#include "view/VideoWidget.h"

namespace {

QTextCodec *fileCodec()
{
    return QTextCodec::codecForName("GB18030");
}

void exportFailedBox(QWidget *parent, const QString &detail)
{
    qWarning().noquote() << "Export failed:" << detail;
    QMessageBox box(QMessageBox::Warning, translated("id_export_fail"), translated("id_export_fail_file_use"),
                    QMessageBox::Ok, parent);
    // The system's reason (a full disk, no rights) beside the text that guesses.
    box.setInformativeText(detail);
    box.exec();
}

// Writes the bytes whole or not at all; a failure is shown with its reason.
bool writeExportBytes(QWidget *parent, const QString &path, const QByteArray &bytes)
{
    QString error;
    if (!AtomicFileWriter::writeFile(path, bytes, &error)) {
        exportFailedBox(parent, error);
        return false;
    }
    return true;
}

// Writes an export's text in the file encoding.
bool writeExport(QWidget *parent, const QString &path, const QString &text)
{
    return writeExportBytes(parent, path, fileCodec()->fromUnicode(text));
}

using CsvText::field;

bool rowChecked(ExpandableTableWidget *table, int row)
{
    return table->isRowBoxChecked(row) && table->isRowBoxEnabled(row);
}


} // namespace

QStringList ResultTableController::measurementColumnTitles()
{
    QStringList titles;
    for (const ResultColumns::Column &column : ResultColumns::Table)
        titles.append(translated(column.textId));
    return titles;
}

QString ResultTableController::numericText(const QString &text)
{
    // Signed: a minus sign directly before a number is kept.
    static const QRegularExpression numbers(QStringLiteral("(?:-(?=[0-9.]))?[0-9.]+|\\s+"));
    QString result;
    QRegularExpressionMatchIterator it = numbers.globalMatch(text.trimmed());
    while (it.hasNext())
        result += it.next().captured(0);
    return result.trimmed();
}

QString ResultTableController::csvHeaderLine() const
{
    // The unit the values are in: "pix" while no calibration applies.
    const QString unit = UnitConverter::instance()->convertedUnitName(scene()->unitIndex());
    const QStringList titles = measurementColumnTitles();
    QStringList fields;
    for (int column = 0; column < titles.size(); ++column) {
        QString suffix;
        switch (ResultColumns::Table[column].csvUnit) {
        case ResultColumns::UnitForm::None: break;
        case ResultColumns::UnitForm::Plain: suffix = QStringLiteral("(%1)").arg(unit); break;
        case ResultColumns::UnitForm::Squared: suffix = QStringLiteral("(%1^2)").arg(unit); break;
        case ResultColumns::UnitForm::Degrees: suffix = QStringLiteral("(\u00b0)"); break;
        case ResultColumns::UnitForm::Radians: suffix = QStringLiteral("(rad)"); break;
        }
        fields.append(field(titles.at(column) + suffix) + QLatin1Char(','));
    }
    return fields.join(QString());
}

// A layer's item rows follow its row up to the next layer row.
static bool layerHasCheckedItems(ExpandableTableWidget *table, int layerRow)
{
    for (int row = layerRow + 1; row < table->rowCount() && !table->isLayerRow(row); ++row) {
        if (table->isItemRow(row) && rowChecked(table, row))
            return true;
    }
    return false;
}

bool ResultTableController::exportMeasurementCsv(const QString &path)
{
    ExpandableTableWidget *table = this->table();
    QString text = csvHeaderLine() + QLatin1Char('\n');
    const int columns = table->columnCount();
    for (int row = 1; row < table->rowCount(); ++row) {
        if (table->isLayerRow(row)) {
            if (layerHasCheckedItems(table, row))
                text += field(table->item(row, 0)->text()) + QLatin1Char('\n');
            continue;
        }
        QStringList line;
        for (int c = 0; c < columns; ++c)
            line.append(QString());
        if (table->hasRowBox(row)) {
            if (!rowChecked(table, row))
                continue;
            line[0] = table->rowBoxText(row);
        } else if (const QTableWidgetItem *item = table->item(row, 0)) {
            line[0] = item->text();
        }
        if (columns > 1) {
            if (const QTableWidgetItem *item = table->item(row, 1))
                line[1] = item->text();
        }
        for (int column = 2; column < columns; ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            if (!item)
                continue;
            // A cell of several values (a centre's x, y) stays one quoted
            // field: one line per shape. The measured numbers as the cell
            // shows them; a text the user typed over them, cut to its numbers.
            QStringList parts;
            const QVariant texts = item->data(ExpandableTableWidget::NumberTextsRole);
            if (texts.isValid() && !item->data(ExpandableTableWidget::EditedRole).toBool()) {
                parts = texts.toStringList();
            } else {
                parts = item->text().split(QLatin1Char(','));
                for (QString &part : parts)
                    part = numericText(part);
            }
            line[column] = parts.join(QStringLiteral(", "));
        }
        QStringList fields;
        for (const QString &value : qAsConst(line))
            fields.append(field(value));
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return writeExportBytes(m_view, path, CsvText::fileBytes(text));
}

void ResultTableController::initResultTable()
{
    const QStringList titles = measurementColumnTitles();
    m_columnKeys.clear();
    for (int column = 2; column < titles.size(); ++column)
        m_columnKeys.insert(QString::fromLatin1(ResultColumns::Table[column].key), column);
    m_sheetProperties = SettingIni::instance()->getMeasurementSheetProperties();
    m_statistics = SettingIni::instance()->getStatisticsProperties();
    // A table not made yet is set up so when it is made.
    if (m_table)
        setupTable();
    connect(scene(), &MainScene::itemUpdate, this, &ResultTableController::onItemUpdated);
    connect(scene(), &MainScene::itemSelected, this, &ResultTableController::onItemSelectedChanged);
}

void ResultTableController::setupTable()
{
    QTableWidget *table = m_table;
    const QStringList titles = measurementColumnTitles();
    table->setColumnCount(titles.size());
    table->setRowCount(0);
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setSectionsClickable(false);
    table->setFocusPolicy(Qt::NoFocus);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setHorizontalHeaderLabels(titles);
    m_table->fitColumnsToHeaders();
    applyColumnVisibility();
    table->verticalHeader()->setDefaultSectionSize(28);
    // Row 0: the background layer, current until another layer is chosen.
    m_table->setLayerNameSpan(titles.size());
    m_table->insertLayerRow(translated("id_background"), true, 0, ExpandableTableWidget::BackgroundRow);
    m_table->setLayerStatistics(StatisticsInfo::toSelection(m_statistics));
}

bool ResultTableController::writeTextFile(QWidget *parent, const QString &path, const QString &text)
{
    return writeExport(parent, path, text);
}

QString ResultTableController::readTextFile(const QString &path)
{
    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = fileCodec()->toUnicode(file.readAll());
    return text;
}
