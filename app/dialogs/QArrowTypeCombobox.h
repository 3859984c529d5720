// QArrowTypeCombobox: picks the end-point shape of a line. The closed box
// shows a sample of the current shape; its popup lists one sample per
// offered shape, and a click on a sample chooses it. No text is shown.
#pragma once

#include <QComboBox>

#include "dialogs/DrawGraphicsInfo.h"

class ArrowTypeWidget;
class QListWidget;

class QArrowTypeCombobox : public QComboBox
{
    Q_OBJECT

public:
    explicit QArrowTypeCombobox(QWidget *parent = nullptr);

    void addPointShapes(const QList<PointShape> &shapes);
    int pointShape() const { return m_pointShape; }
    // Shows shape as current and emits selectedItemChanged, also when unchanged.
    void setPointShape(int shape);
    ArrowTypeWidget *face() const { return m_face; }
    QListWidget *list() const { return m_list; }

    // Makes the entry of the current shape the current index (entry 0 when
    // none carries it), then opens the popup.
    void showPopup() override;

signals:
    void selectedItemChanged(PointShape style);

private slots:
    void onClickPenWidget(const PointShape &style);

private:
    ArrowTypeWidget *m_face;
    QListWidget *m_list;
    int m_pointShape = 2;
};
