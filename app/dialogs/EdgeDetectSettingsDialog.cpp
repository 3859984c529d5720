// The edge-snapping settings dialog's mode box.
#include "dialogs/EdgeDetectSettingsDialog.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QComboBox>
#include <QPushButton>
#include <QVBoxLayout>

EdgeDetectSettingsDialog::EdgeDetectSettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("EdgeDetectSettingsDialog"));
    const TranslationManager *tr = TranslationManager::instance();
    setWindowTitle(tr->translate(QStringLiteral("id_edge_edgeDetectSettingsDialog")));
    auto *layout = new QVBoxLayout(this);
    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("mode_comboBox"));
    const std::pair<EdgeDetectMode, const char *> modes[] = {
        {SnapShape, "id_edge_detection"}, {RegionShape, "id_roi_shape"}, {LineSpot, "id_edgeDetectSettings_line"}};
    for (const auto &mode : modes)
        m_mode->addItem(tr->translate(QLatin1String(mode.second)), int(mode.first));
    QVariant stored = SettingIni::instance()->getEdgeDetectProperties().value(static_cast<int>(EdgeDetectProperty::Mode));
    const int index = m_mode->findData(stored.toInt());
    m_mode->setCurrentIndex(index >= 0 ? index : 0);
    layout->addWidget(m_mode);
    auto *close = new QPushButton(tr->translate(QStringLiteral("id_ok")), this);
    close->setObjectName(QStringLiteral("ok_btn"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(close);
    connect(m_mode, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (index < 0)
            return;
        const auto mode = static_cast<EdgeDetectMode>(m_mode->itemData(index).toInt());
        SettingIni::instance()->setEdgeDetectProperty(EdgeDetectProperty::Mode, int(mode));
        emit edgeDetectModeChanged(mode);
    });
}

#include "moc_EdgeDetectSettingsDialog.cpp"
