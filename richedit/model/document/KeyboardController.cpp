#include "richedit/model/document/KeyboardController.h"

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t kKeyboardVkShift = 0x10;
constexpr uint16_t kKeyboardVkControl = 0x11;
constexpr uint16_t kKeyboardVkMenu = 0x12;
constexpr uint16_t kKeyboardVkRightMenu = 0xA5;

TdxKeyStateProvider& KeyboardKeyStateProvider() {
  static TdxKeyStateProvider provider;
  return provider;
}

}  // namespace

void SetKeyStateProvider(TdxKeyStateProvider AProvider) { KeyboardKeyStateProvider() = std::move(AProvider); }

bool IsKeyPressed(uint16_t AVirtualKey) {
  const TdxKeyStateProvider& provider = KeyboardKeyStateProvider();
  return provider && provider(AVirtualKey);
}

TShortCut ShortCut(uint16_t AKey, TShiftState AShift) {
  TShortCut result = static_cast<TShortCut>(AKey & 0x1FFF);
  if (AShift.Contains(TShiftStateItem::ssShift)) result |= 0x2000;
  if (AShift.Contains(TShiftStateItem::ssCtrl)) result |= 0x4000;
  if (AShift.Contains(TShiftStateItem::ssAlt)) result |= 0x8000;
  return result;
}

uint16_t ShortCutKey(TShortCut AShortCut) { return AShortCut & 0x1FFF; }

TShiftState ShortCutShiftState(TShortCut AShortCut) {
  TShiftState result;
  if (AShortCut & 0x2000) result.Include(TShiftStateItem::ssShift);
  if (AShortCut & 0x4000) result.Include(TShiftStateItem::ssCtrl);
  if (AShortCut & 0x8000) result.Include(TShiftStateItem::ssAlt);
  return result;
}

std::optional<uint16_t> CharToKey(Char AChar) {
  if (AChar < 0x20) {
    if (AChar == 8 || AChar == 9 || AChar == 13 || AChar == 27) return AChar;
    return std::nullopt;
  }
  if (AChar >= u'a' && AChar <= u'z') return static_cast<uint16_t>(AChar - u'a' + u'A');
  if ((AChar >= u'A' && AChar <= u'Z') || (AChar >= u'0' && AChar <= u'9')) return AChar;
  return std::nullopt;
}

TShortCut CharToShortCut(Char AChar, TShiftState AShift) {
  std::optional<uint16_t> key = CharToKey(AChar);
  return key ? ShortCut(*key, AShift) : TShortCut(0);
}

TShortCut CurrentModifiersShortCut() {
  TShiftState shift;
  if (IsKeyPressed(kKeyboardVkShift)) shift.Include(TShiftStateItem::ssShift);
  if (IsKeyPressed(kKeyboardVkControl)) shift.Include(TShiftStateItem::ssCtrl);
  if (IsKeyPressed(kKeyboardVkMenu)) shift.Include(TShiftStateItem::ssAlt);
  return ShortCut(0, shift);
}

TdxKeyEventArgs::TdxKeyEventArgs(uint16_t AKey, TShiftState AShift)
    : Alt(AShift.Contains(TShiftStateItem::ssAlt)),
      AltGr(IsKeyPressed(kKeyboardVkRightMenu)),
      Control(AShift.Contains(TShiftStateItem::ssCtrl)),
      KeyData(AKey),
      Shift(AShift.Contains(TShiftStateItem::ssShift)),
      ShiftState(AShift) {}

TdxKeyPressEventArgs::TdxKeyPressEventArgs(Char AKey, TShiftState AShift)
    : AltGr(IsKeyPressed(kKeyboardVkRightMenu)), Key(AKey), Shift(AShift) {}

void TdxCustomKeyboardController::AddHandler(std::shared_ptr<IdxKeyboardHandlerService> AHandler) {
  if (AHandler) FHandlers.push_back(std::move(AHandler));
}

void TdxCustomKeyboardController::RemoveHandler(const std::shared_ptr<IdxKeyboardHandlerService>& AHandler) {
  auto it = std::find(FHandlers.begin(), FHandlers.end(), AHandler);
  if (it != FHandlers.end()) FHandlers.erase(it);
}

std::shared_ptr<IdxKeyboardHandlerService> TdxCustomKeyboardController::Handler() const {
  return FHandlers.empty() ? nullptr : FHandlers.back();
}

bool TdxCustomKeyboardController::Dispatch(
    const std::function<bool(IdxKeyboardHandlerService&)>& ACall) const {
  // A service may add or remove services while it handles a key: walk a copy, which also keeps
  // every service alive until the call returns.
  std::vector<std::shared_ptr<IdxKeyboardHandlerService>> handlers = FHandlers;
  for (auto it = handlers.rbegin(); it != handlers.rend(); ++it)
    if (ACall(**it)) return true;
  return false;
}

bool TdxCustomKeyboardController::CanKeyDownModifyEdit(uint16_t Key, TShiftState Shift) {
  TdxKeyEventArgs args(Key, Shift);
  return Dispatch([&](IdxKeyboardHandlerService& AService) { return AService.CanKeyDownModifyEdit(args); });
}

void TdxCustomKeyboardController::KeyDown(uint16_t& Key, TShiftState Shift) {
  TdxKeyEventArgs args(Key, Shift);
  FSuppressKeyPressHandling =
      Dispatch([&](IdxKeyboardHandlerService& AService) { return AService.KeyDown(args); });
}

void TdxCustomKeyboardController::KeyPress(Char& Key, TShiftState AShift) {
  if (FSuppressKeyPressHandling) return;
  TdxKeyPressEventArgs args(Key, AShift);
  Dispatch([&](IdxKeyboardHandlerService& AService) { return AService.KeyPress(args); });
}

void TdxCustomKeyboardController::KeyUp(uint16_t& Key, TShiftState Shift) {
  FSuppressKeyPressHandling = false;
  TdxKeyEventArgs args(Key, Shift);
  Dispatch([&](IdxKeyboardHandlerService& AService) { return AService.KeyUp(args); });
}
