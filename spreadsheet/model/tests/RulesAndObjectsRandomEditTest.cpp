// Random edits of conditional-formatting rules and floating objects, mixed with cell values and
// row and column edits that move them: after each edit the lists keep their invariants and the
// state equals the one recorded for its undo step; undoing everything gives the first state back
// and redoing everything the last.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/core/TryFinally.h"
#include "platform/testing/RandomEditRun.h"
#include "spreadsheet/model/SpreadSheetTableViewCellsModificationHelper.h"
#include "spreadsheet/model/tests/ConditionalFormattingTestSupport.h"

namespace {

constexpr int32_t kRulesEditRows = 12;
constexpr int32_t kRulesEditColumns = 6;

// The workbook's history as the random-edit frame asks it.
class TRulesHistory {
 public:
  explicit TRulesHistory(TdxSpreadSheetHistory& AHistory) : FHistory(AHistory) {}
  bool CanUndo() const { return FHistory.UndoActionCount() > 0; }
  bool CanRedo() const { return FHistory.RedoActionCount() > 0; }
  int32_t CurrentIndex() const { return FHistory.UndoActionCount() - 1; }
  int32_t Count() const { return FHistory.UndoActionCount() + FHistory.RedoActionCount(); }

 private:
  TdxSpreadSheetHistory& FHistory;
};

class TRulesModel {
 public:
  explicit TRulesModel(TdxSpreadSheetHistory& AHistory) : FHistory(AHistory), FView(AHistory) {}
  TRulesHistory* History() { return &FView; }
  void Undo() { FHistory.Undo(1); }
  void Redo() { FHistory.Redo(1); }

 private:
  TdxSpreadSheetHistory& FHistory;
  TRulesHistory FView;
};

std::string Hex(const std::vector<uint8_t>& AData) {
  static const char kDigits[] = "0123456789abcdef";
  std::string result;
  for (uint8_t b : AData) {
    result += kDigits[b >> 4];
    result += kDigits[b & 15];
  }
  return result;
}

// What a user can see of the rules, the objects and the values, as comparable text.
std::string RulesAndObjectsState(TdxSpreadSheetTableView* ASheet) {
  std::string result;
  TdxSpreadSheetConditionalFormatting& rules = ASheet->ConditionalFormatting();
  for (int32_t i = 0; i < rules.RuleCount(); ++i)
    result += std::string(rules.GetRule(i)->ClassName()) + " " +
              Hex(dxSpreadSheetConditionalFormattingRuleState(*rules.GetRule(i))) + "\n";
  TdxSpreadSheetContainers& objects = ASheet->Containers();
  for (int32_t i = 0; i < objects.Count(); ++i) {
    platform::MemoryStream stream;
    TcxWriter writer(stream);
    objects.Items(i)->SaveToStream(writer);
    result += std::to_string(objects.Items(i)->Index()) + " " + Hex(stream.Data()) + "\n";
  }
  for (int32_t row = 0; row < kRulesEditRows + 4; ++row)
    for (int32_t column = 0; column < kRulesEditColumns + 4; ++column)
      if (TdxSpreadSheetCell* cell = ASheet->GetCell(row, column); cell != nullptr && !cell->IsEmpty())
        result += std::to_string(row) + "," + std::to_string(column) + "=" +
                  platform::ToUtf8(cell->AsString()) + " ";
  return result;
}

void CheckRulesAndObjects(TdxSpreadSheetTableView* ASheet) {
  TdxSpreadSheetConditionalFormatting& rules = ASheet->ConditionalFormatting();
  for (int32_t i = 0; i < rules.RuleCount(); ++i) {
    TdxSpreadSheetCustomConditionalFormattingRule* rule = rules.GetRule(i);
    ASSERT_EQ(rule->Index(), i);
    ASSERT_EQ(rule->Owner(), &rules);
    for (const TRect& area : rule->Areas()) {
      ASSERT_TRUE(dxSpreadSheetIsValidArea(area));
      ASSERT_LE(area.Right, dxSpreadSheetMaxColumnIndex);
      ASSERT_LE(area.Bottom, dxSpreadSheetMaxRowIndex);
    }
  }
  // Painting never fails, whatever the rules hold.
  for (int32_t row = 0; row < kRulesEditRows; row += 3)
    for (int32_t column = 0; column < kRulesEditColumns; column += 2) LookOf(ASheet, row, column);
  TdxSpreadSheetContainers& objects = ASheet->Containers();
  for (int32_t i = 0; i < objects.Count(); ++i) {
    TdxSpreadSheetContainer* object = objects.Items(i);
    ASSERT_EQ(object->Parent(), ASheet);
    ASSERT_EQ(object->Index(), i);
    if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(object);
        comment != nullptr && comment->Cell()) {
      ASSERT_EQ(objects.FindCommentContainer(comment->Cell()->RowIndex(), comment->Cell()->ColumnIndex()),
                comment);
    }
  }
  if (TdxSpreadSheetContainer* focused = ASheet->Selection().FocusedContainer()) {
    ASSERT_GE(objects.IndexOf(focused), 0);
  }
}

class TRulesEditor {
 public:
  TRulesEditor(TSheetEditBook& ABook, uint32_t ASeed) : FBook(ABook), FSheet(ABook.Sheet), FRandom(ASeed) {}

  // One edit is one undo step, however many commands it records.
  void Edit() {
    TdxSpreadSheetHistory& history = FBook.Book.History();
    history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryChangeConditionalFormattingAction>);
    platform::TryFinally([&] { EditCore(); }, [&] { history.EndAction(); });
  }

 private:
  void EditCore() {
    switch (Next(16)) {
      case 0:
      case 1:
        AddRule();
        break;
      case 2:
      case 3:
        ChangeRule();
        break;
      case 4:
        if (TdxSpreadSheetCustomConditionalFormattingRule* rule = AnyRule()) rule->SetIndex(Next(4));
        break;
      case 5:
        if (TdxSpreadSheetCustomConditionalFormattingRule* rule = AnyRule())
          FSheet->ConditionalFormatting().Remove(rule);
        break;
      case 6:
        FSheet->CreateCell(Next(kRulesEditRows), Next(kRulesEditColumns))
            ->SetAsFloat(static_cast<double>(Next(40)) - 10);
        break;
      case 7:
        AddObject();
        break;
      case 8:
        ChangeObject();
        break;
      case 9:
        if (TdxSpreadSheetContainer* object = AnyObject()) FSheet->Containers().Delete(object);
        break;
      case 10:
        if (TdxSpreadSheetContainer* object = AnyObject()) object->SetIndex(Next(4));
        break;
      case 11:
        dxSpreadSheetInsertRows(FSheet, Next(kRulesEditRows), 1 + Next(2));
        break;
      case 12:
        dxSpreadSheetDeleteRows(FSheet, Next(kRulesEditRows), 1 + Next(2));
        break;
      case 13:
        dxSpreadSheetDeleteColumns(FSheet, Next(kRulesEditColumns), 1);
        break;
      case 14:
        if (TdxSpreadSheetCustomConditionalFormattingRule* rule = AnyRule()) rule->Clone(Area());
        break;
      case 15:
        if (Next(4) == 0) FSheet->ConditionalFormatting().Clear();
        break;
    }
  }

  int32_t Next(size_t ALimit) {
    return static_cast<int32_t>(std::uniform_int_distribution<size_t>(0, ALimit - 1)(FRandom));
  }

  TRect Area() {
    const int32_t left = Next(kRulesEditColumns), top = Next(kRulesEditRows);
    return TRect{left, top, left + Next(3), top + Next(4)};
  }

  TdxSpreadSheetCustomConditionalFormattingRule* AnyRule() {
    TdxSpreadSheetConditionalFormatting& rules = FSheet->ConditionalFormatting();
    return rules.RuleCount() == 0 ? nullptr : rules.GetRule(Next(rules.RuleCount()));
  }

  TdxSpreadSheetContainer* AnyObject() {
    TdxSpreadSheetContainers& objects = FSheet->Containers();
    return objects.Count() == 0 ? nullptr : objects.Items(Next(objects.Count()));
  }

  void AddRule() {
    static const char* const kClasses[] = {"TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage",
                                           "TdxSpreadSheetConditionalFormattingRuleCellIs",
                                           "TdxSpreadSheetConditionalFormattingRuleDuplicateValues",
                                           "TdxSpreadSheetConditionalFormattingRuleTopBottomValues",
                                           "TdxSpreadSheetConditionalFormattingRuleExpression",
                                           "TdxSpreadSheetConditionalFormattingRuleDataBar",
                                           "TdxSpreadSheetConditionalFormattingRuleIconSet",
                                           "TdxSpreadSheetConditionalFormattingRuleThreeColorScale"};
    FSheet->ConditionalFormatting().Add(
        Area(), dxSpreadSheetFindConditionalFormattingRuleClass(kClasses[Next(std::size(kClasses))]));
  }

  void ChangeRule() {
    TdxSpreadSheetCustomConditionalFormattingRule* rule = AnyRule();
    if (rule == nullptr) return;
    rule->BeginUpdate();
    platform::TryFinally([&] { ChangeRuleCore(rule); }, [&] { rule->EndUpdate(); });
  }

  void ChangeRuleCore(TdxSpreadSheetCustomConditionalFormattingRule* rule) {
    switch (Next(4)) {
      case 0:
        rule->SetAreas(std::vector<TRect>{Area(), Area()});
        return;
      case 1:
        rule->SetPropertyValue(u"StopIfTrue", platform::Variant(Next(2) == 0));
        return;
      default:
        break;
    }
    if (auto* styled = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleStyleBased*>(rule))
      styled->Style().Brush().SetBackgroundColor(static_cast<TColor>(Next(4) * 0x404040));
    if (auto* cellIs = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleCellIs*>(rule)) {
      static const char16_t* const kTexts[] = {u"=3", u"=A1", u"7", u"=$B$2*2"};
      cellIs->SetExpression(kTexts[Next(std::size(kTexts))]);
    } else if (auto* formula = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleExpression*>(rule)) {
      formula->SetExpression(Next(2) == 0 ? u"=A1>2" : u"=ISNUMBER(B1)");
    } else if (auto* top = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(rule)) {
      top->SetValue(1 + Next(5));
    } else if (auto* icons = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(rule)) {
      static const char16_t* const kPresets[] = {u"5Rating", u"4Arrows", u"3Flags", u"", u"NoIcons"};
      if (Next(2) == 0)
        icons->SetPresetName(kPresets[Next(std::size(kPresets))]);
      else
        icons->Stops(Next(icons->StopCount()))->SetIconIndex(Next(52));
    } else if (auto* bar = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(rule)) {
      bar->Style().SetAxisPosition(
          static_cast<TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition>(Next(3)));
      bar->MaxValue()->SetValueType(
          static_cast<TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType>(Next(3)));
    } else if (auto* scale = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleThreeColorScale*>(rule)) {
      scale->MiddleValue()->SetColor(static_cast<TColor>(Next(0x1000000)));
    }
  }

  void AddObject() {
    TdxSpreadSheetContainers& objects = FSheet->Containers();
    const int32_t row = Next(kRulesEditRows), column = Next(kRulesEditColumns);
    if (Next(3) == 0) {
      if (objects.FindCommentContainer(row, column) != nullptr) return;
      TdxSpreadSheetCommentContainer* comment = objects.AddCommentContainer(FSheet->CreateCell(row, column));
      comment->BeginChanging();
      comment->SetText(u"c" + platform::IntToStr(Next(9)));
      comment->EndChanging();
      return;
    }
    static const TdxSpreadSheetContainerClass kClasses[] = {
        &dxSpreadSheetContainerFactory<TdxSpreadSheetShapeContainer>,
        &dxSpreadSheetContainerFactory<TdxSpreadSheetPictureContainer>,
        &dxSpreadSheetContainerFactory<TdxSpreadSheetTextBoxContainer>};
    TdxSpreadSheetContainer* object = objects.Add(kClasses[Next(std::size(kClasses))]);
    object->BeginChanging();
    object->SetAnchorType(static_cast<TdxSpreadSheetContainerAnchorType>(Next(3)));
    object->Calculator().UpdateAnchors(
        TRect{column * 30, row * 12, column * 30 + 40 + Next(50), row * 12 + 30});
    object->EndChanging();
  }

  void ChangeObject() {
    TdxSpreadSheetContainer* object = AnyObject();
    if (object == nullptr) return;
    object->BeginChanging();
    platform::TryFinally(
        [&] {
          object->Calculator().ModifyBounds(Next(5), Next(5), Next(9), Next(9));
          if (auto* shape = dynamic_cast<TdxSpreadSheetShapeContainer*>(object))
            shape->Shape().Brush().SetColor(0xFF000000u | static_cast<uint32_t>(Next(0x1000000u)));
          if (auto* box = dynamic_cast<TdxSpreadSheetCustomTextBoxContainer*>(object))
            box->TextBox().SetTextAsString(u"t" + platform::IntToStr(Next(100)));
        },
        [&] { object->EndChanging(); });
  }

  TSheetEditBook& FBook;
  TdxSpreadSheetTableView* FSheet;
  std::mt19937 FRandom;
};

void RunRulesAndObjectsEdits(uint32_t ASeed) {
  TSheetEditBook book;
  for (int32_t row = 0; row < kRulesEditRows; ++row)
    for (int32_t column = 0; column < kRulesEditColumns; column += 2)
      book.Sheet->CreateCell(row, column)->SetAsFloat((row * 7 + column * 3) % 11);
  book.Book.History().Clear();
  TRulesModel model(book.Book.History());
  TRulesEditor editor(book, ASeed);
  std::vector<std::string> snapshots{RulesAndObjectsState(book.Sheet)};
  RunRandomEdits(
      model, snapshots, 150,
      [&] {
        const int32_t before = model.History()->CurrentIndex();
        editor.Edit();
        RecordUndoStepState(model, snapshots, before, RulesAndObjectsState(book.Sheet));
      },
      [&] { CheckRulesAndObjects(book.Sheet); }, [&] { return RulesAndObjectsState(book.Sheet); });
}

}  // namespace

TEST(TdxSpreadSheetConditionalFormattingRandomEdit, RulesAndObjectsComeBackThroughUndoAndRedo) {
  for (uint32_t seed : {1u, 5u, 17u, 2026u}) {
    SCOPED_TRACE(seed);
    RunRulesAndObjectsEdits(seed);
  }
}
