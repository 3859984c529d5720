// DrawGraphicsWidget: the live preview of a tool property panel. It only
// paints: the sample shape and labels come from the panel's preview
// computation (setDrawData), the appearance from the copy of the panel's
// current record that the panel assigns after each computation.
#pragma once

#include <QWidget>

#include "dialogs/DrawData.h"
#include "dialogs/DrawGraphicsInfo.h"

class DrawGraphicsWidget : public QWidget
{
    Q_OBJECT

public:
    explicit DrawGraphicsWidget(QWidget *parent = nullptr);
    ~DrawGraphicsWidget() override;

    // Takes the content; the caller repaints.
    void setDrawData(const DrawData &data);
    QStringList labels() const { return m_labels; }
    QList<QRect> labelRects() const { return m_labelRects; }
    QPainterPath path() const { return m_path; }
    QPainterPath auxiliaryPath() const { return m_auxiliaryPath; }

    // The appearance used by painting, assigned by the panel.
    DrawGraphicsInfo m_drawInfo;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_labels;
    QList<QRect> m_labelRects;
    QPainterPath m_path;
    QPainterPath m_auxiliaryPath;
};
