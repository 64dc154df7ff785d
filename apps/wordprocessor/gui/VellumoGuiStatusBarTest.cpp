// The word processor end to end on its status bar: the caret's page of the page count, the
// document's word count and the language at the caret, on the screen for a known document and
// after a move to the next page and a word typed there (see VellumoGuiTestSupport.h).
#include <QTimer>

#include "apps/wordprocessor/VellumoStatusPanels.h"
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"
#include "richedit/model/formatting/ParagraphProperties.h"

using namespace vellumo_gui;

namespace {

// What the three panels show.
struct TPanelTexts {
  QString Page, Words, Language;
};

// The panels' pictures as the same window made here draws them with ATexts, and where they sit.
struct TPanelPicture {
  QRect Place;
  QImage Image;
};

}  // namespace

class TVellumoGuiStatusBarTest : public TVellumoGuiTest {
 protected:
  std::vector<TPanelPicture> PanelPictures(const QSize& AWindowSize, const TPanelTexts& ATexts) {
    const std::unique_ptr<TFormVellumo> laidOut = FormLikeTheProgram(AWindowSize);
    TVellumoStatusPanels& panels = laidOut->StatusPanels();
    // The texts the screen should show, laid out as the program lays them out; this window's own
    // (empty) document must not refresh them.
    for (QTimer* timer : laidOut->findChildren<QTimer*>()) timer->stop();
    panels.PagePanel().setText(ATexts.Page);
    panels.WordsPanel().setText(ATexts.Words);
    panels.LanguagePanel().setText(ATexts.Language);
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    std::vector<TPanelPicture> pictures;
    for (QLabel* label : {&panels.PagePanel(), &panels.WordsPanel(), &panels.LanguagePanel()}) {
      // The text's own width: a stretched label's empty rest shows nothing.
      const QSize size(std::min(label->width(), label->fontMetrics().horizontalAdvance(label->text()) + 4),
                       label->height());
      pictures.push_back({QRect(label->mapTo(laidOut.get(), QPoint(0, 0)), size),
                          label->grab(QRect(QPoint(0, 0), size)).toImage()});
    }
    return pictures;
  }
  // For each panel's picture, how many of its pixels the best place for it along the screen's
  // status bar gets clearly wrong: none or a few where the screen shows its text, a glyph's worth
  // where one character differs.
  static std::vector<int> Differences(const QImage& AShot, const std::vector<TPanelPicture>& APictures) {
    const QImage shot = AShot.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> result;
    for (const TPanelPicture& picture : APictures) {
      const QImage needle = picture.Image.convertToFormat(QImage::Format_Grayscale8);
      int best = needle.width() * needle.height();
      for (int y = picture.Place.top() - 3; y <= picture.Place.top() + 3; ++y)
        for (int x = 0; x + needle.width() <= shot.width(); ++x) {
          if (y < 0 || y + needle.height() > shot.height()) continue;
          int wrong = 0;
          for (int ny = 0; ny < needle.height() && wrong < best; ++ny) {
            const uchar* h = shot.constScanLine(y + ny) + x;
            const uchar* n = needle.constScanLine(ny);
            for (int nx = 0; nx < needle.width(); ++nx)
              wrong += std::abs(int{h[nx]} - int{n[nx]}) > 80 ? 1 : 0;
          }
          best = std::min(best, wrong);
        }
      result.push_back(best);
    }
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
        auto& main = *static_cast<TdxPieceTable*>(AModel.MainPieceTable());
        saved = main.GetPlainText(0, main.DocumentEndLogPosition());
        // The panel's count is the saved document's.
        return saved.find(u"итоги Summary") != String::npos && dxVellumoCountWords(saved) == 9;
      },
      read))
      << "the saved text: " << QString::fromStdU16String(saved).toStdString();
  EXPECT_TRUE(read);
  QuitSaved(window, program);
}
