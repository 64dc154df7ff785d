#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/ShiftState.h"
#include "platform/core/String.h"

// A key with its modifiers: the virtual key in the low 13 bits, 0x2000 shift, 0x4000 control,
// 0x8000 alt.
using TShortCut = uint16_t;

// Whether a virtual key is down at this moment. The view installs the window system's answer;
// without one no key counts as down.
using TdxKeyStateProvider = std::function<bool(uint16_t AVirtualKey)>;
void SetKeyStateProvider(TdxKeyStateProvider AProvider);
bool IsKeyPressed(uint16_t AVirtualKey);

TShortCut ShortCut(uint16_t AKey, TShiftState AShift);
uint16_t ShortCutKey(TShortCut AShortCut);
TShiftState ShortCutShiftState(TShortCut AShortCut);
// The key of a character: backspace, tab, enter and escape are their own keys, ASCII letters
// and digits their key codes; anything else has no key (nullopt).
std::optional<uint16_t> CharToKey(Char AChar);
// 0 when the character has no key.
TShortCut CharToShortCut(Char AChar, TShiftState AShift);
// The modifiers held down now, as a shortcut of key 0.
TShortCut CurrentModifiersShortCut();

struct TdxKeyEventArgs {
  bool Alt = false;
  bool AltGr = false;
  bool Control = false;
  bool Handled = false;
  uint16_t KeyData = 0;
  uint16_t Modifiers = 0;  // left to the handlers
  bool Shift = false;
  TShiftState ShiftState;
  bool SuppressKeyPress = false;  // left to the handlers

  TdxKeyEventArgs() = default;
  TdxKeyEventArgs(uint16_t AKey, TShiftState AShift);
  TShortCut ShortCut() const { return ::ShortCut(KeyData, ShiftState); }
};

struct TdxKeyPressEventArgs {
  bool AltGr = false;
  Char Key = 0;
  bool Handled = false;
  TShiftState Shift;

  TdxKeyPressEventArgs() = default;
  TdxKeyPressEventArgs(Char AKey, TShiftState AShift);
};

// One of the services that the keyboard controller asks in turn; true means handled.
class IdxKeyboardHandlerService {
 public:
  virtual ~IdxKeyboardHandlerService() = default;
  virtual bool CanKeyDownModifyEdit(const TdxKeyEventArgs& Args) = 0;
  virtual bool KeyDown(const TdxKeyEventArgs& Args) = 0;
  virtual bool KeyUp(const TdxKeyEventArgs& Args) = 0;
  virtual bool KeyPress(const TdxKeyPressEventArgs& Args) = 0;
};

// Hands each key event to its services, the last added first, until one handles it. A key that
// a service handled on key-down suppresses the character the window system makes of it, until
// the next key-up.
class TdxCustomKeyboardController {
 public:
  TdxCustomKeyboardController() = default;
  virtual ~TdxCustomKeyboardController() = default;
  TdxCustomKeyboardController(const TdxCustomKeyboardController&) = delete;
  TdxCustomKeyboardController& operator=(const TdxCustomKeyboardController&) = delete;

  void AddHandler(std::shared_ptr<IdxKeyboardHandlerService> AHandler);
  // Removes the first occurrence only.
  void RemoveHandler(const std::shared_ptr<IdxKeyboardHandlerService>& AHandler);
  // The last service added, or nullptr.
  std::shared_ptr<IdxKeyboardHandlerService> Handler() const;
  bool SuppressKeyPressHandling() const { return FSuppressKeyPressHandling; }

  virtual bool CanKeyDownModifyEdit(uint16_t Key, TShiftState Shift);
  virtual void KeyDown(uint16_t& Key, TShiftState Shift);
  // AShift: the modifiers held with the character (Alt+I, Ctrl+Alt+C are typed characters too).
  virtual void KeyPress(Char& Key, TShiftState AShift = TShiftState());
  virtual void KeyUp(uint16_t& Key, TShiftState Shift);

 private:
  bool Dispatch(const std::function<bool(IdxKeyboardHandlerService&)>& ACall) const;

  std::vector<std::shared_ptr<IdxKeyboardHandlerService>> FHandlers;
  bool FSuppressKeyPressHandling = false;
};

// Forwards every question to another service, so that a service can be added to a controller
// while its owner keeps it elsewhere.
class TdxKeyboardHandlerServiceWrapper : public IdxKeyboardHandlerService {
 public:
  explicit TdxKeyboardHandlerServiceWrapper(std::shared_ptr<IdxKeyboardHandlerService> AService)
      : FService(std::move(AService)) {}
  const std::shared_ptr<IdxKeyboardHandlerService>& Service() const { return FService; }
  bool CanKeyDownModifyEdit(const TdxKeyEventArgs& Args) override {
    return FService && FService->CanKeyDownModifyEdit(Args);
  }
  bool KeyDown(const TdxKeyEventArgs& Args) override { return FService && FService->KeyDown(Args); }
  bool KeyUp(const TdxKeyEventArgs& Args) override { return FService && FService->KeyUp(Args); }
  bool KeyPress(const TdxKeyPressEventArgs& Args) override { return FService && FService->KeyPress(Args); }

 private:
  std::shared_ptr<IdxKeyboardHandlerService> FService;
};
