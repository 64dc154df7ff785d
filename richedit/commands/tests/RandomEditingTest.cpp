/*
 * Runs sixty randomly chosen editing commands on one small document and keeps a canonical dump for
 * each undo step, then hands the dumps to a helper that retraces them through the history. The
 * fixture puts an in-memory clipboard in place so cut, copy and paste stay inside the test.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxRandomEditingTest : public TdxCommandsTest {
 protected:
  void SetUp() override {
    TdxCommandsTest::SetUp();
    TdxDataObjectFormats::SetClipboard(&Clipboard);
  }
  // The clipboard is unset while the member still exists, so no later test is left with the
  // address of a destroyed object.
  void TearDown() override {
    TdxDataObjectFormats::SetClipboard(nullptr);
    TdxCommandsTest::TearDown();
  }
  platform::MemoryClipboard Clipboard;
};

// Random typing, deleting, breaking, cutting and pasting under random selections, each edit
// noted; then the history walked back to the start and forward to the end must pass through
// exactly the noted documents.
TEST_F(TdxRandomEditingTest, UndoAndRedoRetraceEveryStepOfARandomEditingSession) {
  const std::vector<Id> edits = {
      Id::InsertText,         Id::Delete,          Id::BackSpaceKey,  Id::DeleteWord,
      Id::DeleteWordBack,     Id::InsertParagraph, Id::InsertTab,     Id::InsertLineBreak,
      Id::CutSelection,       Id::PasteSelection,  Id::CopySelection, Id::EnterKey,
      Id::InsertPageBreak,    Id::InsertEmDash,    Id::OvertypeText,  Id::NextWord,
      Id::ExtendNextCharacter};
  // GoogleTest reports 0 here unless shuffling is on, so a plain run repeats the same session.
  const unsigned seed = static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Control->SetRtfText(u"{\\rtf1 Some {\\b bold} words here\\par and a second \\u-10179?\\u-8704? line\\par}");
  // Loading the text must not count as a step: the first dump is the state with nothing to undo.
  Model().History()->Clear();
  std::vector<std::string> documents = {CanonicalDocumentDump(*Control)};
  const std::vector<String> texts = {u"x", u"two words", u"\U0001F600", u" "};
  for (int step = 0; step < 60; ++step) {
    SelectAtRandom(random);
    const Id id = edits[std::uniform_int_distribution<size_t>(0, edits.size() - 1)(random)];
    SCOPED_TRACE("step " + std::to_string(step) + ", command " + std::to_string(static_cast<int>(id)));
    auto command = Command(id);
    if (auto* text = dynamic_cast<IdxTextCommand*>(command.get()))
      text->SetText(texts[std::uniform_int_distribution<size_t>(0, texts.size() - 1)(random)]);
    const int32_t index = Model().History()->CurrentIndex();
    command->Execute();
    const std::string now = CanonicalDocumentDump(*Control);
    // An unchanged index means no new step: a copy or caret move leaves the dump equal, while
    // joined typing replaces the last dump.
    if (Model().History()->CurrentIndex() == index) {
      // Typing right after typing joins the last step; anything else that edits needs a step.
      if (now != documents.back()) {
        ASSERT_GE(index, 0) << "an edit without an undo step";
        documents.back() = now;
      }
      continue;
    }
    // One step per command at most keeps the dumps one longer than the steps: three steps, four
    // dumps.
    ASSERT_EQ(Model().History()->CurrentIndex(), index + 1);
    documents.push_back(now);
  }
  ExpectUndoAndRedoRetrace(documents);
}

}  // namespace
