// LabelAliasSettingsDialog: the rows of label words, priming and reading
// the aliases, and the reset to the built-in words.
#include "dialogs/LabelAliasSettingsDialog.h"

#include "foundation/DrawProperty.h"
#include "foundation/TranslationManager.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

struct LabelRow
{
    const char *key;
    const char *nameId;
    DrawProperty alias;
};

// The rows in display order.
const LabelRow kLabelRows[] = {
    {"Len", "id_len", DrawProperty::OtherSetAliasLen},
    {"Dis", "id_dis", DrawProperty::OtherSetAliasDis},
    {"R", "id_radius", DrawProperty::OtherSetAliasR},
    {"D", "id_diameter", DrawProperty::OtherSetAliasD},
    {"CLen", "id_cLen", DrawProperty::OtherSetAliasCLen},
    {"Area", "id_area", DrawProperty::OtherSetAliasArea},
    {"Wid", "id_wid", DrawProperty::OtherSetAliasWid},
    {"Hei", "id_hei", DrawProperty::OtherSetAliasHei},
    {"Angle", "id_angle", DrawProperty::OtherSetAliasAngle},
    {"Radian", "id_radian", DrawProperty::OtherSetAliasRadian},
    {"Eccentricity", "id_eccentricity", DrawProperty::OtherSetAliasEccentricity},
    {"Center", "id_center_point", DrawProperty::OtherSetAliasCenter},
};

} // namespace

LabelAliasSettingsDialog::LabelAliasSettingsDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("LabelAliasSettingsDialog"));
    setWindowTitle(translated("id_annotation_definition"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *layout = new QVBoxLayout(this);

    m_table = new QTableWidget(0, 2, this);
    m_table->setObjectName(QStringLiteral("aliases_table"));
    m_table->setHorizontalHeaderLabels({translated("id_property"), translated("id_alias_custom_label")});
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setShowGrid(false);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const LabelRow &row : kLabelRows) {
        const int r = m_table->rowCount();
        m_table->insertRow(r);
        auto *name = new QTableWidgetItem(translated(row.nameId));
        name->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 0, name);
        auto *edit = new QLineEdit(m_table);
        edit->setObjectName(QString::fromLatin1(row.key) + QStringLiteral("_lineEdit"));
        edit->setMinimumWidth(160);
        m_table->setCellWidget(r, 1, edit);
        m_aliasEdits.insert(QString::fromLatin1(row.key), edit);
    }
    int height = m_table->horizontalHeader()->height() + 2;
    for (int r = 0; r < m_table->rowCount(); ++r)
        height += m_table->rowHeight(r);
    m_table->setMinimumHeight(height);
    layout->addWidget(m_table);

    auto *resetRow = new QHBoxLayout;
    auto *reset = new QPushButton(translated("id_reset_default_labels"), this);
    reset->setObjectName(QStringLiteral("resetDefault_btn"));
    resetRow->addWidget(reset);
    resetRow->addStretch();
    layout->addLayout(resetRow);
    connect(reset, &QPushButton::clicked, this, [this] { setAliases(defaultLabels()); });

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(translated("id_ok"));
    buttons->button(QDialogButtonBox::Cancel)->setText(translated("id_cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

LabelAliasSettingsDialog::~LabelAliasSettingsDialog() = default;

void LabelAliasSettingsDialog::setAliases(const QMap<QString, QString> &aliases)
{
    const QMap<QString, QString> defaults = defaultLabels();
    for (auto it = m_aliasEdits.cbegin(); it != m_aliasEdits.cend(); ++it)
        it.value()->setText(aliases.value(it.key(), defaults.value(it.key())));
}

QMap<QString, QString> LabelAliasSettingsDialog::aliases() const
{
    QMap<QString, QString> out;
    for (auto it = m_aliasEdits.cbegin(); it != m_aliasEdits.cend(); ++it)
        out.insert(it.key(), it.value()->text().trimmed());
    return out;
}

QMap<QString, QString> LabelAliasSettingsDialog::defaultLabels()
{
    QMap<QString, QString> labels;
    for (const LabelRow &row : kLabelRows)
        labels.insert(QString::fromLatin1(row.key), QString());
    return labels;
}

QList<QPair<QString, int>> LabelAliasSettingsDialog::aliasKeys()
{
    QList<QPair<QString, int>> keys;
    for (const LabelRow &row : kLabelRows)
        keys << qMakePair(QString::fromLatin1(row.key), static_cast<int>(row.alias));
    return keys;
}
