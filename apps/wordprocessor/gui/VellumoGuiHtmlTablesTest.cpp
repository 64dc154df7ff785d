// The word processor end to end on an HTML page's table, under the Russian locale: a table that
// gives no widths, as web pages and mails write them, opens with its columns as wide as their
// text (each cell's text on one line), a cell spanning two rows among them, and a column widens
// for a word typed into it (see VellumoGuiTestSupport.h).
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/testing/PdfTools.h"

using namespace vellumo_gui;

namespace {

class TVellumoGuiHtmlTablesTest : public TVellumoGuiRussianLocaleTest {
 protected:
  // An HTML page written into the scratch folder under AName; its path.
  template <size_t N>
  QString WritePage(const QString& AName, const char (&APage)[N]) {
    const QString file = Scratch.filePath(AName);
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(APage, static_cast<qint64>(N - 1));
    return file;
  }
};

constexpr char kPage[] =
    "<html><head><meta charset=\"utf-8\"></head><body><p>До таблицы</p>"
    "<table border=\"1\">"
    "<tr><td>Показатель</td><td>Значение за квартал</td></tr>"
    "<tr><td rowspan=\"2\">Итоги</td><td>Выручка 1 250 000</td></tr>"
    "<tr><td>Рост 12 %</td></tr>"
    "</table><p>После таблицы</p></body></html>";

}  // namespace

TEST_F(TVellumoGuiHtmlTablesTest, ATableWithoutWidthsTakesItsColumnsWidthsFromItsTextAsTyped) {
  const QString file = WritePage(QStringLiteral("отчёт.html"), kPage);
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

  // A long word typed at the start of the first cell widens its column: the table grows by about
  // the word's width instead of wrapping it letter by letter in the column it had.
  Key(shown.Window, {QStringLiteral("ctrl+Home"), QStringLiteral("Down")});
  Type(shown.Window, QStringLiteral("Среднегодовой "));
  bool widened = false;
  const QImage typed = WaitForWindowShot(
      shown.Bounds, [&](const QImage& AShot) { return InkBounds(AShot, page).width() > ink.width() + 60; },
      &widened);
  SaveShot(typed, "vellumo-html-table-typed.png");
  EXPECT_TRUE(widened) << "the column did not widen for the typed word: " << InkBounds(typed, page).width()
                       << " pixels against " << ink.width();
  EXPECT_LT(InkBounds(typed, page).height(), 240) << "the typed word wraps in its cell";
  // Saved with Ctrl+S as HTML, the page holds the word in the table's first cell.
  const QDateTime before = QFileInfo(file).lastModified();
  Key(shown.Window, {QStringLiteral("ctrl+s")});
  ASSERT_TRUE(WaitUntil([&] { return QFileInfo(file).lastModified() != before; }, 20000, 100))
      << "the page was not saved";
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QString html = QString::fromUtf8(saved.readAll());
  const qsizetype cell = html.indexOf(QStringLiteral("<td"));
  EXPECT_GT(cell, 0) << "the saved page has no table";
  EXPECT_GT(html.indexOf(QStringLiteral("Среднегодовой Показатель")), cell) << html.toStdString();
  QuitSaved(shown.Window, program);
}

// A mail's layout: a table of fixed width holding the invoice's table, whose heading cell spans
// the row in a colour. The heading's colour shows behind its text, on the screen and in the PDF
// exported from the backstage view.
TEST_F(TVellumoGuiHtmlTablesTest, ACellOfATableInsideAnotherShowsItsColour) {
  if (!pdftools::HavePdfTools()) GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
  constexpr char kMail[] =
      "<html><head><meta charset=\"utf-8\"></head><body>"
      "<table width=\"600\" border=\"0\"><tr><td>"
      "<table width=\"100%\" border=\"1\"><tr><td colspan=\"2\" bgcolor=\"#ffcc00\">Счёт № 42</td></tr>"
      "<tr><td>Поставщик</td><td>ООО «Ромашка»</td></tr></table>"
      "</td></tr></table><p>Спасибо за заказ.</p></body></html>";
  const QString file = WritePage(QStringLiteral("счёт.html"), kMail);
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  QProcess& program = *Programs.back();
  SaveShot(shown.Opened, "vellumo-html-nested-colour.png");
  const QColor amber(0xff, 0xcc, 0x00);
  // The heading cell is some 590 pixels wide and 20 high: thousands of its colour's pixels.
  EXPECT_GT(PixelsNear(shown.Opened, PageInterior(shown.Opened), amber), 3000)
      << "the nested table's cell shows no colour";

  const QString pdf = Scratch.filePath(QStringLiteral("счёт.pdf"));
  ASSERT_NO_FATAL_FAILURE(ExportToPdfFromBackstage(program, shown.Window, shown.Bounds, pdf));
  ASSERT_TRUE(WaitForFile(
      pdf, [&](const QString&) { return pdftools::PageCount(pdf.toStdString()) == 1; }, 30000))
      << "no PDF was written";
  // The page in colour at the screen's resolution.
  const QString page = Scratch.filePath(QStringLiteral("printed-page"));
  pdftools::RunCommand("pdftoppm -png -singlefile -r 96 -f 1 -l 1 " + pdftools::Quoted(pdf.toStdString()) +
                       " " + pdftools::Quoted(page.toStdString()));
  const QImage printed(page + QStringLiteral(".png"));
  ASSERT_FALSE(printed.isNull()) << "the PDF's page did not render";
  EXPECT_GT(PixelsNear(printed, printed.rect(), amber), 3000)
      << "the PDF prints the nested cell without its colour";
  Key(shown.Window, {QStringLiteral("ctrl+q")});
  EXPECT_TRUE(program.waitForFinished(20000)) << "exporting left the document modified";
}
