#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/graphics/Canvas.h"
#include "platform/testing/RecordingPainter.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingIconSet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/tests/SheetEditBook.h"
#include "spreadsheet/testing/DisplayStyleOwner.h"

// What the rules make of one cell: whether any matched, and the look they give.
struct TCellLook {
  bool Matched = false;
  TColor Background = clDefault;
  bool Bold = false;
  int32_t IconIndex = -1;
  bool ShowValue = true;
  TdxSpreadSheetCellDataBar Bar;
};

inline TCellLook LookOf(TdxSpreadSheetTableView* ASheet, int32_t ARow, int32_t AColumn) {
  TDisplayStyleOwner owner(*ASheet->SpreadSheet());
  TdxSpreadSheetCellDisplayStyle style(&owner, ASheet->SpreadSheet()->CellStyles().DefaultStyle());
  TCellLook look;
  look.Matched =
      ASheet->ConditionalFormatting().CalculateStyle(style, ARow, AColumn, ASheet->GetCell(ARow, AColumn));
  look.Background = style.Brush().BackgroundColor();
  look.Bold = style.Font().Style().Contains(TFontStyle::fsBold);
  look.IconIndex = style.IconIndex;
  look.ShowValue = style.ShowCellValue;
  look.Bar.Assign(style.DataBar());
  return look;
}

// The cells of a column from ARow down, filled with numbers.
inline void FillNumbers(TdxSpreadSheetTableView* ASheet, int32_t AColumn, int32_t ARow,
                        const std::vector<double>& AValues) {
  for (size_t i = 0; i < AValues.size(); ++i)
    ASheet->CreateCell(ARow + static_cast<int32_t>(i), AColumn)->SetAsFloat(AValues[i]);
}

// The rows of a column whose cells a rule matches, as 0-based indexes.
inline std::vector<int32_t> MatchedRows(TdxSpreadSheetTableView* ASheet,
                                        TdxSpreadSheetCustomConditionalFormattingRule* ARule, int32_t AColumn,
                                        int32_t AFirst, int32_t ALast) {
  std::vector<int32_t> result;
  for (int32_t row = AFirst; row <= ALast; ++row)
    if (ARule->IsMatch(row, AColumn, ASheet->GetCell(row, AColumn))) result.push_back(row);
  return result;
}

// One rule's framed record (marker, class, size, record) and back.
inline std::vector<uint8_t> RuleRecord(const TdxSpreadSheetCustomConditionalFormattingRule& ARule) {
  platform::MemoryStream stream;
  TcxWriter writer(stream);
  dxSpreadSheetSaveConditionalFormattingRule(writer, ARule);
  return stream.Data();
}

inline TdxSpreadSheetCustomConditionalFormattingRule* LoadRuleRecord(
    TdxSpreadSheetCustomConditionalFormatting& AList, const std::vector<uint8_t>& AData) {
  platform::MemoryStream stream(AData);
  TcxReader reader(stream);
  return dxSpreadSheetLoadConditionalFormattingRule(reader, AList);
}

// A canvas that writes down what is painted on it.
class TRecordingCanvas : public platform::Canvas {
 public:
  platform::testing::RecordingPainter Painter;

  float DpiY() const override { return 96; }
  bool HasTransform() const override { return false; }
  void FillRectangle(uint32_t AColor, const TRect& R) override { Record("fill", R, AColor); }
  void FillHatchedRectangle(uint32_t AForeColor, uint32_t, const TRect& R) override {
    Record("hatch", R, AForeColor);
  }
  void FillEllipse(uint32_t AColor, const TRect& R) override { Record("ellipse", R, AColor); }
  void DrawRectangle(uint32_t AColor, float, const TRect& R) override { Record("frame", R, AColor); }
  void DrawEllipse(uint32_t AColor, float, const TRect& R) override { Record("circle", R, AColor); }
  void DrawLine(uint32_t AColor, float, const TPoint& A, const TPoint& B) override {
    Record("line", TRect{A.X, A.Y, B.X, B.Y}, AColor);
  }
  void DrawLines(uint32_t AColor, float, const std::vector<TPointF>& P, const std::vector<float>&) override {
    if (P.size() >= 2) Painter.Record("lines", P.front().X, P.front().Y, P.back().X, P.back().Y, AColor);
  }
  void FillGradient(const TRect& R, bool, const std::vector<platform::CanvasGradientStop>&) override {
    Record("gradient", R, 0);
  }
  void FillPolygon(uint32_t AColor, const std::vector<TPointF>&) override {
    Painter.Record("polygon", 0, 0, 0, 0, AColor);
  }
  void DrawString(const String&, const String&, float, uint32_t AColor, const TRect& R) override {
    Record("text", R, AColor);
  }
  TSize MeasureString(const String& AText, const String&, float) override {
    return TSize{static_cast<int32_t>(AText.size()) * 6, 12};
  }
  void DrawImage(const uint8_t*, size_t ASize, const TRect& R) override {
    Record("image", R, static_cast<uint32_t>(ASize));
  }
  TRectF RectangularClipBounds() const override { return {0, 0, 1000, 1000}; }
  void SetClipBounds(const TRectF&) override {}
  void ExcludeClipRect(const TRectF&) override {}
  void TransformToDevice(std::vector<TPointF>&) const override {}
  void TransformToWorld(std::vector<TPointF>&) const override {}
  void PushRotationTransform(const TPoint&, float) override {}
  void PopTransform() override {}
  void PushSmoothingMode(bool) override {}
  void PopSmoothingMode() override {}

  // The painted rectangles of one operation.
  std::vector<TRect> Rects(const std::string& AOperation) const {
    std::vector<TRect> result;
    for (const auto& call : Painter.Calls())
      if (call.Operation == AOperation)
        result.push_back(TRect{static_cast<int32_t>(call.Left), static_cast<int32_t>(call.Top),
                               static_cast<int32_t>(call.Right), static_cast<int32_t>(call.Bottom)});
    return result;
  }

 private:
  void Record(const char* AOperation, const TRect& R, uint32_t AColor) {
    Painter.Record(AOperation, static_cast<float>(R.Left), static_cast<float>(R.Top),
                   static_cast<float>(R.Right), static_cast<float>(R.Bottom), AColor);
  }
};
