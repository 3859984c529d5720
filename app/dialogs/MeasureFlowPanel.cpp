// MeasureFlowPanel: the button table, tool clicks and dragging by the move
// handle.
#include "dialogs/MeasureFlowPanel.h"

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
    {"drawLine_btn", "id_line_upper", "drawLine.svg", 4},
    {"drawThreePointLine_btn", "id_three_point_line", "drawThreePointLine.svg", 5},
    {"drawHLine_btn", "id_hLine", "drawHLine.svg", 6},
    {"drawVLine_btn", "id_vLine", "drawVLine.svg", 7},
    {"drawPar_btn", "id_par", "drawPar.svg", 9},
    {"drawFourPointParLine_btn", "id_four_point_par", "drawFourPointParLine.svg", 10},
    {"drawAnyParLine_btn", "id_any_par_line", "drawAnyParLine.svg", 11},
    {"drawVer_btn", "id_ver", "drawVer.svg", 12},
    {"drawFourPointVerLine_btn", "id_four_point_ver", "drawFourPointVerLine.svg", 13},
    {"drawAnyVerLine_btn", "id_any_ver", "drawAnyVerLine.svg", 14},
    {"drawLineCircle_btn", "id_line_circle", "drawLineCircle.svg", 27},
    {"drawCircleCenterLine_btn", "id_circle_center_line", "drawCircleCenterLine.svg", 30},
    {"drawTwoCircle_btn", "id_two_circle", "drawTwoCircle.svg", 29},
    {"drawFourPointTwoCircle_btn", "id_four_point_two_circle", "drawFourPointTwoCircle.svg", 31},
    {"drawRect_btn", "id_rect", "drawRect.svg", 17},
    {"drawThreePointRect_btn", "id_three_point_rect", "drawThreePointRect.svg", 18},
    {"drawPoly_btn", "id_poly", "drawPoly.svg", 26},
    {"drawAnyLine_btn", "id_any_line", "drawAnyLine.svg", 8},
    {"drawCircle_btn", "id_circle_upper", "drawCircle.svg", 20},
    {"drawRadiusCircle_btn", "id_radius_circle", "drawRadiusCircle.svg", 21},
    {"drawDiameterCircle_btn", "id_diameter_circle", "drawDiameterCircle.svg", 22},
    {"drawCenterRadiusConcentricCircle_btn", "id_center_radius_concentric_cir", "drawCenterRadiusConcentricCircle.svg", 33},
    {"drawFourPointConcentricCircle_btn", "id_four_point_concentric_cir", "drawFourPointConcentricCircle.svg", 32},
    {"drawAnyPointConcentricCircle_btn", "id_any_point_concentric_cir", "drawAnyPointConcentricCircle.svg", 48},
    {"drawTwoPointEllipse_btn", "id_two_point_ellipse", "drawTwoPointEllipse.svg", 23},
    {"drawThreePointEllipse_btn", "id_three_point_ellipse", "drawThreePointEllipse.svg", 24},
    {"drawFivePointEllipse_btn", "id_five_point_ellipse", "drawFivePointEllipse.svg", 25},
    {"drawArc_btn", "id_arc", "drawArc.svg", 19},
    {"drawAng_btn", "id_four_angle", "drawFourAng.svg", 15},
    {"drawThreeAng_btn", "id_three_angle", "drawThreeAng.svg", 16},
    {"drawPos_btn", "id_pos", "drawPos.svg", 35},
    {"drawSerialNumbers_btn", "id_count", "drawCount.svg", 36},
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
