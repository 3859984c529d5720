// ArrowTypeWidget: one end-point entry of a QArrowTypeCombobox (and its
// face): a read-only line edit showing an ArrowType sample. A press reports
// the entry's shape and is not passed on.
#pragma once

#include <QLineEdit>

#include "dialogs/DrawGraphicsInfo.h"

class ArrowType;

class ArrowTypeWidget : public QLineEdit
{
    Q_OBJECT

public:
    explicit ArrowTypeWidget(QWidget *parent = nullptr);

    int pointShape() const { return m_pointShape; }
    // The entry's shape and its sample's.
    void setPointShape(int shape);
    ArrowType *sample() const { return m_sample; }

signals:
    void click(const PointShape &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    ArrowType *m_sample;
    int m_pointShape = 2;
};
