// OtherSetWidget: form, loading and collecting the page's values, and the
// label alias dialog.
#include "dialogs/OtherSetWidget.h"

#include "dialogs/LabelAliasSettingsDialog.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Item order of the two cursor boxes: the stored index is the row.
const char *const kCrossStyles[] = {"id_none",      "id_single",    "id_double1Px", "id_double3Px",
                                    "id_double5Px", "id_double7Px", "id_double9Px"};
// Three rows, stored as 0, 1 and 2. A new entry belongs at the end, as inserting one earlier would
// shift the meaning of stored indexes.
const char *const kPointers[] = {"id_cross", "id_point", "id_null"};

// The property maps are keyed by plain int, so the enum value is converted at each access.
int key(DrawProperty p) { return static_cast<int>(p); }

} // namespace

// The cursor boxes are filled before loading, because an index can only be selected once its row
// exists. They are also filled before connecting, since the first item added to an empty box
// already changes its current index.
OtherSetWidget::OtherSetWidget(QWidget *parent)
    : QWidget(parent)
{
    setupForm();
    for (const char *id : kCrossStyles)
        m_cursorCross->addItem(translated(id));
    for (const char *id : kPointers)
        m_cursorType->addItem(translated(id));
    // Takes no arguments, so it fits all the signals below whatever they carry. The page's own
    // signal names no control either; a receiver calls collectDrawProperties for the whole page.
    auto changed = [this] { emit signalDrawPropertyChange(); };
    for (QCheckBox *box : {m_antialiasing, m_displayPopup, m_hideTextOnDrawing, m_serialNumber, m_dataType, m_unit})
        connect(box, &QCheckBox::stateChanged, this, changed);
    // The overload is named because valueChanged and currentIndexChanged can exist in more than
    // one form, and the compiler could not choose between them.
    connect(m_floatNum, QOverload<int>::of(&QSpinBox::valueChanged), this, changed);
    connect(m_cursorCross, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(m_cursorType, QOverload<int>::of(&QComboBox::currentIndexChanged), this, changed);
    connect(m_font, &QFontComboBox::currentFontChanged, this, changed);
    connect(m_aliasButton, &QPushButton::clicked, this, &OtherSetWidget::editLabelAliases);
    // This load runs with the controls connected, but no outside receiver can be connected yet
    // while the page is being constructed.
    loadDrawProperties(SettingIni::instance()->getDrawProperties());
    retranslateTexts();
}

OtherSetWidget::~OtherSetWidget() = default;

void OtherSetWidget::setupForm()
{
    setObjectName(QStringLiteral("OtherSetWidget"));
    resize(453, 296);
    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("widget"));
    outer->addWidget(body);
    auto *grid = new QGridLayout(body);
    grid->setObjectName(QStringLiteral("gridLayout"));
    // Creates a label with a name but no text. retranslateTexts finds it by that name, so a name
    // changed here must be changed there too.
    auto label = [body](const char *name) {
        auto *l = new QLabel(body);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto check = [body](const char *name) {
        auto *c = new QCheckBox(body);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };

    QLabel *accuracy = label("label_9");
    accuracy->setMinimumHeight(30);
    grid->addWidget(accuracy, 0, 0, 2, 2);
    m_floatNum = new QSpinBox(body);
    m_floatNum->setObjectName(QStringLiteral("floatNum_spbox"));
    // The range also limits what is loaded: a stored 9 shows as 4, and collectDrawProperties then
    // reports 4.
    m_floatNum->setRange(0, 4);
    // This 1 lasts only until the constructor's load, which puts in the stored number or, if there
    // is none, 2.
    m_floatNum->setValue(1);
    m_floatNum->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_floatNum->setMinimumHeight(30);
    grid->addWidget(m_floatNum, 0, 2);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);

    grid->addWidget(label("label_2"), 3, 0);
    m_font = new QFontComboBox(body);
    m_font->setObjectName(QStringLiteral("font_comboBox"));
    m_font->setMinimumHeight(30);
    grid->addWidget(m_font, 3, 2);

    m_antialiasing = check("antialiasing_checkBox");
    m_antialiasing->setMinimumHeight(30);
    grid->addWidget(m_antialiasing, 4, 0, 1, 2);
    m_displayPopup = check("displayPopup_checkBox");
    // A starting state like the other checks in this form; the constructor's load replaces it with
    // the stored value or the fallback.
    m_displayPopup->setChecked(true);
    grid->addWidget(m_displayPopup, 4, 2);

    grid->addWidget(label("label"), 5, 0);
    auto *cursors = new QHBoxLayout;
    cursors->setObjectName(QStringLiteral("horizontalLayout"));
    m_cursorType = new QComboBox(body);
    m_cursorType->setObjectName(QStringLiteral("cursorType_comboBox"));
    m_cursorCross = new QComboBox(body);
    m_cursorCross->setObjectName(QStringLiteral("cursorCross_comboBox"));
    cursors->addWidget(m_cursorType);
    // Both boxes share one grid cell through this row layout, with the pointer type to the left of
    // the cross style.
    cursors->addWidget(m_cursorCross);
    grid->addLayout(cursors, 5, 2);

    grid->addWidget(label("displayBehavior_lab"), 6, 0);
    auto *behaviour = new QHBoxLayout;
    behaviour->setObjectName(QStringLiteral("displayBehaviorLayout"));
    m_hideTextOnDrawing = check("hideTextOnDrawing_checkBox");
    m_hideTextOnDrawing->setMinimumHeight(28);
    m_aliasButton = new QPushButton(body);
    m_aliasButton->setObjectName(QStringLiteral("labelAliasSettings_btn"));
    m_aliasButton->setMinimumSize(120, 28);
    behaviour->addWidget(m_hideTextOnDrawing);
    behaviour->addWidget(m_aliasButton);
    behaviour->addStretch();
    grid->addLayout(behaviour, 6, 2);

    grid->addWidget(label("showData_label"), 7, 0);
    auto *content = new QHBoxLayout;
    content->setObjectName(QStringLiteral("horizontalLayout_31"));
    m_serialNumber = check("seriaNumber_checkBox");
    m_dataType = check("dataType_checkBox");
    m_unit = check("unit_checkBox");
    // These three start checked, in line with the true fallbacks used when loading.
    for (QCheckBox *c : {m_serialNumber, m_dataType, m_unit}) {
        c->setChecked(true);
        content->addWidget(c);
    }
    grid->addLayout(content, 7, 2);
    // The expanding spacer in the last row takes the spare height, so the rows above stay together
    // at the top.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 8, 0, 1, 2);
}

// Can run at any time after the form is built. It changes texts only, so the chosen rows, checks
// and numbers stay as they are.
void OtherSetWidget::retranslateTexts()
{
    // A label that is not found is skipped without a message, so a misspelt name shows up only as
    // a missing text.
    const auto text = [this](const char *name, const char *id) {
        if (auto *l = findChild<QLabel *>(QString::fromLatin1(name)))
            l->setText(translated(id));
    };
    text("label_9", "id_accuracy");
    text("label_2", "id_font");
    text("label", "id_cursor_settings");
    text("displayBehavior_lab", "id_annotation_display");
    text("showData_label", "id_annotation_content");
    m_antialiasing->setText(translated("id_antialiasing"));
    m_displayPopup->setText(translated("id_delete_graphics_popup"));
    m_hideTextOnDrawing->setText(translated("id_hide_annotation_text_on_drawing"));
    m_aliasButton->setText(translated("id_annotation_definition"));
    m_serialNumber->setText(translated("id_serial_number1"));
    m_dataType->setText(translated("id_annotation_type"));
    m_unit->setText(translated("id_unit"));
    // Bounded by both the box and the table, so neither is read past its end if their lengths
    // differ.
    for (int i = 0; i < m_cursorCross->count() && i < int(std::size(kCrossStyles)); ++i)
        m_cursorCross->setItemText(i, translated(kCrossStyles[i]));
    for (int i = 0; i < m_cursorType->count() && i < int(std::size(kPointers)); ++i)
        m_cursorType->setItemText(i, translated(kPointers[i]));
}

// Each control signals only when its state really changes, so one load may emit several times or
// not at all. During those signals the page holds a mix of old and new values, which is why
// MeasureSetDialog disconnects it while opening.
void OtherSetWidget::loadDrawProperties(const QMap<int, QVariant> &map)
{
    // The fallback applies only to a key absent from the map. A stored false or 0 is kept as it
    // is.
    const auto value = [&map](DrawProperty p, const QVariant &fallback) { return map.value(key(p), fallback); };
    m_antialiasing->setChecked(value(DrawProperty::OtherSetAntialiasing, true).toBool());
    m_floatNum->setValue(value(DrawProperty::OtherSetFloatNum, 2).toInt());
    m_cursorCross->setCurrentIndex(value(DrawProperty::OtherSetCursorCrossType, 0).toInt());
    m_cursorType->setCurrentIndex(value(DrawProperty::OtherSetCursorType, 0).toInt());
    m_displayPopup->setChecked(value(DrawProperty::OtherSetDisplayPopup, true).toBool());
    const QString family = value(DrawProperty::OtherSetFontFamily, QString()).toString();
    // The box reports a change even for the font it shows already.
    if (family != m_font->currentFont().family()) {
        // Only the family is set, because it is the only part of the font that this page stores.
        QFont font;
        font.setFamily(family);
        m_font->setCurrentFont(font);
    }
    m_hideTextOnDrawing->setChecked(value(DrawProperty::OtherSetHideTextOnDrawing, false).toBool());
    // This flag and the two after it use General keys although they are edited on this page.
    // MeasureSetDialog copies the serial number and data type flags to its tool panels on apply.
    m_serialNumber->setChecked(value(DrawProperty::GeneralShowSeriaNumber, true).toBool());
    m_dataType->setChecked(value(DrawProperty::GeneralShowDataType, true).toBool());
    m_unit->setChecked(value(DrawProperty::GeneralShowUnit, true).toBool());
    loadAliases(map);
}

// Each pair from aliasKeys holds the word first and its integer property key second. Each key is
// written even when the map lacks it, so an alias from an earlier load cannot remain; a missing
// one becomes an empty text.
void OtherSetWidget::loadAliases(const QMap<int, QVariant> &map)
{
    for (const auto &word : LabelAliasSettingsDialog::aliasKeys())
        m_aliases.insert(word.second, map.value(word.second, QString()).toString().trimmed());
}

// Reports the whole page, changed or not. The keys must match those read in loadDrawProperties,
// otherwise a setting would be saved but never shown, or shown but never saved.
QMap<int, QVariant> OtherSetWidget::collectDrawProperties()
{
    QMap<int, QVariant> map;
    map.insert(key(DrawProperty::OtherSetAntialiasing), m_antialiasing->isChecked());
    map.insert(key(DrawProperty::OtherSetFloatNum), m_floatNum->value());
    map.insert(key(DrawProperty::OtherSetCursorCrossType), m_cursorCross->currentIndex());
    map.insert(key(DrawProperty::OtherSetCursorType), m_cursorType->currentIndex());
    map.insert(key(DrawProperty::OtherSetDisplayPopup), m_displayPopup->isChecked());
    // Taken from the box and not from the loaded map, so if the system substitutes a family, the
    // substitute is what gets reported.
    map.insert(key(DrawProperty::OtherSetFontFamily), m_font->currentFont().family());
    map.insert(key(DrawProperty::OtherSetHideTextOnDrawing), m_hideTextOnDrawing->isChecked());
    map.insert(key(DrawProperty::GeneralShowSeriaNumber), m_serialNumber->isChecked());
    map.insert(key(DrawProperty::GeneralShowDataType), m_dataType->isChecked());
    map.insert(key(DrawProperty::GeneralShowUnit), m_unit->isChecked());
    // Aliases have no control on the page, so they come from m_aliases, which loadAliases and
    // editLabelAliases fill.
    for (const auto &word : LabelAliasSettingsDialog::aliasKeys())
        map.insert(word.second, m_aliases.value(word.second));
    return map;
}

// Changes the key from property number to word for the alias dialog. With a pair of "w" and 7, the
// text stored under 7 is returned under "w".
QMap<QString, QString> OtherSetWidget::aliases() const
{
    QMap<QString, QString> out;
    for (const auto &word : LabelAliasSettingsDialog::aliasKeys())
        out.insert(word.first, m_aliases.value(word.second));
    return out;
}

// Runs the alias dialog on a copy of the texts, so leaving it without accepting changes nothing
// here and emits no signal.
void OtherSetWidget::editLabelAliases()
{
    LabelAliasSettingsDialog dialog(this);
    dialog.setAliases(aliases());
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QMap<QString, QString> edited = dialog.aliases();
    // The reverse of aliases(): texts keyed by word go back under their property numbers, ready
    // for collectDrawProperties.
    for (const auto &word : LabelAliasSettingsDialog::aliasKeys())
        m_aliases.insert(word.second, edited.value(word.first));
    // Sent by hand, since no control changes when an alias does, and only after the loop, so that
    // a receiver collects the complete set. It is sent even if the texts are the same;
    // MeasureSetDialog compares values and then sees no difference.
    emit signalDrawPropertyChange();
}

#include "moc_OtherSetWidget.cpp"
