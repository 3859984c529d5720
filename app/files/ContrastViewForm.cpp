// The comparison tab: its form, the panes' sources, dropped files, live
// frames and the corrections handed to the live panes.
#include "files/ContrastViewForm.h"

#include "files/DropScrollArea.h"
#include "files/ShowImageWidget.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"
#include "video/OpenGLVideoWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The #name selector limits the border to the frame itself; without it the widgets inside would
// each get one. The frame must therefore have its object name before this is called.
QString blackBorder(const QWidget *frame)
{
    return QStringLiteral("QWidget#%1{border:1px solid #000000;}").arg(frame->objectName());
}

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

struct PaneNames
{
    const char *frame, *header, *headerLayout, *frameLayout, *source, *snap, *path, *container, *scroller,
        *contents, *imageView, *liveView;
};

// Indexed by pane number. The source and snap names must agree with the on_..._currentIndexChanged
// and on_..._clicked slots, which are connected by name.
const PaneNames Names[2] = {
    {"image1_widget", "widget", "horizontalLayout_2", "verticalLayout_2", "imageSrc1_comboBox", "snapImage1_btn",
     "imagePath1_Lab", "image1Inside_widget", "scrollArea", "scrollAreaWidgetContents", "showImage1_widget",
     "showImge1_openglWidget"},
    {"image2_widget", "widget_2", "horizontalLayout_3", "verticalLayout_4", "imageSrc2_comboBox", "snapImage2_btn",
     "imagePath2_Lab", "image2Inside_widget", "scrollArea_2", "scrollAreaWidgetContents_2", "showImage2_widget",
     "showImge2_openglWidget"},
};

} // namespace

ContrastViewForm::ContrastViewForm(QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    setAcceptDrops(true);
    m_zoomEdit->setReadOnly(true);
    m_fitButton->setProperty("themeID", QStringLiteral("iconButton"));
    // Both source boxes start on their first entry, the file, and no handler has run for it yet,
    // so the live view and the snap button are hidden here to match.
    for (int i = 0; i < 2; ++i) {
        m_panes[i].liveView->hide();
        m_snap[i]->hide();
    }
    // Inside the constructor the containers do not have their laid-out sizes yet, so the first
    // zoom waits for the event loop.
    QTimer::singleShot(10, this, &ContrastViewForm::calculateBestZoom);
    for (int i = 0; i < 2; ++i) {
        const ContrastPane &pane = m_panes.at(i);
        // The lambdas capture the pane's number, not the pane: entries of m_panes are replaced
        // whole, and a captured copy would go stale.
        auto dropped = [this, i](const QString &path) { dropFile(i, path); };
        connect(pane.container, &ShowImageWidget::signalTransferPath, this, dropped);
        connect(pane.imageView, &ShowImageWidget::signalTransferPath, this, dropped);
        connect(pane.container, &ShowImageWidget::signalClickWidget, this, [this, i] { selectPane(i); });
        connect(pane.scroller, &DropScrollArea::signalClickWidget, this, [this, i] { selectPane(i); });
        // Signal to signal: with both panes live, one camera frame can lead to two frameRendered
        // signals, one from each view.
        connect(pane.liveView, &OpenGLVideoWidget::renderDone, this, &ContrastViewForm::frameRendered);
        pane.frame->setStyleSheet(blackBorder(pane.frame));
    }
    retranslateTexts();
    // Has to come after buildForm. Adding the first items to a source box already changes its
    // current index; were the slot connected by then, onSourceChanged would look up a pane that is
    // not yet in m_panes.
    QMetaObject::connectSlotsByName(this);
}

ContrastViewForm::~ContrastViewForm() = default;

// Nests the widgets as frame, container, scroller, contents, imageView and liveView, from the
// outside in. The pane is returned for the caller to append, while the source box and snap button
// go straight into m_source and m_snap.
ContrastPane ContrastViewForm::buildPane(int index, QWidget *frame)
{
    const PaneNames &n = Names[index];
    ContrastPane pane;
    pane.frame = frame;
    auto *frameLayout = named(new QVBoxLayout(frame), n.frameLayout);
    frameLayout->setSpacing(index == 0 ? 0 : 2);
    frameLayout->setContentsMargins(2, 2, 2, 2);
    auto *header = named(new QWidget(frame), n.header);
    auto *headerLayout = named(new QHBoxLayout(header), n.headerLayout);
    headerLayout->setSpacing(0);
    headerLayout->setContentsMargins(9, 5, 0, 0);
    m_source[index] = named(new QComboBox(header), n.source);
    // Two blank entries fix the order, 0 for the file and 1 for the live picture, which
    // onSourceChanged and dropFile rely on; retranslateTexts gives them their texts.
    m_source[index]->addItems({QString(), QString()});
    m_snap[index] = named(new QPushButton(header), n.snap);
    pane.pathLabel = named(new QLabel(header), n.path);
    pane.pathLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    headerLayout->addWidget(m_source[index]);
    headerLayout->addWidget(m_snap[index]);
    headerLayout->addWidget(pane.pathLabel);
    headerLayout->addStretch();
    frameLayout->addWidget(header);

    pane.container = named(new ShowImageWidget(frame), n.container);
    pane.container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (index == 1)
        pane.container->setMinimumHeight(500);
    frameLayout->addWidget(pane.container);
    pane.scroller = named(new DropScrollArea(pane.container), n.scroller);
    pane.scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane.scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The scroll area must not stretch contents to its own size, since that size follows from the
    // zoom. With both scroll bars off, the visible part can only be moved from code.
    pane.scroller->setWidgetResizable(false);
    pane.scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Created without a parent because setWidget hands it to the scroll area, which then owns it.
    pane.contents = named(new QWidget, n.contents);
    pane.scroller->setWidget(pane.contents);
    pane.imageView = named(new ShowImageWidget(pane.contents), n.imageView);
    // The layout without margins makes the live view cover imageView completely and follow its
    // size; hiding the live view uncovers the file's picture beneath.
    auto *liveLayout = new QVBoxLayout(pane.imageView);
    liveLayout->setSpacing(0);
    liveLayout->setContentsMargins(0, 0, 0, 0);
    pane.liveView = named(new OpenGLVideoWidget(pane.imageView, false, false), n.liveView);
    pane.liveView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    liveLayout->addWidget(pane.liveView);
    return pane;
}

void ContrastViewForm::buildForm()
{
    setObjectName(QStringLiteral("ContrastViewForm"));
    resize(892, 696);
    auto *layout = named(new QVBoxLayout(this), "verticalLayout_3");
    auto *panes = named(new QHBoxLayout, "horizontalLayout");
    layout->addLayout(panes);
    for (int i = 0; i < 2; ++i) {
        auto *frame = named(new QWidget(this), Names[i].frame);
        if (i == 0)
            frame->setMinimumWidth(100);
        panes->addWidget(frame);
        // Appended in the order of the loop, so a pane's place in m_panes equals its index in
        // Names, m_source and m_snap.
        m_panes.append(buildPane(i, frame));
    }
    auto *bar = named(new QWidget(this), "widget_3");
    bar->setMinimumHeight(30);
    auto *barLayout = named(new QHBoxLayout(bar), "horizontalLayout_4");
    barLayout->setSpacing(5);
    barLayout->setContentsMargins(0, 0, 0, 0);
    m_scaleLabel = named(new QLabel(bar), "label");
    m_zoomEdit = named(new QLineEdit(QStringLiteral("1"), bar), "zoom_ledt");
    m_zoomEdit->setMinimumWidth(80);
    m_zoomEdit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_fitButton = named(new QPushButton(bar), "fitWindowSize_btn");
    m_fitButton->setFixedSize(20, 20);
    m_fitButton->setIcon(QIcon(ThemeIconPath + QStringLiteral("zoom.svg")));
    m_scaleAll = named(new QCheckBox(bar), "scaleAll_checkBox");
    m_scaleAll->setChecked(true);
    barLayout->addWidget(m_scaleLabel);
    barLayout->addWidget(m_zoomEdit);
    barLayout->addWidget(m_fitButton);
    barLayout->addWidget(m_scaleAll);
    barLayout->addStretch();
    layout->addWidget(bar);
}

// Also gives the source boxes, buttons and labels their first texts, so the constructor calls it
// once the form is built.
void ContrastViewForm::retranslateTexts()
{
    for (int i = 0; i < 2; ++i) {
        m_source[i]->setItemText(0, translated("id_file"));
        m_source[i]->setItemText(1, translated("id_live_image"));
        m_snap[i]->setText(translated("id_snap"));
        // Only a pane without a picture shows the hint; elsewhere the label holds the file's name,
        // which a change of language must not overwrite.
        if (m_panes.at(i).image.isNull())
            m_panes.at(i).pathLabel->setText(translated("id_drag_image_tip"));
    }
    m_scaleLabel->setText(translated("id_scale"));
    m_fitButton->setToolTip(translated("id_zoom_to_window"));
    m_scaleAll->setText(translated("id_scale_all"));
}

void ContrastViewForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateTexts();
    // The base class gets the event in any case, as it has its own work to do on other changes.
    QWidget::changeEvent(event);
}

// Loads first, then switches the pane to its file side, and emits signalOpenImage last, when the
// pane already shows the new picture.
void ContrastViewForm::dropFile(int i, const QString &path)
{
    loadImageFile(i, path);
    selectPane(i);
    // For a live pane this runs onSourceChanged, which stops the live view. If the box already
    // stands on the file, no signal comes, and the lines below set the visibility themselves.
    m_source[i]->setCurrentIndex(0);
    m_snap[i]->hide();
    m_panes.at(i).liveView->hide();
    m_panes.at(i).pathLabel->show();
    Q_EMIT signalOpenImage(path);
}

// Works on a copy of the pane, so changes count only once it is stored back: first with the new
// picture and its size, then again with the zoom that fitZoom works out from them.
void ContrastViewForm::loadImageFile(int i, const QString &path)
{
    m_currentPane = i;
    ContrastPane pane = m_panes.at(i);
    pane.image = QPixmap(path);
    pane.imageSize = pane.image.size();
    m_panes[i] = pane;
    pane.imageView->setPixmap(QPixmap(path));
    pane.pathLabel->setText(QFileInfo(path).fileName());
    pane.zoom = fitZoom(pane);
    m_panes[i] = pane;
}

// Any index other than 1 counts as the file, including the -1 of a box without selection. The live
// view is started before signalStartGetVideoFrame asks for frames, so it is ready for the first
// one.
void ContrastViewForm::onSourceChanged(int i, int sourceIndex)
{
    const ContrastPane &pane = m_panes.at(i);
    const bool live = sourceIndex == 1;
    m_snap[i]->setVisible(live);
    pane.liveView->setVisible(live);
    pane.pathLabel->setVisible(!live);
    if (live) {
        pane.liveView->onStart();
        Q_EMIT signalStartGetVideoFrame();
    } else {
        pane.liveView->onStop();
    }
}

void ContrastViewForm::on_imageSrc1_comboBox_currentIndexChanged(int index) { onSourceChanged(0, index); }

void ContrastViewForm::on_imageSrc2_comboBox_currentIndexChanged(int index) { onSourceChanged(1, index); }

void ContrastViewForm::on_snapImage1_btn_clicked() { Q_EMIT signalSnapImage(0); }

void ContrastViewForm::on_snapImage2_btn_clicked() { Q_EMIT signalSnapImage(1); }

void ContrastViewForm::onRecvPrevFrame(VideoFrame frame, int)
{
    for (int i = 0; i < m_panes.size(); ++i) {
        ContrastPane pane = m_panes.at(i);
        // isHidden is true only for a view hidden explicitly. A live pane on a tab that is not in
        // front still gets its frames, which isVisible would deny it.
        if (pane.liveView->isHidden())
            continue;
        const QSize size(frame.width(), frame.height());
        // The zoom is fitted again only when the frame size changes, for instance at the first
        // frame after a file of another size; done for each frame, it would undo the user's own
        // zoom at once.
        if (size != pane.imageSize) {
            pane.imageSize = size;
            pane.zoom = fitZoom(pane);
            m_panes[i] = pane;
        }
        pane.liveView->onFrame(frame);
    }
}

// Reaches hidden live views too, so a pane switched to live later already has the current
// corrections. qAsConst keeps the loop from detaching the list and copying it.
template <typename F> void ContrastViewForm::forEachLiveView(F f)
{
    for (const ContrastPane &pane : qAsConst(m_panes))
        f(pane.liveView);
}

// Passes the value on as a fraction of max: 64 of 256 gives 0.25. The cast comes before the
// division, as whole numbers would give 0; max must not be 0.
void ContrastViewForm::onSetBlackBalanceRedValue(int value, int max)
{
    forEachLiveView([=](OpenGLVideoWidget *v) { v->onSetBlackBalanceR(float(value) / max); });
}

void ContrastViewForm::onSetBlackBalanceGreenValue(int value, int max)
{
    forEachLiveView([=](OpenGLVideoWidget *v) { v->onSetBlackBalanceG(float(value) / max); });
}

void ContrastViewForm::onSetBlackBalanceBlueValue(int value, int max)
{
    forEachLiveView([=](OpenGLVideoWidget *v) { v->onSetBlackBalanceB(float(value) / max); });
}

void ContrastViewForm::onSetNegativeStatus(bool negative)
{
    forEachLiveView([=](OpenGLVideoWidget *v) { v->onSetNegative(negative); });
}

void ContrastViewForm::onSetFFCStatus(bool enable)
{
    forEachLiveView([=](OpenGLVideoWidget *v) { v->onSetFFCStatus(enable); });
}

// Captured by reference, which holds because forEachLiveView calls the lambda before this method
// returns; the closure then needs no copy of the frame.
void ContrastViewForm::onSetFFCAverageFrame(VideoFrame frame)
{
    forEachLiveView([&](OpenGLVideoWidget *v) { v->onSetFFCAverageFrame(frame); });
}

void ContrastViewForm::onSetHistogramStatus(bool enable)
{
    forEachLiveView([=](OpenGLVideoWidget *v) { v->onSetHistogramStatus(enable); });
}

// Unlike the black balance and dye values, the boundaries go on undivided, together with max. The
// reference capture spares a copy of the vector in the closure.
void ContrastViewForm::onSetHistogramBoundaries(std::vector<HistogramBoundaryInfo> histogramBoundaries, int max)
{
    forEachLiveView([&](OpenGLVideoWidget *v) { v->onSetHistogramBoundaries(histogramBoundaries, max); });
}

// All three channels share one max, so 128, 64 and 0 of 256 become 0.5, 0.25 and 0. The fractions
// are worked out even when enable is false, so max must not be 0 then either.
void ContrastViewForm::onSetDye(bool enable, int red, int green, int blue, int max)
{
    forEachLiveView([=](OpenGLVideoWidget *v) {
        v->onSetDye(enable, float(red) / max, float(green) / max, float(blue) / max);
    });
}

#include "moc_ContrastViewForm.cpp"
