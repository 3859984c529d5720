// CalibrationPropertySetDialog: the modal dialog that sets up the scale bar:
// which stored calibration it belongs to, its length in that calibration's
// unit and its look. It works in three modes chosen by the loading call:
// ordinary calibrations (loadCalibrations), one objective calibration
// (loadObjectiveCalibration) and style only (then setStyleOnly). OK writes
// the style into the drawing settings and into the selected stored
// calibration.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QVariant>

#include "foundation/CalibrateData.h"
#include "foundation/DrawProperty.h"
#include "calibration/NosepieceInfo.h"

class QComboBox;
class QFontComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

class CalibrationPropertySetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CalibrationPropertySetDialog(QWidget *parent = nullptr);

    void loadCalibrations(const NosepieceInfo &nosepiece);
    void loadObjectiveCalibration(const QString &magnification, double real);
    void setStyleOnly();
    void setCalibrateData(const CalibrateData &data);
    CalibrateData calibrateData() const { return m_current; }
    int currentIndex() const { return m_currentIndex; }
    QList<CalibrateData> calibrations() const { return m_calibrations; }

    // The index of a record in a list: first by its values (style partly
    // ignored), then by its display text; -1 when neither matches.
    static int findCalibrationIndex(const QList<CalibrateData> &list, const CalibrateData &data);
    // Whether two scale texts name the same length ("3mm" and "3.0mm").
    static bool sameScaleLength(const QString &a, const QString &b);

Q_SIGNALS:
    void signalCalibrationDel(int index);
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);

public Q_SLOTS:
    void onRecvRemovedItem(const QString &text);
    void on_ok_btn_clicked();
    void on_cancel_btn_clicked() { reject(); }
    void on_lineColor_tBtn_clicked();
    void on_calibrationDel_btn_clicked() { emit signalCalibrationDel(m_currentIndex); }
    void on_calibration_combox_currentIndexChanged(int index);
    void on_calibrationManage_btn_clicked();

private:
    void buildForm();
    void fillStyleBoxes();
    void refillCalibrationBox();
    void showColor();
    void resetToDefaultCalibration();
    void loadDefaultStyle();

    QComboBox *m_calibrationBox = nullptr;
    QLabel *m_calibrationLabel = nullptr;
    QPushButton *m_delete = nullptr;
    QPushButton *m_manage = nullptr;
    QToolButton *m_colorButton = nullptr;
    QComboBox *m_lineSize = nullptr;
    QComboBox *m_fontSize = nullptr;
    QFontComboBox *m_font = nullptr;
    QComboBox *m_decimals = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QLineEdit *m_length = nullptr;
    QLabel *m_unit = nullptr;

    CalibrateData m_current;
    QList<CalibrateData> m_calibrations;
    int m_currentIndex = -1;
    QColor m_color;
    bool m_styleOnly = false;
    NosepieceInfo m_nosepiece;
};
