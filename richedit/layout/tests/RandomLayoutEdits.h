#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "platform/testing/RandomEditRun.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/testing/FormattingRun.h"

// What the editing control does after an edit of [AAt, AChangeEnd]: the paragraphs the edit
// touched are marked for measuring again, the layout is reset from the edit's paragraph with the
// change's end (it may go on from a row inside that paragraph), and formatted to the end. Answers the number
// of old pages the re-layout put back. With ARows at 0 or more, only that many rows are formatted after the
// reset, as a worker that the next keystroke interrupts; the answer is then that of the formatting so far.
// AFromRow, when given, tells whether the layout went on from a row inside the edited paragraph.
inline int32_t RelayoutAfterEdit(TdxFormattingRun& ARun, TdxPieceTable& ATable, int32_t AAt,
                                 int32_t AChangeEnd, int32_t ARows = -1, bool* AFromRow = nullptr) {
  const int32_t end = ATable.DocumentEndLogPosition();
  const TdxDocumentModelPosition first =
      TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, std::min(AAt, end));
  const TdxDocumentModelPosition last =
      TdxDocumentModelPosition::LogPositionToModelPosition(&ATable, std::min(AChangeEnd, end));
  for (int32_t p = first.ParagraphIndex(); p <= last.ParagraphIndex(); ++p)
    ATable.Paragraphs()->GetItem(p)->BoxCollection().InvalidateBoxes();
  TdxDocumentModelPosition from = first;
  ARun.Controller.ResetFrom(from, false, last);
  if (AFromRow) *AFromRow = ARun.Controller.RowRestartLogPosition() >= 0;
  ARun.Formatter.RestartFromParagraph(from.ParagraphIndex());
  if (ARows < 0)
    ARun.Formatter.FormatToEnd();
  else
    for (int32_t i = 0; i < ARows; ++i)
      if (ARun.Formatter.FormatNextRow().FormattingProcess == TdxFormattingProcess::Finish) break;
  return ARun.Controller.RestoredPageCount();
}

// Fails, showing where they part, when the incremental layout's description is not the fresh one's.
inline void ExpectSameLayout(const std::string& AIncremental, const std::string& AFresh) {
  if (AIncremental == AFresh) return;
  size_t differ = 0;
  while (differ < AIncremental.size() && differ < AFresh.size() && AIncremental[differ] == AFresh[differ])
    ++differ;
  const size_t shown = differ > 200 ? differ - 200 : 0;
  FAIL() << "the layouts differ at " << differ << ":\n  incremental " << AIncremental.substr(shown, 400)
         << "\n  fresh       " << AFresh.substr(shown, 400);
}

// Random edits of a laid-out piece table, each followed by the re-layout of RelayoutAfterEdit.
// After every step the incremental layout must describe as a fresh layout of the same text
// does, its pages numbered in order and its last page complete. Each test brings its own menu
// of edits and the part of the layout dump it compares.
class TdxRandomLayoutEdits {
 public:
  // An edit at AAt of a text that ends at AEnd: the end of what it changed, or nothing when it
  // does not edit there.
  using TEdit = std::function<std::optional<int32_t>(int32_t AAt, int32_t AEnd)>;
  using TDescribe = std::function<std::string(TdxDocumentLayout& ALayout)>;

  TdxRandomLayoutEdits(TdxDocumentModel& AModel, TdxPieceTable& ATable, TdxBoxMeasurer* AMeasurer,
                       uint32_t ASeed)
      : FModel(AModel), FTable(ATable), FMeasurer(AMeasurer), FRandom(ASeed) {}

  int32_t Pick(int32_t ALow, int32_t AHigh) {
    return std::uniform_int_distribution<int32_t>(ALow, AHigh)(FRandom);
  }

  std::unique_ptr<TdxFormattingRun> FormatFresh() { return ::FormatFresh(FModel, FTable, FMeasurer); }

  // AParagraphs paragraphs of AWords words each, word w made of 1 to AMaxLength letters w ('a' for
  // the first word), each word followed by a space.
  String Words(int32_t AParagraphs, int32_t AWords, int32_t AMaxLength) {
    String text;
    for (int32_t p = 0; p < AParagraphs; ++p) {
      if (p > 0) text += u'\r';
      for (int32_t w = 0; w < AWords; ++w)
        text += String(static_cast<size_t>(Pick(1, AMaxLength)), static_cast<Char>(u'a' + w)) + u" ";
    }
    return text;
  }

  TEdit InsertText(const String& AText) {
    return [this, AText](int32_t AAt, int32_t) -> std::optional<int32_t> {
      FTable.InsertText(AAt, AText);
      return AAt + static_cast<int32_t>(AText.size());
    };
  }
  TEdit InsertParagraph() {
    return [this](int32_t AAt, int32_t) -> std::optional<int32_t> {
      FTable.InsertParagraph(AAt);
      return AAt + 1;
    };
  }
  // One to AMaxLength characters, as many as the text still has.
  TEdit DeleteUpTo(int32_t AMaxLength) {
    return [this, AMaxLength](int32_t AAt, int32_t AEnd) -> std::optional<int32_t> {
      if (AAt >= AEnd) return std::nullopt;
      FTable.DeleteContent(AAt, std::min(Pick(1, AMaxLength), AEnd - AAt), false);
      return AAt;
    };
  }

  // Where an edit goes, given the random position drawn; the drawn one without it.
  std::function<int32_t(int32_t AAt)> Place;
  // Runs before every edit, with where it lands (as a caret moved there, which has the paragraphs
  // there remembered as laid out, say).
  std::function<void(int32_t AAt)> BeforeEdit;
  // Runs after every edit, before the re-layout (to give new paragraphs plain properties, say).
  std::function<void()> AfterEdit;
  // Runs after every step whose layout equalled the fresh one, with that layout's description.
  std::function<void(TdxFormattingRun& ARun, const std::string& AIncremental)> Check;
  // Runs after every re-layout, before any comparison: to read pages as a view painting them does.
  std::function<void(TdxFormattingRun& ARun)> AfterRelayout;
  // The layout is compared with a fresh one after every FreshEvery-th step and after the last. A
  // fresh layout measures every paragraph anew; the steps in between re-lay out on the boxes the
  // paragraphs kept, which the rows of the pages put back share.
  int32_t FreshEvery = 1;

  // ASteps edits, each chosen from AMenu and placed at random; stops at the first fatal failure.
  void Run(TdxFormattingRun& ARun, int32_t ASteps, const std::vector<TEdit>& AMenu,
           const TDescribe& ADescribe) {
    RunRandomSteps(ASteps, [&](int32_t AStep) {
      const int32_t end = FTable.DocumentEndLogPosition();
      const int32_t at = Place ? std::clamp(Place(Pick(0, end)), 0, end) : Pick(0, end);
      const int32_t edit = Pick(0, static_cast<int32_t>(AMenu.size()) - 1);
      SCOPED_TRACE("edit " + std::to_string(edit) + " at " + std::to_string(at));
      if (BeforeEdit) BeforeEdit(at);
      const std::optional<int32_t> changeEnd = AMenu[static_cast<size_t>(edit)](at, end);
      if (!changeEnd) return;
      if (AfterEdit) AfterEdit();
      bool fromRow = false;
      if (RelayoutAfterEdit(ARun, FTable, at, *changeEnd, -1, &fromRow) > 0) ++FRestores;
      if (fromRow) ++FRowRestarts;
      EXPECT_EQ(ARun.Controller.DroppedPageCount(), 0);
      if (AfterRelayout) AfterRelayout(ARun);
      if ((AStep + 1) % FreshEvery != 0 && AStep + 1 < ASteps) return;
      const std::string incremental = ADescribe(ARun.Layout);
      ASSERT_NO_FATAL_FAILURE(ExpectSameLayout(incremental, ADescribe(FormatFresh()->Layout)));
      TdxPageCollection& pages = ARun.Layout.Pages();
      for (int32_t i = 0; i < pages.Count(); ++i) ASSERT_EQ(pages[i]->PageIndex(), i);
      ASSERT_GT(pages.Count(), 0);
      EXPECT_TRUE(pages.Last()->PrimaryFormattingComplete());
      if (Check) Check(ARun, incremental);
    });
  }

  // The steps whose re-layout put old pages back.
  int32_t Restores() const { return FRestores; }
  // The steps whose re-layout went on from a row inside the edited paragraph.
  int32_t RowRestarts() const { return FRowRestarts; }

 private:
  TdxDocumentModel& FModel;
  TdxPieceTable& FTable;
  TdxBoxMeasurer* FMeasurer;
  std::mt19937 FRandom;
  int32_t FRestores = 0;
  int32_t FRowRestarts = 0;
};
