#include "richedit/model/document/ContentTypeBase.h"

#include <algorithm>

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/CustomPieceTable.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SpellCheckerManager.h"

TdxContentTypeBase::TdxContentTypeBase(TdxCustomDocumentModel* ADocumentModel)
    : FDocumentModel(ADocumentModel) {}

TdxContentTypeBase::TdxContentTypeBase(TdxCustomPieceTable* APieceTable)
    : FDocumentModel(APieceTable ? APieceTable->DocumentModel() : nullptr), FPieceTable(APieceTable) {}

void TdxContentTypeBase::Initialize() {
  FContentTypeIndex = FDocumentModel->ContentTypes().size();
  FDocumentModel->ContentTypes().push_back(this);
  FPieceTable = FDocumentModel->CreatePieceTable(this).release();
  FOwnPieceTable = true;
}

TdxContentTypeBase::~TdxContentTypeBase() {
  if (FOwnPieceTable && FDocumentModel) {
    // The last part takes this one's place: a document's thousands of notes are freed one by
    // one, and a search of the list for each would cost the square of them.
    auto& list = FDocumentModel->ContentTypes();
    if (FContentTypeIndex < list.size() && list[FContentTypeIndex] == this) {
      list[FContentTypeIndex] = list.back();
      list[FContentTypeIndex]->FContentTypeIndex = FContentTypeIndex;
      list.pop_back();
    } else {
      list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
  }
  if (FOwnPieceTable) {
    TdxCustomPieceTable* pieceTable = FPieceTable;
    FPieceTable = nullptr;
    delete pieceTable;
  }
}

TdxCustomDocumentModel* TdxContentTypeBase::DocumentModel() const {
  return FPieceTable ? FPieceTable->DocumentModel() : FDocumentModel;
}

void TdxContentTypeBase::ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                                      int32_t AEndRunIndex) {
  DocumentModel()->ApplyChanges(FPieceTable, AChangeType, AStartRunIndex, AEndRunIndex);
}

void TdxContentTypeBase::ApplyChangesCore(const TdxDocumentModelChangeActions& AActions,
                                          int32_t AStartRunIndex, int32_t AEndRunIndex) {
  DocumentModel()->ApplyChangesCore(FPieceTable, AActions, AStartRunIndex, AEndRunIndex);
}

int32_t TdxContentTypeBase::LookupSectionIndexByParagraphIndex(int32_t AParagraphIndex) const {
  return DocumentModel()->LookupSectionIndexByParagraphIndex(AParagraphIndex);
}

std::unique_ptr<TdxRichEditSpellCheckerManager> TdxContentTypeBase::CreateSpellCheckerManager(
    TdxSimplePieceTable* APieceTable) const {
  // A part made after the editor chose the main text's manager (a header, footer or text box the
  // user adds) is checked as the main text is: its manager is of the main text's kind.
  auto* model = dynamic_cast<TdxSimpleDocumentModel*>(FDocumentModel);
  auto* main = model ? dynamic_cast<TdxPieceTable*>(model->MainPieceTable()) : nullptr;
  if (main && main != APieceTable && main->SpellCheckerManager())
    return main->SpellCheckerManager()->CreateInstance(APieceTable);
  return std::make_unique<TdxEmptySpellCheckerManager>(APieceTable);
}

void TdxContentTypeBase::ApplySectionFormatting(int32_t ALogPositionStart, int32_t ALength,
                                                TdxSectionPropertyModifierBase& AModifier) {
  if (auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel()))
    model->ApplySectionFormatting(ALogPositionStart, ALength, AModifier);
}
