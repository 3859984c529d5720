// DesktopServices: the standard set uses Qt's file dialogs, message boxes
// and QDesktopServices; the windows only ever call through instance().
#include "DesktopServices.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>

DesktopServices DesktopServices::standard()
{
    DesktopServices s;
    s.saveFileName = [](QWidget *parent, const QString &caption, const QString &path, const QString &filter) {
        QFileDialog dialog(parent, caption, path, filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // A typed name without suffix gets the chosen filter's ("*.csv").
        const auto suffixOf = [](const QString &chosen) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(chosen);
            return m.hasMatch() ? m.captured(1) : QString();
        };
        dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&dialog, suffixOf](const QString &chosen) { dialog.setDefaultSuffix(suffixOf(chosen)); });
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    };
    s.openFileName = [](QWidget *parent, const QString &caption, const QString &path, const QString &filter) {
        return QFileDialog::getOpenFileName(parent, caption, path, filter);
    };
    s.existingDirectory = [](QWidget *parent, const QString &caption, const QString &folder) {
        return QFileDialog::getExistingDirectory(parent, caption, folder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    };
    s.openFile = [](const QString &path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    s.message = [](QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                   const QString &informative, QMessageBox::StandardButtons buttons,
                   QMessageBox::StandardButton defaultButton) {
        QMessageBox box(icon, title, text, buttons, parent);
        if (!informative.isEmpty())
            box.setInformativeText(informative);
        if (defaultButton != QMessageBox::NoButton)
            box.setDefaultButton(defaultButton);
        return QMessageBox::StandardButton(box.exec());
    };
    s.choose = [](const QString &title, const QString &text, const QStringList &buttons, int defaultIndex,
                  int escapeIndex) {
        QMessageBox box(QMessageBox::Question, title, text);
        QList<QPushButton *> made;
        for (int i = 0; i < buttons.size(); ++i)
            made << box.addButton(buttons.at(i), i == escapeIndex ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
        if (defaultIndex >= 0 && defaultIndex < made.size())
            box.setDefaultButton(made.at(defaultIndex));
        if (escapeIndex >= 0 && escapeIndex < made.size())
            box.setEscapeButton(made.at(escapeIndex));
        box.exec();
        const int index = made.indexOf(qobject_cast<QPushButton *>(box.clickedButton()));
        return index < 0 ? escapeIndex : index;
    };
    s.now = []() { return QDateTime::currentDateTime(); };
    return s;
}

DesktopServices &DesktopServices::instance()
{
    static DesktopServices services = standard();
    return services;
}

namespace Desktop {

namespace {
QMessageBox::StandardButton box(QMessageBox::Icon icon, const QString &title, const QString &text)
{
    return DesktopServices::instance().message(nullptr, icon, title, text, QString(), QMessageBox::Ok,
                                               QMessageBox::Ok);
}
} // namespace

QMessageBox::StandardButton information(const QString &title, const QString &text)
{
    return box(QMessageBox::Information, title, text);
}

QMessageBox::StandardButton warning(const QString &title, const QString &text)
{
    return box(QMessageBox::Warning, title, text);
}

QMessageBox::StandardButton critical(const QString &title, const QString &text)
{
    return box(QMessageBox::Critical, title, text);
}

QMessageBox::StandardButton question(const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton, QMessageBox::Icon icon,
                                     QWidget *parent)
{
    return DesktopServices::instance().message(parent, icon, title, text, QString(), buttons, defaultButton);
}

QDateTime now()
{
    return DesktopServices::instance().now();
}

} // namespace Desktop
