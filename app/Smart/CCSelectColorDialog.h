// CCSelectColorDialog: the "Select Color" dialog that picks the dye colour of
// a new colour-compositing source (hue slider under a rainbow bar, seven
// quick colours, the dye table) or marks the source as the background image.
#pragma once

#include <QColor>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class SliderIgnoreScroll;

class CCSelectColorDialog : public QDialog
{
    Q_OBJECT

public:
    // Hue scale: six segments of 255 steps, then one position for white.
    static constexpr int ScaleMaximum = 1531;

    explicit CCSelectColorDialog(QWidget *parent = nullptr);

    // The colour at a hue-scale position, and the position of a colour
    // (colours off the scale stand at ScaleMaximum).
    static QColor colorAtPosition(int position);
    static int positionOfColor(const QColor &color);

    void setColor(QColor color);
    void setBackgroundOptionVisible(bool visible);
    // Checked: the colour is white and the controls of the colour are off.
    void setBackgroundChecked(bool checked);

    QColor currentColor() const { return m_currentColor; }
    QColor selectedColor() const { return m_selectedColor; }
    bool isBackground() const { return m_isBackground; }

Q_SIGNALS:
    void sendColor(bool isBackground, QColor color);

public Q_SLOTS:
    void on_colorSelect_hSlider_valueChanged(int value);
    void on_selectedColor_comboBox_currentIndexChanged(int index);
    void on_redColor_btn_clicked();
    void on_greenColor_btn_clicked();
    void on_blueColor_btn_clicked();
    void on_yellowColor_btn_clicked();
    void on_blueAndGreenColor_btn_clicked();
    void on_purpleColor_btn_clicked();
    void on_whiteColor_btn_clicked();
    void on_background_checkBox_stateChanged(int state);
    void on_ok_btn_clicked();
    void on_cancal_btn_clicked();

private:
    struct Form
    {
        QGridLayout *gridLayout = nullptr;
        QCheckBox *background_checkBox = nullptr;
        QLabel *colorBar_label = nullptr;
        SliderIgnoreScroll *colorSelect_hSlider = nullptr;
        QLabel *label_2 = nullptr;
        QLabel *selectedColor_label = nullptr;
        QLineEdit *selectColor_lineEdit = nullptr;
        QLabel *label_3 = nullptr;
        QLabel *currentColor_label = nullptr;
        QLineEdit *currentColor_lineEdit = nullptr;
        QHBoxLayout *horizontalLayout = nullptr;
        QPushButton *colorButtons[7] = {};
        QLabel *selectedColor_label2 = nullptr;
        QComboBox *selectedColor_comboBox = nullptr;
        QPushButton *ok_btn = nullptr;
        QPushButton *cancal_btn = nullptr;
    };
    void setupForm();
    void fillDyes();
    void applyStyles();
    void setTexts();
    void showSelectedColor();
    void selectDyeOf(const QColor &color);
    void moveSliderToButton(int button);

    Form m_form;
    QColor m_currentColor;
    QColor m_selectedColor;
    bool m_isBackground = false;
};
