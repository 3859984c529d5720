// ComboBox: the combo box that lists calibrations, with a delete button on
// every popup row. A removal is confirmed by the user, or, while the
// deletion guard is on and the box is locked, by the administrator
// password; itemRemoved then tells the owner, who removes the calibration
// from the store.
#pragma once

#include <QComboBox>

class ComboView;

class ComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBox(QWidget *parent = nullptr);

    bool addEntry(const QString &text, const QVariant &value);
    void setDeleteGuarded(bool guarded) { m_deleteGuarded = guarded; }
    bool isDeleteGuarded() const { return m_deleteGuarded; }
    bool isUnlocked() const { return m_unlocked; }
    // index -1 stands for the current entry.
    void confirmRemoveEntry(int index);
    ComboView *comboView() const { return m_view; }

    void hidePopup() override;

Q_SIGNALS:
    void itemRemoved(const QString &text);

public Q_SLOTS:
    void onUnlockStateChanged(bool unlocked) { m_unlocked = unlocked; }

private:
    ComboView *m_view = nullptr;
    bool m_deleteGuarded = false;
    bool m_unlocked = false;
};
