// CheckBoxHeader: a horizontal table header whose first section carries a
// "select all" check box. User clicks on the box are reported by
// checkStateChanged; the owner mirrors its rows into the box through
// setCheckState, which never reports back.
#pragma once

#include <QHeaderView>

class QAbstractItemModel;
class QCheckBox;

class CheckBoxHeader : public QHeaderView
{
    Q_OBJECT

public:
    CheckBoxHeader(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Sets the box without emitting checkStateChanged; the partly checked
    // state shows the box's third state. Nothing happens for the stored state.
    void setCheckState(Qt::CheckState state);
    Qt::CheckState checkState() const { return m_state; }

    // The header text of section 0 is read from the model: follow its changes.
    void setModel(QAbstractItemModel *model) override;

public Q_SLOTS:
    // Places, labels and shows the box over section 0, or hides it when
    // there is no visible first section.
    void updateBoxGeometry();

Q_SIGNALS:
    // The user toggled the box; Qt::Checked or Qt::Unchecked.
    void checkStateChanged(Qt::CheckState state);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    QRect boxRect() const;

    Qt::CheckState m_state = Qt::Unchecked;
    QCheckBox *m_box = nullptr;
    QMetaObject::Connection m_headerDataConnection;
};
