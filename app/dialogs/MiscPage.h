// MiscPage: the preferences page of the live video's scale filter, the
// (hidden) anti-aliasing choice and what the main window's close button does.
#pragma once

#include "dialogs/PreferencesPage.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class MiscPage : public PreferencesPage
{
    Q_OBJECT

public:
    explicit MiscPage(QWidget *parent = nullptr);

    void load() override;
    bool save() override;
    void retranslateTexts() override;
    Watched watched() const override;

    // Follows a close behaviour stored elsewhere (the close prompt) without
    // marking the page.
    void showMinimizeTray(bool minimize);

private:
    QGroupBox *m_videoGroup = nullptr;
    QLabel *m_scaleLabel = nullptr;
    QComboBox *m_scale = nullptr;
    QLabel *m_antiAliasingLabel = nullptr;
    QComboBox *m_antiAliasing = nullptr;
    QLabel *m_notice = nullptr;
    QGroupBox *m_systemGroup = nullptr;
    QLabel *m_closeLabel = nullptr;
    QRadioButton *m_minimizeTray = nullptr;
    QRadioButton *m_closeSoftware = nullptr;
};
