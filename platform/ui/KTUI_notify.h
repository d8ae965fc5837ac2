#pragma once
// The private window message by which modules tell the main frame that
// something happened: WM_KTUI_NOTIFY with the code in the high word of
// wParam. Sent (applied, idle, highlight) or posted (command ended, dialog
// closed) through the UI manager, which hands them to its notification sink.
#include <cstdint>

typedef uint64_t WPARAM;
typedef int64_t LPARAM;

enum : unsigned { WM_USER = 0x0400, WM_KTUI_NOTIFY = WM_USER + 1234 };

enum : WPARAM {
    KTUI_NOTIFY_APPLIED = 0x000A0000,        // a settings change was applied
    KTUI_NOTIFY_END_COMMAND = 0x000B0000,    // the running command ended on its own
    KTUI_NOTIFY_IDLE = 0x000D0000,           // the message loop is idle; lParam the idle count
    KTUI_NOTIFY_DIALOG_CLOSED = 0x00100000,  // a command's dialog was closed
    KTUI_NOTIFY_HIGHLIGHT = 0x00120000,      // the highlighted records changed
};

inline unsigned KTUI_notify_code(WPARAM wparam) { return static_cast<unsigned>((wparam >> 16) & 0xFFFF); }
