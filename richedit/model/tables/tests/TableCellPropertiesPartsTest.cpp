#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/RandomEditRun.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableMergedProperties.h"
#include "richedit/testing/PropertyTestSupport.h"
#include "richedit/testing/TableTestSupport.h"

// The width, margins and borders of cell properties are made only when asked for. These tests
// check that the readers, copies and merges that need only values make none, that a part made
// later undoes and redoes as one made with the properties, and that every copy and merge gives
// the values and use bits it gave when every part existed from the start.

namespace {

class TdxPlainOwner : public IdxCellPropertiesOwner {
 public:
  std::unique_ptr<TdxIndexChangedHistoryItemCore> CreateCellPropertiesChangedHistoryItem(
      TdxTableCellProperties*) override {
    return nullptr;
  }
};

bool MadeAny(const TdxTableCellProperties& AProperties) {
  return AProperties.PeekPreferredWidth() != nullptr || AProperties.PeekCellMargins() != nullptr ||
         AProperties.PeekBorders() != nullptr;
}

std::string WidthText(const TdxWidthUnitInfo& AInfo) {
  return std::to_string(static_cast<int>(AInfo.Type())) + ":" + std::to_string(AInfo.Value());
}

std::string BorderText(const TdxBorderInfo& AInfo) {
  return std::to_string(static_cast<int>(AInfo.Style())) + "/" + std::to_string(AInfo.Color()) + "/" +
         std::to_string(AInfo.Width()) + "/" + std::to_string(AInfo.Offset()) + (AInfo.Frame() ? "f" : "") +
         (AInfo.Shadow() ? "s" : "");
}

// Every value and the use mask, read without making anything.
std::string ValuesText(const TdxTableCellProperties& AProperties) {
  const TdxCombinedCellPropertiesInfo info(AProperties);
  const TdxCombinedCellBordersInfo& b = info.Borders;
  const TdxCombinedCellMarginsInfo& m = info.CellMargins;
  const TdxTableCellGeneralSettingsInfo& g = info.GeneralSettings;
  return "use " + std::to_string(AProperties.UseValue()) + " width " + WidthText(info.PreferredWidth) +
         " margins " + WidthText(m.Top()) + " " + WidthText(m.Left()) + " " + WidthText(m.Right()) + " " +
         WidthText(m.Bottom()) + " borders " + BorderText(b.TopBorder()) + " " + BorderText(b.LeftBorder()) +
         " " + BorderText(b.RightBorder()) + " " + BorderText(b.BottomBorder()) + " " +
         BorderText(b.InsideHorizontalBorder()) + " " + BorderText(b.InsideVerticalBorder()) + " " +
         BorderText(b.TopLeftDiagonalBorder()) + " " + BorderText(b.TopRightDiagonalBorder()) + " general " +
         std::to_string(g.BackgroundColor()) + " " + std::to_string(g.ColumnSpan()) + " " +
         std::to_string(static_cast<int>(g.VerticalMerging())) + " " + std::to_string(g.NoWrap());
}

void MakeAllParts(const TdxTableCellProperties& AProperties) {
  AProperties.PreferredWidth();
  AProperties.CellMargins();
  AProperties.Borders();
}

// How a source or a target is prepared before the copy.
enum class TdxPartsState {
  Fresh,         // nothing made
  DefaultsUsed,  // parts made, the top border, a margin and the width marked used at their defaults
  ValuesSet,     // parts made with values of their own
  OtherValues,   // parts made with other values than ValuesSet
};

void Prepare(TdxTableCellProperties& AProperties, TdxPartsState AState) {
  switch (AState) {
    case TdxPartsState::Fresh:
      break;
    case TdxPartsState::DefaultsUsed:
      AProperties.Borders()->TopBorder()->SetWidth(AProperties.Borders()->TopBorder()->Width());
      AProperties.CellMargins()->Left()->SetValue(0);
      AProperties.PreferredWidth()->SetValue(0);
      break;
    case TdxPartsState::ValuesSet:
      AProperties.Borders()->TopBorder()->SetWidth(15);
      AProperties.Borders()->TopRightDiagonalBorder()->SetStyle(TdxBorderLineStyle::Double);
      AProperties.CellMargins()->Right()->SetValue(120);
      AProperties.PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
      AProperties.PreferredWidth()->SetValue(2400);
      AProperties.SetBackgroundColor(0xFF102030);
      break;
    case TdxPartsState::OtherValues:
      AProperties.Borders()->LeftBorder()->SetWidth(30);
      AProperties.Borders()->TopBorder()->SetColor(0xFF00FF00);
      AProperties.CellMargins()->Top()->SetValue(45);
      AProperties.PreferredWidth()->SetValue(700);
      AProperties.SetNoWrap(true);
      break;
  }
}

const char* StateName(TdxPartsState AState) {
  switch (AState) {
    case TdxPartsState::Fresh:
      return "fresh";
    case TdxPartsState::DefaultsUsed:
      return "defaults used";
    case TdxPartsState::ValuesSet:
      return "values set";
    case TdxPartsState::OtherValues:
      return "other values";
  }
  return "?";
}

}  // namespace

TEST(TdxTableCellProperties, ValueReadersCopiesAndMergesOfPlainCellsMakeNoParts) {
  struct Case {
    const char* Name;
    TdxPartsState Source;
    bool OtherDocument;
    std::function<void(TdxTableCellProperties& ATarget, const TdxTableCellProperties& ASource)> Run;
  };
  const Case cases[] = {
      {"copy of a fresh cell", TdxPartsState::Fresh, false,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) { T.CopyFrom(S); }},
      {"merge of a fresh cell", TdxPartsState::Fresh, false,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) { T.Merge(S); }},
      {"copy of a fresh cell of another document", TdxPartsState::Fresh, true,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) { T.CopyFrom(S); }},
      {"copy of defaults marked used", TdxPartsState::DefaultsUsed, false,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) { T.CopyFrom(S); }},
      {"merge of defaults marked used", TdxPartsState::DefaultsUsed, false,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) { T.Merge(S); }},
      {"copy of defaults marked used in another document", TdxPartsState::DefaultsUsed, true,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) { T.CopyFrom(S); }},
      {"merged properties of both", TdxPartsState::Fresh, false,
       [](TdxTableCellProperties& T, const TdxTableCellProperties& S) {
         TdxMergedTableCellProperties merged(T);
         merged.Merge(S);
         EXPECT_EQ(merged.Info().PreferredWidth.Type(), TdxWidthUnitType::Nil);
         EXPECT_EQ(merged.Info().Borders.TopBorder().Style(), TdxBorderLineStyle::Nil);
         EXPECT_EQ(T.PreferredWidthInfo().Value(), 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxRecordingDocumentModel model;
    TdxDocumentModel other;
    TdxPlainOwner owner;
    TdxTableCellProperties target(model.MainPart(), &owner);
    TdxTableCellProperties source(c.OtherDocument ? other.MainPart() : model.MainPart(), &owner);
    Prepare(source, c.Source);
    const bool sourceMade = MadeAny(source);
    c.Run(target, source);
    EXPECT_FALSE(MadeAny(target));
    EXPECT_EQ(MadeAny(source), sourceMade);
    if (c.Source == TdxPartsState::DefaultsUsed) {
      EXPECT_EQ(target.UseValue(), source.UseValue());
    }
  }
}

// Every copy and merge between prepared cells, once as they are and once with every part made
// beforehand (as cells were made before their parts became lazy): the values, use bits and undo
// steps agree, and an undo takes the target back.
TEST(TdxTableCellProperties, CopiesAndMergesGiveTheSameWithAndWithoutParts) {
  const TdxPartsState states[] = {TdxPartsState::Fresh, TdxPartsState::DefaultsUsed, TdxPartsState::ValuesSet,
                                  TdxPartsState::OtherValues};
  struct Run {
    std::string Values;
    std::string SourceValues;
    int32_t UndoSteps;
    std::string AfterUndo;
    bool TargetMade;
  };
  for (const bool merge : {false, true})
    for (const bool otherDocument : {false, true})
      for (const TdxPartsState from : states)
        for (const TdxPartsState into : states) {
          SCOPED_TRACE(std::string(merge ? "merge " : "copy ") + StateName(from) + " into " +
                       StateName(into) + (otherDocument ? " across documents" : ""));
          auto run = [&](bool AAllMade) {
            TdxRecordingDocumentModel model;
            TdxDocumentModel sourceModel;
            TdxPlainOwner owner;
            TdxTableCellProperties target(model.MainPart(), &owner);
            TdxTableCellProperties source(otherDocument ? sourceModel.MainPart() : model.MainPart(), &owner);
            Prepare(source, from);
            Prepare(target, into);
            if (AAllMade) {
              MakeAllParts(source);
              MakeAllParts(target);
            }
            const std::string before = ValuesText(target);
            const int32_t steps = model.UndoCount();
            if (merge)
              target.Merge(source);
            else
              target.CopyFrom(source);
            Run result{ValuesText(target), ValuesText(source), model.UndoCount() - steps, "",
                       MadeAny(target)};
            if (result.UndoSteps > 0) model.Undo();
            result.AfterUndo = ValuesText(target);
            EXPECT_EQ(result.AfterUndo, before);
            return result;
          };
          const Run lazy = run(false);
          const Run eager = run(true);
          EXPECT_EQ(lazy.Values, eager.Values);
          EXPECT_EQ(lazy.SourceValues, eager.SourceValues);
          EXPECT_EQ(lazy.UndoSteps, eager.UndoSteps);
          EXPECT_EQ(lazy.AfterUndo, eager.AfterUndo);
          // A copy takes the use mask, the width and all four margins; borders only where used.
          if (!merge) {
            EXPECT_EQ(lazy.Values.substr(0, lazy.Values.find(" borders")),
                      lazy.SourceValues.substr(0, lazy.SourceValues.find(" borders")));
          }
          // A copy or merge makes the target's parts only to hold values other than the defaults.
          const bool valuesCome = from == TdxPartsState::ValuesSet || from == TdxPartsState::OtherValues;
          const bool targetHadParts = into != TdxPartsState::Fresh;
          EXPECT_EQ(lazy.TargetMade, targetHadParts || valuesCome);
        }
}

// A border, margin or width set on a cell of a table whose part did not exist: the change makes
// the part, and undo and redo move the value and the use bit as one step.
TEST(TdxTableCell, APartMadeByAnEditUndoesAndRedoesWithIt) {
  struct Case {
    const char* Name;
    std::function<void(TdxTableCellProperties&)> Set;
    std::function<bool(const TdxTableCellProperties&)> Made;
    int32_t Mask;
  };
  const Case cases[] = {
      {"top border", [](TdxTableCellProperties& P) { P.Borders()->TopBorder()->SetWidth(20); },
       [](const TdxTableCellProperties& P) { return P.PeekBorders() != nullptr; }, 0x4000},
      {"diagonal border",
       [](TdxTableCellProperties& P) {
         P.Borders()->TopLeftDiagonalBorder()->SetStyle(TdxBorderLineStyle::Single);
       },
       [](const TdxTableCellProperties& P) { return P.PeekBorders() != nullptr; }, 0x40000},
      {"left margin", [](TdxTableCellProperties& P) { P.CellMargins()->Left()->SetValue(90); },
       [](const TdxTableCellProperties& P) { return P.PeekCellMargins() != nullptr; }, 0x10},
      {"preferred width", [](TdxTableCellProperties& P) { P.PreferredWidth()->SetValue(1500); },
       [](const TdxTableCellProperties& P) { return P.PeekPreferredWidth() != nullptr; }, 0x1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxRecordingDocumentModel model;
    FillParagraphs(model, 5);
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    TdxTable* table = main.ConvertParagraphsToTable(0, 2, 2);
    model.History()->Clear();
    TdxTableCell& cell = *table->Rows()->Items(1)->FirstCell();
    TdxTableCellProperties& properties = *cell.Properties();
    ASSERT_FALSE(c.Made(properties));
    const std::string before = ValuesText(properties);
    model.Reports.clear();
    c.Set(properties);
    EXPECT_TRUE(c.Made(properties));
    EXPECT_TRUE(properties.GetUse(c.Mask));
    const std::string after = ValuesText(properties);
    ASSERT_NE(after, before);
    ASSERT_EQ(model.UndoCount(), 1);
    // The change is reported for the cell's own paragraph runs.
    ASSERT_FALSE(model.Reports.empty());
    EXPECT_EQ(model.Reports.back().Start,
              main.Paragraphs()->GetItem(cell.StartParagraphIndex())->FirstRunIndex());
    model.Undo();
    EXPECT_EQ(ValuesText(properties), before);
    EXPECT_FALSE(properties.GetUse(c.Mask));
    model.Redo();
    EXPECT_EQ(ValuesText(properties), after);
    model.Undo();
    EXPECT_EQ(ValuesText(properties), before);
  }
}

// Random edits of the parts, copies and merges of fresh cells, undone step by step: every undo
// lands on the values of its step, read without making anything.
TEST(TdxTableCellProperties, RandomEditsOfFreshCellsUndoToTheirSnapshots) {
  ForEachRandomSeed({3u, 11u, 97u, 2027u}, [](uint32_t ASeed) {
    TdxRecordingDocumentModel model;
    TdxPlainOwner owner;
    std::vector<std::unique_ptr<TdxTableCellProperties>> cells;
    for (int32_t i = 0; i < 3; ++i)
      cells.push_back(std::make_unique<TdxTableCellProperties>(model.MainPart(), &owner));
    // The edits are to make every part, so none may be there yet.
    for (const auto& cell : cells) ASSERT_FALSE(MadeAny(*cell));
    auto snapshot = [&] {
      std::string result;
      for (const auto& cell : cells) result += ValuesText(*cell) + "\n";
      return result;
    };
    std::mt19937 random(ASeed);
    auto pick = [&](int32_t AUpper) { return std::uniform_int_distribution<int32_t>(0, AUpper)(random); };
    std::vector<std::string> snapshots{snapshot()};
    RunRandomEdits(
        model, snapshots, 120,
        [&] {
          TdxTableCellProperties& cell = *cells[static_cast<size_t>(pick(2))];
          const TdxTableCellProperties& other = *cells[static_cast<size_t>(pick(2))];
          const int32_t before = model.UndoCount();
          switch (pick(9)) {
            case 0:
              cell.Borders()->TopBorder()->SetWidth(pick(2) * 10);
              break;
            case 1:
              cell.Borders()->InsideVerticalBorder()->SetStyle(pick(1) ? TdxBorderLineStyle::Single
                                                                       : TdxBorderLineStyle::Nil);
              break;
            case 2:
              cell.CellMargins()->Bottom()->SetValue(pick(2) * 30);
              break;
            case 3:
              cell.PreferredWidth()->SetValue(pick(2) * 500);
              break;
            case 4:
              if (&cell != &other) cell.CopyFrom(other);
              break;
            case 5:
              if (&cell != &other) cell.Merge(other);
              break;
            case 6:
              cell.ResetAllUse();
              break;
            case 7:
              cell.SetUseValue(pick(1) ? 0x4000 | 0x80 : 0x1);
              break;
            case 8:
              cell.SetBackgroundColor(0xFF000000u | static_cast<uint32_t>(pick(2)));
              break;
            case 9:
              cell.Borders()->TopBorder()->ResetBorder();
              break;
          }
          EXPECT_LE(model.UndoCount() - before, 1);  // every edit is at most one undo step
          if (model.UndoCount() > before)
            snapshots.push_back(snapshot());
          else
            EXPECT_EQ(snapshot(), snapshots.back());
        },
        [&] { ASSERT_EQ(model.History()->TransactionLevel(), 0); }, snapshot);
    for (size_t i = snapshots.size() - 1; i > 0 && model.History()->CanUndo(); --i) {
      model.Undo();
      EXPECT_EQ(snapshot(), snapshots[i - 1]) << "undo to step " << i - 1;
    }
  });
}

// The layout thread may ask for a part while the UI thread reads the same cell: both get the one
// part that was published, and nothing is lost or made twice.
TEST(TdxTableCellProperties, PartsAskedForFromTwoThreadsAtOnceAreOneObject) {
  TdxDocumentModel model;
  TdxPlainOwner owner;
  std::vector<std::unique_ptr<TdxTableCellProperties>> cells;
  for (int32_t i = 0; i < 300; ++i)
    cells.push_back(std::make_unique<TdxTableCellProperties>(model.MainPart(), &owner));
  struct Seen {
    std::vector<const void*> Width, Margins, Borders;
  };
  auto ask = [&](Seen& ASeen) {
    for (const auto& cell : cells) {
      ASeen.Borders.push_back(cell->Borders());
      ASeen.Margins.push_back(cell->CellMargins());
      ASeen.Width.push_back(cell->PreferredWidth());
    }
  };
  for (const auto& cell : cells) ASSERT_FALSE(MadeAny(*cell));  // both threads make them
  Seen first;
  Seen second;
  std::thread other([&] { ask(second); });
  ask(first);
  other.join();
  for (size_t i = 0; i < cells.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(first.Borders[i], second.Borders[i]);
    EXPECT_EQ(first.Margins[i], second.Margins[i]);
    EXPECT_EQ(first.Width[i], second.Width[i]);
    EXPECT_EQ(first.Borders[i], cells[i]->PeekBorders());
    EXPECT_EQ(cells[i]->Borders()->TopBorder()->Index(), 0);
    EXPECT_EQ(cells[i]->Borders()->TopBorder()->Owner(),
              static_cast<IdxPropertiesContainer*>(cells[i].get()));
  }
}
