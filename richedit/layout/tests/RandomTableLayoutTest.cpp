#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/printing/PrintingReport.h"
#include "platform/testing/RecordingCanvas.h"
#include "richedit/layout/ParagraphFinalFormatter.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/BorderBase.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/TextColors.h"
#include "richedit/model/formatting/WidthUnit.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableBorders.h"
#include "richedit/model/tables/TableCellProperties.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/tables/TableRowProperties.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/RandomDocument.h"
#include "richedit/testing/TableTestSupport.h"
#include "richedit/view/PrintingDocumentExporter.h"

// Random tables as files bring them, laid out and printed: vertical merges begun, continued
// under their first cell or under nothing at all (the first row, a cell of another width),
// horizontal merges, tables nested two deep, cells and paddings of any width up to far wider than
// the page, rows of exact and least heights up to taller than it, on pages from a few lines to a
// sheet. Each document is laid out, finally formatted and printed into a report whose pages are
// drawn on a recording canvas: the layout must end, the text after the table and in its cells must
// have its rows, and nothing may fail or read outside what it holds (the sanitizers see to the last).
// What is drawn is checked page by page, nested tables and all: each line of a cell lies inside
// its cell's drawn part, and each text inside the clip it is drawn in. A failure names its seed;
// RANDOM_DOCUMENT_SEED=S runs that seed alone, RANDOM_DOCUMENT_SEEDS=N seeds 1 to N.

namespace {

// The plan of one random table: its grid of cells, each over a range of paragraphs, some
// holding a nested table followed by the paragraph that ends the cell.
struct TTablePlan {
  int32_t Rows = 0;
  int32_t Cells = 0;
  std::vector<int32_t> First;  // per cell, row by row
  std::vector<int32_t> Last;
  std::vector<std::unique_ptr<TTablePlan>> Nested;
};

class TRandomTableDocument {
 public:
  explicit TRandomTableDocument(uint32_t ASeed) : FRandom(ASeed) {
    Model.SetFontCache(Fonts);
    // The print copy's unit, as the printer lays documents out.
    Model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    Measurer = std::make_unique<TdxFixedWidthBoxMeasurer>(&Model, Fonts->Fixed().CharWidth);
  }

  // The text before the table (or none: the table starts the document), the table, the text
  // after it; the page and every table's properties.
  void Build() {
    if (Chance(2)) FTexts.push_back(u"before");
    const std::unique_ptr<TTablePlan> plan = PlanTable(0);
    FTexts.push_back(u"after");
    String text;
    for (size_t i = 0; i < FTexts.size(); ++i) text += (i > 0 ? u"\r" : u"") + FTexts[i];
    Main().InsertPlainText(0, text);
    for (int32_t p = 0; p < Main().Paragraphs()->Count(); ++p) {
      TdxParagraphProperties& properties = *Main().Paragraphs()->GetItem(p)->ParagraphProperties();
      properties.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
      properties.SetSpacingBefore(0);
      properties.SetSpacingAfter(0);
    }
    MakeTable(*plan, nullptr);
    SetPage();
  }

  TdxPieceTable& Main() { return *static_cast<TdxPieceTable*>(Model.MainPieceTable()); }
  const String& Text(int32_t AParagraph) const { return FTexts[static_cast<size_t>(AParagraph)]; }

  std::shared_ptr<TdxFixedFontCache> Fonts = std::make_shared<TdxFixedFontCache>();
  TdxDocumentModel Model;
  std::unique_ptr<TdxFixedWidthBoxMeasurer> Measurer;

 private:
  int32_t Pick(int32_t AMin, int32_t AMax) {
    return std::uniform_int_distribution<int32_t>(AMin, AMax)(FRandom);
  }
  bool Chance(int32_t AOneIn) { return Pick(1, AOneIn) == 1; }
  // A length in twips from small to far past any page, now and then the end of the range.
  int32_t Length(int32_t AUsual) {
    switch (Pick(0, 9)) {
      case 0:
        return 0;
      case 1:
        return 20000;
      case 2:
        return std::numeric_limits<int32_t>::max();
      default:
        return Pick(1, AUsual);
    }
  }

  String Words() {
    String result;
    const int32_t words = Pick(0, 6);
    for (int32_t w = 0; w < words; ++w) {
      if (w > 0) result += u' ';
      // Now and then a word longer than a narrow cell's row.
      result += String(static_cast<size_t>(Chance(6) ? Pick(20, 60) : Pick(1, 8)), u'a' + w % 26);
    }
    return result;
  }

  std::unique_ptr<TTablePlan> PlanTable(int32_t ADepth) {
    auto plan = std::make_unique<TTablePlan>();
    plan->Rows = Pick(1, 4);
    plan->Cells = Pick(1, 4);
    for (int32_t c = 0; c < plan->Rows * plan->Cells; ++c) {
      plan->First.push_back(static_cast<int32_t>(FTexts.size()));
      std::unique_ptr<TTablePlan> nested;
      if (ADepth < 2 && Chance(4)) {
        nested = PlanTable(ADepth + 1);
        FTexts.push_back(Words());  // the paragraph that ends the cell after its table
      } else {
        const int32_t paragraphs = Pick(1, 2);
        for (int32_t p = 0; p < paragraphs; ++p) FTexts.push_back(Words());
      }
      plan->Last.push_back(static_cast<int32_t>(FTexts.size()) - 1);
      plan->Nested.push_back(std::move(nested));
    }
    return plan;
  }

  void MakeTable(const TTablePlan& APlan, TdxTableCell* AParentCell) {
    auto* table = new TdxTable(&Main(), AParentCell, APlan.Rows, APlan.Cells);
    int32_t index = 0;
    for (TdxTableRow* row : *table->Rows())
      for (TdxTableCell* cell : *row->Cells()) {
        Main().TableCellsManager()->InitializeTableCell(cell, APlan.First[static_cast<size_t>(index)],
                                                        APlan.Last[static_cast<size_t>(index)]);
        ++index;
      }
    Main().Tables()->Add(table);
    FormatTable(*table);
    index = 0;
    for (TdxTableRow* row : *table->Rows())
      for (TdxTableCell* cell : *row->Cells())
        if (const TTablePlan* nested = APlan.Nested[static_cast<size_t>(index++)].get())
          MakeTable(*nested, cell);
  }

  void FormatTable(TdxTable& ATable) {
    ATable.SetTableLayout(Chance(2) ? TdxRichEditTableLayoutType::Fixed
                                    : TdxRichEditTableLayoutType::Autofit);
    for (TdxTableRow* row : *ATable.Rows()) {
      if (Chance(4)) {
        TdxHeightUnit& height = *row->Properties()->Height();
        height.SetType(Chance(2) ? TdxHeightUnitType::Exact : TdxHeightUnitType::Minimum);
        height.SetValue(Length(3000));
      }
      for (TdxTableCell* cell : *row->Cells()) {
        // Merges as files give them: a continuation in the first row, or under a cell of another
        // width, has no first cell above it.
        switch (Pick(0, 5)) {
          case 0:
            cell->SetVerticalMerging(TdxMergingState::Restart);
            break;
          case 1:
          case 2:
            cell->SetVerticalMerging(TdxMergingState::Continue);
            break;
          default:
            break;
        }
        if (Chance(5)) cell->SetColumnSpan(Pick(2, 3));
        TdxPreferredWidth& width = *cell->Properties()->PreferredWidth();
        switch (Pick(0, 3)) {
          case 0:
            width.SetType(TdxWidthUnitType::Auto);
            width.SetValue(0);
            break;
          case 1:
            width.SetType(TdxWidthUnitType::FiftiethsOfPercent);
            width.SetValue(Pick(0, 10000));
            break;
          default:
            width.SetType(TdxWidthUnitType::ModelUnits);
            width.SetValue(Length(4000));
            break;
        }
        TdxCellMargins& margins = *cell->Properties()->CellMargins();
        for (TdxMarginUnitBase* margin : {margins.Left(), margins.Right(), margins.Top(), margins.Bottom()}) {
          if (!Chance(3)) continue;
          margin->SetType(TdxWidthUnitType::ModelUnits);
          margin->SetValue(Length(300));
        }
        if (Chance(2)) {
          TdxTableCellBorders& borders = *cell->Properties()->Borders();
          for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                        static_cast<TdxBorderBase*>(borders.RightBorder()),
                                        static_cast<TdxBorderBase*>(borders.TopBorder()),
                                        static_cast<TdxBorderBase*>(borders.BottomBorder())}) {
            border->SetStyle(TdxBorderLineStyle::Single);
            border->SetWidth(Pick(1, 60));
          }
        }
      }
    }
  }

  // From a page of a few lines, narrower than most tables, to a sheet of paper.
  void SetPage() {
    TdxSection& section = *Model.GetSection(0);
    const int32_t width = Pick(400, 12240);
    const int32_t height = Pick(300, 15840);
    section.Page()->SetWidth(width);
    section.Page()->SetHeight(height);
    section.Margins()->SetLeft(Pick(0, width / 4));
    section.Margins()->SetRight(Pick(0, width / 4));
    section.Margins()->SetTop(Pick(0, height / 4));
    section.Margins()->SetBottom(Pick(0, height / 4));
  }

  std::mt19937 FRandom;
  std::vector<String> FTexts;
};

// Calls AVisit(page, column, row) for every row of the layout, page by page: rows of nested cells
// stand among the rows of their top-level column.
template <typename TVisit>
void ForEachRow(TdxDocumentLayout& ALayout, TVisit AVisit) {
  for (int32_t p = 0; p < ALayout.Pages().Count(); ++p)
    for (int32_t a = 0; a < ALayout.Pages()[p]->Areas().Count(); ++a) {
      const TdxColumnCollection& columns = ALayout.Pages()[p]->Areas()[a]->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c)
        for (int32_t r = 0; r < columns[c]->Rows().Count(); ++r)
          AVisit(p, *columns[c], *columns[c]->Rows()[r]);
    }
}

// Whether each paragraph has a row on some page.
std::vector<bool> ParagraphsWithRows(TdxDocumentLayout& ALayout, int32_t AParagraphCount) {
  std::vector<bool> result(static_cast<size_t>(AParagraphCount), false);
  ForEachRow(ALayout, [&](int32_t, const TdxColumn&, const TdxRow& ARow) {
    const int32_t index = ARow.Paragraph()->Index();
    if (index >= 0 && index < AParagraphCount) result[static_cast<size_t>(index)] = true;
  });
  return result;
}

// Whether the row's height is exact, or that of a row around it: an exact row clips what it holds.
bool InExactRow(const TdxTableCell* ACell) {
  for (; ACell != nullptr; ACell = ACell->Table()->ParentCell())
    if (ACell->Row()->Height().Type() == TdxHeightUnitType::Exact) return true;
  return false;
}

// Whether a line of a cell is left out of the checks of what is drawn: a row of exact height clips
// its text by design, and a line reaching below its page's column, or in a cell whose part there
// starts below it, stands where no page has room for it (a cell's top margin, or its row's,
// deeper than the page).
bool PassedOver(const TdxRow& ALine, const TdxColumn& AColumn) {
  const TdxTableCellViewInfo* cell = ALine.GetCellViewInfo();
  return cell == nullptr || cell->Cell() == nullptr || InExactRow(cell->Cell()) ||
         ALine.Bounds().Bottom > AColumn.Bounds().Bottom || cell->GetBounds().Top > AColumn.Bounds().Bottom;
}

// Each line in a cell lies inside the area its cell draws on that page (the clip the exporter
// sets for it), page by page: a line placed on a page but outside its cell's part there is
// drawn nowhere.
void ExpectLinesInsideTheirCells(TdxDocumentLayout& ALayout) {
  ForEachRow(ALayout, [](int32_t APage, const TdxColumn& AColumn, const TdxRow& ARow) {
    if (PassedOver(ARow, AColumn)) return;
    const TRect line = ARow.Bounds();
    const TRect drawn = ARow.GetCellViewInfo()->GetBounds();
    EXPECT_TRUE(line.Top >= drawn.Top && line.Bottom <= drawn.Bottom)
        << "page " << APage << ": the line " << line.Top << ".." << line.Bottom << " of paragraph "
        << ARow.Paragraph()->Index() << " outside its cell's " << drawn.Top << ".." << drawn.Bottom;
  });
}

// The lines of cells PassedOver leaves out, page by page.
std::vector<std::vector<TRect>> LinesPassedOver(TdxDocumentLayout& ALayout) {
  std::vector<std::vector<TRect>> result(static_cast<size_t>(ALayout.Pages().Count()));
  ForEachRow(ALayout, [&](int32_t APage, const TdxColumn& AColumn, const TdxRow& ARow) {
    if (ARow.GetCellViewInfo() != nullptr && PassedOver(ARow, AColumn))
      result[static_cast<size_t>(APage)].push_back(ARow.Bounds());
  });
  return result;
}

// Each page printed and drawn: every text lies inside the clip in force when it is drawn, but for
// the text of the lines AClipped names on its page.
void ExpectEveryTextDrawnInsideItsClip(TdxPrintingReport& AReport,
                                       const std::vector<std::vector<TRect>>& AClipped = {}) {
  for (size_t page = 0; page < AReport.Pages().size(); ++page) {
    TdxRecordingCanvas canvas;
    AReport.DrawPage(static_cast<int32_t>(page), canvas);
    size_t text = 0;
    for (const platform::testing::RecordedPaint& call : canvas.Recorder.Calls()) {
      if (!call.Operation.starts_with("DrawString:")) continue;
      const TRectF& clip = canvas.TextClips[text++];
      const auto inClippedLine = [&](const TRect& ALine) {
        // A word wider than a narrow cell's line starts in it and runs on past its right.
        return call.Top >= ALine.Top && call.Bottom <= ALine.Bottom && call.Left >= ALine.Left &&
               call.Left <= ALine.Right;
      };
      if (page < AClipped.size() && std::any_of(AClipped[page].begin(), AClipped[page].end(), inClippedLine))
        continue;
      EXPECT_TRUE(call.Top >= clip.Top - 1 && call.Bottom <= clip.Bottom + 1)
          << "page " << page << ": " << call.Operation << " at " << call.Top << ".." << call.Bottom
          << " outside the clip " << clip.Top << ".." << clip.Bottom;
    }
  }
}

}  // namespace

TEST(TdxRandomTableLayout, EveryTableLaysOutAndPrints) {
  for (const uint32_t seed : randomdocument::Seeds(200)) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TRandomTableDocument document(seed);
    document.Build();
    ExpectTablesConsistent(document.Main());
    try {
      std::unique_ptr<TdxFormattingRun> run =
          FormatFresh(document.Model, document.Main(), document.Measurer.get());
      TdxDocumentLayout& layout = run->Layout;
      ASSERT_GE(layout.Pages().Count(), 1);
      EXPECT_TRUE(layout.Pages().Last()->PrimaryFormattingComplete());
      // The layout goes past the table, however wide or tall its rows, and keeps the text of its
      // cells, nested ones too, over however many pages: each paragraph has a row, but for the
      // text of a cell that continues a merge or lies in one (the merge's first cell stands for
      // it), and the empty mark that ends a cell after its nested table.
      TdxPieceTable& main = document.Main();
      const std::vector<bool> laidOut = ParagraphsWithRows(layout, main.Paragraphs()->Count());
      const auto holdsTable = [&main](const TdxTableCell* ACell) {
        bool result = false;
        main.Tables()->ForEach([&](TdxTable* ATable) { result = result || ATable->ParentCell() == ACell; });
        return result;
      };
      const auto inContinuation = [](const TdxTableCell* ACell) {
        for (; ACell != nullptr; ACell = ACell->Table()->ParentCell())
          if (ACell->VerticalMerging() == TdxMergingState::Continue) return true;
        return false;
      };
      for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p) {
        const TdxTableCell* cell = main.GetParagraphTableCell(p);
        if (inContinuation(cell)) continue;
        if (cell != nullptr && cell->EndParagraphIndex() == p && document.Text(p).empty() && holdsTable(cell))
          continue;
        EXPECT_TRUE(laidOut[static_cast<size_t>(p)]) << "paragraph " << p;
      }
      ExpectLinesInsideTheirCells(layout);
      TdxParagraphFinalFormatter(&layout).FormatPages(layout.Pages());
      TdxPrintingDocumentExporter exporter(&document.Model, TdxTextColors::Default());
      TdxPrintingReport report;
      exporter.Export(layout, report);
      ASSERT_EQ(static_cast<int32_t>(report.Pages().size()), layout.Pages().Count());
      EXPECT_EQ(report.Progress(), 100);
      ExpectEveryTextDrawnInsideItsClip(report, LinesPassedOver(layout));
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

namespace {

// A page 985 twips high with 776 of text, and a document of single-spaced paragraphs of AText
// laid out in fixed-width letters; AddTable makes its three-row table, the first row of exact
// height taller than the page and the second row's cell beginning a merge the third continues.
struct TTallRowDocument {
  explicit TTallRowDocument(const String& AText) {
    model.SetFontCache(fonts);
    model.SetLayoutUnit(TdxDocumentLayoutUnit::Document);
    main.InsertPlainText(0, AText);
    for (int32_t p = 0; p < main.Paragraphs()->Count(); ++p) {
      TdxParagraphProperties& properties = *main.Paragraphs()->GetItem(p)->ParagraphProperties();
      properties.SetLineSpacingType(TdxRichEditParagraphLineSpacing::Single);
      properties.SetSpacingBefore(0);
      properties.SetSpacingAfter(0);
    }
    TdxSection& section = *model.GetSection(0);
    section.Page()->SetWidth(1384);
    section.Page()->SetHeight(985);
    section.Margins()->SetLeft(154);
    section.Margins()->SetRight(42);
    section.Margins()->SetTop(189);
    section.Margins()->SetBottom(20);
  }
  // The rows' cells hold the paragraphs AFirst[r] to ALast[r].
  TdxTable* AddTable(const int32_t (&AFirst)[3], const int32_t (&ALast)[3]) {
    auto* table = new TdxTable(&main, nullptr, 3, 1);
    for (int32_t r = 0; r < 3; ++r)
      main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(0), AFirst[r],
                                                    ALast[r]);
    main.Tables()->Add(table);
    TdxHeightUnit& height = *table->Rows()->Items(0)->Properties()->Height();
    height.SetType(TdxHeightUnitType::Exact);
    height.SetValue(1540);  // twips, over the 776 of the page's text
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(2)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    return table;
  }
  // The page each paragraph's first row stands on (-1 for none), laid out afresh; each row of a
  // paragraph from ACheckedFrom on is checked to end within its page.
  std::vector<int32_t> FirstPages(int32_t ACheckedFrom) {
    ExpectTablesConsistent(main);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh(model, main, &measurer);
    TdxDocumentLayout& layout = run->Layout;
    std::vector<int32_t> pageOf(static_cast<size_t>(main.Paragraphs()->Count()), -1);
    for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
      const TdxColumnCollection& columns = layout.Pages()[p]->Areas()[0]->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c) {
        const TdxRowCollection& rows = columns[c]->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) {
          const int32_t index = rows[r]->Paragraph()->Index();
          if (index >= ACheckedFrom) {
            EXPECT_LE(rows[r]->Bounds().Bottom, columns[c]->Bounds().Bottom)
                << "paragraph " << index << " below page " << p;
          }
          if (pageOf[static_cast<size_t>(index)] < 0) pageOf[static_cast<size_t>(index)] = p;
        }
      }
    }
    return pageOf;
  }

  std::shared_ptr<TdxFixedFontCache> fonts = std::make_shared<TdxFixedFontCache>();
  TdxDocumentModel model;
  TdxFixedWidthBoxMeasurer measurer{&model, fonts->Fixed().CharWidth};
  TdxPieceTable& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
};

// Lays ADocument out afresh on at least AMinPages pages, and checks that every line lies inside its
// cell's part and that the print draws every text inside its clip.
// ACell's top margin, in model units (twips here).
void SetCellTopMargin(TdxTableCell& ACell, int32_t AValue) {
  TdxMarginUnitBase& top = *ACell.Properties()->CellMargins()->Top();
  top.SetType(TdxWidthUnitType::ModelUnits);
  top.SetValue(AValue);
}

void ExpectDrawnInsideTheirCells(TTallRowDocument& ADocument, int32_t AMinPages) {
  ExpectTablesConsistent(ADocument.main);
  std::unique_ptr<TdxFormattingRun> run = FormatFresh(ADocument.model, ADocument.main, &ADocument.measurer);
  TdxDocumentLayout& layout = run->Layout;
  ASSERT_GE(layout.Pages().Count(), AMinPages);
  ExpectLinesInsideTheirCells(layout);
  TdxParagraphFinalFormatter(&layout).FormatPages(layout.Pages());
  TdxPrintingDocumentExporter exporter(&ADocument.model, TdxTextColors::Default());
  TdxPrintingReport report;
  exporter.Export(layout, report);
  ExpectEveryTextDrawnInsideItsClip(report, LinesPassedOver(layout));
}

}  // namespace

// A row of exact height taller than the page leaves no room under it: the next row, whose cell
// begins a vertical merge, starts on the next page with all its text, none of it below the page.
TEST(TdxRandomTableLayout, ARowAfterOneTallerThanThePageStartsOnTheNextPage) {
  for (const bool spanningFirstRow : {false, true}) {
    SCOPED_TRACE(spanningFirstRow ? "first row a merge continuation over three columns" : "plain first row");
    TTallRowDocument document(u"r0\rr1a\rr1b\rr2\rafter");
    TdxTable* table = document.AddTable({0, 1, 3}, {0, 2, 3});
    if (spanningFirstRow) {
      table->Rows()->Items(0)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
      table->Rows()->Items(0)->Cells()->Items(0)->SetColumnSpan(3);
    }
    const std::vector<int32_t> pageOf = document.FirstPages(0);
    EXPECT_EQ(pageOf[1], 1);
    EXPECT_EQ(pageOf[2], 1);
    EXPECT_EQ(pageOf[4], 1);  // after the table
  }
}

// The same table with a table nested in the cell that continues the merge: the merge's first cell
// stands for the continuation, nested table and all, and still starts on the next page with all
// its text, whether the nested table has one row or more than a page holds.
TEST(TdxRandomTableLayout, AMergeContinuedByACellHoldingATableStartsOnTheNextPageWithItsText) {
  for (const int32_t nestedRows : {1, 12}) {
    SCOPED_TRACE("a nested table of " + std::to_string(nestedRows) + " rows");
    // r0 | r1a r1b | the nested table's rows, the cell's empty last paragraph | after.
    String text = u"r0\rr1a\rr1b";
    for (int32_t r = 0; r < nestedRows; ++r) text += u"\rn" + platform::IntToStr(r);
    text += u"\r\rafter";
    TTallRowDocument document(text);
    const int32_t cellEnd = 3 + nestedRows;
    TdxTable* table = document.AddTable({0, 1, 3}, {0, 2, cellEnd});
    TdxPieceTable& main = document.main;
    auto* nested = new TdxTable(&main, table->Rows()->Items(2)->Cells()->Items(0), nestedRows, 1);
    for (int32_t r = 0; r < nestedRows; ++r)
      main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(r)->Cells()->Items(0), 3 + r,
                                                    3 + r);
    main.Tables()->Add(nested);
    const std::vector<int32_t> pageOf = document.FirstPages(1);
    EXPECT_EQ(pageOf[1], 1);
    EXPECT_EQ(pageOf[2], 1);
    for (int32_t p = 3; p <= cellEnd; ++p) EXPECT_EQ(pageOf[static_cast<size_t>(p)], -1) << "paragraph " << p;
    EXPECT_EQ(pageOf.back(), 1);  // after the table
  }
}

// A row taller than the page whose first cell runs on over pages (with a table nested in it, or
// none) beside a cell of one line: the row fills the rest of each page it breaks on, and every
// line of the first cell is drawn once, inside its cell's part on its page. The cell of one line
// once set the row's bottom on the first page from where the row ends on its last.
TEST(TdxRandomTableLayout, ARowTallerThanThePageDrawsEveryLineOfItsFirstPage) {
  for (const int32_t nestedRows : {0, 6}) {
    SCOPED_TRACE("a nested table of " + std::to_string(nestedRows) + " rows");
    // The first cell: 30 lines (the nested table's rows after the first 6), its end; the second
    // cell: one line; after the table.
    const int32_t lines = 30;
    String text;
    for (int32_t l = 0; l < lines; ++l) text += (l > 0 ? u"\r" : u"") + (u"t" + platform::IntToStr(l));
    if (nestedRows > 0) text += u"\r";
    text += u"\rright\rafter";
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    const int32_t cellEnd = nestedRows > 0 ? lines : lines - 1;
    auto* table = new TdxTable(&main, nullptr, 1, 2);
    main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(0)->Cells()->Items(0), 0, cellEnd);
    main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(0)->Cells()->Items(1), cellEnd + 1,
                                                  cellEnd + 1);
    main.Tables()->Add(table);
    if (nestedRows > 0) {
      auto* nested = new TdxTable(&main, table->Rows()->Items(0)->Cells()->Items(0), nestedRows, 1);
      for (int32_t r = 0; r < nestedRows; ++r)
        main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(r)->Cells()->Items(0), 6 + r,
                                                      6 + r);
      main.Tables()->Add(nested);
    }
    ExpectTablesConsistent(main);
    std::unique_ptr<TdxFormattingRun> run = FormatFresh(document.model, main, &document.measurer);
    TdxDocumentLayout& layout = run->Layout;
    ASSERT_GE(layout.Pages().Count(), 3);  // the row breaks on at least two pages
    std::vector<int32_t> linesOf(static_cast<size_t>(main.Paragraphs()->Count()), 0);
    for (int32_t p = 0; p < layout.Pages().Count(); ++p) {
      const TdxColumnCollection& columns = layout.Pages()[p]->Areas()[0]->Columns();
      for (int32_t c = 0; c < columns.Count(); ++c)
        for (int32_t r = 0; r < columns[c]->Rows().Count(); ++r)
          ++linesOf[static_cast<size_t>(columns[c]->Rows()[r]->Paragraph()->Index())];
    }
    for (int32_t l = 0; l < lines; ++l) EXPECT_EQ(linesOf[static_cast<size_t>(l)], 1) << "paragraph " << l;
    ExpectLinesInsideTheirCells(layout);
    TdxParagraphFinalFormatter(&layout).FormatPages(layout.Pages());
    TdxPrintingDocumentExporter exporter(&document.model, TdxTextColors::Default());
    TdxPrintingReport report;
    exporter.Export(layout, report);
    ExpectEveryTextDrawnInsideItsClip(report);
  }
}

// After a row of exact height taller than the page, a row whose first cell begins a vertical merge
// goes on to the next page beside a cell with a deep top margin: the merge's text starts under its
// own row's top indent there, inside its cell's part, on screen and in print. It once started
// under the indent of the merge's last row, above its cell's part.
TEST(TdxRandomTableLayout, AMergeMovedOnUnderATallRowStartsUnderItsOwnRowsIndent) {
  for (const int32_t margin : {100, 300}) {
    SCOPED_TRACE("a top margin of " + std::to_string(margin));
    // r0 | m0 m1 (the merge's first cell) | deep | continued | y | after.
    TTallRowDocument document(u"r0\rr0b\rm0\rm1\rdeep\r\ry\rafter");
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 3, 2);
    const int32_t first[3][2] = {{0, 1}, {2, 4}, {5, 6}};
    const int32_t last[3][2] = {{0, 1}, {3, 4}, {5, 6}};
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 2; ++c)
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(c), first[r][c],
                                                      last[r][c]);
    main.Tables()->Add(table);
    TdxHeightUnit& height = *table->Rows()->Items(0)->Properties()->Height();
    height.SetType(TdxHeightUnitType::Exact);
    height.SetValue(1540);  // twips, over the 776 of the page's text
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(2)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    SetCellTopMargin(*table->Rows()->Items(1)->Cells()->Items(1), margin);
    ExpectDrawnInsideTheirCells(document, 1);
  }
}

// A row whose first cell runs on to the next page beside a cell holding a nested table whose two
// cells run on there too, the second one line only, and whose own last line goes on to a third
// page: every line of the first cell's part on the second page is drawn inside it. The nested
// table's second cell going on once reset the outer cell's bottom there, and the outer part ended
// at that cell's one line, above the first cell's last line.
TEST(TdxRandomTableLayout, ANestedCellGoingOnKeepsItsOuterCellsBottomOnThePage) {
  for (const int32_t tail : {1, 3}) {
    SCOPED_TRACE("the outer cell's last " + std::to_string(tail) + " lines");
    // The first cell: 10 lines; the nested cells: 16 and 9 lines; the outer cell's own lines; after.
    String text;
    int32_t paragraphs = 0;
    const auto add = [&](const String& APrefix, int32_t ACount) {
      for (int32_t l = 0; l < ACount; ++l, ++paragraphs)
        text += (paragraphs > 0 ? u"\r" : u"") + (APrefix + platform::IntToStr(l));
    };
    add(u"x", 10);
    add(u"a", 16);
    add(u"b", 9);
    add(u"t", tail);
    add(u"after", 1);
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 1, 2);
    main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(0)->Cells()->Items(0), 0, 9);
    main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(0)->Cells()->Items(1), 10, 34 + tail);
    main.Tables()->Add(table);
    auto* nested = new TdxTable(&main, table->Rows()->Items(0)->Cells()->Items(1), 1, 2);
    main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(0), 10, 25);
    main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(1), 26, 34);
    main.Tables()->Add(nested);
    ExpectDrawnInsideTheirCells(document, 3);
  }
}

// A cell of one line beside a cell holding a nested table whose last row has a top margin deeper
// than the page (its only row, or one under a merge continuation with no first cell): the nested
// row goes on to the next page, and the outer row's part left on the first page still ends below
// the line of the cell finished there, which is drawn inside it. The cell going on, with nothing
// on the first page, once set that part's bottom from its own bottom there, above the other's line.
TEST(TdxRandomTableLayout, ACellGoingOnKeepsTheLineOfTheCellFinishedBesideIt) {
  for (const bool underContinuation : {false, true}) {
    SCOPED_TRACE(underContinuation ? "under a merge continuation" : "the nested table's only row");
    // before, then the table: left | the nested rows (n0), n1, the cell's empty last paragraph.
    const int32_t nestedRows = underContinuation ? 2 : 1;
    TTallRowDocument document(underContinuation ? u"before\rleft\rn0\rn1\r\rafter"
                                                : u"before\rleft\rn1\r\rafter");
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 1, 2);
    main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(0)->Cells()->Items(0), 1, 1);
    main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(0)->Cells()->Items(1), 2,
                                                  nestedRows + 2);
    main.Tables()->Add(table);
    auto* nested = new TdxTable(&main, table->Rows()->Items(0)->Cells()->Items(1), nestedRows, 1);
    for (int32_t r = 0; r < nestedRows; ++r)
      main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(r)->Cells()->Items(0), 2 + r,
                                                    2 + r);
    main.Tables()->Add(nested);
    if (underContinuation)
      nested->Rows()->Items(0)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    SetCellTopMargin(*nested->Rows()->Items(nestedRows - 1)->Cells()->Items(0),
                     20000);  // twips, far over the page's 985
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A row that does not fit under its top indent at the foot of a page goes on to the next with its
// indent, the deeper top margin of one of its cells; the table nested in its other cell goes on
// with it and starts under that indent there, inside its cell's drawn part. The nested table's part
// once started at the page's top, above its cell's.
TEST(TdxRandomTableLayout, ANestedTableGoingOnStartsUnderItsRowsTopIndent) {
  for (const int32_t linesAbove : {4, 8}) {
    SCOPED_TRACE(std::to_string(linesAbove) + " lines above the row");
    // The first row's lines | the nested table's row n0, the cell's empty last paragraph | deep |
    // after.
    String text;
    for (int32_t l = 0; l < linesAbove; ++l) text += u"t" + platform::IntToStr(l) + u"\r";
    text += u"n0\r\rdeep\rafter";
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 2, 2);
    const int32_t first = linesAbove;
    TdxTableRow& above = *table->Rows()->Items(0);
    main.TableCellsManager()->InitializeTableCell(above.Cells()->Items(0), 0, first - 2);
    main.TableCellsManager()->InitializeTableCell(above.Cells()->Items(1), first - 1, first - 1);
    TdxTableRow& row = *table->Rows()->Items(1);
    main.TableCellsManager()->InitializeTableCell(row.Cells()->Items(0), first, first + 1);
    main.TableCellsManager()->InitializeTableCell(row.Cells()->Items(1), first + 2, first + 2);
    main.Tables()->Add(table);
    auto* nested = new TdxTable(&main, row.Cells()->Items(0), 1, 1);
    main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(0), first, first);
    main.Tables()->Add(nested);
    SetCellTopMargin(*row.Cells()->Items(1),
                     400);  // twips: the row's first line under it ends below the page's 776
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A merge's first cell beside a cell holding a nested table whose row has a top
// margin deeper than the page: the nested row goes on to the next page, and the outer row's part
// left on the first page ends below the merge's lines there, not yet finished as the merge runs on
// into the next row. That part once ended at the bottom of the cell going on, above them.
TEST(TdxRandomTableLayout, ACellGoingOnBesideAMergeKeepsTheMergesLines) {
  for (const int32_t mergeLines : {1, 3}) {
    SCOPED_TRACE(std::to_string(mergeLines) + " lines in the merge's first cell");
    // before | top, top2 | the merge's lines | n0, the cell's empty last paragraph | (continued) | x
    // | after.
    String text = u"before\rtop\rtop2";
    for (int32_t l = 0; l < mergeLines; ++l) text += u"\rm" + platform::IntToStr(l);
    text += u"\rn0\r\rc\rx\rafter";
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 3, 2);
    const int32_t m = 3;               // the merge's first line
    const int32_t n = m + mergeLines;  // the nested table's paragraph
    const int32_t first[3][2] = {{1, 2}, {m, n}, {n + 2, n + 3}};
    const int32_t last[3][2] = {{1, 2}, {n - 1, n + 1}, {n + 2, n + 3}};
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 2; ++c)
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(c), first[r][c],
                                                      last[r][c]);
    main.Tables()->Add(table);
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(2)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    auto* nested = new TdxTable(&main, table->Rows()->Items(1)->Cells()->Items(1), 1, 1);
    main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(0), n, n);
    main.Tables()->Add(nested);
    SetCellTopMargin(*nested->Rows()->Items(0)->Cells()->Items(0), 20000);  // twips, far over the page's 985
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A merge's first cell whose text goes on to the next page, from its last row there, and then the
// cell beside it in its first row, whose top margin is deeper: the merge's lines on the next page
// stay inside its part, the part keeping the top indent they were placed under. The row going on
// above them once gave the part its own deeper indent, and the merge's lines started above it.
TEST(TdxRandomTableLayout, ACellGoingOnAfterAMergeKeepsTheMergesLinesInside) {
  for (const int32_t margin : {100, 300}) {
    SCOPED_TRACE("a top margin of " + std::to_string(margin));
    // top | top2 ; the merge's 12 lines | the deep cell's 16 lines ; (continued) | x ; after.
    String text = u"top\rtop2";
    for (int32_t l = 0; l < 12; ++l) text += u"\rm" + platform::IntToStr(l);
    for (int32_t l = 0; l < 16; ++l) text += u"\rd" + platform::IntToStr(l);
    text += u"\rc\rx\rafter";
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 3, 2);
    const int32_t first[3][2] = {{0, 1}, {2, 14}, {30, 31}};
    const int32_t last[3][2] = {{0, 1}, {13, 29}, {30, 31}};
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 2; ++c)
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(c), first[r][c],
                                                      last[r][c]);
    main.Tables()->Add(table);
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(2)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    SetCellTopMargin(*table->Rows()->Items(1)->Cells()->Items(1), margin);
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A merge's first cell whose text goes on to the next page, and then, split into the part it made
// there, the cell beside it, whose nested table's row does not fit under its top margin: the part
// left on the first page keeps its bottom below the merge's lines. It once ended at the bottom of
// the cell split off last, above them.
TEST(TdxRandomTableLayout, ACellSplitIntoAMergesPartKeepsTheMergesLinesAbove) {
  for (const int32_t linesAbove : {1, 2}) {
    SCOPED_TRACE(std::to_string(linesAbove) + " lines above the merge");
    // The first row's lines | top ; the merge's 12 lines | n0, the cell's empty last paragraph ;
    // (continued) | x ; after.
    String text;
    for (int32_t l = 0; l < linesAbove; ++l) text += u"t" + platform::IntToStr(l) + u"\r";
    text += u"top";
    for (int32_t l = 0; l < 12; ++l) text += u"\rm" + platform::IntToStr(l);
    text += u"\rn0\r\rc\rx\rafter";
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 3, 2);
    const int32_t m = linesAbove + 1;  // the merge's first line
    const int32_t n = m + 12;          // the nested table's paragraph
    const int32_t first[3][2] = {{0, m - 1}, {m, n}, {n + 2, n + 3}};
    const int32_t last[3][2] = {{m - 2, m - 1}, {n - 1, n + 1}, {n + 2, n + 3}};
    for (int32_t r = 0; r < 3; ++r)
      for (int32_t c = 0; c < 2; ++c)
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(c), first[r][c],
                                                      last[r][c]);
    main.Tables()->Add(table);
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(2)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    auto* nested = new TdxTable(&main, table->Rows()->Items(1)->Cells()->Items(1), 1, 1);
    main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(0), n, n);
    main.Tables()->Add(nested);
    SetCellTopMargin(*nested->Rows()->Items(0)->Cells()->Items(0),
                     600);  // twips: the nested line under it ends below the first page's 776
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A merge's first cell beside a cell whose nested table's row has a top margin far deeper than the
// page, under a row whose text runs over pages: the nested row ends far below the page the merge's
// lines go on to, and the merge's rows after it there end with it, not at the page's top where their
// separators stood before they were laid out, so that the merge's lines there lie inside its part.
TEST(TdxRandomTableLayout, RowsAfterOneEndingBelowThePageEndWithIt) {
  for (const int32_t margin : {20000, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE("a top margin of " + std::to_string(margin));
    // The first row's long text ; the merge's two lines | n0, the cell's empty last paragraph ;
    // (continued) ; (continued) | ; after.
    TTallRowDocument document(u"aaaa bb ccccc ddddddd eee\r\r\rn0\r\rc\rc\r\rafter");
    TdxSection& section = *document.model.GetSection(0);
    section.Page()->SetWidth(2241);
    section.Page()->SetHeight(1199);
    section.Margins()->SetLeft(0);
    section.Margins()->SetRight(0);
    section.Margins()->SetTop(271);
    section.Margins()->SetBottom(27);
    TdxPieceTable& main = document.main;
    auto* table = new TdxTable(&main, nullptr, 4, 2);
    // The first and third rows have one cell.
    for (const int32_t r : {0, 2}) {
      TdxTableRow& row = *table->Rows()->Items(r);
      row.Cells()->DeleteInternal(row.Cells()->Items(1));
    }
    const int32_t first[4][2] = {{0, -1}, {1, 3}, {5, -1}, {6, 7}};
    const int32_t last[4][2] = {{0, -1}, {2, 4}, {5, -1}, {6, 7}};
    for (int32_t r = 0; r < 4; ++r)
      for (int32_t c = 0; c < table->Rows()->Items(r)->Cells()->Count(); ++c)
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(c), first[r][c],
                                                      last[r][c]);
    main.Tables()->Add(table);
    table->SetTableLayout(TdxRichEditTableLayoutType::Fixed);
    for (TdxTableRow* row : *table->Rows())
      for (TdxTableCell* cell : *row->Cells()) {
        cell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::Auto);
        cell->Properties()->PreferredWidth()->SetValue(0);
      }
    const std::pair<TdxTableCell*, int32_t> bordered[] = {{table->Rows()->Items(0)->Cells()->Items(0), 20},
                                                          {table->Rows()->Items(1)->Cells()->Items(1), 30}};
    for (const auto& [cell, width] : bordered) {
      TdxTableCellBorders& borders = *cell->Properties()->Borders();
      for (TdxBorderBase* border : {static_cast<TdxBorderBase*>(borders.LeftBorder()),
                                    static_cast<TdxBorderBase*>(borders.RightBorder()),
                                    static_cast<TdxBorderBase*>(borders.TopBorder()),
                                    static_cast<TdxBorderBase*>(borders.BottomBorder())}) {
        border->SetStyle(TdxBorderLineStyle::Single);
        border->SetWidth(width);
      }
    }
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    for (int32_t r = 2; r < 4; ++r)
      table->Rows()->Items(r)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    auto* nested = new TdxTable(&main, table->Rows()->Items(1)->Cells()->Items(1), 1, 1);
    main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(0), 3, 3);
    main.Tables()->Add(nested);
    nested->Rows()->Items(0)->Cells()->Items(0)->Properties()->PreferredWidth()->SetType(
        TdxWidthUnitType::Auto);
    SetCellTopMargin(*nested->Rows()->Items(0)->Cells()->Items(0), margin);
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A merge's first cell whose lines run on beside the row it continues into, where that row's other
// cells each hold a nested table and one has a top margin deeper than the page: those cells go on
// to the next page with nothing on the first, and their row keeps its place there, empty beside
// the merge's lines, which lie inside the merge's part. The row once left the first page whole, and
// the merge's part there ended at the row above, over its lines.
TEST(TdxRandomTableLayout, ARowGoingOnBesideAMergesLinesKeepsItsPlaceUnderThem) {
  const std::pair<int32_t, int32_t> cases[] = {{2, 20000}, {5, std::numeric_limits<int32_t>::max()}};
  for (const auto& [mergeLines, margin] : cases) {
    SCOPED_TRACE(std::to_string(mergeLines) + " lines in the merge, a top margin of " +
                 std::to_string(margin));
    // before | the merge's lines | r | s ; (continued) | n0, its cell's empty last paragraph | d0, the
    // same ; after.
    String text = u"before";
    for (int32_t l = 0; l < mergeLines; ++l) text += u"\rm" + platform::IntToStr(l);
    text += u"\rr\rs\rc\rn0\r\rd0\r\rafter";
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    const int32_t r = mergeLines + 1;  // the line beside the merge
    const int32_t n = r + 3;           // the first nested table's paragraph
    const int32_t first[2][3] = {{1, r, r + 1}, {r + 2, n, n + 2}};
    const int32_t last[2][3] = {{r - 1, r, r + 1}, {r + 2, n + 1, n + 3}};
    auto* table = new TdxTable(&main, nullptr, 2, 3);
    for (int32_t row = 0; row < 2; ++row)
      for (int32_t c = 0; c < 3; ++c)
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(row)->Cells()->Items(c),
                                                      first[row][c], last[row][c]);
    main.Tables()->Add(table);
    table->Rows()->Items(0)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(1)->Cells()->Items(0)->SetVerticalMerging(TdxMergingState::Continue);
    for (int32_t c = 1; c < 3; ++c) {
      auto* nested = new TdxTable(&main, table->Rows()->Items(1)->Cells()->Items(c), 1, 1);
      const int32_t paragraph = first[1][c];
      main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(0), paragraph,
                                                    paragraph);
      main.Tables()->Add(nested);
    }
    SetCellTopMargin(*table->Rows()->Items(1)->Cells()->Items(2), margin);
    ExpectDrawnInsideTheirCells(document, 2);
  }
}

// A row whose first cell holds a nested table with a top margin deeper than the page, and whose
// second cell begins a merge: the first cell goes on to the next page with nothing on this one, and
// the merge's first cell, laid out after it from the row's top here, keeps its lines inside its
// part on this page, whether the table is a top-level one or itself nested in a cell. The part was
// cut at the row's top when the first cell went on, and the merge's lines below the cut were drawn
// nowhere.
TEST(TdxRandomTableLayout, AMergeBesideACellGoneOnKeepsItsLinesInItsPart) {
  struct TCase {
    int32_t RowsAbove, MergeLines, NestedCells;
    bool InACell;
  };
  for (const TCase& c : {TCase{1, 4, 1, false}, TCase{2, 3, 2, false}, TCase{1, 4, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.RowsAbove) + " rows above, " + std::to_string(c.MergeLines) +
                 " lines in the merge, " + std::to_string(c.NestedCells) + " nested cells" +
                 (c.InACell ? ", the table in a cell" : ""));
    // The rows above: t | u ; the nested cells, their cell's empty last paragraph | the merge's lines ;
    // x | (continued) ; (in a cell: the empty paragraph that ends the cell holding the table) after.
    String text;
    int32_t count = 0;
    const auto add = [&](const String& AText) {
      text += (count > 0 ? u"\r" : u"") + AText;
      return count++;
    };
    std::vector<std::pair<int32_t, int32_t>> cells;  // each cell's first and last paragraph, row by row
    for (int32_t r = 0; r < c.RowsAbove; ++r)
      for (const char16_t* line : {u"t", u"u"}) {
        const int32_t p = add(line);
        cells.emplace_back(p, p);
      }
    const int32_t nestedFirst = count;
    for (int32_t n = 0; n < c.NestedCells; ++n) add(u"n" + platform::IntToStr(n));
    cells.emplace_back(nestedFirst, add(u""));
    const int32_t mergeFirst = count;
    for (int32_t l = 0; l < c.MergeLines; ++l) add(u"m" + platform::IntToStr(l));
    cells.emplace_back(mergeFirst, count - 1);
    for (const char16_t* line : {u"x", u"c"}) {
      const int32_t p = add(line);
      cells.emplace_back(p, p);
    }
    const int32_t outerEnd = c.InACell ? add(u"") : -1;
    add(u"after");
    TTallRowDocument document(text);
    TdxPieceTable& main = document.main;
    TdxTableCell* outerCell = nullptr;
    if (c.InACell) {
      auto* outer = new TdxTable(&main, nullptr, 1, 1);
      outerCell = outer->Rows()->Items(0)->Cells()->Items(0);
      main.TableCellsManager()->InitializeTableCell(outerCell, 0, outerEnd);
      main.Tables()->Add(outer);
    }
    const int32_t rows = c.RowsAbove + 2;
    auto* table = new TdxTable(&main, outerCell, rows, 2);
    for (int32_t r = 0; r < rows; ++r)
      for (int32_t cell = 0; cell < 2; ++cell) {
        const auto& [firstParagraph, lastParagraph] = cells[static_cast<size_t>(2 * r + cell)];
        main.TableCellsManager()->InitializeTableCell(table->Rows()->Items(r)->Cells()->Items(cell),
                                                      firstParagraph, lastParagraph);
      }
    main.Tables()->Add(table);
    table->Rows()->Items(c.RowsAbove)->Cells()->Items(1)->SetVerticalMerging(TdxMergingState::Restart);
    table->Rows()->Items(c.RowsAbove + 1)->Cells()->Items(1)->SetVerticalMerging(TdxMergingState::Continue);
    auto* nested =
        new TdxTable(&main, table->Rows()->Items(c.RowsAbove)->Cells()->Items(0), 1, c.NestedCells);
    for (int32_t n = 0; n < c.NestedCells; ++n)
      main.TableCellsManager()->InitializeTableCell(nested->Rows()->Items(0)->Cells()->Items(n),
                                                    nestedFirst + n, nestedFirst + n);
    main.Tables()->Add(nested);
    // The last nested cell's margin: 20000 twips, far over the page's 985.
    SetCellTopMargin(*nested->Rows()->Items(0)->Cells()->Items(c.NestedCells - 1), 20000);
    ExpectDrawnInsideTheirCells(document, 2);
  }
}
