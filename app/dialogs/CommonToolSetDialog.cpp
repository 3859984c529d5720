// The common-tool choice: a grid of tool check boxes and a close button.
#include "dialogs/CommonToolSetDialog.h"

#include "foundation/DisplayNames.h"
#include "foundation/TranslationManager.h"
#include "constants/MeasureWidgetTools.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>

namespace {
QString stemOf(const QCheckBox *box) { return box->objectName().chopped(1); }
} // namespace

CommonToolSetDialog::CommonToolSetDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("CommonToolSetDialog"));
    setWindowTitle(TranslationManager::instance()->translate(QStringLiteral("id_common_tool_set")));
    auto *grid = new QGridLayout(this);
    int i = 0;
    for (const MeasureToolButton &tool : MeasureToolButtons) {
        if (!isMeasuringTool(tool))
            continue;
        QString stem = QString::fromLatin1(tool.name);
        stem.chop(4); // "_btn"
        auto *box = new QCheckBox(this);
        box->setObjectName(stem + QLatin1Char('_'));
        QString text = stem;
        text.remove(QStringLiteral("draw"));
        translateDisplayName(text);
        box->setText(text);
        grid->addWidget(box, i / 4, i % 4);
        ++i;
        m_boxes << box;
        connect(box, &QCheckBox::clicked, this, [this] {
            updateLimit();
            emit sendCommonBtn(checkedTools());
        });
    }
    auto *close = new QPushButton(TranslationManager::instance()->translate(QStringLiteral("id_ok")), this);
    close->setObjectName(QStringLiteral("ok_btn"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(close, i / 4 + 1, 3);
}

void CommonToolSetDialog::setCurrentTools(const QMap<QString, QString> &tools)
{
    const QStringList names = tools.values();
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setChecked(names.contains(stemOf(box)));
    updateLimit();
}

QStringList CommonToolSetDialog::checkedTools() const
{
    QStringList out;
    for (const QCheckBox *box : m_boxes) {
        if (box->isChecked())
            out << stemOf(box);
    }
    return out;
}

void CommonToolSetDialog::updateLimit()
{
    const bool full = checkedTools().size() >= MaxTools;
    for (QCheckBox *box : qAsConst(m_boxes))
        box->setEnabled(box->isChecked() || !full);
}

#include "moc_CommonToolSetDialog.cpp"
