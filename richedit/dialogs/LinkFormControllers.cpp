/*
 * Holds the logic of two dialogs, one that edits a hyperlink and one that manages bookmarks. The
 * hyperlink controller loads the caller's link into its own fields, and ApplyChanges writes them
 * back into that link; the display text is the exception, as it lives in the caller's parameters
 * and changes there at once. The bookmark controller keeps no edits: it queries the model afresh
 * for each request and runs a command for each change, so its ApplyChanges has nothing to do.
 */
#include "richedit/dialogs/LinkFormControllers.h"

#include <algorithm>

#include "platform/text/Case.h"
#include "richedit/commands/BookmarkCommands.h"
#include "richedit/commands/FollowHyperlinkCommand.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/view/RichEditControlInterfaces.h"

namespace {

// A missing control is treated like a control without a document: callers get null and report no
// bookmarks.
const TdxDocumentModel* ModelOf(IdxRichEditControl* AControl) {
  return AControl ? AControl->DocumentModel() : nullptr;
}

}  // namespace

// TdxHyperlinkFormController

const std::vector<String>& TdxHyperlinkFormController::TargetFrames() {
  static const std::vector<String> frames = {u"_blank", u"_parent", u"_self", u"_top"};
  return frames;
}

// The parameters are kept by reference and written to, so the caller's object must outlive this
// controller. A null HyperlinkInfo is read as an empty link.
TdxHyperlinkFormController::TdxHyperlinkFormController(TdxHyperlinkFormControllerParameters& AParameters)
    : FParameters(AParameters) {
  const TdxHyperlinkInfo info = AParameters.HyperlinkInfo ? *AParameters.HyperlinkInfo : TdxHyperlinkInfo();
  if (info.NavigateUri().empty() && !info.Anchor().empty() && HasBookmark(info.Anchor())) {
    UriType = TdxHyperlinkUriType::Anchor;
    Anchor = info.Anchor();
  } else {
    UriType = TdxHyperlinkUriType::Url;
    NavigateUri = info.CreateUrl();
    if (NavigateUri.empty()) NavigateUri = u"http://";
  }
  ToolTip = info.ToolTip();
  Target = info.Target();
  // An empty range leaves the caller's text alone. A range whose text cannot be retyped gets an
  // empty text, so its content is never offered for editing.
  if (AParameters.End > AParameters.Start && AParameters.PieceTable != nullptr)
    AParameters.TextToDisplay = CanChangeDisplayText()
                                    ? platform::Trim(AParameters.PieceTable->GetPlainText(
                                          AParameters.Start, AParameters.End - AParameters.Start))
                                    : String();
  // Sets the baseline for TextSource, which reports a change only once the text differs from this.
  AParameters.InitialTextToDisplay = AParameters.TextToDisplay;
}

bool TdxHyperlinkFormController::HasBookmark(const String& AName) const {
  const TdxDocumentModel* model = ModelOf(FParameters.Control);
  if (model == nullptr) return false;
  for (const TdxBookmark* bookmark : model->GetBookmarks(true))
    if (bookmark->Name() == AName) return true;
  return false;
}

bool TdxHyperlinkFormController::CanChangeDisplayText() const {
  const TdxPieceTable* table = FParameters.PieceTable;
  if (table == nullptr || FParameters.End <= FParameters.Start) return true;
  // The paragraph of End itself is looked up, so a range whose End is already the first position
  // of the next paragraph counts as spanning two.
  if (table->FindParagraphIndex(FParameters.Start) != table->FindParagraphIndex(FParameters.End))
    return false;
  const std::unique_ptr<TdxRunInfo> info =
      table->FindRunInfo(FParameters.Start, FParameters.End - FParameters.Start);
  for (int32_t i = info->Start().RunIndex(); i <= info->End().RunIndex(); ++i)
    if (dynamic_cast<const TdxInlinePictureRun*>(table->Runs()->GetItem(i)) != nullptr) return false;
  return true;
}

bool TdxHyperlinkFormController::CanApply() const {
  if (UriType == TdxHyperlinkUriType::Anchor) return !Anchor.empty() && HasBookmark(Anchor);
  return !NavigateUri.empty();
}

std::vector<String> TdxHyperlinkFormController::BookmarkNames() const {
  std::vector<String> names;
  if (const TdxDocumentModel* model = ModelOf(FParameters.Control))
    for (const TdxBookmark* bookmark : model->GetBookmarks(true)) names.push_back(bookmark->Name());
  // The stable sort leaves names that compare equal in the order the model returned them.
  std::stable_sort(names.begin(), names.end(),
                   [](const String& A, const String& B) { return platform::text::AnsiCompareStr(A, B) < 0; });
  return names;
}

void TdxHyperlinkFormController::ApplyChanges() {
  if (FParameters.HyperlinkInfo == nullptr) return;
  TdxHyperlinkInfo& info = *FParameters.HyperlinkInfo;
  if (UriType == TdxHyperlinkUriType::Anchor) {
    info.SetNavigateUri(String());
    info.SetAnchor(Anchor);
  } else {
    String address = platform::Trim(NavigateUri);
    String anchor;
    // The last "#" is the split point: "page.htm#top" gives the address "page.htm" and the anchor
    // "top", and "a#b#c" gives "a#b" and "c". "#top" and "page.htm#" stay whole, since one side of
    // the split would be empty.
    const size_t hash = address.rfind(u'#');
    if (hash != String::npos && hash > 0 && hash + 1 < address.size()) {
      anchor = address.substr(hash + 1);
      address.resize(hash);
    }
    info.SetAnchor(anchor);
    info.SetNavigateUri(TdxHyperlinkUriHelper::NormalizeHyperlinkUri(address));
  }
  info.SetToolTip(ToolTip);
  info.SetTarget(Target);
  info.SetVisited(false);
  // A text the user has cleared falls back to the address as typed, or to the bookmark name, so
  // the link still shows something. A text that was empty from the start is left empty.
  if (FParameters.TextToDisplay.empty() && FParameters.TextSource())
    FParameters.TextToDisplay = NavigateUri.empty() ? Anchor : NavigateUri;
}

// TdxBookmarkFormController

TdxDocumentModel* TdxBookmarkFormController::DocumentModel() const {
  return FControl ? FControl->DocumentModel() : nullptr;
}

std::vector<TdxBookmark*> TdxBookmarkFormController::GetBookmarksSortedByLocation(bool AIncludeHidden) const {
  const TdxDocumentModel* model = DocumentModel();
  return model ? model->GetBookmarks(AIncludeHidden) : std::vector<TdxBookmark*>();
}

std::vector<TdxBookmark*> TdxBookmarkFormController::GetBookmarksSortedByName(bool AIncludeHidden) const {
  std::vector<TdxBookmark*> result = GetBookmarksSortedByLocation(AIncludeHidden);
  std::stable_sort(result.begin(), result.end(), [](const TdxBookmark* A, const TdxBookmark* B) {
    return platform::text::AnsiCompareStr(A->Name(), B->Name()) < 0;
  });
  return result;
}

bool TdxBookmarkFormController::ValidateName(const String& AName) {
  const String name = platform::Trim(AName);
  return !name.empty() && TdxBookmark::IsNameValid(name);
}

bool TdxBookmarkFormController::CreateBookmark(const String& AName,
                                               const std::function<bool(const String&)>& AAskReplace) {
  // The name is compared as it is stored: trimmed.
  const String name = platform::Trim(AName);
  // The name is validated before the search, so a bad name neither raises the question nor costs
  // an existing bookmark.
  if (!ValidateName(name)) return false;
  for (TdxBookmark* bookmark : GetBookmarksSortedByLocation(true)) {
    if (bookmark->Name() != name) continue;
    // Without a callback the answer counts as no, and the existing bookmark stays.
    if (!AAskReplace ||
        !AAskReplace(platform::GetResourceString(sdxRichEditExceptionBookmarkCreationFailing)))
      return false;
    // The old bookmark goes before the new one is created, and the loop ends at once, so the
    // deleted pointer is not read again.
    DeleteBookmark(bookmark);
    break;
  }
  TdxCreateBookmarkCommand command(FControl, name);
  command.Execute();
  return true;
}

void TdxBookmarkFormController::DeleteBookmark(TdxBookmark* ABookmark) {
  if (ABookmark == nullptr) return;
  TdxDeleteBookmarkCommand command(FControl, ABookmark);
  command.Execute();
}

bool TdxBookmarkFormController::CanSelectBookmark(const TdxBookmark* ABookmark) const {
  const TdxDocumentModel* model = DocumentModel();
  return ABookmark != nullptr && model != nullptr &&
         static_cast<const TdxCustomPieceTable*>(ABookmark->PieceTable()) == model->Selection()->PieceTable();
}

void TdxBookmarkFormController::SelectBookmark(TdxBookmark* ABookmark) {
  if (!CanSelectBookmark(ABookmark)) return;
  TdxSelectBookmarkCommand command(FControl, ABookmark);
  command.Execute();
}

TdxBookmark* TdxBookmarkFormController::GetCurrentBookmark() const {
  const TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return nullptr;
  const TdxCustomPieceTable* table = model->Selection()->PieceTable();
  struct TBoundary {
    int32_t Position;
    bool IsStart;
    TdxBookmark* Bookmark;
  };
  // Suppose A covers 0 to 10, B 3 to 6 and C 20 to 25. With the caret at 5 both A and B qualify
  // and the later start, B, wins; at 8 B has ended, so A remains. At 12 none qualifies, and the
  // boundary before C's start belongs to A. At 0 there is no boundary before A's start, so the
  // last one, C, is returned.
  std::vector<TBoundary> boundaries;
  for (TdxBookmark* bookmark : model->GetBookmarks(true)) {
    if (static_cast<const TdxCustomPieceTable*>(bookmark->PieceTable()) != table) continue;
    boundaries.push_back({bookmark->Start(), true, bookmark});
    boundaries.push_back({bookmark->End(), false, bookmark});
  }
  if (boundaries.empty()) return nullptr;
  // Document order; at one position an end comes before a start.
  std::stable_sort(boundaries.begin(), boundaries.end(), [](const TBoundary& A, const TBoundary& B) {
    if (A.Position != B.Position) return A.Position < B.Position;
    return !A.IsStart && B.IsStart;
  });
  const int32_t caret = model->Selection()->End();
  TdxBookmark* candidate = nullptr;
  for (size_t i = 0; i < boundaries.size(); ++i) {
    const TBoundary& boundary = boundaries[i];
    if (!boundary.IsStart) continue;
    // Starts come in ascending order, so a later bookmark that still reaches the caret replaces an
    // earlier one. One that starts exactly at the caret does not count as around it.
    if (boundary.Position < caret) {
      if (boundary.Bookmark->End() >= caret) candidate = boundary.Bookmark;
      continue;
    }
    if (candidate == nullptr) candidate = i > 0 ? boundaries[i - 1].Bookmark : boundaries.back().Bookmark;
    return candidate;
  }
  return candidate != nullptr ? candidate : boundaries.back().Bookmark;
}
