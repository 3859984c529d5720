// ArrowType: a label painting a sample line with its end-point shape
// (a PointShape) at both ends; unknown shapes paint nothing.
#pragma once

#include <QLabel>

class ArrowType : public QLabel
{
    Q_OBJECT

public:
    explicit ArrowType(QWidget *parent = nullptr);

    int pointShape() const { return m_pointShape; }
    void setPointShape(int shape);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_pointShape = 2;
};
