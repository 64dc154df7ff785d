#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <string>

#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/fields/FieldUpdater.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/testing/DocumentModelTestSupport.h"
#include "richedit/testing/FieldTestSupport.h"

namespace {

// The text with every field's intervals.
std::string UpdaterSnapshot(TdxSimplePieceTable& APieceTable) {
  std::string result = PlainText(APieceTable) + "\n";
  for (int32_t i = 0; i < APieceTable.Fields().Count(); ++i) {
    const TdxField& field = *APieceTable.Fields()[i];
    result += std::to_string(field.Code().Start()) + "," + std::to_string(field.Code().End()) + "/" +
              std::to_string(field.Result().End()) + ";";
  }
  return result;
}

}  // namespace

// Typing, new SEQ, SYMBOL, IF and DOCVARIABLE fields (some inside other fields' codes or results) and updates
// of all fields in random order; undo and redo pass back through every state seen.
TEST(TdxFieldUpdaterRandomEditTest, UpdatesInsideRandomEditsUndoAndRedoToSnapshots) {
  ForEachRandomSeed({7u, 21u, 1234u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    TdxDocumentModel model;
    model.Variables()->Add(u"V", platform::Variant(String(u"one, two three")));
    TdxSimplePieceTable& main = *model.MainPieceTable();
    std::map<int32_t, std::string> snapshots{{model.History()->CurrentIndex(), UpdaterSnapshot(main)}};
    const bool done = RunRandomSteps(60, [&] {
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t at = static_cast<int32_t>(random() % static_cast<uint32_t>(end + 1));
      switch (random() % 3) {
        case 0:
          main.InsertText(at, u"ab");
          break;
        case 1: {
          // SEQ results are replaced in place, the others by new runs, with formatting copied.
          const String others[] = {u"SYMBOL 0x41 \\s 9", u"IF 1 = 1 \"y z\"",
                                   u"DOCVARIABLE V \\* MERGEFORMAT"};
          const String code =
              random() % 2 ? others[random() % 3]
                           : u"SEQ S" + platform::IntToStr(random() % 3) + (random() % 2 ? u" \\r 4" : u"");
          main.InsertText(at, code + u"?");
          try {
            main.CreateFieldWithResult(at, at + static_cast<int32_t>(code.size()), 1);
          } catch (const std::exception&) {
            // the marks would cut a field: the text stays as typed
          }
          break;
        }
        default:
          TdxFieldUpdater(main).UpdateFields();
          break;
      }
      model.ResetMerging();  // each step its own undo step
      ASSERT_NO_FATAL_FAILURE(ExpectFieldsConsistent(main));
      snapshots[model.History()->CurrentIndex()] = UpdaterSnapshot(main);
    });
    if (!done) return;
    const std::string last = UpdaterSnapshot(main);
    const auto check = [&](int32_t AStep) {
      ASSERT_NO_FATAL_FAILURE(ExpectFieldsConsistent(main));
      const auto found = snapshots.find(AStep);
      if (found != snapshots.end()) {
        ASSERT_EQ(UpdaterSnapshot(main), found->second);
      }
    };
    if (!UndoStepByStep(model, check)) return;
    EXPECT_EQ(UpdaterSnapshot(main), snapshots.begin()->second);
    if (!RedoStepByStep(model, check)) return;
    EXPECT_EQ(UpdaterSnapshot(main), last);
  });
}

// The updater's run positions, summed only as far as asked, against the piece table's own after
// each random edit: typing, new paragraphs (new runs) and fields (runs replaced), told to them as
// the updater tells them (from the first run that changed) or not at all where the run count or
// the text length changed, and a deletion inside a run, which leaves both the same and is always
// told.
TEST(TdxFieldUpdaterRandomEditTest, KeptRunPositionsMatchThePieceTablesAfterRandomEdits) {
  ForEachRandomSeed({3u, 17u, 4242u}, [](uint32_t ASeed) {
    std::mt19937 random(ASeed);
    TdxDocumentModel model;
    TdxSimplePieceTable& main = *model.MainPieceTable();
    main.InsertText(0, u"one two three");
    TdxRunLogPositions positions(main);
    const auto pick = [&](int32_t ACount) {
      return static_cast<int32_t>(random() % static_cast<uint32_t>(ACount));
    };
    const auto runAt = [&](int32_t ALogPosition) {
      int32_t run = 0;
      main.FindRunStartLogPosition(main.Paragraphs()->GetItemBase(main.FindParagraphIndex(ALogPosition)),
                                   ALogPosition, run);
      return run;
    };
    RunRandomSteps(80, [&] {
      const int32_t end = main.DocumentEndLogPosition();
      const int32_t at = pick(end + 1);
      const int32_t firstChanged = runAt(at);
      switch (pick(4)) {
        case 0:
          main.InsertText(at, u"ab");
          break;
        case 1:
          main.InsertParagraph(at);
          break;
        case 2:
          main.InsertText(at, u"PAGE?");
          try {
            main.CreateFieldWithResult(at, at + 4, 1);
          } catch (const std::exception&) {
            // the marks would cut a field: the text stays as typed
          }
          break;
        default: {
          // One character out of a longer text run: the same count of runs, and the text buffer
          // (which only grows) the same length.
          const int32_t run = runAt(at);
          const TdxRunBase* item = main.Runs()->GetItem(run);
          if (dynamic_cast<const TdxTextRun*>(item) == nullptr || item->Length() < 2) return;
          main.DeleteContent(main.GetRunLogPosition(run), 1);
          positions.InvalidateFrom(run);
          break;
        }
      }
      if (pick(2) == 0) positions.InvalidateFrom(firstChanged);
      const int32_t runs = main.Runs()->Count();
      for (int32_t probe = 0; probe < 4; ++probe) {
        const int32_t run = pick(runs);
        ASSERT_EQ(positions.Of(run), main.GetRunLogPosition(run)) << "run " << run << " of " << runs;
      }
      if (pick(8) == 0) {
        for (int32_t run = 0; run < runs; ++run)
          ASSERT_EQ(positions.Of(run), main.GetRunLogPosition(run)) << "run " << run << " of " << runs;
      }
    });
  });
}
