#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/model/document/KeyboardController.h"

namespace {

// Records every call into a shared log and answers true for the kinds it is told to handle.
class KeyboardTestService : public IdxKeyboardHandlerService {
 public:
  KeyboardTestService(std::string AName, std::vector<std::string>* ALog, std::string AHandles = "")
      : FName(std::move(AName)), FLog(ALog), FHandles(std::move(AHandles)) {}
  bool CanKeyDownModifyEdit(const TdxKeyEventArgs& Args) override { return Record("can", Args.KeyData); }
  bool KeyDown(const TdxKeyEventArgs& Args) override { return Record("down", Args.KeyData); }
  bool KeyUp(const TdxKeyEventArgs& Args) override { return Record("up", Args.KeyData); }
  bool KeyPress(const TdxKeyPressEventArgs& Args) override { return Record("press", Args.Key); }

 private:
  bool Record(const std::string& AKind, uint32_t AKey) {
    FLog->push_back(FName + ":" + AKind + ":" + std::to_string(AKey));
    return FHandles.find(AKind) != std::string::npos;
  }
  std::string FName;
  std::vector<std::string>* FLog;
  std::string FHandles;
};

using KeyboardLog = std::vector<std::string>;

}  // namespace

TEST(TdxCustomKeyboardController, WithoutServicesNothingIsHandledAndKeyPressGoesNowhere) {
  TdxCustomKeyboardController controller;
  uint16_t key = 'A';
  EXPECT_FALSE(controller.CanKeyDownModifyEdit(key, {}));
  controller.KeyDown(key, {});
  EXPECT_FALSE(controller.SuppressKeyPressHandling());
  Char ch = u'a';
  controller.KeyPress(ch);
  EXPECT_EQ(controller.Handler(), nullptr);
}

TEST(TdxCustomKeyboardController, LastAddedServiceSeesEventsFirstAndHandledKeyDownSuppressesThePress) {
  KeyboardLog log;
  TdxCustomKeyboardController controller;
  auto a = std::make_shared<KeyboardTestService>("A", &log, "can press");
  auto b = std::make_shared<KeyboardTestService>("B", &log, "down");
  controller.AddHandler(a);
  controller.AddHandler(b);
  EXPECT_EQ(controller.Handler(), b);

  uint16_t key = 65;
  Char ch = u'a';
  EXPECT_TRUE(controller.CanKeyDownModifyEdit(key, {}));
  controller.KeyDown(key, {TShiftStateItem::ssShift});
  EXPECT_EQ(key, 65);
  controller.KeyPress(ch);  // suppressed: B handled the key-down
  controller.KeyUp(key, {});
  controller.KeyPress(ch);
  EXPECT_EQ(log, (KeyboardLog{"B:can:65", "A:can:65", "B:down:65", "B:up:65", "A:up:65", "B:press:97",
                              "A:press:97"}));

  // A key-down nobody handles leaves key-press handling on.
  log.clear();
  controller.RemoveHandler(b);
  controller.KeyDown(key, {});
  controller.KeyPress(ch);
  EXPECT_EQ(log, (KeyboardLog{"A:down:65", "A:press:97"}));
}

TEST(TdxCustomKeyboardController, RemoveHandlerTakesOnlyTheFirstOccurrenceAndDispatchSurvivesRemoval) {
  KeyboardLog log;
  TdxCustomKeyboardController controller;
  auto a = std::make_shared<KeyboardTestService>("A", &log);
  auto b = std::make_shared<KeyboardTestService>("B", &log);
  controller.AddHandler(a);
  controller.AddHandler(b);
  controller.AddHandler(a);
  controller.RemoveHandler(a);
  EXPECT_EQ(controller.Handler(), a);
  uint16_t key = 1;
  controller.KeyUp(key, {});
  EXPECT_EQ(log, (KeyboardLog{"A:up:1", "B:up:1"}));

  // A service that takes itself and the others away while it handles a key.
  struct Remover : IdxKeyboardHandlerService {
    TdxCustomKeyboardController* Controller = nullptr;
    std::vector<std::shared_ptr<IdxKeyboardHandlerService>> Victims;
    bool CanKeyDownModifyEdit(const TdxKeyEventArgs&) override { return false; }
    bool KeyDown(const TdxKeyEventArgs&) override {
      for (auto& victim : Victims) Controller->RemoveHandler(victim);
      Victims.clear();
      return false;
    }
    bool KeyUp(const TdxKeyEventArgs&) override { return false; }
    bool KeyPress(const TdxKeyPressEventArgs&) override { return false; }
  };
  auto remover = std::make_shared<Remover>();
  remover->Controller = &controller;
  remover->Victims = {a, b, remover};
  controller.AddHandler(remover);
  remover.reset();
  log.clear();
  controller.KeyDown(key, {});
  EXPECT_EQ(log, (KeyboardLog{"A:down:1", "B:down:1"}));  // the walk went on over what the list held
  EXPECT_EQ(controller.Handler(), nullptr);
}

TEST(TdxKeyEventArgs, ArgumentsAndShortcutsFollowTheShiftState) {
  bool rightAltDown = true;
  SetKeyStateProvider([&](uint16_t AKey) { return rightAltDown && (AKey == 0xA5 || AKey == 0x11); });
  TdxKeyEventArgs args(0x41, {TShiftStateItem::ssCtrl, TShiftStateItem::ssShift});
  EXPECT_TRUE(args.Control);
  EXPECT_TRUE(args.Shift);
  EXPECT_FALSE(args.Alt);
  EXPECT_TRUE(args.AltGr);
  EXPECT_FALSE(args.Handled);
  EXPECT_EQ(args.ShortCut(), 0x6041);
  EXPECT_TRUE(TdxKeyPressEventArgs(u'x', {}).AltGr);
  EXPECT_EQ(CurrentModifiersShortCut(), 0x4000);
  SetKeyStateProvider(nullptr);
  EXPECT_FALSE(TdxKeyEventArgs(0x41, {}).AltGr);
  EXPECT_EQ(CurrentModifiersShortCut(), 0);

  EXPECT_EQ(ShortCutKey(0xE041), 0x41);
  EXPECT_TRUE(ShortCutShiftState(0xE041) ==
              (TShiftState{TShiftStateItem::ssShift, TShiftStateItem::ssCtrl, TShiftStateItem::ssAlt}));
  struct Case {
    Char Character;
    TShortCut Expected;
  } cases[] = {{u'\b', 0x2008}, {u'\t', 0x2009}, {u'\r', 0x200D}, {0x1B, 0x201B}, {0x01, 0},
               {u'a', 0x2041},  {u'Z', 0x205A},  {u'5', 0x2035},  {u'\u0436', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Character));
    EXPECT_EQ(CharToShortCut(c.Character, {TShiftStateItem::ssShift}), c.Expected);
  }
}
