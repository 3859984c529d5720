// The device page's interface towards the main window: its construction,
// the panel operations that are still placeholders and the focus, exposure
// and white-balance mode switches.
#include "camsettings/CamSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QVBoxLayout>

#include "camera/CameraSearchRunner.h"

CamSettings::CamSettings(QWidget *parent)
    : QWidget(parent)
{
    buildControls();
}

CamSettings::~CamSettings()
{
    // The search thread goes first, so that no result arrives at a panel
    // that is being taken apart.
    stopCameraSearch();
    disconnectCameraConnections();
}

void CamSettings::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    m_cameraCombo = new QComboBox(this);
    m_cameraCombo->setObjectName(QStringLiteral("camera_comboBox"));
    m_cameraOpenBtn = new QPushButton(this);
    m_cameraOpenBtn->setObjectName(QStringLiteral("cameraOpen_btn"));
    layout->addWidget(m_cameraCombo);
    layout->addWidget(m_cameraOpenBtn);

    m_cameraControls = new QWidget(this);
    m_cameraControls->setObjectName(QStringLiteral("cameraControls_widget"));
    auto *controls = new QVBoxLayout(m_cameraControls);
    auto radio = [this, controls](const char *name) {
        auto *b = new QRadioButton(m_cameraControls);
        b->setObjectName(QLatin1String(name));
        controls->addWidget(b);
        return b;
    };
    m_focusAuto = radio("focusAuto_rBtn");
    m_focusManual = radio("focusManual_rBtn");
    m_focusOnce = radio("focusOnce_rBtn");
    m_focusValueSlider = new QSlider(Qt::Horizontal, m_cameraControls);
    m_focusValueSlider->setObjectName(QStringLiteral("focusValue_horizontalSlider"));
    controls->addWidget(m_focusValueSlider);
    // The three groups are exclusive each within itself.
    auto *expBox = new QWidget(m_cameraControls);
    auto *expLayout = new QVBoxLayout(expBox);
    m_expAuto = new QRadioButton(expBox);
    m_expAuto->setObjectName(QStringLiteral("expAuto_rBtn"));
    m_expManual = new QRadioButton(expBox);
    m_expManual->setObjectName(QStringLiteral("expManual_rBtn"));
    expLayout->addWidget(m_expAuto);
    expLayout->addWidget(m_expManual);
    controls->addWidget(expBox);
    auto *wbBox = new QWidget(m_cameraControls);
    auto *wbLayout = new QVBoxLayout(wbBox);
    m_wbAuto = new QRadioButton(wbBox);
    m_wbAuto->setObjectName(QStringLiteral("wBAuto_rBtn"));
    m_wbManual = new QRadioButton(wbBox);
    m_wbManual->setObjectName(QStringLiteral("wBManual_rBtn"));
    wbLayout->addWidget(m_wbAuto);
    wbLayout->addWidget(m_wbManual);
    controls->addWidget(wbBox);
    m_highPerformance = new QCheckBox(m_cameraControls);
    m_highPerformance->setObjectName(QStringLiteral("highPerformance_checkBox"));
    m_highPerformance->setProperty("Enable", false);
    controls->addWidget(m_highPerformance);
    layout->addWidget(m_cameraControls);
    layout->addStretch();

    connect(m_cameraOpenBtn, &QPushButton::clicked, this, &CamSettings::on_cameraOpen_btn_clicked);
    connect(m_cameraCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CamSettings::on_camera_comboBox_currentIndexChanged);
    connect(m_focusAuto, &QRadioButton::toggled, this, [this](bool on) { onFocusModeToggled(FocusModeAuto, on); });
    connect(m_focusManual, &QRadioButton::toggled, this,
            [this](bool on) { onFocusModeToggled(FocusModeManual, on); });
    connect(m_focusOnce, &QRadioButton::toggled, this, [this](bool on) { onFocusModeToggled(FocusModeOnce, on); });
    connect(m_focusValueSlider, &QSlider::valueChanged, this, &CamSettings::setFocusValue);
    connect(m_expAuto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT setExposureMode(ExposureModeAuto, m_sendValue);
    });
    connect(m_expManual, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT setExposureMode(ExposureModeManual, m_sendValue);
    });
    connect(m_wbAuto, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT setWbMode(WbModeAuto, m_sendValue);
    });
    connect(m_wbManual, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            Q_EMIT setWbMode(WbModeManual, m_sendValue);
    });
}

void CamSettings::hideCameraControls()
{
    m_controlsHidden = true;
    m_cameraControls->hide();
    m_cameraControls->setEnabled(false);
}

void CamSettings::refreshControlVisibility(const CameraInfo &) {}

void CamSettings::retranslateTexts() {}

void CamSettings::onResolutionChange(CameraResolution) {}

void CamSettings::onIncreaseOrDecreaseFoucs(bool) {}
void CamSettings::onIncreaseOrDecreaseZoomRelative(ZoomState) {}
void CamSettings::onIncreaseOrDecreaseZoom(bool) {}
void CamSettings::onTriggerFocusOnceForFusion() {}
void CamSettings::onSetDye(bool, int, int, int, int) {}
void CamSettings::slotaddNosepieceCalibration(double, int) {}
void CamSettings::openNosepieceSettings() {}
void CamSettings::selectNosepieceSlot(int) {}

void CamSettings::onFocusModeToggled(FocusMode mode, bool checked)
{
    if (checked)
        Q_EMIT setFocusMode(mode, m_sendValue);
}

void CamSettings::selectFocusMode(int mode)
{
    m_sendValue = false;
    switch (mode) {
    case FocusModeAuto:
        m_focusAuto->setChecked(true);
        break;
    case FocusModeManual:
        m_focusManual->setChecked(true);
        break;
    case FocusModeOnce:
        m_focusOnce->setChecked(true);
        break;
    default:
        break;
    }
    m_sendValue = true;
}

void CamSettings::selectExposureMode(int mode)
{
    if (mode == ExposureModeAuto)
        m_expAuto->setChecked(true);
    else if (mode == ExposureModeManual)
        m_expManual->setChecked(true);
}

void CamSettings::selectWhiteBalanceMode(int mode)
{
    if (mode == WbModeAuto)
        m_wbAuto->setChecked(true);
    else if (mode == WbModeManual)
        m_wbManual->setChecked(true);
}

void CamSettings::setManualFocusValue(int value)
{
    if (m_focusManual->isChecked())
        m_focusValueSlider->setValue(value);
}

void CamSettings::switchToManualFocus()
{
    if (m_manualFocusForced)
        return;
    m_manualFocusForced = true;
    m_manualFocusWasSelected = m_focusManual->isChecked();
    m_focusManual->setChecked(true);
}

void CamSettings::restoreFocusMode()
{
    if (!m_manualFocusForced)
        return;
    m_manualFocusForced = false;
    if (!m_manualFocusWasSelected)
        m_focusAuto->setChecked(true);
}
