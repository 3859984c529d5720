// The report-editor tab: the page in its scene and view, fitting it to the
// tab's width, focus for typing and input methods, and the file it shows.
#include "reports/ReportEditorTab.h"

#include "foundation/TranslationManager.h"
#include "reports/ReportEditor.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QInputMethod>
#include <QMessageBox>
#include <QScrollBar>

namespace {
// The editor widget and the scene rectangle both take this size, so the view's scale is viewport
// width over 595: a viewport 1190 pixels wide shows the page at 2.0.
constexpr int PageWidth = 595;
constexpr int PageHeight = 842;
} // namespace

ReportEditorTab::ReportEditorTab(const QString &filePath, QWidget *parent)
    : QWidget(parent)
    , m_filePath(filePath)
{
    setProperty("kt_tab_kind", QStringLiteral("report_editor"));
    // The page must exist before loadFile(), which returns at once while there is no editor.
    setupPage();
    loadFile();
}

void ReportEditorTab::setupPage()
{
    m_scene = new QGraphicsScene(this);
    m_scene->setSceneRect(0, 0, PageWidth, PageHeight);
    // Created without a parent, because a graphics proxy embeds top-level widgets. The proxy then
    // owns the editor and the scene owns the proxy, so the tab deletes none of them itself.
    m_editor = new ReportEditor;
    m_editor->setFixedSize(PageWidth, PageHeight);
    m_editor->setStyleSheet(QStringLiteral("QTextEdit { background: white; border: none; }"));
    m_proxy = m_scene->addWidget(m_editor);
    m_proxy->setPos(0, 0);
    m_proxy->setFlag(QGraphicsItem::ItemIsFocusable, true);
    m_proxy->setFlag(QGraphicsItem::ItemAcceptsInputMethod, true);

    m_view = new QGraphicsView(m_scene, this);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_view->setBackgroundBrush(QColor(53, 54, 57));
    m_view->setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_view->setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    m_view->setResizeAnchor(QGraphicsView::AnchorViewCenter);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_view);

    connect(m_editor, &ReportEditor::signalModifiedChanged, this, &ReportEditorTab::signalModifiedChanged);
}

void ReportEditorTab::loadFile()
{
    if (!m_editor)
        return;
    if (m_filePath.isEmpty() || !QFileInfo::exists(m_filePath)) {
        m_editor->buildSpecialtyTemplate();
        return;
    }
    if (!m_editor->loadReport(m_filePath)) {
        // A damaged file is refused as a whole; the editor keeps what it had.
        QMessageBox::warning(this, translated("id_load_failed"), translated("id_open_file_error").arg(m_filePath));
    }
}

// Asks nothing about unsaved edits; a caller that wants to keep them has to check isModified()
// first.
void ReportEditorTab::reloadTemplate()
{
    loadFile();
}

bool ReportEditorTab::isModified() const
{
    return m_editor && m_editor->isModified();
}

void ReportEditorTab::setModified(bool modified)
{
    if (m_editor)
        m_editor->setModifiedFlag(modified);
}

bool ReportEditorTab::saveReport(const QString &path)
{
    return m_editor && m_editor->saveReport(path);
}

QString ReportEditorTab::saveError() const { return m_editor ? m_editor->fileError() : QString(); }

void ReportEditorTab::fitPageToWidth()
{
    if (!m_view || !m_proxy)
        return;
    const QSize viewport = m_view->viewport()->size();
    if (viewport.width() <= 0 || viewport.height() <= 0)
        return;
    // The scale follows the width alone; a page taller than the viewport is scrolled. m_scale
    // starts at -1, so the first fit always passes the test below. Adding 1 to both sides keeps
    // qFuzzyCompare meaningful for values near zero.
    const double scale = viewport.width() / double(PageWidth);
    if (scale <= 0 || (m_scale > 0 && qFuzzyCompare(scale + 1, m_scale + 1)))
        return;
    m_scale = scale;
    // scale() multiplies the present transform, so without the reset going from 1.5 to 2.0 would
    // end at 3.0.
    m_view->resetTransform();
    m_view->scale(scale, scale);
    m_view->centerOn(PageWidth / 2.0, PageHeight / 2.0);
    // centerOn() also centres vertically; this brings the top of the page back into view. A refit
    // at an unchanged scale returned earlier and so keeps the scroll position.
    m_view->verticalScrollBar()->setValue(0);
}

void ReportEditorTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitPageToWidth();
}

void ReportEditorTab::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    fitPageToWidth();
}

void ReportEditorTab::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    focusEditor();
}

// Focus is passed from the outside in: view, then proxy, then editor. The scene's old focus item
// is cleared first, so the proxy starts from a scene without one.
void ReportEditorTab::focusEditor()
{
    if (!m_editor || !m_view || !m_proxy)
        return;
    m_scene->clearFocus();
    m_view->setFocus(Qt::OtherFocusReason);
    m_proxy->setFocus(Qt::OtherFocusReason);
    m_editor->setFocus(Qt::OtherFocusReason);
    // sendEvent() delivers before it returns, so the event may live on the stack.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(m_view, &activate);
    if (QInputMethod *method = QGuiApplication::inputMethod())
        method->update(Qt::ImQueryAll);
}

#include "moc_ReportEditorTab.cpp"
