// XSlider: style sheet generation and press-to-position behaviour.
#include "foundation/XSlider.h"

#include <QMouseEvent>

namespace {
const bool DefaultShowText = true;
const int DefaultSliderHeight = 18;
const char *const DefaultNormalColor = "#A0D7DA";
const char *const DefaultGrooveColor = "#22A3A9";
const char *const DefaultBorderColor = "#0E99A0";
const char *const DefaultHandleColor = "#FFFFFF";
const char *const DefaultTextColor = "#000000";
const char *const DefaultBaseColor = "#22A3A9";
} // namespace

XSlider::XSlider(QWidget *parent)
    : QSlider(parent)
{
    initForm();
    initStyle();
}

void XSlider::initForm()
{
    m_showText = DefaultShowText;
    m_sliderHeight = DefaultSliderHeight;
    m_normalColor = QColor(DefaultNormalColor);
    m_grooveColor = QColor(DefaultGrooveColor);
    m_borderColor = QColor(DefaultBorderColor);
    m_handleColor = QColor(DefaultHandleColor);
    m_textColor = QColor(DefaultTextColor);
    m_baseColor = QColor(DefaultBaseColor);
    setOrientation(Qt::Horizontal);
}

QString XSlider::buildStyleSheet() const
{
    const int h = m_sliderHeight;
    const int s = h / 5 + (3 * h) / 2;
    const QString normal = m_normalColor.name();
    const QString groove = m_grooveColor.name();
    const QString border = m_borderColor.name();
    const QString handle = m_handleColor.name();
    const QString text = m_textColor.name();
    const QString height = QString::number(h);
    const QString radius = QString::number(h / 2);
    const QString handleMargin = QString::number((s / 2) / 2);
    const QString handleRadius = QString::number(s / 2);

    QString sheet;
    sheet += QStringLiteral("QSlider::horizontal{min-height:%1px;color:%2;}").arg(2 * h).arg(text);
    sheet += QStringLiteral("QSlider::groove:horizontal{background:%1;height:%2px;border-radius:%3px;}")
                 .arg(normal, height, radius);
    sheet += QStringLiteral("QSlider::add-page:horizontal{background:%1;height:%2px;border-radius:%3px;}")
                 .arg(normal, height, radius);
    sheet += QStringLiteral("QSlider::sub-page:horizontal{background:%1;height:%2px;border-radius:%3px;}")
                 .arg(groove, height, radius);
    sheet += QStringLiteral("QSlider::handle:horizontal{width:%3px;margin-top:-%4px;margin-bottom:-%4px;"
                            "border-radius:%5px;background:qradialgradient(spread:pad,cx:0.5,cy:0.5,"
                            "radius:0.5,fx:0.5,fy:0.5,stop:0.8 %1,stop:1.0 %2);}")
                 .arg(handle, border, QString::number(s + h / 5 - 1), handleMargin, handleRadius);
    sheet += QStringLiteral("QSlider::vertical{min-width:%1px;color:%2;}").arg(2 * h).arg(text);
    sheet += QStringLiteral("QSlider::groove:vertical{background:%1;width:%2px;border-radius:%3px;}")
                 .arg(normal, height, radius);
    // Vertically the filled part (minimum to handle) is the add-page.
    sheet += QStringLiteral("QSlider::add-page:vertical{background:%1;width:%2px;border-radius:%3px;}")
                 .arg(groove, height, radius);
    sheet += QStringLiteral("QSlider::sub-page:vertical{background:%1;width:%2px;border-radius:%3px;}")
                 .arg(normal, height, radius);
    sheet += QStringLiteral("QSlider::handle:vertical{height:%3px;margin-left:-%4px;margin-right:-%4px;"
                            "border-radius:%5px;background:qradialgradient(spread:pad,cx:0.5,cy:0.5,"
                            "radius:0.5,fx:0.5,fy:0.5,stop:0.8 %1,stop:1.0 %2);}")
                 .arg(handle, border, QString::number(s + h / 5), handleMargin, handleRadius);
    return sheet;
}

void XSlider::initStyle()
{
    setStyleSheet(buildStyleSheet());
}

void XSlider::setShowText(bool showText)
{
    if (m_showText == showText)
        return;
    m_showText = showText;
    update();
}

void XSlider::setSliderHeight(int sliderHeight)
{
    if (m_sliderHeight == sliderHeight)
        return;
    m_sliderHeight = sliderHeight;
    initStyle();
}

void XSlider::setNormalColor(const QColor &color)
{
    if (m_normalColor == color)
        return;
    m_normalColor = color;
    initStyle();
}

void XSlider::setGrooveColor(const QColor &color)
{
    if (m_grooveColor == color)
        return;
    m_grooveColor = color;
    initStyle();
}

void XSlider::setBorderColor(const QColor &color)
{
    if (m_borderColor == color)
        return;
    m_borderColor = color;
    initStyle();
}

void XSlider::setHandleColor(const QColor &color)
{
    if (m_handleColor == color)
        return;
    m_handleColor = color;
    initStyle();
}

void XSlider::setTextColor(const QColor &color)
{
    if (m_textColor == color)
        return;
    m_textColor = color;
    initStyle();
}

void XSlider::setBaseColor(const QColor &color)
{
    if (m_baseColor == color)
        return;
    m_baseColor = color;
    m_grooveColor = color;
    m_borderColor = color;
    m_normalColor = color.lighter(200);
    initStyle();
}

void XSlider::mousePressEvent(QMouseEvent *event)
{
    // The right button is left to context menus of the surrounding widget.
    if (event->button() == Qt::RightButton)
        return;

    const double span = double(maximum()) - double(minimum());
    double offset = 0.0;
    if (orientation() == Qt::Horizontal)
        offset = span * (double(event->pos().x()) / double(width()));
    else
        offset = span * (1.0 - double(event->pos().y()) / double(height()));
    setValue(int(minimum() + offset + 0.5));
    emit clicked();

    QSlider::mousePressEvent(event);
}

void XSlider::paintEvent(QPaintEvent *event)
{
    // The value is not drawn into the handle: the position slider of the
    // player must stay clean, whatever showText says.
    QSlider::paintEvent(event);
}

#include "moc_XSlider.cpp"
