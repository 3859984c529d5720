// MeasureFlowPanel: the button table, tool clicks and dragging by the move
// handle.
#include "dialogs/MeasureFlowPanel.h"

#include "constants/MeasureWidgetTools.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>

#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

namespace {

struct ToolButton
{
    const char *object;
    const char *tipId;
    const char *icon;
    int drawType; // -1: the move handle
};

// Row by row, 13 buttons in rows 0 and 1, 7 in row 2.
const ToolButton kButtons[] = {
#define TOOL_FLOW(kind, object, tipId) {object, tipId, toolIconOf(Draw##kind), Draw##kind},
#include "constants/ToolButtons.def"
    {"setLocation_btn", "id_position", "move.svg", -1},
};

} // namespace

MeasureFlowPanel::MeasureFlowPanel(QWidget *parent)
    : QWidget(parent)
{
    setupForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    m_handle->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_handle->setChecked(true);
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setProperty("themeID", QStringLiteral("iconButton"));
    retranslateTexts();
}

void MeasureFlowPanel::retranslateTexts()
{
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setToolTip(translated(button->property("tipId").toString()));
}

void MeasureFlowPanel::setupForm()
{
    setObjectName(QStringLiteral("MeasureFlowPanel"));
    resize(571, 126);
    auto *grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_group = new QButtonGroup(this);
    m_group->setObjectName(QStringLiteral("buttonGroup"));
    m_group->setExclusive(true);
    int index = 0;
    for (const ToolButton &tool : kButtons) {
        auto *button = new QPushButton(this);
        button->setObjectName(QString::fromLatin1(tool.object));
        button->setCheckable(true);
        button->setMaximumSize(32, 32);
        if (qstrcmp(tool.object, "drawRadiusCircle_btn") != 0 && qstrcmp(tool.object, "setLocation_btn") != 0)
            button->setMinimumSize(32, 32);
        QIcon icon(ThemeIconPath + QString::fromLatin1(tool.icon));
        if (qstrcmp(tool.object, "drawPos_btn") == 0)
            icon.addFile(ThemeIconPath + QStringLiteral("pos.png"), QSize(), QIcon::Disabled, QIcon::On);
        button->setIcon(icon);
        button->setIconSize(QSize(26, 26));
        button->setProperty("tipId", QString::fromLatin1(tool.tipId));
        grid->addWidget(button, index / 13, index % 13);
        m_group->addButton(button);
        if (tool.drawType < 0) {
            m_handle = button;
        } else {
            const int drawType = tool.drawType;
            connect(button, &QPushButton::clicked, this, [this, drawType] { Q_EMIT signalSetDrawMode(drawType); });
        }
        ++index;
    }
}

void MeasureFlowPanel::clearToolSelection()
{
    m_handle->setChecked(true);
}

bool MeasureFlowPanel::onHandle(const QPoint &p) const
{
    const QRect handle = m_handle->geometry();
    // Edges included.
    return p.x() >= handle.left() && p.x() <= handle.left() + handle.width() && p.y() >= handle.top()
           && p.y() <= handle.top() + handle.height();
}

void MeasureFlowPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (onHandle(event->pos()))
        Q_EMIT signalChangePos();
}

void MeasureFlowPanel::mousePressEvent(QMouseEvent *event)
{
    if (onHandle(event->pos())) {
        m_dragging = true;
        m_pressPos = pos();
        m_pressGlobalPos = event->globalPos();
        m_dragOffset = m_pressGlobalPos - m_pressPos;
    }
}

void MeasureFlowPanel::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QPoint target = event->globalPos() - m_dragOffset;
    if (target.x() >= 0 && target.y() >= 0 && target.x() + width() <= m_parentWidth
        && target.y() + height() <= m_parentHeight)
        move(target);
}

void MeasureFlowPanel::mouseReleaseEvent(QMouseEvent *)
{
    m_dragging = false;
}

#include "moc_MeasureFlowPanel.cpp"
