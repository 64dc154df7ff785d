#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetTableView;

// The Page Setup dialog without a window: the values its controls show for one sheet, loaded from
// the sheet's print options and written back as one undo step. The window binds its controls to
// these fields; tests drive the rules here.
// How a header or footer preview shares its width among the left, centre and right texts: in
// proportion to the wider side text, the centre text and the wider side text again, each column's
// share rounded at its edges (halves away from zero) so that the three add up to AWidth; all 0
// when there is no text.
std::array<int32_t, 3> dxSpreadSheetHeaderFooterPreviewColumns(int32_t AWidth, int32_t ALeft, int32_t ACenter,
                                                               int32_t ARight);

class TdxSpreadSheetPageSetupDialogState {
 public:
  using TMargin = TdxSpreadSheetTableViewOptionsPrintPage::TMargin;
  using THeaderFooterText = TdxSpreadSheetTableViewOptionsPrintHeaderFooterText;

  // AUSMeasurement: the user's locale measures in inches (margins shown in inches), else in
  // millimetres. AUserName fills the presets that name the author.
  TdxSpreadSheetPageSetupDialogState(bool AUSMeasurement, const String& AUserName);

  // Page
  bool FitToPage = false;
  int32_t AdjustTo = 100;  // 10..400
  int32_t FitToWide = 1, FitToTall = 1;
  bool Landscape = false;
  String FirstPageNumber;  // digits only; empty for automatic
  int32_t PaperID = 0;     // a paper code of dxPapers(), or 256 for a custom size
  // Margins, in the shown unit with one decimal, by TMargin (footer, header, bottom, left, right, top).
  std::array<double, 6> Margins{};
  bool CenterHorizontally = false, CenterVertically = false;
  // Header/Footer
  THeaderFooterText Header{nullptr}, Footer{nullptr};
  bool AlignWithMargins = true, ScaleWithDocument = true;
  // Sheet: references in the workbook's reference style, without a sheet name; empty: none.
  String PrintArea, RowsToRepeat, ColumnsToRepeat;
  bool GridLines = false, Headings = false, BlackAndWhite = false, Draft = false;
  TdxSpreadSheetTableViewOptionsPrintSourceCellComments Comments =
      TdxSpreadSheetTableViewOptionsPrintSourceCellComments::psccNone;
  TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication Errors =
      TdxSpreadSheetTableViewOptionsPrintSourceErrorIndication::pseiDisplayText;
  bool DownThenOver = true;

  bool InchUnits() const { return FInches; }
  // "in" or "mm" in the active language, and the spin step of a margin box.
  String UnitText() const;
  double MarginStep() const { return FInches ? 0.25 : 0.5; }
  // The margins the printing layer uses when a sheet has none of its own, in inches.
  static const std::array<double, 6>& DefaultMargins();

  // The header and footer lists: the empty entry first, then the presets, then entries the
  // loaded or custom texts added. An entry is the three sections joined with ";".
  const std::vector<String>& HeaderEntries() const { return FHeaderEntries; }
  const std::vector<String>& FooterEntries() const { return FFooterEntries; }
  int32_t HeaderIndex() const { return FHeaderIndex; }
  int32_t FooterIndex() const { return FFooterIndex; }
  // Choosing an entry sets the three sections from it (the empty entry clears them).
  void SelectHeaderEntry(int32_t AIndex);
  void SelectFooterEntry(int32_t AIndex);
  // After the custom dialog changed Header or Footer: the lists select (or gain) their entries.
  void HeaderFooterChanged();

  void Load(TdxCustomSpreadSheet& ASpreadSheet, TdxSpreadSheetTableView& ASheet);
  // Whether a reference box's text is empty or a valid reference of the kind it holds.
  enum class TReferenceKind : uint8_t { Area, Rows, Columns };
  bool IsValidReference(const String& AText, TReferenceKind AKind) const;
  // The cells a reference box's text names (the bounds of a print area's ranges); false for an
  // empty or invalid text.
  bool ReferenceArea(const String& AText, TReferenceKind AKind, TRect& AArea) const;
  // Applies every value to ASheet's print options as one undo step; false (nothing applied) when
  // the print area is not a valid reference. Invalid rows or columns to repeat keep their stored
  // value; a custom paper keeps the stored paper.
  bool Apply(TdxCustomSpreadSheet& ASpreadSheet, TdxSpreadSheetTableView& ASheet);

 private:
  double ToShown(double AInches) const;
  double ToInches(double AShown) const;
  bool ParseReference(const String& AText, TReferenceKind AKind, TRect& AArea) const;
  // A print area may name several ranges, parted by commas (or semicolons): each in order.
  bool ParseReferences(const String& AText, TReferenceKind AKind, std::vector<TRect>& AAreas) const;
  String ReferenceText(TdxSpreadSheetTableViewOptionsPrintRect& ARect) const;
  // An entry lists the sections in reading order: right to left, the right section comes first.
  String EntryOf(const THeaderFooterText& AText) const;
  static int32_t IndexOf(std::vector<String>& AEntries, const String& AEntry);
  void SetFromEntry(THeaderFooterText& AText, const String& AEntry) const;

  bool FInches;
  bool FRightToLeft = false;  // the sheet is laid out right to left
  bool FR1C1 = false;
  std::vector<String> FHeaderEntries, FFooterEntries;
  int32_t FHeaderIndex = 0, FFooterIndex = 0;
  // The margins as loaded, exactly and as shown: a box the user left alone saves the exact value,
  // so that opening and confirming the dialog does not round a margin to the shown decimal.
  std::array<double, 6> FLoadedInches{}, FLoadedShown{};
};
