#include "richedit/commands/FollowHyperlinkCommand.h"

#include "platform/core/Format.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {

TdxHyperlinkOpener& HyperlinkOpener() {
  static TdxHyperlinkOpener opener;
  return opener;
}

}  // namespace

void SetHyperlinkOpener(TdxHyperlinkOpener AOpener) { HyperlinkOpener() = std::move(AOpener); }

bool IsSafeHyperlinkAddress(const String& AAddress) {
  // Leading blanks would let a local path pass as something else to a lenient handler.
  for (const StringView scheme : {StringView(u"http://"), StringView(u"https://"), StringView(u"mailto:")})
    if (AAddress.size() > scheme.size() &&
        platform::SameTextAscii(StringView(AAddress).substr(0, scheme.size()), scheme))
      return true;
  return false;
}

void TdxFollowHyperlinkCommand::UpdateUIStateCore(IdxCommandUIState& AState) {
  CheckExecutedAtUIThread();
  AState.SetEnabled(FField != nullptr && GetActivePieceTable() != nullptr);
  AState.SetVisible(true);
  AState.SetChecked(false);
}

void TdxFollowHyperlinkCommand::ExecuteCore() {
  TdxPieceTable* pieceTable = GetActivePieceTable();
  if (!FField || !pieceTable) return;
  const String address = pieceTable->GetHyperlinkInfo(*FField).CreateUrl();
  if (address.empty()) return;
  if (IsSafeHyperlinkAddress(address) && HyperlinkOpener() && HyperlinkOpener()(address)) return;
  ShowWarningMessage(
      platform::Format(platform::GetResourceString(sdxRichEditCommandHyperlinkNotOpened), {address}));
}

const TdxCommandClass& TdxFollowHyperlinkCommand::ClassInfo() {
  static const TdxCommandClass info = MakeCommandClass<TdxFollowHyperlinkCommand>(
      TdxRichEditCommandId::None, &sdxRichEditExceptionThrowInternalException,
      &sdxRichEditExceptionThrowInternalException);
  return info;
}
