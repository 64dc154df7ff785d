/*
 * Drives eighty randomly picked commands through one small RTF document and keeps a dump of each
 * state the undo history can return to. The list of dumps and the history index move together:
 * right after the history is cleared the list holds one dump, and a command that adds an undo step
 * adds a dump. The finished list goes to the fixture's retrace check.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/DocumentDump.h"

namespace {

using Id = TdxRichEditCommandId;

class TdxFormattingCommandsRandomEditTest : public TdxCommandsTest {};

// Typing and deleting mixed with character, paragraph and list commands under random selections:
// every command that changes the document is one undo step, and walking the history back and
// forward passes through exactly the documents seen.
TEST_F(TdxFormattingCommandsRandomEditTest, UndoAndRedoRetraceARandomFormattingSession) {
  const std::vector<Id> edits = {Id::InsertText,
                                 Id::InsertParagraph,
                                 Id::BackSpaceKey,
                                 Id::Delete,
                                 Id::ToggleFontBold,
                                 Id::ToggleFontItalic,
                                 Id::ToggleFontUnderline,
                                 Id::ToggleFontSuperscript,
                                 Id::IncreaseFontSize,
                                 Id::DecreaseFontSize,
                                 Id::DecrementFontSize,
                                 Id::MakeTextUpperCase,
                                 Id::ToggleTextCase,
                                 Id::ToggleParagraphAlignmentCenter,
                                 Id::ToggleParagraphAlignmentLeft,
                                 Id::SetDoubleParagraphSpacing,
                                 Id::ToggleBulletedListItem,
                                 Id::ToggleNumberingListItem,
                                 Id::ToggleMultilevelListItem,
                                 Id::IncrementNumerationFromParagraph,
                                 Id::DecrementNumerationFromParagraph};
  // GoogleTest reports 0 here unless tests are shuffled, so ordinary runs repeat one sequence. The
  // traced seed is what reproduces a failing shuffled run.
  const unsigned seed = static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed());
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  Control->SetRtfText(
      u"{\\rtf1\\deftab720 First {\\b bold} words\\par\\pard\\li720 indented line\\par"
      u"\\pard\\tab tabbed\\par last\\par}");
  // Loading must not count as a step: the first dump is the state below the first undo step.
  Model().History()->Clear();
  std::vector<std::string> documents = {CanonicalDocumentDump(*Control)};
  const std::vector<String> texts = {u"x", u"two words", u" ", u"\tq"};
  for (int step = 0; step < 80; ++step) {
    SelectAtRandom(random);
    const Id id = edits[std::uniform_int_distribution<size_t>(0, edits.size() - 1)(random)];
    SCOPED_TRACE("step " + std::to_string(step) + ", command " + std::to_string(static_cast<int>(id)) +
                 " at " + std::to_string(SelectionStart()) + ".." + std::to_string(SelectionEnd()));
    auto command = Command(id);
    if (auto* text = dynamic_cast<IdxTextCommand*>(command.get()))
      text->SetText(texts[std::uniform_int_distribution<size_t>(0, texts.size() - 1)(random)]);
    // Read before Execute, since only the difference tells whether the command added a step.
    const int32_t index = Model().History()->CurrentIndex();
    command->Execute();
    const std::string now = CanonicalDocumentDump(*Control);
    if (Model().History()->CurrentIndex() == index) {
      // A changed document under an unmoved index means the change joined the step already on top,
      // so its dump replaces the last one. With no step on top there is nothing it could have
      // joined.
      if (now != documents.back()) {
        ASSERT_GE(index, 0) << "an edit without an undo step";
        documents.back() = now;
      }
      continue;
    }
    // Two steps from one command would leave the list a dump short, and the retrace would compare
    // the wrong states.
    ASSERT_EQ(Model().History()->CurrentIndex(), index + 1) << "one undo step per command";
    documents.push_back(now);
  }
  ExpectUndoAndRedoRetrace(documents);
}

}  // namespace
