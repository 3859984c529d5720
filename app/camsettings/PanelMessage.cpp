/*
 * Translates both ids, builds the box on the stack and blocks in exec() until the user closes it,
 * so callers continue only afterwards.
 */
#include "camsettings/PanelMessage.h"

#include "foundation/TranslationManager.h"

namespace camsettings {

void showPanelMessage(QMessageBox::Icon icon, const char *title, const char *text, const QString &reason)
{
    QMessageBox box(icon, translated(title), translated(text));
    if (!reason.isEmpty())
        box.setInformativeText(reason);
    box.addButton(translated("id_ok"), QMessageBox::AcceptRole);
    box.exec();
}

} // namespace camsettings
