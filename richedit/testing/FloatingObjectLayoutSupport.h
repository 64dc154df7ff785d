#pragma once

#include <memory>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/ParagraphFrame.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableProperties.h"

// A square-wrapped picture without wrap distances, AOffsetX and AOffsetY from the origins of the
// given position types.
inline TdxFloatingObjectAnchorRun* InsertSquareWrappedPicture(
    TdxPieceTable& ATable, int32_t ALogPosition, const TSize& ASize, int32_t AOffsetX, int32_t AOffsetY,
    TdxRichEditShapeRelativeVerticalPosition AVertical,
    TdxRichEditShapeRelativeHorizontalPosition AHorizontal =
        TdxRichEditShapeRelativeHorizontalPosition::Column) {
  TdxFloatingObjectAnchorRun* run = ATable.InsertFloatingObjectAnchor(ALogPosition);
  TdxFloatingObjectProperties* properties = run->FloatingObjectProperties();
  properties->SetActualSize(ASize);
  properties->SetTextWrapType(TdxFloatingObjectTextWrapType::Square);
  properties->SetHorizontalPositionType(AHorizontal);
  properties->SetVerticalPositionType(AVertical);
  properties->SetOffsetX(AOffsetX);
  properties->SetOffsetY(AOffsetY);
  return run;
}

// A square-wrapped text box ASize large at (AOffsetX, AOffsetY) of the page, without insets,
// holding AText (none when empty) in plain single-spaced paragraphs.
inline TdxTextBoxFloatingObjectContent* InsertSquareWrappedTextBox(TdxDocumentModel& AModel,
                                                                   TdxPieceTable& ATable,
                                                                   int32_t ALogPosition, const TSize& ASize,
                                                                   const String& AText, int32_t AOffsetX = 0,
                                                                   int32_t AOffsetY = 0) {
  TdxFloatingObjectAnchorRun* run = InsertSquareWrappedPicture(
      ATable, ALogPosition, ASize, AOffsetX, AOffsetY, TdxRichEditShapeRelativeVerticalPosition::Page,
      TdxRichEditShapeRelativeHorizontalPosition::Page);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
      run, std::make_unique<TdxTextBoxContentType>(&AModel));
  TdxTextBoxFloatingObjectContent* result = content.get();
  run->SetContent(std::move(content));
  TdxTextBoxProperties& properties = *result->TextBoxProperties();
  properties.SetLeftMargin(0);
  properties.SetTopMargin(0);
  properties.SetRightMargin(0);
  properties.SetBottomMargin(0);
  TdxPieceTable& text = *result->TextBox()->PieceTable();
  if (!AText.empty()) text.InsertPlainText(0, AText);
  for (int32_t i = 0; i < text.Paragraphs()->Count(); ++i) {
    TdxParagraphProperties* paragraph = text.Paragraphs()->GetItem(i)->ParagraphProperties();
    paragraph->SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
    paragraph->SetSpacingBefore(0);
    paragraph->SetSpacingAfter(0);
  }
  return result;
}

// ATable's cells fixed at AWidth, without borders and margins.
inline void MakeCellsPlain(TdxTable* ATable, int32_t AWidth) {
  ATable->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
  ATable->ForEachCell([AWidth](TdxTableCell* ACell) {
    ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
    ACell->Properties()->PreferredWidth()->SetValue(AWidth);
    TdxTableCellBorders& borders = *ACell->Properties()->Borders();
    for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                  static_cast<TdxBorderBase*>(borders.RightBorder()),
                                  static_cast<TdxBorderBase*>(borders.TopBorder()),
                                  static_cast<TdxBorderBase*>(borders.BottomBorder())}) {
      border->SetStyle(TdxBorderLineStyle::None);
      border->SetWidth(0);
    }
    for (TdxMarginUnitBase* margin :
         {ACell->Properties()->CellMargins()->Top(), ACell->Properties()->CellMargins()->Bottom(),
          ACell->Properties()->CellMargins()->Left(), ACell->Properties()->CellMargins()->Right()}) {
      margin->SetType(TdxWidthUnitType::ModelUnits);
      margin->SetValue(0);
    }
  });
}

// Paragraphs AFirst to ALast in one frame AWidth x AHeight (an exact height unless 0) at (AX, AY)
// of the page, text wrapping around it.
inline void FrameParagraphs(TdxPieceTable& ATable, int32_t AFirst, int32_t ALast, int32_t AWidth,
                            int32_t AHeight, int32_t AX, int32_t AY) {
  for (int32_t p = AFirst; p <= ALast; ++p) {
    TdxParagraph* paragraph = ATable.Paragraphs()->GetItem(p);
    paragraph->CreateFrameProperties();
    TdxFrameProperties& frame = *paragraph->FrameProperties();
    frame.SetTextWrapType(TdxParagraphFrameTextWrapType::Around);
    frame.SetHorizontalPositionType(TdxParagraphFrameHorizontalPositionType::Page);
    frame.SetVerticalPositionType(TdxParagraphFrameVerticalPositionType::Page);
    frame.SetX(AX);
    frame.SetY(AY);
    frame.SetWidth(AWidth);
    if (AHeight > 0) {
      frame.SetHeight(AHeight);
      frame.SetHorizontalRule(TdxParagraphFrameHorizontalRule::Exact);
    }
  }
}
