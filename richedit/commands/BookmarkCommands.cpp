#include "richedit/commands/BookmarkCommands.h"

#include "richedit/commands/CommandTexts.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

TdxDocumentCapability BookmarksCapability(const TdxDocumentCapabilitiesOptions* ACapabilities) {
  return ACapabilities ? ACapabilities->Bookmarks() : TdxDocumentCapability::Default;
}

}  // namespace

void TdxCreateBookmarkCoreCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState, BookmarksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxCreateBookmarkCoreCommand::ExecuteCore() {
  if (TdxPieceTable* pieceTable = GetActivePieceTable())
    pieceTable->CreateBookmark(FPosition, FLength, FBookmarkName);
}

void TdxCreateBookmarkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState, BookmarksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxCreateBookmarkCommand::ExecuteCore() {
  TdxSelection* selection = DocumentSelection();
  if (selection == nullptr || selection->ItemCount() == 0) return;
  const int32_t start = selection->Items(0)->NormalizedStart();
  const int32_t end = selection->Items(selection->ItemCount() - 1)->NormalizedEnd();
  TdxCreateBookmarkCoreCommand core(RichEditControl(), FBookmarkName, start, std::max(end - start, 0));
  core.SetCommandSourceType(CommandSourceType());
  core.Execute();
}

void TdxDeleteBookmarkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  ApplyEditableCapabilityToUIState(AState, BookmarksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxDeleteBookmarkCommand::ExecuteCore() {
  TdxPieceTable* pieceTable = FBookmark ? FBookmark->PieceTable() : nullptr;
  TdxBookmarkCollection* bookmarks = pieceTable ? pieceTable->Bookmarks() : nullptr;
  int32_t index = -1;
  if (bookmarks != nullptr)
    for (int32_t i = 0; i < bookmarks->Count() && index < 0; ++i)
      if (bookmarks->GetItem(i) == FBookmark) index = i;
  if (index < 0)
    TdxRichEditExceptions::ThrowArgumentException(u"Bookmark", FBookmark ? FBookmark->Name() : String());
  pieceTable->DeleteBookmark(index);
}

void TdxShowBookmarkFormCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  ApplyEditableCapabilityToUIState(AState, BookmarksCapability(DocumentCapabilities()));
  ApplyDocumentProtectionToSelectedCharacters(AState);
}

void TdxShowBookmarkFormCommand::ExecuteCore() {
  if (IdxRichEditControl* control = RichEditControl()) control->ShowBookmarkForm();
}

#define OFFICE_BOOKMARK_COMMAND_CLASS(AClass, AId, AStem, AImage)                                    \
  const TdxCommandClass& AClass::ClassInfo() {                                                       \
    static const TdxCommandClass info =                                                              \
        MakeCommandClass<AClass>(TdxRichEditCommandId::AId, &sdxRichEditCommand##AStem##MenuCaption, \
                                 &sdxRichEditCommand##AStem##Description, AImage);                   \
    return info;                                                                                     \
  }

OFFICE_BOOKMARK_COMMAND_CLASS(TdxShowBookmarkFormCommand, ShowBookmarkForm, Bookmark,
                              u"Actions\\Bookmark.png")
OFFICE_BOOKMARK_COMMAND_CLASS(TdxCreateBookmarkContextMenuItemCommand, CreateBookmark, Bookmark,
                              u"Actions\\Bookmark.png")
OFFICE_BOOKMARK_COMMAND_CLASS(TdxCreateBookmarkCommand, None, CreateBookmark, u"")
OFFICE_BOOKMARK_COMMAND_CLASS(TdxDeleteBookmarkCommand, None, DeleteBookmark, u"")

#undef OFFICE_BOOKMARK_COMMAND_CLASS

const TdxCommandClass& TdxCreateBookmarkCoreCommand::ClassInfo() {
  static const TdxCommandClass info =
      MakeCommandClass<TdxCreateBookmarkCoreCommand>(TdxRichEditCommandId::None, nullptr, nullptr);
  return info;
}

void RegisterBookmarkCommands() {
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxShowBookmarkFormCommand::ClassInfo());
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base,
                                                       TdxCreateBookmarkContextMenuItemCommand::ClassInfo());
}
