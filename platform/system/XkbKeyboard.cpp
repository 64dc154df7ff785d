#include "platform/system/XkbKeyboard.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The layout of the state record that XkbGetState fills (X11/extensions/XKBstr.h); declared here
// so that the X headers, and their macros, stay out of this library.
struct TXkbState {
  unsigned char group;
  unsigned char locked_group;
  unsigned short base_group;
  unsigned short latched_group;
  unsigned char mods;
  unsigned char base_mods;
  unsigned char latched_mods;
  unsigned char locked_mods;
  unsigned char compat_state;
  unsigned char grab_mods;
  unsigned char compat_grab_mods;
  unsigned char lookup_mods;
  unsigned char compat_lookup_mods;
  unsigned short ptr_buttons;
};

constexpr unsigned kXkbUseCoreKeyboard = 0x0100;
constexpr unsigned kCapsLockModifier = 1u << 1;

}  // namespace

struct XkbKeyboard::TLibrary {
  void* (*OpenDisplay)(const char*) = nullptr;
  int (*CloseDisplay)(void*) = nullptr;
  int (*Sync)(void*, int) = nullptr;
  int (*GetState)(void*, unsigned, TXkbState*) = nullptr;
  int (*LockModifiers)(void*, unsigned, unsigned, unsigned) = nullptr;

  // Loaded once and kept for the life of the program; none when libX11 is missing.
  static const TLibrary* Get() {
    static const TLibrary* library = []() -> const TLibrary* {
      void* handle = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
      if (handle == nullptr) return nullptr;
      static TLibrary loaded;
      loaded.OpenDisplay = reinterpret_cast<void* (*)(const char*)>(dlsym(handle, "XOpenDisplay"));
      loaded.CloseDisplay = reinterpret_cast<int (*)(void*)>(dlsym(handle, "XCloseDisplay"));
      loaded.Sync = reinterpret_cast<int (*)(void*, int)>(dlsym(handle, "XSync"));
      loaded.GetState = reinterpret_cast<int (*)(void*, unsigned, TXkbState*)>(dlsym(handle, "XkbGetState"));
      loaded.LockModifiers =
          reinterpret_cast<int (*)(void*, unsigned, unsigned, unsigned)>(dlsym(handle, "XkbLockModifiers"));
      if (loaded.OpenDisplay == nullptr || loaded.CloseDisplay == nullptr || loaded.Sync == nullptr ||
          loaded.GetState == nullptr || loaded.LockModifiers == nullptr)
        return nullptr;
      return &loaded;
    }();
    return library;
  }
};

XkbKeyboard::XkbKeyboard(const std::string& AName) : FLibrary(TLibrary::Get()) {
  if (FLibrary == nullptr) return;
  FDisplay = FLibrary->OpenDisplay(AName.empty() ? nullptr : AName.c_str());
}

XkbKeyboard::~XkbKeyboard() {
  if (FDisplay != nullptr) FLibrary->CloseDisplay(FDisplay);
}

std::optional<bool> XkbKeyboard::CapsLockOn() const {
  std::lock_guard lock(FLock);
  if (FDisplay == nullptr) return std::nullopt;
  TXkbState state{};
  // Success is 0.
  if (FLibrary->GetState(FDisplay, kXkbUseCoreKeyboard, &state) != 0) return std::nullopt;
  return (state.locked_mods & kCapsLockModifier) != 0;
}

bool XkbKeyboard::SetCapsLock(bool AOn) {
  std::lock_guard lock(FLock);
  if (FDisplay == nullptr) return false;
  if (FLibrary->LockModifiers(FDisplay, kXkbUseCoreKeyboard, kCapsLockModifier,
                              AOn ? kCapsLockModifier : 0) == 0)
    return false;
  FLibrary->Sync(FDisplay, 0);
  return true;
}

}  // namespace platform
