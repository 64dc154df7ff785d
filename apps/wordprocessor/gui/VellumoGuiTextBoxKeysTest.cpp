// The word processor end to end on the keys that act at a text box, under the Russian locale and
// the desktop's clipboard: Page Down and Shift+Page Down with the caret in a text box's text,
// Paste with a text box or a picture selected (its handles shown), and Insert > Table with the box
// selected. See VellumoGuiTestSupport.h.
#include <QDateTime>
#include <optional>
#include <string>

#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

// A letter of three pages: a yellow text box holding "box text" (or ABoxText) and a blue picture
// floating in front of the first page's text, anchored in the first paragraph, apart from each
// other.
void WriteKeysLetter(const QString& APath, const String& ABoxText) {
  TdxRichEditControl control;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  String text;
  for (int32_t i = 1; i <= 90; ++i) {
    if (i > 1) text += u"\r\n";
    text += u"Абзац " + platform::FromUtf8(std::to_string(i)) +
            u" письма, которое занимает несколько страниц и читается страница за страницей.";
  }
  control.InnerControl()->SetText(text);
  InsertSelectableBoxAndPicture(model, main);
  if (ABoxText != u"box text") {
    for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(main))
      if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
        TdxPieceTable& text = *box->TextBox()->PieceTable();
        text.DeleteContent(0, text.DocumentEndLogPosition(), false);
        text.InsertPlainText(0, ABoxText);
      }
  }
  control.SaveDocument(FromQ(APath), TdxRichEditDocumentFormat::OpenXml);
}

// The saved document's first paragraph, its floating objects and the text of its text box.
struct TKeysSavedLetter {
  String First;
  size_t Objects = 0;
  String BoxText;
  int32_t Paragraphs = 0;
  int32_t Tables = 0;
};

class TVellumoGuiTextBoxKeysTest : public TVellumoGuiRussianLocaleTest {
 protected:
  // The letter shown, and the places of its box and its picture below the ribbon.
  void ShowLetter(TShownDocument& AShown, QRect& ABox, QRect& APicture,
                  const String& ABoxText = u"box text") {
    File = Scratch.filePath(QStringLiteral("letter.docx"));
    WriteKeysLetter(File, ABoxText);
    ASSERT_NO_FATAL_FAILURE(Show(File, AShown));
    // The objects' colours are looked for below the ribbon only (it has blues of its own).
    const QRect page(0, AShown.Opened.height() / 5, AShown.Opened.width(), AShown.Opened.height() * 4 / 5);
    ABox = ColourBounds(AShown.Opened, page, SelectedBoxFill, 24);
    APicture = ColourBounds(AShown.Opened, page, SelectedPictureColour, 24);
    ASSERT_GT(ABox.width(), 20) << "the text box is not on the screen";
    ASSERT_GT(APicture.width(), 20) << "the picture is not on the screen";
  }

  // Ctrl+S, then the saved letter as read back once the file has changed.
  std::optional<TKeysSavedLetter> SaveAndRead(const QString& AWindow) {
    const QDateTime before = QFileInfo(File).lastModified();
    Key(AWindow, {QStringLiteral("ctrl+s")});
    std::optional<TKeysSavedLetter> saved;
    WaitUntil(
        [&] {
          if (QFileInfo(File).lastModified() == before) return false;
          saved = Read();
          return saved.has_value();
        },
        20000, 100);
    return saved;
  }

  std::optional<TKeysSavedLetter> Read() const {
    try {
      TdxRichEditControl control;
      control.LoadDocument(FromQ(File), TdxRichEditDocumentFormat::OpenXml);
      auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
      TKeysSavedLetter saved;
      const TdxParagraph& first = *main.Paragraphs()->GetItem(0);
      saved.First = main.GetPlainText(first.LogPosition(), first.Length() - 1);
      saved.Paragraphs = main.Paragraphs()->Count();
      saved.Tables = main.Tables()->Count();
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

  QString File;
};

}  // namespace

// A letter typed at the selected box puts the caret at the end of its text; Page Down, Shift+Page
// Down and Page Down again there bring up no message, the caret stays in the box at its text's end,
// and letters typed then end the box's text in the saved file, the letter's body as it was.
TEST_F(TVellumoGuiTextBoxKeysTest, PageDownInATextBoxGoesToTheEndOfItsText) {
  TShownDocument started;
  QRect box, picture;
  ASSERT_NO_FATAL_FAILURE(ShowLetter(started, box, picture));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  // A press on the box selects it (its handles shown); a letter typed then goes to the end of its
  // text and leaves the caret there.
  Click(window, box.topLeft() + QPoint(box.width() / 4, box.height() * 3 / 4));
  WaitForSettledScreen();
  Type(window, QStringLiteral("Y"));
  WaitForSettledScreen();
  const QStringList windows = ProcessWindows(program.processId());
  Key(window, {QStringLiteral("Page_Down")});
  WaitForSettledScreen();
  Key(window, {QStringLiteral("shift+Page_Down")});
  WaitForSettledScreen();
  Key(window, {QStringLiteral("Page_Down")});
  WaitForSettledScreen();
  EXPECT_TRUE(WaitForWindowBeyond(program.processId(), windows, 1500).isEmpty())
      << "a window came up: " << WindowNames(program.processId()).join(u',').toStdString();
  Type(window, QStringLiteral("ZZ"));
  SaveShot(WindowShot(started.Bounds), "vellumo-page-down-in-a-text-box.png");
  const std::optional<TKeysSavedLetter> saved = SaveAndRead(window);
  ASSERT_TRUE(saved.has_value()) << "the document was not saved";
  EXPECT_EQ(platform::ToUtf8(saved->BoxText), "box textYZZ");
  EXPECT_EQ(saved->Objects, 2u);
  EXPECT_EQ(saved->Paragraphs, 90);
  EXPECT_EQ(platform::ToUtf8(saved->First),
            platform::ToUtf8(String(u"\b\bАбзац 1 письма, которое занимает несколько страниц и читается "
                                    u"страница за страницей.")));
  QuitSaved(window, program);
}

// Another program's text on the clipboard; a click on the box's corner selects the box (its
// handles shown), Ctrl+V pastes the text beside it, after its anchor; the same at the picture. The
// saved file keeps both objects, the box's text as it was, each paste right after its object's
// anchor.
TEST_F(TVellumoGuiTextBoxKeysTest, PasteAtASelectedObjectGoesBesideItAndKeepsIt) {
  const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
  if (xclip.isEmpty()) GTEST_SKIP() << "the clipboard test needs xclip (./build.sh deps installs it)";
  TShownDocument started;
  QRect box, picture;
  ASSERT_NO_FATAL_FAILURE(ShowLetter(started, box, picture));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  const QString offer = Scratch.filePath(QStringLiteral("offer.txt"));
  {
    QFile out(offer);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(QStringLiteral("Вставка").toUtf8());
  }
  ASSERT_TRUE(
      Run(xclip, {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-i"), offer}))
      << "xclip could not take the clipboard";
  QImage shot = started.Opened;
  for (const QRect& area : {box, picture}) {
    // Near the object's top left corner, clear of the box's words: a press there selects it.
    Click(window, area.topLeft() + QPoint(area.width() / 4, area.height() * 3 / 4));
    bool selected = false;
    shot = WaitForChange(started.Bounds, shot, area.adjusted(-12, -12, 12, 12), &selected);
    EXPECT_TRUE(selected) << "the click showed no handles";
    Key(window, {QStringLiteral("ctrl+v")});
    WaitForSettledScreen();
    shot = WindowShot(started.Bounds);
  }
  SaveShot(shot, "vellumo-paste-at-selected-objects.png");
  const std::optional<TKeysSavedLetter> saved = SaveAndRead(window);
  ASSERT_TRUE(saved.has_value()) << "the document was not saved";
  EXPECT_EQ(saved->Objects, 2u) << "an object was pasted over";
  EXPECT_EQ(platform::ToUtf8(saved->BoxText), "box text");
  EXPECT_EQ(platform::ToUtf8(saved->First),
            platform::ToUtf8(String(u"\bВставка\bВставкаАбзац 1 письма, которое занимает несколько страниц и "
                                    u"читается страница за страницей.")));
  QuitSaved(window, program);
}

// A click on the box selects it (its handles shown); Insert > Table..., OK as the dialog opens:
// the table goes in beside the box, and the saved file keeps the box with its text and the picture.
TEST_F(TVellumoGuiTextBoxKeysTest, InsertTableAtASelectedTextBoxKeepsTheBoxAndItsText) {
  TShownDocument started;
  QRect box, picture;
  ASSERT_NO_FATAL_FAILURE(ShowLetter(started, box, picture));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  QPoint insertTab(-1, -1), tableItem(-1, -1);
  {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(started.Bounds.size());
    insertTab = ActivateTab(*laidOut, QStringLiteral("Вставка"));
    for (TdxRibbonGroup* group : laidOut->Ribbon().FindTab(QStringLiteral("Вставка"))->Groups())
      for (QToolButton* button : group->Items())
        if (button->text() == dxToQString(laidOut->InsertTableAction().Caption()) && button->isVisible())
          tableItem = button->mapTo(laidOut.get(), button->rect().center());
  }
  ASSERT_GE(tableItem.x(), 0) << "the Insert tab has no Table item";
  Click(window, box.topLeft() + QPoint(box.width() / 4, box.height() * 3 / 4));
  bool selected = false;
  WaitForChange(started.Bounds, started.Opened, box.adjusted(-12, -12, 12, 12), &selected);
  EXPECT_TRUE(selected) << "the click showed no handles";
  Click(window, insertTab);
  WaitForSettledScreen();
  Click(window, tableItem);
  const QStringList dialogs = WaitForWindows(QStringLiteral("^Вставить таблицу$"), 30000);
  ASSERT_FALSE(dialogs.isEmpty()) << "the Insert Table dialog did not open";
  Key(dialogs.first(), {QStringLiteral("Return")});
  EXPECT_TRUE(WaitForNoWindow(QStringLiteral("^Вставить таблицу$"))) << "the Insert Table dialog stayed open";
  WaitForSettledScreen();
  SaveShot(WindowShot(started.Bounds), "vellumo-insert-table-at-a-selected-text-box.png");
  const std::optional<TKeysSavedLetter> saved = SaveAndRead(window);
  ASSERT_TRUE(saved.has_value()) << "the document was not saved";
  EXPECT_EQ(saved->Tables, 1) << "the table did not go in";
  EXPECT_EQ(saved->Objects, 2u) << "the table went in over an object";
  EXPECT_EQ(platform::ToUtf8(saved->BoxText), "box text");
  QuitSaved(window, program);
}

// The box, 0.8 inch high, holds twelve lines and shows the first few, clipping the rest. A click on
// it (right of its short lines) selects it, its handles shown; letters typed then go after the
// last line it shows whole, where they are seen inside the box, and the saved file has them there,
// the lines after them and the box's size as they were.
TEST_F(TVellumoGuiTextBoxKeysTest, LettersTypedAtABoxThatClipsItsTextShowInTheBox) {
  String lines;
  for (int32_t i = 1; i <= 12; ++i) lines += (i > 1 ? u"\r" : u"") + (u"Строка " + platform::IntToStr(i));
  TShownDocument started;
  QRect box, picture;
  ASSERT_NO_FATAL_FAILURE(ShowLetter(started, box, picture, lines));
  QProcess& program = *Programs.back();
  const QString& window = started.Window;
  Click(window, box.topLeft() + QPoint(box.width() * 3 / 4, box.height() / 2));
  bool selected = false;
  const QImage before =
      WaitForChange(started.Bounds, started.Opened, box.adjusted(-12, -12, 12, 12), &selected);
  EXPECT_TRUE(selected) << "the click showed no handles";
  Type(window, QStringLiteral("QQQQ"));
  // The letters' ink comes inside the box (more than a caret's worth of it).
  const QRect inside = box.adjusted(2, 2, -2, -2);
  const int inkBefore = InkCount(before, inside);
  bool shown = false;
  const QImage after = WaitForWindowShot(
      started.Bounds, [&](const QImage& AShot) { return InkCount(AShot, inside) > inkBefore + 60; }, &shown,
      10000);
  SaveShot(after, "vellumo-typed-at-a-clipping-box.png");
  EXPECT_TRUE(shown) << "the typed letters are not seen in the box: ink " << inkBefore << " before, "
                     << InkCount(after, inside) << " after";
  const std::optional<TKeysSavedLetter> saved = SaveAndRead(window);
  ASSERT_TRUE(saved.has_value()) << "the document was not saved";
  EXPECT_EQ(saved->Objects, 2u);
  // The letters follow one of the first lines, not the twelfth; the text is otherwise as it was.
  const std::string text = platform::ToUtf8(saved->BoxText);
  const size_t at = text.find("QQQQ");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.substr(0, at) + text.substr(at + 4), platform::ToUtf8(lines));
  EXPECT_EQ(text.substr(at + 4, 1), "\r") << "the letters went into a line, not after it: " << text;
  EXPECT_LT(at + 4, text.size() - std::string("Строка 12").size()) << "the letters went to the hidden end";
  QuitSaved(window, program);
}
