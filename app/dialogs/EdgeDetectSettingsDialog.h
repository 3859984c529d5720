// EdgeDetectSettingsDialog: how shapes snap to image edges: the mode and
// its search range, and for the line mode the intersection method, the
// minimum interval and the colour-difference grade. No apply step: every
// control change is stored at once in the "edge_detect" group, whose change
// signal carries it to the scene and edge detector of every open view.
#pragma once

#include <QDialog>

#include "scene/EdgeDetectInfo.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class SliderIgnoreScroll;
class SpinBoxIgnoreScroll;

class EdgeDetectSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // The mode a store without one gets: the box's first entry (the store's
    // own default has no entry).
    static int firstMode();

    explicit EdgeDetectSettingsDialog(QWidget *parent = nullptr);
    ~EdgeDetectSettingsDialog() override;

    QComboBox *modeBox() const { return m_mode; }
    void retranslateTexts();

Q_SIGNALS:
    // The mode box changed; the mode is already stored.
    void edgeDetectModeChanged(EdgeDetectMode mode);

public Q_SLOTS:
    void on_edgeDetectMode_comboBox_currentIndexChanged(int index);
    void on_edgeDetectRange_horizontalSlider_valueChanged(int value);
    void on_lineMinInterval_horizontalSlider_valueChanged(int value);
    void on_lineSpotLine_rBtn_toggled(bool checked);
    void on_lineSpotEdge_rBtn_toggled(bool checked);
    void on_lineColorDiffGrade_horizontalSlider_valueChanged(int value);
    void on_reset_btn_clicked();

private:
    void setupForm();

    QComboBox *m_mode = nullptr;
    QLabel *m_modeLabel = nullptr;
    QLabel *m_rangeLabel = nullptr;
    QLabel *m_methodLabel = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QLabel *m_gradeLabel = nullptr;
    QRadioButton *m_spotLine = nullptr;
    QRadioButton *m_spotEdge = nullptr;
    SliderIgnoreScroll *m_range = nullptr;
    SpinBoxIgnoreScroll *m_rangeSpin = nullptr;
    SliderIgnoreScroll *m_interval = nullptr;
    SpinBoxIgnoreScroll *m_intervalSpin = nullptr;
    SliderIgnoreScroll *m_grade = nullptr;
    SpinBoxIgnoreScroll *m_gradeSpin = nullptr;
    QPushButton *m_reset = nullptr;
};
