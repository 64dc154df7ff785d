#include "richedit/dialogs/NumberingListFormController.h"

#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "richedit/commands/ListCommands.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/CommandsCreationStrategy.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

TdxPieceTable* PieceTableOf(const TdxParagraph& AParagraph) {
  return static_cast<TdxPieceTable*>(AParagraph.PieceTable());
}

}  // namespace

TdxNumberingListFormController::TdxNumberingListFormController(
    const TdxNumberingListFormControllerParameters& AParameters)
    : FControl(AParameters.Control), FParagraphs(AParameters.Paragraphs) {
  if (AreThereParagraphsInList() && !DoSelectedParagraphsHaveDifferentNumberingLists()) {
    FSelectedParagraphsListIndex = GetFirstParagraphInList()->GetNumberingListIndex();
    FLevelIndex = std::max(0, FParagraphs.front()->GetListLevelIndex());
  }
}

TdxNumberingListFormController::~TdxNumberingListFormController() = default;

TdxDocumentModel* TdxNumberingListFormController::DocumentModel() const {
  return FControl ? FControl->DocumentModel() : nullptr;
}

TdxAbstractNumberingList* TdxNumberingListFormController::NoneList() {
  if (FNoneList == nullptr) {
    FNoneListDocument = std::make_unique<TdxDocumentModel>();
    auto list = std::make_unique<TdxAbstractNumberingList>(FNoneListDocument.get());
    FNoneList = list.get();
    FNoneListDocument->AbstractNumberingLists()->Add(std::move(list));
  }
  return FNoneList;
}

bool TdxNumberingListFormController::AreThereParagraphsInList() const {
  return GetFirstParagraphInList() != nullptr;
}

TdxParagraph* TdxNumberingListFormController::GetFirstParagraphInList() const {
  for (TdxParagraph* paragraph : FParagraphs)
    if (paragraph->IsInList()) return paragraph;
  return nullptr;
}

bool TdxNumberingListFormController::DoSelectedParagraphsHaveDifferentNumberingLists() const {
  const TdxParagraph* first = GetFirstParagraphInList();
  if (first == nullptr) return false;
  for (TdxParagraph* paragraph : FParagraphs)
    if (paragraph->IsInList() && paragraph->GetNumberingListIndex() != first->GetNumberingListIndex())
      return true;
  return false;
}

int32_t TdxNumberingListFormController::GetIndexOfParagraphInListBeforeCurrent() const {
  if (!AreThereParagraphsInList() || FParagraphs.empty()) return -1;
  TdxPieceTable* pieceTable = PieceTableOf(*FParagraphs.front());
  for (int32_t i = FParagraphs.front()->Index() - 1; i >= 0; --i)
    if (pieceTable->Paragraphs()->GetItem(i)->IsInList()) return i;
  return -1;
}

int32_t TdxNumberingListFormController::NumberingListIndexOfParagraph(int32_t AIndex) const {
  if (AIndex < 0 || FParagraphs.empty()) return -1;
  TdxPieceTable* pieceTable = PieceTableOf(*FParagraphs.front());
  if (AIndex >= pieceTable->Paragraphs()->Count()) return -1;
  return pieceTable->Paragraphs()->GetItem(AIndex)->GetNumberingListIndex();
}

bool TdxNumberingListFormController::IsParagraphInDifferentListFromCurrent(int32_t AParagraphIndex) const {
  const TdxParagraph* first = GetFirstParagraphInList();
  if (AParagraphIndex < 0 || first == nullptr) return false;
  return NumberingListIndexOfParagraph(AParagraphIndex) != first->GetNumberingListIndex();
}

TdxAbstractNumberingList* TdxNumberingListFormController::GetSelectedAbstractNumberingList() {
  if (DoSelectedParagraphsHaveDifferentNumberingLists()) return nullptr;
  if (const TdxParagraph* first = GetFirstParagraphInList()) {
    TdxDocumentModel* model = DocumentModel();
    const int32_t index = first->GetNumberingListIndex();
    if (model == nullptr || !model->NumberingLists()->IsIndexValid(index)) return nullptr;
    return model->NumberingLists()->GetItem(index)->AbstractNumberingList();
  }
  return NoneList();
}

bool TdxNumberingListFormController::IsSelectedParagraphsBulletedLists() {
  TdxAbstractNumberingList* list = GetSelectedAbstractNumberingList();
  return list != nullptr && list != NoneList() &&
         TdxNumberingListHelper::GetListType(*list) == TdxRichEditNumberingType::Bullet;
}

TdxAbstractNumberingList* TdxNumberingListFormController::CreateAbstractNumberingListCopy(
    TdxDocumentModel* ATarget, TdxAbstractNumberingList& ASource) {
  auto list = std::make_unique<TdxAbstractNumberingList>(ATarget);
  list->CopyFrom(ASource);
  TdxAbstractNumberingList* result = list.get();
  ATarget->AddAbstractNumberingListUsingHistory(std::move(list));
  return result;
}

void TdxNumberingListFormController::DeleteNumeration() {
  TdxDeleteNumerationFromParagraphCommand command(FControl);
  command.Execute();
}

void TdxNumberingListFormController::ApplyChanges() {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr || NewAbstractList == nullptr) return;
  FControl->BeginUpdate();
  platform::TryFinally(
      [&] {
        model->BeginUpdate();
        platform::TryFinally(
            [&] {
              TdxHistoryTransaction::Run(model->History(), [&] {
                if (NewAbstractList == NoneList()) {
                  DeleteNumeration();
                  return;
                }
                const bool oneList =
                    AreThereParagraphsInList() && !DoSelectedParagraphsHaveDifferentNumberingLists();
                switch (ApplyScope) {
                  case TdxNumberingListApplyScope::RestartNumbering:
                    if (oneList) ApplyRestartNumbering();
                    break;
                  case TdxNumberingListApplyScope::ModifyCurrentList:
                    if (oneList) ModifyCurrentList();
                    break;
                  case TdxNumberingListApplyScope::ContinuePreviousList:
                    if (oneList) MoveParagraphs(FSelectedParagraphsListIndex, NewListIndex);
                    break;
                  case TdxNumberingListApplyScope::ToSelectedText:
                    ApplyChangesToSelectedText();
                    break;
                }
              });
            },
            [&] { model->EndUpdate(); });
      },
      [&] { FControl->EndUpdate(); });
}

void TdxNumberingListFormController::ApplyChangesToSelectedText() {
  TdxDocumentModel* model = DocumentModel();
  if (NewAbstractList == NoneList()) {
    DeleteNumeration();
    return;
  }
  TdxAbstractNumberingList* list = NewAbstractList->DocumentModel() == model
                                       ? NewAbstractList
                                       : CreateAbstractNumberingListCopy(model, *NewAbstractList);
  TdxInsertListMode mode;
  TdxAbstractNumberingList* selected = GetSelectedAbstractNumberingList();
  if (selected == nullptr || selected == NoneList()) {
    mode = NewListType == TdxRichEditNumberingType::MultiLevel
               ? TdxInsertListMode::CalculateLevelIndexByIndent
               : TdxInsertListMode::ChangeLevelIndex;
  } else {
    const TdxRichEditNumberingType a = TdxNumberingListHelper::GetListType(*selected);
    const TdxRichEditNumberingType b = NewListType;
    if (b == a || b == TdxRichEditNumberingType::Bullet)
      mode = TdxInsertListMode::KeepLevelIndex;
    else if (b == TdxRichEditNumberingType::Simple)
      mode = TdxInsertListMode::ChangeLevelIndex;
    else
      mode = TdxInsertListMode::KeepLevelIndex;
  }
  TdxInsertListFormCommand command(FControl, mode, FLevelIndex, list);
  command.Execute();
}

void TdxNumberingListFormController::CopyLevelFormatting(int32_t ALevelIndex, TdxNumberingList& ATarget) {
  auto* source = dynamic_cast<TdxListLevel*>(NewAbstractList->Levels().GetItem(ALevelIndex));
  TdxAbstractListLevel* target = ATarget.Levels().GetItem(ALevelIndex);
  if (source == nullptr || target == nullptr) return;
  target->CharacterProperties()->CopyFrom(*source->GetMergedCharacterProperties());
  target->ParagraphProperties()->CopyFrom(*source->GetMergedParagraphProperties());
  target->ListLevelProperties()->SetAlignment(source->ListLevelProperties()->Alignment());
  target->ListLevelProperties()->SetFormat(source->ListLevelProperties()->Format());
}

void TdxNumberingListFormController::ApplyRestartNumbering() {
  TdxDocumentModel* model = DocumentModel();
  std::unique_ptr<TdxNumberingListIndexCalculator> calculator =
      model->CommandsCreationStrategy()
          ? model->CommandsCreationStrategy()->CreateNumberingListIndexCalculator(model, NewListType)
          : std::make_unique<TdxNumberingListIndexCalculator>(model, NewListType);
  const int32_t index = calculator->CreateNewList(*NewAbstractList);
  if (!model->NumberingLists()->IsIndexValid(index)) return;
  TdxNumberingList& list = *model->NumberingLists()->GetItem(index);
  const int32_t levels =
      NewListType == TdxRichEditNumberingType::MultiLevel ? TdxAbstractNumberingList::LevelCount : 1;
  for (int32_t i = 0; i < levels; ++i) CopyLevelFormatting(i, list);
  list.Levels()
      .GetItem(FLevelIndex)
      ->ListLevelProperties()
      ->SetStart(NewAbstractList->Levels().GetItem(FLevelIndex)->ListLevelProperties()->Start());
  MoveParagraphs(FSelectedParagraphsListIndex, index);
}

void TdxNumberingListFormController::ModifyCurrentList() {
  TdxDocumentModel* model = DocumentModel();
  if (!model->NumberingLists()->IsIndexValid(FSelectedParagraphsListIndex)) return;
  TdxNumberingList& list = *model->NumberingLists()->GetItem(FSelectedParagraphsListIndex);
  for (int32_t i = 0; i < TdxAbstractNumberingList::LevelCount; ++i) CopyLevelFormatting(i, list);
}

void TdxNumberingListFormController::MoveParagraphs(int32_t AFrom, int32_t ATo) {
  if (ATo < 0 || FParagraphs.empty()) return;
  TdxPieceTable* pieceTable = PieceTableOf(*FParagraphs.front());
  const int32_t count = pieceTable->Paragraphs()->Count();
  for (int32_t i = FParagraphs.front()->Index(); i < count; ++i) {
    TdxParagraph* paragraph = pieceTable->Paragraphs()->GetItem(i);
    if (!paragraph->IsInList() || paragraph->GetNumberingListIndex() != AFrom) continue;
    const int32_t level = paragraph->GetListLevelIndex();
    if (NewListType == TdxRichEditNumberingType::Simple && level != FLevelIndex) continue;
    pieceTable->RemoveParagraphFromList(i);
    pieceTable->AddParagraphToList(i, ATo,
                                   NewListType == TdxRichEditNumberingType::MultiLevel ? level : FLevelIndex);
  }
}

std::vector<TdxAbstractNumberingList*> NumberingListGalleryLists(IdxRichEditControl* AControl,
                                                                 TdxRichEditNumberingType AType) {
  std::vector<TdxAbstractNumberingList*> result;
  TdxDocumentModel* model = AControl ? AControl->DocumentModel() : nullptr;
  IdxInnerControl* inner = AControl ? AControl->GetInnerControl() : nullptr;
  auto addFrom = [&](TdxDocumentModel* ASource) {
    if (ASource == nullptr) return;
    const TdxAbstractNumberingListCollection& lists = *ASource->AbstractNumberingLists();
    for (int32_t i = 0; i < lists.Count(); ++i) {
      TdxAbstractNumberingList* list = lists.GetItem(i);
      if (list->Deleted() || TdxNumberingListHelper::GetListType(*list) != AType) continue;
      bool shown = false;
      for (TdxAbstractNumberingList* item : result) shown = shown || item->IsEqual(*list);
      if (!shown) result.push_back(list);
    }
  };
  addFrom(model);
  addFrom(inner ? inner->DocumentModelTemplate() : nullptr);
  return result;
}

TdxNumberingListStartTab ChooseNumberingListStartTab(TdxAbstractNumberingList* ASelected,
                                                     TdxAbstractNumberingList* ANoneList,
                                                     bool ABulletedAllowed, bool ASimpleAllowed,
                                                     bool AMultiLevelAllowed) {
  using Tab = TdxNumberingListTab;
  Tab tab = Tab::Bulleted;
  if (ASelected != nullptr && ASelected != ANoneList) {
    switch (TdxNumberingListHelper::GetListType(*ASelected)) {
      case TdxRichEditNumberingType::MultiLevel:
        tab = Tab::OutlineNumbered;
        break;
      case TdxRichEditNumberingType::Simple:
        tab = Tab::Numbered;
        break;
      case TdxRichEditNumberingType::Bullet:
        tab = Tab::Bulleted;
        break;
    }
  }
  const bool allowed[] = {ABulletedAllowed, ASimpleAllowed, AMultiLevelAllowed};
  if (allowed[static_cast<int>(tab)]) return {tab, true};
  switch (tab) {
    case Tab::Bulleted:
      return {ASimpleAllowed ? Tab::Numbered : Tab::OutlineNumbered, false};
    case Tab::Numbered:
      return {ABulletedAllowed ? Tab::Bulleted : Tab::OutlineNumbered, false};
    case Tab::OutlineNumbered:
      return {ABulletedAllowed ? Tab::Bulleted : Tab::Numbered, false};
  }
  return {tab, false};
}

// TdxNumberingListFormHelper

void TdxNumberingListFormHelper::ApplyChanges(TdxAbstractNumberingList* ANewList,
                                              TdxNumberingListApplyScope AScope, int32_t ANewListIndex,
                                              TdxRichEditNumberingType ANewListType) {
  TdxNumberingListFormController& controller = Controller();
  controller.NewAbstractList = ANewList;
  controller.ApplyScope = AScope;
  controller.NewListIndex = ANewListIndex;
  controller.NewListType = ANewListType;
  controller.ApplyChanges();
}

void TdxNumberingListFormHelper::SetDefaultRadios() {
  TdxNumberingListFormController& controller = Controller();
  const int32_t before = controller.GetIndexOfParagraphInListBeforeCurrent();
  const bool different = controller.IsParagraphInDifferentListFromCurrent(before);
  FForm.SetRestartNumbering(different);
  FForm.SetContinuePreviousList(!different);
}

bool TdxNumberingListFormHelper::RadiosEnabled(TdxNumberingListTab ATab) const {
  TdxNumberingListFormController& controller = Controller();
  return ATab != TdxNumberingListTab::Bulleted &&
         !controller.DoSelectedParagraphsHaveDifferentNumberingLists() &&
         controller.GetIndexOfParagraphInListBeforeCurrent() >= 0;
}

void TdxNumberingListFormHelper::ApplyChangesWithoutCustomization() {
  TdxNumberingListFormController& controller = Controller();
  TdxAbstractNumberingList* list = FForm.ActiveGalleryList();
  if (list == nullptr) return;
  const TdxNumberingListTab tab = FForm.ActiveTab();
  if (tab == TdxNumberingListTab::Bulleted || controller.DoSelectedParagraphsHaveDifferentNumberingLists() ||
      !controller.AreThereParagraphsInList()) {
    ApplyChanges(list);
    return;
  }
  const int32_t before = controller.GetIndexOfParagraphInListBeforeCurrent();
  const bool different = controller.IsParagraphInDifferentListFromCurrent(before);
  TdxNumberingListApplyScope scope = TdxNumberingListApplyScope::ToSelectedText;
  if (FForm.RestartNumbering())
    scope = TdxNumberingListApplyScope::RestartNumbering;
  else if (FForm.ContinuePreviousList())
    scope = different ? TdxNumberingListApplyScope::ContinuePreviousList
            : controller.IsSelectedParagraphsBulletedLists() ? TdxNumberingListApplyScope::ToSelectedText
                                                             : TdxNumberingListApplyScope::ModifyCurrentList;
  ApplyChanges(list, scope, controller.NumberingListIndexOfParagraph(before),
               tab == TdxNumberingListTab::OutlineNumbered ? TdxRichEditNumberingType::MultiLevel
                                                           : TdxRichEditNumberingType::Simple);
}

int32_t TdxNumberingListFormHelper::CustomizeStartNumber(std::vector<int64_t>* ACounters) const {
  TdxNumberingListFormController& controller = Controller();
  TdxParagraph* first = controller.GetFirstParagraphInList();
  std::vector<int64_t> counters{1};
  if (first != nullptr) counters = PieceTableOf(*first)->GetRangeListCounters(*first);
  if (counters.empty()) counters.push_back(1);
  const int32_t level = controller.LevelIndex();
  auto counterAt = [&](const std::vector<int64_t>& AValues, int32_t AIndex) -> int64_t {
    return AIndex >= 0 && AIndex < static_cast<int32_t>(AValues.size()) ? AValues[AIndex] : AValues[0];
  };
  int64_t start = counterAt(counters, first ? level : 0);
  const int32_t before = controller.GetIndexOfParagraphInListBeforeCurrent();
  if (controller.DoSelectedParagraphsHaveDifferentNumberingLists() || FForm.RestartNumbering() ||
      first == nullptr) {
    start = 1;
  } else if (controller.IsParagraphInDifferentListFromCurrent(before)) {
    TdxParagraph* previous = PieceTableOf(*first)->Paragraphs()->GetItem(before);
    const std::vector<int64_t> p = PieceTableOf(*first)->GetRangeListCounters(*previous);
    if (p.size() == counters.size()) start = counterAt(p, level) + 1;
  }
  if (ACounters) *ACounters = counters;
  // Counters are 64-bit; a level's start is 32-bit.
  return platform::SaturateToInt32(start);
}

bool TdxNumberingListFormHelper::Customize() {
  TdxNumberingListFormController& controller = Controller();
  TdxAbstractNumberingList* source = FForm.ActiveGalleryList();
  if (source == nullptr || source == controller.NoneList()) return false;
  TdxDocumentModel scratch;
  TdxAbstractNumberingList* copy =
      TdxNumberingListFormController::CreateAbstractNumberingListCopy(&scratch, *source);
  // A fresh id: the copy must not pass for the gallery's list once it reaches the document.
  copy->SetId(-1);
  copy->Id();
  TdxListLevelCollection& levels = const_cast<TdxListLevelCollection&>(copy->OwnLevels());
  const TdxNumberingListTab tab = FForm.ActiveTab();
  if (tab == TdxNumberingListTab::Bulleted) {
    if (!FForm.ShowCustomizeForm(levels, 0, false)) return false;
    ApplyChanges(copy);
    return true;
  }
  const bool multiLevel = tab == TdxNumberingListTab::OutlineNumbered;
  std::vector<int64_t> counters;
  const int32_t start = CustomizeStartNumber(&counters);
  const int32_t before = controller.GetIndexOfParagraphInListBeforeCurrent();
  const bool different = controller.IsParagraphInDifferentListFromCurrent(before);
  const bool mixed = controller.DoSelectedParagraphsHaveDifferentNumberingLists();
  if (!FForm.ShowCustomizeForm(levels, start, multiLevel)) return false;
  TdxNumberingListApplyScope scope = TdxNumberingListApplyScope::ToSelectedText;
  if (controller.AreThereParagraphsInList() && !mixed) {
    const int32_t level = controller.LevelIndex();
    const int64_t s = levels.GetItem(level)->ListLevelProperties()->Start();
    const bool continuing = FForm.ContinuePreviousList() && different;
    const int64_t counter = level < static_cast<int32_t>(counters.size()) ? counters[level] : counters[0];
    const bool keep = continuing ? s == start : s == counter;
    if (FForm.ContinuePreviousList() && keep)
      scope = different ? TdxNumberingListApplyScope::ContinuePreviousList
                        : TdxNumberingListApplyScope::ModifyCurrentList;
    else
      scope = TdxNumberingListApplyScope::RestartNumbering;
  }
  ApplyChanges(copy, scope, controller.NumberingListIndexOfParagraph(before),
               multiLevel ? TdxRichEditNumberingType::MultiLevel : TdxRichEditNumberingType::Simple);
  return true;
}
