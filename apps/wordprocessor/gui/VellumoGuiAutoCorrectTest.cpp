// The word processor end to end under the Russian locale: auto-correct's capital at a paragraph's
// start keeps the word's own looks (bold typed and formatted by the keys, double strike-out from
// the file) and gives them to nothing else, a picture pasted into a short column at a page's
// foot comes in as wide as the column, and the styles gallery shows the built-in styles by their
// Russian names (see VellumoGuiTestSupport.h).
#include <QMenu>
#include <QPainter>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"

using namespace vellumo_gui;

class TVellumoGuiAutoCorrectTest : public TVellumoGuiRussianLocaleTest {
 protected:
  static void SetUpTestSuite() {
    TVellumoGuiRussianLocaleTest::SetUpTestSuite();
    InitializeRtfFormat();
  }

  // Each character of the body of a saved DOCX file with its bold and double strike-out; none when
  // the file does not read (the program may still be writing it).
  struct TLooks {
    String Text;
    std::vector<bool> Bold;
    std::vector<bool> Struck;
  };
  static std::optional<TLooks> ReadLooks(const QString& APath) {
    try {
      TdxRichEditControl control;
      control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
      auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
      TLooks looks;
      looks.Text = StoryText(*table);
      for (int32_t i = 0; i < table->DocumentEndLogPosition(); ++i) {
        const std::unique_ptr<TdxRunInfo> info = table->FindRunInfo(i, 1);
        const TdxCharacterFormattingInfo& f =
            table->Runs()->GetItem(info->Start().RunIndex())->MergedCharacterFormatting();
        looks.Bold.push_back(f.FontBold());
        looks.Struck.push_back(f.FontStrikeoutType() == TdxRichEditStrikeoutType::Double);
      }
      return looks;
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }
  // The fewest pixels of ANeedle clearly unlike the shot wherever it is laid on the shot.
  static int BestMismatch(const QImage& AShot, const QImage& ANeedle) {
    return PictureMismatchInRows(AShot, ANeedle, 0, AShot.height() - ANeedle.height());
  }
  // The rows of a line's picture crossed by a dark stroke nearly as wide as the line's ink: the
  // strokes of a strike-out.
  static int StrikeRows(const QImage& AImage, const QRect& ALine) {
    int rows = 0;
    for (int y = ALine.top(); y <= ALine.bottom(); ++y) {
      int dark = 0;
      for (int x = ALine.left(); x <= ALine.right(); ++x) dark += qGray(AImage.pixel(x, y)) < 128 ? 1 : 0;
      if (dark >= ALine.width() * 9 / 10) ++rows;
    }
    return rows;
  }
};

// "жирное", Shift+Home, Ctrl+B, End, Return: the word comes back as "Жирное", bold in the saved
// file and on the screen, where it has clearly more ink than the same word typed plain below it
// (Ctrl+B again after Return).
TEST_F(TVellumoGuiAutoCorrectTest, TheCapitalOfABoldWordAtAParagraphsStartStaysBold) {
  const QString file = Scratch.filePath(QStringLiteral("capital-bold.docx"));
  TdxRichEditControl().SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);  // empty
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  Type(window, QStringLiteral("жирное"));
  Key(window, {QStringLiteral("shift+Home"), QStringLiteral("ctrl+b"), QStringLiteral("End"),
               QStringLiteral("Return"), QStringLiteral("ctrl+b")});
  Type(window, QStringLiteral("Жирное"));
  // The caret to a third line, out of the two lines measured.
  Key(window, {QStringLiteral("Return"), QStringLiteral("ctrl+s")});
  std::optional<TLooks> looks;
  WaitUntil(
      [&] {
        looks = ReadLooks(file);
        return looks && looks->Text.size() >= 14;
      },
      20000, 100);
  ASSERT_TRUE(looks) << "the saved file does not read";
  ASSERT_EQ(platform::ToUtf8(looks->Text), "Жирное\rЖирное\r");
  for (size_t i = 0; i < 13; ++i) EXPECT_EQ(looks->Bold[i], i < 7) << "character " << i;
  QRect first, second;
  const QImage shot = WaitForWindowShot(bounds, [&](const QImage& AShot) {
    const QRect page = PageInterior(AShot);
    first = FirstInkLine(AShot, page);
    if (first.isEmpty()) return false;
    second = FirstInkLine(
        AShot, QRect(page.left(), first.bottom() + 2, page.width(), page.bottom() - first.bottom()));
    return !second.isEmpty();
  });
  SaveShot(shot, "vellumo-autocorrect-bold.png");
  ASSERT_FALSE(second.isEmpty()) << "the two lines are not on the screen";
  // The same letters: the bold line has a good deal more ink.
  EXPECT_GT(InkCount(shot, first.adjusted(-1, -1, 1, 1)),
            InkCount(shot, second.adjusted(-1, -1, 1, 1)) * 23 / 20)
      << "the corrected word is not drawn bold";
  QuitSaved(window, program);
}

// A double-struck word that starts a sentence after a plain one, Return after it: the capital
// keeps the strike-out (on the screen and in the file) and no other text of the document is
// struck: the paragraphs typed once the caret has come back to the new one take its own (plain)
// mark's looks.
TEST_F(TVellumoGuiAutoCorrectTest, TheCapitalOfAStruckWordKeepsTheStrikeOutToItself) {
  const QString file = Scratch.filePath(QStringLiteral("capital-struck.docx"));
  {
    TdxRichEditControl control;
    auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    table->InsertText(0, u"Да. жирное");
    TdxRunFontStrikeoutTypeModifier struck(TdxRichEditStrikeoutType::Double);
    table->ApplyCharacterFormatting(4, 6, struck);
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("End"), QStringLiteral("Return")});
  Key(window, {QStringLiteral("Up"), QStringLiteral("Down")});
  Type(window, QStringLiteral("Дальше"));
  Key(window, {QStringLiteral("Return")});
  Type(window, QStringLiteral("Третий"));
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<TLooks> looks;
  WaitUntil(
      [&] {
        looks = ReadLooks(file);
        return looks && looks->Text.size() >= 24;
      },
      20000, 100);
  ASSERT_TRUE(looks) << "the saved file does not read";
  ASSERT_EQ(platform::ToUtf8(looks->Text), "Да. Жирное\rДальше\rТретий");
  for (size_t i = 0; i < looks->Struck.size(); ++i)
    EXPECT_EQ(looks->Struck[i], i >= 4 && i < 11)
        << "character " << i << " (the word and its paragraph mark struck)";
  // The saved paragraphs after the first carry no strike-out at all.
  const QByteArray body = ReadPackagePart(file, QStringLiteral("word/document.xml"));
  const qsizetype firstEnd = body.indexOf("</w:p>");
  ASSERT_GT(firstEnd, 0);
  EXPECT_TRUE(body.left(firstEnd).contains("w:dstrike"));
  EXPECT_FALSE(body.mid(firstEnd).contains("w:dstrike")) << "later text is struck in the file";
  // On the screen the word's line is crossed by the strike-out's strokes.
  const QImage shot = WindowShot(bounds);
  SaveShot(shot, "vellumo-autocorrect-struck.png");
  const QRect line = FirstInkLine(shot, PageInterior(shot));
  ASSERT_GT(line.width(), 40) << "the words are not on the screen";
  // The struck word is the line's right part, after "Да. ".
  const QRect word(line.left() + line.width() / 2, line.top(), line.width() / 2, line.height());
  EXPECT_GE(StrikeRows(shot, word), 2) << "the corrected word is not drawn struck";
  QuitSaved(window, program);
}

// A continuous section of two columns that starts low on the page: a picture pasted there comes
// in as wide as the column (the page's height is free below the break), not at the sliver of
// height left above the page's foot.
TEST_F(TVellumoGuiAutoCorrectTest, APicturePastedInAShortColumnComesInAsWideAsTheColumn) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the test needs xclip (./build.sh deps installs it)";
  const QString file = Scratch.filePath(QStringLiteral("short-column.docx"));
  int32_t columnTwips = 0;
  {
    TdxRichEditControl control;
    control.InnerControl()->SetRtfText(
        u"{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134 \\pard "
        u"Text\\par\\sect\\sectd\\sbknone\\pgwsxn11906\\pghsxn16838\\marglsxn1701\\margrsxn850"
        u"\\margtsxn1134\\margbsxn1134\\cols2\\colsx708\\pard \\par}");
    auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    // The first paragraph's spacing leaves some 1200 twips of the page for the two columns.
    table->Paragraphs()->GetItem(0)->ParagraphProperties()->SetSpacingAfter(
        control.DocumentModel()->UnitConverter()->TwipsToModelUnits(16838 - 1134 - 1134 - 600 - 1200));
    columnTwips = (11906 - 1701 - 850 - 708) / 2;
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString picture = Scratch.filePath(QStringLiteral("picture.png"));
  {
    const std::vector<uint8_t> bytes =
        platform::EncodeBitmap(platform::Bitmap::Filled(400, 250, 0xFF3366CC), platform::PictureKind::Png);
    QFile out(picture);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  ASSERT_TRUE(Run(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
                          QStringLiteral("image/png"), QStringLiteral("-i"), picture}))
      << "xclip could not take the clipboard";
  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("ctrl+v")});
  Key(window, {QStringLiteral("ctrl+s")});
  QByteArray body;
  WaitUntil(
      [&] {
        body = ReadPackagePart(file, QStringLiteral("word/document.xml"));
        return body.contains("wp:extent");
      },
      20000, 100);
  const qsizetype extent = body.indexOf("wp:extent cx=\"");
  ASSERT_GE(extent, 0) << "no picture in the saved file";
  const qsizetype start = extent + qsizetype(std::strlen("wp:extent cx=\""));
  const int64_t cx = body.mid(start, body.indexOf('"', start) - start).toLongLong();
  // 400 pixels at 96 dpi are 3810000 EMU, wider than the column: the picture takes the
  // column's width (635 EMU a twip), give or take the percent the scale rounds to.
  const int64_t column = int64_t{columnTwips} * 635;
  EXPECT_LE(cx, column + 635) << "wider than the column";
  EXPECT_GE(cx, column - 3810000 / 100 - 635) << "the picture came in at " << cx << " EMU";
  SaveShot(WindowShot(bounds), "vellumo-short-column-picture.png");
  QuitSaved(window, program);
}

// Главная > Стили opened with the mouse: its menu names the built-in styles in Russian ("Обычный",
// "Заголовок 1"), as the same texts drawn here in the menu's font are found on it, and no
// English name ("Normal") is.
TEST_F(TVellumoGuiAutoCorrectTest, TheStylesGalleryShowsTheBuiltInStylesByTheirRussianNames) {
  // A new document: the program's own styles.
  QProcess& program = Start({});
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window of a new document appeared";
  const QRect bounds = SettledGeometry(window);
  // The gallery is filled when the program is idle.
  ASSERT_FALSE(WaitForWindowShot(bounds, [](const QImage& AShot) { return !AShot.isNull(); }).isNull());
  QPoint button(-1, -1);
  QFont font;
  QColor ink, back;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    TVellumoGalleryButton& gallery = laidOut->StylesGallery();
    if (gallery.isVisible()) button = gallery.mapTo(laidOut.get(), gallery.rect().center());
    font = gallery.menu()->font();
    // The colours of an enabled menu (the gallery made here has no document to fill it).
    ink = gallery.menu()->palette().color(QPalette::Active, QPalette::WindowText);
  }
  ASSERT_GE(button.x(), 0) << "the Home tab has no styles gallery";
  const QStringList before = ProcessWindows(program.processId());
  Click(window, button);
  const QString menu = WaitForWindowBeyond(program.processId(), before);
  ASSERT_FALSE(menu.isEmpty()) << "the styles gallery opened no menu";
  const QImage shot = WindowShot(SettledGeometry(menu));
  SaveShot(shot, "vellumo-styles-gallery.png");
  ASSERT_FALSE(shot.isNull());
  // The menu's background, right of its items' texts.
  back = shot.pixelColor(shot.width() - 4, shot.height() / 2);
  for (const QString& name : {QStringLiteral("Обычный"), QStringLiteral("Заголовок 1")}) {
    const QImage needle = MenuText(name, font, ink, back);
    EXPECT_LT(BestMismatch(shot, needle), needle.width() * needle.height() / 25)
        << name.toStdString() << " is not in the menu";
  }
  const QImage english = MenuText(QStringLiteral("Normal"), font, ink, back);
  EXPECT_GT(BestMismatch(shot, english), english.width() * english.height() / 10)
      << "the menu shows \"Normal\"";
  Key(window, {QStringLiteral("Escape")});
  QuitSaved(window, program);  // nothing typed: nothing to ask
}
