// ComboItem: layout and the hover-shown delete button.
#include "calibration/ComboItem.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>

#include "foundation/Theme.h"

// Holds the entry text and shows one child, a delete button that stays hidden until the pointer
// enters the row and hides again when it leaves. A click is passed on as deleteBtnClicked without
// naming the row, so the receiver has to know which entry the widget belongs to.
ComboItem::ComboItem(const QString &text, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
{
    m_deleteButton = new QPushButton(this);
    m_deleteButton->setObjectName(QStringLiteral("delete_btn"));
    m_deleteButton->setIcon(QIcon(ThemeIconPath + QStringLiteral("del.svg")));
    m_deleteButton->setIconSize(QSize(16, 16));
    m_deleteButton->setStyleSheet(QStringLiteral("border: none;"));
    m_deleteButton->hide();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(0);
    // The stretch takes the spare width and so pushes the button to the right margin.
    layout->addStretch();
    layout->addWidget(m_deleteButton);
    connect(m_deleteButton, &QPushButton::clicked, this, &ComboItem::deleteBtnClicked);
}

void ComboItem::enterEvent(QEvent *event)
{
    m_deleteButton->show();
    QWidget::enterEvent(event);
}

void ComboItem::leaveEvent(QEvent *event)
{
    m_deleteButton->hide();
    QWidget::leaveEvent(event);
}

#include "moc_ComboItem.cpp"
