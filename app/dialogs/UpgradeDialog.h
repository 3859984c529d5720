// UpgradeDialog: the small modal dialog in which the operator picks a
// firmware file and confirms the upgrade. It remembers the last file in the
// settings store and hands the confirmed path over with upgrade(); it does
// not look into the file and starts nothing itself.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class UpgradeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UpgradeDialog(QWidget *parent = nullptr);
    ~UpgradeDialog() override;

    void retranslateTexts();
    QString filePath() const;

Q_SIGNALS:
    // Once per confirmed upgrade, with the chosen path.
    void upgrade(QString upgradeFilePath);

private Q_SLOTS:
    void on_openUpgradeFile_btn_clicked();
    void on_upgrade_btn_clicked();
    void on_upgradeFilePath_lineEdit_textChanged(const QString &text);

private:
    QLabel *m_label = nullptr;
    QLineEdit *m_path = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_upgrade = nullptr;
};
