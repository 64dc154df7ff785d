// The program on a screen of two device pixels to a logical one (QT_SCALE_FACTOR=2): the sheet is
// drawn at the screen's resolution, at twice the places a plain screen shows it, its grid lines and
// thin borders one screen pixel wide, and a click selects the cell under the pointer.
#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"

namespace tabulara_gui {
namespace {

class TTabularaHighDensityGuiTest : public TTabularaGuiTest {
 protected:
  void SetUp() override {
    if (!FindTools()) GTEST_SKIP() << kMissingTools;
    ASSERT_TRUE(Scratch.isValid());
    // Room for the window at twice its logical size.
    StartDisplay({QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("2560x1600x24"),
                  QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                  QStringLiteral("tcp"), QStringLiteral("-noreset")});
  }
  QProcessEnvironment Environment() const override {
    QProcessEnvironment environment = TTabularaGuiTest::Environment();
    environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    return environment;
  }
};

TEST_F(TTabularaHighDensityGuiTest, TheSheetIsDrawnAtTheScreensResolutionAndClicksHitTheirCells) {
  const QString file = WriteBook(QStringLiteral("density.xlsx"), [](TdxSpreadSheet& ABook) {
    TdxSpreadSheetTableView& sheet = *ABook.ActiveSheetAsTable();
    sheet.CreateCell(0, 0)->SetAsString(u"Top");
    TdxSpreadSheetCellBorder& border = sheet.CreateCell(1, 1)->Style().GetBorder(TcxBorder::bBottom);
    border.SetStyle(TdxSpreadSheetCellBorderStyle::sscbsThin);
    border.SetColor(0x000000);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  // The window made here at the program's logical size lays the sheet out as the program does.
  ASSERT_EQ(window.Bounds.size(), QSize(2048, 1440)) << "the window is not twice its logical size";
  const TProgramWindow logical{window.Id, QRect(window.Bounds.topLeft(), window.Bounds.size() / 2)};
  TFormTabulara& layout = LayoutOf(logical, file);
  const QRect b2 = CellRect(layout, 1, 1);
  const QRect b3 = CellRect(layout, 2, 1);
  const QRect d5 = CellRect(layout, 4, 3);
  ASSERT_FALSE(b2.isEmpty());

  const QImage shot = Shot(window);
  ASSERT_EQ(shot.size(), window.Bounds.size());
  SaveShot(shot, QStringLiteral("tabulara-high-density.png"));
  const auto white = [&](int AX, int AY) { return (shot.pixel(AX, AY) & 0xFFFFFFu) == 0xFFFFFFu; };
  // B3's right grid line is one screen pixel, the first of its logical pixel's two, with white
  // either side.
  const int y = b3.center().y() * 2;
  EXPECT_TRUE(white(b3.right() * 2 - 1, y));
  EXPECT_FALSE(white(b3.right() * 2, y));
  EXPECT_TRUE(white(b3.right() * 2 + 1, y));
  // B2's thin bottom border is one screen pixel: the first of its logical pixel's two.
  std::vector<int> rows;
  for (int row = b2.bottom() * 2 - 6; row <= b2.bottom() * 2 + 6; ++row)
    if (qGray(shot.pixel(b2.center().x() * 2, row)) < 40) rows.push_back(row);
  EXPECT_EQ(rows, std::vector<int>{b2.bottom() * 2});

  // A click at D5's place on the screen selects D5: what is typed lands there.
  Click(window, d5.center() * 2);
  Type(window.Id, QStringLiteral("7"));
  Key(window.Id, {QStringLiteral("Return"), QStringLiteral("ctrl+s")});
  EXPECT_TRUE(WaitForSaved(file, [](TdxSpreadSheet& ABook) {
    const TdxSpreadSheetCell* cell = ABook.ActiveSheetAsTable()->GetCell(4, 3);
    return cell != nullptr && cell->AsFloat() == 7;
  })) << "the typed number is not in D5";
}

}  // namespace
}  // namespace tabulara_gui
