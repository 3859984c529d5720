// The page-edit page: display options of the interface style in force.
#include "dialogs/PageEditPage.h"

#include "dialogs/PageEditOptions.h"
#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using FormHelpers::named;

PageEditPage::PageEditPage(QWidget *parent)
    : PreferencesPage({"pageEdit_widget", "verticalLayout", "scrollArea_2", "scrollAreaWidgetContents_2",
                       "verticalLayout_11", 40},
                      parent)
{
    m_layoutGroup = named(new QGroupBox(this), "groupBox_2");
    auto *grid = new QGridLayout(m_layoutGroup);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    m_navigationLabel = named(new QLabel(m_layoutGroup), "navigationBar_lab");
    m_navLeft = named(new QRadioButton(m_layoutGroup), "navigationBarLeft_radioButton");
    m_navTop = named(new QRadioButton(m_layoutGroup), "navigationBarTop_radioButton");
    m_navBottom = named(new QRadioButton(m_layoutGroup), "navigationBarBottom_radioButton");
    m_controlPanelLabel = named(new QLabel(m_layoutGroup), "controlPanel_lab");
    m_panelLeft = named(new QRadioButton(m_layoutGroup), "controlPanelLeft_radioButton");
    m_panelRight = named(new QRadioButton(m_layoutGroup), "controlPanelRight_radioButton");
    grid->addWidget(m_navigationLabel, 0, 0);
    grid->addWidget(m_navLeft, 0, 1);
    grid->addWidget(m_navTop, 0, 2);
    grid->addWidget(m_navBottom, 0, 3);
    grid->addWidget(m_controlPanelLabel, 1, 0);
    grid->addWidget(m_panelLeft, 1, 1);
    grid->addWidget(m_panelRight, 1, 2);
    column()->addWidget(m_layoutGroup);

    auto *navigation = new QButtonGroup(this);
    for (QRadioButton *b : {m_navLeft, m_navTop, m_navBottom})
        navigation->addButton(b);
    auto *panel = new QButtonGroup(this);
    panel->addButton(m_panelLeft);
    panel->addButton(m_panelRight);

    for (int g = 0; g < PageEditGroupCount; ++g) {
        auto *group = named(new QGroupBox(this), PageEditGroups[g].objectName);
        auto *layout = new QVBoxLayout(group);
        layout->setObjectName(QLatin1String(PageEditGroups[g].layoutName));
        m_optionGroups.append(group);
        column()->addWidget(group);
    }
    for (int i = 0; i < PageEditOptionCount; ++i) {
        const PageEditOption &option = PageEditOptions[i];
        auto *group = findChild<QGroupBox *>(QLatin1String(option.groupName));
        auto *box = named(new QCheckBox(group), option.objectName);
        group->layout()->addWidget(box);
        m_boxes.append(box);
    }
    closeColumn();
    m_acquireModule = findChild<QCheckBox *>(QStringLiteral("acquireModule_cBox"));
    const auto *acquireGroup = findChild<QGroupBox *>(QStringLiteral("acquireModule_groupBox"));
    for (QCheckBox *box : acquireGroup->findChildren<QCheckBox *>())
        connect(box, &QCheckBox::clicked, this, &PageEditPage::onAcquireModuleCBoxsClicked);
}

int PageEditPage::displayOptionOf(const QObject *control) const
{
    const int index = m_boxes.indexOf(qobject_cast<QCheckBox *>(const_cast<QObject *>(control)));
    return index < 0 ? 0 : int(PageEditOptions[index].property);
}

QVariant PageEditPage::radioGroupValue(const QAbstractButton *button) const
{
    if (button == m_navLeft || button == m_navTop || button == m_navBottom)
        return m_navTop->isChecked() ? 2 : m_navBottom->isChecked() ? 1 : 0;
    if (button == m_panelLeft || button == m_panelRight)
        return m_panelRight->isChecked();
    return false;
}

bool PageEditPage::supports(const CameraInfo &info, DisplayOptionProperty option)
{
    for (int i = 0; i < PageEditOptionCount; ++i)
        if (PageEditOptions[i].property == option)
            return PageEditOptions[i].supported && PageEditOptions[i].supported(info);
    return false;
}

void PageEditPage::enableCameraControlOptions(const CameraInfo &info)
{
    for (int i = 0; i < PageEditOptionCount; ++i)
        if (PageEditOptions[i].supported)
            m_boxes[i]->setEnabled(PageEditOptions[i].supported(info));
}

void PageEditPage::setOptionGroupsVisible(bool visible)
{
    for (QGroupBox *group : qAsConst(m_optionGroups))
        group->setVisible(visible);
}

void PageEditPage::load()
{
    const QMap<int, QVariant> options = SettingIni::instance()->getDisplayOptionProperties();
    for (int i = 0; i < PageEditOptionCount; ++i) {
        const auto found = options.constFind(int(PageEditOptions[i].property));
        if (found != options.constEnd())
            m_boxes[i]->setChecked(found->toBool());
    }
    bool ok = false;
    int side = options.value(int(DisplayOptionProperty::EnableLabelPagePos)).toInt(&ok);
    if (!ok || side < 0 || side > 2)
        side = 2;
    (side == 0 ? m_navLeft : side == 1 ? m_navBottom : m_navTop)->setChecked(true);
    if (options.value(int(DisplayOptionProperty::EnableSwapMainInterfaceControls), false).toBool())
        m_panelRight->setChecked(true);
    else
        m_panelLeft->setChecked(true);
}

bool PageEditPage::save()
{
    SettingIni *store = SettingIni::instance();
    for (int i = 0; i < PageEditOptionCount; ++i)
        if (isMarked(m_boxes[i]))
            store->setDisplayOptionProperty(PageEditOptions[i].property, m_boxes[i]->isChecked());
    for (QRadioButton *b : {m_navLeft, m_navTop, m_navBottom})
        if (isMarked(b))
            store->setDisplayOptionProperty(DisplayOptionProperty::EnableLabelPagePos, radioGroupValue(b));
    for (QRadioButton *b : {m_panelLeft, m_panelRight})
        if (isMarked(b))
            store->setDisplayOptionProperty(DisplayOptionProperty::EnableSwapMainInterfaceControls, radioGroupValue(b));
    return false;
}

void PageEditPage::onAcquireModuleCBoxsClicked(bool checked)
{
    QObject *box = sender();
    const auto *group = findChild<QGroupBox *>(QStringLiteral("acquireModule_groupBox"));
    if (box == m_acquireModule) {
        if (!checked)
            for (QCheckBox *feature : group->findChildren<QCheckBox *>())
                feature->setChecked(false);
    } else if (checked) {
        m_acquireModule->setChecked(true);
    }
}

void PageEditPage::retranslateTexts()
{
    m_layoutGroup->setTitle(translated("id_swap_main_interface_controls"));
    m_navigationLabel->setText(translated("id_navigation_bar"));
    m_navLeft->setText(translated("id_left"));
    m_navTop->setText(translated("id_navigation_bar_top"));
    m_navBottom->setText(translated("id_bottom"));
    m_controlPanelLabel->setText(translated("id_control_panel"));
    m_panelLeft->setText(translated("id_left"));
    m_panelRight->setText(translated("id_right"));
    for (int g = 0; g < PageEditGroupCount; ++g)
        m_optionGroups[g]->setTitle(translated(PageEditGroups[g].titleId));
    for (int i = 0; i < PageEditOptionCount; ++i)
        m_boxes[i]->setText(translated(PageEditOptions[i].textId));
}

PreferencesPage::Watched PageEditPage::watched() const
{
    Watched w;
    for (QCheckBox *box : m_boxes)
        w.toggled.append(box);
    for (QRadioButton *b : {m_navLeft, m_navTop, m_navBottom, m_panelLeft, m_panelRight})
        w.toggled.append(b);
    return w;
}

#include "moc_PageEditPage.cpp"
