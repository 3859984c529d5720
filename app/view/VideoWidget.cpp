// VideoWidget: construction and destruction, the form below the view, the
// scene and its wiring, the mechanical accessors and the widget's events.
#include "view/VideoWidget.h"

#include <QCheckBox>
#include <QFrame>
#include <QGraphicsRectItem>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpacerItem>
#include <QSplitter>
#include <QThread>
#include <QUndoStack>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "dialogs/MeasureFlowPanel.h"
#include "foundation/SettingIni.h"
#include "foundation/SvgIcon.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "foundation/ZoomWidget.h"
#include "measure/ExpandableTableWidget.h"
#include "scene/EdgeDetector.h"
#include "scene/MainScene.h"
#include "scene/flashitem.h"
#include "shapes/GraphicsItemBase.h"
#include "render/GraphicsView.h"
#include "view/DataPanelSplitter.h"
#include "view/ResultTableController.h"
#include "video/OpenGLVideoWidget.h"
#include "video/VideoMetaTypes.h"

namespace {
// Shared by all video widgets: the "unsupported image format" warning of a
// still save has been shown.
bool g_formatWarningShown = false;
} // namespace

// The order of the steps matters: setupForm makes the splitter that initScene puts the view into,
// and initScene makes the scene, the view and the result table that the later steps connect and
// fill. Slots are connected by name at the very end, when the named children exist.
VideoWidget::VideoWidget(QWidget *parent, bool videoMode)
    : QWidget(parent)
    , m_videoMode(videoMode)
    , m_edgeDetector(std::make_unique<EdgeDetector>())
{
    // Frames are registered by their own layer, the zoom state by the zoom
    // buttons made below.
    registerVideoMetaTypes();

    // The default quality stays in force when the settings hold no value.
    QVariant quality;
    if (SettingIni::instance()->getSnapProperty(SnapProperty::SaveImageQuality, quality))
        m_saveQuality = quality.toInt();

    setupForm();
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    // Set on the widget itself, so it cascades to the children, except where one has its own rule,
    // as the show/hide button does.
    setStyleSheet(QStringLiteral("border: none;"));

    initScene();
    connect(m_view, &GraphicsView::sizeChanged, this, &VideoWidget::onViewSizeChanged);
    // Still-image widgets get no recorder thread, yet the destructor calls releaseRecorderThread
    // for both kinds, so that function must cope with there being none.
    if (m_videoMode)
        initRecorderThread();

    m_scene->setVideoMode(m_videoMode);
    m_view->setScene(m_scene);
    m_scene->setView(m_view);
    connect(m_scene, &QGraphicsScene::sceneRectChanged, m_view, &GraphicsView::onSceneRectChanged);
    connectScene();
    initEdgeSnapping();

    // The full-screen tool panel is built when first needed (flowPanel()).

    m_zoomWidget = new ZoomWidget(this);
    connect(m_zoomWidget, &ZoomWidget::increaseOrDecreaseZoomRelative, this,
            &VideoWidget::increaseOrDecreaseZoomRelative);
    connect(m_zoomWidget, &ZoomWidget::increaseOrDecreaseZoomSingleStep, this,
            &VideoWidget::increaseOrDecreaseZoomSingleStep);

    m_resultTable->createMenu();
    m_resultTable->initResultTable();
    connect(m_scene, &MainScene::itemAdded, this, &VideoWidget::onItemAdded);
    connect(m_scene, &MainScene::itemMoved, this, &VideoWidget::onItemMoved);
    m_resultTable->initMeasureParts();

    // addItem passes ownership to the scene, here and for the two stitch items, so the destructor
    // does not delete them itself.
    m_flashItem = new flashitem;
    m_scene->addItem(m_flashItem);
    m_flashItem->hide();
    m_zoomWidget->hide();
    m_measurementResultWidget->hide();
    m_stitchRefItem = new QGraphicsRectItem;
    m_stitchCurItem = new QGraphicsRectItem;
    m_scene->addItem(m_stitchRefItem);
    m_scene->addItem(m_stitchCurItem);
    // Shown once a stitch gives them an outline: an item over the picture,
    // even of no size, is one the view's layer must keep shapes under.
    m_stitchRefItem->hide();
    m_stitchCurItem->hide();

    QVariant showLast;
    if (SettingIni::instance()->getDrawProperty(DrawProperty::OtherSetShowLastOnly, showLast)) {
        // Slots are not yet connected by name at this point, so setChecked reaches none of them
        // and the table is told directly.
        m_showLastCheckBox->setChecked(showLast.toBool());
        m_resultTable->restoreShowLastOnly(showLast.toBool());
    }

    // The result bar starts hidden, hence the upward arrow; showResultTable turns it downward when
    // the first rows arrive.
    m_showHideBtn->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("arrowUp.svg")));
    retranslateContextMenu();
    // Matches slots named on_<object name>_<signal> with the children present now, which makes the
    // object names given in setupForm part of the wiring. Widgets that a derived class adds later
    // are not covered and need their own connect calls.
    QMetaObject::connectSlotsByName(this);
}

// Deletes by hand, in a fixed order, what would otherwise go as children in the QWidget
// destructor, after the members of this class are gone.
VideoWidget::~VideoWidget()
{
    // A load in slices stops before the scene it builds into goes.
    if (m_shapeLoader)
        m_shapeLoader->cancel();
    // toInt() also gives 0 for a property that was never set, so isValid() is needed to keep such
    // a widget from storing its shape settings.
    if (property("OpenVideoWidgetType").toInt() == 0 && property("OpenVideoWidgetType").isValid())
        m_scene->storeShapeSettings();
    // The recorder thread is joined before the recorder goes, so no queued
    // call can be running on it.
    releaseRecorderThread();
    // The undo commands go while the scene still exists, in case they refer to its items.
    delete m_undoStack;
    m_undoStack = nullptr;
    // The view goes before the scene it shows.
    delete m_view;
    m_view = nullptr;
    delete m_scene;
    m_scene = nullptr;
}

// Builds the form from the outside in: a vertical layout holds a splitter, and the splitter holds
// the data panel with the show/hide button above the result bar. The view and the table are added
// by initScene.
void VideoWidget::setupForm()
{
    resize(957, 228);
    m_verLayout = new QVBoxLayout(this);
    m_verLayout->setObjectName(QStringLiteral("videoWidget_verLayout_"));
    m_verLayout->setContentsMargins(0, 0, 0, 0);
    m_verLayout->setSpacing(0);

    m_measurementDataWidget = new QWidget(this);
    m_measurementDataWidget->setObjectName(QStringLiteral("measurementData_widget"));
    auto *dataLayout = new QVBoxLayout(m_measurementDataWidget);
    dataLayout->setObjectName(QStringLiteral("verticalLayout"));
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->setSpacing(0);

    auto *showHideLayout = new QHBoxLayout;
    showHideLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Equal expanding spacers on both sides keep the button centred.
    showHideLayout->addItem(new QSpacerItem(40, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_showHideBtn = new QPushButton(m_measurementDataWidget);
    m_showHideBtn->setObjectName(QStringLiteral("ShowHide_Btn"));
    m_showHideBtn->setFixedSize(100, 10);
    m_showHideBtn->setIconSize(QSize(10, 10));
    m_showHideBtn->setStyleSheet(QStringLiteral("QPushButton{background-color: rgb(32,133,201); border: none;}"
                                                "QPushButton:hover{background-color: rgb(42,143,211);}"));
    showHideLayout->addWidget(m_showHideBtn);
    showHideLayout->addItem(new QSpacerItem(40, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    dataLayout->addLayout(showHideLayout);

    m_measurementResultWidget = new QWidget(m_measurementDataWidget);
    m_measurementResultWidget->setObjectName(QStringLiteral("measurementResult_widget"));
    m_measurementResultWidget->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    m_measurementResultWidget->setMinimumSize(0, 30);
    auto *resultLayout = new QHBoxLayout(m_measurementResultWidget);
    resultLayout->setObjectName(QStringLiteral("horizontalLayout_4"));
    resultLayout->setContentsMargins(0, 0, 0, 0);
    resultLayout->setSpacing(0);
    auto *frame = new QFrame(m_measurementResultWidget);
    frame->setObjectName(QStringLiteral("measurementResult_frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    resultLayout->addWidget(frame);
    // The bar's buttons; the shape and layer operations add theirs after the
    // check box (undo, redo and the three layer buttons).
    m_resultBarLayout = new QHBoxLayout(frame);
    m_resultBarLayout->setObjectName(QStringLiteral("horizontalLayout_5"));
    m_resultBarLayout->setSpacing(10);
    m_resultBarLayout->setContentsMargins(5, 0, 10, 0);
    m_resultLabel = new QLabel(frame);
    m_resultLabel->setObjectName(QStringLiteral("label"));
    m_resultLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_resultBarLayout->addWidget(m_resultLabel);
    m_dataDisplayBtn = new QPushButton(frame);
    m_dataDisplayBtn->setObjectName(QStringLiteral("dataDisplay_btn"));
    m_dataDisplayBtn->setFlat(false);
    m_dataDisplayBtn->setFixedSize(25, 25);
    m_dataDisplayBtn->setIcon(SvgIcon::fromFile(ThemeIconPath + QStringLiteral("dataList.svg")));
    m_dataDisplayBtn->setIconSize(QSize(20, 20));
    m_dataDisplayBtn->setProperty("themeID", QStringLiteral("iconButton"));
    m_resultBarLayout->addWidget(m_dataDisplayBtn);
    m_showLastCheckBox = new QCheckBox(frame);
    m_showLastCheckBox->setObjectName(QStringLiteral("showLast_cBox"));
    m_resultBarLayout->addWidget(m_showLastCheckBox);
    // Takes up the spare width, so the label, button and check box stay together at the start of
    // the bar.
    m_resultBarLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    dataLayout->addWidget(m_measurementResultWidget);

    // The result table (TableWidget_tWid) joins this layout in initScene.

    // The picture (joining in initScene) and the data share a splitter.
    auto *split = new QSplitter(Qt::Vertical, this);
    split->setObjectName(QStringLiteral("videoWidget_dataSplitter"));
    // Neither part can be dragged down to nothing, so the picture and the data panel keep at least
    // their minimum size.
    split->setChildrenCollapsible(false);
    split->setHandleWidth(5);
    // This also makes the splitter the panel's parent, which initScene relies on to find it again.
    split->addWidget(m_measurementDataWidget);
    // The stretch of 1 gives the splitter the spare height, while widgets appended by
    // addBottomWidget with no stretch keep their own height below it.
    m_verLayout->addWidget(split, 1);
}

// Needs the form from setupForm. It creates the scene, view, undo stack, result table and shape
// loader, and connects the table and the loader; the scene's own signals are connected separately
// by connectScene.
void VideoWidget::initScene()
{
    m_scene = new MainScene(this);
    // Made without a parent, since insertWidget below hands it to the splitter.
    m_view = new GraphicsView(m_videoMode, nullptr);
    m_view->setRenderHint(QPainter::SmoothPixmapTransform);
    // The picture child lies below the viewport, which must not paint over it.
    m_view->viewport()->setAutoFillBackground(false);
    m_view->setBackgroundBrush(Qt::NoBrush);
    m_view->setFrameShape(QFrame::NoFrame);
    // The cast is not checked at run time: the data panel must still sit directly in the splitter.
    // Another container between the two would break this line.
    auto *split = static_cast<QSplitter *>(m_measurementDataWidget->parentWidget());
    split->insertWidget(0, m_view);
    // Extra height goes to the picture when the window grows, and the data panel keeps the height
    // the user gave it.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    connect(split, &QSplitter::splitterMoved, this, [this] {
        // Passes the height of everything below the view. In a widget 800 high whose view ends at
        // 600 that is 200, including widgets added under the splitter.
        placeZoomButtons(height() - m_view->mapTo(this, QPoint(0, m_view->height())).y());
        // In video mode this raises a flag and rescales nothing itself; a still picture has its
        // scale updated at once.
        if (m_videoMode)
            m_forceRelayout.exchange(true);
        else
            updateDisplayScale();
    });
    m_undoStack = new QUndoStack(this);
    m_resultTable = new ResultTableController(this, m_measurementDataWidget);
    connect(m_resultTable, &ResultTableController::signalInsertFirstOrDelAllGraphics, this,
            &VideoWidget::signalInsertFirstOrDelAllGraphics);
    connect(m_resultTable, &ResultTableController::itemPropertyClicked, this, &VideoWidget::signalItemPropertyClick);
    connect(m_resultTable, &ResultTableController::firstRowsInserted, this, &VideoWidget::showResultTable);
    m_shapeLoader = new LayerDocumentLoader(this);
    connect(m_shapeLoader, &LayerDocumentLoader::progressed, this, &VideoWidget::showShapeLoadProgress);
}

// Opens the data panel when the table reports its first rows.
void VideoWidget::showResultTable()
{
    if (m_videoMode)
        m_forceRelayout.exchange(true);
    else
        updateDisplayScale();
    ExpandableTableWidget *table = m_resultTable->table();
    // Shown before the panel is fitted, because hidden widgets take no room in a layout.
    table->show();
    m_measurementResultWidget->show();
    fitDataPanel(m_measurementDataWidget, true);
    m_showHideBtn->setToolTip(TranslationManager::instance()->translate(QStringLiteral("id_hide_data")));
    m_showHideBtn->setIcon(QIcon(ThemeIconPath + QStringLiteral("arrowDown.svg")));
    // The buttons are raised by the table and the bar together: a table of 200 and a bar of 30
    // give 230.
    placeZoomButtons(table->height() + m_measurementResultWidget->height());
}

// Wires the scene in both directions. Some scene signals end in slots here, while others are
// connected signal to signal and pass through unchanged. It must run once per scene, since a
// second run would deliver every notice twice.
void VideoWidget::connectScene()
{
    MainScene *s = m_scene;
    connect(s, &MainScene::clearDrawType, this, &VideoWidget::slotclearDrawType);
    connect(s, &MainScene::sendSceneMouseMovePos, this, &VideoWidget::onRecvMainSceneMouseMovePos);
    connect(s, &MainScene::sendSceneMousePressedPos, this, &VideoWidget::onRecvMainSceneMousePressedPos);
    connect(s, &MainScene::getSelectionAvgColor, this, &VideoWidget::onGetSelectionAvgColor);
    // The result table is connected to the same signal in initScene, so listeners get clicks from
    // the picture and from the table alike.
    connect(s, &MainScene::signalItemPropertyClick, this, &VideoWidget::signalItemPropertyClick);
    connect(s, &MainScene::signalItemPropertyMove, this, &VideoWidget::signalItemPropertyMove);
    connect(s, &MainScene::caliOver, this, &VideoWidget::caliOver);
    connect(s, &MainScene::clickFocusRegionChanged, this, &VideoWidget::clickFocusRegionChanged);
    connect(s, &MainScene::changeProperty, this, &VideoWidget::changeProperty);
    connect(s, &MainScene::crossStatusChanged, this, &VideoWidget::crossStatusChanged);
    connect(s, &MainScene::signalSendCropRect, this, &VideoWidget::signalSendCropRect);
    connect(s, &MainScene::triggerFocusOnce, this, &VideoWidget::triggerFocusOnce);
    connect(s, &MainScene::signalDrawChange, this, &VideoWidget::signalDrawChange);
    connect(s, &MainScene::signalGetLineLength, this, &VideoWidget::signalGetLineLength);
    connect(s, &MainScene::focusRegionV2Changed, this, &VideoWidget::onFocusRegionV2Changed);
    connect(s, &MainScene::expRegionChanged, this, &VideoWidget::onExpRegionChanged);
    connect(s, &MainScene::wBRegionChanged, this, &VideoWidget::onWBRegionChanged);
    connect(s, &MainScene::bBRegionChanged, this, &VideoWidget::onBBRegionChanged);
    connect(s, &MainScene::roiRegionChanged, this, &VideoWidget::onRoiRegionChanged);
    connect(s, &MainScene::scanRegionChanged, this, &VideoWidget::onScanRegionChanged);
    connect(s, &MainScene::signalDisableMeasureframe, this, &VideoWidget::onEnableMeasureframe);

    // The other direction: these signals of the widget act as commands, and emitting one is what
    // sets the region or focus state in the scene.
    connect(this, &VideoWidget::setFocusRegionV2, s, &MainScene::onSetFocusRegionV2);
    connect(this, &VideoWidget::sendCameraFocusState, s, &MainScene::onRecvCameraFocusState);
    connect(this, &VideoWidget::setExpRegion, s, &MainScene::onSetExpRegion);
    connect(this, &VideoWidget::setWBRegion, s, &MainScene::onSetWBRegion);
    connect(this, &VideoWidget::setBBRegion, s, &MainScene::onSetBBRegion);
    connect(this, &VideoWidget::setRoiRegion, s, &MainScene::onSetRoiRegion);
    connect(this, &VideoWidget::setScanRegion, s, &MainScene::onSetScanRegion);
}

// Null once the destructor has deleted the view, so callers must test the result.
OpenGLVideoWidget *VideoWidget::openGLVideoWidget() const
{
    return m_view ? m_view->openGLVideoWidget() : nullptr;
}

// Measured in scene units, so the width does not depend on how large the view is on screen.
double VideoWidget::sceneWidth() const
{
    return m_scene->sceneRect().width();
}

// The flag belongs to the process, not to one widget: once set, it holds for every video widget.
// It is a plain bool without a lock, meant for use from one thread.
void VideoWidget::setFormatWarningShown(bool shown)
{
    g_formatWarningShown = shown;
}

bool VideoWidget::formatWarningShown()
{
    return g_formatWarningShown;
}

// Gives a null pixmap when nothing has been displayed. Otherwise the result shares its data with
// the displayed pixmap, as QPixmap copies do, unless m_grabDeepCopy asks for separate pixels.
// VideoPlayWidget overrides this to convert its own frame.
QPixmap VideoWidget::grabImage()
{
    if (m_displayedPixmap.isNull())
        return QPixmap();
    return m_grabDeepCopy ? m_displayedPixmap.copy() : m_displayedPixmap;
}

// Appends below the splitter in the order of the calls and makes the widget a child of this one.
// Null is ignored.
void VideoWidget::addBottomWidget(QWidget *widget)
{
    if (widget)
        m_verLayout->addWidget(widget);
}

void VideoWidget::setMouseMode(int mode)
{
    m_scene->setDrawType(mode, false);
}

// Gives the items the inverse of the display scale, so that the product stays 1: at a display
// scale of 0.5 they get 2.0. The display scale must not be 0. The focus rectangle is updated
// afterwards, when the new item scale is in place.
void VideoWidget::restoreItemScale()
{
    m_scene->setItemScale(1.0 / m_displayScale);
    m_scene->updateLocalFocusRect();
}

// Builds the panel on the first call and returns the same one from then on. Code that must not
// create it, such as slotclearDrawType and leaveEvent, tests m_flowPanel instead of calling this.
MeasureFlowPanel *VideoWidget::flowPanel()
{
    if (m_flowPanel)
        return m_flowPanel;
    m_flowPanel = new MeasureFlowPanel(this);
    m_flowPanel->hide();
    // Below the zoom buttons, as if it had been made before them.
    m_flowPanel->stackUnder(m_zoomWidget);
    // The panel is told the current size here because it did not exist during earlier resizes.
    m_flowPanel->m_parentWidth = width();
    m_flowPanel->m_parentHeight = height();
    // The panel reports a plain int, which is turned into a DrawType before it is passed on.
    connect(m_flowPanel, &MeasureFlowPanel::signalSetDrawMode, this,
            [this](int type) { Q_EMIT signalSetDrawMode(DrawType(type)); });
    connect(m_flowPanel, &MeasureFlowPanel::signalChangePos, this, &VideoWidget::slotChangePos);
    // In full screen it keeps to the view's margins from its first showing.
    if (m_fullScreen)
        clampFlowPanel();
    return m_flowPanel;
}

void VideoWidget::slotclearDrawType()
{
    Q_EMIT clearDrawType();
    if (m_flowPanel) // a panel not built yet has no tool selected
        m_flowPanel->clearToolSelection();
}

void VideoWidget::onRecvMainSceneMouseMovePos(QPointF pos)
{
    Q_EMIT sendVideoMouseMovePos(pos);
}

void VideoWidget::onRecvMainSceneMousePressedPos(QPointF pos)
{
    Q_EMIT sendVideoMousePressedPos(pos);
}

void VideoWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_fullScreen)
        Q_EMIT signalExitFullScreen();
    QWidget::mouseDoubleClickEvent(event);
}

void VideoWidget::keyPressEvent(QKeyEvent *event)
{
    // Delete removes the selected shapes (the layer operations' slot).
    if (event->key() == Qt::Key_Delete)
        delItem();
    // The base class ignores keys it does not use, so Delete, too, travels on to the parent widget
    // after the shapes are removed.
    QWidget::keyPressEvent(event);
}

void VideoWidget::wheelEvent(QWheelEvent *event)
{
    // The position and the inside flag are stored before wheelAdd is emitted, so directly
    // connected slots already see the values of this turn. The event's position is relative to
    // this widget and is mapped to the view first.
    m_lastWheelPos = m_view->mapFrom(this, event->position().toPoint());
    m_wheelInsideView = m_view->rect().contains(m_lastWheelPos);
    // A turn over the data panel or a bottom widget does not zoom. Over the view, a delta of 120
    // emits true and -120 emits false.
    if (m_wheelInsideView)
        Q_EMIT wheelAdd(event->angleDelta().y() > 0);
    event->accept();
}

void VideoWidget::enterEvent(QEvent *event)
{
    // Entering the widget builds the panel if needed, even when m_panelInFullScreen is false and
    // it stays hidden.
    if (m_videoMode && m_flowEnable)
        flowPanel()->setVisible(m_panelInFullScreen);
    QWidget::enterEvent(event);
}

void VideoWidget::leaveEvent(QEvent *event)
{
    // Tests the pointer rather than calling flowPanel(), so that leaving does not build a panel
    // just to hide it.
    if (m_videoMode && m_flowEnable && m_flowPanel)
        m_flowPanel->hide();
    QWidget::leaveEvent(event);
}

#include "moc_VideoWidget.cpp"
