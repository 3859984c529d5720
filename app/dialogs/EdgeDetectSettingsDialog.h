// EdgeDetectSettingsDialog: the edge-snapping settings. For now its mode
// box, stored at once in the edge-snapping group; range, interval, line
// spot method and colour grade come with the measurement preferences.
#pragma once

#include <QDialog>

#include "scene/EdgeDetectInfo.h"

class QComboBox;

class EdgeDetectSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    explicit EdgeDetectSettingsDialog(QWidget *parent = nullptr);

    QComboBox *modeBox() const { return m_mode; }

Q_SIGNALS:
    // The mode box changed; the mode is already stored.
    void edgeDetectModeChanged(EdgeDetectMode mode);

private:
    QComboBox *m_mode = nullptr;
};
