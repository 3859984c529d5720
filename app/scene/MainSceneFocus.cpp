// Local focus rectangle and focus grid: the image divided into fine (17 x 15)
// or coarse (5 x 5, centred) cells; the chosen cell is shown and reported as
// clickFocusRegionChanged(mode, column, row).
#include "scene/MainScene.h"

#include "foundation/SettingIni.h"

#include <QGraphicsRectItem>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace {

// The columns and rows set the cell size; the highest indexes limit which cells can be chosen.
// They differ in the coarse grid, where a side cut into 6 offers only cells 0 to 4 and leaves half
// a cell free at either end.
struct GridShape
{
    int columns;
    int rows;
    int highestColumn;
    int highestRow;
};

// A quarter turn swaps the two directions, so the grid turns with the picture.
GridShape gridShape(bool coarse, bool quarterTurned)
{
    if (!coarse)
        return quarterTurned ? GridShape{15, 17, 14, 16} : GridShape{17, 15, 16, 14};
    return quarterTurned ? GridShape{5, 6, 4, 4} : GridShape{6, 5, 4, 4};
}

// The cell moved into the scene, as the rectangle item shows it.
QRectF cellInsideScene(const QRect &cell, double sceneWidth, double sceneHeight)
{
    // The cell is moved, not cut: one 100 wide at x = 950 in a scene 1000 wide goes to 900.
    double x = std::max(cell.x(), 0);
    double y = std::max(cell.y(), 0);
    if (x + cell.width() > sceneWidth)
        x = sceneWidth - cell.width();
    if (y + cell.height() > sceneHeight)
        y = sceneHeight - cell.height();
    return QRectF(std::trunc(x), std::trunc(y), cell.width(), cell.height());
}

} // namespace

// Besides filling rect, this updates the stored column and row, and the focus point where it is
// negative. A positive focus point chooses the cell; otherwise the stored column and row do.
void MainScene::focusCellRect(QRect &rect)
{
    const double W = width();
    const double H = height();
    const QRect &R = m_focusRegionRect;
    // The grid is the scene enlarged by the region rectangle's size. Adding R's position turns
    // scene coordinates into grid ones, and subtracting it below turns them back.
    const int gridW = int(std::trunc(W + R.width()));
    const int gridH = int(std::trunc(H + R.height()));
    const bool quarter = m_rotateState == 90 || m_rotateState == 270;
    const GridShape g = gridShape(m_isBigFocusRect, quarter);
    const int cw = gridW / g.columns;
    const int ch = gridH / g.rows;
    int column = m_focusColumn;
    int row = m_focusRow;
    // A scene smaller than the grid has empty cells: the stored cell stays.
    if (m_focusX > 0 && m_focusY > 0 && cw > 0 && ch > 0) {
        const double X = R.x() + m_focusX;
        const double Y = R.y() + m_focusY;
        row = int(std::trunc(Y / ch));
        column = int(std::trunc(X / cw));
        // The coarse cells start after a margin. With gridW 1200, cw is 200 and mx is 100, so X =
        // 450 gives 350 / 200 = column 1, which covers 300 to 500. A point in the near margin
        // counts as cell 0, one in the far margin is limited to cell 4 below.
        if (m_isBigFocusRect) {
            if (quarter) {
                const int my = (gridH - 5 * ch) / 2;
                row = int(std::trunc(std::max(0.0, Y - my))) / ch;
            } else {
                const int mx = (gridW - 5 * cw) / 2;
                column = int(std::trunc(std::max(0.0, X - mx))) / cw;
            }
        }
    }
    column = std::min(column, g.highestColumn);
    row = std::min(row, g.highestRow);
    m_focusColumn = column;
    m_focusRow = row;
    int x = int(std::trunc((gridW - (g.highestColumn + 1) * cw) / 2 + column * cw + 0.5 - R.x()));
    int y = int(std::trunc((gridH - (g.highestRow + 1) * ch) / 2 + row * ch + 0.5 - R.y()));
    // A cell reaching past the scene is shifted by one whole cell. Only the rectangle moves; the
    // stored column and row stay as chosen.
    if (W < x + cw)
        x -= cw;
    if (H < y + ch)
        y -= ch;
    if (x < 0)
        x += cw;
    if (y < 0)
        y += ch;
    rect = QRect(x, y, cw, ch);
    // A negative coordinate means that no point is set; the centre of the cell takes its place.
    if (m_focusX < 0)
        m_focusX = rect.center().x();
    if (m_focusY < 0)
        m_focusY = rect.center().y();
}

void MainScene::updateLocalFocusRect()
{
    if (!m_localFocusRect) {
        m_localFocusRect = new QGraphicsRectItem(m_backgroundItem);
        QPen pen(localFocusColour());
        pen.setWidth(m_scaledDrawProperties.value(DrawProperty::DefaultLineWidth).toInt());
        m_localFocusRect->setPen(pen);
        // A parent that is already in the scene brings the child with it, so the item is added
        // only when that did not happen.
        if (!m_localFocusRect->scene())
            addItem(m_localFocusRect);
    }
    const bool option = SettingIni::instance()
                            ->getDisplayOptionProperties()
                            .value(int(DisplayOptionProperty::EnableOptionFocus), false)
                            .toBool();
    m_localFocusRect->setVisible(m_isShowFocusRect && option);
    // Done even while the rectangle is hidden, since it also brings the stored cell up to date.
    QRect cell;
    focusCellRect(cell);
    m_localFocusRect->setRect(cellInsideScene(cell, width(), height()));
}

void MainScene::setLocalFocusState(bool clickFocus, bool isBigFocusRect, bool isShowFocusRect)
{
    const bool wasBig = m_isBigFocusRect;
    m_clickFocus = clickFocus;
    m_isBigFocusRect = isBigFocusRect;
    m_isShowFocusRect = isShowFocusRect;
    if (isBigFocusRect) {
        m_focusColumn = std::min(m_focusColumn, 4);
        m_focusRow = std::min(m_focusRow, 4);
    }
    // This can change the stored cell, so it runs before the signal reports it.
    updateLocalFocusRect();
    if (wasBig != isBigFocusRect)
        emit clickFocusRegionChanged(isBigFocusRect, m_focusColumn, m_focusRow);
}

void MainScene::setFocusRegionGrid(int mode, int x, int y)
{
    m_focusColumn = x;
    m_focusRow = y;
    m_isBigFocusRect = mode == 1;
    // Clears the focus point, which would otherwise win over the given column and row in
    // focusCellRect.
    m_focusX = -1.0;
    m_focusY = -1.0;
    updateLocalFocusRect();
}

void MainScene::setFocusRegionRect(const QRect &rect)
{
    m_focusRegionRect = rect;
    QRect cell;
    // Called for the column and row it stores, which the signal then reports; the rectangle itself
    // is not used.
    focusCellRect(cell);
    emit clickFocusRegionChanged(m_isBigFocusRect, m_focusColumn, m_focusRow);
}

void MainScene::setFocusPoint(const QPointF &point)
{
    m_focusX = point.x();
    m_focusY = point.y();
}

// Turns the focus point with the picture and chooses the cell again. The sizes w and h are those
// after the turn: from 1600 x 1200 by 90 degrees, w is 1200 and the point (100, 200) goes to
// (1000, 100).
void MainScene::rotateLocalFocus(int rotateVal, int w, int h)
{
    if (!m_localFocusRect || !m_localFocusRect->isVisible()) {
        m_rotateState = rotateVal;
        return;
    }
    const QRectF current = m_localFocusRect->rect();
    if (!(m_focusX > 0 && m_focusY > 0)) {
        m_focusX = current.x() + std::trunc(current.width() / 3);
        m_focusY = current.y() + std::trunc(current.height() / 3);
    }
    // The same turn can appear with either sign, as 0 to 270 and 90 to 0 are both a quarter turn
    // back. Any other difference leaves the point in place.
    const int d = rotateVal - m_rotateState;
    const double fx = m_focusX, fy = m_focusY;
    double nx = fx, ny = fy;
    if (d == 90 || d == -270) {
        nx = w - fy;
        ny = fx;
    } else if (d == -90 || d == 270) {
        nx = fy;
        ny = h - fx;
    } else if (d == 180 || d == -180) {
        nx = w - fx;
        ny = h - fy;
    }
    m_focusX = std::trunc(std::max(0.0, nx));
    m_focusY = std::trunc(std::max(0.0, ny));
    // Set before the cell is computed, because focusCellRect reads it to choose the turned grid.
    m_rotateState = rotateVal;
    QRect cell;
    focusCellRect(cell);
    m_localFocusRect->setRect(cellInsideScene(cell, width(), height()));
    emit clickFocusRegionChanged(m_isBigFocusRect, m_focusColumn, m_focusRow);
}
