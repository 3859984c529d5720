// CommonToolSetDialog: the tool grid, loading the choice, the limit of
// seven, texts and theme icons.
#include "dialogs/CommonToolSetDialog.h"

#include "constants/MeasureWidgetTools.h"
#include "foundation/DisplayNames.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct CommonTool
{
    const char *stem;
    int row;
    int column;
};

// The 32 tools in table order: the order of every emitted list.
const CommonTool kTools[] = {
#define TOOL_COMMON(kind, row, column) {toolStemOf(Draw##kind), row, column},
#include "constants/ToolButtons.def"
};

} // namespace

CommonToolSetDialog::CommonToolSetDialog(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowTitle(translated("id_common_tool_set"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    for (QCheckBox *box : findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, &CommonToolSetDialog::slotAllCheckBoxClicked);
    for (QPushButton *button : findChild<QWidget *>(QStringLiteral("widget_13"))->findChildren<QPushButton *>())
        applyThemeIcon(button);
    initTexts();
}

CommonToolSetDialog::~CommonToolSetDialog() = default;

void CommonToolSetDialog::setupForm()
{
    setObjectName(QStringLiteral("CommonToolSetDialog"));
    resize(557, 247);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    auto *message = new QLabel(this);
    message->setObjectName(QStringLiteral("message_lab"));
    layout->addWidget(message);
    auto *tools = new QWidget(this);
    tools->setObjectName(QStringLiteral("widget_13"));
    auto *grid = new QGridLayout(tools);
    grid->setObjectName(QStringLiteral("gridLayout"));
    for (const CommonTool &tool : kTools) {
        const QString stem = QString::fromLatin1(tool.stem);
        auto *cell = new QWidget(tools);
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(0, 0, 0, 0);
        auto *icon = new QPushButton(cell);
        icon->setObjectName(stem + QStringLiteral("_btn1"));
        icon->setEnabled(false);
        icon->setFixedSize(32, 32);
        icon->setIconSize(QSize(26, 26));
        auto *box = new QCheckBox(cell);
        box->setObjectName(stem + QStringLiteral("_checkBox"));
        row->addWidget(icon);
        row->addWidget(box);
        grid->addWidget(cell, tool.row, tool.column);
        m_boxes << box;
    }
    layout->addWidget(tools);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

QString CommonToolSetDialog::stemOf(const QString &objectName)
{
    return objectName.split(QLatin1Char('_')).first();
}

void CommonToolSetDialog::setCommonToolMap(const QMap<QPushButton *, QString> &tools)
{
    loadStems(tools.values());
}

void CommonToolSetDialog::setCurrentTools(const QMap<QString, QString> &tools)
{
    loadStems(tools.values());
}

void CommonToolSetDialog::loadStems(const QStringList &stems)
{
    m_commonTools.clear();
    for (const QString &stem : stems) {
        if (!stem.isEmpty())
            m_commonTools << stem;
    }
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setChecked(m_commonTools.contains(stemOf(box->objectName())));
    updateSelection();
}

void CommonToolSetDialog::slotAllCheckBoxClicked(bool)
{
    updateSelection();
    emit sendCommonBtn(m_commonTools);
}

void CommonToolSetDialog::updateSelection()
{
    m_commonTools.clear();
    for (const QCheckBox *box : qAsConst(m_boxes)) {
        if (box->isChecked())
            m_commonTools << stemOf(box->objectName());
    }
    const bool full = m_commonTools.size() == MaxTools;
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setEnabled(!full || box->isChecked());
}

void CommonToolSetDialog::initTexts()
{
    findChild<QLabel *>(QStringLiteral("message_lab"))->setText(translated("id_common_tools_limit"));
    for (QPushButton *button : findChild<QWidget *>(QStringLiteral("widget_13"))->findChildren<QPushButton *>()) {
        QString name = stemOf(button->objectName());
        name.remove(QStringLiteral("draw"));
        translateDisplayName(name);
        button->setToolTip(name);
    }
}

void CommonToolSetDialog::applyThemeIcon(QPushButton *button)
{
    const QString stem = stemOf(button->objectName());
    if (stem.isEmpty())
        return;
    // The same picture when disabled: these buttons are disabled for good.
    QIcon icon;
    const QString file = ThemeIconPath + stem + QStringLiteral(".svg");
    icon.addFile(file, QSize(), QIcon::Normal, QIcon::Off);
    icon.addFile(file, QSize(), QIcon::Disabled, QIcon::Off);
    button->setIcon(icon);
}

#include "moc_CommonToolSetDialog.cpp"
