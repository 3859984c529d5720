// XSlider: a slider drawn entirely by a style sheet built from a groove height
// and a handful of colours, which jumps straight to the pressed position. The
// video player uses it as its position slider.
#pragma once

#include <QColor>
#include <QSlider>

class XSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(bool showText READ showText WRITE setShowText)
    Q_PROPERTY(int sliderHeight READ sliderHeight WRITE setSliderHeight)
    Q_PROPERTY(QColor normalColor READ normalColor WRITE setNormalColor)
    Q_PROPERTY(QColor grooveColor READ grooveColor WRITE setGrooveColor)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(QColor handleColor READ handleColor WRITE setHandleColor)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor)
    Q_PROPERTY(QColor baseColor READ baseColor WRITE setBaseColor)

public:
    explicit XSlider(QWidget *parent = nullptr);

    bool showText() const { return m_showText; }
    int sliderHeight() const { return m_sliderHeight; }
    QColor normalColor() const { return m_normalColor; }
    QColor grooveColor() const { return m_grooveColor; }
    QColor borderColor() const { return m_borderColor; }
    QColor handleColor() const { return m_handleColor; }
    QColor textColor() const { return m_textColor; }
    QColor baseColor() const { return m_baseColor; }

public Q_SLOTS:
    void initForm();
    void initStyle();

    void setShowText(bool showText);
    void setSliderHeight(int sliderHeight);
    void setNormalColor(const QColor &color);
    void setGrooveColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setHandleColor(const QColor &color);
    void setTextColor(const QColor &color);
    // Sets the base, groove and border colours to c and the normal colour to
    // a lighter c; handle and text colours stay.
    void setBaseColor(const QColor &color);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString buildStyleSheet() const;

    bool m_showText = true;
    int m_sliderHeight = 18;
    QColor m_normalColor;
    QColor m_grooveColor;
    QColor m_borderColor;
    QColor m_handleColor;
    QColor m_textColor;
    QColor m_baseColor;
};
