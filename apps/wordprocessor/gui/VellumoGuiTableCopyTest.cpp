// Rows of a table copied in the word processor and pasted into another of its windows, under the
// Russian locale: a heading over two columns stays over two on the clipboard and in the pasted
// table, and the figures stay under their own headings.
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <utility>
#include <vector>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/testing/PdfTools.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CaretPosition.h"

using namespace vellumo_gui;

namespace {

class TVellumoGuiTableCopyTest : public TVellumoGuiRussianLocaleTest {
 protected:
  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    if (IsSkipped()) return;
    Xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
    if (Xclip.isEmpty()) GTEST_SKIP() << "the clipboard test needs xclip (./build.sh deps installs it)";
  }

  // What the clipboard holds under ATarget, as another program reads it; none when it has none.
  std::optional<QByteArray> ClipboardAs(const QString& ATarget) {
    return Run(Xclip, {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                       QStringLiteral("-t"), ATarget});
  }

  QString Xclip;
};

// A report's table as a web page writes it: the heading "Продажи" over the first two columns.
constexpr char kReport[] =
    "<html><head><meta charset=\"utf-8\"></head><body><p>Отчёт</p>"
    "<table border=\"1\">"
    "<tr><td colspan=\"2\">Продажи</td><td>Итог</td></tr>"
    "<tr><td>Север</td><td>12</td><td>34</td></tr>"
    "<tr><td>Юг</td><td>56</td><td>78</td></tr>"
    "<tr><td>Запад</td><td>90</td><td>11</td></tr>"
    "</table><p>Конец</p></body></html>";

// Each row of a table as "<span>=<text> ...", rows split by "|".
std::string RowSpans(const TdxPieceTable& AMain, const TdxTable& ATable) {
  std::string result;
  for (const TdxTableRow* row : *ATable.Rows()) {
    if (!result.empty()) result += "|";
    for (const TdxTableCell* cell : *row->Cells()) {
      const int32_t from = AMain.Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
      const int32_t to = AMain.Paragraphs()->GetItem(cell->EndParagraphIndex())->EndLogPosition();
      if (cell != row->FirstCell()) result += " ";
      result +=
          std::to_string(cell->ColumnSpan()) + "=" + platform::ToUtf8(AMain.GetPlainText(from, to - from));
    }
  }
  return result;
}

}  // namespace

TEST_F(TVellumoGuiTableCopyTest, CopiedRowsKeepTheHeadingOverTwoColumns) {
  const QString page = Scratch.filePath(QStringLiteral("отчёт.html"));
  {
    QFile out(page);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(kReport, static_cast<qint64>(sizeof(kReport) - 1));
  }
  const QString source = OpenWindow(page);
  ASSERT_FALSE(source.isEmpty()) << "no window \"отчёт.html - Scrivora\" appeared";
  QProcess& sourceProgram = *Programs.back();
  Focus(source);
  WaitForSettledScreen();
  // From the heading's cell down to the row of the south: the first three rows, whole.
  Key(source, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("shift+Down"),
               QStringLiteral("shift+Down"), QStringLiteral("shift+End"), QStringLiteral("ctrl+c")});
  std::optional<QByteArray> html;
  EXPECT_TRUE(WaitUntil([&] {
    html = ClipboardAs(QStringLiteral("text/html"));
    return html && html->contains("78");
  })) << "the clipboard holds no HTML of the rows: "
      << (html ? html->toStdString() : std::string("nothing"));
  ASSERT_TRUE(html);
  EXPECT_TRUE(QString::fromUtf8(*html).contains(QRegularExpression(QStringLiteral("colspan=\"?2"))))
      << html->toStdString();
  EXPECT_FALSE(html->contains("Запад")) << "the copy took a row that was not selected";
  // The text another program reads keeps the columns too: the heading's second column is an
  // empty field before "Итог".
  const std::optional<QByteArray> text = ClipboardAs(QStringLiteral("UTF8_STRING"));
  ASSERT_TRUE(text);
  EXPECT_TRUE(QString::fromUtf8(*text)
                  .remove(QLatin1Char('\r'))
                  .startsWith(QStringLiteral("Продажи\t\tИтог\nСевер\t12\t34")))
      << text->toStdString();

  const QString file = WriteDocument(QStringLiteral("вставка.docx"), QStringLiteral("Вставка"));
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"вставка.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  Focus(window);
  WaitForSettledScreen();
  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("Return"), QStringLiteral("ctrl+v"),
               QStringLiteral("ctrl+s")});
  const std::string expected = "2=Продажи 1=Итог|1=Север 1=12 1=34|1=Юг 1=56 1=78";
  std::string rows;
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        if (main.Tables()->Count() != 1) return false;
        rows = RowSpans(main, *main.Tables()->First());
        return rows == expected;
      },
      read))
      << (read ? "the pasted rows are \"" + rows + "\", not \"" + expected + "\""
               : std::string("the saved document does not read"));
  QuitSaved(window, program);
  QuitSaved(source, sourceProgram);
}

namespace {

// Each row of a table as "<span>[v|^]=<text> ...", rows split by "|": "v" starts a vertical merge,
// "^" continues one.
std::string RowsWithMerges(const TdxPieceTable& AMain, const TdxTable& ATable) {
  std::string result;
  for (const TdxTableRow* row : *ATable.Rows()) {
    if (!result.empty()) result += "|";
    for (const TdxTableCell* cell : *row->Cells()) {
      const int32_t from = AMain.Paragraphs()->GetItem(cell->StartParagraphIndex())->LogPosition();
      const int32_t to = AMain.Paragraphs()->GetItem(cell->EndParagraphIndex())->EndLogPosition();
      if (cell != row->FirstCell()) result += " ";
      result += std::to_string(cell->ColumnSpan());
      if (cell->VerticalMerging() == TdxMergingState::Restart) result += "v";
      if (cell->VerticalMerging() == TdxMergingState::Continue) result += "^";
      result += "=" + platform::ToUtf8(AMain.GetPlainText(from, to - from));
    }
  }
  return result;
}

}  // namespace

// A table with merged cells, selected from its first cell to its last, copied and pasted over
// itself: the saved document has the one table it had, cell for cell, merges and all, and not a
// copy nested in an emptied first cell.
TEST_F(TVellumoGuiRussianLocaleTest, ATablePastedOverItsOwnCellsStaysAsItWas) {
  const QString file = Scratch.filePath(QStringLiteral("спецификация.docx"));
  ASSERT_TRUE(QFile::copy(
      QStringLiteral(OFFICE_VELLUMO_GUI_DATA "/table-with-merges-for-paste-over-cells.docx"), file));
  QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"спецификация.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  Focus(window);
  WaitForSettledScreen();
  // From the first cell (the paragraph above the table, then down) to the end of the last row.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("shift+Down"),
               QStringLiteral("shift+Down"), QStringLiteral("shift+Down"), QStringLiteral("shift+Down"),
               QStringLiteral("shift+End"), QStringLiteral("ctrl+c"), QStringLiteral("ctrl+v"),
               QStringLiteral("ctrl+s")});
  const std::string expected =
      "1=Наименование 1=Кол-во 1=Цена 1=Сумма|1v=Болты М8 1=100 1=5,50 1=550,00|1^= 1=200 1=5,00 "
      "1=1000,00|3=Итого по спецификации 1=1550,00|1=Гайки М8 2=по договорённости 1=0,00";
  std::string rows;
  int32_t tables = 0;
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        tables = main.Tables()->Count();
        if (tables != 1) return false;
        rows = RowsWithMerges(main, *main.Tables()->First());
        return rows == expected && StoryText(main).find(u"После таблицы.") != String::npos;
      },
      read))
      << (read ? std::to_string(tables) + " tables, rows \"" + rows + "\", not \"" + expected + "\""
               : std::string("the saved document does not read"));
  // The print: one page that shows each cell's text once, none squeezed into a nested copy.
  if (pdftools::HavePdfTools()) {
    const QString pdf = Scratch.filePath(QStringLiteral("спецификация.pdf"));
    ASSERT_NO_FATAL_FAILURE(ExportToPdfFromBackstage(program, window, SettledGeometry(window), pdf));
    ASSERT_TRUE(WaitForFile(
        pdf, [&](const QString&) { return pdftools::PageCount(pdf.toStdString()) >= 1; }, 30000))
        << "no PDF was written";
    EXPECT_EQ(pdftools::PageCount(pdf.toStdString()), 1);
    const std::vector<std::string> words = pdftools::Words(pdftools::PageText(pdf.toStdString()));
    for (const char* word : {"Наименование", "Болты", "Итого", "1550,00", "договорённости", "После"})
      EXPECT_EQ(std::count(words.begin(), words.end(), std::string(word)), 1)
          << "the print shows \"" << word << "\" other than once";
  }
  QuitSaved(window, program);
}

namespace {

class TVellumoGuiCellsPasteTest : public TVellumoGuiRussianLocaleTest {
 protected:
  // Where the text of each of ACells (row, cell) of AFile's first table is drawn in a window of
  // ASize, as the same window made here lays it out: from its first character to its end, one
  // line high.
  std::vector<QRect> CellTextPlaces(const QString& AFile, const QSize& ASize,
                                    const std::vector<std::pair<int32_t, int32_t>>& ACells) {
    std::vector<QRect> result;
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(ASize);
    laidOut->LoadDocumentFromFile(FromQ(AFile));
    TdxRichEditControl& editor = laidOut->RichEdit();
    auto& main = *static_cast<TdxPieceTable*>(editor.DocumentModel()->MainPieceTable());
    const auto caretAt = [&](int32_t AAt) {
      auto& selection = *static_cast<TdxSelection*>(editor.DocumentModel()->Selection());
      editor.DocumentModel()->BeginUpdate();
      selection.SetStart(AAt);
      selection.SetEnd(AAt);
      editor.DocumentModel()->EndUpdate();
      WaitUntil(
          [&] {
            QCoreApplication::processEvents();
            editor.grab();
            return editor.ActiveView()->CaretPosition()->Update(TdxLayoutDetailsLevel::Character) &&
                   editor.Caret().Bounds().Height() > 0;
          },
          5000, 20);
      const TRect caret = editor.Caret().Bounds();
      const QPoint top =
          editor.mapTo(laidOut.get(), QPoint(caret.Left, caret.Top) + editor.ViewPixelBounds().topLeft());
      return QRect(top, QSize(1, caret.Bottom - caret.Top));
    };
    for (const auto& [row, column] : ACells) {
      const TdxTableCell& cell = *main.Tables()->First()->Rows()->Items(row)->Cells()->Items(column);
      const TdxParagraph& paragraph = *main.Paragraphs()->GetItem(cell.StartParagraphIndex());
      const QRect start = caretAt(paragraph.LogPosition());
      const QRect end = caretAt(paragraph.EndLogPosition());  // before the cell's mark
      result.push_back(QRect(start.topLeft(), QPoint(end.left(), start.bottom())));
    }
    return result;
  }
};

}  // namespace

// A 2 x 2 block of a table's cells copied in one Scrivora and pasted with only the caret in a
// cell of the same table in another: the four cells from the clicked one on take the copied
// texts, on the screen, in the saved DOCX and in the print; no table is nested.
TEST_F(TVellumoGuiCellsPasteTest, ABlockOfCellsPastedAtTheCaretInACellReplacesCells) {
  const QString fixture =
      QStringLiteral(OFFICE_VELLUMO_GUI_DATA "/table-with-merges-for-paste-over-cells.docx");
  const QString source = Scratch.filePath(QStringLiteral("образец.docx"));
  const QString file = Scratch.filePath(QStringLiteral("спецификация.docx"));
  for (const QString& copy : {source, file}) {
    ASSERT_TRUE(QFile::copy(fixture, copy));
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  }
  TShownDocument from;
  ASSERT_NO_FATAL_FAILURE(Show(source, from));
  QProcess& sourceProgram = *Programs.back();
  // "Кол-во", "Цена" / "100", "5,50": the block copied and the cells it goes over (the last
  // two of the second and third rows), then the total's row below them.
  const std::vector<std::pair<int32_t, int32_t>> cells = {{0, 1}, {0, 2}, {1, 1}, {1, 2},
                                                          {1, 3}, {2, 2}, {2, 3}, {3, 0}};
  const std::vector<QRect> places = CellTextPlaces(fixture, from.Bounds.size(), cells);
  ASSERT_GT(places[1].left(), places[0].right()) << "the cells are not laid out apart";
  Focus(from.Window);
  WaitForSettledScreen();
  Click(from.Window, places[0].center());
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("keydown"), QStringLiteral("shift")}));
  Click(from.Window, places[3].center());
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("keyup"), QStringLiteral("shift")}));
  Key(from.Window, {QStringLiteral("ctrl+c")});
  WaitForSettledScreen();

  TShownDocument to;
  ASSERT_NO_FATAL_FAILURE(Show(file, to));
  QProcess& program = *Programs.back();
  ASSERT_EQ(to.Bounds.size(), from.Bounds.size());
  Focus(to.Window);
  WaitForSettledScreen();
  Click(to.Window, places[3].center());  // the caret in "5,50"
  // The pasted cells are selected: the caret goes to the end, so that they show untinted.
  Key(to.Window, {QStringLiteral("ctrl+v"), QStringLiteral("ctrl+End")});
  bool changed = false;
  const QImage shot =
      WaitForChange(to.Bounds, to.Opened, places[4].united(places[6]).adjusted(-4, -4, 60, 4), &changed);
  SaveShot(to.Opened, "vellumo-cells-before-the-paste.png");
  SaveShot(shot, "vellumo-cells-pasted-at-the-caret.png");
  EXPECT_TRUE(changed) << "the paste changed nothing on the screen";
  // Each copied text, as the window drew it before, where the cell it went into starts; the
  // total's row where it was. A text put into another column may stand a fraction of a pixel
  // apart from where it stood, its glyphs' edges smoothed otherwise (a mean difference of 12 to
  // 18 seen); another text there differs by more than 30.
  const struct {
    const char* Text;
    int32_t Copied, Pasted;  // indexes in places
  } shown[] = {{"Кол-во", 0, 3}, {"Цена", 1, 4}, {"100", 2, 5}, {"5,50", 3, 6}, {"Итого", 7, 7}};
  for (const auto& s : shown) {
    const QImage text = to.Opened.copy(places[static_cast<size_t>(s.Copied)].adjusted(0, -1, 1, 1));
    const QRect around = places[static_cast<size_t>(s.Pasted)].adjusted(-3, -4, 3 + text.width(), 4);
    const auto [at, difference] = FindPicture(shot, around, text);
    EXPECT_LT(difference, 24.0) << "\"" << s.Text << "\" is not drawn where its cell starts (best " << at.x()
                                << "," << at.y() << ")";
  }

  Key(to.Window, {QStringLiteral("ctrl+s")});
  const std::string expected =
      "1=Наименование 1=Кол-во 1=Цена 1=Сумма|1v=Болты М8 1=100 1=Кол-во 1=Цена|1^= 1=200 1=100 "
      "1=5,50|3=Итого по спецификации 1=1550,00|1=Гайки М8 2=по договорённости 1=0,00";
  std::string rows;
  int32_t tables = 0;
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        tables = main.Tables()->Count();
        if (tables != 1) return false;
        rows = RowsWithMerges(main, *main.Tables()->First());
        return rows == expected && StoryText(main).find(u"После таблицы.") != String::npos;
      },
      read))
      << (read ? std::to_string(tables) + " tables, rows \"" + rows + "\", not \"" + expected + "\""
               : std::string("the saved document does not read"));
  // The print: one page; the copied texts twice (where they were and where they went), the
  // texts they replaced nowhere, the rest once.
  if (pdftools::HavePdfTools()) {
    const QString pdf = Scratch.filePath(QStringLiteral("спецификация.pdf"));
    ASSERT_NO_FATAL_FAILURE(ExportToPdfFromBackstage(program, to.Window, SettledGeometry(to.Window), pdf));
    ASSERT_TRUE(WaitForFile(
        pdf, [&](const QString&) { return pdftools::PageCount(pdf.toStdString()) >= 1; }, 30000))
        << "no PDF was written";
    EXPECT_EQ(pdftools::PageCount(pdf.toStdString()), 1);
    const std::vector<std::string> words = pdftools::Words(pdftools::PageText(pdf.toStdString()));
    const std::pair<const char*, int> counts[] = {
        {"Кол-во", 2},  {"Цена", 2},         {"100", 2}, {"5,50", 1},  {"550,00", 0},  {"5,00", 0},
        {"1000,00", 0}, {"Наименование", 1}, {"200", 1}, {"Итого", 1}, {"1550,00", 1}, {"После", 1}};
    for (const auto& [word, count] : counts)
      EXPECT_EQ(std::count(words.begin(), words.end(), std::string(word)), count)
          << "the print shows \"" << word << "\" other than " << count << " times";
  }
  QuitSaved(to.Window, program);
  QuitSaved(from.Window, sourceProgram);
}
