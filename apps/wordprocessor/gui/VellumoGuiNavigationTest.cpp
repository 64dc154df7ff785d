// The word processor end to end on moving through a document and on what the mouse and the keys do
// to its parts, under the Russian locale: Page Down and Page Up through a long report with tables
// (with a header and footer too), the double click that opens a header for editing and closes it
// again, the one on a footer scrolled to, and letters typed at a selected text box, picture or
// shape (see VellumoGuiTestSupport.h).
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
// With AHeaderAndFooter, every page has a header and a footer of two lines each.
void WriteReportWithTables(const QString& APath, bool AHeaderAndFooter = false) {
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
  if (AHeaderAndFooter) {
    TdxSection& section = *control.DocumentModel()->GetSection(0);
    section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
    static_cast<TdxPieceTable*>(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
        ->InsertText(0, u"Отчёт отдела за год\rЧасть первая");
    section.Footers()->Add(TdxRichEditHeaderFooterType::Odd);
    static_cast<TdxPieceTable*>(section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
        ->InsertText(0, u"Для служебного пользования\rКопия");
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
  // The status bar's page panel showing each of ATexts, as the same window made here draws them.
  std::vector<TPanelPicture> PagePanelPictures(const QSize& AWindowSize, const QStringList& ATexts) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    for (QTimer* timer : laidOut->findChildren<QTimer*>()) timer->stop();
    QLabel& label = laidOut->StatusPanels().PagePanel();
    std::vector<TPanelPicture> pictures;
    for (const QString& text : ATexts) {
      label.setText(text);
      for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
      const QSize size(std::min(label.width(), label.fontMetrics().horizontalAdvance(text) + 4),
                       label.height());
      pictures.push_back({QRect(label.mapTo(laidOut.get(), QPoint(0, 0)), size),
                          label.grab(QRect(QPoint(0, 0), size)).toImage()});
    }
    return pictures;
  }
  // Which of APictures the window's status bar shows, waited for up to ATimeoutMs; -1 when none.
  int ShownPanel(const QRect& ABounds, const std::vector<TPanelPicture>& APictures, int ATimeoutMs = 20000) {
    int shown = -1;
    WaitForWindowShot(
        ABounds,
        [&](const QImage& AShot) {
          shown = -1;
          for (size_t i = 0; i < APictures.size() && shown < 0; ++i)
            if (PictureMismatch(AShot, APictures[i].Image, APictures[i].Place.top()) <= 3)
              shown = static_cast<int>(i);
          return shown >= 0;
        },
        nullptr, ATimeoutMs);
    return shown;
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

// The report with a header and a footer on every page: Page Down from the start goes on page after
// page, past the header and footer bands and through the rows that split across pages, until the
// status bar names the last page; Page Up goes back until it names the first.
TEST_F(TVellumoGuiNavigationTest, PageDownAndPageUpReachTheLastAndFirstPagesPastHeadersAndFooters) {
  const QString file = Scratch.filePath(QStringLiteral("report-header-footer.docx"));
  ASSERT_NO_FATAL_FAILURE(WriteReportWithTables(file, true));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  // The page count, as the status bar shows it with the caret on the last page.
  constexpr int kMostPages = 120;
  QStringList lastOf;
  for (int pages = 1; pages <= kMostPages; ++pages) lastOf << QStringLiteral("Страница %1 из %1").arg(pages);
  const std::vector<TPanelPicture> lastPictures = PagePanelPictures(started.Bounds.size(), lastOf);
  Key(window, {QStringLiteral("ctrl+End")});
  const int pages = ShownPanel(started.Bounds, lastPictures) + 1;
  ASSERT_GE(pages, 20) << "the status bar names no last page after Ctrl+End";
  const std::vector<TPanelPicture> firstPicture =
      PagePanelPictures(started.Bounds.size(), {QStringLiteral("Страница 1 из %1").arg(pages)});
  Key(window, {QStringLiteral("ctrl+Home")});
  ASSERT_EQ(ShownPanel(started.Bounds, firstPicture), 0) << "Ctrl+Home did not go to page 1";
  // Three presses a page are more than the report needs at this window's height.
  Press(window, QStringLiteral("Page_Down"), 3 * pages);
  SaveShot(WindowShot(started.Bounds), "vellumo-header-footer-report-paged-down.png");
  EXPECT_EQ(ShownPanel(started.Bounds, {lastPictures[pages - 1]}), 0)
      << "Page Down stopped before page " << pages;
  Press(window, QStringLiteral("Page_Up"), 3 * pages);
  EXPECT_EQ(ShownPanel(started.Bounds, firstPicture), 0) << "Page Up stopped before page 1";
  QuitSaved(window, program);
}

namespace {

const String kHeaderLine = u"Годовой отчёт о работе отдела";
const String kBodyLine = u"Основной текст документа начинается здесь и идёт дальше.";

// A letter with a header, and body text below it.
void WriteLetterWithHeader(const QString& APath) {
  TdxRichEditControl control;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertText(0, kBodyLine);
  main.InsertParagraph(main.DocumentEndLogPosition());
  main.InsertText(main.DocumentEndLogPosition(), u"Второй абзац письма.");
  TdxSection& section = *model.GetSection(0);
  section.Headers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxPieceTable*>(section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertText(0, kHeaderLine);
  control.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
}

// The header's and the body's text in a saved file; none when it does not read.
std::optional<std::pair<String, String>> SavedHeaderAndBody(const QString& APath) {
  try {
    TdxRichEditControl control;
    control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
    TdxSection& section = *control.DocumentModel()->GetSection(0);
    TdxSectionHeaderFooterBase* header = section.Headers()->GetObject(TdxRichEditHeaderFooterType::Odd);
    return std::make_pair(header ? StoryText(*header->PieceTable()) : String(),
                          StoryText(*control.DocumentModel()->MainPieceTable()));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// A double click on the header's words opens the header (what is typed goes there), a double click
// on the body's words closes it (what is typed goes into the body): at a quick, an ordinary and a
// slow double click.
TEST_F(TVellumoGuiNavigationTest, ADoubleClickOnTheHeaderOpensItAndOneOnTheBodyClosesIt) {
  const QString file = Scratch.filePath(QStringLiteral("letter.docx"));
  WriteLetterWithHeader(file);
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  // The page's first line of ink is the header's, the next one the body's first line.
  const QRect page = PageInterior(started.Opened);
  ASSERT_GT(page.height(), 200) << "no page in the middle of the window";
  const QRect headerLine = FirstInkLine(started.Opened, page);
  ASSERT_FALSE(headerLine.isEmpty()) << "the page shows no header";
  const QRect below(page.left(), headerLine.bottom() + 8, page.width(),
                    page.bottom() - headerLine.bottom() - 8);
  const QRect bodyLine = FirstInkLine(started.Opened, below);
  ASSERT_FALSE(bodyLine.isEmpty()) << "the page shows no body text below the header";
  const auto doubleClick = [&](const QRect& ALine, int ADelayMs) {
    MoveTo(window, QPoint(ALine.left() + ALine.width() / 3, ALine.center().y()));
    ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                              QStringLiteral("--delay"), QString::number(ADelayMs), QStringLiteral("1")}));
  };
  struct TSpeed {
    int DelayMs;
    QString InHeader, InBody;
  };
  const std::vector<TSpeed> speeds = {{40, QStringLiteral("QQ"), QStringLiteral("WW")},
                                      {150, QStringLiteral("EE"), QStringLiteral("RR")},
                                      {300, QStringLiteral("TT"), QStringLiteral("YY")}};
  QImage shot = started.Opened;
  for (const TSpeed& speed : speeds) {
    SCOPED_TRACE(speed.DelayMs);
    doubleClick(headerLine, speed.DelayMs);
    // The header shows it is edited (its frame and tab, the body greyed).
    bool opened = false;
    shot = WaitForChange(started.Bounds, shot, bodyLine.adjusted(0, -2, 0, 2), &opened);
    EXPECT_TRUE(opened) << "the double click on the header changed nothing on the screen";
    Type(window, speed.InHeader);
    doubleClick(bodyLine, speed.DelayMs);
    Type(window, speed.InBody);
    shot = WindowShot(started.Bounds);
  }
  SaveShot(shot, "vellumo-header-double-click.png");
  const QDateTime before = QFileInfo(file).lastModified();
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<std::pair<String, String>> saved;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (QFileInfo(file).lastModified() == before) return false;
        saved = SavedHeaderAndBody(file);
        return saved.has_value();
      },
      20000, 100))
      << "the document was not saved";
  const std::string header = platform::ToUtf8(saved->first);
  const std::string body = platform::ToUtf8(saved->second);
  for (const TSpeed& speed : speeds) {
    EXPECT_NE(header.find(speed.InHeader.toStdString()), std::string::npos)
        << speed.DelayMs << " ms: the header is \"" << header << "\"";
    EXPECT_EQ(body.find(speed.InHeader.toStdString()), std::string::npos) << speed.DelayMs << " ms";
    EXPECT_NE(body.find(speed.InBody.toStdString()), std::string::npos)
        << speed.DelayMs << " ms: the body is \"" << body << "\"";
  }
  QuitSaved(window, program);
}

namespace {

const String kFooterLine = u"Нижний колонтитул письма для проверки";

// A letter of three pages, each ended by a page break, with a footer.
void WriteLetterWithFooter(const QString& APath) {
  TdxRichEditControl control;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertText(0, kBodyLine);
  for (int page = 2; page <= 3; ++page) {
    main.InsertText(main.DocumentEndLogPosition(), String(1, Char{0x000C}));
    main.InsertText(main.DocumentEndLogPosition(),
                    u"Страница письма " + platform::FromUtf8(std::to_string(page)));
  }
  TdxSection& section = *model.GetSection(0);
  section.Footers()->Add(TdxRichEditHeaderFooterType::Odd);
  static_cast<TdxPieceTable*>(section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd)->PieceTable())
      ->InsertText(0, kFooterLine);
  control.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
}

// The last row of ink inside an area, a pixel darker than AThreshold (a header or footer that is not
// edited shows pale).
QRect LastInkLine(const QImage& AImage, const QRect& AArea, int AThreshold) {
  const QRect area = AArea.intersected(AImage.rect());
  int bottom = -1;
  for (int y = area.bottom(); y >= area.top(); --y) {
    bool dark = false;
    for (int x = area.left(); x <= area.right() && !dark; ++x) dark = qGray(AImage.pixel(x, y)) < AThreshold;
    if (dark && bottom < 0) bottom = y;
    if (!dark && bottom >= 0)
      return InkBounds(AImage, QRect(area.left(), y + 1, area.width(), bottom - y), AThreshold);
  }
  return {};
}

// The footer's text in a saved file; none when it does not read.
std::optional<String> SavedFooter(const QString& APath) {
  try {
    TdxRichEditControl control;
    control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
    TdxSection& section = *control.DocumentModel()->GetSection(0);
    TdxSectionHeaderFooterBase* footer = section.Footers()->GetObject(TdxRichEditHeaderFooterType::Odd);
    return footer ? StoryText(*footer->PieceTable()) : String();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// The first page's footer scrolled into the middle of the window: a double click on a letter of
// its text opens the footer with the caret at that letter, where what is typed then goes, and the
// view stays where it was.
TEST_F(TVellumoGuiNavigationTest, ADoubleClickOnTheFooterPutsTheCaretWhereItWas) {
  const QString file = Scratch.filePath(QStringLiteral("footer.docx"));
  WriteLetterWithFooter(file);
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  const QRect page = PageInterior(started.Opened);
  ASSERT_GT(page.height(), 200) << "no page in the middle of the window";
  MoveTo(window, page.center());
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("12"),
                            QStringLiteral("--delay"), QStringLiteral("30"), QStringLiteral("5")}));
  const QImage scrolled = WaitForChange(started.Bounds, started.Opened, page);
  SaveShot(scrolled, "vellumo-footer-scrolled.png");
  // The page's last line of ink above the gap to the next page: the footer.
  const QRect pageAbove = PageInterior(scrolled.copy(0, 0, scrolled.width(), page.center().y() * 2));
  const QRect above(page.left(), page.top(), page.width(), pageAbove.bottom() - page.top());
  const QRect footerLine = LastInkLine(scrolled, above, 200);
  ASSERT_FALSE(footerLine.isEmpty()) << "no footer on the screen";
  // On the left half of a letter about a third into the footer's text.
  const QPoint at(footerLine.left() + footerLine.width() / 3, footerLine.center().y());
  MoveTo(window, at);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                            QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
  bool opened = false;
  const QImage editing = WaitForChange(started.Bounds, scrolled, footerLine.adjusted(-4, -4, 4, 4), &opened);
  SaveShot(editing, "vellumo-footer-opened.png");
  EXPECT_TRUE(opened) << "the double click on the footer changed nothing on the screen";
  // The footer's text, now drawn as edited (the frame and its tab just above it, the caret through
  // it), stays where it was clicked: its foot within half a line of where it was.
  const QRect edited = LastInkLine(editing, above, 128);
  EXPECT_LE(std::abs(edited.bottom() - footerLine.bottom()), footerLine.height() / 2)
      << "the view moved: the footer's line went from y " << footerLine.bottom() << " to " << edited.bottom();
  Type(window, QStringLiteral("QQ"));
  SaveShot(WindowShot(started.Bounds), "vellumo-footer-typed.png");
  const QDateTime before = QFileInfo(file).lastModified();
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<String> saved;
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (QFileInfo(file).lastModified() == before) return false;
        saved = SavedFooter(file);
        return saved.has_value();
      },
      20000, 100))
      << "the document was not saved";
  const size_t typed = saved->find(u"QQ");
  ASSERT_NE(typed, String::npos) << "the letters went elsewhere: " << platform::ToUtf8(*saved);
  // A third into the line's width is a third into its letters, give or take a few.
  EXPECT_GE(typed, kFooterLine.size() / 6)
      << "the caret was not where the click was: " << platform::ToUtf8(*saved);
  EXPECT_LE(typed, kFooterLine.size() / 2)
      << "the caret was not where the click was: " << platform::ToUtf8(*saved);
  EXPECT_EQ(saved->substr(0, typed) + saved->substr(typed + 2), kFooterLine);
  QuitSaved(window, program);
}

namespace {

const QColor kShapeFill(0x30, 0xA0, 0x50);

// Two paragraphs, and floating in front of the text a yellow text box holding "box text", a blue
// picture and a green rectangle, apart from one another and from the text.
void WriteObjects(const QString& APath) {
  TdxRichEditControl control;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  main.InsertText(0, u"Текст письма");
  main.InsertParagraph(main.DocumentEndLogPosition());
  main.InsertText(main.DocumentEndLogPosition(), u"Второй абзац");
  const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
  const auto inches = [&](double AInches) {
    return units.TwipsToModelUnits(static_cast<int32_t>(AInches * 1440));
  };
  InsertSelectableBoxAndPicture(model, main);
  TdxFloatingObjectAnchorRun* shape = InsertSquareWrappedPicture(
      main, 2, TSize{inches(1.5), inches(0.7)}, inches(1.5), inches(4),
      TdxRichEditShapeRelativeVerticalPosition::Page, TdxRichEditShapeRelativeHorizontalPosition::Page);
  shape->Shape()->SetGeometry(TdxShapeGeometryType::Rectangle);
  shape->Shape()->SetFillColor(0xFF000000u | kShapeFill.rgb());
  shape->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
  control.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
}

// The saved document's body text, its floating objects and the text of its text box; none when it
// does not read.
struct TSavedObjects {
  String Body;
  size_t Objects = 0;
  String BoxText;
};
std::optional<TSavedObjects> ReadObjects(const QString& APath) {
  try {
    TdxRichEditControl control;
    control.LoadDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
    TSavedObjects saved;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    saved.Body = StoryText(main);
    for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(main)) {
      ++saved.Objects;
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
        saved.BoxText = StoryText(*box->TextBox()->PieceTable());
    }
    return saved;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// A click on each floating object selects it (its handles shown); letters typed then go after the
// text box's text, and nowhere for the picture and the shape: the saved file keeps all three and
// the body as it was.
TEST_F(TVellumoGuiNavigationTest, LettersTypedAtASelectedObjectKeepTheObject) {
  const QString file = Scratch.filePath(QStringLiteral("objects.docx"));
  WriteObjects(file);
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  struct TObject {
    const char* Name;
    QColor Colour;
    QString Typed;
  };
  const std::vector<TObject> objects = {{"text box", SelectedBoxFill, QStringLiteral("QQ")},
                                        {"picture", SelectedPictureColour, QStringLiteral("WW")},
                                        {"shape", kShapeFill, QStringLiteral("EE")}};
  QImage shot = started.Opened;
  // The objects' colours are looked for below the ribbon only (it has blues of its own).
  const QRect page(0, shot.height() / 5, shot.width(), shot.height() * 4 / 5);
  for (const TObject& object : objects) {
    SCOPED_TRACE(object.Name);
    const QRect area = ColourBounds(shot, page, object.Colour, 24);
    ASSERT_GT(area.width(), 20) << "the " << object.Name << " is not on the screen";
    // Near its top left corner, clear of the box's words: a press there selects the object.
    Click(window, area.topLeft() + QPoint(area.width() / 4, area.height() * 3 / 4));
    bool selected = false;
    shot = WaitForChange(started.Bounds, shot, area.adjusted(-12, -12, 12, 12), &selected);
    EXPECT_TRUE(selected) << "the click showed no handles on the " << object.Name;
    Type(window, object.Typed);
    shot = WindowShot(started.Bounds);
  }
  SaveShot(shot, "vellumo-objects-typed-at.png");
  const QDateTime before = QFileInfo(file).lastModified();
  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<TSavedObjects> saved;
  // Typing at the picture and the shape changes nothing; the box's letters make the save write.
  ASSERT_TRUE(WaitUntil(
      [&] {
        if (QFileInfo(file).lastModified() == before) return false;
        saved = ReadObjects(file);
        return saved.has_value();
      },
      20000, 100))
      << "the document was not saved";
  EXPECT_EQ(saved->Objects, 3u) << "an object was typed over";
  EXPECT_EQ(platform::ToUtf8(saved->BoxText), "box textQQ");
  // The body's text after the three anchors, each a character of its own.
  EXPECT_EQ(platform::ToUtf8(saved->Body), platform::ToUtf8(String(u"\b\b\bТекст письма\rВторой абзац")));
  QuitSaved(window, program);
}
