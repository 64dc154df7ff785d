// The word processor end to end on an HTML page's table, under the Russian locale: a table that
// gives no widths, as web pages and mails write them, opens with its columns as wide as their
// text (each cell's text on one line), a cell spanning two rows among them (see
// VellumoGuiTestSupport.h).
#include <QFile>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

using TVellumoGuiHtmlTablesTest = TVellumoGuiRussianLocaleTest;

constexpr char kPage[] =
    "<html><head><meta charset=\"utf-8\"></head><body><p>До таблицы</p>"
    "<table border=\"1\">"
    "<tr><td>Показатель</td><td>Значение за квартал</td></tr>"
    "<tr><td rowspan=\"2\">Итоги</td><td>Выручка 1 250 000</td></tr>"
    "<tr><td>Рост 12 %</td></tr>"
    "</table><p>После таблицы</p></body></html>";

}  // namespace

TEST_F(TVellumoGuiHtmlTablesTest, ATableWithoutWidthsOpensWithColumnsAsWideAsTheirText) {
  const QString file = Scratch.filePath(QStringLiteral("отчёт.html"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kPage, static_cast<qint64>(sizeof(kPage) - 1));
  }
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  QProcess& program = *Programs.back();
  SaveShot(shown.Opened, "vellumo-html-table-opened.png");
  // The ink below the first paragraph's line and above the last one's: the table's borders and
  // text. Three rows of one line each are some 70 pixels high; the two columns hold "Показатель"
  // and "Значение за квартал" side by side, well over 150 pixels. Squeezed to its cell margins,
  // the table stood a few pixels wide and hundreds high, a letter to a line.
  const QRect interior = PageInterior(shown.Opened);
  ASSERT_FALSE(interior.isEmpty()) << "no page on the screen";
  // The page's whole width, read along its top margin, where no text stands.
  const int y = interior.top() + 2;
  int left = interior.center().x(), right = left;
  while (left > 0 && qGray(shown.Opened.pixel(left - 1, y)) >= 250) --left;
  while (right + 1 < shown.Opened.width() && qGray(shown.Opened.pixel(right + 1, y)) >= 250) ++right;
  const QRect page(left, interior.top(), right - left + 1, interior.height());
  const QRect ink = InkBounds(shown.Opened, page);
  ASSERT_FALSE(ink.isEmpty()) << "the page shows nothing";
  EXPECT_GT(ink.width(), 150) << "the table and its paragraphs stand " << ink.width() << " pixels wide";
  EXPECT_LT(ink.height(), 220) << "the table and its paragraphs stand " << ink.height() << " pixels high";
  Key(shown.Window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "opening the page left the document modified";
}
