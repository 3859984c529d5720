// SchemesSection: the parameter schemes.
#include "camsettings/SchemesSection.h"

#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QJsonDocument>
#include <QMessageBox>
#include <QPushButton>
#include <QtDebug>

#include "camera/BaseCamera.h"
#include "camsettings/CamSettingsForm.h"
#include "camsettings/CameraScheme.h"
#include "dialogs/ConfigurationSchemeDialog.h"
#include "foundation/AtomicFileWriter.h"
#include "foundation/SettingIni.h"
#include "foundation/ShellText.h"

using ShellText::translated;

namespace {

// The title is a text id translated here, while text must arrive already translated. The box
// starts without a standard button and gets one labelled from the application's own texts. exec()
// returns once the box is closed, so a caller goes on only after the message was shown.
void tell(QMessageBox::Icon icon, const char *title, const QString &text)
{
    QMessageBox box(icon, translated(title), text, QMessageBox::NoButton);
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

// What the store did not keep, with the system's reason.
void tellNotKept(const QString &what, const QString &reason)
{
    qWarning().noquote() << "Scheme store:" << what << reason;
    tell(QMessageBox::Warning, "id_save_failed", what + QLatin1Char('\n') + reason);
}

// Whole texts are compared exactly: "Day" and "day" are two names. An empty box gives false.
bool hasItemText(const QComboBox *box, const QString &text)
{
    for (int i = 0; i < box->count(); ++i)
        if (box->itemText(i) == text)
            return true;
    return false;
}

} // namespace

// The camera key and the nosepiece slot are kept as functions and asked when needed, so the
// section follows a change of camera or objective without being told. As a child of panel it is
// destroyed with it.
SchemesSection::SchemesSection(QWidget *panel, CamSettingsForm *form, const PanelState &state,
                               std::function<QString()> cameraKey, std::function<int()> nosepieceSlot)
    : QObject(panel)
    , m_dialogParent(panel)
    , m_form(form)
    , m_state(state)
    , m_cameraKey(std::move(cameraKey))
    , m_nosepieceSlot(std::move(nosepieceSlot))
{
    setObjectName(QStringLiteral("schemesSection"));
}

// insert() replaces a value already there, so an object that carries the keys can be marked anew.
void SchemesSection::setNosepieceKeys(QJsonObject &object, bool isNosepiece, int slot)
{
    object.insert(QStringLiteral("isNosepiece"), isNosepiece);
    object.insert(QStringLiteral("nosepieceSlot"), slot);
}

// False means that no camera is open or that the write failed. In the second case store() has told
// the user, and m_current already holds the new scheme.
bool SchemesSection::saveCurrent(const QString &name)
{
    // The local shared pointer keeps the camera object alive until the method returns.
    const QSharedPointer<BaseCamera> camera = m_state.camera;
    if (!camera)
        return false;
    const CameraInfo record = camera->getCameraInfo();
    // Copied before m_current is overwritten, because the nosepiece mark is read from the old
    // scheme. The mark thus passes from save to save, but the slot is asked again: an old scheme
    // marked with slot 1 and an objective now in slot 2 give a new scheme marked with slot 2.
    const QJsonObject previous = m_current;
    m_current = schemeFromCameraInfo(record);
    // Once a nosepiece objective's scheme was stored, every later save
    // keeps belonging to the objective in place.
    if (previous.value(QStringLiteral("isNosepiece")).toBool())
        setNosepieceKeys(m_current, true, m_nosepieceSlot());
    return store(name, m_current);
}

// No camera record is read. The given scheme replaces m_current as it is, so its own isNosepiece
// value decides whether the next saveCurrent marks its scheme.
bool SchemesSection::storeAsCurrent(const QString &name, const QJsonObject &scheme)
{
    m_current = scheme;
    return store(name, m_current);
}

void SchemesSection::retranslateTexts()
{
    if (m_dialog)
        m_dialog->retranslateTexts();
}

// Leaves m_current alone. A failure is reported here, so callers only pass the false on and must
// not show a second message.
bool SchemesSection::store(const QString &name, const QJsonObject &scheme)
{
    QString error;
    if (SettingIni::instance()->saveConfigurationScheme(m_cameraKey(), name, scheme, &error))
        return true;
    tellNotKept(translated("id_scheme_not_saved").arg(name), error);
    return false;
}

void SchemesSection::refreshList()
{
    auto *schemes = m_form->presetConfig_comboBox();
    // Read before clear(), which also empties the current text. The text is what links the old
    // selection to the new list, since rows may have moved.
    const QString previous = schemes->currentText();
    qDebug().noquote() << "currentSelectedConfig = " << previous;
    QStringList names;
    SettingIni::instance()->getConfigurationSchemeNames(m_cameraKey(), names);
    {
        // Without the blocker, clear() and the first addItem() would each announce a selection
        // that the user never made.
        const QSignalBlocker block(schemes);
        schemes->clear();
        // The data -1 marks the factory row. Scheme rows get no user data, and the invalid value
        // they return reads as 0 in toInt(); saveSelected() and remove() tell the two kinds apart
        // by this.
        schemes->addItem(translated("id_factory_settings"), -1);
        for (const QString &name : qAsConst(names)) {
            schemes->addItem(name);
            schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
        }
        // Row 0, the factory settings, stays chosen when the previous text is no longer listed, as
        // after its scheme was removed or renamed.
        int index = 0;
        for (int i = 0; i < schemes->count(); ++i)
            if (schemes->itemText(i) == previous)
                index = i;
        schemes->setCurrentIndex(index);
    }
    if (m_dialog)
        m_dialog->setSchemes(names);
}

void SchemesSection::add()
{
    if (!m_state.camera)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(nullptr, translated("id_info"), translated("id_enter_config_name"),
                                               QLineEdit::Normal, QString(), &ok,
                                               Qt::Dialog | Qt::WindowCloseButtonHint);
    if (!ok)
        return;
    // Reached only when the dialog was accepted, so an empty name gets a message while a cancelled
    // dialog ends silently.
    if (name.isEmpty()) {
        tell(QMessageBox::Warning, "id_warning", translated("id_enter_scheme_name"));
        return;
    }
    auto *schemes = m_form->presetConfig_comboBox();
    if (!hasItemText(schemes, name)) {
        // Stored first: success is told only of a scheme that was kept.
        if (!saveCurrent(name))
            return;
        tell(QMessageBox::Information, "id_info", translated("id_add_success"));
        // The row is appended without being selected and without user data, as in refreshList(),
        // so no slot sees a new choice.
        const QSignalBlocker block(schemes);
        schemes->addItem(name);
        schemes->setItemData(schemes->count() - 1, name, Qt::ToolTipRole);
        return;
    }
    QMessageBox question(QMessageBox::Question, translated("id_question"), translated("id_scheme_overwrite_prompt"),
                         QMessageBox::Yes | QMessageBox::No);
    question.setDefaultButton(QMessageBox::Yes);
    if (question.exec() == QMessageBox::Yes)
        saveCurrent(name);
}

void SchemesSection::saveSelected()
{
    auto *schemes = m_form->presetConfig_comboBox();
    // Saving needs a camera and a selected scheme row with a name. The factory row is turned away
    // by its data -1, so it cannot be overwritten from here.
    if (!m_state.camera || schemes->currentIndex() < 0 || schemes->currentData().toInt() == -1
        || schemes->currentText().isEmpty())
        return;
    if (saveCurrent(schemes->currentText()))
        tell(QMessageBox::Information, "id_info", translated("id_save_success"));
}

void SchemesSection::openManager()
{
    if (!m_state.camera)
        return;
    QStringList names;
    SettingIni::instance()->getConfigurationSchemeNames(m_cameraKey(), names);
    ConfigurationSchemeDialog *manager = dialog();
    // The dialog is kept between openings, so its names are read from the store again before each
    // exec().
    manager->setSchemes(names);
    manager->exec();
}

// Created on first use and then kept. The connections sit inside the same branch because making
// them again on a later call would run each handler more than once per request.
ConfigurationSchemeDialog *SchemesSection::dialog()
{
    if (!m_dialog) {
        // A child of the panel, as its other dialogs.
        m_dialog = new ConfigurationSchemeDialog(m_dialogParent);
        connect(m_dialog, &ConfigurationSchemeDialog::signalRenameConfigurationScheme, this, &SchemesSection::rename);
        connect(m_dialog, &ConfigurationSchemeDialog::signalExportConfigurationSchemes, this,
                &SchemesSection::exportTo);
        connect(m_dialog, &ConfigurationSchemeDialog::signalImportConfigurations, this, &SchemesSection::importFrom);
        connect(m_dialog, &ConfigurationSchemeDialog::signalRemoveConfigurationScheme, this, &SchemesSection::remove);
    }
    return m_dialog;
}

bool SchemesSection::rename(const QString &oldName, const QString &newName)
{
    if (!m_state.camera)
        return false;
    QString error;
    const bool renamed =
        SettingIni::instance()->renameConfigurationScheme(m_cameraKey(), oldName, newName, &error);
    // Refreshed on success and on failure, and before the message, so the combo box and the
    // manager show what the store holds while the user reads it.
    refreshList();
    if (!renamed)
        tellNotKept(translated("id_scheme_not_renamed").arg(oldName, newName), error);
    return renamed;
}

bool SchemesSection::remove(const QStringList &names)
{
    // The camera may have gone while the manager was open: no key, no removal.
    const QString key = m_state.camera ? m_cameraKey() : QString();
    if (key.isEmpty()) {
        qWarning() << "Schemes not removed: no camera is open";
        return false;
    }
    QString error;
    if (!SettingIni::instance()->removeConfigurationScheme(key, names, &error)) {
        // The list keeps what the file still holds.
        tellNotKept(translated("id_schemes_not_removed").arg(names.join(QStringLiteral(", "))), error);
        return false;
    }
    auto *schemes = m_form->presetConfig_comboBox();
    // Walks from the last row to the first, because removeItem() moves the later rows up and a
    // forward walk would skip the one after each removed row.
    for (int i = schemes->count() - 1; i >= 0; --i)
        if (names.contains(schemes->itemText(i)))
            schemes->removeItem(i);
    // Removing the selected row makes the combo box choose another, so the save buttons are set
    // again. On the factory row the data is -1 and they go off; on a scheme row it is invalid,
    // reads as 0, and they stay usable.
    const bool scheme = schemes->currentData().toInt() != -1 || !schemes->currentData().isValid();
    m_form->basicSettingsSave_btn()->setEnabled(schemes->currentIndex() >= 0 && scheme);
    m_form->advancedSettingsSave_btn()->setEnabled(schemes->currentIndex() >= 0 && scheme);
    return true;
}

bool SchemesSection::exportTo(const QStringList &configurationNames, const QString &filePath)
{
    const QString key = m_state.camera ? m_cameraKey() : QString();
    if (key.isEmpty()) {
        qWarning() << "Schemes not exported: no camera is open";
        return false;
    }
    QJsonObject camera;
    for (const QString &name : configurationNames)
        camera.insert(name, SettingIni::instance()->getConfigurationScheme(key, name));
    // The file nests three levels: "AllCamera", then the camera key, then one object per scheme
    // name. importFrom() looks for the same levels and finds schemes only under the key of the
    // open camera.
    const QByteArray text =
        QJsonDocument(QJsonObject{{QStringLiteral("AllCamera"), QJsonObject{{key, camera}}}}).toJson(QJsonDocument::Indented);
    QString error;
    if (!AtomicFileWriter::writeFile(filePath, text, &error)) {
        qWarning().noquote() << "Scheme export: writing failed:" << error;
        tell(QMessageBox::Warning, "id_error", translated("id_file_write_error") + QLatin1Char('\n') + error);
        return false;
    }
    tell(QMessageBox::Information, "id_success", translated("id_config_export_success"));
    return true;
}

bool SchemesSection::importFrom(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "Scheme import: cannot open" << filePath << file.errorString();
        tell(QMessageBox::Warning, "id_error", translated("id_file_open_error"));
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    // Text that is not valid JSON gives an empty object here, as does a value of another type
    // below. Both therefore end in the camera mismatch message rather than in a parse error of
    // their own.
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    const QJsonObject all = root.value(QStringLiteral("AllCamera")).toObject();
    const QString key = m_state.camera ? m_cameraKey() : QString();
    if (key.isEmpty() || !all.contains(key)) {
        qWarning().noquote() << "Scheme import: no schemes for camera" << key << "in" << filePath;
        QMessageBox box(QMessageBox::Information, translated("id_camera_name_mismatch"),
                        translated("id_import_camera_mismatch_error").arg(key), QMessageBox::NoButton);
        box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        return false;
    }
    const QJsonObject camera = all.value(key).toObject();
    SettingIni *store = SettingIni::instance();
    QStringList existing;
    // Holds the stored names at first and also gets the new names given in the loop, so that it
    // lists what is taken.
    store->getConfigurationSchemeNames(key, existing);
    // Asked first, stored in one write: a full disk keeps none rather than
    // some of them.
    QMap<QString, QJsonObject> chosen;
    for (auto it = camera.constBegin(); it != camera.constEnd(); ++it) {
        const QString name = it.key();
        QString target = name;
        if (existing.contains(name)) {
            QMessageBox question(QMessageBox::Question, translated("id_configuration_exists"),
                                 translated("id_configuration_overwrite_prompt").arg(name),
                                 QMessageBox::Yes | QMessageBox::No);
            question.setDefaultButton(QMessageBox::NoButton);
            // Any answer but Yes keeps the stored scheme and imports the other under a free name.
            // With "Day" and "Day_1" taken, n = 1 gives "Day_1", which is taken, and n = 2 gives
            // "Day_2", which is used.
            if (question.exec() != QMessageBox::Yes) {
                for (int n = 1; existing.contains(target); ++n)
                    target = QStringLiteral("%1_%2").arg(name).arg(n);
            }
        }
        chosen.insert(target, it.value().toObject());
        // The new name is not in the store yet, so it is noted here for the entries that follow.
        if (target != name)
            existing << target;
    }
    QString error;
    const bool stored = store->saveConfigurationSchemes(key, chosen, &error);
    refreshList();
    if (!stored)
        tellNotKept(translated("id_schemes_not_imported").arg(QStringList(chosen.keys()).join(QStringLiteral(", "))),
                    error);
    return stored;
}
