/*
 * Copies and resets the capability groups. An Assign tests by dynamic_cast whether the source is
 * of its own type, copies through the setters when it is, and then calls the parent's Assign, so a
 * source of a smaller type still fills the levels that both share. The full document's group also
 * copies and resets two groups that it owns. The work of an Assign runs inside InUpdate, and the
 * parent's Assign opens its own bracket within it.
 */
#include "richedit/model/document/DocumentCapabilitiesOptions.h"

// A source that is not a TdxNumberingOptions, or is null, makes the cast give null: the three
// kinds then keep their values and the call just goes on to the base.
void TdxNumberingOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxNumberingOptions*>(ASource)) {
      SetBulleted(source->Bulleted());
      SetSimple(source->Simple());
      SetMultiLevel(source->MultiLevel());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxCharacterFormattingDetailedOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxCharacterFormattingDetailedOptions*>(ASource)) {
      SetAllCaps(source->AllCaps());
      SetBackColor(source->BackColor());
      SetFontBold(source->FontBold());
      SetFontItalic(source->FontItalic());
      SetFontName(source->FontName());
      SetFontSize(source->FontSize());
      SetFontStrikeout(source->FontStrikeout());
      SetFontUnderline(source->FontUnderline());
      SetForeColor(source->ForeColor());
      SetHidden(source->Hidden());
      SetScript(source->Script());
      SetStrikeoutColor(source->StrikeoutColor());
      SetStrikeoutWordsOnly(source->StrikeoutWordsOnly());
      SetUnderlineColor(source->UnderlineColor());
      SetUnderlineWordsOnly(source->UnderlineWordsOnly());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

// Undo is copied through its setter like the rest, so an Assign that changes it can make the
// subscribed document model switch its history.
void TdxCustomDocumentCapabilitiesOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxCustomDocumentCapabilitiesOptions*>(ASource)) {
      SetParagraphs(source->Paragraphs());
      SetUndo(source->Undo());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxSimpleDocumentCapabilitiesOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxSimpleDocumentCapabilitiesOptions*>(ASource)) {
      SetCharacterFormatting(source->CharacterFormatting());
      SetHyperlinks(source->Hyperlinks());
      SetInlinePictures(source->InlinePictures());
      SetParagraphFormatting(source->ParagraphFormatting());
    }
    // The parent repeats the test with its own type, so a source that is only a
    // TdxCustomDocumentCapabilitiesOptions still passes on Paragraphs and Undo.
    TdxCustomDocumentCapabilitiesOptions::Assign(ASource);
  });
}

// The two groups live as long as this object, and Assign and DoReset use them without a null test,
// so they must be made here.
TdxDocumentCapabilitiesOptions::TdxDocumentCapabilitiesOptions()
    : FNumbering(std::make_unique<TdxNumberingOptions>()),
      FCharacterFormattingDetailed(std::make_unique<TdxCharacterFormattingDetailedOptions>()) {
  SubscribeInnerOptions(*FNumbering);
  SubscribeInnerOptions(*FCharacterFormattingDetailed);
}

void TdxDocumentCapabilitiesOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxDocumentCapabilitiesOptions*>(ASource)) {
      SetBookmarks(source->Bookmarks());
      SetCharacterStyle(source->CharacterStyle());
      SetEndNotes(source->EndNotes());
      SetFields(source->Fields());
      SetFloatingObjects(source->FloatingObjects());
      SetFootNotes(source->FootNotes());
      SetHeadersFooters(source->HeadersFooters());
      SetParagraphFrames(source->ParagraphFrames());
      SetParagraphStyle(source->ParagraphStyle());
      SetParagraphTabs(source->ParagraphTabs());
      SetSections(source->Sections());
      SetTableCellStyle(source->TableCellStyle());
      SetTables(source->Tables());
      SetTableStyle(source->TableStyle());
      SetTabSymbol(source->TabSymbol());
      // The values go into the group already owned. The pointer is not replaced, so one obtained
      // from Numbering() before the Assign stays valid.
      FNumbering->Assign(source->Numbering());
      FCharacterFormattingDetailed->Assign(source->CharacterFormattingDetailed());
    }
    TdxSimpleDocumentCapabilitiesOptions::Assign(ASource);
  });
}

void TdxDocumentCapabilitiesOptions::DoReset() {
  // The parent resets its capabilities first, and it calls its own parent in turn. A capability
  // added to this class needs a line here and one in Assign.
  TdxSimpleDocumentCapabilitiesOptions::DoReset();
  SetBookmarks(TdxDocumentCapability::Default);
  SetCharacterStyle(TdxDocumentCapability::Default);
  SetEndNotes(TdxDocumentCapability::Default);
  SetFields(TdxDocumentCapability::Default);
  SetFloatingObjects(TdxDocumentCapability::Default);
  SetFootNotes(TdxDocumentCapability::Default);
  SetHeadersFooters(TdxDocumentCapability::Default);
  SetParagraphFrames(TdxDocumentCapability::Default);
  SetParagraphStyle(TdxDocumentCapability::Default);
  SetParagraphTabs(TdxDocumentCapability::Default);
  SetSections(TdxDocumentCapability::Default);
  SetTableCellStyle(TdxDocumentCapability::Default);
  SetTables(TdxDocumentCapability::Default);
  SetTableStyle(TdxDocumentCapability::Default);
  SetTabSymbol(TdxDocumentCapability::Default);
  FNumbering->Reset();
  FCharacterFormattingDetailed->Reset();
}
