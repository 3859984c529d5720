// The measurement page's interface towards the main window.
#include "measure/MeasureWidget.h"

#include "foundation/SettingIni.h"

MeasureWidget::MeasureWidget(QWidget *parent)
    : QWidget(parent)
{
}

void MeasureWidget::loadSettings()
{
    QVariant unit;
    SettingIni::instance()->getCalibrateProperty(CalibrateProperty::Unit, unit);
    m_tabState.unitIndex = unit.toInt();
}

void MeasureWidget::saveSettings()
{
    if (m_tabState.unitIndex >= 0)
        SettingIni::instance()->setCalibrateProperty(CalibrateProperty::Unit, m_tabState.unitIndex);
}

void MeasureWidget::updateTranslations() {}

void MeasureWidget::slotClearDrawType() {}

void MeasureWidget::onNosepieceUiChanged(int, QMap<int, qreal>, int, bool, bool) {}

void MeasureWidget::on_calibrate_comboBox_currentTextChanged(const QString &) {}
