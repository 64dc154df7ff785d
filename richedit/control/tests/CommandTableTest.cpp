/*
 * Checks how an inner control makes its commands from a table of command classes that starts out
 * from a global registry. The fixture registers tagged classes before it builds the control.
 * CreateCommand then looks up an id and runs the factory of the class found there, and the tag on
 * the result tells which registration made it. The last test works on a table alone and needs no
 * control.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Format.h"
#include "platform/testing/TestSupport.h"
#include "richedit/control/CommandTable.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/model/boxes/MeasurementAndDrawingStrategy.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/ViewTestSupport.h"

namespace {

// The cast checks nothing, which lets the tests ask for ids beyond the end of the table.
constexpr TdxRichEditCommandId IdOf(int32_t AValue) { return static_cast<TdxRichEditCommandId>(AValue); }
constexpr TdxRichEditCommandId ToggleFontItalicId = IdOf(49);
constexpr TdxRichEditCommandId PreviousCharacterId = IdOf(2);

// A command that remembers its class tag, so a test can tell which registered class made it.
class TdxTaggedCommandDouble : public TdxRichEditCommand {
 public:
  TdxTaggedCommandDouble(IdxRichEditControl* AControl, int32_t ATag)
      : TdxRichEditCommand(AControl), Tag(ATag) {}
  void ForceExecute(IdxCommandUIState&) override {}
  const int32_t Tag;

 protected:
  void UpdateUIStateCore(IdxCommandUIState&) override {}
};

TdxCommandClass TaggedClass(TdxRichEditCommandId AId, int32_t ATag) {
  TdxCommandClass result;
  result.Id = AId;
  // The tag is captured by value because the factory is called long after TaggedClass has
  // returned.
  result.Create = [ATag](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TdxTaggedCommandDouble>(AControl, ATag);
  };
  return result;
}

class TdxCommandTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry is static and shared by all tests, so it is emptied first; otherwise classes
    // registered elsewhere could end up in the table and upset the counts.
    TdxControlCommandRegistry::Clear();
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                         TaggedClass(ToggleFontItalicId, 1));
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Control,
                                                         TaggedClass(IdOf(58), 2));
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner);
    Control->BeginInitialize();
    Control->EndInitialize();
  }
  void TearDown() override {
    // The control goes before the registry is emptied, and the tagged classes do not stay behind
    // for later tests.
    Control.reset();
    TdxControlCommandRegistry::Clear();
  }

  // Gives 0 both when no command was made and when the command is of another class, so real tags
  // start at 1.
  int32_t TagOf(TdxRichEditCommandId AId) {
    const auto command = Control->CreateCommand(AId);
    const auto* tagged = dynamic_cast<const TdxTaggedCommandDouble*>(command.get());
    return tagged ? tagged->Tag : 0;
  }

  // The order matters: Owner holds the address of Window and Control that of Owner, so they are
  // built in this order and destroyed in reverse.
  TdxRichEditControlDouble Window;
  TdxInnerControlOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

TEST_F(TdxCommandTableTest, CreateCommandMakesANewCommandOfTheRegisteredClassOverTheOwnersControl) {
  const auto first = Control->CreateCommand(ToggleFontItalicId);
  const auto second = Control->CreateCommand(ToggleFontItalicId);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Both commands are still alive here, so two addresses mean two objects; a freed command's
  // address could have been reused.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->RichEditControl(), &Window);
  EXPECT_EQ(TagOf(ToggleFontItalicId), 1);
  // Caret movement is not in the table, nor are the published control's own classes.
  EXPECT_EQ(Control->CreateCommand(PreviousCharacterId), nullptr);
  EXPECT_EQ(Control->CreateCommand(IdOf(58)), nullptr);
}

TEST_F(TdxCommandTableTest, ARegistrationReplacesAndAnUnregistrationRemoves) {
  Control->RegisterCommand(TaggedClass(ToggleFontItalicId, 7));
  EXPECT_EQ(TagOf(ToggleFontItalicId), 7);
  EXPECT_EQ(Control->CommandTable().Count(), 1);
  // The class passed here is a new object, so the removal cannot depend on getting the registered
  // one back.
  Control->UnregisterCommand(TaggedClass(ToggleFontItalicId, 7));
  EXPECT_EQ(Control->CreateCommand(ToggleFontItalicId), nullptr);
  EXPECT_EQ(Control->CommandTable().Count(), 0);
  // Unregistering what is not there changes nothing.
  Control->UnregisterCommand(TaggedClass(ToggleFontItalicId, 7));
  EXPECT_EQ(Control->CommandTable().Count(), 0);
}

TEST(TdxRichEditCommandTable, RefusesDuplicatesKeysOutsideTheTableAndMissingItems) {
  TdxRichEditCommandTable table;
  // The highest id the table accepts; last + 1 equals the id count and is the first one refused.
  const int32_t last = TdxRichEditCommandIdCount - 1;
  table.Add(IdOf(last), TaggedClass(IdOf(last), 1));
  EXPECT_THROW_MESSAGE(table.Add(IdOf(last), TaggedClass(IdOf(last), 2)), platform::Exception,
                       u"Duplicates not allowed");
  EXPECT_THROW_MESSAGE(table.Add(IdOf(last + 1), TaggedClass(IdOf(last + 1), 1)), platform::Exception,
                       platform::Format(u"Key = %d", {last + 1}));
  // Items throws for an id with no entry, while TryGetValue answers null, even for 65535.
  EXPECT_THROW_MESSAGE(table.Items(IdOf(5)), platform::Exception, u"Item not found");
  EXPECT_EQ(table.TryGetValue(IdOf(65535)), nullptr);
  // The refused additions left the table as it was, with the first entry only.
  EXPECT_EQ(table.Count(), 1);
  table.Remove(IdOf(last));
  EXPECT_FALSE(table.ContainsKey(IdOf(last)));
  EXPECT_EQ(table.Count(), 0);
}

}  // namespace
