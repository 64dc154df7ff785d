#pragma once

// The lock keys of an X11 keyboard, through the XKB extension. libX11 is loaded when a connection
// is first made, so that a program without an X display does not need it.

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform {

class XkbKeyboard {
 public:
  // AName: the display to connect to; empty: the one the DISPLAY environment variable names.
  explicit XkbKeyboard(const std::string& AName = {});
  ~XkbKeyboard();
  XkbKeyboard(const XkbKeyboard&) = delete;
  XkbKeyboard& operator=(const XkbKeyboard&) = delete;

  bool Connected() const { return FDisplay != nullptr; }
  // Whether Caps Lock is locked on; none without a connection or when the server does not answer.
  std::optional<bool> CapsLockOn() const;
  // Locks or unlocks Caps Lock; false when that could not be asked of the server.
  bool SetCapsLock(bool AOn);

 private:
  struct TLibrary;
  const TLibrary* FLibrary = nullptr;
  void* FDisplay = nullptr;
  mutable std::mutex FLock;
};

}  // namespace platform
