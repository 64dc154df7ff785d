#include "richedit/commands/FollowHyperlinkCommand.h"

#include "platform/core/Format.h"
#include "platform/system/UrlOpener.h"
#include "platform/text/Case.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/HeaderFooterCommands.h"
#include "richedit/control/ControlOptions.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

void SetHyperlinkOpener(TdxHyperlinkOpener AOpener) {
  platform::UrlOpener opener = platform::CurrentUrlOpener();
  opener.Open = std::move(AOpener);
  platform::SetUrlOpener(std::move(opener));
}

bool IsSafeHyperlinkAddress(const String& AAddress) { return platform::IsWebOrMailAddress(AAddress); }

void TdxFollowHyperlinkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(FField != nullptr && GetActivePieceTable() != nullptr);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxFollowHyperlinkCommand::ExecuteCore() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!FField || !pieceTable) return;
  TdxHyperlinkInfo* info = nullptr;
  if (!pieceTable->HyperlinkInfos().TryGetHyperlinkInfo(FField->Index(), info) || !info) return;
  if (!info->NavigateUri().empty())
    NavigateToUri(*info);
  else if (!info->Anchor().empty())
    NavigateToAnchor(info->Anchor());
  else
    return;
  info->SetVisited(true);
}

void TdxFollowHyperlinkCommand::NavigateToUri(const TdxHyperlinkInfo& AInfo) {
  const String& uri = AInfo.NavigateUri();
  // A local file is opened without the anchor; an address keeps it.
  const bool local =
      !platform::IsWebOrMailAddress(uri) &&
      (!platform::HasUrlScheme(uri) || platform::text::SameText(StringView(uri).substr(0, 5), u"file:"));
  const String address = local ? uri : AInfo.CreateUrl();
  String documentFileName;
  if (IdxInnerControl* inner = GetInnerControl())
    if (TdxRichEditControlOptionsBase* options = inner->Options())
      if (TdxDocumentSaveOptions* save = options->DocumentSaveOptions())
        documentFileName = save->CurrentFileName();
  const bool canAsk = static_cast<bool>(platform::CurrentUrlOpener().Confirm);
  switch (platform::OpenLink(address, documentFileName)) {
    case platform::LinkOpenResult::Opened:
      return;
    case platform::LinkOpenResult::Declined:
      if (canAsk) return;  // the user said no
      break;
    case platform::LinkOpenResult::Refused:
    case platform::LinkOpenResult::Failed:
      break;
  }
  ShowWarningMessage(
      platform::Format(platform::GetResourceString(sdxRichEditCommandHyperlinkNotOpened), {address}));
}

TdxBookmark* TdxFollowHyperlinkCommand::FindBookmark(const String& AName) const {
  for (TdxBookmark* bookmark : GetDocumentModel()->GetBookmarks(true))
    if (platform::text::AnsiSameText(bookmark->Name(), AName)) return bookmark;
  return nullptr;
}

void TdxFollowHyperlinkCommand::NavigateToAnchor(const String& AAnchor) {
  TdxBookmark* bookmark = FindBookmark(AAnchor);
  if (!bookmark) {
    NavigateToDocumentStart();
    return;
  }
  if (bookmark->PieceTable() != GetActivePieceTable()) ActivateBookmarkPieceTable(*bookmark);
  // A part that could not be made active (a text box, a header no page shows) keeps the caret.
  if (bookmark->PieceTable() == GetActivePieceTable()) SelectBookmark(*bookmark);
}

void TdxFollowHyperlinkCommand::ActivateBookmarkPieceTable(TdxBookmark& ABookmark) {
  TdxPieceTable* pieceTable = ABookmark.PieceTable();
  if (pieceTable == nullptr) return;
  if (pieceTable->IsMain()) {
    TdxChangeActivePieceTableCommand(RichEditControl(), pieceTable, nullptr, -1).Execute();
    return;
  }
  ActivateHeaderFooter(*pieceTable);
}

void TdxFollowHyperlinkCommand::ActivateHeaderFooter(TdxPieceTable& APieceTable) {
  TdxContentTypeBase* content = APieceTable.ContentType();
  if (content == nullptr || !content->IsHeaderFooter()) return;
  TdxMakeNearestHeaderFooterActiveCommand(RichEditControl(),
                                          static_cast<TdxSectionHeaderFooterBase*>(content))
      .Execute();
}

void TdxFollowHyperlinkCommand::SelectBookmark(TdxBookmark& ABookmark) {
  TdxSelectBookmarkCommand(RichEditControl(), &ABookmark).Execute();
}

void TdxFollowHyperlinkCommand::NavigateToDocumentStart() {
  TdxStartOfDocumentCommand(RichEditControl()).Execute();
}

void TdxSelectBookmarkCommand::ChangeSelection(TdxSelection& ASelection) {
  ASelection.ClearMultiSelection();
  ASelection.SetStart(FBookmark->Start());
  ASelection.SetEnd(FBookmark->End());
}

const TdxCommandClass& TdxFollowHyperlinkCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxFollowHyperlinkCommand>(
      TdxRichEditCommandId::None, &sdxRichEditExceptionThrowInternalException,
      &sdxRichEditExceptionThrowInternalException);
  return info;
}

const TdxCommandClass& TdxSelectBookmarkCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxSelectBookmarkCommand>(
      TdxRichEditCommandId::None, &sdxRichEditCommandSelectBookmarkMenuCaption,
      &sdxRichEditCommandSelectBookmarkDescription);
  return info;
}
