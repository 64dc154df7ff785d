// The word processor end to end on RTF tables that other readers open and ours once refused, under
// the Russian locale: a row whose cells have no boundaries (they share the text width) and a
// vertically merged column that changes width. The file opens in a window that shows the row's
// cells side by side; a word typed and Ctrl+S save the file, which reads back with its cells (see
// VellumoGuiTestSupport.h).
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/tables/Table.h"

using namespace vellumo_gui;

namespace {

class TVellumoGuiRtfTablesTest : public TVellumoGuiRussianLocaleTest {
 protected:
  static void SetUpTestSuite() {
    TVellumoGuiRussianLocaleTest::SetUpTestSuite();
    InitializeRtfFormat();
  }
};

// RTF text of a Cyrillic string, as Unicode keywords.
std::string RtfText(const String& AText) {
  std::string result;
  for (const Char ch : AText) result += "\\u" + std::to_string(static_cast<int16_t>(ch)) + "?";
  return result;
}

// A paragraph, a row of two cells without "cellx" (each half the text width), a merged column of
// two rows whose second row is narrower, and a closing paragraph.
std::string TablesFile() {
  return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\paperw11906\\margl1701\\margr850\\fs24\\pard " +
         RtfText(u"До таблицы") + "\\par\\trowd\\pard\\intbl " + RtfText(u"Левая") + "\\cell " +
         RtfText(u"Правая") + "\\cell\\row\\trowd\\clvmgf\\cellx3000\\cellx6000\\pard\\intbl " +
         RtfText(u"Верх") + "\\cell " + RtfText(u"Справа") +
         "\\cell\\row\\trowd\\clvmrg\\cellx2000\\cellx5000\\pard\\intbl \\cell " + RtfText(u"Ниже") +
         "\\cell\\row\\pard " + RtfText(u"После таблицы") + "\\par}";
}

// The lines of ink inside an area, top to bottom.
std::vector<QRect> InkLines(const QImage& AImage, const QRect& AArea) {
  std::vector<QRect> lines;
  const QRect area = AArea.intersected(AImage.rect());
  int top = -1;
  for (int y = area.top(); y <= area.bottom() + 1; ++y) {
    bool dark = false;
    for (int x = area.left(); y <= area.bottom() && x <= area.right() && !dark; ++x)
      dark = qGray(AImage.pixel(x, y)) < 128;
    if (dark && top < 0) top = y;
    if (!dark && top >= 0) {
      lines.push_back(InkBounds(AImage, QRect(area.left(), top, area.width(), y - top)));
      top = -1;
    }
  }
  return lines;
}

// Each row of the saved file's first table as its cells' text, then the text of the document.
std::optional<std::string> SavedRows(const QString& APath) {
  try {
    TdxRichEditControl control;
    control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::Rtf);
    auto& main = static_cast<TdxPieceTable&>(*control.DocumentModel()->MainPieceTable());
    if (main.Tables()->Count() == 0) return std::string("no table");
    std::string result;
    for (const TdxTableRow* row : *main.Tables()->First()->Rows()) {
      result += "[";
      for (const TdxTableCell* cell : *row->Cells()) {
        String text;
        for (int32_t p = cell->StartParagraphIndex(); p <= cell->EndParagraphIndex(); ++p) {
          const TdxSimpleParagraph& paragraph = *main.Paragraphs()->GetItem(p);
          text += main.GetPlainText(paragraph.LogPosition(), paragraph.Length() - 1);
        }
        result += " " + platform::ToUtf8(text);
      }
      result += " ]";
    }
    return result + " " + platform::ToUtf8(StoryText(main));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

TEST_F(TVellumoGuiRtfTablesTest, TablesOtherReadersOpenShowTheirCellsAndSaveThem) {
  const QString file = Scratch.filePath(QStringLiteral("таблицы.rtf"));
  {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    const std::string rtf = TablesFile();
    out.write(rtf.data(), static_cast<qint64>(rtf.size()));
  }
  TShownDocument shown;
  ASSERT_NO_FATAL_FAILURE(Show(file, shown));
  QProcess& program = *Programs.back();
  SaveShot(shown.Opened, "vellumo-rtf-tables-opened.png");
  // The paragraph before the table stands in the left half of the page; the row below it shows
  // its two cells, one in each half.
  const QRect page = PageInterior(shown.Opened);
  const std::vector<QRect> lines = InkLines(shown.Opened, page);
  ASSERT_GE(lines.size(), 2u) << "the page shows " << lines.size() << " lines";
  const QRect left(page.left(), 0, page.width() / 2, shown.Opened.height());
  const QRect right(page.left() + page.width() / 2, 0, page.width() - page.width() / 2,
                    shown.Opened.height());
  const auto inkIn = [&](const QRect& ALine, const QRect& AHalf) {
    return InkCount(shown.Opened, ALine & AHalf);
  };
  EXPECT_GT(inkIn(lines[0], left), 0);
  EXPECT_EQ(inkIn(lines[0], right), 0) << "the first line reaches into the right half";
  EXPECT_GT(inkIn(lines[1], left), 0) << "no first cell";
  EXPECT_GT(inkIn(lines[1], right), 0) << "no second cell beside the first";

  // A word typed at the end makes the document modified; Ctrl+S writes it as RTF.
  Key(shown.Window, {QStringLiteral("ctrl+End")});
  Type(shown.Window, QStringLiteral(" итог"));
  const QDateTime before = QFileInfo(file).lastModified();
  Key(shown.Window, {QStringLiteral("ctrl+s")});
  std::optional<std::string> saved;
  const bool written = WaitUntil(
      [&] {
        if (QFileInfo(file).lastModified() == before) return false;
        saved = SavedRows(file);
        return saved.has_value();
      },
      20000, 100);
  ASSERT_TRUE(written) << "the document was not saved";
  EXPECT_EQ(saved->substr(0, saved->find("] ") + 1),
            platform::ToUtf8(u"[ Левая Правая ][ Верх Справа ][  Ниже ]"));
  EXPECT_NE(saved->find(platform::ToUtf8(u"После таблицы итог")), std::string::npos) << *saved;
  QuitSaved(shown.Window, program);
}
