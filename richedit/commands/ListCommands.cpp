/*
 * Puts the selected paragraphs into numbered or bulleted lists, takes them out, changes their
 * level, and shifts a whole list sideways. The numbering commands turn the selection into sorted
 * paragraph intervals; inserting then picks or creates a list, records a level per paragraph in
 * FParagraphsLevelIndex, strips old numbering and leading blanks, and assigns the new numbering.
 * That order matters, because the levels are derived from the very blanks and numbering that are
 * stripped afterwards. The toggles borrow the insert command's state and run either the insert or
 * the delete command. The indent commands edit the levels of the abstract list itself and leave
 * the paragraphs alone.
 */
#include "richedit/commands/ListCommands.h"

#include <algorithm>
#include <climits>

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/CommandsCreationStrategy.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Gives null when the item is not a TdxListLevel, so callers test the result before using it. The
// level index is not checked here.
TdxListLevel* ListLevelOf(const TdxNumberingListBaseImpl& AList, int32_t ALevel) {
  return dynamic_cast<TdxListLevel*>(AList.Levels().GetItem(ALevel));
}

// Where a level's number stands: a hanging first line puts it left of the text.
int32_t LevelNumberPosition(TdxListLevel& ALevel) {
  // With a left indent of 720 and a hanging indent of 360 the number stands at 360. Any other
  // first-line type gives 720, even when the first line is indented.
  return ALevel.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging
             ? ALevel.LeftIndent() - ALevel.FirstLineIndent()
             : ALevel.LeftIndent();
}

// A level shows a bullet when its display format holds no number placeholder.
bool IsBulletFormat(const String& AFormat) {
  // Formatting with dummy numbers changes the text only if one of them is put in, so an unchanged
  // result means that the format is fixed text. Nine dummies match the levels 0 to 8 used below.
  const std::vector<String> dummies(9, String(u"0"));
  return FormatDisplayFormatString(AFormat, dummies) == AFormat;
}

// The own indents give way to the list level's.
void ResetParagraphIndentUse(TdxParagraph& AParagraph) {
  // The enum values are bit numbers, so each is shifted into a mask before the two are joined.
  AParagraph.ParagraphProperties()->ResetUse(
      (1u << static_cast<uint32_t>(TdxRichEditUsedParagraphFormattingOption::UseLeftIndent)) |
      (1u << static_cast<uint32_t>(TdxRichEditUsedParagraphFormattingOption::UseFirstLineIndent)));
}

}  // namespace

// TdxNumberingListCommandBase

void TdxNumberingListCommandBase::UpdateUIStateCore(IdxCommandUIState& AState) {
  // The derived commands call this first, then apply their own capability and finally the document
  // protection once more, so protection has the last word on the state.
  AState.SetEnabled(IsEditable());
  AState.SetVisible(true);
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

TdxParagraph* TdxNumberingListCommandBase::Paragraph(int32_t AIndex) const {
  return PieceTable()->Paragraphs()->GetItem(AIndex);
}

// Builds one interval of paragraph indexes per selection item and hands the whole set to
// ModifyParagraphIntervals, which the insert commands override. Intervals are not merged, so two
// items in one paragraph give that paragraph twice.
void TdxNumberingListCommandBase::ModifyModel() {
  TdxSelection* selection = DocumentSelection();
  if (selection == nullptr || PieceTable() == nullptr) return;
  TdxParagraphIntervalList intervals;
  for (int32_t i = 0; i < selection->ItemCount(); ++i) {
    TdxSelectionItem* item = selection->Items(i);
    intervals.push_back({item->GetStartParagraphIndex(), item->GetEndParagraphIndex()});
  }
  // Later code takes front().FStart and back().FEnd as the ends of the whole range, which needs
  // the intervals in ascending order.
  std::stable_sort(intervals.begin(), intervals.end());
  // The level map is a member and the toggles run the same command object again. Entries left over
  // from one run would number paragraphs of the previous selection in the next, so the map is
  // emptied even when the change fails.
  platform::TryFinally([&] { ModifyParagraphIntervals(intervals); },
                       [this] { FParagraphsLevelIndex.clear(); });
}

// The default treats each interval on its own. Inserting a list cannot, since one list index has
// to serve all intervals.
void TdxNumberingListCommandBase::ModifyParagraphIntervals(const TdxParagraphIntervalList& AIntervals) {
  for (const TdxParagraphInterval& interval : AIntervals) ModifyParagraphs(interval.FStart, interval.FEnd);
}

// Counts the spaces and tabs at the start of the paragraph. The last character, the paragraph
// mark, is not read: a space, a tab, two letters and the mark have length 5, so 4 characters are
// read and the result is 2. An empty paragraph gives 0.
int32_t TdxNumberingListCommandBase::GetLeadingWhiteSpaceLength(TdxParagraph& AParagraph) const {
  const String text =
      PieceTable()->GetPlainText(AParagraph.LogPosition(), std::max(AParagraph.Length() - 1, 0));
  int32_t count = 0;
  while (count < static_cast<int32_t>(text.size()) && (text[count] == u' ' || text[count] == u'\t')) ++count;
  return count;
}

// Works out, in twips, where the paragraph's text visibly begins: the first-line position from the
// merged indents, then moved on by each leading space and tab. This lets a paragraph indented by
// typed blanks get the same list level as one indented by formatting.
int32_t TdxNumberingListCommandBase::GetTextStartOffset(TdxParagraph& AParagraph) const {
  const TdxParagraphFormattingInfo& merged = AParagraph.MergedParagraphFormatting();
  int64_t offset = merged.LeftIndent();
  if (merged.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging)
    offset -= merged.FirstLineIndent();
  else if (merged.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Indented)
    offset += merged.FirstLineIndent();
  const int32_t length = GetLeadingWhiteSpaceLength(AParagraph);
  // Without leading blanks the indents alone decide; a hanging indent larger than the left indent
  // would give a negative offset, which is raised to 0.
  if (length == 0) return static_cast<int32_t>(std::max<int64_t>(offset, 0));
  const String text = PieceTable()->GetPlainText(AParagraph.LogPosition(), length);
  const std::unique_ptr<TdxTabFormattingInfo> tabs = AParagraph.GetTabs();
  // At least 1, because the default tab step below divides by it.
  const int32_t tabWidth = std::max(GetDocumentModel()->DocumentProperties()->DefaultTabWidth(), 1);
  // The run at the paragraph's start sets the width of all its leading spaces. A doubled font size
  // of 24 gives 24 * 10 / 4 = 60 twips for each space.
  const std::unique_ptr<TdxRunInfo> run = PieceTable()->FindRunInfo(AParagraph.LogPosition(), 1);
  // A space is about a quarter of the font's size wide (half points to twips: times ten).
  const int32_t spaceWidth = std::max(
      PieceTable()->Runs()->GetItem(run->Start().RunIndex())->MergedCharacterFormatting().DoubleFontSize() *
          10 / 4,
      1);
  for (const Char character : text) {
    if (character == u' ') {
      offset += spaceWidth;
      continue;
    }
    // Takes the first undeleted stop strictly right of the offset, so the stops must come in
    // ascending order for it to be the nearest one. A stop exactly at the offset is passed over;
    // otherwise the tab would not advance.
    int64_t next = -1;
    for (int32_t i = 0; i < tabs->Count(); ++i)
      if (!tabs->GetItem(i).Deleted() && tabs->GetItem(i).Position() > offset) {
        next = tabs->GetItem(i).Position();
        break;
      }
    // Past the last stop the default grid applies: with a width of 720, an offset of 800 goes to
    // 1440, and one of exactly 720 also goes to 1440.
    offset = next >= 0 ? next : (offset / tabWidth + 1) * tabWidth;
  }
  return static_cast<int32_t>(std::clamp<int64_t>(offset, 0, INT32_MAX));
}

// TdxInsertMultiLevelListCommand

void TdxInsertMultiLevelListCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  // The checked state set at the end is more than display: the toggle's ForceExecute reads it to
  // choose between deleting and inserting.
  TdxNumberingListCommandBase::UpdateUIStateCore(AState);
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->Numbering()->MultiLevel(), AState.Enabled());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
  AState.SetChecked(IsListApplied());
}

// Builds on the multilevel state, so the multilevel capability is applied first and the simple one
// after it. The bullet command adds its own on top in the same way.
void TdxInsertSimpleListCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertMultiLevelListCommand::UpdateUIStateCore(AState);
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->Numbering()->Simple());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

void TdxInsertBulletListCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  TdxInsertSimpleListCommand::UpdateUIStateCore(AState);
  if (TdxDocumentCapabilitiesOptions* capabilities = DocumentCapabilities())
    ApplyEditableCapabilityToUIState(AState, capabilities->Numbering()->Bulleted());
  ApplyDocumentProtectionToSelectedParagraphs(AState);
}

// True only if each paragraph from the first selected to the last is in a valid list and shows the
// wanted kind of number; the first one that differs ends the search. The kind is read from the
// display format of the paragraph's own level, not from the list, so a bullet level inside a
// numbered list counts as a bullet.
bool TdxInsertMultiLevelListCommand::IsListApplied() const {
  TdxSelection* selection = DocumentSelection();
  TdxDocumentModel* model = GetDocumentModel();
  if (selection == nullptr || model == nullptr || PieceTable() == nullptr) return false;
  const int32_t first = PieceTable()->FindParagraphIndex(selection->NormalizedStart());
  const int32_t last = GetLastSelectedParagraphIndex();
  for (int32_t i = first; i <= last; ++i) {
    TdxParagraph* paragraph = Paragraph(i);
    if (!paragraph->IsInList()) return false;
    const int32_t listIndex = paragraph->GetNumberingListIndex();
    if (!model->NumberingLists()->IsIndexValid(listIndex)) return false;
    TdxAbstractListLevel* level =
        model->NumberingLists()->GetItem(listIndex)->Levels().GetItem(paragraph->GetListLevelIndex());
    const TdxRichEditNumberingType type = IsBulletFormat(level->ListLevelProperties()->DisplayFormatString())
                                              ? TdxRichEditNumberingType::Bullet
                                              : TdxRichEditNumberingType::Simple;
    if (type != GetNumberingType()) return false;
  }
  return true;
}

const TdxAbstractNumberingListCollection& TdxInsertMultiLevelListCommand::Templates() const {
  IdxInnerControl* inner = GetInnerControl();
  TdxDocumentModel* templates = inner ? inner->DocumentModelTemplate() : nullptr;
  // Without a template document there is nothing to build a list from: the type is refused.
  if (templates == nullptr) TdxRichEditExceptions::RaiseInvalidValue(u"type", u"nil");
  return *templates->AbstractNumberingLists();
}

// The lookup result is not checked here; TemplateList refuses an index that is not valid before it
// is used.
int32_t TdxInsertMultiLevelListCommand::GetDefaultTemplateIndex() const {
  return TdxNumberingListHelper::GetAbstractListIndexByType(Templates(), GetNumberingType());
}

// The list that new lists are built from, and the one CanApplyList compares against.
// FTemplateListIndex must have been resolved from -1 before this is called.
TdxAbstractNumberingList& TdxInsertMultiLevelListCommand::TemplateList() const {
  const TdxAbstractNumberingListCollection& templates = Templates();
  if (!templates.IsIndexValid(FTemplateListIndex))
    TdxRichEditExceptions::RaiseInvalidValue(u"templateListIndex", platform::IntToStr(FTemplateListIndex));
  return *templates.GetItem(FTemplateListIndex);
}

// Looks only at the first paragraph of the first interval, so AIntervals must not be empty. If
// that paragraph's abstract list already equals the template, the whole command does nothing. A
// paragraph outside any list, or with an invalid abstract index, does not stand in the way.
bool TdxInsertMultiLevelListCommand::CanApplyList(const TdxParagraphIntervalList& AIntervals) {
  TdxParagraph* paragraph = Paragraph(AIntervals.front().FStart);
  if (!paragraph->IsInList()) return true;
  TdxDocumentModel* model = GetDocumentModel();
  const int32_t abstractIndex = paragraph->GetAbstractNumberingListIndex();
  if (!model->AbstractNumberingLists()->IsIndexValid(abstractIndex)) return true;
  return !model->AbstractNumberingLists()->GetItem(abstractIndex)->IsEqual(TemplateList());
}

// Asks the calculator for an existing list to continue across the whole range, and creates one
// from the template only if it has none to offer. FContinueList records the first case so that the
// simple list command leaves the indents of a continued list alone.
int32_t TdxInsertMultiLevelListCommand::CalculateNumberingListIndex(
    const TdxParagraphIntervalList& AIntervals) {
  TdxDocumentModel* model = GetDocumentModel();
  std::unique_ptr<TdxNumberingListIndexCalculator> calculator =
      model->CommandsCreationStrategy()
          ? model->CommandsCreationStrategy()->CreateNumberingListIndexCalculator(model, GetNumberingType())
          : std::make_unique<TdxNumberingListIndexCalculator>(model, GetNumberingType());
  const int32_t index = calculator->GetListIndex(AIntervals.front().FStart, AIntervals.back().FEnd);
  if (index >= 0) {
    FContinueList = true;
    return index;
  }
  return calculator->CreateNewList(TemplateList());
}

// Returns the first level whose number stands at or right of the offset. With number positions
// 360, 1080 and 1800, an offset of 0 gives level 0, 700 gives level 1, and 2500 lies past them all
// and gives the last level, 2.
int32_t TdxInsertMultiLevelListCommand::FindLevelByIndent(int32_t AOffset, int32_t AListIndex) const {
  const TdxNumberingList* list = GetDocumentModel()->NumberingLists()->GetItem(AListIndex);
  const int32_t count = list->Levels().Count();
  for (int32_t i = 0; i < count; ++i)
    if (TdxListLevel* level = ListLevelOf(*list->AbstractNumberingList(), i))
      if (LevelNumberPosition(*level) >= AOffset) return i;
  return count - 1;
}

// Here the offset alone decides. The paragraph is passed for the list dialog's command, which may
// keep the level the paragraph already has.
int32_t TdxInsertMultiLevelListCommand::CalculateParagraphLevel(TdxParagraph& AParagraph, int32_t AOffset) {
  (void)AParagraph;
  return FindLevelByIndent(AOffset, FListIndex);
}

// Fills the level map without touching the document. FListIndex must be set, because the levels
// are looked up in that list.
void TdxInsertMultiLevelListCommand::CalculateParagraphsLevels(const TdxParagraphIntervalList& AIntervals) {
  for (const TdxParagraphInterval& interval : AIntervals)
    for (int32_t i = interval.FStart; i <= interval.FEnd; ++i) {
      TdxParagraph* paragraph = Paragraph(i);
      // A whitespace-only paragraph in the middle of several is left out of the list.
      const bool blank = GetLeadingWhiteSpaceLength(*paragraph) >= paragraph->Length() - 1;
      // Two cases are exempt from the skipping: an interval of one paragraph, so that a list can
      // be started on an empty line, and a first paragraph holding at least one space or tab. An
      // empty first paragraph and a blank last one are skipped. For paragraphs 4 to 6 with 5
      // empty, only 4 and 6 get a level.
      const bool single = interval.FStart == interval.FEnd;
      if (blank && !single && !(i == interval.FStart && paragraph->Length() > 1)) continue;
      // Keyed by paragraph index, so a paragraph that occurs in two intervals is still assigned
      // once.
      FParagraphsLevelIndex[i] = CalculateParagraphLevel(*paragraph, GetTextStartOffset(*paragraph));
    }
}

// Tells whether the text starts lie closer together than the indent step from level 0 to level 1.
// With left indents of 720 and 1440 the step is 720: starts at 0 and 700 count as one level,
// starts at 0 and 720 do not. A single paragraph is on one level by definition.
bool TdxInsertMultiLevelListCommand::AreParagraphsOnOneLevel(
    const TdxParagraphIntervalList& AIntervals) const {
  int32_t count = 0;
  int32_t minimum = INT32_MAX;
  int32_t maximum = INT32_MIN;
  for (const TdxParagraphInterval& interval : AIntervals)
    for (int32_t i = interval.FStart; i <= interval.FEnd; ++i) {
      const int32_t offset = GetTextStartOffset(*Paragraph(i));
      minimum = std::min(minimum, offset);
      maximum = std::max(maximum, offset);
      ++count;
    }
  if (count <= 1) return true;
  TdxAbstractNumberingList* list =
      GetDocumentModel()->NumberingLists()->GetItem(FListIndex)->AbstractNumberingList();
  TdxListLevel* level0 = ListLevelOf(*list, 0);
  TdxListLevel* level1 = ListLevelOf(*list, 1);
  // Without two usable levels there is no step to compare with, so everything goes to one level.
  if (level0 == nullptr || level1 == nullptr) return true;
  return static_cast<int64_t>(maximum) - minimum <
         static_cast<int64_t>(level1->LeftIndent()) - level0->LeftIndent();
}

// When the paragraphs start at about the same place they all go to level 0, blank ones included;
// the skipping of blank paragraphs applies only on the multilevel path.
void TdxInsertSimpleListCommand::CalculateParagraphsLevels(const TdxParagraphIntervalList& AIntervals) {
  if (!AreParagraphsOnOneLevel(AIntervals)) {
    TdxInsertMultiLevelListCommand::CalculateParagraphsLevels(AIntervals);
    return;
  }
  for (const TdxParagraphInterval& interval : AIntervals) {
    for (int32_t i = interval.FStart; i <= interval.FEnd; ++i) FParagraphsLevelIndex[i] = 0;
    // A continued list already has its place, and moving its levels would shift paragraphs outside
    // the selection too.
    if (FContinueList) continue;
    // A new list starts where the first paragraph's text stood.
    const int32_t paragraphLeft = Paragraph(interval.FStart)->MergedParagraphFormatting().LeftIndent();
    TdxAbstractNumberingList* list =
        GetDocumentModel()->NumberingLists()->GetItem(FListIndex)->AbstractNumberingList();
    TdxListLevel* level0 = ListLevelOf(*list, 0);
    // A paragraph at the margin leaves the list where the template put it.
    if (level0 == nullptr || paragraphLeft == 0 || paragraphLeft == level0->LeftIndent()) continue;
    // All levels move by the same amount, which keeps the steps between them: levels at 720 and
    // 1440 with a paragraph at 1080 become 1800 and 2520.
    for (int32_t level = 0; level < list->Levels().Count(); ++level)
      if (TdxListLevel* listLevel = ListLevelOf(*list, level)) {
        // Must come before SetLeftIndent, so that the indent from before the shift is the one
        // recorded.
        listLevel->ListLevelProperties()->SetOriginalLeftIndent(listLevel->LeftIndent());
        listLevel->SetLeftIndent(listLevel->LeftIndent() + paragraphLeft);
      }
  }
}

void TdxInsertMultiLevelListCommand::RemoveParagraphNumbering(int32_t AParagraphIndex) {
  TdxParagraph* paragraph = Paragraph(AParagraphIndex);
  if (paragraph->IsInList()) PieceTable()->RemoveNumberingFromParagraph(*paragraph);
}

// A cell that continues a vertical merge is the covered part of the merged cell, so its paragraph
// gets no number. ApplyListToParagraphs has already removed its old numbering by then, so it ends
// up outside any list.
void TdxInsertMultiLevelListCommand::AssignParagraphToList(TdxParagraph& AParagraph, int32_t AListIndex,
                                                           int32_t ALevel) {
  if (const TdxTableCell* cell = AParagraph.GetCell())
    if (cell->IsContinueVerticalMerging()) return;
  PieceTable()->AddNumberingListToParagraph(AParagraph, AListIndex, ALevel);
  ResetParagraphIndentUse(AParagraph);
}

// First strips numbering and leading blanks from every paragraph of the intervals, then numbers
// those in the level map. Paragraphs that CalculateParagraphsLevels skipped therefore lose an old
// number and gain none. Deleting the blanks never reaches a paragraph mark, so the paragraph
// indexes in the map stay valid for the second step.
void TdxInsertMultiLevelListCommand::ApplyListToParagraphs(const TdxParagraphIntervalList& AIntervals) {
  for (auto interval = AIntervals.rbegin(); interval != AIntervals.rend(); ++interval)
    for (int32_t i = interval->FEnd; i >= interval->FStart; --i) {
      RemoveParagraphNumbering(i);
      TdxParagraph* paragraph = Paragraph(i);
      const int32_t whiteSpace = GetLeadingWhiteSpaceLength(*paragraph);
      if (whiteSpace > 0) PieceTable()->DeleteContent(paragraph->LogPosition(), whiteSpace, false);
    }
  for (const auto& [index, level] : FParagraphsLevelIndex)
    AssignParagraphToList(*Paragraph(index), FListIndex, level);
}

// The steps depend on each other: the template index is needed by CanApplyList, the list index by
// the level calculation, and the finished level map by the step that strips the text.
void TdxInsertMultiLevelListCommand::ModifyParagraphIntervals(const TdxParagraphIntervalList& AIntervals) {
  if (AIntervals.empty()) return;
  // -1 stands for no choice made; the resolved default is kept in the member for later runs.
  if (FTemplateListIndex == -1) FTemplateListIndex = GetDefaultTemplateIndex();
  if (!CanApplyList(AIntervals)) return;
  // CalculateNumberingListIndex only ever sets this flag, so it has to be cleared before each run.
  FContinueList = false;
  FListIndex = CalculateNumberingListIndex(AIntervals);
  CalculateParagraphsLevels(AIntervals);
  ApplyListToParagraphs(AIntervals);
}

// The list dialog's command

int32_t TdxInsertListFormCommand::CalculateNumberingListIndex(const TdxParagraphIntervalList& AIntervals) {
  // With a list chosen in the dialog a new list is created from it each time and no neighbouring
  // list is continued, so FContinueList stays false. Without one the template rules apply.
  if (FList == nullptr) return TdxInsertMultiLevelListCommand::CalculateNumberingListIndex(AIntervals);
  TdxDocumentModel* model = GetDocumentModel();
  std::unique_ptr<TdxNumberingListIndexCalculator> calculator =
      model->CommandsCreationStrategy()
          ? model->CommandsCreationStrategy()->CreateNumberingListIndexCalculator(model, GetNumberingType())
          : std::make_unique<TdxNumberingListIndexCalculator>(model, GetNumberingType());
  return calculator->CreateNewList(*FList);
}

// Keeping the level works only for a paragraph already in a list; others fall through to the
// indent rule. A requested level is held within 0 to 8, so 12 becomes 8. The old level can still
// be read because levels are calculated before the numbering is removed.
int32_t TdxInsertListFormCommand::CalculateParagraphLevel(TdxParagraph& AParagraph, int32_t AOffset) {
  if (FMode == TdxInsertListMode::KeepLevelIndex && AParagraph.IsInList())
    return AParagraph.GetListLevelIndex();
  if (FMode == TdxInsertListMode::ChangeLevelIndex) return std::clamp(FLevelIndex, 0, 8);
  return TdxInsertMultiLevelListCommand::CalculateParagraphLevel(AParagraph, AOffset);
}

// The base returns early for a cell that continues a vertical merge and then leaves the indents
// alone; the reset here applies to those paragraphs as well.
void TdxInsertListFormCommand::AssignParagraphToList(TdxParagraph& AParagraph, int32_t AListIndex,
                                                     int32_t ALevel) {
  TdxInsertMultiLevelListCommand::AssignParagraphToList(AParagraph, AListIndex, ALevel);
  ResetParagraphIndentUse(AParagraph);
}

// Deleting and re-levelling

void TdxDeleteNumerationFromParagraphCommand::ModifyParagraphs(int32_t AFirstParagraphIndex,
                                                               int32_t ALastParagraphIndex) {
  // Paragraphs outside a list are passed over, so a mixed selection is fine.
  for (int32_t i = AFirstParagraphIndex; i <= ALastParagraphIndex; ++i)
    if (Paragraph(i)->IsInList()) PieceTable()->DeleteNumerationFromParagraph(*Paragraph(i));
}

namespace {

// Puts the paragraph back into the same list one level deeper or higher. The range is not checked
// here; callers make sure that the new level stays within 0 to 8.
void MoveParagraphListLevel(TdxPieceTable& APieceTable, TdxParagraph& AParagraph, int32_t ADelta) {
  // List index and level are read before the numbering is removed, since they describe the
  // membership that the removal ends.
  const int32_t listIndex = AParagraph.GetNumberingListIndex();
  const int32_t level = AParagraph.GetListLevelIndex();
  APieceTable.RemoveNumberingFromParagraph(AParagraph);
  ResetParagraphIndentUse(AParagraph);
  APieceTable.AddNumberingListToParagraph(AParagraph, listIndex, level + ADelta);
}

}  // namespace

void TdxIncrementNumerationFromParagraphCommand::ModifyParagraphs(int32_t AFirstParagraphIndex,
                                                                  int32_t ALastParagraphIndex) {
  // Level 8 is the deepest, so a paragraph there stays as it is while the others in the selection
  // still move.
  for (int32_t i = AFirstParagraphIndex; i <= ALastParagraphIndex; ++i) {
    TdxParagraph* paragraph = Paragraph(i);
    if (paragraph->IsInList() && paragraph->GetListLevelIndex() < 8)
      MoveParagraphListLevel(*PieceTable(), *paragraph, 1);
  }
}

void TdxDecrementNumerationFromParagraphCommand::ModifyParagraphs(int32_t AFirstParagraphIndex,
                                                                  int32_t ALastParagraphIndex) {
  // A paragraph at level 0 keeps its number; decreasing the level never takes it out of the list.
  for (int32_t i = AFirstParagraphIndex; i <= ALastParagraphIndex; ++i) {
    TdxParagraph* paragraph = Paragraph(i);
    if (paragraph->IsInList() && paragraph->GetListLevelIndex() > 0)
      MoveParagraphListLevel(*PieceTable(), *paragraph, -1);
  }
}

// The toggles

TdxToggleListCommandBase::TdxToggleListCommandBase(IdxRichEditControl* AControl)
    : TdxRichEditMenuItemSimpleCommand(AControl),
      FDeleteNumerationCommand(std::make_unique<TdxDeleteNumerationFromParagraphCommand>(AControl)) {}

// The toggle has no state of its own: enabled and checked come from the insert command, where
// checked means that the selection already has this kind of list.
void TdxToggleListCommandBase::UpdateUIState(IdxCommandUIState& AState) {
  GetInsertNumerationCommand().UpdateUIState(AState);
}

// Decides by the checked flag of the state passed in and does not recompute it, so the state must
// have been updated for the current selection. The end notification is sent even if the inner
// command fails, which keeps it paired with the begin.
void TdxToggleListCommandBase::ForceExecute(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  NotifyBeginCommandExecution(AState);
  platform::TryFinally(
      [this, &AState] {
        // Both inner commands take over the source of this call, whichever of them runs.
        FDeleteNumerationCommand->SetCommandSourceType(CommandSourceType());
        GetInsertNumerationCommand().SetCommandSourceType(CommandSourceType());
        if (AState.Checked())
          FDeleteNumerationCommand->ForceExecute(AState);
        else
          GetInsertNumerationCommand().ForceExecute(AState);
      },
      [this, &AState] { NotifyEndCommandExecution(AState); });
}

// Moving a whole list

std::unique_ptr<TdxParagraphPropertyModifier<int32_t>>
TdxNumerationParagraphIndentCommandBase::CreateModifier(IdxCommandUIState&) {
  // ModifyDocumentModel is overridden below to work on list levels, so these commands need no
  // paragraph modifier, and asking for one is an error.
  TdxRichEditExceptions::RaiseInternalError();
}

int32_t TdxNumerationParagraphIndentCommandBase::GetNumberPosition(
    int32_t ALeftIndent, int32_t AFirstLineIndent, TdxRichEditParagraphFirstLineIndent AType) {
  return AType == TdxRichEditParagraphFirstLineIndent::Hanging ? ALeftIndent - AFirstLineIndent : ALeftIndent;
}

// How far the left indent must move to bring the number to the target. For a left indent of 720
// with 360 hanging the number stands at 360, so a target of 720 gives 360.
int32_t TdxNumerationParagraphIndentCommandBase::GetIndentDelta(int32_t ATarget, int32_t ALeftIndent,
                                                                TdxRichEditParagraphFirstLineIndent AType,
                                                                int32_t AFirstLineIndent) const {
  return ATarget - GetNumberPosition(ALeftIndent, AFirstLineIndent, AType);
}

// Shifts all levels by the distance that brings level 0's number to the target, so the list moves
// as one block. It changes the abstract list, so paragraphs outside the selection that use it move
// too.
void TdxNumerationParagraphIndentCommandBase::MoveListLevels(TdxAbstractNumberingList& AList,
                                                             int32_t ATarget) {
  TdxListLevel* first = ListLevelOf(AList, 0);
  if (first == nullptr) return;
  const int32_t delta =
      GetIndentDelta(ATarget, first->LeftIndent(), first->FirstLineIndentType(), first->FirstLineIndent());
  for (int32_t i = 0; i < AList.Levels().Count(); ++i) {
    TdxListLevel* level = ListLevelOf(AList, i);
    if (level == nullptr) continue;
    int64_t value = static_cast<int64_t>(level->LeftIndent()) + delta;
    // If level 0 would get a negative indent, nothing is moved, as it is handled before any other
    // level. A deeper level in that case is only left where it is.
    if (value < 0) {
      if (i == 0) return;
      continue;
    }
    // Keeps a hanging number from going left of 0: a level at 600 with 500 hanging, moved by -360,
    // would come to 240 and is set to 500, which puts its number at 0.
    if (level->FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging &&
        value - level->FirstLineIndent() < 0)
      value = level->FirstLineIndent();
    // Level 0 cannot move any further, so the deeper ones stay too; otherwise repeated calls would
    // push them together against the margin.
    if (i == 0 && value == level->LeftIndent()) return;
    level->SetLeftIndent(platform::SaturateToInt32(value));
  }
}

// One paragraph decides which list is moved; if it is in no list, nothing happens. The tab stops
// must be collected first, because ChangeNumberPosition chooses the new position from them.
void TdxNumerationParagraphIndentCommandBase::ModifyDocumentModel(IdxCommandUIState&) {
  TdxParagraph* paragraph = StartParagraph();
  TdxDocumentModel* model = GetDocumentModel();
  if (paragraph == nullptr || model == nullptr || !paragraph->IsInList()) return;
  FillTabsList();
  const int32_t listIndex = paragraph->GetNumberingListIndex();
  if (!model->NumberingLists()->IsIndexValid(listIndex)) return;
  TdxAbstractNumberingList* list = model->NumberingLists()->GetItem(listIndex)->AbstractNumberingList();
  TdxListLevel* first = list ? ListLevelOf(*list, 0) : nullptr;
  if (first == nullptr) return;
  const int32_t position =
      GetNumberPosition(first->LeftIndent(), first->FirstLineIndent(), first->FirstLineIndentType());
  MoveListLevels(*list, ChangeNumberPosition(*list, position));
}

void TdxIncrementNumerationParagraphIndentCommand::FillTabsList() {
  TdxNumerationParagraphIndentCommandBase::FillTabsList();
  if (TdxParagraph* paragraph = StartParagraph()) {
    const TdxParagraphFormattingInfo& merged = paragraph->MergedParagraphFormatting();
    if (merged.FirstLineIndentType() == TdxRichEditParagraphFirstLineIndent::Hanging) {
      // Adds a stop one hanging indent right of the text: a left indent of 720 with 360 hanging
      // gives 1080. It is appended at the end, hence the sort.
      FTabsList.push_back(merged.LeftIndent() + merged.FirstLineIndent());
      std::sort(FTabsList.begin(), FTabsList.end());
    }
  }
}

int32_t TdxIncrementNumerationParagraphIndentCommand::ChangeNumberPosition(TdxAbstractNumberingList&,
                                                                           int32_t ANumberPosition) {
  // The number goes to the nearer of the next default tab and the next stop. From 360 with a
  // default at 720, a stop at 500 wins, while one at 1000 loses to 720. A stop result that is not
  // right of the number is ignored.
  const int32_t byDefault = GetNextDefaultTabPosition(ANumberPosition);
  const int32_t byStop = GetNextTabPosition(ANumberPosition);
  return byStop > ANumberPosition && byStop < byDefault ? byStop : byDefault;
}

int32_t TdxDecrementNumerationParagraphIndentCommand::ChangeNumberPosition(TdxAbstractNumberingList&,
                                                                           int32_t ANumberPosition) {
  // The mirror case takes the larger of the two positions to the left: from 1000 with a default at
  // 720, a stop at 900 wins.
  const int32_t byDefault = GetPreviousDefaultTabPosition(ANumberPosition);
  const int32_t byStop = GetPreviousTabPosition(ANumberPosition);
  return byStop < ANumberPosition && byStop > byDefault ? byStop : byDefault;
}

// The class values

#define OFFICE_LIST_CLASS(AClass, AId, AStem, AImage)                                                \
  const TdxCommandClass& AClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AStem##MenuCaption, \
                                 &sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                                     \
  }

// Classes with the id None are left out of the command table below. Each class value is a local
// static, built on the first ClassInfo call, so registration does not depend on the order in which
// files are initialized.
OFFICE_LIST_CLASS(TdxToggleBulletedListCommand, ToggleBulletedListItem, InsertBulletList,
                  u"Format\\ListBullets.png")
OFFICE_LIST_CLASS(TdxToggleSimpleNumberingListCommand, ToggleNumberingListItem, InsertSimpleList,
                  u"Format\\ListNumbers.png")
OFFICE_LIST_CLASS(TdxToggleMultiLevelListCommand, ToggleMultilevelListItem, InsertMultilevelList,
                  u"Format\\ListMultilevel.png")
OFFICE_LIST_CLASS(TdxToggleListCommandBase, None, InsertSimpleList, String())
OFFICE_LIST_CLASS(TdxInsertBulletListCommand, None, InsertBulletList, String())
OFFICE_LIST_CLASS(TdxInsertSimpleListCommand, None, InsertSimpleList, String())
OFFICE_LIST_CLASS(TdxInsertMultiLevelListCommand, None, InsertMultilevelList, String())
OFFICE_LIST_CLASS(TdxInsertListFormCommand, None, InsertMultilevelList, String())
OFFICE_LIST_CLASS(TdxDeleteNumerationFromParagraphCommand, None, DeleteNumerationFromParagraph, String())
OFFICE_LIST_CLASS(TdxIncrementNumerationFromParagraphCommand, IncrementNumerationFromParagraph,
                  IncrementNumerationFromParagraph, String())
OFFICE_LIST_CLASS(TdxDecrementNumerationFromParagraphCommand, DecrementNumerationFromParagraph,
                  DecrementNumerationFromParagraph, String())
OFFICE_LIST_CLASS(TdxIncrementNumerationParagraphIndentCommand, None, IncrementParagraphLeftIndent, String())
OFFICE_LIST_CLASS(TdxDecrementNumerationParagraphIndentCommand, None, DecrementParagraphLeftIndent, String())
#undef OFFICE_LIST_CLASS

// Registration

void RegisterListCommands() {
  for (const TdxCommandClass* commandClass : {
           &TdxToggleBulletedListCommand::ClassInfo(),
           &TdxToggleSimpleNumberingListCommand::ClassInfo(),
           &TdxToggleMultiLevelListCommand::ClassInfo(),
           &TdxIncrementNumerationFromParagraphCommand::ClassInfo(),
           &TdxDecrementNumerationFromParagraphCommand::ClassInfo(),
       })
    TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, *commandClass);

  TShiftState alt;
  alt.Include(TShiftStateItem::ssAlt);
  TShiftState ctrlAlt = alt;
  ctrlAlt.Include(TShiftStateItem::ssCtrl);
  TdxControlCommandRegistry::RegisterKeyCharCommand(TdxKeyboardTableKind::Main, u'I', alt,
                                                    TdxIncrementNumerationFromParagraphCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterKeyCharCommand(TdxKeyboardTableKind::Main, u'I', ctrlAlt,
                                                    TdxDecrementNumerationFromParagraphCommand::ClassInfo());
}
