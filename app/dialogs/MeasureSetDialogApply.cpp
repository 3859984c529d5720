// MeasureSetDialog: the pending and saved maps, apply, cancel, the close
// prompt and the reload at every opening.
#include "dialogs/MeasureSetDialog.h"

#include "dialogs/DrawGraphicsInfo.h"
#include "dialogs/DrawSetWidget.h"
#include "dialogs/GeneralSetWidget.h"
#include "dialogs/OtherSetWidget.h"
#include "foundation/DrawProperty.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

// Tracks edits by comparing two maps: a page's change signal merges that page's values into the
// pending map, and the apply button is enabled while it differs from the saved one. Apply first
// spreads batch values and annotation flags over the tool panels, merges the results, and only
// then writes the store and makes the maps equal. Cancel and close reload the pages from the
// store. Each showing starts over with fresh maps, filled up with what the pages really display.
int key(DrawProperty p) { return static_cast<int>(p); }

// A value that is not a QColor is converted if Qt can do so, for example a text such as "#ff0000".
// Anything else, including a missing entry, gives an invalid QColor.
QColor colourOf(const QVariant &value)
{
    if (value.userType() == QMetaType::QColor)
        return value.value<QColor>();
    return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

// Works on its own copy, so the caller's list keeps its order. {"B", "A", "B"} becomes {"A", "B"},
// which lets two tool choices compare as sets.
QStringList uniqueSorted(QStringList list)
{
    list.removeDuplicates();
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

// Calls must alternate between on and off. Qt adds a further connection for each connect call, so
// two calls with true in a row would run the slot twice per change.
void MeasureSetDialog::connectPages(bool on)
{
    if (on) {
        connect(m_generalPage, &GeneralSetWidget::signalDrawPropertyChange, this,
                &MeasureSetDialog::onDrawPropertyChange);
        connect(m_otherPage, &OtherSetWidget::signalDrawPropertyChange, this, &MeasureSetDialog::onDrawPropertyChange);
    } else {
        disconnect(m_generalPage, &GeneralSetWidget::signalDrawPropertyChange, this,
                   &MeasureSetDialog::onDrawPropertyChange);
        disconnect(m_otherPage, &OtherSetWidget::signalDrawPropertyChange, this,
                   &MeasureSetDialog::onDrawPropertyChange);
    }
}

// Relies on sender(), so it finds a page only when a signal invokes it; a direct call merges
// nothing and just refreshes the button. The signal carries no value, so the page's complete map
// is taken over.
void MeasureSetDialog::onDrawPropertyChange()
{
    QObject *from = sender();
    if (from == m_generalPage)
        mergeProperties(m_generalPage->collectDrawProperties());
    else if (from == m_otherPage)
        mergeProperties(m_otherPage->collectDrawProperties());
    else if (auto *panel = qobject_cast<DrawSetWidget *>(from))
        mergeProperties(panel->drawProperties());
    updateApplyButton();
}

// Existing keys are overwritten and new ones added, but none is removed. When two pages report the
// same key, the later merge wins.
void MeasureSetDialog::mergeProperties(const QMap<int, QVariant> &map)
{
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        m_pendingProperties.insert(it.key(), it.value());
}

// Equal sizes together with each pending key being found with an equal value mean equal maps. The
// size test is needed because the loop would not notice a key that only the saved map has.
// Changing a width from 2 to 3 enables the button, and setting it back to 2 disables it again.
void MeasureSetDialog::updateApplyButton()
{
    bool same = m_pendingProperties.size() == m_savedProperties.size();
    for (auto it = m_pendingProperties.cbegin(); same && it != m_pendingProperties.cend(); ++it) {
        const auto saved = m_savedProperties.constFind(it.key());
        same = saved != m_savedProperties.cend() && saved.value() == it.value();
    }
    m_applyButton->setEnabled(!same);
}

void MeasureSetDialog::applyGeneralSettings(DrawSetWidget *panel, const QMap<int, QVariant> &general)
{
    DrawGraphicsInfo info;
    // The panel's present values are read first, so that the fields not set below survive setInfo.
    panel->saveInfo(info);
    info.color.value = colourOf(general.value(key(DrawProperty::GeneralLineColor)));
    info.width.value = general.value(key(DrawProperty::GeneralLineWidth)).toInt();
    info.textColor.value = colourOf(general.value(key(DrawProperty::GeneralTextColor)));
    info.textSize.value = general.value(key(DrawProperty::GeneralTextSize)).toInt();
    info.showAuxiliaryLine.value = general.value(key(DrawProperty::GeneralShowAuxiliary)).toBool();
    info.showPaintGuideLine.value = general.value(key(DrawProperty::GeneralShowPaintGuide)).toInt();
    panel->setInfo(info);
    panel->applyInfoToWidgets();
}

// Panels are updated before the store is written, because their new values have to be in the
// pending map by then. The comparisons with m_savedProperties must also come before that map is
// replaced.
void MeasureSetDialog::on_apply_btn_clicked()
{
    const QMap<int, QVariant> general = m_generalPage->collectDrawProperties();
    bool batchChanged = false;
    for (DrawProperty p : {DrawProperty::GeneralLineWidth, DrawProperty::GeneralLineColor,
                           DrawProperty::GeneralTextSize, DrawProperty::GeneralTextColor,
                           DrawProperty::GeneralShowPaintGuide, DrawProperty::GeneralShowAuxiliary}) {
        // One differing value is enough to copy all six to the chosen tools, replacing edits made
        // to these six on their own pages. If the six and the tool choice are unchanged, the
        // panels keep their own values.
        if (m_savedProperties.value(key(p)) != general.value(key(p))) {
            batchChanged = true;
            break;
        }
    }
    const int checked = key(DrawProperty::GeneralCheckedGraphics);
    // A new tool choice alone also starts the copy, so that a newly chosen tool receives the batch
    // values. A tool no longer chosen is skipped below and keeps what it has.
    const bool choiceChanged = uniqueSorted(m_savedProperties.value(checked).toStringList())
                               != uniqueSorted(general.value(checked).toStringList());
    if (batchChanged || choiceChanged) {
        const QStringList chosen = general.value(checked).toStringList();
        for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets)) {
            // The choice is a list of panel class names, so renaming a panel class would break its
            // match with choices already stored.
            if (!chosen.contains(QString::fromLatin1(panel->metaObject()->className())))
                continue;
            applyGeneralSettings(panel, general);
            panel->acceptChanges();
            mergeProperties(panel->drawProperties());
        }
    }

    const int serial = key(DrawProperty::GeneralShowSeriaNumber);
    const int dataType = key(DrawProperty::GeneralShowDataType);
    // A missing flag counts as true on both sides, the same fallback OtherSetWidget uses when
    // loading. An absent flag and a stored true are therefore no change.
    const bool showSerial = m_pendingProperties.value(serial, true).toBool();
    const bool showType = m_pendingProperties.value(dataType, true).toBool();
    if (m_savedProperties.value(serial, true).toBool() != showSerial
        || m_savedProperties.value(dataType, true).toBool() != showType) {
        // The annotation content flags hold for every tool.
        for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets)) {
            DrawGraphicsInfo info;
            panel->saveInfo(info);
            info.showSeriaNumber.value = showSerial;
            info.showDataType.value = showType;
            panel->setInfo(info);
            panel->applyInfoToWidgets();
            panel->acceptChanges();
            mergeProperties(panel->drawProperties());
        }
    }

    // The store is written before the signal goes out, so a receiver that reads the settings finds
    // the new values.
    SettingIni::instance()->setDrawProperties(m_pendingProperties);
    m_savedProperties = m_pendingProperties;
    // This also reaches panels that neither pass above touched, such as one edited only on its own
    // page.
    for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets))
        panel->acceptChanges();
    emit signalDrawChange();
    m_applyButton->setEnabled(false);
}

void MeasureSetDialog::revertToStore()
{
    // Read from the store and not taken from m_savedProperties, since showEvent adds page defaults
    // to that map. The pages stay connected here, so controls that change during the load report
    // it.
    const QMap<int, QVariant> stored = SettingIni::instance()->getDrawProperties();
    m_generalPage->loadDrawProperties(stored);
    m_otherPage->loadDrawProperties(stored);
    // Each revert reports its panel, so the pending map follows.
    for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets))
        panel->revertChanges();
}

// reject() hides the dialog without a close event, so the prompt in closeEvent does not appear.
void MeasureSetDialog::on_cancel_btn_clicked()
{
    revertToStore();
    reject();
}

// The enabled apply button serves as the sign of unapplied edits. Cancel keeps the window open
// with the edits intact; No goes straight on to the revert.
void MeasureSetDialog::closeEvent(QCloseEvent *event)
{
    if (m_applyButton->isEnabled()) {
        const auto answer = QMessageBox::question(nullptr, translated("id_confirm_changes"),
                                                  translated("id_unsaved_changes_prompt"),
                                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                                  QMessageBox::NoButton);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // The apply has to come before revertToStore, which then reads back the values just
        // written. In the other order the edits would be lost.
        if (answer == QMessageBox::Yes)
            on_apply_btn_clicked();
    }
    revertToStore();
    QDialog::closeEvent(event);
}

void MeasureSetDialog::showEvent(QShowEvent *event)
{
    m_savedProperties = SettingIni::instance()->getDrawProperties();
    m_pendingProperties = m_savedProperties;
    // Loading sets one control after another, and each may signal. With the connection left on, a
    // half loaded page would be merged into the pending map.
    connectPages(false);
    m_generalPage->loadDrawProperties(m_savedProperties);
    m_otherPage->loadDrawProperties(m_savedProperties);
    const int checked = key(DrawProperty::GeneralCheckedGraphics);
    if (!m_savedProperties.contains(checked)) {
        // A missing tool choice counts as unchanged, not as pending.
        const QStringList all = m_generalPage->collectDrawProperties().value(checked).toStringList();
        m_savedProperties.insert(checked, all);
        m_pendingProperties.insert(checked, all);
    }
    connectPages(true);
    for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets))
        panel->setupPanel();
    // What the pages show of the store is the saved state: keys the store
    // lacks read as the pages' defaults, and a value a control cannot show
    // (clamped, a font family the system substitutes) as what it shows.
    // Otherwise an opening without any edit would count as a change; an
    // apply still writes these values, as the pending map holds them.
    QMap<int, QVariant> shown = m_generalPage->collectDrawProperties();
    const QMap<int, QVariant> other = m_otherPage->collectDrawProperties();
    for (auto it = other.cbegin(); it != other.cend(); ++it)
        shown.insert(it.key(), it.value());
    // Values are gathered in the order general, other, panels, so for a shared key the last
    // panel's value stays.
    for (DrawSetWidget *panel : qAsConst(m_drawSetWidgets)) {
        const QMap<int, QVariant> own = panel->drawProperties();
        for (auto it = own.cbegin(); it != own.cend(); ++it)
            shown.insert(it.key(), it.value());
    }
    shown.remove(checked); // the tool choice compares as a set, see above
    // Both maps were equal up to here apart from what the panels may have reported, and writing
    // the same shown values into both evens that out.
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        m_savedProperties.insert(it.key(), it.value());
        m_pendingProperties.insert(it.key(), it.value());
    }
    m_applyButton->setEnabled(false);
    QDialog::showEvent(event);
    // Keeps the title bar reachable: a window at y = -20 moves to y = 2 with its x unchanged.
    if (y() <= 0)
        move(x(), 2);
}
