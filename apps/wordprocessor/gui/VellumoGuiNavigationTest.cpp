// The word processor end to end on moving through a document and on what the mouse and the keys do
// to its parts, under the Russian locale: Page Down and Page Up through a long report with tables
// (see VellumoGuiTestSupport.h).
#include <QDateTime>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

// A generated report of about forty-five pages: paragraphs of three lines, and every twelfth paragraph
// a table of three rows and three columns, a short name beside a long explanation and a shorter
// one, so that rows at the foot of a page split across it; every third table has a table of its
// own nested in its middle row's first cell.
void WriteReportWithTables(const QString& APath) {
  TdxRichEditControl control;
  auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
  String text;
  constexpr int32_t kParagraphs = 300;
  for (int32_t i = 1; i <= kParagraphs; ++i) {
    if (i > 1) text += u"\r\n";
    text += u"Абзац " + platform::FromUtf8(std::to_string(i)) +
            u" длинного отчёта, написанный так, чтобы занять на странице около трёх строк, как обычный "
            u"текст, который читают страница за страницей.";
  }
  control.InnerControl()->SetText(text);
  const auto explanation = [](int32_t ASentences) {
    String result;
    for (int32_t i = 0; i < ASentences; ++i)
      result += u"Пояснение к строке таблицы, занимающее в ячейке несколько строк текста. ";
    return result;
  };
  // From the end, so that each table leaves the paragraphs before it where they were.
  for (int32_t at = (kParagraphs - 8) / 12 * 12; at >= 12; at -= 12) {
    TdxTable* table = main.InsertTable(main.Paragraphs()->GetItem(at)->LogPosition(), 3, 3, 3000);
    ASSERT_NE(table, nullptr);
    FillCells(main, *table, [&](int32_t ARow, int32_t AColumn) {
      return AColumn == 0 ? u"Строка " + platform::FromUtf8(std::to_string(ARow + 1))
                          : explanation(AColumn == 1 ? 5 : 3);
    });
    if ((at / 12) % 3 == 0) {
      const int32_t cell = table->Rows()->Items(1)->Cells()->Items(0)->StartParagraphIndex();
      ASSERT_NE(main.InsertTable(main.Paragraphs()->GetItem(cell)->LogPosition(), 2, 2, 1200), nullptr);
    }
  }
  control.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
}

class TVellumoGuiNavigationTest : public TVellumoGuiRussianLocaleTest {
 protected:
  // AKey pressed ACount times, in bursts of ten.
  void Press(const QString& AWindow, const QString& AKey, int ACount) {
    for (int done = 0; done < ACount; done += 10) {
      QStringList keys;
      for (int i = done; i < std::min(ACount, done + 10); ++i) keys << AKey;
      Key(AWindow, keys);
    }
  }
};

// Whether the characters at the saved document's start and end are bold; none when it does not
// read.
std::optional<std::pair<bool, bool>> EndsBold(const QString& APath) {
  try {
    TdxRichEditControl control;
    control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
    auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    const auto bold = [&](int32_t APosition) {
      const std::unique_ptr<TdxRunInfo> info = table->FindRunInfo(APosition, 1);
      return table->Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting().FontBold();
    };
    return std::make_pair(bold(0), bold(table->DocumentEndLogPosition() - 1));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The report opened, and paged through as a reader does: Page Down from the start goes into,
// through and out of every table to the document's end, where a letter typed lands after the last
// word; Page Up goes back to the start, where the next letter lands before the first; and Shift+Page
// Down from the start selects to the end, so that Ctrl+B makes the whole report bold.
TEST_F(TVellumoGuiNavigationTest, PageDownAndPageUpGoThroughTheTablesOfAReportToItsEnds) {
  const QString file = Scratch.filePath(QStringLiteral("report.docx"));
  ASSERT_NO_FATAL_FAILURE(WriteReportWithTables(file));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  // Three presses a page are more than the report needs at this window's height.
  constexpr int kPresses = 120;
  Key(window, {QStringLiteral("ctrl+Home")});
  Press(window, QStringLiteral("Page_Down"), kPresses);
  SaveShot(WindowShot(started.Bounds), "vellumo-report-paged-down.png");
  Type(window, QStringLiteral("Ж"));
  Press(window, QStringLiteral("Page_Up"), kPresses);
  Type(window, QStringLiteral("Я"));
  Key(window, {QStringLiteral("ctrl+Home")});
  Press(window, QStringLiteral("shift+Page_Down"), kPresses);
  Key(window, {QStringLiteral("ctrl+b")});
  SaveShot(WindowShot(started.Bounds), "vellumo-report-selected.png");
  const QDateTime before = QFileInfo(file).lastModified();
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<String> saved;
  std::optional<std::pair<bool, bool>> bold;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (QFileInfo(file).lastModified() == before) return false;
        saved = ReadDocumentText(file);
        bold = EndsBold(file);
        return saved.has_value() && bold.has_value();
      },
      30000, 200))
      << "the document was not saved";
  ASSERT_GT(saved->size(), 80u);
  EXPECT_EQ(saved->back(), u'Ж') << "Page Down stopped short; the text ends with: "
                                 << platform::ToUtf8(saved->substr(saved->size() - 40));
  EXPECT_EQ(saved->front(), u'Я') << "Page Up stopped short; the text starts with: "
                                  << platform::ToUtf8(saved->substr(0, 40));
  EXPECT_TRUE(bold->first) << "the selection did not start at the start";
  EXPECT_TRUE(bold->second) << "Shift+Page Down did not select to the end";
  QuitSaved(window, program);
}
