// The word processor end to end on the ribbon's items that change the document, under the Russian
// locale: a section break and the columns of the new section, a numbered list, upper case, a
// table split in two, a field brought up to date, and a range left open in a protected document;
// each driven by clicks and keys and checked in the saved file and on the screen (see
// VellumoGuiTestSupport.h).
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/dialogs/qt/RangeEditingPermissionsForm.h"
#include "richedit/model/document/Field.h"

using namespace vellumo_gui;

namespace {

// A text of the program's table, as its window shows it.
QString Text(const platform::ResourceString& AText) {
  return QString::fromStdU16String(platform::GetResourceString(AText));
}

int Occurrences(const QString& AText, const QString& AWhat) { return static_cast<int>(AText.count(AWhat)); }

// The text of the runs of a field's result.
String ResultText(const TdxPieceTable& ATable, const TdxField& AField) {
  String text;
  for (int32_t run = AField.Result().Start(); run < AField.Result().End(); ++run)
    text += ATable.GetRunText(run);
  return text;
}

// The tops of the lines of text inside an area: the rows where ink starts after three blank rows
// at least (a glyph's strokes may leave a blank row inside a line). The caret, a line one or two
// pixels wide, is no ink here.
std::vector<int> LineTops(const QImage& AImage, const QRect& AArea) {
  std::vector<int> tops;
  int blank = 3;
  for (int y = AArea.top(); y <= AArea.bottom(); ++y) {
    const bool dark = InkCount(AImage, QRect(AArea.left(), y, AArea.width(), 1)) >= 4;
    if (dark && blank >= 3) tops.push_back(y);
    blank = dark ? 0 : blank + 1;
  }
  return tops;
}

// The glyphs a line of text begins with, up to the first gap of ANumberGap blank columns (the tab
// after a list's number): each the bounds of its ink, cut at blank columns, inside the band of rows
// ALine.
std::vector<QRect> LeadingGlyphs(const QImage& AImage, const QRect& ALine, int ANumberGap = 6) {
  std::vector<QRect> glyphs;
  int gap = 0, from = -1;
  for (int x = ALine.left(); x <= ALine.right() + 1; ++x) {
    const bool ink =
        x <= ALine.right() && !InkBounds(AImage, QRect(x, ALine.top(), 1, ALine.height())).isEmpty();
    if (ink) {
      if (from < 0) from = x;
      gap = 0;
      continue;
    }
    if (from >= 0) {
      glyphs.push_back(InkBounds(AImage, QRect(from, ALine.top(), x - from, ALine.height())));
      from = -1;
    }
    if (!glyphs.empty() && ++gap >= ANumberGap) break;
  }
  return glyphs;
}

// Whether a list item's number shows as a number and a full stop ("1."), not a bullet: two glyphs
// at least, the last a dot standing on the first one's baseline.
bool ShowsNumberAndFullStop(const std::vector<QRect>& AGlyphs) {
  if (AGlyphs.size() < 2) return false;
  const QRect& digit = AGlyphs.front();
  const QRect& stop = AGlyphs.back();
  return stop.height() * 2 <= digit.height() && stop.width() * 2 <= digit.height() &&
         std::abs(stop.bottom() - digit.bottom()) <= 2;
}

}  // namespace

class TVellumoGuiRibbonEditsTest : public TVellumoGuiRussianLocaleTest {
 protected:
  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    // The tabs are found by the captions the program shows.
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }

  // Where a drop-down's entry for an editor command sits: the tab's header and the drop-down's
  // button in the window, the entry inside the open menu (from the menu's top left corner); (-1,
  // -1) for what is not found.
  struct TMenuEntryPlaces {
    QPoint Tab{-1, -1};
    QPoint Button{-1, -1};
    QPoint Entry{-1, -1};
  };
  TMenuEntryPlaces MenuEntryPlaces(const QSize& AWindowSize, const QString& ATab,
                                   TdxRichEditCommandId ACommand) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    TMenuEntryPlaces places;
    places.Tab = ActivateTab(form, ATab);
    const QString caption = CommandCaption(form, ACommand);
    TdxRibbonTab* tab = form.Ribbon().FindTab(ATab);
    if (tab == nullptr || caption.isEmpty()) return places;
    for (TdxRibbonGroup* group : tab->Groups())
      for (QToolButton* button : group->Items()) {
        QMenu* menu = button->menu();
        if (menu == nullptr || !button->isVisible()) continue;
        for (QAction* action : menu->actions()) {
          if (action->text() != caption) continue;
          places.Button = button->mapTo(&form, button->rect().center());
          // The menu lays its entries out once it shows.
          menu->popup(QPoint(0, 0));
          for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
          places.Entry = menu->actionGeometry(action).center();
          menu->hide();
          return places;
        }
      }
    return places;
  }

  // The tab's header clicked, then the drop-down, and the entry in the menu that opens.
  void ChooseFromMenu(const QString& AWindow, QProcess& AProgram, const TMenuEntryPlaces& APlaces) {
    Click(AWindow, APlaces.Tab);
    WaitForSettledScreen();
    const QStringList before = ProcessWindows(AProgram.processId());
    Click(AWindow, APlaces.Button);
    const QString menu = WaitForWindowBeyond(AProgram.processId(), before);
    ASSERT_FALSE(menu.isEmpty()) << "the drop-down opened no menu";
    const QRect menuBounds = SettledGeometry(menu);
    ClickOnScreen(menuBounds.topLeft() + APlaces.Entry);
    ASSERT_TRUE(WaitForWindowGone(menu, AProgram.processId())) << "the menu stayed open";
  }

  // The status bar's page panel as the same window made here draws it with a text.
  TPanelPicture PagePanel(const QSize& AWindowSize, const QString& AText) {
    return PanelPictures(AWindowSize, {AText, QString(), QString()}).front();
  }
  // The clearly wrong pixels of the screen's page panel for that picture.
  static int Mismatch(const QImage& AShot, const TPanelPicture& APanel) {
    return PictureMismatch(AShot, APanel.Image, APanel.Place.top());
  }

  // A new empty document, saved by the engine under AName.
  QString WriteEmptyDocument(const QString& AName) {
    TdxRichEditControl control;
    const QString path = Scratch.filePath(AName);
    control.SaveDocument(FromQ(path), TdxRichEditDocumentFormat::OpenXml);
    return path;
  }
};

// Insert > Breaks > Next Page at the end of the text, words typed on the new page, then Page
// Layout > Columns > Two there: the status bar counts two pages, the new page's words, which ran
// past the page's middle, wrap inside its left half, and the saved file has two sections, the first
// ended in its last paragraph and starting the next one on a new page, the second (and only it) of
// two columns.
TEST_F(TVellumoGuiRibbonEditsTest, ANextPageSectionBreakStartsASecondSectionOfItsOwnColumns) {
  const QString file =
      WriteDocument(QStringLiteral("sections.docx"), QStringLiteral("Первый раздел отчёта о работе"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TPanelPicture onePage = PagePanel(bounds.size(), QStringLiteral("Страница 1 из 1"));
  const TPanelPicture secondOfTwo = PagePanel(bounds.size(), QStringLiteral("Страница 2 из 2"));
  bool onePageShown = false;
  WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return Mismatch(AShot, onePage) <= 3; }, &onePageShown);
  EXPECT_TRUE(onePageShown) << "the status bar does not show one page at the start";
  const TMenuEntryPlaces sectionBreak = MenuEntryPlaces(bounds.size(), Text(sVellumoTabInsert),
                                                        TdxRichEditCommandId::InsertSectionBreakNextPage);
  ASSERT_GE(sectionBreak.Button.x(), 0) << "the Insert tab has no Breaks drop-down with Next Page";
  ASSERT_GE(sectionBreak.Entry.x(), 0);
  const TMenuEntryPlaces twoColumns =
      MenuEntryPlaces(bounds.size(), Text(sVellumoTabPageLayout), TdxRichEditCommandId::SetSectionTwoColumns);
  ASSERT_GE(twoColumns.Button.x(), 0) << "the Page Layout tab has no Columns drop-down with Two";

  // The ink on the pages the view shows: the page's columns (as the first page stands at the start)
  // from the page's top (below the ruler) to the foot of the control (above its scroll bar).
  QRect view;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    TdxRichEditControl& editor = laidOut->RichEdit();
    view = QRect(editor.mapTo(laidOut.get(), QPoint(0, 0)), editor.size());
  }
  const QRect firstPage = PageInterior(opened);
  const QRect pages(firstPage.left(), firstPage.top(), firstPage.width(),
                    view.bottom() - 24 - firstPage.top());
  const int middle = firstPage.center().x();
  ASSERT_GT(pages.height(), 100) << "the view shows no page";

  Key(window, {QStringLiteral("ctrl+End")});
  ChooseFromMenu(window, program, sectionBreak);
  // Long enough to run past the page's middle in one column.
  const QString secondWords =
      QStringLiteral("Второй раздел в две колонки, строки которого идут за середину страницы");
  Type(window, secondWords);
  bool twoPages = false;
  const QImage broken = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return Mismatch(AShot, secondOfTwo) <= 3; }, &twoPages);
  SaveShot(broken, "vellumo-section-break.png");
  EXPECT_TRUE(twoPages) << "the status bar does not show the caret on page 2 of 2";
  // The panel tells pages apart.
  EXPECT_GT(Mismatch(broken, onePage), 10);
  const QRect oneColumn = InkBounds(broken, pages, 100);
  ASSERT_GT(oneColumn.right(), middle) << "the new page's words do not run past the page's middle";
  ChooseFromMenu(window, program, twoColumns);
  // In two columns the words wrap inside the left one.
  QRect twoColumnsInk;
  bool wrapped = false;
  const QImage columns = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        twoColumnsInk = InkBounds(AShot, pages, 100);
        return !twoColumnsInk.isEmpty() && twoColumnsInk.right() < middle;
      },
      &wrapped);
  SaveShot(columns, "vellumo-section-columns.png");
  EXPECT_TRUE(wrapped) << "the words run to " << twoColumnsInk.right() << ", past the page's middle at "
                       << middle;

  Key(window, {QStringLiteral("ctrl+s")});
  QString xml;
  const QRegularExpression sections(QStringLiteral("<w:sectPr\\b.*?</w:sectPr>"),
                                    QRegularExpression::DotMatchesEverythingOption);
  const auto sectionsOf = [&](const QString& AXml) {
    QStringList found;
    for (auto it = sections.globalMatch(AXml); it.hasNext();) found << it.next().captured(0);
    return found;
  };
  EXPECT_TRUE(WaitForFile(file,
                          [&](const QString& APath) {
                            xml = QString::fromUtf8(
                                ReadPackagePart(APath, QStringLiteral("word/document.xml")));
                            const QStringList found = sectionsOf(xml);
                            return found.size() == 2 && found[1].contains(QStringLiteral("w:num=\"2\""));
                          }))
      << "the saved sections: " << sectionsOf(xml).join(QStringLiteral("\n")).toStdString();
  const QStringList found = sectionsOf(xml);
  ASSERT_EQ(found.size(), 2);
  // The first section ends with its paragraph: its properties are in that paragraph's. The second
  // starts on a new page (the default when no type is written).
  const QRegularExpression paragraphSection(QStringLiteral("<w:pPr>(?:(?!</w:pPr>).)*<w:sectPr\\b"),
                                            QRegularExpression::DotMatchesEverythingOption);
  EXPECT_TRUE(paragraphSection.match(xml).hasMatch()) << "the first section is not ended in a paragraph";
  const QRegularExpressionMatch type =
      QRegularExpression(QStringLiteral("<w:type w:val=\"(\\w+)\"")).match(found[1]);
  EXPECT_TRUE(!type.hasMatch() || type.captured(1) == QStringLiteral("nextPage")) << found[1].toStdString();
  EXPECT_FALSE(found[0].contains(QStringLiteral("w:num=\"2\""))) << "the first section got the columns too";
  EXPECT_TRUE(xml.contains(secondWords));
  QuitSaved(window, program);
}

// Three lines typed, selected, and Home > Numbering: the page shows "1.", "2." and "3." before
// them, and in the saved file each of them is an item of a list whose first level counts in
// decimal numbers followed by a full stop (a bulleted list would pass neither).
TEST_F(TVellumoGuiRibbonEditsTest, TheNumberingItemNumbersThreeTypedLines) {
  const QString file = WriteEmptyDocument(QStringLiteral("numbered.docx"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [homeTab, numbering] =
      CommandItemCentres(bounds.size(), Text(sVellumoTabHome), TdxRichEditCommandId::ToggleNumberingListItem);
  ASSERT_GE(homeTab.x(), 0) << "the window has no Home tab";
  ASSERT_GE(numbering.x(), 0) << "the Home tab has no Numbering item";
  const QStringList lines{QStringLiteral("Первый пункт"), QStringLiteral("Второй пункт"),
                          QStringLiteral("Третий пункт")};
  for (const QString& line : lines) {
    if (line != lines.front()) Key(window, {QStringLiteral("Return")});
    Type(window, line);
  }
  Key(window, {QStringLiteral("ctrl+a")});
  const QImage typed = WindowShot(bounds);
  ASSERT_FALSE(typed.isNull());
  const QRect page = PageInterior(typed);
  const QRect text = InkBounds(typed, page);
  ASSERT_FALSE(text.isEmpty()) << "the typed lines are not on the page";
  Click(window, homeTab);
  Click(window, numbering);
  // The list indents the lines: their numbers stand right of where the text began.
  bool indented = false;
  const QImage numbered = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return InkBounds(AShot, page).left() > text.left() + 10; },
      &indented);
  SaveShot(numbered, "vellumo-numbering.png");
  EXPECT_TRUE(indented) << "the lines are not indented on the page";
  // Each line starts with its number and a full stop, and the three numbers differ: bullets are one
  // glyph each, the same on every line.
  const std::vector<int> tops = LineTops(numbered, page);
  ASSERT_EQ(tops.size(), 3u) << "the page does not show the three lines";
  std::vector<QImage> numbers;
  for (size_t i = 0; i < tops.size(); ++i) {
    const int bottom = i + 1 < tops.size() ? tops[i + 1] - 1 : tops[i] + (tops[1] - tops[0]) - 1;
    const std::vector<QRect> glyphs =
        LeadingGlyphs(numbered, QRect(page.left(), tops[i], page.width(), bottom - tops[i] + 1));
    EXPECT_TRUE(ShowsNumberAndFullStop(glyphs))
        << "line " << i + 1 << " starts with " << glyphs.size() << " glyphs, not a number and a full stop";
    if (!glyphs.empty()) numbers.push_back(numbered.copy(glyphs.front()));
  }
  ASSERT_EQ(numbers.size(), 3u);
  EXPECT_NE(numbers[0], numbers[1]) << "the first two lines show the same mark";
  EXPECT_NE(numbers[1], numbers[2]) << "the last two lines show the same mark";

  Key(window, {QStringLiteral("ctrl+s")});
  QString xml;
  const QRegularExpression paragraph(QStringLiteral("<w:p\\b.*?</w:p>"),
                                     QRegularExpression::DotMatchesEverythingOption);
  const auto numberedLines = [&] {
    QStringList found;
    for (auto it = paragraph.globalMatch(xml); it.hasNext();) {
      const QString p = it.next().captured(0);
      if (p.contains(QStringLiteral("<w:numPr>"))) found << p;
    }
    return found;
  };
  EXPECT_TRUE(WaitForFile(file,
                          [&](const QString& APath) {
                            xml = QString::fromUtf8(
                                ReadPackagePart(APath, QStringLiteral("word/document.xml")));
                            return numberedLines().size() == 3;
                          }))
      << "the saved paragraphs: " << xml.toStdString();
  const QStringList found = numberedLines();
  ASSERT_EQ(found.size(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(found[i].contains(lines[i])) << found[i].toStdString();
    EXPECT_TRUE(found[i].contains(QStringLiteral("<w:numId "))) << found[i].toStdString();
  }
  // The list the lines are items of, at its first level: decimal numbers, each followed by a full
  // stop.
  const QRegularExpression itemOf(QStringLiteral("<w:numPr>.*?<w:numId w:val=\"(\\d+)\""),
                                  QRegularExpression::DotMatchesEverythingOption);
  const QString numId = itemOf.match(found[0]).captured(1);
  ASSERT_FALSE(numId.isEmpty()) << found[0].toStdString();
  for (const QString& line : found) {
    EXPECT_EQ(itemOf.match(line).captured(1), numId) << "the lines are items of different lists";
    const QRegularExpressionMatch level =
        QRegularExpression(QStringLiteral("<w:ilvl w:val=\"(\\d+)\"")).match(line);
    EXPECT_TRUE(!level.hasMatch() || level.captured(1) == QStringLiteral("0")) << line.toStdString();
  }
  const QString numberingXml = QString::fromUtf8(ReadPackagePart(file, QStringLiteral("word/numbering.xml")));
  const QString abstractId =
      QRegularExpression(
          QStringLiteral("<w:num w:numId=\"%1\"[^>]*>\\s*<w:abstractNumId w:val=\"(\\d+)\"").arg(numId))
          .match(numberingXml)
          .captured(1);
  ASSERT_FALSE(abstractId.isEmpty()) << "the saved file does not define list " << numId.toStdString() << ": "
                                     << numberingXml.toStdString();
  const QString definition =
      QRegularExpression(
          QStringLiteral("<w:abstractNum w:abstractNumId=\"%1\".*?</w:abstractNum>").arg(abstractId),
          QRegularExpression::DotMatchesEverythingOption)
          .match(numberingXml)
          .captured(0);
  const QString firstLevel = QRegularExpression(QStringLiteral("<w:lvl w:ilvl=\"0\".*?</w:lvl>"),
                                                QRegularExpression::DotMatchesEverythingOption)
                                 .match(definition)
                                 .captured(0);
  EXPECT_TRUE(firstLevel.contains(QStringLiteral("<w:numFmt w:val=\"decimal\"")))
      << "the list's first level does not count in decimal numbers: " << firstLevel.toStdString();
  EXPECT_TRUE(firstLevel.contains(QStringLiteral("<w:lvlText w:val=\"%1.\"")))
      << "the list's first level does not show its number and a full stop: " << firstLevel.toStdString();
  QuitSaved(window, program);
}

// Russian and English words typed, selected, and Home > Change Case > UPPERCASE: every letter is a
// capital in the saved file, the Cyrillic ones too.
TEST_F(TVellumoGuiRibbonEditsTest, UpperCaseFromTheChangeCaseDropDownRaisesCyrillicLetters) {
  const QString file = WriteEmptyDocument(QStringLiteral("cased.docx"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TMenuEntryPlaces upper =
      MenuEntryPlaces(bounds.size(), Text(sVellumoTabHome), TdxRichEditCommandId::MakeTextUpperCase);
  ASSERT_GE(upper.Button.x(), 0) << "the Home tab has no Change Case drop-down with UPPERCASE";
  Type(window, QStringLiteral("Съешь ещё этих булок, yes"));
  Key(window, {QStringLiteral("ctrl+a")});
  const QImage typed = WindowShot(bounds);
  ASSERT_FALSE(typed.isNull());
  const QRect line = FirstInkLine(typed, PageInterior(typed));
  ASSERT_FALSE(line.isEmpty()) << "the typed words are not on the page";
  ChooseFromMenu(window, program, upper);
  // Capitals stand taller than the small letters: the line's upper band, above the small letters'
  // tops, fills with ink.
  const QRect band(line.left(), line.top(), line.width(), line.height() / 3);
  const int smallInk = InkCount(typed, band);
  bool raisedInk = false;
  const QImage raised = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return InkCount(AShot, band) > smallInk * 5 / 4 + 8; }, &raisedInk);
  SaveShot(raised, "vellumo-upper-case.png");
  EXPECT_TRUE(raisedInk) << "the line's upper band holds " << InkCount(raised, band) << " dark pixels, "
                         << smallInk << " before";

  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  String saved;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        saved = StoryText(*AModel.MainPieceTable());
        return saved == u"СЪЕШЬ ЕЩЁ ЭТИХ БУЛОК, YES";
      },
      read))
      << "the saved text: " << platform::ToUtf8(saved);
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// The caret in the third row of a table of four, and Table Tools > Split Table: the saved file
// holds two tables, the first two rows in the first, the last two in the second.
TEST_F(TVellumoGuiRibbonEditsTest, SplitTableAtTheThirdRowGivesTwoTables) {
  const QString file = Scratch.filePath(QStringLiteral("split.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    TdxTable& table = *main.InsertTable(0, 4, 2, 3000);
    FillCells(main, table, [](int32_t ARow, int32_t AColumn) {
      return AColumn == 0 ? u"Строка " + platform::IntToStr(ARow + 1) : String();
    });
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [toolsTab, split] = CommandItemCentres(bounds.size(), Text(sVellumoContextTables),
                                                    TdxRichEditCommandId::SplitTable, /*AContextual=*/true);
  ASSERT_GE(toolsTab.x(), 0) << "the window has no Table Tools tab";
  ASSERT_GE(split.x(), 0) << "the Table Tools tab has no Split Table item";
  // Into the first cell and two rows down: the Table Tools tab comes up.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Down")});
  WaitForSettledScreen();
  Click(window, toolsTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const QRect page = PageInterior(opened);
  const std::vector<int> rows = LineTops(opened, page);
  SaveShot(opened, "vellumo-split-table-before.png");
  ASSERT_EQ(rows.size(), 4u) << "the page does not show the four rows' lines";
  Click(window, split);
  // The paragraph between the two tables opens a line's gap between the second row and the third.
  const auto gapped = [&](const QImage& AShot) {
    const std::vector<int> tops = LineTops(AShot, page);
    return tops.size() == 4 && tops[1] == rows[1] && tops[2] - tops[1] > rows[2] - rows[1] + 8;
  };
  bool gap = false;
  const QImage after = WaitForWindowShot(bounds, gapped, &gap);
  SaveShot(after, "vellumo-split-table.png");
  EXPECT_TRUE(gap) << "no gap opened between the second row and the third on the page";

  Key(window, {QStringLiteral("ctrl+s")});
  QString xml;
  EXPECT_TRUE(WaitForFile(file,
                          [&](const QString& APath) {
                            xml = QString::fromUtf8(
                                ReadPackagePart(APath, QStringLiteral("word/document.xml")));
                            return Occurrences(xml, QStringLiteral("<w:tbl>")) == 2;
                          }))
      << "the saved file holds " << Occurrences(xml, QStringLiteral("<w:tbl>")) << " tables";
  // Row by row: the first table ends before the third row's text.
  const qsizetype secondTable =
      xml.indexOf(QStringLiteral("<w:tbl>"), xml.indexOf(QStringLiteral("</w:tbl>")));
  ASSERT_GT(secondTable, 0);
  const QString first = xml.left(secondTable), second = xml.mid(secondTable);
  EXPECT_TRUE(first.contains(QStringLiteral("Строка 1")) && first.contains(QStringLiteral("Строка 2")));
  EXPECT_TRUE(second.contains(QStringLiteral("Строка 3")) && second.contains(QStringLiteral("Строка 4")));
  EXPECT_FALSE(first.contains(QStringLiteral("Строка 3")));
  EXPECT_EQ(Occurrences(first, QStringLiteral("<w:tr>")) + Occurrences(first, QStringLiteral("<w:tr ")), 2);
  EXPECT_EQ(Occurrences(second, QStringLiteral("<w:tr>")) + Occurrences(second, QStringLiteral("<w:tr ")), 2);
  QuitSaved(window, program);
}

// A PAGEREF field showing the page of a bookmarked paragraph: a page break typed before that
// paragraph moves it to page 2, and the field keeps its "1" until F9 (the caret in the field) brings
// it up to date, on the page and in the saved file.
TEST_F(TVellumoGuiRibbonEditsTest, F9BringsAPageReferenceUpToDateAfterItsBookmarkMoved) {
  const QString file = Scratch.filePath(QStringLiteral("reference.docx"));
  {
    // "PAGEREF price" with the result "1"; then "Цена: сто рублей", the amount bookmarked.
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    const String code = u"PAGEREF price ", amount = u"сто рублей";
    main.InsertText(0, code + u"1");
    main.CreateFieldWithResult(0, static_cast<int32_t>(code.size()), 1);
    main.InsertParagraph(main.DocumentEndLogPosition());
    main.InsertText(main.DocumentEndLogPosition(), u"Цена: " + amount);
    main.CreateBookmark(main.DocumentEndLogPosition() - static_cast<int32_t>(amount.size()),
                        static_cast<int32_t>(amount.size()), u"price");
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const auto savedResult = [&](const String& AExpected, String& AResult) {
    bool read = false;
    return SavedFileHolds(
        file,
        [&](TdxDocumentModel& AModel) {
          auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
          if (main.Fields().Count() != 1) return false;
          AResult = ResultText(main, *main.Fields()[0]);
          return AResult == AExpected;
        },
        read);
  };
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TPanelPicture onSecondPage = PagePanel(bounds.size(), QStringLiteral("Страница 2 из 2"));
  const QRect field = FirstInkLine(opened, PageInterior(opened));
  ASSERT_FALSE(field.isEmpty()) << "the field's result is not on the page";
  // A page break before the bookmarked paragraph, the caret then on page 2.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("Down"), QStringLiteral("Home"),
               QStringLiteral("ctrl+Return")});
  bool moved = false;
  WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return Mismatch(AShot, onSecondPage) <= 3; }, &moved);
  EXPECT_TRUE(moved) << "the status bar does not show the caret on page 2 of 2";
  Key(window, {QStringLiteral("ctrl+s")});
  String result;
  EXPECT_TRUE(savedResult(u"1", result))
      << "before F9 the saved field shows \"" << platform::ToUtf8(result) << "\"";

  // Back on page 1, the field shows its "1" where it showed it at the start; only then is F9 pressed,
  // so that what changes there is the field's result, not the view coming back. The digit alone:
  // the caret stands at its left.
  const QRect digit = field.adjusted(2, -2, 12, 2);
  const QImage one = opened.copy(digit);
  Key(window, {QStringLiteral("ctrl+Home")});
  bool back = false;
  WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return AShot.copy(digit) == one; }, &back);
  ASSERT_TRUE(back) << "the page does not show the field's \"1\" again after Ctrl+Home";
  Key(window, {QStringLiteral("F9")});
  bool updated = false;
  // Another number than the "1": ink of a digit's height that is not the "1"'s.
  const int oneHeight = InkBounds(opened, digit).height();
  const QImage shot = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        const QRect ink = InkBounds(AShot, digit);
        return AShot.copy(digit) != one && InkCount(AShot, digit) > 4 &&
               std::abs(ink.height() - oneHeight) <= 2;
      },
      &updated);
  SaveShot(shot, "vellumo-field-updated.png");
  EXPECT_TRUE(updated) << "the field's \"1\" did not turn into another number on the page";
  Key(window, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(savedResult(u"2", result))
      << "after F9 the saved field shows \"" << platform::ToUtf8(result) << "\"";
  QuitSaved(window, program);
}

// Review > Range Editing Permissions gives Everyone the first paragraph, Review > Protect Document
// (no password) protects the rest: words typed inside the paragraph go in, a letter typed in the
// second is refused, and the saved file holds the range for everyone and the protection.
TEST_F(TVellumoGuiRibbonEditsTest, AProtectedDocumentTakesTypingOnlyInTheRangeGivenToEveryone) {
  const QString file = Scratch.filePath(QStringLiteral("protected.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    main.InsertText(0, u"Открытый текст для правки");
    main.InsertParagraph(main.DocumentEndLogPosition());
    main.InsertText(main.DocumentEndLogPosition(), u"Закрытый текст");
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QRect page = PageInterior(opened);
  const std::vector<int> lines = LineTops(opened, page);
  ASSERT_EQ(lines.size(), 2u) << "the page does not show the two paragraphs";
  const QRect secondLine(page.left(), lines[1] - 2, page.width(), lines[1] - lines[0]);
  const auto [reviewTab, permissions] = CommandItemCentres(
      bounds.size(), Text(sVellumoTabReview), TdxRichEditCommandId::ShowRangeEditingPermissionsForm);
  ASSERT_GE(reviewTab.x(), 0) << "the window has no Review tab";
  ASSERT_GE(permissions.x(), 0) << "the Review tab has no Range Editing Permissions item";
  const QPoint protect =
      CommandItemCentres(bounds.size(), Text(sVellumoTabReview), TdxRichEditCommandId::ProtectDocument)
          .second;
  ASSERT_GE(protect.x(), 0) << "the Review tab has no Protect Document item";

  // The first paragraph selected, and the dialog over it.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("shift+End")});
  Click(window, reviewTab);
  WaitForSettledScreen();
  QStringList before = ProcessWindows(program.processId());
  Click(window, permissions);
  const QString dialog = WaitForWindowBeyond(program.processId(), before, 30000);
  ASSERT_FALSE(dialog.isEmpty()) << "the Range Editing Permissions item opened no dialog";
  const QRect dialogBounds = SettledGeometry(dialog);
  // Where the groups list has its first entry, and which group that is, as the same dialog made
  // here over the window's editor shows it.
  QPoint firstGroup(-1, -1);
  QString groupName, groupShown;
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    TdxRangeEditingPermissionsFormControllerParameters parameters;
    parameters.Control = &laidOut->RichEdit();
    TdxRangeEditingPermissionsForm form(&laidOut->RichEdit(), parameters, TdxRichEditDocumentUnit::Document);
    form.resize(dialogBounds.size());
    form.show();
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    QListWidget& groups = *form.GroupList();
    if (groups.count() > 0) {
      groupName = groups.item(0)->data(Qt::UserRole).toString();
      groupShown = groups.item(0)->text();
      firstGroup = groups.viewport()->mapTo(&form, groups.visualItemRect(groups.item(0)).center());
    }
  }
  SaveShot(WindowShot(dialogBounds), "vellumo-permissions-dialog.png");
  ASSERT_EQ(groupName, QStringLiteral("Everyone")) << "the dialog offers no group for everyone";
  EXPECT_EQ(groupShown, QString::fromUtf16(u"Все")) << "the group for everyone is shown as the file names it";
  // The entry chosen, checked with the space bar; Enter is OK.
  Click(dialog, firstGroup);
  Key(dialog, {QStringLiteral("space"), QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(dialog, program.processId())) << "the permissions dialog stayed open";

  before = ProcessWindows(program.processId());
  Click(window, protect);
  const QString password = WaitForWindowBeyond(program.processId(), before, 30000);
  ASSERT_FALSE(password.isEmpty()) << "Protect Document asked for no password";
  SettledGeometry(password);
  Key(password, {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(password, program.processId())) << "the password dialog stayed open";

  // After the first word of the open paragraph, then at the end of the protected one.
  Key(window, {QStringLiteral("ctrl+Home"), QStringLiteral("ctrl+Right")});
  Type(window, QStringLiteral("ещё "));
  Key(window, {QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral("X"));
  const QImage typed = WaitForWindowShot(bounds, [&, &opened = opened](const QImage& AShot) {
    return InkBounds(AShot, QRect(page.left(), lines[0] - 2, page.width(), lines[1] - lines[0])).width() >
           InkBounds(opened, QRect(page.left(), lines[0] - 2, page.width(), lines[1] - lines[0])).width() +
               10;
  });
  SaveShot(typed, "vellumo-protected-typed.png");
  // The protected line is as wide as it was: the caret at its end may add a pixel or two, a letter
  // would add its glyph's width.
  EXPECT_LE(InkBounds(typed, secondLine).width(), InkBounds(opened, secondLine).width() + 3)
      << "the protected paragraph changed on the page";

  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  String saved;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        saved = StoryText(*AModel.MainPieceTable());
        return saved.find(u"Открытый ещё текст для правки") != String::npos &&
               AModel.IsDocumentProtectionEnabled();
      },
      read))
      << "the saved text: " << platform::ToUtf8(saved);
  EXPECT_TRUE(read);
  EXPECT_EQ(saved.find(u"X"), String::npos) << "the letter typed in the protected paragraph went in";
  const QString xml = QString::fromUtf8(ReadPackagePart(file, QStringLiteral("word/document.xml")));
  const QRegularExpressionMatch start =
      QRegularExpression(QStringLiteral("<w:permStart [^>]*w:id=\"([^\"]+)\"[^>]*/>")).match(xml);
  ASSERT_TRUE(start.hasMatch()) << "the saved document has no range: " << xml.toStdString();
  EXPECT_TRUE(start.captured(0).contains(QStringLiteral("w:edGrp=\"everyone\"")))
      << start.captured(0).toStdString();
  const qsizetype end = xml.indexOf(QStringLiteral("<w:permEnd w:id=\"%1\"").arg(start.captured(1)));
  ASSERT_GT(end, start.capturedEnd()) << "the range has no end";
  // The range holds the open paragraph's words and not the protected one's.
  const QString range = xml.mid(start.capturedEnd(), end - start.capturedEnd());
  EXPECT_TRUE(range.contains(QStringLiteral("для правки")));
  EXPECT_FALSE(range.contains(QStringLiteral("Закрытый")));
  const QString settings = QString::fromUtf8(ReadPackagePart(file, QStringLiteral("word/settings.xml")));
  const QRegularExpressionMatch protection =
      QRegularExpression(QStringLiteral("<w:documentProtection [^>]*/>")).match(settings);
  ASSERT_TRUE(protection.hasMatch()) << "the saved settings hold no protection: " << settings.toStdString();
  EXPECT_TRUE(protection.captured(0).contains(QStringLiteral("w:edit=\"readOnly\"")))
      << protection.captured(0).toStdString();
  EXPECT_TRUE(QRegularExpression(QStringLiteral("w:enforcement=\"(1|true|on)\""))
                  .match(protection.captured(0))
                  .hasMatch())
      << protection.captured(0).toStdString();
  QuitSaved(window, program);
}
