#pragma once

// Floating objects described by their outline, for the readers' and writers' tests: what a file
// must keep of a drawn shape, and a document of a few drawn shapes to write.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/UnitConverter.h"

namespace drawnshapes {

struct TShapeSeen {
  bool Empty = false;  // neither text nor picture
  String Text;
  TdxShapeGeometryType Geometry = TdxShapeGeometryType::Rectangle;
  TdxShapeArrowheadType Start = TdxShapeArrowheadType::None, End = TdxShapeArrowheadType::None;
  bool FlipH = false, FlipV = false;
  TSize Size;
  TdxAlphaColor Fill = 0, Outline = 0;
  bool operator==(const TShapeSeen&) const = default;
};

inline std::vector<TShapeSeen> ShapesOf(TdxDocumentModel& AModel) {
  std::vector<TShapeSeen> result;
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  for (int32_t i = 0; i < main.Runs()->Count(); ++i) {
    auto* run = dynamic_cast<TdxFloatingObjectAnchorRun*>(main.Runs()->GetItem(i));
    if (run == nullptr) continue;
    TShapeSeen seen;
    seen.Empty = dynamic_cast<TdxEmptyFloatingObjectContent*>(run->Content()) != nullptr;
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(run->Content())) {
      TdxPieceTable& story = *box->TextBox()->PieceTable();
      seen.Text = story.GetPlainText(0, story.DocumentEndLogPosition());
    }
    const TdxShape& shape = *run->Shape();
    seen.Geometry = shape.Geometry();
    seen.Start = shape.StartArrowhead();
    seen.End = shape.EndArrowhead();
    seen.FlipH = shape.FlipHorizontal();
    seen.FlipV = shape.FlipVertical();
    seen.Size = run->FloatingObjectProperties()->ActualSize();
    seen.Fill = shape.FillColor();
    seen.Outline = shape.OutlineColor();
    result.push_back(seen);
  }
  return result;
}

// "Shapes" with, anchored at its start, one shape of each outline the model draws: each filled
// in its own colour with a 1 pt blue outline, 1.5 x 1 inch (the line 2 x 0.5 inch, flipped
// vertically, with an oval start and a triangle end), and a text box drawn as an ellipse.
inline void AddDrawnShapes(TdxDocumentModel& AModel) {
  using G = TdxShapeGeometryType;
  auto& main = static_cast<TdxPieceTable&>(*AModel.MainPieceTable());
  main.InsertText(0, u"Shapes");
  const G kinds[] = {G::Rectangle, G::RoundRectangle, G::Ellipse, G::Triangle, G::RightArrow, G::Line};
  int32_t at = 0;
  for (const G kind : kinds) {
    TdxFloatingObjectAnchorRun* run = main.InsertFloatingObjectAnchor(at++);
    TdxFloatingObjectProperties& floating = *run->FloatingObjectProperties();
    const int32_t inch = AModel.UnitConverter()->TwipsToModelUnits(1440);
    floating.SetActualSize(kind == G::Line ? TSize{2 * inch, inch / 2} : TSize{inch * 3 / 2, inch});
    floating.SetOffset(TPoint{inch * at, inch});
    TdxShape& shape = *run->Shape();
    shape.SetGeometry(kind);
    if (kind != G::Line) shape.SetFillColor(0xFF000000u | (0x203040u * static_cast<uint32_t>(at)));
    shape.SetOutlineColor(0xFF0000FFu);
    shape.SetOutlineWidth(AModel.UnitConverter()->TwipsToModelUnits(20));
    if (kind == G::Line) {
      shape.SetStartArrowhead(TdxShapeArrowheadType::Oval);
      shape.SetEndArrowhead(TdxShapeArrowheadType::Triangle);
      shape.SetFlipVertical(true);
    }
  }
  TdxFloatingObjectAnchorRun* box = main.InsertFloatingObjectAnchor(at);
  auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
      box, std::make_unique<TdxTextBoxContentType>(&AModel));
  content->TextBox()->PieceTable()->InsertText(0, u"round");
  box->SetContent(std::move(content));
  const int32_t inch = AModel.UnitConverter()->TwipsToModelUnits(1440);
  box->FloatingObjectProperties()->SetActualSize(TSize{2 * inch, inch});
  box->Shape()->SetGeometry(G::Ellipse);
  box->Shape()->SetOutlineColor(0xFF000000u);
  box->Shape()->SetOutlineWidth(AModel.UnitConverter()->TwipsToModelUnits(20));
}

// The ellipse and the right arrow of the drawn shapes, each found with its kind and its size
// (LibreOffice may round a size by a few units).
inline void ExpectEllipseAndArrow(const std::vector<TShapeSeen>& AMade,
                                  const std::vector<TShapeSeen>& ARead) {
  for (const TdxShapeGeometryType kind : {TdxShapeGeometryType::Ellipse, TdxShapeGeometryType::RightArrow}) {
    SCOPED_TRACE(static_cast<int>(kind));
    const auto made = std::find_if(AMade.begin(), AMade.end(), [&](const TShapeSeen& AShape) {
      return AShape.Geometry == kind && AShape.Empty;
    });
    ASSERT_NE(made, AMade.end());
    const auto read = std::find_if(ARead.begin(), ARead.end(), [&](const TShapeSeen& AShape) {
      return AShape.Geometry == kind && AShape.Text.empty();
    });
    ASSERT_NE(read, ARead.end());
    EXPECT_NEAR(read->Size.cx, made->Size.cx, made->Size.cx / 50);
    EXPECT_NEAR(read->Size.cy, made->Size.cy, made->Size.cy / 50);
  }
}

}  // namespace drawnshapes
