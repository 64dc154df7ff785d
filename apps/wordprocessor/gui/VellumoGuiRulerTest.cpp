// The word processor end to end on the horizontal ruler in a table: with the caret in a cell the
// ruler shows the row's column borders and the cell's indents, and a drag of a border changes the
// column's width on the page and in the saved file, undone in one step (see
// VellumoGuiTestSupport.h).
#include <QRegularExpression>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

// The main document's XML of a saved DOCX file; empty while it does not read.
QString SavedDocumentXml(const QString& APath) {
  return QString::fromUtf8(ReadPackagePart(APath, QStringLiteral("word/document.xml")));
}

// The widths (twips) of an element's occurrences in the XML: the grid's columns, the cells' widths.
std::vector<int> WidthsOf(const QString& AXml, const QString& AElement) {
  std::vector<int> widths;
  const QRegularExpression pattern(QStringLiteral("<w:%1 [^>]*w:w=\"(\\d+)\"").arg(AElement));
  for (auto it = pattern.globalMatch(AXml); it.hasNext();) widths.push_back(it.next().captured(1).toInt());
  return widths;
}

// The grey rows of a table marker's stripes in an area of the ruler.
int StripePixels(const QImage& AImage, const QRect& AArea) {
  int count = 0;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb pixel = AImage.pixel(x, y);
      count +=
          std::abs(qRed(pixel) - 0x80) + std::abs(qGreen(pixel) - 0x80) + std::abs(qBlue(pixel) - 0x80) < 30;
    }
  return count;
}

// The most dark pixels down one column of an area a few pixels around x: a vertical border line
// there gives its height, the table's horizontal lines crossing it one pixel each.
int LinePixels(const QImage& AImage, const QRect& AArea, int AX) {
  int most = 0;
  for (int x = AX - 2; x <= AX + 2; ++x)
    most = std::max(most, InkCount(AImage, QRect(x, AArea.top(), 1, AArea.height())));
  return most;
}

}  // namespace

TEST_F(TVellumoGuiTest, ARulerDragOfATableBorderWidensTheColumnOnThePageAndInTheFileInOneUndo) {
  constexpr int kColumn = 2000;  // twips
  const QString file = Scratch.filePath(QStringLiteral("columns.docx"));
  {
    TdxRichEditControl control;
    TdxTable& table = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable())
                           ->InsertTable(0, 2, 3, kColumn);
    // Thin black lines around and between the cells, as the page shows them.
    const TdxTableBorders& lines = *table.TableProperties()->Borders();
    for (TdxBorderBase* border : std::initializer_list<TdxBorderBase*>{
             lines.TopBorder(), lines.LeftBorder(), lines.RightBorder(), lines.BottomBorder(),
             lines.InsideHorizontalBorder(), lines.InsideVerticalBorder()}) {
      border->SetStyle(TdxBorderLineStyle::Single);
      border->SetColor(0xFF000000);
      border->SetWidth(control.DocumentModel()->UnitConverter()->PointsToModelUnits(1));
    }
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"columns.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  // The markers and the editor's area, placed as the same window made here lays them out (the
  // caret starts in the first cell, as in the program).
  std::vector<QRect> borders;  // the table's left edge, then the row's cell borders
  std::vector<int> marks;      // where the ruler's marks are, which a drag snaps to
  QRect leftIndent, rightIndent, editorArea;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    laidOut->LoadDocumentFromFile(FromQ(file));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    TdxHorizontalRulerWidget* ruler = laidOut->RulerHost().HorizontalRuler();
    ASSERT_NE(ruler, nullptr);
    const auto place = [&](const TRect& AZone) {
      return QRect(ruler->mapTo(laidOut.get(), QPoint(AZone.Left, AZone.Top)),
                   QSize(AZone.Width(), AZone.Height()));
    };
    for (const auto& zone : ruler->HorizontalRuler().ViewInfo()->HotZones()) {
      if (!zone->Enabled()) continue;
      if (dynamic_cast<TdxTableLeftBorderHotZone*>(zone.get()))
        borders.push_back(place(zone->DisplayBounds()));
      if (dynamic_cast<TdxLeftIndentHotZone*>(zone.get())) leftIndent = place(zone->DisplayBounds());
      if (dynamic_cast<TdxRightIndentHotZone*>(zone.get())) rightIndent = place(zone->DisplayBounds());
    }
    for (const auto& mark : ruler->HorizontalRuler().ViewInfo()->RulerTickmarks()) {
      const TRectF& at = mark->DisplayBounds();
      marks.push_back(ruler->mapTo(laidOut.get(), QPoint(static_cast<int>((at.Left + at.Right) / 2), 0)).x());
    }
    TdxRichEditControl& editor = laidOut->RichEdit();
    editorArea = QRect(editor.mapTo(laidOut.get(), QPoint(0, 0)), editor.size());
  }
  std::sort(borders.begin(), borders.end(),
            [](const QRect& A, const QRect& B) { return A.left() < B.left(); });
  ASSERT_EQ(borders.size(), 4u) << "the ruler does not show the table's left edge and its three borders";
  // Columns of 2000 twips at 96 pixels an inch: 133 pixels apart.
  for (size_t i = 1; i < borders.size(); ++i)
    EXPECT_NEAR(borders[i].center().x() - borders[i - 1].center().x(), 133, 3) << "border " << i;
  // The first cell's indents sit inside it: the left one after its left edge and margin, the
  // right one before its right border.
  ASSERT_FALSE(leftIndent.isEmpty());
  ASSERT_FALSE(rightIndent.isEmpty());
  EXPECT_GT(leftIndent.center().x(), borders[0].center().x());
  EXPECT_LT(rightIndent.center().x(), borders[1].center().x());
  EXPECT_GT(rightIndent.center().x(), borders[1].center().x() - 20) << "the right indent is not the cell's";

  const QImage opened = WindowShot(bounds);
  ASSERT_FALSE(opened.isNull());
  SaveShot(opened, "vellumo-ruler-table.png");
  for (size_t i = 0; i < borders.size(); ++i)
    EXPECT_GE(StripePixels(opened, borders[i]), 8) << "no table marker drawn at border " << i;
  const QRect page(editorArea.left(), editorArea.top(), editorArea.width(), editorArea.height());
  const int oldX = borders[1].center().x();
  // About half an inch to the right, onto the ruler's mark there (a quarter centimetre apart): a
  // drag snaps to the marks, so the border lands on it wherever the mouse let go between two.
  ASSERT_FALSE(marks.empty());
  const int newX = *std::min_element(marks.begin(), marks.end(), [&](int A, int B) {
    return std::abs(A - oldX - 48) < std::abs(B - oldX - 48);
  });
  ASSERT_NEAR(newX, oldX + 48, 6) << "no ruler mark near half an inch to the right";
  ASSERT_GT(LinePixels(opened, page, oldX), 20) << "the page shows no border line under the marker";
  ASSERT_LT(LinePixels(opened, page, newX), 8);

  // The first column widens, the second narrows, the third stays.
  Drag(window, borders[1].center(), QPoint(newX, borders[1].center().y()), 12);
  // Until the drop is laid out: while the button is still down, a dotted guide shows at newX over
  // the border line still at oldX.
  const QImage dragged = WaitForWindowShot(bounds, [&](const QImage& AShot) {
    return LinePixels(AShot, page, newX) > 20 && LinePixels(AShot, page, oldX) < 8;
  });
  SaveShot(dragged, "vellumo-ruler-table-dragged.png");
  EXPECT_GT(LinePixels(dragged, page, newX), 20) << "the border line did not move on the page";
  EXPECT_LT(LinePixels(dragged, page, oldX), 8) << "the border line stayed on the page";
  EXPECT_GE(StripePixels(dragged, borders[1].translated(newX - oldX, 0)), 8)
      << "the marker did not move with it";
  Key(window, {QStringLiteral("ctrl+s")});
  const auto savedWidths = [&](const std::vector<int>& AExpected, int ATolerance, QString& AXml) {
    return WaitUntil(
        [&] {
          AXml = SavedDocumentXml(file);
          const std::vector<int> grid = WidthsOf(AXml, QStringLiteral("gridCol"));
          const std::vector<int> cells = WidthsOf(AXml, QStringLiteral("tcW"));
          if (grid.size() != AExpected.size() || cells.size() != 2 * AExpected.size()) return false;
          for (size_t i = 0; i < AExpected.size(); ++i)
            if (std::abs(grid[i] - AExpected[i]) > ATolerance ||
                std::abs(cells[i] - AExpected[i]) > ATolerance ||
                std::abs(cells[i + AExpected.size()] - AExpected[i]) > ATolerance)
              return false;
          return true;
        },
        20000, 100);
  };
  QString xml;
  // 15 twips a pixel at 96 pixels an inch, give or take a pixel.
  const int moved = (newX - oldX) * 15;
  EXPECT_TRUE(savedWidths({kColumn + moved, kColumn - moved, kColumn}, 20, xml))
      << "the saved grid and cells: " << xml.mid(xml.indexOf(QStringLiteral("<w:tbl>")), 1500).toStdString();

  // One undo puts every width back.
  Key(window, {QStringLiteral("ctrl+z")});
  const QImage undone =
      WaitForWindowShot(bounds, [&](const QImage& AShot) { return LinePixels(AShot, page, oldX) > 20; });
  SaveShot(undone, "vellumo-ruler-table-undone.png");
  EXPECT_GT(LinePixels(undone, page, oldX), 20) << "the undo did not put the border line back";
  Key(window, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(savedWidths({kColumn, kColumn, kColumn}, 2, xml))
      << "after one undo: " << xml.mid(xml.indexOf(QStringLiteral("<w:tbl>")), 1500).toStdString();
  QuitSaved(window, program);
}
