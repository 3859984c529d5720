// The preferences dialog's frame: pages, change tracking, OK / Apply /
// Cancel, the unsaved-changes question and the main window's operations.
#include "dialogs/BasicSettings.h"

#include "dialogs/AppearancePage.h"
#include "dialogs/HotkeyCommands.h"
#include "dialogs/HotkeysPage.h"
#include "dialogs/MiscPage.h"
#include "dialogs/PageEditPage.h"
#include "dialogs/WatermarkPage.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtDebug>

namespace {
// Builds the preferences dialog around five pages and tracks which page and which control was
// edited. A change signal runs through a per-page slot into markChanged(); OK, Apply and the
// question on closing then save or reload the marked pages and clear the marks. The loading flag
// keeps values set by the program from counting as edits. A page whose save asks for a restart
// sets a flag that is reported when the dialog closes.
const char *const PageIds[] = {"id_appearance", "id_page_edit", "id_hotkeys", "id_watermark", "id_misc"};
// Indexed by the Page value, like PageIds, SaveNames and the slot table in watchPage(). A new or
// moved page needs the same place in all of them.
const char *const LoadNames[] = {"loadAppearanceSettings", "loadPageEditSettings", "loadHotkeysSettings",
                                 "loadWatermarkSettings", "loadMiscSettings"};
const char *const SaveNames[] = {"saveAppearanceSettings", "savePageEditSettings", "saveHotkeysSettings",
                                 "saveWatermarkSettings", "saveMiscSettings"};
} // namespace

BasicSettings::BasicSettings(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("BasicSettings"));
    resize(826, 595);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto *outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout_15"));
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pageList = new QListWidget(this);
    m_pageList->setObjectName(QStringLiteral("listWidget"));
    m_pageList->setMaximumSize(150, 16777215);
    for (const char *id : PageIds)
        m_pageList->addItem(translated(id));
    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    m_pages[Appearance] = m_appearance = new AppearancePage;
    m_pages[PageEdit] = m_pageEdit = new PageEditPage;
    m_pages[Hotkeys] = m_hotkeys = new HotkeysPage;
    m_pages[Watermark] = m_watermark = new WatermarkPage;
    m_pages[Misc] = m_misc = new MiscPage;
    // The stack takes ownership of the pages, which are created without a parent. Their order
    // gives the stack index, which must equal the row in the page list.
    for (PreferencesPage *page : m_pages)
        m_stack->addWidget(page);
    row->addWidget(m_pageList);
    row->addWidget(m_stack);
    outer->addLayout(row);
    m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply,
                                       Qt::Horizontal, this);
    m_buttonBox->setObjectName(QStringLiteral("buttonBox"));
    outer->addWidget(m_buttonBox);
    // Connects on_buttonBox_clicked() by object name, so the button box must already exist and be
    // named.
    QMetaObject::connectSlotsByName(this);

    connect(m_pageList, &QListWidget::currentRowChanged, m_stack, &QStackedWidget::setCurrentIndex);
    for (int p = 0; p < PageCount; ++p)
        watchPage(Page(p));
    m_buttonBox->button(QDialogButtonBox::Apply)->setEnabled(false);
    // The pages are watched before they are loaded. Loading sets the controls and raises their
    // change signals, but loadPage() holds the loading flag, so Apply stays disabled.
    for (int p = 0; p < PageCount; ++p)
        loadPage(Page(p));
    m_pageList->setCurrentRow(0);
    m_stack->setCurrentIndex(0);
    connect(SettingIni::instance(), &SettingIni::basePropertyChanged, this, &BasicSettings::onBasePropertyChanged);
    retranslateTexts();
}

BasicSettings::~BasicSettings() = default;

PreferencesPage *BasicSettings::page(Page page) const { return m_pages[page]; }

// Connects the controls a page names to that page's slot and starts them unmarked. The lists
// differ by signal: toggled also fires when code changes a button's state, clicked only on a
// user's click or a click() call.
void BasicSettings::watchPage(Page page)
{
    static void (BasicSettings::*const changeSlots[])() = {
        &BasicSettings::onAppearanceSettingsChanged, &BasicSettings::onPageEditSettingsChanged,
        &BasicSettings::onHotkeysSettingsChanged, &BasicSettings::onWatermarkSettingsChanged,
        &BasicSettings::onMiscSettingsChanged};
    const auto slot = changeSlots[page];
    const PreferencesPage::Watched w = m_pages[page]->watched();
    for (QComboBox *c : w.combos) {
        c->setProperty("changed", false);
        connect(c, QOverload<int>::of(&QComboBox::currentIndexChanged), this, slot);
    }
    for (QAbstractButton *b : w.toggled) {
        b->setProperty("changed", false);
        connect(b, &QAbstractButton::toggled, this, slot);
    }
    for (QAbstractButton *b : w.clicked) {
        b->setProperty("changed", false);
        connect(b, &QAbstractButton::clicked, this, slot);
    }
    for (QLineEdit *e : w.edits) {
        e->setProperty("changed", false);
        connect(e, &QLineEdit::textChanged, this, slot);
    }
}

// Marks the page, which decides whether it is saved or reloaded, and the control that sent the
// signal. Setting a control back to its old value does not remove the marks.
void BasicSettings::markChanged(Page page)
{
    if (m_loading)
        return;
    m_changed[page] = true;
    // sender() is null when the slot was called directly and not by a signal; then only the page
    // is marked.
    if (QObject *control = sender())
        control->setProperty("changed", true);
    m_buttonBox->button(QDialogButtonBox::Apply)->setEnabled(true);
}

void BasicSettings::onAppearanceSettingsChanged() { markChanged(Appearance); }
void BasicSettings::onPageEditSettingsChanged() { markChanged(PageEdit); }
void BasicSettings::onHotkeysSettingsChanged() { markChanged(Hotkeys); }
void BasicSettings::onWatermarkSettingsChanged() { markChanged(Watermark); }
void BasicSettings::onMiscSettingsChanged() { markChanged(Misc); }

void BasicSettings::loadPage(Page page)
{
    qDebug().noquote() << LoadNames[page];
    // The former value is put back instead of false, so a load inside another load does not end
    // the outer one's protection.
    const bool wasLoading = m_loading;
    m_loading = true;
    // The options have to match the last known camera before the page's values are filled in.
    if (page == PageEdit)
        m_pageEdit->enableCameraControlOptions(m_camInfo);
    m_pages[page]->load();
    m_loading = wasLoading;
}

void BasicSettings::loadAppearanceSettings() { loadPage(Appearance); }
void BasicSettings::loadPageEditSettings() { loadPage(PageEdit); }
void BasicSettings::loadHotkeysSettings() { loadPage(Hotkeys); }
void BasicSettings::loadWatermarkSettings() { loadPage(Watermark); }
void BasicSettings::loadMiscSettings() { loadPage(Misc); }

void BasicSettings::savePage(Page page)
{
    qDebug().noquote() << SaveNames[page];
    // The flag is only raised here: a later page that needs no restart must not cancel the request
    // of an earlier one.
    if (m_pages[page]->save())
        m_needRestart = true;
    // The signal goes out after save(), whether or not a restart is needed, so a listener can read
    // the new settings at once.
    switch (page) {
    case Appearance: Q_EMIT appearanceSettingsChanged(); break;
    case PageEdit: Q_EMIT pageEditSettingsChanged(); break;
    case Hotkeys: Q_EMIT hotkeySettingsChanged(); break;
    case Watermark: Q_EMIT watermarkSettingsChanged(); break;
    case Misc: Q_EMIT miscSettingsChanged(); break;
    default: break;
    }
}

// Must follow saving or reloading, as both pick their pages by m_changed.
void BasicSettings::clearChangeMarks()
{
    for (int p = 0; p < PageCount; ++p) {
        m_changed[p] = false;
        const PreferencesPage::Watched w = m_pages[p]->watched();
        for (QObject *c : w.combos)
            c->setProperty("changed", false);
        for (QObject *b : w.toggled)
            b->setProperty("changed", false);
        for (QObject *b : w.clicked)
            b->setProperty("changed", false);
        for (QObject *e : w.edits)
            e->setProperty("changed", false);
    }
    m_buttonBox->button(QDialogButtonBox::Apply)->setEnabled(false);
}

void BasicSettings::saveChangedPages()
{
    for (int p = 0; p < PageCount; ++p)
        if (m_changed[p])
            savePage(Page(p));
}

void BasicSettings::reloadChangedPages()
{
    for (int p = 0; p < PageCount; ++p)
        if (m_changed[p])
            loadPage(Page(p));
}

// Returns true when the save must not go on. Callers ask before the first page is written, so a
// clash leaves all pages unsaved and their marks in place.
bool BasicSettings::refuseSharedHotkeys()
{
    if (!m_hotkeys->checkSharedHotkeys())
        return false;
    QMessageBox::warning(this, translated("id_warning"), translated("id_hotkey_repeat"), QMessageBox::Ok);
    return true;
}

// Apply saves and keeps the dialog open. OK saves and clears the marks first, so the second block
// finds nothing to reload and close() asks no question. Cancel skips the first block, reloads the
// edited pages and closes, also without a question.
void BasicSettings::on_buttonBox_clicked(QAbstractButton *button)
{
    const QDialogButtonBox::ButtonRole role = m_buttonBox->buttonRole(button);
    if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::ApplyRole) {
        if (refuseSharedHotkeys())
            return;
        saveChangedPages();
        clearChangeMarks();
    }
    if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole) {
        reloadChangedPages();
        clearChangeMarks();
        close();
    }
}

// Returns true when closing may go on. Yes saves and No reloads; Cancel, or Yes with a shared
// hotkey, returns false and keeps the edits and their marks.
bool BasicSettings::askSaveChanges()
{
    QMessageBox box(QMessageBox::Question, translated("id_confirm_changes"), translated("id_unsaved_changes_prompt"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // Escape or closing the message box counts as Cancel, not as No, so edits are not lost that
    // way.
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        if (refuseSharedHotkeys())
            return false;
        saveChangedPages();
    } else if (answer == QMessageBox::No) {
        reloadChangedPages();
    } else {
        return false;
    }
    clearChangeMarks();
    return true;
}

// Does not call the base handler: QDialog's calls reject(), which here leads back to close(). The
// event stays accepted unless the question is answered against closing.
void BasicSettings::closeEvent(QCloseEvent *event)
{
    bool edited = false;
    for (bool changed : m_changed)
        edited = edited || changed;
    if (edited && !askSaveChanges())
        event->ignore();
    if (m_needRestart) {
        // Cleared before the signal, so several saves that need a restart lead to one report.
        m_needRestart = false;
        Q_EMIT needRestartToTakeEffect();
    }
}

void BasicSettings::reject()
{
    // Escape closes like the title bar's button, so edits are asked about.
    close();
}

void BasicSettings::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Brings a dialog placed above the screen's top edge back so its title bar can be reached: y =
    // -30 becomes 2, while x is kept.
    if (pos().y() < 1)
        move(pos().x(), 2);
}

// Keeps the camera's abilities for later page loads and adapts the wheel binding. If the wheel
// adjusts focus and the new camera has none, the binding becomes zooming the video window; this is
// stored and announced at once, without waiting for OK.
void BasicSettings::onRecvCameraAllInfo(const CameraInfo &info)
{
    m_camInfo = info;
    const bool focus = PageEditPage::supports(info, DisplayOptionProperty::EnableOptionFocus);
    const bool zoom = PageEditPage::supports(info, DisplayOptionProperty::EnableOptionZoom);
    QVariant stored;
    bool ok = false;
    const int wheel = SettingIni::instance()->getKeyBindProperty(KeyBindProperty::MouseWheel, stored)
                          ? stored.toInt(&ok)
                          : -1;
    // An absent or non-numeric setting leaves ok false, so the binding is not replaced.
    if (ok && ((wheel == HotkeyCommands::AdjustFocus && !focus) || (wheel == HotkeyCommands::AdjustZoom && !zoom))) {
        m_hotkeys->selectZoomVideoWindow();
        SettingIni::instance()->setKeyBindProperty(KeyBindProperty::MouseWheel, int(HotkeyCommands::ZoomVideoWindow));
        Q_EMIT hotkeySettingsChanged();
    }
    // Comes after the replacement, so the selection has already left a choice that is about to be
    // hidden.
    m_hotkeys->setWheelChoicesShown(focus, zoom);
    m_pageEdit->enableCameraControlOptions(info);
}

void BasicSettings::onBasePropertyChanged(BaseProperty property, const QVariant &value)
{
    // Follows a tray setting changed outside this page; other base properties are ignored here.
    if (property == BaseProperty::MinimizeTray)
        m_misc->showMinimizeTray(value.toBool());
}

// Goes through the list, whose row signal switches the stack, so the highlighted entry and the
// visible page agree.
void BasicSettings::showWatermarkPage() { m_pageList->setCurrentRow(Watermark); }

void BasicSettings::showPageEditOptions()
{
    m_pageEditVisible = true;
    m_pageEdit->setOptionGroupsVisible(true);
}

void BasicSettings::hidePageEditOptions()
{
    m_pageEditVisible = false;
    m_pageEdit->setOptionGroupsVisible(false);
}

void BasicSettings::retranslateTexts()
{
    setWindowTitle(translated("id_preferences"));
    // item() gives null for a missing row, so the texts are set only when the list is complete.
    if (m_pageList->count() >= PageCount)
        for (int p = 0; p < PageCount; ++p)
            m_pageList->item(p)->setText(translated(PageIds[p]));
    for (PreferencesPage *page : m_pages)
        page->retranslateTexts();
}

#include "moc_BasicSettings.cpp"
