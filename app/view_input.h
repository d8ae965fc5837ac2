#pragma once
// What the keys and mouse buttons of a model view mean to the commands:
// the text command a view key sends, and the key codes and button flags the
// commands' event handlers take (the framework's virtual-key codes and
// MK_* flags).
#include <Qt>

// F4: the display options; F5: switch the render mode for a while. Null for
// every other key: those go to the running command.
const char* view_key_command(int qt_key);

// The framework's virtual-key code of a key; 0 for a key without one.
unsigned windows_key_code(int qt_key);

enum : unsigned { MK_LBUTTON = 0x01, MK_RBUTTON = 0x02, MK_SHIFT = 0x04, MK_CONTROL = 0x08, MK_MBUTTON = 0x10 };
unsigned mouse_key_flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
