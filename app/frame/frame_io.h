// What one frame receives from the window (key presses, focus, a close request,
// a screenshot) and what it asks of the window (title, cancel or close,
// screenshot, repaint). Plain values, so the frame logic runs without a window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/services/app_services.h"

namespace vantrel {

// The keys the shortcuts read, independent of the window library.
enum class Key : std::uint8_t {
  Escape, Z, Y, O, S, E, Num0, Plus, Equals, Minus, PageUp, PageDown, C, RightBracket, LeftBracket, V, D,
  Delete, Backspace, Left, Right, Up, Down, Tab
};

enum KeyMods : std::uint8_t { kModNone = 0, kModCtrl = 1, kModShift = 2, kModAlt = 4 };

// One key-down event of this frame (auto-repeats included), with the modifiers
// held when it was pressed: several presses in one frame may differ.
struct KeyEvent {
  Key key = Key::Escape;
  std::uint8_t mods = kModNone;
  bool consumed = false;
};

// A screenshot of the window: RGBA rows from the top.
struct Screenshot {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

struct FrameInput {
  std::vector<KeyEvent> keys;
  bool text_focus = false;      // a text field has keyboard focus
  // A widget shows keyboard focus (its focus ring): Space, the arrows and Delete are its keys.
  bool widget_focus = false;
  bool menu_open = false;        // a menu, drop-down or other popup is open
  bool close_requested = false;  // the window's close button was pressed this frame
  std::optional<Screenshot> screenshot;
  bool window_holds_button = false;  // a pointer button went down in the window and is held
  // An interface atlas with characters the interface shows is still being built.
  bool interface_atlas_on_the_way = false;
};

struct WindowCommands {
  std::optional<std::string> title;
  bool cancel_close = false;
  bool close = false;
  bool take_screenshot = false;
  bool repaint_now = false;
  std::optional<double> repaint_after_seconds;

  void repaint_after(double seconds) {
    if (!repaint_after_seconds || seconds < *repaint_after_seconds) repaint_after_seconds = seconds;
  }
};

}  // namespace vantrel
