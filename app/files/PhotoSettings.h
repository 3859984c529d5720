// PhotoSettings: the photo settings dialog (naming, format, quality, live
// options). This is the dialog's interface towards the main window; its
// controls arrive with the capture settings.
#pragma once

#include <QDialog>

class PhotoSettings : public QDialog
{
    Q_OBJECT

public:
    explicit PhotoSettings(QWidget *parent = nullptr);

    void retranslateTexts();
    // Shows or hides the advanced options that only live capture uses.
    void setLiveOptionsVisible(bool visible);
    bool liveOptionsVisible() const { return m_liveOptionsVisible; }

Q_SIGNALS:
    void signalScanRegionDisplayChanged(bool display);

private:
    bool m_liveOptionsVisible = true;
};
