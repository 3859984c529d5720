// MeasureFlowPanel: the floating panel of measuring-tool buttons laid over a
// video view. A tool button emits the DrawType of its shape; the move handle
// drags the panel inside the area its owner gives it.
#pragma once

#include <QPoint>
#include <QWidget>

class QButtonGroup;
class QPushButton;

class MeasureFlowPanel : public QWidget
{
    Q_OBJECT

public:
    explicit MeasureFlowPanel(QWidget *parent = nullptr);

    // The area in which the panel may be dragged, written by the owner.
    int m_parentHeight = 0;
    int m_parentWidth = 0;

    // Checks the move handle, so that no tool is chosen. Emits nothing.
    void clearToolSelection();
    QButtonGroup *buttonGroup() const { return m_group; }

Q_SIGNALS:
    void signalSetDrawMode(int drawType);
    void signalChangePos();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    // A double click on the move handle asks the owner to move the panel
    // between the top and the bottom edge of the picture.
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void setupForm();
    void retranslateTexts();
    bool onHandle(const QPoint &pos) const;

    QButtonGroup *m_group = nullptr;
    QPushButton *m_handle = nullptr;
    QPoint m_pressPos;
    QPoint m_pressGlobalPos;
    QPoint m_dragOffset;
    bool m_dragging = false;
};
