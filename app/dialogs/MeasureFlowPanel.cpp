// MeasureFlowPanel: the button table, tool clicks and dragging by the move
// handle.
#include "dialogs/MeasureFlowPanel.h"

#include "constants/DrawType.h"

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
    {"drawLine_btn", "id_line_upper", "drawLine.svg", DrawLine},
    {"drawThreePointLine_btn", "id_three_point_line", "drawThreePointLine.svg", DrawThreePointLine},
    {"drawHLine_btn", "id_hLine", "drawHLine.svg", DrawHLine},
    {"drawVLine_btn", "id_vLine", "drawVLine.svg", DrawVLine},
    {"drawPar_btn", "id_par", "drawPar.svg", DrawPar},
    {"drawFourPointParLine_btn", "id_four_point_par", "drawFourPointParLine.svg", DrawFourPointParLine},
    {"drawAnyParLine_btn", "id_any_par_line", "drawAnyParLine.svg", DrawAnyPar},
    {"drawVer_btn", "id_ver", "drawVer.svg", DrawVer},
    {"drawFourPointVerLine_btn", "id_four_point_ver", "drawFourPointVerLine.svg", DrawFourPointVerLine},
    {"drawAnyVerLine_btn", "id_any_ver", "drawAnyVerLine.svg", DrawAnyVerLine},
    {"drawLineCircle_btn", "id_line_circle", "drawLineCircle.svg", DrawLCir},
    {"drawCircleCenterLine_btn", "id_circle_center_line", "drawCircleCenterLine.svg", DrawCCir},
    {"drawTwoCircle_btn", "id_two_circle", "drawTwoCircle.svg", DrawTCir},
    {"drawFourPointTwoCircle_btn", "id_four_point_two_circle", "drawFourPointTwoCircle.svg", DrawFourPointTCir},
    {"drawRect_btn", "id_rect", "drawRect.svg", DrawRect},
    {"drawThreePointRect_btn", "id_three_point_rect", "drawThreePointRect.svg", DrawThreePointRect},
    {"drawPoly_btn", "id_poly", "drawPoly.svg", DrawPoly},
    {"drawAnyLine_btn", "id_any_line", "drawAnyLine.svg", DrawAnyLine},
    {"drawCircle_btn", "id_circle_upper", "drawCircle.svg", DrawCir},
    {"drawRadiusCircle_btn", "id_radius_circle", "drawRadiusCircle.svg", DrawRadiusCir},
    {"drawDiameterCircle_btn", "id_diameter_circle", "drawDiameterCircle.svg", DrawDiameterCir},
    {"drawCenterRadiusConcentricCircle_btn", "id_center_radius_concentric_cir", "drawCenterRadiusConcentricCircle.svg",
     DrawCenterRadiusConcentricCir},
    {"drawFourPointConcentricCircle_btn", "id_four_point_concentric_cir", "drawFourPointConcentricCircle.svg",
     DrawFourPointConcentricCir},
    {"drawAnyPointConcentricCircle_btn", "id_any_point_concentric_cir", "drawAnyPointConcentricCircle.svg",
     DrawAnyPointConcentricCir},
    {"drawTwoPointEllipse_btn", "id_two_point_ellipse", "drawTwoPointEllipse.svg", DrawTwoPointEllipse},
    {"drawThreePointEllipse_btn", "id_three_point_ellipse", "drawThreePointEllipse.svg", DrawThreePointEllipse},
    {"drawFivePointEllipse_btn", "id_five_point_ellipse", "drawFivePointEllipse.svg", DrawFivePointEllipse},
    {"drawArc_btn", "id_arc", "drawArc.svg", DrawArc},
    {"drawAng_btn", "id_four_angle", "drawFourAng.svg", DrawFourAng},
    {"drawThreeAng_btn", "id_three_angle", "drawThreeAng.svg", DrawThreeAng},
    {"drawPos_btn", "id_pos", "drawPos.svg", DrawPosition},
    {"drawSerialNumbers_btn", "id_count", "drawCount.svg", DrawSerialNumber},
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
