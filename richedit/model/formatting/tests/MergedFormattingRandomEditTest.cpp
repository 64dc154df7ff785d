#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"

namespace {

// Random edits of everything a merged formatting is made of: the styles' properties and parents,
// the styles that runs and paragraphs take, their own properties, the document's defaults, new
// and deleted styles, batch changes read before they close, new text, undo and redo. After every
// step, each run's and each paragraph's merged formatting as the layout reads it (cached, shared
// between runs of the same make) must equal a merge made afresh.
//
// A run keeps its own properties as an index and makes its property object only when asked for
// it; some edits go through the object, others through the run (formatting applied as an
// insertion applies it, an index copied as a paste copies it, a reset), and undo and redo move
// the index of runs with and without an object. With AMakeRunObjects every run's object is made
// before the first step: the trace of both kinds of run must be the same.
class TdxMergedFormattingRandomEditRun {
 public:
  explicit TdxMergedFormattingRandomEditRun(uint32_t ASeed, bool AMakeRunObjects = false) : FRandom(ASeed) {
    Main().InsertPlainText(0, u"one two\rthree four\rfive\rsix seven\reight\rnine ten");
    for (int32_t i = 0; i < 3; ++i) {
      Paragraphs().Add(std::make_unique<TdxParagraphStyle>(&FModel, NewName(), ParagraphStyle()));
      Characters().Add(std::make_unique<TdxCharacterStyle>(&FModel, NewName(), CharacterStyle()));
    }
    // Runs of the same make in several paragraphs, so that reads share merged indices.
    for (int32_t p = 0; p < Main().Paragraphs()->Count(); ++p) {
      TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(p);
      if (paragraph->Length() > 4) Main().SplitTextRun(p, paragraph->FirstRunIndex(), 2);
    }
    static_cast<TdxPieceTable&>(Main()).ConvertParagraphsToTable(4, 1, 1);
    FModel.History()->Clear();
    if (AMakeRunObjects)
      for (int32_t i = 0; i < Main().Runs()->Count(); ++i) Main().Runs()->GetItem(i)->CharacterProperties();
    FSnapshots.push_back(Snapshot());
  }

  // Every step's look and every run's own properties index, in order.
  const std::vector<std::string>& Trace() const { return FTrace; }

  void Run(int32_t ASteps) {
    RunRandomEdits(
        FModel, FSnapshots, ASteps,
        [this] {
          OneStep();
          FTrace.push_back(Snapshot() + IndexTrace());
        },
        [this] { CheckMergedFormatting(); }, [this] { return Snapshot(); });
  }

 private:
  TdxParagraphStyleCollection& Paragraphs() { return *FModel.ParagraphStyles(); }
  TdxCharacterStyleCollection& Characters() { return *FModel.CharacterStyles(); }
  TdxSimplePieceTable& Main() { return *FModel.MainPieceTable(); }
  int32_t Pick(int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, ATo)(FRandom);
  }
  bool Coin() { return Pick(0, 1) == 1; }
  String NewName() { return u"S" + platform::FromUtf8(std::to_string(FNameCounter++)); }

  TdxParagraphStyle* ParagraphStyle() {
    std::vector<TdxParagraphStyle*> live;
    for (int32_t i = 0; i < Paragraphs().Count(); ++i)
      if (!Paragraphs().GetItem(i)->Deleted()) live.push_back(Paragraphs().GetItem(i));
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }
  TdxCharacterStyle* CharacterStyle() {
    std::vector<TdxCharacterStyle*> live;
    for (int32_t i = 0; i < Characters().Count(); ++i)
      if (!Characters().GetItem(i)->Deleted()) live.push_back(Characters().GetItem(i));
    return live[static_cast<size_t>(Pick(0, static_cast<int32_t>(live.size()) - 1))];
  }
  TdxTextRunBase* Run() { return Main().Runs()->GetItem(Pick(0, Main().Runs()->Count() - 1)); }
  TdxSimpleParagraph* Paragraph() {
    return Main().Paragraphs()->GetItem(Pick(0, Main().Paragraphs()->Count() - 1));
  }
  int32_t FontSize() { return Pick(9, 14) * 2; }

  void SetCharacterValue(TdxCharacterProperties& AProperties) {
    switch (Pick(0, 3)) {
      case 0:
        return AProperties.SetFontBold(Coin());
      case 1:
        return AProperties.SetFontItalic(Coin());
      case 2:
        return AProperties.SetDoubleFontSize(FontSize());
      default:
        return AProperties.ResetAllUse();
    }
  }
  void SetParagraphValue(TdxParagraphProperties& AProperties) {
    if (Coin())
      AProperties.SetLeftIndent(Pick(0, 4) * 120);
    else
      AProperties.SetSpacingAfter(Pick(0, 4) * 60);
  }

  void OneStep() {
    const int32_t kind = Pick(0, 99);
    if (kind < 10) {
      if (FModel.History()->CanUndo()) FModel.Undo();
      return CheckUndoStepState(FModel, FSnapshots, Snapshot());
    }
    if (kind < 16) {
      if (FModel.History()->CanRedo()) FModel.Redo();
      return CheckUndoStepState(FModel, FSnapshots, Snapshot());
    }
    const int32_t before = FModel.History()->CurrentIndex();
    Edit(kind);
    RecordUndoStepState(FModel, FSnapshots, before, Snapshot());
  }

  void Edit(int32_t AKind) {
    if (AKind < 26) {
      SetCharacterValue(*ParagraphStyle()->CharacterProperties());
    } else if (AKind < 34) {
      SetParagraphValue(*ParagraphStyle()->ParagraphProperties());
    } else if (AKind < 42) {
      SetCharacterValue(*CharacterStyle()->CharacterProperties());
    } else if (AKind < 48) {
      TdxParagraphStyle* style = ParagraphStyle();
      TdxParagraphStyle* parent = ParagraphStyle();
      if (style->IsParentValid(parent)) style->SetParent(parent);
    } else if (AKind < 52) {
      TdxCharacterStyle* style = CharacterStyle();
      TdxCharacterStyle* parent = CharacterStyle();
      if (style->IsParentValid(parent)) style->SetParent(parent);
    } else if (AKind < 58) {
      Paragraph()->SetParagraphStyleIndex(Paragraphs().IndexOf(ParagraphStyle()));
    } else if (AKind < 64) {
      Run()->SetCharacterStyleIndex(Characters().IndexOf(CharacterStyle()));
    } else if (AKind < 67) {
      SetCharacterValue(*Run()->CharacterProperties());
    } else if (AKind < 70) {
      EditThroughRun(*Run());
    } else if (AKind < 74) {
      SetParagraphValue(*Paragraph()->ParagraphProperties());
    } else if (AKind < 78) {
      if (Coin())
        FModel.DefaultCharacterProperties()->SetDoubleFontSize(FontSize());
      else
        FModel.DefaultParagraphProperties()->SetSpacingAfter(Pick(0, 4) * 60);
    } else if (AKind < 82) {
      // Read while the change is still open: the merge sees the batch copy, which must not be
      // kept for the runs that stay at the old properties.
      TdxCharacterProperties& properties = *Run()->CharacterProperties();
      properties.BeginUpdate();
      SetCharacterValue(properties);
      ReadAll();
      properties.EndUpdate();
    } else if (AKind < 85) {
      TdxParagraphStyle* style = ParagraphStyle();
      style->BeginUpdate();
      SetCharacterValue(*style->CharacterProperties());
      ReadAll();
      SetParagraphValue(*style->ParagraphProperties());
      style->EndUpdate();
    } else if (AKind < 89) {
      if (Coin())
        Paragraphs().Add(std::make_unique<TdxParagraphStyle>(&FModel, NewName(), ParagraphStyle()));
      else
        Characters().Add(std::make_unique<TdxCharacterStyle>(&FModel, NewName(), CharacterStyle()));
    } else if (AKind < 93) {
      if (Coin()) {
        TdxParagraphStyle* style = ParagraphStyle();
        if (style != Paragraphs().DefaultItem()) Paragraphs().Delete(style);
      } else {
        TdxCharacterStyle* style = CharacterStyle();
        if (style != Characters().DefaultItem()) Characters().Delete(style);
      }
    } else if (AKind < 97) {
      Main().InsertText(Paragraph()->LogPosition(), u"ab");
    } else {
      Main().InsertParagraph(Paragraph()->LogPosition());
    }
  }

  // The run's own changes, which make its property object only for the change.
  void EditThroughRun(TdxTextRunBase& ARun) {
    switch (Pick(0, 2)) {
      case 0: {
        TdxCharacterFormattingInfo info;
        info.SetFontBold(Coin());
        info.SetDoubleFontSize(FontSize());
        TdxCharacterFormattingOptions options;
        options.SetValue(TdxRichEditUsedCharacterFormattingOption::UseFontBold, Coin());
        options.SetValue(TdxRichEditUsedCharacterFormattingOption::UseDoubleFontSize, Coin());
        const int32_t style = Characters().IndexOf(CharacterStyle());
        // The own properties and the style are two history items: one step, as an insertion's.
        return TdxHistoryTransaction::Run(FModel.History(),
                                          [&] { ARun.ApplyFormatting(info, options, style, false); });
      }
      case 1:
        ARun.ChangeCharacterPropertiesIndex(Run()->CharacterPropertiesIndex());
        return;
      default:
        return ARun.ResetCharacterProperties();
    }
  }

  std::string IndexTrace() {
    std::string result = "|";
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
      result += std::to_string(Main().Runs()->GetItem(i)->CharacterPropertiesIndex()) + ",";
    return result;
  }

  void ReadAll() {
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
      Main().Runs()->GetItem(i)->MergedCharacterFormatting();
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
      Main().Paragraphs()->GetItem(i)->MergedParagraphFormatting();
  }

  void CheckMergedFormatting() {
    const int32_t runs = Main().Runs()->Count();
    for (int32_t i = 0; i < runs; ++i) {
      TdxTextRunBase* run = Main().Runs()->GetItem(i);
      const TdxCharacterFormattingInfo& cached = run->MergedCharacterFormatting();
      const std::unique_ptr<TdxMergedCharacterProperties> fresh = run->GetMergedCharacterProperties();
      EXPECT_TRUE(cached.Equals(fresh->Info()))
          << "run " << i << ": bold " << cached.FontBold() << "/" << fresh->Info().FontBold() << ", italic "
          << cached.FontItalic() << "/" << fresh->Info().FontItalic() << ", size " << cached.DoubleFontSize()
          << "/" << fresh->Info().DoubleFontSize();
    }
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      TdxSimpleParagraph* paragraph = Main().Paragraphs()->GetItem(i);
      const TdxParagraphFormattingInfo& cached = paragraph->MergedParagraphFormatting();
      const std::unique_ptr<TdxMergedParagraphProperties> fresh = paragraph->GetMergedParagraphProperties();
      EXPECT_TRUE(cached.Equals(fresh->Info()))
          << "paragraph " << i << ": left indent " << cached.LeftIndent() << "/" << fresh->Info().LeftIndent()
          << ", spacing after " << cached.SpacingAfter() << "/" << fresh->Info().SpacingAfter();
    }
  }

  // What the text looks like, from fresh merges: each undo step must bring its look back.
  std::string Snapshot() {
    std::string result;
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i) {
      const std::unique_ptr<TdxMergedCharacterProperties> merged =
          Main().Runs()->GetItem(i)->GetMergedCharacterProperties();
      result += std::to_string(merged->Info().FontBold()) + std::to_string(merged->Info().FontItalic()) +
                ":" + std::to_string(merged->Info().DoubleFontSize()) + ",";
    }
    result += "|";
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i) {
      const std::unique_ptr<TdxMergedParagraphProperties> merged =
          Main().Paragraphs()->GetItem(i)->GetMergedParagraphProperties();
      result += std::to_string(merged->Info().LeftIndent()) + ":" +
                std::to_string(merged->Info().SpacingAfter()) + ",";
    }
    return result;
  }

  std::mt19937 FRandom;
  TdxDocumentModel FModel{96, 96};
  std::vector<std::string> FSnapshots;
  std::vector<std::string> FTrace;
  int32_t FNameCounter = 0;
};

TEST(TdxMergedFormattingRandomEdit, CachedMergesEqualFreshOnesThroughEditsUndoAndRedo) {
  ForEachRandomSeed({3u, 11u, 404u, 2718u},
                    [](uint32_t ASeed) { TdxMergedFormattingRandomEditRun(ASeed).Run(300); });
}

TEST(TdxMergedFormattingRandomEdit, RunsWithoutAPropertyObjectEditLikeRunsWithOne) {
  ForEachRandomSeed({5u, 77u, 1234u}, [](uint32_t ASeed) {
    TdxMergedFormattingRandomEditRun lazy(ASeed);
    lazy.Run(300);
    TdxMergedFormattingRandomEditRun made(ASeed, true);
    made.Run(300);
    ASSERT_EQ(lazy.Trace().size(), made.Trace().size());
    for (size_t i = 0; i < lazy.Trace().size(); ++i)
      ASSERT_EQ(lazy.Trace()[i], made.Trace()[i]) << "step " << i;
  });
}

// Runs of one make in different paragraphs share one merge; a style change is seen by all of them.
TEST(TdxMergedFormattingIndexCache, RunsOfOneMakeShareAMergeThatAStyleChangeRenews) {
  TdxDocumentModel model(96, 96);
  TdxSimplePieceTable& main = *model.MainPieceTable();
  main.InsertPlainText(0, u"one\rtwo\rthree");
  TdxMergedFormattingIndexCache& shared = model.Cache()->MergedFormattingIndexCache();
  const TdxTextRunCollection& runs = *main.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i) runs.GetItem(i)->MergedCharacterFormatting();
  for (int32_t i = 0; i < main.Paragraphs()->Count(); ++i)
    main.Paragraphs()->GetItem(i)->MergedParagraphFormatting();
  // Text runs and marks of the three paragraphs are all of one make: one merge each kind.
  EXPECT_EQ(shared.Count(), 2u);
  const int32_t before = runs.GetItem(0)->MergedCharacterFormattingCacheIndex();
  EXPECT_EQ(runs.GetItem(2)->MergedCharacterFormattingCacheIndex(), before);

  model.ParagraphStyles()->DefaultItem()->CharacterProperties()->SetFontBold(true);
  for (int32_t i = 0; i < runs.Count(); ++i)
    EXPECT_TRUE(runs.GetItem(i)->MergedCharacterFormatting().FontBold()) << i;
  model.Undo();
  for (int32_t i = 0; i < runs.Count(); ++i)
    EXPECT_FALSE(runs.GetItem(i)->MergedCharacterFormatting().FontBold()) << i;
  EXPECT_EQ(runs.GetItem(0)->MergedCharacterFormattingCacheIndex(), before);
}

// The layout's worker and the UI thread (an export, a save) may merge the formatting of the same
// runs and paragraphs at once: each must read a whole merge, never an index another thread has
// only begun to work out, and the shared indices must hold up under both.
TEST(TdxMergedFormattingIndexCache, TwoThreadsMergingTheSameRunsBothReadWholeMerges) {
  TdxDocumentModel model(96, 96);
  TdxSimplePieceTable& main = *model.MainPieceTable();
  String text;
  for (int32_t i = 0; i < 400; ++i) text += u"word\r";
  main.InsertPlainText(0, text);
  const TdxTextRunCollection& runs = *main.Runs();
  // Every run of a make of its own, so that each merge misses the shared indices.
  for (int32_t i = 0; i < runs.Count(); ++i)
    runs.GetItem(i)->CharacterProperties()->SetDoubleFontSize(16 + i);
  std::vector<std::string> failures(2);
  for (int32_t round = 0; round < 40; ++round) {
    model.ResetDocumentFormattingCaches(TdxResetFormattingCacheType::All);
    const auto merge = [&](std::string& AFailure) {
      try {
        for (int32_t i = 0; i < runs.Count(); ++i) {
          runs.GetItem(i)->MergedCharacterFormatting();
          runs.GetItem(i)->SimpleParagraph()->MergedParagraphFormatting();
        }
      } catch (const std::exception& AError) {
        AFailure = AError.what();
      }
    };
    std::thread worker(merge, std::ref(failures[0]));
    merge(failures[1]);
    worker.join();
    ASSERT_EQ(failures, std::vector<std::string>(2)) << "round " << round;
  }
  for (int32_t i = 0; i < runs.Count(); ++i)
    EXPECT_EQ(runs.GetItem(i)->MergedCharacterFormatting().DoubleFontSize(), 16 + i) << i;
}

}  // namespace
