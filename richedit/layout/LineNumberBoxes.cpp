/*
 * Makes the boxes that carry the line numbers beside a page's rows. CreateLineNumberBoxes empties
 * the page's areas, converts the section's distance once, then goes through areas, columns and
 * rows and adds each box to the area that holds its row. Numbers and bounds of the rows are just
 * read here, so the rows must be formatted first.
 */
#include "richedit/layout/LineNumberBoxes.h"

#include "platform/core/String.h"
#include "richedit/model/boxes/BoxMeasurer.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/utils/UnitConverter.h"

void TdxLineNumberBoxesBuilder::ClearLineNumberBoxes(TdxPage* APage) {
  if (!APage) return;
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) areas[i]->LineNumbers().Clear();
}

// A distance of 0 or less counts as not set. The default is brought to model units first, so that
// both cases go through the same conversion to layout units.
int32_t TdxLineNumberBoxesBuilder::CalculateDistance(TdxSection* ASection) const {
  int32_t distance = ASection->LineNumbering()->Distance();
  if (distance <= 0)
    distance = FDocumentModel->UnitConverter()->DocumentsToModelUnits(DefaultDistanceInDocuments);
  return FDocumentModel->ToDocumentLayoutUnitConverter()->ToLayoutUnits(distance);
}

void TdxLineNumberBoxesBuilder::CreateLineNumberBoxes(TdxSection* ASection, TdxPage* APage) const {
  if (!ASection || !APage || ASection->LineNumbering()->Step() <= 0) return;
  ClearLineNumberBoxes(APage);
  if (!FMeasurer) return;
  const int32_t distance = CalculateDistance(ASection);
  TdxPageAreaCollection& areas = APage->Areas();
  for (int32_t i = 0; i < areas.Count(); ++i) CreatePageAreaLineNumberBoxes(areas[i], distance);
}

void TdxLineNumberBoxesBuilder::CreatePageAreaLineNumberBoxes(TdxPageArea* AArea, int32_t ADistance) const {
  TdxLineNumberCommonRun* run = FDocumentModel->LineNumberRun();
  if (!run) return;
  TdxCustomPieceTable* pieceTable = FDocumentModel->MainPieceTable();
  TdxFontInfo& font = GetRunFontInfo(pieceTable, run);
  TdxColumnCollection& columns = AArea->Columns();
  for (int32_t c = 0; c < columns.Count(); ++c) {
    TdxColumn* column = columns[c];
    // The numbers of a column share this right edge: with the column at 300 and a distance of 75
    // it is 225, and a number 20 wide spans 205 to 225.
    const int32_t right = column->Bounds().Left - ADistance;
    TdxRowCollection& rows = column->Rows();
    for (int32_t r = 0; r < rows.Count(); ++r) {
      TdxRow* row = rows[r];
      if (row->LineNumber() <= 0) continue;  // counted but not shown
      const String text = platform::IntToStr(row->LineNumber());
      const int32_t width = FMeasurer->MeasureText(text, font).cx;
      auto* box = new TdxLineNumberBox(FDocumentModel, row, text);
      box->SetBounds(TRect{right - width, row->Bounds().Top, right, row->Bounds().Bottom});
      AArea->LineNumbers().Add(box);
    }
  }
}
