// Copying a paragraph's mark, formatting, style, list and frame into another piece table.

#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/utils/RichEditExceptions.h"

TdxParagraph* TdxParagraph::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) const {
  auto* target = dynamic_cast<TdxPieceTable*>(ACopyManager.TargetPieceTable());
  if (!target)
    TdxRichEditExceptions::RaiseInvalidObjectValue(u"targetPieceTable", ACopyManager.TargetPieceTable());
  TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  const int32_t paragraphIndex = position.ParagraphIndex();
  const int32_t logPosition = position.LogPosition();
  target->InsertParagraphCore(paragraphIndex, logPosition, false);
  TdxParagraph& result = *target->Paragraphs()->GetItem(paragraphIndex);
  CopyFrom(target->DocumentModel(), result);
  // Further copied runs go behind the new mark.
  position = TdxDocumentModelPosition::LogPositionToModelPosition(target, logPosition + 1);
  return &result;
}

void TdxParagraph::CopyFrom(TdxDocumentModel* ADocumentModel, TdxParagraph& AResultParagraph) const {
  const TdxDocumentCapabilitiesOptions& capabilities = *ADocumentModel->DocumentCapabilities();
  if (capabilities.ParagraphFormattingAllowed())
    AResultParagraph.ParagraphProperties()->CopyFrom(ParagraphProperties()->Info());
  if (capabilities.ParagraphTabsAllowed()) AResultParagraph.SetOwnTabs(*GetOwnTabs());
  if (capabilities.ParagraphStyleAllowed())
    if (TdxParagraphStyle* style = ParagraphStyle())
      AResultParagraph.SetParagraphStyleIndex(style->Copy(ADocumentModel));
  const int32_t own = NumberingListIndex();
  if (own >= 0 || own == NumberingListIndexNoNumberingList) {
    CopyNumberingListProperties(AResultParagraph);
  } else if (TdxPreCalculatedNumberingListTexts* texts =
                 AResultParagraph.PieceTableFull()->PreCalculatedNumberingListTexts()) {
    // The list comes from the style: the copy keeps the number it showed here.
    if (ParagraphStyle() && ParagraphStyle()->GetNumberingListIndex() >= 0)
      (*texts)[&AResultParagraph] = GetNumberingListText();
  }
  if (FrameProperties()) AResultParagraph.SetFrameProperties(FrameProperties());
}

void TdxParagraph::CopyNumberingListProperties(TdxParagraph& ATargetParagraph) const {
  TdxPieceTable* target = ATargetParagraph.PieceTableFull();
  TdxDocumentModel* targetModel = target->DocumentModel();
  // A target that refuses a kind of list takes none: which kind this one is does not decide.
  if (!dxPieceTable::IsBulletedNumberingAllowed(*targetModel) ||
      !dxPieceTable::IsSimpleNumberingAllowed(*targetModel) ||
      !dxPieceTable::IsMultiLevelNumberingAllowed(*targetModel))
    return;
  if (ATargetParagraph.NumberingListIndex() >= 0) target->RemoveNumberingFromParagraph(ATargetParagraph);
  const int32_t own = NumberingListIndex();
  if (own == NumberingListIndexNoNumberingList) {
    target->AddNumberingListToParagraph(ATargetParagraph, NumberingListIndexNoNumberingList,
                                        TdxSimpleParagraph::GetListLevelIndex());
    return;
  }
  TdxDocumentModel* sourceModel = PieceTableFull()->DocumentModel();
  const int32_t list =
      targetModel == sourceModel ? own : sourceModel->GetNumberingListIndex(targetModel, own, INT32_MAX);
  target->AddNumberingListToParagraph(ATargetParagraph, list, TdxSimpleParagraph::GetListLevelIndex());
  if (TdxPreCalculatedNumberingListTexts* texts = target->PreCalculatedNumberingListTexts())
    (*texts)[&ATargetParagraph] = GetNumberingListText();
}
