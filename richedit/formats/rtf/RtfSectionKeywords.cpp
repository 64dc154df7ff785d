/*
 * Turns RTF section and document layout keywords into a formatting record, and writes such a
 * record onto a section of the document model. The importer's document properties hold two
 * records: the document's defaults and the current section. Section keywords change the current
 * record, document keywords change both, and "sectd" copies the defaults over the current one.
 * "sect" hands the current record to the body content together with a flag telling whether it was
 * touched, then clears the flag. Keywords met outside the main body leave both records alone.
 * Values that depend on the record as a whole, such as continued page numbers, are settled in
 * ApplyTo.
 */
#include "richedit/formats/rtf/RtfSectionKeywords.h"

#include <algorithm>
#include <memory>

#include "richedit/formats/rtf/DefaultDestination.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/DocumentValueLimits.h"
#include "richedit/model/utils/UnitConverter.h"

// --- the record -------------------------------------------------------------------------------

void RtfDefaultMargins(const TdxDocumentModel& ADocumentModel, TdxMarginsInfo& AMargins) {
  // A file that names no margins has the format's own: 1.25 inches left and right, an inch at
  // the top and bottom, headers and footers half an inch from the edge. The model's defaults
  // are those of a new document, which a file must not be read with.
  TdxMarginsInfo& margins = AMargins;
  // Has to come first: it gives a value to the fields not set below, such as the gutter, and after
  // the setters it would overwrite them.
  margins.CopyFrom(TdxDocumentCache::Of(&ADocumentModel).MarginsInfoCache()->DefaultItem());
  const TdxDocumentModelUnitConverter& converter = *ADocumentModel.UnitConverter();
  // A twip is 1/1440 inch, so 1800 is 1.25 inches, 1440 one inch and 720 half an inch. The
  // "margl", "margr", "margt", "margb", "headery" and "footery" handlers repeat these numbers for
  // a keyword without a parameter, so a change here belongs there too.
  margins.SetLeft(converter.TwipsToModelUnits(1800));
  margins.SetRight(converter.TwipsToModelUnits(1800));
  margins.SetTop(converter.TwipsToModelUnits(1440));
  margins.SetBottom(converter.TwipsToModelUnits(1440));
  margins.SetHeaderOffset(converter.TwipsToModelUnits(720));
  margins.SetFooterOffset(converter.TwipsToModelUnits(720));
}

void TdxRtfSectionFormattingInfo::InitializeDefault(const TdxDocumentModel& ADocumentModel) {
  const TdxDocumentCache& cache = TdxDocumentCache::Of(&ADocumentModel);
  // A file that never names a paper size reaches ApplyTo with zero width and height. The 12240 and
  // 15840 in the "paperw" and "paperh" handlers stand in for a missing number, not for a missing
  // keyword.
  FPage.SetWidth(0);
  FPage.SetHeight(0);
  FPage.SetLandscape(false);
  FPage.SetPaperKind(TdxRichEditPaperKind::Custom);
  RtfDefaultMargins(ADocumentModel, FMargins);
  FColumns.CopyFrom(cache.ColumnsInfoCache()->DefaultItem());
  FGeneralSectionInfo.CopyFrom(cache.GeneralSectionInfoCache()->DefaultItem());
  FPageNumbering.CopyFrom(cache.PageNumberingInfoCache()->DefaultItem());
  FLineNumbering.CopyFrom(cache.LineNumberingInfoCache()->DefaultItem());
  // Footnotes and endnotes share one cache but have different default entries, so both are fetched
  // by index instead of through DefaultItem.
  FFootNote.CopyFrom(cache.FootNoteInfoCache()->GetItem(TdxFootNoteInfoCache::DefaultFootNoteItemIndex()));
  FEndNote.CopyFrom(cache.FootNoteInfoCache()->GetItem(TdxFootNoteInfoCache::DefaultEndNoteItemIndex()));
}

// This is what "sectd" runs. A new part of the record has to be listed here, or the value of the
// previous section would stay in force after "sectd".
void TdxRtfSectionFormattingInfo::CopyFrom(const TdxRtfSectionFormattingInfo& ASource) {
  FPage.CopyFrom(ASource.FPage);
  FMargins.CopyFrom(ASource.FMargins);
  FColumns.CopyFrom(ASource.FColumns);
  FGeneralSectionInfo.CopyFrom(ASource.FGeneralSectionInfo);
  FPageNumbering.CopyFrom(ASource.FPageNumbering);
  FLineNumbering.CopyFrom(ASource.FLineNumbering);
  FFootNote.CopyFrom(ASource.FFootNote);
  FEndNote.CopyFrom(ASource.FEndNote);
}

// Makes the column chosen by "colno" exist, filling the gap before it with default columns: index
// 2 on an empty list adds three. False means the index is outside 0 to MaxColumnCount - 1 and
// nothing was added; after true, GetItem with the current index is valid.
bool TdxRtfSectionFormattingInfo::EnsureCurrentColumn() {
  if (FCurrentColumnIndex < 0 || FCurrentColumnIndex >= MaxColumnCount) return false;
  TdxColumnInfoCollection& columns = FColumns.Columns();
  while (columns.Count() <= FCurrentColumnIndex) columns.Add(std::make_unique<TdxColumnInfo>());
  return true;
}

// The record is const here: whatever has to be adjusted for the section is adjusted in a local
// copy, so the record keeps what the file said.
void TdxRtfSectionFormattingInfo::ApplyTo(TdxSection& ASection, bool AFirstSection,
                                          const TdxDocumentModelUnitConverter& AConverter) const {
  TdxPageInfo page;
  page.CopyFrom(FPage);
  page.ValidatePaperKind(AConverter);
  ASection.Page()->CopyFrom(page);
  ASection.Margins()->CopyFrom(FMargins);
  TdxPageNumberingInfo numbering;
  numbering.CopyFrom(FPageNumbering);
  // A start number counts in the first section, or in a later one that asked for a restart. With
  // "pgnstarts5" in the second section and FRestartPageNumbering false, the 5 is dropped and
  // numbering runs on; with "pgnrestart" as well, the section starts at 5. This choice overrides
  // the continue setting stored by the keyword handlers. Zero is a valid start, a negative number
  // is not.
  if ((AFirstSection || FRestartPageNumbering) && FPageNumbering.FirstPageNumber() >= 0) {
    numbering.SetContinueNumbering(false);
  } else {
    // -1 stands for "no start number", in line with the test for zero or more above.
    numbering.SetFirstPageNumber(-1);
    numbering.SetContinueNumbering(true);
  }
  ASection.PageNumbering()->CopyFrom(numbering);
  ASection.GeneralSettings()->CopyFrom(FGeneralSectionInfo);
  ASection.LineNumbering()->CopyFrom(FLineNumbering);
  // One column is as wide as the text whatever width the file gives it, as the DOC reader and
  // other word processors lay it out: a width of a twip put a word on each line.
  TdxColumnsInfo columns;
  columns.CopyFrom(FColumns);
  // Both counts are tested because "colno" and "colw" can add columns to the list without a "cols"
  // keyword. "colno1" with "colw1" leaves one listed column and becomes equal width; "colno2" with
  // "colw2000" lists two and keeps its own widths, as does "cols2" with just the first column
  // described.
  if (!columns.EqualWidthColumns() && columns.ColumnCount() <= 1 && columns.Columns().Count() <= 1)
    columns.SetEqualWidthColumns(true);
  ASection.Columns()->CopyFrom(columns);
  ASection.FootNote()->CopyFrom(FFootNote);
  ASection.EndNote()->CopyFrom(FEndNote);
}

// --- keyword handlers -------------------------------------------------------------------------

namespace rtf_section_keywords {

using TNumbering = TdxRichEditNumberingFormat;

// Section and document keywords act in the main body and its fields only.
TdxDefaultDestination* MainBody(TdxRtfImporter& AImporter) {
  // The cast alone is not enough: headers and footers are read by the same destination class, and
  // the content's IsMain tells them from the body. The result is null for them and for other kinds
  // of destination, and callers must test it.
  auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  return body != nullptr && body->Content().IsMain() ? body : nullptr;
}

// Asking for the record also marks it as changed, even if the handler then ignores its value, as
// "cols0" does. Call it to modify the section, not to look at it.
TdxRtfSectionFormattingInfo* Section(TdxRtfImporter& AImporter) {
  if (!MainBody(AImporter)) return nullptr;
  AImporter.DocumentProperties().FSectionPropertiesChanged = true;
  return &AImporter.DocumentProperties().FSectionProperties;
}

// Pages, margins, offsets and columns: held to the largest paper, so that a file's extreme value
// reads as the nearest page a user could set up.
int32_t Twips(TdxRtfImporter& AImporter, int32_t AValue) {
  // The limit is applied while the value is still in twips, so the bound is the same whatever unit
  // the model uses.
  return AImporter.TwipsToModelUnits(TdxDocumentValueLimits::PageLengthTwips(AValue));
}
// The default replaces a missing number, not a zero: "margl" alone gives 1800, "margl0" gives 0.
int32_t Value(int32_t AValue, bool AHasParameter, int32_t ADefault) {
  return AHasParameter ? AValue : ADefault;
}

// A setting of the current section only.
template <auto Apply>
void SectionHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  // Apply is a template argument, so every instance is a plain function that fits the keyword
  // table and carries no state. Outside the main body the pointer is null and the keyword has no
  // effect.
  if (TdxRtfSectionFormattingInfo* section = Section(AImporter))
    Apply(AImporter, *section, AValue, AHasParameter);
}

// A document setting: the defaults that "sectd" copies and the current section alike.
template <auto Apply>
void DocumentHandler(TdxRtfImporter& AImporter, int32_t AValue, bool AHasParameter) {
  // Writing the current record alone would not last: after "margl720", the next "sectd" would
  // bring back 1800 from the defaults. Writing the defaults alone would miss a section that has no
  // "sectd". Apply therefore runs twice with the same arguments and must not depend on having run
  // before.
  if (!MainBody(AImporter)) return;
  TdxRtfDocumentProperties& properties = AImporter.DocumentProperties();
  properties.FSectionPropertiesChanged = true;
  Apply(AImporter, properties.FDefaultSectionProperties, AValue, AHasParameter);
  Apply(AImporter, properties.FSectionProperties, AValue, AHasParameter);
}

using S = TdxRtfSectionFormattingInfo;
using I = TdxRtfImporter;

// The small templates from here on share the parameter list that SectionHandler and
// DocumentHandler expect of Apply, which lets one function serve both scopes. Parameters they have
// no use for stay unnamed.
template <TNumbering Format>
void PageNumberFormat(I&, S& ASection, int32_t, bool) {
  ASection.FPageNumbering.SetNumberingFormat(Format);
}
template <Char Separator>
void ChapterSeparator(I&, S& ASection, int32_t, bool) {
  ASection.FPageNumbering.SetChapterSeparator(Separator);
}
template <TdxVerticalAlignment Alignment>
void VerticalAlignment(I&, S& ASection, int32_t, bool) {
  ASection.FGeneralSectionInfo.SetVerticalTextAlignment(Alignment);
}
template <TdxRichEditSectionStartType Type>
void StartType(I&, S& ASection, int32_t, bool) {
  ASection.FGeneralSectionInfo.SetStartType(Type);
}
template <TdxRichEditLineNumberingRestart Restart>
void LineRestart(I&, S& ASection, int32_t, bool) {
  ASection.FLineNumbering.SetNumberingRestartType(Restart);
}

// Notes: the footnote or the endnote settings of a record.
template <bool EndNote>
TdxFootNoteInfo& Note(S& ASection) {
  // Returns a reference into the record, so the setters called on it change the record itself.
  return EndNote ? ASection.FEndNote : ASection.FFootNote;
}
template <bool EndNote, TdxFootNotePosition Position>
void NotePosition(I&, S& ASection, int32_t, bool) {
  Note<EndNote>(ASection).SetPosition(Position);
}
template <bool EndNote>
void NoteStart(I&, S& ASection, int32_t AValue, bool AHas) {
  // Notes count from 1 at the least: a missing, zero or negative number all give 1.
  Note<EndNote>(ASection).SetStartingNumber(AHas && AValue > 0 ? AValue : 1);
}
template <bool EndNote, TdxRichEditLineNumberingRestart Restart>
void NoteRestart(I&, S& ASection, int32_t, bool) {
  Note<EndNote>(ASection).SetNumberingRestartType(Restart);
}
template <bool EndNote, TNumbering Format>
void NoteFormat(I&, S& ASection, int32_t, bool) {
  Note<EndNote>(ASection).SetNumberingFormat(Format);
}

// Section keywords that came before "sectd" in the same section are lost, while document settings
// survive because they are in the defaults as well. Going through Section also marks the section
// as changed.
void SectionDefaultsHandler(I& AImporter, int32_t, bool) {
  if (S* section = Section(AImporter))
    section->CopyFrom(AImporter.DocumentProperties().FDefaultSectionProperties);
}

void SectionBreakHandler(I& AImporter, int32_t, bool) {
  // Comes before anything is closed, so that text still held by the decoder lands in the section
  // that is ending and not in the next one.
  AImporter.FlushDecoder();
  // The table reader gets the index of the body's last paragraph, 2 when there are three, and it
  // is worked out before EndSection is called.
  if (TdxDefaultDestination* body = MainBody(AImporter)) {
    // The break ends a paragraph as \par does: one outside a table ends the table before it, or
    // the rows after the break would continue that table around the paragraph.
    body->Content().TableReader().OnEndParagraph(
        static_cast<int32_t>(body->Content().Paragraphs().size()) - 1,
        AImporter.Position().ParagraphFormattingInfo());
    TdxRtfDocumentProperties& properties = AImporter.DocumentProperties();
    // The current record describes the section that ends here, since its keywords came before the
    // break. It is not reset afterwards: a next section without "sectd" goes on with the same
    // settings.
    body->Content().EndSection(AImporter.Position(), AImporter.UnitConverter(), properties.FSectionProperties,
                               properties.FSectionPropertiesChanged);
    // Must follow EndSection, which receives the flag. From here it tells whether the next section
    // has keywords of its own.
    properties.FSectionPropertiesChanged = false;
  } else if (auto* text = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination()))
    text->InsertParagraph();  // a header or footer has no sections: the break ends a paragraph
}

template <bool Footer, TdxRichEditHeaderFooterType Type>
void HeaderFooterHandler(I& AImporter, int32_t, bool) {
  TdxDefaultDestination* body = MainBody(AImporter);
  // A header or footer group met anywhere but in the main body is read and dropped; otherwise its
  // text would run into the content around it.
  if (body == nullptr) {
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  // The body and the new destination share this content. The body registers it while it is still
  // empty, the destination fills it afterwards, and it stays alive with the body once the
  // destination is gone.
  auto content = std::make_shared<TdxRtfCollectedContent>();
  body->Content().AddHeaderFooter(Footer, Type, content);
  AImporter.SetDestination(std::make_unique<TdxDefaultDestination>(&AImporter, content));
}

// Set for the whole document and kept outside the section records, so "sectd" does not undo it.
// The keyword's number plays no part.
void FacingPagesHandler(I& AImporter, int32_t, bool) {
  if (MainBody(AImporter)) AImporter.DocumentProperties().FDifferentOddAndEvenPages = true;
}

// Stored in twips as the file gives it, without the conversion and limit that Twips applies to
// page lengths. A missing, zero or negative number gives 720, half an inch.
void DefaultTabHandler(I& AImporter, int32_t AValue, bool AHasValue) {
  if (MainBody(AImporter))
    AImporter.DocumentProperties().FDefaultTabWidth = AHasValue && AValue > 0 ? AValue : 720;
}

// On for the number 1 and nothing else; the keyword without a number turns it off.
void BackgroundShapeViewHandler(I& AImporter, int32_t AValue, bool AHasValue) {
  if (MainBody(AImporter)) AImporter.DocumentProperties().FDisplayBackgroundShape = AHasValue && AValue == 1;
}

// The reverse of the rule above: the keyword without a number turns hyphenation on, and so does
// every number but 0.
void AutoHyphenationHandler(I& AImporter, int32_t AValue, bool AHasValue) {
  if (MainBody(AImporter)) AImporter.DocumentProperties().FHyphenateDocument = !AHasValue || AValue != 0;
}

// Registers the footnote (APrefix "s" + "ftn...") or endnote ("saftn...") keywords of a record.
template <bool EndNote, template <auto> class THandler>
void AddNoteKeywords(TdxKeywordTranslatorTable& ATable, const std::string& APrefix) {
  using R = TdxRichEditLineNumberingRestart;
  // The prefix completes the keyword: "sftn" gives "sftnstart" and "aftn" gives "aftnstart".
  // THandler decides whether the current section or the document's defaults are written too.
  // Restarting on each page is missing from this list because it is registered for footnotes
  // alone, next to the calls.
  ATable.Add(APrefix + "start", THandler<NoteStart<EndNote>>::Handle);
  ATable.Add(APrefix + "restart", THandler<NoteRestart<EndNote, R::NewSection>>::Handle);
  ATable.Add(APrefix + "rstcont", THandler<NoteRestart<EndNote, R::Continuous>>::Handle);
  ATable.Add(APrefix + "nar", THandler<NoteFormat<EndNote, TNumbering::Decimal>>::Handle);
  ATable.Add(APrefix + "nalc", THandler<NoteFormat<EndNote, TNumbering::LowerLetter>>::Handle);
  ATable.Add(APrefix + "nauc", THandler<NoteFormat<EndNote, TNumbering::UpperLetter>>::Handle);
  ATable.Add(APrefix + "nrlc", THandler<NoteFormat<EndNote, TNumbering::LowerRoman>>::Handle);
  ATable.Add(APrefix + "nruc", THandler<NoteFormat<EndNote, TNumbering::UpperRoman>>::Handle);
  ATable.Add(APrefix + "nchi", THandler<NoteFormat<EndNote, TNumbering::Chicago>>::Handle);
  ATable.Add(APrefix + "nchosung", THandler<NoteFormat<EndNote, TNumbering::Chosung>>::Handle);
  ATable.Add(APrefix + "ncnum", THandler<NoteFormat<EndNote, TNumbering::DecimalEnclosedCircle>>::Handle);
  ATable.Add(APrefix + "ndbar", THandler<NoteFormat<EndNote, TNumbering::DecimalFullWidth>>::Handle);
  ATable.Add(APrefix + "nganada", THandler<NoteFormat<EndNote, TNumbering::Ganada>>::Handle);
}

// AddNoteKeywords takes the scope as a template template parameter, which accepts class templates
// but not function templates. These two structs wrap the handler functions for that purpose.
template <auto Apply>
struct TSection {
  static void Handle(I& AImporter, int32_t AValue, bool AHas) {
    SectionHandler<Apply>(AImporter, AValue, AHas);
  }
};
template <auto Apply>
struct TDocument {
  static void Handle(I& AImporter, int32_t AValue, bool AHas) {
    DocumentHandler<Apply>(AImporter, AValue, AHas);
  }
};

}  // namespace rtf_section_keywords

using namespace rtf_section_keywords;

void AddSectionKeywords(TdxKeywordTranslatorTable& ATable) {
  using N = TNumbering;
  // Keywords that differ in nothing but the format they set, kept in one list. The format is fixed
  // at compile time, so a number after the keyword is ignored.
  const std::pair<const char*, TdxTranslateKeywordEvent> formats[] = {
      {"pgndec", SectionHandler<PageNumberFormat<N::Decimal>>},
      {"pgnucrm", SectionHandler<PageNumberFormat<N::UpperRoman>>},
      {"pgnlcrm", SectionHandler<PageNumberFormat<N::LowerRoman>>},
      {"pgnucltr", SectionHandler<PageNumberFormat<N::UpperLetter>>},
      {"pgnlcltr", SectionHandler<PageNumberFormat<N::LowerLetter>>},
      {"pgnbidia", SectionHandler<PageNumberFormat<N::ArabicAbjad>>},
      {"pgnbidib", SectionHandler<PageNumberFormat<N::ArabicAlpha>>},
      {"pgnchosung", SectionHandler<PageNumberFormat<N::Chosung>>},
      {"pgncnum", SectionHandler<PageNumberFormat<N::DecimalEnclosedCircle>>},
      {"pgndecd", SectionHandler<PageNumberFormat<N::DecimalFullWidth>>},
      {"pgnganada", SectionHandler<PageNumberFormat<N::Ganada>>},
      {"pgnhindia", SectionHandler<PageNumberFormat<N::HindiVowels>>},
      {"pgnhindib", SectionHandler<PageNumberFormat<N::HindiConsonants>>},
      {"pgnhindic", SectionHandler<PageNumberFormat<N::HindiNumbers>>},
      {"pgnhindid", SectionHandler<PageNumberFormat<N::HindiDescriptive>>},
      {"pgnthaia", SectionHandler<PageNumberFormat<N::ThaiLetters>>},
      {"pgnthaib", SectionHandler<PageNumberFormat<N::ThaiNumbers>>},
      {"pgnthaic", SectionHandler<PageNumberFormat<N::ThaiDescriptive>>},
      {"pgnvieta", SectionHandler<PageNumberFormat<N::VietnameseDescriptive>>},
  };
  for (const auto& [keyword, handler] : formats) ATable.Add(keyword, handler);

  // A lambda used as a template argument here can capture nothing; the importer, the record and
  // the number all arrive as parameters.
  ATable.Add("pgnhn", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPageNumbering.SetChapterHeaderStyle(Value(AValue, AHas, 0));
             }>);
  ATable.Add("pgnhnsh", SectionHandler<ChapterSeparator<0x001F>>);
  ATable.Add("pgnhnsp", SectionHandler<ChapterSeparator<u'.'>>);
  ATable.Add("pgnhnsc", SectionHandler<ChapterSeparator<u':'>>);
  // U+2014 is the em dash; U+2013 on the next line is the en dash.
  ATable.Add("pgnhnsm", SectionHandler<ChapterSeparator<0x2014>>);
  ATable.Add("pgnhnsn", SectionHandler<ChapterSeparator<0x2013>>);

  using V = TdxVerticalAlignment;
  ATable.Add("vertal", SectionHandler<VerticalAlignment<V::Bottom>>);
  ATable.Add("vertalb", SectionHandler<VerticalAlignment<V::Bottom>>);
  ATable.Add("vertalt", SectionHandler<VerticalAlignment<V::Top>>);
  ATable.Add("vertalc", SectionHandler<VerticalAlignment<V::Center>>);
  ATable.Add("vertalj", SectionHandler<VerticalAlignment<V::Both>>);

  // The number is just recorded here. ApplyTo uses it if this is the first section or "pgnrestart"
  // is in force.
  ATable.Add("pgnstarts", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPageNumbering.SetFirstPageNumber(Value(AValue, AHas, 1));
               ASection.FPageNumbering.SetContinueNumbering(false);
             }>);
  // Leaves the recorded start number in place, so a later "pgnrestart" takes it up again. In the
  // first section ApplyTo uses that number in spite of this keyword.
  ATable.Add("pgncont",
             SectionHandler<[](I&, S& ASection, int32_t, bool) { ASection.FRestartPageNumbering = false; }>);
  ATable.Add("pgnrestart",
             SectionHandler<[](I&, S& ASection, int32_t, bool) { ASection.FRestartPageNumbering = true; }>);
  // Text directions beyond the model's six are ignored.
  ATable.Add("stextflow", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               // The range is checked before the cast, as the number comes straight from the file
               // and could otherwise produce an enum value the model does not have. No number
               // means direction 0.
               const int32_t value = Value(AValue, AHas, 0);
               if (value >= 0 && value <= 5)
                 ASection.FGeneralSectionInfo.SetTextDirection(static_cast<TdxTextDirection>(value));
             }>);

  using R = TdxRichEditLineNumberingRestart;
  ATable.Add("linemod", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FLineNumbering.SetStep(Value(AValue, AHas, 0));
             }>);
  ATable.Add("linex", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FLineNumbering.SetDistance(Twips(AImporter, Value(AValue, AHas, 360)));
             }>);
  // The limit covers numbers from the file and the default of 1 alike.
  ATable.Add("linestarts", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FLineNumbering.SetStartingLineNumber(
                   TdxDocumentValueLimits::StartingLineNumber(Value(AValue, AHas, 1)));
             }>);
  ATable.Add("linerestart", SectionHandler<LineRestart<R::NewSection>>);
  ATable.Add("lineppage", SectionHandler<LineRestart<R::NewPage>>);
  ATable.Add("linecont", SectionHandler<LineRestart<R::Continuous>>);

  // Keywords ending in "sxn" change the current section alone. After "paperw12240" and
  // "pgwsxn15840" the section is 15840 wide, and the next "sectd" returns to 12240. Without a
  // number they give 0, where "paperw" and "margl" fall back to the format's defaults.
  ATable.Add("pgwsxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPage.SetWidth(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("pghsxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPage.SetHeight(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("lndscpsxn",
             SectionHandler<[](I&, S& ASection, int32_t, bool) { ASection.FPage.SetLandscape(true); }>);
  ATable.Add("marglsxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetLeft(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("margrsxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetRight(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("margtsxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetTop(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("margbsxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetBottom(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("guttersxn", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetGutter(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("headery", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetHeaderOffset(Twips(AImporter, Value(AValue, AHas, 720)));
             }>);
  ATable.Add("footery", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetFooterOffset(Twips(AImporter, Value(AValue, AHas, 720)));
             }>);
  ATable.Add("binfsxn", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FGeneralSectionInfo.SetFirstPagePaperSource(Value(AValue, AHas, 0));
             }>);
  ATable.Add("binsxn", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FGeneralSectionInfo.SetOtherPagePaperSource(Value(AValue, AHas, 0));
             }>);
  ATable.Add("sectunlocked", SectionHandler<[](I&, S& ASection, int32_t, bool) {
               ASection.FGeneralSectionInfo.SetOnlyAllowEditingOfFormFields(true);
             }>);

  // Columns: counts and column numbers outside what a section may have are ignored, and so are
  // a width or spacing for a column that could not be made.
  ATable.Add("cols", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               // A count out of range leaves everything as it was, including the equal width
               // setting. A valid one turns equal widths on, so "colno", "colsr" or "colw" must
               // come after it for widths of their own to hold.
               const int32_t count = Value(AValue, AHas, 1);
               if (count < 1 || (count > S::MaxColumnCount)) return;
               ASection.FColumns.SetColumnCount(count);
               ASection.FColumns.SetEqualWidthColumns(true);
             }>);
  // One spacing for all columns implies equal widths, so this too cancels the effect of an earlier
  // "colno" or "colw". Columns already listed keep their values.
  ATable.Add("colsx", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FColumns.SetSpace(Twips(AImporter, Value(AValue, AHas, 720)));
               ASection.FColumns.SetEqualWidthColumns(true);
             }>);
  // The file counts columns from 1 and the record from 0: "colno2" selects index 1. The column
  // itself is not created until "colsr" or "colw" needs it.
  ATable.Add("colno", SectionHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               const int32_t number = Value(AValue, AHas, 0);
               if (number < 1 || (number > S::MaxColumnCount)) return;
               ASection.FCurrentColumnIndex = number - 1;
               ASection.FColumns.SetEqualWidthColumns(false);
             }>);
  ATable.Add("colsr", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               if (!ASection.EnsureCurrentColumn()) return;
               ASection.FColumns.Columns()
                   .GetItem(ASection.FCurrentColumnIndex)
                   ->SetSpace(Twips(AImporter, Value(AValue, AHas, 0)));
               ASection.FColumns.SetEqualWidthColumns(false);
             }>);
  ATable.Add("colw", SectionHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               // Without a usable column neither the width nor the equal width setting changes.
               // Otherwise the column is sure to exist: "colno3" and "colw2000" on an empty list
               // make three columns, and the third gets the width.
               if (!ASection.EnsureCurrentColumn()) return;
               ASection.FColumns.Columns()
                   .GetItem(ASection.FCurrentColumnIndex)
                   ->SetWidth(Twips(AImporter, Value(AValue, AHas, 0)));
               ASection.FColumns.SetEqualWidthColumns(false);
             }>);
  ATable.Add("linebetcol", SectionHandler<[](I&, S& ASection, int32_t, bool) {
               ASection.FColumns.SetDrawVerticalSeparator(true);
             }>);

  using T = TdxRichEditSectionStartType;
  ATable.Add("sbknone", SectionHandler<StartType<T::Continuous>>);
  ATable.Add("sbkcol", SectionHandler<StartType<T::Column>>);
  ATable.Add("sbkpage", SectionHandler<StartType<T::NextPage>>);
  ATable.Add("sbkeven", SectionHandler<StartType<T::EvenPage>>);
  ATable.Add("sbkodd", SectionHandler<StartType<T::OddPage>>);
  // "sectd" and "sect" need more than the current record, so their handlers are registered
  // directly and do their own main body check.
  ATable.Add("sectd", SectionDefaultsHandler);
  ATable.Add("sect", SectionBreakHandler);
  // Sets the flag only. The text from "headerf" and "footerf" is collected whether or not this
  // keyword is present.
  ATable.Add("titlepg", SectionHandler<[](I&, S& ASection, int32_t, bool) {
               ASection.FGeneralSectionInfo.SetDifferentFirstPage(true);
             }>);

  using H = TdxRichEditHeaderFooterType;
  // "header" and "headerr" are stored as the same kind, Odd; the left page variants are Even. The
  // footers follow the same pattern.
  ATable.Add("header", HeaderFooterHandler<false, H::Odd>);
  ATable.Add("headerr", HeaderFooterHandler<false, H::Odd>);
  ATable.Add("headerl", HeaderFooterHandler<false, H::Even>);
  ATable.Add("headerf", HeaderFooterHandler<false, H::First>);
  ATable.Add("footer", HeaderFooterHandler<true, H::Odd>);
  ATable.Add("footerr", HeaderFooterHandler<true, H::Odd>);
  ATable.Add("footerl", HeaderFooterHandler<true, H::Even>);
  ATable.Add("footerf", HeaderFooterHandler<true, H::First>);

  using P = TdxFootNotePosition;
  ATable.Add("sftntj", SectionHandler<NotePosition<false, P::BelowText>>);
  ATable.Add("sftnbj", SectionHandler<NotePosition<false, P::BottomOfPage>>);
  ATable.Add("sftnrstpg", SectionHandler<NoteRestart<false, R::NewPage>>);
  AddNoteKeywords<false, TSection>(ATable, "sftn");
  AddNoteKeywords<true, TSection>(ATable, "saftn");
}

void AddDocumentPropertiesKeywords(TdxKeywordTranslatorTable& ATable) {
  // Without a number the paper is 12240 by 15840 twips, which is 8.5 by 11 inches.
  ATable.Add("paperw", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPage.SetWidth(Twips(AImporter, Value(AValue, AHas, 12240)));
             }>);
  ATable.Add("paperh", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPage.SetHeight(Twips(AImporter, Value(AValue, AHas, 15840)));
             }>);
  // Paper kinds the model does not have are ignored.
  ATable.Add("psz", DocumentHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               // Unlike the sizes there is no fallback: without a number, or with one outside 0 to
               // 118, the paper kind stays as it was. The check has to come before the cast.
               if (AHas && AValue >= 0 && AValue <= 118)
                 ASection.FPage.SetPaperKind(static_cast<TdxRichEditPaperKind>(AValue));
             }>);
  // Sets the orientation flag and does not swap width and height.
  ATable.Add("landscape",
             DocumentHandler<[](I&, S& ASection, int32_t, bool) { ASection.FPage.SetLandscape(true); }>);
  ATable.Add("gutter", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetGutter(Twips(AImporter, Value(AValue, AHas, 0)));
             }>);
  ATable.Add("margl", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetLeft(Twips(AImporter, Value(AValue, AHas, 1800)));
             }>);
  ATable.Add("margr", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetRight(Twips(AImporter, Value(AValue, AHas, 1800)));
             }>);
  ATable.Add("margt", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetTop(Twips(AImporter, Value(AValue, AHas, 1440)));
             }>);
  ATable.Add("margb", DocumentHandler<[](I& AImporter, S& ASection, int32_t AValue, bool AHas) {
               ASection.FMargins.SetBottom(Twips(AImporter, Value(AValue, AHas, 1440)));
             }>);
  ATable.Add("rtlgutter", DocumentHandler<[](I&, S& ASection, int32_t, bool) {
               ASection.FMargins.SetGutterAlignment(TdxSectionGutterAlignment::Right);
             }>);
  // Reaches both records and so outlives "sectd", yet ApplyTo uses it in the first section or
  // after a restart: with "pgnstart5" the first section starts at 5, and a later one without a
  // restart runs on from there.
  ATable.Add("pgnstart", DocumentHandler<[](I&, S& ASection, int32_t AValue, bool AHas) {
               ASection.FPageNumbering.SetFirstPageNumber(Value(AValue, AHas, 1));
               ASection.FPageNumbering.SetContinueNumbering(false);
             }>);
  // These four store their values in the document properties beside the two records, so they need
  // no DocumentHandler and do not mark the section as changed.
  ATable.Add("facingp", FacingPagesHandler);
  ATable.Add("deftab", DefaultTabHandler);
  ATable.Add("viewbksp", BackgroundShapeViewHandler);
  ATable.Add("hyphauto", AutoHyphenationHandler);

  using P = TdxFootNotePosition;
  using R = TdxRichEditLineNumberingRestart;
  // In spite of their names, "endnotes" and "enddoc" place the footnotes, as the false argument
  // shows. The endnote forms are those with a leading "a" further down.
  ATable.Add("endnotes", DocumentHandler<NotePosition<false, P::EndOfSection>>);
  ATable.Add("enddoc", DocumentHandler<NotePosition<false, P::EndOfDocument>>);
  ATable.Add("ftntj", DocumentHandler<NotePosition<false, P::BelowText>>);
  ATable.Add("ftnbj", DocumentHandler<NotePosition<false, P::BottomOfPage>>);
  ATable.Add("ftnrstpg", DocumentHandler<NoteRestart<false, R::NewPage>>);
  ATable.Add("aendnotes", DocumentHandler<NotePosition<true, P::EndOfSection>>);
  ATable.Add("aenddoc", DocumentHandler<NotePosition<true, P::EndOfDocument>>);
  ATable.Add("aftntj", DocumentHandler<NotePosition<true, P::BelowText>>);
  ATable.Add("aftnbj", DocumentHandler<NotePosition<true, P::BottomOfPage>>);
  // The same keywords as for a section, registered through TDocument so that they reach the
  // defaults as well: "ftnnar" lasts beyond the next "sectd", "sftnnar" does not.
  AddNoteKeywords<false, TDocument>(ATable, "ftn");
  AddNoteKeywords<true, TDocument>(ATable, "aftn");
}
