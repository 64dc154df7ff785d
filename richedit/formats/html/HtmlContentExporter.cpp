#include "richedit/formats/html/HtmlContentExporter.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Picture.h"
#include "richedit/formats/html/HtmlCharacterReferences.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlTexts.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldRuns.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/BoundaryIterator.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/CharacterProperties.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ListLevel.h"
#include "richedit/model/formatting/ListLevelProperties.h"
#include "richedit/model/formatting/NumberingList.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/formatting/ParagraphFormatting.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/formatting/TabFormattingInfo.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/ColorString.h"
#include "richedit/model/utils/OfficeImage.h"

namespace htmlexport {

namespace {

// Character -> text for run text; built once from the reader's names.
const std::unordered_map<Char, String>& ContentReplacements() {
  static std::once_flag once;
  static std::unordered_map<Char, String>* table = nullptr;
  std::call_once(once, [] {
    table = new std::unordered_map<Char, String>();
    for (const auto& [name, code] : HtmlSpecialSymbolTable()) {
      if (name == u"amp") continue;
      if (name == u"apos")
        (*table)[code] = u"&#39;";
      else if (name == u"thetasy")
        (*table)[code] = u"&#977;";
      else
        (*table)[code] = u"&" + name + u";";
    }
    (*table)[u'&'] = u"&amp;";
    (*table)[0x1F] = u"&shy;";
    (*table)[0x0B] = u"<br/>";
    (*table)[0x0C] = u" ";
    (*table)[0x0E] = u" ";
  });
  return *table;
}

}  // namespace

String GetHtmlSizeInPoints(double ASize) { return FormatInvariant(ASize, 2) + u"pt"; }

String PreprocessHtmlContentText(StringView AText, const String& ATabMarker) {
  const auto& table = ContentReplacements();
  String result;
  result.reserve(AText.size() + 8);
  for (size_t i = 0; i < AText.size(); ++i) {
    const Char c = AText[i];
    auto found = table.find(c);
    if (found != table.end()) {
      result += found->second;
    } else if (c == u'\t') {
      result += ATabMarker;
    } else if (IsXmlForbidden(c)) {
      // dropped: no page may carry a character that XML refuses
    } else if (c >= 0xD800 && c <= 0xDBFF) {
      // A surrogate that pairs with nothing has no UTF-8 form: the replacement character keeps
      // its place, as a reader shows such a unit of a damaged file, and the next unit stays.
      if (i + 1 < AText.size() && AText[i + 1] >= 0xDC00 && AText[i + 1] <= 0xDFFF) {
        result.push_back(c);
        result.push_back(AText[++i]);
      } else {
        result.push_back(u'\uFFFD');
      }
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      result.push_back(u'\uFFFD');
    } else {
      result.push_back(c);
    }
  }
  return result;
}

String RewriteSpaceRuns(StringView AText) {
  if (AText.find(u' ') == StringView::npos) return String(AText);
  String result;
  result.reserve(AText.size() + std::max<size_t>(64, AText.size() / 20));
  size_t i = 0;
  while (i < AText.size()) {
    if (AText[i] != u' ') {
      result.push_back(AText[i++]);
      continue;
    }
    size_t end = i;
    while (end < AText.size() && AText[end] == u' ') ++end;
    const size_t count = end - i;
    if (count == 1 && i != 0) {
      result.push_back(u' ');
    } else {
      result += u"<span style='mso-spacerun:yes'>";
      result.append(count, Char(0xA0));
      result += u"</span>";
    }
    i = end;
  }
  return result;
}

String GetHtmlBorder(const TdxBorderInfo& ABorder) {
  const TdxBorderLineStyle style = ABorder.Style();
  if (style == TdxBorderLineStyle::Nil || style == TdxBorderLineStyle::None ||
      style == TdxBorderLineStyle::Disabled)
    return u"none";
  double points = std::round(ABorder.Width() / 20.0 * 10) / 10;
  if (points < 1) points = 1;
  const String color = ABorder.Color() == 0 ? String(u"windowtext") : GetCssColor(ABorder.Color());
  const char16_t* name = u"solid";
  switch (style) {
    case TdxBorderLineStyle::Double:
      name = u"double";
      break;
    case TdxBorderLineStyle::Dotted:
      name = u"dotted";
      break;
    case TdxBorderLineStyle::Dashed:
      name = u"dashed";
      break;
    case TdxBorderLineStyle::Outset:
      name = u"outset";
      break;
    case TdxBorderLineStyle::Inset:
      name = u"inset";
      break;
    default:
      break;
  }
  return GetHtmlSizeInPoints(points) + u" " + color + u" " + name;
}

bool IsScriptUri(StringView AUri) {
  // Browsers drop blanks, controls and letter case before they look at the scheme.
  String scheme;
  for (Char c : AUri) {
    if (c <= 0x20 || c == 0x7F) continue;
    if (c == u':') break;
    scheme.push_back(platform::AsciiLowerCase(c));
    if (scheme.size() > 16) return false;
  }
  return scheme == u"javascript" || scheme == u"vbscript" || scheme == u"data";
}

}  // namespace htmlexport

namespace {

bool IsTransparentWhite(TdxAlphaColor AColor) { return AColor == 0x00FFFFFF; }

// An opaque colour by its first name in the colour table, any other as "#RRGGBB".
String NamedCssColor(TdxAlphaColor AColor) {
  if ((AColor >> 24) == 0xFF) {
    int32_t count = 0;
    const TdxColorNameEntry* table = ColorNameTable(count);
    for (int32_t i = 0; i < count; ++i)
      if (table[i].Color == AColor) return table[i].Name;
  }
  return htmlexport::GetCssColor(AColor);
}

String Points(int32_t AModelUnits) { return htmlexport::FormatGeneral(AModelUnits / 20.0) + u"pt"; }

String FourPoints(int32_t ATop, int32_t ARight, int32_t ABottom, int32_t ALeft) {
  return Points(ATop) + u" " + Points(ARight) + u" " + Points(ABottom) + u" " + Points(ALeft);
}

String MarginText(double ATop, double ARight, double ABottom, double ALeft) {
  return htmlexport::GetHtmlSizeInPoints(ATop) + u" " + htmlexport::GetHtmlSizeInPoints(ARight) + u" " +
         htmlexport::GetHtmlSizeInPoints(ABottom) + u" " + htmlexport::GetHtmlSizeInPoints(ALeft);
}

double WholePoints(int32_t AModelUnits) {
  return static_cast<double>(platform::RoundHalfEven(AModelUnits / 20.0));
}

const char16_t* ListStyleType(const TdxAbstractListLevel& ALevel) {
  const TdxListLevelProperties& properties = *ALevel.ListLevelProperties();
  const String& display = properties.DisplayFormatString();
  const TdxRichEditNumberingFormat format = properties.Format();
  const bool placeholder = display.find(u'%') != String::npos;
  if (!placeholder && format != TdxRichEditNumberingFormat::Bullet) return u"disc";
  switch (format) {
    case TdxRichEditNumberingFormat::Decimal:
      return u"decimal";
    case TdxRichEditNumberingFormat::AIUEOHiragana:
      return u"hiragana";
    case TdxRichEditNumberingFormat::AIUEOFullWidthHiragana:
      return u"katakana";
    case TdxRichEditNumberingFormat::Bullet: {
      const String font = ALevel.CharacterProperties()->FontName();
      if (font == u"Courier New") return u"circle";
      if (font == u"Wingdings") return u"square";
      return !display.empty() && display[0] == u'o' ? u"circle" : u"disc";
    }
    case TdxRichEditNumberingFormat::DecimalZero:
      return u"decimal-leading-zero";
    case TdxRichEditNumberingFormat::Hebrew1:
    case TdxRichEditNumberingFormat::Hebrew2:
      return u"hebrew";
    case TdxRichEditNumberingFormat::Iroha:
      return u"hiragana-iroha";
    case TdxRichEditNumberingFormat::IrohaFullWidth:
      return u"katakana-iroha";
    case TdxRichEditNumberingFormat::LowerLetter:
      return u"lower-latin";
    case TdxRichEditNumberingFormat::LowerRoman:
      return u"lower-roman";
    case TdxRichEditNumberingFormat::UpperLetter:
      return u"upper-latin";
    case TdxRichEditNumberingFormat::UpperRoman:
      return u"upper-roman";
    default:
      return u"";
  }
}

TdxNumberingList* NumberingListOf(TdxParagraph& AParagraph) {
  const int32_t index = AParagraph.GetNumberingListIndex();
  TdxNumberingListCollection& lists =
      *static_cast<TdxDocumentModel*>(AParagraph.DocumentModel())->NumberingLists();
  return index >= 0 && index < lists.Count() ? lists.GetItem(index) : nullptr;
}

const TdxAbstractListLevel* ListLevelOf(TdxParagraph& AParagraph) {
  TdxNumberingList* list = NumberingListOf(AParagraph);
  const int32_t level = AParagraph.GetListLevelIndex();
  if (list == nullptr || level < 0 || level >= list->Levels().Count()) return nullptr;
  return list->Levels().GetItem(level);
}

}  // namespace

TdxHtmlContentExporter::TdxHtmlContentExporter(TdxDocumentModel* ADocumentModel,
                                               TdxHtmlDocumentExporterOptions* AOptions,
                                               IdxOfficeImageRepository* AImageRepository,
                                               IdxScriptContainer* AScriptContainer)
    : TdxDocumentModelExporter(ADocumentModel, AOptions),
      FOptions(AOptions),
      FImageRepository(AImageRepository),
      FScriptContainer(AScriptContainer) {}

TdxHtmlContentExporter::~TdxHtmlContentExporter() {
  // Children first-to-last would unlink from parents already gone: the parents go last.
  for (auto it = FObjectsToDelete.rbegin(); it != FObjectsToDelete.rend(); ++it) it->reset();
}

void TdxHtmlContentExporter::Export(TdxWebControlBase* AParent, TdxHtmlTextWriter* ABlockWriter) {
  const size_t depth = FControlStack.size();
  PushControl(AParent);
  FBlockWriter = ABlockWriter;
  FBlockRootDepth = FControlStack.size();
  platform::TryFinally(
      [&] {
        TdxDocumentModelExporter::Export();
        WriteFinishedBlocks();
      },
      [&] {
        PopTo(depth);
        FBlockWriter = nullptr;
      });
}

void TdxHtmlContentExporter::WriteFinishedBlocks() {
  // A block is finished once the export is back at the root with nothing open inside it: an
  // open list, table or paragraph keeps it.
  if (FBlockWriter == nullptr || FControlStack.size() != FBlockRootDepth) return;
  TdxWebControlBase* root = CurrentParent();
  if (!root->HasControls()) return;
  for (TdxWebControlBase* block : root->Controls().List()) {
    if (block != FBegunParagraph) {
      block->RenderControl(*FBlockWriter);
      continue;
    }
    FBegunParagraph->RenderChildren(*FBlockWriter);
    FBegunParagraph->RenderEndTag(*FBlockWriter);
    FBegunParagraph = nullptr;
  }
  root->Controls().Clear();
  // Every control made so far is inside the blocks just written.
  FreeControlsBut({});
}

void TdxHtmlContentExporter::WriteFinishedParagraphPart() {
  // Rendered a few dozen spans at a time, while their controls are still in the cache.
  constexpr int32_t SpansPerWrite = 64;
  if (FStreamedParagraph == nullptr || FControlStack.size() != FBlockRootDepth + 1 ||
      CurrentParent() != FStreamedParagraph || FStreamedParagraph->Controls().Count() < SpansPerWrite)
    return;
  // The blocks before the paragraph are finished: a list before it was closed when it began.
  TdxWebControlBase* root = FControlStack[FBlockRootDepth - 1];
  for (TdxWebControlBase* block : root->Controls().List())
    if (block != FStreamedParagraph) block->RenderControl(*FBlockWriter);
  root->Controls().Clear();
  root->Controls().Add(FStreamedParagraph);
  if (FBegunParagraph != FStreamedParagraph) {
    FStreamedParagraph->RenderBeginTag(*FBlockWriter);
    FBegunParagraph = FStreamedParagraph;
  }
  TdxWebControlCollection& spans = FStreamedParagraph->Controls();
  TdxWebControlBase* last = spans.Items(spans.Count() - 1);
  TdxWebControlBase* kept = last == FLastCreatedTextControl ? last : nullptr;
  for (TdxWebControlBase* span : spans.List())
    if (span != kept) span->RenderControl(*FBlockWriter);
  spans.Clear();
  if (kept != nullptr) spans.Add(kept);
  FreeControlsBut({FStreamedParagraph, kept});
}

void TdxHtmlContentExporter::FreeControlsBut(std::vector<TdxWebControlBase*> AKept) {
  for (size_t i = 0; i < AKept.size(); ++i)
    if (AKept[i] != nullptr && AKept[i]->HasControls())
      for (TdxWebControlBase* child : AKept[i]->Controls().List()) AKept.push_back(child);
  std::vector<std::unique_ptr<TdxWebControlBase>> kept;
  // The newest go first, so that each child leaves its parent before the parent goes.
  for (auto it = FObjectsToDelete.rbegin(); it != FObjectsToDelete.rend(); ++it)
    if (std::find(AKept.begin(), AKept.end(), it->get()) != AKept.end())
      kept.push_back(std::move(*it));
    else
      it->reset();
  FObjectsToDelete.clear();
  for (auto it = kept.rbegin(); it != kept.rend(); ++it) FObjectsToDelete.push_back(std::move(*it));
  // No control left points at those freed: a bookmark left open ends past its anchor, off the
  // control stack, which it would not have closed anyway; and no later text joins a span gone.
  FExportedBookmarks.clear();
  if (std::find(AKept.begin(), AKept.end(), FLastCreatedTextControl) == AKept.end())
    FLastCreatedTextControl = nullptr;
}

TdxWebControlBase* TdxHtmlContentExporter::PopControl() {
  TdxWebControlBase* control = FControlStack.back();
  FControlStack.pop_back();
  return control;
}

void TdxHtmlContentExporter::PopTo(size_t ADepth) {
  while (FControlStack.size() > ADepth) FControlStack.pop_back();
}

void TdxHtmlContentExporter::ExportDocument() {
  // The page header and footer go in divisions of their own before and after the text, where
  // office readers look for them; a page has one of each, the first section's.
  ExportPageHeaderFooter(true);
  TdxDocumentModelExporter::ExportDocument();
  CloseAllLists();
  ExportNotes(FootNoteExportInfos(), false);
  ExportNotes(EndNoteExportInfos(), true);
  ExportPageHeaderFooter(false);
}

void TdxHtmlContentExporter::ExportPageHeaderFooter(bool AHeader) {
  if (!DocumentModel()->DocumentCapabilities()->HeadersFootersAllowed()) return;
  auto* section = static_cast<TdxSection*>(DocumentModel()->Sections()->First());
  if (section == nullptr) return;
  const TdxSectionHeadersFootersBase& container =
      AHeader ? static_cast<const TdxSectionHeadersFootersBase&>(*section->Headers())
              : static_cast<const TdxSectionHeadersFootersBase&>(*section->Footers());
  const TdxSectionHeaderFooterBase* part = container.GetObjectCore(TdxRichEditHeaderFooterType::Odd);
  if (part == nullptr) part = container.GetObjectCore(TdxRichEditHeaderFooterType::First);
  if (part == nullptr) return;
  auto& pieceTable = *static_cast<TdxPieceTable*>(part->PieceTable());
  if (pieceTable.DocumentEndLogPosition() == 0 && pieceTable.Paragraphs()->Count() <= 1) return;
  auto* division = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Div);
  division->SetAttribute(u"title", AHeader ? u"header" : u"footer");
  AddChildControl(CurrentParent(), division);
  PushControl(division);
  platform::TryFinally(
      [&] {
        PerformExportPieceTable(pieceTable, [&] {
          ExportPieceTableContent();
          CloseAllLists();
        });
      },
      [&] { PopControl(); });
}

void TdxHtmlContentExporter::ExportNotes(std::vector<TdxFootNoteExportInfo>& AList, bool AEndNotes) {
  for (size_t i = 0; i < AList.size(); ++i) {
    TdxPieceTable* note = AList[i].Note;
    if (note == nullptr) continue;
    // Each note in a division named after it, as office readers take a note's text.
    auto* division = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Div);
    division->SetAttribute(u"id", NoteName(AEndNotes, AList[i].Id));
    AddChildControl(CurrentParent(), division);
    PushControl(division);
    platform::TryFinally(
        [&] {
          PerformExportPieceTable(*note, [&] {
            ExportPieceTableContent();
            CloseAllLists();
          });
        },
        [&] { PopControl(); });
  }
}

String TdxHtmlContentExporter::NoteName(bool AEndNote, int32_t AId) const {
  const String& prefix = AEndNote ? FOptions->EndNoteNamePrefix() : FOptions->FootNoteNamePrefix();
  return (prefix.empty() ? String(AEndNote ? u"sdendnote" : u"sdfootnote") : prefix) +
         platform::IntToStr(static_cast<int64_t>(AId) + 1);
}

// Paragraphs

namespace {

// Whether an ol shows the level's number as the document does: the level's text is its own
// number and a point ("1.", "a."), or a bullet. A text that names the levels above too ("1.1"),
// or shows the number otherwise ("1", "a)"), is more than HTML lists show: such a paragraph is
// written with its number as text.
bool HtmlListShowsLevelText(const TdxParagraph& AParagraph) {
  const TdxAbstractNumberingList* list = AParagraph.GetAbstractNumberingList();
  const int32_t own = AParagraph.GetListLevelIndex();
  if (list == nullptr || own < 0 || own >= list->Levels().Count()) return true;
  const TdxListLevelProperties& level = *list->Levels().GetItem(own)->ListLevelProperties();
  const String& format = level.DisplayFormatString();
  String around;  // the level's text without its own number
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != u'%' || i + 1 >= format.size() || format[i + 1] < u'0' || format[i + 1] > u'9') {
      around.push_back(format[i]);
      continue;
    }
    int32_t number = 0;
    size_t k = i + 1;
    for (; k < format.size() && format[k] >= u'0' && format[k] <= u'9' && number < 100; ++k)
      number = number * 10 + (format[k] - u'0');
    if (number != own) return false;
    if (k + 1 < format.size() && format[k] == u':' && format[k + 1] == u's') k += 2;
    i = k - 1;
  }
  // A list shows its number followed by a point ("1.", "a."): a number alone ("1"), in
  // brackets or with other text ("a)", "(1)", "Step 1") is written as the text it shows.
  if (level.Format() == TdxRichEditNumberingFormat::Bullet || format.find(u'%') == String::npos) return true;
  return around == u".";
}

// Whether a paragraph's spans may be written before it ends: it is long enough for that to
// matter, and anchors no floating object, whose division goes before the paragraph's begin tag.
bool IsStreamable(TdxPieceTable& APieceTable, const TdxParagraph& AParagraph) {
  constexpr int32_t LongParagraphRuns = 256;
  if (AParagraph.LastRunIndex() - AParagraph.FirstRunIndex() < LongParagraphRuns) return false;
  for (int32_t i = AParagraph.FirstRunIndex(); i <= AParagraph.LastRunIndex(); ++i)
    if (dynamic_cast<const TdxFloatingObjectAnchorRun*>(APieceTable.Runs()->GetItem(i)) != nullptr)
      return false;
  return true;
}

}  // namespace

int32_t TdxHtmlContentExporter::ExportParagraph(TdxParagraph& AParagraph) {
  const bool exportsList =
      AParagraph.IsInList() && AParagraph.ShouldExportNumbering() &&
      FOptions->HtmlNumberingListExportFormat() == TdxHtmlNumberingListExportFormat::HtmlFormat &&
      HtmlListShowsLevelText(AParagraph);
  if (exportsList) {
    ExportListParagraph(AParagraph);
  } else {
    if (IsListControl(CurrentParent())) CloseAllLists();
    TdxHtmlGenericControl* control = CreateParagraphControl(AParagraph);
    AddChildControl(CurrentParent(), control);
    PushControl(control);
    if (FBlockWriter != nullptr && FControlStack.size() == FBlockRootDepth + 1 &&
        IsStreamable(PieceTable(), AParagraph))
      FStreamedParagraph = control;
    if (AParagraph.IsInList() && AParagraph.ShouldExportNumbering()) {
      // Lists as plain paragraphs: the marker text first, in the numbering's font, unreplaced
      // by entities beyond what HTML needs.
      const String marker = GetNumberingListText(AParagraph) + AParagraph.GetListLevelSeparator();
      TdxHtmlExporterTextProperties properties = CreateTextProperties(
          *static_cast<TdxTextRunBase*>(PieceTable().Runs()->GetItem(AParagraph.FirstRunIndex())));
      if (std::unique_ptr<TdxMergedCharacterProperties> numeration =
              AParagraph.GetNumerationCharacterProperties()) {
        const TdxCharacterFormattingInfo& info = numeration->Info();
        properties.FontName = info.SharedFontName();
        properties.Bold = info.FontBold();
        properties.Italic = info.FontItalic();
        properties.DoubleFontSize = info.DoubleFontSize();
        if (info.ForeColor() != 0) properties.ForeColor = info.ForeColor();
      }
      ExportTextCore(properties, htmlexport::HtmlEncode(htmlexport::RemoveXmlForbidden(marker)));
    }
  }
  const size_t contentDepth = FControlStack.size();
  if (FIsHyperlinkContentExporting) StartHyperlink(false, nullptr);
  platform::TryFinally(
      [&] {
        FCurrentListLeftIndent = AParagraph.LeftIndent();
        if (AParagraph.FirstRunIndex() == AParagraph.LastRunIndex()) {
          ExportIntervalBoundariesAt(AParagraph.FirstRunIndex(), 0);
          ExportEmptyParagraph(
              *static_cast<TdxTextRunBase*>(PieceTable().Runs()->GetItem(AParagraph.LastRunIndex())));
        } else {
          ExportParagraphRuns(AParagraph);
        }
      },
      [&] {
        FCurrentListLeftIndent = 0;
        FStreamedParagraph = nullptr;
        PopTo(contentDepth - 1);
      });
  FLastCreatedTextControl = nullptr;
  if (exportsList && AParagraph.Index() == PieceTable().Paragraphs()->Count() - 1) CloseAllLists();
  WriteFinishedBlocks();
  return AParagraph.Index();
}

TdxHtmlGenericControl* TdxHtmlContentExporter::CreateParagraphControl(TdxParagraph& AParagraph) {
  TdxHtmlTextWriterTag tag = TdxHtmlTextWriterTag::P;
  if (!FOptions->IgnoreParagraphOutlineLevel()) {
    switch (AParagraph.MergedParagraphFormatting().OutlineLevel()) {
      case 1:
        tag = TdxHtmlTextWriterTag::H1;
        break;
      case 2:
        tag = TdxHtmlTextWriterTag::H2;
        break;
      case 3:
        tag = TdxHtmlTextWriterTag::H3;
        break;
      case 4:
        tag = TdxHtmlTextWriterTag::H4;
        break;
      case 5:
        tag = TdxHtmlTextWriterTag::H5;
        break;
      case 6:
        tag = TdxHtmlTextWriterTag::H6;
        break;
      default:
        break;
    }
  }
  auto* control = Make<TdxHtmlGenericControl>(tag);
  // Tab stops go on the element itself in every mode.
  String tabs;
  if (std::unique_ptr<TdxTabFormattingInfo> stops = AParagraph.GetTabs()) {
    for (const TdxTabInfo& tab : stops->List()) {
      if (tab.Deleted()) continue;
      const char16_t* alignment = u"left";
      switch (tab.Alignment()) {
        case TdxRichEditTabAlignmentType::Center:
          alignment = u"center";
          break;
        case TdxRichEditTabAlignmentType::Right:
          alignment = u"right";
          break;
        case TdxRichEditTabAlignmentType::Decimal:
          alignment = u"decimal";
          break;
        default:
          break;
      }
      const char16_t* leader = u"";
      switch (tab.Leader()) {
        case TdxRichEditTabLeaderType::Dots:
          leader = u"dotted";
          break;
        case TdxRichEditTabLeaderType::MiddleDots:
          leader = u"middot";
          break;
        case TdxRichEditTabLeaderType::Hyphens:
          leader = u"dashed";
          break;
        case TdxRichEditTabLeaderType::Underline:
          leader = u"lined";
          break;
        case TdxRichEditTabLeaderType::ThickLine:
          leader = u"heavy";
          break;
        default:
          break;
      }
      String text = alignment;
      if (*leader) text += String(u" ") + leader;
      text += u" " + htmlexport::GetHtmlSizeInPoints(tab.Position() / 20.0);
      tabs += (tabs.empty() ? u"" : u" ") + text;
    }
  }
  if (!tabs.empty()) control->Style().Add(u"tab-stops", tabs);
  TdxCssStyleCollection style;
  FillParagraphStyle(AParagraph, style);
  ApplyCss(*control, style, String());
  return control;
}

void TdxHtmlContentExporter::FillParagraphStyle(TdxParagraph& AParagraph, TdxCssStyleCollection& AStyle) {
  const TdxParagraphFormattingInfo& format = AParagraph.MergedParagraphFormatting();
  switch (format.Alignment()) {
    case TdxRichEditParagraphAlignment::Left:
      AStyle.Add(u"text-align", u"left");
      break;
    case TdxRichEditParagraphAlignment::Right:
      AStyle.Add(u"text-align", u"right");
      break;
    case TdxRichEditParagraphAlignment::Center:
      AStyle.Add(u"text-align", u"center");
      break;
    case TdxRichEditParagraphAlignment::Justify:
      AStyle.Add(u"text-align", u"justify");
      break;
  }
  const bool inList = FListControlNestingLevel > 0;
  const TdxRichEditParagraphFirstLineIndent indentType = format.FirstLineIndentType();
  if (!inList ||
      (indentType == TdxRichEditParagraphFirstLineIndent::Indented && format.FirstLineIndent() > 0)) {
    double indent = 0;
    if (indentType == TdxRichEditParagraphFirstLineIndent::Indented)
      indent = WholePoints(format.FirstLineIndent());
    if (indentType == TdxRichEditParagraphFirstLineIndent::Hanging)
      indent = -WholePoints(format.FirstLineIndent());
    AStyle.Add(u"text-indent", htmlexport::GetHtmlSizeInPoints(indent));
  }
  // In 64 bits: an indent from a file may lie at either end of the 32-bit range.
  int64_t left = format.LeftIndent();
  if (inList)
    left = FListControlNestingLevel == 1 ? std::max<int64_t>(0, left - 720) : left - FParentListLeftIndent;
  const bool contextual = format.ContextualSpacing();
  AStyle.Add(u"margin", MarginText(contextual ? 0 : WholePoints(format.SpacingBefore()),
                                   WholePoints(format.RightIndent()),
                                   contextual ? 0 : WholePoints(format.SpacingAfter()),
                                   WholePoints(platform::SaturateToInt32(left))));
  switch (format.LineSpacingType()) {
    case TdxRichEditParagraphLineSpacing::Single:
      break;
    case TdxRichEditParagraphLineSpacing::Sesquialteral:
      AStyle.Add(u"line-height", u"1.5");
      break;
    case TdxRichEditParagraphLineSpacing::Double:
      AStyle.Add(u"line-height", u"2");
      break;
    case TdxRichEditParagraphLineSpacing::Multiple:
      AStyle.Add(u"line-height", htmlexport::FormatInvariant(format.LineSpacing(), 2));
      break;
    case TdxRichEditParagraphLineSpacing::Exactly:
      AStyle.Add(u"line-height", htmlexport::GetHtmlSizeInPoints(format.LineSpacing() / 20.0) +
                                     u";mso-line-height-rule:exactly");
      break;
    case TdxRichEditParagraphLineSpacing::AtLeast: {
      const double spacing = format.LineSpacing() / 20.0;
      const double fontSize = AParagraph.GetMergedCharacterProperties()->Info().DoubleFontSize() / 2.0;
      AStyle.Add(u"line-height",
                 fontSize >= spacing ? String(u"1") : htmlexport::GetHtmlSizeInPoints(spacing));
      break;
    }
  }
  if (format.PageBreakBefore()) AStyle.Add(u"page-break-before", u"always");
  if (format.BeforeAutoSpacing()) AStyle.Add(u"mso-margin-top-alt", u"auto");
  if (format.AfterAutoSpacing()) AStyle.Add(u"mso-margin-bottom-alt", u"auto");
  if (format.KeepWithNext()) AStyle.Add(u"page-break-after", u"avoid");
  if (format.KeepLinesTogether()) AStyle.Add(u"page-break-inside", u"avoid");
  if (format.BackColor() != 0 && !IsTransparentWhite(format.BackColor()))
    AStyle.Add(u"background", htmlexport::GetCssColor(format.BackColor()));
}

void TdxHtmlContentExporter::ApplyCss(TdxHtmlControl& AControl, TdxCssStyleCollection& AStyle,
                                      const String& AExtra) {
  if (FOptions->CssPropertiesExportType() == TdxCssPropertiesExportType::Inline) {
    for (const String& key : AStyle.Keys()) AControl.Style().Add(key, AStyle.GetItem(key));
    return;
  }
  String text;
  for (const String& key : AStyle.Keys()) {
    const String value = platform::Trim(AStyle.GetItem(key));
    if (value.empty()) continue;
    text += (text.empty() ? u"" : u";") + key + u":" + value;
  }
  if (!AExtra.empty()) text += (text.empty() ? u"" : u";") + AExtra;
  if (!text.empty()) AControl.SetCssClass(FScriptContainer->RegisterCssClass(text));
}

// Text

TdxHtmlExporterTextProperties TdxHtmlContentExporter::CreateTextProperties(TdxTextRunBase& ARun) {
  const TdxCharacterFormattingInfo& info = ARun.MergedCharacterFormatting();
  TdxHtmlExporterTextProperties properties;
  properties.FontName = info.SharedFontName();
  properties.Bold = info.FontBold();
  properties.Italic = info.FontItalic();
  properties.ForeColor = info.ForeColor() == 0 ? 0xFF000000u : info.ForeColor();
  properties.BackColor = info.BackColor() == 0 ? 0x00FFFFFFu : info.BackColor();
  properties.DoubleFontSize = info.DoubleFontSize();
  properties.AllCaps = info.AllCaps();
  properties.Script = info.Script();
  properties.Strikeout = info.FontStrikeoutType() != TdxRichEditStrikeoutType::None;
  properties.Underline = info.FontUnderlineType() != TdxRichEditUnderlineType::None;
  return properties;
}

TdxHtmlGenericControl* TdxHtmlContentExporter::CreateTextControl(const String& AText) {
  auto* span = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Span);
  AppendText(span, AText);
  return span;
}

void TdxHtmlContentExporter::AppendText(TdxWebControlBase* AParent, const String& AText) {
  if (AText.empty()) return;
  AddChildControl(AParent, Make<TdxHtmlLiteralControl>(htmlexport::RewriteSpaceRuns(AText)));
}

void TdxHtmlContentExporter::SetTextProperties(TdxHtmlControl& AControl,
                                               const TdxHtmlExporterTextProperties& AProperties,
                                               bool AForce) {
  const bool plainAnchor =
      dynamic_cast<TdxHtmlAnchor*>(&AControl) && !AProperties.Underline && !AProperties.Strikeout;
  const bool inlineStyle = FOptions->CssPropertiesExportType() == TdxCssPropertiesExportType::Inline;
  const TTextClassKey classKey{AProperties.FontName,
                               AProperties.Bold,
                               AProperties.Italic,
                               AProperties.ForeColor,
                               AProperties.BackColor,
                               AProperties.Underline,
                               AProperties.Strikeout,
                               AProperties.AllCaps,
                               AProperties.DoubleFontSize,
                               AForce,
                               plainAnchor};
  if (!inlineStyle) {
    const auto known = FTextClasses.find(classKey);
    if (known != FTextClasses.end()) {
      if (!known->second.empty()) AControl.SetCssClass(known->second);
      return;
    }
  }
  TdxCssStyleCollection style;
  htmlexport::FillCharacterStyle(
      TdxFontName::TextOf(AProperties.FontName.get()), TdxGraphicUnit::guPoint, AProperties.Bold,
      AProperties.DoubleFontSize / 2.0f, AProperties.Italic, AProperties.Strikeout, AProperties.Underline,
      AProperties.ForeColor, AProperties.BackColor, FOptions->FontUnit() == TdxHtmlFontUnit::Pixel, style);
  if (!FOptions->DefaultCharacterPropertiesExportToCss() && !AForce) {
    if (!FDefaultCharacterProperties) {
      // The document's defaults as a run without formatting of its own would show them.
      const std::unique_ptr<TdxCharacterFormattingInfo> item =
          TdxCharacterFormattingInfo::CreateDefaultItem();
      const TdxCharacterFormattingInfo& defaults = *item;
      TdxHtmlExporterTextProperties props;
      props.FontName = defaults.SharedFontName();
      props.Bold = defaults.FontBold();
      props.Italic = defaults.FontItalic();
      props.ForeColor = defaults.ForeColor() == 0 ? 0xFF000000u : defaults.ForeColor();
      props.BackColor = defaults.BackColor() == 0 ? 0x00FFFFFFu : defaults.BackColor();
      props.DoubleFontSize = defaults.DoubleFontSize();
      FDefaultCharacterProperties = props;
    }
    const TdxHtmlExporterTextProperties& d = *FDefaultCharacterProperties;
    if (AProperties.BackColor == d.BackColor) style.Remove(u"background-color");
    if (AProperties.DoubleFontSize == d.DoubleFontSize) style.Remove(u"font-size");
    if (TdxFontName::SameText(AProperties.FontName.get(), d.FontName.get())) style.Remove(u"font-family");
    if (AProperties.Bold == d.Bold) style.Remove(u"font-weight");
    if (AProperties.Italic == d.Italic) style.Remove(u"font-style");
    if (AProperties.ForeColor == d.ForeColor) style.Remove(u"color");
  }
  if (inlineStyle) {
    if (AProperties.AllCaps) style.Add(u"text-transform", u"uppercase");
    if (plainAnchor) style.Add(u"text-decoration", u"none");
    for (const String& key : style.Keys()) AControl.Style().Add(key, style.GetItem(key));
    return;
  }
  String text = style.Value();
  if (AProperties.AllCaps) text += u"text-transform:uppercase;";
  if (plainAnchor) text += u"text-decoration: none;";
  String cssClass = text.empty() ? String() : FScriptContainer->RegisterCssClass(text);
  if (!cssClass.empty()) AControl.SetCssClass(cssClass);
  FTextClasses.emplace(classKey, std::move(cssClass));
}

void TdxHtmlContentExporter::ExportTextCore(const TdxHtmlExporterTextProperties& AProperties,
                                            const String& AText) {
  TdxWebControlBase* parent = CurrentParent();
  auto* parentControl = dynamic_cast<TdxHtmlControl*>(parent);
  const bool force = parentControl && parentControl->TagKey() == TdxHtmlTextWriterTag::Li;
  if (AProperties.Script != TdxCharacterFormattingScript::Normal) {
    auto* script = Make<TdxHtmlGenericControl>(AProperties.Script == TdxCharacterFormattingScript::Subscript
                                                   ? TdxHtmlTextWriterTag::Sub
                                                   : TdxHtmlTextWriterTag::Sup);
    AppendText(script, AText);
    auto* span = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Span);
    SetTextProperties(*span, AProperties, force);
    AddChildControl(span, script);
    AddChildControl(parent, span);
    FLastCreatedTextControl = nullptr;
    FLastExportedTextProperties.reset();
    return;
  }
  const auto& children = parent->Controls();
  if (FLastCreatedTextControl && children.Count() > 0 &&
      children.Items(children.Count() - 1) == FLastCreatedTextControl && FLastExportedTextProperties &&
      *FLastExportedTextProperties == AProperties) {
    AppendText(FLastCreatedTextControl, AText);
    return;
  }
  TdxHtmlGenericControl* span = CreateTextControl(AText);
  AddChildControl(parent, span);
  const bool anchorCarries = dynamic_cast<TdxHtmlAnchor*>(parent) && FLastExportedHyperLinkTextProperties &&
                             *FLastExportedHyperLinkTextProperties == AProperties;
  if (!anchorCarries) SetTextProperties(*span, AProperties, force);
  FLastCreatedTextControl = span;
  FLastExportedTextProperties = AProperties;
}

void TdxHtmlContentExporter::ExportRunText(TdxTextRunBase& ARun, const String& AText) {
  if (AText.empty()) return;
  ExportTextCore(CreateTextProperties(ARun), AText);
}

namespace {

// A web page is one page: the layout-dependent fields of its header and footer (PAGE, NUMPAGES)
// show what the first printed page shows, the number of the document's first page and the
// document's page count as its layout knows it.
class THtmlLayoutDependentTextContext : public IdxLayoutDependentTextContext {
 public:
  THtmlLayoutDependentTextContext(TdxSection* ASection, int32_t APageCount)
      : FSection(ASection), FPageCount(APageCount) {}
  int32_t CurrentPageOrdinal() const override {
    const TdxSectionPageNumbering* numbering = FSection != nullptr ? FSection->PageNumbering() : nullptr;
    if (numbering == nullptr || numbering->ContinueNumbering() || numbering->FirstPageNumber() < 0) return 1;
    return numbering->FirstPageNumber();
  }
  int32_t DocumentPageCount() const override { return FPageCount; }
  TdxSection* CurrentSection() const override { return FSection; }

 private:
  TdxSection* FSection;  // not owned
  int32_t FPageCount;
};

}  // namespace

int32_t TdxHtmlContentExporter::DocumentPageCount() {
  if (FDocumentPageCount > 0) return FDocumentPageCount;
  TdxDocumentModel& model = *DocumentModel();
  int32_t count = -1;
  if (const std::shared_ptr<IdxPageNumberService> pages = model.GetService<IdxPageNumberService>())
    count = pages->GetPageCount();
  // A copy made for the export has no layout of its own, but the count its source's layout found.
  if (count <= 0 && model.ExtendedDocumentProperties() != nullptr)
    count = model.ExtendedDocumentProperties()->Pages();
  FDocumentPageCount = std::max(1, count);
  return FDocumentPageCount;
}

void TdxHtmlContentExporter::ExportTextRun(TdxTextRun& ARun) {
  if (auto* dependent = dynamic_cast<TdxLayoutDependentTextRun*>(&ARun);
      dependent != nullptr && dependent->FieldResultFormatting() != nullptr) {
    // The run holds a placeholder; the page would show the number.
    const THtmlLayoutDependentTextContext context(
        static_cast<TdxSection*>(DocumentModel()->Sections()->First()), DocumentPageCount());
    if (const std::optional<String> value =
            dependent->FieldResultFormatting()->GetValue(context, DocumentModel())) {
      ExportRunText(ARun, htmlexport::PreprocessHtmlContentText(*value, FOptions->TabMarker()));
      return;
    }
  }
  const String text = htmlexport::PreprocessHtmlContentText(PieceTable().GetRunText(ARun.GetRunIndex()),
                                                            FOptions->TabMarker());
  ExportRunText(ARun, text);
  WriteFinishedParagraphPart();
}

void TdxHtmlContentExporter::ExportEmptyParagraph(TdxTextRunBase& AParagraphMark) {
  TdxHtmlExporterTextProperties properties = CreateTextProperties(AParagraphMark);
  properties.Script = TdxCharacterFormattingScript::Normal;
  properties.Strikeout = properties.Underline = false;
  ExportTextCore(properties, u"<o:p>&nbsp;</o:p>");
}

// Lists

bool TdxHtmlContentExporter::IsListControl(const TdxWebControlBase* AControl) const {
  return dynamic_cast<const TdxNumberingListWebControl*>(AControl) != nullptr;
}

void TdxHtmlContentExporter::IncreaseListNesting() {
  ++FListControlNestingLevel;
  FListLeftIndents.push_back(FCurrentListLeftIndent);
  FParentListLeftIndent = platform::SaturateToInt32(int64_t{FCurrentListLeftIndent} + 720);
}

void TdxHtmlContentExporter::DecreaseListNesting() {
  --FListControlNestingLevel;
  if (!FListLeftIndents.empty()) {
    FCurrentListLeftIndent = FListLeftIndents.back();
    FListLeftIndents.pop_back();
  }
  FParentListLeftIndent =
      FListLeftIndents.empty() ? 0 : platform::SaturateToInt32(int64_t{720} + FListLeftIndents.back());
}

void TdxHtmlContentExporter::CloseListLevel() {
  // Pops the list element and the item it sits in, if any.
  while (!FControlStack.empty() && !IsListControl(CurrentParent()) && FControlStack.size() > 1) PopControl();
  if (IsListControl(CurrentParent())) {
    PopControl();
    DecreaseListNesting();
    if (auto* item = dynamic_cast<TdxHtmlControl*>(CurrentParent());
        item && item->TagKey() == TdxHtmlTextWriterTag::Li)
      PopControl();
  }
}

void TdxHtmlContentExporter::CloseAllLists() {
  while (FListControlNestingLevel > 0 && FControlStack.size() > 1) CloseListLevel();
}

bool TdxHtmlContentExporter::ShouldAddNumberingListStartAttribute(TdxParagraph& AParagraph) {
  if (AParagraph.Index() == 0) {
    const TdxAbstractListLevel* level = ListLevelOf(AParagraph);
    return level != nullptr && level->ListLevelProperties()->Start() != 1;
  }
  TdxParagraph& previous = Paragraph(AParagraph.Index() - 1);
  if (!previous.IsInList()) return false;
  const bool differentLists = previous.GetNumberingListIndex() != AParagraph.GetNumberingListIndex();
  if (AParagraph.GetListLevelIndex() < previous.GetListLevelIndex()) return differentLists;
  return AParagraph.GetListLevelIndex() == previous.GetListLevelIndex() && differentLists;
}

void TdxHtmlContentExporter::OpenListLevel(TdxParagraph& AParagraph, int32_t ACounter) {
  if (IsListControl(CurrentParent())) {
    auto& children = CurrentParent()->Controls();
    if (children.Count() > 0)
      if (auto* item = dynamic_cast<TdxHtmlControl*>(children.Items(children.Count() - 1));
          item && item->TagKey() == TdxHtmlTextWriterTag::Li)
        PushControl(item);
  }
  TdxNumberingList* numbering = NumberingListOf(AParagraph);
  const TdxRichEditNumberingType type =
      numbering ? TdxNumberingListHelper::GetListType(*numbering) : TdxRichEditNumberingType::Simple;
  auto* list = Make<TdxNumberingListWebControl>(
      type == TdxRichEditNumberingType::Bullet ? TdxHtmlTextWriterTag::Ul : TdxHtmlTextWriterTag::Ol,
      AParagraph.GetListLevelIndex(), AParagraph.GetAbstractNumberingListIndex());
  list->Style().Add(u"margin-top", u"0");
  list->Style().Add(u"margin-bottom", u"0");
  if (ShouldAddNumberingListStartAttribute(AParagraph))
    list->SetAttribute(u"start", platform::IntToStr(ACounter));
  AddChildControl(CurrentParent(), list);
  PushControl(list);
  IncreaseListNesting();
}

void TdxHtmlContentExporter::OpenListLevels(TdxParagraph& AParagraph,
                                            const TdxNumberingListCounters& ACounters) {
  const int32_t level = AParagraph.GetListLevelIndex();
  const int32_t last = static_cast<int32_t>(ACounters.size()) - 1;
  const int32_t counter = last >= 0 ? ACounters[last] : 1;
  auto openOuter = [&] {
    for (int32_t i = 0; i < level; ++i)
      OpenListLevel(AParagraph, last >= 0 ? ACounters[std::min(i, last)] : 1);
  };
  auto* current = dynamic_cast<TdxNumberingListWebControl*>(CurrentParent());
  if (current == nullptr) {
    openOuter();
    OpenListLevel(AParagraph, counter);
    return;
  }
  if (current->AbstractListIndex() == AParagraph.GetAbstractNumberingListIndex()) {
    if (current->CurrentLevelIndex() < level) {
      OpenListLevel(AParagraph, counter);
    } else {
      while (current && current->CurrentLevelIndex() > level) {
        CloseListLevel();
        current = dynamic_cast<TdxNumberingListWebControl*>(CurrentParent());
      }
      if (current == nullptr) OpenListLevel(AParagraph, counter);
    }
    return;
  }
  CloseAllLists();
  openOuter();
  OpenListLevel(AParagraph, counter);
}

void TdxHtmlContentExporter::ExportListParagraph(TdxParagraph& AParagraph) {
  const TdxNumberingListCounters counters = GetNumberingListCounters(AParagraph);
  OpenListLevels(AParagraph, counters);
  auto* item = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Li);
  TdxCssStyleCollection style;
  FillParagraphStyle(AParagraph, style);
  if (const TdxAbstractListLevel* level = ListLevelOf(AParagraph)) {
    const String type = ListStyleType(*level);
    if (!type.empty()) style.Add(u"list-style-type", type);
  }
  ApplyCss(*item, style, String());
  if (!counters.empty()) {
    const int32_t value = counters.back();
    if (value != 1 || ShouldAddNumberingListStartAttribute(AParagraph))
      item->SetAttribute(u"value", platform::IntToStr(value));
  }
  AddChildControl(CurrentParent(), item);
  PushControl(item);
}

// Tables

String TdxHtmlContentExporter::WidthToPixels(const TdxWidthUnit& AWidth) const {
  if (AWidth.Type() == TdxWidthUnitType::ModelUnits)
    return platform::IntToStr(static_cast<int64_t>(AWidth.Value() * 96.0 / 1440.0 + 0.99));
  if (AWidth.Type() == TdxWidthUnitType::FiftiethsOfPercent)
    return platform::IntToStr(AWidth.Value() / 50) + u"%";
  return u"0";
}

String TdxHtmlContentExporter::WidthToCss(const TdxWidthUnit& AWidth) const {
  if (AWidth.Type() == TdxWidthUnitType::ModelUnits)
    return htmlexport::GetHtmlSizeInPoints(AWidth.Value() / 20.0);
  if (AWidth.Type() == TdxWidthUnitType::FiftiethsOfPercent)
    return platform::IntToStr(AWidth.Value() / 50) + u"%";
  return String();
}

int32_t TdxHtmlContentExporter::ExportTable(TdxTableInfo& ATableInfo) {
  TdxTable& table = *ATableInfo.Table();
  if (IsListControl(CurrentParent())) CloseAllLists();
  FLastCreatedTextControl = nullptr;
  auto* control = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Table);
  control->SetAttribute(u"border", u"0");
  control->SetAttribute(u"cellspacing", WidthToPixels(table.CellSpacing()));
  control->SetAttribute(u"cellpadding", u"0");
  if (table.PreferredWidth().Value() != 0)
    control->SetAttribute(u"width", WidthToPixels(table.PreferredWidth()));
  if (table.CellSpacing().Value() == 0) control->Style().Add(u"border-collapse", u"collapse");
  switch (table.TableAlignment()) {
    case TdxRichEditTableRowAlignment::Left:
      break;
    case TdxRichEditTableRowAlignment::Center:
      control->SetAttribute(u"align", u"center");
      break;
    case TdxRichEditTableRowAlignment::Right:
      control->SetAttribute(u"align", u"right");
      break;
    default:
      control->SetAttribute(u"align", u"left");
      break;
  }
  TdxCssStyleCollection style;
  const TdxWidthUnit& indent = table.TableIndent();
  if (indent.Value() != 0) {
    if (indent.Type() == TdxWidthUnitType::FiftiethsOfPercent)
      style.Add(u"margin-left", htmlexport::GetHtmlSizeInPoints(indent.Value() / 50.0));
    else
      style.Add(u"margin-left", htmlexport::GetHtmlSizeInPoints(indent.Value() / 20.0));
  }
  if (table.BackgroundColor() != 0)
    style.Add(u"background-color", htmlexport::GetCssColor(table.BackgroundColor()));
  ApplyCss(*control, style, String());
  AddChildControl(CurrentParent(), control);
  const size_t depth = FControlStack.size();
  PushControl(control);
  std::vector<int32_t>& unwritten = FUnwrittenRowsBefore[&table];
  unwritten.assign(1, 0);
  for (const TdxTableRow* row : *table.Rows()) {
    bool written = false;
    for (const TdxTableCell* cell : *row->Cells())
      written = written || ATableInfo.GetMergedCellProperties(cell).RowSpan != 0;
    unwritten.push_back(unwritten.back() + (written ? 0 : 1));
  }
  int32_t result = 0;
  platform::TryFinally([&] { result = TdxDocumentModelExporter::ExportTable(ATableInfo); },
                       [&] {
                         FUnwrittenRowsBefore.erase(&table);
                         PopTo(depth);
                       });
  FLastCreatedTextControl = nullptr;
  WriteFinishedBlocks();
  return result;
}

void TdxHtmlContentExporter::ExportTableRow(TdxTableRow& ARow, TdxTableInfo& ATableInfo) {
  const std::vector<int32_t>& unwritten = FUnwrittenRowsBefore.at(ATableInfo.Table());
  const TdxTableRowCollection& rows = *ATableInfo.Table()->Rows();
  const int32_t index = ARow.IndexInTable();
  if (unwritten[static_cast<size_t>(index) + 1] != unwritten[static_cast<size_t>(index)]) return;
  // The rows not written after this one give it their heights, as when a table drops them.
  int64_t height = ARow.Height().Type() != TdxHeightUnitType::Auto ? ARow.Height().Value() : 0;
  for (int32_t r = index + 1;
       r < rows.Count() && unwritten[static_cast<size_t>(r) + 1] != unwritten[static_cast<size_t>(r)]; ++r)
    if (rows[r]->Height().Type() != TdxHeightUnitType::Auto) height += rows[r]->Height().Value();
  auto* control = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Tr);
  if (height > 0) control->Style().Add(u"height", htmlexport::GetHtmlSizeInPoints(height / 20.0));
  AddChildControl(CurrentParent(), control);
  const size_t depth = FControlStack.size();
  PushControl(control);
  platform::TryFinally([&] { TdxDocumentModelExporter::ExportTableRow(ARow, ATableInfo); },
                       [&] { PopTo(depth); });
}

namespace {

// Whether a cell holds more than blanks: the blanks a page leaves between its tags land in the
// cells its row spans cover, and would add a line to the merged cell at each save.
bool HtmlCellHoldsMoreThanBlanks(const TdxPieceTable& APieceTable, const TdxTableCell& ACell) {
  for (int32_t p = ACell.StartParagraphIndex(); p <= ACell.EndParagraphIndex(); ++p) {
    const TdxParagraph& paragraph = *APieceTable.Paragraphs()->GetItem(p);
    for (int32_t r = paragraph.FirstRunIndex(); r < paragraph.LastRunIndex(); ++r)
      for (const Char c : APieceTable.GetRunText(r))
        if (c != u' ' && c != u'\t' && c != u'\u00A0') return true;
  }
  return false;
}

}  // namespace

void TdxHtmlContentExporter::ExportTableCell(TdxTableCell& ACell, TdxTableInfo& ATableInfo) {
  const TdxVerticalMergeCellProperties merge = ATableInfo.GetMergedCellProperties(&ACell);
  if (merge.RowSpan == 0) return;
  const std::vector<int32_t>& unwritten = FUnwrittenRowsBefore.at(ATableInfo.Table());
  const auto row = static_cast<size_t>(ACell.Row()->IndexInTable());
  const size_t last = std::min(row + static_cast<size_t>(merge.RowSpan), unwritten.size() - 1);
  const int32_t rowSpan = merge.RowSpan - (unwritten[last] - unwritten[row + 1]);
  auto* control = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Td);
  if (ACell.ColumnSpan() > 1) control->SetAttribute(u"colspan", platform::IntToStr(ACell.ColumnSpan()));
  if (rowSpan > 1) control->SetAttribute(u"rowspan", platform::IntToStr(rowSpan));
  switch (ACell.VerticalAlignment()) {
    case TdxVerticalAlignment::Center:
      break;
    case TdxVerticalAlignment::Top:
      control->SetAttribute(u"valign", u"top");
      break;
    case TdxVerticalAlignment::Bottom:
      control->SetAttribute(u"valign", u"bottom");
      break;
    default:
      control->SetAttribute(u"valign", u"middle");
      break;
  }
  if (ACell.PreferredWidth().Value() != 0)
    control->SetAttribute(u"width", WidthToPixels(ACell.PreferredWidth()));
  if (ACell.NoWrap()) control->Attributes().SetItem(u"nowrap", std::nullopt);
  TdxCssStyleCollection style;
  const String width = WidthToCss(ACell.PreferredWidth());
  if (!width.empty()) style.Add(u"width", width);
  auto points = [](const TdxWidthUnit& AUnit) { return AUnit.Value() / 20.0; };
  style.Add(u"padding",
            MarginText(points(ACell.GetActualTopMargin()), points(ACell.GetActualRightMargin()),
                       points(ACell.GetActualBottomMargin()), points(ACell.GetActualLeftMargin())));
  if (ACell.BackgroundColor() != 0)
    style.Add(u"background-color", htmlexport::GetCssColor(ACell.BackgroundColor()));
  style.Add(u"border-top", htmlexport::GetHtmlBorder(ACell.GetActualTopCellBorder()));
  style.Add(u"border-right", htmlexport::GetHtmlBorder(ACell.GetActualRightCellBorder()));
  style.Add(u"border-bottom",
            htmlexport::GetHtmlBorder(merge.ActualBottomBorder ? *merge.ActualBottomBorder
                                                               : ACell.GetActualBottomCellBorder()));
  style.Add(u"border-left", htmlexport::GetHtmlBorder(ACell.GetActualLeftCellBorder()));
  ApplyCss(*control, style, String());
  AddChildControl(CurrentParent(), control);
  const size_t depth = FControlStack.size();
  PushControl(control);
  FLastCreatedTextControl = nullptr;
  platform::TryFinally(
      [&] {
        TdxDocumentModelExporter::ExportTableCell(ACell, ATableInfo);
        // HTML leaves the cells that continue a merge out: what they hold (a damaged or merged
        // file's text, nested tables) follows the merge's first cell's own, top down, as the
        // merged cell shows it. Those of blanks alone add nothing.
        for (TdxTableCell* covered : ATableInfo.VerticalMergedCells().CoveredCells(&ACell))
          if (HtmlCellHoldsMoreThanBlanks(PieceTable(), *covered))
            TdxDocumentModelExporter::ExportTableCell(*covered, ATableInfo);
      },
      [&] {
        while (FListControlNestingLevel > 0 && FControlStack.size() > depth + 1) CloseListLevel();
        PopTo(depth);
      });
  FLastCreatedTextControl = nullptr;
}

// Pictures and floating objects

namespace {

// The picture's pixels sampled into a bitmap of the size; what is transparent becomes transparent
// white.
platform::Bitmap ScaledBitmap(const platform::Bitmap& ASource, int32_t AWidth, int32_t AHeight) {
  platform::Bitmap result = platform::Bitmap::Filled(AWidth, AHeight, 0x00FFFFFF);
  if (ASource.IsEmpty()) return result;
  for (int32_t y = 0; y < AHeight; ++y) {
    const auto sy = static_cast<int32_t>((int64_t{2} * y + 1) * ASource.Height / (int64_t{2} * AHeight));
    for (int32_t x = 0; x < AWidth; ++x) {
      const auto sx = static_cast<int32_t>((int64_t{2} * x + 1) * ASource.Width / (int64_t{2} * AWidth));
      const uint32_t pixel = ASource.Pixel(sx, sy);
      result.Pixels[static_cast<size_t>(y) * static_cast<size_t>(AWidth) + static_cast<size_t>(x)] =
          (pixel >> 24) == 0 ? 0x00FFFFFFu : pixel;
    }
  }
  return result;
}

// The picture drawn over the whole of a new bitmap of the size, stored as PNG with the source's
// address; none when the picture cannot be drawn at that size.
std::unique_ptr<TdxOfficeImage> DrawnAt(const TdxOfficeImage& AImage, const TSize& APixels) {
  try {
    platform::Bitmap bitmap;
    if (AImage.IsMetafile()) {
      const std::vector<uint8_t>& bytes = AImage.StoredBytes();
      bitmap = platform::RenderMetafile(bytes.data(), bytes.size(), APixels.cx, APixels.cy);
      for (uint32_t& pixel : bitmap.Pixels)
        if ((pixel >> 24) == 0) pixel = 0x00FFFFFF;
    } else {
      bitmap = ScaledBitmap(AImage.Bitmap(), APixels.cx, APixels.cy);
    }
    std::unique_ptr<TdxOfficeImage> result =
        TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
    if (result) result->SetUri(AImage.Uri());
    return result;
  } catch (const platform::PictureException&) {
    return nullptr;
  }
}

// A copy resized to the size in the picture's own format; none for a format that cannot be
// written again.
std::unique_ptr<TdxOfficeImage> ResizedCopy(const TdxOfficeImage& AImage, const TSize& APixels) {
  platform::PictureKind kind;
  switch (AImage.RawFormat()) {
    case TdxOfficeImageFormat::Png:
      kind = platform::PictureKind::Png;
      break;
    case TdxOfficeImageFormat::Jpeg:
      kind = platform::PictureKind::Jpeg;
      break;
    case TdxOfficeImageFormat::Bmp:
      kind = platform::PictureKind::Bmp;
      break;
    default:
      return nullptr;
  }
  try {
    platform::Bitmap bitmap = ScaledBitmap(AImage.Bitmap(), APixels.cx, APixels.cy);
    std::unique_ptr<TdxOfficeImage> result =
        TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, kind));
    if (result) result->SetUri(AImage.Uri());
    return result;
  } catch (const platform::PictureException&) {
    return nullptr;
  }
}

}  // namespace

TdxHtmlGenericControl* TdxHtmlContentExporter::CreateImageControl(TdxOfficeImageReference* AImage,
                                                                  const TSize& AActualSize,
                                                                  const String& AFloat) {
  auto* span = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Span);
  if (AImage == nullptr || AImage->Image() == nullptr) return span;
  const TdxOfficeImage* image = AImage->Image();
  const TdxOfficeImageFormat format = image->RawFormat();
  const bool convert = format == TdxOfficeImageFormat::None || format == TdxOfficeImageFormat::Emf ||
                       format == TdxOfficeImageFormat::Exif || format == TdxOfficeImageFormat::Icon ||
                       format == TdxOfficeImageFormat::MemoryBmp || format == TdxOfficeImageFormat::Wmf;
  const bool keepSize = FOptions->KeepExternalImageSize();
  const double dpi = FOptions->OverrideImageResolution() != 96 ? FOptions->OverrideImageResolution() : 96.0;
  const TSize display{static_cast<int32_t>(std::lround(AActualSize.cx * dpi / 1440.0)),
                      static_cast<int32_t>(std::lround(AActualSize.cy * dpi / 1440.0))};
  // A picture drawn again is drawn at least one pixel each way.
  const TSize drawn{std::max<int32_t>(1, display.cx), std::max<int32_t>(1, display.cy)};
  std::unique_ptr<TdxOfficeImage> stored;
  if (convert && !keepSize) {
    // Redrawn as PNG at the display size, one pixel narrower; at its own size when it cannot be.
    stored = DrawnAt(*image, TSize{std::max<int32_t>(1, drawn.cx - 1), drawn.cy});
    if (!stored) stored = TdxOfficeImage::CreateImage(image->GetImageBytesSafe(TdxOfficeImageFormat::Png));
  } else if (!convert && FOptions->EmbedImages() && FOptions->ScaleEmbeddedImages()) {
    stored = ResizedCopy(*image, drawn);
  }
  if (stored) image = stored.get();
  const String uri = FImageRepository ? FImageRepository->GetImageSource(image) : String();
  if (uri.empty())
    throw platform::IOException(platform::GetResourceString(sdxRichEditExceptionHtmlPictureNotWritten));
  auto* img = Make<TdxWebImageControl>();
  img->SetImageUrl(uri);
  img->SetGenerateEmptyAlternateText(true);
  if (FOptions->ExportImageSize() == TdxExportImageSize::Always || !convert || keepSize) {
    img->SetAttribute(u"width", platform::IntToStr(display.cx));
    img->SetAttribute(u"height", platform::IntToStr(display.cy));
  }
  if (!AFloat.empty()) img->Style().Add(u"float", AFloat);
  AddChildControl(span, img);
  return span;
}

bool TdxHtmlContentExporter::ShouldExportInlinePicture(TdxInlinePictureRun& ARun) {
  return ShouldExportRun(ARun);
}

void TdxHtmlContentExporter::ExportInlinePictureRun(TdxInlinePictureRun& ARun) {
  ARun.EnsurePictureLoaded(TdxInlinePictureRun::ExportLoadTimeOut);
  TdxHtmlGenericControl* picture = CreateImageControl(ARun.Image(), ARun.ActualSize());
  const TdxHtmlExporterTextProperties properties = CreateTextProperties(ARun);
  TdxWebControlBase* parent = CurrentParent();
  const auto& children = parent->Controls();
  if (FLastCreatedTextControl && children.Count() > 0 &&
      children.Items(children.Count() - 1) == FLastCreatedTextControl && FLastExportedTextProperties &&
      *FLastExportedTextProperties == properties) {
    AddChildControl(FLastCreatedTextControl, picture);
    return;
  }
  auto* span = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Span);
  AddChildControl(span, picture);
  AddChildControl(parent, span);
  SetTextProperties(*span, properties, false);
  FLastCreatedTextControl = span;
  FLastExportedTextProperties = properties;
}

void TdxHtmlContentExporter::AddFloatingObjectStyle(TdxFloatingObjectAnchorRun& ARun,
                                                    TdxHtmlControl& AControl) {
  auto usable = [](TdxAlphaColor AColor) { return AColor != 0 && !IsTransparentWhite(AColor); };
  TdxCssStyleCollection& style = AControl.Style();
  int32_t outline = 0;
  if (const TdxShape* shape = ARun.Shape()) {
    if (shape->OutlineWidth() > 0 && usable(shape->OutlineColor())) {
      outline = shape->OutlineWidth();
      style.Add(u"border-width", Points(outline));
      style.Add(u"border-style", u"solid");
      style.Add(u"border-color", NamedCssColor(shape->OutlineColor()));
    }
    if (usable(shape->FillColor())) style.Add(u"background-color", NamedCssColor(shape->FillColor()));
  }
  const TdxFloatingObjectProperties& placement = *ARun.FloatingObjectProperties();
  if (std::max({placement.TopDistance(), placement.RightDistance(), placement.BottomDistance(),
                placement.LeftDistance()}) >= 1)
    style.Add(u"margin", FourPoints(placement.TopDistance(), placement.RightDistance(),
                                    placement.BottomDistance(), placement.LeftDistance()));
  TSize size = ARun.ActualSize();
  if (auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content())) {
    const TdxTextBoxProperties& box = *textBox->TextBoxProperties();
    if (std::max({box.TopMargin(), box.RightMargin(), box.BottomMargin(), box.LeftMargin()}) >= 1)
      style.Add(u"padding",
                FourPoints(box.TopMargin(), box.RightMargin(), box.BottomMargin(), box.LeftMargin()));
    // The text area: the box less its outline and margins (in 64 bits: an outline or a margin
    // from a file may be the largest 32-bit value), never below a unit: a block without a width
    // is no box to a reader, and the box's text would read back into the text around it.
    size.cx = platform::SaturateToInt32(
        std::max<int64_t>(1, int64_t{size.cx} - 2 * int64_t{outline} - box.LeftMargin() - box.RightMargin()));
    size.cy = platform::SaturateToInt32(
        std::max<int64_t>(0, int64_t{size.cy} - outline - box.TopMargin() - box.BottomMargin()));
  }
  style.Add(u"width", Points(size.cx));
  style.Add(u"height", Points(size.cy));
  // A box's wrap other than the square one a positioned block reads back as.
  if (dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content()) != nullptr &&
      placement.TextWrapType() != TdxFloatingObjectTextWrapType::Square)
    AControl.SetAttribute(u"data-wrap",
                          HtmlTextBoxWrapName(placement.TextWrapType(), placement.IsBehindDoc()));
  if (const String side = FloatingObjectFloat(ARun); !side.empty()) {
    style.Add(u"float", side);
    return;
  }
  // A text box is a positioned block: floating at its side, or placed where the document puts
  // it, with the model's reference frame and alignments as hints a reader of ours takes back.
  if (dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content()) == nullptr) return;
  style.Add(u"position", u"absolute");
  style.Add(u"left", Points(placement.Offset().X));
  style.Add(u"top", Points(placement.Offset().Y));
  static const char16_t* const kHorizontalRelative[] = {u"page",
                                                        u"char",
                                                        u"text",
                                                        u"margin",
                                                        u"left-margin-area",
                                                        u"right-margin-area",
                                                        u"inner-margin-area",
                                                        u"outer-margin-area"};
  static const char16_t* const kVerticalRelative[] = {u"page",
                                                      u"line",
                                                      u"text",
                                                      u"margin",
                                                      u"top-margin-area",
                                                      u"bottom-margin-area",
                                                      u"inner-margin-area",
                                                      u"outer-margin-area"};
  static const char16_t* const kHorizontalAlignment[] = {u"",      u"left",   u"center",
                                                         u"right", u"inside", u"outside"};
  static const char16_t* const kVerticalAlignment[] = {u"",       u"top",    u"center",
                                                       u"bottom", u"inside", u"outside"};
  const auto name = [](const auto& ANames, auto AValue) -> String {
    const size_t index = static_cast<size_t>(AValue);
    return index < std::size(ANames) ? String(ANames[index]) : String();
  };
  style.Add(u"mso-position-horizontal-relative",
            name(kHorizontalRelative, placement.HorizontalPositionType()));
  style.Add(u"mso-position-vertical-relative", name(kVerticalRelative, placement.VerticalPositionType()));
  if (String align = name(kHorizontalAlignment, placement.HorizontalPositionAlignment()); !align.empty())
    style.Add(u"mso-position-horizontal", align);
  if (String align = name(kVerticalAlignment, placement.VerticalPositionAlignment()); !align.empty())
    style.Add(u"mso-position-vertical", align);
}

String TdxHtmlContentExporter::FloatingObjectFloat(TdxFloatingObjectAnchorRun& ARun) {
  const TdxFloatingObjectProperties& placement = *ARun.FloatingObjectProperties();
  if (placement.TextWrapType() == TdxFloatingObjectTextWrapType::Tight) return String();
  if (placement.HorizontalPositionAlignment() == TdxRichEditShapeHorizontalAlignment::Left) return u"left";
  if (placement.HorizontalPositionAlignment() == TdxRichEditShapeHorizontalAlignment::Right) return u"right";
  return String();
}

void TdxHtmlContentExporter::ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun) {
  auto* div = Make<TdxHtmlGenericControl>(TdxHtmlTextWriterTag::Div);
  const TSize size = ARun.ActualSize();
  AddFloatingObjectStyle(ARun, *div);
  // A block never stands inside a paragraph: the object's division goes just before the
  // paragraph (or heading) that anchors it, and floats beside it from there.
  TdxWebControlBase* paragraph = nullptr;
  for (auto control = FControlStack.rbegin(); control != FControlStack.rend() && paragraph == nullptr;
       ++control)
    if (const auto* html = dynamic_cast<const TdxHtmlControl*>(*control)) {
      const TdxHtmlTextWriterTag tag = html->TagKey();
      if (tag == TdxHtmlTextWriterTag::P ||
          (tag >= TdxHtmlTextWriterTag::H1 && tag <= TdxHtmlTextWriterTag::H6))
        paragraph = *control;
    }
  if (paragraph != nullptr && paragraph->Parent() != nullptr) {
    TdxWebControlCollection& siblings = paragraph->Parent()->Controls();
    siblings.AddAt(siblings.IndexOf(paragraph), div);
  } else {
    AddChildControl(CurrentParent(), div);
  }
  const size_t depth = FControlStack.size();
  PushControl(div);
  FLastCreatedTextControl = nullptr;
  platform::TryFinally(
      [&] {
        if (auto* picture = dynamic_cast<TdxPictureFloatingObjectContent*>(ARun.Content())) {
          // The picture floats itself as well: a reader takes a floating block that holds only a
          // picture for the picture's frame, and the picture's own float for its place.
          AddChildControl(div, CreateImageControl(picture->Image(), size, FloatingObjectFloat(ARun)));
        } else if (auto* textBox = dynamic_cast<TdxTextBoxFloatingObjectContent*>(ARun.Content())) {
          if (TdxPieceTable* pieceTable = textBox->TextBox()->PieceTable())
            PerformExportPieceTable(*pieceTable, [&] {
              ExportPieceTableContent();
              CloseAllLists();
            });
        }
      },
      [&] { PopTo(depth); });
  FLastCreatedTextControl = nullptr;
}

// Fields and hyperlinks

void TdxHtmlContentExporter::ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeStartRun(ARun);
  const TdxField* field = PieceTable().FindFieldByRunIndex(ARun.GetRunIndex());
  if (field == nullptr || !PieceTable().HyperlinkInfos().IsHyperlink(field->Index())) return;
  EndHyperlink();
}

void TdxHtmlContentExporter::ExportFieldCodeEndRun(TdxFieldCodeEndRun& ARun) {
  TdxDocumentModelExporter::ExportFieldCodeEndRun(ARun);
  const TdxField* field = PieceTable().FindFieldByRunIndex(ARun.GetRunIndex());
  if (field == nullptr || !PieceTable().HyperlinkInfos().IsHyperlink(field->Index())) return;
  FCurrentHyperlinkInfo = *PieceTable().HyperlinkInfos().GetItem(field->Index());
  TdxHtmlExporterTextProperties properties = CreateTextProperties(ARun);
  if (FOptions->UnderlineTocHyperlinks() && field->Parent() && PieceTable().IsTocField(*field->Parent()))
    properties.Underline = true;
  FIsScriptHyperlink = htmlexport::IsScriptUri(FCurrentHyperlinkInfo.NavigateUri());
  StartHyperlink(true, &properties);
  FIsHyperlinkContentExporting = true;
}

void TdxHtmlContentExporter::ExportFieldResultEndRun(TdxFieldResultEndRun& ARun) {
  const TdxField* field = PieceTable().FindFieldByRunIndex(ARun.GetRunIndex());
  if (field == nullptr || !PieceTable().HyperlinkInfos().IsHyperlink(field->Index())) return;
  EndHyperlink();
}

void TdxHtmlContentExporter::StartHyperlink(bool AWithProperties,
                                            const TdxHtmlExporterTextProperties* AProperties) {
  // A script address makes no anchor: its result stays plain text.
  if (FIsScriptHyperlink) return;
  auto* anchor = Make<TdxHtmlAnchor>();
  const TdxHyperlinkInfo& info = FCurrentHyperlinkInfo;
  String href;
  if (!info.NavigateUri().empty() && !info.Anchor().empty())
    href = info.NavigateUri() + u"#" + info.Anchor();
  else if (!info.NavigateUri().empty())
    href = info.NavigateUri();
  else if (!info.Anchor().empty())
    href = u"#" + info.Anchor();
  if (!href.empty()) anchor->SetHRef(htmlexport::UrlPathEncode(htmlexport::RemoveXmlForbidden(href)));
  if (!info.Target().empty()) anchor->SetTarget(htmlexport::RemoveXmlForbidden(info.Target()));
  if (!info.ToolTip().empty()) anchor->SetTitle(htmlexport::RemoveXmlForbidden(info.ToolTip()));
  if (AWithProperties && AProperties) {
    SetTextProperties(*anchor, *AProperties, false);
    FLastExportedHyperLinkTextProperties = *AProperties;
  }
  TdxWebControlBase* parent = CurrentParent();
  AddChildControl(parent, anchor);
  PushControl(anchor);
  FLastCreatedTextControl = nullptr;
}

void TdxHtmlContentExporter::EndHyperlink() {
  if (FIsHyperlinkContentExporting && !FIsScriptHyperlink && FControlStack.size() > 1 &&
      dynamic_cast<TdxHtmlAnchor*>(CurrentParent()))
    PopControl();
  FIsHyperlinkContentExporting = false;
  FIsScriptHyperlink = false;
  FLastExportedHyperLinkTextProperties.reset();
  FLastCreatedTextControl = nullptr;
}

// Notes

void TdxHtmlContentExporter::ExportNoteReference(TdxTextRunBase& ARun, bool AEndNote) {
  std::vector<TdxFootNoteExportInfo>& list = AEndNote ? EndNoteExportInfos() : FootNoteExportInfos();
  std::optional<TdxFootNoteExportInfo> info;
  const bool inMain = &PieceTable() == DocumentModel()->MainPieceTable();
  std::unordered_map<const TdxPieceTable*, size_t>& indexes = FNoteExportIndexes[AEndNote ? 1 : 0];
  if (inMain) {
    TdxFootNoteExportInfo made = AEndNote ? CreateEndNoteExportInfo(static_cast<TdxFootNoteRunBase&>(ARun))
                                          : CreateFootNoteExportInfo(static_cast<TdxFootNoteRunBase&>(ARun));
    // References to one note share its division: the note is written once, however often the
    // text refers to it.
    const auto known = made.Note != nullptr ? indexes.find(made.Note) : indexes.end();
    if (known != indexes.end()) {
      made.Id = list[known->second].Id;
    } else {
      made.Id = static_cast<int32_t>(list.size());
      if (made.Note != nullptr) indexes.emplace(made.Note, list.size());
      list.push_back(made);
    }
    info = made;
  } else {
    const auto known = indexes.find(&PieceTable());
    if (known == indexes.end()) return;
    info = list[known->second];
  }
  // The reference and the note's own number link to each other, and carry the classes and names
  // office readers take notes by: "sdfootnote1anc" in the text, "sdfootnote1sym" in the note.
  const String name = NoteName(AEndNote, info->Id);
  const String kind = AEndNote ? u"sdendnote" : u"sdfootnote";
  auto* anchor = Make<TdxHtmlAnchor>();
  anchor->SetAttribute(u"class", kind + (inMain ? u"anc" : u"sym"));
  anchor->SetName(name + (inMain ? u"anc" : u"sym"));
  anchor->SetHRef(u"#" + name + (inMain ? u"sym" : u"anc"));
  AddChildControl(CurrentParent(), anchor);
  PushControl(anchor);
  FLastCreatedTextControl = nullptr;
  // The number as the note shows it, unless the options ask for another form.
  const String& format =
      AEndNote ? FOptions->EndNoteNumberStringFormat() : FOptions->FootNoteNumberStringFormat();
  String text = info->NumberText;
  if (!format.empty()) {
    try {
      text = platform::Format(format, {info->NumberText, info->Number, info->Id});
    } catch (const platform::Exception&) {
      text = u"[" + info->NumberText + u"]";
    }
  }
  platform::TryFinally(
      [&] { ExportRunText(ARun, htmlexport::PreprocessHtmlContentText(text, FOptions->TabMarker())); },
      [&] { PopControl(); });
  FLastCreatedTextControl = nullptr;
}

void TdxHtmlContentExporter::ExportFootNoteRun(TdxFootNoteRun& ARun) {
  if (!DocumentModel()->DocumentCapabilities()->FootNotesAllowed()) return;
  if (&PieceTable() == DocumentModel()->MainPieceTable()) TdxDocumentModelExporter::ExportFootNoteRun(ARun);
  ExportNoteReference(ARun, false);
}

void TdxHtmlContentExporter::ExportEndNoteRun(TdxEndNoteRun& ARun) {
  if (!DocumentModel()->DocumentCapabilities()->EndNotesAllowed()) return;
  if (&PieceTable() == DocumentModel()->MainPieceTable()) TdxDocumentModelExporter::ExportEndNoteRun(ARun);
  ExportNoteReference(ARun, true);
}

// Bookmarks

namespace {

// The log position of APosition, or of the nearest place outside every hyperlink field that holds
// it: after the field when AAfter, else before it. A place just before a field is outside it.
int32_t OutsideHyperlinks(TdxPieceTable& ATable, TdxDocumentModelPosition APosition, bool AAfter) {
  for (;;) {
    const int32_t run = APosition.RunIndex();
    if (run < 0 || run >= ATable.Runs()->Count()) return APosition.LogPosition();
    TdxField* link = nullptr;
    for (TdxField* field = ATable.FindFieldByRunIndex(run); field != nullptr; field = field->Parent())
      if (ATable.IsHyperlinkField(field) &&
          !(run == field->FirstRunIndex() && APosition.GetRunOffset() == 0)) {
        link = field;
        break;
      }
    if (link == nullptr) return APosition.LogPosition();
    APosition = AAfter ? TdxDocumentModelPosition::FromRunEnd(&ATable, link->LastRunIndex())
                       : TdxDocumentModelPosition::FromRunStart(&ATable, link->FirstRunIndex());
  }
}

// Bookmarks as the page shows them: stand-ins with the same names whose bounds lie outside
// hyperlinks, inside the document, in order and without overlap; then the range permissions.
class TdxHtmlBookmarkBoundaryIterator : public TdxVisitableDocumentIntervalBoundaryIterator {
 public:
  explicit TdxHtmlBookmarkBoundaryIterator(TdxPieceTable& APieceTable)
      : TdxVisitableDocumentIntervalBoundaryIterator(&APieceTable, true, TdxDeferBuild{}),
        FTable(APieceTable) {
    Build();
  }

 protected:
  void Populate() override {
    struct TBounds {
      TdxBookmark* Bookmark;
      int32_t Start;
      int32_t End;
    };
    std::vector<TBounds> bounds;
    const int32_t documentEnd = FTable.DocumentEndLogPosition();
    for (TdxBookmarkBase* item : Bookmarks()) {
      auto* bookmark = dynamic_cast<TdxBookmark*>(item);
      if (bookmark == nullptr) continue;
      const TdxRunInfo& interval = bookmark->Interval();
      const int32_t start = std::min(OutsideHyperlinks(FTable, interval.Start(), true), documentEnd);
      if (!bounds.empty() && bounds.back().End > start)
        bounds.back().End = std::max(bounds.back().Start, start);
      int32_t end = interval.End().LogPosition();
      if (end > documentEnd)
        end = documentEnd;
      else if (end >= start)
        end = OutsideHyperlinks(FTable, interval.End(), false);
      bounds.push_back({bookmark, start, std::max(start, end)});
    }
    std::vector<TdxBookmarkBase*> standIns;
    for (const TBounds& item : bounds) {
      auto standIn = std::make_unique<TdxBookmark>(&FTable, item.Start, item.End);
      standIn->SetName(item.Bookmark->Name());
      standIns.push_back(standIn.get());
      FStandIns.push_back(std::move(standIn));
    }
    PopulateFrom(standIns);
    PopulateFrom(RangePermissions());
  }

 public:
  // The writer splits runs at the boundaries after they were found; the stand-ins, which no
  // collection keeps up to date, take their run positions again from their log positions.
  void Settle() {
    if (FSettled) return;
    for (const std::unique_ptr<TdxBookmark>& standIn : FStandIns) standIn->UpdateInterval();
    FSettled = true;
  }

 private:
  TdxPieceTable& FTable;
  std::vector<std::unique_ptr<TdxBookmark>> FStandIns;
  bool FSettled = false;
};

}  // namespace

std::unique_ptr<TdxVisitableDocumentIntervalBoundaryIterator>
TdxHtmlContentExporter::CreateIntervalBoundaryIterator() {
  return std::make_unique<TdxHtmlBookmarkBoundaryIterator>(PieceTable());
}

void TdxHtmlContentExporter::ExportIntervalBoundariesAt(int32_t ARunIndex, int32_t AOffset) {
  if (auto* iterator = dynamic_cast<TdxHtmlBookmarkBoundaryIterator*>(IntervalBoundaryIterator()))
    iterator->Settle();
  TdxDocumentModelExporter::ExportIntervalBoundariesAt(ARunIndex, AOffset);
}

void TdxHtmlContentExporter::ExportBookmarkStart(TdxBookmark& ABookmark) {
  auto* anchor = Make<TdxHtmlAnchor>();
  const String name = htmlexport::RemoveXmlForbidden(ABookmark.Name());
  if (FOptions->UseHtml5())
    anchor->SetAttribute(u"id", name);
  else
    anchor->SetName(name);
  AddChildControl(CurrentParent(), anchor);
  PushControl(anchor);
  FExportedBookmarks[&ABookmark] = anchor;
  FLastCreatedTextControl = nullptr;
}

void TdxHtmlContentExporter::ExportBookmarkEnd(TdxBookmark& ABookmark) {
  auto found = FExportedBookmarks.find(&ABookmark);
  if (found == FExportedBookmarks.end()) return;
  TdxWebControlBase* anchor = found->second;
  FExportedBookmarks.erase(found);
  if (FControlStack.size() > 1 && CurrentParent() == anchor) {
    PopControl();
    FLastCreatedTextControl = nullptr;
  }
}
