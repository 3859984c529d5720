// PhotoSettings: the photo settings dialog. Every control writes its setting
// to the settings store the moment it changes (groups "snap", "draw" and
// "watermask"); there is no OK or Cancel, closing only hides the dialog.
// The main window makes it once and runs it again on every request.
#pragma once

#include <QDialog>
#include <QTime>

#include <memory>

class PhotoSettings : public QDialog
{
    Q_OBJECT

public:
    explicit PhotoSettings(QWidget *parent = nullptr);
    ~PhotoSettings() override;

    // The generated English texts, then the translated ones.
    void retranslateTexts();
    // Shows or hides the advanced options (timing, merging, smart scan,
    // sub-folder, quality, DPI) and shrinks the dialog to the rest.
    void setLiveOptionsVisible(bool visible);
    bool liveOptionsVisible() const { return m_liveOptionsVisible; }
    // Reloads the digit count and the starting number, which captures
    // advance while the dialog is hidden.
    void refreshAutoIndex();

Q_SIGNALS:
    void signalScanRegionDisplayChanged(bool display);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void on_openSavePath_btn_clicked();
    void on_mergeImageY_rbtn_toggled(bool checked);
    void on_saveGraphicsY_rBtn_toggled(bool checked);
    void on_saveGraphicsN_tBtn_toggled(bool checked);
    void on_timeNaming_checkBox_stateChanged(int state);
    void on_autoIndex_checkBox_stateChanged(int state);
    void on_scanCodeNaming_checkBox_stateChanged(int state);
    void on_format_comboBox_currentIndexChanged(int index);
    void on_timeNaming_comboBox_currentIndexChanged(const QString &text);
    void on_autoIndexDigit_comboBox_currentIndexChanged(int index);
    void on_prefix_lineEdit_textChanged(const QString &text);
    void on_enableTiming_checkBox_stateChanged(int state);
    void on_remainingTime_timeEdit_timeChanged(const QTime &time);
    void on_mergeScale_comboBox_currentIndexChanged(int index);
    void on_autoSaveImageY_rBtn_toggled(bool checked);
    void on_measureScale_cBox_toggled(bool checked);
    void on_crossLine_cBox_toggled(bool checked);
    void on_gridLine_cBox_toggled(bool checked);
    void on_smartScanNaming_checkBox_stateChanged(int state);
    void on_saveScanResult_comboBox_currentIndexChanged(int index);
    void onPrefixLineEditInputError();
    void on_saveImageQuality_comboBox_currentIndexChanged(int index);
    void on_mergePhotoName_cBox_toggled(bool checked);
    void on_mergePhotoNamePos_com_currentIndexChanged(int index);
    void on_mergerPhotoNameColor_tBtn_clicked();
    void on_showRenameDialog_checkBox_stateChanged(int state);
    void on_subFolder_comboBox_currentIndexChanged(int index);
    void on_duplicateFileNamingFormat_comboBox_currentIndexChanged(int index);
    void on_startingNumber_checkBox_stateChanged(int state);
    void on_startingNumber_spinBox_valueChanged(int arg1);
    void on_mergeWatermark_cBox_clicked(bool checked);
    void on_dpi_spinBox_valueChanged(int value);

private:
    struct Form;
    void load();
    void updateSampleName();
    void setGraphicsMode(int mode);

    std::unique_ptr<Form> form;
    bool m_liveOptionsVisible = true;
    int m_naming = 1; // the naming mode shown (a "SaveType" value)
};
