/*
 * Resolves references and defined names in formulas: where they point, what value they give, how
 * they are written as text and how they follow inserted, deleted or moved cells. A token turns its
 * row and column parts into indexes through the formula's anchor, and takes its sheet from a link
 * when it has one. Reads of cells end in dxSpreadSheetResolveCellValue, which may calculate
 * another formula and keeps the circular path up to date. Vectors and area walks read the sheet on
 * demand. Names are evaluated under a per-thread stack that cuts off loops, and their results are
 * copied so that they stand apart from the name's formula.
 */
#include "spreadsheet/formulas/FormulaReferenceTokens.h"

#include <algorithm>
#include <typeinfo>

#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/formulas/FormulaFunctionTokens.h"
#include "spreadsheet/formulas/FormulaResult.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetDefinedNames.h"
#include "spreadsheet/model/SpreadSheetTableView.h"

using platform::Variant;
using EC = TdxSpreadSheetFormulaErrorCode;
using Mode = TdxSpreadSheetFormulaUpdateReferencesMode;

namespace {

// Both ends of the band are inclusive: with a band of 2 to 5, index 5 is in it and 6 is not.
// AMaxIndex is the last index of the same axis and matters for whole rows or columns alone.
bool InBand(int32_t AIndex, int32_t AFirst, int32_t ALast, int32_t AMaxIndex) {
  // A whole row or column lies in the band only when the band spans the whole grid.
  if (AIndex == dxSpreadSheetMaxInt) return AFirst == 0 && ALast >= AMaxIndex;
  return AIndex >= AFirst && AIndex <= ALast;
}

// The sheet whose edits move the formula's anchor: its cell's sheet. A formula without a cell (a
// defined name's) keeps its anchor whatever is inserted or deleted, so its relative references
// follow the cells they point at like absolute ones.
TdxSpreadSheetCustomView* OriginSheet(const TdxSpreadSheetCustomFormula* AFormula) {
  // The null for a formula without a cell never equals the edited sheet, so the update methods
  // then see an edit that can move the referenced cells but not the anchor.
  return AFormula != nullptr && AFormula->HasOwnerCell() ? AFormula->View() : nullptr;
}

// The edges count as inside. The index of a whole row or column, dxSpreadSheetMaxInt, lies past
// any edge on the grid, so a whole row or column is not contained in a block and does not travel
// with it.
bool Contains(const TRect& AArea, int32_t ARow, int32_t AColumn) {
  return AColumn >= AArea.Left && AColumn <= AArea.Right && ARow >= AArea.Top && ARow <= AArea.Bottom;
}

// One corner (ARow, AColumn) of an area that lost its other corner, through an insert or delete of
// the cells AArea (ATargetOrigin as for UpdateReferences): it follows the cell it names as a cell
// reference does, and a lost corner stays lost.
bool UpdateCornerOfLostArea(TdxSpreadSheetReference& ARow, TdxSpreadSheetReference& AColumn,
                            int32_t AAnchorRow, int32_t AAnchorColumn, const TRect& AArea,
                            const TPoint& ATargetOrigin, bool AOnFormulaSheet, bool AOnTokenSheet) {
  // Both indexes are read before either part changes, so the column step below tests the row the
  // corner had before the edit and not one the row step has just shifted.
  const int32_t row = ARow.ActualValue(AAnchorRow), column = AColumn.ActualValue(AAnchorColumn);
  bool changed = false;
  // An origin with the same top means nothing shifts vertically. Each axis is tested apart, since
  // a shift of rows depends on the column band and a shift of columns on the row band.
  if (ATargetOrigin.Y != AArea.Top) {
    const bool moveOrigin =
        AOnFormulaSheet && InBand(AAnchorColumn, AArea.Left, AArea.Right, dxSpreadSheetMaxColumnIndex);
    // The test for a negative row keeps a lost corner from being shifted back onto the grid. Its
    // formula may still move, which is why moveOrigin is worked out without that test.
    const bool moveReference =
        AOnTokenSheet && row >= 0 && InBand(column, AArea.Left, AArea.Right, dxSpreadSheetMaxColumnIndex);
    if (moveOrigin || moveReference)
      changed = ARow.UpdateReference(AAnchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, moveReference,
                                     moveOrigin);
  }
  if (ATargetOrigin.X != AArea.Left) {
    const bool moveOrigin =
        AOnFormulaSheet && InBand(AAnchorRow, AArea.Top, AArea.Bottom, dxSpreadSheetMaxRowIndex);
    const bool moveReference =
        AOnTokenSheet && column >= 0 && InBand(row, AArea.Top, AArea.Bottom, dxSpreadSheetMaxRowIndex);
    // The update stands before "|| changed" on purpose: the other way round, a row that had
    // changed would short-circuit the expression and the column would never be updated.
    if (moveOrigin || moveReference)
      changed = AColumn.UpdateReference(AAnchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X,
                                        moveReference, moveOrigin) ||
                changed;
  }
  return changed;
}

}  // namespace

// --- links -----------------------------------------------------------------------------------

TdxSpreadSheet3DReferenceCustomLink::TdxSpreadSheet3DReferenceCustomLink(
    const TdxSpreadSheetCustomView* AData)
    : FLink(AData != nullptr ? AData->ReferenceLinkHost() : IdxSpreadSheetObjectLink()) {}

// Looks the sheet up at each call and returns null when there is no link or its object is no
// longer live. The raw pointer is cast only after IsLive accepts it, so callers can take null as
// "the sheet is lost" and keep no pointer of their own.
TdxSpreadSheetCustomView* TdxSpreadSheet3DReferenceCustomLink::ActualData() const {
  if (!FLink) return nullptr;
  void* object = FLink->GetObject();
  return TdxSpreadSheetInvalidObject::IsLive(object) ? static_cast<TdxSpreadSheetCustomView*>(object)
                                                     : nullptr;
}

// The copy shares the link handle and so follows the same sheet, but it has no owner yet: whoever
// puts it into a token calls SetOwner. Each link class overrides Clone to return its own class,
// because other code tells links apart by dynamic_cast.
std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheet3DReferenceLink::Clone() const {
  return std::make_unique<TdxSpreadSheet3DReferenceLink>(FLink);
}

// Both a lost sheet and an empty text from the builder give the reference error text, so the
// prefix of a linked reference does not silently vanish and make it look like one to the formula's
// own sheet.
String TdxSpreadSheet3DReferenceLink::ToText(const TdxSpreadSheetFormatSettings&) const {
  TdxSpreadSheetCustomView* view = ActualData();
  if (view == nullptr) return platform::GetResourceString(serRefError);
  String text = TdxSpreadSheetReferenceAsString::BuildViewReference(view);
  return text.empty() ? platform::GetResourceString(serRefError) : text;
}

// The first end lives in the inherited link and the last end in FLastLink. A null sheet leaves
// that end without a link, after which Views is empty and ToText gives the reference error.
TdxSpreadSheet3DReferenceRangeLink::TdxSpreadSheet3DReferenceRangeLink(const TdxSpreadSheetCustomView* AFirst,
                                                                       const TdxSpreadSheetCustomView* ALast)
    : TdxSpreadSheet3DReferenceLink(AFirst),
      FLastLink(ALast != nullptr ? ALast->ReferenceLinkHost() : IdxSpreadSheetObjectLink()) {}

// The far end under the same rule as ActualData. The ends are independent, so one may be lost
// while the other is still live; callers check both.
TdxSpreadSheetCustomView* TdxSpreadSheet3DReferenceRangeLink::LastData() const {
  if (!FLastLink) return nullptr;
  void* object = FLastLink->GetObject();
  return TdxSpreadSheetInvalidObject::IsLive(object) ? static_cast<TdxSpreadSheetCustomView*>(object)
                                                     : nullptr;
}

// The sheets from one end to the other, both included, by their present positions. Nothing is
// stored, so a sheet put between the ends belongs to the range at the next call. If either end is
// lost the list is empty.
std::vector<TdxSpreadSheetCustomView*> TdxSpreadSheet3DReferenceRangeLink::Views() const {
  TdxSpreadSheetCustomView* first = ActualData();
  TdxSpreadSheetCustomView* last = LastData();
  if (first == nullptr || last == nullptr || first->SpreadSheet() == nullptr) return {};
  int32_t from = first->Index(), to = last->Index();
  // The ends may have been reordered since the formula was written. With the first at position 4
  // and the last at 2, the swap gives sheets 2, 3 and 4 instead of none.
  if (from > to) std::swap(from, to);
  std::vector<TdxSpreadSheetCustomView*> views;
  TdxCustomSpreadSheet* book = first->SpreadSheet();
  // The lower bound is held at 0 and the upper one under SheetCount, so an end whose index is not
  // a position in the book cannot lead to a GetSheet call out of range.
  for (int32_t i = std::max(from, 0); i <= to && i < book->SheetCount(); ++i)
    views.push_back(book->GetSheet(i));
  return views;
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheet3DReferenceRangeLink::Clone() const {
  return std::make_unique<TdxSpreadSheet3DReferenceRangeLink>(FLink, FLastLink);
}

String TdxSpreadSheet3DReferenceRangeLink::ToText(const TdxSpreadSheetFormatSettings&) const {
  const TdxSpreadSheetCustomView* first = ActualData();
  const TdxSpreadSheetCustomView* last = LastData();
  if (first == nullptr || last == nullptr) return platform::GetResourceString(serRefError);
  return TdxSpreadSheetReferenceAsString::BuildViewRangeReference(first, last);
}

// Reduces a link to the sheets it reads, in book order for a range. Callers go by the size: none
// means a lost or absent sheet, one an ordinary reference, more a range that has no single value.
std::vector<TdxSpreadSheetCustomView*> dxSpreadSheetLinkViews(
    const TdxSpreadSheet3DReferenceCustomLink* ALink) {
  if (ALink == nullptr) return {};
  // The range must be tested first: it also answers ActualData, with its first sheet, and would
  // otherwise shrink to that one sheet.
  if (auto* range = dynamic_cast<const TdxSpreadSheet3DReferenceRangeLink*>(ALink)) return range->Views();
  if (TdxSpreadSheetCustomView* view = ALink->ActualData()) return {view};
  return {};
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheet3DReferenceAutoLink::Clone() const {
  return std::make_unique<TdxSpreadSheet3DReferenceAutoLink>(FLink);
}

std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> TdxSpreadSheet3DExternalReferenceLink::Clone() const {
  return std::make_unique<TdxSpreadSheet3DExternalReferenceLink>(FIndex, FName);
}

// The book index in brackets followed by the sheet name: index 1 and "Data" give "[1]Data", and an
// empty name leaves "[1]". Quotes and the closing "!" are added by ToText.
String TdxSpreadSheet3DExternalReferenceLink::BookText() const {
  String text = u"[" + platform::IntToStr(FIndex) + u"]";
  return text + FName;
}

String TdxSpreadSheet3DExternalReferenceLink::ToText(
    const TdxSpreadSheetFormatSettings& AFormatSettings) const {
  // The quotes have to enclose the book part as well, so the text is joined first and quoted
  // afterwards. The space is added to the break characters here so that a name holding one is
  // quoted too.
  String text = BookText();
  // A sheet name that the parser would not read alone is quoted with its book ("'[1]My sheet'!").
  if (!FName.empty() &&
      TdxSpreadSheetReferenceAsString::CheckIfViewNameMustBeEscaped(FName, AFormatSettings.BreakChars + u" "))
    text = dxQuoteSheetName(text);
  return text + u'!';
}

// --- cell reference ------------------------------------------------------------------------------

void TdxSpreadSheetFormulaReferenceToken::SetIsError(bool AValue) {
  FRow.SetIsError(AValue);
  FColumn.SetIsError(AValue);
}

// Compares with the formula's View and not with OriginSheet, so the answer does not depend on the
// formula having a cell. A token without an owner is on no formula's sheet.
bool TdxSpreadSheetFormulaReferenceToken::IsOnFormulaSheet(const TdxSpreadSheetCustomView* AView) const {
  return FOwner != nullptr && AView == FOwner->View();
}

// The area of a single cell has equal corners. AView is left null, which UpdateReferences reads as
// the formula's own sheet; the 3-D tokens put their linked sheet there. For a whole row or column
// only the near edge is set to 0, and the far edge keeps the raw index, which can lie past the
// grid, so EnumReferences clamps the area.
bool TdxSpreadSheetFormulaReferenceToken::GetReferenceArea(TdxSpreadSheetCustomView*& AView, TRect& AArea) {
  AView = nullptr;
  const int32_t row = ActualRow(), column = ActualColumn();
  if (row < 0 || column < 0) return false;
  AArea = TRect{column, row, column, row};
  if (FRow.IsAllItems()) AArea.Top = 0;
  if (FColumn.IsAllItems()) AArea.Left = 0;
  return true;
}

// Whole rows and columns skip the range test because their index is a marker and not a position.
// An ordinary part must lie on the grid: a relative part can leave it when the formula is placed
// near an edge.
bool TdxSpreadSheetFormulaReferenceToken::IsReferenceValid() {
  const int32_t row = ActualRow(), column = ActualColumn();
  return (FRow.IsAllItems() || (row >= 0 && row <= dxSpreadSheetMaxRowIndex)) &&
         (FColumn.IsAllItems() || (column >= 0 && column <= dxSpreadSheetMaxColumnIndex));
}

void TdxSpreadSheetFormulaReferenceToken::ReferenceToText(String& AText) {
  String prefix = Link() != nullptr ? Link()->ToText(FormatSettings()) : String();
  TdxSpreadSheetReferenceAsString::Build(AText, prefix, FRow, FColumn, AnchorRow(), AnchorColumn(),
                                         FormatSettings().R1C1Reference);
}

// Lets the override in force write the reference first. The token's own text is used when there is
// no override or when it returns false, which is how a move rewrites some references and leaves
// the rest alone.
void TdxSpreadSheetFormulaReferenceToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  String text;
  const TdxSpreadSheetReferenceTextOverride::TProc* override = TdxSpreadSheetReferenceTextOverride::Current();
  if (override == nullptr || !(*override)(*this, text)) ReferenceToText(text);
  AStack.push_back(std::move(text));
}

// --- text of a move to another sheet ---------------------------------------------------------

namespace {

// The callback of the innermost live override scope, or null outside any. It points into the scope
// object and is not owned here.
const TdxSpreadSheetReferenceTextOverride::TProc* gReferenceTextOverride = nullptr;

}  // namespace

// Scopes nest: the previous callback is remembered before this one is installed, and the
// destructor puts it back. They must therefore end in the reverse order of their creation. The
// address of the member FProc is published, so the object has to stay where it is while in force.
TdxSpreadSheetReferenceTextOverride::TdxSpreadSheetReferenceTextOverride(TProc AProc)
    : FProc(std::move(AProc)), FSaved(gReferenceTextOverride) {
  gReferenceTextOverride = &FProc;
}

TdxSpreadSheetReferenceTextOverride::~TdxSpreadSheetReferenceTextOverride() {
  gReferenceTextOverride = FSaved;
}

const TdxSpreadSheetReferenceTextOverride::TProc* TdxSpreadSheetReferenceTextOverride::Current() {
  return gReferenceTextOverride;
}

// Gives the text a formula should have after the block AArea of ASource is moved to ATargetOrigin
// on ATarget, without touching the formula itself. AFormulaMoves says that the formula's cell
// travels with the block. It installs a text override and lets the ordinary token chain print
// itself, so everything but the references comes out as usual. An empty result means the text need
// not change.
String dxSpreadSheetMovedFormulaText(const TdxSpreadSheetCustomFormula& AFormula,
                                     const TdxSpreadSheetCustomView* ASource, const TRect& AArea,
                                     const TdxSpreadSheetCustomView* ATarget, const TPoint& ATargetOrigin,
                                     bool AFormulaMoves) {
  // Without tokens, or with a parse error, there are no references to rewrite. A formula that
  // moves takes its present text along, and one that stays reports no change.
  if (AFormula.Tokens() == nullptr || AFormula.ErrorIndex() != 0)
    return AFormulaMoves ? AFormula.AsText() : String();
  const TdxSpreadSheetCustomView* formulaSheet = OriginSheet(&AFormula);
  // For a defined name's formula that stays, this is null. No token sheet can then equal it, so
  // its references are written with their sheet.
  const TdxSpreadSheetCustomView* newFormulaSheet = AFormulaMoves ? ATarget : formulaSheet;
  const int32_t anchorRow = AFormula.AnchorRow(), anchorColumn = AFormula.AnchorColumn();
  // The shift of the block. If it goes from top row 2 to row 10, dy is 8, and a formula anchored
  // at row 4 is anchored at row 12 afterwards. A formula that stays keeps its anchor.
  const int32_t dy = ATargetOrigin.Y - AArea.Top, dx = ATargetOrigin.X - AArea.Left;
  const int32_t newAnchorRow = AFormulaMoves ? anchorRow + dy : anchorRow;
  const int32_t newAnchorColumn = AFormulaMoves ? anchorColumn + dx : anchorColumn;
  // A formula that moves is always given a text, even if it comes out the same; one that stays
  // needs a reference inside the block, which the callback records here.
  bool changed = AFormulaMoves;
  // Called by AppendText for each reference while ChainText runs below. The scope lives to the end
  // of the function, so the locals captured by reference outlast every call.
  const TdxSpreadSheetReferenceTextOverride scope([&](TdxSpreadSheetFormulaReferenceToken& AToken,
                                                      String& AText) {
    auto* area = dynamic_cast<TdxSpreadSheetFormulaAreaReferenceToken*>(&AToken);
    TdxSpreadSheet3DReferenceCustomLink* link = AToken.Link();
    // The one sheet the token reads: none for a range of sheets, another workbook or a lost sheet,
    // whose cells no move of one sheet's cells reaches.
    const bool single =
        link == nullptr || (dynamic_cast<TdxSpreadSheet3DReferenceRangeLink*>(link) == nullptr &&
                            dynamic_cast<TdxSpreadSheet3DExternalReferenceLink*>(link) == nullptr);
    const TdxSpreadSheetCustomView* tokenSheet = single ? AToken.View() : nullptr;
    // Copies of the parts, so the shifts below do not reach the formula. A single cell uses its
    // own parts again as the second corner, which lets one containment test serve cells and areas.
    TdxSpreadSheetReference row = AToken.Row(), column = AToken.Column();
    TdxSpreadSheetReference row2 = area != nullptr ? area->Row2() : row;
    TdxSpreadSheetReference column2 = area != nullptr ? area->Column2() : column;
    // Whole rows and columns stay where they are, as a move on one sheet leaves them.
    const bool whole = row.IsAllItems() || column.IsAllItems() || row2.IsAllItems() || column2.IsAllItems();
    bool inside = false;
    // A reference follows the block only if both corners are in it. With a block of B2:D6, B2:C4
    // goes along, while C5:E7 sticks out and stays. The parts are resolved against the old anchor,
    // as the tokens still belong to the unmoved formula.
    if (tokenSheet != nullptr && tokenSheet == ASource && !whole && !AToken.IsError()) {
      const int32_t top = row.ActualValue(anchorRow), left = column.ActualValue(anchorColumn);
      const int32_t bottom = row2.ActualValue(anchorRow), right = column2.ActualValue(anchorColumn);
      inside = Contains(AArea, top, left) && Contains(AArea, bottom, right);
    }
    // Neither end of this reference moves, so AppendText writes it in the normal way and the
    // formula does not count as changed on its account.
    if (!inside && !AFormulaMoves) return false;
    changed = true;
    const TdxSpreadSheetCustomView* newTokenSheet = inside ? ATarget : tokenSheet;
    String prefix;
    // The sheet name depends on where both ends finish. Take a formula that moves from Sheet1 to
    // Sheet2: a plain B2 outside the block must now name Sheet1, while a reference to Sheet2 loses
    // its name. A range, another workbook or a lost sheet keeps the text of its link.
    if (single && newTokenSheet != nullptr && newTokenSheet == newFormulaSheet)
      prefix.clear();  // the formula's own sheet needs no name
    else if (single && newTokenSheet != nullptr)
      prefix = TdxSpreadSheetReferenceAsString::BuildViewReference(newTokenSheet);
    else if (link != nullptr)
      prefix = link->ToText(AToken.FormatSettings());
    // The parts are shifted against the old anchor and then written against the new one. Mixing
    // the two would make relative references name other cells. An axis with no shift is left out.
    if (area != nullptr) {
      if (dy != 0)
        row.UpdateAreaReference(anchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, row2, inside,
                                AFormulaMoves);
      if (dx != 0)
        column.UpdateAreaReference(anchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X, column2, inside,
                                   AFormulaMoves);
      TdxSpreadSheetReferenceAsString::BuildArea(AText, prefix, row, column, StringView(), row2, column2,
                                                 newAnchorRow, newAnchorColumn,
                                                 AToken.FormatSettings().R1C1Reference);
    } else {
      if (dy != 0)
        row.UpdateReference(anchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, inside, AFormulaMoves);
      if (dx != 0)
        column.UpdateReference(anchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X, inside, AFormulaMoves);
      TdxSpreadSheetReferenceAsString::Build(AText, prefix, row, column, newAnchorRow, newAnchorColumn,
                                             AToken.FormatSettings().R1C1Reference);
    }
    // Tells AppendText that AText is complete and the token's own text is not wanted.
    return true;
  });
  // The text has to be built before "changed" is read, since the callback sets that flag while the
  // chain is printed. ChainText gives no prefix, so the "=" is put in front here.
  const String text = u"=" + TdxSpreadSheetFormulaToken::ChainText(AFormula.Tokens());
  return changed ? text : String();
}

TdxSpreadSheetFormulaReferenceToken* TdxSpreadSheetFormulaReferenceToken::CloneReference() const {
  // Operators' results carry absolute indexes linked to the sheet, so they mean the same cells
  // whatever formula owns them.
  TdxSpreadSheetCustomView* view = View();
  // Fixes a part at the index it has now: a relative part 2 rows up from an anchor at row 9
  // becomes an absolute row 7. Error and whole parts hold no position and are passed on as they
  // are.
  auto part = [](const TdxSpreadSheetReference& APart, int32_t AOrigin) {
    if (APart.IsError() || APart.IsAllItems()) return APart;
    return TdxSpreadSheetReference::Create(APart.ActualValue(AOrigin), true);
  };
  // The caller owns the new token. It is linked to the one sheet that View gives; the 3-D override
  // then replaces that link with a clone of its own, so a range of sheets is kept.
  return new TdxSpreadSheetFormula3DReferenceToken(std::make_unique<TdxSpreadSheet3DReferenceLink>(view),
                                                   part(FRow, AnchorRow()), part(FColumn, AnchorColumn()));
}

// The callback is called once whatever the cell holds, with any error in AErrorCode. AErrorCode is
// tested after the call, so the walk goes on only if the callback agrees and no error is left
// standing.
bool TdxSpreadSheetFormulaReferenceToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                       TdxSpreadSheetForEachData* AData,
                                                       TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  Variant value;
  const int32_t row = ActualRow(), column = ActualColumn();
  GetCellValue(View(), row, column, value, AErrorCode);
  const TdxSpreadSheetCellPositionInfo info{View(), row, column};
  return AProc(value, false, AErrorCode, AData, &info) && AErrorCode == EC::ecNone;
}

void TdxSpreadSheetFormulaReferenceToken::OffsetReference(int32_t ARowDelta, int32_t AColumnDelta) {
  FRow.Move(ARowDelta);
  FColumn.Move(AColumnDelta);
  InvalidateDimension();
}

// A token is concerned by an edit in two cases: its formula stands on the edited sheet, so that
// relative offsets may need correcting, or it reads that sheet. AModified is only raised and never
// cleared, so one flag can gather the outcome for many tokens.
void TdxSpreadSheetFormulaReferenceToken::UpdateReferences(TdxSpreadSheetCustomView* AView,
                                                           const TRect& AArea, const TPoint& ATargetOrigin,
                                                           Mode AMode, bool& AModified) {
  TdxSpreadSheetCustomView* formulaView = OriginSheet(FOwner);
  if (AView != formulaView && AView != View()) return;
  UpdateReferencesCore(AView, AArea, ATargetOrigin, AMode, AModified);
  // A move also overwrites the cells at its destination. A formula that reads them needs no new
  // text but must still be marked. Moving A1:B2 to D5 covers D5:E6, so a reference to E6 sets the
  // flag although its parts stay as they were.
  if (!AModified && AMode == Mode::urmMove) {
    TdxSpreadSheetCustomView* view = nullptr;
    TRect area;
    if (GetReferenceArea(view, area) && (view == nullptr ? formulaView : view) == AView) {
      const TRect destination{ATargetOrigin.X, ATargetOrigin.Y, ATargetOrigin.X + (AArea.Right - AArea.Left),
                              ATargetOrigin.Y + (AArea.Bottom - AArea.Top)};
      TRect overlap;
      if (dxSpreadSheetReferences::IntersectAreas(area, destination, overlap)) AModified = true;
    }
  }
  // The flag can come in already raised by an earlier token; the dimension is then dropped here as
  // well, which costs no more than working it out again.
  if (AModified) InvalidateDimension();
}

void TdxSpreadSheetFormulaReferenceToken::UpdateReferencesCore(TdxSpreadSheetCustomView* AView,
                                                               const TRect& AArea,
                                                               const TPoint& ATargetOrigin, Mode AMode,
                                                               bool& AModified) {
  TdxSpreadSheetCustomView* formulaView = OriginSheet(FOwner);
  // The anchor and the actual indexes are taken before any part is updated, because the column
  // decisions below need the row as it was before the edit.
  const int32_t anchorRow = AnchorRow(), anchorColumn = AnchorColumn();
  const int32_t row = ActualRow(), column = ActualColumn();
  const bool onFormulaSheet = AView == formulaView;
  const bool onTokenSheet = AView == View();
  bool changed = false;
  // A move is a matter of two axes: the cell has to be inside the block both by row and by column
  // before either part shifts. The other modes test the axes separately.
  if (AMode == Mode::urmMove) {
    const bool moveOrigin = onFormulaSheet && Contains(AArea, anchorRow, anchorColumn);
    const bool moveReference = onTokenSheet && Contains(AArea, row, column);
    if (moveOrigin || moveReference) {
      changed = FRow.UpdateReference(anchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, moveReference,
                                     moveOrigin);
      // The update is called ahead of "|| changed" so that a row that has changed does not keep
      // the column from being updated.
      changed = FColumn.UpdateReference(anchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X, moveReference,
                                        moveOrigin) ||
                changed;
    }
  } else {
    // Rows shift only in the band of columns Left..Right and columns only in Top..Bottom; the
    // formula moves when its cell is in that band, the reference when the referenced cell is.
    const bool originRows =
        onFormulaSheet && InBand(anchorColumn, AArea.Left, AArea.Right, dxSpreadSheetMaxColumnIndex);
    // Say rows shift in columns B to D. For a formula in C5 that reads F9, originRows is true and
    // referenceRows is false, so the row part is updated for the move of the anchor alone. With
    // the formula in F9 and the reference to C5 it is the other way round.
    const bool referenceRows =
        onTokenSheet && InBand(column, AArea.Left, AArea.Right, dxSpreadSheetMaxColumnIndex);
    if (originRows || referenceRows)
      changed = FRow.UpdateReference(anchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, referenceRows,
                                     originRows);
    const bool originColumns =
        onFormulaSheet && InBand(anchorRow, AArea.Top, AArea.Bottom, dxSpreadSheetMaxRowIndex);
    const bool referenceColumns =
        onTokenSheet && InBand(row, AArea.Top, AArea.Bottom, dxSpreadSheetMaxRowIndex);
    if (originColumns || referenceColumns)
      changed = FColumn.UpdateReference(anchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X,
                                        referenceColumns, originColumns) ||
                changed;
  }
  if (changed) AModified = true;
}

void TdxSpreadSheetFormulaReferenceToken::EnumReferences(
    const TdxSpreadSheetFormulaEnumReferenceTokensProc& AProc, bool AProcessDefinedNames) {
  TdxSpreadSheetFormulaToken::EnumReferences(AProc, AProcessDefinedNames);
  TdxSpreadSheetCustomView* view = nullptr;
  TRect area;
  // The base class goes first, then the token reports its own area. A null view stands for the
  // formula's own sheet. A reference that does not resolve to an area is not reported.
  if (GetReferenceArea(view, area)) AProc(dxSpreadSheetReferences::ClampAreaToSheet(area), view, this);
}

void TdxSpreadSheetFormulaReferenceToken::GetValue(Variant& AValue,
                                                   TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AErrorCode = EC::ecNone;
  GetCellValue(View(), ActualRow(), ActualColumn(), AValue, AErrorCode);
}

// The vector starts at the referenced cell and runs on for ALength cells, down or to the right.
// For a whole column or row ALength is ignored: the vector covers the full grid from index 0,
// which TdxSpreadSheetReferenceVector recognises as all items.
std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaReferenceToken::ExtractVector(int32_t ALength,
                                                                                         bool AIsVertical) {
  const int32_t row = ActualRow(), column = ActualColumn();
  if (AIsVertical) {
    if (FRow.IsAllItems())
      return std::make_unique<TdxSpreadSheetReferenceVector>(View(), false, column, 0,
                                                             dxSpreadSheetMaxRowCount);
    return std::make_unique<TdxSpreadSheetReferenceVector>(View(), false, column, row, ALength);
  }
  if (FColumn.IsAllItems())
    return std::make_unique<TdxSpreadSheetReferenceVector>(View(), true, row, 0, dxSpreadSheetMaxColumnCount);
  return std::make_unique<TdxSpreadSheetReferenceVector>(View(), true, row, column, ALength);
}

// --- area reference ------------------------------------------------------------------------------

bool TdxSpreadSheetFormulaAreaReferenceToken::IsError() const {
  return TdxSpreadSheetFormulaReferenceToken::IsError() || FRow2.IsError() || FColumn2.IsError();
}

void TdxSpreadSheetFormulaAreaReferenceToken::SetIsError(bool AValue) {
  TdxSpreadSheetFormulaReferenceToken::SetIsError(AValue);
  FRow2.SetIsError(AValue);
  FColumn2.SetIsError(AValue);
}

// Puts the corners in order on each axis by itself, so B5:A1 becomes A1:B5. Whole parts are
// swapped, which means an absolute or relative part keeps its kind: B$5:$A1 turns into $A1:B$5. An
// axis with an error or a whole part has no two positions to compare and is left alone.
void TdxSpreadSheetFormulaAreaReferenceToken::Check() {
  auto order = [](TdxSpreadSheetReference& A, TdxSpreadSheetReference& B, int32_t AAnchor) {
    if (A.IsError() || B.IsError() || A.IsAllItems() || B.IsAllItems()) return;
    if (B.ActualValue(AAnchor) < A.ActualValue(AAnchor)) std::swap(A, B);
  };
  order(FRow, FRow2, AnchorRow());
  order(FColumn, FColumn2, AnchorColumn());
}

// The area with whole rows and columns widened to the full grid. AArea is filled in either way, so
// it may be used only when the result is true; false means that a corner is lost or off the grid,
// which the value methods turn into ecRefErr.
bool TdxSpreadSheetFormulaAreaReferenceToken::GetActualArea(TRect& AArea) const {
  AArea = TRect{FColumn.IsAllItems() ? 0 : ActualColumn(), FRow.IsAllItems() ? 0 : ActualRow(),
                FColumn2.IsAllItems() ? dxSpreadSheetMaxColumnIndex : ActualColumn2(),
                FRow2.IsAllItems() ? dxSpreadSheetMaxRowIndex : ActualRow2()};
  return AArea.Left >= 0 && AArea.Top >= 0 && AArea.Right >= 0 && AArea.Bottom >= 0 &&
         AArea.Right <= dxSpreadSheetMaxColumnIndex && AArea.Bottom <= dxSpreadSheetMaxRowIndex;
}

// Looser than GetActualArea: only negative indexes are refused, and the right and bottom edges
// stay raw, so they can pass the end of the grid. Callers that need real cells clamp the result.
bool TdxSpreadSheetFormulaAreaReferenceToken::GetReferenceArea(TdxSpreadSheetCustomView*& AView,
                                                               TRect& AArea) {
  AView = nullptr;
  const int32_t row = ActualRow(), column = ActualColumn(), row2 = ActualRow2(), column2 = ActualColumn2();
  if (row < 0 || column < 0 || row2 < 0 || column2 < 0) return false;
  AArea = TRect{FColumn.IsAllItems() ? 0 : column, FRow.IsAllItems() ? 0 : row, column2, row2};
  return true;
}

bool TdxSpreadSheetFormulaAreaReferenceToken::IsReferenceValid() {
  TRect area;
  return GetActualArea(area);
}

void TdxSpreadSheetFormulaAreaReferenceToken::ReferenceToText(String& AText) {
  const bool r1c1 = FormatSettings().R1C1Reference;
  // An area lost whole stays a range ("#REF!:#REF!"): the text that was typed, or that a delete
  // left, comes back as it was from every format that holds it.
  const String prefix = Link() != nullptr ? Link()->ToText(FormatSettings()) : String();
  // The sheet prefix is given once, for the first corner; the empty StringView is the prefix of
  // the second.
  TdxSpreadSheetReferenceAsString::BuildArea(AText, prefix, FRow, FColumn, StringView(), FRow2, FColumn2,
                                             AnchorRow(), AnchorColumn(), r1c1);
}

TdxSpreadSheetFormulaReferenceToken* TdxSpreadSheetFormulaAreaReferenceToken::CloneReference() const {
  auto part = [](const TdxSpreadSheetReference& APart, int32_t AOrigin) {
    if (APart.IsError() || APart.IsAllItems()) return APart;
    return TdxSpreadSheetReference::Create(APart.ActualValue(AOrigin), true);
  };
  // As for a single cell, the corners become absolute and the token is linked to the one sheet of
  // View. There is no second link, and the 3-D override sets only the first.
  return new TdxSpreadSheetFormula3DAreaReferenceToken(
      std::make_unique<TdxSpreadSheet3DReferenceLink>(View()), nullptr, part(FRow, AnchorRow()),
      part(FColumn, AnchorColumn()), part(FRow2, AnchorRow()), part(FColumn2, AnchorColumn()));
}

void TdxSpreadSheetFormulaAreaReferenceToken::UpdateReferencesCore(TdxSpreadSheetCustomView* AView,
                                                                   const TRect& AArea,
                                                                   const TPoint& ATargetOrigin, Mode AMode,
                                                                   bool& AModified) {
  TdxSpreadSheetCustomView* formulaView = OriginSheet(FOwner);
  const int32_t anchorRow = AnchorRow(), anchorColumn = AnchorColumn();
  const bool onFormulaSheet = AView == formulaView;
  const bool onTokenSheet = AView == View();
  TRect area;
  // Worked out once before any part changes, so both axes judge the area as it was before the
  // edit. Whole rows and columns count at the full size of the grid here.
  const bool hasArea = GetActualArea(area);
  bool changed = false;
  if (AMode == Mode::urmMove) {
    const bool moveOrigin = onFormulaSheet && Contains(AArea, anchorRow, anchorColumn);
    // An area wholly inside the moved block follows it, as a cell reference does.
    const bool moveReference = onTokenSheet && hasArea && Contains(AArea, area.Top, area.Left) &&
                               Contains(AArea, area.Bottom, area.Right);
    if (moveOrigin || moveReference) {
      if (ATargetOrigin.Y != AArea.Top)
        changed = FRow.UpdateAreaReference(anchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, FRow2,
                                           moveReference, moveOrigin);
      if (ATargetOrigin.X != AArea.Left)
        changed = FColumn.UpdateAreaReference(anchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X,
                                              FColumn2, moveReference, moveOrigin) ||
                  changed;
    }
  } else if (!hasArea) {
    // A corner is lost (a delete took it, a copy put it off the grid, or "#REF!:B2" was typed):
    // what is left is no area, so each corner goes its own way. The lost one is held as an error
    // part or as an offset off the grid, and both must give the same text through the edit, its
    // undo and its redo.
    changed = UpdateCornerOfLostArea(FRow, FColumn, anchorRow, anchorColumn, AArea, ATargetOrigin,
                                     onFormulaSheet, onTokenSheet);
    // The second corner is updated first and "changed" is read after it. In the other order a
    // change in the first corner would leave the second one behind.
    changed = UpdateCornerOfLostArea(FRow2, FColumn2, anchorRow, anchorColumn, AArea, ATargetOrigin,
                                     onFormulaSheet, onTokenSheet) ||
              changed;
  } else {
    if (ATargetOrigin.Y != AArea.Top) {
      const bool moveOrigin =
          onFormulaSheet && InBand(anchorColumn, AArea.Left, AArea.Right, dxSpreadSheetMaxColumnIndex);
      // Rows of an area shift only if its full width lies in the band. When cells shift in columns
      // B to D, B2:C9 follows, but C2:E9 stays because column E does not move and the area would
      // be torn apart. A whole row spans the full grid and therefore needs a band just as wide.
      const bool moveReference =
          onTokenSheet && hasArea && AArea.Left <= area.Left && area.Right <= AArea.Right;
      if (moveOrigin || moveReference)
        changed = FRow.UpdateAreaReference(anchorRow, AArea.Top, AArea.Bottom, ATargetOrigin.Y, FRow2,
                                           moveReference, moveOrigin);
    }
    if (ATargetOrigin.X != AArea.Left) {
      const bool moveOrigin =
          onFormulaSheet && InBand(anchorRow, AArea.Top, AArea.Bottom, dxSpreadSheetMaxRowIndex);
      const bool moveReference =
          onTokenSheet && hasArea && AArea.Top <= area.Top && area.Bottom <= AArea.Bottom;
      if (moveOrigin || moveReference)
        changed = FColumn.UpdateAreaReference(anchorColumn, AArea.Left, AArea.Right, ATargetOrigin.X,
                                              FColumn2, moveReference, moveOrigin) ||
                  changed;
    }
  }
  if (changed) AModified = true;
}

void TdxSpreadSheetFormulaAreaReferenceToken::ComputeDimension(
    TdxSpreadSheetFormulaTokenDimension& ADimension, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  if (!GetActualArea(area)) {
    ADimension.SetDimension(0, 0);
    AErrorCode = EC::ecRefErr;
    return;
  }
  // The corners are inclusive, hence the 1 added to each: B2:D6 has 5 rows and 3 columns. The
  // absolute values allow for corners in reverse order.
  ADimension.SetDimension(std::abs(area.Bottom - area.Top) + 1, std::abs(area.Right - area.Left) + 1);
  AErrorCode = EC::ecNone;
}

void TdxSpreadSheetFormulaAreaReferenceToken::GetValueAsArrayItem(
    int32_t ARow, int32_t AColumn, Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  if (!GetActualArea(area)) {
    AErrorCode = EC::ecRefErr;
    return;
  }
  // ARow and AColumn are 0-based from the top left cell: in B2:D6, row 1 and column 2 name D3.
  // They are not compared with the size of the area, so the caller stays within its dimension.
  GetCellValue(View(), std::min(area.Top, area.Bottom) + ARow, std::min(area.Left, area.Right) + AColumn,
               AValue, AErrorCode);
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaAreaReferenceToken::ExtractColumn(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  if (!GetActualArea(area)) {
    AErrorCode = EC::ecRefErr;
    return std::make_unique<TdxSpreadSheetSimpleVector>();
  }
  // The vector refers to the sheet and reads a cell when it is asked for, so no values are copied.
  // AIndex is 0-based from the left edge. A lost area gives an empty vector along with the error
  // code.
  return std::make_unique<TdxSpreadSheetReferenceVector>(View(), false, area.Left + AIndex, area.Top,
                                                         area.Bottom - area.Top + 1);
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaAreaReferenceToken::ExtractRow(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  if (!GetActualArea(area)) {
    AErrorCode = EC::ecRefErr;
    return std::make_unique<TdxSpreadSheetSimpleVector>();
  }
  return std::make_unique<TdxSpreadSheetReferenceVector>(View(), true, area.Top + AIndex, area.Left,
                                                         area.Right - area.Left + 1);
}

bool TdxSpreadSheetFormulaAreaReferenceToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                           TdxSpreadSheetForEachData* AData,
                                                           TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  return ForEachValueIn(View(), AProc, AData, AErrorCode);
}

// Walks the area column by column on the given sheet, so that the 3-D token can use it for each
// sheet of a range. Only occupied cells and the first row are read; runs of empty cells are
// reported as a count, which keeps whole columns affordable.
bool TdxSpreadSheetFormulaAreaReferenceToken::ForEachValueIn(TdxSpreadSheetCustomView* AView,
                                                             TdxSpreadSheetForEachCallBack AProc,
                                                             TdxSpreadSheetForEachData* AData,
                                                             TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  if (!GetActualArea(area)) {
    // A deleted area is the value #REF!, as the same text typed: what skips errors skips it.
    AErrorCode = EC::ecRefErr;
    return AProc(Variant(dxSpreadSheetErrorCodeToString(EC::ecRefErr)), false, AErrorCode, AData, nullptr) &&
           AErrorCode == EC::ecNone;
  }
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(AView);
  if (sheet == nullptr) {
    AErrorCode = EC::ecNA;
    return false;
  }
  const TRect used = sheet->Dimensions();
  // Cuts the area to the used part of the sheet, but never below its first column and row. If the
  // used range ends at row 40, B2 to the bottom stops there; if it ends above row 2, row 2 itself
  // is still visited. Empty cells past the cut are neither read nor counted.
  area.Right = std::min(area.Right, std::max(used.Right, area.Left));
  area.Bottom = std::min(area.Bottom, std::max(used.Bottom, area.Top));
  TdxSpreadSheetCustomFormulaController* controller = &sheet->SpreadSheet()->FormulaController();
  bool result = true;
  for (int32_t column = area.Left; column <= area.Right; ++column) {
    // The occupied rows of this column inside the area, then the first row always.
    std::vector<int32_t> rows;
    sheet->ForEachCell(TRect{column, area.Top, column, area.Bottom},
                       [&](TdxSpreadSheetCell* ACell) { rows.push_back(ACell->RowIndex()); });
    // With the first row always present, the callback runs at least once for every column, even an
    // empty one, and every later gap has a row before it to be counted from. The gap count needs
    // the rows in ascending order.
    if (rows.empty() || rows.front() != area.Top) rows.insert(rows.begin(), area.Top);
    for (size_t i = 0; i < rows.size(); ++i) {
      // Once a circular reference is pending, further values mean nothing, so the walk ends with
      // the answer so far. The same test follows the read below, because reading the cell can
      // calculate a formula that closes the loop.
      if (dxSpreadSheetHasPendingCircularReference(controller)) return result;
      const int32_t row = rows[i];
      Variant value;
      AErrorCode = EC::ecNone;
      GetCellValueAsOrdinal(sheet, row, column, value, AErrorCode);
      if (dxSpreadSheetHasPendingCircularReference(controller)) return result;
      const TdxSpreadSheetCellPositionInfo info{sheet, row, column};
      result = AProc(value, false, AErrorCode, AData, &info);
      if (!result || AErrorCode != EC::ecNone) return false;
      // The next occupied row, or the one just past the area. With rows 2 and 5 in an area ending
      // at 9, row 2 is followed by 5 - 2 - 1 = 2 empty cells and row 5 by 10 - 5 - 1 = 4.
      const int32_t next = i + 1 < rows.size() ? rows[i + 1] : area.Bottom + 1;
      if (next > row + 1 && AData != nullptr) {
        const TdxSpreadSheetCellPositionInfo first{sheet, row + 1, column};
        AData->SkipEmptyCells(static_cast<int64_t>(next) - row - 1, first);
      }
    }
  }
  return result;
}

void TdxSpreadSheetFormulaAreaReferenceToken::GetValue(Variant& AValue,
                                                       TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  if (!GetActualArea(area)) {
    AErrorCode = EC::ecRefErr;
    return;
  }
  // Read as a single value, an area stands for its top left cell. Picking the cell that matches
  // the formula's position is left to GetValueRelatedWithCell.
  GetCellValue(View(), area.Top, area.Left, AValue, AErrorCode);
}

// Takes from a one-column or one-row area the cell in line with ACell. B2:B10 seen from D5 gives
// B5, and seen from D12 gives ecValue; a row works the same way by column. An area of several rows
// and columns has no cell in line and is an error too.
void TdxSpreadSheetFormulaAreaReferenceToken::GetValueRelatedWithCell(
    const TPoint& ACell, Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  TRect area;
  AValue = Variant();
  if (!GetActualArea(area)) {
    AErrorCode = EC::ecRefErr;
    return;
  }
  const bool oneColumn = area.Left == area.Right, oneRow = area.Top == area.Bottom;
  if (!oneColumn && !oneRow) {
    AErrorCode = EC::ecValue;
    return;
  }
  // The first cell is the starting choice. It stays in force for an area of one cell, which
  // matches from anywhere, and for an unmatched cell of an array formula.
  int32_t row = area.Top, column = area.Left;
  bool matched = false;
  if (oneColumn && ACell.Y >= area.Top && ACell.Y <= area.Bottom) {
    row = ACell.Y;
    matched = true;
  }
  if (oneRow && ACell.X >= area.Left && ACell.X <= area.Right) {
    column = ACell.X;
    matched = true;
  }
  if (oneColumn && oneRow) matched = true;
  if (!matched) {
    // Out of line with the area, only a cell covered by an array formula goes on, reading the
    // first cell. The owner, its view and the book are checked first, since a token need not
    // belong to a formula in a cell.
    bool inArray = false;
    if (FOwner != nullptr && FOwner->View() != nullptr && FOwner->View()->SpreadSheet() != nullptr) {
      TdxSpreadSheetCustomFormula* formula = nullptr;
      inArray = FOwner->View()->SpreadSheet()->FormulaController().GetArrayFormulaAtCell(
                    FOwner->View(), ACell.Y, ACell.X, formula) != 0;
    }
    if (!inArray) {
      AErrorCode = EC::ecValue;
      return;
    }
  }
  GetCellValue(View(), row, column, AValue, AErrorCode);
}

// Both corners move by the same amounts, so the area keeps its size. The base call moves the first
// corner and drops the stored dimension.
void TdxSpreadSheetFormulaAreaReferenceToken::OffsetReference(int32_t ARowDelta, int32_t AColumnDelta) {
  TdxSpreadSheetFormulaReferenceToken::OffsetReference(ARowDelta, AColumnDelta);
  FRow2.Move(ARowDelta);
  FColumn2.Move(AColumnDelta);
}

// --- 3-D references ------------------------------------------------------------------------------

TdxSpreadSheetFormula3DReferenceToken::TdxSpreadSheetFormula3DReferenceToken(
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink, const TdxSpreadSheetReference& ARow,
    const TdxSpreadSheetReference& AColumn)
    : TdxSpreadSheetFormulaReferenceToken(ARow, AColumn), FLink(std::move(ALink)) {
  // The link learns which token holds it. CloneReference has to repeat this for the link it puts
  // in afterwards, because the constructor has then already run for another one.
  if (FLink) FLink->SetOwner(this);
}

// The sheet comes from the link alone, with no fallback to the formula's sheet, so null means
// lost. For a range of sheets this is only the first one; methods that need them all use
// dxSpreadSheetLinkViews.
TdxSpreadSheetCustomView* TdxSpreadSheetFormula3DReferenceToken::View() const {
  return FLink ? FLink->ActualData() : nullptr;
}

bool TdxSpreadSheetFormula3DReferenceToken::GetReferenceArea(TdxSpreadSheetCustomView*& AView, TRect& AArea) {
  if (!TdxSpreadSheetFormulaReferenceToken::GetReferenceArea(AView, AArea)) return false;
  AView = View();
  // In the base class a null view stands for the formula's own sheet. Here it means that the
  // linked sheet is gone, so it has to be a failure, or the area would be credited to the wrong
  // sheet.
  return AView != nullptr;
}

bool TdxSpreadSheetFormula3DReferenceToken::IsReferenceValid() {
  return View() != nullptr && TdxSpreadSheetFormulaReferenceToken::IsReferenceValid();
}

void TdxSpreadSheetFormula3DReferenceToken::ReferenceToText(String& AText) {
  TdxSpreadSheetFormulaReferenceToken::ReferenceToText(AText);
}

// The base method makes a token of this very class, so the cast holds. Its plain link to one sheet
// is replaced by a clone of this token's link, which preserves a range or an external link that
// the plain one would lose.
TdxSpreadSheetFormulaReferenceToken* TdxSpreadSheetFormula3DReferenceToken::CloneReference() const {
  auto* result = static_cast<TdxSpreadSheetFormula3DReferenceToken*>(
      TdxSpreadSheetFormulaReferenceToken::CloneReference());
  result->FLink = FLink ? FLink->Clone() : nullptr;
  if (result->FLink) result->FLink->SetOwner(result);
  return result;
}

void TdxSpreadSheetFormula3DReferenceToken::GetValue(Variant& AValue,
                                                     TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  const std::vector<TdxSpreadSheetCustomView*> views = dxSpreadSheetLinkViews(FLink.get());
  // A single value needs exactly one sheet. None gives ecRefErr, and a range of several gives
  // ecValue because no sheet is preferred; a range whose ends are the same sheet reads normally.
  if (views.size() != 1) {
    AValue = Variant();
    AErrorCode = views.empty() ? EC::ecRefErr : EC::ecValue;
    return;
  }
  TdxSpreadSheetFormulaReferenceToken::GetValue(AValue, AErrorCode);
}

// A range of sheets holds several values although it names one cell, so it counts as an
// enumeration even while both ends are the same sheet.
bool TdxSpreadSheetFormula3DReferenceToken::IsEnumeration() const {
  return dynamic_cast<const TdxSpreadSheet3DReferenceRangeLink*>(FLink.get()) != nullptr;
}

bool TdxSpreadSheetFormula3DReferenceToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                         TdxSpreadSheetForEachData* AData,
                                                         TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  if (dynamic_cast<TdxSpreadSheet3DReferenceRangeLink*>(FLink.get()) == nullptr)
    return TdxSpreadSheetFormulaReferenceToken::ForEachValue(AProc, AData, AErrorCode);
  const std::vector<TdxSpreadSheetCustomView*> views = dxSpreadSheetLinkViews(FLink.get());
  // A range that has lost an end is handed to the callback as the value #REF!, with no position,
  // so a callback that skips errors can skip it as well.
  if (views.empty()) {
    AErrorCode = EC::ecRefErr;
    return AProc(Variant(dxSpreadSheetErrorCodeToString(EC::ecRefErr)), false, AErrorCode, AData, nullptr) &&
           AErrorCode == EC::ecNone;
  }
  const int32_t row = ActualRow(), column = ActualColumn();
  // The same cell is read on each sheet in book order. The code is cleared before each read, so
  // that an error met on one sheet cannot be taken for the next one's.
  for (TdxSpreadSheetCustomView* view : views) {
    Variant value;
    AErrorCode = EC::ecNone;
    GetCellValue(view, row, column, value, AErrorCode);
    const TdxSpreadSheetCellPositionInfo info{view, row, column};
    if (!AProc(value, false, AErrorCode, AData, &info) || AErrorCode != EC::ecNone) return false;
  }
  return true;
}

TdxSpreadSheetFormula3DAreaReferenceToken::TdxSpreadSheetFormula3DAreaReferenceToken(
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink,
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink2, const TdxSpreadSheetReference& ARow,
    const TdxSpreadSheetReference& AColumn, const TdxSpreadSheetReference& ARow2,
    const TdxSpreadSheetReference& AColumn2)
    : TdxSpreadSheetFormulaAreaReferenceToken(ARow, AColumn, ARow2, AColumn2),
      FLink(std::move(ALink)),
      FLink2(std::move(ALink2)) {
  if (FLink) FLink->SetOwner(this);
  if (FLink2) FLink2->SetOwner(this);
}

TdxSpreadSheetCustomView* TdxSpreadSheetFormula3DAreaReferenceToken::View() const {
  TdxSpreadSheet3DReferenceCustomLink* link = Link();
  return link != nullptr ? link->ActualData() : nullptr;
}

// As for a single 3-D cell, a lost sheet makes this fail instead of leaving the null view that
// stands for the formula's own sheet.
bool TdxSpreadSheetFormula3DAreaReferenceToken::GetReferenceArea(TdxSpreadSheetCustomView*& AView,
                                                                 TRect& AArea) {
  if (!TdxSpreadSheetFormulaAreaReferenceToken::GetReferenceArea(AView, AArea)) return false;
  AView = View();
  return AView != nullptr;
}

bool TdxSpreadSheetFormula3DAreaReferenceToken::IsReferenceValid() {
  return View() != nullptr && TdxSpreadSheetFormulaAreaReferenceToken::IsReferenceValid();
}

void TdxSpreadSheetFormula3DAreaReferenceToken::ReferenceToText(String& AText) {
  TdxSpreadSheetFormulaAreaReferenceToken::ReferenceToText(AText);
}

TdxSpreadSheetFormulaReferenceToken* TdxSpreadSheetFormula3DAreaReferenceToken::CloneReference() const {
  auto* result = static_cast<TdxSpreadSheetFormula3DAreaReferenceToken*>(
      TdxSpreadSheetFormulaAreaReferenceToken::CloneReference());
  // The copy carries one link: a clone of whatever Link returns becomes its first, and the second
  // stays empty. The owner is set again for the clone.
  result->FLink = Link() != nullptr ? Link()->Clone() : nullptr;
  if (result->FLink) result->FLink->SetOwner(result);
  return result;
}

void TdxSpreadSheetFormula3DAreaReferenceToken::GetValue(Variant& AValue,
                                                         TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  const std::vector<TdxSpreadSheetCustomView*> views = dxSpreadSheetLinkViews(Link());
  // The rule of the single 3-D cell: no sheet is ecRefErr, several are ecValue, and one gives the
  // top left cell of the area.
  if (views.size() != 1) {
    AValue = Variant();
    AErrorCode = views.empty() ? EC::ecRefErr : EC::ecValue;
    return;
  }
  TdxSpreadSheetFormulaAreaReferenceToken::GetValue(AValue, AErrorCode);
}

bool TdxSpreadSheetFormula3DAreaReferenceToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                             TdxSpreadSheetForEachData* AData,
                                                             TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  const std::vector<TdxSpreadSheetCustomView*> views = dxSpreadSheetLinkViews(Link());
  if (views.empty()) {
    AErrorCode = EC::ecRefErr;
    return false;
  }
  // Each sheet's area is walked completely before the next one begins. The first false answer ends
  // the whole walk, so later sheets are not read.
  for (TdxSpreadSheetCustomView* view : views)
    if (!ForEachValueIn(view, AProc, AData, AErrorCode)) return false;
  return true;
}

// --- reference vector ----------------------------------------------------------------------------

TdxSpreadSheetReferenceVector::TdxSpreadSheetReferenceVector(TdxSpreadSheetCustomView* AView, bool AIsRow,
                                                             int32_t ATableItemIndex,
                                                             int32_t AAnchorItemsIndex, int32_t ALength)
    : FViewData(dynamic_cast<TdxSpreadSheetTableView*>(AView)),
      FIsRow(AIsRow),
      FLength(std::max(ALength, 0)),
      FTableItemIndex(ATableItemIndex) {
  // A null sheet is accepted, and its items then read as reference errors; a sheet of another kind
  // is refused by the exception. A negative length has been raised to 0 above.
  if (AView != nullptr && FViewData == nullptr)
    throw EdxSpreadSheetError(u"The IdxSpreadSheetViewData was not supported");
  FAnchorItemsIndex = AAnchorItemsIndex;
  // True only for a vector that starts at index 0 and has the full count of its axis: the column
  // count when it runs along a row, the row count when it runs down a column.
  FIsAllItems =
      AAnchorItemsIndex == 0 && FLength == (AIsRow ? dxSpreadSheetMaxColumnCount : dxSpreadSheetMaxRowCount);
}

TdxSpreadSheetVectorValue TdxSpreadSheetReferenceVector::GetItem(int32_t AIndex) const {
  TdxSpreadSheetVectorValue result;
  if (FViewData == nullptr) {
    result.ErrorCode = EC::ecRefErr;
    result.Value = Variant(platform::GetResourceString(serRefError));
    return result;
  }
  // AIndex counts from the anchor: in a column vector anchored at row 4, item 2 is row 6. The sum
  // is made in 64 bits so that a large index cannot overflow before the grid test. That test is
  // against the grid and not against FLength.
  const int64_t position = static_cast<int64_t>(FAnchorItemsIndex) + AIndex;
  const int64_t row = FIsRow ? FTableItemIndex : position;
  const int64_t column = FIsRow ? position : FTableItemIndex;
  if (row < 0 || row > dxSpreadSheetMaxRowIndex || column < 0 || column > dxSpreadSheetMaxColumnIndex) {
    result.ErrorCode = EC::ecRefErr;
    return result;
  }
  dxSpreadSheetResolveCellValue(nullptr, FViewData, static_cast<int32_t>(row), static_cast<int32_t>(column),
                                result.Value, result.ErrorCode);
  return result;
}

// Finds the next occupied cell after AIndex, or the one before it, so that a caller can jump over
// empty runs. In a column vector anchored at row 4, item 2 is row 6; if the next occupied row is
// 9, the answer is 9 - 4 = 5. With no such cell it is FLength going forward and -1 going back.
int32_t TdxSpreadSheetReferenceVector::GetNextItemIndex(int32_t AIndex, bool AForward) const {
  if (FViewData == nullptr) return -1;
  const int32_t position = FAnchorItemsIndex + AIndex;
  int32_t found = -1;
  if (FIsRow) {
    // The scan runs to the edge of the grid and not to the end of the vector. The answer can
    // therefore lie past FLength going forward or below 0 going back, and either means that the
    // vector has no further item.
    const TRect area =
        AForward ? TRect{position + 1, FTableItemIndex, dxSpreadSheetMaxColumnIndex, FTableItemIndex}
                 : TRect{0, FTableItemIndex, position - 1, FTableItemIndex};
    if (area.Left <= area.Right)
      FViewData->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
        // Going forward the first cell met is kept, going back the last one, so both depend on
        // ForEachCell visiting cells in ascending order.
        if (AForward ? found < 0 : true) found = ACell->ColumnIndex();
      });
  } else {
    const TRect area = AForward
                           ? TRect{FTableItemIndex, position + 1, FTableItemIndex, dxSpreadSheetMaxRowIndex}
                           : TRect{FTableItemIndex, 0, FTableItemIndex, position - 1};
    if (area.Top <= area.Bottom)
      FViewData->ForEachCell(area, [&](TdxSpreadSheetCell* ACell) {
        if (AForward ? found < 0 : true) found = ACell->RowIndex();
      });
  }
  if (found < 0) return AForward ? FLength : -1;
  const int32_t result = found - FAnchorItemsIndex;
  if (result == AIndex) return AForward ? AIndex + 1 : AIndex - 1;
  return result;
}

// --- the cell rule ---------------------------------------------------------------------------------

void dxSpreadSheetResolveCellValue(TdxSpreadSheetCustomFormula* /*AOwner*/, TdxSpreadSheetCustomView* AView,
                                   int32_t ARow, int32_t AColumn, Variant& AValue,
                                   TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  // The one rule for what a cell gives to a formula. The value starts empty, and AErrorCode is
  // written only when there is something to report, so the caller clears it beforehand.
  AValue = Variant();
  auto* sheet = dynamic_cast<TdxSpreadSheetTableView*>(AView);
  if (sheet == nullptr || sheet->SpreadSheet() == nullptr) {
    AErrorCode = EC::ecRefErr;
    return;
  }
  TdxSpreadSheetFormulaController& controller = sheet->SpreadSheet()->FormulaController();
  // Array formulas come before the cell itself, because a position inside an array's area takes
  // its value from the array even where the sheet holds no cell.
  if (controller.HasArrayFormulas()) {
    TdxSpreadSheetCustomFormula* arrayFormula = nullptr;
    if (controller.GetArrayFormulaAtCell(sheet, ARow, AColumn, arrayFormula) != 0 &&
        arrayFormula != nullptr) {
      dxSpreadSheetCircularPathAdd(&controller, sheet, ARow, AColumn);
      dxSpreadSheetGetArrayFormulaCellValue(*arrayFormula, ARow, AColumn, AValue, AErrorCode);
      // The cell leaves the circular path only if no loop was found. With one pending, the path is
      // left as it is, so the cells that led to the loop are still on it.
      if (!dxSpreadSheetHasPendingCircularReference(&controller))
        dxSpreadSheetCircularPathRemove(&controller, sheet, ARow, AColumn);
      return;
    }
  }
  TdxSpreadSheetCell* cell = sheet->GetCell(ARow, AColumn);
  // A cell that does not exist reads as an empty value without an error, the same as a blank one.
  if (cell == nullptr) return;
  switch (cell->DataType()) {
    case TdxSpreadSheetCellDataType::cdtBlank:
      return;
    case TdxSpreadSheetCellDataType::cdtError:
      // An error cell gives both the code and its text, so a caller that looks only at the value
      // still sees the error.
      AErrorCode = cell->AsError();
      AValue = Variant(dxSpreadSheetErrorCodeToString(AErrorCode));
      return;
    case TdxSpreadSheetCellDataType::cdtDateTime:
      AValue = Variant(cell->AsDateTime());
      return;
    case TdxSpreadSheetCellDataType::cdtFormula: {
      TdxSpreadSheetFormula* formula = cell->AsFormula();
      if (formula == nullptr) return;
      // The cell goes on the path before its result is asked for, since that may calculate the
      // formula and lead back to this cell. The removal below pairs with it.
      dxSpreadSheetCircularPathAdd(&controller, sheet, ARow, AColumn);
      TdxSpreadSheetFormulaResult* result = dxSpreadSheetFormulaCurrentResult(*formula);
      if (result->HasCircularReferences()) dxSpreadSheetSetPendingCircularReference(&controller);
      // A valid cached result is preferred to the value of the result object. A formula that gives
      // nothing then reads as 0, whereas a blank cell stays empty: if A1 is blank and B1 is =A1, a
      // reader of B1 gets 0.
      AValue = formula->ResultValid() ? formula->CachedResult() : result->Value();
      if (AValue.IsEmpty() || AValue.IsNull()) AValue = Variant(int32_t{0});
      // The formula's own error comes first, and the error of its result is used only when there
      // is none.
      AErrorCode = formula->ErrorCode() != EC::ecNone ? formula->ErrorCode() : result->ErrorCode();
      if (!dxSpreadSheetHasPendingCircularReference(&controller))
        dxSpreadSheetCircularPathRemove(&controller, sheet, ARow, AColumn);
      return;
    }
    default:
      AValue = cell->AsVariant();
      return;
  }
}

// --- defined names ------------------------------------------------------------------------------

namespace {

// The names' formulas being evaluated, innermost last: a name met again inside its own
// evaluation is a circular name, and a chain of names inside names is cut off at a fixed depth
// rather than exhausting the stack.
thread_local std::vector<const TdxSpreadSheetCustomFormula*> gNamesInEvaluation;
// With this many names open on the thread, the next one is refused: EvaluateName answers ecValue,
// and EnumReferences skips the name.
constexpr size_t kMaxNameNesting = 64;

// A copy of a value the name's own tree holds, so that a result never points into a name's
// formula, which may be redefined or deleted while the result is kept.
TdxSpreadSheetFormulaToken* OwnedCopy(TdxSpreadSheetFormulaToken* AToken) {
  // References are tested first, so an area stays a reference and is not spread out into an array
  // of its values. The copy has absolute indexes and belongs to the caller.
  if (auto* reference = dynamic_cast<TdxSpreadSheetFormulaReferenceToken*>(AToken))
    return reference->CloneReference();
  EC errorCode = EC::ecNone;
  // The exact type is compared, so a class derived from the list token is not rebuilt as a plain
  // list but goes on to the cases below.
  if (typeid(*AToken) == typeid(TdxSpreadSheetListToken)) {
    // A list (a union of references) keeps its items: each is evaluated and copied in turn.
    auto* list = new TdxSpreadSheetListToken();
    for (TdxSpreadSheetFormulaToken* child = AToken->FirstChild(); child != nullptr; child = child->Next()) {
      // Every item has its own container, added before the item is looked at. An empty item thus
      // leaves an empty container, and the items after it keep their places.
      auto* container = new TdxSpreadSheetFormulaToken();
      TdxSpreadSheetFormulaToken::AddChild(list, container);
      if (child->FirstChild() == nullptr) continue;
      std::unique_ptr<TdxSpreadSheetFormulaResult> item =
          dxSpreadSheetEvaluateTokens(AToken->Owner(), child->FirstChild());
      // An item that fails becomes an error token in its own place and does not spoil the rest of
      // the list. A value that the result can release is taken over directly; otherwise it still
      // belongs to the name's tree and is copied by this same function.
      TdxSpreadSheetFormulaToken* value = nullptr;
      if (!item->Validate())
        value = new TdxSpreadSheetFormulaErrorValueToken(item->ErrorCode());
      else if (TdxSpreadSheetFormulaToken* last = item->LastItem())
        value = item->ExtractToken(last) ? last : OwnedCopy(last);
      if (value != nullptr) TdxSpreadSheetFormulaToken::AddChild(container, value);
    }
    return list;
  }
  if (AToken->IsEnumeration()) {
    const TdxSpreadSheetFormulaTokenDimension size = AToken->GetDimension(errorCode);
    if (errorCode == EC::ecNone) {
      auto* array = new TdxSpreadSheetFormulaArrayToken();
      for (int32_t row = 0; row < size.RowCount; ++row)
        for (int32_t column = 0; column < size.ColumnCount; ++column) {
          EC elementError = EC::ecNone;
          Variant value;
          AToken->GetValueAsArrayItem(row, column, value, elementError);
          // The last argument opens a new row: it is true at the first column of every row but the
          // first. For a 2 by 2 array that is only the element at row 1, column 0. Errors are
          // stored with their element, so one bad element leaves the others usable.
          array->AddElement(value, elementError, row > 0 && column == 0);
        }
      return array;
    }
    return new TdxSpreadSheetFormulaErrorValueToken(errorCode);
  }
  Variant value;
  AToken->GetValue(value, errorCode);
  if (errorCode != EC::ecNone) return new TdxSpreadSheetFormulaErrorValueToken(errorCode);
  return new TdxSpreadSheetFormulaVariantToken(value);
}

}  // namespace

// The sheet whose local names a formula sees first. A name's own formula uses the scope of that
// name, so names inside it resolve alike whichever cell uses it. Null means that only the
// workbook's names apply.
TdxSpreadSheetCustomView* dxSpreadSheetFormulaNameScope(const TdxSpreadSheetCustomFormula* AFormula) {
  if (AFormula == nullptr) return nullptr;
  if (auto* nameFormula = dynamic_cast<const TdxSpreadSheetDefinedNameFormula*>(AFormula))
    return nameFormula->Owner() != nullptr ? nameFormula->Owner()->Scope() : nullptr;
  return AFormula->View();
}

TdxSpreadSheetFormulaDefinedNameToken::TdxSpreadSheetFormulaDefinedNameToken(
    const String& AValue, TdxSpreadSheetDefinedNames* ADefinedNames,
    std::unique_ptr<TdxSpreadSheet3DReferenceCustomLink> ALink)
    : TdxSpreadSheetFormulaCustomDefinedNameToken(AValue),
      FDefinedNames(ADefinedNames),
      FLink(std::move(ALink)) {
  if (FLink) FLink->SetOwner(this);
}

// Looks the name up by its text each time and holds no pointer, so a name that is deleted or
// defined again is noticed. A plain Rate in a cell of Sheet1 finds Sheet1's own name first and
// then the workbook's.
TdxSpreadSheetDefinedName* TdxSpreadSheetFormulaDefinedNameToken::DefinedName() const {
  if (FDefinedNames == nullptr) return nullptr;
  if (FLink) {
    TdxSpreadSheetCustomView* sheet = FLink->ActualData();
    // With a sheet link the search ends at that sheet: there is no fallback to the workbook's
    // names, and a lost sheet finds nothing.
    return sheet != nullptr ? FDefinedNames->GetItemByName(FValue, sheet) : nullptr;
  }
  if (TdxSpreadSheetCustomView* scope = dxSpreadSheetFormulaNameScope(FOwner))
    if (TdxSpreadSheetDefinedName* local = FDefinedNames->GetItemByName(FValue, scope)) return local;
  return FDefinedNames->GetItemByName(FValue, nullptr);
}

bool TdxSpreadSheetFormulaDefinedNameToken::UpdateValue(const TdxSpreadSheetDefinedName* ADefinedName,
                                                        const String& ANewName) {
  // Decides by what the token resolves to, not by its text, so a local name of the same spelling
  // is not renamed by mistake. It must run while the old text still finds ADefinedName; after that
  // the lookup would miss it.
  if (ADefinedName == nullptr || DefinedName() != ADefinedName) return false;
  FValue = ANewName;
  return true;
}

void TdxSpreadSheetFormulaDefinedNameToken::AppendText(TdxSpreadSheetFormulaTextStack& AStack) {
  AStack.push_back(FLink ? FLink->ToText(FormatSettings()) + FValue : FValue);
}

// Every value method of the token goes through here. It returns either a result the caller owns or
// null with the reason in AErrorCode. Nothing is kept between calls, so each one evaluates the
// name again.
std::unique_ptr<TdxSpreadSheetFormulaResult> TdxSpreadSheetFormulaDefinedNameToken::EvaluateName(
    TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AErrorCode = EC::ecNone;
  TdxSpreadSheetDefinedName* name = DefinedName();
  TdxSpreadSheetCustomFormula* formula = name != nullptr ? name->Formula() : nullptr;
  // A name whose text did not parse is no name a formula can use.
  if (formula == nullptr || formula->ErrorIndex() != 0) {
    // A name that exists but has no formula gives ecValue; a name that is not found, or whose text
    // did not parse, gives ecName.
    AErrorCode = formula == nullptr && name != nullptr ? EC::ecValue : EC::ecName;
    return nullptr;
  }
  if (formula->Tokens() == nullptr) {
    AErrorCode = formula->ErrorCode() != EC::ecNone ? formula->ErrorCode() : EC::ecValue;
    return nullptr;
  }
  auto result = std::make_unique<TdxSpreadSheetFormulaResult>(FOwner);
  // The owner is checked as well as the stack, because a name's formula that is evaluated
  // directly, not through a name token, has not been pushed and would otherwise go round once
  // more.
  if (formula == FOwner ||
      std::find(gNamesInEvaluation.begin(), gNamesInEvaluation.end(), formula) != gNamesInEvaluation.end()) {
    // A name that stands for itself: cut off as a circular reference is (0, and the warning when
    // a recalculation runs).
    if (TdxCustomSpreadSheet* book = FDefinedNames->SpreadSheet())
      if (book->FormulaController().CalculationInProcess())
        dxSpreadSheetSetPendingCircularReference(&book->FormulaController());
    result->AddValue(int32_t{0});
    return result;
  }
  if (gNamesInEvaluation.size() >= kMaxNameNesting) {
    AErrorCode = EC::ecValue;
    return nullptr;
  }
  // The push and the pop must balance, also when the evaluation throws. An entry left behind would
  // make every later use of this name on the thread look circular and give 0. The tokens are
  // evaluated with the name's formula as the owner and not the formula that uses the name.
  gNamesInEvaluation.push_back(formula);
  std::unique_ptr<TdxSpreadSheetFormulaResult> nested;
  try {
    nested = dxSpreadSheetEvaluateTokens(formula, formula->Tokens());
  } catch (...) {
    gNamesInEvaluation.pop_back();
    throw;
  }
  gNamesInEvaluation.pop_back();
  if (!nested->Validate()) {
    AErrorCode = nested->ErrorCode();
    return nullptr;
  }
  // Items the nested result does not own still point into the name's tree. They are replaced
  // before the result is handed on, so it stays usable when the name changes.
  for (int32_t i = 0; i < nested->Count(); ++i)
    if (!nested->IsOwnedItem(i)) nested->ReplaceItem(i, OwnedCopy(nested->Items(i)));
  result->AddResultValue(std::move(nested));
  return result;
}

void TdxSpreadSheetFormulaDefinedNameToken::Evaluate(TdxSpreadSheetFormulaResult& AResult) {
  EC errorCode = EC::ecNone;
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(errorCode);
  if (!result) {
    AResult.SetError(errorCode);
    return;
  }
  // The whole result of the name is handed over as a value of the formula's result. On failure
  // only the error is set and nothing is added.
  AResult.AddResultValue(std::move(result));
}

void TdxSpreadSheetFormulaDefinedNameToken::ComputeDimension(TdxSpreadSheetFormulaTokenDimension& ADimension,
                                                             TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  ADimension.SetDimension(0, 0);
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result) return;
  // Evaluation can succeed and yet leave no item, with the code still ecNone; that is turned into
  // ecValue here. Only the first item gives the size.
  if (result->Count() == 0) {
    AErrorCode = EC::ecValue;
    return;
  }
  ADimension = result->FirstItem()->GetDimension(AErrorCode);
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaDefinedNameToken::ExtractColumn(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result || result->Count() == 0) {
    // Separates the two failures: a null result has already set its code, which is kept, while a
    // result without items has none and gets ecValue.
    if (AErrorCode == EC::ecNone) AErrorCode = EC::ecValue;
    return std::make_unique<TdxSpreadSheetSimpleVector>(0);
  }
  return result->FirstItem()->ExtractColumn(AIndex, AErrorCode);
}

std::unique_ptr<TdxSpreadSheetVector> TdxSpreadSheetFormulaDefinedNameToken::ExtractRow(
    int32_t AIndex, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result || result->Count() == 0) {
    if (AErrorCode == EC::ecNone) AErrorCode = EC::ecValue;
    return std::make_unique<TdxSpreadSheetSimpleVector>(0);
  }
  return result->FirstItem()->ExtractRow(AIndex, AErrorCode);
}

bool TdxSpreadSheetFormulaDefinedNameToken::ForEachValue(TdxSpreadSheetForEachCallBack AProc,
                                                         TdxSpreadSheetForEachData* AData,
                                                         TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result) {
    // The callback hears of the failure once, with an empty value and the code. The answer is
    // false whatever the callback returns, since there is nothing further to visit.
    AProc(Variant(), false, AErrorCode, AData, nullptr);
    return false;
  }
  bool answer = true;
  // Unlike the single-value methods, this visits every item of the result and not just the first.
  // It ends at the first refusal or error.
  for (int32_t i = 0; i < result->Count() && answer && AErrorCode == EC::ecNone; ++i)
    answer = result->Items(i)->ForEachValue(AProc, AData, AErrorCode);
  return answer && AErrorCode == EC::ecNone;
}

void TdxSpreadSheetFormulaDefinedNameToken::GetValue(Variant& AValue,
                                                     TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant();
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result) return;
  if (result->Count() == 0) {
    AErrorCode = EC::ecValue;
    return;
  }
  result->FirstItem()->GetValue(AValue, AErrorCode);
}

void TdxSpreadSheetFormulaDefinedNameToken::GetValueAsArrayItem(int32_t ARow, int32_t AColumn,
                                                                Variant& AValue,
                                                                TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant();
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result) return;
  if (result->Count() == 0) {
    AErrorCode = EC::ecValue;
    return;
  }
  result->FirstItem()->GetValueAsArrayItem(ARow, AColumn, AValue, AErrorCode);
}

void TdxSpreadSheetFormulaDefinedNameToken::GetValueRelatedWithCell(
    const TPoint& ACell, Variant& AValue, TdxSpreadSheetFormulaErrorCode& AErrorCode) {
  AValue = Variant();
  std::unique_ptr<TdxSpreadSheetFormulaResult> result = EvaluateName(AErrorCode);
  if (!result) return;
  if (result->Count() == 0) {
    AErrorCode = EC::ecValue;
    return;
  }
  // The choice of the cell is left to the item itself. If the name stands for B2:B10, its use in
  // row 5 gives B5, as if the area had been written in the formula.
  result->FirstItem()->GetValueRelatedWithCell(ACell, AValue, AErrorCode);
}

void TdxSpreadSheetFormulaDefinedNameToken::EnumReferences(
    const TdxSpreadSheetFormulaEnumReferenceTokensProc& AProc, bool AProcessDefinedNames) {
  // The name has no area of its own to report, only what its formula refers to, so without
  // AProcessDefinedNames there is nothing to do.
  if (!AProcessDefinedNames) return;
  TdxSpreadSheetDefinedName* name = DefinedName();
  TdxSpreadSheetCustomFormula* formula = name != nullptr ? name->Formula() : nullptr;
  if (formula == nullptr) return;
  // Uses the same stack as EvaluateName, so names that refer to each other are walked once and do
  // not recurse forever. Here a loop or too deep a chain is passed over without an error.
  if (std::find(gNamesInEvaluation.begin(), gNamesInEvaluation.end(), formula) != gNamesInEvaluation.end() ||
      gNamesInEvaluation.size() >= kMaxNameNesting)
    return;
  gNamesInEvaluation.push_back(formula);
  try {
    // The callback receives the tokens of the name's formula, not this token. The flag is passed
    // on as true so that names within names are followed too.
    for (TdxSpreadSheetFormulaToken* token = formula->Tokens(); token != nullptr; token = token->Next())
      token->EnumReferences(AProc, true);
  } catch (...) {
    gNamesInEvaluation.pop_back();
    throw;
  }
  gNamesInEvaluation.pop_back();
}
