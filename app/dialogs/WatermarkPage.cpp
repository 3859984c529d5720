// The watermark page: group "watermask" of the settings store.
#include "dialogs/WatermarkPage.h"

#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using FormHelpers::named;

namespace {
const char *const CornerIds[] = {"id_tLeft", "id_bLeft", "id_tRight", "id_bRight"};

QComboBox *cornerCombo(QWidget *parent, const char *name)
{
    auto *combo = named(new QComboBox(parent), name);
    for (int corner = 0; corner < 4; ++corner)
        combo->addItem(translated(CornerIds[corner]), corner);
    return combo;
}

void selectData(QComboBox *combo, const QVariant &value)
{
    const int index = combo->findData(value.toInt());
    if (value.isValid() && index >= 0)
        combo->setCurrentIndex(index);
}
} // namespace

WatermarkPage::WatermarkPage(QWidget *parent)
    : PreferencesPage({"watermark_widget", "verticalLayout_16", "scrollArea_5", "scrollAreaWidgetContents_5",
                       "verticalLayout_17", 194},
                      parent)
{
    m_dateTimeGroup = named(new QGroupBox(this), "groupBox_10");
    auto *grid = new QGridLayout(m_dateTimeGroup);
    grid->setObjectName(QStringLiteral("gridLayout_4"));
    m_time = named(new QCheckBox(m_dateTimeGroup), "watermarkTime_checkBox");
    m_timeFormat = named(new QComboBox(m_dateTimeGroup), "watermarkTime_comboBox");
    m_timeFormat->addItem(QStringLiteral("hh:mm:ss "));
    m_date = named(new QCheckBox(m_dateTimeGroup), "watermarkDate_checkBox");
    m_dateFormat = named(new QComboBox(m_dateTimeGroup), "watermarkDate_comboBox");
    m_dateFormat->addItem(QStringLiteral("yyyy/MM/dd "));
    m_colorLabel = named(new QLabel(m_dateTimeGroup), "label_4");
    m_color = named(new QToolButton(m_dateTimeGroup), "watermarkColor_tBtn");
    m_color->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_locationLabel = named(new QLabel(m_dateTimeGroup), "label_5");
    m_location = cornerCombo(m_dateTimeGroup, "watermarkLoc_comboBox");
    grid->addWidget(m_time, 0, 0);
    grid->addWidget(m_timeFormat, 0, 1);
    grid->addWidget(m_date, 1, 0);
    grid->addWidget(m_dateFormat, 1, 1);
    grid->addWidget(m_colorLabel, 2, 0);
    grid->addWidget(m_color, 2, 1);
    grid->addWidget(m_locationLabel, 3, 0);
    grid->addWidget(m_location, 3, 1);
    column()->addWidget(m_dateTimeGroup);

    m_otherGroup = named(new QGroupBox(this), "groupBox_5");
    auto *other = new QGridLayout(m_otherGroup);
    other->setObjectName(QStringLiteral("gridLayout_5"));
    m_res = named(new QCheckBox(m_otherGroup), "watermarkRes_cBox");
    m_resLocation = cornerCombo(m_otherGroup, "watermarkResLoc_comboBox");
    m_resColor = named(new QToolButton(m_otherGroup), "watermarkResColor_tBtn");
    m_resColor->setMinimumWidth(70);
    m_magnification = named(new QCheckBox(m_otherGroup), "watermarkMagnification_cBox");
    m_magnificationLocation = cornerCombo(m_otherGroup, "watermarkMagnificationLoc_comboBox");
    m_magnificationColor = named(new QToolButton(m_otherGroup), "watermarkMagnificationColor_tBtn");
    m_magnificationColor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_magnificationColor->setMinimumWidth(70);
    m_custom = named(new QCheckBox(m_otherGroup), "watermarkCustomText_cBox");
    m_customText = named(new QLineEdit(m_otherGroup), "watermarkCustomText_lineEdit");
    m_customLocation = cornerCombo(m_otherGroup, "watermarkCustomTextLoc_comboBox");
    m_customColor = named(new QToolButton(m_otherGroup), "watermarkCustomTextColor_tBtn");
    m_customColor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_customColor->setMinimumWidth(70);
    other->addWidget(m_res, 0, 0);
    other->addWidget(m_resLocation, 0, 1);
    other->addWidget(m_resColor, 0, 2);
    other->addWidget(m_magnification, 1, 0);
    other->addWidget(m_magnificationLocation, 1, 1);
    other->addWidget(m_magnificationColor, 1, 2);
    other->addWidget(m_custom, 2, 0);
    other->addWidget(m_customText, 2, 1, 1, 2);
    other->addWidget(m_customLocation, 3, 1);
    other->addWidget(m_customColor, 3, 2);
    column()->addWidget(m_otherGroup);
    closeColumn();
    QMetaObject::connectSlotsByName(this);
}

void WatermarkPage::setButtonColor(QToolButton *button, const QColor &color)
{
    button->setProperty("color", color);
    button->setStyleSheet(FormHelpers::swatchStyle(color));
}

QColor WatermarkPage::colorOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    // Colours stored as text ("#rrggbb", names) convert; anything else is invalid.
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

void WatermarkPage::load()
{
    const QMap<int, QVariant> s = SettingIni::instance()->getWatermarkProperties();
    const auto v = [&s](WatermarkProperty p) { return s.value(int(p)); };
    m_date->setChecked(v(WatermarkProperty::EnableDate).toBool());
    m_dateFormat->setCurrentIndex(v(WatermarkProperty::DateFormatIndex).toInt());
    m_time->setChecked(v(WatermarkProperty::EnableTime).toBool());
    m_timeFormat->setCurrentIndex(v(WatermarkProperty::TimeFormatIndex).toInt());
    setButtonColor(m_color, colorOf(v(WatermarkProperty::TextColor)));
    selectData(m_location, v(WatermarkProperty::Position));
    m_res->setChecked(v(WatermarkProperty::EnableResolution).toBool());
    setButtonColor(m_resColor, colorOf(v(WatermarkProperty::ResolutionColor)));
    selectData(m_resLocation, v(WatermarkProperty::ResolutionPosition));
    m_magnification->setChecked(v(WatermarkProperty::EnableMagnification).toBool());
    setButtonColor(m_magnificationColor, colorOf(v(WatermarkProperty::MagnificationColor)));
    selectData(m_magnificationLocation, v(WatermarkProperty::MagnificationPosition));
    m_custom->setChecked(v(WatermarkProperty::EnableCustomText).toBool());
    m_customText->setText(v(WatermarkProperty::CustomText).toString());
    setButtonColor(m_customColor, colorOf(v(WatermarkProperty::CustomTextColor)));
    selectData(m_customLocation, v(WatermarkProperty::CustomTextPosition));
}

bool WatermarkPage::save()
{
    SettingIni *store = SettingIni::instance();
    const auto put = [store](QWidget *control, WatermarkProperty p, const QVariant &value) {
        if (isMarked(control))
            store->setWatermarkProperty(p, value);
    };
    const auto putColor = [store](QToolButton *button, WatermarkProperty p) {
        const QColor color = colorOf(button->property("color"));
        if (isMarked(button) && color.isValid())
            store->setWatermarkProperty(p, color);
    };
    put(m_time, WatermarkProperty::EnableTime, m_time->isChecked());
    put(m_timeFormat, WatermarkProperty::TimeFormatIndex, m_timeFormat->currentIndex());
    put(m_date, WatermarkProperty::EnableDate, m_date->isChecked());
    put(m_dateFormat, WatermarkProperty::DateFormatIndex, m_dateFormat->currentIndex());
    putColor(m_color, WatermarkProperty::TextColor);
    put(m_location, WatermarkProperty::Position, m_location->currentData().toInt());
    put(m_res, WatermarkProperty::EnableResolution, m_res->isChecked());
    put(m_resLocation, WatermarkProperty::ResolutionPosition, m_resLocation->currentData().toInt());
    putColor(m_resColor, WatermarkProperty::ResolutionColor);
    put(m_magnification, WatermarkProperty::EnableMagnification, m_magnification->isChecked());
    put(m_magnificationLocation, WatermarkProperty::MagnificationPosition, m_magnificationLocation->currentData().toInt());
    putColor(m_magnificationColor, WatermarkProperty::MagnificationColor);
    put(m_custom, WatermarkProperty::EnableCustomText, m_custom->isChecked());
    put(m_customText, WatermarkProperty::CustomText, m_customText->text());
    put(m_customLocation, WatermarkProperty::CustomTextPosition, m_customLocation->currentData().toInt());
    putColor(m_customColor, WatermarkProperty::CustomTextColor);
    return false;
}

void WatermarkPage::pickColor(QToolButton *button)
{
    const QColor picked = QColorDialog::getColor(colorOf(button->property("color")), nullptr, QString());
    if (picked.isValid())
        setButtonColor(button, picked);
}

void WatermarkPage::on_watermarkColor_tBtn_clicked() { pickColor(m_color); }
void WatermarkPage::on_watermarkResColor_tBtn_clicked() { pickColor(m_resColor); }
void WatermarkPage::on_watermarkMagnificationColor_tBtn_clicked() { pickColor(m_magnificationColor); }
void WatermarkPage::on_watermarkCustomTextColor_tBtn_clicked() { pickColor(m_customColor); }

void WatermarkPage::retranslateCornerCombo(QComboBox *combo)
{
    if (!combo || combo->count() < 4)
        return;
    for (int corner = 0; corner < 4; ++corner)
        combo->setItemText(corner, translated(CornerIds[corner]));
}

void WatermarkPage::retranslateTexts()
{
    m_dateTimeGroup->setTitle(translated("id_dateTime"));
    m_time->setText(translated("id_time"));
    m_date->setText(translated("id_date"));
    m_colorLabel->setText(translated("id_color"));
    m_locationLabel->setText(translated("id_location"));
    m_otherGroup->setTitle(translated("id_other"));
    m_res->setText(translated("id_res"));
    m_magnification->setText(translated("id_magnification"));
    m_custom->setText(translated("id_custom"));
    for (QComboBox *combo : {m_location, m_resLocation, m_magnificationLocation, m_customLocation})
        retranslateCornerCombo(combo);
}

PreferencesPage::Watched WatermarkPage::watched() const
{
    Watched w;
    w.toggled = {m_time, m_date, m_res, m_magnification, m_custom};
    w.combos = {m_timeFormat, m_dateFormat, m_location, m_resLocation, m_magnificationLocation, m_customLocation};
    w.clicked = {m_color, m_resColor, m_magnificationColor, m_customColor};
    w.edits = {m_customText};
    return w;
}

#include "moc_WatermarkPage.cpp"
