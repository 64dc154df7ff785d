// The status bar's document panels: words counted as a reader counts them, the language of the
// text at the caret by its script, and the panels of the window following the document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoStatusPanels.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/ParagraphProperties.h"

namespace {

const ::testing::Environment* const StatusApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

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
