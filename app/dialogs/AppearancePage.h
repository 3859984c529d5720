// AppearancePage: the preferences page of the colour theme and the
// high-DPI scaling rule. It shows the values in force (read once at start),
// not the stored ones, since both take effect only at the next start.
#pragma once

#include "dialogs/PreferencesPage.h"

class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;

class AppearancePage : public PreferencesPage
{
    Q_OBJECT

public:
    explicit AppearancePage(QWidget *parent = nullptr);

    void load() override;
    bool save() override;
    void retranslateTexts() override;
    Watched watched() const override;

    // The scaling pair's value: 0 fixed size, 1 proportional.
    int scalingValue() const;

private:
    QLabel *m_styleLabel = nullptr;
    QComboBox *m_style = nullptr;
    QLabel *m_scalingLabel = nullptr;
    QRadioButton *m_fixedSize = nullptr;
    QRadioButton *m_proportional = nullptr;
    QButtonGroup *m_scalingGroup = nullptr;
};
