// The grid line change dialog: its form and the three controls that edit
// the line directly.
#include "dialogs/DrawChangeDialog.h"

#include "foundation/TranslationManager.h"
#include "shapes/GraphicsCross.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGraphicsLineItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPen>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QHBoxLayout *row(QVBoxLayout *parent, const char *name)
{
    auto *layout = new QHBoxLayout;
    layout->setObjectName(QLatin1String(name));
    parent->addLayout(layout);
    return layout;
}
} // namespace

DrawChangeDialog::DrawChangeDialog(QGraphicsLineItem *line, int mode, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("DrawChangeDialog"));
    resize(300, 208);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(10);
    layout->setContentsMargins(60, 10, 60, 10);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QHBoxLayout *widthRow = row(layout, "horizontalLayout_3");
    auto *widthLabel = new QLabel(translated("id_width"), this);
    widthLabel->setObjectName(QStringLiteral("label_3"));
    m_widthBox = new QSpinBox(this);
    m_widthBox->setObjectName(QStringLiteral("spinBox_2"));
    m_widthBox->setRange(1, 9);
    m_widthBox->setMinimumSize(120, 24);
    m_widthBox->setMaximumWidth(120);
    m_widthBox->setKeyboardTracking(true);
    widthRow->addWidget(widthLabel);
    widthRow->addWidget(m_widthBox);

    QHBoxLayout *colorRow = row(layout, "horizontalLayout_4");
    auto *colorLabel = new QLabel(translated("id_color"), this);
    colorLabel->setObjectName(QStringLiteral("label_4"));
    m_colorButton = new QPushButton(this);
    m_colorButton->setObjectName(QStringLiteral("pushButton_2"));
    m_colorButton->setMinimumSize(120, 24);
    m_colorButton->setMaximumWidth(120);
    m_colorButton->setStyleSheet(QStringLiteral("\nQPushButton { border: none;}"));
    colorRow->addWidget(colorLabel);
    colorRow->addWidget(m_colorButton);

    QHBoxLayout *lockRow = row(layout, "horizontalLayout");
    lockRow->setContentsMargins(0, 0, 0, 0);
    lockRow->addSpacerItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_lockBox = new QCheckBox(translated("id_lock"), this);
    m_lockBox->setObjectName(QStringLiteral("checkBox"));
    lockRow->addWidget(m_lockBox);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    QMetaObject::connectSlotsByName(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(translated("id_attribute"));

    QPen pen(Qt::black, 1, Qt::SolidLine);
    bool movable = false;
    if (mode == 1 && line) {
        m_line = line;
        pen = line->pen();
        movable = line->flags().testFlag(QGraphicsItem::ItemIsMovable);
    }
    // Connected already: a width the box clamps is applied to the line.
    m_widthBox->setValue(pen.width());
    setSwatch(pen.color());
    m_lockBox->setChecked(!movable);
}

void DrawChangeDialog::setSwatch(const QColor &color)
{
    m_colorButton->setStyleSheet(QStringLiteral("border: none; background-color: rgb(%1,%2,%3)")
                                     .arg(color.red())
                                     .arg(color.green())
                                     .arg(color.blue()));
}

void DrawChangeDialog::on_spinBox_2_valueChanged(int arg1)
{
    if (!m_line)
        return;
    if (auto *cross = dynamic_cast<GraphicsCross *>(m_line)) {
        cross->setPenWidth(arg1);
    } else {
        QPen pen = m_line->pen();
        pen.setWidth(arg1);
        m_line->setPen(pen);
    }
    m_line->update();
}

void DrawChangeDialog::on_pushButton_2_clicked()
{
    const QColor color = QColorDialog::getColor(Qt::white, nullptr, QString());
    if (!color.isValid())
        return;
    setSwatch(color);
    if (!m_line)
        return;
    if (auto *cross = dynamic_cast<GraphicsCross *>(m_line)) {
        cross->setPenColor(color);
    } else {
        QPen pen = m_line->pen();
        pen.setColor(color);
        m_line->setPen(pen);
    }
    m_line->update();
}

void DrawChangeDialog::on_checkBox_clicked(bool checked)
{
    if (m_line)
        m_line->setFlag(QGraphicsItem::ItemIsMovable, !checked);
}

#include "moc_DrawChangeDialog.cpp"
