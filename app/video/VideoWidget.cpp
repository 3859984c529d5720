// VideoWidget: construction and destruction, snapshots and the bottom
// widget slot.
#include "video/VideoWidget.h"

#include <QThread>
#include <QVBoxLayout>

#include "video/OpenGLVideoWidget.h"

VideoWidget::VideoWidget(QWidget *parent, bool videoMode)
    : QWidget(parent)
    , m_videoMode(videoMode)
{
    qRegisterMetaType<VideoFrame>("VideoFrame");
    qRegisterMetaType<RenderTextInfo>("RenderTextInfo");
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    setStyleSheet(QStringLiteral("border: none;"));

    m_verLayout = new QVBoxLayout(this);
    m_verLayout->setObjectName(QStringLiteral("videoWidget_verLayout_"));
    m_verLayout->setContentsMargins(0, 0, 0, 0);
    m_verLayout->setSpacing(0);
    if (m_videoMode) {
        // The main view of a tab: frame-buffer mode with watermark text,
        // started explicitly, hidden until then.
        m_openGLView = new OpenGLVideoWidget(this, true, true);
        m_openGLView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_verLayout->insertWidget(0, m_openGLView, 1);
        m_openGLView->hide();
        initRecorderThread();
    }
}

VideoWidget::~VideoWidget()
{
    releaseRecorderThread();
}

QPixmap VideoWidget::grabImage()
{
    if (m_displayedPixmap.isNull())
        return QPixmap();
    return m_grabDeepCopy ? m_displayedPixmap.copy() : m_displayedPixmap;
}

void VideoWidget::addBottomWidget(QWidget *widget)
{
    if (widget)
        m_verLayout->addWidget(widget);
}
