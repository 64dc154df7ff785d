/*
 * Turns the document model into WordprocessingML elements: table widths, pictures, runs, field
 * marks, paragraphs, permissions and section properties all go to the one writer in
 * FDocumentContentWriter. A paragraph opens its element, writes its properties and then leaves its
 * runs to the base exporter's walk. Names with more than one spelling pass through
 * SelectValueText. Most writers leave out what is unset, inherited or equal to a standard value,
 * so a ShouldExport test and the writer it guards have to change together. The image table, the
 * field depth, the inherited-formatting cache and the permission ids carry state from one call to
 * the next.
 */
#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"

#include <algorithm>
#include <chrono>

#include "platform/core/Base64.h"
#include "platform/core/Math.h"
#include "richedit/formats/docx/WordProcessingMLValueTables.h"
#include "richedit/model/document/DocumentCache.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimpleParagraph.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/RangePermission.h"
#include "richedit/model/formatting/CharacterStyle.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

using platform::IntToHex;
using platform::IntToStr;
using platform::ToUtf8;

namespace {

using TCharOption = TdxRichEditUsedCharacterFormattingOption;
using TParaOption = TdxRichEditUsedParagraphFormattingOption;

// The clock's seconds since 1970 become a fractional day number. Noon on 1 January 1970 is 43200
// seconds, so the result is 43200 / 86400 + 25569 = 25569.5. The clock counts in UTC, and no local
// offset is added here.
double CurrentDateTime() {
  using namespace std::chrono;
  const double seconds = duration<double>(system_clock::now().time_since_epoch()).count();
  return seconds / 86400.0 + 25569.0;  // days since 1899-12-30
}

// Closes the element it opened on every way out, so a failure leaves the nesting balanced.
class TdxElementScope {
 public:
  // The element is opened in the constructor's body. If opening it throws, the object was never
  // completed and its destructor does not run, so no end tag is written for an element that was
  // never begun.
  TdxElementScope(TdxWordProcessingMLBaseExporter& AExporter, std::string_view AName) : FExporter(AExporter) {
    FExporter.BeginMainElement(AName);
  }
  // Destructors are noexcept by default, and a writer failure while closing an element would then
  // end the process. With noexcept(false) the failure reaches the caller on the normal way out.
  ~TdxElementScope() noexcept(false) {
    // The comparison is with the count at construction, not with zero, because a scope may itself
    // be created while another exception is unwinding. With one exception already in flight,
    // FExceptions is 1. A normal exit still sees 1 and lets a failure out, while a new exception
    // makes it 2 and the closing failure is swallowed, since a second exception leaving during
    // unwinding would terminate.
    if (std::uncaught_exceptions() > FExceptions) {
      try {
        FExporter.EndElement();
      } catch (...) {  // the first failure is the one that goes on
      }
    } else {
      FExporter.EndElement();
    }
  }
  // A copy would call EndElement a second time and close the parent element too early, so a scope
  // can be neither copied nor assigned.
  TdxElementScope(const TdxElementScope&) = delete;
  TdxElementScope& operator=(const TdxElementScope&) = delete;

 private:
  TdxWordProcessingMLBaseExporter& FExporter;
  // Taken before the constructor's body runs, so an exception thrown later inside the scope raises
  // the current count above this one.
  int FExceptions = std::uncaught_exceptions();
};

}  // namespace

// The entry's bytes come from GetImageBytes. A caller that builds AName should take the extension
// from GetImageExtension, because the two make the same choice between the picture's own format
// and PNG.
void TdxXmlBasedDocumentModelExporter::AddImageArchiveEntry(const String& AName,
                                                            const TdxOfficeImage& AImage) {
  AddArchiveEntryFromBytes(AName, GetImageBytes(AImage));
}

// ---------------------------------------------------------------------------------------------

TdxXmlBasedDocumentModelExporter::TdxXmlBasedDocumentModelExporter(TdxDocumentModel* ADocumentModel,
                                                                   IdxExporterOptions* AOptions)
    : TdxDocumentModelExporter(ADocumentModel, AOptions), FNow(CurrentDateTime()) {}

// Builds a whole XML part in memory. AContent gets a writer whose document is already started, and
// it must leave its elements balanced because EndDocument follows directly.
std::unique_ptr<platform::MemoryStream> TdxXmlBasedDocumentModelExporter::ExportPartToMemory(
    const TdxXmlContentCallback& AContent) {
  auto stream = std::make_unique<platform::MemoryStream>();
  {
    // The inner block ends the writer's life before the stream is rewound and handed out, so
    // nothing can write to the stream after its position has been reset.
    platform::XmlWriter writer(*stream);
    PrepareXmlWriter(writer);
    writer.StartDocument();
    AContent(writer);
    writer.EndDocument();
  }
  // Writing left the position at the end of the data. Without the rewind, a caller that reads from
  // the current position would get nothing.
  stream->SetPosition(0);
  return stream;
}

void TdxXmlBasedDocumentModelExporter::ExportPartCompressed(const String& AName,
                                                            const TdxXmlContentCallback& AContent) {
  TdxInternalZipArchive* archive = GetArchive();
  // The archive is checked before the content callback runs, so a missing archive raises an error
  // before any of the part is produced or any exporter state is changed by the callback.
  if (!archive) TdxRichEditExceptions::RaiseInternalError();
  // Deflated while it is written: a large part is never held whole in memory.
  platform::DeflateStream part;
  {
    // As in ExportPartToMemory, the writer goes out of scope before the stream is used. The
    // archive is given the part only after EndDocument has run and the writer is gone. If AContent
    // throws, AddDeflated is not reached and no half-written entry is added.
    platform::XmlWriter writer(part);
    PrepareXmlWriter(writer);
    writer.StartDocument();
    AContent(writer);
    writer.EndDocument();
  }
  archive->AddDeflated(AName, part);
}

// The path for data that is already a finished block of bytes, such as a picture. XML parts go
// through ExportPartCompressed instead.
void TdxXmlBasedDocumentModelExporter::AddArchiveEntryFromBytes(const String& AName,
                                                                const std::vector<uint8_t>& ABytes) {
  TdxInternalZipArchive* archive = GetArchive();
  if (!archive) TdxRichEditExceptions::RaiseInternalError();
  archive->Add(AName, ABytes);
}

// ---------------------------------------------------------------------------------------------

TdxWordProcessingMLBaseExporter::TdxWordProcessingMLBaseExporter(TdxDocumentModel* ADocumentModel,
                                                                 IdxExporterOptions* AOptions)
    : TdxXmlBasedDocumentModelExporter(ADocumentModel, AOptions),
      FOptions(dynamic_cast<TdxDocumentExporterOptions*>(AOptions)) {}

TdxDocumentModel& TdxWordProcessingMLBaseExporter::Model() const { return *DocumentModel(); }

TdxDocumentModelUnitConverter& TdxWordProcessingMLBaseExporter::UnitConverter() const {
  return *Model().UnitConverter();
}

// Twips are twentieths of a point, 1440 to the inch, and are the unit of most lengths in the
// format. Model units depend on the document's converter, so a length from the model has to pass
// through here before it is written. Counts, percentages and codes must not.
int32_t TdxWordProcessingMLBaseExporter::Twips(int32_t AModelUnits) const {
  return UnitConverter().ModelUnitsToTwips(AModelUnits);
}

// Gives six upper-case hex digits in the order red, green, blue, or "auto". The top byte is
// dropped, so 0x00FF8000 gives FF, 80 and 00, joined as "FF8000". Each part is padded to two
// digits, since without that a part below 16 would shorten the text and shift the other colours.
String TdxWordProcessingMLBaseExporter::ConvertColor(TdxAlphaColor AColor) {
  if (IsAutoColor(AColor)) return u"auto";
  const auto hex = [](uint32_t AValue) { return IntToHex(static_cast<int32_t>(AValue & 0xFF), 2); };
  String result = hex(AColor >> 16) + hex(AColor >> 8) + hex(AColor);
  for (Char& c : result) c = platform::AsciiUpperCase(c);
  return result;
}

// Takes the alignment as a plain number from 1 to 5. Any other number, 0 included, gives an empty
// string, so a caller has to treat empty as "no alignment" rather than write it as a value.
String TdxWordProcessingMLBaseExporter::ConvertHorizontalAlignment(int32_t AValue) {
  switch (AValue) {
    case 1:
      return u"left";
    case 2:
      return u"center";
    case 3:
      return u"right";
    case 4:
      return u"inside";
    case 5:
      return u"outside";
    default:
      return String();
  }
}

String TdxWordProcessingMLBaseExporter::ConvertVerticalAlignment(int32_t AValue) {
  switch (AValue) {
    case 1:
      return u"top";
    case 2:
      return u"center";
    case 3:
      return u"bottom";
    case 4:
      return u"inside";
    case 5:
      return u"outside";
    default:
      return String();
  }
}

// Only 0 and 3 have a text of their own. Every other number, including one out of range, becomes
// "text", so this never returns an empty string.
String TdxWordProcessingMLBaseExporter::ConvertHorizontalAnchor(int32_t AValue) {
  return AValue == 0 ? u"page" : AValue == 3 ? u"margin" : u"text";
}

String TdxWordProcessingMLBaseExporter::ConvertVerticalAnchor(int32_t AValue) {
  return AValue == 0 ? u"page" : AValue == 3 ? u"margin" : u"text";
}

// The numbers 0 to 4 have their own text and everything else falls back to "auto". Here 0 is a
// real choice, "none", unlike in the alignment converters above, where 0 gives an empty string.
String TdxWordProcessingMLBaseExporter::ConvertWrapType(int32_t AValue) {
  switch (AValue) {
    case 0:
      return u"none";
    case 1:
      return u"notBeside";
    case 2:
      return u"tight";
    case 3:
      return u"through";
    case 4:
      return u"around";
    default:
      return u"auto";
  }
}

// The frame converters take the model's enums and send each name through ConvertName, so that
// SelectValueText has the last word on the spelling. An alignment without a name gives an empty
// string. ExportFrameProperties tests for None first and so does not write an empty attribute for
// it.
String TdxWordProcessingMLBaseExporter::ConvertFrameHorizontalAlignment(
    TdxParagraphFrameHorizontalPositionAlignment AValue) const {
  using A = TdxParagraphFrameHorizontalPositionAlignment;
  switch (AValue) {
    case A::Left:
      return ConvertName(u"left");
    case A::Center:
      return ConvertName(u"center");
    case A::Right:
      return ConvertName(u"right");
    case A::Inside:
      return ConvertName(u"inside");
    case A::Outside:
      return ConvertName(u"outside");
    default:
      return String();
  }
}

String TdxWordProcessingMLBaseExporter::ConvertFrameVerticalAlignment(
    TdxParagraphFrameVerticalPositionAlignment AValue) const {
  using A = TdxParagraphFrameVerticalPositionAlignment;
  switch (AValue) {
    case A::Top:
      return ConvertName(u"top");
    case A::Center:
      return ConvertName(u"center");
    case A::Bottom:
      return ConvertName(u"bottom");
    case A::Inline:
      return ConvertName(u"inline");
    case A::Inside:
      return ConvertName(u"inside");
    case A::Outside:
      return ConvertName(u"outside");
    default:
      return String();
  }
}

String TdxWordProcessingMLBaseExporter::ConvertFrameHorizontalAnchor(
    TdxParagraphFrameHorizontalPositionType AValue) const {
  using T = TdxParagraphFrameHorizontalPositionType;
  return ConvertName(AValue == T::Page ? u"page" : AValue == T::Margin ? u"margin" : u"text");
}

String TdxWordProcessingMLBaseExporter::ConvertFrameVerticalAnchor(
    TdxParagraphFrameVerticalPositionType AValue) const {
  using T = TdxParagraphFrameVerticalPositionType;
  return ConvertName(AValue == T::Page ? u"page" : AValue == T::Margin ? u"margin" : u"text");
}

String TdxWordProcessingMLBaseExporter::ConvertFrameHeightRule(TdxParagraphFrameHorizontalRule AValue) const {
  using R = TdxParagraphFrameHorizontalRule;
  return ConvertName(AValue == R::AtLeast ? u"atLeast" : AValue == R::Exact ? u"exact" : u"auto");
}

String TdxWordProcessingMLBaseExporter::ConvertFrameWrapType(TdxParagraphFrameTextWrapType AValue) const {
  using W = TdxParagraphFrameTextWrapType;
  switch (AValue) {
    case W::Around:
      return ConvertName(u"around");
    case W::None:
      return ConvertName(u"none");
    case W::NotBeside:
      return ConvertName(u"notBeside");
    case W::Through:
      return ConvertName(u"through");
    case W::Tight:
      return ConvertName(u"tight");
    default:
      return ConvertName(u"auto");
  }
}

String TdxWordProcessingMLBaseExporter::ConvertTableRowAlignment(TdxRichEditTableRowAlignment AValue) const {
  // "both" is no row alignment other writers understand; a justified row is centred.
  if (AValue == TdxRichEditTableRowAlignment::Both) AValue = TdxRichEditTableRowAlignment::Center;
  return SelectValueText(TableRowAlignmentTable().GetValueDef(AValue, TdxRichEditTableRowAlignment::Left));
}

// The enum converters from here on share one pattern: look the value up in its table, with a named
// default as the second argument, and let SelectValueText choose the spelling. A new enum value
// therefore needs a table entry, or it will be written as the default.
String TdxWordProcessingMLBaseExporter::ConvertTableLayoutType(TdxRichEditTableLayoutType AValue) const {
  return SelectValueText(TableLayoutTypeTable().GetValueDef(AValue, TdxRichEditTableLayoutType::Autofit));
}

String TdxWordProcessingMLBaseExporter::ConvertMergingState(TdxMergingState AValue) const {
  return SelectValueText(MergingStateTable().GetValueDef(AValue, TdxMergingState::Restart));
}

String TdxWordProcessingMLBaseExporter::ConvertHorizontalAlignMode(TdxHorizontalAlignMode AValue) const {
  return SelectValueText(HorizontalAlignModeTable().GetValueDef(AValue, TdxHorizontalAlignMode::Left));
}

String TdxWordProcessingMLBaseExporter::ConvertVerticalAlignMode(TdxVerticalAlignMode AValue) const {
  return SelectValueText(VerticalAlignModeTable().GetValueDef(AValue, TdxVerticalAlignMode::Bottom));
}

String TdxWordProcessingMLBaseExporter::ConvertHorizontalAnchorType(TdxHorizontalAnchorTypes AValue) const {
  return SelectValueText(HorizontalAnchorTypeTable().GetValueDef(AValue, TdxHorizontalAnchorTypes::Column));
}

String TdxWordProcessingMLBaseExporter::ConvertVerticalAnchorType(TdxVerticalAnchorTypes AValue) const {
  return SelectValueText(VerticalAnchorTypeTable().GetValueDef(AValue, TdxVerticalAnchorTypes::Margin));
}

String TdxWordProcessingMLBaseExporter::ConvertConditionalTableStyleType(
    TdxRichEditConditionalTableStyleFormattingType AValue) const {
  return SelectValueText(ConditionalTableStyleTypeTable().GetValueDef(
      AValue, TdxRichEditConditionalTableStyleFormattingType::WholeTable));
}

String TdxWordProcessingMLBaseExporter::ConvertTextDirection(TdxTextDirection AValue) const {
  return SelectValueText(TextDirectionTable().GetValueDef(AValue, TdxTextDirection::LeftToRightTopToBottom));
}

String TdxWordProcessingMLBaseExporter::ConvertVerticalAlignmentType(TdxVerticalAlignment AValue) const {
  return SelectValueText(VerticalAlignmentTable().GetValueDef(AValue, TdxVerticalAlignment::Top));
}

String TdxWordProcessingMLBaseExporter::ConvertWidthUnitType(TdxWidthUnitType AValue) const {
  return SelectValueText(WidthUnitTypeTable().GetValueDef(AValue, TdxWidthUnitType::ModelUnits));
}

String TdxWordProcessingMLBaseExporter::ConvertHeightUnitType(TdxHeightUnitType AValue) const {
  return SelectValueText(HeightUnitTypeTable().GetValueDef(AValue, TdxHeightUnitType::Auto));
}

// --- widths and table elements ------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportWidthUnitAttributes(const TdxWidthUnitInfo& AWidth) {
  // Only a width held in model units is a length and gets converted. A width of another type, such
  // as a percentage, is already a number in its own unit and goes out unchanged, and the type
  // attribute tells the reader which it is. The caller must have opened the element, because this
  // method writes attributes alone.
  const int32_t value =
      AWidth.Type() == TdxWidthUnitType::ModelUnits ? Twips(AWidth.Value()) : AWidth.Value();
  WriteMainIntegerAttribute("w", value);
  WriteMainAttribute("type", ConvertWidthUnitType(AWidth.Type()));
}

void TdxWordProcessingMLBaseExporter::ExportWidthUnit(std::string_view AName,
                                                      const TdxWidthUnitInfo& AWidth) {
  // An empty width writes no element at all, so the reader keeps whatever width it would otherwise
  // use. The test has to come before the scope, which opens the element as soon as it is created.
  if (IsEmptyWidth(AWidth)) return;
  TdxElementScope width(*this, AName);
  ExportWidthUnitAttributes(AWidth);
}

void TdxWordProcessingMLBaseExporter::ExportHeightUnit(const TdxHeightUnitInfo& AHeight) {
  // Writes attributes into the element the caller has open. An automatic height has no rule
  // attribute, because automatic is what a height means without one. The value itself is written
  // in both cases.
  if (AHeight.Type() != TdxHeightUnitType::Auto)
    WriteMainAttribute(ToUtf8(ConvertName(u"hRule")), ConvertHeightUnitType(AHeight.Type()));
  WriteMainIntegerAttribute("val", Twips(AHeight.Value()));
}

void TdxWordProcessingMLBaseExporter::ExportTableFloatingPosition(
    const TdxTableFloatingPositionInfo& APosition) {
  TdxElementScope position(*this, "tblpPr");
  // A distance of 0 is left out, as an absent attribute already means no distance. This differs
  // from the two positions below, which are written whatever their value.
  const auto distance = [&](std::string_view AName, int32_t AValue) {
    if (AValue != 0) WriteMainIntegerAttribute(AName, Twips(AValue));
  };
  distance("bottomFromText", APosition.BottomFromText());
  distance("leftFromText", APosition.LeftFromText());
  distance("rightFromText", APosition.RightFromText());
  distance("topFromText", APosition.TopFromText());
  // A position of 0 is written as 1, the form stored files carry.
  const auto place = [&](int32_t AValue) { return AValue == 0 ? 1 : Twips(AValue); };
  WriteMainIntegerAttribute("tblpX", place(APosition.TableHorizontalPosition()));
  WriteMainIntegerAttribute("tblpY", place(APosition.TableVerticalPosition()));
  // Column and Margin are the anchors that get no attribute. They are also the defaults that
  // ConvertHorizontalAnchorType and ConvertVerticalAnchorType pass to their tables, so changing a
  // default in one place means changing it in the other.
  if (APosition.HorizontalAnchor() != TdxHorizontalAnchorTypes::Column)
    WriteMainAttribute("horzAnchor", ConvertHorizontalAnchorType(APosition.HorizontalAnchor()));
  if (APosition.VerticalAnchor() != TdxVerticalAnchorTypes::Margin)
    WriteMainAttribute("vertAnchor", ConvertVerticalAnchorType(APosition.VerticalAnchor()));
  // An alignment is written only when the table is not placed by an absolute position. The format
  // lets tblpXSpec and tblpYSpec override tblpX and tblpY, so writing them regardless would move a
  // table that has exact coordinates. Each axis is decided on its own.
  if (!APosition.IsHorizontalAbsolutePositionUse())
    WriteMainAttribute("tblpXSpec", ConvertHorizontalAlignMode(APosition.HorizontalAlign()));
  if (!APosition.IsVerticalAbsolutePositionUse())
    WriteMainAttribute("tblpYSpec", ConvertVerticalAlignMode(APosition.VerticalAlign()));
}

void TdxWordProcessingMLBaseExporter::ExportVerticalMerge(TdxMergingState AValue) {
  // A continuation is what the element means without a value: a merge over many rows writes
  // one per row.
  if (AValue == TdxMergingState::Continue) {
    WriteEmptyElement("vMerge");
    return;
  }
  WriteValueElement("vMerge", ConvertMergingState(AValue));
}

// Callers get an element for the autofit layout too. The method does not compare with a default,
// so the decision to leave the layout out belongs to the caller.
void TdxWordProcessingMLBaseExporter::ExportTableLayout(TdxRichEditTableLayoutType AValue) {
  TdxElementScope layout(*this, "tblLayout");
  WriteMainAttribute("type", ConvertTableLayoutType(AValue));
}

// --- pictures -------------------------------------------------------------------------------------

String TdxXmlBasedDocumentModelExporter::GetImageExtension(const TdxOfficeImage& AImage) {
  const String extension = TdxOfficeImage::GetExtension(AImage.RawFormat());
  return extension.empty() ? String(u"png") : extension;
}

// Makes the same test as GetImageExtension: a format with no known extension is encoded as PNG,
// and that method names it "png". If only one of them changed, the name and the bytes of a picture
// would no longer agree.
std::vector<uint8_t> TdxXmlBasedDocumentModelExporter::GetImageBytes(const TdxOfficeImage& AImage) {
  const TdxOfficeImageFormat raw = AImage.RawFormat();
  if (TdxOfficeImage::GetExtension(raw).empty()) return AImage.GetImageBytes(TdxOfficeImageFormat::Png);
  return AImage.GetImageBytes(raw);
}

std::unique_ptr<platform::MemoryStream> TdxXmlBasedDocumentModelExporter::GetImageBytesStream(
    const TdxOfficeImage& AImage) {
  return std::make_unique<platform::MemoryStream>(GetImageBytes(AImage));
}

// Each call uses up a number, so a name must be asked for once per stored picture and then kept.
// With the counter at 4, the next name is "image5". The extension is added by the caller.
String TdxWordProcessingMLBaseExporter::GenerateImageName() {
  ++FImageCounter;
  return u"image" + platform::IntToStr(FImageCounter);
}

String TdxWordProcessingMLBaseExporter::MakeImageReference(const TdxOfficeImage& AImage) {
  return u"wordml://" + GenerateImageName() + u"." + GetImageExtension(AImage);
}

// Writes the picture's data at its first use and returns the name to refer to it by. Later calls
// for the same base picture write nothing and return the stored name. Since the first call puts a
// binData element into the document, it must be made where that element is allowed.
String TdxWordProcessingMLBaseExporter::ExportImageData(const TdxOfficeImage& AImage) {
  // References to one shared picture are one picture in the part.
  const TdxOfficeImage* key = AImage.Base();
  TdxExportedImageTable& exported = GetExportedImages();
  const auto found = exported.find(key);
  if (found != exported.end()) return found->second;
  // The bytes first: a picture that cannot be stored leaves neither a name nor an element behind.
  const std::vector<uint8_t> bytes = GetImageBytes(AImage);
  const String name = MakeImageReference(AImage);
  {
    TdxElementScope data(*this, "binData");
    WriteMainAttribute("name", name);
    FDocumentContentWriter->WriteString(platform::Base64Encode(bytes));
  }
  // The name is remembered only after the element is complete. If writing throws, the table has no
  // entry pointing to data that was not fully written.
  exported.emplace(key, name);
  return name;
}

String TdxWordProcessingMLBaseExporter::ConvertName(const String& AName) const {
  return SelectValueText(TdxWordProcessingMLValue(AName));
}

String TdxWordProcessingMLBaseExporter::ConvertLineSpacingRule(TdxRichEditParagraphLineSpacing AType) const {
  return SelectValueText(LineSpacingTable().GetValueDef(AType, TdxRichEditParagraphLineSpacing::Single));
}

// The number's unit depends on the rule written beside it. For the proportional rules it is 240ths
// of a line: single is 240, one and a half 360, double 480, and a Multiple of 1.15 gives 1.15 *
// 240 = 276. For Exactly and AtLeast it is a length in twips. The rule from ConvertLineSpacingRule
// and this value must therefore come from the same spacing type.
int32_t TdxWordProcessingMLBaseExporter::ConvertLineSpacingValue(TdxRichEditParagraphLineSpacing AType,
                                                                 float AValue) const {
  double value;
  switch (AType) {
    case TdxRichEditParagraphLineSpacing::Sesquialteral:
      value = 360;
      break;
    case TdxRichEditParagraphLineSpacing::Double:
      value = 480;
      break;
    case TdxRichEditParagraphLineSpacing::Multiple:
      value = static_cast<double>(AValue) * 240.0;
      break;
    case TdxRichEditParagraphLineSpacing::Exactly:
    case TdxRichEditParagraphLineSpacing::AtLeast:
      value = UnitConverter().ModelUnitsToTwipsF(AValue);
      break;
    default:
      value = 240;
  }
  // Rounded rather than truncated, because a factor such as 1.15 has no exact float form. The
  // product lands just under 276 and would otherwise be written as 275.
  return platform::RoundToInt32(value);
}

String TdxWordProcessingMLBaseExporter::ConvertUnderlineType(TdxRichEditUnderlineType AType) const {
  return SelectValueText(UnderlineTypeTable().GetValueDef(AType, TdxRichEditUnderlineType::Single));
}

String TdxWordProcessingMLBaseExporter::ConvertScript(TdxCharacterFormattingScript AScript) const {
  switch (AScript) {
    case TdxCharacterFormattingScript::Subscript:
      return u"subscript";
    case TdxCharacterFormattingScript::Superscript:
      return u"superscript";
    default:
      return u"baseline";
  }
}

// --- primitives ---------------------------------------------------------------------------------

const std::string& TdxWordProcessingMLBaseExporter::MainPrefixUtf8() {
  // The prefix and the namespace are converted to UTF-8 once, at first use, since they are needed
  // for every element and attribute. Whatever decides them must be settled before the first
  // element is written, because later changes are not picked up.
  if (!FMainNamesKnown) {
    FMainPrefixUtf8 = ToUtf8(GetNamespacePrefix());
    FMainNamespaceUtf8 = ToUtf8(GetNamespaceUri());
    FMainNamesKnown = true;
  }
  return FMainPrefixUtf8;
}

const std::string& TdxWordProcessingMLBaseExporter::MainNamespaceUtf8() {
  // Called for its effect: it fills both cached strings, so the namespace is ready even if this is
  // the first of the two methods to be used.
  MainPrefixUtf8();
  return FMainNamespaceUtf8;
}

// The lowest level of element writing. Each call needs a matching EndElement, and TdxElementScope
// is the way to pair them where something between the two may fail.
void TdxWordProcessingMLBaseExporter::BeginMainElement(std::string_view AName) {
  FDocumentContentWriter->StartElement(MainPrefixUtf8(), AName, MainNamespaceUtf8());
}

void TdxWordProcessingMLBaseExporter::EndElement() { FDocumentContentWriter->EndElement(); }

// The attribute goes to the element opened last. It must be written before that element gets text
// or a child, because XML has no place for attributes after the start tag is finished.
void TdxWordProcessingMLBaseExporter::WriteMainAttribute(std::string_view AName, const String& AText) {
  FDocumentContentWriter->WriteAttribute(MainPrefixUtf8(), AName, MainNamespaceUtf8(), ToUtf8(AText));
}

void TdxWordProcessingMLBaseExporter::WriteMainIntegerAttribute(std::string_view AName, int64_t AValue) {
  WriteMainAttribute(AName, IntToStr(AValue));
}

void TdxWordProcessingMLBaseExporter::WriteMainBooleanAttribute(std::string_view AName, bool AValue) {
  WriteMainAttribute(AName, ConvertBoolean(AValue));
}

void TdxWordProcessingMLBaseExporter::WriteQualifiedAttribute(std::string_view APrefix,
                                                              std::string_view AName, const String& AText,
                                                              std::string_view ANamespace) {
  FDocumentContentWriter->WriteAttribute(APrefix, AName, ANamespace, ToUtf8(AText));
}

// Empty prefix and namespace give an attribute outside the main namespace, for elements whose
// attributes are written without a prefix.
void TdxWordProcessingMLBaseExporter::WritePlainAttribute(std::string_view AName, const String& AText) {
  WriteQualifiedAttribute("", AName, AText, "");
}

// The common form of a property: an element with a single val attribute. The integer and boolean
// versions below only turn their value into text and end up here.
void TdxWordProcessingMLBaseExporter::WriteValueElement(std::string_view AName, const String& AText) {
  TdxElementScope element(*this, AName);
  WriteMainAttribute("val", AText);
}

void TdxWordProcessingMLBaseExporter::WriteIntegerValueElement(std::string_view AName, int64_t AValue) {
  WriteValueElement(AName, IntToStr(AValue));
}

void TdxWordProcessingMLBaseExporter::WriteBooleanValueElement(std::string_view AName, bool AValue) {
  WriteValueElement(AName, ConvertBoolean(AValue));
}

void TdxWordProcessingMLBaseExporter::WriteEmptyElement(std::string_view AName) {
  BeginMainElement(AName);
  EndElement();
}

// False writes nothing, so the reader falls back to whatever it inherits. Where an inherited "on"
// has to be switched off, WriteFlagOrFalseElement is needed, which writes an explicit false value.
void TdxWordProcessingMLBaseExporter::WriteFlagElement(std::string_view AName, bool AValue) {
  if (AValue) WriteEmptyElement(AName);
}

void TdxWordProcessingMLBaseExporter::WriteFlagOrFalseElement(std::string_view AName, bool AValue) {
  if (AValue)
    WriteEmptyElement(AName);
  else
    WriteBooleanValueElement(AName, false);
}

// --- runs ---------------------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportTextRun(TdxTextRun& ARun) {
  // The text is fetched before the run element is opened, so a failure there leaves no empty run
  // behind. Inside the run the properties come first, as the format requires rPr to be the first
  // child.
  const String text = ARun.GetPlainText(PieceTable().TextBuffer());
  TdxElementScope run(*this, "r");
  ExportRunProperties(ARun);
  ExportRunText(text);
}

void TdxWordProcessingMLBaseExporter::ExportSeparatorTextRun(TdxSeparatorTextRun& ARun) {
  ExportTextRun(ARun);
}

// Field marks are runs of the model; they become field characters, not text.
void TdxWordProcessingMLBaseExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
  // The field may not be found, so both flags are guarded by the null test and count as false in
  // that case. The begin mark is still written, because the separate and end marks will follow.
  const TdxField* field = PieceTable().FindFieldByRunIndex(ARun.GetRunIndex());
  ExportFieldChar(ARun, u"begin", field && field->DisableUpdate(), field && field->Locked());
  // Raised after the begin mark, so that text from here on is written as instrText instead of t.
  // It is a counter because fields nest: a field inside another's code takes it from 1 to 2, and
  // the inner separator brings it back to 1, so the inner result is still part of the outer
  // instruction.
  ++FFieldCodeDepth;
}

void TdxWordProcessingMLBaseExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeEndRun(ARun);
  ExportFieldChar(ARun, u"separate", /*ADisableUpdate=*/false, /*ALocked=*/false);
  // The code ends at the separator, so the depth falls here and not at the end mark. Text between
  // the separator and the end is the visible result and, outside an enclosing field's code, is
  // written as ordinary text.
  --FFieldCodeDepth;
}

void TdxWordProcessingMLBaseExporter::ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) {
  ExportFieldChar(ARun, u"end", /*ADisableUpdate=*/false, /*ALocked=*/false);
}

// Each field mark gets a run of its own with the formatting of the mark's run. Declaration order
// matters for the two scopes: character is destroyed first, so fldChar closes before the run
// around it. The two flags are written only when true.
void TdxWordProcessingMLBaseExporter::ExportFieldChar(TdxTextRunBase& ARun, const String& AType,
                                                      bool ADisableUpdate, bool ALocked) {
  TdxElementScope run(*this, "r");
  ExportRunProperties(ARun);
  TdxElementScope character(*this, "fldChar");
  WriteMainAttribute("fldCharType", AType);
  if (ALocked) WriteMainBooleanAttribute("fldLock", true);
  if (ADisableUpdate) WriteMainBooleanAttribute("disableUpdate", true);
}

bool TdxWordProcessingMLBaseExporter::ShouldExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                                                int32_t ACharacterStyleIndex) const {
  return ShouldExportRunProperties(AProperties, AProperties.Options(), ACharacterStyleIndex);
}

bool TdxWordProcessingMLBaseExporter::ShouldExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                                                const TdxCharacterFormattingOptions& AUse,
                                                                int32_t ACharacterStyleIndex) const {
  // These are the bits for which ExportCharacterPropertyElements has an element. A bit missing
  // here would lose its property whenever it is the only one set. The strikeout colour and the
  // strikeout words-only bit are absent because no element is written for them.
  for (const TCharOption option :
       {TCharOption::UseFontName, TCharOption::UseDoubleFontSize, TCharOption::UseFontBold,
        TCharOption::UseFontItalic, TCharOption::UseFontUnderlineType, TCharOption::UseUnderlineWordsOnly,
        TCharOption::UseFontStrikeoutType, TCharOption::UseAllCaps, TCharOption::UseForeColor,
        TCharOption::UseScript, TCharOption::UseBackColor, TCharOption::UseHidden, TCharOption::UseNoProof})
    if (AUse.GetValue(option)) return true;
  // An automatic underline colour does not count, just as the writer leaves it out. On its own it
  // would open an rPr with nothing in it.
  if (AUse.GetValue(TCharOption::UseUnderlineColor) && !IsAutoColor(AProperties.UnderlineColor()))
    return true;
  // Index 0 stands for no style of the run's own. From 1 upwards an rStyle element is due even
  // when no property is set directly.
  return ACharacterStyleIndex >= 1;
}

void TdxWordProcessingMLBaseExporter::ExportRunProperties(const TdxCharacterFormattingBase& AProperties,
                                                          int32_t ACharacterStyleIndex) {
  if (!ShouldExportRunProperties(AProperties, ACharacterStyleIndex)) return;
  TdxElementScope properties(*this, "rPr");
  if (ACharacterStyleIndex > 0) WriteValueElement("rStyle", GetCharacterStyleId(ACharacterStyleIndex));
  ExportCharacterPropertyElements(AProperties);
}

namespace {

// Whether two formattings give one character property the same value.
bool SameCharacterValue(TCharOption AOption, const TdxCharacterFormattingInfo& A,
                        const TdxCharacterFormattingInfo& B) {
  // Compares one property at a time, so that a single matching value can be dropped while the
  // others stay. Font names are compared by their text and not by pointer. An option without a
  // case here counts as different and is written, which costs an extra element but loses no
  // formatting.
  switch (AOption) {
    case TCharOption::UseFontName:
      return TdxFontName::SameText(A.SharedFontName().get(), B.SharedFontName().get());
    case TCharOption::UseDoubleFontSize:
      return A.DoubleFontSize() == B.DoubleFontSize();
    case TCharOption::UseFontBold:
      return A.FontBold() == B.FontBold();
    case TCharOption::UseFontItalic:
      return A.FontItalic() == B.FontItalic();
    case TCharOption::UseFontStrikeoutType:
      return A.FontStrikeoutType() == B.FontStrikeoutType();
    case TCharOption::UseFontUnderlineType:
      return A.FontUnderlineType() == B.FontUnderlineType();
    case TCharOption::UseAllCaps:
      return A.AllCaps() == B.AllCaps();
    case TCharOption::UseForeColor:
      return A.ForeColor() == B.ForeColor();
    case TCharOption::UseBackColor:
      return A.BackColor() == B.BackColor();
    case TCharOption::UseUnderlineColor:
      return A.UnderlineColor() == B.UnderlineColor();
    case TCharOption::UseStrikeoutColor:
      return A.StrikeoutColor() == B.StrikeoutColor();
    case TCharOption::UseUnderlineWordsOnly:
      return A.UnderlineWordsOnly() == B.UnderlineWordsOnly();
    case TCharOption::UseStrikeoutWordsOnly:
      return A.StrikeoutWordsOnly() == B.StrikeoutWordsOnly();
    case TCharOption::UseScript:
      return A.Script() == B.Script();
    case TCharOption::UseHidden:
      return A.Hidden() == B.Hidden();
    case TCharOption::UseNoProof:
      return A.NoProof() == B.NoProof();
  }
  return false;
}

}  // namespace

// Works out which of the run's own properties need writing, by clearing those the run would
// inherit with the same value anyway. If the paragraph gives bold and the run also sets bold, the
// bit is cleared. If the run sets bold to false, the values differ and the bit stays, so an
// explicit false is written.
TdxCharacterFormattingOptions TdxWordProcessingMLBaseExporter::RunOwnCharacterOptions(
    const TdxTextRunBase& ARun) {
  const TdxCharacterFormattingBase& own = ARun.OwnCharacterFormatting();
  TdxCharacterFormattingOptions use = own.Options();
  if (use.Value() == 0) return use;
  const TdxSimpleParagraph* paragraph = ARun.SimpleParagraph();
  // Runs are exported paragraph by paragraph, so the merged formatting is kept until the paragraph
  // changes. A run without a paragraph does not use the cache, and its base is rebuilt from the
  // document defaults. ExportParagraph resets the cached object, and the last test is what makes
  // that reset take effect.
  if (paragraph == nullptr || paragraph != FInheritedParagraph || !FInheritedCharacterProperties) {
    if (paragraph != nullptr) {
      FInheritedCharacterProperties = paragraph->GetMergedCharacterProperties();
    } else {
      FInheritedCharacterProperties = std::make_unique<TdxMergedCharacterProperties>();
      if (const TdxCharacterProperties* defaults = Model().DefaultCharacterProperties())
        FInheritedCharacterProperties->Merge(*defaults);
    }
    FInheritedParagraph = paragraph;
  }
  const TdxMergedCharacterProperties* inherited = FInheritedCharacterProperties.get();
  // Declared outside the if because inherited may point into it for the rest of the method. Moved
  // inside, it would be destroyed before the comparison loop reads it.
  std::unique_ptr<TdxMergedCharacterProperties> styled;
  if (const TdxCharacterStyle* style = ARun.CharacterStyle()) {
    styled = style->GetMergedCharacterProperties();
    // The character style lies between the paragraph and the run, so the run is compared with the
    // style's values joined to the paragraph's. Without this step a run that sets a value back to
    // the paragraph's, against its style, would lose that value.
    styled->Merge(*inherited);
    inherited = styled.get();
  }
  // A value that only the run sets, and that no level below it sets at all, is written: a
  // reader without it would take its own starting value, which need not be the same.
  const TdxCharacterFormattingInfo& info = *own.Info();
  // The option's number is its bit position, and the loop covers the sixteen options that
  // SameCharacterValue handles. A new option beyond 15 would need a higher limit and a new case
  // there.
  for (uint32_t bit = 0; bit <= 15; ++bit) {
    const auto option = static_cast<TCharOption>(bit);
    if (use.GetValue(option) && inherited->Options().GetValue(option) &&
        SameCharacterValue(option, info, inherited->Info()))
      use.SetValue(option, false);
  }
  // The underline is one element of three values: written whole when any of them differs.
  const TdxCharacterFormattingOptions& set = own.Options();
  // Suppose the run sets a single underline, which it also inherits, and a colour that differs.
  // The loop above cleared the type and kept the colour, so the element would carry a colour
  // without a type. The type is restored from the run's untouched options. Only parts the run sets
  // itself come back.
  for (const TCharOption option : {TCharOption::UseFontUnderlineType, TCharOption::UseUnderlineColor,
                                   TCharOption::UseUnderlineWordsOnly})
    if (use.GetValue(option)) {
      for (const TCharOption part : {TCharOption::UseFontUnderlineType, TCharOption::UseUnderlineColor,
                                     TCharOption::UseUnderlineWordsOnly})
        if (set.GetValue(part)) use.SetValue(part, true);
      // One surviving part is enough, since the inner loop has already restored every underline
      // part the run sets.
      break;
    }
  return use;
}

bool TdxWordProcessingMLBaseExporter::ShouldExportRunProperties(const TdxTextRunBase& ARun) {
  return ShouldExportRunProperties(ARun.OwnCharacterFormatting(), RunOwnCharacterOptions(ARun),
                                   ARun.CharacterStyleIndex());
}

// The values come from the run's own formatting, while the reduced set of options decides which of
// them are written. Both the test and the writer must get that same reduced set, or the rPr
// element could be opened for properties that are then skipped.
void TdxWordProcessingMLBaseExporter::ExportRunProperties(const TdxTextRunBase& ARun) {
  const TdxCharacterFormattingBase& properties = ARun.OwnCharacterFormatting();
  const TdxCharacterFormattingOptions use = RunOwnCharacterOptions(ARun);
  const int32_t styleIndex = ARun.CharacterStyleIndex();
  if (!ShouldExportRunProperties(properties, use, styleIndex)) return;
  TdxElementScope scope(*this, "rPr");
  if (styleIndex > 0) WriteValueElement("rStyle", GetCharacterStyleId(styleIndex));
  ExportCharacterPropertyElements(properties, use);
}

void TdxWordProcessingMLBaseExporter::ExportCharacterPropertyElements(
    const TdxCharacterFormattingBase& AProperties) {
  ExportCharacterPropertyElements(AProperties, AProperties.Options());
}

// The elements are written in the order the schema lays down for rPr, from rFonts to vertAlign,
// and rStyle comes before them in the callers. A new property has to go in at its schema position
// and not at the end, because strict readers reject elements out of order.
void TdxWordProcessingMLBaseExporter::ExportCharacterPropertyElements(
    const TdxCharacterFormattingBase& AProperties, const TdxCharacterFormattingOptions& AUse) {
  const TdxCharacterFormattingOptions& use = AUse;
  if (use.GetValue(TCharOption::UseFontName)) {
    TdxElementScope fonts(*this, "rFonts");
    const String name = ConvertFontName(AProperties.Info()->FontNameRef());
    WriteMainAttribute("ascii", name);
    // The same font name is given for both the ASCII and the high-ANSI character ranges. With the
    // first alone, accented Latin letters could appear in another font.
    WriteMainAttribute(ToUtf8(ConvertName(u"hAnsi")), name);
  }
  if (use.GetValue(TCharOption::UseFontBold)) WriteBooleanValueElement("b", AProperties.FontBold());
  if (use.GetValue(TCharOption::UseFontItalic)) WriteBooleanValueElement("i", AProperties.FontItalic());
  if (use.GetValue(TCharOption::UseAllCaps)) WriteBooleanValueElement("caps", AProperties.AllCaps());
  if (use.GetValue(TCharOption::UseFontStrikeoutType)) {
    // The format has two separate elements for a single and a double strikeout. No strikeout is
    // written as an explicit false, so it can cancel one that comes from a style.
    switch (AProperties.FontStrikeoutType()) {
      case TdxRichEditStrikeoutType::Double:
        WriteBooleanValueElement("dstrike", true);
        break;
      case TdxRichEditStrikeoutType::Single:
        WriteBooleanValueElement("strike", true);
        break;
      default:
        WriteBooleanValueElement("strike", false);
    }
  }
  if (use.GetValue(TCharOption::UseNoProof)) WriteBooleanValueElement("noProof", AProperties.NoProof());
  if (use.GetValue(TCharOption::UseHidden)) WriteBooleanValueElement("vanish", AProperties.Hidden());
  if (use.GetValue(TCharOption::UseForeColor))
    WriteValueElement("color", ConvertColor(AProperties.ForeColor()));
  if (use.GetValue(TCharOption::UseDoubleFontSize))
    WriteIntegerValueElement("sz", AProperties.DoubleFontSize());

  const bool useType = use.GetValue(TCharOption::UseFontUnderlineType);
  const bool useColor =
      use.GetValue(TCharOption::UseUnderlineColor) && !IsAutoColor(AProperties.UnderlineColor());
  const bool useWordsOnly = use.GetValue(TCharOption::UseUnderlineWordsOnly);
  if (useType || useColor || useWordsOnly) {
    TdxElementScope underline(*this, "u");
    // The format has one underline value for "words only", and it means a single line. A double
    // underline limited to words therefore keeps its own type as the value and gives up the limit
    // to words.
    if (useWordsOnly && AProperties.UnderlineWordsOnly() && useType &&
        AProperties.FontUnderlineType() == TdxRichEditUnderlineType::Single)
      WriteMainAttribute("val", u"words");
    else if (useType)
      WriteMainAttribute("val", ConvertUnderlineType(AProperties.FontUnderlineType()));
    if (useColor) WriteMainAttribute("color", ConvertColor(AProperties.UnderlineColor()));
  }
  // A back colour of 0x00FFFFFF writes no shading element. The value 0 does go on to
  // ExportColorShading, which has a separate form for it.
  if (use.GetValue(TCharOption::UseBackColor) && AProperties.BackColor() != 0x00FFFFFF)
    ExportColorShading(AProperties.BackColor());
  if (use.GetValue(TCharOption::UseScript))
    WriteValueElement("vertAlign", ConvertScript(AProperties.Script()));
}

void TdxWordProcessingMLBaseExporter::ExportColorShading(TdxAlphaColor AColor) {
  TdxElementScope shading(*this, "shd");
  // A colour of 0 is written as the nil pattern with an automatic fill. Any other colour uses the
  // clear pattern, under which the fill colour alone is shown. ExportParagraphShading has no such
  // case and always writes the clear pattern.
  if (AColor == 0) {
    WriteMainAttribute("val", SelectValueText(ShadingPatternTable().Items(TdxShadingPattern::Nil)));
    WriteMainAttribute("fill", u"auto");
  } else {
    WriteMainAttribute("val", SelectValueText(ShadingPatternTable().Items(TdxShadingPattern::Clear)));
    WriteMainAttribute("fill", ConvertColor(AColor));
  }
}

// Cuts the text at tabs and break characters, which are elements in the format and not text. For
// "a\tb" the tab at index 1 writes the segment from 0 with length 1, then a tab element, and moves
// start to 2. The last call writes "b". The special character itself is in no segment.
void TdxWordProcessingMLBaseExporter::ExportRunText(const String& AText) {
  const TdxCharValueTable& breaks = BreakCharacterTable();
  size_t start = 0;
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    const auto found = breaks.find(c);
    if (found != breaks.end()) {
      ExportTextSegment(AText, start, i - start);
      start = i + 1;
      ExportBreak(SelectValueText(found->second));
    } else if (c == u'\t') {
      ExportTextSegment(AText, start, i - start);
      start = i + 1;
      WriteEmptyElement("tab");
    }
  }
  // Writes what follows the last special character, or the whole text if there was none. Text that
  // ends in a tab leaves a length of 0, which ExportTextSegment ignores.
  ExportTextSegment(AText, start, AText.size() - start);
}

void TdxWordProcessingMLBaseExporter::ExportTextSegment(const String& AText, size_t AStart, size_t ACount) {
  // Neighbouring tabs or breaks produce segments of length 0. Dropping them here keeps empty text
  // elements out of the run and lets the loop in ExportRunText do without a test.
  if (ACount == 0) return;
  ExportTextElement(AStart == 0 && ACount == AText.size() ? AText : AText.substr(AStart, ACount));
}

void TdxWordProcessingMLBaseExporter::ExportBreak(const String& AType) {
  TdxElementScope element(*this, "br");
  WriteMainAttribute("type", AType);
}

void TdxWordProcessingMLBaseExporter::ExportTextElement(const String& AText) {
  String text;
  text.reserve(AText.size());
  // The characters XML cannot hold go: controls, and the two noncharacters U+FFFE and U+FFFF,
  // which the part's writer would spell as "_xFFFF_", a text every reader shows as it stands.
  for (const Char c : AText)
    if (c >= 32 && c != 0xFFFE && c != 0xFFFF) text += c;
  // Tested after the filtering, because a text made up solely of removed characters must not leave
  // an empty element behind.
  if (text.empty()) return;
  // Inside a field's code the text is an instruction and has its own element name. The depth is
  // kept by the field mark methods, so runs have to arrive in document order.
  TdxElementScope element(*this, FFieldCodeDepth != 0 ? "instrText" : "t");
  // The check uses the filtered text. Removing a control character can bring a space to the front
  // or put two side by side, and the original text would not show that.
  if (ShouldPreserveSpace(text)) WriteQualifiedAttribute("xml", "space", u"preserve", "");
  // Lone surrogates become U+FFFD on the way to UTF-8, so the part stays well-formed.
  FDocumentContentWriter->WriteString(text);
}

bool TdxWordProcessingMLBaseExporter::ShouldPreserveSpace(const String& AText) {
  if (AText.empty()) return false;
  // Readers may trim or collapse spaces unless told to preserve them. " a", "a " and a text with
  // two spaces in a row need the attribute, while "a b" does not.
  return AText.front() == u' ' || AText.back() == u' ' || AText.find(u"  ") != String::npos;
}

// --- paragraphs ---------------------------------------------------------------------------------

int32_t TdxWordProcessingMLBaseExporter::ExportParagraph(TdxParagraph& AParagraph) {
  FInheritedCharacterProperties.reset();  // a paragraph of another model may reuse an address
  TdxElementScope paragraph(*this, "p");
  // The properties must be the paragraph's first child, so they are written before the base class
  // walks the runs. The scope closes the paragraph after that walk has returned.
  ExportParagraphProperties(AParagraph);
  return TdxDocumentModelExporter::ExportParagraph(AParagraph);
}

// Each attribute depends on the frame's own flag for it and not on its value, so a position of 0
// that was set is still written. Without the flag, the reader keeps the value from the paragraph's
// style.
void TdxWordProcessingMLBaseExporter::ExportFrameProperties(const TdxFrameProperties& AFrame) {
  TdxElementScope frame(*this, "framePr");
  if (AFrame.UseWidth()) WriteMainIntegerAttribute("w", Twips(AFrame.Width()));
  if (AFrame.UseHeight()) WriteMainIntegerAttribute("h", Twips(AFrame.Height()));
  if (AFrame.UseHorizontalRule())
    WriteMainAttribute(ToUtf8(ConvertName(u"hRule")), ConvertFrameHeightRule(AFrame.HorizontalRule()));
  if (AFrame.UseTextWrapType())
    WriteMainAttribute(ToUtf8(ConvertName(u"wrap")), ConvertFrameWrapType(AFrame.TextWrapType()));
  if (AFrame.UseVerticalPositionType())
    WriteMainAttribute(ToUtf8(ConvertName(u"vAnchor")),
                       ConvertFrameVerticalAnchor(AFrame.VerticalPositionType()));
  if (AFrame.UseHorizontalPositionType())
    WriteMainAttribute(ToUtf8(ConvertName(u"hAnchor")),
                       ConvertFrameHorizontalAnchor(AFrame.HorizontalPositionType()));
  if (AFrame.UseX()) WriteMainIntegerAttribute("x", Twips(AFrame.X()));
  // Other readers place a frame by its alignment rather than by x and y whenever an alignment is
  // written, so only one the frame sets itself is written: the left and inline of a new frame's
  // value are no alignment of the user's.
  if (AFrame.UseHorizontalPositionAlignment() &&
      AFrame.HorizontalPositionAlignment() != TdxParagraphFrameHorizontalPositionAlignment::None)
    WriteMainAttribute(ToUtf8(ConvertName(u"xAlign")),
                       ConvertFrameHorizontalAlignment(AFrame.HorizontalPositionAlignment()));
  if (AFrame.UseY()) WriteMainIntegerAttribute("y", Twips(AFrame.Y()));
  if (AFrame.UseVerticalPositionAlignment() &&
      AFrame.VerticalPositionAlignment() != TdxParagraphFrameVerticalPositionAlignment::None)
    WriteMainAttribute(ToUtf8(ConvertName(u"yAlign")),
                       ConvertFrameVerticalAlignment(AFrame.VerticalPositionAlignment()));
}

// A paragraph's last run is its mark. The mark's formatting is written inside the paragraph's
// properties, not as a run of its own.
const TdxTextRunBase* TdxWordProcessingMLBaseExporter::ParagraphMark(const TdxSimpleParagraph& AParagraph) {
  // The paragraph's own table: the styles and defaults writers call in here outside a walk.
  auto& table = static_cast<TdxSimplePieceTable&>(*AParagraph.PieceTable());
  return static_cast<const TdxTextRunBase*>(table.Runs()->GetItem(AParagraph.LastRunIndex()));
}

// Decides whether the paragraph carries its section's properties, as the last paragraph of a
// section does in this format. The document's final section is the exception, since its properties
// stand at the end of the body. With ten paragraphs and sections ending at indexes 4 and 9,
// paragraph 4 answers true and paragraph 9 false.
bool TdxWordProcessingMLBaseExporter::ShouldExportSectionProperties(const TdxSimpleParagraph& AParagraph) {
  auto* table = static_cast<TdxSimplePieceTable*>(AParagraph.PieceTable());
  const TdxSection* section = CurrentSection();
  // Sections exist only in the main text, so other piece tables stop here. The test must stay
  // ahead of the next one, which casts the table to TdxPieceTable and relies on it being the main
  // one.
  if (table != Model().MainPieceTable() || !section || FBetweenRows) return false;
  // A break inside a table cell, or between two of its rows, is written after the table
  // (ExportSectionsEndingInTable): a file's cells hold none.
  if (static_cast<TdxPieceTable*>(table)->TableCellsManager()->IsInCell(AParagraph.Index())) return false;
  return AParagraph.Index() == section->LastParagraphIndex() &&
         AParagraph.Index() != table->Paragraphs()->Count() - 1;
}

// Answers whether pPr would have any content, counting the mark's formatting and a section break
// along with the paragraph's own settings. Anything new that ExportParagraphProperties writes
// needs a test here, or it will be lost in paragraphs that have nothing else to write.
bool TdxWordProcessingMLBaseExporter::ShouldExportParagraphProperties(const TdxSimpleParagraph& AParagraph) {
  const TdxParagraphFormattingBase& properties = AParagraph.ParagraphProperties()->Info();
  if ((properties.Options().Value() & TdxParagraphFormattingOptions::MaskAll) != 0) return true;
  if (AParagraph.ParagraphStyleIndex() > 0) return true;
  const TdxTextRunBase* mark = ParagraphMark(AParagraph);
  if (ShouldExportRunProperties(*mark)) return true;
  if (AParagraph.IsInList()) return true;
  if (AParagraph.FrameProperties()) return true;
  if (ShouldExportSectionProperties(AParagraph)) return true;
  return ShouldExportTabs(*AParagraph.GetOwnTabs());
}

void TdxWordProcessingMLBaseExporter::ExportParagraphProperties(const TdxSimpleParagraph& AParagraph) {
  if (!ShouldExportParagraphProperties(AParagraph)) return;
  // The paragraph's own stops (a table of contents' right tab with its dots among them); those
  // of its style are written with the style.
  const std::unique_ptr<TdxTabFormattingInfo> tabs = AParagraph.GetOwnTabs();
  TdxElementScope properties(*this, "pPr");
  if (AParagraph.ParagraphStyleIndex() > 0)
    WriteValueElement("pStyle", GetParagraphStyleId(AParagraph.ParagraphStyleIndex()));
  // Stays empty when the paragraph has no list that can be exported, and the element writer then
  // skips it. It is a callback because the numbering belongs in the middle of the property
  // elements, between widowControl and the line-number setting.
  std::function<void()> numbering;
  if (IsExportableNumberingListIndex(AParagraph.NumberingListIndex()))
    numbering = [&] { ExportParagraphNumbering(AParagraph); };
  ExportParagraphPropertyElements(
      AParagraph.ParagraphProperties()->Info(), false, tabs.get(), numbering, AParagraph.FrameProperties(),
      [&AParagraph] {
        // Passed as a function so that the parent's properties are merged only if the paragraph
        // sets the hyphenation option to false. For other paragraphs that work is not done.
        return AParagraph.GetParentMergedParagraphProperties()->Info().SuppressHyphenation();
      });
  const TdxTextRunBase* mark = ParagraphMark(AParagraph);
  // The mark's formatting and then the section properties close the list, which is their place in
  // the schema after the paragraph's own property elements.
  ExportRunProperties(*mark);
  if (ShouldExportSectionProperties(AParagraph)) ExportSectionProperties(*CurrentSection());
}

// Shared by paragraphs and by callers that have only a formatting to write. Tabs and frame may be
// null and the two callbacks may be empty. Without the inheritance callback, the document's
// default paragraph properties stand in for the parent. The order of the elements is the schema's
// order for pPr, so a new one must go in at its proper place.
void TdxWordProcessingMLBaseExporter::ExportParagraphPropertyElements(
    const TdxParagraphFormattingBase& AProperties, bool ASkipEmptyBorders, const TdxTabFormattingInfo* ATabs,
    const std::function<void()>& ANumbering, const TdxFrameProperties* AFrame,
    const std::function<bool()>& AInheritsSuppressedHyphenation) {
  const TdxParagraphFormattingOptions& use = AProperties.Options();
  if (use.GetValue(TParaOption::UseKeepWithNext))
    WriteBooleanValueElement("keepNext", AProperties.KeepWithNext());
  if (use.GetValue(TParaOption::UseKeepLinesTogether))
    WriteBooleanValueElement("keepLines", AProperties.KeepLinesTogether());
  if (use.GetValue(TParaOption::UsePageBreakBefore) && AProperties.PageBreakBefore())
    WriteBooleanValueElement("pageBreakBefore", true);
  if (AFrame) ExportFrameProperties(*AFrame);
  if (use.GetValue(TParaOption::UseWidowOrphanControl))
    WriteBooleanValueElement("widowControl", AProperties.WidowOrphanControl());
  if (ANumbering) ANumbering();
  if (use.GetValue(TParaOption::UseSuppressLineNumbers))
    WriteBooleanValueElement(
        ToUtf8(SelectValueText(TdxWordProcessingMLValue(u"suppressLineNumbers", u"supressLineNumbers"))),
        AProperties.SuppressLineNumbers());
  struct Side {
    TParaOption Option;
    const char* Name;
    const TdxBorderInfo& Border;
  };
  const Side sides[] = {{TParaOption::UseTopBorder, "top", AProperties.TopBorder()},
                        {TParaOption::UseLeftBorder, "left", AProperties.LeftBorder()},
                        {TParaOption::UseBottomBorder, "bottom", AProperties.BottomBorder()},
                        {TParaOption::UseRightBorder, "right", AProperties.RightBorder()}};
  // One test serves both the decision to open pBdr and the choice of sides inside it. If the two
  // were tested differently, the element could come out empty.
  const auto takesPart = [&](const Side& ASide) {
    return use.GetValue(ASide.Option) && ShouldExportBorder(ASkipEmptyBorders, ASide.Border);
  };
  // The container is opened only if at least one side will be written. The array's order of top,
  // left, bottom, right is also the order in which the schema expects the sides.
  if (std::any_of(std::begin(sides), std::end(sides), takesPart)) {
    TdxElementScope borders(*this, "pBdr");
    for (const Side& side : sides)
      if (takesPart(side)) ExportParagraphBorder(side.Name, side.Border);
  }
  if (use.GetValue(TParaOption::UseBackColor)) ExportParagraphShading(AProperties.BackColor());
  if (ATabs) ExportTabs(*ATabs);
  // "Do not suppress" is written only against a suppression inherited: it says nothing else, and
  // other readers take it for hyphenation switched on for the paragraph whatever the document's
  // automatic hyphenation.
  if (use.GetValue(TParaOption::UseSuppressHyphenation) &&
      (AProperties.SuppressHyphenation() ||
       (AInheritsSuppressedHyphenation ? AInheritsSuppressedHyphenation()
                                       : Model().DefaultParagraphProperties()->SuppressHyphenation())))
    WriteBooleanValueElement("suppressAutoHyphens", AProperties.SuppressHyphenation());
  // The five settings are attributes of one spacing element, so any of them opens it, and
  // ExportParagraphSpacing then tests each one again for its own attribute.
  if (use.GetValue(TParaOption::UseSpacingBefore) || use.GetValue(TParaOption::UseSpacingAfter) ||
      use.GetValue(TParaOption::UseLineSpacing) || use.GetValue(TParaOption::UseBeforeAutoSpacing) ||
      use.GetValue(TParaOption::UseAfterAutoSpacing))
    ExportParagraphSpacing(AProperties);
  if (use.GetValue(TParaOption::UseFirstLineIndent) || use.GetValue(TParaOption::UseLeftIndent) ||
      use.GetValue(TParaOption::UseRightIndent))
    ExportParagraphIndentation(AProperties);
  if (use.GetValue(TParaOption::UseContextualSpacing))
    WriteBooleanValueElement("contextualSpacing", AProperties.ContextualSpacing());
  if (use.GetValue(TParaOption::UseAlignment))
    WriteValueElement("jc", SelectValueText(ParagraphAlignmentTable().GetValueDef(
                                AProperties.Alignment(), TdxRichEditParagraphAlignment::Left)));
  // The model counts outline levels from 1 and the file counts from 0, so level 1 is written as 0
  // and level 9 as 8. Level 0 and anything above 9 have no heading level to express and are left
  // out.
  if (use.GetValue(TParaOption::UseOutlineLevel) && AProperties.OutlineLevel() >= 1 &&
      AProperties.OutlineLevel() <= 9)
    WriteIntegerValueElement("outlineLvl", AProperties.OutlineLevel() - 1);
}

bool TdxWordProcessingMLBaseExporter::ShouldExportBorder(bool ASkipEmptyBorders,
                                                         const TdxBorderInfo& ABorder) {
  // A border counts as empty only if it has neither a style nor a width. Paragraphs pass false for
  // ASkipEmptyBorders, so a border they set to none is still written and can cancel one from the
  // style.
  return !(ASkipEmptyBorders && ABorder.Style() == TdxBorderLineStyle::None && ABorder.Width() == 0);
}

void TdxWordProcessingMLBaseExporter::ExportParagraphBorder(std::string_view AName,
                                                            const TdxBorderInfo& ABorder) {
  TdxElementScope border(*this, AName);
  WriteMainAttribute(
      "val", SelectValueText(BorderLineStyleTable().GetValueDef(ABorder.Style(), TdxBorderLineStyle::None)));
  // The size is in eighths of a point: a border half a point wide is multiplied by 8 and written
  // as 4. The offset below is in whole points. Both casts cut off the fraction, so an offset of
  // 1.9 points becomes 1.
  WriteMainIntegerAttribute(
      "sz", static_cast<int64_t>(UnitConverter().ModelUnitsToPointsF(ABorder.Width() * 8.0f)));
  WriteMainIntegerAttribute("space",
                            static_cast<int64_t>(UnitConverter().ModelUnitsToPointsF(ABorder.Offset())));
  WriteMainBooleanAttribute("shadow", ABorder.Shadow());
  WriteMainBooleanAttribute("frame", ABorder.Frame());
  WriteMainAttribute("color", ConvertColor(ABorder.Color()));
}

void TdxWordProcessingMLBaseExporter::ExportParagraphShading(TdxAlphaColor AColor) {
  TdxElementScope shading(*this, "shd");
  WriteMainAttribute("val", SelectValueText(ShadingPatternTable().Items(TdxShadingPattern::Clear)));
  WriteMainAttribute("fill", ConvertColor(AColor));
}

bool TdxWordProcessingMLBaseExporter::ShouldExportTabs(const TdxTabFormattingInfo& ATabs) {
  // Default stops do not count, because they follow from the document's tab distance and are not
  // stops that were set. A list holding nothing else is treated as empty.
  return std::any_of(ATabs.List().begin(), ATabs.List().end(),
                     [](const TdxTabInfo& ATab) { return !ATab.IsDefault(); });
}

void TdxWordProcessingMLBaseExporter::ExportTabs(const TdxTabFormattingInfo& ATabs) {
  // Repeated here although ExportParagraphProperties has a similar test, because the paragraph may
  // have been let through for another reason while its tab list has nothing to write.
  if (!ShouldExportTabs(ATabs)) return;
  TdxElementScope tabs(*this, "tabs");
  for (const TdxTabInfo& tab : ATabs.List()) {
    if (tab.IsDefault()) continue;
    TdxElementScope element(*this, "tab");
    // A deleted stop is written as "clear", which tells the reader to remove an inherited stop at
    // that position. Skipping it would let the style's stop show again.
    WriteMainAttribute("val", tab.Deleted() ? String(u"clear")
                                            : SelectValueText(TabAlignmentTable().GetValueDef(
                                                  tab.Alignment(), TdxRichEditTabAlignmentType::Left)));
    // The position is held within 22 inches either way, since 22 * 1440 = 31680 twips. A stop at
    // 40000 twips is written at 31680.
    WriteMainIntegerAttribute("pos", std::clamp(Twips(tab.Position()), -31680, 31680));
    WriteMainAttribute("leader", SelectValueText(TabLeaderTable().GetValueDef(
                                     tab.Leader(), TdxRichEditTabLeaderType::None)));
  }
}

void TdxWordProcessingMLBaseExporter::ExportParagraphSpacing(const TdxParagraphFormattingBase& AProperties) {
  const TdxParagraphFormattingOptions& use = AProperties.Options();
  TdxElementScope spacing(*this, "spacing");
  // One use bit covers the line spacing and its type in the model.
  if (use.GetValue(TParaOption::UseLineSpacing)) {
    // The rule and the value are written together from the same spacing type, because the number
    // cannot be read without its rule: 240 is one line under the automatic rule but 12 points
    // under the exact one.
    WriteMainAttribute(ToUtf8(ConvertName(u"lineRule")),
                       ConvertLineSpacingRule(AProperties.LineSpacingType()));
    WriteMainIntegerAttribute(
        "line", ConvertLineSpacingValue(AProperties.LineSpacingType(), AProperties.LineSpacing()));
  }
  if (use.GetValue(TParaOption::UseSpacingBefore))
    WriteMainIntegerAttribute("before", Twips(AProperties.SpacingBefore()));
  if (use.GetValue(TParaOption::UseSpacingAfter))
    WriteMainIntegerAttribute("after", Twips(AProperties.SpacingAfter()));
  if (use.GetValue(TParaOption::UseBeforeAutoSpacing))
    WriteMainBooleanAttribute(
        ToUtf8(SelectValueText(TdxWordProcessingMLValue(u"beforeAutospacing", u"before-autospacing"))),
        AProperties.BeforeAutoSpacing());
  if (use.GetValue(TParaOption::UseAfterAutoSpacing))
    WriteMainBooleanAttribute(
        ToUtf8(SelectValueText(TdxWordProcessingMLValue(u"afterAutospacing", u"after-autospacing"))),
        AProperties.AfterAutoSpacing());
}

void TdxWordProcessingMLBaseExporter::ExportParagraphIndentation(
    const TdxParagraphFormattingBase& AProperties) {
  const TdxParagraphFormattingOptions& use = AProperties.Options();
  TdxElementScope indentation(*this, "ind");
  // One use bit covers the first line indent and its type in the model.
  if (use.GetValue(TParaOption::UseFirstLineIndent)) {
    // The direction of the indent lies in the attribute's name and not in a sign, so a hanging
    // indent of 360 twips is written as hanging with 360. None is written as firstLine with 0,
    // which overrides a first line indent from the style.
    switch (AProperties.FirstLineIndentType()) {
      case TdxRichEditParagraphFirstLineIndent::None:
        WriteMainIntegerAttribute(ToUtf8(ConvertName(u"firstLine")), 0);
        break;
      case TdxRichEditParagraphFirstLineIndent::Indented:
        WriteMainIntegerAttribute(ToUtf8(ConvertName(u"firstLine")), Twips(AProperties.FirstLineIndent()));
        break;
      case TdxRichEditParagraphFirstLineIndent::Hanging:
        WriteMainIntegerAttribute("hanging", Twips(AProperties.FirstLineIndent()));
        break;
    }
  }
  if (use.GetValue(TParaOption::UseLeftIndent))
    WriteMainIntegerAttribute("left", Twips(AProperties.LeftIndent()));
  if (use.GetValue(TParaOption::UseRightIndent))
    WriteMainIntegerAttribute("right", Twips(AProperties.RightIndent()));
}

// --- range permissions --------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportRangePermissionStart(TdxRangePermission& APermission) {
  // Each permission gets a fresh number that pairs its start element with its end element. The
  // pairing is needed because permitted ranges may overlap, so an end cannot simply be matched to
  // the latest start.
  const String id = IntToStr(FRangePermissionCounter++);
  // Keyed by the object's address, so the permission has to stay alive and in place until its end
  // has been written.
  FRangePermissionIdMap[&APermission] = id;
  TdxElementScope element(*this, "permStart");
  WriteMainAttribute("id", id);
  if (!APermission.UserName().empty()) WriteMainAttribute("ed", APermission.UserName());
  if (!APermission.Group().empty()) {
    const auto found = PermissionGroupTable().find(APermission.Group());
    // A group known to the table is written under the table's text. An unknown group goes out as
    // it is, which keeps a name read from a file that this table does not list.
    WriteMainAttribute("edGrp", found == PermissionGroupTable().end() ? APermission.Group() : found->second);
  }
}

void TdxWordProcessingMLBaseExporter::ExportRangePermissionEnd(TdxRangePermission& APermission) {
  const auto found = FRangePermissionIdMap.find(&APermission);
  // An end whose start was not written has no id and is skipped, since an end element that points
  // to no start would be meaningless.
  if (found == FRangePermissionIdMap.end()) return;
  // Copied before the erase, which destroys the string in the map. Erasing also means that a
  // second call for the same permission writes nothing.
  const String id = found->second;
  FRangePermissionIdMap.erase(found);
  TdxElementScope element(*this, "permEnd");
  WriteMainAttribute("id", id);
}

// --- sections -----------------------------------------------------------------------------------

void TdxWordProcessingMLBaseExporter::ExportSectionProperties(const TdxSection& ASection) {
  TdxElementScope properties(*this, "sectPr");
  // The references to headers and footers stand before the other children of sectPr in the schema,
  // so they are written ahead of the property elements.
  ExportSectionHeadersFootersReferences(ASection);
  ExportSectionPropertyElements(ASection);
}

void TdxWordProcessingMLBaseExporter::ExportNoteProperties(std::string_view AName,
                                                           const TdxSectionFootNote& ANote,
                                                           int32_t ADefaultIndex) {
  // The model has no capability switch for notes yet: notes are always allowed.
  if (ANote.Index() == ADefaultIndex) return;
  const TdxFootNoteInfo& note = ANote.Info();
  // The comparison is with the default at the caller's index, since footnotes and endnotes have
  // separate defaults. Only fields that differ are written, so a note that changes just its
  // starting number gives an element with numStart alone.
  const TdxFootNoteInfo& standard =
      TdxDocumentCache::Of(&Model()).FootNoteInfoCache()->GetItem(ADefaultIndex);
  TdxElementScope element(*this, AName);
  if (note.Position() != standard.Position())
    WriteValueElement("pos", SelectValueText(FootNotePositionTable().GetValueDef(
                                 note.Position(), TdxFootNotePosition::BottomOfPage)));
  if (note.StartingNumber() != standard.StartingNumber())
    WriteIntegerValueElement("numStart", note.StartingNumber());
  if (note.NumberingFormat() != standard.NumberingFormat())
    WriteValueElement("numFmt", SelectValueText(NumberingFormatTable().GetValueDef(
                                    note.NumberingFormat(), TdxRichEditNumberingFormat::Decimal)));
  if (note.NumberingRestartType() != standard.NumberingRestartType())
    WriteValueElement("numRestart",
                      SelectValueText(LineNumberingRestartTable().GetValueDef(
                          note.NumberingRestartType(), TdxRichEditLineNumberingRestart::NewPage)));
}

void TdxWordProcessingMLBaseExporter::ExportSectionPropertyElements(const TdxSection& ASection) {
  // Both kinds of note go through the same method and differ only in the element's name and the
  // default they are measured against.
  ExportNoteProperties("footnotePr", *ASection.FootNote(), TdxFootNoteInfoCache::DefaultFootNoteItemIndex());
  ExportNoteProperties("endnotePr", *ASection.EndNote(), TdxFootNoteInfoCache::DefaultEndNoteItemIndex());
  WriteValueElement(
      "type", SelectValueText(SectionStartTypeTable().GetValueDef(
                  ASection.GeneralSettings()->Info().StartType(), TdxRichEditSectionStartType::NextPage)));
  ExportSectionPageSize(ASection);
  ExportSectionMargins(ASection);
  ExportSectionLineNumbering(ASection);
  ExportSectionPageNumbering(ASection);
  ExportSectionColumns(ASection);
  ExportSectionGeneralSettings(ASection);
}

void TdxWordProcessingMLBaseExporter::ExportSectionPageSize(const TdxSection& ASection) {
  const TdxPageInfo& page = ASection.Page()->Info();
  const TdxPageInfo& standard = TdxDocumentCache::Of(&Model()).PageInfoCache()->DefaultItem();
  // Every part of the page is compared with the default page, and an ordinary upright page of
  // default size writes no element. Landscape is tested by its own value, so turning the page is
  // enough to open the element. The width and height are written as the model has them, without
  // being swapped.
  const bool width = page.Width() != standard.Width(), height = page.Height() != standard.Height();
  const bool kind = page.PaperKind() != standard.PaperKind();
  if (!width && !height && !kind && !page.Landscape()) return;
  TdxElementScope size(*this, "pgSz");
  if (width) WriteMainIntegerAttribute("w", Twips(page.Width()));
  if (height) WriteMainIntegerAttribute("h", Twips(page.Height()));
  if (kind) WriteMainIntegerAttribute("code", static_cast<int32_t>(page.PaperKind()));
  if (page.Landscape()) WriteMainAttribute("orient", u"landscape");
}

void TdxWordProcessingMLBaseExporter::ExportSectionMargins(const TdxSection& ASection) {
  const TdxMarginsInfo& margins = ASection.Margins()->Info();
  // Unlike the page size, the margins are written in full even when they are the defaults, because
  // the schema requires all seven attributes of pgMar.
  TdxElementScope element(*this, "pgMar");
  WriteMainIntegerAttribute("left", Twips(margins.Left()));
  WriteMainIntegerAttribute("right", Twips(margins.Right()));
  WriteMainIntegerAttribute("top", Twips(margins.Top()));
  WriteMainIntegerAttribute("bottom", Twips(margins.Bottom()));
  WriteMainIntegerAttribute("header", Twips(margins.HeaderOffset()));
  WriteMainIntegerAttribute("footer", Twips(margins.FooterOffset()));
  WriteMainIntegerAttribute("gutter", Twips(margins.Gutter()));
}

void TdxWordProcessingMLBaseExporter::ExportSectionLineNumbering(const TdxSection& ASection) {
  const TdxLineNumberingInfo& numbering = ASection.LineNumbering()->Info();
  const TdxLineNumberingInfo& standard =
      TdxDocumentCache::Of(&Model()).LineNumberingInfoCache()->DefaultItem();
  // The step decides whether the element exists at all. In the format it is countBy that switches
  // line numbering on, so with the standard step the start, distance and restart are not written
  // either.
  if (numbering.Step() == standard.Step()) return;
  TdxElementScope element(*this, "lnNumType");
  if (numbering.StartingLineNumber() != standard.StartingLineNumber())
    WriteMainIntegerAttribute("start", numbering.StartingLineNumber());
  WriteMainIntegerAttribute("countBy", numbering.Step());
  if (numbering.Distance() != standard.Distance())
    WriteMainIntegerAttribute("distance", Twips(numbering.Distance()));
  if (numbering.NumberingRestartType() != standard.NumberingRestartType())
    WriteMainAttribute("restart",
                       SelectValueText(LineNumberingRestartTable().GetValueDef(
                           numbering.NumberingRestartType(), TdxRichEditLineNumberingRestart::NewPage)));
}

void TdxWordProcessingMLBaseExporter::ExportSectionPageNumbering(const TdxSection& ASection) {
  const TdxPageNumberingInfo& numbering = ASection.PageNumbering()->Info();
  const TdxPageNumberingInfo& standard =
      TdxDocumentCache::Of(&Model()).PageNumberingInfoCache()->DefaultItem();
  const bool format = numbering.NumberingFormat() != standard.NumberingFormat();
  const bool separator = numbering.ChapterSeparator() != standard.ChapterSeparator();
  // Nothing is written when the numbering runs on from the section before and the format and
  // separator are standard. A section that restarts always gets the element, even if its first
  // page number equals the default.
  if (numbering.ContinueNumbering() && !format && !separator) return;
  TdxElementScope element(*this, "pgNumType");
  if (!numbering.ContinueNumbering()) WriteMainIntegerAttribute("start", numbering.FirstPageNumber());
  if (format)
    WriteMainAttribute("fmt", SelectValueText(NumberingFormatTable().GetValueDef(
                                  numbering.NumberingFormat(), TdxRichEditNumberingFormat::Decimal)));
  if (separator) {
    const TdxCharValueTable& table = ChapterSeparatorTable();
    auto found = table.find(numbering.ChapterSeparator());
    // A separator without an entry is replaced by the full stop. If the table lacks that too, an
    // exception is thrown before the iterator is dereferenced, and the open pgNumType element is
    // closed by its scope on the way out.
    if (found == table.end()) found = table.find(u'.');
    if (found == table.end()) throw platform::Exception(u"Item not found");
    WriteMainAttribute("chapSep", SelectValueText(found->second));
  }
}

void TdxWordProcessingMLBaseExporter::ExportSectionColumns(const TdxSection& ASection) {
  const TdxColumnsInfo& columns = ASection.Columns()->Info();
  const TdxColumnsInfo& standard = TdxDocumentCache::Of(&Model()).ColumnsInfoCache()->DefaultItem();
  // The element is left out only if all four settings match the defaults. The width flag is part
  // of the test because columns of differing widths need their list written even when the count
  // and spacing look standard.
  if (columns.EqualWidthColumns() == standard.EqualWidthColumns() &&
      columns.ColumnCount() == standard.ColumnCount() && columns.Space() == standard.Space() &&
      columns.DrawVerticalSeparator() == standard.DrawVerticalSeparator())
    return;
  TdxElementScope element(*this, "cols");
  WriteMainBooleanAttribute("equalWidth", columns.EqualWidthColumns());
  if (columns.EqualWidthColumns()) {
    if (columns.ColumnCount() != standard.ColumnCount())
      WriteMainIntegerAttribute("num", columns.ColumnCount());
    if (columns.Space() != standard.Space()) WriteMainIntegerAttribute("space", Twips(columns.Space()));
    if (columns.DrawVerticalSeparator() != standard.DrawVerticalSeparator())
      WriteMainBooleanAttribute("sep", columns.DrawVerticalSeparator());
    return;
  }
  const TdxColumnInfoCollection& list = columns.Columns();
  // With individual widths the number of columns comes from the list itself, so it agrees with the
  // col elements that follow. It is an attribute of cols and has to be written before the first
  // child is opened.
  if (list.Count() != standard.ColumnCount()) WriteMainIntegerAttribute("num", list.Count());
  for (int32_t i = 0; i < list.Count(); ++i) {
    // The scope lies inside the loop's body, so each col closes before the next one opens and the
    // columns become siblings instead of nesting.
    TdxElementScope column(*this, "col");
    WriteMainIntegerAttribute("w", Twips(list.GetItem(i)->Width()));
    WriteMainIntegerAttribute("space", Twips(list.GetItem(i)->Space()));
  }
}

void TdxWordProcessingMLBaseExporter::ExportSectionGeneralSettings(const TdxSection& ASection) {
  const TdxGeneralSectionInfo& settings = ASection.GeneralSettings()->Info();
  const TdxGeneralSectionInfo& standard =
      TdxDocumentCache::Of(&Model()).GeneralSectionInfoCache()->DefaultItem();
  if (settings.VerticalTextAlignment() != standard.VerticalTextAlignment())
    WriteValueElement("vAlign", SelectValueText(VerticalAlignmentTable().GetValueDef(
                                    settings.VerticalTextAlignment(), TdxVerticalAlignment::Top)));
  if (settings.DifferentFirstPage() != standard.DifferentFirstPage())
    WriteBooleanValueElement("titlePg", settings.DifferentFirstPage());
  if (settings.TextDirection() != standard.TextDirection())
    WriteValueElement("textDirection",
                      SelectValueText(TextDirectionTable().GetValueDef(
                          settings.TextDirection(), TdxTextDirection::LeftToRightTopToBottom)));
  // The two paper sources are attributes of one element, so both are compared first and the
  // element is opened if either differs. Only the one that differs is written, and two standard
  // sources leave no empty element.
  const bool first = settings.FirstPagePaperSource() != standard.FirstPagePaperSource();
  const bool other = settings.OtherPagePaperSource() != standard.OtherPagePaperSource();
  if (first || other) {
    TdxElementScope source(*this, "paperSrc");
    if (first) WriteMainIntegerAttribute("first", settings.FirstPagePaperSource());
    if (other) WriteMainIntegerAttribute("other", settings.OtherPagePaperSource());
  }
}
