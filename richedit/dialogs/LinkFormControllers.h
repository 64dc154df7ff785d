#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "richedit/dialogs/FormController.h"
#include "richedit/model/document/HyperlinkInfo.h"

class IdxRichEditControl;
class TdxBookmark;
class TdxDocumentModel;
class TdxPieceTable;

// The hyperlink and bookmark dialogs without a window.

enum class TdxHyperlinkUriType : uint8_t { None = 0, Url = 1, Anchor = 2 };

// What the hyperlink dialog edits: the caller's link, the range it covers or the selection, and
// the text the link shows.
struct TdxHyperlinkFormControllerParameters {
  IdxRichEditControl* Control = nullptr;      // not owned
  TdxHyperlinkInfo* HyperlinkInfo = nullptr;  // the caller's, not owned
  TdxPieceTable* PieceTable = nullptr;        // not owned; the range's
  int32_t Start = 0;
  int32_t End = 0;
  String InitialTextToDisplay;
  String TextToDisplay;
  // The user changed the text to display.
  bool TextSource() const { return TextToDisplay != InitialTextToDisplay; }
};

class TdxHyperlinkFormController : public TdxFormController {
 public:
  explicit TdxHyperlinkFormController(TdxHyperlinkFormControllerParameters& AParameters);

  String NavigateUri;
  String Anchor;
  String ToolTip;
  String Target;
  TdxHyperlinkUriType UriType = TdxHyperlinkUriType::Url;

  const String& TextToDisplay() const { return FParameters.TextToDisplay; }
  void SetTextToDisplay(const String& AValue) { FParameters.TextToDisplay = AValue; }
  bool TextSource() const { return FParameters.TextSource(); }
  // The range lies in one paragraph and holds no picture, so its text can be retyped.
  bool CanChangeDisplayText() const;
  // OK: a web address that is not empty, or a bookmark the document has.
  bool CanApply() const;
  // The document's bookmarks, hidden ones too, by name.
  std::vector<String> BookmarkNames() const;

  // The link's address and anchor: a last "#" that is not the first character splits them.
  void ApplyChanges() override;

  // The four frame names and their descriptions' order.
  static const std::vector<String>& TargetFrames();

 private:
  bool HasBookmark(const String& AName) const;

  TdxHyperlinkFormControllerParameters& FParameters;
};

// The bookmark dialog: every change goes to the document at once through the bookmark commands.
class TdxBookmarkFormController : public TdxFormController {
 public:
  explicit TdxBookmarkFormController(IdxRichEditControl* AControl) : FControl(AControl) {}

  IdxRichEditControl* Control() const { return FControl; }
  std::vector<TdxBookmark*> GetBookmarksSortedByName(bool AIncludeHidden) const;
  std::vector<TdxBookmark*> GetBookmarksSortedByLocation(bool AIncludeHidden) const;
  // A bookmark of the trimmed name over the selection. One of that name already (hidden ones
  // too) is replaced only when AAskReplace answers yes; false when nothing was made.
  bool CreateBookmark(const String& AName, const std::function<bool(const String& AQuestion)>& AAskReplace);
  void DeleteBookmark(TdxBookmark* ABookmark);
  void SelectBookmark(TdxBookmark* ABookmark);
  // The bookmark lies in the piece table of the selection.
  bool CanSelectBookmark(const TdxBookmark* ABookmark) const;
  static bool ValidateName(const String& AName);
  // The bookmark the dialog opens on: the innermost one around the caret, else the one before
  // it, wrapping round to the last.
  TdxBookmark* GetCurrentBookmark() const;

  void ApplyChanges() override {}

 private:
  TdxDocumentModel* DocumentModel() const;

  IdxRichEditControl* FControl;  // not owned
};
