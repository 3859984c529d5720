// MeasureSetDialog: the measurement settings dialog (per-tool display
// settings of the drawing group). For now the interface the measurement
// page uses: confirming announces signalDrawChange, after which the page
// re-reads the drawing group; the per-tool pages come with the measurement
// preferences.
#pragma once

#include <QDialog>

class QPushButton;

class MeasureSetDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MeasureSetDialog(QWidget *parent = nullptr);

    void retranslateTexts();

Q_SIGNALS:
    // The settings were applied to the drawing group.
    void signalDrawChange();

private:
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};
