// ProduceTestDialog: the factory window for testing and calibrating the
// motorised zoom and focus optics of a few camera models, reached only
// through the factory access code of the advanced-settings lock. It talks
// to no device: its buttons emit signals, three of which the camera
// settings panel connects to the open camera.
#pragma once

#include <QDialog>
#include <QPoint>
#include <QString>

#include <array>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SliderIgnoreScroll;

class ProduceTestDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ProduceTestDialog(QWidget *parent = nullptr);

    void setCurveTestLayout();
    void setDeviceNameLayout();
    void retranslateTexts();

    // The file the automatic zoom test creates while it runs and removes
    // when it stops (for the factory tool that watches it).
    static void setAutoZoomFlagPath(const QString &path);
    static QString autoZoomFlagPath();

    double presetValue(int index) const { return m_presets.at(index); }

Q_SIGNALS:
    void signalZoomAdd();
    void signalZoomSub();
    void signalBacklash();
    void signalZoomValue(int value);
    void signalSetOptcRioValue(int index, int value);
    void signalZoomRange(int range);
    void signalSetZoom();
    void signalCalibrationCurve();
    void signalAutoZoom(bool start);
    void signalAgingTest(bool start);
    void signalCheck();
    void signalChangeDutyRatio(int index);
    void signalSetFblValue();
    void signalSetImgEffetc(bool enable);
    void signalValidationCurve();
    void signalNewDeviceName(QString name);

private Q_SLOTS:
    void on_ZoomAdd_btn_clicked();
    void on_Backlash_btn_clicked();
    void on_ZoomSub_btn_clicked();
    void on_Close_btn_clicked();
    void on_Zoom_1351_Btn_clicked();
    void on_Zoom_1505_Btn_clicked();
    void on_Zoom_1905_Btn_clicked();
    void on_Zoom_943_Btn_clicked();
    void on_Ezoom_Scroll_valueChanged(int value);
    void on_Lenth1780_btn01_clicked(bool checked);
    void on_Lenth1390_btn02_clicked(bool checked);
    void on_Lenth1070_btn03_clicked(bool checked);
    void on_Lenth870_btn04_clicked(bool checked);
    void on_Lenth700_btn05_clicked(bool checked);
    void on_Lenth580_btn06_clicked(bool checked);
    void on_Lenth520_btn07_clicked(bool checked);
    void on_Lenth410_btn08_clicked(bool checked);
    void on_Lenth310_btn09_clicked(bool checked);
    void on_Lenth267_btn10_clicked(bool checked);
    void on_Zoom1_Btn_clicked();
    void on_Zoom2_Btn_clicked();
    void on_Zoom3_Btn_clicked();
    void on_Zoom4_Btn_clicked();
    void on_Zoom5_Btn_clicked();
    void on_Zoom6_Btn_clicked();
    void on_Zoom7_Btn_clicked();
    void on_Zoom8_Btn_clicked();
    void on_Zoom9_Btn_clicked();
    void on_SetZoom_btn_clicked();
    void on_CalibrationCurve_Btn_clicked();
    void on_Test_Btn_clicked(bool checked);
    void on_Check_btn_clicked();
    void on_Close_btn_2_clicked();
    void on_AutoSet_Btn_clicked(bool checked);
    void on_SetFBL_Btn_clicked();
    void on_DutyRatio_Combox_currentIndexChanged(int index);
    void on_SetImgEffect_Btn_clicked(bool checked);
    void on_validationCurve_Btn_clicked();
    void on_changeDeviceName_btn_clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void buildForm();
    void presetClicked(int index, bool checked);
    void zoomRange(int range);

    SliderIgnoreScroll *m_slider = nullptr;
    QLabel *m_sliderValue = nullptr;
    QComboBox *m_dutyRatio = nullptr;
    QLineEdit *m_compLeft = nullptr;
    QLineEdit *m_compRight = nullptr;
    QLineEdit *m_deviceName = nullptr;
    std::array<QPushButton *, 10> m_presetButtons{};
    std::array<double, 10> m_presets{};
    QPoint m_pressPos;
    QPoint m_pressMousePos;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
