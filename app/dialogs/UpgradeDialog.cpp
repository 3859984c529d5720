// UpgradeDialog: form, file choice, long-path tool tip and confirmation.
#include "dialogs/UpgradeDialog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "foundation/FormHelpers.h"
#include "foundation/SettingIni.h"
#include "foundation/TranslationManager.h"
#include "foundation/Utilities.h"

using FormHelpers::named;

namespace {

QString tr_(const char *id)
{
    return TranslationManager::instance()->translate(QLatin1String(id));
}

} // namespace

UpgradeDialog::UpgradeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("UpgradeDialog"));
    resize(291, 90);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto *column = named(new QVBoxLayout(this), "verticalLayout");
    m_label = named(new QLabel(this), "upgradeFilePath_label");
    column->addWidget(m_label);
    auto *row = named(new QHBoxLayout(), "horizontalLayout_4");
    column->addLayout(row);
    m_path = named(new QLineEdit(this), "upgradeFilePath_lineEdit");
    // Only the program sets the path: it comes from the file dialog.
    m_path->setEnabled(false);
    row->addWidget(m_path);
    m_open = named(new QPushButton(this), "openUpgradeFile_btn");
    row->addWidget(m_open);
    m_upgrade = named(new QPushButton(this), "upgrade_btn");
    column->addWidget(m_upgrade);
    QMetaObject::connectSlotsByName(this);

    QVariant stored;
    if (SettingIni::instance()->getBaseProperty(BaseProperty::UpgradeFilePath, stored))
        m_path->setText(stored.toString());
    retranslateTexts();
}

UpgradeDialog::~UpgradeDialog() = default;

QString UpgradeDialog::filePath() const { return m_path->text(); }

void UpgradeDialog::retranslateTexts()
{
    setWindowTitle(tr_("id_upgrade"));
    m_label->setText(tr_("id_upgrade_file_path"));
    m_open->setText(tr_("id_open"));
    m_upgrade->setText(tr_("id_upgrade"));
}

void UpgradeDialog::on_openUpgradeFile_btn_clicked()
{
    QString folder = m_path->text();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    const QString path =
        getOpenFileName(nullptr, tr_("id_open_file"), folder, tr_("id_upgrade_file_filter"));
    if (path.isEmpty())
        return;
    qInfo().noquote() << "Upgrade File Name: " << path;
    SettingIni::instance()->setBaseProperty(BaseProperty::UpgradeFilePath, path);
    m_path->setText(path);
}

void UpgradeDialog::on_upgradeFilePath_lineEdit_textChanged(const QString &text)
{
    const int width = QFontMetrics(m_path->font()).horizontalAdvance(text);
    m_path->setToolTip(width > m_path->width() ? text : QString());
    // The start of a long path is the part worth seeing.
    m_path->setCursorPosition(0);
}

void UpgradeDialog::on_upgrade_btn_clicked()
{
    const QString path = m_path->text();
    if (path.isEmpty()) {
        qInfo() << "Please select upgrade file first";
        QMessageBox box(QMessageBox::Information, tr_("id_info"), tr_("id_select_upgrade_file"), QMessageBox::NoButton);
        box.setWindowFlags(box.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
        box.addButton(tr_("id_ok"), QMessageBox::AcceptRole);
        box.exec();
        reject();
        return;
    }
    QMessageBox box(QMessageBox::Question, tr_("id_notice_title"), tr_("id_confirm_upgrade"), QMessageBox::NoButton);
    box.setWindowFlags(box.windowFlags() | Qt::MSWindowsFixedSizeDialogHint);
    QAbstractButton *ok = box.addButton(tr_("id_ok"), QMessageBox::AcceptRole);
    box.addButton(tr_("id_cancel"), QMessageBox::RejectRole);
    box.exec();
    if (box.clickedButton() != ok)
        return;
    qInfo().noquote() << "Net upgrade. Upgrade File Name: " << path;
    Q_EMIT upgrade(path);
    accept();
}

#include "moc_UpgradeDialog.cpp"
