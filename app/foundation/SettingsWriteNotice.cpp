// The notice of a setting that was not written.
#include "foundation/SettingsWriteNotice.h"

#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

SettingsWriteNotice::SettingsWriteNotice(SettingIni *store, QObject *parent)
    : QObject(parent)
{
    // Queued: the store may be inside a setter (and on another thread); the
    // box opens once that is done.
    connect(store, &SettingIni::settingNotSaved, this, &SettingsWriteNotice::show, Qt::QueuedConnection);
}

void SettingsWriteNotice::show(const QString &file, const QString &reason)
{
    const QString text =
        translated("id_setting_not_saved").arg(QDir::toNativeSeparators(file)) + QLatin1Char('\n') + reason;
    if (m_box) {
        m_box->setText(text);
        return;
    }
    // Not modal: the window that asked goes on working with the value.
    m_box = new QMessageBox(QMessageBox::Warning, translated("id_save_failed"), text, QMessageBox::NoButton,
                            QApplication::activeWindow());
    m_box->addButton(translated("id_ok"), QMessageBox::AcceptRole);
    m_box->setAttribute(Qt::WA_DeleteOnClose);
    m_box->setWindowModality(Qt::NonModal);
    m_box->show();
}
