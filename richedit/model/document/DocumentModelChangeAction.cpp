#include "richedit/model/document/DocumentModelChangeAction.h"

using A = TdxDocumentModelChangeAction;

TdxDocumentModelChangeActions TdxDocumentModelChangeActionsCalculator::CalculateChangeActions(
    TdxDocumentModelChangeType AChangeType) {
  const TdxDocumentModelChangeActions insertActions{A::Redraw,
                                                    A::ResetPrimaryLayout,
                                                    A::ResetSecondaryLayout,
                                                    A::ResetSelectionLayout,
                                                    A::ResetCaretInputPositionFormatting,
                                                    A::ResetIgnoredList,
                                                    A::ResetRuler};
  const TdxDocumentModelChangeActions newDocumentBase{A::Redraw,
                                                      A::ResetAllPrimaryLayout,
                                                      A::ResetSelectionLayout,
                                                      A::ResetCaretInputPositionFormatting,
                                                      A::RaiseSelectionChanged,
                                                      A::RaiseContentChanged,
                                                      A::ScrollToBeginOfDocument,
                                                      A::ResetIgnoredList,
                                                      A::ForceResetHorizontalRuler,
                                                      A::ForceResetVerticalRuler,
                                                      A::Fields};
  switch (AChangeType) {
    case TdxDocumentModelChangeType::None:
      return {};
    case TdxDocumentModelChangeType::InsertParagraph:
    case TdxDocumentModelChangeType::InsertText:
    case TdxDocumentModelChangeType::InsertInlinePicture:
    case TdxDocumentModelChangeType::InsertInlineCustomObject:
    case TdxDocumentModelChangeType::InsertFloatingObjectAnchor:
    case TdxDocumentModelChangeType::InsertSection:
      return insertActions;
    case TdxDocumentModelChangeType::ModifySection:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::RaiseContentChanged,
              A::ResetIgnoredList,
              A::ForceResetHorizontalRuler,
              A::ForceResetVerticalRuler};
    case TdxDocumentModelChangeType::CreateEmptyDocument: {
      auto result = newDocumentBase;
      result.Include(A::RaiseEmptyDocumentCreated);
      return result;
    }
    case TdxDocumentModelChangeType::LoadNewDocument: {
      auto result = newDocumentBase;
      result.Include(A::RaiseDocumentLoaded);
      return result;
    }
    case TdxDocumentModelChangeType::DeleteContent:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting,
              A::RaiseSelectionChanged,
              A::RaiseContentChanged,
              A::ResetIgnoredList,
              A::ForceResetHorizontalRuler,
              A::ForceResetVerticalRuler};
    case TdxDocumentModelChangeType::JoinRun:
    case TdxDocumentModelChangeType::SplitRun:
      return {A::Redraw, A::ResetPrimaryLayout, A::ResetSecondaryLayout, A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting};
    case TdxDocumentModelChangeType::ToggleFieldCodes:
      return {A::Redraw,
              A::ResetPrimaryLayout,
              A::ResetSecondaryLayout,
              A::ResetSelectionLayout,
              A::ResetCaretInputPositionFormatting,
              A::ResetIgnoredList,
              A::ValidateSelectionInterval};
    case TdxDocumentModelChangeType::ToggleFieldLocked:
      return {A::Redraw, A::ResetSelectionLayout, A::ResetCaretInputPositionFormatting};
    case TdxDocumentModelChangeType::Fields:
      return {A::Fields};
  }
  return {};
}

bool TdxDocumentModelChangeActionsCalculator::ShouldUpdatePositions(
    const TdxDocumentModelChangeActions& AActions) {
  return AActions.Contains(A::ResetPrimaryLayout) || AActions.Contains(A::ResetAllPrimaryLayout) ||
         AActions.Contains(A::ResetSecondaryLayout);
}
