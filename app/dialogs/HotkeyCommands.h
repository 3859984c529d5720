// The hotkeys page's commands as data: row i of the table is shortcut
// setting i; the defaults are those the settings store's readers use.
#pragma once

#include <QKeySequence>
#include <QString>

namespace HotkeyCommands {

inline constexpr const char *TextIds[] = {
    "id_snap",  "id_record",           "id_save_picture", "id_time_lapse", "id_pause", "id_once_focus",
    "id_real_time_preview", "id_img_copy", "id_hand_mode", "id_undo", "id_redo",
};
inline constexpr int Count = int(sizeof(TextIds) / sizeof(TextIds[0]));

// The mouse-wheel functions ("MouseWheel" of group "key_bind").
enum WheelFunction : int { ZoomVideoWindow = 0, AdjustFocus = 1, AdjustZoom = 2, NoFunction = 3 };

// The portable text of a key pressed in a key field; empty when the key
// clears the field (Escape, Backspace, a modifier alone). Shift is dropped
// where the character itself implies it, the keypad flag always.
QString capturedKeyText(int key, Qt::KeyboardModifiers modifiers);

} // namespace HotkeyCommands
