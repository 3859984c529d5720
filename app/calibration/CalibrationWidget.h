// CalibrationWidget: the modal dialog that turns a finished line or circle
// calibration shape into a calibration record. The user names it, picks the
// magnification and types the real length (or diameter) and its unit; the
// dialog shows the length per pixel and refuses incomplete, impossible or
// duplicate input. Storing the record is the caller's business.
#pragma once

#include <QDialog>
#include <QList>

#include "foundation/CalibrateData.h"

struct CameraInfo;
class QComboBox;
class QLabel;
class QLineEdit;

class CalibrationWidget : public QDialog
{
    Q_OBJECT

public:
    CalibrationWidget(double pixelLength, const QList<CalibrateData> &calibrations, QWidget *parent = nullptr);

    void setMagnification(const QString &text) { m_magnificationText = text; }
    void applyZoomMagnification(const CameraInfo &info);
    void setResolution(const QString &text) { m_resolution = text; }
    void setDrawType(int drawType);
    void setMagnificationText(const QString &text, bool enabled);
    void setNameText(const QString &text, bool enabled);
    CalibrateData calibrateData() const;

private Q_SLOTS:
    void on_lineEdit_2_textChanged(const QString &text);
    void on_comboBox_currentIndexChanged(const QString &text);
    void on_pushButton_clicked();

private:
    void buildForm();
    void refreshRuler();
    QString magnificationWithX() const;
    void showError(const char *textId);

    double m_pixelLength;
    QList<CalibrateData> m_calibrations;
    QString m_resolution;
    QString m_magnificationText;

    QLineEdit *m_name = nullptr;
    QComboBox *m_magnification = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QLineEdit *m_length = nullptr;
    QComboBox *m_unit = nullptr;
    QLabel *m_pixels = nullptr;
    QLabel *m_ruler = nullptr;
    QLabel *m_error = nullptr;
};
