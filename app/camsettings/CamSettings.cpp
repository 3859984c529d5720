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

#include <tuple>
#include <utility>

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
    // Exposure and white balance: each pair exclusive within itself.
    auto modePair = [this, controls](const char *autoName, const char *manualName) {
        auto *box = new QWidget(m_cameraControls);
        auto *boxLayout = new QVBoxLayout(box);
        auto *automatic = new QRadioButton(box);
        automatic->setObjectName(QLatin1String(autoName));
        auto *manual = new QRadioButton(box);
        manual->setObjectName(QLatin1String(manualName));
        boxLayout->addWidget(automatic);
        boxLayout->addWidget(manual);
        controls->addWidget(box);
        return std::make_pair(automatic, manual);
    };
    std::tie(m_expAuto, m_expManual) = modePair("expAuto_rBtn", "expManual_rBtn");
    std::tie(m_wbAuto, m_wbManual) = modePair("wBAuto_rBtn", "wBManual_rBtn");
    m_highPerformance = new QCheckBox(m_cameraControls);
    m_highPerformance->setObjectName(QStringLiteral("highPerformance_checkBox"));
    m_highPerformance->setProperty("Enable", false);
    controls->addWidget(m_highPerformance);
    layout->addWidget(m_cameraControls);
    buildPauseControls(layout, controls); // pause and one-shot focus buttons
    layout->addStretch();

    connect(m_cameraOpenBtn, &QPushButton::clicked, this, &CamSettings::on_cameraOpen_btn_clicked);
    connect(m_cameraCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CamSettings::on_camera_comboBox_currentIndexChanged);
    connect(m_focusValueSlider, &QSlider::valueChanged, this, &CamSettings::setFocusValue);
    // A checked mode button sends its mode to the camera.
    auto sendMode = [this](QRadioButton *button, auto signal, auto mode) {
        connect(button, &QRadioButton::toggled, this, [this, signal, mode](bool on) {
            if (on)
                Q_EMIT(this->*signal)(mode, m_sendValue);
        });
    };
    sendMode(m_focusAuto, &CamSettings::setFocusMode, FocusModeAuto);
    sendMode(m_focusManual, &CamSettings::setFocusMode, FocusModeManual);
    sendMode(m_focusOnce, &CamSettings::setFocusMode, FocusModeOnce);
    sendMode(m_expAuto, &CamSettings::setExposureMode, ExposureModeAuto);
    sendMode(m_expManual, &CamSettings::setExposureMode, ExposureModeManual);
    sendMode(m_wbAuto, &CamSettings::setWbMode, WbModeAuto);
    sendMode(m_wbManual, &CamSettings::setWbMode, WbModeManual);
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

#include "moc_CamSettings.cpp"
