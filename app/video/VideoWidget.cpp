// VideoWidget: construction and destruction, snapshots and the bottom
// widget slot.
#include "video/VideoWidget.h"

#include <QThread>
#include <QVBoxLayout>

#include "foundation/TranslationManager.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/MainScene.h"
#include "video/OpenGLVideoWidget.h"

#include <QUndoStack>

// Builds the widget in dependency order: the layout first, then in video mode the OpenGL view and
// the recorder thread connected to it, then the scene, undo stack and result table that both modes
// have. The view, scene, stack and table are children and go with the widget, while the recorder
// and its thread are released explicitly in the destructor. Snapshots are taken from the stored
// pixmap.
VideoWidget::VideoWidget(QWidget *parent, bool videoMode)
    : QWidget(parent)
    , m_videoMode(videoMode)
{
    // A frame queued to the recorder's thread is copied by Qt's meta-object system, which needs
    // the type registered.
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
    initScene();
    // Connects slots such as on_undo_btn_clicked to children by object name, so it must follow the
    // code that creates them.
    QMetaObject::connectSlotsByName(this);
}

// The tab's scene, undo stack and result table.
void VideoWidget::initScene()
{
    m_scene = new MainScene(this);
    m_scene->setVideoMode(m_videoMode);
    m_undoStack = new QUndoStack(this);
    m_tableWidget = new ExpandableTableWidget(this);
    m_tableWidget->setObjectName(QStringLiteral("TableWidget_tWid"));
    m_tableWidget->setColumnCount(16);
    m_tableWidget->setLayerNameSpan(16);
    // The table starts with this single row; onItemInserted takes a row count of 1 to mean that no
    // layer exists yet.
    m_tableWidget->insertLayerRow(TranslationManager::instance()->translate(QStringLiteral("id_background")), true,
                                  0, ExpandableTableWidget::BackgroundRow);
    m_verLayout->addWidget(m_tableWidget);
    initMeasureParts();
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
