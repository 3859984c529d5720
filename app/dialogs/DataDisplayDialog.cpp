// DataDisplayDialog: form, loading and storing the column and statistics
// choices.
#include "dialogs/DataDisplayDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/Logger.h"
#include "foundation/TranslationManager.h"

namespace {

struct ColumnBox
{
    const char *object;
    const char *type;
    int property;
    const char *textId;
    int row;
    int column;
};

// The value columns: box, column type key, sheet property number, text id,
// cell in the columns grid.
const ColumnBox kColumnBoxes[] = {
    {"length_checkBox", "Len", 2, "id_length", 0, 0},
    {"distance_checkBox", "Dis", 3, "id_distance", 0, 1},
    {"perimeter_checkBox", "CLen", 4, "id_perimeter", 0, 2},
    {"area_checkBox", "Area", 5, "id_area", 1, 0},
    {"angle_checkBox", "Angle", 6, "id_angle", 1, 1},
    {"radian_checkBox", "Radian", 7, "id_radian", 1, 2},
    {"width_checkBox", "Wid", 8, "id_width", 2, 0},
    {"height_checkBox", "Hei", 9, "id_height", 2, 1},
    {"radius_checkBox", "R", 10, "id_radius", 2, 2},
    {"diameter_checkBox", "D", 11, "id_diameter", 3, 0},
    {"position_checkBox", "Position", 12, "id_position", 3, 1},
    {"count_checkBox", "SerialNumber", 13, "id_count", 3, 2},
    {"eccentricity_checkBox", "Eccentricity", 14, "id_eccentricity", 4, 0},
    {"center_checkBox", "Center", 15, "id_center_point", 4, 1},
};

struct StatisticsBox
{
    const char *object;
    int kind;
    const char *textId;
    int row;
    int column;
};

const StatisticsBox kStatisticsBoxes[] = {
    {"statisticsTotal_checkBox", 0, "id_total", 1, 0},
    {"statisticsMean_checkBox", 1, "id_mean", 1, 2},
    {"statisticsMinimun_checkBox", 2, "id_minimum", 2, 2},
    {"statisticsMaximun_checkBox", 3, "id_maximum", 2, 0},
    {"statisticsStandardDeviation_checkBox", 4, "id_standard_deviation", 1, 3},
    {"statisticsSampleStandardDeviation_checkBox", 5, "id_sample_standard_deviation", 2, 3},
};

} // namespace

DataDisplayDialog::DataDisplayDialog(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    for (const ColumnBox &box : kColumnBoxes)
        m_sheetTypeKeys.insert(QString::fromLatin1(box.type), box.property);
    QMap<int, bool> none;
    for (int kind = 0; kind < 6; ++kind)
        none.insert(kind, false);
    m_layerStatistics.insert(QStringLiteral("AllItem"), none);
    m_layerStatistics.insert(QStringLiteral("AllLayer"), none);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    retranslateTexts();
    QMetaObject::connectSlotsByName(this);
}

void DataDisplayDialog::setupForm()
{
    setObjectName(QStringLiteral("DataDisplayDialog"));
    auto *layout = new QVBoxLayout(this);
    m_columnGroup = new QGroupBox(this);
    m_columnGroup->setObjectName(QStringLiteral("tableColumn_groupBox"));
    auto *columns = new QGridLayout(m_columnGroup);
    for (const ColumnBox &box : kColumnBoxes) {
        auto *check = new QCheckBox(m_columnGroup);
        check->setObjectName(QString::fromLatin1(box.object));
        check->setProperty("type", QString::fromLatin1(box.type));
        check->setProperty("textId", QString::fromLatin1(box.textId));
        check->setChecked(true);
        columns->addWidget(check, box.row, box.column);
    }
    layout->addWidget(m_columnGroup);

    m_statisticsGroup = new QGroupBox(this);
    m_statisticsGroup->setObjectName(QStringLiteral("statistics_groupBox"));
    auto *statistics = new QGridLayout(m_statisticsGroup);
    auto *layerLabel = new QLabel(m_statisticsGroup);
    layerLabel->setObjectName(QStringLiteral("layer_label"));
    statistics->addWidget(layerLabel, 0, 0);
    m_layerBox = new QComboBox(m_statisticsGroup);
    m_layerBox->setObjectName(QStringLiteral("layer_comBobox"));
    m_layerBox->addItem(QString());
    statistics->addWidget(m_layerBox, 0, 1, 1, 3);
    for (const StatisticsBox &box : kStatisticsBoxes) {
        auto *check = new QCheckBox(m_statisticsGroup);
        check->setObjectName(QString::fromLatin1(box.object));
        check->setProperty("type", box.kind);
        check->setProperty("textId", QString::fromLatin1(box.textId));
        statistics->addWidget(check, box.row, box.column);
    }
    layout->addWidget(m_statisticsGroup);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(this);
    ok->setObjectName(QStringLiteral("OK_btn"));
    auto *cancel = new QPushButton(this);
    cancel->setObjectName(QStringLiteral("Cancel_btn"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

void DataDisplayDialog::retranslateTexts()
{
    setWindowTitle(translated("id_data_display_classification"));
    m_columnGroup->setTitle(translated("id_define_measurement_columns"));
    // The language files have no text for this title: it stays in English.
    m_statisticsGroup->setTitle(QStringLiteral("Statistics(Add the following rows to the measurement sheet)"));
    for (QCheckBox *box : findChildren<QCheckBox *>())
        box->setText(TranslationManager::instance()->translate(box->property("textId").toString()));
    findChild<QLabel *>(QStringLiteral("layer_label"))->setText(translated("id_layer"));
    findChild<QPushButton *>(QStringLiteral("OK_btn"))->setText(translated("id_ok"));
    findChild<QPushButton *>(QStringLiteral("Cancel_btn"))->setText(translated("id_cancel"));
    m_layerBox->setItemText(0, translated("id_all"));
}

QList<QCheckBox *> DataDisplayDialog::boxesIn(QGroupBox *group) const
{
    return group->findChildren<QCheckBox *>();
}

void DataDisplayDialog::setSheetProperties(const QMap<int, QVariant> &map)
{
    m_sheetProperties = map;
    if (map.isEmpty())
        return;
    for (QCheckBox *box : boxesIn(m_columnGroup)) {
        const int number = m_sheetTypeKeys.value(box->property("type").toString(), -1);
        box->setChecked(map.value(number, false).toBool());
    }
}

void DataDisplayDialog::setLayerChoices(const QStringList &layerNames)
{
    m_layerBox->blockSignals(true);
    m_layerBox->clear();
    m_layerBox->addItem(translated("id_allItem"));
    m_layerBox->addItem(translated("id_allLayer"));
    m_layerBox->addItems(layerNames);
    m_layerBox->setCurrentIndex(0);
    m_layerBox->blockSignals(false);
    const int found = m_currentLayer.isEmpty() ? -1 : m_layerBox->findText(m_currentLayer, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        m_layerBox->blockSignals(true);
        m_layerBox->setCurrentIndex(found);
        m_layerBox->blockSignals(false);
        on_layer_comBobox_currentIndexChanged(found);
    } else {
        on_layer_comBobox_currentIndexChanged(m_allItemIndex);
    }
}

void DataDisplayDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_layerChoiceEnabled)
        return;
    const QString allItem = translated("id_allItem");
    m_layerBox->blockSignals(true);
    if (!(m_layerBox->count() == 1 && m_layerBox->itemText(0) == allItem)) {
        m_layerBox->clear();
        m_layerBox->addItem(allItem);
    }
    m_layerBox->setCurrentIndex(m_allItemIndex);
    m_layerBox->blockSignals(false);
    on_layer_comBobox_currentIndexChanged(m_allItemIndex);
}

void DataDisplayDialog::on_layer_comBobox_currentIndexChanged(int index)
{
    QString key;
    if (index == m_allItemIndex)
        key = QStringLiteral("AllItem");
    else if (index == m_allLayerIndex)
        key = QStringLiteral("AllLayer");
    else
        key = m_layerBox->itemText(index);
    const bool apart = index != m_allItemIndex && index != m_allLayerIndex && isAllEntryKey(key);
    const QMap<int, bool> choice = apart ? m_apartLayerStatistics.value(key) : m_layerStatistics.value(key);
    for (QCheckBox *box : boxesIn(m_statisticsGroup))
        box->setChecked(choice.value(box->property("type").toInt(), false));
}

void DataDisplayDialog::on_OK_btn_clicked()
{
    m_sheetProperties.clear();
    for (QCheckBox *box : boxesIn(m_columnGroup))
        m_sheetProperties.insert(m_sheetTypeKeys.value(box->property("type").toString()), box->isChecked());
    QMap<int, bool> choice;
    for (QCheckBox *box : boxesIn(m_statisticsGroup))
        choice.insert(box->property("type").toInt(), box->isChecked());
    const int index = m_layerBox->currentIndex();
    // A layer named like an all-entry keeps its choice apart; in the shared
    // map it would overwrite the all-entry's choice.
    const auto storeLayer = [this, &choice](const QString &name) {
        if (isAllEntryKey(name)) {
            m_apartLayerStatistics.insert(name, choice);
            Logger::instance()->logger()->info("Statistics choice of layer \"{}\" kept apart from the all-entry",
                                               name.toStdString());
        } else {
            m_layerStatistics.insert(name, choice);
        }
    };
    if (index == m_allLayerIndex) {
        m_layerStatistics.insert(QStringLiteral("AllLayer"), choice);
        for (int i = m_allLayerIndex + 1; i < m_layerBox->count(); ++i)
            storeLayer(m_layerBox->itemText(i));
    } else if (index == m_allItemIndex) {
        m_layerStatistics.insert(QStringLiteral("AllItem"), choice);
    } else {
        storeLayer(m_layerBox->currentText());
    }
    m_currentLayer = m_layerBox->currentText();
    accept();
}

bool DataDisplayDialog::isAllEntryKey(const QString &name)
{
    return name == QLatin1String("AllItem") || name == QLatin1String("AllLayer");
}

void DataDisplayDialog::on_Cancel_btn_clicked()
{
    reject();
}

#include "moc_DataDisplayDialog.cpp"
