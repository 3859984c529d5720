// The panel's modal notices: a box with the texts of title and text ids,
// one OK button and, when given, the system's reason beneath the text.
#pragma once

#include <QMessageBox>
#include <QString>

namespace camsettings {

void showPanelMessage(QMessageBox::Icon icon, const char *title, const char *text, const QString &reason = QString());

} // namespace camsettings
