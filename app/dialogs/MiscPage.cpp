// The miscellaneous page: video filter, anti-aliasing and close behaviour of group "base".
#include "dialogs/MiscPage.h"

#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

using FormHelpers::named;

namespace {
// Edits a few settings of the base group through combo boxes and radio buttons. The constructor
// fills the boxes with a stored number as each item's data, load selects the items by that number,
// and save writes back the boxes that are marked as edited, plus the close behaviour every time.
// The text tables are used both when filling the boxes and when the language changes, so row,
// stored number and text must keep the same order.
const char *const ScaleIds[] = {"id_basics_point", "id_bilinear", "id_bicubic", "id_lanczos", "id_area_interpolation"};
// The row is the stored mode: 0 for id_disable, 1 for id_MSAA. save() depends on the 1 when it
// picks the sample count.
const char *const AntiAliasingIds[] = {"id_disable", "id_MSAA"};

// A value that is still empty after the call converts to 0, which selects the first row of either
// box.
int storedInt(BaseProperty property)
{
    QVariant value;
    SettingIni::instance()->getBaseProperty(property, value);
    return value.toInt();
}
} // namespace

MiscPage::MiscPage(QWidget *parent)
    : PreferencesPage({"misc_widget", "verticalLayout_3", "scrollArea_6", "scrollAreaWidgetContents_6",
                       "verticalLayout_19", 395},
                      parent)
{
    m_videoGroup = named(new QGroupBox(this), "groupBox_11");
    auto *grid = new QGridLayout(m_videoGroup);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_scaleLabel = named(new QLabel(m_videoGroup), "videoScaleFiltering_label");
    m_scale = named(new QComboBox(m_videoGroup), "videoScaleFiltering_comboBox");
    // The item data equals the row, so id_bicubic is stored as 2. Inserting an entry in the middle
    // would change the meaning of settings already saved; the limit 5 must follow the table's
    // length.
    for (int i = 0; i < 5; ++i)
        m_scale->addItem(translated(ScaleIds[i]), i);
    m_antiAliasingLabel = named(new QLabel(m_videoGroup), "videoAntiAliasing_label");
    m_antiAliasing = named(new QComboBox(m_videoGroup), "videoAntiAliasing_comboBox");
    for (int i = 0; i < 2; ++i)
        m_antiAliasing->addItem(translated(AntiAliasingIds[i]), i);
    m_notice = named(new QLabel(m_videoGroup), "videoScaleNotice_label");
    grid->addWidget(m_scaleLabel, 0, 0);
    grid->addWidget(m_scale, 0, 1);
    grid->addWidget(m_antiAliasingLabel, 1, 0);
    grid->addWidget(m_antiAliasing, 1, 1);
    grid->addWidget(m_notice, 2, 0, 1, 2);
    // The renderer has no anti-aliasing choice to offer yet.
    m_antiAliasingLabel->hide();
    // Only hidden: the box is still filled, loaded and watched, so load() and save() need no
    // special case for it.
    m_antiAliasing->hide();
    column()->addWidget(m_videoGroup);

    m_systemGroup = named(new QGroupBox(this), "system_groupBox");
    auto *system = new QGridLayout(m_systemGroup);
    system->setObjectName(QStringLiteral("gridLayout_6"));
    m_closeLabel = named(new QLabel(m_systemGroup), "closeMainPanel_lab");
    m_minimizeTray = named(new QRadioButton(m_systemGroup), "minimizeTray_rBtn");
    m_closeSoftware = named(new QRadioButton(m_systemGroup), "closeSoftware_rBtn");
    m_closeSoftware->setChecked(true);
    system->addWidget(m_closeLabel, 0, 0);
    system->addWidget(m_minimizeTray, 0, 1);
    system->addWidget(m_closeSoftware, 0, 2);
    column()->addWidget(m_systemGroup);
    // The column is closed after both groups have been added to it.
    closeColumn();
    auto *closeGroup = new QButtonGroup(this);
    closeGroup->addButton(m_minimizeTray);
    closeGroup->addButton(m_closeSoftware);
}

// Selects by stored number. For a number no item carries, such as 7, findData returns -1 and the
// box keeps its current row.
void MiscPage::load()
{
    const int antiAliasing = m_antiAliasing->findData(storedInt(BaseProperty::VideoAntiAliasingMode));
    if (antiAliasing >= 0)
        m_antiAliasing->setCurrentIndex(antiAliasing);
    const int scale = m_scale->findData(storedInt(BaseProperty::VideoScaleMode));
    if (scale >= 0)
        m_scale->setCurrentIndex(scale);
    QVariant tray;
    SettingIni::instance()->getBaseProperty(BaseProperty::MinimizeTray, tray);
    showMinimizeTray(tray.toBool());
}

// Checking one button unchecks the other through their exclusive group. setChecked does not emit
// clicked, the signal group under which watched() lists both buttons, so the operator's clicks
// stay distinct from this call.
void MiscPage::showMinimizeTray(bool minimize)
{
    (minimize ? m_minimizeTray : m_closeSoftware)->setChecked(true);
}

bool MiscPage::save()
{
    SettingIni *store = SettingIni::instance();
    // An unmarked box is not written, so a stored number the box could not show survives a save.
    if (isMarked(m_antiAliasing)) {
        const int mode = m_antiAliasing->currentData().toInt();
        store->setBaseProperty(BaseProperty::VideoAntiAliasingMode, mode);
        // The sample count is derived from the mode and written with it, so the two stay in step:
        // mode 1 gives 4 samples, mode 0 gives 0.
        store->setBaseProperty(BaseProperty::VideoAntiAliasingSamples, mode == 1 ? 4 : 0);
    }
    if (isMarked(m_scale))
        store->setBaseProperty(BaseProperty::VideoScaleMode, m_scale->currentData().toInt());
    store->setBaseProperty(BaseProperty::MinimizeTray, m_minimizeTray->isChecked());
    return false;
}

void MiscPage::retranslateTexts()
{
    m_videoGroup->setTitle(translated("id_video"));
    m_scaleLabel->setText(translated("id_video_scale_filtering"));
    // Only the item texts are replaced. The item data and the current row stay, so a language
    // change does not alter the selection.
    for (int i = 0; i < m_scale->count() && i < 5; ++i)
        m_scale->setItemText(i, translated(ScaleIds[i]));
    m_antiAliasingLabel->setText(translated("id_video_anti_aliasing"));
    for (int i = 0; i < m_antiAliasing->count() && i < 2; ++i)
        m_antiAliasing->setItemText(i, translated(AntiAliasingIds[i]));
    m_notice->setText(translated("id_notice_lanczos_area_filtering"));
    m_systemGroup->setTitle(translated("id_system"));
    m_closeLabel->setText(translated("id_close_main_panel"));
    m_minimizeTray->setText(translated("id_minimize_to_tray"));
    m_closeSoftware->setText(translated("id_close_software"));
}

// The boxes and the radio buttons go into separate lists because they report edits through
// different signals.
PreferencesPage::Watched MiscPage::watched() const
{
    Watched w;
    w.combos = {m_antiAliasing, m_scale};
    w.clicked = {m_minimizeTray, m_closeSoftware};
    return w;
}

#include "moc_MiscPage.cpp"
