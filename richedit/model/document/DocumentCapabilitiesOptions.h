#pragma once

#include <cstdint>

#include "platform/core/Events.h"
#include "platform/core/Set.h"

enum class TdxDocumentCapability : uint8_t { Default = 0, Disabled = 1, Enabled = 2, Hidden = 3 };

// The option actions a change of the capabilities reports.
enum class TdxDocumentCapabilitiesChangeAction : uint8_t {
  Undo = 0,
  CharacterFormatting = 1,
  ParagraphFormatting = 2
};
using TdxDocumentCapabilitiesChangeActions = platform::Set<TdxDocumentCapabilitiesChangeAction, 8>;

// Which content kinds and operations a document allows. Default counts as allowed.
class TdxDocumentCapabilitiesOptions {
 public:
  virtual ~TdxDocumentCapabilitiesOptions() = default;

  TdxDocumentCapability Undo() const { return FUndo; }
  void SetUndo(TdxDocumentCapability AValue) {
    Set(FUndo, AValue, TdxDocumentCapabilitiesChangeAction::Undo);
  }
  bool UndoAllowed() const { return IsAllowed(FUndo); }
  TdxDocumentCapability CharacterFormatting() const { return FCharacterFormatting; }
  void SetCharacterFormatting(TdxDocumentCapability AValue) {
    Set(FCharacterFormatting, AValue, TdxDocumentCapabilitiesChangeAction::CharacterFormatting);
  }
  bool CharacterFormattingAllowed() const { return IsAllowed(FCharacterFormatting); }
  TdxDocumentCapability ParagraphFormatting() const { return FParagraphFormatting; }
  void SetParagraphFormatting(TdxDocumentCapability AValue) {
    Set(FParagraphFormatting, AValue, TdxDocumentCapabilitiesChangeAction::ParagraphFormatting);
  }
  bool ParagraphFormattingAllowed() const { return IsAllowed(FParagraphFormatting); }
  // Hyperlinks change nothing that is laid out, so a change reports no action.
  TdxDocumentCapability Hyperlinks() const { return FHyperlinks; }
  void SetHyperlinks(TdxDocumentCapability AValue) { FHyperlinks = AValue; }
  bool HyperlinksAllowed() const { return IsAllowed(FHyperlinks); }
  // Floating objects: the property setters ask at every write; nothing laid out is reset here.
  TdxDocumentCapability FloatingObjects() const { return FFloatingObjects; }
  void SetFloatingObjects(TdxDocumentCapability AValue) { FFloatingObjects = AValue; }
  bool FloatingObjectsAllowed() const { return IsAllowed(FFloatingObjects); }
  // Sections: a section break asked for where they are not allowed becomes a paragraph mark.
  TdxDocumentCapability Sections() const { return FSections; }
  void SetSections(TdxDocumentCapability AValue) { FSections = AValue; }
  bool SectionsAllowed() const { return IsAllowed(FSections); }
  // Tables: the readers ask when a table starts; content already laid out is not touched.
  TdxDocumentCapability Tables() const { return FTables; }
  void SetTables(TdxDocumentCapability AValue) { FTables = AValue; }
  bool TablesAllowed() const { return IsAllowed(FTables); }
  // Inline pictures: the readers ask for each picture; a picture refused is left out.
  TdxDocumentCapability InlinePictures() const { return FInlinePictures; }
  void SetInlinePictures(TdxDocumentCapability AValue) { FInlinePictures = AValue; }
  bool InlinePicturesAllowed() const { return IsAllowed(FInlinePictures); }

  // Content kinds a copy asks about: a target without paragraphs takes a space per paragraph
  // mark, one without bookmarks takes none, one without headers and footers gets none copied.
  TdxDocumentCapability Paragraphs() const { return FParagraphs; }
  void SetParagraphs(TdxDocumentCapability AValue) { FParagraphs = AValue; }
  bool ParagraphsAllowed() const { return IsAllowed(FParagraphs); }
  TdxDocumentCapability Bookmarks() const { return FBookmarks; }
  void SetBookmarks(TdxDocumentCapability AValue) { FBookmarks = AValue; }
  bool BookmarksAllowed() const { return IsAllowed(FBookmarks); }
  TdxDocumentCapability HeadersFooters() const { return FHeadersFooters; }
  void SetHeadersFooters(TdxDocumentCapability AValue) { FHeadersFooters = AValue; }
  bool HeadersFootersAllowed() const { return IsAllowed(FHeadersFooters); }
  // Notes: where they are not allowed the readers leave the notes of a file out and the plain
  // text writer writes no note texts.
  TdxDocumentCapability FootNotes() const { return FFootNotes; }
  void SetFootNotes(TdxDocumentCapability AValue) { FFootNotes = AValue; }
  bool FootNotesAllowed() const { return IsAllowed(FFootNotes); }
  TdxDocumentCapability EndNotes() const { return FEndNotes; }
  void SetEndNotes(TdxDocumentCapability AValue) { FEndNotes = AValue; }
  bool EndNotesAllowed() const { return IsAllowed(FEndNotes); }

  // Tab stops and styles: a copy into a document that does not allow them leaves the copied
  // paragraphs' stops and the copied runs' and paragraphs' styles out.
  TdxDocumentCapability ParagraphTabs() const { return FParagraphTabs; }
  void SetParagraphTabs(TdxDocumentCapability AValue) { FParagraphTabs = AValue; }
  bool ParagraphTabsAllowed() const { return IsAllowed(FParagraphTabs); }
  TdxDocumentCapability ParagraphStyle() const { return FParagraphStyle; }
  void SetParagraphStyle(TdxDocumentCapability AValue) { FParagraphStyle = AValue; }
  bool ParagraphStyleAllowed() const { return IsAllowed(FParagraphStyle); }
  TdxDocumentCapability CharacterStyle() const { return FCharacterStyle; }
  void SetCharacterStyle(TdxDocumentCapability AValue) { FCharacterStyle = AValue; }
  bool CharacterStyleAllowed() const { return IsAllowed(FCharacterStyle); }

  // Fields: where they are Disabled, a load and a save drop every field and keep its result as
  // plain text. Nothing laid out is reset by a change.
  TdxDocumentCapability Fields() const { return FFields; }
  void SetFields(TdxDocumentCapability AValue) { FFields = AValue; }
  bool FieldsAllowed() const { return IsAllowed(FFields); }

  // Numbering by kind of list: the readers ask before they create a list, the writers before
  // they write one.
  TdxDocumentCapability NumberingBulleted() const { return FNumberingBulleted; }
  void SetNumberingBulleted(TdxDocumentCapability AValue) { FNumberingBulleted = AValue; }
  bool NumberingBulletedAllowed() const { return IsAllowed(FNumberingBulleted); }
  TdxDocumentCapability NumberingSimple() const { return FNumberingSimple; }
  void SetNumberingSimple(TdxDocumentCapability AValue) { FNumberingSimple = AValue; }
  bool NumberingSimpleAllowed() const { return IsAllowed(FNumberingSimple); }
  TdxDocumentCapability NumberingMultiLevel() const { return FNumberingMultiLevel; }
  void SetNumberingMultiLevel(TdxDocumentCapability AValue) { FNumberingMultiLevel = AValue; }
  bool NumberingMultiLevelAllowed() const { return IsAllowed(FNumberingMultiLevel); }

  static bool IsAllowed(TdxDocumentCapability AValue) {
    return AValue == TdxDocumentCapability::Default || AValue == TdxDocumentCapability::Enabled;
  }

  platform::MulticastEvent<const TdxDocumentCapabilitiesChangeActions&> Changed;

 private:
  void Set(TdxDocumentCapability& AField, TdxDocumentCapability AValue,
           TdxDocumentCapabilitiesChangeAction AAction) {
    if (AField == AValue) return;
    AField = AValue;
    Changed.Invoke(TdxDocumentCapabilitiesChangeActions{AAction});
  }

  TdxDocumentCapability FUndo = TdxDocumentCapability::Default;
  TdxDocumentCapability FCharacterFormatting = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphFormatting = TdxDocumentCapability::Default;
  TdxDocumentCapability FHyperlinks = TdxDocumentCapability::Default;
  TdxDocumentCapability FFloatingObjects = TdxDocumentCapability::Default;
  TdxDocumentCapability FSections = TdxDocumentCapability::Default;
  TdxDocumentCapability FTables = TdxDocumentCapability::Default;
  TdxDocumentCapability FInlinePictures = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphs = TdxDocumentCapability::Default;
  TdxDocumentCapability FBookmarks = TdxDocumentCapability::Default;
  TdxDocumentCapability FHeadersFooters = TdxDocumentCapability::Default;
  TdxDocumentCapability FFootNotes = TdxDocumentCapability::Default;
  TdxDocumentCapability FEndNotes = TdxDocumentCapability::Default;
  TdxDocumentCapability FFields = TdxDocumentCapability::Default;
  TdxDocumentCapability FNumberingBulleted = TdxDocumentCapability::Default;
  TdxDocumentCapability FNumberingSimple = TdxDocumentCapability::Default;
  TdxDocumentCapability FNumberingMultiLevel = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphTabs = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphStyle = TdxDocumentCapability::Default;
  TdxDocumentCapability FCharacterStyle = TdxDocumentCapability::Default;
};
