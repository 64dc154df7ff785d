/*
 * Holds a sheet's print options as a tree of parts and expands the codes in header and footer
 * texts. Each part stores its values and calls Changed, and nested parts pass the notice to their
 * owner through the callback they were built with. Separate assigned flags tell a value that was
 * set from a default that happens to be equal. Reset and Assign work down the tree from the top
 * object. The expander at the end is independent of the options: it takes a text and asks its
 * getters for the values.
 */
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

// --- header and footer -------------------------------------------------------------------------

void TdxSpreadSheetTableViewOptionsPrintHeaderFooterText::SetValue(size_t AIndex, const String& AValue) {
  // AIndex must name an existing entry of FValues. Even an empty AValue marks the text as
  // assigned; only Reset, or Assign from an unassigned source, takes the mark away.
  FValues[AIndex] = AValue;
  FAssigned = true;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintHeaderFooterText::Reset() {
  FValues = {};
  FAssigned = false;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintHeaderFooterText::Assign(
    const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& ASource) {
  // The flag is copied along with the values, so an unassigned source leaves an unassigned copy.
  FValues = ASource.FValues;
  FAssigned = ASource.FAssigned;
  Changed();
}

TdxSpreadSheetTableViewOptionsPrintHeaderFooter::TdxSpreadSheetTableViewOptionsPrintHeaderFooter(
    std::function<void()> AOnChange)
    : TdxSpreadSheetTableViewOptionsPrintCustomPersistent(std::move(AOnChange)) {
  // Six texts, each reporting to this object. The callbacks capture this, so the object has to
  // stay at its address for as long as the texts live.
  for (int32_t i = 0; i < 6; ++i) FTexts.emplace_back([this] { Changed(); });
}

void TdxSpreadSheetTableViewOptionsPrintHeaderFooter::SetAlignWithMargins(TdxDefaultBoolean AValue) {
  // An equal value returns early, so that setting it again sends no change notice.
  if (AValue == FAlignWithMargins) return;
  FAlignWithMargins = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintHeaderFooter::SetScaleWithDocument(TdxDefaultBoolean AValue) {
  if (AValue == FScaleWithDocument) return;
  FScaleWithDocument = AValue;
  Changed();
}

bool TdxSpreadSheetTableViewOptionsPrintHeaderFooter::Assigned() const {
  return FAlignWithMargins != TdxDefaultBoolean::bDefault ||
         FScaleWithDocument != TdxDefaultBoolean::bDefault ||
         std::any_of(FTexts.begin(), FTexts.end(), [](const auto& AText) { return AText.Assigned(); });
}

void TdxSpreadSheetTableViewOptionsPrintHeaderFooter::Reset() {
  FAlignWithMargins = FScaleWithDocument = TdxDefaultBoolean::bDefault;
  // Each text sends its own notice before the final one, so a listener has to cope with several
  // calls for one reset.
  for (auto& text : FTexts) text.Reset();
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintHeaderFooter::Assign(
    const TdxSpreadSheetTableViewOptionsPrintHeaderFooter& ASource) {
  FAlignWithMargins = ASource.FAlignWithMargins;
  FScaleWithDocument = ASource.FScaleWithDocument;
  for (size_t i = 0; i < FTexts.size(); ++i) FTexts[i].Assign(ASource.FTexts[i]);
  Changed();
}

// --- rectangles ---------------------------------------------------------------------------------

void TdxSpreadSheetTableViewOptionsPrintRect::SetRect(const TRect& AValue) {
  // FRect and the list must agree, so one rectangle also becomes a list of one.
  FRect = AValue;
  FRects.assign(1, AValue);
  FAssigned = true;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintRect::SetRects(const std::vector<TRect>& AValue) {
  // An empty list means no setting at all and clears the assigned flag as well.
  if (AValue.empty()) {
    Reset();
    return;
  }
  // FRect becomes the smallest rectangle around all areas: with left, top, right, bottom of 0, 0,
  // 2, 4 and 5, 1, 6, 9 it is 0, 0, 6, 9. It can span cells that lie in no area, so FRects holds
  // the exact selection.
  TRect bounds = AValue.front();
  for (const TRect& area : AValue) {
    bounds.Left = std::min(bounds.Left, area.Left);
    bounds.Top = std::min(bounds.Top, area.Top);
    bounds.Right = std::max(bounds.Right, area.Right);
    bounds.Bottom = std::max(bounds.Bottom, area.Bottom);
  }
  FRect = bounds;
  FRects = AValue;
  FAssigned = true;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintRect::Reset() {
  // Four zeros also describe the single top-left cell, so FAssigned, not the rectangle, tells
  // whether an area was set.
  FRect = TRect{0, 0, 0, 0};
  FRects.clear();
  FAssigned = false;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintRect::Assign(const TdxSpreadSheetTableViewOptionsPrintRect& ASource) {
  FRect = ASource.FRect;
  FRects = ASource.FRects;
  FAssigned = ASource.FAssigned;
  Changed();
}

// --- page ---------------------------------------------------------------------------------------

TdxSpreadSheetTableViewOptionsPrintPage::TdxSpreadSheetTableViewOptionsPrintPage(
    std::function<void()> AOnChange)
    : TdxSpreadSheetTableViewOptionsPrintCustomPersistent(std::move(AOnChange)) {}

void TdxSpreadSheetTableViewOptionsPrintPage::SetFirstPageNumber(uint32_t AValue) {
  if (AValue == FFirstPageNumber) return;
  FFirstPageNumber = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetFitToHeight(uint32_t AValue) {
  // Setting a page count also switches the scale mode. There is no early return for an equal
  // number, because the mode may still have to change; SetFitToWidth works the same way.
  FFitToHeight = AValue;
  FScaleMode = TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetFitToWidth(uint32_t AValue) {
  FFitToWidth = AValue;
  FScaleMode = TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmFitToPage;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetOrientation(
    TdxSpreadSheetTableViewOptionsPrintPageOrientation AValue) {
  if (AValue == FOrientation) return;
  FOrientation = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetScale(int32_t AValue) {
  // Limits the scale to 10 to 400, so 5 becomes 10 and 1000 becomes 400, and makes it the active
  // mode.
  FScale = std::clamp(AValue, 10, 400);
  FScaleMode = TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmAdjustToScale;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetScaleMode(
    TdxSpreadSheetTableViewOptionsPrintPageScaleMode AValue) {
  // Changes the mode alone; the scale and the page counts keep their values for a later switch
  // back.
  if (AValue == FScaleMode) return;
  FScaleMode = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetPaperSizeID(int32_t AValue) {
  // Any call marks the paper as assigned, even with 0. The value 256 passes unchanged, while
  // others are held to 0 to 118, so 300 becomes 118 and -1 becomes 0.
  FPaperAssigned = true;
  FPaperSizeID = AValue == 256 ? AValue : std::clamp(AValue, 0, 118);
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::SetMargin(TMargin AMargin, double AValue) {
  // One flag serves all margins: setting a single one marks the whole set as assigned.
  FMargins[AMargin] = AValue;
  FMarginsAssigned = true;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::Reset() {
  // Writes the fields directly, because the setters would switch the scale mode and raise the
  // assigned flags again.
  FScale = 100;
  FFitToHeight = FFitToWidth = 0;
  FScaleMode = TdxSpreadSheetTableViewOptionsPrintPageScaleMode::oppsmDefault;
  FOrientation = TdxSpreadSheetTableViewOptionsPrintPageOrientation::oppoDefault;
  FFirstPageNumber = 0;
  FPaperSizeID = 0;
  FPaperAssigned = false;
  FMargins = {};
  FMarginsAssigned = false;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPage::Assign(const TdxSpreadSheetTableViewOptionsPrintPage& ASource) {
  FFitToHeight = ASource.FFitToHeight;
  FFitToWidth = ASource.FFitToWidth;
  FOrientation = ASource.FOrientation;
  FFirstPageNumber = ASource.FFirstPageNumber;
  FMargins = ASource.FMargins;
  FMarginsAssigned = ASource.FMarginsAssigned;
  FPaperSizeID = ASource.FPaperSizeID;
  FPaperAssigned = ASource.FPaperAssigned;
  FScale = ASource.FScale;
  FScaleMode = ASource.FScaleMode;  // last, so that the copy ends with the source's mode
  Changed();
}

// --- pagination ---------------------------------------------------------------------------------

void TdxSpreadSheetTableViewOptionsPrintPagination::SetColumnPageBreaks(const std::vector<uint32_t>& AValue) {
  // Stored as given, neither sorted nor freed of duplicates; the row breaks are treated alike.
  FColumnPageBreaks = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPagination::SetRowPageBreaks(const std::vector<uint32_t>& AValue) {
  FRowPageBreaks = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPagination::Reset() {
  FColumnPageBreaks.clear();
  FRowPageBreaks.clear();
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintPagination::Assign(
    const TdxSpreadSheetTableViewOptionsPrintPagination& ASource) {
  FColumnPageBreaks = ASource.FColumnPageBreaks;
  FRowPageBreaks = ASource.FRowPageBreaks;
  Changed();
}

// --- source -------------------------------------------------------------------------------------

TdxSpreadSheetTableViewOptionsPrintSource::TdxSpreadSheetTableViewOptionsPrintSource(
    std::function<void()> AOnChange)
    : TdxSpreadSheetTableViewOptionsPrintCustomPersistent(std::move(AOnChange)),
      FArea([this] { Changed(); }),
      FColumnsToRepeat([this] { Changed(); }),
      FRowsToRepeat([this] { Changed(); }) {}

void TdxSpreadSheetTableViewOptionsPrintSource::SetCellComments(
    TdxSpreadSheetTableViewOptionsPrintSourceCellComments AValue) {
  if (AValue == FCellComments) return;
  FCellComments = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintSource::SetErrorIndication(
    TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication AValue) {
  if (AValue == FErrorIndication) return;
  FErrorIndication = AValue;
  Changed();
}

TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication
TdxSpreadSheetTableViewOptionsPrintSource::ActualErrorIndication() const {
  // Resolves the default only for the reader; the stored value stays pseiDefault and can still be
  // told from an explicit choice.
  return FErrorIndication == TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDefault
             ? TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDisplayText
             : FErrorIndication;
}

void TdxSpreadSheetTableViewOptionsPrintSource::SetGridLines(TdxDefaultBoolean AValue) {
  if (AValue == FGridLines) return;
  FGridLines = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintSource::SetHeaders(TdxDefaultBoolean AValue) {
  if (AValue == FHeaders) return;
  FHeaders = AValue;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintSource::Reset() {
  FArea.Reset();
  FColumnsToRepeat.Reset();
  FRowsToRepeat.Reset();
  FCellComments = TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccNone;
  FErrorIndication = TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDefault;
  FGridLines = FHeaders = TdxDefaultBoolean::bDefault;
  Changed();
}

void TdxSpreadSheetTableViewOptionsPrintSource::Assign(
    const TdxSpreadSheetTableViewOptionsPrintSource& ASource) {
  FArea.Assign(ASource.FArea);
  FRowsToRepeat.Assign(ASource.FRowsToRepeat);
  FCellComments = ASource.FCellComments;
  FColumnsToRepeat.Assign(ASource.FColumnsToRepeat);
  FErrorIndication = ASource.FErrorIndication;
  FGridLines = ASource.FGridLines;
  FHeaders = ASource.FHeaders;
  Changed();
}

// --- the whole ----------------------------------------------------------------------------------

TdxSpreadSheetTableViewOptionsPrint::TdxSpreadSheetTableViewOptionsPrint(std::function<void()> AOnChange)
    : FHeaderFooter(AOnChange), FPage(AOnChange), FPagination(AOnChange), FSource(AOnChange) {}

void TdxSpreadSheetTableViewOptionsPrint::Reset() {
  FHeaderFooter.Reset();
  FPage.Reset();
  FPagination.Reset();
  FPrinting.Reset();
  FSource.Reset();
}

// Parts built with a callback are copied through Assign, which copies values and leaves each part
// its own callback. The constructor passes FPrinting none, so plain assignment is enough there.
void TdxSpreadSheetTableViewOptionsPrint::Assign(TdxSpreadSheetTableViewOptionsPrint& ASource) {
  FHeaderFooter.Assign(ASource.FHeaderFooter);
  FPage.Assign(ASource.FPage);
  FPagination.Assign(ASource.FPagination);
  FPrinting = ASource.FPrinting;
  FSource.Assign(ASource.FSource);
}

// --- header and footer codes --------------------------------------------------------------------

String TdxSpreadSheetAbstractHeaderFooterMacroExpander::GetDate() {
  // The getters here throw, so a text using the code for one of them ends the expansion with an
  // exception instead of a partial result. A text without such codes never calls them.
  throw platform::NotImplementedException(u"not implemented");
}
String TdxSpreadSheetAbstractHeaderFooterMacroExpander::GetTime() {
  throw platform::NotImplementedException(u"not implemented");
}
String TdxSpreadSheetAbstractHeaderFooterMacroExpander::GetPageNumber() {
  throw platform::NotImplementedException(u"not implemented");
}
String TdxSpreadSheetAbstractHeaderFooterMacroExpander::GetPageCount() {
  throw platform::NotImplementedException(u"not implemented");
}
String TdxSpreadSheetAbstractHeaderFooterMacroExpander::GetSheetName() {
  throw platform::NotImplementedException(u"not implemented");
}

// Scans the text once from left to right. With sheet name Sheet1 and page 3, "&A - &P" gives
// "Sheet1 - 3". Inserted values are not scanned again, so an ampersand in a sheet name stays as it
// is.
String TdxSpreadSheetAbstractHeaderFooterMacroExpander::ExpandHeaderFooterMacros(const String& AText) {
  String result;
  const size_t length = AText.size();
  size_t i = 0;
  while (i < length) {
    const Char c = AText[i];
    // An ampersand at the very end has no code and is kept as text; this test also keeps the read
    // of i + 1 in range.
    if (c != u'&' || i + 1 == length) {
      result += c;
      ++i;
      continue;
    }
    const Char code = AText[i + 1];
    // From here on i points past the code, where the cases below look for its arguments.
    i += 2;
    switch (code) {
      case u'&':
        result += u'&';
        break;
      case u'D':
        result += GetDate();
        break;
      case u'T':
        result += GetTime();
        break;
      case u'P':
        result += GetPageNumber();
        break;
      case u'N':
        result += GetPageCount();
        break;
      case u'A':
        result += GetSheetName();
        break;
      case u'"': {
        // Drops a quoted font name: &"Arial"Total leaves Total. Without a closing quote only the
        // ampersand and the opening quote vanish, and the rest is kept as text.
        const size_t quote = AText.find(u'"', i);
        if (quote != String::npos) i = quote + 1;
        break;
      }
      case u'K':
        // Six characters after K belong to the code, so "&KFF0000Red" leaves "Red"; the limit
        // stops a shorter text at its end.
        i = std::min(length, i + 6);
        break;
      case u'S':
      case u'U':
      case u'E':
        break;
      default:
        // A number is dropped with all its digits: "&12Page" leaves "Page", and "&122024" leaves
        // nothing. A code of 0 is not a number here, so the digits after it stay.
        if (code >= u'1' && code <= u'9') {
          while (i < length && AText[i] >= u'0' && AText[i] <= u'9') ++i;
        }
        // any other code vanishes with its ampersand
        break;
    }
  }
  return result;
}
