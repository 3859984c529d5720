// ZoomWidget: tap-or-hold logic of the camera zoom buttons.
#include "foundation/ZoomWidget.h"

#include <QCoreApplication>
#include <QPushButton>

namespace {
const int HoldDelayMs = 300; // a press held this long zooms continuously

const char *const ZoomWidgetStyleSheet = "QWidget#ZoomWidget QPushButton\n"
                                         "                    {\n"
                                         "                        border: 1px solid rgb(0, 0, 0);\n"
                                         "                    }\n"
                                         "                   ";
} // namespace

ZoomWidget::ZoomWidget(QWidget *parent)
    : QWidget(parent)
{
    qRegisterMetaType<ZoomState>("ZoomState");
    setupUi();
    m_holdTimer.setSingleShot(true);
    // A coarse timer may fire up to 5 % early, which would turn a 290 ms tap
    // into a hold.
    m_holdTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_holdTimer, &QTimer::timeout, this, &ZoomWidget::onHoldTimeout);
    setStyleSheet(QString::fromLatin1(ZoomWidgetStyleSheet));
}

void ZoomWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZoomWidget"));
    resize(198, 36);

    m_zoomAddBtn = new QPushButton(this);
    m_zoomAddBtn->setObjectName(QStringLiteral("ZoomAdd_Btn"));
    m_zoomAddBtn->setGeometry(QRect(4, 7, 75, 23));
    m_zoomAddBtn->setAutoRepeat(false);

    m_zoomSubBtn = new QPushButton(this);
    m_zoomSubBtn->setObjectName(QStringLiteral("ZoomSub_Btn"));
    m_zoomSubBtn->setGeometry(QRect(114, 7, 75, 23));
    m_zoomSubBtn->setAutoRepeat(false);

    setWindowTitle(QCoreApplication::translate("ZoomWidget", "Form"));
    m_zoomAddBtn->setText(QCoreApplication::translate("ZoomWidget", "+"));
    m_zoomSubBtn->setText(QCoreApplication::translate("ZoomWidget", "-"));

    QMetaObject::connectSlotsByName(this);
}

void ZoomWidget::on_ZoomAdd_Btn_pressed()
{
    startPress(ZoomIn);
}

void ZoomWidget::on_ZoomSub_Btn_pressed()
{
    startPress(ZoomOut);
}

void ZoomWidget::on_ZoomAdd_Btn_released()
{
    finishPress();
}

void ZoomWidget::on_ZoomSub_Btn_released()
{
    finishPress();
}

void ZoomWidget::startPress(ZoomState state)
{
    m_zoomState = state;
    m_holding = false;
    m_holdTimer.start(HoldDelayMs);
}

void ZoomWidget::onHoldTimeout()
{
    if (m_zoomState == ZoomStop)
        return;
    m_holding = true;
    emit increaseOrDecreaseZoomRelative(m_zoomState);
}

void ZoomWidget::finishPress()
{
    if (m_zoomState == ZoomStop)
        return;
    // Timer and release run on the same thread, so exactly one of the two
    // branches applies even when the release comes as the timer is due.
    if (m_holdTimer.isActive()) {
        m_holdTimer.stop();
        emit increaseOrDecreaseZoomSingleStep(m_zoomState);
    } else if (m_holding) {
        emit increaseOrDecreaseZoomRelative(ZoomStop);
    }
    m_zoomState = ZoomStop;
    m_holding = false;
}

#include "moc_ZoomWidget.cpp"
