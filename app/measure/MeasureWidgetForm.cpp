// The measurement page's form, built when the page is first shown or first
// needed: until then the page keeps what the form would show (calibration
// entries and selection, unit, scale-bar flags, objective buttons, the
// chosen tool) and the form starts from it. Widgets that do not exist cost
// nothing when the window is first shown and polished.
#include "measure/MeasureWidget.h"

#include "calibration/ComboBox.h"
#include "calibration/UnitConverter.h"
#include "constants/MeasureWidgetTools.h"
#include "dialogs/EdgeDetectSettingsDialog.h"
#include "foundation/SettingIni.h"
#include "measure/MeasureWidgetUi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include <iterator>
#include <utility>

namespace {

constexpr int UnitCount = int(std::size(UnitTextIds));

} // namespace

void MeasureWidget::setVisible(bool visible)
{
    // Built before the show, so the form is shown and polished with the page.
    if (visible && !ui)
        buildForm();
    QWidget::setVisible(visible);
}

void MeasureWidget::ensureForm()
{
    if (!ui)
        buildForm();
}

// What the constructor read from the settings for the form.
void MeasureWidget::initFormlessState()
{
    SettingIni *settings = SettingIni::instance();
    QMap<QString, QVariant> stored;
    settings->getCommonTools(stored);
    if (stored.isEmpty()) {
        for (const CommonToolDefault &d : DefaultCommonTools)
            m_commonTools.insert(QLatin1String(d.button), QLatin1String(d.tool));
    } else {
        // Entries naming no common button are ignored.
        for (const MeasureToolButton &row : CommonToolButtons) {
            const QString name = QLatin1String(row.name);
            if (stored.contains(name))
                m_commonTools.insert(name, stored.value(name).toString());
        }
    }

    // The box is filled without announcing and left with no selection.
    m_calibrationBoxBlocked = true;
    for (const CalibrateData &record : settings->getCalibrations(false))
        addCalibration(record, false);
    m_calibrationIndex = -1;
    m_calibrationBoxBlocked = false;
    QVariant stayUnlocked;
    settings->getBaseProperty(BaseProperty::StayUnlocked, stayUnlocked);
    m_calibrationUnlocked = stayUnlocked.toBool();

    const QVariant edgeColor =
        settings->getEdgeDetectProperties().value(static_cast<int>(EdgeDetectProperty::EdgeColor));
    m_edgeColor = edgeColor.canConvert<QColor>() ? edgeColor.value<QColor>() : QColor();

    QVariant scale;
    settings->getDrawProperty(DrawProperty::MeasureScaleShow, scale);
    QVariant magnification;
    settings->getDrawProperty(DrawProperty::MeasureScaleShowMagnification, magnification);
    m_scaleShown = scale.toBool();
    m_magnificationShown = magnification.isValid() ? magnification.toBool() : true;
}

void MeasureWidget::buildForm()
{
    // The form shows the mode the dialog stores.
    edgeDialog();
    ui = std::make_unique<Ui::MeasureWidget>();
    // The form's initial size is for a page nobody sized yet; one placed by
    // its stack keeps the place's size.
    const bool sized = testAttribute(Qt::WA_Resized);
    const QSize placed = size();
    ui->setupUi(this);
    if (sized)
        resize(placed);
    initObjectiveButtons();
    initStyleProperties();
    connectToolButtons();
    updateTranslations();
    initTools();
    initScaleOptions();
    initToolPanels();
    ui->fontSet_wid->hide();
    ui->lineSet_wid->hide();
    ui->measure_tWid->setCurrentIndex(0);
    ui->applyAllInterfaces_btn->hide();
    QMetaObject::connectSlotsByName(this);
    // The size may have come before the form (resizeEvent).
    ui->measure_tWid->tabBar()->setMinimumWidth(width());

    // What arrived before the form existed.
    if (m_styleSettingsPending)
        loadStyleSettings();
    if (m_nosepieceUiPending) {
        m_nosepieceUiPending = false;
        onNosepieceUiChanged(m_nosepieceUi.count, m_nosepieceUi.data, m_nosepieceUi.currentIndex,
                             m_nosepieceUi.selectable, true);
    }
    ui->nosepiece_panel->setVisible(m_nosepiecePanelVisible);
    if (m_toolPanelPending) {
        m_toolPanelPending = false;
        showToolPanel(static_cast<DrawType>(m_pendingToolPanel));
    }
}

int MeasureWidget::calibrationCount() const
{
    return ui ? ui->calibrate_comboBox->count() : m_calibrationEntries.size();
}

int MeasureWidget::calibrationIndex() const
{
    return ui ? ui->calibrate_comboBox->currentIndex() : m_calibrationIndex;
}

QString MeasureWidget::calibrationText(int index) const
{
    if (ui)
        return ui->calibrate_comboBox->itemText(index);
    return index >= 0 && index < m_calibrationEntries.size() ? m_calibrationEntries.at(index).text : QString();
}

// As the box's addEntry: the first entry of an empty box becomes current.
void MeasureWidget::appendCalibrationEntry(const QString &text, const QVariant &value)
{
    if (ui) {
        ui->calibrate_comboBox->addEntry(text, value);
        return;
    }
    m_calibrationEntries.append({text, value});
    if (m_calibrationEntries.size() == 1 && m_calibrationIndex != 0)
        selectCalibration(0);
}

void MeasureWidget::clearCalibrationEntries()
{
    if (ui) {
        ui->calibrate_comboBox->clear();
        return;
    }
    m_calibrationEntries.clear();
    selectCalibration(-1);
}

// As the box's setCurrentIndex: an index outside the entries selects none;
// a change announces the selection unless the box is blocked.
void MeasureWidget::selectCalibration(int index)
{
    if (ui) {
        ui->calibrate_comboBox->setCurrentIndex(index);
        return;
    }
    if (index < 0 || index >= m_calibrationEntries.size())
        index = -1;
    if (index == m_calibrationIndex)
        return;
    m_calibrationIndex = index;
    if (!m_calibrationBoxBlocked)
        on_calibrate_comboBox_currentTextChanged(calibrationText(index));
}

// As the box's setCurrentText: an entry with that text becomes current,
// else the selection stays.
void MeasureWidget::selectCalibrationText(const QString &text)
{
    if (ui) {
        ui->calibrate_comboBox->setCurrentText(text);
        return;
    }
    for (int i = 0; i < m_calibrationEntries.size(); ++i) {
        if (m_calibrationEntries.at(i).text == text) {
            selectCalibration(i);
            return;
        }
    }
}

bool MeasureWidget::blockCalibrationBox(bool block)
{
    if (ui)
        return ui->calibrate_comboBox->blockSignals(block);
    return std::exchange(m_calibrationBoxBlocked, block);
}

int MeasureWidget::unitIndex() const { return ui ? ui->unit_comboBox->currentIndex() : m_unitIndex; }

QString MeasureWidget::unitName() const
{
    if (ui)
        return ui->unit_comboBox->currentData(Qt::UserRole).toString();
    return m_unitIndex >= 0 ? UnitConverter::instance()->unitName(m_unitIndex + 1) : QString();
}

// As the unit box's setCurrentIndex: a change announces the unit.
void MeasureWidget::selectUnit(int index)
{
    if (ui) {
        ui->unit_comboBox->setCurrentIndex(index);
        return;
    }
    if (index < 0 || index >= UnitCount)
        index = -1;
    if (index == m_unitIndex)
        return;
    m_unitIndex = index;
    on_unit_comboBox_currentIndexChanged(index);
}
