/*
 * Keeps the hyperlinks of a sheet's cell areas and floating objects, with their editing, opening,
 * streaming and undo. A hyperlink leaves its target to a data object whose class follows the value
 * type: plain address, place in the workbook or mail address. A setter opens one history step,
 * records the old state, changes the data, brings the cells in line where their look depends on
 * it, and reports the change. The order matters, because the undo command clones the data and
 * reads the position at the moment it is created. The list owns the hyperlinks of cell areas,
 * while an object holds its own, and in lookups a later list item wins over an earlier one.
 */
#include "spreadsheet/model/SpreadSheetHyperlinks.h"

#include <algorithm>
#include <vector>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/TryFinally.h"
#include "platform/core/Uri.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/CellStyles.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

using VT = TdxSpreadSheetHyperlinkValueType;
using AV = TdxSpreadSheetHyperlinkAssignedValue;

namespace {

using TdxSpreadSheetHistoryChangeHyperlinkAction =
    TdxSpreadSheetHistoryDescribedAction<&sdxActionChangeHyperlink>;

// The hyperlink colour of the standard look (TColor: blue in the high byte).
constexpr TColor kHyperlinkColor = 0x00C16305;

String Lower(const String& AText) { return platform::text::LowerCase(AText); }

// Only AText is lowered, so APrefix has to be given in lower case or it can never match.
bool StartsWith(const String& AText, const char16_t* APrefix) { return Lower(AText).rfind(APrefix, 0) == 0; }

std::unique_ptr<TdxSpreadSheetHyperlinkData> CreateData(VT AType) {
  switch (AType) {
    case VT::hvtReference:
      return std::make_unique<TdxSpreadSheetHyperlinkDocumentReference>();
    case VT::hvtEMail:
      return std::make_unique<TdxSpreadSheetHyperlinkEMailReference>();
    default:
      return std::make_unique<TdxSpreadSheetHyperlinkData>();
  }
}

// Areas count rows from 0 and the text counts from 1, so Top 0 becomes row 1. A single cell gives
// one reference, a larger area two joined by a colon.
String AreaText(const TRect& AArea) {
  String text = dxSpreadSheetColumnName(AArea.Left) + platform::IntToStr(AArea.Top + 1);
  if (AArea.Left != AArea.Right || AArea.Top != AArea.Bottom)
    text += u":" + dxSpreadSheetColumnName(AArea.Right) + platform::IntToStr(AArea.Bottom + 1);
  return text;
}

// Quotes the caption when it holds one of the listed characters: "Q1 data" becomes "'Q1 data'!",
// while "Sheet1" becomes "Sheet1!". SetValue of the document reference takes the outer quotes off
// again.
String SheetPrefix(const TdxSpreadSheetCustomView* ASheet) {
  const String& caption = ASheet->Caption();
  const bool quote = caption.find_first_of(u" !'-+()&,;") != String::npos;
  return (quote ? u"'" + caption + u"'" : caption) + u"!";
}

// Recording needs a view, a history and a history that takes commands at the moment; with one of
// them absent the change is still made elsewhere, but not recorded.
bool HistoryAccepts(TdxSpreadSheetTableView* AView) {
  return AView != nullptr && AView->GetHistory() != nullptr && AView->GetHistory()->CanAddCommand();
}

// Areas up to this many cells get every cell made, so that typing into any of them shows the
// link's font; a larger area (whole rows or columns, or an area read from a file) would make
// millions of cells, so there only the cells that exist are changed.
constexpr int64_t kMaxCreatedCells = 65536;

template <typename TProc>
void ForEachAreaCell(TdxSpreadSheetTableView* AView, const TRect& AArea, TProc&& AProc) {
  // Counted in 64 bits, since the product of whole-sheet widths and heights can pass the 32-bit
  // range. An area of 256 by 256 cells gives exactly 65536 and still has its cells created.
  const int64_t count = (static_cast<int64_t>(AArea.Right) - AArea.Left + 1) *
                        (static_cast<int64_t>(AArea.Bottom) - AArea.Top + 1);
  if (count <= kMaxCreatedCells) {
    for (int32_t row = AArea.Top; row <= AArea.Bottom; ++row)
      for (int32_t column = AArea.Left; column <= AArea.Right; ++column)
        AProc(AView->CreateCell(row, column));
    return;
  }
  // The cells are collected before AProc runs, so that changing a cell cannot disturb the walk
  // over the sheet's cells.
  std::vector<TdxSpreadSheetCell*> cells;
  AView->ForEachCell(AArea, [&](TdxSpreadSheetCell* ACell) { cells.push_back(ACell); });
  for (TdxSpreadSheetCell* cell : cells) AProc(cell);
}

// Runs a change of a hyperlink as one "Change Hyperlink" step (or inside the step already open):
// the command and the cell changes that follow belong together.
template <typename TBody>
void HyperlinkStep(TdxSpreadSheetTableView* AView, TBody&& ABody) {
  dxSpreadSheetHistoryActionBracket(HistoryAccepts(AView) ? AView->GetHistory() : nullptr,
                                    &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeHyperlinkAction>,
                                    std::forward<TBody>(ABody));
}

}  // namespace

TdxSpreadSheetHyperlinkTargetKind dxSpreadSheetHyperlinkTargetKind(VT AType, const String& AValue) {
  if (AType == VT::hvtReference) return TdxSpreadSheetHyperlinkTargetKind::htkPlace;
  const String value = platform::Trim(AValue);
  if (StartsWith(value, u"mailto:")) return TdxSpreadSheetHyperlinkTargetKind::htkEMail;
  if (StartsWith(value, u"http://") || StartsWith(value, u"https://"))
    return TdxSpreadSheetHyperlinkTargetKind::htkWeb;
  return TdxSpreadSheetHyperlinkTargetKind::htkOther;
}

// --- data --------------------------------------------------------------------------------------

std::unique_ptr<TdxSpreadSheetHyperlinkData> TdxSpreadSheetHyperlinkData::Clone() const {
  auto result = std::make_unique<TdxSpreadSheetHyperlinkData>();
  result->Assign(*this);
  return result;
}

// Copies the shared fields only. The flags come over whole, so a copy of an executed hyperlink
// counts as executed too.
void TdxSpreadSheetHyperlinkData::Assign(const TdxSpreadSheetHyperlinkData& ASource) {
  AssignedValues = ASource.AssignedValues;
  DisplayText = ASource.DisplayText;
  ScreenTip = ASource.ScreenTip;
  Value = ASource.Value;
}

// The flag decides, not the text: an assigned empty display text stays empty, and only an
// unassigned one falls back to the address.
String TdxSpreadSheetHyperlinkData::GetDisplayText(TdxSpreadSheetTableView* AView) {
  return AssignedValues.Contains(AV::havDisplayText) ? DisplayText : GetValue(AView);
}

String TdxSpreadSheetHyperlinkData::GetValue(TdxSpreadSheetTableView*) { return Value; }

void TdxSpreadSheetHyperlinkData::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteWideString(DisplayText);
  AWriter.WriteWideString(ScreenTip);
  AWriter.WriteWideString(Value);
  TdxSpreadSheetHyperlinkAssignedValues values = AssignedValues;
  // Whether the hyperlink was followed is a matter of the running session and is kept out of the
  // stream.
  values.Exclude(AV::havExecuted);
  // The enum's numeric value is the bit position, so renumbering these values would change the
  // meaning of streams already written.
  uint8_t bits = 0;
  for (AV item : {AV::havDisplayText, AV::havScreenTip, AV::havValue})
    if (values.Contains(item)) bits |= static_cast<uint8_t>(1u << static_cast<uint8_t>(item));
  AWriter.WriteByte(bits);
}

// Reads in the order SaveToStream writes. The flags start empty, so a loaded hyperlink counts as
// not executed, and bits other than the three tested are ignored.
void TdxSpreadSheetHyperlinkData::LoadFromStream(TdxSpreadSheetTableView*, TcxReader& AReader) {
  DisplayText = AReader.ReadWideString();
  ScreenTip = AReader.ReadWideString();
  Value = AReader.ReadWideString();
  const uint8_t bits = AReader.ReadByte();
  AssignedValues = {};
  for (AV item : {AV::havDisplayText, AV::havScreenTip, AV::havValue})
    if ((bits & (1u << static_cast<uint8_t>(item))) != 0) AssignedValues.Include(item);
}

std::unique_ptr<TdxSpreadSheetHyperlinkData> TdxSpreadSheetHyperlinkDocumentReference::Clone() const {
  auto result = std::make_unique<TdxSpreadSheetHyperlinkDocumentReference>();
  result->Assign(*this);
  return result;
}

// A source of another class gives only the shared fields and leaves Area, Name and Sheet as they
// are. Name and Sheet are copied as bare pointers, which is why Validate has to run before they
// are used.
void TdxSpreadSheetHyperlinkDocumentReference::Assign(const TdxSpreadSheetHyperlinkData& ASource) {
  TdxSpreadSheetHyperlinkData::Assign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetHyperlinkDocumentReference*>(&ASource)) {
    Area = source->Area;
    Name = source->Name;
    Sheet = source->Sheet;
  }
}

// Clears Sheet and Name when the workbook no longer holds them. The pointers are only compared
// with the live entries and not followed, so the check works even after the object behind one is
// gone. Without a workbook there is nothing to compare with and both stay as they are.
void TdxSpreadSheetHyperlinkDocumentReference::Validate(TdxSpreadSheetTableView* AView) {
  TdxCustomSpreadSheet* book = AView != nullptr ? AView->SpreadSheet() : nullptr;
  if (book == nullptr) return;
  if (Sheet != nullptr) {
    bool found = false;
    for (int32_t i = 0; i < book->SheetCount() && !found; ++i) found = book->GetSheet(i) == Sheet;
    if (!found) Sheet = nullptr;
  }
  if (Name != nullptr) {
    bool found = false;
    for (int32_t i = 0; i < book->DefinedNames().Count() && !found; ++i)
      found = book->DefinedNames().GetName(i) == Name;
    if (!found) Name = nullptr;
  }
}

// A defined name is enough by itself; otherwise a sheet and an area within the grid limits are
// needed. This does not find out whether the pointers are still alive, so Validate comes first.
bool TdxSpreadSheetHyperlinkDocumentReference::IsValid() const {
  if (Name != nullptr) return true;
  return Sheet != nullptr && dxSpreadSheetIsValidArea(Area) && Area.Right <= dxSpreadSheetMaxColumnIndex &&
         Area.Bottom <= dxSpreadSheetMaxRowIndex;
}

// Resolves the text to a sheet and area or to a defined name. "='Q1 data'!B2:C3" loses its "=", is
// split at the "!", and gives the caption "Q1 data" and the place "B2:C3". When nothing matches,
// Value still holds the text, and GetValue returns that.
void TdxSpreadSheetHyperlinkDocumentReference::SetValue(TdxSpreadSheetTableView* AView,
                                                        const String& AValue) {
  Value = !AValue.empty() && AValue.front() == u'=' ? AValue.substr(1) : AValue;
  // The old target is dropped before parsing, so a text that cannot be resolved does not leave the
  // hyperlink pointing at its former place.
  Name = nullptr;
  Sheet = nullptr;
  Area = cxInvalidRect;
  TdxCustomSpreadSheet* book = AView != nullptr ? AView->SpreadSheet() : nullptr;
  if (book == nullptr) return;
  const String text = platform::Trim(Value);
  // The last "!" is the separator, since a quoted caption may contain one itself.
  const size_t bang = text.rfind(u'!');
  // A text without a sheet part refers to the sheet that holds the hyperlink.
  TdxSpreadSheetCustomView* sheet = AView;
  String place = text;
  if (bang != String::npos) {
    String caption = text.substr(0, bang);
    if (caption.size() >= 2 && caption.front() == u'\'' && caption.back() == u'\'')
      caption = caption.substr(1, caption.size() - 2);
    sheet = book->GetSheetByName(caption);
    place = text.substr(bang + 1);
  }
  TRect area;
  // An area is tried before a name, so a text that reads as a cell reference is never looked up
  // among the defined names once its sheet is found.
  if (sheet != nullptr && dxSpreadSheetTryParseA1Area(place, area) && dxSpreadSheetIsValidArea(area)) {
    Sheet = sheet;
    Area = area;
  } else if (TdxSpreadSheetDefinedName* name = book->DefinedNames().GetItemByName(text)) {
    Name = name;
    Area = TRect{0, 0, 0, 0};
  }
}

// Builds the text from the live name or sheet, so a renamed sheet shows up with its current
// caption; the stored Value serves only when neither is usable. The sheet prefix is left out for
// AView's own sheet. A non-empty result starts with "=", which makes SetValue of the hyperlink
// read it as a reference again.
String TdxSpreadSheetHyperlinkDocumentReference::GetValue(TdxSpreadSheetTableView* AView) {
  Validate(AView);
  String result;
  if (Name != nullptr)
    result = Name->ToString();
  else if (IsValid())
    result = (Sheet != AView ? SheetPrefix(Sheet) : String()) + AreaText(Area);
  else
    result = Value;
  if (!result.empty() && result.front() != u'=') result.insert(result.begin(), u'=');
  return result;
}

// The "=" marks a reference in the address but is not part of what the user should see, so "=B3"
// is shown as "B3".
String TdxSpreadSheetHyperlinkDocumentReference::GetDisplayText(TdxSpreadSheetTableView* AView) {
  if (AssignedValues.Contains(AV::havDisplayText)) return DisplayText;
  String result = GetValue(AView);
  if (!result.empty() && result.front() == u'=') result.erase(0, 1);
  return result;
}

// Pointers mean nothing in a stream, so the name's text and the sheet's caption are written
// instead, each behind a flag that tells whether it follows. Both pointers are followed here, so
// they have to be validated beforehand, as the list's SaveToStream does.
void TdxSpreadSheetHyperlinkDocumentReference::SaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetHyperlinkData::SaveToStream(AWriter);
  AWriter.WriteRect(Area);
  AWriter.WriteBoolean(Name != nullptr);
  if (Name != nullptr) AWriter.WriteWideString(Name->ToString());
  AWriter.WriteBoolean(Sheet != nullptr);
  if (Sheet != nullptr) AWriter.WriteWideString(Sheet->Caption());
}

void TdxSpreadSheetHyperlinkDocumentReference::LoadFromStream(TdxSpreadSheetTableView* AView,
                                                              TcxReader& AReader) {
  TdxSpreadSheetHyperlinkData::LoadFromStream(AView, AReader);
  Area = AReader.ReadRect();
  TdxCustomSpreadSheet* book = AView != nullptr ? AView->SpreadSheet() : nullptr;
  Name = nullptr;
  Sheet = nullptr;
  // The text is read even without a workbook to search, because skipping it would put the reads
  // that follow out of step. A name that is not found leaves Name null.
  if (AReader.ReadBoolean()) {
    const String text = AReader.ReadWideString();
    if (book != nullptr)
      for (int32_t i = 0; i < book->DefinedNames().Count() && Name == nullptr; ++i)
        if (book->DefinedNames().GetName(i)->ToString() == text) Name = book->DefinedNames().GetName(i);
  }
  if (AReader.ReadBoolean()) {
    const String caption = AReader.ReadWideString();
    if (book != nullptr) Sheet = book->GetSheetByName(caption);
  }
}

std::unique_ptr<TdxSpreadSheetHyperlinkData> TdxSpreadSheetHyperlinkEMailReference::Clone() const {
  auto result = std::make_unique<TdxSpreadSheetHyperlinkEMailReference>();
  result->Assign(*this);
  return result;
}

void TdxSpreadSheetHyperlinkEMailReference::Assign(const TdxSpreadSheetHyperlinkData& ASource) {
  TdxSpreadSheetHyperlinkData::Assign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetHyperlinkEMailReference*>(&ASource))
    Subject = source->Subject;
}

// Splits an address into the recipient part and the subject. For "mailto:box?subject=Hi%20all"
// start is 7 and s is 10, so Value becomes "box" and Subject, taken from position 19, becomes "Hi
// all".
void TdxSpreadSheetHyperlinkEMailReference::SetValue(TdxSpreadSheetTableView*, const String& AValue) {
  const String text = platform::Trim(AValue);
  // The positions found in this lowered copy are applied to text itself, so both have to have the
  // same length.
  const String lower = Lower(text);
  const size_t m = lower.find(u"mailto:");
  const size_t s = lower.find(u"?subject=");
  const size_t start = m != String::npos ? m + 7 : 0;
  // A subject read from an address is stored decoded, so that writing it encodes it once.
  Subject = s != String::npos ? platform::UriDecode(text.substr(s + 9)) : String();
  // The test s >= start guards the unsigned subtraction: if "?subject=" stood before "mailto:",
  // the length would wrap around. In that case the rest of the text from start is taken.
  Value = text.substr(start, s != String::npos && s >= start ? s - start : String::npos);
}

// The prefix is put on even when Value is empty, so the result is never empty. A subject of blanks
// only adds no "?subject=" part.
String TdxSpreadSheetHyperlinkEMailReference::GetValue(TdxSpreadSheetTableView*) {
  String result = u"mailto:" + Value;
  const String subject = platform::Trim(Subject);
  if (!subject.empty()) result += u"?subject=" + platform::UriEncode(subject);
  return result;
}

void TdxSpreadSheetHyperlinkEMailReference::SaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetHyperlinkData::SaveToStream(AWriter);
  AWriter.WriteWideString(Subject);
}

void TdxSpreadSheetHyperlinkEMailReference::LoadFromStream(TdxSpreadSheetTableView* AView,
                                                           TcxReader& AReader) {
  TdxSpreadSheetHyperlinkData::LoadFromStream(AView, AReader);
  Subject = AReader.ReadWideString();
}

// --- TdxSpreadSheetHyperlink -------------------------------------------------------------------

TdxSpreadSheetHyperlink::TdxSpreadSheetHyperlink(TdxSpreadSheetHyperlinks* AOwner)
    : FOwner(AOwner), FData(std::make_unique<TdxSpreadSheetHyperlinkData>()) {}

TdxSpreadSheetHyperlink::~TdxSpreadSheetHyperlink() = default;

TdxSpreadSheetTableView* TdxSpreadSheetHyperlink::View() const { return FOwner->View(); }

// Gives -1 for a hyperlink outside a list, such as that of a floating object. For a listed one it
// walks from the beginning, so the cost grows with the position.
int32_t TdxSpreadSheetHyperlink::Index() const {
  if (!FListed) return -1;
  return static_cast<int32_t>(std::distance(FOwner->FItems.begin(), FPosition));
}

// Negative left and top edges are raised to 0, so the corner can be used as a cell position: a
// Left of -1 reads as 0. Right and Bottom pass unchanged.
TRect TdxSpreadSheetHyperlink::Area() const {
  return TRect{std::max(FArea.Left, 0), std::max(FArea.Top, 0), FArea.Right, FArea.Bottom};
}

// Has to be called before the data or area changes and before a deletion, because the command
// takes its copy and the index right here. An added hyperlink must already be in its list or
// object, or there is no position to record. One that belongs to neither is not recorded.
void TdxSpreadSheetHyperlink::RecordChange(TChange AChange) {
  if ((FContainer == nullptr && !FListed) || !HistoryAccepts(View())) return;
  View()->GetHistory()->AddCommand(std::make_unique<TdxSpreadSheetHistoryChangeHyperlinkCommand>(
      this, AChange == TChange::Added, AChange != TChange::Deleted));
}

void TdxSpreadSheetHyperlink::Changed() {
  FOwner->Changed();
  if (FContainer != nullptr) FContainer->Changed({TdxSpreadSheetContainerChange::ccContent});
}

// Moves the hyperlink together with its look. The old cells lose the link font while FArea still
// names them, and only then are the new cells dressed. The hyperlink of an object has no cell area
// to set, so the call does nothing there.
void TdxSpreadSheetHyperlink::SetArea(const TRect& AArea) {
  if (AArea == FArea || FContainer != nullptr) return;
  HyperlinkStep(View(), [&] {
    RecordChange(TChange::Changed);
    RestoreCellsFont();
    FArea = AArea;
    ApplyToCells();
    FOwner->Changed();
  });
}

// Changes only the area on record; unlike SetArea, it leaves the text and fonts of the old and new
// cells alone.
void TdxSpreadSheetHyperlink::ChangeArea(const TRect& AArea) {
  if (AArea == FArea || FContainer != nullptr) return;
  HyperlinkStep(View(), [&] {
    RecordChange(TChange::Changed);
    FArea = AArea;
    FOwner->Changed();
  });
}

String TdxSpreadSheetHyperlink::Value() const { return FData->GetValue(View()); }

// Swaps the data object for one of the class that fits AType. Display text, screen tip and flags
// are carried over by the base Assign, so a new target does not lose them. With an equal type the
// object stays as it is.
void TdxSpreadSheetHyperlink::ReplaceData(VT AType) {
  if (FData->ValueType() == AType) return;
  std::unique_ptr<TdxSpreadSheetHyperlinkData> data = CreateData(AType);
  data->TdxSpreadSheetHyperlinkData::Assign(*FData);
  FData = std::move(data);
}

// Takes over everything from ASource without recording it, so the caller records first, as
// AssignHyperlink does.
void TdxSpreadSheetHyperlink::AssignRaw(const TdxSpreadSheetHyperlink& ASource) {
  if (&ASource == this) return;
  // The font is restored while FArea still names the old cells.
  if (FContainer == nullptr && ASource.FArea != FArea) {
    RestoreCellsFont();
    FArea = ASource.FArea;
  }
  // The class has to match before Assign, whose cast would otherwise fail and leave out the fields
  // of the special kinds, such as the mail subject.
  ReplaceData(ASource.ValueType());
  FData->Assign(*ASource.FData);
  ApplyToCells();
  Changed();
}

void TdxSpreadSheetHyperlink::SetValue(const String& AValue) {
  if (platform::text::SameText(AValue, Value()) && FData->AssignedValues.Contains(AV::havValue)) return;
  HyperlinkStep(View(), [&] {
    RecordChange(TChange::Changed);
    // "mailto:" anywhere in the text is tested first, then a leading "=". So "=B3" is a place in
    // the workbook, while "B3" alone counts as a file or web page.
    const VT type = Lower(AValue).find(u"mailto:") != String::npos ? VT::hvtEMail
                    : (!AValue.empty() && AValue.front() == u'=')  ? VT::hvtReference
                                                                   : VT::hvtFileOrWebPage;
    // The parsing is done by the data object, so the right class has to be in place before
    // SetValue is called on it.
    ReplaceData(type);
    FData->SetValue(View(), AValue);
    FData->AssignedValues.Include(AV::havValue);
    ApplyToCells();
    Changed();
  });
}

// Without an assigned text, the content of the area's top left cell is what the user sees as the
// link, so it goes before the address.
String TdxSpreadSheetHyperlink::DisplayText() const {
  if (!FData->AssignedValues.Contains(AV::havDisplayText)) {
    const TRect area = Area();
    if (TdxSpreadSheetCell* cell = View()->GetCell(area.Top, area.Left))
      if (!cell->IsEmpty()) return cell->AsString();
  }
  return FData->GetDisplayText(View());
}

void TdxSpreadSheetHyperlink::SetDisplayText(const String& AValue) {
  // The flag is checked as well as the text, since assigning an empty text for the first time is a
  // real change: it stops the fallback to the address.
  if (AValue == FData->DisplayText && FData->AssignedValues.Contains(AV::havDisplayText)) return;
  HyperlinkStep(View(), [&] {
    RecordChange(TChange::Changed);
    FData->DisplayText = AValue;
    FData->AssignedValues.Include(AV::havDisplayText);
    ApplyToCells();
    Changed();
  });
}

String TdxSpreadSheetHyperlink::ScreenTip() const {
  return FData->AssignedValues.Contains(AV::havScreenTip) ? FData->ScreenTip : String();
}

// The tip does not appear in the cells, so ApplyToCells is not needed here.
void TdxSpreadSheetHyperlink::SetScreenTip(const String& AValue) {
  if (AValue == FData->ScreenTip && FData->AssignedValues.Contains(AV::havScreenTip)) return;
  HyperlinkStep(View(), [&] {
    RecordChange(TChange::Changed);
    FData->ScreenTip = AValue;
    FData->AssignedValues.Include(AV::havScreenTip);
    Changed();
  });
}

TdxSpreadSheetHyperlinkTargetKind TdxSpreadSheetHyperlink::TargetKind() const {
  return dxSpreadSheetHyperlinkTargetKind(ValueType(), Value());
}

// Follows the hyperlink: a place is selected in the workbook, other targets go to AHandler. The
// executed flag is set only when the end is reached, so an unresolved place, a refused
// confirmation or a failed opening leaves it unset.
void TdxSpreadSheetHyperlink::Execute(IdxSpreadSheetHyperlinkHandler& AHandler) {
  const String value = Value();
  if (value.empty()) return;
  switch (TargetKind()) {
    case TdxSpreadSheetHyperlinkTargetKind::htkPlace: {
      // The cast holds because htkPlace is returned only for hvtReference, and CreateData makes
      // this class for that type.
      auto& reference = static_cast<TdxSpreadSheetHyperlinkDocumentReference&>(*FData);
      reference.Validate(View());
      if (!reference.IsValid()) return;
      auto* sheet =
          dynamic_cast<TdxSpreadSheetTableView*>(reference.Sheet != nullptr ? reference.Sheet : View());
      if (sheet == nullptr) return;
      sheet->SpreadSheet()->SetActiveSheet(sheet);
      const TRect& area = reference.Area;
      if (area.Left == area.Right && area.Top == area.Bottom)
        sheet->Selection().SetFocused(area.Top, area.Left);
      else
        sheet->Selection().Add(area);
      break;
    }
    case TdxSpreadSheetHyperlinkTargetKind::htkOther:
      // A file, a share or an unknown scheme may run something: the user sees it first.
      if (!AHandler.ConfirmOpen(value)) return;
      [[fallthrough]];
    case TdxSpreadSheetHyperlinkTargetKind::htkWeb:
    case TdxSpreadSheetHyperlinkTargetKind::htkEMail:
      if (!AHandler.OpenAddress(value))
        throw EdxSpreadSheetHyperlinkExecuteError(
            platform::Format(platform::GetResourceString(sdxHyperlinkExecuteError), {value}));
      break;
  }
  FData->AssignedValues.Include(AV::havExecuted);
}

// Gives the cells the text and look of a link. Nothing is done for a hyperlink outside a list, for
// an invalid area, or while the workbook is loading or being destroyed.
void TdxSpreadSheetHyperlink::ApplyToCells() {
  TdxSpreadSheetTableView* view = View();
  if (!FListed || !dxSpreadSheetIsValidArea(FArea) || view->SpreadSheet() == nullptr ||
      view->SpreadSheet()->IsLoading() || view->SpreadSheet()->IsDestroying())
    return;
  view->BeginUpdate();
  platform::TryFinally(
      [&] {
        const TRect area = Area();
        TdxSpreadSheetCell* anchor = view->CreateCell(area.Top, area.Left);
        const String display = FData->GetDisplayText(view);
        // A link's text is shown as it stands: the apostrophe of "'Q1'!C3", a quoted sheet name,
        // is part of it, not the mark that keeps a typed text from reading as a number.
        const auto show = [&] {
          // Reads the first character, so show may be called only with a non-empty display; both
          // places that use it check this.
          if (display.front() == u'\'')
            anchor->SetAsString(display);
          else
            anchor->SetText(display);
        };
        // An assigned text replaces what the top left cell holds. Without one, the address only
        // fills an empty cell, so adding a link over existing content keeps that content.
        if (FData->AssignedValues.Contains(AV::havDisplayText)) {
          if (anchor->AsString() != display) {
            if (display.empty())
              anchor->SetText(display);
            else
              show();
          }
        } else if (anchor->AsString().empty() && !display.empty()) {
          show();
        }
        ForEachAreaCell(view, area, [](TdxSpreadSheetCell* ACell) {
          // Only underline and colour change; the font's name, charset, pitch, size and other
          // styles are passed back as they were.
          TdxSpreadSheetCustomFont& font = ACell->Style().Font();
          TFontStyles style = font.Style();
          style.Include(TFontStyle::fsUnderline);
          font.ChangeFont(font.Name(), font.Charset(), style, font.Pitch(), font.Size(), kHyperlinkColor);
        });
      },
      [&] { view->EndUpdate(); });
}

// Gives the cells the font of the default style, not the one they had before the link was applied.
// It works on FArea and needs FListed, so it has to run before the area changes or the item is
// erased.
void TdxSpreadSheetHyperlink::RestoreCellsFont() {
  TdxSpreadSheetTableView* view = View();
  if (!FListed || !dxSpreadSheetIsValidArea(FArea) || view->SpreadSheet() == nullptr ||
      view->SpreadSheet()->IsDestroying())
    return;
  TdxSpreadSheetFontHandle* font = view->GetCellStyles().DefaultStyle()->Font();
  view->BeginUpdate();
  platform::TryFinally(
      [&] {
        const TRect area = Area();
        ForEachAreaCell(view, area,
                        [font](TdxSpreadSheetCell* ACell) { ACell->Style().Font().SetHandle(font); });
      },
      [&] { view->EndUpdate(); });
}

void TdxSpreadSheetHyperlink::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteRect(Area());
  AWriter.WriteByte(static_cast<uint8_t>(ValueType()));
  FData->SaveToStream(AWriter);
}

// Checks the type byte and the area before building the data. The range test relies on hvtEMail
// having the highest value of the enum. FData is replaced only after its record has been read
// completely, so a failing read leaves the hyperlink unchanged. For an object's hyperlink the area
// is read but not used.
void TdxSpreadSheetHyperlink::LoadFromStream(TcxReader& AReader) {
  const TRect area = AReader.ReadRect();
  const uint8_t type = AReader.ReadByte();
  const bool onGrid = dxSpreadSheetIsValidArea(area) && area.Right <= dxSpreadSheetMaxColumnIndex &&
                      area.Bottom <= dxSpreadSheetMaxRowIndex;
  if (type > static_cast<uint8_t>(VT::hvtEMail) || (FContainer == nullptr && !onGrid))
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
  std::unique_ptr<TdxSpreadSheetHyperlinkData> data = CreateData(static_cast<VT>(type));
  data->LoadFromStream(View(), AReader);
  FData = std::move(data);
  if (FContainer == nullptr) FArea = area;
}

// --- the hyperlink of a floating object --------------------------------------------------------
// Kept here with the other hyperlink steps, which it shares its undo action with.

TdxSpreadSheetHyperlink* TdxSpreadSheetContainer::CreateHyperlink() {
  // Without a parent there is no sheet to own the hyperlink or to record the change.
  if (FParent == nullptr) return nullptr;
  TdxSpreadSheetHyperlink* result = nullptr;
  HyperlinkStep(FParent, [&] {
    // A hyperlink already there is recorded as deleted while its data can still be copied, and the
    // new one is recorded as added afterwards. Undone in reverse order, the first undo takes the
    // new one off and the second brings the old data back.
    if (FHyperlink) FHyperlink->RecordChange(TdxSpreadSheetHyperlink::TChange::Deleted);
    result = AttachHyperlink();
    result->RecordChange(TdxSpreadSheetHyperlink::TChange::Added);
    result->Changed();
  });
  return result;
}

void TdxSpreadSheetContainer::DeleteHyperlink() {
  if (!FHyperlink) return;
  HyperlinkStep(FParent, [&] {
    // The data has to be recorded before reset destroys it.
    FHyperlink->RecordChange(TdxSpreadSheetHyperlink::TChange::Deleted);
    FHyperlink.reset();
    FParent->Hyperlinks().Changed();
    Changed({TdxSpreadSheetContainerChange::ccContent});
  });
}

// --- TdxSpreadSheetHyperlinks ------------------------------------------------------------------

TdxSpreadSheetHyperlinks::~TdxSpreadSheetHyperlinks() {
  // Keeps Changed from reporting to the view while the list is being taken down.
  FClearing = true;
  FItems.clear();
}

// Walks the list from its beginning, so going through all items is cheaper with Next than with
// rising indexes. An index out of range gives null.
TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  auto it = FItems.begin();
  std::advance(it, AIndex);
  return it->get();
}

// Continues from the item's stored position without a search. Null comes back at the end, and for
// an item of another list or of a floating object, which has no position here.
TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::Next(const TdxSpreadSheetHyperlink* AItem) const {
  if (AItem == nullptr || AItem->FOwner != this || !AItem->FListed) return nullptr;
  const auto next = std::next(AItem->FPosition);
  return next == FItems.end() ? nullptr : next->get();
}

TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::Prev(const TdxSpreadSheetHyperlink* AItem) const {
  if (AItem == nullptr || AItem->FOwner != this || !AItem->FListed || AItem->FPosition == FItems.begin())
    return nullptr;
  return std::prev(AItem->FPosition)->get();
}

// The stored iterator stays valid while other items are added, erased or moved, since these are
// list nodes. It lets Delete, Next and Prev work without searching.
TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::CreateItem() {
  auto& item = FItems.emplace_back(std::make_unique<TdxSpreadSheetHyperlink>(this));
  item->FPosition = std::prev(FItems.end());
  item->FListed = true;
  return item.get();
}

TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::Add(const TRect& AArea) {
  TdxSpreadSheetHyperlink* item = nullptr;
  FView->BeginUpdate();
  platform::TryFinally(
      [&] {
        HyperlinkStep(FView, [&] {
          // The item joins the list and gets its area before it is recorded, because the command
          // reads both. The cell changes come after it within the same step.
          item = CreateItem();
          item->FArea = AArea;
          item->RecordChange(TdxSpreadSheetHyperlink::TChange::Added);
          item->ApplyToCells();
          Changed();
        });
      },
      [&] { FView->EndUpdate(); });
  return item;
}

// The text is checked before anything is created, so a bad reference raises the error and leaves
// the list untouched.
TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::Add(const String& AArea) {
  TRect area;
  if (!dxSpreadSheetTryParseA1Area(AArea, area) || !dxSpreadSheetIsValidArea(area))
    throw EdxSpreadSheetError(
        platform::Format(platform::GetResourceString(sdxErrorInvalidCellsReference), {AArea}));
  return Add(area);
}

// Copies ASource to ATarget, or to a new hyperlink on the focused object or, without one, on the
// source's area. A target from another list gives null, and an object from another sheet is
// treated as if none were focused.
TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::AssignHyperlink(const TdxSpreadSheetHyperlink& ASource,
                                                                   TdxSpreadSheetHyperlink* ATarget,
                                                                   TdxSpreadSheetContainer* AFocusedObject) {
  if (ATarget != nullptr && ATarget->FOwner != this) return nullptr;
  if (AFocusedObject != nullptr && AFocusedObject->Parent() != FView) AFocusedObject = nullptr;
  FView->BeginUpdate();
  platform::TryFinally(
      [&] {
        HyperlinkStep(FView, [&] {
          // A new target has been recorded as added by the call that made it. An existing one has
          // to be recorded here, since AssignRaw does not do it.
          if (ATarget == nullptr)
            ATarget = AFocusedObject != nullptr ? AFocusedObject->CreateHyperlink() : Add(ASource.Area());
          else
            ATarget->RecordChange(TdxSpreadSheetHyperlink::TChange::Changed);
          ATarget->AssignRaw(ASource);
          if (ASource.ScreenTip().empty()) ATarget->FData->AssignedValues.Exclude(AV::havScreenTip);
        });
      },
      [&] { FView->EndUpdate(); });
  return ATarget;
}

// Where areas overlap, the item latest in the list wins. The last hit is cached, because lookups
// tend to repeat for neighbouring cells, but a miss is not cached.
TdxSpreadSheetHyperlink* TdxSpreadSheetHyperlinks::FindItem(int32_t ARow, int32_t AColumn) {
  if (FCachedItem != nullptr && FCachedItem->Contains(ARow, AColumn)) {
    // The cached item is the answer only when no later one covers the cell too.
    bool later = false;
    for (auto it = std::next(FCachedItem->FPosition); it != FItems.end() && !later; ++it)
      later = (*it)->Contains(ARow, AColumn);
    if (!later) return FCachedItem;
  }
  for (auto it = FItems.rbegin(); it != FItems.rend(); ++it)
    if ((*it)->Contains(ARow, AColumn)) return FCachedItem = it->get();
  return nullptr;
}

// The hyperlink of an object is owned by that object, so its deletion is passed on there. AItem is
// destroyed by a successful call and must not be used afterwards.
void TdxSpreadSheetHyperlinks::Delete(TdxSpreadSheetHyperlink* AItem) {
  if (AItem == nullptr || AItem->FOwner != this) return;
  if (AItem->FContainer != nullptr) {
    if (AItem->FContainer->Hyperlink() == AItem) AItem->FContainer->DeleteHyperlink();
    return;
  }
  if (!AItem->FListed) return;
  HyperlinkStep(FView, [&] {
    AItem->RecordChange(TdxSpreadSheetHyperlink::TChange::Deleted);
    // Needs the item still listed and its area intact, so it comes before the erase.
    AItem->RestoreCellsFont();
    if (FCachedItem == AItem) FCachedItem = nullptr;
    FItems.erase(AItem->FPosition);
    Changed();
  });
}

// An item goes when the top left cell of its area lies in AArea; overlapping it elsewhere is not
// enough.
void TdxSpreadSheetHyperlinks::DeleteItems(const TRect& AArea) {
  // Collected first, because Delete erases from the list being walked. Deleting from the back
  // keeps the positions of the rest: of items 1 and 3, item 3 goes first and item 1 is still at 1
  // when it is recorded.
  std::vector<TdxSpreadSheetHyperlink*> doomed;
  for (const auto& item : FItems)
    if (dxSpreadSheetContains(AArea, item->Area().Top, item->Area().Left)) doomed.push_back(item.get());
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) Delete(*it);
}

// Goes through Delete so that the cells get their font back and the deletions can be undone.
void TdxSpreadSheetHyperlinks::Clear() {
  while (!FItems.empty()) Delete(FItems.back().get());
}

void TdxSpreadSheetHyperlinks::Changed() {
  // The cached item may be gone or cover other cells after a change, so the cache is dropped even
  // when the view is not told.
  FCachedItem = nullptr;
  if (!FClearing) FView->AddChanges({TdxSpreadSheetChange::sscData, TdxSpreadSheetChange::sscModified});
}

// AItem has to be in this list, which also keeps Count() - 1 from going below 0.
void TdxSpreadSheetHyperlinks::MoveItem(TdxSpreadSheetHyperlink* AItem, int32_t AIndex) {
  AIndex = std::clamp(AIndex, 0, Count() - 1);
  auto target = FItems.begin();
  std::advance(target, AIndex);
  if (target == AItem->FPosition) return;
  // splice inserts before target, so a move towards the end has to aim one further. With A, B, C,
  // D, moving A to 2 aims at D and gives B, C, A, D.
  if (AIndex > AItem->Index()) ++target;
  FItems.splice(target, FItems, AItem->FPosition);
}

void TdxSpreadSheetHyperlinks::SaveToStream(TcxWriter& AWriter) const {
  AWriter.WriteInteger(Count());
  for (const auto& item : FItems) {
    // Saving follows the name and sheet pointers, so those that are no longer in the workbook are
    // cleared first.
    if (auto* reference = dynamic_cast<TdxSpreadSheetHyperlinkDocumentReference*>(&item->Data()))
      reference->Validate(FView);
    item->SaveToStream(AWriter);
  }
}

void TdxSpreadSheetHyperlinks::LoadFromStream(TcxReader& AReader) {
  const int32_t count = AReader.ReadInteger();
  // A record holds at least its area, its type and the data's three texts and flags.
  constexpr int64_t kMinRecordSize = 16 + 1 + 12 + 1;
  // Bounds the count by what the stream can hold: a record takes at least 30 bytes, so with 90
  // bytes left a count of 4 is refused before any item is made.
  if (count < 0 || count > AReader.Remaining() / kMinRecordSize)
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
  // Read aside first: a bad record leaves the list as it was.
  TdxSpreadSheetHyperlinks loaded(FView);
  // The temporary list shares the view, and this keeps it from reporting changes there.
  loaded.FClearing = true;
  for (int32_t i = 0; i < count; ++i) loaded.CreateItem()->LoadFromStream(AReader);
  // Reached only when the records have been read without an error.
  Clear();
  for (auto& item : loaded.FItems) {
    // New items are made and filled instead of moving the loaded ones over, since a hyperlink
    // keeps pointing at the list that created it.
    TdxSpreadSheetHyperlink* target = CreateItem();
    target->FData = std::move(item->FData);
    target->FArea = item->FArea;
    target->ApplyToCells();
  }
  Changed();
}

// --- TdxSpreadSheetHistoryChangeHyperlinkCommand ------------------------------------------------

TdxSpreadSheetHistoryChangeHyperlinkCommand::TdxSpreadSheetHistoryChangeHyperlinkCommand(
    TdxSpreadSheetHyperlink* AHyperlink, bool AIsNew, bool AExistsAfter)
    : FList(AHyperlink->Owner()),
      FData(AIsNew ? nullptr : AHyperlink->Data().Clone()),
      FArea(AHyperlink->FArea),
      FItemIndex(AHyperlink->Index()),
      FLivePresent(AExistsAfter) {
  // The command remembers positions rather than the hyperlink itself, which may be destroyed and
  // made anew by undo and redo. For an object it is the object's index that counts.
  if (TdxSpreadSheetContainer* container = AHyperlink->FContainer;
      container != nullptr && container->Parent() != nullptr) {
    FContainers = &container->Parent()->Containers();
    FContainerIndex = container->Index();
  }
}

TdxSpreadSheetHistoryActionClass TdxSpreadSheetHistoryChangeHyperlinkCommand::ActionClass() const {
  return &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeHyperlinkAction>;
}

// The command holds the other state of the hyperlink at FItemIndex: its data and area, or none
// when in that state the hyperlink does not exist. The exchange acts on the hyperlink at its own
// position, never on another one.
void TdxSpreadSheetHistoryChangeHyperlinkCommand::Exchange() {
  if (FContainers != nullptr) {
    ExchangeWithContainer();
    return;
  }
  TdxSpreadSheetHyperlink* live = FLivePresent ? FList->Items(FItemIndex) : nullptr;
  if (FLivePresent && live == nullptr) return;  // the list is not what this command knew
  // Both states exist, so they trade places, and the same call serves undo and redo in turn.
  if (live != nullptr && FData) {
    std::swap(live->FData, FData);
    std::swap(live->FArea, FArea);
  } else if (live != nullptr) {
    // The other state has no hyperlink: the live data is kept in the command for the way back and
    // the item is erased. This also picks up values assigned after an addition was recorded, when
    // the command had no data yet.
    FData = std::move(live->FData);
    FArea = live->FArea;
    if (FList->FCachedItem == live) FList->FCachedItem = nullptr;
    FList->FItems.erase(live->FPosition);
    FLivePresent = false;
  } else if (FData) {
    // The hyperlink is made again at the end of the list and then moved to its former index, which
    // restores its precedence over overlapping items. The cells are not touched here.
    TdxSpreadSheetHyperlink* item = FList->CreateItem();
    item->FData = std::move(FData);
    item->FArea = FArea;
    FList->MoveItem(item, FItemIndex);
    FLivePresent = true;
  }
  FList->Changed();
}

// The same exchange with the hyperlink of the object at FContainerIndex: an edit of an object's
// hyperlink is undone on that object's own hyperlink, never on an item of the sheet's list.
void TdxSpreadSheetHistoryChangeHyperlinkCommand::ExchangeWithContainer() {
  TdxSpreadSheetContainer* container = FContainers->Items(FContainerIndex);
  if (container == nullptr) return;  // the objects are not what this command knew
  TdxSpreadSheetHyperlink* live = container->Hyperlink();
  // If the object has a hyperlink where the command expects none, or the reverse, nothing is
  // exchanged.
  if (FLivePresent != (live != nullptr)) return;
  if (live != nullptr && FData) {
    // Only the data is exchanged, as the hyperlink of an object has no cell area.
    std::swap(live->FData, FData);
  } else if (live != nullptr) {
    FData = std::move(live->FData);
    container->FHyperlink.reset();
    FLivePresent = false;
  } else if (FData) {
    container->AttachHyperlink()->FData = std::move(FData);
    FLivePresent = true;
  }
  container->Changed({TdxSpreadSheetContainerChange::ccContent});
  // Marks the sheet as modified as well, since the object's own notice concerns only its content.
  FContainers->Owner()->Hyperlinks().Changed();
}
