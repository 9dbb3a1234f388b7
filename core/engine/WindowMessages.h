// The private messages of the program's windows. Other threads post or send them to the main
// dialog (MIDI input, the player thread, the wake-up of a second start), and the dialogs the
// main window opens send them back to it.
#pragma once

constexpr int WM_USER = 0x400;

constexpr int WM_LEARNED_TRIGGER = WM_USER + 0x401;     // to the learning dialog; wParam = trigger code
constexpr int WM_STOP_RECORDING = WM_USER + 0x402;
constexpr int WM_START_RECORDING = WM_USER + 0x403;
constexpr int WM_MONITOR_CLOSED = WM_USER + 0x404;      // the monitor's own close box
constexpr int WM_LOAD_SWAP_SET = WM_USER + 0x405;       // sent by the player after a set swap; text = the set's path
constexpr int WM_SHOW_OSD = WM_USER + 0x406;            // sent by the player and the script host; text = what to show
constexpr int WM_MIDI_SHORT_MESSAGE = WM_USER + 0x407;  // wParam = packed message, lParam = port number
constexpr int WM_SHOW_OSD_PREVIEW = WM_USER + 0x408;     // text = the name to preview
constexpr int WM_SHOW_NOTICE = WM_USER + 0x409;          // the main dialog to itself; text = what to tell the user
constexpr int WM_EDITOR_RELEASED = WM_USER + 0x40A;     // posted to itself when the macro editor lets go

// MIDI ports came or went; wParam says how. Each of these three makes the main dialog list the
// ports again.
constexpr int WM_DEVICECHANGE = 0x0219;
constexpr int DBT_DEVNODES_CHANGED = 0x0007;      // a port's name or abilities changed
constexpr int DBT_DEVICEARRIVAL = 0x8000;         // a port appeared
constexpr int DBT_DEVICEREMOVECOMPLETE = 0x8004;  // a port went away

// A key the quick-macro recorder read while recording: wParam = its virtual key, lParam = the
// modifier keys held (bits 1 Shift, 2 Control, 4 Alt, 8 the left Windows key).
constexpr int WM_INPUT = 0x00FF;

// A second start of the program asks the running one to show itself; lParam = the time of the
// user's action that started it on the display's clock (0 when unknown), text = the startup id
// its launcher gave it (empty when none). Kept apart from the numbers above, as a number no
// window uses for anything else.
constexpr int g_uWakeupMessage = 0xC000;
