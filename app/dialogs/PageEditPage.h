// PageEditPage: the preferences page that lays out the main window (sides
// of the navigation bar and the control panel) and chooses which camera
// controls, modules and module features it shows. It edits the display
// options of the interface style in force; camera-control boxes are enabled
// only for what the last camera record supports.
#pragma once

#include "camera/CameraInfo.h"
#include "dialogs/PreferencesPage.h"
#include "foundation/SettingGroups.h"

#include <QVariant>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QRadioButton;

class PageEditPage : public PreferencesPage
{
    Q_OBJECT

public:
    explicit PageEditPage(QWidget *parent = nullptr);

    void load() override;
    bool save() override;
    void retranslateTexts() override;
    Watched watched() const override;

    // Enables each camera-control box by the record's capability.
    void enableCameraControlOptions(const CameraInfo &info);
    // Hides or shows the module and camera-control groups.
    void setOptionGroupsVisible(bool visible);

    // Whether the camera offers the control behind a camera-control option.
    static bool supports(const CameraInfo &info, DisplayOptionProperty option);

    // The display option of a check box of this page; 0 for any other control.
    int displayOptionOf(const QObject *control) const;
    // The value a radio button's group stands for.
    QVariant radioGroupValue(const QAbstractButton *button) const;

public Q_SLOTS:
    // Keeps the acquisition module and its features consistent.
    void onAcquireModuleCBoxsClicked(bool checked);

private:
    QList<QCheckBox *> m_boxes; // in the order of PageEditOptions
    QList<QGroupBox *> m_optionGroups;
    QGroupBox *m_layoutGroup = nullptr;
    QLabel *m_navigationLabel = nullptr;
    QLabel *m_controlPanelLabel = nullptr;
    QRadioButton *m_navLeft = nullptr;
    QRadioButton *m_navTop = nullptr;
    QRadioButton *m_navBottom = nullptr;
    QRadioButton *m_panelLeft = nullptr;
    QRadioButton *m_panelRight = nullptr;
    QCheckBox *m_acquireModule = nullptr;
};
