#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/layout/paint/LayoutExporter.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/BoxCollection.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/HighlightArea.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/UnderlineBox.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/RecordingLayoutPainter.h"

TEST(TdxDocumentLayoutExporter, BackgroundLayersAnswerTheLastTouchingItem) {
  TdxDocumentLayoutExporter exporter(nullptr);
  const TdxAlphaColor red = 0xFFFF0000, blue = 0xFF0000FF, green = 0xFF00FF00;
  exporter.SetBackColor(red, {0, 0, 10, 10});
  exporter.SetBackColor(blue, {5, 5, 20, 20});
  struct Case {
    TRect Rect;
    TdxAlphaColor Expected;
  };
  const std::vector<Case> cases = {
      {{6, 6, 7, 7}, blue},      // both touch: the last added wins
      {{1, 1, 2, 2}, red},       // only the first
      {{21, 21, 22, 22}, 0},     // outside the layer
      {{20, 20, 30, 30}, blue},  // an edge that only touches counts
      {{-5, -5, 0, 0}, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rect.Left);
    EXPECT_EQ(exporter.GetBackgroundLayersBackColor(c.Rect), c.Expected);
  }
  // An upper layer answers first; where it has nothing, the layer below does.
  exporter.PushBackgroundLayer();
  exporter.SetBackColor(green, {0, 0, 3, 3});
  EXPECT_EQ(exporter.GetBackgroundLayersBackColor({1, 1, 2, 2}), green);
  EXPECT_EQ(exporter.GetBackgroundLayersBackColor({6, 6, 7, 7}), blue);
  exporter.PopBackgroundLayer();
  EXPECT_EQ(exporter.GetBackgroundLayersBackColor({1, 1, 2, 2}), red);
}

TEST(TdxDocumentLayoutExporter, CellColourWinsUnlessItMeansNoColour) {
  TdxDocumentLayoutExporter exporter(nullptr);
  exporter.SetBackColor(0xFF112233, {0, 0, 10, 10});
  for (TdxAlphaColor none : {0u, 0x00FFFFFFu}) {
    exporter.SetCurrentCellBackColor(none);
    EXPECT_EQ(exporter.GetActualBackColor({1, 1, 2, 2}), 0xFF112233u);
  }
  exporter.SetCurrentCellBackColor(0xFFABCDEF);
  EXPECT_EQ(exporter.GetActualBackColor({1, 1, 2, 2}), 0xFFABCDEFu);
}

TEST(TdxDocumentLayoutExporter, ThePageLayerCannotBePopped) {
  TdxDocumentLayoutExporter exporter(nullptr);
  EXPECT_THROW(exporter.PopBackgroundLayer(), EdxRichEditException);
  EXPECT_EQ(exporter.BackgroundLayerCount(), 1);
}

TEST(TdxDocumentLayoutExporter, ClipCalculationIntersectsUnlessUnbounded) {
  const float inf = std::numeric_limits<float>::infinity();
  const TRectF unbounded{-inf, -inf, inf, inf};
  const TRectF clip{0, 0, 100, 100};
  EXPECT_EQ(TdxDocumentLayoutExporter::CalculateClipBounds(unbounded, {10, 10, 200, 50}),
            (TRectF{10, 10, 200, 50}));
  EXPECT_EQ(TdxDocumentLayoutExporter::CalculateClipBounds(clip, {10, 10, 200, 50}),
            (TRectF{10, 10, 100, 50}));
  EXPECT_EQ(TdxDocumentLayoutExporter::CalculateClipBounds(clip, {200, 200, 300, 300}), TRectF());
}

TEST(SplitSpaceBoxCharacterBounds, PartsShareTheWidthAndTheLastEndsAtTheRightEdge) {
  struct Case {
    int32_t Width;
    int32_t Count;
    std::vector<int32_t> Widths;
  };
  const std::vector<Case> cases = {{10, 3, {3, 3, 4}}, {2, 3, {0, 1, 1}}, {9, 3, {3, 3, 3}},
                                   {7, 1, {7}},        {0, 2, {0, 0}},    {5, 0, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Width * 100 + c.Count);
    const std::vector<TRect> parts = SplitSpaceBoxCharacterBounds({100, 5, 100 + c.Width, 15}, c.Count);
    std::vector<int32_t> widths;
    int32_t expectedLeft = 100;
    for (const TRect& part : parts) {
      EXPECT_EQ(part.Left, expectedLeft);
      EXPECT_EQ(part.Top, 5);
      EXPECT_EQ(part.Bottom, 15);
      expectedLeft = part.Right;
      widths.push_back(part.Width());
    }
    EXPECT_EQ(widths, c.Widths);
    if (!parts.empty()) {
      EXPECT_EQ(parts.back().Right, 100 + c.Width);
    }
  }
}

namespace {

// Records the walk: which box of which piece table, under which clip, with how many layers.
class TdxWalkRecordingExporter : public TdxDocumentLayoutExporter {
 public:
  using TdxDocumentLayoutExporter::TdxDocumentLayoutExporter;
  std::vector<std::string> Log;
  TRectF Clip{-1e6f, -1e6f, 1e6f, 1e6f};

  TRectF GetClipBounds() const override { return Clip; }
  void SetClipBounds(const TRectF& ARect) override { Clip = ARect; }
  void ExportTextBox(TdxTextBox* ABox) override {
    Log.push_back("text " + std::to_string(ABox->Bounds().Left) +
                  (PieceTable() == nullptr ? " area" : " main") + " layers " +
                  std::to_string(BackgroundLayerCount()) + " clipBottom " +
                  std::to_string(static_cast<int>(Clip.Bottom)));
  }
  void ExportParagraphMarkBox(TdxParagraphMarkBox* ABox) override {
    Log.push_back("mark " + std::to_string(ABox->Bounds().Left));
  }
  void ExportUnderlineBox(TdxUnderlineBox* ABox) override {
    Log.push_back("underline " + std::to_string(ABox->StartAnchorIndex()) + " row " +
                  std::to_string(CurrentRow() != nullptr ? CurrentRow()->Bounds().Top : -1));
  }
  void ExportStrikeoutBox(TdxUnderlineBox* ABox) override {
    Log.push_back("strikeout " + std::to_string(ABox->StartAnchorIndex()));
  }
  void ExportLineNumberBox(TdxLineNumberBox* ABox) override {
    Log.push_back("line number " + std::to_string(ABox->Bounds().Top));
  }
  void ExportFloatingObjectBox(TdxFloatingObjectBox* ABox) override {
    Log.push_back("object " + std::to_string(ABox->Bounds().Left) +
                  (ABox->PieceTable() == nullptr ? " main" : " other"));
  }
};

TdxRow* WalkTestRow(TdxColumn* AColumn, int32_t ATop, int32_t ATextLeft) {
  auto* row = new TdxRow();
  row->SetBounds({0, ATop, 400, ATop + 20});
  auto* text = new TdxTextBox();
  text->SetBounds({ATextLeft, ATop, ATextLeft + 20, ATop + 20});
  row->Boxes().Add(text);
  auto* mark = new TdxParagraphMarkBox();
  mark->SetBounds({ATextLeft + 20, ATop, ATextLeft + 27, ATop + 20});
  row->Boxes().Add(mark);
  AColumn->Rows().Add(row);
  return row;
}

}  // namespace

TEST(TdxDocumentLayoutExporter, WalksHeaderAndFooterBeforeTheBodyAndRestoresState) {
  TdxPage page;
  auto* header = new TdxHeaderPageArea(nullptr, nullptr);
  header->SetContentBounds({0, 0, 800, 50});
  auto* headerColumn = new TdxColumn();
  header->Columns().Add(headerColumn);
  WalkTestRow(headerColumn, 0, 1);
  page.SetHeader(header);
  auto* footer = new TdxFooterPageArea(nullptr, nullptr);
  footer->SetContentBounds({0, 900, 800, 950});
  auto* footerColumn = new TdxColumn();
  footer->Columns().Add(footerColumn);
  WalkTestRow(footerColumn, 900, 2);
  page.SetFooter(footer);
  auto* area = new TdxPageArea(nullptr, nullptr);
  page.Areas().Add(area);
  auto* column = new TdxColumn();
  area->Columns().Add(column);
  WalkTestRow(column, 100, 3);
  TdxRow* second = WalkTestRow(column, 120, 4);
  second->Underlines().Add(new TdxUnderlineBox(0, 1));
  second->Strikeouts().Add(new TdxUnderlineBox(1, 1));

  TdxDocumentModel model;
  TdxWalkRecordingExporter exporter(&model);
  page.ExportTo(exporter);
  const std::vector<std::string> expected = {
      "text 1 area layers 2 clipBottom 50",  // the header's clip is cut at its content bottom
      "mark 21",
      "text 2 area layers 2 clipBottom 950",
      "mark 22",
      "text 3 main layers 2 clipBottom 1000000",
      "mark 23",
      "text 4 main layers 2 clipBottom 1000000",
      "mark 24",
      "underline 0 row 120",  // after the row's boxes, with the row still current
      "strikeout 1",
  };
  EXPECT_EQ(exporter.Log, expected);
  EXPECT_EQ(exporter.PieceTable(), model.MainPart());
  EXPECT_EQ(exporter.BackgroundLayerCount(), 1);
  EXPECT_EQ(exporter.CurrentRow(), nullptr);
  EXPECT_EQ(exporter.Clip, (TRectF{-1e6f, -1e6f, 1e6f, 1e6f}));
}

TEST(TdxDocumentLayoutExporter, SimpleRowsAreNotExported) {
  TdxDocumentLayoutExporter exporter(nullptr);
  EXPECT_THROW(exporter.ExportSimpleRow(nullptr), platform::NotImplementedException);
}

TEST(TdxDocumentLayoutExporter, ObjectsBehindAndOverTheTextAndLineNumbersAfterTheColumns) {
  TdxPage page;
  auto* area = new TdxPageArea(nullptr, nullptr);
  page.Areas().Add(area);
  auto* column = new TdxColumn();
  area->Columns().Add(column);
  TdxRow* row = WalkTestRow(column, 100, 3);
  area->LineNumbers().Add(new TdxLineNumberBox(nullptr, row, u"1"));
  area->LineNumbers()[0]->SetBounds({-30, 100, -10, 120});
  auto object = [](int32_t ALeft, TdxCustomPieceTable* APieceTable) {
    auto* box = new TdxFloatingObjectBox();
    box->SetBounds({ALeft, 0, ALeft + 10, 10});
    box->SetPieceTable(APieceTable);
    return box;
  };
  char otherTable = 0;
  page.BackgroundFloatingObjects().Add(object(1, nullptr));
  page.FloatingObjects().Add(object(2, nullptr));
  page.ForegroundFloatingObjects().Add(object(3, nullptr));
  // An object of another piece table (a header's) is painted with that piece table only.
  page.ForegroundFloatingObjects().Add(object(4, reinterpret_cast<TdxCustomPieceTable*>(&otherTable)));

  TdxWalkRecordingExporter exporter(nullptr);
  page.ExportTo(exporter);
  const std::vector<std::string> expected = {
      "object 1 main",  // behind the text
      "text 3 area layers 2 clipBottom 1000000",
      "mark 23",
      "line number 100",  // beside the columns, after them
      "object 2 main",    // the objects text wraps around, then those in front of it
      "object 3 main",
  };
  EXPECT_EQ(exporter.Log, expected);
}

namespace {

// The bounded exporter over a recording painter, logging the highlights it exports.
class TdxTestBoundedExporter : public TdxBoundedDocumentLayoutExporter {
 public:
  TdxTestBoundedExporter(TdxDocumentModel* AModel, TdxRecordingLayoutPainter* APainter, const TRect& ABounds)
      : TdxBoundedDocumentLayoutExporter(AModel, TdxTextColors::Default(), APainter, ABounds),
        FPainter(APainter) {}
  TdxPainter* Painter() const override { return FPainter; }
  void ExportHighlightArea(const TdxHighlightArea& AArea) override { Colors.push_back(AArea.Color()); }
  void ExportBookmarkStartBox(TdxVisitableDocumentIntervalBox*) override { Colors.push_back(1); }
  void ExportBookmarkEndBox(TdxVisitableDocumentIntervalBox*) override { Colors.push_back(2); }
  void ExportStrikeoutBox(TdxUnderlineBox*) override { Colors.push_back(3); }
  std::vector<TdxAlphaColor> Colors;

 private:
  TdxRecordingLayoutPainter* FPainter;
};

TEST(TdxBoundedDocumentLayoutExporter, DrawsAtThePagesPlaceAndOnlyWhatCanBeSeen) {
  TdxDocumentModel model;
  TdxRecordingLayoutPainter painter;
  TdxTestBoundedExporter exporter(&model, &painter, {100, 200, 600, 900});
  EXPECT_EQ(exporter.Offset(), (TPoint{100, 200}));
  EXPECT_EQ(exporter.GetDrawingBounds({1, 2, 3, 4}), (TRect{101, 202, 103, 204}));
  EXPECT_TRUE(exporter.IsBoundsVisible({150, 250, 160, 260}));
  EXPECT_FALSE(exporter.IsBoundsVisible({0, 0, 50, 50}));        // off the page
  EXPECT_FALSE(exporter.IsBoundsVisible({150, 250, 150, 260}));  // empty
  painter.PushRotationTransform({0, 0}, 45);                     // turned: anything may show
  EXPECT_TRUE(exporter.IsBoundsVisible({0, 0, 50, 50}));
  painter.PopTransform();
  // A single border is a plain line; a dotted one draws as its character line.
  EXPECT_EQ(exporter.GetTableBorderLine(TdxBorderLineStyle::Single), nullptr);
  EXPECT_NE(exporter.GetTableBorderLine(TdxBorderLineStyle::Dotted), nullptr);
}

TEST(TdxBoundedDocumentLayoutExporter, HighlightsComeFirstAndBracketsLastInARow) {
  TdxDocumentModel model;
  TdxRecordingLayoutPainter painter;
  TdxTestBoundedExporter exporter(&model, &painter, {0, 0, 1000, 1000});
  TdxPage page;
  auto* area = new TdxPageArea(nullptr, nullptr);
  page.Areas().Add(area);
  auto* column = new TdxColumn();
  area->Columns().Add(column);
  TdxRow* first = WalkTestRow(column, 0, 3);
  TdxRow* second = WalkTestRow(column, 20, 3);
  first->HighlightAreas().Add(TdxHighlightArea(10, {0, 0, 5, 20}));
  first->CommentHighlightAreas().Add(TdxHighlightArea(11, {0, 0, 5, 20}));
  second->HighlightAreas().Add(TdxHighlightArea(20, {0, 20, 5, 40}));
  first->Strikeouts().Add(new TdxUnderlineBox(0, 1));
  TdxBookmark bookmark(static_cast<TdxPieceTable*>(model.MainPieceTable()), 0, 0);
  first->BookmarkBoxes().Add(std::make_unique<TdxBookmarkStartBox>(&bookmark));
  first->BookmarkBoxes().Add(std::make_unique<TdxBookmarkEndBox>(&bookmark));
  page.ExportTo(exporter);
  // Every row's highlights before any row's content; a row's brackets after its lines.
  EXPECT_EQ(exporter.Colors, (std::vector<TdxAlphaColor>{10, 11, 20, 3, 1, 2}));
}

TEST(TdxCharacterBoxLevelDocumentLayoutExporter, EveryCharacterOfARowGetsItsBox) {
  TdxDocumentModel model(96, 96);
  model.SetFontCache(std::make_shared<TdxFixedFontCache>());
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  table.InsertText(0, u"abc   d");
  TdxFixedWidthBoxMeasurer measurer(&model, 10);
  TdxRow row;
  row.SetParagraph(table.Paragraphs()->GetItem(0));
  row.SetBounds({0, 100, 1000, 140});
  auto* text = new TdxTextBox();
  text->SetStartPos(TdxFormatterPosition(0, 0, 0));
  text->SetEndPos(TdxFormatterPosition(0, 2, 0));
  text->SetBounds({0, 110, 30, 130});
  row.Boxes().Add(text);
  auto* spaces = new TdxSpaceBoxa();
  spaces->SetStartPos(TdxFormatterPosition(0, 3, 0));
  spaces->SetEndPos(TdxFormatterPosition(0, 5, 0));
  spaces->SetBounds({30, 110, 40, 130});
  row.Boxes().Add(spaces);
  auto* mark = new TdxParagraphMarkBox();
  mark->SetStartPos(TdxFormatterPosition(1, 0, 0));
  mark->SetBounds({40, 110, 47, 130});
  row.Boxes().Add(mark);

  TdxCharacterBoxCollection chars;
  TdxCharacterBoxLevelDocumentLayoutExporter exporter(&model, &measurer, &chars);
  exporter.ExportRow(&row);
  ASSERT_EQ(chars.Count(), 7);
  // Text characters as measured, as high as the row; their positions count through the box.
  EXPECT_EQ(chars[1]->TightBounds(), (TRect{10, 110, 20, 130}));
  EXPECT_EQ(chars[1]->Bounds(), (TRect{10, 100, 20, 140}));
  EXPECT_EQ(chars[2]->StartPos().Offset, 2);
  // A 10-unit space box of three spaces splits 3, 3, 4.
  EXPECT_EQ(chars[3]->Bounds(), (TRect{30, 100, 33, 140}));
  EXPECT_EQ(chars[4]->Bounds(), (TRect{33, 100, 36, 140}));
  EXPECT_EQ(chars[5]->Bounds(), (TRect{36, 100, 40, 140}));
  EXPECT_EQ(chars[5]->StartPos().Offset, 5);
  // The paragraph mark is one character as wide as its box.
  EXPECT_EQ(chars[6]->TightBounds(), (TRect{40, 110, 47, 130}));
  EXPECT_EQ(exporter.PieceTable(), model.MainPart());

  // One box alone; a 2-unit box of three spaces gives 0, 1, 1.
  TdxCharacterBoxCollection narrow;
  TdxCharacterBoxLevelDocumentLayoutExporter single(&model, &measurer, &narrow);
  spaces->SetBounds({30, 110, 32, 130});
  single.ExportRowBox(&row, spaces);
  ASSERT_EQ(narrow.Count(), 3);
  EXPECT_EQ(narrow[0]->Bounds().Width(), 0);
  EXPECT_EQ(narrow[1]->Bounds().Width(), 1);
  EXPECT_EQ(narrow[2]->Bounds().Width(), 1);
  // It has no painter.
  EXPECT_THROW(single.Painter(), platform::NotImplementedException);
}

}  // namespace
