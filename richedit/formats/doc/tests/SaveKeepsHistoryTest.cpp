// Random edits of a document, all undone, the document saved in every format it is written in
// (as Save As does), then all redone: no writer touches the history, so every step comes back, in
// order, and the document ends as it was before the undos.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/RandomEditRun.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/doc/DocFormat.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"

namespace savehistory {

using TFormat = TdxRichEditDocumentFormat;

// Fixture that registers the document formats under fixed code pages before a test and takes both
// down afterwards. Its test keeps the main text after each recorded edit in a list, walks that
// list backwards with undo, saves in five formats, then walks it forwards with redo.
class SaveKeepsHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Pinned so that the run does not depend on the code pages of the machine.
    platform::text::SetSystemCodePages(1252, 437);
    InitializeDocumentFormats();
    InitializeRtfFormat();
    InitializeOpenXmlFormat();
    InitializeDocFormat();
    InitializeHtmlFormat();
  }
  void TearDown() override {
    FinalizeDocumentFormats();
    platform::text::ResetSystemCodePages();
  }
};

TEST_F(SaveKeepsHistoryTest, EveryStepUndoneSavedInEachFormatAndRedoneComesBack) {
  ForEachRandomSeed({1u, 2u, 3u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    // Both bounds are inclusive, so pick(0, 3) chooses among four cases.
    const auto pick = [&](int32_t AFrom, int32_t ATo) {
      return std::uniform_int_distribution<int32_t>(AFrom, ATo)(random);
    };
    auto model = std::make_unique<TdxDocumentModel>();
    AddDocumentFormatServices(*model);
    const std::string rtf =
        "{\\rtf1{\\header Отчёт за месяц\\par}Первый абзац\\par {\\b Второй} абзац\\par Третий\\par}";
    platform::MemoryStream opened(std::vector<uint8_t>(rtf.begin(), rtf.end()));
    LoadDocument(*model, opened, TFormat::Rtf);
    TdxPieceTable& main = static_cast<TdxPieceTable&>(*model->MainPieceTable());
    // Reads the main piece table only, so the header text takes no part in the comparisons.
    const auto text = [&] { return platform::ToUtf8(main.GetPlainText(0, main.DocumentEndLogPosition())); };
    TdxDocumentHistory& history = *model->History();
    // states[0] is the text as loaded, and states[i] the text after the i-th recorded step.
    std::vector<std::string> states{text()};
    RunRandomSteps(40, [&] {
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t at = pick(0, end);
      const int32_t before = history.CurrentIndex();
      switch (pick(0, 3)) {
        case 0:
          main.InsertText(at, u"слово ");
          break;
        case 1:
          main.InsertParagraph(at);
          break;
        case 2:
          // Clamped to the text left: with end 10, at 8 and a pick of 5, two positions are
          // deleted. At the end itself the step does nothing.
          if (at < end) main.DeleteContent(at, std::min(pick(1, 6), end - at));
          break;
        default:
          if (at < end) main.ReplaceText(at, std::min(pick(1, 4), end - at), u"замена");
          break;
      }
      // A step that leaves the history index alone adds no state; an extra entry would make the
      // loops below undo and redo more steps than exist.
      if (history.CurrentIndex() != before) states.push_back(text());
    });
    if (::testing::Test::HasFatalFailure()) return;
    // With three states, i runs 2, 1 and compares with states[1], then states[0].
    for (size_t i = states.size() - 1; i > 0; --i) {
      ASSERT_TRUE(history.CanUndo());
      model->Undo();
      ASSERT_EQ(text(), states[i - 1]) << "undo " << i;
    }
    // Taken after the undos, when all recorded steps are waiting to be redone.
    const int32_t steps = history.Count();
    for (const TFormat format :
         {TFormat::Doc, TFormat::Rtf, TFormat::OpenXml, TFormat::Html, TFormat::PlainText}) {
      SCOPED_TRACE(static_cast<int>(format));
      platform::MemoryStream saved;
      SaveDocument(*model, saved, format);
      EXPECT_GT(saved.Size(), 0);
      ASSERT_EQ(history.Count(), steps);
      // With only the loaded state recorded there is nothing to redo, so a false CanRedo is
      // accepted.
      ASSERT_TRUE(history.CanRedo() || states.size() == 1);
    }
    for (size_t i = 1; i < states.size(); ++i) {
      ASSERT_TRUE(history.CanRedo()) << "nothing to redo at step " << i;
      model->Redo();
      ASSERT_EQ(text(), states[i]) << "redo " << i;
    }
  });
}

}  // namespace savehistory
