/*
 * Checks the actions that link menus and boxes to a rich edit control: how they are made, what
 * they show and which commands they run. The fixture fills the process-wide command table with
 * doubles before it creates the control. UpdateTarget then binds an action and pulls the command's
 * state into it, which for value commands comes from ReportedValue. In the other direction trigger
 * and SetValueFromVariant run the command, and its double notes the run in ExecutedCommands or
 * AppliedValues. These stores outlive a single test, so SetUp must empty them before anything is
 * checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <memory>
#include <optional>
#include <stdexcept>

#include "platform/core/Localizer.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/control/qt/RichEditControlAction.h"
#include "richedit/control/qt/tests/TestApplication.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/testing/ControlTestDoubles.h"

namespace {

// What the value doubles were given to apply, in order.
struct TdxAppliedValue {
  // The number given to ValueClass, for example 109 for the float command, so that one list can
  // serve the doubles of all value types.
  int32_t Id = 0;
  platform::Variant Value;
};

// The list is created on first use and lives until the process ends, which is why SetUp clears it.
std::vector<TdxAppliedValue>& AppliedValues() {
  static std::vector<TdxAppliedValue> values;
  return values;
}

// The value the value doubles report for the selection.
template <typename T>
std::optional<T>& ReportedValue() {
  // There is one variable per type T, so a float set by a test does not disturb the String or the
  // colour. While it is empty the double leaves the value of the state alone.
  static std::optional<T> value;
  return value;
}

// Widened to double because the tests compare with double variants. Sizes such as 11 and -1 are
// exact in both types, so the comparison needs no tolerance.
platform::Variant ToVariant(float AValue) { return platform::Variant(static_cast<double>(AValue)); }
platform::Variant ToVariant(const String& AValue) { return platform::Variant(AValue); }
// Stored as a 64-bit integer, the type the colour test uses in its expected variants.
platform::Variant ToVariant(TdxAlphaColor AValue) { return platform::Variant(static_cast<int64_t>(AValue)); }

// A command with a value state, as the font name, size and colour commands are: it reports the
// value of ReportedValue and records the value it is made to apply.
template <typename T>
class TdxValueCommandDouble : public TdxRichEditCommand {
 public:
  TdxValueCommandDouble(IdxRichEditControl* AControl, int32_t AId) : TdxRichEditCommand(AControl), FId(AId) {}
  // The state must carry a value of the same T, because ForceExecute casts to exactly that
  // interface.
  IdxCommandUIStatePtr CreateDefaultCommandUIState() override {
    return std::make_shared<TdxDefaultValueBasedCommandUIState<T>>();
  }
  void ForceExecute(IdxCommandUIState& AState) override {
    // The cast is to a reference, so a state without a value of type T throws std::bad_cast
    // instead of being recorded as something else.
    auto& state = dynamic_cast<IdxValueBasedCommandUIState<T>&>(AState);
    AppliedValues().push_back({FId, ToVariant(state.Value())});
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    AState.SetEnabled(true);
    // Here the cast is to a pointer: a state that carries no value of this type is still enabled
    // and simply gets no value.
    if (ReportedValue<T>())
      if (auto* state = dynamic_cast<IdxValueBasedCommandUIState<T>*>(&AState))
        state->SetValue(*ReportedValue<T>());
  }

 private:
  int32_t FId;
};

// The bold switch as the character commands give it: checked when the selection's first run is
// bold, which the double reads from the document.
class TdxToggleFontBoldDouble : public TdxRichEditCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  // Notes the run and leaves the formatting of the text as it is, so the checked state can change
  // only through what a test does to the document.
  void ForceExecute(IdxCommandUIState&) override { ExecutedCommands().push_back({48, u""}); }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override {
    AState.SetEnabled(true);
    TdxDocumentModel* model = GetDocumentModel();
    // The model, the run list and the first run are each checked before use. If one of them is
    // missing, or the run is of another type, the state comes out unchecked instead of failing.
    const auto* runs = model ? model->MainPieceTable()->Runs() : nullptr;
    auto* run = runs != nullptr && runs->Count() > 0 ? dynamic_cast<TdxTextRunBase*>(runs->First()) : nullptr;
    AState.SetChecked(run != nullptr && run->FontBold());
  }
};

// A plain command that is always available and records its runs.
class TdxAvailableCommandDouble : public TdxRecordingCommandDouble {
 public:
  using TdxRecordingCommandDouble::TdxRecordingCommandDouble;

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override { AState.SetEnabled(true); }
};

// AId is used twice: as the identifier the class is registered under and, captured by Create, as
// the number the double records. A test can thus match a run to its class, as with 88.
TdxCommandClass AvailableClass(int32_t AId) {
  TdxCommandClass result;
  result.Id = static_cast<TdxRichEditCommandId>(AId);
  result.Create = [AId](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxAvailableCommandDouble>(AControl, AId);
  };
  return result;
}

// A command whose caption depends on its instance, and which fails when run; it counts the
// instances alive, so a test sees that a failing command is freed.
int32_t gObjectCommandsAlive = 0;

class TdxObjectCaptionCommandDouble : public TdxRichEditCommand {
 public:
  explicit TdxObjectCaptionCommandDouble(IdxRichEditControl* AControl) : TdxRichEditCommand(AControl) {
    ++gObjectCommandsAlive;
  }
  ~TdxObjectCaptionCommandDouble() override { --gObjectCommandsAlive; }
  String GetObjectMenuCaption() const override { return u"Caption of the instance"; }
  String GetObjectDescription() const override { return u"Hint of the instance"; }
  // The exception text matters, as the test expects to find "refused" again as the message shown
  // over the control.
  void ForceExecute(IdxCommandUIState&) override { throw std::runtime_error("refused"); }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override { AState.SetEnabled(true); }
};

// The counterpart of AvailableClass for commands with a value. T must be the value type the action
// for this identifier works with, otherwise the casts in the double do not match.
template <typename T>
TdxCommandClass ValueClass(int32_t AId) {
  TdxCommandClass result;
  result.Id = static_cast<TdxRichEditCommandId>(AId);
  result.GetMenuCaption = [] { return String(u"Value"); };
  result.Create = [AId](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxValueCommandDouble<T>>(AControl, AId);
  };
  return result;
}

class TdxRichEditControlActionTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { EnsureTestApplication(); }
  void SetUp() override {
    // Only the commands of these tests: the shortcut doubles would put their own class for Ctrl+B
    // into the command table.
    TdxControlCommandRegistry::Clear();
    ExecutedCommands().clear();
    AppliedValues().clear();
    // A value left over from an earlier test would otherwise show up in the first UpdateTarget of
    // the next one.
    ReportedValue<float>().reset();
    ReportedValue<String>().reset();
    ReportedValue<TdxAlphaColor>().reset();
    using R = TdxControlCommandRegistry;
    R::RegisterCommandTableClass(TdxCommandTableKind::Base, ValueClass<String>(108));  // ChangeFontName
    R::RegisterCommandTableClass(TdxCommandTableKind::Base, ValueClass<float>(109));   // ChangeFontSize
    R::RegisterCommandTableClass(TdxCommandTableKind::Base, ValueClass<TdxAlphaColor>(174));  // fore colour
    // This class fills in caption, description and image as well, which the test of the class
    // texts reads back through the action.
    TdxCommandClass bold;
    bold.Id = TdxRichEditCommandId::ToggleFontBold;
    bold.GetMenuCaption = [] { return String(u"&Bold"); };
    bold.GetDescription = [] { return String(u"Make the selected text bold."); };
    bold.ImageName = u"Format\\Bold.png";
    bold.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
      return std::make_unique<TdxToggleFontBoldDouble>(AControl);
    };
    R::RegisterCommandTableClass(TdxCommandTableKind::Base, bold);
    R::RegisterCommandTableClass(TdxCommandTableKind::Base, AvailableClass(88));  // ZoomIn
    // Created after the registrations, so the command table is complete before the control exists.
    Control = std::make_unique<TdxRichEditControl>();
    Control->resize(400, 300);
    Control->show();
  }
  void TearDown() override {
    // The control goes first, while the classes of its commands are still registered.
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }

  // A test may destroy the control itself, as the updater test does; the reset in TearDown then
  // finds an empty pointer and does nothing.
  std::unique_ptr<TdxRichEditControl> Control;
};

TEST_F(TdxRichEditControlActionTest, TheFactoryMakesEveryActionOfTheTableByIdentifierAndName) {
  // The loop runs over the table itself, so an entry added to it is covered without a change here.
  // The trace names the entry in a failure message.
  for (const TdxRichEditActionInfo& info : RichEditActionInfos()) {
    SCOPED_TRACE(info.Name);
    std::unique_ptr<TdxRichEditControlAction> byId(CreateRichEditControlAction(info.CommandId));
    std::unique_ptr<TdxRichEditControlAction> byName(
        CreateRichEditControlAction(QString::fromLatin1(info.Name)));
    // ASSERT and not EXPECT, because the lines below use both pointers.
    ASSERT_NE(byId, nullptr);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->CommandId(), info.CommandId);
    EXPECT_EQ(byName->AutoCheck(), info.AutoCheck);
    // The object name is a fixed prefix and the name from the table: the entry "ZoomIn" gives
    // "TdxRichEditControlZoomIn".
    EXPECT_EQ(byName->objectName(), QStringLiteral("TdxRichEditControl") + QLatin1String(info.Name));
  }
  // An unknown name is answered with null, not with an exception, so a caller has to check the
  // result.
  EXPECT_EQ(CreateRichEditControlAction(QStringLiteral("NoSuchAction")), nullptr);
  // The names that differ from their command's.
  EXPECT_EQ(FindRichEditActionInfo(QStringLiteral("SearchFind"))->CommandId, TdxRichEditCommandId::Find);
  EXPECT_EQ(FindRichEditActionInfo(QStringLiteral("TextHighlight"))->CommandId,
            TdxRichEditCommandId::ChangeFontBackColor);
  EXPECT_TRUE(FindRichEditActionInfo(QStringLiteral("ToggleFontBold"))->AutoCheck);
  EXPECT_FALSE(FindRichEditActionInfo(QStringLiteral("ZoomIn"))->AutoCheck);
}

// No control is bound here. Caption, hint and image come from the registered class alone, and the
// action is checkable because its entry in the table has AutoCheck set.
TEST_F(TdxRichEditControlActionTest, TheCommandClassGivesCaptionHintAndImage) {
  std::unique_ptr<TdxRichEditControlAction> action(
      CreateRichEditControlAction(TdxRichEditCommandId::ToggleFontBold));
  EXPECT_EQ(action->text(), QStringLiteral("&Bold"));
  EXPECT_EQ(action->toolTip(), QStringLiteral("Make the selected text bold."));
  EXPECT_EQ(action->DefaultImageName(), u"Format\\Bold.png");
  EXPECT_TRUE(action->isCheckable());
}

TEST_F(TdxRichEditControlActionTest, ObjectLocalizationAsksTheInstanceOnceAControlIsBound) {
  TdxCommandClass commandClass;
  commandClass.Id = TdxRichEditCommandId::InsertPageBreak;
  commandClass.NeedUseObjectLocalization = true;
  commandClass.GetMenuCaption = [] { return String(u"Caption of the class"); };
  commandClass.GetDescription = [] { return String(u"Hint of the class"); };
  commandClass.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxObjectCaptionCommandDouble>(AControl);
  };
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, commandClass);
  // The fixture's control already exists when the class above is registered, so the test works on
  // one that is created afterwards.
  auto control = std::make_unique<TdxRichEditControl>();
  std::unique_ptr<TdxRichEditControlAction> action(
      CreateRichEditControlAction(TdxRichEditCommandId::InsertPageBreak));
  EXPECT_EQ(action->text(), QStringLiteral("Caption of the class"));
  // Binding is the moment the texts change over: until now the class answered, from here on a
  // command instance made for this control does.
  action->UpdateTarget(control.get());
  EXPECT_EQ(action->text(), QStringLiteral("Caption of the instance"));
  EXPECT_EQ(action->toolTip(), QStringLiteral("Hint of the instance"));
  // A command that fails is freed, and its error shown over the control instead of going on into
  // the toolkit.
  std::vector<std::pair<String, bool>> shown;
  // Collects the messages in a list, so the test can look at the text and at the flag that marks
  // an error.
  control->OnShowMessage = [&](const String& AText, bool AError) { shown.emplace_back(AText, AError); };
  // The command throws std::runtime_error, and ExecuteTarget has to stop it there: an exception
  // should not travel out through Qt's signal and event handling.
  EXPECT_NO_THROW(action->ExecuteTarget(control.get()));
  // The count covers the instances made for the captions as well as the one that failed. Zero
  // means that none of them outlives its use.
  EXPECT_EQ(gObjectCommandsAlive, 0);
  ASSERT_EQ(shown.size(), 1U);
  EXPECT_TRUE(shown[0].second);
  EXPECT_EQ(shown[0].first, u"refused");
}

TEST_F(TdxRichEditControlActionTest, WithoutAControlTheActionIsDisabledAndRunsNothing) {
  std::unique_ptr<TdxRichEditControlAction> action(CreateRichEditControlAction(TdxRichEditCommandId::ZoomIn));
  // Switched on by hand first, so that the false below is the work of UpdateTarget(nullptr) and
  // not just the state the action started in.
  action->setEnabled(true);
  action->setChecked(true);
  action->UpdateTarget(nullptr);
  EXPECT_FALSE(action->isEnabled());
  EXPECT_FALSE(action->isChecked());
  action->ExecuteTarget(nullptr);
  EXPECT_TRUE(ExecutedCommands().empty());
  // A widget that is not an editor control is not a target.
  QWidget other;
  EXPECT_FALSE(action->HandlesTarget(&other, false));
  EXPECT_TRUE(action->HandlesTarget(Control.get(), false));
  // Asked for a focused target, an unfocused control is not one.
  EXPECT_FALSE(action->HandlesTarget(Control.get(), true));
}

TEST_F(TdxRichEditControlActionTest, TriggeringRunsTheCommandOverTheBoundControl) {
  std::unique_ptr<TdxRichEditControlAction> action(CreateRichEditControlAction(TdxRichEditCommandId::ZoomIn));
  // trigger() carries no target, so the action runs over the control it was last bound to. Without
  // this call it would have none.
  action->UpdateTarget(Control.get());
  EXPECT_TRUE(action->isEnabled());
  action->trigger();
  ASSERT_EQ(ExecutedCommands().size(), 1U);
  EXPECT_EQ(ExecutedCommands()[0].Id, 88);
  // A disabled control disables its actions.
  Control->setEnabled(false);
  // UpdateState asks the bound control again without binding it anew. The test calls it itself
  // after disabling the control, rather than wait for a notification.
  action->UpdateState();
  EXPECT_FALSE(action->isEnabled());
}

TEST_F(TdxRichEditControlActionTest, ToggleFontBoldIsCheckedOnBoldText) {
  TdxDocumentModel* model = Control->DocumentModel();
  model->MainPieceTable()->InsertText(0, u"Bold");
  std::unique_ptr<TdxRichEditControlAction> action(
      CreateRichEditControlAction(QStringLiteral("ToggleFontBold")));
  action->UpdateTarget(Control.get());
  EXPECT_FALSE(action->isChecked());
  TdxRunFontBoldModifier bold(true);
  // Covers all four characters of "Bold", so the first run, the one the double looks at, is bold
  // as a whole.
  static_cast<TdxPieceTable*>(model->MainPieceTable())->ApplyCharacterFormatting(0, 4, bold);
  // The action keeps the state it last read; this second call makes it ask the command again.
  action->UpdateTarget(Control.get());
  EXPECT_TRUE(action->isChecked());
}

TEST_F(TdxRichEditControlActionTest, AClearedFontSizeIsMinusOneAndRunsTheCommandWithIt) {
  auto* action = dynamic_cast<TdxRichEditControlSingleValueAction*>(
      CreateRichEditControlAction(TdxRichEditCommandId::ChangeFontSize, Control.get()));
  ASSERT_NE(action, nullptr);
  // Sets what the command reports for the selection. The action takes it over in UpdateTarget, as
  // 11.0F in Value() and as the double 11.0 in the variant.
  ReportedValue<float>() = 11.0F;
  action->UpdateTarget(Control.get());
  EXPECT_EQ(action->Value(), 11.0F);
  EXPECT_EQ(action->GetValueAsVariant(), platform::Variant(11.0));
  // Null stands for an emptied box. It becomes -1, and as that differs from 11 the command runs
  // once and is given -1.0.
  action->SetValueFromVariant(platform::Variant(platform::VariantNull{}));
  EXPECT_EQ(action->Value(), -1.0F);
  ASSERT_EQ(AppliedValues().size(), 1U);
  EXPECT_EQ(AppliedValues()[0].Value, platform::Variant(-1.0));
  // A size of 0 or below shows as an empty box.
  EXPECT_TRUE(action->GetValueAsVariant().IsNull());
  // Within the tolerance the value is the same: nothing runs.
  action->SetValueFromVariant(platform::Variant(-1.00001));
  EXPECT_EQ(AppliedValues().size(), 1U);
}

TEST_F(TdxRichEditControlActionTest, ChoosingTheSameFontNameRunsNothing) {
  auto* action = dynamic_cast<TdxRichEditControlStringValueAction*>(
      CreateRichEditControlAction(TdxRichEditCommandId::ChangeFontName, Control.get()));
  ASSERT_NE(action, nullptr);
  ReportedValue<String>() = u"Arial";
  int32_t changes = 0;
  // Counts the signal through which linked widgets learn of a new value. The check below asks for
  // at least one, since a single update may emit it more than once.
  QObject::connect(action, &QAction::changed, [&changes] { ++changes; });
  action->UpdateTarget(Control.get());
  EXPECT_EQ(action->Value(), u"Arial");
  EXPECT_GE(changes, 1);  // the linked box hears of the selection's font
  // The name equals the one just read from the selection, so the command does not run and the list
  // stays empty.
  action->SetValueFromVariant(platform::Variant(u"Arial"));
  EXPECT_TRUE(AppliedValues().empty());
  action->SetValueFromVariant(platform::Variant(u"arial"));  // names compare case-sensitively
  ASSERT_EQ(AppliedValues().size(), 1U);
  EXPECT_EQ(AppliedValues()[0].Value, platform::Variant(u"arial"));
  // A disabled action keeps the value and runs nothing.
  action->setEnabled(false);
  action->SetValueFromVariant(platform::Variant(u"Courier New"));
  EXPECT_EQ(action->Value(), u"Courier New");
  EXPECT_EQ(AppliedValues().size(), 1U);
}

TEST_F(TdxRichEditControlActionTest, ColoursTravelWithTheDefaultColourMarker) {
  auto* action = dynamic_cast<TdxRichEditControlAlphaColorValueAction*>(
      CreateRichEditControlAction(TdxRichEditCommandId::ChangeFontForeColor, Control.get()));
  ASSERT_NE(action, nullptr);
  // Pairs of the colour in the document and the number shown. An alpha of zero gives 0x20000000
  // whatever the other digits are, as 0 and 0x00FFFFFF show. With a nonzero alpha only the alpha
  // is dropped: 0x80FFFFFF is shown as 0xFFFFFF.
  struct {
    TdxAlphaColor State;
    int64_t Shown;
  } const cases[] = {
      {0, 0x20000000}, {0x00FFFFFF, 0x20000000}, {0xFF112233, 0x112233}, {0x80FFFFFF, 0xFFFFFF}};
  for (const auto& item : cases) {
    SCOPED_TRACE(item.State);
    ReportedValue<TdxAlphaColor>() = item.State;
    action->UpdateTarget(Control.get());
    EXPECT_EQ(action->Value(), item.State);
    EXPECT_EQ(action->GetValueAsVariant(), platform::Variant(item.Shown));
  }
  EXPECT_TRUE(AppliedValues().empty());  // showing a value applies nothing
  // On the way back the colour is made opaque: 0x445566 becomes 0xFF445566.
  action->SetValueFromVariant(platform::Variant(static_cast<int64_t>(0x445566)));
  EXPECT_EQ(action->Value(), 0xFF445566U);
  // The marker is translated to 0, so the document never receives the marker itself. This is the
  // second entry of the list, checked below at index 1.
  action->SetValueFromVariant(platform::Variant(static_cast<int64_t>(TdxDefaultColorMarker)));
  EXPECT_EQ(action->Value(), 0U);
  ASSERT_EQ(AppliedValues().size(), 2U);
  EXPECT_EQ(AppliedValues()[1].Value, platform::Variant(static_cast<int64_t>(0)));
}

TEST_F(TdxRichEditControlActionTest, TheUpdaterCoalescesRequestsIntoOneRefresh) {
  TdxRichEditActionUpdater updater;
  std::unique_ptr<TdxRichEditControlAction> action(CreateRichEditControlAction(TdxRichEditCommandId::ZoomIn));
  updater.AddAction(action.get());
  updater.SetControl(Control.get());
  // Lets the refresh caused by adding the action and setting the control happen first, so that the
  // count read next is a settled starting point.
  QApplication::processEvents();
  const int32_t before = updater.UpdateCount();
  EXPECT_TRUE(action->isEnabled());
  // Five edits and five explicit requests follow without a return to the event loop in between.
  // All ten must end in a single refresh once the events are processed.
  for (int32_t i = 0; i < 5; ++i) Control->DocumentModel()->MainPieceTable()->InsertText(0, u"x");
  for (int32_t i = 0; i < 5; ++i) updater.RequestUpdate();
  QApplication::processEvents();
  EXPECT_EQ(updater.UpdateCount(), before + 1);
  // A destroyed action leaves the set; a destroyed control resets the rest.
  std::unique_ptr<TdxRichEditControlAction> second(
      CreateRichEditControlAction(TdxRichEditCommandId::ToggleFontBold));
  updater.AddAction(second.get());
  // The updater still holds this action and is not told beforehand. It has to drop the entry by
  // itself, or the refresh below would reach a destroyed object.
  action.reset();
  Control.reset();
  QApplication::processEvents();
  EXPECT_FALSE(second->isEnabled());
}

TEST_F(TdxRichEditControlActionTest, AMenuTakesTheActionsAsTheyAre) {
  QMenu menu;
  std::unique_ptr<TdxRichEditControlAction> action(CreateRichEditControlAction(TdxRichEditCommandId::ZoomIn));
  // QMenu does not take ownership of an action added this way, so the unique_ptr stays the owner.
  // The action is declared after the menu and therefore destroyed first, which also removes it
  // from the menu.
  menu.addAction(action.get());
  action->UpdateTarget(Control.get());
  // Triggers through the menu's own list, which holds the same object and not a copy; the bound
  // control therefore applies here too.
  menu.actions().front()->trigger();
  ASSERT_EQ(ExecutedCommands().size(), 1U);
  EXPECT_EQ(ExecutedCommands()[0].Id, 88);
}

}  // namespace
