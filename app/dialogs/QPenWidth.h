// QPenWidth: a label that paints a sample line in one pen style over the
// left half of its width.
#pragma once

#include <QLabel>

class QPenWidth : public QLabel
{
    Q_OBJECT

public:
    explicit QPenWidth(QWidget *parent = nullptr) : QLabel(parent) {}

    int penStyle() const { return m_penStyle; }
    void setPenStyle(int style);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_penStyle = Qt::SolidLine;
};
