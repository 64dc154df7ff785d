// The word processor end to end on what a document is made of and where it comes from: a picture
// chosen in the program's file dialog, a table of contents from the References tab, a document
// opened again from the backstage view's recent list, a boxed paragraph on the page (see
// VellumoGuiTestSupport.h).
#include <QBuffer>
#include <QDateTime>
#include <QListWidget>
#include <QRegularExpression>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "platform/ui/qt/RibbonGallery.h"
#include "platform/zip/Zip.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/formatting/BorderInfo.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/utils/UnitConverter.h"

using namespace vellumo_gui;

namespace {

// What a saved DOCX file holds of its pictures: the main document's XML, and the part that its
// first drawing's picture names through the document's relationships (empty when there is none);
// nothing when the file is no readable package (the program may still be writing it).
struct TSavedPicture {
  QString DocumentXml;
  QString PartName;
  QByteArray Part;
};
std::optional<TSavedPicture> ReadSavedPicture(const QString& APath) {
  QFile file(APath);
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray bytes = file.readAll();
  try {
    platform::ZipReader zip(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    const auto extract = [&](const QString& AName) {
      const String name = AName.toStdU16String();
      if (!zip.Exists(name)) return QByteArray();
      const std::vector<uint8_t> data = zip.Extract(name);
      return QByteArray(reinterpret_cast<const char*>(data.data()), static_cast<qsizetype>(data.size()));
    };
    TSavedPicture saved;
    saved.DocumentXml = QString::fromUtf8(extract(QStringLiteral("word/document.xml")));
    if (saved.DocumentXml.isEmpty()) return std::nullopt;
    const QRegularExpressionMatch embed =
        QRegularExpression(QStringLiteral("<a:blip [^>]*r:embed=\"([^\"]+)\"")).match(saved.DocumentXml);
    if (!embed.hasMatch()) return saved;
    const QString relations = QString::fromUtf8(extract(QStringLiteral("word/_rels/document.xml.rels")));
    const QRegularExpression relation(QStringLiteral("<Relationship [^>]*Id=\"%1\"[^>]*/>")
                                          .arg(QRegularExpression::escape(embed.captured(1))));
    const QRegularExpressionMatch found = relation.match(relations);
    const QRegularExpressionMatch target =
        QRegularExpression(QStringLiteral("Target=\"([^\"]+)\"")).match(found.captured(0));
    if (!target.hasMatch()) return saved;
    // A target is absolute in the package, or relative to the document's folder.
    const QString name = target.captured(1);
    saved.PartName = name.startsWith(QLatin1Char('/')) ? name.mid(1) : QStringLiteral("word/") + name;
    saved.Part = extract(saved.PartName);
    return saved;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// The text a field shows (its result), the codes of the fields nested in it left out.
String FieldResultText(TdxPieceTable& ATable, const TdxField& AField) {
  const auto start = [&](int32_t ARun) {
    return TdxDocumentModelPosition::FromRunStart(&ATable, ARun).LogPosition();
  };
  const auto end = [&](int32_t ARun) {
    return TdxDocumentModelPosition::FromRunEnd(&ATable, ARun).LogPosition();
  };
  const int32_t from = end(AField.Code().End());
  const int32_t to = start(AField.Result().End());
  // The nested fields' codes, in order, left out.
  std::vector<std::pair<int32_t, int32_t>> codes;
  for (int32_t i = 0; i < ATable.Fields().Count(); ++i) {
    const TdxField* field = ATable.Fields()[i];
    if (field == &AField || field->Parent() == nullptr) continue;
    const int32_t codeFrom = start(field->Code().Start());
    const int32_t codeTo = end(field->Code().End());
    if (codeFrom >= from && codeTo <= to) codes.emplace_back(codeFrom, codeTo);
  }
  std::sort(codes.begin(), codes.end());
  String text;
  int32_t at = from;
  for (const auto& [codeFrom, codeTo] : codes) {
    if (codeFrom > at) text += ATable.GetPlainText(at, codeFrom - at);
    at = std::max(at, codeTo);
  }
  if (to > at) text += ATable.GetPlainText(at, to - at);
  return text;
}

}  // namespace

// Insert > Picture from the ribbon, the PNG file chosen in the program's own file dialog: the
// picture shows on the page, and the saved file holds it as a media part with a drawing in the
// document that refers to it.
TEST_F(TVellumoGuiTest, APictureChosenInTheFileDialogShowsOnThePageAndReachesTheSavedFile) {
  // A picture in a colour nothing else on the screen has, 120 by 80 pixels.
  const QColor colour(200, 30, 160);
  const QString png = Scratch.filePath(QStringLiteral("swatch.png"));
  {
    QImage swatch(120, 80, QImage::Format_RGB32);
    swatch.fill(colour);
    ASSERT_TRUE(swatch.save(png, "PNG"));
  }
  const QString file =
      WriteDocument(QStringLiteral("pictured.docx"), QStringLiteral("Words before the picture"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  EXPECT_EQ(PixelsNear(opened, opened.rect(), colour), 0)
      << "the picture's colour is there before the picture";
  const auto [insertTab, pictureItem] =
      CommandItemCentres(bounds.size(), QStringLiteral("Вставка"), TdxRichEditCommandId::InsertPicture);
  ASSERT_GE(insertTab.x(), 0) << "the window has no Insert tab";
  ASSERT_GE(pictureItem.x(), 0) << "the Insert tab has no Picture item";
  Key(window, {QStringLiteral("ctrl+End")});
  Click(window, insertTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const QStringList before = ProcessWindows(program.processId());
  Click(window, pictureItem);
  const QString dialog = WaitForWindowBeyond(program.processId(), before, 30000);
  ASSERT_FALSE(dialog.isEmpty()) << "the Picture item opened no file dialog";
  SaveShot(WindowShot(SettledGeometry(dialog).intersected(QRect(0, 0, 1280, 800))),
           "vellumo-picture-dialog.png");
  // The dialog opens with the caret in its file name box.
  Type(dialog, png);
  Key(dialog, {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(dialog, program.processId())) << "the file dialog stayed open";
  bool shown = false;
  const QImage pictured = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return PixelsNear(AShot, AShot.rect(), colour) > 120 * 80 / 2; },
      &shown);
  SaveShot(pictured, "vellumo-picture-inserted.png");
  EXPECT_TRUE(shown) << "the page does not show the picture ("
                     << PixelsNear(pictured, pictured.rect(), colour) << " pixels of its colour)";
  // On the page, after the words: below the first line's top and inside the page.
  const QRect page = PageInterior(pictured);
  EXPECT_GT(PixelsNear(pictured, page, colour), 120 * 80 / 2) << "the picture is not on the page";

  Key(window, {QStringLiteral("ctrl+s")});
  std::optional<TSavedPicture> saved;
  const bool hasPicture = WaitForFile(file, [&](const QString& APath) {
    saved = ReadSavedPicture(APath);
    return saved && !saved->Part.isEmpty();
  });
  ASSERT_TRUE(saved) << "the saved file does not read as a package";
  ASSERT_TRUE(hasPicture) << "the saved file's drawing names no picture part ("
                          << saved->PartName.toStdString() << ")";
  // The part is the picture: a PNG of its size and colour.
  EXPECT_TRUE(saved->Part.startsWith("\x89PNG")) << saved->PartName.toStdString() << " is no PNG";
  const QImage part = QImage::fromData(saved->Part);
  ASSERT_FALSE(part.isNull()) << saved->PartName.toStdString() << " is no picture";
  EXPECT_EQ(part.size(), QSize(120, 80));
  EXPECT_EQ(part.pixelColor(60, 40).rgb(), colour.rgb());
  // The drawing is inline, in the body's paragraph with the words.
  const QString& xml = saved->DocumentXml;
  EXPECT_TRUE(xml.contains(QStringLiteral("<w:drawing>"))) << "the document has no drawing";
  EXPECT_TRUE(xml.contains(QStringLiteral("<wp:inline"))) << "the drawing is not inline";
  EXPECT_TRUE(xml.contains(QStringLiteral("Words before the picture")));
  QuitSaved(window, program);
}

// Insert > Picture from the ribbon takes the chosen file's name as the picture's description; the
// picture saved then, undone and redone, deleted by Backspace and brought back by Ctrl+Z is the
// same picture on the screen and in the next save: its wp:docPr (name and description) as before.
TEST_F(TVellumoGuiTest, APictureBroughtBackByUndoKeepsItsNameAndDescription) {
  const QColor colour(30, 170, 90);
  const QString png = Scratch.filePath(QStringLiteral("green-swatch.png"));
  {
    QImage swatch(100, 60, QImage::Format_RGB32);
    swatch.fill(colour);
    ASSERT_TRUE(swatch.save(png, "PNG"));
  }
  const QString file =
      WriteDocument(QStringLiteral("undone.docx"), QStringLiteral("Words before the picture"));
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const auto [insertTab, pictureItem] =
      CommandItemCentres(bounds.size(), QStringLiteral("Вставка"), TdxRichEditCommandId::InsertPicture);
  ASSERT_GE(pictureItem.x(), 0) << "the Insert tab has no Picture item";
  Key(window, {QStringLiteral("ctrl+End")});
  Click(window, insertTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  const QStringList before = ProcessWindows(program.processId());
  Click(window, pictureItem);
  const QString dialog = WaitForWindowBeyond(program.processId(), before, 30000);
  ASSERT_FALSE(dialog.isEmpty()) << "the Picture item opened no file dialog";
  Type(dialog, png);
  Key(dialog, {QStringLiteral("Return")});
  ASSERT_TRUE(WaitForWindowGone(dialog, program.processId())) << "the file dialog stayed open";
  // Whether the page shows the picture, waited for until it does (AShown) or does not.
  const auto shows = [&](bool AShown, const char* AStep) {
    bool held = false;
    const QImage shot = WaitForWindowShot(
        bounds,
        [&](const QImage& AShot) {
          return (PixelsNear(AShot, AShot.rect(), colour) > 100 * 60 / 2) == AShown;
        },
        &held);
    EXPECT_TRUE(held) << AStep << ": the picture is " << (AShown ? "not " : "") << "on the screen";
    return shot;
  };
  shows(true, "inserted");
  // The docPr of each save, read once the file has changed.
  const auto save = [&](const char* AStep) {
    const QDateTime was = QFileInfo(file).exists() ? QFileInfo(file).lastModified() : QDateTime();
    Key(window, {QStringLiteral("ctrl+s")});
    QString docPr;
    const bool saved = WaitForFile(file, [&](const QString& APath) {
      if (QFileInfo(APath).lastModified() == was) return false;
      const std::optional<TSavedPicture> read = ReadSavedPicture(APath);
      if (!read || read->Part.isEmpty()) return false;
      docPr = QRegularExpression(QStringLiteral("<wp:docPr [^>]*/>")).match(read->DocumentXml).captured(0);
      return true;
    });
    EXPECT_TRUE(saved) << AStep << ": the file was not saved with the picture";
    return docPr;
  };
  const QString first = save("inserted");
  EXPECT_TRUE(first.contains(QStringLiteral("descr=\"green-swatch.png\""))) << first.toStdString();
  EXPECT_TRUE(first.contains(QStringLiteral("name=\"Picture 1\""))) << first.toStdString();
  Key(window, {QStringLiteral("ctrl+z")});
  shows(false, "undone");
  Key(window, {QStringLiteral("ctrl+y")});
  shows(true, "redone");
  Key(window, {QStringLiteral("BackSpace")});
  shows(false, "deleted");
  Key(window, {QStringLiteral("ctrl+z")});
  SaveShot(shows(true, "brought back"), "vellumo-picture-brought-back.png");
  // Back where it was saved, the document is unmodified: a word typed after the picture makes the
  // next save write.
  Key(window, {QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral(" end"));
  EXPECT_EQ(save("brought back").toStdString(), first.toStdString());
  QuitSaved(window, program);
}

// References > Table of Contents on a document of three headings on three pages: the contents
// at the document's start list each heading with its page number, on the screen (the numbers
// stand at the right margin) and in the saved file.
TEST_F(TVellumoGuiTest, ATableOfContentsFromTheReferencesTabListsTheHeadingsWithTheirPages) {
  const QString file = Scratch.filePath(QStringLiteral("contents.docx"));
  const QStringList headings{QStringLiteral("Introduction"), QStringLiteral("Methods"),
                             QStringLiteral("Results")};
  {
    // An empty paragraph for the contents, then each heading with a line of body text ending in a
    // page break.
    TdxRichEditControl writer;
    String text;
    for (const QString& heading : headings)
      text += u"\r\n" + FromQ(heading) + u"\r\nBody text of the " + FromQ(heading.toLower()) +
              (heading == headings.last() ? u"." : u".\x0C");
    writer.InnerControl()->SetText(text);
    TdxDocumentModel& model = *writer.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    const int32_t heading1 = model.ParagraphStyles()->GetHeadingParagraphStyle(1);
    for (int32_t i = 0; i < headings.size(); ++i)
      main.Paragraphs()->GetItem(1 + 2 * i)->SetParagraphStyleIndex(heading1);
    writer.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  TShownDocument started;
  ASSERT_NO_FATAL_FAILURE(Show(file, started));
  const auto& [window, bounds, opened] = started;
  QProcess& program = *Programs.back();
  const QRect page = PageInterior(opened);
  ASSERT_GT(page.width(), 300) << "no page on the screen";
  // The headings' lines are short: the page's right part holds no ink before the contents come.
  const QRect text = InkBounds(opened, page);
  ASSERT_FALSE(text.isEmpty()) << "the document's words are not on the screen";
  const QRect rightMargin(page.left() + page.width() * 3 / 4, page.top(), page.width() / 4,
                          page.height() / 2);
  ASSERT_EQ(InkCount(opened, rightMargin), 0) << "ink at the right margin before the contents";
  const auto [referencesTab, contentsItem] = CommandItemCentres(bounds.size(), QStringLiteral("Ссылки"),
                                                                TdxRichEditCommandId::InsertTableOfContents);
  ASSERT_GE(referencesTab.x(), 0) << "the window has no References tab";
  ASSERT_GE(contentsItem.x(), 0) << "the References tab has no Table of Contents item";
  Key(window, {QStringLiteral("ctrl+Home")});
  Click(window, referencesTab);
  ASSERT_FALSE(WindowShot(bounds).isNull());
  Click(window, contentsItem);
  // Three rows of ink at the right margin: the page numbers, right-aligned at the text's right edge
  // (the entries' dot leaders and links end before them). A digit's strokes may leave a blank line
  // inside it: rows are apart by three blank lines at least.
  const auto numberRows = [&](const QImage& AShot) {
    const QRect ink = InkBounds(AShot, rightMargin);
    if (ink.isEmpty()) return 0;
    const QRect numbers(ink.right() - 6, rightMargin.top(), 7, rightMargin.height());
    int rows = 0, blank = 3;
    for (int y = numbers.top(); y <= numbers.bottom(); ++y) {
      const bool dark = InkCount(AShot, QRect(numbers.left(), y, numbers.width(), 1)) > 0;
      if (dark && blank >= 3) ++rows;
      blank = dark ? 0 : blank + 1;
    }
    return rows;
  };
  bool listed = false;
  const QImage contents = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return numberRows(AShot) >= 3; }, &listed);
  SaveShot(contents, "vellumo-contents.png");
  EXPECT_TRUE(listed) << "the screen shows " << numberRows(contents) << " page numbers at the right margin";
  EXPECT_EQ(numberRows(contents), 3);

  Key(window, {QStringLiteral("ctrl+s")});
  String listing;
  bool read = false;
  const QRegularExpression expected(
      QStringLiteral("Introduction[^0-9]*\\b1\\b[^0-9]*Methods[^0-9]*\\b2\\b[^0-9]*"
                     "Results[^0-9]*\\b3\\b"),
      QRegularExpression::DotMatchesEverythingOption);
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        for (int32_t i = 0; i < main.Fields().Count(); ++i) {
          const TdxField& field = *main.Fields()[i];
          if (field.Parent() != nullptr) continue;
          const String result = FieldResultText(main, field);
          if (QString::fromStdU16String(result).contains(QStringLiteral("Introduction"))) {
            listing = result;
            return expected.match(QString::fromStdU16String(result)).hasMatch();
          }
        }
        return false;
      },
      read))
      << "the saved contents read \"" << platform::ToUtf8(listing) << "\"";
  EXPECT_TRUE(read) << "the saved file does not read";
  QuitSaved(window, program);
}

// A document opened once is in the backstage view's recent list at the next start: a click on it
// opens it, the page shows its words, and what is typed then is saved into that file.
TEST_F(TVellumoGuiTest, ARecentDocumentOpensByAClickInTheBackstagesList) {
  const QString words = QStringLiteral("Words of the recent document");
  const QString file = WriteDocument(QStringLiteral("recent.docx"), words);
  {
    const QString window = OpenWindow(file);
    ASSERT_FALSE(window.isEmpty()) << "no window \"recent.docx - Scrivora\" appeared";
    ASSERT_FALSE(WindowShot(Geometry(window)).isNull());
    QuitSaved(window, *Programs.back());
  }
  const QString recentList = Scratch.filePath(QStringLiteral("config/Stelvane/VRecentDocuments.ini"));
  ASSERT_TRUE(WaitForFile(recentList, [&](const QString& APath) {
    QFile list(APath);
    return list.open(QIODevice::ReadOnly) && list.readAll().contains("recent.docx");
  })) << "the program kept no recent list";

  QProcess& program = Start({});
  const QString window = WaitForWindow(QStringLiteral("^Новый документ - Scrivora$"));
  ASSERT_FALSE(window.isEmpty()) << "no window \"Новый документ - Scrivora\" appeared";
  const QRect bounds = Geometry(window);
  const QImage empty = WindowShot(bounds);
  ASSERT_FALSE(empty.isNull());
  // The window made here reads the same recent list.
  ASSERT_TRUE(QDir().mkpath(Scratch.filePath(QStringLiteral("layout-config/Stelvane"))));
  QFile::remove(Scratch.filePath(QStringLiteral("layout-config/Stelvane/VRecentDocuments.ini")));
  ASSERT_TRUE(QFile::copy(recentList,
                          Scratch.filePath(QStringLiteral("layout-config/Stelvane/VRecentDocuments.ini"))));
  const auto [fileButton, entry] = BackstagePlaces(bounds.size(), [&](TFormVellumo& AForm) {
    TdxRibbonGalleryGroup& recent = AForm.RecentDocumentsGallery();
    if (!recent.isVisible() || recent.ItemCount() == 0 ||
        QFileInfo(QString::fromStdU16String(recent.Item(0).Hint)) != QFileInfo(file))
      return QPoint(-1, -1);
    return recent.viewport()->mapTo(&AForm, recent.visualItemRect(recent.item(0)).center());
  });
  ASSERT_GE(entry.x(), 0) << "the backstage view does not show the document first in its recent list";
  Click(window, fileButton);
  const QImage backstage = WaitForWindowShot(bounds, [&](const QImage& AShot) { return AShot != empty; });
  SaveShot(backstage, "vellumo-recent-list.png");
  Click(window, entry);
  ASSERT_TRUE(WaitForTitle(window, QStringLiteral("^recent\\.docx - Scrivora$")))
      << "the click opened nothing: the window is \"" << WindowName(window).toStdString() << "\"";
  // The page, with the document's words on it.
  bool wordsShown = false;
  const QImage opened = WaitForWindowShot(
      bounds,
      [](const QImage& AShot) {
        const QRect page = PageInterior(AShot);
        return page.width() > 300 && FirstInkLine(AShot, page).width() > 100;
      },
      &wordsShown);
  SaveShot(opened, "vellumo-recent-opened.png");
  EXPECT_TRUE(wordsShown) << "the opened document's words are not on its page";
  Key(window, {QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral(" again"));
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        return StoryText(*AModel.MainPieceTable()) == FromQ(words + QStringLiteral(" again"));
      },
      read))
      << "the saved file holds \"" << platform::ToUtf8(ReadDocumentText(file).value_or(String())) << "\"";
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}

// A DOCX file whose one paragraph has a red box 3 pt wide, 6 pt from its text: the page shows
// the box around the words, clear of them by the distance on each side.
TEST_F(TVellumoGuiTest, ABoxedParagraphShowsItsBoxAroundItsWordsOnThePage) {
  const QColor red(255, 0, 0);
  const QString file = Scratch.filePath(QStringLiteral("boxed.docx"));
  {
    TdxRichEditControl control;
    auto* table = static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    table->InsertText(0, u"Words inside a red box");
    const TdxDocumentModelUnitConverter& units = *control.DocumentModel()->UnitConverter();
    TdxBorderInfo border;
    border.SetStyle(TdxBorderLineStyle::Single);
    border.SetColor(0xFFFF0000);
    border.SetWidth(units.PointsToModelUnits(3));
    border.SetOffset(units.PointsToModelUnits(6));
    TdxParagraphProperties* properties = table->Paragraphs()->GetItem(0)->ParagraphProperties();
    properties->SetTopBorder(border);
    properties->SetLeftBorder(border);
    properties->SetBottomBorder(border);
    properties->SetRightBorder(border);
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"boxed.docx - Scrivora\" appeared";
  const QRect bounds = Geometry(window);
  bool boxed = false;
  const QImage shot = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return PixelsNear(AShot, PageInterior(AShot), red, 90) > 400; },
      &boxed);
  SaveShot(shot, "vellumo-boxed-paragraph.png");
  ASSERT_TRUE(boxed) << "the page shows no red box";
  // The box: the red pixels' bounds; the words: the dark ones inside it, clear of its lines.
  const QRect page = PageInterior(shot);
  QRect box;
  for (int y = page.top(); y <= page.bottom(); ++y)
    for (int x = page.left(); x <= page.right(); ++x) {
      const QColor c = shot.pixelColor(x, y);
      if (c.red() > 180 && c.green() < 90 && c.blue() < 90) box |= QRect(x, y, 1, 1);
    }
  const QRect words = FirstInkLine(shot, box.adjusted(6, 6, -6, -6));
  ASSERT_FALSE(words.isEmpty()) << "no words inside the box";
  EXPECT_GT(box.width(), page.width() / 2) << "the box does not span the paragraph's width";
  // 6 pt of distance plus 3 of line at the screen's scale: a few pixels at least on each side.
  EXPECT_GE(words.left() - box.left(), 6);
  EXPECT_GE(words.top() - box.top(), 6);
  EXPECT_GE(box.bottom() - words.bottom(), 6);
  // The lines are there along each side: red in the middle of every edge.
  for (const QPoint at :
       {QPoint(box.center().x(), box.top() + 1), QPoint(box.center().x(), box.bottom() - 1),
        QPoint(box.left() + 1, box.center().y()), QPoint(box.right() - 1, box.center().y())})
    EXPECT_GT(PixelsNear(shot, QRect(at - QPoint(1, 1), QSize(3, 3)), red, 90), 0)
        << "no line at " << at.x() << "," << at.y();
  QuitSaved(window, *Programs.back());
}
