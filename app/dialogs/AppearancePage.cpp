// The appearance page: theme and scaling rule of group "base".
#include "dialogs/AppearancePage.h"

#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/Theme.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

using FormHelpers::named;

// Lays out the theme box and the pair of scaling buttons, and moves their values between the
// controls and the settings. load() fills the controls from the values in force, and save() writes
// the marked ones and reports whether a restart is needed. The captions stay empty until
// retranslateTexts() runs, which BasicSettings calls at the end of its constructor. The two radio
// buttons form one exclusive group, and the combo box carries the stored theme number as item
// data.
AppearancePage::AppearancePage(QWidget *parent)
    : PreferencesPage({"appearance_widget", "verticalLayout_2", "scrollArea_3", "scrollAreaWidgetContents_3",
                       "verticalLayout_5", 431},
                      parent)
{
    auto *group = named(new QGroupBox(this), "groupBox");
    auto *grid = new QGridLayout(group);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    m_styleLabel = named(new QLabel(group), "label_3");
    m_style = named(new QComboBox(group), "style_comboBox");
    m_style->addItem(translated("id_black"), 0);
    m_style->addItem(translated("id_white"), 1);
    m_scalingLabel = named(new QLabel(group), "controlPanelStretching_lab");
    m_fixedSize = named(new QRadioButton(group), "fixedSize_radioButton");
    m_proportional = named(new QRadioButton(group), "proportionalScaling_radioButton");
    grid->addWidget(m_styleLabel, 0, 0);
    grid->addWidget(m_style, 0, 1, 1, 2);
    grid->addWidget(m_scalingLabel, 1, 0);
    grid->addWidget(m_fixedSize, 1, 1);
    grid->addWidget(m_proportional, 1, 2);
    column()->addWidget(group);
    closeColumn();

    m_scalingGroup = new QButtonGroup(this);
    m_scalingGroup->addButton(m_fixedSize);
    m_scalingGroup->addButton(m_proportional);
}

void AppearancePage::load()
{
    // A theme number without an entry gives -1, and the current selection then stays.
    const int index = m_style->findData(CurrentThemeIndex);
    if (index >= 0)
        m_style->setCurrentIndex(index);
    // Any value other than 0 counts as proportional, matching scalingValue().
    if (CurrentScalingRule == 0)
        m_fixedSize->setChecked(true);
    else
        m_proportional->setChecked(true);
}

int AppearancePage::scalingValue() const { return m_fixedSize->isChecked() ? 0 : 1; }

bool AppearancePage::save()
{
    bool restart = false;
    SettingIni *store = SettingIni::instance();
    if (isMarked(m_style)) {
        store->setBaseProperty(BaseProperty::InterfaceStyleProperty, m_style->currentData().toInt());
        restart = true;
    }
    // Switching the pair toggles both buttons, so both can be marked. The value is then written
    // twice, but it is the same one, since scalingValue() reads the state of the pair and not of
    // the button in the loop.
    for (QRadioButton *button : {m_fixedSize, m_proportional}) {
        if (isMarked(button)) {
            store->setBaseProperty(BaseProperty::AppearanceScalingRules, scalingValue());
            restart = true;
        }
    }
    return restart;
}

void AppearancePage::retranslateTexts()
{
    // The box is not kept as a member, so its object name must stay the one given in the
    // constructor; otherwise findChild() returns null here.
    findChild<QGroupBox *>(QStringLiteral("groupBox"))->setTitle(translated("id_appearance"));
    m_styleLabel->setText(translated("id_style"));
    // Items are addressed by position, black first and white second. Changing their text leaves
    // the item data and the selection alone, so no index change is reported.
    m_style->setItemText(0, translated("id_black"));
    m_style->setItemText(1, translated("id_white"));
    m_scalingLabel->setText(translated("id_scaling_strategy"));
    m_fixedSize->setText(translated("id_fixed_size"));
    m_proportional->setText(translated("id_proportional_scaling"));
}

PreferencesPage::Watched AppearancePage::watched() const
{
    Watched w;
    w.combos = {m_style};
    w.toggled = {m_fixedSize, m_proportional};
    return w;
}

#include "moc_AppearancePage.cpp"
