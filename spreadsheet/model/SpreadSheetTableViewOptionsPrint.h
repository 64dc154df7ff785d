/*
 * Holds a sheet's print settings as a root object with five parts, four of which share a base that
 * can report changes. That base keeps a callback and a lock count, and its Changed calls the
 * callback only while the count is zero. Parts can contain further parts, such as the texts of a
 * header, and these carry callbacks of their own. Many settings have a default state beside the
 * explicit ones; the Actual methods resolve it on reading and leave the stored value alone. The
 * macro expander is separate and shares no state with the options.
 */
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

// Base of the parts of a sheet's print options: a change is reported to the owner unless the part
// is being built.
class TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  // An empty callback is accepted: Changed tests it first, since calling an empty std::function
  // throws.
  explicit TdxSpreadSheetTableViewOptionsPrintCustomPersistent(std::function<void()> AOnChange)
      : FOnChange(std::move(AOnChange)) {}
  virtual ~TdxSpreadSheetTableViewOptionsPrintCustomPersistent() = default;
  virtual void Reset() = 0;

 protected:
  // A change made while the count is above zero is not remembered, so lowering the count later
  // reports nothing by itself.
  void Changed() {
    if (FChangeLockCount == 0 && FOnChange) FOnChange();
  }
  // A count rather than a flag, so that locked stretches can nest: raised twice and lowered once
  // it stands at 1, and reports stay held back.
  int32_t FChangeLockCount = 0;
  std::function<void()> FOnChange;
};

// One header or footer: three sections of text with ampersand codes.
class TdxSpreadSheetTableViewOptionsPrintHeaderFooterText
    : public TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  using TdxSpreadSheetTableViewOptionsPrintCustomPersistent::
      TdxSpreadSheetTableViewOptionsPrintCustomPersistent;
  bool Assigned() const { return FAssigned; }
  const String& LeftSection() const { return FValues[0]; }
  const String& CenterSection() const { return FValues[1]; }
  const String& RightSection() const { return FValues[2]; }
  void SetLeftSection(const String& AValue) { SetValue(0, AValue); }
  void SetCenterSection(const String& AValue) { SetValue(1, AValue); }
  void SetRightSection(const String& AValue) { SetValue(2, AValue); }
  void Reset() override;
  void Assign(const TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& ASource);

 private:
  void SetValue(size_t AIndex, const String& AValue);
  // Held apart from the texts, because three empty sections alone cannot show whether the text was
  // ever set.
  bool FAssigned = false;
  std::array<String, 3> FValues;
};

class TdxSpreadSheetTableViewOptionsPrintHeaderFooter
    : public TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  // The accessors below index FTexts without a bounds check and the vector has no initializer, so
  // all six texts must exist once construction is over.
  explicit TdxSpreadSheetTableViewOptionsPrintHeaderFooter(std::function<void()> AOnChange);
  TdxDefaultBoolean AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(TdxDefaultBoolean AValue);
  // Default counts as yes: bDefault and bTrue give true, and only bFalse gives false.
  bool ActualAlignWithMargins() const { return FAlignWithMargins != TdxDefaultBoolean::bFalse; }
  TdxDefaultBoolean ScaleWithDocument() const { return FScaleWithDocument; }
  void SetScaleWithDocument(TdxDefaultBoolean AValue);
  bool ActualScaleWithDocument() const { return FScaleWithDocument != TdxDefaultBoolean::bFalse; }
  // The six accessors fix the order of FTexts: common, even and first pages, with the footer ahead
  // of the header in each pair. The header of even pages, for example, is element 3.
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& CommonFooter() { return FTexts[0]; }
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& CommonHeader() { return FTexts[1]; }
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& EvenPagesFooter() { return FTexts[2]; }
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& EvenPagesHeader() { return FTexts[3]; }
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& FirstPageFooter() { return FTexts[4]; }
  TdxSpreadSheetTableViewOptionsPrintHeaderFooterText& FirstPageHeader() { return FTexts[5]; }
  bool Assigned() const;
  void Reset() override;
  void Assign(const TdxSpreadSheetTableViewOptionsPrintHeaderFooter& ASource);

 private:
  TdxDefaultBoolean FAlignWithMargins = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FScaleWithDocument = TdxDefaultBoolean::bDefault;
  std::vector<TdxSpreadSheetTableViewOptionsPrintHeaderFooterText> FTexts;
};

// A rectangle of cell indexes (print area, rows or columns to repeat) with its assigned flag.
class TdxSpreadSheetTableViewOptionsPrintRect : public TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  using TdxSpreadSheetTableViewOptionsPrintCustomPersistent::
      TdxSpreadSheetTableViewOptionsPrintCustomPersistent;
  bool Assigned() const { return FAssigned; }
  // The smallest rectangle around every range.
  const TRect& Rect() const { return FRect; }
  void SetRect(const TRect& AValue);
  // Every range, in order: a print area may have several. One range when set by SetRect; an
  // empty list resets.
  const std::vector<TRect>& Rects() const { return FRects; }
  void SetRects(const std::vector<TRect>& AValue);
  void Reset() override;
  void Assign(const TdxSpreadSheetTableViewOptionsPrintRect& ASource);

 private:
  // Needed because the initial FRect is no empty marker: with inclusive edges, {0, 0, 0, 0} is the
  // cell in column 0 and row 0.
  bool FAssigned = false;
  TRect FRect{0, 0, 0, 0};
  // FRect is derived from this list, so both must change together. For ranges {0, 0, 1, 4} and {3,
  // 2, 5, 9} (left, top, right, bottom) it is {0, 0, 5, 9}, which also covers column 2 though
  // neither range does; code that needs the exact cells reads the list.
  std::vector<TRect> FRects;
};

// The default comes first and so has the value 0, which is what the empty braces at FOrientation
// rely on.
enum class TdxSpreadSheetTableViewOptionsPrintPageOrientation : uint8_t {
  oppoDefault,
  oppoLandscape,
  oppoPortrait
};
enum class TdxSpreadSheetTableViewOptionsPrintPageScaleMode : uint8_t {
  oppsmDefault,
  oppsmAdjustToScale,
  oppsmFitToPage
};
enum class TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder : uint8_t {
  opppDefault,
  opppDownThenOver,
  opppOverThenDown
};
// This enum has no default member, and its value 0 is psccAsDisplayed; a field of this type
// therefore needs an explicit initializer to start as psccNone.
enum class TdxSpreadSheetTableViewOptionsPrintSourceCellComments : uint8_t {
  psccAsDisplayed,
  psccAtEnd,
  psccNone
};
enum class TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication : uint8_t {
  pseiDefault,
  pseiBlank,
  pseiDash,
  pseiDisplayText,
  pseiNA
};

// Page setup: orientation, scaling, paper, margins (inches) and the first page number.
class TdxSpreadSheetTableViewOptionsPrintPage : public TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  explicit TdxSpreadSheetTableViewOptionsPrintPage(std::function<void()> AOnChange);
  uint32_t FirstPageNumber() const { return FFirstPageNumber; }
  void SetFirstPageNumber(uint32_t AValue);
  uint32_t FitToHeight() const { return FFitToHeight; }
  void SetFitToHeight(uint32_t AValue);
  uint32_t FitToWidth() const { return FFitToWidth; }
  void SetFitToWidth(uint32_t AValue);
  TdxSpreadSheetTableViewOptionsPrintPageOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TdxSpreadSheetTableViewOptionsPrintPageOrientation AValue);
  // Percent, clamped to 10..400; switches the scale mode to adjust-to-scale.
  int32_t Scale() const { return FScale; }
  void SetScale(int32_t AValue);
  TdxSpreadSheetTableViewOptionsPrintPageScaleMode ScaleMode() const { return FScaleMode; }
  void SetScaleMode(TdxSpreadSheetTableViewOptionsPrintPageScaleMode AValue);
  // Paper: a size number (0..118, or 256 for a custom size) and its assigned flag.
  int32_t PaperSizeID() const { return FPaperSizeID; }
  void SetPaperSizeID(int32_t AValue);
  bool PaperAssigned() const { return FPaperAssigned; }
  // Margins: Footer, Header, Bottom, Left, Right, Top.
  enum TMargin : uint8_t { mFooter, mHeader, mBottom, mLeft, mRight, mTop };
  // The enumerator is the array index, so the order of TMargin and the size of FMargins belong
  // together: mFooter reads element 0 and mTop element 5. A new margin needs a larger array.
  double Margin(TMargin AMargin) const { return FMargins[AMargin]; }
  void SetMargin(TMargin AMargin, double AValue);
  bool MarginsAssigned() const { return FMarginsAssigned; }
  void Reset() override;
  void Assign(const TdxSpreadSheetTableViewOptionsPrintPage& ASource);

 private:
  uint32_t FFirstPageNumber = 0, FFitToHeight = 0, FFitToWidth = 0;
  TdxSpreadSheetTableViewOptionsPrintPageOrientation FOrientation{};
  int32_t FScale = 100;
  TdxSpreadSheetTableViewOptionsPrintPageScaleMode FScaleMode{};
  int32_t FPaperSizeID = 0;
  // 0 is both the initial size number and an accepted one, so the number alone cannot show whether
  // a paper was chosen.
  bool FPaperAssigned = false;
  std::array<double, 6> FMargins{};
  bool FMarginsAssigned = false;
};

// Keeps column and row breaks as two independent lists. The getters return read-only references to
// the lists themselves, so an edit means changing a copy and passing it to the setter.
class TdxSpreadSheetTableViewOptionsPrintPagination
    : public TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  using TdxSpreadSheetTableViewOptionsPrintCustomPersistent::
      TdxSpreadSheetTableViewOptionsPrintCustomPersistent;
  const std::vector<uint32_t>& ColumnPageBreaks() const { return FColumnPageBreaks; }
  void SetColumnPageBreaks(const std::vector<uint32_t>& AValue);
  const std::vector<uint32_t>& RowPageBreaks() const { return FRowPageBreaks; }
  void SetRowPageBreaks(const std::vector<uint32_t>& AValue);
  void Reset() override;
  void Assign(const TdxSpreadSheetTableViewOptionsPrintPagination& ASource);

 private:
  std::vector<uint32_t> FColumnPageBreaks, FRowPageBreaks;
};

// Printing switches: plain fields, no change reports.
struct TdxSpreadSheetTableViewOptionsPrintPrinting {
  TdxDefaultBoolean BlackAndWhite = TdxDefaultBoolean::bDefault;
  uint32_t Copies = 0;
  TdxDefaultBoolean Draft = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean HorizontalCentered = TdxDefaultBoolean::bDefault;
  TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder PageOrder =
      TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDefault;
  TdxDefaultBoolean VerticalCentered = TdxDefaultBoolean::bDefault;
  // Resolves the default to down-then-over and passes the two explicit orders through. PageOrder
  // itself keeps opppDefault, so the difference between an unset and a chosen order is not lost.
  TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder ActualPageOrder() const {
    return PageOrder == TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDefault
               ? TdxSpreadSheetTableViewOptionsPrintPrintingPageOrder::opppDownThenOver
               : PageOrder;
  }
  // Assigning a fresh object makes the field initializers the one place where the defaults are
  // written, so a field added with an initializer is reset without a change here.
  void Reset() { *this = TdxSpreadSheetTableViewOptionsPrintPrinting(); }
};

class TdxSpreadSheetTableViewOptionsPrintSource : public TdxSpreadSheetTableViewOptionsPrintCustomPersistent {
 public:
  // The three rectangles have no default constructor, so this constructor must hand each of them a
  // callback; with an empty one, a change to a rectangle would go unreported.
  explicit TdxSpreadSheetTableViewOptionsPrintSource(std::function<void()> AOnChange);
  TdxSpreadSheetTableViewOptionsPrintRect& Area() { return FArea; }
  TdxSpreadSheetTableViewOptionsPrintRect& ColumnsToRepeat() { return FColumnsToRepeat; }
  TdxSpreadSheetTableViewOptionsPrintRect& RowsToRepeat() { return FRowsToRepeat; }
  TdxSpreadSheetTableViewOptionsPrintSourceCellComments CellComments() const { return FCellComments; }
  void SetCellComments(TdxSpreadSheetTableViewOptionsPrintSourceCellComments AValue);
  TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication ErrorIndication() const {
    return FErrorIndication;
  }
  void SetErrorIndication(TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication AValue);
  TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication ActualErrorIndication() const;
  TdxDefaultBoolean GridLines() const { return FGridLines; }
  void SetGridLines(TdxDefaultBoolean AValue);
  // Default counts as no here, the opposite of the header and footer switches: bDefault and bFalse
  // both give false.
  bool ActualGridLines() const { return FGridLines == TdxDefaultBoolean::bTrue; }
  TdxDefaultBoolean Headers() const { return FHeaders; }
  void SetHeaders(TdxDefaultBoolean AValue);
  bool ActualHeaders() const { return FHeaders == TdxDefaultBoolean::bTrue; }
  void Reset() override;
  void Assign(const TdxSpreadSheetTableViewOptionsPrintSource& ASource);

 private:
  TdxSpreadSheetTableViewOptionsPrintRect FArea, FColumnsToRepeat, FRowsToRepeat;
  TdxSpreadSheetTableViewOptionsPrintSourceCellComments FCellComments =
      TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccNone;
  TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication FErrorIndication{};
  TdxDefaultBoolean FGridLines = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FHeaders = TdxDefaultBoolean::bDefault;
};

// A sheet's print options; a change of any part is reported through AOnChange.
class TdxSpreadSheetTableViewOptionsPrint {
 public:
  explicit TdxSpreadSheetTableViewOptionsPrint(std::function<void()> AOnChange);
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter& HeaderFooter() { return FHeaderFooter; }
  TdxSpreadSheetTableViewOptionsPrintPage& Page() { return FPage; }
  TdxSpreadSheetTableViewOptionsPrintPagination& Pagination() { return FPagination; }
  TdxSpreadSheetTableViewOptionsPrintPrinting& Printing() { return FPrinting; }
  TdxSpreadSheetTableViewOptionsPrintSource& Source() { return FSource; }
  void Reset();
  void Assign(TdxSpreadSheetTableViewOptionsPrint& ASource);

 private:
  TdxSpreadSheetTableViewOptionsPrintHeaderFooter FHeaderFooter;
  TdxSpreadSheetTableViewOptionsPrintPage FPage;
  TdxSpreadSheetTableViewOptionsPrintPagination FPagination;
  TdxSpreadSheetTableViewOptionsPrintPrinting FPrinting;
  TdxSpreadSheetTableViewOptionsPrintSource FSource;
};

// Expands the ampersand codes of a header or footer text. The base answers the codes that need
// no printed page (a doubled ampersand; font name, colour, size, strike-through and underline,
// which only remove themselves and their arguments); a print or preview subclass answers date,
// time, page number, page count and sheet name, which the base refuses.
class TdxSpreadSheetAbstractHeaderFooterMacroExpander {
 public:
  virtual ~TdxSpreadSheetAbstractHeaderFooterMacroExpander() = default;
  String ExpandHeaderFooterMacros(const String& AText);

 protected:
  // None of the five methods is pure, so the base can be created as it is and used for texts that
  // hold no page-bound codes; a subclass overrides those it can answer.
  virtual String GetDate();
  virtual String GetTime();
  virtual String GetPageNumber();
  virtual String GetPageCount();
  virtual String GetSheetName();
};
