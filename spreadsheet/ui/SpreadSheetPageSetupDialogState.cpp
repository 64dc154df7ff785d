/*
 * Turns a sheet's print options into the plain values a page setup window shows, and turns those
 * values back into options. Load has to run before Apply: it fixes the reference style, the
 * reading direction and the exact margins that the later conversions depend on. Header and footer
 * texts travel between three separate sections and one joined list entry, while print ranges
 * travel between rectangles and typed text. Apply checks the print area first and then makes its
 * writes inside a single history action. The last function is independent of this state and splits
 * a preview's width into three columns.
 */
#include "spreadsheet/ui/SpreadSheetPageSetupDialogState.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/printing/PaperList.h"
#include "spreadsheet/formulas/References.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/ui/SpreadSheetPrintingActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

namespace {

using TPageMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;

// The preset patterns: %0 is the section separator, %1 the user's name.
constexpr const char16_t* kHeaderFooterPresets[] = {
    u"%0:sPage &P%0:s",
    u"%0:sPage &P of &N%0:s",
    u"%0:s&A%0:s",
    u"Confidential%0:s&D%0:sPage &P",
    u"%0:s&A%0:sPage &P",
    u"&A%0:sConfidential%0:sPage &P",
    u"%0:sPage &P%0:s&A",
    u"%1:s%0:sPage &P%0:s&D",
    u"%0:sPrepared by %1:s &D%0:sPage &P",
};

// The search resumes behind the inserted text, so a replacement that contains AFrom is not
// expanded again. AFrom must not be empty: an empty search text matches at each position and the
// loop would not end.
String ReplaceAll(String AText, StringView AFrom, StringView ATo) {
  size_t position = 0;
  while ((position = AText.find(AFrom, position)) != String::npos) {
    AText.replace(position, AFrom.size(), ATo);
    position += ATo.size();
  }
  return AText;
}

// Keeps empty parts, so n separators give n + 1 parts: ";Page &P;" becomes "", "Page &P" and "".
// An empty entry gives one empty part, which SetFromEntry recognises by its count being below
// three.
std::vector<String> SplitSections(const String& AEntry) {
  std::vector<String> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = AEntry.find(u';', start);
    if (end == String::npos) {
      parts.push_back(AEntry.substr(start));
      return parts;
    }
    parts.push_back(AEntry.substr(start, end - start));
    start = end + 1;
  }
}

// Halves round away from zero as they read: 0.75 in is 19.05 mm, shown as 19.1, though its binary
// value falls a hair below the half.
double RoundToTenth(double AValue) { return std::round(AValue * 10.0 + (AValue >= 0 ? 1e-7 : -1e-7)) / 10.0; }

// Yields a definite yes or no, so what Apply stores reads back the same through the bTrue
// comparisons in Load.
TdxDefaultBoolean Explicit(bool AValue) {
  return AValue ? TdxDefaultBoolean::bTrue : TdxDefaultBoolean::bFalse;
}

}  // namespace

TdxSpreadSheetPageSetupDialogState::TdxSpreadSheetPageSetupDialogState(bool AUSMeasurement,
                                                                       const String& AUserName)
    : FInches(AUSMeasurement) {
  dxSpreadSheetRegisterUiTexts();
  // The empty entry has to be first: both indexes start at 0, and EntryOf returns an empty string
  // for a text without sections, which IndexOf must find here.
  FHeaderEntries.push_back(String());
  // The separator is filled in before the user's name, so a name that happens to contain "%0:s"
  // stays as it is. With the name "Me", the pattern "%1:s%0:sPage &P%0:s&D" becomes "Me;Page
  // &P;&D".
  for (const char16_t* pattern : kHeaderFooterPresets)
    FHeaderEntries.push_back(ReplaceAll(ReplaceAll(pattern, u"%0:s", u";"), u"%1:s", AUserName));
  // The lists start equal but are separate copies, as IndexOf later appends custom headers and
  // footers to their own list. An index into one is therefore not valid for the other.
  FFooterEntries = FHeaderEntries;
}

String TdxSpreadSheetPageSetupDialogState::UnitText() const {
  return platform::GetResourceString(FInches ? sdxPageSetupDialogUnitsInches
                                             : sdxPageSetupDialogUnitsMillimeters);
}

const std::array<double, 6>& TdxSpreadSheetPageSetupDialogState::DefaultMargins() {
  // By TMargin: footer, header, bottom, left, right, top; the printed page's defaults.
  static const std::array<double, 6> margins{0.3, 0.3, 0.75, 0.7, 0.7, 0.75};
  return margins;
}

// Shows one decimal in either unit: 0.7 in is 17.78 mm and shows as 17.8. The lost digits are why
// Load keeps the exact inches beside the shown value.
double TdxSpreadSheetPageSetupDialogState::ToShown(double AInches) const {
  return RoundToTenth(FInches ? AInches : AInches * 25.4);
}

// Does not undo the rounding of ToShown: 17.8 mm gives about 0.7008 in, not 0.7. Apply therefore
// calls this for changed boxes and not for untouched ones.
double TdxSpreadSheetPageSetupDialogState::ToInches(double AShown) const {
  return FInches ? AShown : AShown / 25.4;
}

String TdxSpreadSheetPageSetupDialogState::EntryOf(const THeaderFooterText& AText) const {
  // CR LF pairs are dropped so that a section of several lines makes a single list line. This
  // cleans the entry alone; the text object keeps its line breaks until an entry is chosen for it.
  auto clean = [](const String& ASection) { return platform::Trim(ReplaceAll(ASection, u"\r\n", u"")); };
  const String left = clean(AText.LeftSection()), center = clean(AText.CenterSection()),
               right = clean(AText.RightSection());
  // Without this, a text with no sections would give ";;", match nothing in the list and be
  // appended as a second blank-looking entry.
  if (left.empty() && center.empty() && right.empty()) return String();
  return FRightToLeft ? right + u";" + center + u";" + left : left + u";" + center + u";" + right;
}

// Compares whole entries exactly and appends on a miss, so the result is a valid index in either
// case and a repeated custom text is added once. Entries are appended at the end, which keeps
// indexes handed out earlier valid.
int32_t TdxSpreadSheetPageSetupDialogState::IndexOf(std::vector<String>& AEntries, const String& AEntry) {
  for (size_t i = 0; i < AEntries.size(); ++i)
    if (AEntries[i] == AEntry) return static_cast<int32_t>(i);
  AEntries.push_back(AEntry);
  return static_cast<int32_t>(AEntries.size() - 1);
}

// The reverse of EntryOf, under the same FRightToLeft. Reset comes first, so sections of the
// previous choice cannot survive when the new entry is empty or has fewer than three parts.
void TdxSpreadSheetPageSetupDialogState::SetFromEntry(THeaderFooterText& AText, const String& AEntry) const {
  const std::vector<String> parts = SplitSections(AEntry);
  AText.Reset();
  if (parts.size() < 3) return;
  // A section of a typed entry may hold the separator itself: what follows the second one is the
  // right section.
  String right = parts[2];
  // Puts back the separators that the split removed: "a;b;c;d" gives left "a", centre "b" and
  // right "c;d".
  for (size_t i = 3; i < parts.size(); ++i) right += u";" + parts[i];
  String left = platform::Trim(parts[0]);
  const String center = platform::Trim(parts[1]);
  right = platform::Trim(right);
  // Entries are in reading order, so on a right-to-left sheet the first part of "a;b;c" belongs to
  // the right section. The swap follows the joining above, so surplus parts stay with the last
  // section read.
  if (FRightToLeft) std::swap(left, right);
  // A text with any section is kept as assigned: a preset such as ";Page &P;" must be written to
  // the workbook's file like a typed header is.
  if (left.empty() && center.empty() && right.empty()) return;
  AText.SetLeftSection(left);
  AText.SetCenterSection(center);
  AText.SetRightSection(right);
}

// An index outside the list, such as -1 for no selection, leaves both the header and the current
// index alone.
void TdxSpreadSheetPageSetupDialogState::SelectHeaderEntry(int32_t AIndex) {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FHeaderEntries.size()) return;
  FHeaderIndex = AIndex;
  SetFromEntry(Header, FHeaderEntries[static_cast<size_t>(AIndex)]);
}

void TdxSpreadSheetPageSetupDialogState::SelectFooterEntry(int32_t AIndex) {
  if (AIndex < 0 || static_cast<size_t>(AIndex) >= FFooterEntries.size()) return;
  FFooterIndex = AIndex;
  SetFromEntry(Footer, FFooterEntries[static_cast<size_t>(AIndex)]);
}

// Reads the two texts without changing them. EntryOf depends on the reading direction, so Load
// sets FRightToLeft before it calls this; otherwise the sections would be listed in the wrong
// order.
void TdxSpreadSheetPageSetupDialogState::HeaderFooterChanged() {
  FHeaderIndex = IndexOf(FHeaderEntries, EntryOf(Header));
  FFooterIndex = IndexOf(FFooterEntries, EntryOf(Footer));
}

bool TdxSpreadSheetPageSetupDialogState::ParseReference(const String& AText, TReferenceKind AKind,
                                                        TRect& AArea) const {
  // Trimmed before the doubling below, so that " 3 " becomes "3:3" without blanks around the
  // colon.
  String text = platform::Trim(AText);
  if (text.empty()) return false;
  // A row or column alone ("3", "C") stands for the whole row or column.
  if (AKind == TReferenceKind::Rows && text.find(u':') == String::npos) text += u":" + text;
  if (AKind == TReferenceKind::Columns && text.find(u':') == String::npos) text += u":" + text;
  if (!dxSpreadSheetReferences::TryParseAreaReference(text, FR1C1, AArea)) return false;
  // Refuses an area that starts before the first cell or ends before it starts, so callers can
  // rely on ordered bounds.
  if (AArea.Left < 0 || AArea.Top < 0 || AArea.Right < AArea.Left || AArea.Bottom < AArea.Top) return false;
  // Parsing alone is not enough for repeated titles: a block such as A1:B2 is a good reference but
  // covers neither entire rows nor entire columns, so it passes for a print area only.
  switch (AKind) {
    case TReferenceKind::Rows:
      return dxSpreadSheetReferences::IsEntireRowArea(AArea);
    case TReferenceKind::Columns:
      return dxSpreadSheetReferences::IsEntireColumnArea(AArea);
    case TReferenceKind::Area:
      break;
  }
  return true;
}

// On failure AAreas may already hold the ranges read before the bad one, so use it only when the
// result is true.
bool TdxSpreadSheetPageSetupDialogState::ParseReferences(const String& AText, TReferenceKind AKind,
                                                         std::vector<TRect>& AAreas) const {
  AAreas.clear();
  if (AKind != TReferenceKind::Area) {
    TRect area;
    if (!ParseReference(AText, AKind, area)) return false;
    AAreas.push_back(area);
    return true;
  }
  size_t start = 0;
  // The test is <= so that a separator at the end still yields one more, empty piece, which
  // ParseReference refuses. In "A1:B2," the comma is at 5, start becomes 6, equal to the size, and
  // the text is rejected.
  while (start <= AText.size()) {
    const size_t end = AText.find_first_of(u",;", start);
    TRect area;
    if (!ParseReference(AText.substr(start, end == String::npos ? String::npos : end - start), AKind, area))
      return false;
    AAreas.push_back(area);
    if (end == String::npos) break;
    start = end + 1;
  }
  return !AAreas.empty();
}

// ParseReferences returns false for a blank text, yet a blank box is a proper way to say none,
// hence the separate test.
bool TdxSpreadSheetPageSetupDialogState::IsValidReference(const String& AText, TReferenceKind AKind) const {
  std::vector<TRect> areas;
  return platform::Trim(AText).empty() || ParseReferences(AText, AKind, areas);
}

bool TdxSpreadSheetPageSetupDialogState::ReferenceArea(const String& AText, TReferenceKind AKind,
                                                       TRect& AArea) const {
  std::vector<TRect> areas;
  if (!ParseReferences(AText, AKind, areas)) return false;
  // A successful parse yields at least one area, so front() exists. The box then grows over the
  // others: "A1:B2,D4:E5" gives A1:E5. AArea is left untouched on failure.
  AArea = areas.front();
  for (const TRect& area : areas)
    AArea = {std::min(AArea.Left, area.Left), std::min(AArea.Top, area.Top),
             std::max(AArea.Right, area.Right), std::max(AArea.Bottom, area.Bottom)};
  return true;
}

String TdxSpreadSheetPageSetupDialogState::ReferenceText(
    TdxSpreadSheetTableViewOptionsPrintRect& ARect) const {
  if (!ARect.Assigned()) return String();
  // Every range of a print area of several, in their order.
  std::vector<TRect> areas = ARect.Rects();
  // An assigned rectangle may come with an empty list, in which case its single Rect is the one
  // range.
  if (areas.empty()) areas.push_back(ARect.Rect());
  String result;
  for (const TRect& area : areas) {
    // The comma is one of the separators ParseReferences accepts, so a loaded print area of
    // several ranges can be read back by Apply.
    if (!result.empty()) result += u',';
    result += dxSpreadSheetReferences::AreaToReferenceText(
        area, FR1C1,
        static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteColumn) |
            static_cast<uint32_t>(TdxSpreadSheetCellReferenceOption::croAbsoluteRow),
        String());
  }
  return result;
}

void TdxSpreadSheetPageSetupDialogState::Load(TdxCustomSpreadSheet& ASpreadSheet,
                                              TdxSpreadSheetTableView& ASheet) {
  // These two flags come first because ReferenceText and HeaderFooterChanged, called further down,
  // read them.
  FR1C1 = ASpreadSheet.OptionsView().R1C1Reference();
  FRightToLeft = ASheet.Options().ActualRightToLeftLayout();
  TdxSpreadSheetTableViewOptionsPrint& options = ASheet.OptionsPrint();
  auto& page = options.Page();
  using TScaleMode = TdxSpreadSheetTableViewOptionsPrintPageScaleMode;
  FitToPage = page.ScaleMode() == TScaleMode::oppsmFitToPage;
  // The stored percentage is shown only in the adjust mode; in other modes the box offers 100.
  AdjustTo = page.ScaleMode() == TScaleMode::oppsmAdjustToScale ? page.Scale() : 100;
  // 0 is any number of pages that way; one of the two is a number.
  FitToWide = static_cast<int32_t>(std::min<uint32_t>(page.FitToWidth(), 32767));
  // The cap is applied while the number is still unsigned; a huge stored count could otherwise
  // turn negative in the int32_t.
  FitToTall = static_cast<int32_t>(std::min<uint32_t>(page.FitToHeight(), 32767));
  if (FitToWide == 0 && FitToTall == 0) FitToWide = 1;
  Landscape = page.Orientation() == TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape;
  FirstPageNumber =
      page.FirstPageNumber() == 0 ? String() : platform::FromUtf8(std::to_string(page.FirstPageNumber()));
  // Three cases: no assigned paper gives the default code, an assigned one with a code of 0 or
  // less counts as custom, and otherwise the stored code is taken.
  PaperID = page.PaperAssigned() ? (page.PaperSizeID() <= 0 ? dxCustomPaperID : page.PaperSizeID())
                                 : dxDefaultPaperID;

  for (size_t m = 0; m < Margins.size(); ++m) {
    FLoadedInches[m] =
        page.MarginsAssigned() ? page.Margin(static_cast<TPageMargin>(m)) : DefaultMargins()[m];
    // Margins and FLoadedShown receive the very same double, so Apply can detect an untouched box
    // with a plain ==.
    FLoadedShown[m] = Margins[m] = ToShown(FLoadedInches[m]);
  }
  CenterHorizontally = options.Printing().HorizontalCentered == TdxDefaultBoolean::bTrue;
  CenterVertically = options.Printing().VerticalCentered == TdxDefaultBoolean::bTrue;

  auto& headerFooter = options.HeaderFooter();
  Header.Assign(headerFooter.CommonHeader());
  Footer.Assign(headerFooter.CommonFooter());
  AlignWithMargins = headerFooter.ActualAlignWithMargins();
  ScaleWithDocument = headerFooter.ActualScaleWithDocument();
  HeaderFooterChanged();

  auto& source = options.Source();
  PrintArea = ReferenceText(source.Area());
  RowsToRepeat = ReferenceText(source.RowsToRepeat());
  ColumnsToRepeat = ReferenceText(source.ColumnsToRepeat());
  GridLines = source.ActualGridLines();
  Headings = source.ActualHeaders();
  Errors = source.ActualErrorIndication();
  Comments = source.CellComments();
  BlackAndWhite = options.Printing().BlackAndWhite == TdxDefaultBoolean::bTrue;
  Draft = options.Printing().Draft == TdxDefaultBoolean::bTrue;
  DownThenOver = options.Printing().ActualPageOrder() ==
                 TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDownThenOver;
}

bool TdxSpreadSheetPageSetupDialogState::Apply(TdxCustomSpreadSheet& ASpreadSheet,
                                               TdxSpreadSheetTableView& ASheet) {
  // Tested before the history action opens, so a refused print area leaves neither a partial
  // change nor an undo step.
  if (!IsValidReference(PrintArea, TReferenceKind::Area)) return false;
  dxSpreadSheetChangePrintOptions(ASpreadSheet, ASheet, [this, &ASheet] {
    TdxSpreadSheetTableViewOptionsPrint& options = ASheet.OptionsPrint();
    auto& page = options.Page();
    uint32_t first = 0;
    for (char16_t c : platform::Trim(FirstPageNumber)) {
      // The limit is checked before multiplying, so the largest result is 100000000 * 10 + 9,
      // which fits 32 bits. Any other character, as in "12a", or a longer number gives 0, the
      // value Load shows as an empty box.
      if (c < u'0' || c > u'9' || first > 100000000u) {
        first = 0;
        break;
      }
      first = first * 10 + static_cast<uint32_t>(c - u'0');
    }
    page.SetFirstPageNumber(first);
    // Only the chosen mode's numbers are written; the boxes of the other mode are ignored.
    if (FitToPage) {
      // An emptied box fits any number of pages that way; both emptied fit one page wide.
      const int32_t wide = std::max(FitToWide, 0), tall = std::max(FitToTall, 0);
      page.SetFitToWidth(static_cast<uint32_t>(wide == 0 && tall == 0 ? 1 : wide));
      page.SetFitToHeight(static_cast<uint32_t>(tall));
    } else {
      page.SetScale(AdjustTo);
    }
    // A code that is not in the paper list is passed over too, and the stored paper stays.
    if (PaperID != dxCustomPaperID && dxFindPaperByDMPaper(PaperID) != nullptr) page.SetPaperSizeID(PaperID);
    page.SetOrientation(Landscape ? TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoLandscape
                                  : TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault);
    // A margin of 0.75 in shows as 19.1 mm. Left alone it is saved as 0.75, whereas converting
    // 19.1 back would give about 0.752. Typed negative values become 0.
    for (size_t m = 0; m < Margins.size(); ++m)
      page.SetMargin(static_cast<TPageMargin>(m),
                     Margins[m] == FLoadedShown[m] ? FLoadedInches[m] : std::max(ToInches(Margins[m]), 0.0));
    options.Printing().HorizontalCentered = Explicit(CenterHorizontally);
    options.Printing().VerticalCentered = Explicit(CenterVertically);

    auto& headerFooter = options.HeaderFooter();
    headerFooter.CommonFooter().Assign(Footer);
    headerFooter.CommonHeader().Assign(Header);
    headerFooter.SetAlignWithMargins(Explicit(AlignWithMargins));
    headerFooter.SetScaleWithDocument(Explicit(ScaleWithDocument));

    auto& source = options.Source();
    // A blank text clears the stored range, and a text that does not parse changes nothing. The
    // print area was checked on entry, so that silent case concerns the repeated rows and columns.
    auto store = [this](TdxSpreadSheetTableViewOptionsPrintRect& ARect, const String& AText,
                        TReferenceKind AKind) {
      std::vector<TRect> areas;
      if (platform::Trim(AText).empty())
        ARect.Reset();
      else if (ParseReferences(AText, AKind, areas))
        ARect.SetRects(areas);
    };
    store(source.Area(), PrintArea, TReferenceKind::Area);
    store(source.RowsToRepeat(), RowsToRepeat, TReferenceKind::Rows);
    store(source.ColumnsToRepeat(), ColumnsToRepeat, TReferenceKind::Columns);
    source.SetGridLines(Explicit(GridLines));
    source.SetHeaders(Explicit(Headings));
    options.Printing().BlackAndWhite = Explicit(BlackAndWhite);
    options.Printing().Draft = Explicit(Draft);
    source.SetCellComments(Comments);
    source.SetErrorIndication(Errors);
    options.Printing().PageOrder =
        DownThenOver ? TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDownThenOver
                     : TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppOverThenDown;
    // Reports a change without comparing old and new values, so confirming untouched settings also
    // ends as a completed action.
    return true;
  });
  return true;
}

std::array<int32_t, 3> dxSpreadSheetHeaderFooterPreviewColumns(int32_t AWidth, int32_t ALeft, int32_t ACenter,
                                                               int32_t ARight) {
  // Both sides get the wider side's measure, which keeps the centre column in the middle. Negative
  // widths count as 0, and 64 bits leave room for the products in edge.
  const int64_t side = std::max({ALeft, ARight, 0});
  const int64_t measured[3] = {side, std::max(ACenter, 0), side};
  const int64_t total = measured[0] + measured[1] + measured[2];
  std::array<int32_t, 3> result{0, 0, 0};
  // Also keeps edge from dividing by a total of zero.
  if (total <= 0 || AWidth <= 0) return result;
  // Rounded half away from zero: the edges fall where the proportion puts them.
  auto edge = [&](int64_t ABefore) {
    return static_cast<int32_t>((2 * int64_t{AWidth} * ABefore + total) / (2 * total));
  };
  int64_t before = 0;
  for (size_t i = 0; i < 3; ++i) {
    // Each column is the gap between two rounded edges, so rounding errors cannot add up. For
    // AWidth 100 and texts 30, 20 and 10 the measures are 30, 20, 30, the edges 0, 38, 63, 100 and
    // the columns 38, 25, 37.
    result[i] = std::max(0, edge(before + measured[i]) - edge(before));
    before += measured[i];
  }
  return result;
}
