/*
 * Turns the spreadsheet model into a workbook package of XML parts. WriteData switches the model
 * to the file's formula syntax and runs the workbook builder, which first runs one builder per
 * sheet and then those for the shared strings and the styles. That order matters: while a sheet is
 * written, its cells put their styles and strings into lists held by the writer and store the
 * positions they get back. A builder fills its part in memory, hands it to WriteFile and calls
 * RegisterFile, which records the link from the owning part and the content type. The content-type
 * list is therefore written last, and with a password the finished package is encrypted from
 * memory into the target stream.
 */
#include "spreadsheet/formats/XLSXWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <tuple>

#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/formats/FormatHelpers.h"
#include "spreadsheet/formats/PrintAreasHelper.h"
#include "spreadsheet/formats/XLSXDrawing.h"
#include "spreadsheet/formats/XLSXFormat.h"
#include "spreadsheet/formats/XLSXHelper.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedStrings.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetCustomView.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetFormatSettings.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/model/SpreadSheetUtils.h"
#include "spreadsheet/model/TableItemGroups.h"
#include "spreadsheet/model/TableItems.h"

using platform::XmlWriter;

// Uses std::to_chars without a precision, which gives the shortest text that reads back as the
// same double and ignores the locale: 0.1 becomes "0.1", with a point under any user settings.
std::string dxXLSXFloatToString(double AValue) {
  if (!std::isfinite(AValue)) return "0";  // no file form exists; the model does not hold them
  // The shortest form of a double takes at most 24 characters, as in "-1.7976931348623157e+308",
  // so 64 leave ample room and the "0" for a failed conversion is a fallback.
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, AValue);
  return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

namespace {

// The two names under which the format keeps a sheet's print area and its repeated title rows and
// columns. WriteDefinedNames uses them both to write the sheets' print settings and to recognise
// ordinary names that would repeat them.
const String kPrintAreaName = u"_xlnm.Print_Area";
const String kPrintTitlesName = u"_xlnm.Print_Titles";

// Takes zero-based indexes and gives an A1 reference: column 0, row 0 is "A1" and column 2, row 9
// is "C10". The row is widened to 64 bits before 1 is added, so the largest int32_t does not
// overflow.
std::string CellReference(int32_t AColumn, int32_t ARow) {
  return platform::ToUtf8(dxSpreadSheetColumnName(AColumn)) + std::to_string(static_cast<int64_t>(ARow) + 1);
}

// Cuts the right and bottom edges alone, for areas that run past the end of the sheet. Left and
// Top pass through unchanged, so the caller must supply a start that lies on the sheet.
TRect ClampArea(TRect AArea) {
  AArea.Right = std::min(AArea.Right, dxSpreadSheetMaxColumnIndex);
  AArea.Bottom = std::min(AArea.Bottom, dxSpreadSheetMaxRowIndex);
  return AArea;
}

// Areas pass through ClampArea first, so the end of a written reference does not lie past the last
// column or row of the sheet.
std::string AreaReference(const TRect& AArea) {
  return platform::ToUtf8(dxSpreadSheetAreaToA1(ClampArea(AArea)));
}

// A part written with the streaming writer into memory.
struct TPartBuffer {
  // Stream must stay declared before Writer: members are built in the order of declaration, and
  // Writer is constructed on a reference to Stream.
  platform::MemoryStream Stream;
  XmlWriter Writer{Stream};
  TPartBuffer() { Writer.StartDocument(); }
  // The document is ended before the bytes are taken, so whatever the writer adds at the end is
  // among them. The bytes are moved out and not copied, so a part calls this once, after closing
  // its root element.
  std::vector<uint8_t> Finish() {
    Writer.EndDocument();
    return std::move(Stream.Data());
  }
};

void WriteBooleanAttr(XmlWriter& AWriter, const char* AName, bool AValue) {
  AWriter.WriteAttribute(AName, std::string_view(AValue ? "1" : "0"));
}

// The attributes of a password verifier, under the names of the element that holds it.
void WriteProtectionInfo(XmlWriter& AWriter, const TdxSpreadSheetProtectionInfoRef& AInfo,
                         const char* APassword, const char* AAlgorithm, const char* AHash, const char* ASalt,
                         const char* ASpinCount) {
  // The kind of verifier decides the attributes. A null reference or a verifier of another kind
  // matches neither cast and writes nothing, which leaves the element protected without a
  // password.
  if (auto* standard = dynamic_cast<TdxSpreadSheetStandardProtectionInfo*>(AInfo.get())) {
    AWriter.WriteAttribute(APassword, standard->KeyWordAsString());
  } else if (auto* strong = dynamic_cast<TdxSpreadSheetStrongProtectionInfo*>(AInfo.get())) {
    // The four values belong together: a reader can check a password only when it has the
    // algorithm, the hash, the salt and the number of rounds.
    AWriter.WriteAttribute(AAlgorithm,
                           TdxSpreadSheetXLSXHelper::HashAlgorithmToString(strong->HashAlgorithm()));
    AWriter.WriteAttribute(AHash, strong->HashValueAsString());
    AWriter.WriteAttribute(ASalt, strong->SaltValueAsString());
    AWriter.WriteAttribute(ASpinCount, int64_t{strong->SpinCount()});
  }
}

}  // namespace

// --- TdxSpreadSheetXLSXWriterRels ---------------------------------------------------------

String TdxSpreadSheetXLSXWriterRels::AddRelationship(std::string_view AType, const String& ATarget) {
  // Ids come from the position in the list, so the first entry is "rId1" and the third "rId3".
  // External entries count in the same list, which keeps an id from being given twice. A repeated
  // target gets a second entry; a caller that wants to share one asks GetRelationshipId first.
  FItems.push_back({u"rId" + platform::IntToStr(static_cast<int64_t>(FItems.size()) + 1), std::string(AType),
                    ATarget, false});
  return FItems.back().Id;
}

// Differs from AddRelationship in the flag alone. Save turns it into a TargetMode attribute,
// without which a reader would look for the target as a part inside the package.
String TdxSpreadSheetXLSXWriterRels::AddExternalRelationship(std::string_view AType, const String& ATarget) {
  FItems.push_back({u"rId" + platform::IntToStr(static_cast<int64_t>(FItems.size()) + 1), std::string(AType),
                    ATarget, true});
  return FItems.back().Id;
}

// Compares targets exactly and returns the id of the first match, or an empty string when there is
// none. Parts entered through RegisterFile are stored with a leading "/", so they must be asked
// for in that form.
String TdxSpreadSheetXLSXWriterRels::GetRelationshipId(const String& ATarget) const {
  for (const TItem& item : FItems)
    if (item.Target == ATarget) return item.Id;
  return String();
}

// Writes the entries in the order they were added. An empty list still gives a valid part, a root
// element without children.
std::vector<uint8_t> TdxSpreadSheetXLSXWriterRels::Save() const {
  TPartBuffer part;
  part.Writer.StartElement("Relationships");
  part.Writer.WriteAttribute("xmlns", std::string_view(dxXLSX::sdxXLSXPackageRelsNamespace));
  for (const TItem& item : FItems) {
    part.Writer.StartElement("Relationship");
    part.Writer.WriteAttribute("Id", item.Id);
    part.Writer.WriteAttribute("Type", std::string_view(item.Type));
    part.Writer.WriteAttribute("Target", item.Target);
    // Internal is the format's default mode, so only outside targets are marked.
    if (item.External) part.Writer.WriteAttribute("TargetMode", std::string_view("External"));
    part.Writer.EndElement();
  }
  part.Writer.EndElement();
  return part.Finish();
}

// --- builders -----------------------------------------------------------------------------

class TdxSpreadSheetXLSXWriterCustomBuilder : public TdxSpreadSheetCustomPackedWriterBuilder {
 public:
  // The relationships passed in are those of the part that refers to this one: the workbook's for
  // a sheet, the package's for the workbook. They must outlive the builder, since Execute adds to
  // them through RegisterFile.
  TdxSpreadSheetXLSXWriterCustomBuilder(TdxSpreadSheetXLSXWriter* AOwner, String ATargetFileName,
                                        TdxSpreadSheetXLSXWriterRels* AOwnerRels)
      : TdxSpreadSheetCustomPackedWriterBuilder(AOwner),
        FWriter(AOwner),
        FTargetFileName(std::move(ATargetFileName)),
        FOwnerRels(AOwnerRels) {}

 protected:
  TdxSpreadSheetXLSXWriter* FWriter;  // not owned
  // A part name without a leading "/", such as "xl/styles.xml". RegisterFile adds the slash where
  // the package wants one.
  String FTargetFileName;
  TdxSpreadSheetXLSXWriterRels* FOwnerRels;  // not owned
};

// One worksheet part and its relationships.
class TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder : public TdxSpreadSheetXLSXWriterCustomBuilder {
 public:
  TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder(TdxSpreadSheetXLSXWriter* AOwner,
                                                    TdxSpreadSheetTableView* AView, String ATargetFileName,
                                                    TdxSpreadSheetXLSXWriterRels* AOwnerRels)
      : TdxSpreadSheetXLSXWriterCustomBuilder(AOwner, std::move(ATargetFileName), AOwnerRels), FView(AView) {}

  // Builds the sheet in memory and stores it with its relationships. RegisterFile then enters the
  // sheet in the workbook's relationships, where the workbook builder later looks up the id for
  // its "sheet" element.
  void Execute() override {
    TPartBuffer part;
    XmlWriter& w = part.Writer;
    w.StartElement("worksheet");
    w.WriteAttribute("xmlns", std::string_view(dxXLSX::sdxXLSXMainNamespace));
    w.WriteAttribute("xmlns:r", std::string_view(dxXLSX::sdxXLSXRelsNamespace));
    WriteContent(w);
    w.EndElement();
    // Must follow WriteContent, which adds the hyperlink targets to FRels and also passes FRels to
    // the writer of sheet objects. Saved earlier, the part would lack ids that the sheet already
    // refers to.
    FWriter->WriteRels(RelsFileName(FTargetFileName), FRels);
    FWriter->WriteFile(FTargetFileName, part.Finish());
    FWriter->RegisterFile(FTargetFileName, dxXLSX::sdxXLSXWorksheetContentType,
                          dxXLSX::sdxXLSXWorksheetRelationship, FOwnerRels);
  }

  // "xl/worksheets/sheet1.xml" gives "xl/worksheets/_rels/sheet1.xml.rels", and a name without a
  // folder, "a.xml", gives "_rels/a.xml.rels". It is public and static because the workbook
  // builder names its own relationships part with it.
  static String RelsFileName(const String& AFileName) {
    const size_t slash = AFileName.rfind(u'/');
    const String folder = slash == String::npos ? String() : AFileName.substr(0, slash + 1);
    return folder + u"_rels/" + AFileName.substr(slash == String::npos ? 0 : slash + 1) + u".rels";
  }

 private:
  using TGroup = TdxSpreadSheetTableItemGroup;

  // The format fixes the order of a worksheet's child elements, from "sheetPr" down to "extLst",
  // and strict readers refuse a sheet that breaks it. New elements have to go in at their schema
  // position, not simply at the end.
  void WriteContent(XmlWriter& w) {
    TdxSpreadSheetTableViewOptions& options = FView->Options();
    w.StartElement("sheetPr");
    w.StartElement("outlinePr");
    // The model stores where a group's expand button stands, the file whether the summary row lies
    // below its details. A button at the finish of the group corresponds to "1"; the columns below
    // follow the same rule with "right" for "below".
    w.WriteAttribute(
        "summaryBelow",
        std::string_view(FView->Rows().Groups().ExpandButtonPosition() ==
                                 TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish
                             ? "1"
                             : "0"));
    w.WriteAttribute(
        "summaryRight",
        std::string_view(FView->Columns().Groups().ExpandButtonPosition() ==
                                 TdxSpreadSheetTableItemGroupExpandButtonPosition::gebpGroupFinish
                             ? "1"
                             : "0"));
    w.EndElement();
    const TdxSpreadSheetTableViewOptionsPrintPageScaleMode scaleMode =
        FView->OptionsPrint().Page().ScaleMode();
    // With fitToPage at "1" a reader follows the fitToWidth and fitToHeight values that
    // WritePageSetup writes; with "0" it follows the scale. In the default mode the element is
    // left out and the reader decides.
    if (scaleMode != TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmDefault) {
      w.StartElement("pageSetUpPr");
      WriteBooleanAttr(w, "fitToPage",
                       scaleMode == TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage);
      w.EndElement();
    }
    w.EndElement();

    w.StartElement("dimension");
    w.WriteAttribute("ref", std::string_view(AreaReference(FView->Dimensions())));
    w.EndElement();

    WriteSheetViews(w, options);

    w.StartElement("sheetFormatPr");
    // Widths in the file count characters of the workbook's default font, so pixels go through the
    // helper that the writer set up for that font. Row heights are in points and need no font.
    w.WriteAttribute("defaultColWidth",
                     std::string_view(dxXLSXFloatToString(
                         FWriter->ColumnWidthHelper().PixelsToWidth(options.DefaultColumnWidth()))));
    // Marks the default height as set on purpose, so that a reader keeps it and does not work one
    // out from the font.
    w.WriteAttribute("customHeight", std::string_view("1"));
    w.WriteAttribute("defaultRowHeight",
                     std::string_view(dxXLSXFloatToString(RowHeightToPoints(options.DefaultRowHeight()))));
    w.EndElement();

    WriteColumns(w);
    WriteRows(w);
    // The permissions of a sheet are written only while its protection is on; those set on an
    // unprotected sheet do not reach the file.
    if (FView->OptionsProtection().Protected()) WriteProtection(w);
    WriteMergedCells(w);
    WriteConditionalFormatting(w);
    WriteHyperlinks(w);
    WritePrintOptions(w);
    WritePageMargins(w);
    WritePageSetup(w);
    WriteHeaderFooter(w);
    // The last argument is the far end of the break line, so it belongs to the other direction: a
    // row break reaches to the last column, a column break to the last row.
    WriteBreaks(w, "rowBreaks", FView->OptionsPrint().Pagination().RowPageBreaks(),
                dxSpreadSheetMaxColumnIndex);
    WriteBreaks(w, "colBreaks", FView->OptionsPrint().Pagination().ColumnPageBreaks(),
                dxSpreadSheetMaxRowIndex);
    // Takes FRels because the objects' parts hang on this sheet, and the sheet number because
    // their part names are built to match it. It has to run before Execute saves the
    // relationships.
    dxXLSXWriteSheetObjects(*FWriter, FView, SheetNumber(), FRels, w);
    // The extension list is the last child the format allows in a worksheet, so nothing may be
    // written after this call.
    WriteConditionalFormattingExtension(w);
  }

  // The number of the sheet's part, which its drawing, VML and comments parts share.
  int32_t SheetNumber() const {
    // Walks back over the digits in front of the last dot and then reads them forwards:
    // "xl/worksheets/sheet12.xml" gives 12, and a name without digits there gives 0. The name must
    // contain a dot, as the names made by the workbook builder do.
    const size_t end = FTargetFileName.rfind(u'.');
    size_t start = end;
    while (start > 0 && FTargetFileName[start - 1] >= u'0' && FTargetFileName[start - 1] <= u'9') --start;
    int32_t number = 0;
    // The bound keeps the number inside int32_t: a further digit is taken only while the value is
    // at most 99999999, so the result cannot exceed 999999999.
    for (size_t i = start; i < end && number < 100000000; ++i)
      number = number * 10 + (FTargetFileName[i] - u'0');
    return number;
  }

  // --- print settings ---

  static bool IsSet(TdxDefaultBoolean AValue) { return AValue != TdxDefaultBoolean::bDefault; }

  // The three states map to no attribute, "1" and "0". With bDefault the attribute is missing and
  // the reader's own default holds, which is different from writing "0".
  static void WriteDefaultBooleanAttr(XmlWriter& w, const char* AName, TdxDefaultBoolean AValue) {
    if (IsSet(AValue)) WriteBooleanAttr(w, AName, AValue == TdxDefaultBoolean::bTrue);
  }

  void WritePrintOptions(XmlWriter& w) {
    TdxSpreadSheetTableViewOptionsPrint& print = FView->OptionsPrint();
    const TdxSpreadSheetTableViewOptionsPrintPrinting& printing = print.Printing();
    TdxSpreadSheetTableViewOptionsPrintSource& source = print.Source();
    // Four unset options mean no element at all, so a sheet without print options of its own stays
    // without them when it is read back.
    if (!IsSet(source.Headers()) && !IsSet(source.GridLines()) && !IsSet(printing.HorizontalCentered) &&
        !IsSet(printing.VerticalCentered))
      return;
    w.StartElement("printOptions");
    WriteDefaultBooleanAttr(w, "horizontalCentered", printing.HorizontalCentered);
    WriteDefaultBooleanAttr(w, "verticalCentered", printing.VerticalCentered);
    WriteDefaultBooleanAttr(w, "headings", source.Headers());
    // Both attributes appear for true and for false, so a sheet that turns grid lines off says so
    // explicitly; with bDefault neither is written.
    if (IsSet(source.GridLines())) {
      WriteDefaultBooleanAttr(w, "gridLines", source.GridLines());
      WriteBooleanAttr(w, "gridLinesSet", true);
    }
    w.EndElement();
  }

  void WritePageMargins(XmlWriter& w) {
    using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
    TdxSpreadSheetTableViewOptionsPrintPage& page = FView->OptionsPrint().Page();
    // Margins that were not assigned are left to the reader's defaults.
    if (!page.MarginsAssigned()) return;
    w.StartElement("pageMargins");
    // The format requires the six margins together, so they are written as a group even if just
    // one was changed. The values go out as the model holds them, without a change of unit.
    for (auto [name, margin] : {std::pair<const char*, TMargin>{"left", TMargin::mLeft},
                                {"right", TMargin::mRight},
                                {"top", TMargin::mTop},
                                {"bottom", TMargin::mBottom},
                                {"header", TMargin::mHeader},
                                {"footer", TMargin::mFooter}})
      w.WriteAttribute(name, std::string_view(dxXLSXFloatToString(page.Margin(margin))));
    w.EndElement();
  }

  // The element is written for each sheet, with attributes left out where the model holds the
  // value that stands for unset. Scale 100 and page order "default" are examples; orientation, the
  // fit counts and the comment mode are stated regardless.
  void WritePageSetup(XmlWriter& w) {
    TdxSpreadSheetTableViewOptionsPrint& print = FView->OptionsPrint();
    TdxSpreadSheetTableViewOptionsPrintPage& page = print.Page();
    const TdxSpreadSheetTableViewOptionsPrintPrinting& printing = print.Printing();
    w.StartElement("pageSetup");
    // An id of 0 or less names no paper, so it is dropped even when the paper counts as assigned.
    if (page.PaperAssigned() && page.PaperSizeID() > 0)
      w.WriteAttribute("paperSize", int64_t{page.PaperSizeID()});
    if (page.Scale() != 100) w.WriteAttribute("scale", int64_t{page.Scale()});
    // Zero means that the sheet has no first page number of its own. The number takes effect only
    // together with useFirstPageNumber further down, so both must keep the same condition.
    if (page.FirstPageNumber() != 0) w.WriteAttribute("firstPageNumber", int64_t{page.FirstPageNumber()});
    // The fit counts are written whatever the scale mode; they act only when fitToPage in
    // "sheetPr" is "1".
    w.WriteAttribute("fitToWidth", int64_t{page.FitToWidth()});
    w.WriteAttribute("fitToHeight", int64_t{page.FitToHeight()});
    if (printing.PageOrder != TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDefault)
      w.WriteAttribute("pageOrder", TdxSpreadSheetXLSXHelper::PrintPageOrderToString(printing.PageOrder));
    w.WriteAttribute("orientation",
                     TdxSpreadSheetXLSXHelper::PrintPageOrientationToString(page.Orientation()));
    WriteDefaultBooleanAttr(w, "blackAndWhite", printing.BlackAndWhite);
    WriteDefaultBooleanAttr(w, "draft", printing.Draft);
    w.WriteAttribute("cellComments",
                     TdxSpreadSheetXLSXHelper::PrintCellCommentsToString(print.Source().CellComments()));
    if (page.FirstPageNumber() != 0) WriteBooleanAttr(w, "useFirstPageNumber", true);
    if (print.Source().ErrorIndication() !=
        TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDefault)
      w.WriteAttribute(
          "errors", TdxSpreadSheetXLSXHelper::PrintErrorIndicationToString(print.Source().ErrorIndication()));
    // Zero copies means unset. Larger counts are capped, so 40000 goes out as 32767.
    if (printing.Copies != 0) w.WriteAttribute("copies", int64_t{std::min<uint32_t>(printing.Copies, 32767)});
    w.EndElement();
  }

  void WriteHeaderFooter(XmlWriter& w) {
    TdxSpreadSheetTableViewOptionsPrintHeaderFooter& headerFooter = FView->OptionsPrint().HeaderFooter();
    if (!headerFooter.Assigned()) return;
    // One flag in the file covers header and footer together. If only the footer for even pages is
    // assigned, the even header is written as well, empty, and even pages then show no header
    // instead of the common one.
    const bool oddEven =
        headerFooter.EvenPagesHeader().Assigned() || headerFooter.EvenPagesFooter().Assigned();
    const bool first = headerFooter.FirstPageHeader().Assigned() || headerFooter.FirstPageFooter().Assigned();
    w.StartElement("headerFooter");
    if (oddEven) WriteBooleanAttr(w, "differentOddEven", true);
    if (first) WriteBooleanAttr(w, "differentFirst", true);
    WriteDefaultBooleanAttr(w, "scaleWithDoc", headerFooter.ScaleWithDocument());
    WriteDefaultBooleanAttr(w, "alignWithMargins", headerFooter.AlignWithMargins());
    // Build joins the sections of a header or footer into one coded string. An empty result still
    // writes the element, which tells a reader that this page kind has an empty text.
    auto text = [&](const char* AName, const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& AText) {
      w.StartElement(AName);
      const String coded = TdxSpreadSheetHeaderFooterHelper::Build(AText);
      if (!coded.empty()) w.WriteString(dxXLSXEncodeText(coded));
      w.EndElement();
    };
    // The odd texts serve as the common ones: without the two flags they apply to each page. The
    // format fixes the sequence odd, even, first.
    text("oddHeader", headerFooter.CommonHeader());
    text("oddFooter", headerFooter.CommonFooter());
    if (oddEven) {
      text("evenHeader", headerFooter.EvenPagesHeader());
      text("evenFooter", headerFooter.EvenPagesFooter());
    }
    if (first) {
      text("firstHeader", headerFooter.FirstPageHeader());
      text("firstFooter", headerFooter.FirstPageFooter());
    }
    w.EndElement();
  }

  // A break runs across the whole sheet, so that it holds however far the data grows.
  static void WriteBreaks(XmlWriter& w, const char* AName, std::vector<uint32_t> ABreaks, int32_t AMaximum) {
    // The breaks come in by value, so sorting and removing duplicates leave the model's list
    // alone. {20, 5, 20} is written as 5 and 20 with both counts at 2.
    if (ABreaks.empty()) return;
    // Sorting has to come first, because std::unique drops equal values only where they are
    // neighbours.
    std::sort(ABreaks.begin(), ABreaks.end());
    ABreaks.erase(std::unique(ABreaks.begin(), ABreaks.end()), ABreaks.end());
    w.StartElement(AName);
    w.WriteAttribute("count", static_cast<int64_t>(ABreaks.size()));
    w.WriteAttribute("manualBreakCount", static_cast<int64_t>(ABreaks.size()));
    for (uint32_t id : ABreaks) {
      w.StartElement("brk");
      // The id goes out as the model holds it, without the 1 that is added to row and column
      // numbers elsewhere in the sheet.
      w.WriteAttribute("id", int64_t{id});
      w.WriteAttribute("max", int64_t{AMaximum});
      WriteBooleanAttr(w, "man", true);
      w.EndElement();
    }
    w.EndElement();
  }

  // A link becomes one "hyperlink" element, with its target either inside the workbook or as an
  // external relationship. The enclosing element is opened at the first usable link, because the
  // format does not allow an empty "hyperlinks" list.
  void WriteHyperlinks(XmlWriter& w) {
    const TdxSpreadSheetHyperlinks& links = FView->Hyperlinks();
    bool started = false;
    for (int32_t i = 0; i < links.Count(); ++i) {
      TdxSpreadSheetHyperlink* link = links.Items(i);
      const TRect area = link->Area();
      // A link whose area is not valid has no reference to stand under and is left out.
      if (!dxSpreadSheetIsValidArea(area)) continue;
      if (!started) w.StartElement("hyperlinks");
      started = true;
      w.StartElement("hyperlink");
      w.WriteAttribute("ref", std::string_view(AreaReference(area)));
      const TdxSpreadSheetHyperlinkAssignedValues& assigned = link->AssignedValues();
      if (assigned.Contains(TdxSpreadSheetHyperlinkAssignedValue::havDisplayText))
        w.WriteAttribute("display", link->DisplayText());
      if (assigned.Contains(TdxSpreadSheetHyperlinkAssignedValue::havScreenTip))
        w.WriteAttribute("tooltip", link->ScreenTip());
      const String value = link->Value();
      // A reference stays in the sheet part as a location without its leading "=", so "=Sheet2!A1"
      // becomes "Sheet2!A1". Another value is kept in the relationships and the sheet holds just
      // its id. An empty value of that second kind writes neither.
      if (link->ValueType() == TdxSpreadSheetHyperlinkValueType::hvtReference) {
        w.WriteAttribute("location", !value.empty() && value.front() == u'=' ? value.substr(1) : value);
      } else if (!value.empty()) {
        // Links to the same address each get an entry of their own here, since the list is not
        // searched first.
        w.WriteAttribute("r:id", FRels.AddExternalRelationship(dxXLSX::sdxXLSXHyperlinkRelationship, value));
      }
      w.EndElement();
    }
    if (started) w.EndElement();
  }

  // --- conditional formatting ---

  using TRule = TdxSpreadSheetCustomConditionalFormattingRule;

  // Data bars, and icon sets whose icons form no preset, exist only in the extension form.
  static bool IsExtensionOnly(const TRule& ARule) {
    // Decides which of the two passes writes a rule, and both passes must use the same answer or a
    // rule would appear twice or not at all. An icon set counts as extension-only when its preset
    // name is empty.
    if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDataBar*>(&ARule) != nullptr) return true;
    if (auto* icons = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSet*>(&ARule))
      return icons->PresetName().empty();
    return false;
  }

  // Names the rule kinds that the main form has an element for. A rule that is neither of these
  // nor extension-only is skipped by both passes and does not reach the file.
  static bool IsMainFormRule(const TRule& ARule) {
    return dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&ARule) != nullptr ||
           dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCustomColorScale*>(&ARule) != nullptr ||
           dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSet*>(&ARule) != nullptr;
  }

  // Joins the areas with single spaces, the list form the format uses: two areas give "A1:B2
  // D4:E5". No areas give an empty string, which the callers avoid by skipping such rules.
  static std::string AreasText(const TdxSpreadSheetAreaList& AAreas) {
    std::string result;
    for (int32_t i = 0; i < AAreas.Count(); ++i) {
      if (!result.empty()) result += ' ';
      result += AreaReference(AAreas.Items(i));
    }
    return result;
  }

  void WriteConditionalFormatting(XmlWriter& w) {
    const TdxSpreadSheetConditionalFormatting& rules = FView->ConditionalFormatting();
    const TdxSpreadSheetAreaList* previous = nullptr;
    for (int32_t i = 0; i < rules.RuleCount(); ++i) {
      const TRule& rule = *rules.GetRule(i);
      // A skipped rule leaves the current element open, so two rules over equal areas still share
      // it when, say, a data bar stands between them.
      if (rule.Areas().Count() == 0 || IsExtensionOnly(rule) || !IsMainFormRule(rule)) continue;
      // Consecutive rules over the same areas share one element.
      if (previous == nullptr || previous->AsVector() != rule.Areas().AsVector()) {
        if (previous != nullptr) w.EndElement();
        w.StartElement("conditionalFormatting");
        w.WriteAttribute("sqref", std::string_view(AreasText(rule.Areas())));
        previous = &rule.Areas();
      }
      // The position in the full list is passed on as the priority. With a styled rule, a data bar
      // and another styled rule, the main form gets priorities 1 and 3 and the extension gets 2,
      // so the order across both forms survives.
      WriteRule(w, rule, i, "");
    }
    if (previous != nullptr) w.EndElement();
  }

  // Second pass, for the rules that WriteConditionalFormatting left out as extension-only. Unlike
  // the first pass it gives each rule an element of its own, even over equal areas.
  void WriteConditionalFormattingExtension(XmlWriter& w) {
    const TdxSpreadSheetConditionalFormatting& rules = FView->ConditionalFormatting();
    bool started = false;
    for (int32_t i = 0; i < rules.RuleCount(); ++i) {
      const TRule& rule = *rules.GetRule(i);
      if (rule.Areas().Count() == 0 || !IsExtensionOnly(rule)) continue;
      // The three wrappers are opened only when a rule needs them, so a sheet without such rules
      // has no extension list. The flag also tells the end of the method whether there is
      // something to close.
      if (!started) {
        w.StartElement("extLst");
        w.StartElement("ext");
        w.WriteAttribute("xmlns:x14", std::string_view(dxXLSX::sdxXLSXX14Namespace));
        // Readers recognise the kind of extension by this exact value, so it must not change.
        w.WriteAttribute("uri", std::string_view("{78C0D931-6437-407d-A8EE-F0AAD7539E65}"));
        w.StartElement("x14:conditionalFormattings");
        started = true;
      }
      w.StartElement("x14:conditionalFormatting");
      w.WriteAttribute("xmlns:xm", std::string_view(dxXLSX::sdxXLSXXmNamespace));
      WriteRule(w, rule, i, "x14:");
      // In the extension form the areas follow the rule as a child element; in the main form they
      // are an attribute of the parent.
      w.StartElement("xm:sqref");
      w.WriteString(AreasText(rule.Areas()));
      w.EndElement();
      w.EndElement();
    }
    if (started) {
      w.EndElement();
      w.EndElement();
      w.EndElement();
    }
  }

  // Makes a new id from 16 random bytes. Hyphens before bytes 4, 6, 8 and 10 split the 32 digits
  // into groups of 8, 4, 4, 4 and 12, and with the braces the text has 38 characters. The ids are
  // fresh at each save, so two saves of one workbook differ here.
  static std::string NewGuid() {
    const platform::crypto::Bytes bytes = platform::crypto::RandomBytes(16);
    static const char* const kDigits = "0123456789ABCDEF";
    std::string result = "{";
    for (size_t i = 0; i < 16; ++i) {
      if (i == 4 || i == 6 || i == 8 || i == 10) result += '-';
      // The high four bits come first: the byte 0xA7 gives "A" and then "7".
      result += kDigits[bytes[i] >> 4];
      result += kDigits[bytes[i] & 15];
    }
    return result + "}";
  }

  // Gives the file text of a threshold. Numbers take fixed conversions, empty and null values give
  // an empty text, and anything else goes out as text without a leading "=", so "=B1*2" becomes
  // "B1*2".
  static std::string ValueText(const platform::Variant& AValue) {
    switch (AValue.Type()) {
      case platform::VariantType::Double:
        return dxXLSXFloatToString(AValue.AsDouble());
      case platform::VariantType::Int64:
        return std::to_string(AValue.AsInt64());
      case platform::VariantType::Empty:
      case platform::VariantType::Null:
        return std::string();
      default: {
        String text = AValue.ToString();
        if (!text.empty() && text.front() == u'=') text.erase(0, 1);
        return platform::ToUtf8(text);
      }
    }
  }

  // The file keeps formulas without the leading "=". Just one is removed, and an empty expression
  // stays empty.
  static std::string FormulaText(const String& AExpression) {
    return platform::ToUtf8(!AExpression.empty() && AExpression.front() == u'=' ? AExpression.substr(1)
                                                                                : AExpression);
  }

  // A threshold. A limit value is the area's minimum for the first stop, its maximum otherwise.
  static void WriteStop(XmlWriter& w, const TdxSpreadSheetConditionalFormattingRuleCustomScaleStop& AStop,
                        bool AFirst, const char* APrefix, bool AExtension) {
    using VT = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;
    w.StartElement((std::string(APrefix) + "cfvo").c_str());
    const bool limit = AStop.ValueType() == VT::cssvtLimitValue;
    // The names are looked up by the numeric value of the enumeration, so the table must keep the
    // enumeration's order. A limit value bypasses the table because its name depends on which end
    // of the scale it marks.
    w.WriteAttribute(
        "type", limit ? std::string_view(AFirst ? "min" : "max")
                      : dxXLSX::XLSXColorScaleStopValueTypeNames[static_cast<size_t>(AStop.ValueType())]);
    // Greater-or-equal is the format's default for icon thresholds, so only the strict comparison
    // needs the attribute. Stops of other scales fail the cast and pass by.
    if (auto* icon = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSetStop*>(&AStop))
      if (icon->ComparisonOperator() ==
          TdxSpreadSheetConditionalFormattingRuleIconSetStopComparisonOperator::isscoGreaterThan)
        w.WriteAttribute("gte", std::string_view("0"));
    // A minimum or maximum is worked out from the cells, so it carries no value. Other thresholds
    // keep theirs in a child element in the extension form and in an attribute in the main form.
    if (!limit) {
      const std::string value = ValueText(AStop.Value());
      if (AExtension) {
        w.StartElement("xm:f");
        w.WriteString(value);
        w.EndElement();
      } else {
        w.WriteAttribute("val", std::string_view(value));
      }
    }
    w.EndElement();
  }

  static void WriteColorElement(XmlWriter& w, const std::string& AName, TColor AColor) {
    // These two values stand for the absence of a real colour, so no element is written and the
    // reader falls back to its own.
    if (AColor == clNone || AColor == clDefault) return;
    const uint32_t rgb = static_cast<uint32_t>(AColor);
    // The model keeps red in the lowest byte, the file wants alpha, red, green, blue. For 0x0080FF
    // the red FF moves up by 16 bits, green 80 stays and blue 00 moves down, which gives
    // "FFFF8000". Alpha is fixed at FF.
    const uint32_t argb = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    w.StartElement(AName.c_str());
    w.WriteAttribute("rgb", platform::IntToHex(argb, 8));
    w.EndElement();
  }

  // Serves both passes: an empty prefix means the main form, "x14:" the extension form. AIndex is
  // the rule's position among all the sheet's rules and becomes its priority, counted from 1.
  void WriteRule(XmlWriter& w, const TRule& ARule, int32_t AIndex, const char* APrefix) {
    const std::string prefix(APrefix);
    const bool extension = !prefix.empty();
    w.StartElement((prefix + "cfRule").c_str());
    if (extension) w.WriteAttribute("id", std::string_view(NewGuid()));
    if (auto* styled = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleStyleBased*>(&ARule)) {
      WriteStyleBasedRule(w, *styled, AIndex);
    } else if (auto* scale =
                   dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCustomColorScale*>(&ARule)) {
      w.WriteAttribute("type", std::string_view("colorScale"));
      w.WriteAttribute("priority", int64_t{AIndex} + 1);
      w.StartElement("colorScale");
      // With three stops the flag is true, true, false, so a limit value becomes "max" at the last
      // stop and "min" before it.
      for (int32_t i = 0; i < scale->StopCount(); ++i)
        WriteStop(w, *scale->GetStop(i), i + 1 < scale->StopCount(), "", false);
      // The format pairs thresholds and colours by position, so the colours follow in a second
      // loop over the same stops, after the last threshold.
      for (int32_t i = 0; i < scale->StopCount(); ++i)
        WriteColorElement(w, "color", scale->ColorStop(i)->Color());
      w.EndElement();
    } else if (auto* bar = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDataBar*>(&ARule)) {
      WriteDataBar(w, *bar, AIndex);
    } else if (auto* icons = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleIconSet*>(&ARule)) {
      WriteIconSet(w, *icons, AIndex, prefix);
    }
    w.EndElement();
  }

  void WriteStyleBasedRule(XmlWriter& w, const TdxSpreadSheetConditionalFormattingRuleStyleBased& ARule,
                           int32_t AIndex) {
    using AvgOp = TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverageComparisonOperator;
    std::string_view type;
    // The kind of rule is found by trying the casts in turn. A style-based rule that none of them
    // matches is written as "uniqueValues", so a new kind needs its own test here.
    if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(&ARule))
      type = "aboveAverage";
    else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCellIs*>(&ARule))
      type = "cellIs";
    else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleExpression*>(&ARule))
      type = "expression";
    else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(&ARule))
      type = "top10";
    else if (dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleDuplicateValues*>(&ARule))
      type = "duplicateValues";
    else
      type = "uniqueValues";
    w.WriteAttribute("type", type);
    // Puts the rule's style into the list of differential styles and stores its position. This
    // works because the styles part is written after the sheets and lists these styles in the same
    // order.
    w.WriteAttribute("dxfId", int64_t{FWriter->ConditionalFormattingStyles().Add(ARule.Style().Handle())});
    // In the file a lower number wins, and counting starts at 1, so the first rule in the model
    // gets the highest priority.
    w.WriteAttribute("priority", int64_t{AIndex} + 1);
    if (ARule.StopIfTrue()) w.WriteAttribute("stopIfTrue", std::string_view("1"));
    if (auto* average =
            dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleAboveOrBelowAverage*>(&ARule)) {
      const AvgOp op = average->ComparisonOperator();
      // The three attributes combine: "below or equal" sets equalAverage to "1" and aboveAverage
      // to "0", while plain "above" is the default and writes neither. The number of deviations is
      // added for the two standard-deviation operators alone.
      if (op == AvgOp::abacoAboveOrEqualAverage || op == AvgOp::abacoBelowOrEqualAverage)
        w.WriteAttribute("equalAverage", std::string_view("1"));
      if (op == AvgOp::abacoBelowAverage || op == AvgOp::abacoBelowOrEqualAverage ||
          op == AvgOp::abacoBelowAverageOnStandardDeviation)
        w.WriteAttribute("aboveAverage", std::string_view("0"));
      if (op == AvgOp::abacoAboveAverageOnStandardDeviation ||
          op == AvgOp::abacoBelowAverageOnStandardDeviation)
        w.WriteAttribute("stdDev", int64_t{average->StandardDeviationLevel()});
    } else if (auto* cellIs = dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleCellIs*>(&ARule)) {
      using Op = TdxSpreadSheetConditionalFormattingRuleCellIsComparisonOperator;
      // Indexed by the enumeration's value, so the name table and the enumeration must keep the
      // same order.
      w.WriteAttribute(
          "operator", dxXLSX::XLSXCellIsRuleOperatorNames[static_cast<size_t>(cellIs->ComparisonOperator())]);
      w.StartElement("formula");
      w.WriteString(FormulaText(cellIs->Expression()));
      w.EndElement();
      // Only the two range operators read a second bound; a second expression stored with another
      // operator is not written.
      if (cellIs->ComparisonOperator() == Op::cicoBetween ||
          cellIs->ComparisonOperator() == Op::cicoNotBetween) {
        w.StartElement("formula");
        w.WriteString(FormulaText(cellIs->Expression2()));
        w.EndElement();
      }
    } else if (auto* expression =
                   dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleExpression*>(&ARule)) {
      w.StartElement("formula");
      w.WriteString(FormulaText(expression->Expression()));
      w.EndElement();
    } else if (auto* topBottom =
                   dynamic_cast<const TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(&ARule)) {
      using TB = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
      // The rank is a count of cells, or a percentage when "percent" is set. The lowest 10 percent
      // are written as rank 10 with "bottom" and "percent" at "1"; the highest 10 cells need the
      // rank alone.
      w.WriteAttribute("rank", int64_t{topBottom->Value()});
      if (topBottom->Direction() == TB::TDirection::tbvdBottom)
        w.WriteAttribute("bottom", std::string_view("1"));
      if (topBottom->ValueType() == TB::TValueType::tbvvtPercent)
        w.WriteAttribute("percent", std::string_view("1"));
    }
  }

  // Writes the attributes of the rule and then the "x14:dataBar" element. The prefix is fixed
  // because IsExtensionOnly sends each data bar to the extension pass.
  void WriteDataBar(XmlWriter& w, const TdxSpreadSheetConditionalFormattingRuleDataBar& ABar,
                    int32_t AIndex) {
    using TS = TdxSpreadSheetConditionalFormattingRuleDataBarStyle;
    const TS& style = ABar.Style();
    w.WriteAttribute("type", std::string_view("dataBar"));
    w.WriteAttribute("priority", int64_t{AIndex} + 1);
    w.StartElement("x14:dataBar");
    // States the full range of bar lengths, from nothing to the whole cell, because the format's
    // own defaults leave the shortest and longest bars short of that.
    w.WriteAttribute("minLength", std::string_view("0"));
    w.WriteAttribute("maxLength", std::string_view("100"));
    WriteBooleanAttr(w, "showValue", ABar.ShowValue());
    // Uses the same test as WriteColorElement, so the border flag is "1" exactly when a border
    // colour follows below.
    WriteBooleanAttr(w, "border",
                     style.PositiveBarBorderColor() != clNone && style.PositiveBarBorderColor() != clDefault);
    WriteBooleanAttr(w, "gradient", style.FillMode() == TS::TFillMode::dbfmGradient);
    w.WriteAttribute("direction", dxXLSX::XLSXDataBarDirectionNames[static_cast<size_t>(style.Direction())]);
    // A negative colour of clDefault means that negative bars look like positive ones. The flag
    // says so, and WriteColorElement then writes no colour for them.
    WriteBooleanAttr(w, "negativeBarColorSameAsPositive", style.NegativeBarColor() == clDefault);
    WriteBooleanAttr(w, "negativeBarBorderColorSameAsPositive", style.NegativeBarBorderColor() == clDefault);
    w.WriteAttribute("axisPosition",
                     dxXLSX::XLSXDataBarAxisPositionNames[static_cast<size_t>(style.AxisPosition())]);
    // The flag makes a limit value "min" here and "max" in the next call. The lower end has to
    // come first, since a reader tells the two thresholds apart by their order.
    WriteStop(w, *ABar.MinValue(), /*AFirst=*/true, "x14:", /*AExtension=*/true);
    WriteStop(w, *ABar.MaxValue(), /*AFirst=*/false, "x14:", /*AExtension=*/true);
    WriteColorElement(w, "x14:fillColor", style.PositiveBarColor());
    WriteColorElement(w, "x14:borderColor", style.PositiveBarBorderColor());
    WriteColorElement(w, "x14:negativeFillColor", style.NegativeBarColor());
    WriteColorElement(w, "x14:negativeBorderColor", style.NegativeBarBorderColor());
    // A bar without an axis gets no axis colour, even if the style still holds one.
    if (style.AxisPosition() != TS::TAxisPosition::dbapNone)
      WriteColorElement(w, "x14:axisColor", style.AxisColor());
    w.EndElement();
  }

  // An icon set that matches a preset is written by the preset's name. Any other is written as
  // "custom": it borrows a preset with the same number of icons for the required name and then
  // lists its icons one by one.
  void WriteIconSet(XmlWriter& w, const TdxSpreadSheetConditionalFormattingRuleIconSet& ARule, int32_t AIndex,
                    const std::string& APrefix) {
    TdxSpreadSheetConditionalFormattingIconSetPresets& presets =
        GetSharedConditionalFormattingIconSet().Presets();
    String presetName = ARule.PresetName();
    const bool custom = presetName.empty();
    if (custom) {
      TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
      // When no preset has this number of icons, there is no name to write. The exception then
      // leaves through WriteData, so the save fails as a whole.
      if (!presets.FindByCount(ARule.StopCount(), preset))
        throw EdxSpreadSheetFormatError(platform::Format(platform::GetResourceString(sdxErrorInternal),
                                                         {String(u"icon set without a preset")}));
      presetName = preset->Name();
    }
    w.WriteAttribute("type", std::string_view("iconSet"));
    w.WriteAttribute("priority", int64_t{AIndex} + 1);
    w.StartElement((APrefix + "iconSet").c_str());
    w.WriteAttribute("iconSet", presetName);
    WriteBooleanAttr(w, "showValue", ARule.ShowValue());
    // The reversed order is noted for presets alone; a custom set shows its order through the
    // icons listed below.
    if (custom)
      w.WriteAttribute("custom", std::string_view("1"));
    else if (ARule.Order() == TdxSpreadSheetConditionalFormattingRuleIconSetOrder::isioReversed)
      w.WriteAttribute("reverse", std::string_view("1"));
    for (int32_t i = 0; i < ARule.StopCount(); ++i)
      WriteStop(w, *ARule.Stops(i), i == 0, APrefix.c_str(), !APrefix.empty());
    // Runs for custom sets in the extension form, where each threshold gets one icon in the same
    // order. A set with a preset needs no such list.
    if (custom && !APrefix.empty())
      for (int32_t i = 0; i < ARule.StopCount(); ++i) {
        const int32_t iconIndex = ARule.Stops(i)->IconIndex();
        TdxSpreadSheetConditionalFormattingIconSetPreset* preset = nullptr;
        int32_t position = 0;
        w.StartElement("x14:cfIcon");
        // A negative index means that the cell shows no icon at this step, for which the format
        // has the set name "NoIcons".
        if (iconIndex < 0) {
          w.WriteAttribute("iconSet", std::string_view("NoIcons"));
          w.WriteAttribute("iconId", int64_t{0});
        } else {
          // Splits the icon's overall index into the preset that contains it and the place within
          // that preset, since the file names icons by this pair. An index that belongs to no
          // preset ends the save with an exception.
          if (!presets.FindByIconIndex(iconIndex, preset, position))
            throw EdxSpreadSheetFormatError(platform::Format(platform::GetResourceString(sdxErrorInternal),
                                                             {String(u"icon outside every preset")}));
          w.WriteAttribute("iconSet", preset->Name());
          w.WriteAttribute("iconId", int64_t{position});
        }
        w.EndElement();
      }
    w.EndElement();
  }

  void WriteMergedCells(XmlWriter& w) {
    const TdxSpreadSheetMergedCellList& list = FView->MergedCells();
    // Leaves before the element is opened, because the format does not allow an empty "mergeCells"
    // list.
    if (list.Count() == 0) return;
    w.StartElement("mergeCells");
    for (TdxSpreadSheetMergedCell* item = list.First(); item != nullptr; item = item->Next()) {
      w.StartElement("mergeCell");
      w.WriteAttribute("ref", std::string_view(AreaReference(item->Area())));
      w.EndElement();
    }
    w.EndElement();
  }

  // A height below one pixel counts as one, so a row never gets the height 0, which readers take
  // as hidden. Hidden rows are marked by their own attribute.
  static double RowHeightToPoints(int32_t APixels) {
    return TdxValueUnitsHelper::PixelsToPoints(std::max(APixels, 1));
  }

  // With frozen rows and columns the scrolling pane is at the bottom right, with columns alone at
  // the top right, with rows alone at the bottom left. Without any frozen part it would still give
  // "bottomLeft", so callers check for frozen panes first.
  std::string_view ActivePane() const {
    const bool columns = FView->FrozenColumn() >= 0, rows = FView->FrozenRow() >= 0;
    return columns && rows ? "bottomRight" : columns ? "topRight" : "bottomLeft";
  }

  void WriteSheetViews(XmlWriter& w, TdxSpreadSheetTableViewOptions& AOptions) {
    w.StartElement("sheetViews");
    w.StartElement("sheetView");
    // The format allows zoom values from 10 to 400, so 500 is written as 400. The default of 100
    // is left out.
    const int32_t zoom = std::clamp(AOptions.ZoomFactor(), 10, 400);
    if (zoom != 100) {
      w.WriteAttribute("zoomScale", int64_t{zoom});
      w.WriteAttribute("zoomScaleNormal", int64_t{zoom});
    }
    if (FView->Active()) w.WriteAttribute("tabSelected", std::string_view("1"));
    WriteBooleanAttr(w, "showZeros", AOptions.ActualZeroValues());
    WriteBooleanAttr(w, "showFormulas", AOptions.ActualShowFormulas());
    WriteBooleanAttr(w, "showGridLines", AOptions.ActualGridLines());
    WriteBooleanAttr(w, "showRowColHeaders", AOptions.ActualHeaders());
    if (FView->IsRightToLeftLayout()) w.WriteAttribute("rightToLeft", std::string_view("1"));
    const bool frozen = FView->FrozenColumn() >= 0 || FView->FrozenRow() >= 0;
    // The first visible cell: of the sheet without panes, of the scrollable pane with them.
    const std::string firstVisible =
        CellReference(std::clamp(FView->FirstScrollableColumn(), 0, dxSpreadSheetMaxColumnIndex),
                      std::clamp(FView->FirstScrollableRow(), 0, dxSpreadSheetMaxRowIndex));
    // With frozen panes the sheet's own top-left corner stays fixed and the scroll position goes
    // to the "pane" element below. Without them it is written here, unless it is A1 anyway.
    if (!frozen && firstVisible != "A1") w.WriteAttribute("topLeftCell", std::string_view(firstVisible));
    // Points to the one "workbookView" that the workbook builder writes, at position 0.
    w.WriteAttribute("workbookViewId", int64_t{0});
    if (frozen) {
      w.StartElement("pane");
      // The model holds the index of the last frozen column or row, with a negative value for
      // none; the file wants their number. A frozen column 0 therefore gives an xSplit of 1.
      if (FView->FrozenColumn() >= 0) w.WriteAttribute("xSplit", int64_t{FView->FrozenColumn()} + 1);
      if (FView->FrozenRow() >= 0) w.WriteAttribute("ySplit", int64_t{FView->FrozenRow()} + 1);
      w.WriteAttribute("topLeftCell", std::string_view(firstVisible));
      w.WriteAttribute("activePane", ActivePane());
      w.WriteAttribute("state", std::string_view("frozen"));
      w.EndElement();
    }
    TdxSpreadSheetTableViewSelection& selection = FView->Selection();
    if (selection.Count() > 0) {
      std::vector<String> areas;
      for (int32_t i = 0; i < selection.Count(); ++i)
        areas.push_back(dxSpreadSheetAreaToA1(ClampArea(selection.Items(i))));
      // Orders the areas as text, so "A10:B11" comes before "A2:B3". The order has no meaning for
      // a reader but brings equal areas together, which the removal of duplicates right after it
      // needs.
      std::sort(areas.begin(), areas.end(), [](const String& A, const String& B) {
        return std::lexicographical_compare(A.begin(), A.end(), B.begin(), B.end(), [](Char x, Char y) {
          auto lower = [](Char c) { return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c; };
          return lower(x) < lower(y);
        });
      });
      areas.erase(std::unique(areas.begin(), areas.end()), areas.end());
      String sqref;
      for (const String& area : areas) sqref += (sqref.empty() ? u"" : u" ") + area;
      w.StartElement("selection");
      // The selection belongs to the active pane, so the name must be the same as the one in the
      // "pane" element above.
      if (frozen) w.WriteAttribute("pane", ActivePane());
      // A focused cell outside the sheet, such as one with index -1, has no valid reference; the
      // selection is then written without an active cell.
      if (selection.FocusedRow() <= dxSpreadSheetMaxRowIndex &&
          selection.FocusedColumn() <= dxSpreadSheetMaxColumnIndex && selection.FocusedRow() >= 0 &&
          selection.FocusedColumn() >= 0)
        w.WriteAttribute("activeCell",
                         std::string_view(CellReference(selection.FocusedColumn(), selection.FocusedRow())));
      w.WriteAttribute("sqref", sqref);
      w.EndElement();
    }
    w.EndElement();
    w.EndElement();
  }

  // Indexes to write: every item object and every index inside an outline group.
  // The indexes of the items and of the rows or columns in groups, ascending; makes no item.
  // The columns with anything of their own (an item, a run, a group), in order.
  static std::vector<int32_t> ItemIndexes(TdxSpreadSheetTableItems& AItems) {
    std::vector<int32_t> indexes;
    // The flag asks for indexes inside groups as well. WriteColumns depends on the ascending
    // order, since it finds runs by comparing each index with the one before it.
    AItems.ForEachUsedIndex(AItems.GetMaxItemIndex(), true,
                            [&](int32_t AIndex, int32_t) { indexes.push_back(AIndex); });
    return indexes;
  }

  int32_t StyleIndex(TdxSpreadSheetCellStyleHandle* AStyle) {
    // A null style counts as the workbook's default, which the writer's constructor puts first in
    // the list and which therefore has index 0. The call also enters new styles into the list, so
    // it must not happen after the styles part has been written.
    return FWriter->CellStyles().Add(AStyle != nullptr ? AStyle : FWriter->CellStyleDefault());
  }

  // Gathers neighbouring columns that look alike into one "col" element. If the columns with
  // indexes 2, 3 and 4 share group, style and state, they are written once with min 3 and max 5.
  void WriteColumns(XmlWriter& w) {
    TdxSpreadSheetTableColumns& columns = FView->Columns();
    const std::vector<int32_t> indexes = ItemIndexes(columns);
    TdxSpreadSheetTableItemGroups& groups = columns.Groups();
    bool open = false;
    const TGroup* previousGroup = nullptr;
    size_t at = 0;
    while (at < indexes.size()) {
      const int32_t first = indexes[at];
      // A column of a hidden or resized range has its run's state and no item.
      auto owns = [&](int32_t AIndex) {
        return columns.HasItem(AIndex) || columns.Runs().Find(AIndex) != nullptr;
      };
      const bool item = owns(first);
      const TdxSpreadSheetTableItemState state = columns.ItemState(first);
      TdxSpreadSheetCellStyleHandle* styleHandle = columns.ItemStyleHandle(first);
      TGroup* group = groups.Find(first);
      size_t next = at + 1;
      // Compares a column with the first one of the run. Group and ownership must match; style and
      // state count only for columns that have something of their own, since the others are in the
      // run just for their group.
      auto same = [&](int32_t AIndex) {
        if (groups.Find(AIndex) != group || owns(AIndex) != item) return false;
        return !item ||
               (columns.ItemStyleHandle(AIndex) == styleHandle && columns.ItemState(AIndex) == state);
      };
      while (next < indexes.size() && indexes[next] == indexes[next - 1] + 1 && same(indexes[next])) ++next;
      const int32_t last = indexes[next - 1];
      // The format marks a collapsed group on the column after it, not on the group itself. The
      // mark is therefore set when the group has changed and the one just left was collapsed by
      // the user.
      const bool collapsedBefore =
          previousGroup != nullptr && previousGroup != group && previousGroup->CollapsedByUser();
      if (item || group != nullptr || collapsedBefore) {
        // The "cols" element is opened by the first column that is written, because the format
        // does not allow it to be empty.
        if (!open) {
          w.StartElement("cols");
          open = true;
        }
        w.StartElement("col");
        w.WriteAttribute("min", int64_t{first} + 1);
        w.WriteAttribute("max", int64_t{last} + 1);
        // The width is written for default-sized columns too, taken from the sheet's default,
        // while customWidth appears only for a size of their own.
        const bool ownWidth = !state.DefaultSize;
        const int32_t width = ownWidth ? state.Size : columns.DefaultSize();
        w.WriteAttribute(
            "width",
            std::string_view(dxXLSXFloatToString(FWriter->ColumnWidthHelper().PixelsToWidth(width))));
        w.WriteAttribute("style", int64_t{StyleIndex(item ? styleHandle : FWriter->CellStyleDefault())});
        // Group levels count from 0 in the model, while in the file 0 means no outline, so an
        // outermost group is written as level 1.
        if (group != nullptr) w.WriteAttribute("outlineLevel", int64_t{group->Level()} + 1);
        if (collapsedBefore) w.WriteAttribute("collapsed", std::string_view("1"));
        if (ownWidth) {
          w.WriteAttribute("customWidth", std::string_view("1"));
          // A size that is neither the default nor set by the user came from fitting the contents,
          // which the file records as bestFit.
          if (!state.CustomSize) w.WriteAttribute("bestFit", std::string_view("1"));
        }
        if (!state.Visible) w.WriteAttribute("hidden", std::string_view("1"));
        w.EndElement();
      }
      previousGroup = group;
      at = next;
    }
    if (open) w.EndElement();
  }

  // Goes over the used rows twice with the same arguments: once to count them for the progress
  // stage and once to write them. The two calls must stay alike, or the number of tasks reported
  // would not match the count.
  void WriteRows(XmlWriter& w) {
    TdxSpreadSheetTableRows& rows = FView->Rows();
    TdxSpreadSheetTableItemGroups& groups = rows.Groups();
    // Without groups in the sheet, the search for a row's group is skipped for each row, and the
    // outline attributes never arise.
    const bool anyGroups = groups.Count() > 0;
    const int32_t last = rows.GetMaxItemIndex();
    TdxSpreadSheetCustomFilerProgressHelper& progress = FWriter->ProgressHelper();
    int64_t count = 0;
    rows.ForEachUsedIndex(last, anyGroups, [&](int32_t, int32_t) { ++count; });
    progress.BeginStage(count);
    w.StartElement("sheetData");
    const TGroup* previousGroup = nullptr;
    // Every row with anything of its own: an entry of the list (a plain row of one cell has no
    // row object, and writing it must not make one), a row of a hidden or resized range (one
    // element each: the format has no repeat for rows), a row in a group.
    rows.ForEachUsedIndex(last, anyGroups, [&](int32_t AIndex, int32_t APosition) {
      // A position of 0 or more points into the row list. A negative one means that the row is
      // used only through a range or a group, so it has no cells and no style to write.
      std::optional<TdxSpreadSheetTableRows::TRowEntry> entry;
      if (APosition >= 0) entry = rows.EntryAt(APosition);
      TdxSpreadSheetTableRow* row = entry ? entry->Item() : nullptr;
      const TdxSpreadSheetTableItemState state = rows.ItemState(AIndex);
      TGroup* group = anyGroups ? groups.Find(AIndex) : nullptr;
      w.StartElement("row");
      w.WriteAttribute("r", int64_t{AIndex} + 1);
      // As with columns, the row after a collapsed group carries the mark.
      if (previousGroup != nullptr && previousGroup != group && previousGroup->CollapsedByUser())
        w.WriteAttribute("collapsed", std::string_view("1"));
      if (group != nullptr) w.WriteAttribute("outlineLevel", int64_t{group->Level()} + 1);
      if (!state.Visible) w.WriteAttribute("hidden", std::string_view("1"));
      // Rows of default height write no height. Any other height is written in points, and
      // customHeight is added only when the user set it, so automatically sized rows can still be
      // fitted again by a reader.
      if (!state.DefaultSize) {
        if (state.CustomSize) w.WriteAttribute("customHeight", std::string_view("1"));
        w.WriteAttribute("ht", std::string_view(dxXLSXFloatToString(RowHeightToPoints(state.Size))));
      }
      if (row != nullptr) {
        TdxSpreadSheetCellStyleHandle* style = row->StyleHandle();
        // The default style is what a reader assumes for a row without one, so it is left out.
        // customFormat must go with the index, because readers ignore "s" on a row without it.
        if (style != nullptr && style != FWriter->CellStyleDefault()) {
          w.WriteAttribute("s", int64_t{StyleIndex(style)});
          w.WriteAttribute("customFormat", std::string_view("1"));
        }
      }
      if (entry)
        for (int32_t i = 0; i < entry->CellCount(); ++i) WriteCell(w, *entry->Cell(i), AIndex);
      w.EndElement();
      previousGroup = group;
      progress.NextTask();
    });
    w.EndElement();
    progress.EndStage();
  }

  // Writes the text as given. Text that may contain "_xHHHH_" sequences has to be encoded by the
  // caller, as WriteFormula does for string results.
  void WriteValue(XmlWriter& w, std::string_view AText) {
    w.StartElement("v");
    w.WriteString(AText);
    w.EndElement();
  }

  // The style index is written for each cell, blank ones included, because a blank cell may exist
  // for its formatting alone. The type attribute goes on the "c" element, so each case sets it
  // before it starts a child.
  void WriteCell(XmlWriter& w, TdxSpreadSheetCell& ACell, int32_t ARow) {
    using DT = TdxSpreadSheetCellDataType;
    w.StartElement("c");
    w.WriteAttribute("r", std::string_view(CellReference(ACell.ColumnIndex(), ARow)));
    w.WriteAttribute("s", int64_t{StyleIndex(ACell.StyleHandle())});
    switch (ACell.DataType()) {
      case DT::cdtBlank:
        break;
      case DT::cdtBoolean:
        // "1" and "0": every reader of the format takes them, not every one takes "true".
        w.WriteAttribute("t", std::string_view("b"));
        WriteValue(w, ACell.AsBoolean() ? "1" : "0");
        break;
      case DT::cdtError:
        w.WriteAttribute("t", std::string_view("e"));
        WriteValue(w, platform::ToUtf8(dxSpreadSheetUtils::ErrorCodeToString(ACell.AsError())));
        break;
      case DT::cdtCurrency:
      case DT::cdtFloat:
      case DT::cdtDateTime:
      case DT::cdtInteger:
        // Numbers need no type attribute, since that is the format's default. A date goes out as a
        // plain number too; only the number format in its style makes it show as a date.
        WriteValue(w, dxXLSXFloatToString(ACell.DataType() == DT::cdtCurrency   ? ACell.AsCurrency()
                                          : ACell.DataType() == DT::cdtDateTime ? ACell.AsDateTime()
                                          : ACell.DataType() == DT::cdtInteger  ? ACell.AsInteger()
                                                                                : ACell.AsFloat()));
        break;
      case DT::cdtString:
        w.WriteAttribute("t", std::string_view("s"));
        // The cell holds the position of its string in the shared list, and Add enters the string
        // there. The shared-strings part must therefore be written after the last sheet.
        WriteValue(w, std::to_string(FWriter->SharedStrings().Add(ACell.AsSharedString())));
        break;
      case DT::cdtFormula:
        WriteFormula(w, ACell);
        break;
      default:
        // For a data type unknown here the problem is reported. If the report returns, the cell
        // stays in the file with its reference and style but without a value.
        FWriter->DoErrorFmt(platform::GetResourceString(sdxErrorInternal), {String(u"wrong data type")},
                            TdxSpreadSheetMessageType::ssmtError);
    }
    w.EndElement();
  }

  // The formula text and, so that programs which do not recalculate see the values, the cached
  // result with its own value type.
  void WriteFormula(XmlWriter& w, TdxSpreadSheetCell& ACell) {
    // Works out the cached result first and writes it last. The type attribute belongs to the "c"
    // element and must be set before "f" is started, while the format wants the value after the
    // formula.
    TdxSpreadSheetFormula* formula = ACell.AsFormula();
    const platform::Variant& value = formula->Value();
    std::string text;
    // An error result is cached as an error, not as the text that shows it.
    const TdxSpreadSheetFormulaErrorCode errorCode = formula->GetActualErrorCode();
    if (errorCode != TdxSpreadSheetFormulaErrorCode::ecNone) {
      w.WriteAttribute("t", std::string_view("e"));
      text = platform::ToUtf8(dxSpreadSheetUtils::ErrorCodeToString(errorCode));
    } else
      switch (value.Type()) {
        case platform::VariantType::Boolean:
          w.WriteAttribute("t", std::string_view("b"));
          text = value.AsBoolean() ? "1" : "0";
          break;
        case platform::VariantType::Int64:
          text = std::to_string(value.AsInt64());
          break;
        case platform::VariantType::Double:
          text = dxXLSXFloatToString(value.AsDouble());
          break;
        case platform::VariantType::Date:
          text = dxXLSXFloatToString(value.AsDate().Value);
          break;
        case platform::VariantType::String:
          w.WriteAttribute("t", std::string_view("str"));
          // The text is cut before it is encoded, so the limit counts the characters of the cell
          // and an escape sequence cannot be cut in half.
          text = platform::ToUtf8(dxXLSXEncodeText(dxSpreadSheetLimitCellText(value.AsString())));
          break;
        case platform::VariantType::Error:
          // Codes from 1 to 7 are turned into error texts. Outside that range neither type nor
          // value is written, and a reader sees a formula without a cached result.
          if (value.AsError().Code > 0 && value.AsError().Code <= 7) {
            w.WriteAttribute("t", std::string_view("e"));
            text = platform::ToUtf8(dxSpreadSheetUtils::ErrorCodeToString(
                static_cast<TdxSpreadSheetFormulaErrorCode>(value.AsError().Code)));
          }
          break;
        default:
          break;
      }
    w.StartElement("f");
    if (formula->IsArrayFormula()) {
      w.WriteAttribute("t", std::string_view("array"));
      // The range is the anchor cell plus the size less one. For an anchor in C3 with 2 columns
      // and 3 rows the indexes run from 2 to 3 and from 2 to 4, which gives "C3:D5".
      const TSize size = formula->ArrayFormulaSize();
      w.WriteAttribute("ref", std::string_view(AreaReference(TRect{ACell.ColumnIndex(), ACell.RowIndex(),
                                                                   ACell.ColumnIndex() + size.cx - 1,
                                                                   ACell.RowIndex() + size.cy - 1})));
    }
    const String source = formula->AsText();
    // Drops the leading "=", which the file does not store. The text must hold at least one
    // character, because substr(1) throws on an empty string.
    w.WriteString(source.substr(1));
    w.EndElement();
    // An empty text means that there is no cached value. A formula whose result is an empty string
    // keeps its type "str" but gets no "v" element.
    if (!text.empty()) WriteValue(w, text);
  }

  void WriteProtection(XmlWriter& w) {
    TdxSpreadSheetSheetProtectionOptions& p = FView->OptionsProtection();
    w.StartElement("sheetProtection");
    // The model says what is allowed, the file what is locked, so the values below are inverted:
    // AllowSort at true gives sort="0". Each one is written out because the format's defaults
    // differ between these attributes.
    WriteBooleanAttr(w, "sheet", p.Protected());
    WriteBooleanAttr(w, "deleteColumns", !p.AllowDeleteColumns());
    WriteBooleanAttr(w, "deleteRows", !p.AllowDeleteRows());
    WriteBooleanAttr(w, "formatCells", !p.AllowFormatCells());
    WriteBooleanAttr(w, "formatColumns", !p.AllowResizeColumns());
    WriteBooleanAttr(w, "formatRows", !p.AllowResizeRows());
    WriteBooleanAttr(w, "insertColumns", !p.AllowInsertColumns());
    WriteBooleanAttr(w, "insertRows", !p.AllowInsertRows());
    WriteBooleanAttr(w, "insertHyperlinks", !p.AllowEditHyperlinks());
    WriteBooleanAttr(w, "objects", !p.AllowEditContainers());
    WriteBooleanAttr(w, "selectLockedCells", !p.AllowSelectLockedCells());
    // The standard's name ends in "s"; both spellings are read.
    WriteBooleanAttr(w, "selectUnlockedCells", !p.AllowSelectUnlockedCells());
    WriteBooleanAttr(w, "sort", !p.AllowSort());
    WriteProtectionInfo(w, p.ProtectionInfo(), "password", "algorithmName", "hashValue", "saltValue",
                        "spinCount");
    w.EndElement();
  }

  TdxSpreadSheetTableView* FView;  // not owned
  // Ids from this list mean something only within this sheet's part; another sheet starts again at
  // "rId1".
  TdxSpreadSheetXLSXWriterRels FRels;
};

// Writes the strings that the sheets' cells have collected in the writer. Cells refer to them by
// position, so the items must go out in list order and after the last sheet is done.
class TdxSpreadSheetXLSXWriterSharedStringsBuilder : public TdxSpreadSheetXLSXWriterCustomBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomBuilder::TdxSpreadSheetXLSXWriterCustomBuilder;

  void Execute() override {
    TPartBuffer part;
    XmlWriter& w = part.Writer;
    auto& strings = FWriter->SharedStrings();
    w.StartElement("sst");
    w.WriteAttribute("xmlns", std::string_view(dxXLSX::sdxXLSXMainNamespace));
    w.WriteAttribute("count", int64_t{strings.Count()});
    w.WriteAttribute("uniqueCount", int64_t{strings.Count()});
    TdxSpreadSheetCustomFilerProgressHelper& progress = FWriter->ProgressHelper();
    progress.BeginStage(strings.Count());
    for (int32_t i = 0; i < strings.Count(); ++i) {
      TdxSpreadSheetSharedString* item = strings.Items(i);
      w.StartElement("si");
      // The text is cut before the runs are written, so that their starts are limited to the
      // shortened text.
      const String text = dxSpreadSheetLimitCellText(item->Value());
      auto* formatted = dynamic_cast<TdxSpreadSheetFormattedSharedString*>(item);
      // A formatted string without runs is written as plain text; WriteRuns reads the first run
      // straight away and needs at least one.
      if (formatted != nullptr && formatted->Runs().Count() > 0)
        WriteRuns(w, *formatted, text);
      else
        WriteText(w, text);
      w.EndElement();
      progress.NextTask();
    }
    progress.EndStage();
    w.EndElement();
    FWriter->WriteFile(FTargetFileName, part.Finish());
    FWriter->RegisterFile(FTargetFileName, dxXLSX::sdxXLSXSharedStringsContentType,
                          dxXLSX::sdxXLSXSharedStringsRelationship, FOwnerRels);
  }

  // An XML reader may drop white space at the ends of a text, so such texts ask for it to be kept:
  // " a" gets the attribute, "a b" does not. Line breaks count as well, wherever they stand. An
  // empty text gives an empty element.
  static void WriteText(XmlWriter& w, const String& AText) {
    w.StartElement("t");
    if (!AText.empty() &&
        (AText.front() <= u' ' || AText.back() <= u' ' || AText.find_first_of(u"\r\n") != String::npos))
      w.WriteAttribute("xml:space", std::string_view("preserve"));
    if (!AText.empty()) w.WriteString(dxXLSXEncodeText(AText));
    w.EndElement();
  }

 private:
  // Defined below the styles builder, because it uses that class's WriteFont.
  void WriteRuns(XmlWriter& w, const TdxSpreadSheetFormattedSharedString& AString, const String& AText);
};

// Writes the styles part from the list of cell styles that the sheets have filled. Fonts, fills
// and borders are gathered from those styles first, since a style refers to each of them by its
// position in the list written here.
class TdxSpreadSheetXLSXWriterStylesBuilder : public TdxSpreadSheetXLSXWriterCustomBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomBuilder::TdxSpreadSheetXLSXWriterCustomBuilder;

  static void WriteColor(XmlWriter& w, const char* AName, TColor AColor) {
    if (AColor == clNone || AColor == clDefault) return;
    const uint32_t rgb = static_cast<uint32_t>(AColor);
    // Swaps red and blue as WriteColorElement does for rule colours: a pure blue of 0xFF0000 in
    // the model becomes "FF0000FF" in the file.
    const uint32_t argb = 0xFF000000u | ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | ((rgb >> 16) & 0xFF);
    w.StartElement(AName);
    w.WriteAttribute("rgb", platform::IntToHex(argb, 8));
    w.EndElement();
  }

  // Serves the font list as well as the runs of rich text, which hold the same settings under
  // other element names: "font" with "name" in the styles, "rPr" with "rFont" in a run.
  static void WriteFont(XmlWriter& w, const char* AName, const TdxSpreadSheetFontHandle& AFont,
                        const char* ANameElement) {
    w.StartElement(AName);
    // The presence of the empty element switches the effect on, so effects that are off write
    // nothing.
    if (AFont.Style.Contains(TFontStyle::fsBold)) EmptyElement(w, "b");
    if (AFont.Style.Contains(TFontStyle::fsItalic)) EmptyElement(w, "i");
    if (AFont.Style.Contains(TFontStyle::fsStrikeOut)) EmptyElement(w, "strike");
    if (AFont.Style.Contains(TFontStyle::fsUnderline)) EmptyElement(w, "u");
    if (AFont.Script != TdxSpreadSheetFontScript::fsNone) {
      w.StartElement("vertAlign");
      w.WriteAttribute(
          "val", std::string_view(AFont.Script == TdxSpreadSheetFontScript::fsSuperscript ? "superscript"
                                                                                          : "subscript"));
      w.EndElement();
    }
    w.StartElement("sz");
    w.WriteAttribute("val", int64_t{AFont.Size});
    w.EndElement();
    WriteColor(w, "color", AFont.Color);
    w.StartElement(ANameElement);
    w.WriteAttribute("val", AFont.Name);
    w.EndElement();
    w.StartElement("charset");
    w.WriteAttribute("val", int64_t{AFont.Charset});
    w.EndElement();
    w.EndElement();
  }

  void Execute() override {
    // Must come before anything is written: the counts and positions below, and the indexes in
    // WriteCellXf, rely on complete lists.
    CollectResources();
    TPartBuffer part;
    XmlWriter& w = part.Writer;
    w.StartElement("styleSheet");
    w.WriteAttribute("xmlns", std::string_view(dxXLSX::sdxXLSXMainNamespace));

    // Lists the custom number formats only. Readers know the built-in ones by their id and need no
    // code for them.
    w.StartElement("numFmts");
    w.WriteAttribute("count", int64_t{FFormats.Count()});
    for (int32_t i = 0; i < FFormats.Count(); ++i) {
      w.StartElement("numFmt");
      w.WriteAttribute("numFmtId", int64_t{FWriter->GetFormatID(FFormats.Items(i))});
      w.WriteAttribute("formatCode", FFormats.Items(i)->FormatCode());
      w.EndElement();
    }
    w.EndElement();

    auto& fonts = FWriter->Fonts();
    w.StartElement("fonts");
    w.WriteAttribute("count", int64_t{fonts.Count()});
    for (int32_t i = 0; i < fonts.Count(); ++i) WriteFont(w, "font", *fonts.Items(i), "name");
    w.EndElement();

    // The first two fills are the ones the writer's constructor entered, because readers treat
    // positions 0 and 1 as reserved whatever is written there.
    auto& fills = FWriter->Fills();
    w.StartElement("fills");
    w.WriteAttribute("count", int64_t{fills.Count()});
    for (int32_t i = 0; i < fills.Count(); ++i) {
      const TdxSpreadSheetBrushHandle& brush = *fills.Items(i);
      const std::string_view pattern = TdxSpreadSheetXLSXHelper::FillStyleToString(brush);
      w.StartElement("fill");
      w.StartElement("patternFill");
      w.WriteAttribute("patternType", pattern);
      if (pattern != "none") {
        // The file shows a solid fill in its foreground colour, while the model keeps that colour
        // as the background. So a solid brush puts BackgroundColor into fgColor, and other
        // patterns keep their own foreground.
        WriteColor(w, "fgColor",
                   brush.Style == TdxSpreadSheetCellFillStyle::sscfsSolid ? brush.BackgroundColor
                                                                          : brush.ForegroundColor);
        WriteColor(w, "bgColor", brush.BackgroundColor);
      }
      w.EndElement();
      w.EndElement();
    }
    w.EndElement();

    auto& borders = FWriter->Borders();
    w.StartElement("borders");
    w.WriteAttribute("count", int64_t{borders.Count()});
    for (int32_t i = 0; i < borders.Count(); ++i) {
      const TdxSpreadSheetBordersHandle& border = *borders.Items(i);
      w.StartElement("border");
      // The format fixes the order left, right, top, bottom, which is why the sides are listed
      // here and not taken in the order of the enumeration.
      for (TcxBorder side : {TcxBorder::bLeft, TcxBorder::bRight, TcxBorder::bTop, TcxBorder::bBottom}) {
        w.StartElement(dxXLSX::XLSXBorderSideNames[static_cast<size_t>(side)].data());
        const std::string_view style =
            TdxSpreadSheetXLSXHelper::BorderStyleToString(border.BorderStyle[static_cast<size_t>(side)]);
        // No style name means no line on that side; the side's element is written all the same.
        if (!style.empty()) w.WriteAttribute("style", style);
        WriteColor(w, "color", border.BorderColor[static_cast<size_t>(side)]);
        w.EndElement();
      }
      EmptyElement(w, "diagonal");
      w.EndElement();
    }
    w.EndElement();

    // The single base format that the cell formats and the "Normal" style refer to with xfId 0.
    // Its entries point to the first font, fill and border.
    w.StartElement("cellStyleXfs");
    w.WriteAttribute("count", int64_t{1});
    w.StartElement("xf");
    w.WriteAttribute("numFmtId", int64_t{0});
    w.WriteAttribute("fontId", int64_t{0});
    w.WriteAttribute("fillId", int64_t{0});
    w.WriteAttribute("borderId", int64_t{0});
    w.EndElement();
    w.EndElement();

    auto& styles = FWriter->CellStyles();
    w.StartElement("cellXfs");
    w.WriteAttribute("count", int64_t{styles.Count()});
    // The position in this list is the number that cells, rows and columns already carry as their
    // style, so the order must not be changed here.
    for (int32_t i = 0; i < styles.Count(); ++i) WriteCellXf(w, *styles.Items(i));
    w.EndElement();

    w.StartElement("cellStyles");
    w.WriteAttribute("count", int64_t{1});
    w.StartElement("cellStyle");
    w.WriteAttribute("name", std::string_view("Normal"));
    w.WriteAttribute("xfId", int64_t{0});
    w.WriteAttribute("builtinId", int64_t{0});
    w.EndElement();
    w.EndElement();

    WriteDifferentialFormats(w);
    w.EndElement();
    FWriter->WriteFile(FTargetFileName, part.Finish());
    FWriter->RegisterFile(FTargetFileName, dxXLSX::sdxXLSXStylesContentType,
                          dxXLSX::sdxXLSXStylesRelationship, FOwnerRels);
  }

 private:
  static void EmptyElement(XmlWriter& w, const char* AName) {
    w.StartElement(AName);
    w.EndElement();
  }

  // A style may leave out its font, brush, borders or format, which then means the workbook's
  // default. CollectResources and WriteCellXf both go through these four helpers, so the lookups
  // find the same handles that were added.
  TdxSpreadSheetFontHandle* FontOf(const TdxSpreadSheetCellStyleHandle& AStyle) {
    return AStyle.Font() != nullptr ? AStyle.Font() : SpreadSheet()->CellStyles().Fonts().DefaultFont();
  }
  TdxSpreadSheetBrushHandle* BrushOf(const TdxSpreadSheetCellStyleHandle& AStyle) {
    return AStyle.Brush() != nullptr ? AStyle.Brush() : SpreadSheet()->CellStyles().Brushes().DefaultBrush();
  }
  TdxSpreadSheetBordersHandle* BordersOf(const TdxSpreadSheetCellStyleHandle& AStyle) {
    return AStyle.Borders() != nullptr ? AStyle.Borders()
                                       : SpreadSheet()->CellStyles().Borders().DefaultBorders();
  }
  TdxSpreadSheetFormatHandle* FormatOf(const TdxSpreadSheetCellStyleHandle& AStyle) {
    return AStyle.DataFormat() != nullptr ? AStyle.DataFormat()
                                          : SpreadSheet()->CellStyles().Formats().DefaultFormat();
  }

  // Enters what each cell style uses into the writer's lists. Styles of conditional formatting are
  // not covered, since WriteDifferentialFormats writes their settings in full and needs no
  // positions.
  void CollectResources() {
    auto& styles = FWriter->CellStyles();
    for (int32_t i = 0; i < styles.Count(); ++i) {
      const TdxSpreadSheetCellStyleHandle& style = *styles.Items(i);
      FWriter->Borders().Add(BordersOf(style));
      FWriter->Fills().Add(BrushOf(style));
      FWriter->Fonts().Add(FontOf(style));
      // Ids from 164 up belong to custom formats, whose codes must be written; lower ids are built
      // in. Asking for the id also registers a custom format with the writer.
      if (TdxSpreadSheetFormatHandle* format = FormatOf(style);
          format != nullptr && FWriter->GetFormatID(format) >= 164)
        FFormats.Add(format);
    }
  }

  void WriteCellXf(XmlWriter& w, const TdxSpreadSheetCellStyleHandle& AStyle) {
    w.StartElement("xf");
    TdxSpreadSheetFormatHandle* format = FormatOf(AStyle);
    // A missing format or a negative id becomes 0, the general format.
    w.WriteAttribute("numFmtId", int64_t{format != nullptr ? std::max(FWriter->GetFormatID(format), 0) : 0});
    // The indexes exist because CollectResources has entered the same handles; a font, fill or
    // border used here but not collected there could not be found.
    w.WriteAttribute("fontId", int64_t{FWriter->Fonts().IndexOf(FontOf(AStyle))});
    w.WriteAttribute("fillId", int64_t{FWriter->Fills().IndexOf(BrushOf(AStyle))});
    w.WriteAttribute("borderId", int64_t{FWriter->Borders().IndexOf(BordersOf(AStyle))});
    w.WriteAttribute("xfId", int64_t{0});
    if (AStyle.States().Contains(TdxSpreadSheetCellState::csQuotePrefix))
      w.WriteAttribute("quotePrefix", std::string_view("1"));
    // The flags tell a reader to take these settings from this entry and not from the base format
    // that xfId names.
    for (const char* apply :
         {"applyNumberFormat", "applyFont", "applyFill", "applyBorder", "applyAlignment", "applyProtection"})
      w.WriteAttribute(apply, std::string_view("1"));
    w.StartElement("alignment");
    w.WriteAttribute("horizontal", TdxSpreadSheetXLSXHelper::AlignHorzToString(AStyle.AlignHorz()));
    w.WriteAttribute("vertical", TdxSpreadSheetXLSXHelper::AlignVertToString(AStyle.AlignVert()));
    // The model holds the indent in pixels, the file as a number of steps, so it is converted by
    // the helper for column widths.
    if (AStyle.AlignHorzIndent() != 0)
      w.WriteAttribute("indent",
                       int64_t{FWriter->ColumnWidthHelper().PixelsToSpacesNumber(AStyle.AlignHorzIndent())});
    w.WriteAttribute("textRotation", int64_t{AStyle.Rotation()});
    WriteBooleanAttr(w, "wrapText", AStyle.States().Contains(TdxSpreadSheetCellState::csWordWrap));
    WriteBooleanAttr(w, "shrinkToFit", AStyle.States().Contains(TdxSpreadSheetCellState::csShrinkToFit));
    w.EndElement();
    w.StartElement("protection");
    WriteBooleanAttr(w, "locked", AStyle.States().Contains(TdxSpreadSheetCellState::csLocked));
    WriteBooleanAttr(w, "hidden", AStyle.States().Contains(TdxSpreadSheetCellState::csHidden));
    w.EndElement();
    w.EndElement();
  }

  // The styles of conditional-formatting rules: only what differs from the default style.
  void WriteDifferentialFormats(XmlWriter& w) {
    // A setting counts as different when its handle is not the one the default style uses. Handles
    // are compared, not their contents.
    auto& styles = FWriter->ConditionalFormattingStyles();
    const TdxSpreadSheetCellStyleHandle& base = *FWriter->CellStyleDefault();
    w.StartElement("dxfs");
    w.WriteAttribute("count", int64_t{styles.Count()});
    for (int32_t i = 0; i < styles.Count(); ++i) {
      const TdxSpreadSheetCellStyleHandle& style = *styles.Items(i);
      w.StartElement("dxf");
      if (FontOf(style) != FontOf(base)) WriteFont(w, "font", *FontOf(style), "name");
      if (TdxSpreadSheetFormatHandle* format = FormatOf(style);
          format != FormatOf(base) && format != nullptr) {
        // The code is written next to the id because a format used only by a rule is not in the
        // "numFmts" list, so a reader could not look it up there.
        w.StartElement("numFmt");
        w.WriteAttribute("numFmtId", int64_t{std::max(FWriter->GetFormatID(format), 0)});
        w.WriteAttribute("formatCode", format->FormatCode());
        w.EndElement();
      }
      if (const TdxSpreadSheetBrushHandle* brush = BrushOf(style); brush != BrushOf(base)) {
        w.StartElement("fill");
        w.StartElement("patternFill");
        const std::string_view pattern = TdxSpreadSheetXLSXHelper::FillStyleToString(*brush);
        w.WriteAttribute("patternType", pattern);
        if (pattern != "none") {
          // A differential solid fill carries its colour as the background colour.
          if (brush->Style != TdxSpreadSheetCellFillStyle::sscfsSolid)
            WriteColor(w, "fgColor", brush->ForegroundColor);
          WriteColor(w, "bgColor", brush->BackgroundColor);
        }
        w.EndElement();
        w.EndElement();
      }
      // When the borders differ at all, the four sides are written together, including those
      // without a line.
      if (const TdxSpreadSheetBordersHandle* border = BordersOf(style); border != BordersOf(base)) {
        w.StartElement("border");
        for (TcxBorder side : {TcxBorder::bLeft, TcxBorder::bRight, TcxBorder::bTop, TcxBorder::bBottom}) {
          w.StartElement(dxXLSX::XLSXBorderSideNames[static_cast<size_t>(side)].data());
          const std::string_view borderStyle =
              TdxSpreadSheetXLSXHelper::BorderStyleToString(border->BorderStyle[static_cast<size_t>(side)]);
          if (!borderStyle.empty()) w.WriteAttribute("style", borderStyle);
          WriteColor(w, "color", border->BorderColor[static_cast<size_t>(side)]);
          w.EndElement();
        }
        w.EndElement();
      }
      w.EndElement();
    }
    w.EndElement();
  }

  TdxSpreadSheetXLSXWriterResourceList<TdxSpreadSheetFormatHandle> FFormats;
};

// Writes one "r" element per stretch of text with the same font. For "Hello World" with runs that
// start at 1 and 7, the first run covers "Hello " and the second "World". Text before the first
// run goes out without a font and takes the cell's.
void TdxSpreadSheetXLSXWriterSharedStringsBuilder::WriteRuns(
    XmlWriter& w, const TdxSpreadSheetFormattedSharedString& AString, const String& AText) {
  const TdxSpreadSheetFormattedSharedStringRuns& runs = AString.Runs();
  // Run starts count from 1.
  auto start = [&](int32_t AIndex) {
    return std::clamp<int64_t>(int64_t{runs.Items(AIndex).StartIndex()} - 1, 0,
                               static_cast<int64_t>(AText.size()));
  };
  auto run = [&](int64_t AFrom, int64_t ATo, TdxSpreadSheetFontHandle* AFont) {
    // Empty stretches write no element, for instance when the first run starts at the first
    // character.
    if (ATo <= AFrom) return;
    w.StartElement("r");
    if (AFont != nullptr) TdxSpreadSheetXLSXWriterStylesBuilder::WriteFont(w, "rPr", *AFont, "rFont");
    WriteText(w, AText.substr(static_cast<size_t>(AFrom), static_cast<size_t>(ATo - AFrom)));
    w.EndElement();
  };
  // Each character goes once: a run that starts before the end of the one before (runs out of
  // order in a damaged file) starts where that one ended.
  run(0, start(0), nullptr);
  int64_t written = start(0);
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const int64_t to = i + 1 < runs.Count() ? start(i + 1) : static_cast<int64_t>(AText.size());
    // With offsets 5 and 3 in a text of 8 characters, the first 5 go out before the loop. The
    // first run would end at 3 and is skipped; the second is moved to 5 and writes the last 3.
    if (to <= written) continue;
    run(std::max(start(i), written), to, runs.Items(i).FontHandle());
    written = to;
  }
}

// The builder classes exist only in this unit, so this function and the next give other units the
// same output for run fonts and text elements.
void dxXLSXWriteRunFont(XmlWriter& AWriter, const TdxSpreadSheetFontHandle& AFont) {
  TdxSpreadSheetXLSXWriterStylesBuilder::WriteFont(AWriter, "rPr", AFont, "rFont");
}

void dxXLSXWriteTextElement(XmlWriter& AWriter, const String& AText) {
  TdxSpreadSheetXLSXWriterSharedStringsBuilder::WriteText(AWriter, AText);
}

// Writes the workbook part after driving the builders for the parts under it. They register
// themselves in FRels, which is then used to find the sheets' ids and is saved as the workbook's
// own relationships.
class TdxSpreadSheetXLSXWriterWorkbookBuilder : public TdxSpreadSheetXLSXWriterCustomBuilder {
 public:
  using TdxSpreadSheetXLSXWriterCustomBuilder::TdxSpreadSheetXLSXWriterCustomBuilder;

  void Execute() override {
    TdxCustomSpreadSheet& book = *SpreadSheet();
    // Sheets first: they fill the style and string lists that the later parts write.
    std::vector<String> sheetParts;
    // Adds one entry to the list for each sheet, so a sheet's position in the book also finds its
    // part name. An empty entry marks a sheet without a part.
    for (int32_t i = 0; i < book.SheetCount(); ++i) {
      auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i));
      if (view == nullptr) {
        FWriter->DoErrorFmt(platform::GetResourceString(sdxErrorInternal),
                            {String(u"export of this sheet kind is not supported")},
                            TdxSpreadSheetMessageType::ssmtError);
        sheetParts.emplace_back();  // ignored: the sheet is left out
        continue;
      }
      // The number follows the sheet's position in the book, so a sheet that is left out leaves a
      // gap: sheets 1 and 3 keep their numbers when 2 is skipped.
      const String part = u"xl/worksheets/sheet" + platform::IntToStr(i + 1) + u".xml";
      FWriter->ExecuteSubTask(
          std::make_unique<TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder>(FWriter, view, part, &FRels));
      sheetParts.push_back(part);
    }
    FWriter->ExecuteSubTask(std::make_unique<TdxSpreadSheetXLSXWriterSharedStringsBuilder>(
        FWriter, u"xl/sharedStrings.xml", &FRels));
    FWriter->ExecuteSubTask(
        std::make_unique<TdxSpreadSheetXLSXWriterStylesBuilder>(FWriter, u"xl/styles.xml", &FRels));

    TPartBuffer part;
    XmlWriter& w = part.Writer;
    w.StartElement("workbook");
    w.WriteAttribute("xmlns", std::string_view(dxXLSX::sdxXLSXMainNamespace));
    w.WriteAttribute("xmlns:r", std::string_view(dxXLSX::sdxXLSXRelsNamespace));
    w.StartElement("workbookPr");
    // Dates in cells are plain numbers counted from the workbook's starting date, so a wrong flag
    // here would shift them all by about four years.
    WriteBooleanAttr(w, "date1904",
                     book.OptionsView().ActualDateTimeSystem() == TdxSpreadSheetDateTimeSystem::dts1904);
    w.EndElement();
    TdxSpreadSheetWorkbookProtectionOptions& protection = book.OptionsProtection();
    if (protection.Protected()) {
      w.StartElement("workbookProtection");
      // Inverted like the flags of a sheet: the model says whether changes are allowed, the file
      // whether the structure is locked.
      WriteBooleanAttr(w, "lockStructure", !protection.AllowChangeStructure());
      WriteProtectionInfo(w, protection.ProtectionInfo(), "workbookPassword", "workbookAlgorithmName",
                          "workbookHashValue", "workbookSaltValue", "workbookSpinCount");
      w.EndElement();
    }
    w.StartElement("bookViews");
    w.StartElement("workbookView");
    // A negative index, meaning no active sheet, is written as the first one.
    w.WriteAttribute("activeTab", int64_t{std::max(book.ActiveSheetIndex(), 0)});
    WriteBooleanAttr(w, "showHorizontalScroll", book.OptionsView().HorizontalScrollBar());
    WriteBooleanAttr(w, "showVerticalScroll", book.OptionsView().VerticalScrollBar());
    w.EndElement();
    w.EndElement();
    w.StartElement("sheets");
    for (int32_t i = 0; i < book.SheetCount(); ++i) {
      TdxSpreadSheetCustomView* view = book.GetSheet(i);
      if (sheetParts[static_cast<size_t>(i)].empty()) continue;
      w.StartElement("sheet");
      w.WriteAttribute("name", view->Caption());
      // Derived from the position in the book, which makes the ids unique within the file even
      // when sheets are left out.
      w.WriteAttribute("sheetId", int64_t{i} + 1);
      if (!view->Visible()) w.WriteAttribute("state", std::string_view("hidden"));
      // The leading slash is needed because RegisterFile stored the target with one; without it
      // the lookup would return an empty id.
      w.WriteAttribute("r:id", FRels.GetRelationshipId(u"/" + sheetParts[static_cast<size_t>(i)]));
      w.EndElement();
    }
    w.EndElement();
    WriteDefinedNames(w, sheetParts);
    w.StartElement("calcPr");
    // Carries only the user's choice of display. The formulas in the package are in A1 form in
    // either case.
    w.WriteAttribute("refMode", std::string_view(book.OptionsView().R1C1Reference() ? "R1C1" : "A1"));
    if (book.OptionsBehavior().IterativeCalculation) {
      w.WriteAttribute("iterate", std::string_view("1"));
      // 100 is the format's default count, so only another number is written.
      if (book.OptionsBehavior().IterativeCalculationMaxCount() != 100)
        w.WriteAttribute("iterateCount", int64_t{book.OptionsBehavior().IterativeCalculationMaxCount()});
    }
    w.EndElement();
    w.EndElement();

    FWriter->WriteRels(TdxSpreadSheetXLSXWriterWorksheetTableViewBuilder::RelsFileName(FTargetFileName),
                       FRels);
    FWriter->WriteFile(FTargetFileName, part.Finish());
    // The content type comes from a virtual method, through which the template writer supplies its
    // own. The relationship goes into the list of the package itself.
    FWriter->RegisterFile(FTargetFileName, FWriter->GetWorkbookContentType(),
                          dxXLSX::sdxXLSXOfficeDocumentRelationship, FOwnerRels);
  }

 private:
  // A sheet-local name refers to its sheet by the sheet's position among the written sheets. A
  // name whose sheet is not written would land on another sheet or on none: it is left out.
  void WriteDefinedNames(XmlWriter& w, const std::vector<String>& ASheetParts) {
    TdxCustomSpreadSheet& book = *SpreadSheet();
    TdxSpreadSheetDefinedNames& names = book.DefinedNames();
    // Maps a sheet to its place among the written ones, which is what localSheetId counts. If the
    // second of three sheets is left out, the third gets position 1.
    std::unordered_map<const TdxSpreadSheetCustomView*, int64_t> positions;
    // The print areas and titles of the written sheets, as the built-in names they are kept in.
    std::vector<std::tuple<String, int64_t, String>> printNames;
    int64_t written = 0;
    for (int32_t i = 0; i < book.SheetCount(); ++i) {
      if (ASheetParts[static_cast<size_t>(i)].empty()) continue;
      // The cast succeeds here, since only table views were given a part name; the null check made
      // when the sheets were written covers this use as well.
      auto* view = dynamic_cast<TdxSpreadSheetTableView*>(book.GetSheet(i));
      positions.emplace(view, written);
      if (const String area = TdxSpreadSheetPrintAreasHelper::BuildPrintAreaReference(*view); !area.empty())
        printNames.emplace_back(kPrintAreaName, written, area);
      if (const String titles = TdxSpreadSheetPrintAreasHelper::BuildPrintTitlesReference(*view);
          !titles.empty())
        printNames.emplace_back(kPrintTitlesName, written, titles);
      ++written;
    }
    auto isPrintName = [&](const String& ACaption, int64_t APosition) {
      return std::any_of(printNames.begin(), printNames.end(), [&](const auto& AName) {
        return std::get<1>(AName) == APosition && dxSpreadSheetSameText(std::get<0>(AName), ACaption);
      });
    };
    if (names.Count() == 0 && printNames.empty()) return;
    w.StartElement("definedNames");
    // Position -1 stands for a name that holds in the whole workbook and gets no localSheetId; 0
    // and above tie the name to one sheet.
    auto write = [&](const String& ACaption, int64_t APosition, const String& AText) {
      w.StartElement("definedName");
      w.WriteAttribute("name", ACaption);
      if (APosition >= 0) w.WriteAttribute("localSheetId", APosition);
      w.WriteString(AText);
      w.EndElement();
    };
    for (int32_t i = 0; i < names.Count(); ++i) {
      const TdxSpreadSheetDefinedName* name = names.GetName(i);
      const String reference = name->Reference();
      // A name without a caption or a reference has nothing to write. The test also protects the
      // call of front() below, which needs a text that is not empty.
      if (name->Caption().empty() || reference.empty()) continue;
      int64_t position = -1;
      if (name->Scope() != nullptr) {
        auto it = positions.find(name->Scope());
        if (it == positions.end()) continue;
        position = it->second;
      }
      // The sheet's own print settings win over a name of the same kind.
      if (isPrintName(name->Caption(), position)) continue;
      write(name->Caption(), position, reference.front() == u'=' ? reference.substr(1) : reference);
    }
    // The print settings come last, and they cannot clash with the names above because the loop
    // has left out those with the same caption and sheet.
    for (const auto& [caption, position, text] : printNames) write(caption, position, text);
    w.EndElement();
  }

  TdxSpreadSheetXLSXWriterRels FRels;
};

// --- TdxSpreadSheetXLSXWriter -------------------------------------------------------------

TdxSpreadSheetXLSXWriterPackageBuffer::TdxSpreadSheetXLSXWriterPackageBuffer(bool AEncrypted)
    : FPackage(AEncrypted ? std::make_unique<platform::MemoryStream>() : nullptr) {}

// Overwrites the plain package with zeros before the buffer is released. Without a password there
// is no buffer and nothing to do.
TdxSpreadSheetXLSXWriterPackageBuffer::~TdxSpreadSheetXLSXWriterPackageBuffer() {
  if (FPackage) std::fill(FPackage->Data().begin(), FPackage->Data().end(), uint8_t{0});
}

// The buffer base has to be built first, because the packed-writer base is given the stream it
// holds. With a password the package goes into that buffer and FTargetStream remembers the real
// target; without one the package is written straight to AStream and FTargetStream stays null.
TdxSpreadSheetXLSXWriter::TdxSpreadSheetXLSXWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                   platform::Stream& AStream)
    : TdxSpreadSheetXLSXWriterPackageBuffer(!ASpreadSheet->Password().empty()),
      TdxSpreadSheetCustomPackedWriter(ASpreadSheet, FPackage ? *FPackage : AStream),
      FTargetStream(FPackage ? &AStream : nullptr) {
  TdxSpreadSheetCellStyles& styles = ASpreadSheet->CellStyles();
  FCellStyleDefault.Reset(styles.DefaultStyle());
  // The format reserves the first two fills, none and a light gray pattern, so they are entered
  // before any brush of a cell can be.
  FFills.Add(styles.Brushes().DefaultBrush());
  TdxSpreadSheetBrushHandle* gray = styles.Brushes().CreateBrush();
  gray->Style = TdxSpreadSheetCellFillStyle::sscfsGray12;
  // Keeps a reference to the brush that AddBrush returns, so that the entry in the fill list stays
  // alive as long as the writer.
  FGray125Brush.Reset(styles.Brushes().AddBrush(gray));
  FFills.Add(FGray125Brush.Get());
  // Entered before any sheet runs, which gives the default style index 0, the one a reader assumes
  // for cells without a style.
  FCellStyles.Add(FCellStyleDefault.Get());
  TdxSpreadSheetColumnWidthFont font;
  if (TdxSpreadSheetFontHandle* defaultFont = styles.Fonts().DefaultFont()) {
    font.Name = defaultFont->Name;
    // A default font without a usable size is taken as 11 points, so that the character widths can
    // still be worked out.
    font.Size = defaultFont->Size > 0 ? defaultFont->Size : 11;
  }
  FColumnWidthHelper = dxCreateColumnWidthHelper(font);
}

TdxSpreadSheetXLSXWriter::~TdxSpreadSheetXLSXWriter() = default;

std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> TdxSpreadSheetXLSXWriter::CreateProgressHelper() {
  return std::make_unique<TdxSpreadSheetCustomFilerProgressHelper>(this, SpreadSheet()->SheetCount() + 2);
}

std::string_view TdxSpreadSheetXLSXWriter::GetWorkbookContentType() const {
  return dxXLSX::sdxXLSXWorkbookContentType;
}

// The workbook builder registers its part with this type, and that is what tells a reader a
// template from a workbook.
std::string_view TdxSpreadSheetXLTXWriter::GetWorkbookContentType() const {
  return dxXLSX::sdxXLTXWorkbookContentType;
}

// Part names get a leading "/" here, which makes them absolute in the package. A null AOwnerRels
// adds no relationship, and an empty content type adds no override, so such a part takes the
// default for its extension.
void TdxSpreadSheetXLSXWriter::RegisterFile(const String& AFileName, std::string_view AContentType,
                                            std::string_view ARelationshipType,
                                            TdxSpreadSheetXLSXWriterRels* AOwnerRels) {
  if (AOwnerRels != nullptr) AOwnerRels->AddRelationship(ARelationshipType, u"/" + AFileName);
  if (!AContentType.empty()) FContentTypeOverrides.emplace_back(u"/" + AFileName, std::string(AContentType));
}

// Relationship parts are not registered, since the default for the extension "rels" already gives
// their content type.
void TdxSpreadSheetXLSXWriter::WriteRels(const String& AFileName, const TdxSpreadSheetXLSXWriterRels& ARels) {
  WriteFile(AFileName, ARels.Save());
}

// Stores each distinct picture once and returns the id of its relationship in ARels. A picture
// used by two parts is one file in the package with an entry in the relationships of each.
String TdxSpreadSheetXLSXWriter::WriteImage(const std::vector<uint8_t>& AData,
                                            TdxSpreadSheetXLSXWriterRels& ARels) {
  const uint32_t hash = TdxHashBuilder().Add(AData.data(), AData.size()).Value();
  std::vector<std::pair<const std::vector<uint8_t>*, String>>& bucket = FMedia[hash];
  String part;
  // The hash only narrows the search. Different pictures can share a hash, so the bytes are
  // compared before a part is used again.
  for (const auto& [data, name] : bucket)
    if (*data == AData) part = name;
  if (part.empty()) {
    const platform::PictureKind kind = platform::DetectPictureKind(AData);
    using K = platform::PictureKind;
    // A picture of a kind not listed here is stored with the extension "png".
    const std::string extension = kind == K::Jpeg   ? "jpeg"
                                  : kind == K::Gif  ? "gif"
                                  : kind == K::Bmp  ? "bmp"
                                  : kind == K::Tiff ? "tiff"
                                  : kind == K::Emf  ? "emf"
                                  : kind == K::Wmf  ? "wmf"
                                                    : "png";
    // WriteData declares "png" and "jpeg" in any case; other extensions are noted once each, so
    // that their content type is declared as well.
    if (extension != "png" && extension != "jpeg" &&
        std::find(FMediaExtensions.begin(), FMediaExtensions.end(), extension) == FMediaExtensions.end())
      FMediaExtensions.push_back(extension);
    part = u"xl/media/image" + platform::IntToStr(++FMediaCount) + u"." + platform::FromUtf8(extension);
    WriteFile(part, AData);
    // Keeps the address of the caller's bytes and not a copy. They must stay unchanged and in
    // place as long as further pictures may be written, because later calls compare with them.
    bucket.emplace_back(&AData, part);
  }
  const String target = u"/" + part;
  // Showing the same picture again within one part returns the existing id, and the relationship
  // is added on first use only.
  String id = ARels.GetRelationshipId(target);
  return id.empty() ? ARels.AddRelationship(dxXLSX::sdxXLSXImageRelationship, target) : id;
}

// Built-in formats keep their own id. Custom ones, and those without an id, are numbered from 164
// by their place in the writer's list: the first gets 164, the second 165. The format must not be
// null.
int32_t TdxSpreadSheetXLSXWriter::GetFormatID(TdxSpreadSheetFormatHandle* AFormat) {
  TdxSpreadSheetFormats& formats = SpreadSheet()->CellStyles().Formats();
  if (formats.IsCustom(AFormat) || AFormat->FormatCodeID() < 0) return 164 + FCustomFormats.Add(AFormat);
  return AFormat->FormatCodeID();
}

void TdxSpreadSheetXLSXWriter::WriteData() {
  // Formulas entered since the last recalculation get their values first: the file carries the
  // cached results for programs that do not recalculate.
  SpreadSheet()->FormulaController().Calculate();
  // Formulas and names go into the package in its own syntax (A1 references, "." and ",", the
  // built-in function names), whatever the user's locale and reference style; the user's
  // settings come back afterwards.
  TdxSpreadSheetControlFormatSettings& settings = SpreadSheet()->FormatSettings();
  TdxSpreadSheetFormatSettings saved;
  saved.Assign(settings);
  TdxSpreadSheetFormatSettings file;
  // The one setting kept from the workbook, because the numbers behind its dates are written as
  // they are and depend on it.
  file.DateTimeSystem = settings.DateTimeSystem;
  settings.Assign(file);
  struct TRestoreSettings {
    TdxSpreadSheetControlFormatSettings& Settings;
    const TdxSpreadSheetFormatSettings& Saved;
    // Brings the user's settings back on the way out, after an exception as well. The saved copy
    // is declared before this object and so still exists when the destructor runs.
    ~TRestoreSettings() { Settings.Assign(Saved); }
  } restore{settings, saved};
  SpreadSheet()->State().Include(TdxSpreadSheetState::sssWriting);
  try {
    TdxSpreadSheetXLSXWriterRels packageRels;
    // Writes the workbook and, through its sub-builders, the sheets, strings and styles. When it
    // returns, packageRels holds the workbook's entry and can be saved as the root relationships.
    ExecuteSubTask(
        std::make_unique<TdxSpreadSheetXLSXWriterWorkbookBuilder>(this, u"xl/workbook.xml", &packageRels));
    WriteRels(u"_rels/.rels", packageRels);

    TPartBuffer types;
    XmlWriter& w = types.Writer;
    w.StartElement("Types");
    w.WriteAttribute("xmlns", std::string_view(dxXLSX::sdxXLSXContentTypesNamespace));
    // Types by extension, for parts that have no override of their own, such as pictures and
    // relationships.
    for (auto [extension, type] : {std::pair<const char*, std::string_view>{"png", "image/png"},
                                   {"jpeg", "image/jpeg"},
                                   {"rels", dxXLSX::sdxXLSXRelsContentType},
                                   {"xml", "application/xml"},
                                   {"vml", "application/vnd.openxmlformats-officedocument.vmlDrawing"}}) {
      w.StartElement("Default");
      w.WriteAttribute("Extension", std::string_view(extension));
      w.WriteAttribute("ContentType", type);
      w.EndElement();
    }
    for (const std::string& extension : FMediaExtensions) {
      w.StartElement("Default");
      w.WriteAttribute("Extension", std::string_view(extension));
      // The two metafile kinds have types that differ from their extension: "emf" becomes
      // "image/x-emf", while "tiff" is simply "image/tiff".
      w.WriteAttribute("ContentType", std::string_view("image/" + (extension == "emf"   ? std::string("x-emf")
                                                                   : extension == "wmf" ? std::string("x-wmf")
                                                                                        : extension)));
      w.EndElement();
    }
    for (const auto& [part, type] : FContentTypeOverrides) {
      w.StartElement("Override");
      w.WriteAttribute("PartName", part);
      w.WriteAttribute("ContentType", std::string_view(type));
      w.EndElement();
    }
    w.EndElement();
    // Comes after the other parts, because writing any of them can add an override or a picture
    // extension to this list.
    WriteFile(u"[Content_Types].xml", types.Finish());
    // The package must be complete before the step below reads it from memory.
    FinishPackage();
    // Only a complete package is encrypted, so a failed save never leaves a target that looks
    // like an encrypted workbook but holds part of one.
    // A workbook opened from a package under the Standard scheme keeps it; every other one gets
    // the stronger Agile scheme.
    if (FTargetStream != nullptr)
      TdxOLECryptoContainer::Encrypt(
          *FPackage, *FTargetStream,
          SpreadSheet()->EncryptionScheme() == TdxSpreadSheetXLSXFormat::StandardEncryptionScheme()
              ? &TdxOLECryptoContainerEncryptorStandard::Create
              : &TdxOLECryptoContainerEncryptorAgile::Create,
          SpreadSheet()->Password());
  } catch (...) {
    // Clears the writing state on failure too, and passes the exception on, so the control does
    // not stay in a writing state after a failed save.
    SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssWriting);
    throw;
  }
  SpreadSheet()->State().Exclude(TdxSpreadSheetState::sssWriting);
}
