// LabelWidget: the annotation page of the main window (object name
// "labelPage_widget"): the watermark button, the marking and text tools
// and the cross and grid lines. It draws nothing itself: clicks become draw
// modes and drawing-setting changes, stored and signalled to the main
// window, which relays them to the views.
#pragma once

#include <QMap>
#include <QVariant>
#include <QWidget>

#include "foundation/DrawProperty.h"
#include "constants/DrawType.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;

class LabelWidget : public QWidget
{
    Q_OBJECT

public:
    explicit LabelWidget(QWidget *parent = nullptr);

    void updateTranslations();
    int gridRows() const { return m_gridRows; }
    int gridColumns() const { return m_gridColumns; }

Q_SIGNALS:
    void signalSetDrawMode(DrawType mode);
    void signalEnableGridlines(DrawType kind, int rows, int columns, bool shown);
    void signalDrawChange(QMap<DrawProperty, QVariant> drawMap);
    void signalAuxiliaryLineReset(DrawType kind);
    void showWatermarkSettings();

public Q_SLOTS:
    void slotClearDrawType();

private Q_SLOTS:
    void on_drawMarkRect_btn_clicked();
    void on_drawMarkCircle_btn_clicked();
    void on_drawMarkArrow_btn_clicked();
    void on_drawMarkAnyLine_btn_clicked();
    void on_markSet_btn_clicked();
    void on_drawText_Btn_clicked();
    void on_textSet_btn_clicked();
    void on_showCross_checkBox_clicked();
    void on_hideCross_checkBox_clicked();
    void on_crossReset_btn_clicked();
    void on_crossLineSet_btn_clicked();
    void on_showGridlines_checkBox_clicked();
    void on_hideGridlines_checkBox_clicked();
    void on_gridReset_btn_clicked();
    void on_gridlinesSet_btn_clicked();
    void on_watermarkSettings_btn_clicked();

private:
    void setupForm();
    // All drawing settings, keyed by their DrawProperty.
    static QMap<DrawProperty, QVariant> drawSettings();
    static QMap<DrawProperty, QVariant> toDrawMap(const QMap<int, QVariant> &values);

    int m_gridRows = 1;
    int m_gridColumns = 1;
    int m_hSpacing = 1;
    int m_vSpacing = 1;

    QLabel *m_watermarkLabel = nullptr;
    QLabel *m_markingLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QLabel *m_auxiliaryLabel = nullptr;
    QPushButton *m_markRect = nullptr;
    QPushButton *m_markCircle = nullptr;
    QPushButton *m_markArrow = nullptr;
    QPushButton *m_markAnyLine = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_text = nullptr;
    QPushButton *m_crossIcon = nullptr;
    QPushButton *m_gridIcon = nullptr;
    QCheckBox *m_showCross = nullptr;
    QCheckBox *m_hideCross = nullptr;
    QCheckBox *m_showGrid = nullptr;
    QCheckBox *m_hideGrid = nullptr;
    QButtonGroup *m_toolGroup = nullptr;
};
