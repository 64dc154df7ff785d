/*
 * Holds what a document may contain and do as a set of four-state capabilities, with a getter and
 * setter for the state and a query that turns it into yes or no. The document groups form a chain
 * from custom to simple to full, in which each level adds capabilities and overrides the queries
 * for them. The full group also owns the numbering and detailed character groups. Changes made
 * through the setters go to the base's SetValue with an action that names the option, and
 * listeners read those actions to decide what to do.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "richedit/model/document/NotificationOptions.h"

// Two of the states allow and two refuse, so code that only needs yes or no should ask IsAllowed
// and not compare with one state. Default is the zero value and the one that the capability fields
// start with.
enum class TdxDocumentCapability : uint8_t { Default = 0, Disabled = 1, Enabled = 2, Hidden = 3 };

// Default and Enabled allow what a capability guards; Disabled and Hidden do not, and Hidden also
// asks the user interface to hide it.
inline bool IsAllowed(TdxDocumentCapability AValue) {
  // Default passes as well as Enabled, so a capability nobody has set is allowed. For example,
  // Default gives true, while Hidden fails both comparisons and gives false just as Disabled does.
  return AValue == TdxDocumentCapability::Default || AValue == TdxDocumentCapability::Enabled;
}

// The kinds of numbered list a document allows; the readers ask before they create a list, the
// writers before they write one.
class TdxNumberingOptions : public TdxRichEditNotificationOptions {
 public:
  TdxDocumentCapability Bulleted() const { return FBulleted; }
  // This is the pattern of the setters here: the field, the new value and the action naming the
  // option go to SetValue together. The action must match the field, since listeners learn from it
  // which option changed. The document model, for instance, looks for the Undo action and ignores
  // the others.
  void SetBulleted(TdxDocumentCapability AValue) {
    SetValue(FBulleted, AValue, TdxRichEditOptionsAction::Bulleted);
  }
  // The query reads the field anew at each call, so a change of the option shows in the next
  // answer without any cached state to refresh.
  bool BulletedAllowed() const { return ::IsAllowed(FBulleted); }
  TdxDocumentCapability Simple() const { return FSimple; }
  void SetSimple(TdxDocumentCapability AValue) {
    SetValue(FSimple, AValue, TdxRichEditOptionsAction::Simple);
  }
  bool SimpleAllowed() const { return ::IsAllowed(FSimple); }
  TdxDocumentCapability MultiLevel() const { return FMultiLevel; }
  void SetMultiLevel(TdxDocumentCapability AValue) {
    SetValue(FMultiLevel, AValue, TdxRichEditOptionsAction::MultiLevel);
  }
  bool MultiLevelAllowed() const { return ::IsAllowed(FMultiLevel); }

  // Takes the base type so that a caller can assign without knowing the concrete group; the
  // override finds out by dynamic_cast whether the source has numbering kinds to copy.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // Written directly: a reset of the owner announces the numbering kinds with its own actions.
  void DoReset() override {
    FBulleted = TdxDocumentCapability::Default;
    FSimple = TdxDocumentCapability::Default;
    FMultiLevel = TdxDocumentCapability::Default;
  }

 private:
  // The fields start as Default, so a new group allows bulleted, simple and multilevel lists
  // before anybody sets or resets it.
  TdxDocumentCapability FBulleted = TdxDocumentCapability::Default;
  TdxDocumentCapability FSimple = TdxDocumentCapability::Default;
  TdxDocumentCapability FMultiLevel = TdxDocumentCapability::Default;
};

// Which character properties may be formatted one by one.
class TdxCharacterFormattingDetailedOptions : public TdxRichEditNotificationOptions {
 public:
  TdxDocumentCapability AllCaps() const { return FAllCaps; }
  // A property added to this group needs its field, getter, setter and query, and also a line in
  // Assign and one in DoReset. Without the first line a copied group keeps its old value, and
  // without the second a reset leaves the property as it was.
  void SetAllCaps(TdxDocumentCapability AValue) {
    SetValue(FAllCaps, AValue, TdxRichEditOptionsAction::AllCaps);
  }
  bool AllCapsAllowed() const { return ::IsAllowed(FAllCaps); }
  TdxDocumentCapability BackColor() const { return FBackColor; }
  void SetBackColor(TdxDocumentCapability AValue) {
    SetValue(FBackColor, AValue, TdxRichEditOptionsAction::BackColor);
  }
  bool BackColorAllowed() const { return ::IsAllowed(FBackColor); }
  TdxDocumentCapability FontBold() const { return FFontBold; }
  void SetFontBold(TdxDocumentCapability AValue) {
    SetValue(FFontBold, AValue, TdxRichEditOptionsAction::FontBold);
  }
  bool FontBoldAllowed() const { return ::IsAllowed(FFontBold); }
  TdxDocumentCapability FontItalic() const { return FFontItalic; }
  void SetFontItalic(TdxDocumentCapability AValue) {
    SetValue(FFontItalic, AValue, TdxRichEditOptionsAction::FontItalic);
  }
  bool FontItalicAllowed() const { return ::IsAllowed(FFontItalic); }
  TdxDocumentCapability FontName() const { return FFontName; }
  void SetFontName(TdxDocumentCapability AValue) {
    SetValue(FFontName, AValue, TdxRichEditOptionsAction::FontName);
  }
  bool FontNameAllowed() const { return ::IsAllowed(FFontName); }
  TdxDocumentCapability FontSize() const { return FFontSize; }
  void SetFontSize(TdxDocumentCapability AValue) {
    SetValue(FFontSize, AValue, TdxRichEditOptionsAction::FontSize);
  }
  bool FontSizeAllowed() const { return ::IsAllowed(FFontSize); }
  TdxDocumentCapability FontStrikeout() const { return FFontStrikeout; }
  void SetFontStrikeout(TdxDocumentCapability AValue) {
    SetValue(FFontStrikeout, AValue, TdxRichEditOptionsAction::FontStrikeout);
  }
  bool FontStrikeoutAllowed() const { return ::IsAllowed(FFontStrikeout); }
  TdxDocumentCapability FontUnderline() const { return FFontUnderline; }
  void SetFontUnderline(TdxDocumentCapability AValue) {
    SetValue(FFontUnderline, AValue, TdxRichEditOptionsAction::FontUnderline);
  }
  bool FontUnderlineAllowed() const { return ::IsAllowed(FFontUnderline); }
  TdxDocumentCapability ForeColor() const { return FForeColor; }
  void SetForeColor(TdxDocumentCapability AValue) {
    SetValue(FForeColor, AValue, TdxRichEditOptionsAction::ForeColor);
  }
  bool ForeColorAllowed() const { return ::IsAllowed(FForeColor); }
  // This is the capability for the hidden character property and has nothing to do with the state
  // TdxDocumentCapability::Hidden. The two can meet: SetHidden(TdxDocumentCapability::Hidden)
  // makes HiddenAllowed() answer false.
  TdxDocumentCapability Hidden() const { return FHidden; }
  void SetHidden(TdxDocumentCapability AValue) {
    SetValue(FHidden, AValue, TdxRichEditOptionsAction::Hidden);
  }
  bool HiddenAllowed() const { return ::IsAllowed(FHidden); }
  TdxDocumentCapability Script() const { return FScript; }
  void SetScript(TdxDocumentCapability AValue) {
    SetValue(FScript, AValue, TdxRichEditOptionsAction::Script);
  }
  bool ScriptAllowed() const { return ::IsAllowed(FScript); }
  TdxDocumentCapability StrikeoutColor() const { return FStrikeoutColor; }
  void SetStrikeoutColor(TdxDocumentCapability AValue) {
    SetValue(FStrikeoutColor, AValue, TdxRichEditOptionsAction::StrikeoutColor);
  }
  bool StrikeoutColorAllowed() const { return ::IsAllowed(FStrikeoutColor); }
  // Held apart from FontStrikeout: neither setter looks at the other field, so FontStrikeout may
  // be refused while StrikeoutWordsOnly still answers as allowed. A caller that needs both has to
  // ask both.
  TdxDocumentCapability StrikeoutWordsOnly() const { return FStrikeoutWordsOnly; }
  void SetStrikeoutWordsOnly(TdxDocumentCapability AValue) {
    SetValue(FStrikeoutWordsOnly, AValue, TdxRichEditOptionsAction::StrikeoutWordsOnly);
  }
  bool StrikeoutWordsOnlyAllowed() const { return ::IsAllowed(FStrikeoutWordsOnly); }
  TdxDocumentCapability UnderlineColor() const { return FUnderlineColor; }
  void SetUnderlineColor(TdxDocumentCapability AValue) {
    SetValue(FUnderlineColor, AValue, TdxRichEditOptionsAction::UnderlineColor);
  }
  bool UnderlineColorAllowed() const { return ::IsAllowed(FUnderlineColor); }
  TdxDocumentCapability UnderlineWordsOnly() const { return FUnderlineWordsOnly; }
  void SetUnderlineWordsOnly(TdxDocumentCapability AValue) {
    SetValue(FUnderlineWordsOnly, AValue, TdxRichEditOptionsAction::UnderlineWordsOnly);
  }
  bool UnderlineWordsOnlyAllowed() const { return ::IsAllowed(FUnderlineWordsOnly); }

  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // Goes through the setters, so each property that leaves its value is handed to SetValue with
  // the action that names it.
  void DoReset() override {
    SetAllCaps(TdxDocumentCapability::Default);
    SetBackColor(TdxDocumentCapability::Default);
    SetFontBold(TdxDocumentCapability::Default);
    SetFontItalic(TdxDocumentCapability::Default);
    SetFontName(TdxDocumentCapability::Default);
    SetFontSize(TdxDocumentCapability::Default);
    SetFontStrikeout(TdxDocumentCapability::Default);
    SetFontUnderline(TdxDocumentCapability::Default);
    SetForeColor(TdxDocumentCapability::Default);
    SetHidden(TdxDocumentCapability::Default);
    SetScript(TdxDocumentCapability::Default);
    SetStrikeoutColor(TdxDocumentCapability::Default);
    SetStrikeoutWordsOnly(TdxDocumentCapability::Default);
    SetUnderlineColor(TdxDocumentCapability::Default);
    SetUnderlineWordsOnly(TdxDocumentCapability::Default);
  }

 private:
  // Independent states, one for each property. They say nothing about CharacterFormatting of the
  // document groups, which is a separate capability with its own query.
  TdxDocumentCapability FAllCaps = TdxDocumentCapability::Default;
  TdxDocumentCapability FBackColor = TdxDocumentCapability::Default;
  TdxDocumentCapability FFontBold = TdxDocumentCapability::Default;
  TdxDocumentCapability FFontItalic = TdxDocumentCapability::Default;
  TdxDocumentCapability FFontName = TdxDocumentCapability::Default;
  TdxDocumentCapability FFontSize = TdxDocumentCapability::Default;
  TdxDocumentCapability FFontStrikeout = TdxDocumentCapability::Default;
  TdxDocumentCapability FFontUnderline = TdxDocumentCapability::Default;
  TdxDocumentCapability FForeColor = TdxDocumentCapability::Default;
  TdxDocumentCapability FHidden = TdxDocumentCapability::Default;
  TdxDocumentCapability FScript = TdxDocumentCapability::Default;
  TdxDocumentCapability FStrikeoutColor = TdxDocumentCapability::Default;
  TdxDocumentCapability FStrikeoutWordsOnly = TdxDocumentCapability::Default;
  TdxDocumentCapability FUnderlineColor = TdxDocumentCapability::Default;
  TdxDocumentCapability FUnderlineWordsOnly = TdxDocumentCapability::Default;
};

// What content and operations a document allows. The queries ending in Allowed answer false
// for a capability the group does not have, so a smaller document's group refuses what it
// cannot hold.
class TdxCustomDocumentCapabilitiesOptions : public TdxRichEditNotificationOptions {
 public:
  // Makes the free function usable by its short name in the derived groups. The leading colons are
  // needed: inside this class the plain name finds this static member, which would then call
  // itself without end.
  static bool IsAllowed(TdxDocumentCapability AValue) { return ::IsAllowed(AValue); }

  // A copy into a target without paragraphs takes a space per paragraph mark.
  TdxDocumentCapability Paragraphs() const { return FParagraphs; }
  // The value is stored as given, with all four states kept apart. Only ParagraphsAllowed folds
  // them into yes or no, so a reader of Paragraphs() can still tell Disabled from Hidden.
  void SetParagraphs(TdxDocumentCapability AValue) {
    SetValue(FParagraphs, AValue, TdxRichEditOptionsAction::Paragraphs);
  }
  TdxDocumentCapability Undo() const { return FUndo; }
  // The document model listens for this action and switches its history when it arrives;
  // CreateDocumentHistory then picks the kind of history by UndoAllowed. Setting this option
  // therefore reaches further than a later query.
  void SetUndo(TdxDocumentCapability AValue) { SetValue(FUndo, AValue, TdxRichEditOptionsAction::Undo); }
  // The queries are virtual so that code holding a pointer to this base gets the answer of the
  // actual group. A capability introduced by a derived group needs its default here, answering
  // false, and an override there that reads the field.
  virtual bool BookmarksAllowed() const { return false; }
  virtual bool CharacterFormattingAllowed() const { return false; }
  virtual bool CharacterStyleAllowed() const { return false; }
  virtual bool EndNotesAllowed() const { return false; }
  virtual bool FieldsAllowed() const { return false; }
  virtual bool FloatingObjectsAllowed() const { return false; }
  virtual bool FootNotesAllowed() const { return false; }
  virtual bool HeadersFootersAllowed() const { return false; }
  virtual bool HyperlinksAllowed() const { return false; }
  virtual bool InlinePicturesAllowed() const { return false; }
  virtual bool ParagraphFormattingAllowed() const { return false; }
  // Answered from a field of this class and not with a fixed false, because paragraphs, like undo,
  // are a capability that this smallest group already has.
  virtual bool ParagraphsAllowed() const { return IsAllowed(FParagraphs); }
  virtual bool ParagraphFramesAllowed() const { return false; }
  virtual bool ParagraphStyleAllowed() const { return false; }
  virtual bool ParagraphTabsAllowed() const { return false; }
  virtual bool SectionsAllowed() const { return false; }
  virtual bool TableCellStyleAllowed() const { return false; }
  virtual bool TablesAllowed() const { return false; }
  virtual bool TableStyleAllowed() const { return false; }
  virtual bool TabSymbolAllowed() const { return false; }
  virtual bool UndoAllowed() const { return IsAllowed(FUndo); }

  // Copies the two capabilities held here. The derived groups call it after copying their own,
  // which is how Paragraphs and Undo reach a group from a source of any type in the chain.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // The root of the chain of document resets: the derived versions call down to here first and
  // then set their own capabilities back. Resetting Undo to Default allows undo again if it had
  // been refused.
  void DoReset() override {
    SetParagraphs(TdxDocumentCapability::Default);
    SetUndo(TdxDocumentCapability::Default);
  }

 private:
  TdxDocumentCapability FParagraphs = TdxDocumentCapability::Default;
  TdxDocumentCapability FUndo = TdxDocumentCapability::Default;
};

// The capabilities of a document without notes, fields, styles or sections.
class TdxSimpleDocumentCapabilitiesOptions : public TdxCustomDocumentCapabilitiesOptions {
 public:
  TdxDocumentCapability CharacterFormatting() const { return FCharacterFormatting; }
  // A refusal here leaves the detailed character group alone; the two are stored separately and
  // neither setter changes the other.
  void SetCharacterFormatting(TdxDocumentCapability AValue) {
    SetValue(FCharacterFormatting, AValue, TdxRichEditOptionsAction::CharacterFormatting);
  }
  // Inline pictures: the readers ask for each picture; a picture refused is left out.
  TdxDocumentCapability InlinePictures() const { return FInlinePictures; }
  void SetInlinePictures(TdxDocumentCapability AValue) {
    SetValue(FInlinePictures, AValue, TdxRichEditOptionsAction::InlinePictures);
  }
  TdxDocumentCapability Hyperlinks() const { return FHyperlinks; }
  void SetHyperlinks(TdxDocumentCapability AValue) {
    SetValue(FHyperlinks, AValue, TdxRichEditOptionsAction::Hyperlinks);
  }
  TdxDocumentCapability ParagraphFormatting() const { return FParagraphFormatting; }
  void SetParagraphFormatting(TdxDocumentCapability AValue) {
    SetValue(FParagraphFormatting, AValue, TdxRichEditOptionsAction::ParagraphFormatting);
  }
  // The plain name IsAllowed here is the static member inherited from the custom group, which
  // passes the value to the free function. For example, FCharacterFormatting at Enabled gives true
  // where the base would answer false.
  bool CharacterFormattingAllowed() const override { return IsAllowed(FCharacterFormatting); }
  bool InlinePicturesAllowed() const override { return IsAllowed(FInlinePictures); }
  bool HyperlinksAllowed() const override { return IsAllowed(FHyperlinks); }
  bool ParagraphFormattingAllowed() const override { return IsAllowed(FParagraphFormatting); }

  // A source of the full type passes the cast too, since it derives from this class. A simple
  // group can thus be filled from a full one: it takes the capabilities it knows and the rest of
  // the source is left unread.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  void DoReset() override {
    // Without this call Paragraphs and Undo would keep their values through a reset, because the
    // code below touches only the capabilities added by this class.
    TdxCustomDocumentCapabilitiesOptions::DoReset();
    SetCharacterFormatting(TdxDocumentCapability::Default);
    SetInlinePictures(TdxDocumentCapability::Default);
    SetHyperlinks(TdxDocumentCapability::Default);
    SetParagraphFormatting(TdxDocumentCapability::Default);
  }

 private:
  // As these start at Default, a new simple group allows its formatting, pictures and hyperlinks,
  // while queries it does not override, such as TablesAllowed, go on answering false.
  TdxDocumentCapability FCharacterFormatting = TdxDocumentCapability::Default;
  TdxDocumentCapability FInlinePictures = TdxDocumentCapability::Default;
  TdxDocumentCapability FHyperlinks = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphFormatting = TdxDocumentCapability::Default;
};

// The capabilities of the full document, with the numbering kinds and the character properties
// one by one, whose changes it announces as its own.
class TdxDocumentCapabilitiesOptions : public TdxSimpleDocumentCapabilitiesOptions {
 public:
  // Makes the two owned groups and subscribes to them. The subscriptions are what lets a change
  // inside one of them be heard by a listener of this group.
  TdxDocumentCapabilitiesOptions();

  // A copy into a target without bookmarks takes none, one without headers and footers gets
  // none copied.
  TdxDocumentCapability Bookmarks() const { return FBookmarks; }
  // Only the option changes here; bookmarks that a document already holds are not touched by this
  // setter.
  void SetBookmarks(TdxDocumentCapability AValue) {
    SetValue(FBookmarks, AValue, TdxRichEditOptionsAction::Bookmarks);
  }
  TdxDocumentCapability CharacterStyle() const { return FCharacterStyle; }
  void SetCharacterStyle(TdxDocumentCapability AValue) {
    SetValue(FCharacterStyle, AValue, TdxRichEditOptionsAction::CharacterStyle);
  }
  TdxDocumentCapability EndNotes() const { return FEndNotes; }
  void SetEndNotes(TdxDocumentCapability AValue) {
    SetValue(FEndNotes, AValue, TdxRichEditOptionsAction::EndNotes);
  }
  // Fields: where they are Disabled, a load and a save drop every field and keep its result as
  // plain text.
  TdxDocumentCapability Fields() const { return FFields; }
  // The states that refuse differ for fields. The document model removes them when the state is
  // exactly Disabled; with Hidden the query FieldsAllowed is false too, but that removal does not
  // take place.
  void SetFields(TdxDocumentCapability AValue) {
    SetValue(FFields, AValue, TdxRichEditOptionsAction::Fields);
  }
  // Floating objects: the property setters ask at every write.
  TdxDocumentCapability FloatingObjects() const { return FFloatingObjects; }
  void SetFloatingObjects(TdxDocumentCapability AValue) {
    SetValue(FFloatingObjects, AValue, TdxRichEditOptionsAction::FloatingObjects);
  }
  // Notes: where they are not allowed the readers leave the notes of a file out and the plain
  // text writer writes no note texts.
  TdxDocumentCapability FootNotes() const { return FFootNotes; }
  // Footnotes and endnotes have separate options, so refusing one kind leaves the other as it is.
  void SetFootNotes(TdxDocumentCapability AValue) {
    SetValue(FFootNotes, AValue, TdxRichEditOptionsAction::FootNotes);
  }
  TdxDocumentCapability HeadersFooters() const { return FHeadersFooters; }
  void SetHeadersFooters(TdxDocumentCapability AValue) {
    SetValue(FHeadersFooters, AValue, TdxRichEditOptionsAction::HeadersFooters);
  }
  TdxDocumentCapability ParagraphFrames() const { return FParagraphFrames; }
  void SetParagraphFrames(TdxDocumentCapability AValue) {
    SetValue(FParagraphFrames, AValue, TdxRichEditOptionsAction::ParagraphFrames);
  }
  TdxDocumentCapability ParagraphStyle() const { return FParagraphStyle; }
  void SetParagraphStyle(TdxDocumentCapability AValue) {
    SetValue(FParagraphStyle, AValue, TdxRichEditOptionsAction::ParagraphStyle);
  }
  // Tab stops and styles: a copy into a document that does not allow them leaves the copied
  // paragraphs' stops and the copied runs' and paragraphs' styles out.
  TdxDocumentCapability ParagraphTabs() const { return FParagraphTabs; }
  void SetParagraphTabs(TdxDocumentCapability AValue) {
    SetValue(FParagraphTabs, AValue, TdxRichEditOptionsAction::ParagraphTabs);
  }
  // Sections: a section break asked for where they are not allowed becomes a paragraph mark.
  TdxDocumentCapability Sections() const { return FSections; }
  void SetSections(TdxDocumentCapability AValue) {
    SetValue(FSections, AValue, TdxRichEditOptionsAction::Sections);
  }
  TdxDocumentCapability TableCellStyle() const { return FTableCellStyle; }
  void SetTableCellStyle(TdxDocumentCapability AValue) {
    SetValue(FTableCellStyle, AValue, TdxRichEditOptionsAction::TableCellStyle);
  }
  // Tables: the readers ask when a table starts; content already laid out is not touched.
  TdxDocumentCapability Tables() const { return FTables; }
  void SetTables(TdxDocumentCapability AValue) {
    SetValue(FTables, AValue, TdxRichEditOptionsAction::Tables);
  }
  TdxDocumentCapability TableStyle() const { return FTableStyle; }
  void SetTableStyle(TdxDocumentCapability AValue) {
    SetValue(FTableStyle, AValue, TdxRichEditOptionsAction::TableStyle);
  }
  TdxDocumentCapability TabSymbol() const { return FTabSymbol; }
  void SetTabSymbol(TdxDocumentCapability AValue) {
    SetValue(FTabSymbol, AValue, TdxRichEditOptionsAction::TabSymbol);
  }
  // These overrides replace the fixed false of the custom group by the state held here. An
  // override left out would compile without complaint and the capability would stay refused
  // whatever its setter was given.
  bool BookmarksAllowed() const override { return IsAllowed(FBookmarks); }
  bool CharacterStyleAllowed() const override { return IsAllowed(FCharacterStyle); }
  bool EndNotesAllowed() const override { return IsAllowed(FEndNotes); }
  bool FieldsAllowed() const override { return IsAllowed(FFields); }
  bool FloatingObjectsAllowed() const override { return IsAllowed(FFloatingObjects); }
  bool FootNotesAllowed() const override { return IsAllowed(FFootNotes); }
  bool HeadersFootersAllowed() const override { return IsAllowed(FHeadersFooters); }
  bool ParagraphFramesAllowed() const override { return IsAllowed(FParagraphFrames); }
  bool ParagraphStyleAllowed() const override { return IsAllowed(FParagraphStyle); }
  bool ParagraphTabsAllowed() const override { return IsAllowed(FParagraphTabs); }
  bool SectionsAllowed() const override { return IsAllowed(FSections); }
  bool TableCellStyleAllowed() const override { return IsAllowed(FTableCellStyle); }
  bool TablesAllowed() const override { return IsAllowed(FTables); }
  bool TableStyleAllowed() const override { return IsAllowed(FTableStyle); }
  bool TabSymbolAllowed() const override { return IsAllowed(FTabSymbol); }

  // The group stays owned by this object, and the caller may change it through the pointer. The
  // pointer is not null, and it is valid for as long as this object lives.
  TdxNumberingOptions* Numbering() const { return FNumbering.get(); }
  // Copies into the owned group; the group itself stays.
  void SetNumbering(const TdxNumberingOptions* AValue) { FNumbering->Assign(AValue); }
  // Handed out without const, like the numbering group, so its setters can be called even through
  // a const reference to this object.
  TdxCharacterFormattingDetailedOptions* CharacterFormattingDetailed() const {
    return FCharacterFormattingDetailed.get();
  }

  // Besides the states of this class it copies the contents of both owned groups, and then lets
  // the parent copy what the smaller groups hold.
  void Assign(const TdxRichEditNotificationOptions* ASource) override;

 protected:
  // Covers the inherited capabilities, those of this class and both owned groups, so that after it
  // each of them is back at Default.
  void DoReset() override;

 private:
  // A new full group allows everything it names, as Default counts as allowed. Restrictions come
  // only from a later setter or Assign.
  TdxDocumentCapability FBookmarks = TdxDocumentCapability::Default;
  TdxDocumentCapability FCharacterStyle = TdxDocumentCapability::Default;
  TdxDocumentCapability FEndNotes = TdxDocumentCapability::Default;
  TdxDocumentCapability FFields = TdxDocumentCapability::Default;
  TdxDocumentCapability FFloatingObjects = TdxDocumentCapability::Default;
  TdxDocumentCapability FFootNotes = TdxDocumentCapability::Default;
  TdxDocumentCapability FHeadersFooters = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphFrames = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphStyle = TdxDocumentCapability::Default;
  TdxDocumentCapability FParagraphTabs = TdxDocumentCapability::Default;
  TdxDocumentCapability FSections = TdxDocumentCapability::Default;
  TdxDocumentCapability FTableCellStyle = TdxDocumentCapability::Default;
  TdxDocumentCapability FTables = TdxDocumentCapability::Default;
  TdxDocumentCapability FTableStyle = TdxDocumentCapability::Default;
  TdxDocumentCapability FTabSymbol = TdxDocumentCapability::Default;
  // Owned here and filled in by the constructor. The object is kept through Assign, SetNumbering
  // and reset, which change its contents; replacing it would leave the subscription made in the
  // constructor on the old one.
  std::unique_ptr<TdxNumberingOptions> FNumbering;
  // Kept for the whole life of this object for the same reason as the numbering group.
  std::unique_ptr<TdxCharacterFormattingDetailedOptions> FCharacterFormattingDetailed;
};
