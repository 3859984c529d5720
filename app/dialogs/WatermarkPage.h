// WatermarkPage: the preferences page of the text marks the video views
// draw over the live image: date and time (one colour, one corner), the
// resolution, the magnification and a custom text, each with its switch,
// colour and corner. Colours live only in the buttons' "color" property.
#pragma once

#include "dialogs/PreferencesPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;

class WatermarkPage : public PreferencesPage
{
    Q_OBJECT

public:
    explicit WatermarkPage(QWidget *parent = nullptr);

    void load() override;
    bool save() override;
    void retranslateTexts() override;
    Watched watched() const override;

    // Gives a corner combo box's first four items their current texts.
    static void retranslateCornerCombo(QComboBox *combo);
    static void setButtonColor(QToolButton *button, const QColor &color);
    static QColor colorOf(const QVariant &value);

public Q_SLOTS:
    void on_watermarkColor_tBtn_clicked();
    void on_watermarkResColor_tBtn_clicked();
    void on_watermarkMagnificationColor_tBtn_clicked();
    void on_watermarkCustomTextColor_tBtn_clicked();

private:
    void pickColor(QToolButton *button);

    QGroupBox *m_dateTimeGroup = nullptr;
    QGroupBox *m_otherGroup = nullptr;
    QCheckBox *m_time = nullptr;
    QComboBox *m_timeFormat = nullptr;
    QCheckBox *m_date = nullptr;
    QComboBox *m_dateFormat = nullptr;
    QLabel *m_colorLabel = nullptr;
    QToolButton *m_color = nullptr;
    QLabel *m_locationLabel = nullptr;
    QComboBox *m_location = nullptr;
    QCheckBox *m_res = nullptr;
    QComboBox *m_resLocation = nullptr;
    QToolButton *m_resColor = nullptr;
    QCheckBox *m_magnification = nullptr;
    QComboBox *m_magnificationLocation = nullptr;
    QToolButton *m_magnificationColor = nullptr;
    QCheckBox *m_custom = nullptr;
    QLineEdit *m_customText = nullptr;
    QComboBox *m_customLocation = nullptr;
    QToolButton *m_customColor = nullptr;
};
