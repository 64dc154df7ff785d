/*
 * Drives the editor's mouse controller with synthetic presses, moves and releases over a laid-out
 * document, then checks the selection, the cursor, the text and the controller's state. The base
 * fixture turns character and row coordinates into mouse pixels, and derived fixtures put a
 * picture or a table into the same setup. Content goes in before the view is activated, and layout
 * positions are read between a begin and an end of rendering. Presses made without firing the
 * click timer count as one click series, so tests fire it between unrelated gestures. Table border
 * drags run against recording commands in some fixtures and against the registered ones in others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Clipboard.h"
#include "richedit/commands/MouseSelectionCommands.h"
#include "richedit/control/AutoScroller.h"
#include "richedit/control/DragContentMouseHandlerStates.h"
#include "richedit/control/DragFloatingObjectMouseHandlerState.h"
#include "richedit/control/ResizeTableMouseHandlerStates.h"
#include "richedit/control/RichEditMouseController.h"
#include "richedit/control/RichEditMouseDefaultState.h"
#include "richedit/control/RichEditPopupMenu.h"
#include "richedit/control/RulerCommands.h"
#include "richedit/control/SelectionMouseHandlerStates.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/testing/CommandTestSupport.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FloatingObjectLayoutSupport.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"

namespace {

// Moves carry this state as well as presses: a move with an empty shift state is a hover, which
// the tests use to read the cursor without dragging.
const TShiftState LeftButton{TShiftStateItem::ssLeft};

// A window of 1440 dpi over a document in twips: a pixel of the mouse is a layout unit.
class TdxMouseWindowDouble : public TdxRichEditControlDouble {
 public:
  // An inch has 1440 twips, so at 1440 dots to the inch one pixel is one twip. Tests can therefore
  // add plain numbers to a mouse point and expect the same numbers back from the layout.
  float DpiX() const override { return 1440; }
  float DpiY() const override { return 1440; }
  // Kept equal to the bounds SetUp gives the view. The auto-scroll test relies on the height: its
  // pointer at y 2990 is ten pixels above the bottom edge.
  TRect GetViewBounds() const override { return TRect{0, 0, 3000, 3000}; }
  void SetCursor(TdxRichEditCursor AValue) override { Cursor = AValue; }
  TdxRichEditCursor GetCursor() const override { return Cursor; }
  // The window system's drag loop, run at once by the test when it is set.
  bool SupportsDragDrop() const override { return static_cast<bool>(DragLoop); }
  // Without a loop the call returns the empty set of effects. With one, the whole drag, from
  // entering to dropping, happens inside this call, before the mouse move that began it returns.
  TdxDragDropEffects DoDragDrop(std::shared_ptr<IdxDataObject> AData, TdxDragDropEffects AAllowed) override {
    return DragLoop ? DragLoop(std::move(AData), AAllowed) : TdxDragDropEffects{};
  }
  // The keys go through the inner control's keyboard controller, as in the window: a drag puts a
  // service of its own in front of the editor's handler for as long as it runs.
  std::shared_ptr<IdxKeyboardHandlerService> GetKeyboardHandler() const override {
    return Keyboard() ? Keyboard()->Handler() : nullptr;
  }
  void AddKeyboardService(std::shared_ptr<IdxKeyboardHandlerService> AService) override {
    if (Keyboard()) Keyboard()->AddHandler(std::move(AService));
  }
  void RemoveKeyboardService(const std::shared_ptr<IdxKeyboardHandlerService>& AService) override {
    if (Keyboard()) Keyboard()->RemoveHandler(AService);
  }
  // Null when Inner is not a TdxInnerRichEditControl, which is why the three keyboard methods
  // above check the result before they use it.
  TdxCustomKeyboardController* Keyboard() const {
    auto* inner = dynamic_cast<TdxInnerRichEditControl*>(Inner);
    return inner ? inner->KeyboardController() : nullptr;
  }
  TdxRichEditCursor Cursor = TdxRichEditCursor::Default;
  // Empty by default, so SupportsDragDrop answers false and the controller tracks a dragged
  // selection in a state of its own. A test that sets it must clear it before the locals its
  // lambda refers to go away.
  std::function<TdxDragDropEffects(std::shared_ptr<IdxDataObject>, TdxDragDropEffects)> DragLoop;
};

class TdxMouseView : public TdxPageBasedRichEditView {
 public:
  using TdxPageBasedRichEditView::TdxPageBasedRichEditView;
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// The formats a drag of the selection keeps its text in, made ready before the document.
struct TdxMouseGestureFormats {
  // Base classes are constructed in the order they are listed, and the fixture lists this one
  // first. The registrations are therefore done before TdxTwipLayoutFixture is constructed, which
  // a call from SetUp would be too late for.
  TdxMouseGestureFormats() {
    InitializeDocumentFormats();
    InitializeRtfFormat();
    RegisterRtfPasteImporter();
    RegisterRtfClipboardExporter();
  }
};

// The real mouse controller of a real inner control over characters 10 twips wide on pages
// 1000 twips wide (a row holds 100 characters), driven by presses, moves and releases.
class TdxMouseGesturesTest : private TdxMouseGestureFormats, public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    // A left margin of 200 twips holds the selection bar.
    TdxTestPageMargins margins;
    // The page is 1200 wide, so 200 at the left leaves 1000 for text: 100 characters of 10 twips.
    // Changing either number moves the row breaks that the expected positions count on, such as
    // row 1 starting at character 100.
    margins.Left = 200;
    SetPage(1200, 1000, margins);
    // Started after the page has its size, and paired with StopFixedWidthControl in TearDown.
    // Control is null until this line, so a derived SetUp has to call this one before it touches
    // the control or the mouse.
    Control = StartFixedWidthControl(Owner, Model, Window, Fonts->Fixed().CharWidth);
    View.SetBounds(TRect{0, 0, 3000, 3000});
  }
  void TearDown() override {
    // Some tests end with a provider that still reports Shift or Ctrl as held. Clearing it here
    // keeps that key from reaching the gestures of the next test.
    SetKeyStateProvider(nullptr);
    StopFixedWidthControl(Control, Window);
  }

  void Show(const String& AText) {
    // The order matters to whoever builds other content: text first, then PlainParagraphs over the
    // paragraphs that now exist, then the view, then one begin and end of rendering.
    // ShowWithPicture and ShowTable keep to the same order.
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model.Selection()); }
  TdxRichEditMouseController& Mouse() { return *Control->MouseController(); }

  // The pixel of character AColumn (of a row's 100) in row ARow of the first page; a negative
  // column lies in the selection bar, left of the row.
  TPoint At(int32_t ARow, int32_t AColumn) {
    // The boxes are read and converted inside the begin and end pair, and just a plain point
    // leaves it. Each call looks at the layout anew, so a point asked for after an edit belongs to
    // the edited text. The row must exist on the first page, in its first area and column.
    Control->BeginDocumentRendering();
    TdxPageViewInfo* pageViewInfo = View.PageViewInfos().First();
    const TdxColumn* column = pageViewInfo->Page()->Areas()[0]->Columns()[0];
    const TRect row = column->Rows()[ARow]->Bounds();
    // Three twips into a character 10 wide is its left half, so a press there puts the caret
    // before that character. At(0, 12) is 123 right of the row's edge and means position 12; At(0,
    // -5) is 47 left of it, inside the margin of 200.
    const TPoint point = View.CreatePhysicalPoint(
        *pageViewInfo, TPoint{row.Left + AColumn * 10 + 3, row.Top + row.Height() / 2});
    Control->EndDocumentRendering();
    return point;
  }
  // Does not touch the click timer. A second press at the same point is the second click of a
  // series unless the test calls ClickTimer().Fire() in between. AShift lets a test put Shift into
  // the press itself instead of going through the key state provider.
  void Press(const TPoint& APoint, TShiftState AShift = LeftButton) {
    Mouse().MouseDown(TMouseButton::mbLeft, AShift, APoint.X, APoint.Y);
  }
  // The shift state is empty because the button is already up when the release is reported.
  void Release(const TPoint& APoint) {
    Mouse().MouseUp(TMouseButton::mbLeft, TShiftState{}, APoint.X, APoint.Y);
  }
  void Click(const TPoint& APoint) {
    Press(APoint);
    Release(APoint);
  }
  // Sends only the move and does not press first, so without an earlier Press it is handled by
  // whatever state the controller is in.
  void DragTo(const TPoint& APoint) { Mouse().MouseMove(LeftButton, APoint.X, APoint.Y); }
  // A key as the window hands it to the editor; true when a service took it.
  bool PressKey(uint16_t AKey) {
    uint16_t key = AKey;
    Control->KeyboardController()->KeyDown(key, TShiftState{});
    // Read after KeyDown because it is the outcome of that call: true here means the key went to a
    // service and not into the text.
    return Control->KeyboardController()->SuppressKeyPressHandling();
  }
  // Compares the raw ends, not the normalized ones, so the direction of the selection counts: a
  // drag to the left is expected as (25, 5). With several ranges it looks at the current one;
  // tests that care about all of them use ItemCount and Items.
  void ExpectSelection(int32_t AStart, int32_t AEnd, const char* AWhat) {
    EXPECT_EQ(Selection().Start(), AStart) << AWhat;
    EXPECT_EQ(Selection().End(), AEnd) << AWhat;
  }

  // Declared before Owner and View because both are built with its address, and members are
  // constructed in this order. Destruction runs the other way, so Control goes first while the
  // window and the view still exist.
  TdxMouseWindowDouble Window;
  TdxCommandsOwnerDouble Owner{&Window};
  TdxMouseView View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
};

// "word " 30 times: a row of 100 characters, then one of 50 and the mark; then "second line".
String Document() { return RepeatedWordParagraphs(1, 30) + u"\rsecond paragraph"; }

// All four clicks hit the same point and the timer is not fired, so they form one series.
// Character 12 lies in the third word, 10 to 15 with its space. The paragraph is 30 words of 5,
// 150 characters, and its mark makes 151.
TEST_F(TdxMouseGesturesTest, AClickPlacesTheCaretAndDoubleAndTripleClicksSelectWordAndParagraph) {
  Show(Document());
  Click(At(0, 12));
  ExpectSelection(12, 12, "a click");
  Click(At(0, 12));
  ExpectSelection(10, 15, "a double click selects the word and its space");
  Click(At(0, 12));
  ExpectSelection(0, 151, "a triple click selects the paragraph with its mark");
  Click(At(0, 12));
  ExpectSelection(12, 12, "a fourth press starts a new series");
}

TEST_F(TdxMouseGesturesTest, ThePointerOverACommentIsTheHandOnItsMoreButtonAndTheIBeamOnItsText) {
  Show(Document());
  auto* state = dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State());
  ASSERT_NE(state, nullptr);
  // The hit test reads the layout, so it runs inside the pair. The result is owned by the test and
  // is altered by hand below, which makes the cursor depend on what the hit names and not on where
  // the pointer is.
  Control->BeginDocumentRendering();
  std::unique_ptr<TdxRichEditHitTestResult> hit = View.CalculateNearestCharacterHitTest(At(0, -5), &Main());
  Control->EndDocumentRendering();
  ASSERT_NE(hit, nullptr);
  // Left of the row: the selection bar, until the hit names a comment there.
  EXPECT_EQ(state->CalculateCursor(hit.get()), TdxRichEditCursor::ReverseArrow);
  TdxCommentViewInfo comment;
  // The same empty comment info serves both cases, so the two cursors can differ only through the
  // location set after it.
  hit->SetCommentViewInfo(&comment);
  hit->SetCommentLocation(TdxCommentLocationType::CommentContent);
  EXPECT_EQ(state->CalculateCursor(hit.get()), TdxRichEditCursor::IBeam);
  hit->SetCommentLocation(TdxCommentLocationType::CommentMoreButton);
  EXPECT_EQ(state->CalculateCursor(hit.get()), TdxRichEditCursor::Hand);
}

TEST_F(TdxMouseGesturesTest, PressMoveAndReleaseSelectsTheRangeBetween) {
  Show(Document());
  // The state now waits: the selection is a caret at 3 until a move leaves the drag rectangle. The
  // first move below goes one pixel each way and must not begin selecting.
  Press(At(0, 3));
  DragTo(TPoint{At(0, 3).X + 1, At(0, 3).Y + 1});  // within the drag rectangle: still a click
  ExpectSelection(3, 3, "a move inside the drag rectangle");
  DragTo(At(0, 41));
  ExpectSelection(3, 41, "dragging right");
  // The first row holds 100 characters, so column 7 of the second row is position 107. The anchor
  // stays at 3 while the end jumps a row.
  DragTo(At(1, 7));
  ExpectSelection(3, 107, "dragging onto the next row");
  Release(At(1, 7));
  ExpectSelection(3, 107, "the release keeps the selection");
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr)
      << "back to the default state";
  // The move reports the left button in its shift state, but no press came before it. The default
  // state handles it, and the selection made by the finished gesture stays.
  DragTo(At(0, 60));
  ExpectSelection(3, 107, "a move without the button changes nothing");
}

TEST_F(TdxMouseGesturesTest, ADoubleClickDragExtendsByWholeWordsBothWays) {
  Show(Document());
  // This click only opens the series. The press after it is the second one, and holding it down
  // turns the moves that follow into a selection by words.
  Click(At(0, 22));
  Press(At(0, 22));  // the double click
  // Character 37 lies in the word from 35 to 40, so the end goes to 40 and not to 37.
  DragTo(At(0, 37));
  ExpectSelection(20, 40, "forward: from the first word's start to the end of the word under the mouse");
  // Character 6 lies in the word from 5 to 10. The anchor changes from 20, the start of the first
  // word, to 25, its end; with the anchor left at 20, the word clicked first would drop out of the
  // selection.
  DragTo(At(0, 6));
  ExpectSelection(25, 5, "backward: anchored at the first word's end");
  Release(At(0, 6));
}

TEST_F(TdxMouseGesturesTest, ThePressInsideTheSelectionPlacesTheCaretWhenReleasedWithoutMoving) {
  Show(Document());
  Selection().SetStart(10);
  Selection().SetEnd(30);
  // What the press means is not known yet: 15 is inside 10 to 30, so a move may drag the text and
  // a release may place a caret. The selection must survive until one of them comes.
  Press(At(0, 15));
  ExpectSelection(10, 30, "the press keeps the selection: it may become a drag");
  Release(At(0, 15));
  ExpectSelection(15, 15, "released without moving it places the caret");
}

// Stops at the document's end position, so the last paragraph's mark is not part of the result. An
// empty document gives an empty string, which the tests of a new document compare with.
String Text(TdxPieceTable& APieceTable) {
  return APieceTable.GetPlainText(0, APieceTable.DocumentEndLogPosition());
}

TEST_F(TdxMouseGesturesTest, DraggingTheSelectionMovesItAndCtrlCopiesIt) {
  Show(u"aaaaa bbbbb ccccc ddddd");
  // Positions 6 to 12 are the second word and the space after it, so moving them keeps single
  // spaces between the words.
  Selection().SetStart(6);
  Selection().SetEnd(12);
  Press(At(0, 8));
  // Seven characters, 70 pixels, are enough to leave the drag rectangle. The window has no drag
  // loop here, so the controller enters its own dragging state and is steered by further moves.
  DragTo(At(0, 15));
  ASSERT_NE(dynamic_cast<TdxDragContentMouseHandlerState*>(Mouse().State()), nullptr)
      << "a move past the drag rectangle starts the drag of the selection";
  DragTo(At(0, 18));
  // Position 18 is the start of the last word, counted in the text before the move. The dragged
  // word and its space leave 6 to 12 and come in there, which gives the order checked after the
  // release.
  EXPECT_EQ(static_cast<TdxDragContentMouseHandlerState*>(Mouse().State())->DropLogPosition(), 18);
  ExpectSelection(6, 12, "the drag leaves the selection until the drop");
  Release(At(0, 18));
  EXPECT_EQ(Text(Main()), String(u"aaaaa ccccc bbbbb ddddd")) << "moved before the last word";
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);

  // Without this the next press could be counted together with the one that began the first drag.
  Mouse().ClickTimer().Fire();
  Selection().SetStart(0);
  Selection().SetEnd(6);
  Press(At(0, 2));
  DragTo(At(0, 12));
  // Ctrl goes down only after the drag is under way, just before the release. The copy is
  // therefore decided by the key at the drop and not by the key at the press.
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkControl; });
  Release(At(0, 12));
  SetKeyStateProvider(nullptr);
  // The text was "aaaaa ccccc bbbbb ddddd" and the drop is at 12, before the third word. The
  // copied word and space, 0 to 6, come in there while the first word stays in its place.
  EXPECT_EQ(Text(Main()), String(u"aaaaa ccccc aaaaa bbbbb ddddd")) << "Ctrl at the drop copies";
}

TEST_F(TdxMouseGesturesTest, ADropOnTheSelectionItselfChangesNothingAndPlacesTheCaret) {
  Show(u"aaaaa bbbbb ccccc ddddd");
  Selection().SetStart(6);
  Selection().SetEnd(12);
  // Both the start at 7 and the drop at 10 lie inside the range from 6 to 12, so the drop would
  // put the text back into itself.
  Press(At(0, 7));
  DragTo(At(0, 10));
  Release(At(0, 10));
  EXPECT_EQ(Text(Main()), String(u"aaaaa bbbbb ccccc ddddd"));
  ExpectSelection(10, 10, "the caret goes to the release point");
}

TEST_F(TdxMouseGesturesTest, TheDragLoopCarriesTheSelectionAndADropOnTheControlMovesIt) {
  Show(u"aaaaa bbbbb ccccc ddddd");
  Selection().SetStart(6);
  Selection().SetEnd(12);
  std::shared_ptr<IdxDataObject> handed;
  TdxDragDropEffects overEffect, overSelection;
  // The window calls this from within the DragTo below. The loop stands in for the window system:
  // it reports the pointer entering over the selection, then moving to 18, then the drop, through
  // one argument object that the controller updates.
  Window.DragLoop = [&](std::shared_ptr<IdxDataObject> AData, TdxDragDropEffects AAllowed) {
    handed = AData;
    TdxDragEventArgs args;
    args.Data = AData;
    args.AllowedEffect = AAllowed;
    args.SetPoint(At(0, 8));
    Mouse().DoDragEnter(args);
    // Copied at once, because the next event writes its own answer into the same Effect.
    overSelection = args.Effect;
    args.SetPoint(At(0, 18));
    Mouse().DoDragOver(args);
    overEffect = args.Effect;
    // The drop uses the point set last, 18, the start of the last word. The outcome is the same
    // move as in the test that drags without a loop.
    Mouse().DoDragDrop(args);
    return args.Effect;
  };
  Press(At(0, 8));
  DragTo(At(0, 15));
  // The lambda refers to locals of this test, so the window must not keep it beyond this point. No
  // Release is sent afterwards: the loop has used up the gesture, and the default state is
  // expected at the end all the same.
  Window.DragLoop = nullptr;
  ASSERT_NE(handed, nullptr) << "the first move of the drag hands the selection to the drag loop";
  EXPECT_TRUE(handed->ContainsData(u"Rich Text Format"));
  EXPECT_TRUE(handed->ContainsData(u"UnicodeText"));
  EXPECT_FALSE(TdxDragAndDropDataObject::IsDragFromControl(*handed, 0)) << "marked for this control only";
  // The data names the control it came from. The same data checked against another id, 0 above, is
  // not taken as a drag from this control, and so a move can be told from a drop of another
  // control's data.
  EXPECT_TRUE(TdxDragAndDropDataObject::IsDragFromControl(*handed, Mouse().DragSourceId()));
  // The mark is the process's random token and a counted number: no memory address leaves.
  TdxDataObjectUnicodeItem mark;
  mark.SetData(handed->GetData(TdxDragAndDropDataObject::DragSourceFormat));
  // The decimal form of the controller's address is what is looked for in the mark, as a number
  // printed from the pointer would show it.
  const String address = platform::FromUtf8(std::to_string(reinterpret_cast<uintptr_t>(&Mouse())));
  EXPECT_EQ(mark.GetAsString().find(address), String::npos) << platform::ToUtf8(mark.GetAsString());
  // Sixteen bytes written as two digits each make 32 characters; the counted number comes on top,
  // hence a lower bound and not an exact length.
  EXPECT_GE(mark.GetAsString().size(), 32u) << "a token of 16 random bytes";
  EXPECT_TRUE(overSelection.Empty()) << "no drop onto the selection itself";
  EXPECT_TRUE(overEffect.Contains(TdxDragDropEffect::Move));
  EXPECT_EQ(Text(Main()), String(u"aaaaa ccccc bbbbb ddddd"));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
}

TEST_F(TdxMouseGesturesTest, DataDraggedInFromElsewhereIsCopiedWhereItDrops) {
  Show(u"aaaaa bbbbb");
  auto data = std::make_shared<TdxDragAndDropDataObject>();
  data->SetData(u"UnicodeText", String(u"xyz "));
  TdxDragEventArgs args;
  args.Data = data;
  // The source offers both effects, so the choice of copying is the controller's own and not
  // forced by the source.
  args.AllowedEffect = TdxDragDropEffects{TdxDragDropEffect::Copy, TdxDragDropEffect::Move};
  args.SetPoint(At(0, 6));
  Mouse().DoDragEnter(args);
  ASSERT_NE(dynamic_cast<TdxDragExternalContentMouseHandlerState*>(Mouse().State()), nullptr);
  EXPECT_TRUE(args.Effect.Contains(TdxDragDropEffect::Copy)) << "other data is always copied";
  // The drop point is still 6, set before the enter. The four characters "xyz " go in front of the
  // second word, and the selection covers them, 6 to 10.
  Mouse().DoDragDrop(args);
  EXPECT_EQ(Text(Main()), String(u"aaaaa xyz bbbbb"));
  ExpectSelection(6, 10, "the dropped text is selected");
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);

  auto empty = std::make_shared<TdxDragAndDropDataObject>();
  // The arguments are used again with the same point and allowed effects. Only the data differs,
  // so the refusal must come from its having no format to paste.
  args.Data = empty;
  Mouse().DoDragEnter(args);
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr)
      << "data the control cannot paste is refused";
}

TEST_F(TdxMouseGesturesTest, ADocumentFileDroppedAsAUriListIsCopiedAndLoaded) {
  Show(u"aaaaa bbbbb");
  // The dropped file is loaded through the document formats, so the model needs these services
  // before the drop.
  AddDocumentFormatServices(Model);
  Control->SetModified(false);
  // The name has spaces on purpose: the URL below must carry them as %20, and the drop must turn
  // them back to find the file.
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() /
      ("dropped by the mouse-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".rtf");
  {
    // The inner block ends the stream's life, so the text is written out and the file closed
    // before the drop opens it.
    std::ofstream out(path, std::ios::binary);
    out << "{\\rtf1\\ansi dropped document\\par}";
  }
  // As a file manager offers it: a file URL with its space escaped.
  std::string url = "file://";
  // Only the space is escaped. An absolute path that begins with a slash gives the usual three
  // slashes after "file:".
  for (const char c : path.string()) url += c == ' ' ? std::string("%20") : std::string(1, c);
  auto source = std::make_shared<platform::MemoryClipboard>();
  source->Open();
  source->SetData("text/uri-list", platform::ClipboardBytes(url.begin(), url.end()));
  source->Close();
  TdxDragEventArgs args;
  // The clipboard plays the part of the other program's data, and this object wraps it in the
  // interface that the drag events expect.
  args.Data = std::make_shared<TdxDragAndDropExternalDataObject>(source);
  args.AllowedEffect = TdxDragDropEffects{TdxDragDropEffect::Copy, TdxDragDropEffect::Move};
  args.SetPoint(At(0, 6));
  Mouse().DoDragEnter(args);
  EXPECT_EQ(args.Effect, TdxDragDropEffects{TdxDragDropEffect::Copy}) << "a file is taken as a copy";
  Mouse().DoDragDrop(args);
  // The load has finished when DoDragDrop returns, so the file can go. It is removed before the
  // text is compared, and a failed comparison leaves nothing behind.
  std::filesystem::remove(path);
  // The 16 characters are exactly "dropped document". The paragraph after them in the file is left
  // out of the comparison.
  EXPECT_EQ(Text(Main()).substr(0, 16), String(u"dropped document")) << "the dropped file is loaded";
}

// A picture 200 by 100 at (300, 300) of the first page, in front of the text; its box as laid out.
class TdxFloatingObjectDragTest : public TdxMouseGesturesTest {
 protected:
  void ShowWithPicture() {
    Main().InsertPlainText(0, Document());
    // The anchor goes in at position 0, in front of all the text, which is why selecting the
    // picture gives a selection that starts at 0. The offsets count from the page, so they match
    // the coordinates of PictureBounds directly.
    Run = InsertSquareWrappedPicture(Main(), 0, TSize{200, 100}, 300, 300,
                                     TdxRichEditShapeRelativeVerticalPosition::Page,
                                     TdxRichEditShapeRelativeHorizontalPosition::Page);
    // With no wrapping and not behind the text, the picture covers the text under it. A press
    // inside its box is then a press on the picture.
    Run->FloatingObjectProperties()->SetTextWrapType(TdxFloatingObjectTextWrapType::None);
    Run->FloatingObjectProperties()->SetIsBehindDoc(false);
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  TRect PictureBounds() {
    Control->BeginDocumentRendering();
    TdxPage* page = View.PageViewInfos().First()->Page();
    TRect result{};
    // A page keeps its floating objects in three lists. All three are searched so that the helper
    // does not depend on which one the picture is in; with a single picture the last hit is the
    // only one. An empty rectangle means none was laid out.
    for (TdxPageFloatingObjectList* list :
         {&page->FloatingObjects(), &page->ForegroundFloatingObjects(), &page->BackgroundFloatingObjects()})
      for (int32_t i = 0; i < list->Count(); ++i) result = (*list)[i]->Bounds();
    Control->EndDocumentRendering();
    return result;
  }
  // Takes page coordinates in layout units, the same ones PictureBounds returns, and gives the
  // mouse pixel over them.
  TPoint Physical(int32_t X, int32_t Y) {
    Control->BeginDocumentRendering();
    const TPoint point = View.CreatePhysicalPoint(*View.PageViewInfos().First(), TPoint{X, Y});
    Control->EndDocumentRendering();
    return point;
  }

  TdxFloatingObjectAnchorRun* Run = nullptr;
};

TEST_F(TdxFloatingObjectDragTest, APictureDraggedByItselfLandsWhereTheButtonIsReleasedAsOneUndoStep) {
  ShowWithPicture();
  const TRect before = PictureBounds();
  ASSERT_EQ(before.Left, 300) << "laid out at its offsets";
  ASSERT_EQ(before.Top, 300);
  // The press is 50 right and 50 down inside the picture. That distance is kept for the whole
  // drag: each later box is the pointer minus 50 both ways.
  Press(Physical(before.Left + 50, before.Top + 50));
  EXPECT_EQ(Selection().NormalizedStart(), 0) << "the press selects the picture";
  DragTo(Physical(before.Left + 60, before.Top + 60));
  // The state belongs to the controller and goes when the gesture ends, so this pointer is used
  // only before the release.
  auto* drag = dynamic_cast<TdxDragFloatingObjectManuallyMouseHandlerState*>(Mouse().State());
  ASSERT_NE(drag, nullptr) << "past the drag rectangle the object is dragged";
  ASSERT_TRUE(drag->FeedbackBounds());
  EXPECT_EQ(*drag->FeedbackBounds(), (TRect{310, 310, 510, 410})) << "the shadow follows the pointer";
  // 250 less the 50 of the press is 200, so the left edge goes from 300 to 500; 150 less 50 takes
  // the top from 300 to 400.
  DragTo(Physical(before.Left + 250, before.Top + 150));
  EXPECT_EQ(*drag->FeedbackBounds(), (TRect{500, 400, 700, 500}));
  EXPECT_EQ(PictureBounds(), before) << "nothing moves before the release";
  // The release point is tracked itself: the object lands there, not at the last move.
  Release(Physical(before.Left + 260, before.Top + 170));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
  const TRect after = PictureBounds();
  // The release is at 260 and 170, ten and twenty beyond the last move: 300 + 260 - 50 is 510, and
  // 300 + 170 - 50 is 420.
  EXPECT_EQ(after.Left, 510);
  EXPECT_EQ(after.Top, 420);
  EXPECT_EQ(after.Width(), 200);
  Model.Undo();
  EXPECT_EQ(PictureBounds(), before) << "one undo step puts it back";
}

TEST_F(TdxFloatingObjectDragTest, EscapeOrAReadOnlyDocumentLeavesThePictureWhereItWas) {
  ShowWithPicture();
  const TRect before = PictureBounds();
  // Kept for comparison by identity. The drag puts its own service in front, so the handler
  // differs while it runs and must be this very object afterwards.
  const std::shared_ptr<IdxKeyboardHandlerService> editorKeys = Window.GetKeyboardHandler();
  ASSERT_NE(editorKeys, nullptr);
  Press(Physical(before.Left + 50, before.Top + 50));
  DragTo(Physical(before.Left + 200, before.Top + 200));
  auto* drag = dynamic_cast<TdxDragFloatingObjectManuallyMouseHandlerState*>(Mouse().State());
  ASSERT_NE(drag, nullptr);
  EXPECT_NE(Window.GetKeyboardHandler(), editorKeys) << "the drag takes the keys";
  EXPECT_TRUE(PressKey(TdxVkEscape)) << "the drag's service takes Escape";
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr) << "Escape ends the drag";
  EXPECT_EQ(Window.GetKeyboardHandler(), editorKeys) << "the editor has its keys back";
  // After Escape the button is still physically down, and its release arrives in the default
  // state. It must not be taken as the drop.
  Release(Physical(before.Left + 200, before.Top + 200));
  EXPECT_EQ(PictureBounds(), before);

  // The second half repeats the same press and move, so the timer is fired to keep it from being a
  // double click.
  Mouse().ClickTimer().Fire();
  Control->SetReadOnly(true);
  Press(Physical(before.Left + 50, before.Top + 50));
  DragTo(Physical(before.Left + 200, before.Top + 200));
  EXPECT_EQ(dynamic_cast<TdxDragFloatingObjectManuallyMouseHandlerState*>(Mouse().State()), nullptr);
  Release(Physical(before.Left + 200, before.Top + 200));
  EXPECT_EQ(PictureBounds(), before) << "a read-only document keeps its objects";
}

// New or a load while a picture is dragged: the drag ends before the next event, draws and moves
// nothing, hands the keys back, and the release leaves the new document as it came.
TEST_F(TdxFloatingObjectDragTest, APictureDragEndsWhenANewDocumentComesWhileTheButtonIsHeld) {
  ShowWithPicture();
  const TRect before = PictureBounds();
  const std::shared_ptr<IdxKeyboardHandlerService> editorKeys = Window.GetKeyboardHandler();
  Press(Physical(before.Left + 50, before.Top + 50));
  // Well past the drag rectangle, so the drag is running and holds a run, a page and keys of the
  // document that the next step replaces.
  DragTo(Physical(before.Left + 200, before.Top + 200));
  ASSERT_NE(dynamic_cast<TdxDragFloatingObjectManuallyMouseHandlerState*>(Mouse().State()), nullptr);
  Control->CreateNewDocument();
  // Worked out after the new document has come, since it needs the first page of the layout now in
  // place.
  const TPoint release = Physical(before.Left + 300, before.Top + 300);
  // The drag is expected to end by this move at the latest: the controller must notice the change
  // before the old state handles the event.
  DragTo(release);
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr) << "the drag ended";
  EXPECT_EQ(Window.GetKeyboardHandler(), editorKeys) << "the editor has its keys back";
  Release(release);
  EXPECT_EQ(Text(Main()), String()) << "the new document is empty";
  // An empty text alone would not show a move that was made and had no visible result; the history
  // would.
  EXPECT_FALSE(Model.History()->CanUndo()) << "nothing was done to it";
}

// What the table border drags asked the table commands to do (the commands come later).
struct TdxTableResizeRecord {
  int Runs = 0;
  TdxTableRow* Row = nullptr;
  // Minus one marks a value that no command has set. A row drag leaves Right and BorderIndex so,
  // and a column drag leaves Height.
  int32_t Height = -1;
  int32_t Right = -1;
  int32_t BorderIndex = -1;
};
// The control creates a command for the release and lets it go, so the record has to live outside
// the command. It also outlives a test, and SetUp of the border fixture therefore resets it.
TdxTableResizeRecord& LastTableResize() {
  static TdxTableResizeRecord record;
  return record;
}

// One class takes both roles by implementing both interfaces; which setters were called tells
// which drag ended. The setters fill the command's own record, and nothing is visible to the tests
// until it runs.
class TdxTableResizeCommandDouble : public TdxRichEditCommand,
                                    public IdxChangeTableRowHeightCommand,
                                    public IdxChangeTableVirtualColumnRightCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  void SetTableRow(TdxTableRow* AValue) override { FRecord.Row = AValue; }
  void SetRowHeight(int32_t AValue) override { FRecord.Height = AValue; }
  void SetVirtualColumn(const TdxVirtualTableColumn& AValue) override {
    FRecord.BorderIndex = AValue.BorderIndex;
  }
  void SetColumnRight(int32_t AValue) override { FRecord.Right = AValue; }
  void ForceExecute(IdxCommandUIState&) override {
    // The count continues from the shared record, then the whole record is replaced. Values left
    // by an earlier command do not linger: whatever this one was not given is back at its default.
    FRecord.Runs = LastTableResize().Runs + 1;
    LastTableResize() = FRecord;
  }

 protected:
  // Leaves the state as it was passed, so the double itself never turns the command off. Whether a
  // read-only control drags a border is thus up to the mouse code.
  void UpdateUIStateCore(IdxCommandUIState&) override {}

 private:
  TdxTableResizeRecord FRecord;
};

// Two rows of two cells between a paragraph before and one after the table.
class TdxTableBorderDragTest : public TdxMouseGesturesTest {
 protected:
  void SetUp() override {
    // The control and the view must exist before ShowTable can lay anything out. The registrations
    // and the reset of the record come in between, ahead of the first possible drag.
    TdxMouseGesturesTest::SetUp();
    TdxCommandClass resize;
    // A fresh command for each request, so no value set for one drag is carried to the next.
    resize.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
      return std::make_unique<TdxTableResizeCommandDouble>(AControl);
    };
    TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ChangeTableRowHeight, resize);
    TdxControlCommandRegistry::RegisterRoleCommand(TdxControlCommandRole::ChangeTableVirtualColumnRight,
                                                   resize);
    LastTableResize() = TdxTableResizeRecord{};
    ShowTable();
  }
  // A table of Size() rows and columns of one letter each ("a", "b", ...) between two paragraphs,
  // laid out; Info is the table view info of its first cell.
  void ShowTable() {
    // For a size of 2 the text is "before", "a" to "d" and "after", each a paragraph. The cells
    // are paragraphs 1 to 4 and begin at positions 7, 9, 11 and 13, each one letter and its mark;
    // the expected extents are built from these.
    String text = u"before\r";
    for (int32_t i = 0; i < Size() * Size(); ++i) text += String(1, static_cast<Char>(u'a' + i)) + u"\r";
    Main().InsertPlainText(0, text + u"after");
    // Paragraph 0 stays outside the table, and so does the last one, because exactly Size() times
    // Size() paragraphs are converted.
    Table = Main().ConvertParagraphsToTable(1, Size(), Size());
    PlainParagraphs();
    // Rows far taller than the two pixels a border reacts within.
    for (int32_t i = 1; i <= Size() * Size(); ++i)
      Main().Paragraphs()->GetItem(i)->ParagraphProperties()->SetSpacingAfter(300);
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    // The layout of the first cell: its table's anchors and borders.
    Control->BeginDocumentRendering();
    const int32_t inCell = Main().Paragraphs()->GetItem(1)->LogPosition();
    // The row of the first cell is found by its text position, not by an index, so it does not
    // matter how many rows come before the table.
    TdxPageViewInfo* page = View.PageViewInfos().First();
    for (TdxRow* row : RowsOf(page->Page()))
      if (row->GetFirstPosition(&Main()).LogPosition() == inCell) CellRow = row->Bounds();
    // A point just inside the first cell's row is hit to reach the table's layout through the
    // cell. CellRow stays as the box of that text row for the tests that press on it.
    const std::unique_ptr<TdxRichEditHitTestResult> hit = View.CalculateNearestCharacterHitTest(
        View.CreatePhysicalPoint(*page, TPoint{CellRow.Left + 3, CellRow.Top + 3}), &Main());
    // Null when the hit finds no cell, which the tests assert before they ask for an anchor or a
    // border. The pointer leads into the current layout: after the document or the cell widths
    // change it has to be fetched again or cleared.
    Info = hit && hit->TableCell() ? hit->TableCell()->TableViewInfo() : nullptr;
    Control->EndDocumentRendering();
  }
  // Read by ShowTable from SetUp, which runs after construction, so an override in a derived
  // fixture takes effect.
  virtual int32_t Size() const { return 2; }
  // Flattens areas, columns and rows into one list in that order. The pointers are the layout's
  // own and are not to be kept beyond it.
  static std::vector<TdxRow*> RowsOf(TdxPage* APage) {
    std::vector<TdxRow*> result;
    for (int32_t a = 0; a < APage->Areas().Count(); ++a)
      for (int32_t c = 0; c < APage->Areas()[a]->Columns().Count(); ++c) {
        const TdxRowCollection& rows = APage->Areas()[a]->Columns()[c]->Rows();
        for (int32_t r = 0; r < rows.Count(); ++r) result.push_back(rows[r]);
      }
    return result;
  }
  // Anchor(i) is the top of row i and Anchor(i + 1) its bottom, so a table of two rows has anchors
  // 0 to 2. Info must not be null.
  int32_t Anchor(int32_t AIndex) const { return Info->Anchors().GetItem(AIndex)->VerticalPosition(); }
  // Border(i) is the left edge of column i, and the last index is the table's right edge: 0 to 2
  // for two columns.
  int32_t Border(int32_t AIndex) const { return Info->GetAlignedPosition(AIndex); }
  TPoint Physical(int32_t X, int32_t Y) {
    Control->BeginDocumentRendering();
    const TPoint point = View.CreatePhysicalPoint(*View.PageViewInfos().First(), TPoint{X, Y});
    Control->EndDocumentRendering();
    return point;
  }
  // Lets a test leave out the button for a hover, or add Alt; a plain call is a drag with the left
  // button.
  void Move(const TPoint& APoint, TShiftState AShift = LeftButton) {
    Mouse().MouseMove(AShift, APoint.X, APoint.Y);
  }
  template <typename T>
  T* DragState() {
    // Null whenever the controller is in a state of another kind, so the same call shows both that
    // a drag began and that none did.
    return dynamic_cast<T*>(Mouse().State());
  }

  TdxTable* Table = nullptr;
  TdxTableViewInfo* Info = nullptr;
  TRect CellRow;
};

TEST_F(TdxTableBorderDragTest, ARowsBottomBorderFollowsThePointerStopsAtTheTopAndSnapsUnlessAltIsHeld) {
  ASSERT_NE(Info, nullptr);
  ASSERT_GE(Info->Anchors().Count(), 3);
  const int32_t top = Anchor(0), bottom = Anchor(1), next = Anchor(2);
  // Halfway between the vertical borders, so the press can only be near the horizontal one.
  const int32_t x = (Border(0) + Border(1)) / 2;
  // One below the border, not on it. The drag keeps this distance, and every expected position
  // below is the pointer's less 1: 100 below gives 99, 201 gives 200.
  Press(Physical(x, bottom + 1));
  Move(Physical(x, bottom + 100));
  auto* row = DragState<TdxResizeTableRowMouseHandlerState>();
  ASSERT_NE(row, nullptr) << "a press on the bottom border drags it";
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::ResizeRow);
  EXPECT_EQ(row->FeedbackPosition(), bottom + 99) << "the press was one below the border";
  Move(Physical(x, top - 15));
  EXPECT_EQ(row->FeedbackPosition(), top) << "never above the row's top";
  // Less the 1 of the press, the border would be at next + 1. That is within reach of the next
  // border, so it lands on it; with Alt the same pointer leaves it at next + 1.
  Move(Physical(x, next + 2));
  EXPECT_EQ(row->FeedbackPosition(), next) << "within two pixels it snaps to the next row's border";
  Move(Physical(x, next + 2), TShiftState{TShiftStateItem::ssLeft, TShiftStateItem::ssAlt});
  EXPECT_EQ(row->FeedbackPosition(), next + 1) << "Alt: no snapping (the press was 1 below the border)";
  Move(Physical(x, bottom + 201));
  Release(Physical(x, bottom + 201));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
  EXPECT_EQ(LastTableResize().Runs, 1);
  EXPECT_EQ(LastTableResize().Row, Table->Rows()->Items(0));
  // The height is the distance from the row's top to the border's last place, turned from layout
  // units into the model's.
  EXPECT_EQ(LastTableResize().Height,
            Model.ToDocumentLayoutUnitConverter()->ToModelUnits(bottom + 200 - top));
  EXPECT_EQ(Text(Main()), String(u"before\ra\rb\rc\rd\rafter")) << "the text is untouched";

  Mouse().ClickTimer().Fire();
  Press(Physical(x, bottom + 1));
  Move(Physical(x, bottom + 100));
  // The pointer went 100 down and came back. What counts is that the end equals the beginning, not
  // that the border stayed still in between.
  Move(Physical(x, bottom + 1));
  Release(Physical(x, bottom + 1));
  EXPECT_EQ(LastTableResize().Runs, 1) << "released where it began: no command";
}

TEST_F(TdxTableBorderDragTest, AVerticalBorderStaysBetweenItsNeighboursAndEscapeChangesNothing) {
  ASSERT_NE(Info, nullptr);
  const int32_t left = Border(0), middle = Border(1), right = Border(2);
  // Halfway down the first row, away from the horizontal borders that would start a row drag.
  const int32_t y = (Anchor(0) + Anchor(1)) / 2;
  Press(Physical(middle, y));
  Move(Physical(middle + 40, y));
  auto* column = DragState<TdxResizeTableVirtualColumnMouseHandlerState>();
  ASSERT_NE(column, nullptr) << "a press on the border between the cells drags it";
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::ResizeColumn);
  EXPECT_EQ(column->FeedbackPosition(), middle + 40);
  // Far beyond the table's left edge. The pointer may go anywhere; the border stops at the least
  // distance from its neighbour and is there again when the pointer returns.
  Move(Physical(left - 300, y));
  // 14 twips from either neighbour.
  const int32_t minDistance = Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(14);
  EXPECT_EQ(column->FeedbackPosition(), left + minDistance) << "kept right of the left neighbour";
  Move(Physical(right + 300, y));
  EXPECT_EQ(column->FeedbackPosition(), right - minDistance) << "and left of the right one";
  // Between its limits again, so the earlier stops must leave no trace: the border follows to
  // exactly 60 left of where it was.
  Move(Physical(middle - 60, y));
  Release(Physical(middle - 60, y));
  EXPECT_EQ(LastTableResize().Runs, 1);
  EXPECT_EQ(LastTableResize().BorderIndex, 1);
  // The command is handed the border's new position, not a change in width or the new width of a
  // cell.
  EXPECT_EQ(LastTableResize().Right, middle - 60);

  // Starts a second drag of the same border. The double changed nothing in the document, so the
  // positions read at the start still hold.
  Mouse().ClickTimer().Fire();
  const std::shared_ptr<IdxKeyboardHandlerService> editorKeys = Window.GetKeyboardHandler();
  ASSERT_NE(editorKeys, nullptr);
  Press(Physical(middle, y));
  Move(Physical(middle + 40, y));
  column = DragState<TdxResizeTableVirtualColumnMouseHandlerState>();
  ASSERT_NE(column, nullptr);
  EXPECT_NE(Window.GetKeyboardHandler(), editorKeys) << "the drag takes the keys";
  EXPECT_TRUE(PressKey(TdxVkEscape)) << "the drag's service takes Escape";
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr) << "Escape ends the drag";
  EXPECT_EQ(Window.GetKeyboardHandler(), editorKeys) << "the editor has its keys back";
  Release(Physical(middle + 40, y));
  EXPECT_EQ(LastTableResize().Runs, 1) << "Escape runs no command";

  // A read-only document drags no border: the press places the caret.
  Mouse().ClickTimer().Fire();
  Control->SetReadOnly(true);
  Press(Physical(middle, y));
  Move(Physical(middle + 40, y));
  // Only the column state is ruled out here. The unchanged count after the release shows that no
  // other border drag ran either.
  EXPECT_EQ(DragState<TdxResizeTableVirtualColumnMouseHandlerState>(), nullptr);
  Release(Physical(middle + 40, y));
  EXPECT_EQ(LastTableResize().Runs, 1);
}

// New comes while a border is held (a shortcut, the program's menu by the keyboard): the drag
// made over the old layout ends before the next event, with nothing run, its keys handed back,
// and the new document untouched by the release. Made again over the new layout, the same drag
// works.
TEST_F(TdxTableBorderDragTest, ABorderDragEndsWhenANewDocumentComesWhileTheButtonIsHeld) {
  struct TCase {
    const char* What;
    bool Row;
  };
  const std::shared_ptr<IdxKeyboardHandlerService> editorKeys = Window.GetKeyboardHandler();
  ASSERT_NE(editorKeys, nullptr);
  for (const TCase& c : {TCase{"a row's bottom border", true}, TCase{"a vertical border", false}}) {
    SCOPED_TRACE(c.What);
    Mouse().ClickTimer().Fire();
    // The first case uses the table from SetUp. The second finds Info cleared, because the first
    // case ended with an empty new document, and builds the table again.
    if (Info == nullptr) ShowTable();
    ASSERT_NE(Info, nullptr);
    // A row is taken one below its border halfway across the cell, a column on its border halfway
    // down the row. Both points are computed while Info is valid and kept as plain numbers.
    const TPoint border = c.Row ? TPoint{(Border(0) + Border(1)) / 2, Anchor(1) + 1}
                                : TPoint{Border(1), (Anchor(0) + Anchor(1)) / 2};
    const TPoint step = c.Row ? TPoint{0, 40} : TPoint{40, 0};
    // Multiples of the step along the direction the border can move. It goes through Physical but
    // not through Info, so it can be called after the document has been replaced.
    const auto at = [&](int32_t ASteps) {
      return Physical(border.X + step.X * ASteps, border.Y + step.Y * ASteps);
    };
    Press(at(0));
    Move(at(1));
    // The common base of the row and column states, so one check serves both cases.
    ASSERT_NE(DragState<TdxResizeTableMouseHandlerStateBase>(), nullptr);
    Control->CreateNewDocument();
    // Both pointed into the document and layout that were just replaced. Clearing them also makes
    // the next round build a new table.
    Info = nullptr;
    Table = nullptr;
    Move(at(2));
    EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr) << "the drag ended";
    EXPECT_EQ(Window.GetKeyboardHandler(), editorKeys) << "the editor has its keys back";
    Release(at(2));
    // SetUp put the count at 0 and neither case may raise it, so a command run by the first one
    // would still show in the second.
    EXPECT_EQ(LastTableResize().Runs, 0) << "no command at the release";
    EXPECT_EQ(Text(Main()), String()) << "the new document is empty";
  }
  Mouse().ClickTimer().Fire();
  ShowTable();
  ASSERT_NE(Info, nullptr);
  const int32_t y = (Anchor(0) + Anchor(1)) / 2;
  Press(Physical(Border(1), y));
  Move(Physical(Border(1) + 40, y));
  ASSERT_NE(DragState<TdxResizeTableVirtualColumnMouseHandlerState>(), nullptr);
  Release(Physical(Border(1) + 40, y));
  EXPECT_EQ(LastTableResize().Runs, 1) << "a drag over the new layout still runs its command";
}

// The border drags with the real table commands over cells 300 twips wide, room enough for
// their text and margins: the document changes, one undo step each.
class TdxRealTableBorderDragTest : public TdxTableBorderDragTest {
 protected:
  void SetUp() override {
    TdxTableBorderDragTest::SetUp();
    // Drops the recording commands that the base SetUp registered. Clearing has to come before
    // registering, or the real commands would go too.
    TdxControlCommandRegistry::Clear();
    RegisterRichEditCommands();
    // The widths of all the cells are set in one update, so they are one change to the document
    // and not four.
    Model.BeginUpdate();
    Table->ForEachCell([](TdxTableCell* ACell) {
      ACell->Properties()->PreferredWidth()->SetType(TdxWidthUnitType::ModelUnits);
      ACell->Properties()->PreferredWidth()->SetValue(300);
    });
    Model.EndUpdate();
    // The set-up leaves no undo steps, and each Undo in a test then takes back exactly one drag.
    Model.History()->Clear();
    Control->BeginDocumentRendering();
    TdxPageViewInfo* page = View.PageViewInfos().First();
    const std::unique_ptr<TdxRichEditHitTestResult> hit = View.CalculateNearestCharacterHitTest(
        View.CreatePhysicalPoint(*page, TPoint{CellRow.Left + 3, CellRow.Top + 3}), &Main());
    // The widths changed the layout, so the info found by ShowTable no longer describes it and is
    // fetched again with the same hit test.
    Info = hit && hit->TableCell() ? hit->TableCell()->TableViewInfo() : nullptr;
    Control->EndDocumentRendering();
  }
  int32_t CellWidth(int32_t ARow, int32_t AColumn) const {
    return Table->Rows()->Items(ARow)->Cells()->Items(AColumn)->PreferredWidth().Value();
  }
  // The aligned border positions after the document is laid out again.
  std::vector<int32_t> LaidOutBorders() {
    // Hits the table anew instead of using Info, because this is called after drags and undos that
    // lay the document out again.
    Control->BeginDocumentRendering();
    TdxPageViewInfo* page = View.PageViewInfos().First();
    // Stays empty if the first cell is not found, and the comparison with three positions then
    // fails instead of reading a null pointer.
    std::vector<int32_t> result;
    for (TdxRow* row : RowsOf(page->Page()))
      if (row->GetFirstPosition(&Main()).LogPosition() == Main().Paragraphs()->GetItem(1)->LogPosition()) {
        const std::unique_ptr<TdxRichEditHitTestResult> hit = View.CalculateNearestCharacterHitTest(
            View.CreatePhysicalPoint(*page, TPoint{row->Bounds().Left + 3, row->Bounds().Top + 3}), &Main());
        if (hit && hit->TableCell())
          for (int32_t i = 0; i < 3; ++i)
            result.push_back(hit->TableCell()->TableViewInfo()->GetAlignedPosition(i));
      }
    Control->EndDocumentRendering();
    return result;
  }
};

TEST_F(TdxRealTableBorderDragTest, AVerticalBorderMovesTheCellsOnBothSidesInEveryRow) {
  ASSERT_NE(Info, nullptr);
  const int32_t left = Border(0), middle = Border(1), right = Border(2);
  const int32_t y = (Anchor(0) + Anchor(1)) / 2;
  const TdxDocumentModelUnitToLayoutUnitConverter& units = *Model.ToDocumentLayoutUnitConverter();
  Model.History()->Clear();
  ASSERT_EQ(LaidOutBorders(), (std::vector<int32_t>{left, left + 300, left + 600})) << "the cells' widths";
  Press(Physical(middle, y));
  Move(Physical(middle + 40, y));
  // The first move starts the drag and the second sets where it ends; the widths are counted from
  // the second alone.
  Move(Physical(middle + 60, y));
  Release(Physical(middle + 60, y));
  for (int32_t row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    // From two cells of 300 the border goes 60 to the right: 360 and 240. The sum stays 600, so
    // the table's right edge does not move, and the next drag can still press at the old value of
    // right.
    EXPECT_EQ(CellWidth(row, 0), units.ToModelUnits(middle + 60 - left));
    EXPECT_EQ(CellWidth(row, 1), units.ToModelUnits(right - middle - 60));
  }
  EXPECT_EQ(LaidOutBorders(), (std::vector<int32_t>{left, middle + 60, right})) << "the layout follows";
  EXPECT_EQ(Text(Main()), String(u"before\ra\rb\rc\rd\rafter"));
  // The right edge widens the last cells alone.
  Mouse().ClickTimer().Fire();
  Press(Physical(right, y));
  Move(Physical(right + 60, y));
  Release(Physical(right + 60, y));
  EXPECT_EQ(CellWidth(0, 0), units.ToModelUnits(middle + 60 - left));
  // The last cell had 240 and gains 60, which makes 300 again. The first cell keeps its 360, as
  // the line before checks.
  EXPECT_EQ(CellWidth(0, 1), units.ToModelUnits(right + 60 - middle - 60));
  EXPECT_EQ(LaidOutBorders(), (std::vector<int32_t>{left, middle + 60, right + 60}));
  // Each drag is one undo step.
  Model.Undo();
  // The first undo takes back only the right edge; the inner border still stands 60 beyond its old
  // place until the second.
  EXPECT_EQ(LaidOutBorders(), (std::vector<int32_t>{left, middle + 60, right}));
  Model.Undo();
  EXPECT_EQ(LaidOutBorders(), (std::vector<int32_t>{left, middle, right}));
}

TEST_F(TdxRealTableBorderDragTest, ARowBorderSetsTheRowsLeastHeight) {
  ASSERT_NE(Info, nullptr);
  const int32_t top = Anchor(0), bottom = Anchor(1);
  const int32_t x = (Border(0) + Border(1)) / 2;
  Press(Physical(x, bottom + 1));
  Move(Physical(x, bottom + 100));
  Move(Physical(x, bottom + 201));
  // The press was 1 below the border, so the border ends at bottom + 200 and the row is as high as
  // from its top to there.
  Release(Physical(x, bottom + 201));
  const TdxHeightUnit& height = *Table->Rows()->Items(0)->Properties()->Height();
  // A least height: the row may still grow with its text, which an exact height would not allow.
  EXPECT_EQ(height.Type(), TdxHeightUnitType::Minimum);
  EXPECT_EQ(height.Value(), Model.ToDocumentLayoutUnitConverter()->ToModelUnits(bottom + 200 - top));
  Model.Undo();
  EXPECT_NE(Table->Rows()->Items(0)->Properties()->Height()->Type(), TdxHeightUnitType::Minimum);
}

// A table of three rows whose middle row is one cell across both columns, moved by its real
// border drags (the registered commands).
class TdxTableColumnDragTest : public TdxMouseGesturesTest {
 protected:
  void SetUp() override {
    TdxMouseGesturesTest::SetUp();
    Control->SetRtfText(
        u"{\\rtf1 before\\par"
        u"\\trowd\\cellx300\\cellx600\\intbl a\\cell b\\cell\\row"
        u"\\trowd\\cellx600\\intbl c\\cell\\row"
        u"\\trowd\\cellx300\\cellx600\\intbl d\\cell e\\cell\\row"
        u"\\pard after\\par}");
    Prepare();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    // Part of the layout is made in the background. The tests ask for borders at once, so the
    // primary layout has to be complete first.
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  // Rows far taller than the two pixels a row's bottom border reacts within.
  void Prepare() {
    // Has to follow each SetRtfText: the load replaces the paragraphs and the table, so the
    // spacing, the cleared history and the Table pointer all belong to the text before it. The
    // caller still lays the document out afterwards.
    PlainParagraphs();
    for (int32_t i = 0; i < Main().Paragraphs()->Count(); ++i)
      if (Main().Paragraphs()->GetItem(i)->GetCell())
        Main().Paragraphs()->GetItem(i)->ParagraphProperties()->SetSpacingAfter(300);
    Model.History()->Clear();
    Table = Main().Tables()->First();
  }
  // The page position of the table's border AIndex and the middle of row ARow.
  TPoint Border(int32_t AIndex, int32_t ARow) {
    Control->BeginDocumentRendering();
    TdxPageViewInfo* page = View.PageViewInfos().First();
    TPoint result;
    TdxColumn* column = page->Page()->Areas()[0]->Columns()[0];
    for (const TdxTableViewInfo* info : column->Tables()) {
      if (info->Table() != Table) continue;
      const int32_t top = info->Anchors().GetItem(ARow)->VerticalPosition();
      const int32_t bottom = info->Anchors().GetItem(ARow + 1)->VerticalPosition();
      result = View.CreatePhysicalPoint(*page, TPoint{info->GetAlignedPosition(AIndex), (top + bottom) / 2});
    }
    Control->EndDocumentRendering();
    return result;
  }
  void Drag(const TPoint& AFrom, int32_t ADeltaX) {
    Mouse().ClickTimer().Fire();
    Press(AFrom);
    // Goes half the way first, so that the drag is running before the move that decides where it
    // ends.
    Mouse().MouseMove(LeftButton, AFrom.X + ADeltaX / 2, AFrom.Y);
    Mouse().MouseMove(LeftButton, AFrom.X + ADeltaX, AFrom.Y);
    Release(TPoint{AFrom.X + ADeltaX, AFrom.Y});
    // The next call may ask for Border or Cells, so the layout changed by the release has to be
    // complete.
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  // Each row's cells as (column span, preferred width).
  std::vector<std::vector<std::pair<int32_t, int32_t>>> Cells() const {
    std::vector<std::vector<std::pair<int32_t, int32_t>>> result;
    for (TdxTableRow* row : *Table->Rows()) {
      result.emplace_back();
      // Both numbers are needed: a new grid line changes the spans of cells whose widths stay as
      // they were.
      for (TdxTableCell* cell : *row->Cells())
        result.back().emplace_back(cell->ColumnSpan(), cell->PreferredWidth().Value());
    }
    return result;
  }

  TdxTable* Table = nullptr;
};

using TdxCellsOfRows = std::vector<std::vector<std::pair<int32_t, int32_t>>>;

TEST_F(TdxTableColumnDragTest, ABorderOfALowerRowMovesAloneOnANewGridLine) {
  ASSERT_NE(Table, nullptr);
  const TdxCellsOfRows before = Cells();
  ASSERT_EQ(before, (TdxCellsOfRows{{{1, 300}, {1, 300}}, {{2, 600}}, {{1, 300}, {1, 300}}}));
  // The third row's border: the merged row above it ends the rows that move with it.
  Drag(Border(1, 2), 100);
  // The border goes from 300 to 400, so the lines are 0, 300, 400 and 600. In the first row b
  // covers two columns with its old 300; the merged cell covers three; in the third row d covers
  // two with 400, and e keeps one with 200.
  EXPECT_EQ(Cells(), (TdxCellsOfRows{{{1, 300}, {2, 300}}, {{3, 600}}, {{2, 400}, {1, 200}}}))
      << "the border between grid lines 300 and 600 is a grid line of its own";
  // Prepare cleared the history, so the first step recorded has index 0. A drag that also recorded
  // the new grid line by itself would stand at 1.
  EXPECT_EQ(Model.History()->CurrentIndex(), 0) << "one undo step";
  Model.History()->Undo();
  EXPECT_EQ(Cells(), before);
}

TEST_F(TdxTableColumnDragTest, TheFirstRowsBorderTakesEveryRowWithABorderThere) {
  ASSERT_NE(Table, nullptr);
  Drag(Border(1, 0), -100);
  // 300 less 100 is 200 for the left cells, and the right ones gain the 100. The rows move
  // together, so no new grid line is needed and the spans do not change.
  EXPECT_EQ(Cells(), (TdxCellsOfRows{{{1, 200}, {1, 400}}, {{2, 600}}, {{1, 200}, {1, 400}}}))
      << "the first row skips the merged row and takes the third";
}

TEST_F(TdxTableColumnDragTest, TheRulerMovesTheCaretRowsBorderAndAReadOnlyControlNothing) {
  ASSERT_NE(Table, nullptr);
  TdxTableCell* d = Table->Rows()->Items(2)->FirstCell();
  const int32_t inD = Main().Paragraphs()->GetItem(d->StartParagraphIndex())->LogPosition();
  // An empty selection in d: the ruler has no mouse position to tell which row is meant, so the
  // caret's row decides.
  Selection().SetStart(inD);
  Selection().SetEnd(inD);
  // Builds the command by its role and gives it the border and the offset the way a ruler would.
  // Each call returns a new command, which is tried once read-only and once for real.
  const auto ruler = [&](int32_t AIndex, int32_t AOffset) {
    auto command = TdxControlCommandRegistry::CreateRoleCommand(
        TdxControlCommandRole::ChangeTableVirtualColumnRight, &Window);
    auto* table = dynamic_cast<IdxRulerTableCommand*>(command.get());
    EXPECT_NE(table, nullptr);
    if (table) table->SetTableArguments(AIndex, AOffset);
    return command;
  };
  Control->SetReadOnly(true);
  EXPECT_FALSE(ruler(1, 450)->CanExecute());
  Control->SetReadOnly(false);
  // The ruler's offset counts from the column's left edge.
  ruler(1, 450)->Execute();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  const TdxCellsOfRows cells = Cells();
  ASSERT_EQ(cells.size(), 3u);
  ASSERT_EQ(cells[2].size(), 2u);
  // The first row's border stays at 300 while the caret row's moves right. The new line falls
  // inside b, whose span becomes 2 with its width unchanged.
  EXPECT_EQ(cells[0], (std::vector<std::pair<int32_t, int32_t>>{{1, 300}, {2, 300}}))
      << "the first row stays";
  // The two cells of the row have 600 between them before and after, so what the left one gains
  // comes from the right one.
  EXPECT_EQ(cells[2][0].second + cells[2][1].second, 600) << "the row keeps its width";
  EXPECT_GT(cells[2][0].second, 300);
}

TEST_F(TdxTableColumnDragTest, ABorderThatWouldSplitAVerticalMergeRightOfItStays) {
  // The second column's cells of the first and third rows as one merge (the middle row is one
  // cell: make it two, merged too).
  Control->SetRtfText(
      u"{\\rtf1 before\\par"
      u"\\trowd\\cellx300\\clvmgf\\cellx600\\intbl a\\cell b\\cell\\row"
      u"\\trowd\\cellx200\\cellx300\\clvmrg\\cellx600\\intbl c\\cell f\\cell \\cell\\row"
      u"\\pard after\\par}");
  Prepare();
  Control->BeginDocumentRendering();
  Control->EndDocumentRendering();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  // Only the first row's cell is selected: only its boundary would move, away from the merged
  // cell below.
  TdxTableCell* a = Table->Rows()->Items(0)->FirstCell();
  // The selected cells limit which rows a border drag takes along. With only a selected, the first
  // row would have to move by itself.
  Selection().ManuallySetTableSelectionStructureAndChangeSelection(a, a);
  const TdxCellsOfRows before = Cells();
  Drag(Border(2, 0), 50);
  EXPECT_EQ(Cells(), before);
}

// A border's limits are its own row's cells and those of the rows it moves with, not the grid
// lines of other rows: a border at 300 over a row whose border stands at 150 still moves to 14
// twips from the cell's left edge, and never past the next border of any row it takes along.
TEST_F(TdxTableColumnDragTest, ABorderKeepsClearOfItsRowsNeighboursAndPassesOtherRowsGridLines) {
  Control->SetRtfText(
      u"{\\rtf1 before\\par"
      u"\\trowd\\cellx300\\cellx600\\intbl a\\cell b\\cell\\row"
      u"\\trowd\\cellx150\\cellx600\\intbl c\\cell d\\cell\\row"
      u"\\trowd\\cellx300\\cellx450\\cellx600\\intbl e\\cell f\\cell g\\cell\\row"
      u"\\pard after\\par}");
  Prepare();
  Control->BeginDocumentRendering();
  Control->EndDocumentRendering();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  ASSERT_NE(Table, nullptr);
  // Grid lines 0, 150, 300, 450, 600: the first row's border is line 2.
  const TPoint from = Border(2, 0);
  // These points come from the layout before any drag. They stay good for all of feedbackAt's
  // calls because each one cancels its drag.
  const TPoint left = Border(0, 0);
  const TPoint next = Border(3, 0);
  const int32_t minDistance = Model.ToDocumentLayoutUnitConverter()->ToLayoutUnits(14);
  // Presses the border, moves a little to start the drag, goes to AX and reads where the border
  // would land. INT32_MIN stands for no drag at all and cannot equal an expected position.
  const auto feedbackAt = [&](int32_t AX) {
    Mouse().ClickTimer().Fire();
    Press(from);
    Mouse().MouseMove(LeftButton, from.X + 5, from.Y);
    Mouse().MouseMove(LeftButton, AX, from.Y);
    auto* state = dynamic_cast<TdxResizeTableVirtualColumnMouseHandlerState*>(Mouse().State());
    const int32_t result = state ? state->FeedbackPosition() : INT32_MIN;
    // Cancelled before the button comes up, so the release runs no command and the next call
    // starts from the same table.
    if (state) state->Cancel();
    Release(TPoint{AX, from.Y});
    return result;
  };
  const TdxCellsOfRows before = Cells();
  Control->BeginDocumentRendering();
  const TdxTableViewInfo* info = nullptr;
  for (const TdxTableViewInfo* candidate :
       View.PageViewInfos().First()->Page()->Areas()[0]->Columns()[0]->Tables())
    if (candidate->Table() == Table) info = candidate;
  // Taken inside the rendering pair as numbers. Afterwards info is only compared with null, to
  // show that the table was found.
  const int32_t line0 = info ? info->GetAlignedPosition(0) : 0;
  const int32_t line3 = info ? info->GetAlignedPosition(3) : 0;
  Control->EndDocumentRendering();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(feedbackAt(left.X - 500), line0 + minDistance) << "past the other row's line at 150";
  // The third row moves along: its cell f ends at 450, which the border does not pass.
  EXPECT_EQ(feedbackAt(next.X + 500), line3 - minDistance);
  EXPECT_EQ(Cells(), before) << "cancelled drags change nothing";
}

// Rows of a table by the mouse: "before\r" holds 0 to 6, the first row (a, b) 7 to 10, the
// second (c, d) 11 to 14, then "after".
// What the selection covers, over all its items (a selection in a table has one per row).
std::pair<int32_t, int32_t> Extent(const TdxSelection& ASelection) {
  // Starts with the ends reversed, so the first item sets both. Without any items the pair stays
  // impossible and matches no expected extent.
  std::pair<int32_t, int32_t> result{INT32_MAX, -1};
  for (int32_t i = 0; i < ASelection.ItemCount(); ++i) {
    result.first = std::min(result.first, ASelection.Items(i)->NormalizedStart());
    result.second = std::max(result.second, ASelection.Items(i)->NormalizedEnd());
  }
  return result;
}
using TdxExtent = std::pair<int32_t, int32_t>;

TEST_F(TdxTableBorderDragTest, ADoubleClickInACellsMarginSelectsItsRowAndADragTakesMoreRows) {
  ASSERT_NE(Info, nullptr);
  // A press here is on the cell but not on its letter. The tests treat 20 and 60 from the border
  // as margin and 112 as text, so these offsets must change together with the cell margins.
  const int32_t inMargin = Border(0) + 20;  // left of the cell's text, clear of its border
  const auto rowMiddle = [&](int32_t ARow) { return (Anchor(ARow) + Anchor(ARow + 1)) / 2; };
  const TPoint firstRow = Physical(inMargin, rowMiddle(0));
  Press(firstRow);
  Release(firstRow);
  Press(firstRow);  // the second press of a double click
  // a is at 7 and b at 9, each with its mark, so the row ends at 11. The second row adds four
  // more, which makes 15.
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 11)) << "the whole first row";
  Move(Physical(inMargin, rowMiddle(1)));
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 15)) << "both rows";
  // Coming back has to give up the second row: the range is worked out from the pressed row and
  // the pointer at each move and does not only grow.
  Move(Physical(inMargin, rowMiddle(0)));
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 11)) << "back to the first";
  Release(Physical(inMargin, rowMiddle(1)));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
  EXPECT_EQ(Text(Main()), String(u"before\ra\rb\rc\rd\rafter"));
}

TEST_F(TdxTableBorderDragTest, APressLeftOfATableRowSelectsTheRow) {
  ASSERT_NE(Info, nullptr);
  // Outside the table, 30 left of its edge. That is beyond the reach of the border, which would
  // otherwise be dragged.
  const TPoint besideSecondRow = Physical(Border(0) - 30, (Anchor(1) + Anchor(2)) / 2);
  Press(besideSecondRow);
  EXPECT_EQ(Extent(Selection()), TdxExtent(11, 15)) << "the second row";
  // The drag goes up, so the row pressed first ends up as the lower one and must stay selected.
  Move(Physical(Border(0) - 30, (Anchor(0) + Anchor(1)) / 2));
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 15)) << "and up to the first";
  Release(Physical(Border(0) - 30, (Anchor(0) + Anchor(1)) / 2));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
}

TEST_F(TdxTableBorderDragTest, DraggingFromOneCellToAnotherSelectsTheCellsBetween) {
  ASSERT_NE(Info, nullptr);
  const auto cell = [&](int32_t ARow, int32_t AColumn) {
    return Physical(Border(AColumn) + 110 + 2, (Anchor(ARow) + Anchor(ARow + 1)) / 2);  // on the cell's text
  };
  Press(cell(0, 0));  // in "a"
  Move(cell(1, 1));   // over "d"
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 15)) << "the four cells";
  EXPECT_GE(Selection().ItemCount(), 2);
  // From the corner d back to b: the second row leaves the rectangle and both cells of the first
  // row remain.
  Move(cell(0, 1));  // over "b"
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 11)) << "a and b";
  Move(cell(0, 0));  // back in "a"
  const TdxExtent inA = Extent(Selection());
  EXPECT_GE(inA.first, 7);
  // Back in the first cell the selection is one of characters again, so only the bounds of a, 7 to
  // 9, are checked and not an exact range.
  EXPECT_LE(inA.second, 9) << "characters of the first cell again";
  Release(cell(0, 0));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
}

class TdxThreeByThreeTableDragTest : public TdxTableBorderDragTest {
 protected:
  // The letters go from a to i. The first row covers 7 to 13, the second 13 to 19, and e is 15 to
  // 17.
  int32_t Size() const override { return 3; }
};

// The rectangle ends at the pointer's row and column: the third row and column stay out.
TEST_F(TdxThreeByThreeTableDragTest, DraggingFromOneCellToAnotherStopsAtThePointersCell) {
  ASSERT_NE(Info, nullptr);
  const auto cell = [&](int32_t ARow, int32_t AColumn) {
    return Physical(Border(AColumn) + 110 + 2, (Anchor(ARow) + Anchor(ARow + 1)) / 2);
  };
  Press(cell(0, 0));  // in "a"
  Move(cell(0, 1));   // over "b"
  Move(cell(1, 1));   // over "e"
  // Extent gives the outer bounds alone and would be the same for one range over everything
  // between, so the number of items is checked with it.
  ASSERT_EQ(Selection().ItemCount(), 2) << "one range a row";
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 17)) << "a, b, d and e";
  Release(cell(1, 1));
  EXPECT_EQ(Selection().ItemCount(), 2);
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 17)) << "the release keeps the cells";
}

// Shift with a press extends the selection from where it began; from one cell into another it
// takes the whole cells between them, so that Merge Cells merges them all. The press's own
// modifiers count, whatever the key state reports.
TEST_F(TdxThreeByThreeTableDragTest, AShiftClickFromTheFirstCellToTheLastOfARowSelectsTheRowsCells) {
  ASSERT_NE(Info, nullptr);
  const auto cell = [&](int32_t ARow, int32_t AColumn, int32_t AOffset = 0) {
    return Physical(Border(AColumn) + 110 + 2 + AOffset, (Anchor(ARow) + Anchor(ARow + 1)) / 2);
  };
  // The layout goes with the merge: the points are taken first.
  const TPoint a = cell(0, 0), c = cell(0, 2), pastC = cell(0, 2, 40), d = cell(1, 0),
               afterD = cell(1, 0, 10);
  // Shift is in the press itself and no key state provider is set in this test, so the extension
  // can come only from the event.
  const TShiftState shiftLeft{TShiftStateItem::ssLeft, TShiftStateItem::ssShift};
  // Within one cell Shift extends the characters alone.
  Click(d);
  // afterD is 10 further right, one character's width, and so still in the same cell. The result
  // is one range of characters, not a selected cell.
  Press(afterD, shiftLeft);
  Release(afterD);
  EXPECT_EQ(Selection().ItemCount(), 1);
  EXPECT_GT(Selection().Length(), 0);
  Click(a);  // the caret in "a"
  ASSERT_EQ(Selection().Length(), 0);
  // Shift past the last cell's words, where the extended range ends at the cell's mark, and on them.
  Press(pastC, shiftLeft);
  Release(pastC);
  // Three cells of a letter and a mark each: 7 to 13. A range ending before the last mark would
  // leave c out.
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 13)) << "a, b and c, whole (past c's words)";
  Click(a);
  Press(c, shiftLeft);  // Shift on "c"
  Release(c);
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 13)) << "a, b and c, whole";
  // Created by the control under its id, as the menu's command would be, and run on the selection
  // the mouse has just made.
  const std::unique_ptr<TdxControlCommand> merge =
      Control->CreateCommand(TdxRichEditCommandId::MergeTableCells);
  ASSERT_NE(merge, nullptr);
  merge->Execute();
  EXPECT_EQ(Table->Rows()->First()->Cells()->Count(), 1) << "a cell of the row was left out of the merge";
  // The row below keeps its three cells, so the selection did not reach beyond the first row.
  EXPECT_EQ(Table->Rows()->Items(1)->Cells()->Count(), 3);
}

// The column's strip is its top border and a few pixels: a press on the first row's text, however
// near its top, places the caret, and a drag from it to the next cell takes cells, not columns.
TEST_F(TdxThreeByThreeTableDragTest, APressOnAFirstRowCellsTextIsAPressInTheText) {
  ASSERT_NE(Info, nullptr);
  // The toolkit's usual drag rectangle, taller than the gap above the text.
  TdxMouseSystemMetrics& metrics = TdxMouseSystemMetrics::Current();
  // The metrics are shared by everything that asks for Current(), so the old values are kept and
  // put back. They are changed only for the press, which is where text and column strip are told
  // apart.
  const TdxMouseSystemMetrics saved = metrics;
  metrics.DragSize = TSize{20, 20};
  const TPoint onText = Physical(Border(0) + 110 + 2, CellRow.Top + CellRow.Height() / 2);
  Press(onText);
  metrics = saved;
  EXPECT_EQ(Selection().ItemCount(), 1);
  EXPECT_EQ(Selection().Length(), 0) << "the caret in \"a\"";
  Move(Physical(Border(1) + 110 + 2, CellRow.Top + CellRow.Height() / 2));
  // Extent 7 to 11 is a and b. Selecting by columns would take the rows below too and end much
  // further on.
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 11)) << "a and b, the first row only";
  Release(Physical(Border(1) + 110 + 2, CellRow.Top + CellRow.Height() / 2));
}

TEST_F(TdxTableBorderDragTest, APressInACellsMarginSelectsTheCellAndADragTakesTheCellsBetween) {
  ASSERT_NE(Info, nullptr);
  const auto margin = [&](int32_t ARow, int32_t AColumn) {
    return Physical(Border(AColumn) + 20, (Anchor(ARow) + Anchor(ARow + 1)) / 2);
  };
  // An empty shift state makes this a hover. The cursor announces what a press there will select
  // before anything is pressed.
  Move(margin(0, 0), TShiftState{});
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::SelectTableCell) << "hovering the margin";
  Press(margin(0, 0));
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 9)) << "cell a, whole";
  Move(margin(1, 1));
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 15)) << "a to d";
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::SelectTableCell);
  Move(margin(0, 0));
  // Differs from a drag begun on the text, which turns back into characters in its first cell: one
  // begun in the margin goes on selecting whole cells.
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 9)) << "back in a: still the whole cell";
  Release(margin(0, 0));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
  EXPECT_EQ(Text(Main()), String(u"before\ra\rb\rc\rd\rafter"));
  // Every cell has its margin, not only the first column's (clear of the border between the
  // columns, which resizes them); just past it is the text (b's, outside the selection).
  const TPoint inMargin = Physical(Border(1) + 60, (Anchor(1) + Anchor(2)) / 2);
  Move(inMargin, TShiftState{});
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::SelectTableCell) << "hovering d's margin";
  Press(inMargin);
  EXPECT_EQ(Extent(Selection()), TdxExtent(13, 15)) << "cell d, whole";
  Release(inMargin);
  // In b, while the selection is d. A press inside the selection would keep it and wait for a
  // drag.
  const TPoint inText = Physical(Border(1) + 110 + 2, (Anchor(0) + Anchor(1)) / 2);
  Press(inText);
  EXPECT_EQ(Selection().Length(), 0) << "the caret in \"b\"";
  Release(inText);
}

TEST_F(TdxTableBorderDragTest, APressOnTheTopOfAColumnSelectsItAndADragTakesMoreColumns) {
  ASSERT_NE(Info, nullptr);
  const auto top = [&](int32_t AColumn) {
    // One pixel below the table's top border and halfway across the column, so neither vertical
    // border is near.
    return Physical((Border(AColumn) + Border(AColumn + 1)) / 2, Anchor(0) + 1);
  };
  const auto middle = [&](int32_t ARow, int32_t AColumn) {
    return Physical((Border(AColumn) + Border(AColumn + 1)) / 2, (Anchor(ARow) + Anchor(ARow + 1)) / 2);
  };
  Move(top(1), TShiftState{});
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::SelectColumn) << "hovering a column's top";
  Move(Physical(Border(0) - 30, (Anchor(0) + Anchor(1)) / 2), TShiftState{});
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::ReverseArrow) << "hovering left of a row";
  Press(top(1));
  ASSERT_EQ(Selection().ItemCount(), 2) << "one item a row";
  // b is 9 to 11 and d is 13 to 15. The extent from 9 to 15 spans c as well, so the item count
  // before it shows that there are two separate ranges.
  EXPECT_EQ(Extent(Selection()), TdxExtent(9, 15)) << "b and d";
  // Once the gesture has begun, only the pointer's column counts. It may go down into the second
  // row without changing which rows are taken: all of them.
  Move(middle(1, 0));
  EXPECT_EQ(Extent(Selection()), TdxExtent(7, 15)) << "both columns";
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::SelectColumn);
  Move(middle(0, 1));
  EXPECT_EQ(Extent(Selection()), TdxExtent(9, 15)) << "the second column again";
  Release(middle(0, 1));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
  // A press lower in the first row, outside the selection, is a press in the text.
  Press(middle(0, 0));
  // The press went to a, which the selected column does not contain, so it ends the column
  // selection and leaves one empty range.
  EXPECT_EQ(Selection().ItemCount(), 1);
  EXPECT_EQ(Selection().Length(), 0);
  Release(middle(0, 0));
}

TEST_F(TdxTableBorderDragTest, DraggingFromTextIntoATableTakesWholeRowsAndBackOutCharacters) {
  ASSERT_NE(Info, nullptr);
  Control->BeginDocumentRendering();
  TRect before{};
  for (TdxRow* row : RowsOf(View.PageViewInfos().First()->Page()))
    if (row->GetFirstPosition(&Main()).LogPosition() == 0) before = row->Bounds();
  Control->EndDocumentRendering();
  // Works like At, but from the row box found above, which belongs to the paragraph at position 0,
  // the one before the table.
  const auto atChar = [&](int32_t AIndex) {
    return Physical(before.Left + AIndex * 10 + 3, before.Top + before.Height() / 2);
  };
  const int32_t inCell = (Border(0) + Border(1)) / 2;
  Press(atChar(2));
  Move(atChar(4));
  EXPECT_EQ(Extent(Selection()), TdxExtent(2, 4)) << "characters before the table";
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::IBeam);
  Move(Physical(inCell, (Anchor(1) + Anchor(2)) / 2));  // over "c", the second row
  // The anchor stays at character 2 in the text; the end goes to 15, the end of the row under the
  // pointer, although the pointer is only over its first cell.
  EXPECT_EQ(Extent(Selection()), TdxExtent(2, 15)) << "down to the end of the second row";
  // The pointer changes with the gesture on the move that changes it, not one move later.
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::ReverseArrow) << "whole rows";
  Move(Physical(inCell, (Anchor(0) + Anchor(1)) / 2));
  EXPECT_EQ(Extent(Selection()), TdxExtent(2, 11)) << "the first row only";
  // Out of the table the end is a character position again, so the gesture must not stay with rows
  // once it has selected them.
  Move(atChar(5));
  EXPECT_EQ(Extent(Selection()), TdxExtent(2, 5)) << "characters again out of the table";
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::IBeam) << "characters";
  EXPECT_EQ(Selection().ItemCount(), 1);
  Release(atChar(5));
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
}

TEST_F(TdxTableBorderDragTest, AWordSelectionDraggedIntoATableTakesRowsAndWordsAgainOutside) {
  ASSERT_NE(Info, nullptr);
  Control->BeginDocumentRendering();
  TRect before{};
  for (TdxRow* row : RowsOf(View.PageViewInfos().First()->Page()))
    if (row->GetFirstPosition(&Main()).LogPosition() == 0) before = row->Bounds();
  Control->EndDocumentRendering();
  const TPoint inBefore = Physical(before.Left + 2 * 10 + 3, before.Top + before.Height() / 2);
  Press(inBefore);
  Release(inBefore);
  Press(inBefore);  // a double click on "before"
  // The word's extent is taken from the selection itself and compared at the end, because it may
  // or may not include the paragraph's mark; only its first 6 characters are required.
  const TdxExtent word = Extent(Selection());
  ASSERT_EQ(word.first, 0);
  ASSERT_GE(word.second, 6);
  Move(Physical((Border(0) + Border(1)) / 2, (Anchor(1) + Anchor(2)) / 2));  // the second row
  EXPECT_EQ(Extent(Selection()), TdxExtent(0, 15)) << "the whole word and both rows";
  // A few pixels within the same row, so the selection stays as it is and the cursor can be read
  // on a second move.
  Move(Physical((Border(0) + Border(1)) / 2, (Anchor(1) + Anchor(2)) / 2 + 5));
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::IBeam) << "words keep the text cursor over the rows";
  Move(inBefore);
  EXPECT_EQ(Selection().ItemCount(), 1);
  EXPECT_EQ(Extent(Selection()), word) << "the word again";
  Release(inBefore);
  EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
}

// The context menu over the real commands: a command's state decides whether its item appears,
// so the table items show only with the caret in a table.
TEST_F(TdxTableBorderDragTest, TheContextMenuOffersTableItemsOnlyInATable) {
  // Stands for the toolkit's menu and keeps only the tags. The menu maps a tag back to its
  // command, so the test sees which commands were offered without showing anything.
  class TdxMenuIds : public IdxPopupMenuAdapter {
   public:
    void Clear() override { Tags.clear(); }
    int32_t AddItem(const TItem& AItem) override {
      Tags.push_back(AItem.Tag);
      // The number of items so far, so each added item gets a number of its own, starting from 1.
      return static_cast<int32_t>(Tags.size());
    }
    // A submenu counts as an item, so its own tag is recorded like the others.
    int32_t AddSubMenu(const TItem& AItem) override { return AddItem(AItem); }
    void AddSeparator(int32_t) override {}
    bool Popup(const TPoint&) override { return true; }
    std::vector<int32_t> Tags;
  } adapter;
  TdxRichEditContentPopupMenu menu(&Window, &adapter);
  // Moves the caret, fills the menu again and returns the ids it offers. A set, because the test
  // asks whether an id is there and not in which place.
  const auto shown = [&](int32_t ALogPosition) {
    Selection().SetStart(ALogPosition);
    Selection().SetEnd(ALogPosition);
    menu.Initialize();
    std::set<TdxRichEditCommandId> ids;
    for (int32_t tag : adapter.Tags) ids.insert(menu.Commands(tag)->Id());
    return ids;
  };
  using Id = TdxRichEditCommandId;
  // (Deleting rows and merging need whole rows or several cells selected; the table forms come
  // with the dialogs.)
  const std::vector<Id> tableItems = {Id::InsertTableRowAbove, Id::InsertTableColumnToTheLeft,
                                      Id::ChangeTableCellsContentAlignmentPlaceholder,
                                      Id::ToggleTableCellsTopLeftAlignment, Id::ToggleTableAutoFitContents};
  const std::set<Id> outside = shown(2);  // in "before"
  EXPECT_TRUE(outside.count(Id::CutSelection)) << "the clipboard items are there";
  for (Id id : tableItems) EXPECT_EQ(outside.count(id), 0u) << "outside a table: " << static_cast<int>(id);
  // Paragraph 1 is the first cell, right after "before".
  const std::set<Id> inside = shown(Main().Paragraphs()->GetItem(1)->LogPosition());
  for (Id id : tableItems) EXPECT_EQ(inside.count(id), 1u) << "in a cell: " << static_cast<int>(id);
}

// A 3 x 3 table, one row of text for each cell.
class TdxTableSelectionDragTest : public TdxMouseGesturesTest {
 protected:
  void SetUp() override {
    TdxMouseGesturesTest::SetUp();
    Main().InsertPlainText(0, u"before\ra\rb\rc\rd\re\rf\rg\rh\ri\rafter");
    // Nine paragraphs from the second on become the cells. No spacing is added as in the border
    // fixtures: these tests give points to commands and never have to hit a border.
    Table = Main().ConvertParagraphsToTable(1, 3, 3);
    PlainParagraphs();
    Control->SetActiveView(&View);
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
    Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  }
  TdxTableCell* Cell(int32_t ARow, int32_t AColumn) const {
    return Table->Rows()->Items(ARow)->Cells()->Items(AColumn);
  }
  int32_t CellStart(int32_t ARow, int32_t AColumn) {
    // The position of the first paragraph in the cell, so it suits cells of more than one
    // paragraph too.
    return Main().Paragraphs()->GetItem(Cell(ARow, AColumn)->StartParagraphIndex())->LogPosition();
  }
  // Drags from a cell to the cell under the pointer as the role's command does at each move.
  void Drag(TdxControlCommandRole ARole, int32_t AFromRow, int32_t AFromColumn, int32_t AToRow,
            int32_t AToColumn) {
    auto command = TdxControlCommandRegistry::CreateRoleCommand(ARole, &Window);
    ASSERT_NE(command, nullptr);
    // A cast to a reference throws if the command does not have the interface, so a role
    // registered with another command fails the test here.
    dynamic_cast<IdxExtendSelectionCommand&>(*command).SetInitialLogPosition(
        CellStart(AFromRow, AFromColumn));
    // The layout's rows: "before", then the cells in order.
    dynamic_cast<IdxPhysicalPointCommand&>(*command).SetPhysicalPoint(At(1 + AToRow * 3 + AToColumn, 0));
    // Runs the command directly, without the controller or any press. The two values set before
    // are all it gets of a gesture: where it began and where the pointer is now.
    command->Execute();
  }
  // The selected cells, row by row, as (row, first cell, last cell).
  std::vector<std::tuple<int32_t, int32_t, int32_t>> SelectedCells() {
    std::vector<std::tuple<int32_t, int32_t, int32_t>> result;
    const auto* cells = dynamic_cast<const TdxSelectedCellsCollection*>(Selection().SelectedCells());
    // With a plain text selection the cast gives null and the result is empty, which equals no
    // expected set of cells.
    if (cells == nullptr) return result;
    for (int32_t i = 0; i < cells->RowsCount(); ++i) {
      const TdxSelectedCellsIntervalInRow& row = *cells->GetItem(i);
      result.emplace_back(row.Row()->IndexInTable(), row.NormalizedStartCellIndex(),
                          row.NormalizedEndCellIndex());
    }
    // Sorted by row so that a drag upwards and one downwards compare the same, whatever order the
    // collection keeps its rows in.
    std::sort(result.begin(), result.end());
    return result;
  }

  TdxTable* Table = nullptr;
};

using TdxCellRanges = std::vector<std::tuple<int32_t, int32_t, int32_t>>;

TEST_F(TdxTableSelectionDragTest, RowColumnAndCellDragsSelectWholeElementsOfTheTable) {
  ASSERT_NE(Table, nullptr);
  // From b in the first row to f in the second. The columns of both cells are ignored, and each
  // row is taken from cell 0 to 2.
  Drag(TdxControlCommandRole::ExtendSelectionByTableRows, 0, 1, 1, 2);
  EXPECT_EQ(SelectedCells(), (TdxCellRanges{{0, 0, 2}, {1, 0, 2}})) << "the two rows whole";
  // From g up to b: only columns 0 and 1 count, and the first row to the last are taken although
  // the gesture goes upwards.
  Drag(TdxControlCommandRole::ExtendSelectionByTableColumns, 2, 0, 0, 1);
  EXPECT_EQ(SelectedCells(), (TdxCellRanges{{0, 0, 1}, {1, 0, 1}, {2, 0, 1}})) << "two columns, every row";
  Drag(TdxControlCommandRole::ExtendSelectionByCells, 0, 1, 2, 2);
  EXPECT_EQ(SelectedCells(), (TdxCellRanges{{0, 1, 2}, {1, 1, 2}, {2, 1, 2}})) << "the rectangle between";
  // From i to d, against both directions. The ranges come out with the smaller index first all the
  // same.
  Drag(TdxControlCommandRole::ExtendSelectionByCells, 2, 2, 1, 0);
  EXPECT_EQ(SelectedCells(), (TdxCellRanges{{1, 0, 2}, {2, 0, 2}})) << "dragged up and left";
}

TEST_F(TdxTableSelectionDragTest, APointerOutsideTheTableChangesNothing) {
  ASSERT_NE(Table, nullptr);
  // A selection to lose: with nothing selected before, an unchanged result would prove little.
  Drag(TdxControlCommandRole::ExtendSelectionByCells, 0, 0, 1, 1);
  const TdxCellRanges before = SelectedCells();
  for (const TdxControlCommandRole role : {TdxControlCommandRole::ExtendSelectionByTableRows,
                                           TdxControlCommandRole::ExtendSelectionByTableColumns,
                                           TdxControlCommandRole::ExtendSelectionByCells}) {
    auto command = TdxControlCommandRegistry::CreateRoleCommand(role, &Window);
    dynamic_cast<IdxExtendSelectionCommand&>(*command).SetInitialLogPosition(CellStart(0, 0));
    // The layout's row 0 is "before" and 1 to 9 are the cells, so row 10 is the paragraph after
    // the table.
    dynamic_cast<IdxPhysicalPointCommand&>(*command).SetPhysicalPoint(At(10, 2));  // on "after"
    command->Execute();
    EXPECT_EQ(SelectedCells(), before);
  }
}

TEST_F(TdxMouseGesturesTest, SelectionBarSelectsLinesAndTripleClickThereSelectsAll) {
  Show(Document());
  Click(At(1, -5));
  // The second row holds the last 50 characters of the paragraph and its mark, 100 to 151.
  ExpectSelection(100, 151, "a click left of the second row selects that row");
  // A line drag from the first row's bar down to the second row.
  Press(At(0, -5));
  // Fired while the button is held: it ends the click series but not the gesture, and the drag
  // from the selection bar goes on.
  Mouse().ClickTimer().Fire();  // not part of the earlier series
  ExpectSelection(0, 100, "the first row");
  // Row 2 is the second paragraph, which starts at 151. Any end beyond that shows that its line
  // was taken in.
  DragTo(At(2, -5));
  EXPECT_EQ(Selection().NormalizedStart(), 0);
  EXPECT_GT(Selection().NormalizedEnd(), 151) << "the drag selects down to the paragraph below";
  Release(At(2, -5));
  Mouse().ClickTimer().Fire();
  const TPoint bar = At(0, -5);
  // All three use one point computed beforehand, so the series is not broken by a changed
  // position.
  for (int i = 0; i < 3; ++i) Click(bar);
  // One past the end position, so the last paragraph's mark is part of the selection.
  ExpectSelection(0, Main().DocumentEndLogPosition() + 1, "a triple click in the selection bar selects all");
  Mouse().MouseMove(TShiftState{}, bar.X, bar.Y);
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::ReverseArrow) << "the bar shows the reversed arrow";
  Mouse().ClickTimer().Fire();
  // A click in the text replaces the selection of the whole document first. The hover after it is
  // then over plain, unselected text.
  Click(At(0, 3));
  const TPoint text = At(0, 30);
  Mouse().MouseMove(TShiftState{}, text.X, text.Y);
  EXPECT_EQ(Window.Cursor, TdxRichEditCursor::IBeam);
}

TEST_F(TdxMouseGesturesTest, AShiftClickIntoAFieldSelectsTheFieldWhole) {
  Control->SetRtfText(u"{\\rtf1 ab {\\field{\\*\\fldinst PAGE}{\\fldrslt 12}} cd\\par}");
  PlainParagraphs();
  Control->SetActiveView(&View);
  Control->BeginDocumentRendering();
  Control->EndDocumentRendering();
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  ASSERT_EQ(Main().Fields().Count(), 1);
  const TdxField& field = *Main().Fields()[0];
  // Taken from the field's last run and not from a column on the screen: the row shows only the
  // result "12", while the field's code has positions in the text as well.
  const int32_t fieldEnd = TdxDocumentModelPosition::FromRunEnd(&Main(), field.LastRunIndex()).LogPosition();
  Click(At(0, 0));
  Mouse().ClickTimer().Fire();
  // The click's own shift state has only the button, so here Shift comes from the key state. Both
  // ways of learning of it have to work.
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkShift; });
  // The row shows "ab 12 cd", so column 3 is the "1" and column 4 the "2". The press lands in the
  // middle of the result.
  Click(At(0, 4));  // on the "2" of the result "12"
  EXPECT_EQ(Selection().NormalizedStart(), 0);
  EXPECT_EQ(Selection().NormalizedEnd(), fieldEnd) << "the selection takes the field in, not half of it";
}

TEST_F(TdxMouseGesturesTest, RightClickMovesTheCaretOutsideTheSelectionAndKeepsItInside) {
  Show(Document());
  Selection().SetStart(10);
  Selection().SetEnd(30);
  TdxMouseEventArgs inside(TdxMouseButtons{TMouseButton::mbRight}, TShiftState{}, At(0, 20));
  // The popup handler is called directly, with no press before it. It decides from the point alone
  // whether the selection stays, so that the menu acts on what the user sees selected.
  EXPECT_TRUE(Mouse().DoContextPopupCore(inside));
  ExpectSelection(10, 30, "inside the selection");
  TdxMouseEventArgs outside(TdxMouseButtons{TMouseButton::mbRight}, TShiftState{}, At(0, 50));
  EXPECT_TRUE(Mouse().DoContextPopupCore(outside));
  ExpectSelection(50, 50, "outside it the caret moves");
}

TEST_F(TdxMouseGesturesTest, ShiftPressExtendsAndCtrlDragAddsARange) {
  Show(Document());
  Click(At(0, 5));
  // The next click is far from this one, but the series is closed so that only Shift can explain
  // the extended selection.
  Mouse().ClickTimer().Fire();
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkShift; });
  Click(At(0, 47));
  ExpectSelection(5, 47, "Shift extends to the press");
  Mouse().ClickTimer().Fire();
  SetKeyStateProvider([](uint16_t AKey) { return AKey == TdxVkControl; });
  // Under Ctrl the press begins a new range at 72 beside the one from 5 to 47, and the drag
  // extends only the new one.
  Press(At(0, 72));
  DragTo(At(0, 80));
  Release(At(0, 80));
  EXPECT_EQ(Selection().ItemCount(), 2) << "Ctrl adds a range";
  // The current range is the one added last, which is what ExpectSelection reads; the first is
  // checked through Items(0).
  ExpectSelection(72, 80, "the added range");
  EXPECT_EQ(Selection().Items(0)->NormalizedStart(), 5);
}

// The gesture's click keeps the ranges Ctrl gathered before the press and the empty one it just
// began; the plain click leaves one caret at the point, as the update's clean-up would otherwise
// drop the caret's own empty range.
TEST_F(TdxMouseGesturesTest, TheGestureClickKeepsEarlierRangesThePlainClickLeavesOneCaret) {
  Show(Document());
  for (const bool gesture : {true, false}) {
    SCOPED_TRACE(gesture ? "gesture click" : "plain click");
    // The second round would otherwise start with the ranges that the first one left.
    Selection().ClearMultiSelection();
    Selection().SetStart(5);
    Selection().SetEnd(47);
    // Begins a further range after 5 to 47, as a press with Ctrl does before the caret is placed.
    Selection().BeginMultiSelection(&Main());
    // The gesture's command derives from the plain one, so both are held and run through the same
    // pointer and differ only in what they do with the earlier ranges.
    std::unique_ptr<TdxPlaceCaretToPhysicalPointCommand> command =
        gesture ? std::make_unique<TdxPlaceCaretToPhysicalPointCommand2>(&Window)
                : std::make_unique<TdxPlaceCaretToPhysicalPointCommand>(&Window);
    command->SetPhysicalPoint(At(0, 72));
    command->Execute();
    ASSERT_EQ(Selection().ItemCount(), gesture ? 2 : 1);
    if (gesture) {
      EXPECT_EQ(Selection().Items(0)->NormalizedStart(), 5);
      EXPECT_EQ(Selection().Items(0)->NormalizedEnd(), 47);
    }
    ExpectSelection(72, 72, "the caret at the press");
  }
}

TEST_F(TdxMouseGesturesTest, TheWheelScrollsTheViewAndADragPastTheBottomAutoScrolls) {
  Show(RepeatedWordParagraphs(600, 10));
  Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
  const int64_t before = View.PageViewInfoGenerator().TopInvisibleHeight();
  // Two pages share a row: the picture moving by a length moves the running height, which counts
  // every page's height, by that length on both.
  Mouse().MouseWheel(TShiftState{}, -120, TPoint{100, 100});
  // A document unit is 1/300 of an inch, so 150 of them are half an inch, 720 twips. It counts
  // twice for the two pages in the row.
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), before + 2 * 720) << "150 documents a notch";
  Mouse().MouseWheel(TShiftState{}, 120, TPoint{100, 100});
  Mouse().MouseWheel(TShiftState{}, 120, TPoint{100, 100});
  // One notch down and two up would end a notch above the beginning, so the second is cut off at
  // 0.
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 0) << "never above the document";

  Press(At(0, 3));
  DragTo(TPoint{300, 2990});
  TdxAutoScroller& scroller = *Mouse().AutoScroller();
  ASSERT_TRUE(scroller.IsActive());
  ASSERT_NE(scroller.ActiveHotZone(), nullptr);
  // The scroller's timer brings no mouse event with it, so the pointer's place has to be known to
  // the controller separately.
  Mouse().SetCursorClientPosition(TPoint{300, 2990});
  const int32_t selectedBefore = Selection().NormalizedEnd();
  // One tick by hand instead of waiting for the clock. At 50 document units it scrolls a sixth of
  // an inch, 240 twips, again counted for two pages.
  scroller.Timer().Fire();
  EXPECT_EQ(View.PageViewInfoGenerator().TopInvisibleHeight(), 2 * 240)
      << "near the band's inner edge: 50 documents";
  // The pointer did not move, but other text is under it after the scroll, so the tick has to
  // extend the selection as a move would.
  EXPECT_GT(Selection().NormalizedEnd(), selectedBefore) << "the selection follows the scrolled text";
  Release(TPoint{300, 2990});
  // The release has to stop the scroller, or the view would go on scrolling after the gesture.
  EXPECT_FALSE(scroller.IsActive());
}

// Random presses, moves and releases against what the selection must be: never outside the
// document, and a release always ends the gesture.
TEST_F(TdxMouseGesturesTest, RandomGesturesKeepTheSelectionInsideTheDocument) {
  Show(Document() + u"\r" + RepeatedWordParagraphs(3, 25));
  // A constant seed, and the generator's output is used without a distribution, so the steps are
  // the same in every run and the step number in a failure can be replayed.
  std::mt19937 random(75);
  // One past the end position, because selecting everything takes in the last mark.
  const int32_t end = Main().DocumentEndLogPosition() + 1;
  for (int step = 0; step < 200; ++step) {
    // From -100 to 1299 across and 0 to 1999 down, so points fall left of the page, in its margin,
    // on the text and beyond it. The braces evaluate x before y, which keeps the sequence the same
    // everywhere.
    const TPoint point{static_cast<int32_t>(random() % 1400) - 100, static_cast<int32_t>(random() % 2000)};
    // No order is imposed: releases come without a press, presses follow presses, and moves come
    // in the default state. The controller has to cope with each of these.
    switch (random() % 4) {
      case 0:
        Press(point);
        break;
      case 1:
        DragTo(point);
        break;
      case 2:
        Release(point);
        EXPECT_NE(dynamic_cast<TdxRichEditMouseDefaultState*>(Mouse().State()), nullptr);
        break;
      default:
        // Ends the click series at random, so presses are sometimes counted together and sometimes
        // alone.
        Mouse().ClickTimer().Fire();
        break;
    }
    // Every range is checked after every step and not just at the end, so a failure names the step
    // that broke the limits.
    for (int32_t i = 0; i < Selection().ItemCount(); ++i) {
      ASSERT_GE(Selection().Items(i)->NormalizedStart(), 0) << step;
      ASSERT_LE(Selection().Items(i)->NormalizedEnd(), end) << step;
    }
  }
}

}  // namespace
