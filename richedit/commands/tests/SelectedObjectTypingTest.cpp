// Keys pressed while a floating object is selected (its handles shown): a letter is not typed
// over the object, Delete and Backspace remove it as one undo step.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "richedit/control/KeyboardHandler.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/TextBoxProperties.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingExtrasTestSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/view/RichEditView.h"

namespace {

enum class TdxSelectedKind { TextBox, Picture, Shape };

// "Before", then a text box holding "box text", a picture and a drawn rectangle anchored in the
// second paragraph "After".
class TdxSelectedObjectTypingTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(3000, 3000);
    Main().InsertPlainText(0, u"Before\rAfter");
    const int32_t after = 7;
    Box = floatingextras::AddTextBox(Model, after, u"box text", TPoint{1440, 1440});
    TdxFloatingObjectAnchorRun* picture = Main().InsertFloatingObjectAnchor(after + 1);
    picture->SetContent(
        std::make_unique<TdxPictureFloatingObjectContent>(picture, *floatingextras::Picture(8, 0xFF2060A0u)));
    picture->FloatingObjectProperties()->SetActualSize(TSize{720, 720});
    TdxFloatingObjectAnchorRun* shape = Main().InsertFloatingObjectAnchor(after + 2);
    shape->FloatingObjectProperties()->SetActualSize(TSize{720, 360});
    shape->Shape()->SetGeometry(TdxShapeGeometryType::Rectangle);
    shape->Shape()->SetFillColor(0xFF3050A0u);
    PlainParagraphs();
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    Model.History()->Clear();
  }
  void TearDown() override { StopFixedWidthControl(Control, Window); }
  static int32_t AnchorOf(TdxSelectedKind AKind) { return 7 + static_cast<int32_t>(AKind); }
  void Select(TdxSelectedKind AKind) {
    Model.SetActivePieceTable(&Main(), nullptr);
    Selection().SetInterval(AnchorOf(AKind), AnchorOf(AKind) + 1);
    ASSERT_TRUE(Selection().IsFloatingObjectSelected());
  }
  // A key as the window hands it to the editor: its key down, then its character unless the key
  // down took it; then the pause that lets typed characters in.
  void Press(uint16_t AKey, Char ACharacter, TShiftState AShift = {}) {
    uint16_t key = AKey;
    TdxCustomKeyboardController& keyboard = *Control->KeyboardController();
    keyboard.KeyDown(key, AShift);
    if (ACharacter != 0 && !keyboard.SuppressKeyPressHandling()) {
      Char character = ACharacter;
      keyboard.KeyPress(character, AShift);
    }
    Control->FlushPendingTextInput();
  }
  void Type(const String& AText) {
    for (const Char c : AText) Press(c >= u'a' && c <= u'z' ? static_cast<uint16_t>(c - u'a' + u'A') : c, c);
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  std::string MainText() { return platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition())); }
  std::string BoxText() { return floatingextras::Utf8Text(*Box); }
  size_t Anchors() { return GetFloatingObjectAnchorRuns(Main()).size(); }

  TdxRichEditControlDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
  TdxTextBoxFloatingObjectContent* Box = nullptr;
};

constexpr uint16_t kVkReturn = 13;
constexpr uint16_t kVkTab = 9;
constexpr uint16_t kVkBack = 8;
constexpr uint16_t kVkDelete = 46;

// A letter goes into a selected text box and nowhere at a picture or a shape; Enter, Tab and
// Ctrl+Enter are insertions like any other there: they go in after the object's anchor, which
// stays, and one undo takes them back.
TEST_F(TdxSelectedObjectTypingTest, KeysThatTypeGoIntoASelectedTextBoxAndBesideAPictureOrAShape) {
  const String main = Main().GetPlainText(0, Main().DocumentEndLogPosition());
  struct TdxKeyCase {
    const char* Name;
    uint16_t Key;
    Char Character;
    TShiftState Shift;
    std::string BoxText;    // what a selected text box then holds
    int32_t BoxParagraphs;  // and its paragraphs
    String Beside;          // what goes in after the anchor of a selected picture or shape
  };
  const TShiftState ctrl{TShiftStateItem::ssCtrl};
  const TdxKeyCase keys[] = {{"a letter", u'X', u'x', {}, "box textx", 1, u""},
                             {"Enter", kVkReturn, u'\r', {}, "box text", 2, u"\r"},
                             {"Tab", kVkTab, u'\t', {}, "box text\t", 1, u"\t"},
                             {"Ctrl+Enter", kVkReturn, 0, ctrl, "box text", 1, u"\r\f"}};
  for (const TdxKeyCase& key : keys)
    for (TdxSelectedKind kind :
         {TdxSelectedKind::TextBox, TdxSelectedKind::Picture, TdxSelectedKind::Shape}) {
      if (kind == TdxSelectedKind::TextBox && key.Shift.Contains(TShiftStateItem::ssCtrl)) continue;
      SCOPED_TRACE(testing::Message() << key.Name << ", object " << static_cast<int>(kind));
      ASSERT_NO_FATAL_FAILURE(Select(kind));
      Press(key.Key, key.Character, key.Shift);
      EXPECT_EQ(Anchors(), 3u) << "the object is still there";
      auto& boxText = static_cast<TdxPieceTable&>(*Box->TextBox()->PieceTable());
      const String body = Main().GetPlainText(0, Main().DocumentEndLogPosition());
      if (kind == TdxSelectedKind::TextBox) {
        EXPECT_EQ(body, main) << "nothing typed into the body";
        EXPECT_EQ(BoxText(), key.BoxText);
        EXPECT_EQ(boxText.Paragraphs()->Count(), key.BoxParagraphs);
        EXPECT_EQ(Model.ActivePieceTable(), &boxText) << "the box's text is edited from here on";
        EXPECT_EQ(Selection().Start(), boxText.DocumentEndLogPosition());
        // One undo step takes the typed key back, and only it.
        Model.History()->Undo();
        EXPECT_EQ(BoxText(), "box text");
        EXPECT_FALSE(Model.History()->CanUndo());
      } else {
        String expected = main;
        expected.insert(static_cast<size_t>(AnchorOf(kind) + 1), key.Beside);
        EXPECT_EQ(platform::ToUtf8(body), platform::ToUtf8(expected));
        EXPECT_EQ(BoxText(), "box text");
        EXPECT_EQ(Model.ActivePieceTable(), &Main());
        if (!key.Beside.empty()) {
          Model.History()->Undo();
          EXPECT_EQ(platform::ToUtf8(Main().GetPlainText(0, Main().DocumentEndLogPosition())),
                    platform::ToUtf8(main));
        }
        EXPECT_FALSE(Model.History()->CanUndo()) << "one undo step";
      }
      Model.History()->Clear();
    }
}

TEST_F(TdxSelectedObjectTypingTest, DeleteAndBackspaceRemoveTheSelectedObjectAsOneUndoStep) {
  for (const uint16_t key : {kVkDelete, kVkBack})
    for (TdxSelectedKind kind :
         {TdxSelectedKind::TextBox, TdxSelectedKind::Picture, TdxSelectedKind::Shape}) {
      SCOPED_TRACE(testing::Message() << "key " << key << ", object " << static_cast<int>(kind));
      ASSERT_NO_FATAL_FAILURE(Select(kind));
      Press(key, key == kVkBack ? u'\b' : 0);
      EXPECT_EQ(Anchors(), 2u);
      Model.History()->Undo();
      ASSERT_EQ(Anchors(), 3u);
      EXPECT_FALSE(Model.History()->CanUndo());
      // The object is back where it was.
      const TdxDocumentModelPosition at =
          TdxDocumentModelPosition::LogPositionToModelPosition(&Main(), AnchorOf(kind));
      EXPECT_NE(dynamic_cast<TdxFloatingObjectAnchorRun*>(Main().Runs()->GetItem(at.RunIndex())), nullptr);
    }
}

// Of two linked boxes the second shows the rest of the first one's story: a letter typed at the
// second box selected goes to the story's end.
TEST_F(TdxSelectedObjectTypingTest, ALinkedBoxTakesTheLetterAtTheEndOfItsChainsStory) {
  TdxTextBoxFloatingObjectContent* second =
      floatingextras::AddTextBox(Model, 0, String(), TPoint{1440, 4320});
  Box->SetTextBoxChain(1, 0);
  second->SetTextBoxChain(1, 1);
  Model.History()->Clear();
  Model.SetActivePieceTable(&Main(), nullptr);
  Selection().SetInterval(0, 1);
  ASSERT_TRUE(Selection().IsFloatingObjectSelected());
  Type(u"yz");
  EXPECT_EQ(BoxText(), "box textyz");
  EXPECT_EQ(floatingextras::Utf8Text(*second), "");
  EXPECT_EQ(Anchors(), 4u);
}

// The rows of the selected box's own layout as the view shows them: where each begins in the
// box's text, and whether the box shows it whole.
struct TdxShownRow {
  int32_t Start = 0;
  int32_t End = 0;  // the last position of the row
  bool Shown = false;
};

std::vector<TdxShownRow> ShownRows(TdxInnerRichEditControl& AControl,
                                   const TdxTextBoxFloatingObjectContent& ABox) {
  std::vector<TdxShownRow> result;
  AControl.BeginDocumentRendering();
  TdxDocumentLayout* layout = AControl.ActiveView()->DocumentLayout();
  auto* text = static_cast<TdxPieceTable*>(ABox.TextBox()->PieceTable());
  for (int32_t p = 0; layout && p < layout->Pages().Count() && result.empty(); ++p) {
    TdxPageFloatingObjectList& list = layout->Pages()[p]->FloatingObjects();
    for (int32_t k = 0; k < list.Count(); ++k) {
      TdxFloatingObjectBox* box = list[k];
      if (box->GetFloatingObjectRun()->Content() != &ABox || !box->DocumentLayout()) continue;
      TdxColumn* column = box->DocumentLayout()->Pages().First()->Areas().First()->Columns().First();
      for (int32_t r = 0; r < column->Rows().Count(); ++r) {
        TdxRow* row = column->Rows()[r];
        result.push_back({row->GetFirstPosition(text).LogPosition(), row->GetLastPosition(text).LogPosition(),
                          row->Bounds().Bottom <= column->Bounds().Bottom});
      }
      break;
    }
  }
  AControl.EndDocumentRendering();
  return result;
}

class TdxClippedBoxView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// The text box made 400 by 70 twips without margins, shown by a print layout view: characters
// 10 wide and rows 20 high, so the box shows three rows of 40 characters whole and clips the rest.
class TdxClippedBoxTypingTest : public TdxSelectedObjectTypingTest {
 protected:
  void SetUp() override {
    TdxSelectedObjectTypingTest::SetUp();
    for (const auto set : {&TdxTextBoxProperties::SetLeftMargin, &TdxTextBoxProperties::SetTopMargin,
                           &TdxTextBoxProperties::SetRightMargin, &TdxTextBoxProperties::SetBottomMargin})
      (Box->TextBoxProperties()->*set)(0);
    Box->TextBox()->AnchorRun()->FloatingObjectProperties()->SetActualSize(TSize{400, 70});
    View.SetBounds(TRect{0, 0, 3000, 3000});
    Control->SetActiveView(&View);
    Model.History()->Clear();
  }

  TdxClippedBoxView View{&Window};
};

// A box of a fixed size whose text runs past its bottom clips the rest: a letter typed at the
// box selected goes after the last text the box shows whole (before the spaces a wrapped row ends
// with), so that it is seen; the box keeps its size. Where the box shows all its text, or no row it
// shows ends between words, the letter still goes at its end.
TEST_F(TdxClippedBoxTypingTest, ALetterTypedAtABoxThatClipsItsTextGoesWhereTheBoxShowsIt) {
  const TdxFloatingObjectProperties& properties = *Box->TextBox()->AnchorRun()->FloatingObjectProperties();
  const TSize size = properties.ActualSize();
  struct TdxClipCase {
    const char* Name;
    String Text;
    std::string Typed;  // the box's text after "x" is typed
    bool Shown = true;  // whether the box shows the row that takes it whole
  };
  const TdxClipCase cases[] = {
      {"paragraphs", u"one\rtwo\rthree\rfour\rfive\rsix\rseven", "one\rtwo\rthreex\rfour\rfive\rsix\rseven"},
      {"a wrapped paragraph",
       u"alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau "
       u"upsilon phi chi psi omega",
       "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron pi rho sigma tau "
       "upsilon phi chi psix omega"},
      {"text the box shows whole", u"one\rtwo", "one\rtwox"},
      // A word wider than the box is broken inside: the rows that end in it are passed over.
      {"a word wider than the box after a short line", u"one\r" + String(130, u'w'),
       "onex\r" + std::string(130, 'w')},
      {"only a word wider than the box", String(130, u'w'), std::string(130, 'w') + "x", false},
  };
  for (const TdxClipCase& clip : cases) {
    SCOPED_TRACE(clip.Name);
    auto& text = static_cast<TdxPieceTable&>(*Box->TextBox()->PieceTable());
    Model.SetActivePieceTable(&Main(), nullptr);
    text.DeleteContent(0, text.DocumentEndLogPosition(), false);
    text.InsertPlainText(0, clip.Text);
    PlainParagraphs(text);
    Model.History()->Clear();
    Select(TdxSelectedKind::TextBox);
    const std::vector<TdxShownRow> before = ShownRows(*Control, *Box);
    ASSERT_FALSE(before.empty());
    Type(u"x");
    EXPECT_EQ(BoxText(), clip.Typed);
    EXPECT_EQ(Model.ActivePieceTable(), &text);
    const int32_t caret = Selection().Start();
    // The letter (the character before the caret) lies in a row the box shows whole.
    const std::vector<TdxShownRow> after = ShownRows(*Control, *Box);
    const auto row = std::find_if(after.begin(), after.end(), [&](const TdxShownRow& ARow) {
      return ARow.Start <= caret - 1 && caret - 1 <= ARow.End;
    });
    ASSERT_NE(row, after.end());
    EXPECT_EQ(row->Shown, clip.Shown) << "whether the box shows the letter";
    EXPECT_EQ(properties.ActualSize(), size) << "the box keeps its size";
    Model.History()->Undo();
    EXPECT_EQ(platform::ToUtf8(text.GetPlainText(0, text.DocumentEndLogPosition())),
              platform::ToUtf8(clip.Text));
  }
}

}  // namespace
