// QPenWidget: one pen-style entry of a LineStyleCombobox (and its face): a
// read-only line edit showing a QPenWidth sample. A press reports the
// entry's style and is not passed on.
#pragma once

#include <QLineEdit>

class QLabel;
class QPenWidth;

class QPenWidget : public QLineEdit
{
    Q_OBJECT

public:
    explicit QPenWidget(QWidget *parent = nullptr);

    int penStyle() const { return m_penStyle; }
    // The entry's style and its sample's.
    void setPenStyle(int style);
    QPenWidth *sample() const { return m_sample; }

signals:
    void click(const Qt::PenStyle &index);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *m_spacer;
    QPenWidth *m_sample;
    int m_penStyle = Qt::SolidLine;
};
