// The word processor end to end on two linked text boxes: the second box shows where the story of
// the first goes on, a double click there edits the story at that place, and the saved file keeps
// the chain with the whole story (see VellumoGuiTestSupport.h).
#include "apps/wordprocessor/gui/VellumoGuiTestSupport.h"

using namespace vellumo_gui;

namespace {

constexpr char16_t kStory[] =
    u"The story starts in the first box and goes on in the second box, where the rest of its words "
    u"stand one row after another until the story ends.";

// The bounds of the pixels within AArea whose colour is AColour, give or take a little.
QRect FillBounds(const QImage& AImage, const QRect& AArea, const QColor& AColour) {
  QRect bounds;
  const QRect area = AArea.intersected(AImage.rect());
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = AImage.pixelColor(x, y);
      if (std::abs(c.red() - AColour.red()) < 12 && std::abs(c.green() - AColour.green()) < 12 &&
          std::abs(c.blue() - AColour.blue()) < 12)
        bounds |= QRect(x, y, 1, 1);
    }
  return bounds;
}

// The text boxes of the main text in run order: their chain ids and places, and their own texts.
struct TSavedBox {
  int32_t Chain = 0;
  int32_t Sequence = 0;
  String Text;
};
std::vector<TSavedBox> SavedBoxes(TdxDocumentModel& AModel) {
  std::vector<TSavedBox> result;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(*AModel.MainPieceTable()))
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      result.push_back(
          {box->TextBoxChainId(), box->TextBoxChainSequence(), StoryText(*box->TextBox()->PieceTable())});
    }
  return result;
}

TEST_F(TVellumoGuiTest, TheSecondOfTwoLinkedBoxesGoesOnWithTheStoryAndTypingThereReachesTheFile) {
  const QColor firstFill(255, 240, 160), secondFill(170, 230, 255);
  const QString file = Scratch.filePath(QStringLiteral("linked.docx"));
  {
    TdxRichEditControl control;
    TdxDocumentModel& model = *control.DocumentModel();
    auto& main = *static_cast<TdxPieceTable*>(model.MainPieceTable());
    main.InsertPlainText(0, u"Intro\rOutro");
    const TdxDocumentModelUnitConverter& units = *model.UnitConverter();
    // The first box one row high, the second beside it taller: 2 inches wide each.
    TdxTextBoxFloatingObjectContent* second =
        InsertSquareWrappedTextBox(model, main, main.Paragraphs()->GetItem(1)->LogPosition(),
                                   TSize{units.TwipsToModelUnits(2880), units.TwipsToModelUnits(2160)},
                                   String(), units.TwipsToModelUnits(6480), units.TwipsToModelUnits(2880));
    TdxTextBoxFloatingObjectContent* first = InsertSquareWrappedTextBox(
        model, main, 0, TSize{units.TwipsToModelUnits(2880), units.TwipsToModelUnits(400)}, kStory,
        units.TwipsToModelUnits(2160), units.TwipsToModelUnits(2880));
    first->SetTextBoxChain(1, 0);
    second->SetTextBoxChain(1, 1);
    static_cast<TdxFloatingObjectAnchorRun*>(first->Run())->Shape()->SetFillColor(0xFFFFF0A0u);
    static_cast<TdxFloatingObjectAnchorRun*>(second->Run())->Shape()->SetFillColor(0xFFAAE6FFu);
    control.SaveDocument(FromQ(file), TdxRichEditDocumentFormat::OpenXml);
  }
  const QString window = OpenWindow(file);
  ASSERT_FALSE(window.isEmpty()) << "no window \"linked.docx - Scrivora\" appeared";
  const QRect bounds = Geometry(window);
  // Both boxes drawn, each with words on it.
  QRect firstBox, secondBox;
  bool shown = false;
  const QImage shot = WaitForWindowShot(
      bounds,
      [&](const QImage& AShot) {
        // Below the ribbon, where the page is; the boxes' fills are nowhere else.
        const QRect page(0, AShot.height() / 5, AShot.width(), AShot.height() * 4 / 5);
        firstBox = FillBounds(AShot, page, firstFill);
        secondBox = FillBounds(AShot, page, secondFill);
        return firstBox.width() > 20 && secondBox.width() > 20 &&
               InkCount(AShot, firstBox.adjusted(1, 1, -1, -1)) > 20 &&
               InkCount(AShot, secondBox.adjusted(1, 1, -1, -1)) > 20;
      },
      &shown);
  SaveShot(shot, "vellumo-linked-boxes.png");
  ASSERT_TRUE(shown) << "the boxes and the story's words in both are not on the screen";
  // The second box's words are the rest of the story: they stand in its top rows, below which it
  // stays empty, and the first box has room for one row only.
  const QRect secondWords = InkBounds(shot, secondBox.adjusted(1, 1, -1, -1));
  EXPECT_LT(secondWords.top() - secondBox.top(), secondBox.height() / 4);
  EXPECT_LT(secondWords.bottom(), secondBox.bottom() - secondBox.height() / 4);

  // A double click in the second box's words edits the story there.
  const QPoint into(secondWords.left() + secondWords.width() / 2, secondWords.top() + 4);
  MoveTo(window, into);
  ASSERT_TRUE(Run(Xdotool, {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                            QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("1")}));
  // Handled once the box shows it is being edited (its frame, the caret in its words).
  bool editing = false;
  WaitForChange(bounds, shot, secondBox.adjusted(-6, -6, 6, 6), &editing);
  ASSERT_TRUE(editing) << "the double click changed nothing on the second box";
  Type(window, QStringLiteral("QQQ"));
  Key(window, {QStringLiteral("ctrl+s")});
  bool read = false;
  String saved;
  EXPECT_TRUE(SavedFileHolds(
      file,
      [&](TdxDocumentModel& AModel) {
        const std::vector<TSavedBox> boxes = SavedBoxes(AModel);
        if (boxes.size() != 2 || boxes[0].Text.find(u"QQQ") == String::npos) return false;
        saved = boxes[0].Text;
        return boxes[0].Chain > 0 && boxes[1].Chain == boxes[0].Chain && boxes[0].Sequence == 0 &&
               boxes[1].Sequence == 1 && boxes[1].Text.empty();
      },
      read))
      << "the saved file "
      << (read ? "does not keep the chain with the typed letters in its story" : "does not read");
  // The whole story is there, the letters where the second box's rows are: past its first words.
  const size_t typed = saved.find(u"QQQ");
  ASSERT_NE(typed, String::npos);
  String without = saved;
  without.erase(typed, 3);
  while (!without.empty() && (without.back() == u'\r' || without.back() == u'\n')) without.pop_back();
  EXPECT_EQ(without, String(kStory));
  EXPECT_GT(typed, 20u);
  QuitSaved(window, *Programs.back());
}

}  // namespace
