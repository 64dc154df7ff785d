// Function names in Russian end to end: under ru_RU a sum typed as "=СУММ(B2:B4)" shows its total
// on the screen, the saved package holds the formula with the built-in name and its value, and the
// cell's editor shows it in Russian again.
#include <QStandardPaths>

#include "apps/spreadsheet/gui/TabularaGuiTestSupport.h"
#include "platform/zip/Zip.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/SpreadSheetFormula.h"

namespace tabulara_gui {
namespace {

// A part of a saved package; empty while the file does not read as one (still being written).
QByteArray PackagePart(const QString& APath, const QString& APart) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  try {
    platform::ZipReader zip(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!zip.Exists(FromQ(APart))) return {};
    const std::vector<uint8_t> data = zip.Extract(FromQ(APart));
    return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
  } catch (const std::exception&) {
    return {};
  }
}

TEST_F(TTabularaGuiTest, ASumTypedWithTheRussianNameShowsItsTotalAndIsSavedWithTheBuiltInName) {
  ProgramLocale = QStringLiteral("ru_RU.UTF-8");
  // B2:B4 hold 10, 20 and 30; C5 holds 60 typed as a number, which B5's total must look like.
  const QString file = WriteBook(QStringLiteral("russian-sum.xlsx"), [](TdxSpreadSheet& ABook) {
    for (int32_t row = 1; row <= 3; ++row)
      ABook.ActiveSheetAsTable()->CreateCell(row, 1)->SetAsFloat(row * 10);
    ABook.ActiveSheetAsTable()->CreateCell(4, 2)->SetAsFloat(60);
  });
  const TProgramWindow window = StartOn(file);
  ASSERT_FALSE(window.Id.isEmpty());
  TFormTabulara& layout = LayoutOf(window, file);
  // Inside the grid lines, clear of the frame the active cell below draws.
  const QRect b5 = CellRect(layout, 4, 1).adjusted(2, 2, -2, -3);
  const QRect c5 = CellRect(layout, 4, 2).adjusted(2, 2, -2, -3);
  ASSERT_EQ(b5.size(), c5.size());
  const QImage opened = Shot(window);

  Key(window.Id, {QStringLiteral("ctrl+Home"), QStringLiteral("Right"), QStringLiteral("Down"),
                  QStringLiteral("Down"), QStringLiteral("Down"), QStringLiteral("Down")});
  Type(window.Id, QStringLiteral("=СУММ(B2:B4)"));
  Key(window.Id, {QStringLiteral("Return")});

  // B5 shows what C5 shows: the number 60, where an unknown name would show an error value.
  QImage summed;
  const bool same = WaitUntil(
      [&] {
        summed = Shot(window);
        return ChangedPixels(opened, summed, b5) > 10 &&
               ChangedPixels(summed.copy(b5), summed.copy(c5), QRect(QPoint(0, 0), b5.size())) <= 4;
      },
      20000, 200);
  SaveShot(summed, QStringLiteral("tabulara-russian-sum.png"));
  EXPECT_TRUE(same) << "B5 does not show the total as C5 shows 60";

  Key(window.Id, {QStringLiteral("ctrl+s")});
  QByteArray sheet;
  EXPECT_TRUE(WaitUntil(
      [&] {
        sheet = PackagePart(file, QStringLiteral("xl/worksheets/sheet1.xml"));
        return sheet.contains("<f>");
      },
      20000, 100))
      << "the saved file has no formula";
  // The cell of B5 in the package: its formula with the built-in name, and the total.
  const qsizetype at = sheet.indexOf("r=\"B5\"");
  ASSERT_GE(at, 0) << sheet.toStdString();
  const QByteArray cell = sheet.mid(at, sheet.indexOf("</c>", at) - at);
  EXPECT_TRUE(cell.contains("<f>SUM(B2:B4)</f>")) << cell.toStdString();
  EXPECT_TRUE(cell.contains("<v>60</v>")) << cell.toStdString();
  EXPECT_FALSE(sheet.contains("\xD0\xA1\xD0\xA3\xD0\x9C\xD0\x9C")) << "the Russian name is in the file";

  // Back in B5, the editor holds the formula in Russian: its text copied from the editor reaches
  // the desktop's clipboard.
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the editor's text needs xclip (./build.sh deps installs it)";
  Key(window.Id,
      {QStringLiteral("Up"), QStringLiteral("F2"), QStringLiteral("ctrl+a"), QStringLiteral("ctrl+c")});
  QString edited;
  EXPECT_TRUE(WaitUntil([&] {
    edited = DesktopClipboardText(xclip).trimmed();
    return edited == QStringLiteral("=СУММ(B2:B4)");
  })) << "the editor holds \""
      << edited.toStdString() << "\"";
  Key(window.Id, {QStringLiteral("Escape")});
}

}  // namespace
}  // namespace tabulara_gui
