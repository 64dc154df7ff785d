// The status bar's document panels: words counted as a reader counts them, the language of the
// text at the caret by its script, and the panels of the window following the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoStatusPanels.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/Stream.h"
#include "platform/graphics/Picture.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/ParagraphProperties.h"
#include "richedit/model/formatting/RunPropertyModifiers.h"
#include "richedit/model/utils/OfficeImage.h"

namespace {

const ::testing::Environment* const StatusApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

// The window with its editor focused, as the status bar's tests drive it: typed text flushed,
// the posted events run and the panels refreshed after each step.
struct TStatusWindow {
  TStatusWindow() : Form(MakeTestForm(Scratch)) {
    Form->Prepare({});
    Editor().setFocus();
  }
  TdxRichEditControl& Editor() const { return Form->RichEdit(); }
  void Settle() {
    Editor().FlushPendingTextInput();
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
    Form->StatusPanels().Refresh();
  }
  // Key events with their text, as a Russian keyboard gives them.
  void Type(const QString& AText) {
    for (const QChar ch : AText) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&Editor(), &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(&Editor(), &release);
    }
    Settle();
  }
  void Run(TdxRichEditCommandId AId) {
    Editor().InnerControl()->CreateCommand(AId)->Execute();
    Settle();
  }
  std::string Language() const { return Form->StatusPanels().LanguagePanel().text().toStdString(); }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
};

TEST(TVellumoStatusPanels, CountsRunsWithALetterOrDigitAsWords) {
  struct TCase {
    const char16_t* Text;
    int64_t Words;
  };
  const TCase cases[] = {
      {u"", 0},
      {u"   \t ", 0},
      {u"one", 1},
      {u"  two words  ", 2},
      {u"Привет, мир!", 2},
      {u"a — b", 2},                     // a dash between spaces is no word
      {u"well-known e-mail 2026", 3},    // joined by a hyphen: one word; a number is one
      {u"end.\rNext\tcell\x07mark", 4},  // paragraph and cell marks and tabs part words
      {u"field\x13 PAGE \x14"
       u"3\x15",
       3},  // the field's marks part its code and result
  };
  for (const TCase& test : cases)
    EXPECT_EQ(dxVellumoCountWords(test.Text), test.Words) << QString::fromUtf16(test.Text).toStdString();
}

TEST(TVellumoStatusPanels, TheLanguageIsTheScriptOfTheCaretsWordOrOfTheLettersBeforeIt) {
  struct TCase {
    const char16_t* Text;
    int32_t Caret;
    uint32_t Language;
  };
  const TCase cases[] = {
      {u"", 0, 1049},           // nothing written: the program's own language
      {u"Hello мир", 2, 1033},  // inside an English word
      {u"Hello мир", 9, 1049},  // right after a Russian one
      {u"Hello мир", 6, 1049},  // at the start of the Russian word
      {u"мир 123 ", 8, 1049},   // after digits and spaces: the last letters before
      {u"мир Hello, ", 11, 1033},
      {u"Hello", 99, 1033},  // a caret past the text stays in it
      {u"Hello", -5, 1033},
  };
  for (const TCase& test : cases)
    EXPECT_EQ(dxVellumoTextLanguage(test.Text, test.Caret), test.Language)
        << QString::fromUtf16(test.Text).toStdString() << " at " << test.Caret;
}

// The language speaks for the text a reader sees: a field's code ("PAGE", "NUMPAGES") is no
// English word.
TEST(TVellumoStatusPanels, FieldCodesAreNoTextOfTheLanguage) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const String text = u"Страница PAGE1 из NUMPAGES2";
  table.InsertText(0, text);
  const auto at = [&](StringView AWord) { return static_cast<int32_t>(text.find(AWord)); };
  // The later field first: the marks of each field move what follows it.
  table.CreateFieldWithResult(at(u"NUMPAGES"), at(u"NUMPAGES") + 8, 1);
  table.CreateFieldWithResult(at(u"PAGE1"), at(u"PAGE1") + 4, 1);
  const int32_t end = table.DocumentEndLogPosition();
  const String plain = table.GetPlainText(0, end);
  const String visible = dxVellumoVisibleText(table, 0, end);
  ASSERT_EQ(visible.size(), static_cast<size_t>(end)) << "one character a position";
  EXPECT_EQ(visible.find(u"PAGE"), String::npos) << QString::fromStdU16String(visible).toStdString();
  EXPECT_NE(visible.find(u"Страница"), String::npos);
  EXPECT_NE(visible.find(u"1"), String::npos) << "the results stay";
  EXPECT_EQ(dxVellumoTextLanguage(plain, end), 1033u) << "the codes as text would read as English";
  EXPECT_EQ(dxVellumoTextLanguage(visible, end), 1049u);
  // A part of the range, starting inside a code.
  const String part = dxVellumoVisibleText(table, at(u"NUMPAGES") + 2, 6);
  EXPECT_FALSE(dxVellumoHasLetter(part)) << QString::fromStdU16String(part).toStdString();
}

// Figures and their captions, "Рисунок 1" and on, each a label and a SEQ field after a picture:
// the picture and each result's end mark are positions without plain text, and the codes stay
// blanked where they stand however many come before. Read as plain text, every one moved the
// blanking a character on, and from the second caption on the code's "SE" spoke for the caption.
TEST(TVellumoStatusPanels, CaptionsAfterPicturesReadInTheirLabelsLanguage) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const std::unique_ptr<TdxOfficeImage> picture = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(4, 2, 0xFF102030u), platform::PictureKind::Png));
  ASSERT_NE(picture, nullptr);
  std::vector<int32_t> ends;  // each caption's end, where the caret stands after it is inserted
  for (int32_t n = 1; n <= 4; ++n) {
    if (n > 1) table.InsertParagraph(table.DocumentEndLogPosition());
    ASSERT_NE(table.InsertInlinePicture(table.DocumentEndLogPosition(), *picture), nullptr);
    table.InsertParagraph(table.DocumentEndLogPosition());
    const String code = u"SEQ Figure \\* ARABIC";
    table.InsertText(table.DocumentEndLogPosition(), u"Рисунок " + code + String(1, Char(u'0' + n)));
    const int32_t codeAt = table.DocumentEndLogPosition() - static_cast<int32_t>(code.size()) - 1;
    table.CreateFieldWithResult(codeAt, codeAt + static_cast<int32_t>(code.size()), 1);
    ends.push_back(table.DocumentEndLogPosition());
  }
  const int32_t end = table.DocumentEndLogPosition();
  const String visible = dxVellumoVisibleText(table, 0, end);
  ASSERT_EQ(visible.size(), static_cast<size_t>(end));
  EXPECT_EQ(visible.find_first_of(u"SEQFigureARABIC"), String::npos)
      << QString::fromStdU16String(visible).toStdString();
  for (const Char digit : {u'1', u'2', u'3', u'4'})
    EXPECT_NE(visible.find(digit), String::npos) << "the result " << char(digit) << " stays";
  for (const int32_t at : ends) {
    SCOPED_TRACE(at);
    // As the panel reads it: the reach around the caret, which starts after a picture or a field.
    for (const int32_t from : {0, std::max(0, at - 12), std::max(0, at - 30)}) {
      const String around = dxVellumoVisibleText(table, from, end - from);
      ASSERT_EQ(around.size(), static_cast<size_t>(end - from));
      EXPECT_EQ(around, visible.substr(static_cast<size_t>(from))) << from;
      EXPECT_EQ(dxVellumoTextLanguage(around, at - from), 1049u) << from;
    }
  }
  EXPECT_EQ(dxVellumoVisibleText(table, end - 2, 100).size(), 3u) << "clipped at the final paragraph mark";
  EXPECT_TRUE(dxVellumoVisibleText(table, end + 5, 3).empty());
}

// The same through the window: Вставка > Название for each of three pictures, the caret after
// each new "Рисунок N" and on words typed after it.
TEST(TVellumoStatusPanels, TheWindowsFigureCaptionsAreRussian) {
  TStatusWindow window;
  ASSERT_TRUE(window.Scratch.isValid());
  TdxRichEditControl& editor = window.Editor();
  const std::unique_ptr<TdxOfficeImage> picture = TdxOfficeImage::CreateImage(
      platform::EncodeBitmap(platform::Bitmap::Filled(40, 20, 0xFF102030u), platform::PictureKind::Png));
  ASSERT_NE(picture, nullptr);
  TdxDocumentModel& model = *editor.DocumentModel();
  auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  for (int32_t n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    window.Type(QStringLiteral("Схема узла ") + QString::number(n));
    QTest::keyClick(&editor, Qt::Key_Return);
    window.Settle();
    main.InsertInlinePicture(model.Selection()->End(), *picture);
    QTest::keyClick(&editor, Qt::Key_End);
    window.Settle();
    window.Run(TdxRichEditCommandId::InsertFigureCaption);
    ASSERT_NE(QString::fromStdU16String(main.GetPlainText(0, main.DocumentEndLogPosition()))
                  .indexOf(QStringLiteral("Рисунок ")),
              -1);
    EXPECT_EQ(window.Language(), "русский") << "after the caption";
    window.Type(QStringLiteral(" 2024"));
    EXPECT_EQ(window.Language(), "русский") << "after its digits";
    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&editor, Qt::Key_Return);
    window.Settle();
  }
}

// A footer of the page number alone has no letter: the document's language is shown.
TEST(TVellumoStatusPanels, AFooterShowsTheLanguageOfItsTextOrOfTheDocument) {
  struct TCase {
    const char* Name;
    QString Body;
    QString Before;  // typed in the footer before its page number and page count
    const char* Language;
  };
  for (const TCase& c :
       {TCase{"a Russian footer", QStringLiteral("Отчёт"), QStringLiteral("Страница "), "русский"},
        TCase{"numbers alone in a Russian document", QStringLiteral("Отчёт"), QString(), "русский"},
        TCase{"numbers alone in an English document", QStringLiteral("Report"), QString(),
              "английский (США)"}}) {
    SCOPED_TRACE(c.Name);
    TStatusWindow window;
    ASSERT_TRUE(window.Scratch.isValid());
    window.Type(c.Body);
    window.Run(TdxRichEditCommandId::EditPageFooter);
    window.Type(c.Before);
    window.Run(TdxRichEditCommandId::InsertPageNumberField);
    window.Type(QStringLiteral(" / "));
    window.Run(TdxRichEditCommandId::InsertPageCountField);
    const TdxDocumentModel& model = *window.Editor().DocumentModel();
    ASSERT_TRUE(model.ActivePieceTable() != model.MainPieceTable());
    EXPECT_EQ(window.Language(), c.Language);
  }
}

TEST(TVellumoStatusPanels, TheWindowsPanelsFollowThePagesTheWordsAndTheCaret) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  std::unique_ptr<TFormVellumo> form = MakeTestForm(scratch);
  form->Prepare({});
  TdxRichEditControl& editor = form->RichEdit();
  editor.InnerControl()->SetText(u"Первая страница отчёта\r\nВторая страница");
  auto* main = static_cast<TdxPieceTable*>(editor.DocumentModel()->MainPieceTable());
  main->Paragraphs()->GetItem(1)->ParagraphProperties()->SetPageBreakBefore(true);
  const auto settle = [&] {
    // Typed text reaches the document after a short pause.
    QTest::qWait(200);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    form->StatusPanels().Refresh();
  };
  settle();
  TVellumoStatusPanels& panels = form->StatusPanels();
  EXPECT_EQ(panels.PagePanel().text().toStdString(), "Страница 1 из 2");
  EXPECT_EQ(panels.WordsPanel().text().toStdString(), "Число слов: 5");
  EXPECT_EQ(panels.LanguagePanel().text().toStdString(), "русский");
  EXPECT_TRUE(panels.PagePanel().isVisible());
  // Ctrl+End: the caret on the second page; an English word typed there.
  QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
  settle();
  EXPECT_EQ(panels.PagePanel().text().toStdString(), "Страница 2 из 2");
  QTest::keyClicks(&editor, QStringLiteral(" summary"));
  settle();
  EXPECT_EQ(panels.WordsPanel().text().toStdString(), "Число слов: 6");
  EXPECT_EQ(panels.LanguagePanel().text().toStdString(), "английский (США)");
  // Back to the start: the first page, in Russian again.
  QTest::keyClick(&editor, Qt::Key_Home, Qt::ControlModifier);
  settle();
  EXPECT_EQ(panels.PagePanel().text().toStdString(), "Страница 1 из 2");
  EXPECT_EQ(panels.LanguagePanel().text().toStdString(), "русский");
}

}  // namespace

namespace {

int64_t FreshCount(TdxPieceTable& ATable) {
  return dxVellumoCountWords(ATable.GetPlainText(0, ATable.DocumentEndLogPosition()));
}

}  // namespace

// Random edits of every kind (words split and joined by typing, paragraph marks made and taken
// away, deletions across paragraphs, formatting, undo and redo, the whole text replaced): after
// every step the kept count equals a count of the whole text, and typing a character counts its
// paragraph again, not the document.
TEST(TVellumoWordCounter, KeepsTheCountOfAFreshCountThroughRandomEdits) {
  TdxDocumentModel model;
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const auto write = [&](const String& AParagraph, int32_t ACount) {
    for (int32_t i = 0; i < ACount; ++i) {
      table.InsertText(table.DocumentEndLogPosition(), AParagraph);
      if (i + 1 < ACount) table.InsertParagraph(table.DocumentEndLogPosition());
    }
  };
  write(u"Some words in a paragraph, and a few more — then 42 of them.", 30);
  TVellumoWordCounter counter(model);
  ASSERT_EQ(counter.Count(), FreshCount(table));
  std::mt19937 random(20261230);
  const auto pick = [&](int32_t AFrom, int32_t ATo) {
    return std::uniform_int_distribution<int32_t>(AFrom, std::max(AFrom, ATo))(random);
  };
  for (int32_t step = 0; step < 400; ++step) {
    const int32_t end = table.DocumentEndLogPosition();
    const int32_t at = pick(0, end - 1);
    switch (step % 9) {
      case 0: {
        table.InsertText(at, u"x");
        // One character typed: its paragraph (and at most the one it follows) is counted again.
        EXPECT_LE(counter.PendingParagraphs(), 2) << "step " << step;
        break;
      }
      case 1:
        table.InsertText(at, step % 2 == 0 ? u" " : u" two new ");
        break;
      case 2:
        table.InsertParagraph(at);
        break;
      case 3:
        if (end - at > 2) table.DeleteContent(at, pick(1, std::min(120, end - at - 1)), false);
        break;
      case 4: {
        // A paragraph's mark: the words on both sides of it may join.
        const int32_t paragraphs = table.Paragraphs()->Count();
        if (paragraphs > 2) {
          const TdxParagraph* paragraph = table.Paragraphs()->GetItem(pick(0, paragraphs - 2));
          table.DeleteContent(paragraph->LogPosition() + paragraph->Length() - 1, 1, false);
        }
        break;
      }
      case 5: {
        TdxRunFontBoldModifier bold(step % 2 == 0);
        if (end - at > 10) table.ApplyCharacterFormatting(at, pick(1, 10), bold);
        break;
      }
      case 6:
        model.Undo();
        break;
      case 7:
        model.Redo();
        break;
      default:
        if (step % 90 == 8) {
          // Everything replaced by a shorter text.
          table.DeleteContent(0, end - 1, false);
          write(u"A new text of a few words", 3);
        } else {
          model.Undo();
        }
        break;
    }
    ASSERT_EQ(counter.Count(), FreshCount(table)) << "step " << step;
    EXPECT_EQ(counter.PendingParagraphs(), 0);
  }
}

// A document opened into the window replaces the editor's document: the status bar counts the new
// one (and lets go of the old before it goes).
TEST(TVellumoStatusPanels, TheWordsFollowADocumentThatReplacesTheOpenOne) {
  QTemporaryDir scratch;
  ASSERT_TRUE(scratch.isValid());
  std::unique_ptr<TFormVellumo> form = MakeTestForm(scratch);
  form->Prepare({});
  TdxRichEditControl& editor = form->RichEdit();
  editor.InnerControl()->SetText(u"one two three");
  form->StatusPanels().Refresh();
  EXPECT_EQ(form->StatusPanels().WordsPanel().text().toStdString(), "Число слов: 3");
  const std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0 four five\\par six seven eight\\par}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  editor.InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  form->StatusPanels().SetContentChanged();
  form->StatusPanels().Refresh();
  EXPECT_EQ(form->StatusPanels().WordsPanel().text().toStdString(), "Число слов: 5");
  // An edit of the new document is counted as well.
  auto* main = static_cast<TdxPieceTable*>(editor.DocumentModel()->MainPieceTable());
  main->InsertText(0, u"nine ");
  form->StatusPanels().SetContentChanged();
  form->StatusPanels().Refresh();
  EXPECT_EQ(form->StatusPanels().WordsPanel().text().toStdString(), "Число слов: 6");
}
