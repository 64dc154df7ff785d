/*
 * Walks a layout from its pages down to its boxes, appending text to one string, and picks lines
 * out of such a dump by their first word. Each dump function makes a TdxLayoutDumpWriter of its
 * own, so nothing carries over from one dump to the next. Inside the writer Page leads to Area,
 * Area to Column and Column to Row, while the layouts of text boxes and frames join this path at
 * Column. The chosen details are asked for before each optional part.
 */
#include "richedit/layout/LayoutDump.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <utility>

#include "platform/core/String.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRunBase.h"

namespace {

using D = TdxLayoutDumpDetail;

std::string DumpPosition(const TdxFormatterPosition& APosition) {
  return std::to_string(APosition.RunIndex) + "." + std::to_string(APosition.Offset);
}

// Quoted, with the characters that would break the line or the quotes escaped.
std::string Quoted(const String& AText) {
  // Escaping the line feed keeps each element on one line of the dump, which LayoutDumpLines
  // relies on when it splits at line feeds.
  std::string result = "\"";
  for (const char ch : platform::ToUtf8(AText)) {
    // Where char is signed, the bytes of a multi-byte UTF-8 character are negative and would pass
    // the test for control characters below; as unsigned values they are 0x80 or more and are
    // copied as they are.
    const auto code = static_cast<unsigned char>(ch);
    switch (ch) {
      case '"':
        result += "\\\"";
        break;
      case '\\':
        result += "\\\\";
        break;
      case '\t':
        result += "\\t";
        break;
      case '\n':
        result += "\\n";
        break;
      case '\r':
        result += "\\r";
        break;
      case '\v':
        result += "\\v";
        break;
      case '\f':
        result += "\\f";
        break;
      default:
        if (code < 0x20) {
          static const char kHex[] = "0123456789ABCDEF";
          // The high half comes first: code 0x1F gives the digits 1 and F.
          result += std::string("\\x") + kHex[code >> 4] + kHex[code & 15];
        } else {
          result += ch;
        }
    }
  }
  return result + "\"";
}

}  // namespace

std::string LayoutDumpRect(const TRect& ARect) {
  return "(" + std::to_string(ARect.Left) + "," + std::to_string(ARect.Top) + "," +
         std::to_string(ARect.Right) + "," + std::to_string(ARect.Bottom) + ")";
}

// The first test that fits decides, so a new kind needs its line ahead of any class it derives
// from; a box that no test knows comes out as "Text". ABox must not be null, as IsSpaceBox is
// called on it once the first casts have failed.
const char* LayoutBoxKind(const TdxBox* ABox) {
  if (dynamic_cast<const TdxHyphenBox*>(ABox)) return "Hyphen";
  if (dynamic_cast<const TdxParagraphMarkBox*>(ABox)) return "Mark";
  if (dynamic_cast<const TdxSectionMarkBox*>(ABox)) return "Section";
  if (dynamic_cast<const TdxLineBreakBox*>(ABox)) return "Line";
  if (dynamic_cast<const TdxPageBreakBox*>(ABox)) return "Page";
  if (dynamic_cast<const TdxColumnBreakBox*>(ABox)) return "Column";
  if (dynamic_cast<const TdxTabSpaceBox*>(ABox)) return "Tab";
  if (ABox->IsSpaceBox() || dynamic_cast<const IdxSpaceBox*>(ABox)) return "Space";
  if (dynamic_cast<const TdxLayoutDependentTextBox*>(ABox)) return "Field";
  if (dynamic_cast<const TdxNumberingListBox*>(ABox)) return "List";
  if (dynamic_cast<const TdxInlinePictureBox*>(ABox)) return "Picture";
  if (dynamic_cast<const TdxFloatingObjectAnchorBox*>(ABox)) return "Anchor";
  if (dynamic_cast<const TdxSeparatorBox*>(ABox)) return "Separator";
  return "Text";
}

namespace {

// The text a box shows, read from its piece table only where its positions lie inside it: a
// layout being debugged may hold boxes of runs that are gone.
bool BoxText(const TdxBox* ABox, TdxCustomPieceTable* APieceTable, String& AText) {
  // These boxes are asked for their text without a piece table, so the position checks below do
  // not apply to them.
  if (dynamic_cast<const TdxLayoutDependentTextBox*>(ABox) ||
      dynamic_cast<const TdxNumberingListBox*>(ABox) || dynamic_cast<const TdxLineNumberBox*>(ABox)) {
    AText = ABox->GetText(nullptr);
    return true;
  }
  if (dynamic_cast<const TdxPositionBox*>(ABox) == nullptr) return false;
  auto* table = dynamic_cast<TdxSimplePieceTable*>(APieceTable);
  if (table == nullptr) return false;
  const TdxFormatterPosition start = ABox->StartPos(), end = ABox->EndPos();
  // The run index is checked before GetItem uses it, and a box that spans two runs is refused as
  // well.
  if (start.RunIndex < 0 || start.RunIndex >= table->Runs()->Count() || end.RunIndex != start.RunIndex)
    return false;
  const int32_t length = table->Runs()->GetItem(start.RunIndex)->Length();
  // The end position is inclusive: in a run of 5 characters the last offset allowed is 4, and in
  // an empty run no offset passes.
  if (start.Offset < 0 || end.Offset < start.Offset || end.Offset >= length) return false;
  // Positions within range do not rule out a failure while the text is read. Such a failure costs
  // the row its text, shown as "?", and the dump goes on.
  try {
    AText = ABox->GetText(table);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// Methods only append to FResult, so the order of the calls is the order of the lines, and one
// writer can take several pages in turn. ADepth is the number of leading spaces; each caller
// passes one more for what lies inside its own element.
class TdxLayoutDumpWriter {
 public:
  explicit TdxLayoutDumpWriter(const TdxLayoutDumpDetails& ADetails) : FDetails(ADetails) {}

  void Page(const TdxPage& APage, int32_t AIndex) {
    std::string line = "page " + std::to_string(AIndex);
    // Indices count from 0 and ordinals from 1: page 0 with ordinal 1 gets no remark, page 0 with
    // ordinal 5 gets "numbered 5".
    if (APage.PageOrdinal() != AIndex + 1) line += " numbered " + std::to_string(APage.PageOrdinal());
    if (Has(D::PageBounds))
      line += " " + LayoutDumpRect(APage.Bounds()) + " client " + LayoutDumpRect(APage.ClientBounds());
    Line(0, line);
    if (Has(D::HeadersFooters) && APage.Header()) Area(*APage.Header(), "header", 1);
    for (int32_t a = 0; a < APage.Areas().Count(); ++a) Area(*APage.Areas()[a], "area", 1);
    if (Has(D::HeadersFooters) && APage.Footer()) Area(*APage.Footer(), "footer", 1);
    // Footnote areas follow the footer and are written whatever details are chosen; the list is
    // null-checked because a page need not have one.
    if (const TdxFootNotePageAreaList* notes = APage.InnerFootNotes())
      for (int32_t n = 0; n < notes->Count(); ++n) Area(*notes->GetItem(n), "footnote", 1);
    // Objects and frames hang on the same detail, so this return skips both.
    if (!Has(D::FloatingObjects)) return;
    // All three labels begin with the word "object", so LayoutDumpLines finds the three sorts
    // under that one kind.
    const std::pair<const TdxPageFloatingObjectList*, const char*> lists[] = {
        {&APage.FloatingObjects(), "object"},
        {&APage.ForegroundFloatingObjects(), "object in front"},
        {&APage.BackgroundFloatingObjects(), "object behind"}};
    for (const auto& [list, kind] : lists)
      for (const TdxFloatingObjectBox* box : *list) {
        Line(1, std::string(kind) + " " + std::to_string(box->StartPos().RunIndex) + " " +
                    LayoutDumpRect(box->ExtendedBounds()));
        Columns(box->DocumentLayout(), 2);
      }
    for (const TdxParagraphFrameBox* frame : APage.ParagraphFrames()) {
      Line(1, "frame " + std::to_string(frame->ParagraphIndex()) + "-" +
                  std::to_string(frame->LastParagraphIndex()) + " at " +
                  std::to_string(frame->StartPos().RunIndex) + " " + LayoutDumpRect(frame->ExtendedBounds()));
      Columns(frame->DocumentLayout(), 2);
    }
  }

  // The area's piece table is handed down to its rows, because a run index means something only
  // within the table it was taken from: run 0 of a header is not run 0 of the body.
  void Area(const TdxPageArea& AArea, const char* AKind, int32_t ADepth) {
    std::string line = AKind;
    if (Has(D::AreaBounds)) line += " " + LayoutDumpRect(AArea.Bounds());
    Line(ADepth, line);
    TdxCustomPieceTable* table = AArea.PieceTable();
    for (int32_t c = 0; c < AArea.Columns().Count(); ++c) Column(*AArea.Columns()[c], table, ADepth + 1);
    if (!Has(D::LineNumbers)) return;
    const TdxBoxCollection& numbers = AArea.LineNumbers();
    for (int32_t i = 0; i < numbers.Count(); ++i) {
      String text;
      Line(ADepth + 1, "number " + (BoxText(numbers[i], table, text) ? Quoted(text) : std::string("?")) +
                           " " + LayoutDumpRect(numbers[i]->Bounds()));
    }
  }

  const std::string& Result() const { return FResult; }

 private:
  bool Has(D ADetail) const { return FDetails.Contains(ADetail); }

  void Line(int32_t ADepth, const std::string& AText) {
    FResult.append(static_cast<size_t>(ADepth), ' ');
    FResult += AText;
    FResult += '\n';
  }

  // The columns of a text box's or a frame's own layout, whatever its pages and areas.
  void Columns(TdxDocumentLayout* ALayout, int32_t ADepth) {
    // An object or frame without a layout of its own gets its one line and no columns. Objects
    // inside the inner layout are not followed, so the walk goes one layout deep.
    if (!ALayout) return;
    for (int32_t p = 0; p < ALayout->Pages().Count(); ++p) {
      const TdxPage& page = *ALayout->Pages()[p];
      for (int32_t a = 0; a < page.Areas().Count(); ++a) {
        const TdxPageArea& area = *page.Areas()[a];
        for (int32_t c = 0; c < area.Columns().Count(); ++c)
          Column(*area.Columns()[c], area.PieceTable(), ADepth);
      }
    }
  }

  void Column(const TdxColumn& AColumn, TdxCustomPieceTable* APieceTable, int32_t ADepth) {
    std::string line = "column";
    if (Has(D::ColumnBounds)) line += " " + LayoutDumpRect(AColumn.Bounds());
    Line(ADepth, line);
    const TdxRowCollection& rows = AColumn.Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) Row(*rows[r], APieceTable, ADepth + 1);
  }

  void Row(const TdxRow& ARow, TdxCustomPieceTable* APieceTable, int32_t ADepth) {
    std::string line = "row";
    if (Has(D::RowBounds)) line += " " + LayoutDumpRect(ARow.Bounds());
    if (Has(D::LineNumbers)) line += " line " + std::to_string(ARow.LineNumber());
    const TdxBoxCollection& boxes = ARow.Boxes();
    if (Has(D::RowText)) {
      String text;
      // One unreadable box makes the text of the whole row unknown: the loop stops and "?"
      // replaces what was gathered, so that half a row cannot pass for a full one in a comparison.
      bool known = true;
      for (int32_t b = 0; b < boxes.Count() && known; ++b) {
        // Skipped before BoxText is asked, so a paragraph mark with outdated positions does not
        // turn a readable row into "?".
        if (dynamic_cast<const TdxParagraphMarkBox*>(boxes[b])) continue;
        String part;
        known = BoxText(boxes[b], APieceTable, part);
        text += part;
      }
      line += " " + (known ? Quoted(text) : std::string("?"));
    }
    if (Has(D::Boxes)) {
      line += ":";
      for (int32_t b = 0; b < boxes.Count(); ++b) {
        const TdxBox* box = boxes[b];
        line += std::string(" ") + LayoutBoxKind(box) + " " + DumpPosition(box->StartPos()) + "-" +
                DumpPosition(box->EndPos());
        if (Has(D::BoxBounds))
          line += "[" + std::to_string(box->Bounds().Left) + "," + std::to_string(box->Bounds().Right) + "]";
      }
    }
    Line(ADepth, line);
  }

  // A copy, so the writer does not depend on how long the caller's set lives.
  TdxLayoutDumpDetails FDetails;
  std::string FResult;
};

}  // namespace

// This is the default of the dump functions; a detail added to the enumeration has to be listed
// here too, or default dumps leave it out.
TdxLayoutDumpDetails AllLayoutDumpDetails() {
  return {D::PageBounds, D::AreaBounds, D::ColumnBounds, D::RowBounds,      D::RowText,
          D::Boxes,      D::BoxBounds,  D::LineNumbers,  D::HeadersFooters, D::FloatingObjects};
}

std::string DumpLayout(TdxDocumentLayout& ALayout, const TdxLayoutDumpDetails& ADetails) {
  TdxLayoutDumpWriter writer(ADetails);
  for (int32_t p = 0; p < ALayout.Pages().Count(); ++p) writer.Page(*ALayout.Pages()[p], p);
  return writer.Result();
}

std::string DumpPage(const TdxPage& APage, int32_t APageIndex, const TdxLayoutDumpDetails& ADetails) {
  TdxLayoutDumpWriter writer(ADetails);
  writer.Page(APage, APageIndex);
  return writer.Result();
}

std::string DumpPageArea(const TdxPageArea& AArea, const TdxLayoutDumpDetails& ADetails) {
  TdxLayoutDumpWriter writer(ADetails);
  // An area does not say what it is, so its class has to tell; any class other than the two tested
  // is called "area". Page needs no such test, as it knows the kind from where it finds the area.
  const char* kind = dynamic_cast<const TdxHeaderPageArea*>(&AArea)   ? "header"
                     : dynamic_cast<const TdxFooterPageArea*>(&AArea) ? "footer"
                                                                      : "area";
  writer.Area(AArea, kind, 0);
  return writer.Result();
}

std::vector<std::string> LayoutDumpLines(std::string_view ADump,
                                         std::initializer_list<std::string_view> AKinds) {
  std::vector<std::string> result;
  size_t start = 0;
  while (start < ADump.size()) {
    size_t end = ADump.find('\n', start);
    // A last line without a line feed runs to the end of the dump; start then lies past the size
    // and the loop ends.
    if (end == std::string_view::npos) end = ADump.size();
    std::string_view line = ADump.substr(start, end - start);
    start = end + 1;
    // For a line of spaces alone the search returns npos; the minimum limits it to the line's
    // size, since removing more than that is undefined.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    // The kind ends at a colon too, because a row dumped with its boxes but no other detail starts
    // with "row:". A bare "column" holds neither character, and substr then takes the whole line.
    const std::string_view kind = line.substr(0, line.find_first_of(" :"));
    for (const std::string_view wanted : AKinds)
      if (kind == wanted) {
        result.emplace_back(line);
        // Leaving at the first match keeps a kind listed twice in AKinds from giving the line
        // twice.
        break;
      }
  }
  return result;
}

std::string LayoutDumpExcerpt(std::string_view ADump, std::initializer_list<std::string_view> AKinds) {
  std::string result;
  for (const std::string& line : LayoutDumpLines(ADump, AKinds)) {
    if (!result.empty()) result += " | ";
    result += line;
  }
  return result;
}

// A null layout is reported rather than followed, since a debugger may call this at any point.
void PrintLayoutDump(TdxDocumentLayout* ALayout) {
  if (!ALayout) {
    std::fputs("no layout\n", stderr);
    return;
  }
  std::fputs(DumpLayout(*ALayout).c_str(), stderr);
}
