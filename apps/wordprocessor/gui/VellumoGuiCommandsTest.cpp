// The word processor end to end, under the Russian locale, on ribbon items and keys that ended the
// program or did nothing: a text box inserted after a table (saved and opened again), landscape
// orientation, the rulers shown and hidden, a picture's caption, Ctrl+Space and a table's header
// row merged after a Shift+click, Ctrl+S after Insert > Table... (the window's own save); each
// driven by clicks and keys and checked in the saved file and on the screen (see
// VellumoGuiTestSupport.h).
#include <QBuffer>
#include <QMenu>
#include <QRegularExpression>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/view/CaretPosition.h"

using namespace vellumo_gui;

namespace {

// A text of the program's table, as its window shows it.
QString ProgramText(const platform::ResourceString& AText) {
  return QString::fromStdU16String(platform::GetResourceString(AText));
}

// The main document's XML of a saved DOCX file; empty while it does not read.
QString SavedMainXml(const QString& APath) {
  return QString::fromUtf8(ReadPackagePart(APath, QStringLiteral("word/document.xml")));
}

// The elements of a kind in an XML text, whole, in order.
QStringList XmlElements(const QString& AXml, const QString& AName) {
  QStringList found;
  const QRegularExpression pattern(QStringLiteral("<%1\\b.*?</%1>").arg(QRegularExpression::escape(AName)),
                                   QRegularExpression::DotMatchesEverythingOption);
  for (auto it = pattern.globalMatch(AXml); it.hasNext();) found << it.next().captured(0);
  return found;
}

// The mean difference of the grey levels of two pictures' equal areas.
double MeanGreyDifference(const QImage& AFirst, const QImage& ASecond, const QRect& AArea) {
  const QRect area = AArea.intersected(AFirst.rect()).intersected(ASecond.rect());
  if (area.isEmpty()) return 0;
  int64_t sum = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      sum += std::abs(qGray(AFirst.pixel(x, y)) - qGray(ASecond.pixel(x, y)));
  return static_cast<double>(sum) / (static_cast<double>(area.width()) * area.height());
}

// A dark square picture shown an inch wide, as RTF.
String InchPictureRtf() {
  QImage square(48, 48, QImage::Format_RGB32);
  square.fill(QColor(40, 40, 40));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  square.save(&buffer, "PNG");
  return u"{\\pict\\pngblip\\picw48\\pich48\\picwgoal1440\\pichgoal1440 " +
         QString::fromLatin1(png.toHex()).toStdU16String() + u"}";
}

}  // namespace

class TVellumoGuiCommandsTest : public TVellumoGuiRussianLocaleTest {
 protected:
  static void SetUpTestSuite() {
    TVellumoGuiRussianLocaleTest::SetUpTestSuite();
    InitializeRtfFormat();
  }
  void SetUp() override {
    TVellumoGuiRussianLocaleTest::SetUp();
    RegisterVellumoTexts();
    platform::Localizer::Instance().SetLocale(platform::TextTable::RussianLocale);
  }

  // A DOCX file of the document an RTF text describes, written by the engine.
  QString WriteRtfDocument(const QString& AName, const String& ARtf) {
    TdxRichEditControl control;
    control.InnerControl()->SetRtfText(ARtf);
    const QString path = Scratch.filePath(AName);
    control.SaveDocument(FromQ(path), TdxRichEditDocumentFormat::OpenXml);
    return path;
  }

  // Where a tab's header and its item captioned ACaption sit in the program's window, laid out in
  // this process; AEntry names an entry of the item's menu, whose place inside the open menu (from
  // its top left corner) comes third. (-1, -1) for what is not found.
  struct TItemPlaces {
    QPoint Tab{-1, -1};
    QPoint Item{-1, -1};
    QPoint Entry{-1, -1};
  };
  TItemPlaces ItemPlaces(const QSize& AWindowSize, const QString& ATab, const QString& ACaption,
                         const QString& AEntry = QString(), bool AContextual = false) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TFormVellumo& form = *laidOut;
    TItemPlaces places;
    TdxRibbonTab* tab = form.Ribbon().FindTab(ATab);
    if (tab == nullptr) return places;
    if (AContextual) form.Ribbon().SetTabVisible(*tab, true);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    places.Tab = ActivateTab(form, ATab);
    for (TdxRibbonGroup* group : tab->Groups())
      for (QToolButton* button : group->Items()) {
        if (button->text() != ACaption || !button->isVisible()) continue;
        places.Item = button->mapTo(&form, button->rect().center());
        QMenu* menu = button->menu();
        if (AEntry.isEmpty() || menu == nullptr) return places;
        for (QAction* action : menu->actions()) {
          if (action->text() != AEntry) continue;
          // The menu lays its entries out once it shows.
          menu->popup(QPoint(0, 0));
          for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
          places.Entry = menu->actionGeometry(action).center();
          menu->hide();
        }
        return places;
      }
    return places;
  }

  // The tab's header clicked, then its item, and the entry in the menu that opens where one is named.
  void Choose(const QString& AWindow, QProcess& AProgram, const TItemPlaces& APlaces) {
    Click(AWindow, APlaces.Tab);
    WaitForSettledScreen();
    const QStringList before = ProcessWindows(AProgram.processId());
    Click(AWindow, APlaces.Item);
    if (APlaces.Entry.x() < 0) return;
    const QString menu = WaitForWindowBeyond(AProgram.processId(), before);
    ASSERT_FALSE(menu.isEmpty()) << "the drop-down opened no menu";
    const QRect menuBounds = SettledGeometry(menu);
    ClickOnScreen(menuBounds.topLeft() + APlaces.Entry);
    ASSERT_TRUE(WaitForWindowGone(menu, AProgram.processId())) << "the menu stayed open";
  }

  // The caption of the window's item for an editor command (an editor action's, else the item's).
  static QString ItemCaption(TFormVellumo& AForm, TdxRichEditCommandId ACommand) {
    const QString caption = CommandCaption(AForm, ACommand);
    if (!caption.isEmpty()) return caption;
    for (const auto& [id, action] : AForm.EditorCommandActions())
      if (id == ACommand) return QString::fromStdU16String(action->Caption());
    return {};
  }
  QString ItemCaption(const QSize& AWindowSize, TdxRichEditCommandId ACommand) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    return ItemCaption(*laidOut, ACommand);
  }

  // The program is still there and its window with it.
  void ExpectRunning(QProcess& AProgram, const QString& AWindow) {
    EXPECT_EQ(AProgram.state(), QProcess::Running) << "the program ended";
    EXPECT_FALSE(WindowName(AWindow).isEmpty()) << "the window went";
  }
};

// New words, Return, Insert > Table... and OK, Ctrl+End (the caret after the table), Insert > Text
// Box and words typed in it: the program stays, the words show in the box on the screen, the saved
// file has the table and the box with its words, and the program opens it again.
TEST_F(TVellumoGuiCommandsTest, ATextBoxAfterATableIsInsertedSavedAndOpenedAgain) {
  const QString file = WriteDocument(QStringLiteral("box.docx"), QStringLiteral("Текст"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QString insertTab = ProgramText(sVellumoTabInsert);
  const TItemPlaces table = ItemPlaces(bounds.size(), insertTab, ProgramText(sVellumoActionInsertTable));
  ASSERT_GE(table.Item.x(), 0) << "the Insert tab has no Table item";
  const TItemPlaces box =
      ItemPlaces(bounds.size(), insertTab, ItemCaption(bounds.size(), TdxRichEditCommandId::InsertTextBox));
  ASSERT_GE(box.Item.x(), 0) << "the Insert tab has no Text Box item";

  Key(window, {QStringLiteral("ctrl+End"), QStringLiteral("Return")});
  const QStringList before = ProcessWindows(program.processId());
  Choose(window, program, table);
  const QString dialog = WaitForWindowBeyond(program.processId(), before);
  ASSERT_FALSE(dialog.isEmpty()) << "Insert > Table opened no dialog";
  Key(dialog, {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(dialog, program.processId())) << "the table dialog stayed";
  Key(window, {QStringLiteral("ctrl+End")});
  const QImage withTable = WindowShot(bounds);
  ASSERT_FALSE(withTable.isNull());
  const QRect page = PageInterior(withTable);
  Choose(window, program, box);
  ExpectRunning(program, window);
  Type(window, QStringLiteral("в рамке"));
  bool typed = false;
  const QImage boxed = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return InkCount(AShot, page) > InkCount(withTable, page) + 60; },
      &typed);
  SaveShot(boxed, "vellumo-text-box-after-table.png");
  ExpectRunning(program, window);
  EXPECT_TRUE(typed) << "the box and its words do not show on the page";

  Key(window, {QStringLiteral("ctrl+s")});
  QString xml;
  // The box's words without their runs' tags (auto-correct capitalises the first; typing splits runs).
  const auto boxWords = [](const QString& AXml) {
    const QStringList boxes = XmlElements(AXml, QStringLiteral("w:txbxContent"));
    return boxes.isEmpty()
               ? QString()
               : QString(boxes.front()).remove(QRegularExpression(QStringLiteral("<[^>]*>"))).toLower();
  };
  EXPECT_TRUE(WaitForFile(file,
                          [&](const QString& APath) {
                            xml = SavedMainXml(APath);
                            return xml.contains(QStringLiteral("<w:tbl>")) &&
                                   boxWords(xml) == QStringLiteral("в рамке");
                          }))
      << "the saved file: " << xml.left(4000).toStdString();
  QuitSaved(window, program);

  // Opened again: the window is there, with the table and the box.
  TShownDocument again;
  ASSERT_NO_FATAL_FAILURE(Show(file, again));
  ExpectRunning(*Programs.back(), again.Window);
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        return main.Tables()->Count() == 1 && GetFloatingObjectAnchorRuns(main).size() == 1;
      },
      read));
  EXPECT_TRUE(read);
}

// Page Layout > Orientation > Landscape: the page on the screen grows wider than the portrait one,
// and the saved section is landscape, wider than high.
TEST_F(TVellumoGuiCommandsTest, LandscapeTurnsThePageOnTheScreenAndInTheFile) {
  const QString file = WriteDocument(QStringLiteral("landscape.docx"), QStringLiteral("Широкая страница"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TItemPlaces landscape =
      ItemPlaces(bounds.size(), ProgramText(sVellumoTabPageLayout), ProgramText(sVellumoOrientationGallery),
                 ItemCaption(bounds.size(), TdxRichEditCommandId::SetLandscapePageOrientation));
  ASSERT_GE(landscape.Item.x(), 0) << "the Page Layout tab has no Orientation drop-down";
  ASSERT_GE(landscape.Entry.x(), 0) << "the Orientation drop-down has no Landscape entry";
  const int portraitWidth = PageInterior(opened).width();
  Choose(window, program, landscape);
  bool wider = false;
  const QImage turned = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return PageInterior(AShot).width() > portraitWidth + 200; }, &wider);
  SaveShot(turned, "vellumo-landscape.png");
  EXPECT_TRUE(wider) << "the page is " << PageInterior(turned).width() << " pixels wide, " << portraitWidth
                     << " before";

  Key(window, {QStringLiteral("ctrl+s")});
  QString section;
  EXPECT_TRUE(WaitForFile(file, [&](const QString& APath) {
    const QStringList sections = XmlElements(SavedMainXml(APath), QStringLiteral("w:sectPr"));
    section = sections.isEmpty() ? QString() : sections.front();
    return section.contains(QStringLiteral("w:orient=\"landscape\""));
  })) << section.toStdString();
  const QRegularExpressionMatch size =
      QRegularExpression(QStringLiteral("<w:pgSz w:w=\"(\\d+)\" w:h=\"(\\d+)\"")).match(section);
  ASSERT_TRUE(size.hasMatch()) << section.toStdString();
  EXPECT_GT(size.captured(1).toInt(), size.captured(2).toInt()) << "the landscape page is higher than wide";
  QuitSaved(window, program);
}

// View > Horizontal Ruler and Vertical Ruler: each ruler goes from the screen as soon as it is
// clicked, with no key pressed after it, and comes back on the second click.
TEST_F(TVellumoGuiCommandsTest, TheRulerItemsHideAndShowTheRulersAtOnce) {
  const QString file = WriteDocument(QStringLiteral("rulers.docx"), QStringLiteral("Линейки"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  struct TRuler {
    const char* Name;
    TdxRichEditCommandId Command;
    QRect Place;
    TItemPlaces Item;
  };
  std::vector<TRuler> rulers = {{"horizontal", TdxRichEditCommandId::ToggleShowHorizontalRuler, {}, {}},
                                {"vertical", TdxRichEditCommandId::ToggleShowVerticalRuler, {}, {}}};
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    laidOut->LoadDocumentFromFile(FromQ(file));
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    for (TRuler& ruler : rulers) {
      QWidget* widget = ruler.Command == TdxRichEditCommandId::ToggleShowHorizontalRuler
                            ? static_cast<QWidget*>(laidOut->RulerHost().HorizontalRuler())
                            : laidOut->RulerHost().VerticalRuler();
      ASSERT_TRUE(widget->isVisible()) << ruler.Name << " ruler not shown at the start";
      ruler.Place = QRect(widget->mapTo(laidOut.get(), QPoint(0, 0)), widget->size());
    }
  }
  for (TRuler& ruler : rulers) {
    ruler.Item =
        ItemPlaces(bounds.size(), ProgramText(sVellumoTabView), ItemCaption(bounds.size(), ruler.Command));
    ASSERT_GE(ruler.Item.Item.x(), 0) << "the View tab has no item for the " << ruler.Name << " ruler";
  }
  for (const TRuler& ruler : rulers) {
    SCOPED_TRACE(ruler.Name);
    const QImage shown = WindowShot(bounds);
    ASSERT_FALSE(shown.isNull());
    Choose(window, program, ruler.Item);
    bool gone = false;
    const QImage hidden = WaitForWindowShot(
        bounds, [&](const QImage& AShot) { return MeanGreyDifference(shown, AShot, ruler.Place) > 20; },
        &gone);
    SaveShot(hidden, ruler.Name == std::string("horizontal") ? "vellumo-ruler-hidden-h.png"
                                                             : "vellumo-ruler-hidden-v.png");
    EXPECT_TRUE(gone) << "the ruler stays on the screen after its item was clicked";
    Click(window, ruler.Item.Item);
    bool back = false;
    WaitForWindowShot(
        bounds, [&](const QImage& AShot) { return MeanGreyDifference(shown, AShot, ruler.Place) < 5; },
        &back);
    EXPECT_TRUE(back) << "the ruler does not come back on the second click";
  }
  ExpectRunning(program, window);
}

// A picture in the text, the caret after it, References > Insert Caption > Figures Caption: the
// caption is a line of its own below the picture on the screen, and in the saved file a paragraph
// of its own after the picture's, in the Caption style, with the label and its number field; the
// picture's paragraph holds no label.
TEST_F(TVellumoGuiCommandsTest, AFiguresCaptionIsAParagraphOfItsOwnBelowThePicture) {
  const QString file = WriteRtfDocument(
      QStringLiteral("caption.docx"),
      u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard " + InchPictureRtf() + u"\\par}");
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const TItemPlaces caption =
      ItemPlaces(bounds.size(), ProgramText(sVellumoTabReferences), ProgramText(sVellumoInsertCaption),
                 ItemCaption(bounds.size(), TdxRichEditCommandId::InsertFigureCaption));
  ASSERT_GE(caption.Entry.x(), 0) << "the References tab has no Insert Caption > Figures Caption";
  const QRect page = PageInterior(opened);
  // The picture: the dark square on the page.
  const QRect square = InkBounds(opened, page, 80);
  ASSERT_GT(square.height(), 40) << "the picture does not show";
  Key(window, {QStringLiteral("ctrl+End")});
  Choose(window, program, caption);
  // The caption's words (blue, lighter than the square) in the rows below it.
  const QRect below(page.left(), square.bottom() + 2, page.width(), 60);
  bool shown = false;
  const QImage captioned = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return InkCount(AShot, below, 200) > 40; }, &shown);
  SaveShot(captioned, "vellumo-caption.png");
  EXPECT_TRUE(shown) << "no caption below the picture";
  EXPECT_EQ(InkCount(captioned,
                     QRect(page.left(), square.top(), square.left() - page.left() - 2, square.height()), 200),
            0)
      << "words beside the picture, on its line";

  Key(window, {QStringLiteral("ctrl+s")});
  QStringList paragraphs;
  EXPECT_TRUE(WaitForFile(file, [&](const QString& APath) {
    paragraphs = XmlElements(SavedMainXml(APath), QStringLiteral("w:p"));
    return paragraphs.size() >= 2 && paragraphs.join(QString()).contains(QStringLiteral("SEQ"));
  })) << paragraphs.join(QStringLiteral("\n")).toStdString();
  ASSERT_GE(paragraphs.size(), 2);
  const auto picture = std::find_if(paragraphs.begin(), paragraphs.end(), [](const QString& AParagraph) {
    return AParagraph.contains(QStringLiteral("<w:drawing"));
  });
  ASSERT_NE(picture, paragraphs.end()) << "the picture was not saved";
  ASSERT_NE(picture + 1, paragraphs.end()) << "no paragraph after the picture's";
  EXPECT_FALSE(picture->contains(QStringLiteral("Рисунок"))) << "the label went into the picture's paragraph";
  const QString& label = *(picture + 1);
  // The Caption style by its name, under whatever identifier the file gives it.
  QString captionId;
  for (const QString& style :
       XmlElements(QString::fromUtf8(ReadPackagePart(file, QStringLiteral("word/styles.xml"))),
                   QStringLiteral("w:style")))
    if (style.contains(QStringLiteral("<w:name w:val=\"Caption\"/>")))
      captionId = QRegularExpression(QStringLiteral("w:styleId=\"([^\"]+)\"")).match(style).captured(1);
  ASSERT_FALSE(captionId.isEmpty()) << "the file has no Caption style";
  EXPECT_TRUE(label.contains(QStringLiteral("<w:pStyle w:val=\"%1\"/>").arg(captionId)))
      << label.toStdString();
  EXPECT_TRUE(label.contains(QStringLiteral("Рисунок"))) << label.toStdString();
  EXPECT_TRUE(label.contains(QStringLiteral("SEQ Figure"))) << label.toStdString();
  QuitSaved(window, program);
}

// Bold words, Ctrl+A and Ctrl+Space: the words lose their bold on the screen (thinner ink) and in
// the saved file.
TEST_F(TVellumoGuiCommandsTest, CtrlSpaceClearsTheCharacterFormatting) {
  const QString file = WriteRtfDocument(
      QStringLiteral("plain.docx"),
      u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\pard{\\b\\fs28 Жирные слова отчёта}\\par}");
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QRect page = PageInterior(opened);
  const int boldInk = InkCount(opened, page);
  ASSERT_GT(boldInk, 100) << "the words do not show";
  Key(window, {QStringLiteral("ctrl+a"), QStringLiteral("ctrl+space")});
  bool thinner = false;
  const QImage cleared = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return InkCount(AShot, page) < boldInk * 9 / 10; }, &thinner);
  SaveShot(cleared, "vellumo-ctrl-space.png");
  EXPECT_TRUE(thinner) << "the words keep their weight: " << InkCount(cleared, page) << " of " << boldInk;
  Key(window, {QStringLiteral("ctrl+s")});
  QString xml;
  EXPECT_TRUE(WaitForFile(file, [&](const QString& APath) {
    xml = SavedMainXml(APath);
    return xml.contains(QStringLiteral("Жирные слова")) && !xml.contains(QStringLiteral("<w:b/>")) &&
           !xml.contains(QStringLiteral("<w:b "));
  })) << xml.left(3000).toStdString();
  QuitSaved(window, program);
}

// A table of four columns whose header row is still empty, a click in the row's first cell and a
// Shift+click in its last, then Table Tools > Merge Cells: the selection covers the whole row on
// the screen, and the saved file's header row is one cell spanning the four columns.
TEST_F(TVellumoGuiCommandsTest, AShiftClickedHeaderRowMergesIntoOneCell) {
  String rtf = u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}";
  for (int row = 0; row < 5; ++row) {
    rtf += u"\\trowd";
    for (int column = 1; column <= 4; ++column) rtf += u"\\cellx" + platform::IntToStr(column * 2000);
    rtf += u"\\pard\\intbl";
    for (int column = 0; column < 4; ++column) rtf += row == 0 ? String(u"\\cell") : String(u" ячейка\\cell");
    rtf += u"\\row";
  }
  rtf += u"\\pard\\par}";
  const QString file = WriteRtfDocument(QStringLiteral("merge.docx"), rtf);
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  // The first and the last header cells' words, placed as the same window made here lays them out.
  QPoint first(-1, -1), last(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    laidOut->LoadDocumentFromFile(FromQ(file));
    TdxRichEditControl& editor = laidOut->RichEdit();
    auto& main = *static_cast<TdxPieceTable*>(editor.DocumentModel()->MainPieceTable());
    TdxTableCellCollection& cells = *main.Tables()->First()->Rows()->First()->Cells();
    // The header's cells are empty, as a new table's are: a click a little right of where each
    // one's text would start.
    for (int32_t column : {0, 3}) {
      const int32_t at =
          main.Paragraphs()->GetItem(cells.Items(column)->StartParagraphIndex())->LogPosition();
      auto& selection = *static_cast<TdxSelection*>(editor.DocumentModel()->Selection());
      editor.DocumentModel()->BeginUpdate();
      selection.SetStart(at);
      selection.SetEnd(at);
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
      const QPoint inEditor =
          QPoint(caret.Left, (caret.Top + caret.Bottom) / 2) + editor.ViewPixelBounds().topLeft();
      (column == 0 ? first : last) = editor.mapTo(laidOut.get(), inEditor) + QPoint(20, 0);
    }
  }
  ASSERT_GE(first.x(), 0);
  ASSERT_GT(last.x(), first.x() + 300) << "the header cells are not laid out apart";
  const TItemPlaces merge =
      ItemPlaces(bounds.size(), ProgramText(sVellumoContextTables),
                 ItemCaption(bounds.size(), TdxRichEditCommandId::MergeTableCells), QString(), true);
  ASSERT_GE(merge.Item.x(), 0) << "Table Tools has no Merge Cells item";

  Click(window, first);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("keydown"), QStringLiteral("shift")}));
  Click(window, last);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("keyup"), QStringLiteral("shift")}));
  // The selection's tint spans the row from the first cell's words to the last's.
  bool wholeRow = false;
  const QImage selected = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        const QRect tint =
            TintBounds(AShot, QRect(first.x() - 150, first.y() - 12, last.x() - first.x() + 400, 24));
        return !tint.isEmpty() && tint.left() < first.x() && tint.right() > last.x();
      },
      &wholeRow);
  SaveShot(selected, "vellumo-header-row-selected.png");
  EXPECT_TRUE(wholeRow) << "the selection does not cover the whole header row";
  Choose(window, program, merge);
  Key(window, {QStringLiteral("ctrl+s")});
  QString row;
  EXPECT_TRUE(WaitForFile(file,
                          [&](const QString& APath) {
                            const QStringList rows = XmlElements(SavedMainXml(APath), QStringLiteral("w:tr"));
                            row = rows.isEmpty() ? QString() : rows.front();
                            return row.count(QStringLiteral("<w:tc>")) == 1;
                          }))
      << "the header row saved: " << row.toStdString();
  EXPECT_TRUE(row.contains(QStringLiteral("<w:gridSpan w:val=\"4\"/>"))) << row.toStdString();
  QuitSaved(window, program);
}

// A new document, a line typed, Insert > Table... closed with Return, text typed into the first cell,
// Ctrl+P and Ctrl+S, the keys going on to whatever has the focus as the dialog left it (the window is not
// focused again: without a window manager the toolkit then counts no window active, and its
// shortcuts are not matched). The window's own save runs all the same: its title names the file
// chosen, and the next edit and Ctrl+S write that file again without a dialog.
TEST_F(TVellumoGuiTest, CtrlSAfterInsertTableSavesThroughTheWindow) {
  // A Latin name keeps the typed path clear of the layout switches the Cyrillic text needs.
  const QString file = Scratch.filePath(QStringLiteral("table.docx"));
  const QString saveDialogs = QStringLiteral("^(Save As|Сохранить как|Сохранение файла)$");
  QProcess& program = Start({});
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window \"Новый документ - Scrivora\" appeared";
  const QRect bounds = Geometry(window);
  bool painted = false;
  const QImage empty = WaitForPaintedWindow(bounds, &painted);
  ASSERT_TRUE(painted) << "the window was never painted";
  QPoint insertTab(-1, -1), tableItem(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(bounds.size());
    insertTab = ActivateTab(*laidOut, QStringLiteral("Вставка"));
    for (TdxRibbonGroup* group : laidOut->Ribbon().FindTab(QStringLiteral("Вставка"))->Groups())
      for (QToolButton* button : group->Items())
        if (button->text() == dxToQString(laidOut->InsertTableAction().Caption()) && button->isVisible())
          tableItem = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(tableItem.x(), 0) << "the Insert tab has no Table item";
  Click(window, PageInterior(empty).center());
  Type(window, QStringLiteral("Проверка сохранения"));
  Key({QStringLiteral("Return")});
  Click(window, insertTab);
  Click(window, tableItem);
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Вставить таблицу$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Insert Table dialog did not open";
  Key(dialogs.first(), {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForNoWindow(QStringLiteral("^Вставить таблицу$"))) << "the Insert Table dialog stayed open";
  ASSERT_NO_FATAL_FAILURE(EnsureCyrillicKeys());
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"),
                            QStringLiteral("абв")}));
  // Ctrl+P there opens the window's print dialog; closed with Escape, the focus is left alike.
  Key({QStringLiteral("ctrl+p")});
  const QStringList prints = WaitForWindows(QStringLiteral("^(Print|Печать)$"), 30000);
  EXPECT_FALSE(prints.isEmpty()) << "Ctrl+P after the table dialog opened no print dialog";
  if (!prints.isEmpty()) {
    Key(prints.first(), {QStringLiteral("Escape")});
    ASSERT_TRUE(WaitForNoWindow(QStringLiteral("^(Print|Печать)$"))) << "the print dialog stayed open";
  }
  Key({QStringLiteral("ctrl+s")});
  const QStringList saves = WaitForWindows(saveDialogs, 30000);
  ASSERT_FALSE(saves.isEmpty()) << "Ctrl+S on the new document asked for no file";
  Type(saves.first(), file);
  Key(saves.first(), {QStringLiteral("Return")});
  EXPECT_TRUE(WaitForTitle(window, QStringLiteral("^table\\.docx - Scrivora$")))
      << "the window did not take the saved file: its title is \"" << WindowName(window).toStdString()
      << "\"";
  const auto holds = [](const char16_t* AWords) {
    return [AWords](TdxDocumentModel& AModel) {
      auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
      const String text = StoryText(main);
      return main.Tables()->Count() == 1 && text.find(u"Проверка сохранения") != String::npos &&
             text.find(AWords) != String::npos;
    };
  };
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(file, holds(u"абв"), read))
      << "the saved file lacks the line, the table or its text";
  EXPECT_TRUE(read);
  // The second save goes to the same file, with nothing asked.
  Type(window, QStringLiteral("где"));
  Key(window, {QStringLiteral("ctrl+s")});
  EXPECT_TRUE(SavedFileHolds(file, holds(u"абвгде"), read)) << "the second Ctrl+S did not write the file";
  EXPECT_TRUE(WaitForWindows(saveDialogs, 2000).isEmpty()) << "the second Ctrl+S asked for a file again";
  QuitSaved(window, program);
}
