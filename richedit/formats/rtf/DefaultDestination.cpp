#include "richedit/formats/rtf/DefaultDestination.h"

#include <algorithm>
#include <set>
#include <utility>

#include "platform/core/TryFinally.h"
#include "richedit/formats/DocumentModelImporter.h"
#include "richedit/formats/rtf/RtfDocumentDestinations.h"
#include "richedit/formats/rtf/RtfFieldDestinations.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/formats/rtf/RtfListTable.h"
#include "richedit/formats/rtf/RtfMailMergeDestinations.h"
#include "richedit/formats/rtf/RtfOldNumbering.h"
#include "richedit/formats/rtf/RtfPictureDestination.h"
#include "richedit/formats/rtf/RtfPieceTableKeywords.h"
#include "richedit/formats/rtf/RtfShapeDestination.h"
#include "richedit/formats/rtf/RtfStyleSheet.h"
#include "richedit/formats/rtf/RtfTableKeywords.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/FieldHistoryItems.h"
#include "richedit/model/editing/ObjectInserter.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"

namespace {

void NonBreakingSpaceCharHandler(TdxRtfImporter& AImporter, Char) {
  AImporter.ParseCharWithoutDecoding(0x00A0);
}
void HyphenCharHandler(TdxRtfImporter& AImporter, Char) { AImporter.ParseCharWithoutDecoding(u'-'); }
void OptionalHyphenCharHandler(TdxRtfImporter& AImporter, Char) { AImporter.FlushDecoder(); }

void ParagraphControlCharHandler(TdxRtfImporter& AImporter, Char) {
  AImporter.FlushDecoder();
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination())) body->InsertParagraph();
}

void SkipGroupKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
}

void PictureKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxPictureDestination>(&AImporter));
}

void FieldKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination())) body->StartField();
}

template <bool Start>
void BookmarkKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination()))
    AImporter.SetDestination(
        std::make_unique<TdxBookmarkDestinationBase>(&AImporter, body->SharedContent(), Start));
}

template <bool Start>
void RangePermissionKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  if (auto* body = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination()))
    AImporter.SetDestination(
        std::make_unique<TdxRangePermissionDestinationBase>(&AImporter, body->SharedContent(), Start));
}

void UserTableKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxUserTableDestination>(&AImporter));
}

void ObjectKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* text = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  if (text == nullptr) {
    AImporter.SetDestination(std::make_unique<TdxSkipDestination>(&AImporter));
    return;
  }
  AImporter.SetDestination(std::make_unique<TdxObjectDestination>(&AImporter, text->CreateClone()));
}

void DocumentVariableKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxDocumentVariableDestination>(&AImporter));
}

void InfoKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.SetDestination(std::make_unique<TdxInfoDestination>(&AImporter));
}

// "enforceprot" enforces whatever its parameter; "protlevel" names the type: 0 tracked changes, 1
// comments, 2 forms, 3 read-only (other levels change nothing).
void EnforceProtectionKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.DocumentProperties().FProtection.SetEnforceProtection(true);
}
void ReadOnlyProtectionKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.DocumentProperties().FProtection.SetProtectionType(TdxDocumentProtectionType::ReadOnly);
}
void ProtectionLevelKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool AHasParameter) {
  if (!AHasParameter || AParameterValue < 0 || AParameterValue > 3) return;
  constexpr TdxDocumentProtectionType kLevels[] = {
      TdxDocumentProtectionType::TrackedChanges, TdxDocumentProtectionType::Comments,
      TdxDocumentProtectionType::Forms, TdxDocumentProtectionType::ReadOnly};
  AImporter.DocumentProperties().FProtection.SetProtectionType(kLevels[AParameterValue]);
}
void AnnotationProtectionKeywordHandler(TdxRtfImporter&, int32_t, bool) {}

// A note group in the body, a header or a footer: the reference goes where the group stands
// and the group's text becomes the note's. Inside a note or a text box a note has nowhere to
// refer from: its text is read in place, so that nothing is lost.
void FootNoteKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* text = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  if (text == nullptr || text->Content().IsNote() || text->Content().IsTextBox()) return;
  // A document that takes no footnotes reads the note group's text where it stands.
  const TdxDocumentModel* model = AImporter.DocumentModel();
  if (model != nullptr && model->DocumentCapabilities() != nullptr &&
      !model->DocumentCapabilities()->FootNotesAllowed())
    return;
  AImporter.FlushDecoder();
  auto note = std::make_shared<TdxRtfCollectedContent>();
  note->MarkAsNote(false);
  text->Content().AppendNoteReference(AImporter.Position(), note);
  AImporter.SetDestination(std::make_unique<TdxDefaultDestination>(&AImporter, std::move(note)));
  // A note's text starts from plain formatting, whatever the reference around it set: a note
  // group written inside the reference's superscript group has text of normal size.
  ResetRtfCharacterFormatting(AImporter);
  ResetRtfParagraphFormatting(AImporter);
}
// The number mark: inside a note its own mark; in the text the reference that the note group
// after it makes, in the mark's formatting.
void NoteMarkKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* text = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  if (text == nullptr) return;
  AImporter.FlushDecoder();
  if (text->Content().IsNote())
    text->Content().AppendNoteMark(AImporter.Position());
  else
    text->Content().RememberNoteMark(AImporter.Position());
}
void EndNoteKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  auto* text = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination());
  if (text != nullptr && text->Content().IsNote()) text->Content().MarkAsNote(true);
}

// "chpgn": the number of the page the text is on, as the field that the layout numbers.
void PageNumberKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.FlushDecoder();
  if (auto* text = dynamic_cast<TdxDefaultDestination*>(AImporter.Destination())) text->InsertPageNumber();
}

// Page and column breaks are characters of the text; the layout breaks at them.
template <Char Break>
void BreakKeywordHandler(TdxRtfImporter& AImporter, int32_t, bool) {
  AImporter.ParseCharWithoutDecoding(Break);
}

void DefaultFontKeywordHandler(TdxRtfImporter& AImporter, int32_t AParameterValue, bool) {
  AImporter.DocumentProperties().FDefaultFontNumber = AParameterValue;
}

TdxKeywordTranslatorTable CreateKeywordHT() {
  TdxKeywordTranslatorTable result;
  AddCharacterKeywords(result);
  AddParagraphKeywords(result);
  AddSymbolAndListKeywords(result);
  AddSectionKeywords(result);
  AddDocumentPropertiesKeywords(result);
  AppendTableKeywords(result);
  AddStyleSheetKeywords(result);
  AddListTableKeywords(result);
  AddOldNumberingKeywords(result);
  result.Add("deff", DefaultFontKeywordHandler);
  result.Add("page", BreakKeywordHandler<0x000C>);
  result.Add("column", BreakKeywordHandler<0x000E>);
  result.Add("chpgn", PageNumberKeywordHandler);
  result.Add("field", FieldKeywordHandler);
  result.Add("pict", PictureKeywordHandler);
  result.Add("shp", TdxRtfShapeKeywords::ShapeKeywordHandler);
  result.Add("background", TdxRtfShapeKeywords::BackgroundKeywordHandler);
  result.Add("bkmkstart", BookmarkKeywordHandler<true>);
  result.Add("bkmkend", BookmarkKeywordHandler<false>);
  result.Add("protstart", RangePermissionKeywordHandler<true>);
  result.Add("protend", RangePermissionKeywordHandler<false>);
  result.Add("protusertbl", UserTableKeywordHandler);
  result.Add("info", InfoKeywordHandler);
  result.Add("enforceprot", EnforceProtectionKeywordHandler);
  result.Add("annotprot", AnnotationProtectionKeywordHandler);
  result.Add("readprot", ReadOnlyProtectionKeywordHandler);
  result.Add("protlevel", ProtectionLevelKeywordHandler);
  result.Add("footnote", FootNoteKeywordHandler);
  result.Add("chftn", NoteMarkKeywordHandler);
  result.Add("ftnalt", EndNoteKeywordHandler);
  result.Add("docvar", DocumentVariableKeywordHandler);
  result.Add("mailmerge", TdxRtfMailMergeKeywords::MailMergeKeywordHandler);
  result.Add("object", ObjectKeywordHandler);
  // Destinations whose content the model cannot hold yet: read past, kept out of the body. A
  // field's code outside a field group has no field to belong to.
  for (const char* keyword : {"annotation", "atnauthor", "atnid", "atrfstart", "atrfend", "revtbl", "fldinst",
                              "pntxtb", "pntxta", "xmlnstbl"})
    result.Add(keyword, SkipGroupKeywordHandler);
  return result;
}

TdxControlCharTranslatorTable CreateControlCharHT() {
  TdxControlCharTranslatorTable result;
  result.Add(u'\\', TdxRtfSharedHandlers::EscapedCharHandler);
  result.Add(u'{', TdxRtfSharedHandlers::EscapedCharHandler);
  result.Add(u'}', TdxRtfSharedHandlers::EscapedCharHandler);
  result.Add(u'\n', ParagraphControlCharHandler);
  result.Add(u'\r', ParagraphControlCharHandler);
  result.Add(u'~', NonBreakingSpaceCharHandler);
  result.Add(u'_', HyphenCharHandler);
  result.Add(u'-', OptionalHyphenCharHandler);
  return result;
}

// The frame keywords of a paragraph become its frame; what the file did not give comes from the
// paragraph's style.
void ApplyParagraphFrame(const TdxRtfParagraphFrameInfo& AFrame, TdxSimpleParagraph& AParagraph) {
  AParagraph.CreateFrameProperties();
  TdxFrameProperties& frame = *AParagraph.FrameProperties();
  if (AFrame.FHasHorizontalPositionType)
    frame.SetHorizontalPositionType(
        static_cast<TdxParagraphFrameHorizontalPositionType>(AFrame.FHorizontalPositionType));
  if (AFrame.FHasVerticalPositionType)
    frame.SetVerticalPositionType(
        static_cast<TdxParagraphFrameVerticalPositionType>(AFrame.FVerticalPositionType));
  if (AFrame.FHasX) frame.SetX(AFrame.FX);
  if (AFrame.FHasY) frame.SetY(AFrame.FY);
  if (AFrame.FHasWidth) frame.SetWidth(AFrame.FWidth);
  if (AFrame.FHasHeight) frame.SetHeight(AFrame.FHeight);
  if (AFrame.FHasHorizontalRule)
    frame.SetHorizontalRule(static_cast<TdxParagraphFrameHorizontalRule>(AFrame.FHorizontalRule));
  if (AFrame.FHasTextWrapType)
    frame.SetTextWrapType(static_cast<TdxParagraphFrameTextWrapType>(AFrame.FTextWrapType));
}

// The class of a character for the associated fonts.
enum class CharClass : uint8_t { LowAnsi, HighAnsi, DoubleByte };

CharClass ClassOf(Char ACh) {
  if (ACh < 0x80) return CharClass::LowAnsi;
  if (ACh < 0x1E00) return CharClass::HighAnsi;
  auto in = [ACh](Char ALow, Char AHigh) { return ACh >= ALow && ACh <= AHigh; };
  if (in(0x1E00, 0x1EF9) || in(0x2000, 0x206F) || in(0x20A0, 0x20AF) || in(0x2100, 0x213A) ||
      in(0x2153, 0x2183) || in(0x2200, 0x22F1))
    return CharClass::HighAnsi;
  return CharClass::DoubleByte;
}

// A paragraph's spacing, line spacing, indents and widow control that equal what it inherits
// (from its style, list level, table style or the document's defaults) are not its own: writers
// put them on every paragraph for readers that take nothing from styles (ours does too), and the
// paragraph goes on following its style. Run once lists and tables are in place, which take part in what it
// inherits. A list item keeps the indents it gives itself: writers give every item its level's, and the
// indent commands move an item's own indents with its list's.
void DropInheritedParagraphLayout(TdxDocumentModel& AModel) {
  using TOption = TdxRichEditUsedParagraphFormattingOption;
  const auto bit = [](TOption AOption) {
    return TdxUsedParagraphFormattingOptions{1} << static_cast<int>(AOption);
  };
  const TdxUsedParagraphFormattingOptions indents =
      bit(TOption::UseLeftIndent) | bit(TOption::UseRightIndent) | bit(TOption::UseFirstLineIndent);
  const TdxUsedParagraphFormattingOptions spacing =
      bit(TOption::UseLineSpacing) | bit(TOption::UseSpacingBefore) | bit(TOption::UseSpacingAfter) |
      bit(TOption::UseWidowOrphanControl);
  for (TdxCustomPieceTable* custom : AModel.GetPieceTables(false)) {
    auto* pieceTable = dynamic_cast<TdxSimplePieceTable*>(custom);
    if (pieceTable == nullptr) continue;
    const TdxSimpleParagraphCollection& paragraphs = *pieceTable->Paragraphs();
    for (int32_t i = 0; i < paragraphs.Count(); ++i) {
      TdxSimpleParagraph& paragraph = *paragraphs.GetItem(i);
      TdxParagraphProperties& properties = *paragraph.ParagraphProperties();
      const TdxParagraphFormattingBase& own = properties.Info();
      const TdxUsedParagraphFormattingOptions used =
          own.Options().Value() & (paragraph.IsInList() ? spacing : spacing | indents);
      if (used == 0) continue;
      const std::unique_ptr<TdxMergedParagraphProperties> parent =
          paragraph.GetParentMergedParagraphProperties();
      const TdxParagraphFormattingInfo& inherited = parent->Info();
      TdxUsedParagraphFormattingOptions drop = 0;
      const auto same = [&](TOption AOption, bool AEqual) {
        if ((used & bit(AOption)) != 0 && AEqual) drop |= bit(AOption);
      };
      same(TOption::UseLeftIndent, own.LeftIndent() == inherited.LeftIndent());
      same(TOption::UseRightIndent, own.RightIndent() == inherited.RightIndent());
      same(TOption::UseFirstLineIndent, own.FirstLineIndentType() == inherited.FirstLineIndentType() &&
                                            own.FirstLineIndent() == inherited.FirstLineIndent());
      same(TOption::UseLineSpacing, own.LineSpacingType() == inherited.LineSpacingType() &&
                                        own.LineSpacing() == inherited.LineSpacing());
      same(TOption::UseSpacingBefore, own.SpacingBefore() == inherited.SpacingBefore());
      same(TOption::UseSpacingAfter, own.SpacingAfter() == inherited.SpacingAfter());
      same(TOption::UseWidowOrphanControl, own.WidowOrphanControl() == inherited.WidowOrphanControl());
      if (drop != 0) properties.ResetUse(drop);
    }
  }
}
}  // namespace

// --- collected content ----------------------------------------------------------------------

std::shared_ptr<const TdxCharacterFormattingInfo> TdxRtfCollectedContent::Intern(
    const TdxCharacterFormattingInfo& AFormatting) {
  if (!FLastCharacterFormatting || !FLastCharacterFormatting->Equals(AFormatting)) {
    auto copy = std::make_shared<TdxCharacterFormattingInfo>();
    copy->CopyFrom(AFormatting);
    FLastCharacterFormatting = std::move(copy);
  }
  return FLastCharacterFormatting;
}

void TdxRtfCollectedContent::AppendRun(const std::shared_ptr<const TdxCharacterFormattingInfo>& AFormatting,
                                       const TdxCharacterFormattingOptions& AOptions, const String& AText,
                                       int32_t ACharacterStyle) {
  std::vector<TdxRtfCollectedRun>& runs = FParagraphs.back().FRuns;
  if (!runs.empty() && runs.back().FFormatting == AFormatting && runs.back().FOptions == AOptions &&
      runs.back().FKind == TdxRtfCollectedRunKind::Text && runs.back().FCharacterStyle == ACharacterStyle)
    runs.back().FText += AText;
  else
    runs.push_back(TdxRtfCollectedRun{AText, AFormatting, TdxRtfCollectedRunKind::Text, false, false, nullptr,
                                      nullptr, ACharacterStyle, AOptions});
  FLogPosition += static_cast<int32_t>(std::min<size_t>(AText.size(), INT32_MAX - FLogPosition));
}

void TdxRtfCollectedContent::AppendFieldMark(TdxRtfInputPosition& APosition, TdxRtfCollectedRunKind AKind,
                                             bool ALocked, bool ACodeView) {
  TdxRtfCollectedRun run{
      String(), Intern(APosition.CharacterFormatting()), AKind, ALocked, ACodeView, nullptr, nullptr, 0};
  FParagraphs.back().FRuns.push_back(std::move(run));
  if (FLogPosition < INT32_MAX) ++FLogPosition;
}

void TdxRtfCollectedContent::AppendPicture(TdxRtfInputPosition& APosition,
                                           std::shared_ptr<const TdxRtfImageInfo> APicture) {
  TdxRtfCollectedRun run{String(),
                         Intern(APosition.CharacterFormatting()),
                         TdxRtfCollectedRunKind::Picture,
                         false,
                         false,
                         std::move(APicture),
                         nullptr,
                         0};
  FParagraphs.back().FRuns.push_back(std::move(run));
  if (FLogPosition < INT32_MAX) ++FLogPosition;
}

void TdxRtfCollectedContent::AppendFloatingObject(
    TdxRtfInputPosition& APosition, std::shared_ptr<const TdxRtfFloatingObjectImportInfo> AObject) {
  TdxRtfCollectedRun run{String(),
                         Intern(APosition.CharacterFormatting()),
                         TdxRtfCollectedRunKind::FloatingObject,
                         false,
                         false,
                         nullptr,
                         std::move(AObject),
                         0};
  FParagraphs.back().FRuns.push_back(std::move(run));
  if (FLogPosition < INT32_MAX) ++FLogPosition;
}

bool TdxRtfCollectedContent::RemoveLastFieldCodeEnd() {
  std::vector<TdxRtfCollectedRun>& runs = FParagraphs.back().FRuns;
  if (runs.empty() || runs.back().FKind != TdxRtfCollectedRunKind::FieldCodeEnd) return false;
  runs.pop_back();
  --FLogPosition;
  return true;
}

void TdxRtfCollectedContent::CheckFields() const {
  if (!FFields.empty()) TdxRtfImporter::ThrowInvalidRtfFile();
  // 0: the code of an open field, 1: its result.
  std::vector<uint8_t> open;
  for (const TdxRtfCollectedParagraph& paragraph : FParagraphs)
    for (const TdxRtfCollectedRun& run : paragraph.FRuns) switch (run.FKind) {
        case TdxRtfCollectedRunKind::Text:
        case TdxRtfCollectedRunKind::Picture:
        case TdxRtfCollectedRunKind::FloatingObject:
        case TdxRtfCollectedRunKind::NoteReference:
        case TdxRtfCollectedRunKind::NoteMark:
          break;
        case TdxRtfCollectedRunKind::FieldCodeStart:
          open.push_back(0);
          break;
        case TdxRtfCollectedRunKind::FieldCodeEnd:
          if (open.empty() || open.back() != 0) TdxRtfImporter::ThrowInvalidRtfFile();
          open.back() = 1;
          break;
        case TdxRtfCollectedRunKind::FieldResultEnd:
          if (open.empty() || open.back() != 1) TdxRtfImporter::ThrowInvalidRtfFile();
          open.pop_back();
          break;
      }
  if (!open.empty()) TdxRtfImporter::ThrowInvalidRtfFile();
}

void TdxRtfCollectedContent::AppendText(TdxRtfInputPosition& APosition, const String& AText) {
  if (AText.empty()) return;
  if (!APosition.UsesAssociatedFonts()) {
    AppendRun(Intern(APosition.CharacterFormatting()), APosition.CharacterOptions(), AText,
              APosition.CharacterStyleIndex());
    return;
  }
  for (Char ch : AText) AppendChar(APosition, ch);
}

void TdxRtfCollectedContent::AppendChar(TdxRtfInputPosition& APosition, Char ACh) {
  TdxCharacterFormattingInfo& formatting = APosition.CharacterFormatting();
  // Restored from a copy that shares the run font's name, so that the saved states keep sharing it.
  TdxCharacterFormattingInfo saved;
  saved.CopyFrom(formatting);
  const CharClass kind = ClassOf(ACh);
  if (APosition.UseDoubleByteCharactersFontName() && kind == CharClass::DoubleByte)
    formatting.SetSharedFontName(APosition.DoubleByteCharactersFontName());
  else if (APosition.UseLowAnsiCharactersFontName() && kind == CharClass::LowAnsi)
    formatting.SetSharedFontName(APosition.LowAnsiCharactersFontName());
  else if (APosition.UseHighAnsiCharactersFontName() && kind == CharClass::HighAnsi)
    formatting.SetSharedFontName(APosition.HighAnsiCharactersFontName());
  AppendRun(Intern(formatting), APosition.CharacterOptions(), String(1, ACh),
            APosition.CharacterStyleIndex());
  formatting.CopyFrom(saved);
}

void TdxRtfCollectedContent::ApplyParagraphFormatting(TdxRtfCollectedParagraph& AParagraph,
                                                      TdxRtfInputPosition& APosition,
                                                      const TdxDocumentModelUnitConverter* AUnitConverter) {
  TdxRtfParagraphFormattingInfo& info = APosition.ParagraphFormattingInfo();
  if (AUnitConverter != nullptr) info.CalcLineSpacing(*AUnitConverter);
  if (!FLastParagraphFormatting || !(*FLastParagraphFormatting == info))
    FLastParagraphFormatting = std::make_shared<TdxRtfParagraphFormattingInfo>(info);
  AParagraph.FFormatting = FLastParagraphFormatting;
  AParagraph.FFrame = APosition.ParagraphFrameFormattingInfo();
  AParagraph.FMarkOptions = APosition.CharacterOptions();
  TdxCharacterFormattingInfo& formatting = APosition.CharacterFormatting();
  // The mark takes the low-ANSI font when one is in force.
  if (APosition.UseLowAnsiCharactersFontName()) {
    TdxCharacterFormattingInfo saved;
    saved.CopyFrom(formatting);
    formatting.SetSharedFontName(APosition.LowAnsiCharactersFontName());
    AParagraph.FMarkFormatting = Intern(formatting);
    formatting.CopyFrom(saved);
  } else {
    AParagraph.FMarkFormatting = Intern(formatting);
  }
}

void TdxRtfCollectedContent::EndParagraph(TdxRtfInputPosition& APosition,
                                          const TdxDocumentModelUnitConverter* AUnitConverter) {
  ApplyParagraphFormatting(FParagraphs.back(), APosition, AUnitConverter);
  FParagraphs.emplace_back();
  if (FLogPosition < INT32_MAX) ++FLogPosition;
}

void TdxRtfCollectedContent::FinishLastParagraph(TdxRtfInputPosition& APosition,
                                                 const TdxDocumentModelUnitConverter* AUnitConverter,
                                                 bool AKeepEmptyLast) {
  // A file whose text ends with a paragraph mark has no open paragraph after it: the mark ends
  // the document's last paragraph, with the formatting that paragraph was read with.
  // A table never holds the last paragraph: after a table's last cell the empty paragraph stays.
  if (!AKeepEmptyLast && FParagraphs.size() > 1 && FParagraphs.back().FRuns.empty() &&
      !FTableReader->IsCellEndParagraph(static_cast<int32_t>(FParagraphs.size()) - 2)) {
    FParagraphs.pop_back();
    return;
  }
  ApplyParagraphFormatting(FParagraphs.back(), APosition, AUnitConverter);
}

void TdxRtfCollectedContent::FinishHeaderFooter() {
  if (FHeaderFooterFinished) return;
  FHeaderFooterFinished = true;
  if (FParagraphs.size() > 1 && FParagraphs.back().FRuns.empty() &&
      !FTableReader->IsCellEndParagraph(static_cast<int32_t>(FParagraphs.size()) - 2))
    FParagraphs.pop_back();
}

void TdxRtfCollectedContent::PrepareTables(bool ACopySingleCellAsText) {
  FTableConverter.Prepare(FTableReader->Tables(), static_cast<int32_t>(FParagraphs.size()),
                          ACopySingleCellAsText);
  FTableReader->Tables().clear();
}

void TdxRtfCollectedContent::InsertTables(TdxSimplePieceTable& APieceTable,
                                          const TdxRtfStylesAndLists* AStyles) {
  if (auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable))
    FTableConverter.Apply(*pieceTable, AStyles != nullptr ? &AStyles->TableStyleMap() : nullptr);
}

void TdxRtfCollectedContent::InsertInto(TdxSimplePieceTable& APieceTable,
                                        const TdxRtfStylesAndLists* AStyles) const {
  const std::map<int32_t, int32_t>* paragraphStyles =
      AStyles != nullptr ? &AStyles->ParagraphStyleMap() : nullptr;
  const std::map<int32_t, int32_t>* characterStyles =
      AStyles != nullptr ? &AStyles->CharacterStyleMap() : nullptr;
  // A run of a style the file did not define keeps the default one.
  auto characterStyleOf = [&](const TdxRtfCollectedRun& ARun) {
    if (characterStyles == nullptr || ARun.FCharacterStyle == 0) return 0;
    auto found = characterStyles->find(ARun.FCharacterStyle);
    return found != characterStyles->end() ? found->second : 0;
  };
  TdxInputPosition position(&APieceTable);
  position.SetLogPosition(0);
  position.SetParagraphIndex(0);
  auto useFormatting = [&](const TdxCharacterFormattingInfo& AFormatting,
                           const TdxCharacterFormattingOptions& AOptions) {
    position.CharacterFormatting().CopyFrom(AFormatting, AOptions);
    position.MergedCharacterFormatting().CopyFrom(AFormatting);
  };
  // The code start and code end run indices of the open fields.
  std::vector<std::pair<int32_t, int32_t>> open;
  // The text boxes with the shape ids that chain them, linked once all are in.
  std::vector<RtfShapeUtils::TdxRtfTextBoxLink> textBoxes;
  size_t nextNote = 0;
  for (size_t i = 0; i < FParagraphs.size(); ++i) {
    const TdxRtfCollectedParagraph& paragraph = FParagraphs[i];
    for (const TdxRtfCollectedRun& run : paragraph.FRuns) {
      useFormatting(*run.FFormatting, run.FOptions);
      switch (run.FKind) {
        case TdxRtfCollectedRunKind::Text:
          position.SetCharacterStyleIndex(characterStyleOf(run));
          APieceTable.InsertText(position, run.FText);
          position.SetCharacterStyleIndex(0);
          break;
        case TdxRtfCollectedRunKind::Picture: {
          const TdxRtfImageInfo& picture = *run.FPicture;
          // The model holds scales from above 0 to below 10^7 percent; a file's larger one is cut.
          const auto scale = [](int32_t AValue) {
            return AValue > 0 ? static_cast<float>(std::min(AValue, 9999999)) : 100.0f;
          };
          TdxInlinePictureRun* inserted =
              InsertInlinePicture(&APieceTable, position.LogPosition(), *picture.FImage,
                                  scale(picture.FScaleX), scale(picture.FScaleY));
          inserted->InitializeOriginalSize(picture.FSizeInModelUnits);
          inserted->CharacterProperties()->CopyFrom(
              TdxMergedCharacterProperties(*run.FFormatting, TdxCharacterFormattingOptions::AllOptions()));
          position.SetLogPosition(position.LogPosition() + 1);
          break;
        }
        case TdxRtfCollectedRunKind::FloatingObject: {
          const TdxRtfFloatingObjectImportInfo& info = *run.FFloatingObject;
          if (TdxTextBoxFloatingObjectContent* box =
                  RtfShapeUtils::InsertFloatingObject(APieceTable, position, info, *run.FFormatting, AStyles))
            textBoxes.push_back({box, info.FShapeId.value_or(0),
                                 info.FProperties.HasIntegerProperty("hspNext")
                                     ? info.FProperties.GetIntegerPropertyValue("hspNext")
                                     : 0});
          break;
        }
        case TdxRtfCollectedRunKind::NoteReference:
          InsertNote(APieceTable, position, *run.FFormatting, *FNotes[nextNote++]);
          break;
        case TdxRtfCollectedRunKind::NoteMark:
          InsertNoteMark(APieceTable, position, *run.FFormatting);
          break;
        case TdxRtfCollectedRunKind::FieldCodeStart:
          open.emplace_back(APieceTable.InsertFieldCodeStartRunCore(position), -1);
          break;
        case TdxRtfCollectedRunKind::FieldCodeEnd:
          open.back().second = APieceTable.InsertFieldCodeEndRunCore(position);
          break;
        case TdxRtfCollectedRunKind::FieldResultEnd: {
          const int32_t resultEnd = APieceTable.InsertFieldResultEndRunCore(position);
          auto item = std::make_unique<TdxAddFieldHistoryItem>(&APieceTable);
          item->SetCodeStartRunIndex(open.back().first);
          item->SetCodeEndRunIndex(open.back().second);
          item->SetResultEndRunIndex(resultEnd);
          open.pop_back();
          auto* added = static_cast<TdxAddFieldHistoryItem*>(
              APieceTable.DocumentModel()->AddAndExecuteHistoryItem(std::move(item)));
          TdxField* field = APieceTable.Fields()[added->InsertedFieldIndex()];
          field->SetLocked(run.FFieldLocked);
          field->SetIsCodeView(run.FFieldCodeView);
          break;
        }
      }
    }
    if (i + 1 == FParagraphs.size()) break;
    if (paragraph.FMarkFormatting) useFormatting(*paragraph.FMarkFormatting, paragraph.FMarkOptions);
    APieceTable.InsertParagraph(position, position.LogPosition());
    position.SetLogPosition(position.LogPosition() + 1);
    position.SetParagraphIndex(position.ParagraphIndex() + 1);
    // Between paragraphs no edit is under way: a load's steps need not wait for its end.
    if (auto* model = dynamic_cast<TdxDocumentModel*>(APieceTable.DocumentModel()))
      model->ReleaseSetContentHistoryItems();
  }
  const TdxSimpleParagraphCollection& paragraphs = *APieceTable.Paragraphs();
  const int32_t count = std::min<int32_t>(paragraphs.Count(), static_cast<int32_t>(FParagraphs.size()));
  for (int32_t i = 0; i < count; ++i) {
    const TdxRtfCollectedParagraph& source = FParagraphs[static_cast<size_t>(i)];
    if (!source.FFormatting) continue;
    TdxSimpleParagraph* target = paragraphs.GetItem(i);
    if (paragraphStyles != nullptr) {
      auto style = paragraphStyles->find(source.FFormatting->FStyleIndex);
      if (style != paragraphStyles->end() && style->second > 0)
        target->SetParagraphStyleIndexCore(style->second);
    }
    target->ParagraphProperties()->CopyFrom(
        TdxMergedParagraphProperties(source.FFormatting->FInfo, source.FFormatting->FOptions));
    // The file lists a paragraph's effective stops; the paragraph keeps only what differs from
    // its style's, with deleted stops for the style's stops the file leaves out.
    const TdxTabFormattingInfo& read = source.FFormatting->FTabs;
    const std::unique_ptr<TdxTabFormattingInfo> inherited = target->GetParentTabs();
    const std::unique_ptr<TdxTabFormattingInfo> own = TdxTabFormattingInfo::NormalizeTabs(read, *inherited);
    target->SetOwnTabs(own ? *own : read);
    if (source.FFrame) ApplyParagraphFrame(*source.FFrame, *target);
  }
  // The final paragraph mark already exists: it takes the formatting read for it.
  const TdxRtfCollectedParagraph& last = FParagraphs.back();
  if (last.FMarkFormatting && paragraphs.Count() > 0) {
    TdxSimpleParagraph* paragraph = paragraphs.Last();
    auto* mark = static_cast<TdxTextRunBase*>(APieceTable.Runs()->GetItem(paragraph->LastRunIndex()));
    mark->CharacterProperties()->CopyFrom(
        TdxMergedCharacterProperties(*last.FMarkFormatting, last.FMarkOptions));
  }
  RtfShapeUtils::LinkTextBoxesByNextShape(APieceTable, textBoxes);
  InsertBookmarksAndPermissions(APieceTable);
}

void TdxRtfCollectedContent::EndSection(TdxRtfInputPosition& APosition,
                                        const TdxDocumentModelUnitConverter* AUnitConverter,
                                        const TdxRtfSectionFormattingInfo& AFormatting, bool AChanged) {
  const auto index = static_cast<int32_t>(FParagraphs.size()) - 1;
  EndParagraph(APosition, AUnitConverter);
  std::shared_ptr<const TdxRtfSectionFormattingInfo> formatting =
      !FSections.empty() && !AChanged ? FSections.back().FFormatting
                                      : std::make_shared<const TdxRtfSectionFormattingInfo>(AFormatting);
  FSections.push_back(TdxRtfCollectedSection{index, std::move(formatting)});
}

void TdxRtfCollectedContent::AddHeaderFooter(bool AFooter, TdxRichEditHeaderFooterType AType,
                                             std::shared_ptr<TdxRtfCollectedContent> AContent) {
  FHeadersFooters.push_back(TdxRtfCollectedHeaderFooter{static_cast<int32_t>(FSections.size()), AFooter,
                                                        AType, std::move(AContent)});
}

void TdxRtfCollectedContent::InsertSections(TdxDocumentModel& ADocumentModel,
                                            const TdxRtfSectionFormattingInfo& ALast,
                                            const TdxRtfStylesAndLists* AStyles) const {
  TdxSimplePieceTable& main = *ADocumentModel.MainPieceTable();
  const int32_t lastParagraph = main.Paragraphs()->Count() - 1;
  // A break that ends the last paragraph starts no section: nothing follows it.
  size_t breaks = FSections.size();
  while (breaks > 0 && FSections[breaks - 1].FLastParagraphIndex >= lastParagraph) --breaks;
  TdxSectionCollection& sections = *ADocumentModel.Sections();
  int32_t first = 0;
  for (size_t i = 0; i <= breaks; ++i) {
    const bool isLast = i == breaks;
    const int32_t last = isLast ? lastParagraph : FSections[i].FLastParagraphIndex;
    TdxSection* section = ADocumentModel.GetSection(0);
    if (i > 0) {
      sections.Add(ADocumentModel.CreateSection());
      section = ADocumentModel.GetSection(static_cast<int32_t>(i));
    }
    section->SetFirstParagraphIndex(first);
    section->SetLastParagraphIndex(last);
    (isLast ? ALast : *FSections[i].FFormatting).ApplyTo(*section, i == 0, *ADocumentModel.UnitConverter());
    if (!isLast) {
      TdxSimpleParagraph* paragraph = main.Paragraphs()->GetItem(last);
      const int32_t runIndex = paragraph->LastRunIndex();
      ADocumentModel.UnsafeEditor()->ReplaceParagraphRunWithSectionRun(
          &main, std::make_unique<TdxSectionRun>(paragraph, 0), runIndex);
      const TdxRtfCollectedParagraph& source = FParagraphs[static_cast<size_t>(last)];
      if (source.FMarkFormatting)
        static_cast<TdxTextRunBase*>(main.Runs()->GetItem(runIndex))
            ->CharacterProperties()
            ->CopyFrom(TdxMergedCharacterProperties(*source.FMarkFormatting, source.FMarkOptions));
    }
    first = last + 1;
  }
  for (const TdxRtfCollectedHeaderFooter& part : FHeadersFooters) {
    TdxSection* section = ADocumentModel.GetSection(std::min(part.FSectionIndex, sections.Count() - 1));
    TdxContentTypeBase* content;
    if (part.FFooter) {
      section->Footers()->Add(part.FType);
      content = section->Footers()->GetObject(part.FType);
    } else {
      section->Headers()->Add(part.FType);
      content = section->Headers()->GetObject(part.FType);
    }
    part.FContent->FinishHeaderFooter();
    auto& pieceTable = *static_cast<TdxSimplePieceTable*>(content->PieceTable());
    part.FContent->InsertInto(pieceTable, AStyles);
    if (AStyles != nullptr) AStyles->InsertParagraphsIntoLists(ADocumentModel, *part.FContent, pieceTable);
    part.FContent->InsertTables(pieceTable, AStyles);
  }
  // A section without a group of a kind shows the previous section's part of that kind.
  for (int32_t i = 1; i < sections.Count(); ++i)
    LinkUnnamedHeadersFootersToPrevious(*ADocumentModel.GetSection(i));
}

void TdxRtfCollectedContent::InsertBookmarksAndPermissions(TdxSimplePieceTable& APieceTable) const {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(&APieceTable);
  if (pieceTable == nullptr) return;
  std::set<String> names;
  for (int32_t i = 0; i < FBookmarks.Count(); ++i) {
    TdxImportBookmarkInfo& info = FBookmarks.Items(i);
    if (!info.Validate(APieceTable, names)) continue;
    names.insert(info.Name());
    pieceTable->CreateBookmarkCore(info.Start(), info.End() - info.Start(), false, info.Name());
  }
  for (int32_t i = 0; i < FRangePermissions.Count(); ++i) {
    TdxImportRangePermissionInfo& info = FRangePermissions.Items(i);
    if (!info.Validate(APieceTable)) continue;
    TdxRangePermissionInfo permission;
    permission.SetUserName(info.UserName());
    permission.SetGroup(info.Group());
    pieceTable->ApplyDocumentPermission(info.Start(), info.End(), permission);
  }
}

// --- destination ----------------------------------------------------------------------------

TdxDefaultDestination::TdxDefaultDestination(TdxRtfImporter* AImporter)
    : TdxDefaultDestination(AImporter, std::make_shared<TdxRtfCollectedContent>(true)) {}

TdxDefaultDestination::TdxDefaultDestination(TdxRtfImporter* AImporter,
                                             std::shared_ptr<TdxRtfCollectedContent> AContent)
    : TdxRichEditRtfDestinationBase(AImporter), FContent(std::move(AContent)) {}

std::unique_ptr<TdxRichEditRtfDestinationBase> TdxDefaultDestination::CreateClone() {
  return std::make_unique<TdxDefaultDestination>(Importer(), FContent);
}

// --- embedded objects ----------------------------------------------------------------------

TdxObjectDestination::TdxObjectDestination(TdxRtfImporter* AImporter,
                                           std::unique_ptr<TdxRichEditRtfDestinationBase> AResult)
    : TdxSkipDestination(AImporter), FResult(std::move(AResult)) {}

// The groups of the object ("objclass", "objdata", "result") each get a destination of their
// own that can still turn into the text destination.
std::unique_ptr<TdxRichEditRtfDestinationBase> TdxObjectDestination::CreateClone() {
  if (!FResult) return std::make_unique<TdxSkipDestination>(Importer());
  return std::make_unique<TdxObjectDestination>(Importer(), FResult->CreateClone());
}

bool TdxObjectDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AParameterValue,
                                              bool AHasParameter) {
  if (AKeyword == "result" && FResult) {
    Importer()->SetDestination(std::move(FResult));
    return true;
  }
  return TdxSkipDestination::ProcessKeywordCore(AKeyword, AParameterValue, AHasParameter);
}

const TdxKeywordTranslatorTable* TdxDefaultDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = CreateKeywordHT();
  return &table;
}

const TdxControlCharTranslatorTable* TdxDefaultDestination::GetControlCharHT() const {
  static const TdxControlCharTranslatorTable table = CreateControlCharHT();
  return &table;
}

bool TdxDefaultDestination::DropsText() const {
  if (!Importer()->Position().RtfFormattingInfo().Deleted()) return false;
  const auto* options = dynamic_cast<const TdxRtfDocumentImporterOptions*>(Importer()->Options());
  return options != nullptr && options->IgnoreDeletedText();
}

void TdxDefaultDestination::ProcessCharCore(Char ACh) {
  if (DropsText()) return;
  FContent->AppendChar(Importer()->Position(), ACh);
}

void TdxDefaultDestination::ProcessTextCore(const String& AText) {
  if (DropsText()) return;
  FContent->AppendText(Importer()->Position(), AText);
}

void TdxDefaultDestination::InsertPageNumber() {
  if (DropsText()) return;
  TdxRtfInputPosition& position = Importer()->Position();
  FContent->AppendFieldMark(position, TdxRtfCollectedRunKind::FieldCodeStart);
  FContent->AppendText(position, u"PAGE");
  FContent->AppendFieldMark(position, TdxRtfCollectedRunKind::FieldCodeEnd);
  FContent->AppendText(position, u"1");
  FContent->AppendFieldMark(position, TdxRtfCollectedRunKind::FieldResultEnd);
}

void TdxDefaultDestination::StartField() {
  FContent->Fields().emplace_back();
  Importer()->ChangeOpenFieldCount(1);
  Importer()->SetDestination(std::make_unique<TdxFieldDestination>(Importer(), FContent));
}

void TdxDefaultDestination::NestedGroupFinished(TdxRichEditRtfDestinationBase* ANestedDestination) {
  auto* picture = dynamic_cast<TdxPictureDestination*>(ANestedDestination);
  if (picture == nullptr || !picture->IsInfoOwner()) return;
  std::unique_ptr<TdxRtfImageInfo> info = picture->GetImageInfo();
  if (DropsText()) return;
  if (info)
    FContent->AppendPicture(Importer()->Position(), std::move(info));
  else
    FContent->AppendChar(Importer()->Position(), u' ');
}

void TdxDefaultDestination::InsertParagraph(bool ANotifyTableReader) {
  if (ANotifyTableReader)
    FContent->TableReader().OnEndParagraph(static_cast<int32_t>(FContent->Paragraphs().size()) - 1,
                                           Importer()->Position().ParagraphFormattingInfo());
  if (DropsText()) return;
  if (FContent->IsMain())
    OnRtfOldNumberingParagraphEnded(*Importer(), Importer()->Position().ParagraphFormattingInfo());
  FContent->EndParagraph(Importer()->Position(), Importer()->UnitConverter());
}

void TdxDefaultDestination::FinalizePieceTableCreation() {
  TdxDocumentModel* model = Importer()->DocumentModel();
  if (model == nullptr) return;
  const auto* options = dynamic_cast<const TdxRtfDocumentImporterOptions*>(Importer()->Options());
  FContent->FinishLastParagraph(Importer()->Position(), Importer()->UnitConverter(),
                                options != nullptr && options->SuppressLastParagraphDelete());
  FContent->CheckFields();
  for (const TdxRtfCollectedHeaderFooter& part : FContent->HeadersFooters()) part.FContent->CheckFields();
  const bool copySingleCellAsText = options != nullptr && options->CopySingleCellAsText();
  FContent->PrepareTables(copySingleCellAsText);
  for (const TdxRtfCollectedHeaderFooter& part : FContent->HeadersFooters()) {
    part.FContent->FinishHeaderFooter();
    part.FContent->PrepareTables(false);
    part.FContent->PrepareNotes();
  }
  FContent->PrepareNotes();
  model->BeginSetContent();
  // The fields are updated after loading as the options ask, as every reader does; a field the
  // update cannot calculate (or one that is locked) keeps the result the file gives.
  const TdxFieldUpdateOnLoadOptions updateOnLoad = FieldUpdateOnLoadOptions(Importer()->Options());
  const bool pasteFromIE = options != nullptr && options->PasteFromIE();
  bool filled = false;
  platform::TryFinally(
      [&] {
        TdxRtfDocumentProperties& properties = Importer()->DocumentProperties();
        TdxRtfStylesAndLists& styles = Importer()->StylesAndLists();
        styles.InsertStylesAndLists(*model);
        FContent->InsertInto(*model->MainPieceTable(), &styles);
        // Lists before tables: the cells merged away take their paragraphs with them.
        styles.InsertParagraphsIntoLists(*model, *FContent, *model->MainPieceTable());
        FContent->InsertSections(*model, properties.FSectionProperties, &styles);
        FContent->InsertTables(*model->MainPieceTable(), &styles);
        model->ProtectionProperties()->CopyFrom(properties.FProtection);
        model->SetDifferentOddAndEvenPages(properties.FDifferentOddAndEvenPages);
        model->DocumentProperties()->SetDefaultTabWidth(properties.FDefaultTabWidth);
        model->DocumentProperties()->SetDisplayBackgroundShape(properties.FDisplayBackgroundShape);
        model->DocumentProperties()->SetHyphenateDocument(properties.FHyphenateDocument);
        if (properties.FPageBackColor)
          model->DocumentProperties()->SetPageBackColor(*properties.FPageBackColor);
        for (const auto& [name, value] : properties.FDocumentVariables) {
          // The reserved name carries the update-before-print policy, not a variable.
          if (name == u"__dx_updateDocVarBeforePrint")
            model->DocumentProperties()->SetUpdateFieldsBeforePrintFromDocVar(value);
          else
            model->Variables()->Add(name, platform::Variant(value));
        }
        model->MailMergeProperties()->CopyStoredSettingsFrom(*properties.FMailMerge);
        DropInheritedParagraphLayout(*model);
        filled = true;
      },
      [&] {
        model->EndSetContent(TdxDocumentModelChangeType::LoadNewDocument, filled, nullptr, &updateOnLoad,
                             pasteFromIE);
      });
}

static_assert(FitsRtfDestinationObjectBytes<TdxDefaultDestination, TdxObjectDestination>());
