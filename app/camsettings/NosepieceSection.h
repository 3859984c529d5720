// The nosepiece section of the panel: the nosepiece settings dialog (which
// also drives the nosepiece), the objectives' count and magnifications, the
// slot in place and the focus offset applied for it. A slot the nosepiece
// reports becomes the checked objective, the current calibration, that
// objective's scheme and a focus move by its offset; a calibration drawn
// for a slot is stored with its focus position and offset. The panel owns
// it, with the objective buttons, which show the nosepiece's objectives.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QObject>

#include <memory>

#include "camsettings/PanelState.h"
#include "constants/DrawType.h"
#include "foundation/CalibrateData.h"

struct CameraInfo;
class CamSettingsForm;
class SchemesSection;
class QButtonGroup;
class QWidget;
class SObjectiveButton;
class objectiveTurretSettingsDialog;

class NosepieceSection : public QObject
{
    Q_OBJECT

public:
    // wiring: the panel's camera wiring, which the dialog joins when it is
    // built while a camera is wired.
    NosepieceSection(QWidget *panel, CamSettingsForm *form, const PanelState &state, SchemesSection *schemes,
                     QList<QMetaObject::Connection> &wiring);
    ~NosepieceSection() override;

    // Built on first use, and wired to the open camera then.
    objectiveTurretSettingsDialog *settingsDialog();
    bool dialogBuilt() const { return bool(m_dialog); }
    // The dialog's connections to this section, kept with the camera wiring.
    void connectDialog(QList<QMetaObject::Connection> &c);
    void retranslateTexts();

    // The nosepiece part of a camera record and the automatic connection.
    void applyRecord(const CameraInfo &info);
    // The state to the measurement page.
    void emitUiState();
    // The main window's objective bar follows the section's visibility.
    void setBarVisible(bool visible);

    void openSettings();
    void objectiveClicked(int index);
    void onCountChanged(int count, const QMap<int, qreal> &magnifications);
    void onDeviceType(int type);
    void onCurIsNosepiece(bool isNosepiece);
    void onSlotChange(int index);
    void addCalibration(double value, int drawType);

    // The objective buttons inside scope (made at construction or with the
    // section), set up and joined to the one exclusive group.
    void setupButtons(QWidget *scope);
    // Shows count buttons with their magnifications (slot -> value).
    void rebuildButtons(int count, const QMap<int, qreal> &magnifications);
    // Hides the buttons inside scope; every button without one.
    void hideButtons(QWidget *scope = nullptr);
    // The seven buttons in slot order (the section made first).
    QList<SObjectiveButton *> buttons() const;

    int slot() const { return m_slot; }
    int focusDelta() const { return m_focusDelta; }
    bool curIsNosepiece() const { return m_curIsNosepiece; }
    bool selectable() const { return m_selectable; }

Q_SIGNALS:
    // The panel passes these on as its own signals or to its slots.
    void objectiveButtonClicked(int index);
    void signalNosepieceUiChanged(int count, QMap<int, qreal> data, int currentIndex, bool selectable, bool visible);
    void signalSendCurNosepieceIndex(int buttonIndex);
    void signalCurCalibra(int curNosepieceSlot, bool success);
    void signalCalibrateData(QString text, CalibrateData calibration);
    void signalSetDrawMode(DrawType mode);
    // The objective's scheme chosen in the list, to be applied.
    void schemeActivated(const QString &name);

private:
    QWidget *m_view;
    CamSettingsForm *m_form;
    PanelState m_state;
    SchemesSection *m_schemes;
    QList<QMetaObject::Connection> &m_wiring;
    QList<SObjectiveButton *> m_buttons;
    QButtonGroup *m_group = nullptr;
    std::unique_ptr<objectiveTurretSettingsDialog> m_dialog;
    int m_count = 0;
    QMap<int, qreal> m_magnifications;
    // The focus offset of the objective in place, from the reference one.
    int m_focusDelta = 0;
    bool m_curIsNosepiece = false;
    bool m_selectable = false;
    bool m_visible = false;
    int m_slot = -1;
};
