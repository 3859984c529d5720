// CheckBoxHeader: the box lives on the viewport over section 0 and takes the
// section's header text; section 0 itself is painted without text so the
// label is not drawn twice.
#include "foundation/CheckBoxHeader.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QPainter>
#include <QStyleOptionHeader>

CheckBoxHeader::CheckBoxHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);

    m_box = new QCheckBox(viewport());
    m_box->setTristate(false);
    m_box->setFocusPolicy(Qt::NoFocus);
    m_box->setAutoFillBackground(false);
    m_box->setAttribute(Qt::WA_TranslucentBackground);
    connect(m_box, &QCheckBox::stateChanged, this, [this](int boxState) {
        // A partly checked box (only reachable after the owner set it) counts
        // as unchecked: the user either selects all or not.
        const Qt::CheckState next = boxState == Qt::Checked ? Qt::Checked : Qt::Unchecked;
        if (next == m_state)
            return;
        m_state = next;
        emit checkStateChanged(next);
    });

    connect(this, &QHeaderView::sectionResized, this, &CheckBoxHeader::updateBoxGeometry);
    connect(this, &QHeaderView::sectionMoved, this, &CheckBoxHeader::updateBoxGeometry);
    connect(this, &QHeaderView::geometriesChanged, this, &CheckBoxHeader::updateBoxGeometry);
    updateBoxGeometry();
}

void CheckBoxHeader::setCheckState(Qt::CheckState state)
{
    if (state == m_state)
        return;
    m_state = state;
    if (m_box) {
        const QSignalBlocker blocker(m_box);
        m_box->setCheckState(state);
        m_box->update();
    }
    updateSection(0);
}

void CheckBoxHeader::setModel(QAbstractItemModel *model)
{
    disconnect(m_headerDataConnection);
    QHeaderView::setModel(model);
    if (model) {
        m_headerDataConnection = connect(model, &QAbstractItemModel::headerDataChanged, this,
                                         &CheckBoxHeader::updateBoxGeometry);
    }
    updateBoxGeometry();
}

QRect CheckBoxHeader::boxRect() const
{
    const QRect section(sectionViewportPosition(0), 0, sectionSize(0), height());
    return section.adjusted(2, 0, -2, 0);
}

void CheckBoxHeader::updateBoxGeometry()
{
    if (!m_box)
        return;
    // While a section is being hidden it is first resized to 0, before it
    // counts as hidden: treat that as hidden too, or the box would widen it again.
    if (count() == 0 || isSectionHidden(0) || sectionSize(0) == 0 || orientation() != Qt::Horizontal) {
        m_box->hide();
        return;
    }
    const QAbstractItemModel *m = model();
    m_box->setText(m ? m->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString() : QString());

    const int wanted = m_box->sizeHint().width() + 12;
    if (sectionSize(0) < wanted)
        resizeSection(0, wanted); // re-enters through sectionResized; the rectangle below is fresh
    m_box->setGeometry(boxRect());
    m_box->raise();
    m_box->show();
}

void CheckBoxHeader::resizeEvent(QResizeEvent *event)
{
    QHeaderView::resizeEvent(event);
    updateBoxGeometry();
}

void CheckBoxHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (logicalIndex != 0) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.section = 0;
    option.rect = rect;
    option.text.clear();
    option.icon = QIcon();
    const int visual = visualIndex(0);
    if (count() == 1)
        option.position = QStyleOptionHeader::OnlyOneSection;
    else if (visual == 0)
        option.position = QStyleOptionHeader::Beginning;
    else if (visual == count() - 1)
        option.position = QStyleOptionHeader::End;
    else
        option.position = QStyleOptionHeader::Middle;
    style()->drawControl(QStyle::CE_Header, &option, painter, this);
    painter->restore();
}

#include "moc_CheckBoxHeader.cpp"
