// ZoomWidget: the "+" and "-" buttons for the zoom of the camera shown in the
// video view. A short click asks for one zoom step; a press held for 300 ms
// starts continuous zooming, which stops at the release.
#pragma once

#include "foundation/ZoomState.h"

#include <QTimer>
#include <QWidget>

class QPushButton;

class ZoomWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ZoomWidget(QWidget *parent = nullptr);

Q_SIGNALS:
    // Continuous zoom in the direction state; ZoomStop ends it.
    void increaseOrDecreaseZoomRelative(ZoomState state);
    // One zoom step in the direction state.
    void increaseOrDecreaseZoomSingleStep(ZoomState state);

private Q_SLOTS:
    void on_ZoomAdd_Btn_pressed();
    void on_ZoomSub_Btn_pressed();
    void on_ZoomAdd_Btn_released();
    void on_ZoomSub_Btn_released();
    void onHoldTimeout();

private:
    void setupUi();
    void startPress(ZoomState state);
    void finishPress();

    QPushButton *m_zoomAddBtn = nullptr;
    QPushButton *m_zoomSubBtn = nullptr;
    QTimer m_holdTimer;
    ZoomState m_zoomState = ZoomStop;
    bool m_holding = false;
};
