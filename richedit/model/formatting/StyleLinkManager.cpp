/*
 * Keeps two maps that mirror each other, one from paragraph style to character style and one back,
 * so that either partner is found with a single lookup. CreateLink checks the pair and executes a
 * history item; its RedoCore and UndoCore come back to CreateLinkCore and DeleteLinkCore, the sole
 * writers of the maps. Both DeleteLink overloads find the missing partner and call DeleteLinkCore
 * directly. History items reach the manager through the document's styles container.
 */
#include "richedit/model/formatting/StyleLinkManager.h"

#include "richedit/model/document/CustomDocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/RichEditExceptions.h"

IdxStylesContainer& StylesContainerOf(TdxCustomDocumentModel* ADocumentModel) {
  auto* container = dynamic_cast<IdxStylesContainer*>(ADocumentModel);
  // The cast also gives null for a null model, so that case ends in the same error.
  if (container == nullptr) TdxRichEditExceptions::RaiseInternalError();
  return *container;
}

void TdxStyleLinkManager::CreateLink(TdxParagraphStyle* AParagraphStyle, TdxCharacterStyle* ACharacterStyle) {
  // This test comes before the one for deleted styles: a pair with a linked style returns quietly
  // even if one of the two is deleted.
  if (HasLinkedCharacterStyle(AParagraphStyle) || HasLinkedParagraphStyle(ACharacterStyle)) return;
  if (AParagraphStyle->Deleted() || ACharacterStyle->Deleted())
    TdxRichEditExceptions::RaiseInvalidOperation(
        platform::GetResourceString(sdxRichEditExceptionErrorLinkDeletedStyle));
  FDocumentModel->RunInUpdate([&] {
    TdxHistoryTransaction::Run(FDocumentModel->History(), [&] {
      // Formatting is copied before the link is recorded, so the two styles already agree when the
      // link appears.
      ACharacterStyle->CharacterProperties()->CopyFrom(*AParagraphStyle->CharacterProperties());
      FDocumentModel->AddAndExecuteHistoryItem(
          std::make_unique<TdxCreateStyleLinkHistoryItem>(AParagraphStyle, ACharacterStyle));
    });
  });
}

void TdxStyleLinkManager::CreateLinkCore(TdxParagraphStyle* AParagraphStyle,
                                         TdxCharacterStyle* ACharacterStyle) {
  // Both styles must be free here. Overwriting an entry would leave the former partner's entry in
  // the other map still pointing at this style.
  FParagraphStyleToCharacterStyleLinks[AParagraphStyle] = ACharacterStyle;
  FCharacterStyleToParagraphStyleLinks[ACharacterStyle] = AParagraphStyle;
}

void TdxStyleLinkManager::DeleteLinkCore(TdxParagraphStyle* AParagraphStyle,
                                         TdxCharacterStyle* ACharacterStyle) {
  FParagraphStyleToCharacterStyleLinks.erase(AParagraphStyle);
  FCharacterStyleToParagraphStyleLinks.erase(ACharacterStyle);
}

void TdxStyleLinkManager::DeleteLink(TdxCharacterStyle* ACharacterStyle) {
  // A null style has no entry, so it takes the error path too and is reported as "nil".
  TdxParagraphStyle* partner = GetLinkedParagraphStyle(ACharacterStyle);
  if (partner == nullptr)
    TdxRichEditExceptions::RaiseInvalidValue(u"CharacterStyle",
                                             ACharacterStyle ? ACharacterStyle->StyleName() : String(u"nil"));
  DeleteLinkCore(partner, ACharacterStyle);
}

void TdxStyleLinkManager::DeleteLink(TdxParagraphStyle* AParagraphStyle) {
  TdxCharacterStyle* partner = GetLinkedCharacterStyle(AParagraphStyle);
  if (partner == nullptr)
    TdxRichEditExceptions::RaiseInvalidValue(u"ParagraphStyle",
                                             AParagraphStyle ? AParagraphStyle->StyleName() : String(u"nil"));
  DeleteLinkCore(AParagraphStyle, partner);
}

TdxParagraphStyle* TdxStyleLinkManager::GetLinkedParagraphStyle(
    const TdxCharacterStyle* ACharacterStyle) const {
  auto found = FCharacterStyleToParagraphStyleLinks.find(ACharacterStyle);
  return found == FCharacterStyleToParagraphStyleLinks.end() ? nullptr : found->second;
}

TdxCharacterStyle* TdxStyleLinkManager::GetLinkedCharacterStyle(
    const TdxParagraphStyle* AParagraphStyle) const {
  auto found = FParagraphStyleToCharacterStyleLinks.find(AParagraphStyle);
  return found == FParagraphStyleToCharacterStyleLinks.end() ? nullptr : found->second;
}

// The container is looked up once, from the paragraph style's document, and the item is filed on
// that document's main piece table.
TdxStyleLinkHistoryItemBase::TdxStyleLinkHistoryItemBase(TdxParagraphStyle* AParagraphStyle,
                                                         TdxCharacterStyle* ACharacterStyle)
    : TdxRichEditHistoryItem(static_cast<TdxSimplePieceTable*>(AParagraphStyle->GetMainPieceTable())),
      FCharacterStyle(ACharacterStyle),
      FContainer(&StylesContainerOf(AParagraphStyle->DocumentModel())),
      FParagraphStyle(AParagraphStyle) {}

TdxStyleLinkManager* TdxStyleLinkHistoryItemBase::Manager() const { return FContainer->StyleLinkManager(); }

void TdxCreateStyleLinkHistoryItem::RedoCore() {
  Manager()->CreateLinkCore(FParagraphStyle, FCharacterStyle);
}

void TdxCreateStyleLinkHistoryItem::UndoCore() {
  // Only the pairing is undone here; the character style's formatting is not touched by this item.
  Manager()->DeleteLinkCore(FParagraphStyle, FCharacterStyle);
}
