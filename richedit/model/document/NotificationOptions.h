#pragma once

#include <cstdint>

#include "platform/core/Events.h"
#include "platform/core/Set.h"

// What a change of an option group touched: one action per changed property, named after it
// (the groups list their exceptions). Listeners decide from the set what to redo.
enum class TdxRichEditOptionsAction : uint8_t {
  AllCaps,
  AllowAlternateStyleNames,
  AllowCopy,
  AllowCreateNew,
  AllowCut,
  AllowDrag,
  AllowDrop,
  AllowNameResolution,
  AllowNonLinkedListDefinitions,
  AllowOfficeScrolling,
  AllowOpen,
  AllowPaste,
  AllowPrinting,
  AllowSave,
  AllowSaveAs,
  AllowShowPopupMenu,
  AllowTablesToExtendIntoMargins,
  AllowTouch,
  AllowZooming,
  AlternateImageFolder,
  AsyncImageLoading,
  AuthenticationEMail,
  AuthenticationGroup,
  AuthenticationPassword,
  AuthenticationUserName,
  AutoDetectDocumentCulture,
  AutoDetectEncoding,
  BackColor,
  BackColorExportMode,
  BookmarkColor,
  Bookmarks,
  BookmarkVisibility,
  Bulleted,
  CharacterFormatting,
  CharacterStyle,
  CssPropertiesExportType,
  CurrentFileName,
  CurrentFormat,
  DataSource,
  Date,
  DefaultCharacterPropertiesExportToCss,
  DefaultFileName,
  DefaultFormat,
  DefaultTableCellMargin,
  DefaultTableCellSpacing,
  DetectUrls,
  DuplicateObjectAsMetafile,
  EmbedImages,
  EnablePageBackgroundOnPrint,
  Encoding,
  EndNoteNamePrefix,
  EndNoteNumberStringFormat,
  EndNotes,
  EndNoteSeparator,
  ExportBulletsAndNumbering,
  ExportFinalParagraphMark,
  ExportHiddenText,
  ExportImageSize,
  ExportRootTag,
  ExportToClipboard,
  FallbackFormat,
  FieldCodeEndMarker,
  FieldCodeStartMarker,
  FieldResultEndMarker,
  Fields,
  FloatingObjects,
  FontBold,
  FontItalic,
  FontName,
  FontSize,
  FontSource,
  FontStrikeout,
  FontUnderline,
  FontUnit,
  FootNoteNamePrefix,
  FootNoteNumberStringFormat,
  FootNotes,
  FootNoteSeparator,
  ForeColor,
  ForeColorSource,
  GridLines,
  HeadersFooters,
  Hidden,
  HiddenText,
  HighlightColor,
  HighlightMode,
  HtmlNumberingListExportFormat,
  Hyperlinks,
  IgnoreDeletedText,
  IgnoreFloatProperty,
  IgnoreInsertedText,
  IgnoreMetaCharset,
  IgnoreNoProof,
  IgnoreParagraphOutlineLevel,
  IgnoreParseErrors,
  InlinePictures,
  InsertOptions,
  KeepBookmarksForRemovedRanges,
  KeepExternalImageSize,
  KeepLastParagraph,
  KeepPermissionsForRemovedRanges,
  LimitBookmarkNameTo40Chars,
  LimitFontNameTo31Chars,
  LimitStyleNameTo253Chars,
  ListExportFormat,
  MaintainDocumentSectionSettings,
  MatchHorizontalTableIndentsToTextEdge,
  MaxZoomFactor,
  MergeParagraphsContent,
  MergeUseFirstParagraphStyle,
  MinZoomFactor,
  ModifierKeys,
  MultiLevel,
  OverrideImageResolution,
  OvertypeAllowed,
  PageBreakInsertMode,
  ParagraphFormatting,
  ParagraphFrames,
  ParagraphMark,
  Paragraphs,
  ParagraphStyle,
  ParagraphTabs,
  PasteLineBreakSubstitution,
  PasteSingleCellAsText,
  RangePermissionsBracketsColor,
  RangePermissionsColor,
  RangePermissionsHighlightBracketsColor,
  RangePermissionsHighlightColor,
  RangePermissionsVisibility,
  RegExResultMaxGuaranteedLength,
  ReplaceSpaceWithNonBreakingSpaceInsidePre,
  Script,
  Sections,
  Separator,
  ShowHiddenText,
  ShowLeftIndent,
  ShowRightIndent,
  ShowTabs,
  ShowToolTip,
  Simple,
  Space,
  StrikeoutColor,
  StrikeoutWordsOnly,
  TabCharacter,
  TableCellStyle,
  Tables,
  TableStyle,
  TabMarker,
  TabSymbol,
  ThrowExceptionOnInvalidFormatSwitch,
  Time,
  UnderlineColor,
  UnderlineTocHyperlinks,
  UnderlineWordsOnly,
  Undo,
  UpdateDocVariablesBeforeCopy,
  UpdateDocVariablesBeforePrint,
  UpdateFieldsOnPaste,
  UriExportType,
  UseCurrentCultureForDateTimeFormatting,
  UseFontSubstitution,
  UseHtml5,
  ViewMergedData,
  Visibility,
  WrapContentInGroup,
};
inline constexpr size_t dxRichEditOptionsActionCount =
    static_cast<size_t>(TdxRichEditOptionsAction::WrapContentInGroup) + 1;
using TdxRichEditOptionsActions = platform::Set<TdxRichEditOptionsAction, dxRichEditOptionsActionCount>;

class TdxRichEditNotificationOptions;

struct TdxRichEditNotificationOptionsChangedArgs {
  TdxRichEditOptionsActions Actions;
};

// The base of every option group. A setter that really changes a value reports its action;
// inside BeginUpdate/EndUpdate the actions are collected and announced once, as one set, through
// Changed. Actions reported while nobody listens are dropped, not kept for a later listener.
// A new group holds its defaults and has no listeners.
class TdxRichEditNotificationOptions {
 public:
  TdxRichEditNotificationOptions() = default;
  virtual ~TdxRichEditNotificationOptions();
  TdxRichEditNotificationOptions(const TdxRichEditNotificationOptions&) = delete;
  TdxRichEditNotificationOptions& operator=(const TdxRichEditNotificationOptions&) = delete;

  void BeginUpdate() { ++FLockCount; }
  // Announces what was collected once the outermost bracket closes.
  void EndUpdate();
  // Closes the bracket without announcing; what was collected goes out with the next
  // announcement made while unlocked.
  void CancelUpdate() { --FLockCount; }
  bool IsLocked() const { return FLockCount > 0; }
  // The defaults again, announced once with every action whose value changed.
  void Reset();
  // None resets the group. A source of the group's own class (or one derived from it) is copied
  // property by property through the setters; any other source changes nothing.
  virtual void Assign(const TdxRichEditNotificationOptions* ASource);

  platform::MulticastEvent<TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs&>
      Changed;

 protected:
  // Sets every property to its default through the setters.
  virtual void DoReset() {}
  void DoChanged(const TdxRichEditOptionsActions& AActions);
  void DoChanged(TdxRichEditOptionsAction AAction) { DoChanged(TdxRichEditOptionsActions{AAction}); }
  // Makes the actions of a nested group this group's own (held back while this one is locked).
  // The nested group must not outlive this one's subscription: owners subscribe their own
  // nested groups only, which die with them.
  void SubscribeInnerOptions(TdxRichEditNotificationOptions& AInner);
  void OnInnerOptionsChanged(const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
    DoChanged(AArgs.Actions);
  }

  // Stores AValue and reports AAction only when it differs from the stored value.
  template <typename T>
  void SetValue(T& AField, const T& AValue, TdxRichEditOptionsAction AAction) {
    if (AField == AValue) return;
    AField = AValue;
    DoChanged(AAction);
  }

  // Runs ABody inside a batch bracket that closes on every way out.
  template <typename F>
  void InUpdate(F&& ABody) {
    BeginUpdate();
    try {
      ABody();
    } catch (...) {
      EndUpdateAfterFailure();
      throw;
    }
    EndUpdate();
  }

 private:
  void EndUpdateAfterFailure() noexcept;

  TdxRichEditOptionsActions FChanges;
  int32_t FLockCount = 0;
};
