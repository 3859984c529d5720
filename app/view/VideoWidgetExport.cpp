// VideoWidget: the result table's column set, the measurement table as CSV,
// and the layer document as a file of its own (export and import). Text
// files are written in GB18030, which keeps every GBK byte sequence and can
// encode every character, and atomically (a failed write leaves the old
// file).
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextCodec>
#include <QUndoStack>

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "measure/StatisticsInfo.h"
#include "scene/MainScene.h"

namespace {

struct ResultColumn
{
    const char *id;
    const char *key; // the measurement text's name of the value; empty for 0 and 1
};

const ResultColumn kResultColumns[] = {
    {"id_n_number", ""},        {"id_name", ""},          {"id_length", "Len"},
    {"id_distance", "Dis"},     {"id_perimeter", "CLen"}, {"id_area", "Area"},
    {"id_angle", "Angle"},      {"id_radian", "Radian"},  {"id_width", "Wid"},
    {"id_height", "Hei"},       {"id_radius", "R"},       {"id_diameter", "D"},
    {"id_position", "Position"}, {"id_count", "SerialNumber"}, {"id_eccentricity", "Eccentricity"},
    {"id_center_point", "Center"},
};

QTextCodec *fileCodec()
{
    return QTextCodec::codecForName("GB18030");
}

void exportFailedBox(QWidget *parent, const QString &detail)
{
    qWarning().noquote() << "Export failed:" << detail;
    QMessageBox box(QMessageBox::Warning, translated("id_export_fail"), translated("id_export_fail_file_use"),
                    QMessageBox::Ok, parent);
    box.exec();
}

// Writes the bytes through a temporary file that replaces the target only
// when everything was written.
bool writeAtomically(const QString &path, const QByteArray &bytes, QString &error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

// Writes an export's text in the file encoding; a failure is shown.
bool writeExport(QWidget *parent, const QString &path, const QString &text)
{
    QString error;
    if (!writeAtomically(path, fileCodec()->fromUnicode(text), error)) {
        exportFailedBox(parent, path + QStringLiteral(": ") + error);
        return false;
    }
    return true;
}

QString csvField(const QString &field)
{
    // Every field is quoted, so commas, quotes and line breaks in names and
    // values survive.
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QCheckBox *rowCheckBox(QTableWidget *table, int row)
{
    QWidget *cell = table->cellWidget(row, 0);
    if (!cell)
        return nullptr;
    if (auto *box = qobject_cast<QCheckBox *>(cell))
        return box;
    return cell->findChild<QCheckBox *>();
}

bool rowChecked(QTableWidget *table, int row)
{
    const QCheckBox *box = rowCheckBox(table, row);
    return box && box->isChecked() && box->isEnabled();
}


} // namespace

QStringList VideoWidget::measurementColumnTitles()
{
    QStringList titles;
    for (const ResultColumn &column : kResultColumns)
        titles.append(translated(column.id));
    return titles;
}

QString VideoWidget::numericText(const QString &text)
{
    // Signed: a minus sign directly before a number is kept.
    static const QRegularExpression numbers(QStringLiteral("(?:-(?=[0-9.]))?[0-9.]+|\\s+"));
    QString result;
    QRegularExpressionMatchIterator it = numbers.globalMatch(text.trimmed());
    while (it.hasNext())
        result += it.next().captured(0);
    return result.trimmed();
}

QString VideoWidget::csvHeaderLine() const
{
    const QString unit = m_scene->unitName();
    const QStringList titles = measurementColumnTitles();
    QStringList fields;
    for (int column = 0; column < titles.size(); ++column) {
        const QString key = QString::fromLatin1(kResultColumns[column].key);
        QString suffix;
        if (column >= 2) {
            if (key == QLatin1String("Area"))
                suffix = QStringLiteral("(%1^2)").arg(unit);
            else if (key == QLatin1String("Radian"))
                suffix = QStringLiteral("(rad)");
            else if (key == QLatin1String("Angle"))
                suffix = QStringLiteral("(\u00b0)");
            else if (key == QLatin1String("Position") || key == QLatin1String("SerialNumber")
                     || key == QLatin1String("Center"))
                suffix.clear();
            else
                suffix = QStringLiteral("(%1)").arg(unit);
        }
        fields.append(csvField(titles.at(column) + suffix) + QLatin1Char(','));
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

bool VideoWidget::exportMeasurementCsv(const QString &path)
{
    ExpandableTableWidget *table = m_tableWidget;
    QString text = csvHeaderLine() + QLatin1Char('\n');
    const int columns = table->columnCount();
    for (int row = 1; row < table->rowCount(); ++row) {
        if (table->isLayerRow(row)) {
            if (layerHasCheckedItems(table, row))
                text += csvField(table->item(row, 0)->text()) + QLatin1Char('\n');
            continue;
        }
        QList<QStringList> lines;
        lines.append(QStringList());
        for (int c = 0; c < columns; ++c)
            lines[0].append(QString());
        if (QCheckBox *box = rowCheckBox(table, row)) {
            if (!box->isChecked() || !box->isEnabled())
                continue;
            lines[0][0] = box->text();
        } else if (const QTableWidgetItem *item = table->item(row, 0)) {
            lines[0][0] = item->text();
        }
        if (columns > 1) {
            if (const QTableWidgetItem *item = table->item(row, 1))
                lines[0][1] = item->text();
        }
        for (int column = 2; column < columns; ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            if (!item)
                continue;
            const QStringList parts = item->text().split(QLatin1Char(','));
            for (int k = 0; k < parts.size(); ++k) {
                while (lines.size() <= k) {
                    QStringList empty;
                    for (int c = 0; c < columns; ++c)
                        empty.append(QString());
                    lines.append(empty);
                }
                lines[k][column] = numericText(parts.at(k));
            }
        }
        for (const QStringList &line : qAsConst(lines)) {
            QStringList fields;
            for (const QString &field : line)
                fields.append(csvField(field));
            text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
        }
    }
    return writeExport(this, path, text);
}

bool VideoWidget::exportLayersJson(const QString &path)
{
    if (QFileInfo::exists(path)) {
        QMessageBox box(QMessageBox::Question, translated("id_notice_title"), translated("id_file_exists_overwrite"),
                        QMessageBox::NoButton, this);
        QPushButton *yes = box.addButton(translated("id_yes"), QMessageBox::YesRole);
        box.addButton(translated("id_no"), QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        if (box.clickedButton() != yes)
            return false;
    }
    QByteArray document;
    layersToJson(document);
    const QString text = QString::fromUtf8(document) + QLatin1Char('\n');
    return writeExport(this, path, text);
}

bool VideoWidget::importLayersFile(const QString &path)
{
    QFile file(path);
    QString text;
    if (file.open(QIODevice::ReadOnly))
        text = fileCodec()->toUnicode(file.readAll());
    if (text.trimmed().isEmpty())
        return false;
    // The file is checked before anything of the tab is cleared: a file
    // that does not parse changes nothing.
    bool usable = false;
    if (!text.contains(QLatin1String("LayerVersion"))) {
        usable = QJsonDocument::fromJson(text.toUtf8()).isArray();
    } else {
        QList<LayerEntry> layers;
        usable = parseLayerDocument(text, layers);
    }
    if (!usable) {
        qWarning().noquote() << "Layer file could not be read:" << path;
        QMessageBox box(QMessageBox::Warning, translated("id_warning"), translated("id_import_failure"),
                        QMessageBox::Ok, this);
        box.exec();
        return false;
    }
    if (!confirmClearLayers())
        return false;
    loadGraphics(text);
    return true;
}

void VideoWidget::initResultTable()
{
    QTableWidget *table = m_tableWidget;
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
    m_columnKeys.clear();
    for (int column = 2; column < titles.size(); ++column)
        m_columnKeys.insert(QString::fromLatin1(kResultColumns[column].key), column);
    m_sheetProperties = SettingIni::instance()->getMeasurementSheetProperties();
    applyColumnVisibility();
    table->verticalHeader()->setDefaultSectionSize(28);
    // Row 0: the background layer, current until another layer is chosen.
    m_tableWidget->setLayerNameSpan(titles.size());
    m_tableWidget->insertLayerRow(translated("id_background"), true, 0, ExpandableTableWidget::BackgroundRow);
    m_tableWidget->setLayerStatistics(StatisticsInfo::toSelection(SettingIni::instance()->getStatisticsProperties()));
    connectResultTable();
}
