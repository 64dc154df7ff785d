// The word processor end to end on its status bar: the caret's page of the page count, the
// document's word count and the language at the caret, on the screen for a known document and
// after a move to the next page and a word typed there (see VellumoGuiTestSupport.h).
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/model/formatting/ParagraphProperties.h"

using namespace vellumo_gui;

class TVellumoGuiStatusBarTest : public TVellumoGuiTest {
 protected:
  // For each panel's picture, how many of its pixels the best place for it along the screen's
  // status bar gets clearly wrong: none or a few where the screen shows its text, a glyph's worth
  // where one character differs.
  static std::vector<int> Differences(const QImage& AShot, const std::vector<TPanelPicture>& APictures) {
    std::vector<int> result;
    for (const TPanelPicture& picture : APictures)
      result.push_back(PictureMismatch(AShot, picture.Image, picture.Place.top()));
    return result;
  }
};

TEST_F(TVellumoGuiStatusBarTest, ThePanelsShowThePageTheWordsAndTheLanguageAndFollowTheCaretAndTyping) {
  const QString file = Scratch.filePath(QStringLiteral("status.docx"));
  {
    TdxRichEditControl control;
    auto& main = *static_cast<TdxPieceTable*>(control.DocumentModel()->MainPieceTable());
    main.InsertText(0, u"Первая страница отчёта о работе");
    main.InsertParagraph(main.DocumentEndLogPosition());
    main.InsertText(main.DocumentEndLogPosition(), u"Вторая страница — итоги");
    main.Paragraphs()->GetItem(1)->ParagraphProperties()->SetPageBreakBefore(true);
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"status.docx - Scrivora\" appeared";
  QProcess& program = *Programs.back();
  const QRect bounds = Geometry(window);
  // Eight words (the dash is none) on two pages, the caret at the start of the Russian text.
  const TPanelTexts opened{QStringLiteral("Страница 1 из 2"), QStringLiteral("Число слов: 8"),
                           QStringLiteral("русский")};
  const TPanelTexts moved{QStringLiteral("Страница 2 из 2"), QStringLiteral("Число слов: 9"),
                          QStringLiteral("английский (США)")};
  const std::vector<TPanelPicture> openedPictures = PanelPictures(bounds.size(), opened);
  const std::vector<TPanelPicture> movedPictures = PanelPictures(bounds.size(), moved);
  const auto shows = [](const std::vector<int>& ADifferences) {
    return std::all_of(ADifferences.begin(), ADifferences.end(), [](int A) { return A <= 3; });
  };
  bool held = false;
  const QImage first = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return shows(Differences(AShot, openedPictures)); }, &held);
  SaveShot(first, "vellumo-status-opened.png");
  const std::vector<int> firstDifferences = Differences(first, openedPictures);
  EXPECT_TRUE(held) << "the status bar does not show page 1 of 2, 8 words and Russian: "
                    << firstDifferences[0] << " " << firstDifferences[1] << " " << firstDifferences[2];
  // The other texts, one digit apart for the page, are not what the screen shows: the comparison
  // tells them apart.
  const std::vector<int> wrong = Differences(first, movedPictures);
  for (size_t i = 0; i < wrong.size(); ++i)
    EXPECT_GT(wrong[i], 10) << "panel " << i << " tells no texts apart";

  // To the second page's end, and an English word there.
  Key(window, {QStringLiteral("ctrl+End")});
  Type(window, QStringLiteral(" Summary"));
  const QImage after = WaitForWindowShot(
      bounds, [&](const QImage& AShot) { return shows(Differences(AShot, movedPictures)); }, &held);
  SaveShot(after, "vellumo-status-moved.png");
  const std::vector<int> afterDifferences = Differences(after, movedPictures);
  EXPECT_TRUE(held) << "the status bar does not show page 2 of 2, 9 words and English: "
                    << afterDifferences[0] << " " << afterDifferences[1] << " " << afterDifferences[2];
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  String saved;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        saved = StoryText(*AModel.MainPieceTable());
        // The panel's count is the saved document's.
        return saved.find(u"итоги Summary") != String::npos && dxVellumoCountWords(saved) == 9;
      },
      read))
      << "the saved text: " << QString::fromStdU16String(saved).toStdString();
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}
