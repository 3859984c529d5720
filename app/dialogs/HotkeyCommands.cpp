// Turning a key press into the text a shortcut is stored as.
#include "dialogs/HotkeyCommands.h"

namespace HotkeyCommands {

QString capturedKeyText(int key, Qt::KeyboardModifiers modifiers)
{
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Backspace:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
        return QString();
    default:
        break;
    }
    modifiers &= ~Qt::KeypadModifier;
    // These characters are typed with Shift; "Shift+!" would never match.
    static const QString shifted = QStringLiteral("!#$%&()*+:<>?^_{|}~@\"");
    if ((modifiers & Qt::ShiftModifier) && key < 0x80 && shifted.contains(QChar(key)))
        modifiers &= ~Qt::ShiftModifier;
    return QKeySequence(int(modifiers) | key).toString(QKeySequence::PortableText);
}

} // namespace HotkeyCommands
