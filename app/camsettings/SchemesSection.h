// SchemesSection: the parameter schemes of the camera settings panel. The
// configuration row of the basic tab lists the open camera's schemes; a
// scheme is always built from the camera object's own record. The scheme
// manager only asks; storing, renaming, removing and the export and import
// files are done here, each change one write of the store, and the user is
// told what the store did not keep and why. The panel owns it and hands it
// its slots.
#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

#include "camsettings/PanelState.h"

class CamSettingsForm;
class ConfigurationSchemeDialog;
class QWidget;

class SchemesSection : public QObject
{
    Q_OBJECT

public:
    // cameraKey: the key the open camera's schemes are filed under;
    // nosepieceSlot: the objective in place.
    SchemesSection(QWidget *panel, CamSettingsForm *form, const PanelState &state,
                   std::function<QString()> cameraKey, std::function<int()> nosepieceSlot);

    // Marks a scheme as an objective's of the nosepiece, slot its place.
    static void setNosepieceKeys(QJsonObject &object, bool isNosepiece, int slot);

    // The scheme last saved from the panel.
    QJsonObject current() const { return m_current; }
    bool saveCurrent(const QString &name);
    bool store(const QString &name, const QJsonObject &scheme);
    // Keeps scheme as the last saved one and stores it under name.
    bool storeAsCurrent(const QString &name, const QJsonObject &scheme);
    void refreshList();
    ConfigurationSchemeDialog *dialog();
    void retranslateTexts();

    void add();
    void saveSelected();
    void openManager();
    bool rename(const QString &oldName, const QString &newName);
    bool remove(const QStringList &names);
    bool exportTo(const QStringList &names, const QString &filePath);
    bool importFrom(const QString &filePath);

private:
    QWidget *m_dialogParent;
    CamSettingsForm *m_form;
    PanelState m_state;
    std::function<QString()> m_cameraKey;
    std::function<int()> m_nosepieceSlot;
    QJsonObject m_current;
    ConfigurationSchemeDialog *m_dialog = nullptr;
};
