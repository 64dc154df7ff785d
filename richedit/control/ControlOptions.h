#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/NotificationOptions.h"

class TdxAuthenticationOptions;
class TdxAutoCorrectOptions;
class TdxBookmarkOptions;
class TdxDocumentModel;
class TdxDocumentSaveOptions;
class TdxRichEditDocumentExportOptions;
class TdxRichEditDocumentImportOptions;
class TdxFieldOptions;
class TdxFormattingMarkVisibilityOptions;
class TdxPrintingOptions;
class TdxRangePermissionOptions;
class TdxRichEditMailMergeOptions;
class TdxTableOptions;

enum class TdxRichEditBaseValueSource : uint8_t { Auto = 0, Document = 1, Control = 2 };
enum class TdxPageBreakInsertMode : uint8_t { NewLine = 0, CurrentLine = 1 };

// What the user may do in the editor (each a capability), the zoom range, how pasted content and
// typed page breaks behave, and what a tab key inserts.
class TdxRichEditBehaviorOptions : public TdxRichEditNotificationOptions {
 public:
  static constexpr float DefaultMinZoomFactor = 0.1f;
  static constexpr float DefaultMaxZoomFactor = 5.0f;

  TdxDocumentCapability Copy() const { return FAllowCopy; }
  void SetCopy(TdxDocumentCapability AValue) {
    SetValue(FAllowCopy, AValue, TdxRichEditOptionsAction::AllowCopy);
  }
  TdxDocumentCapability Paste() const { return FAllowPaste; }
  void SetPaste(TdxDocumentCapability AValue) {
    SetValue(FAllowPaste, AValue, TdxRichEditOptionsAction::AllowPaste);
  }
  TdxDocumentCapability Drag() const { return FAllowDrag; }
  void SetDrag(TdxDocumentCapability AValue) {
    SetValue(FAllowDrag, AValue, TdxRichEditOptionsAction::AllowDrag);
  }
  TdxDocumentCapability Drop() const { return FAllowDrop; }
  void SetDrop(TdxDocumentCapability AValue) {
    SetValue(FAllowDrop, AValue, TdxRichEditOptionsAction::AllowDrop);
  }
  TdxDocumentCapability Cut() const { return FAllowCut; }
  void SetCut(TdxDocumentCapability AValue) {
    SetValue(FAllowCut, AValue, TdxRichEditOptionsAction::AllowCut);
  }
  TdxDocumentCapability Printing() const { return FAllowPrinting; }
  void SetPrinting(TdxDocumentCapability AValue) {
    SetValue(FAllowPrinting, AValue, TdxRichEditOptionsAction::AllowPrinting);
  }
  TdxDocumentCapability Zooming() const { return FAllowZooming; }
  void SetZooming(TdxDocumentCapability AValue) {
    SetValue(FAllowZooming, AValue, TdxRichEditOptionsAction::AllowZooming);
  }
  TdxDocumentCapability SaveAs() const { return FAllowSaveAs; }
  void SetSaveAs(TdxDocumentCapability AValue) {
    SetValue(FAllowSaveAs, AValue, TdxRichEditOptionsAction::AllowSaveAs);
  }
  TdxDocumentCapability Save() const { return FAllowSave; }
  void SetSave(TdxDocumentCapability AValue) {
    SetValue(FAllowSave, AValue, TdxRichEditOptionsAction::AllowSave);
  }
  TdxDocumentCapability CreateNew() const { return FAllowCreateNew; }
  void SetCreateNew(TdxDocumentCapability AValue) {
    SetValue(FAllowCreateNew, AValue, TdxRichEditOptionsAction::AllowCreateNew);
  }
  TdxDocumentCapability Open() const { return FAllowOpen; }
  void SetOpen(TdxDocumentCapability AValue) {
    SetValue(FAllowOpen, AValue, TdxRichEditOptionsAction::AllowOpen);
  }
  TdxDocumentCapability ShowPopupMenu() const { return FAllowShowPopupMenu; }
  void SetShowPopupMenu(TdxDocumentCapability AValue) {
    SetValue(FAllowShowPopupMenu, AValue, TdxRichEditOptionsAction::AllowShowPopupMenu);
  }
  TdxDocumentCapability OfficeScrolling() const { return FAllowOfficeScrolling; }
  void SetOfficeScrolling(TdxDocumentCapability AValue) {
    SetValue(FAllowOfficeScrolling, AValue, TdxRichEditOptionsAction::AllowOfficeScrolling);
  }
  TdxDocumentCapability Touch() const { return FAllowTouch; }
  void SetTouch(TdxDocumentCapability AValue) {
    SetValue(FAllowTouch, AValue, TdxRichEditOptionsAction::AllowTouch);
  }

  bool CopyAllowed() const { return IsAllowed(FAllowCopy); }
  bool PasteAllowed() const { return IsAllowed(FAllowPaste); }
  bool DragAllowed() const { return IsAllowed(FAllowDrag); }
  bool DropAllowed() const { return IsAllowed(FAllowDrop); }
  bool CutAllowed() const { return IsAllowed(FAllowCut); }
  bool PrintingAllowed() const { return IsAllowed(FAllowPrinting); }
  bool ZoomingAllowed() const { return IsAllowed(FAllowZooming); }
  bool SaveAsAllowed() const { return IsAllowed(FAllowSaveAs); }
  bool SaveAllowed() const { return IsAllowed(FAllowSave); }
  bool CreateNewAllowed() const { return IsAllowed(FAllowCreateNew); }
  bool OpenAllowed() const { return IsAllowed(FAllowOpen); }
  bool ShowPopupMenuAllowed() const { return IsAllowed(FAllowShowPopupMenu); }
  bool OfficeScrollingAllowed() const { return IsAllowed(FAllowOfficeScrolling); }
  bool TouchAllowed() const { return IsAllowed(FAllowTouch); }

  bool PasteSingleCellAsText() const { return FPasteSingleCellAsText; }
  void SetPasteSingleCellAsText(bool AValue) {
    SetValue(FPasteSingleCellAsText, AValue, TdxRichEditOptionsAction::PasteSingleCellAsText);
  }
  TdxLineBreakSubstitute PasteLineBreakSubstitution() const { return FPasteLineBreakSubstitution; }
  void SetPasteLineBreakSubstitution(TdxLineBreakSubstitute AValue) {
    SetValue(FPasteLineBreakSubstitution, AValue, TdxRichEditOptionsAction::PasteLineBreakSubstitution);
  }
  // The zoom range always stays within 10 % and 500 %, with the minimum not above the maximum:
  // a value outside is moved to the nearest limit (not a number counts as the other limit).
  float MinZoomFactor() const { return FMinZoomFactor; }
  void SetMinZoomFactor(float AValue);
  float MaxZoomFactor() const { return FMaxZoomFactor; }
  void SetMaxZoomFactor(float AValue);
  TdxRichEditBaseValueSource FontSource() const { return FFontSource; }
  void SetFontSource(TdxRichEditBaseValueSource AValue) {
    SetValue(FFontSource, AValue, TdxRichEditOptionsAction::FontSource);
  }
  TdxRichEditBaseValueSource ForeColorSource() const { return FForeColorSource; }
  void SetForeColorSource(TdxRichEditBaseValueSource AValue) {
    SetValue(FForeColorSource, AValue, TdxRichEditOptionsAction::ForeColorSource);
  }
  const String& TabMarker() const { return FTabMarker; }
  void SetTabMarker(const String& AValue) {
    SetValue(FTabMarker, AValue, TdxRichEditOptionsAction::TabMarker);
  }
  bool UseFontSubstitution() const { return FUseFontSubstitution; }
  void SetUseFontSubstitution(bool AValue) {
    SetValue(FUseFontSubstitution, AValue, TdxRichEditOptionsAction::UseFontSubstitution);
  }
  bool OvertypeAllowed() const { return FOvertypeAllowed; }
  void SetOvertypeAllowed(bool AValue) {
    SetValue(FOvertypeAllowed, AValue, TdxRichEditOptionsAction::OvertypeAllowed);
  }
  TdxPageBreakInsertMode PageBreakInsertMode() const { return FPageBreakInsertMode; }
  void SetPageBreakInsertMode(TdxPageBreakInsertMode AValue) {
    SetValue(FPageBreakInsertMode, AValue, TdxRichEditOptionsAction::PageBreakInsertMode);
  }

  // Two zoom factors are equal within a ten-thousandth, relative to the smaller one.
  static bool SameZoomFactor(float A, float B);
  // Settings store only what differs from the defaults.
  bool ShouldStoreMinZoomFactor() const { return !SameZoomFactor(FMinZoomFactor, DefaultMinZoomFactor); }
  bool ShouldStoreMaxZoomFactor() const { return !SameZoomFactor(FMaxZoomFactor, DefaultMaxZoomFactor); }
  bool ShouldStoreTabMarker() const { return FTabMarker != u"\t"; }

  // Scrolling, touch and the paste's line breaks are neither copied nor reset.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override;

 private:
  TdxDocumentCapability FAllowCopy = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowPaste = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowDrag = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowDrop = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowCut = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowPrinting = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowZooming = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowSaveAs = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowSave = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowCreateNew = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowOpen = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowShowPopupMenu = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowOfficeScrolling = TdxDocumentCapability::Default;
  TdxDocumentCapability FAllowTouch = TdxDocumentCapability::Default;
  bool FPasteSingleCellAsText = false;
  TdxLineBreakSubstitute FPasteLineBreakSubstitution = TdxLineBreakSubstitute::None;
  float FMinZoomFactor = DefaultMinZoomFactor;
  float FMaxZoomFactor = DefaultMaxZoomFactor;
  TdxRichEditBaseValueSource FFontSource = TdxRichEditBaseValueSource::Auto;
  TdxRichEditBaseValueSource FForeColorSource = TdxRichEditBaseValueSource::Auto;
  String FTabMarker = u"\t";
  bool FUseFontSubstitution = true;
  bool FOvertypeAllowed = true;
  TdxPageBreakInsertMode FPageBreakInsertMode = TdxPageBreakInsertMode::NewLine;
};

// Whether merging paragraphs joins their content and which style the joined paragraph keeps.
class TdxRichEditEditingOptions : public TdxRichEditNotificationOptions {
 public:
  bool MergeParagraphsContent() const { return FMergeParagraphsContent; }
  void SetMergeParagraphsContent(bool AValue) {
    SetValue(FMergeParagraphsContent, AValue, TdxRichEditOptionsAction::MergeParagraphsContent);
  }
  bool MergeUseFirstParagraphStyle() const { return FMergeUseFirstParagraphStyle; }
  void SetMergeUseFirstParagraphStyle(bool AValue) {
    SetValue(FMergeUseFirstParagraphStyle, AValue, TdxRichEditOptionsAction::MergeUseFirstParagraphStyle);
  }
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // Written directly: a reset announces nothing of this group.
  void DoReset() override {
    FMergeParagraphsContent = true;
    FMergeUseFirstParagraphStyle = true;
  }

 private:
  bool FMergeParagraphsContent = true;
  bool FMergeUseFirstParagraphStyle = true;
};

// How far a regular-expression match of the search may reach with certainty.
class TdxDocumentSearchOptions : public TdxRichEditNotificationOptions {
 public:
  int32_t RegExResultMaxGuaranteedLength() const { return FRegExResultMaxGuaranteedLength; }
  void SetRegExResultMaxGuaranteedLength(int32_t AValue) {
    SetValue(FRegExResultMaxGuaranteedLength, AValue,
             TdxRichEditOptionsAction::RegExResultMaxGuaranteedLength);
  }

 protected:
  void DoReset() override { SetRegExResultMaxGuaranteedLength(128); }

 private:
  int32_t FRegExResultMaxGuaranteedLength = 128;
};

// Whether the spelling follows the document's language and whether text marked "no proofing" is
// checked all the same.
class TdxSpellCheckerOptions : public TdxRichEditNotificationOptions {
 public:
  bool AutoDetectDocumentCulture() const { return FAutoDetectDocumentCulture; }
  void SetAutoDetectDocumentCulture(bool AValue) {
    SetValue(FAutoDetectDocumentCulture, AValue, TdxRichEditOptionsAction::AutoDetectDocumentCulture);
  }
  bool IgnoreNoProof() const { return FIgnoreNoProof; }
  void SetIgnoreNoProof(bool AValue) {
    SetValue(FIgnoreNoProof, AValue, TdxRichEditOptionsAction::IgnoreNoProof);
  }
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override {
    SetAutoDetectDocumentCulture(true);
    SetIgnoreNoProof(false);
  }

 private:
  bool FAutoDetectDocumentCulture = true;
  bool FIgnoreNoProof = false;
};

enum class TdxRichEditRulerVisibility : uint8_t { Auto = 0, Visible = 1, Hidden = 2 };

// Whether a ruler shows.
class TdxRulerOptions : public TdxRichEditNotificationOptions {
 public:
  TdxRichEditRulerVisibility Visibility() const { return FVisibility; }
  void SetVisibility(TdxRichEditRulerVisibility AValue) {
    SetValue(FVisibility, AValue, TdxRichEditOptionsAction::Visibility);
  }
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override { SetVisibility(TdxRichEditRulerVisibility::Auto); }

 private:
  TdxRichEditRulerVisibility FVisibility = TdxRichEditRulerVisibility::Auto;
};

// The horizontal ruler, with the markers it may show.
class TdxHorizontalRulerOptions : public TdxRulerOptions {
 public:
  bool ShowTabs() const { return FShowTabs; }
  void SetShowTabs(bool AValue) { SetValue(FShowTabs, AValue, TdxRichEditOptionsAction::ShowTabs); }
  bool ShowLeftIndent() const { return FShowLeftIndent; }
  void SetShowLeftIndent(bool AValue) {
    SetValue(FShowLeftIndent, AValue, TdxRichEditOptionsAction::ShowLeftIndent);
  }
  bool ShowRightIndent() const { return FShowRightIndent; }
  void SetShowRightIndent(bool AValue) {
    SetValue(FShowRightIndent, AValue, TdxRichEditOptionsAction::ShowRightIndent);
  }
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override {
    TdxRulerOptions::DoReset();
    SetShowTabs(true);
    SetShowLeftIndent(true);
    SetShowRightIndent(true);
  }

 private:
  bool FShowTabs = true;
  bool FShowLeftIndent = true;
  bool FShowRightIndent = true;
};

class TdxVerticalRulerOptions : public TdxRulerOptions {};

// Whether hyperlinks show their tool tips and which modifier keys a click that follows a link
// needs. The low 13 bits of ModifierKeys name a key (16 Shift, 17 Ctrl, 18 Alt), the top three
// are the shortcut flags (0x2000 Shift, 0x4000 Ctrl, 0x8000 Alt): 17 and 0x4000 both mean Ctrl.
class TdxHyperlinkOptions : public TdxRichEditNotificationOptions {
 public:
  static constexpr uint16_t CtrlKey = 17;
  static constexpr uint16_t CtrlFlag = 0x4000;

  uint16_t ModifierKeys() const { return FModifierKeys; }
  void SetModifierKeys(uint16_t AValue) {
    SetValue(FModifierKeys, AValue, TdxRichEditOptionsAction::ModifierKeys);
  }
  bool ShowToolTip() const { return FShowToolTip; }
  void SetShowToolTip(bool AValue) { SetValue(FShowToolTip, AValue, TdxRichEditOptionsAction::ShowToolTip); }
  bool ModifierKeysDiffersFromCtrlFlag() const { return FModifierKeys != CtrlFlag; }
  void ResetModifierKeysToCtrlFlag() { SetModifierKeys(CtrlFlag); }
  // The modifier flags a click must hold to follow a link.
  uint16_t RequiredModifierFlags() const;
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override {
    SetShowToolTip(true);
    SetModifierKeys(CtrlKey);
  }

 private:
  uint16_t FModifierKeys = CtrlKey;
  bool FShowToolTip = true;
};

// The editor's option groups that the document model does not hold yet, kept per document in
// its service manager so that every server over one document sees the same settings.
class TdxDocumentControlSettings {
 public:
  static TdxDocumentControlSettings& Of(TdxDocumentModel& ADocumentModel);

  TdxRichEditBehaviorOptions& Behavior() { return FBehavior; }
  TdxRichEditEditingOptions& Editing() { return FEditing; }
  TdxDocumentSearchOptions& Search() { return FSearch; }
  TdxSpellCheckerOptions& Spelling() { return FSpelling; }
  TdxAutoCorrectOptions& AutoCorrect() { return *FAutoCorrect; }

  TdxDocumentControlSettings();
  ~TdxDocumentControlSettings();

 private:
  std::unique_ptr<TdxAutoCorrectOptions> FAutoCorrect;
  TdxRichEditBehaviorOptions FBehavior;
  TdxRichEditEditingOptions FEditing;
  TdxDocumentSearchOptions FSearch;
  TdxSpellCheckerOptions FSpelling;
};

class IdxRichEditDocumentServer;

// The root of the editor's options tree. Nearly every group lives with the document, so that
// the settings travel with it; the root hands them out, owns the ruler and hyperlink groups, and
// announces the changes of the groups it watches as its own. It must go before the document
// whose groups it watches.
class TdxRichEditControlOptionsBase : public TdxRichEditNotificationOptions {
 public:
  // ADocumentServer: not owned; may be none (the document's groups are then none).
  explicit TdxRichEditControlOptionsBase(IdxRichEditDocumentServer* ADocumentServer);
  ~TdxRichEditControlOptionsBase() override;

  TdxAuthenticationOptions* Authentication() const;
  TdxAutoCorrectOptions* AutoCorrect() const;
  TdxRichEditBehaviorOptions* Behavior() const;
  TdxBookmarkOptions* Bookmarks() const;
  TdxDocumentCapabilitiesOptions* DocumentCapabilities() const;
  TdxDocumentSaveOptions* DocumentSaveOptions() const;
  // The reader and writer options of every format (RichEditDocumentImportOptions.h).
  TdxRichEditDocumentImportOptions* Import() const;
  TdxRichEditDocumentExportOptions* Export() const;
  TdxFieldOptions* Fields() const;
  TdxFormattingMarkVisibilityOptions* FormattingMarkVisibility() const;
  TdxHorizontalRulerOptions* HorizontalRuler() const { return FHorizontalRuler.get(); }
  TdxHyperlinkOptions* Hyperlinks() const { return FHyperlinks.get(); }
  TdxRichEditMailMergeOptions* MailMerge() const;
  TdxPrintingOptions* Printing() const;
  TdxRangePermissionOptions* RangePermissions() const;
  TdxDocumentSearchOptions* Search() const;
  TdxSpellCheckerOptions* Spelling() const;
  TdxRichEditEditingOptions* Editing() const;
  TdxTableOptions* TableOptions() const;
  TdxVerticalRulerOptions* VerticalRuler() const { return FVerticalRuler.get(); }

  // Each setter copies the given group into the tree's own; the tree's groups are never replaced.
  void SetBehavior(const TdxRichEditBehaviorOptions* AValue);
  void SetDocumentSaveOptions(const TdxDocumentSaveOptions* AValue);

  void Assign(const TdxRichEditNotificationOptions* ASource) override;

  // The server puts another document in place of its own (a load swaps the loaded one in): the
  // tree stops watching the old document's groups before, and watches the new one's after.
  void DetachDocumentGroups() { UnsubscribeModelOptionsEvents(); }
  void AttachDocumentGroups() { SubscribeModelOptionsEvents(); }
  // The groups that the document model itself holds, copied from ASource into ATarget: a document
  // made to take another's place starts with the settings the user had.
  static void CopyDocumentGroups(TdxDocumentModel& ASource, TdxDocumentModel& ATarget);

 protected:
  TdxDocumentModel* DocumentModel() const;

 private:
  void SubscribeModelOptionsEvents();
  void UnsubscribeModelOptionsEvents();

  IdxRichEditDocumentServer* FDocumentServer;  // not owned
  std::unique_ptr<TdxVerticalRulerOptions> FVerticalRuler;
  std::unique_ptr<TdxHorizontalRulerOptions> FHorizontalRuler;
  std::unique_ptr<TdxHyperlinkOptions> FHyperlinks;
  // The model's groups this root listens to, with its subscriptions.
  std::vector<std::pair<TdxRichEditNotificationOptions*, uint64_t>> FModelSubscriptions;
};

// The options of a server without a window: pictures that HTML links to are read while the page
// loads, never after it.
class TdxRichEditDocumentServerOptions : public TdxRichEditControlOptionsBase {
 public:
  explicit TdxRichEditDocumentServerOptions(IdxRichEditDocumentServer* ADocumentServer);
};
