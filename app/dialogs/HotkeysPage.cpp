// The hotkeys page: shortcut texts of group "shortcut", the wheel of "key_bind".
#include "dialogs/HotkeysPage.h"

#include "dialogs/HotkeyCommands.h"
#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

using FormHelpers::named;

HotkeysPage::HotkeysPage(QWidget *parent)
    : PreferencesPage({"hotkeys_widget", "verticalLayout_4", "scrollArea_4", "scrollAreaWidgetContents_4",
                       "verticalLayout_13", 0},
                      parent)
{
    m_wheelGroup = named(new QGroupBox(this), "groupBox_8");
    auto *wheel = new QVBoxLayout(m_wheelGroup);
    wheel->setObjectName(QStringLiteral("verticalLayout_12"));
    m_none = named(new QRadioButton(m_wheelGroup), "none_rBtn");
    m_adjustFocus = named(new QRadioButton(m_wheelGroup), "adjustFocusValue_rBtn");
    m_adjustFocus->setChecked(true);
    m_adjustZoom = named(new QRadioButton(m_wheelGroup), "adjustZoomValue_rBtn");
    m_zoomWindow = named(new QRadioButton(m_wheelGroup), "zoomVideoWindow_rBtn");
    for (QRadioButton *b : {m_none, m_adjustFocus, m_adjustZoom, m_zoomWindow})
        wheel->addWidget(b);
    auto *wheelButtons = new QButtonGroup(this);
    for (QRadioButton *b : {m_none, m_adjustZoom, m_adjustFocus, m_zoomWindow})
        wheelButtons->addButton(b);
    column()->addWidget(m_wheelGroup);

    m_keysGroup = named(new QGroupBox(this), "groupBox_9");
    auto *keys = new QVBoxLayout(m_keysGroup);
    keys->setObjectName(QStringLiteral("verticalLayout_14"));
    m_table = named(new QTableWidget(m_keysGroup), "hotkey_tWid");
    keys->addWidget(m_table);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_reset = named(new QPushButton(m_keysGroup), "hotkeyReset_btn");
    row->addWidget(m_reset);
    keys->addLayout(row);
    column()->addWidget(m_keysGroup, 1);
    initHotkeyTable();
    QMetaObject::connectSlotsByName(this);
}

QStringList HotkeysPage::hotkeyHeaderLabels() const
{
    return {translated("id_command"), translated("id_hotkey")};
}

QStringList HotkeysPage::hotkeyCommandNames() const
{
    QStringList names;
    for (const char *id : HotkeyCommands::TextIds)
        names << translated(id);
    return names;
}

void HotkeysPage::initHotkeyTable()
{
    m_table->setColumnCount(2);
    m_table->setRowCount(0);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setHorizontalHeaderLabels(hotkeyHeaderLabels());

    // The resource icon of the marker is not shipped; the style's warning sign stands in.
    const QIcon sharedIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QStringList names = hotkeyCommandNames();
    for (int r = 0; r < names.size(); ++r) {
        m_table->insertRow(r);
        auto *name = new QTableWidgetItem(names[r]);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(r, 0, name);

        auto *cell = new QWidget(m_table);
        auto *layout = new QHBoxLayout(cell);
        layout->setContentsMargins(0, 3, 0, 3);
        layout->setSpacing(5);
        auto *field = new QLineEdit(cell);
        field->setObjectName(QStringLiteral("hotkey_lineEdit_%1").arg(r));
        field->installEventFilter(this);
        field->setAlignment(Qt::AlignLeft);
        field->setAttribute(Qt::WA_InputMethodEnabled, false);
        QAction *marker = field->addAction(sharedIcon, QLineEdit::TrailingPosition);
        marker->setToolTip(translated("id_hotkey_shared"));
        marker->setVisible(false);
        layout->addWidget(field, 0, Qt::AlignCenter);
        m_table->setCellWidget(r, 1, cell);
        m_fields.append(field);
        m_markers.append(marker);
        connect(field, &QLineEdit::textChanged, this, [this] { checkSharedHotkeys(); });
    }
}

bool HotkeysPage::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return PreferencesPage::eventFilter(watched, event);
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || !m_fields.contains(field) || !field->hasFocus())
        return PreferencesPage::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    field->setText(HotkeyCommands::capturedKeyText(key->key(), key->modifiers()));
    return true;
}

void HotkeysPage::setHotkeyTexts(const QStringList &texts)
{
    for (int r = 0; r < m_fields.size() && r < texts.size(); ++r)
        m_fields[r]->setText(texts[r]);
}

QStringList HotkeysPage::hotkeyTexts() const
{
    QStringList texts;
    for (const QLineEdit *field : m_fields)
        texts << field->text();
    return texts;
}

bool HotkeysPage::checkSharedHotkeys()
{
    const QStringList texts = hotkeyTexts();
    bool any = false;
    for (int r = 0; r < texts.size(); ++r) {
        const bool shared = !texts[r].isEmpty() && texts.count(texts[r]) > 1;
        m_markers[r]->setVisible(shared);
        any = any || shared;
    }
    return any;
}

bool HotkeysPage::isSharedMarkerShown(int row) const
{
    return row >= 0 && row < m_markers.size() && m_markers[row]->isVisible();
}

void HotkeysPage::on_hotkeyReset_btn_clicked()
{
    QStringList defaults;
    for (int r = 0; r < HotkeyCommands::Count; ++r)
        defaults << SettingIni::defaultShortcut(ShortcutProperty(r));
    setHotkeyTexts(defaults);
}

void HotkeysPage::setWheelChoicesShown(bool focus, bool zoom)
{
    m_adjustFocus->setVisible(focus);
    m_adjustZoom->setVisible(zoom);
}

void HotkeysPage::selectZoomVideoWindow() { m_zoomWindow->setChecked(true); }

void HotkeysPage::load()
{
    SettingIni *store = SettingIni::instance();
    QStringList texts;
    for (int r = 0; r < HotkeyCommands::Count; ++r) {
        QVariant value;
        if (store->getShortcutProperty(ShortcutProperty(r), value))
            texts << value.toString();
        else
            texts << SettingIni::defaultShortcut(ShortcutProperty(r));
    }
    setHotkeyTexts(texts);

    QVariant wheel;
    bool ok = false;
    const int function = store->getKeyBindProperty(KeyBindProperty::MouseWheel, wheel) ? wheel.toInt(&ok) : 0;
    if (!ok) {
        m_zoomWindow->setChecked(true);
        return;
    }
    switch (function) {
    case HotkeyCommands::ZoomVideoWindow: m_zoomWindow->setChecked(true); break;
    case HotkeyCommands::AdjustFocus: m_adjustFocus->setChecked(true); break;
    case HotkeyCommands::AdjustZoom: m_adjustZoom->setChecked(true); break;
    case HotkeyCommands::NoFunction: m_none->setChecked(true); break;
    default: break; // an unknown function leaves the choice as it is
    }
}

bool HotkeysPage::save()
{
    SettingIni *store = SettingIni::instance();
    const int wheel = m_adjustFocus->isChecked() ? HotkeyCommands::AdjustFocus
                      : m_adjustZoom->isChecked() ? HotkeyCommands::AdjustZoom
                      : m_none->isChecked()       ? HotkeyCommands::NoFunction
                                                  : HotkeyCommands::ZoomVideoWindow;
    store->setKeyBindProperty(KeyBindProperty::MouseWheel, wheel);
    for (int r = 0; r < m_fields.size(); ++r)
        store->setShortcutProperty(ShortcutProperty(r), m_fields[r]->text());
    return false;
}

void HotkeysPage::retranslateTexts()
{
    m_wheelGroup->setTitle(translated("id_mouse_wheel_settings"));
    m_none->setText(translated("id_none"));
    m_adjustFocus->setText(translated("id_focus"));
    m_adjustZoom->setText(translated("id_zoom"));
    m_zoomWindow->setText(translated("id_zoom_video_window"));
    m_keysGroup->setTitle(translated("id_hotkeys"));
    m_reset->setText(translated("id_reset"));
    m_table->setHorizontalHeaderLabels(hotkeyHeaderLabels());
    const QStringList names = hotkeyCommandNames();
    for (int r = 0; r < names.size(); ++r)
        if (QTableWidgetItem *item = m_table->item(r, 0))
            item->setText(names[r]);
    for (QAction *marker : qAsConst(m_markers))
        marker->setToolTip(translated("id_hotkey_shared"));
}

PreferencesPage::Watched HotkeysPage::watched() const
{
    Watched w;
    w.toggled = {m_none, m_adjustZoom, m_adjustFocus, m_zoomWindow};
    w.edits = m_fields;
    return w;
}

#include "moc_HotkeysPage.cpp"
