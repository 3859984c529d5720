// SettingsWriteNotice: tells the user that a setting could not be written to
// its file (a full disk, a file turned read-only). The store keeps the value
// for this run, so the program carries on; the notice, over the window in
// front (the one whose change it was), says which file and why. One notice
// at a time: a slider dragged on a full disk fails at every step.
#pragma once

#include <QObject>
#include <QPointer>

class QMessageBox;
class SettingIni;

class SettingsWriteNotice : public QObject
{
    Q_OBJECT

public:
    explicit SettingsWriteNotice(SettingIni *store, QObject *parent = nullptr);

    // The notice on screen, null when none is.
    QMessageBox *notice() const { return m_box; }

private:
    void show(const QString &file, const QString &reason);

    QPointer<QMessageBox> m_box;
};
