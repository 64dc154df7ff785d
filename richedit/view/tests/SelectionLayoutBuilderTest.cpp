/*
 * Checks which selection items the layout builder makes for a page, using small RTF documents that
 * are really loaded and printed. A fixture loads the model, prints it and gives both to a builder;
 * a test then sets the model's selection, calls Update and turns the page's items into a string of
 * letters to compare. An updated builder keeps its result, so another interval needs Invalidate
 * first. Intervals are half-open log positions in the active piece table. Fixtures that are also a
 * layout view pass themselves to the builder, which makes objects come out as rectangles with
 * handles.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Font.h"
#include "platform/graphics/Picture.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/Column.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/boxes/PageArea.h"
#include "richedit/model/boxes/PageLayoutBoxes.h"
#include "richedit/model/boxes/Row.h"
#include "richedit/model/boxes/TableViewInfo.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SectionHeadersFooters.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/DocumentPrinter.h"
#include "richedit/view/SelectionLayoutBuilder.h"

namespace {

// "Short first" (11 characters, its mark at 11), then a paragraph that wraps over several rows.
class SelectionLayoutBuilderTest : public TdxRtfDocumentTest {
 protected:
  // The builder takes plain pointers to the layout and the model, so both must be made first and
  // stay alive while it is used. A failed ASSERT here ends SetUp, and Google Test then skips the
  // test body, so tests use the three members without checking them.
  void SetUp() override {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Short first\\par ";
    for (int i = 0; i < 40; ++i) rtf += "wrapping words ";
    rtf += "\\par}";
    Model = LoadRtf(rtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get());
  }

  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model->Selection()); }
  TdxPage& Page() { return *Printed->Layout->Pages()[0]; }
  // The rows of the first column on the first page: row 0 is "Short first", and the wrapping
  // paragraph begins at row 1.
  const TdxRowCollection& Rows() { return Page().Areas()[0]->Columns()[0]->Rows(); }
  int32_t RowStart(int32_t ARow) {
    return Rows()[ARow]->GetFirstPosition(Model->MainPieceTable()).LogPosition();
  }
  // Finds a character's rectangle without the builder, so the expected edges do not come from the
  // code under test. The position has to be resolved down to Character level first; if that yields
  // no character, an empty rectangle comes back.
  TRect CharacterAt(int32_t ALogPosition) {
    TdxDocumentLayoutPosition position(Printed->Layout.get(), ALogPosition, Model->MainPieceTable());
    EXPECT_TRUE(position.Update(Printed->Layout->Pages(), TdxLayoutDetailsLevel::Character));
    return position.Character() ? position.Character()->Bounds() : TRect{};
  }
  // The kinds of the page's items, in order: 'r' a row part, 'E' an entire row.
  std::string Kinds() {
    // The list is null when the page has nothing selected, hence the test in the loop condition;
    // such a page yields an empty string.
    std::unique_ptr<TdxSelectionLayoutItemList> items = Builder->GetPageSelection(Page());
    std::string kinds;
    for (int32_t i = 0; items && i < items->Count(); ++i) {
      IdxSelectionLayoutItem* item = items->GetItem(i).get();
      // The entire row is asked for first, so an item that passes both casts counts as 'E'.
      kinds += dynamic_cast<TdxEntireRowSelectionLayout*>(item) ? 'E'
               : dynamic_cast<TdxRowSelectionLayout*>(item)     ? 'r'
                                                                : '?';
    }
    return kinds;
  }
  // Gets the list anew and returns the rectangle by value, since the items die with the list. The
  // cast is unchecked: the index must be in range and name a row item, which the tests look at
  // through Kinds() beforehand.
  TRect ItemBounds(int32_t AIndex) {
    std::unique_ptr<TdxSelectionLayoutItemList> items = Builder->GetPageSelection(Page());
    return static_cast<TdxRowSelectionLayoutBase&>(*items->GetItem(AIndex)).Bounds();
  }

  // Members are destroyed in reverse order: the builder first, then the layout, then the model
  // both were made from.
  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
};

// A builder with no result yet throws. A null list means something else: an update that found
// nothing to show.
TEST_F(SelectionLayoutBuilderTest, NothingIsAskedBeforeTheFirstUpdate) {
  EXPECT_THROW(Builder->GetPageSelection(Page()), EdxRichEditException);
}

TEST_F(SelectionLayoutBuilderTest, ACaretMakesNoItems) {
  // Equal ends make a caret. It still counts as one successfully updated layout, but the page's
  // list is null rather than empty, and no hit is reported even at the caret's own position.
  Selection().SetInterval(3, 3);
  Builder->Update();
  ASSERT_EQ(Builder->DocumentSelectionLayoutCount(), 1);
  EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
  EXPECT_EQ(Builder->GetPageSelection(Page()), nullptr);
  EXPECT_FALSE(Builder->HitTest(3));
}

TEST_F(SelectionLayoutBuilderTest, ThreeRowsGiveARowAnEntireRowAndARow) {
  ASSERT_GE(Rows().Count(), 4);
  // The interval starts at the fourth character of row 1, takes in row 2 whole and ends after the
  // fourth character of row 3.
  const int32_t start = RowStart(1) + 3;
  const int32_t end = RowStart(3) + 4;
  Selection().SetInterval(start, end);
  Builder->Update();
  EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
  EXPECT_EQ(Kinds(), "rEr");
  EXPECT_EQ(ItemBounds(0).Left, CharacterAt(start).Left);
  EXPECT_EQ(ItemBounds(0).Top, Rows()[1]->Bounds().Top);
  EXPECT_EQ(ItemBounds(1).Top, Rows()[2]->Bounds().Top);
  EXPECT_EQ(ItemBounds(1).Left, Rows()[2]->Boxes().First()->Bounds().Left);
  EXPECT_EQ(ItemBounds(2).Left, CharacterAt(RowStart(3)).Left);
  // The end is exclusive, so the last selected character is the one at end - 1; the hit tests
  // below draw the same line.
  EXPECT_EQ(ItemBounds(2).Right, CharacterAt(end - 1).Right);
  EXPECT_TRUE(Builder->HitTest(start));
  EXPECT_TRUE(Builder->HitTest(end - 1));
  EXPECT_FALSE(Builder->HitTest(end));
  // Backward, the same rows.
  Builder->Invalidate();
  Selection().SetInterval(end, start);
  Builder->Update();
  EXPECT_EQ(Kinds(), "rEr");
}

TEST_F(SelectionLayoutBuilderTest, AcrossAParagraphMarkEachParagraphHasItsRow) {
  // Positions 2 to 11 are "ort first" with its mark, and 12 to 14 are "wra", so the interval
  // touches two rows and covers neither of them whole.
  Selection().SetInterval(2, 15);
  Builder->Update();
  EXPECT_EQ(Kinds(), "rr");
  // The first runs to its paragraph mark, the second from its paragraph's start.
  EXPECT_EQ(ItemBounds(0).Left, CharacterAt(2).Left);
  EXPECT_EQ(ItemBounds(0).Right, CharacterAt(11).Right);
  EXPECT_EQ(ItemBounds(1).Left, CharacterAt(12).Left);
  EXPECT_EQ(ItemBounds(1).Right, CharacterAt(14).Right);
}

TEST_F(SelectionLayoutBuilderTest, AnUpdatedLayoutIsKeptUntilInvalidated) {
  Selection().SetInterval(2, 5);
  Builder->Update();
  EXPECT_EQ(Kinds(), "r");
  // This interval would give "rr", so a second "r" shows that Update left the finished result
  // alone.
  Selection().SetInterval(2, 15);
  Builder->Update();  // still the old one
  EXPECT_EQ(Kinds(), "r");
  Builder->Invalidate();
  // Invalidate drops the old result at once: until the next Update the builder answers like a new
  // one.
  EXPECT_THROW(Builder->GetPageSelection(Page()), EdxRichEditException);
  Builder->Update();
  EXPECT_EQ(Kinds(), "rr");
}

TEST_F(SelectionLayoutBuilderTest, UnformattedPagesLeaveTheLayoutToBeBuiltAgain) {
  // This layout was never formatted, so no position can be resolved to a row. Update still leaves
  // one layout entry, and asking for a page then gives null instead of the exception thrown before
  // a first update.
  TdxDocumentLayout empty(Model.get(), nullptr);
  TdxSelectionLayoutBuilder builder(&empty, Model.get());
  Selection().SetInterval(2, 15);
  builder.Update();
  ASSERT_EQ(builder.DocumentSelectionLayoutCount(), 1);
  // Nothing could be resolved: no row, so no item.
  EXPECT_EQ(builder.GetPageSelection(Page()), nullptr);
}

// The kinds of a page's items, in order: 'R' a resizable object, 'O' an object, 'r' a row part,
// 'E' an entire row; an object is followed by 'f' for a floating box or 'p' for an inline
// picture box.
std::string ItemKinds(const TdxSelectionLayoutItemList* AItems) {
  // A null list gives an empty string. An object adds two letters, so "Ofr" stands for two items:
  // the frame of a floating box, then a row part.
  std::string kinds;
  for (int32_t i = 0; AItems && i < AItems->Count(); ++i) {
    IdxSelectionLayoutItem* item = AItems->GetItem(i).get();
    // Resizable() tells an object selected for itself, with handles, from one that merely lies in
    // a text selection; the type of its box supplies the second letter.
    if (auto* object = dynamic_cast<TdxRectangularObjectSelectionLayout*>(item)) {
      kinds += object->Resizable() ? 'R' : 'O';
      kinds += dynamic_cast<TdxFloatingObjectBox*>(object->Box())  ? 'f'
               : dynamic_cast<TdxInlinePictureBox*>(object->Box()) ? 'p'
                                                                   : '?';
    } else {
      kinds += dynamic_cast<TdxEntireRowSelectionLayout*>(item) ? 'E'
               : dynamic_cast<TdxRowSelectionLayout*>(item)     ? 'r'
                                                                : '?';
    }
  }
  return kinds;
}

// A floating picture anchored after "a" (its anchor at 1) and an inline picture after "b" (at 3):
// "a", anchor, "b", picture, "c".
class SelectionLayoutObjectsTest : public TdxRtfDocumentTest, public IdxLayoutView {
 protected:
  // Writes a solid picture of 40 by 20 pixels as an RTF picture group, its PNG bytes in hex, high
  // digit first. The keywords go straight after \pngblip, so they must be empty or begin with a
  // backslash; the space after them ends the last control word.
  static std::string PngPict(const char* AKeywords) {
    platform::Bitmap bitmap = platform::Bitmap::Filled(40, 20, 0xFF3366CCu);
    bitmap.DpiX = bitmap.DpiY = 96;
    static const char* const digits = "0123456789abcdef";
    std::string hex;
    for (uint8_t byte : platform::EncodeBitmap(bitmap, platform::PictureKind::Png)) {
      hex += digits[byte >> 4];
      hex += digits[byte & 15];
    }
    return std::string("{\\pict\\pngblip") + AKeywords + " " + hex + "}";
  }

  void SetUp() override {
    // "c" is at 4 and the paragraph mark at 5. The inline picture's goal size is in twips, 1440 to
    // the inch: 600 by 300 is 40 by 20 pixels at 96 dots per inch, so the picture keeps its own
    // size.
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 a"
        "{\\shp{\\*\\shpinst\\shpleft2000\\shptop1000\\shpright4000\\shpbottom2000"
        "\\shpwr3\\shpbxpage\\shpbypage{\\sp{\\sn pib}{\\sv " +
        PngPict("") + "}}}}b" + PngPict("\\picwgoal600\\pichgoal300") + "c\\par}";
    Model = LoadRtf(rtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get(), this);
  }

  // The view the object items ask.
  float ScaleFactor() const override { return 1.0f; }
  TdxDocumentLayout* DocumentLayout() const override { return Printed->Layout.get(); }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo&, const TRect& ABounds) const override {
    return ABounds;
  }
  // Answers with the builder's own layout, so it must not be called before Builder is set.
  TdxSelectionLayout* SelectionLayout() const override { return &Builder->SelectionLayout(); }

  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model->Selection()); }
  TdxPage& Page() { return *Printed->Layout->Pages()[0]; }
  std::string Kinds() { return ItemKinds(Builder->GetPageSelection(Page()).get()); }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
};

TEST_F(SelectionLayoutObjectsTest, ObjectsAreSelectedAsRectangles) {
  // A floating object may land in any of the three lists. Their sum shows that it is on the page
  // exactly once, so a missing "Rf" below cannot come from the page layout.
  ASSERT_EQ(Page().FloatingObjects().Count() + Page().ForegroundFloatingObjects().Count() +
                Page().BackgroundFloatingObjects().Count(),
            1);
  struct Case {
    int32_t Start, End;
    const char* Kinds;
    size_t HotZones;  // eight handles, and the rotation handle of a floating object
  };
  // An object gets handles when the interval is exactly its own position. Over 0 to 5 the floating
  // one becomes a frame without handles, listed before the row, while the inline picture at 3 adds
  // no item of its own: the row part covers it.
  const Case cases[] = {
      {1, 2, "Rf", 9},   // the anchor alone: its object with handles, no rows
      {2, 1, "Rf", 9},   // backward
      {3, 4, "Rp", 8},   // the inline picture alone
      {0, 5, "Ofr", 0},  // text around both: the floating object's frame besides the row
      {0, 1, "r", 0},    // text only
      {2, 3, "r", 0},    // one character that is no object
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    Builder->Invalidate();
    Selection().SetInterval(c.Start, c.End);
    Builder->Update();
    ASSERT_EQ(Builder->DocumentSelectionLayoutCount(), 1);
    EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
    EXPECT_EQ(Kinds(), c.Kinds);
    // The handles are kept by the selection layout, not read from the items; a plain frame or a
    // row leaves the collection empty.
    EXPECT_EQ(Builder->SelectionLayout().LastDocumentSelectionLayout()->HotZones().size(), c.HotZones);
  }
}

TEST_F(SelectionLayoutObjectsTest, WithoutAViewObjectsAreSelectedAsText) {
  TdxSelectionLayoutBuilder builder(Printed->Layout.get(), Model.get());
  // With a view this same interval gives "Rp"; with none passed it falls back to a row part.
  Selection().SetInterval(3, 4);
  builder.Update();
  std::unique_ptr<TdxSelectionLayoutItemList> items = builder.GetPageSelection(Page());
  ASSERT_NE(items, nullptr);
  ASSERT_EQ(items->Count(), 1);
  EXPECT_NE(dynamic_cast<TdxRowSelectionLayout*>(items->GetItem(0).get()), nullptr);
}

TEST_F(SelectionLayoutObjectsTest, APictureAFieldShowsIsSelectedAsThePicture) {
  // A new model needs a new layout and a new builder, because those from SetUp refer to the first
  // document.
  Model = LoadRtf(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 a"
      "{\\field{\\*\\fldinst INCLUDEPICTURE \"p.png\" \\\\d}{\\fldrslt " +
      PngPict("\\picwgoal600\\pichgoal300") + "}}b\\par}");
  ASSERT_NE(Model, nullptr);
  Printed = PrintLayout(*Model);
  ASSERT_NE(Printed, nullptr);
  Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get(), this);
  TdxSimplePieceTable& body = *Model->MainPieceTable();
  ASSERT_EQ(body.Fields().Count(), 1);
  const TdxField& field = *body.Fields()[0];
  // The field spans its code as well as its result, so this interval takes in the instruction text
  // and not just the picture. The + 1 steps past the start of the last run to make the end
  // exclusive.
  const int32_t from = body.GetRunLogPosition(field.FirstRunIndex());
  const int32_t to = body.GetRunLogPosition(field.LastRunIndex()) + 1;
  struct Case {
    int32_t Start, End;
    const char* Kinds;
  };
  // Exactly the field selects the picture. One character more, the "a" before it, or one less at
  // the end makes it ordinary text.
  for (const Case& c : {Case{from, to, "Rp"}, Case{from - 1, to, "r"}, Case{from, to - 1, "r"}}) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    Builder->Invalidate();
    Selection().SetInterval(c.Start, c.End);
    Builder->Update();
    EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
    EXPECT_EQ(Kinds(), c.Kinds);
  }
}

// "Before", a table of two rows of two cells ("one", "two"; "three", "four"), "After".
class SelectionLayoutCellsTest : public TdxRtfDocumentTest {
 protected:
  void SetUp() override {
    Load(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Before\\par"
        "\\trowd\\cellx3000\\cellx6000\\intbl one\\cell two\\cell\\row"
        "\\trowd\\cellx3000\\cellx6000\\intbl three\\cell four\\cell\\row\\pard After\\par}");
  }

  // Tests that want another document call this again after SetUp. It replaces model, layout,
  // builder and text together, so that none of them refers to an earlier document.
  void Load(const std::string& ARtf) {
    Model = LoadRtf(ARtf);
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get());
    TdxSimplePieceTable& table = *Model->MainPieceTable();
    // At() takes byte offsets in this text for log positions, which holds as long as each position
    // gives one byte; the documents here keep to ASCII.
    Text = platform::ToUtf8(table.GetPlainText(0, table.DocumentEndLogPosition()));
  }

  // Where the word starts in the text.
  int32_t At(const char* AWord) {
    // Finds the first occurrence, so a word must not appear earlier in the document, not even
    // inside another word.
    const size_t found = Text.find(AWord);
    EXPECT_NE(found, std::string::npos) << AWord;
    return static_cast<int32_t>(found);
  }
  // 'C' a cell, 'c' a nested table's cell, 'r' a row part, 'E' an entire row, over every page.
  std::string Kinds() {
    std::string kinds;
    for (int32_t p = 0; p < Printed->Layout->Pages().Count(); ++p) {
      std::unique_ptr<TdxSelectionLayoutItemList> items =
          Builder->GetPageSelection(*Printed->Layout->Pages()[p]);
      for (int32_t i = 0; items && i < items->Count(); ++i) {
        IdxSelectionLayoutItem* item = items->GetItem(i).get();
        if (auto* cell = dynamic_cast<TdxTableCellSelectionLayout*>(item)) {
          // The item's cell is the laid-out one, which leads to the model's cell; a table with a
          // parent cell is a nested table.
          kinds += cell->Cell()->Cell()->Table()->ParentCell() ? 'c' : 'C';
          continue;
        }
        kinds += dynamic_cast<TdxEntireRowSelectionLayout*>(item) ? 'E'
                 : dynamic_cast<TdxRowSelectionLayout*>(item)     ? 'r'
                                                                  : '?';
      }
    }
    return kinds;
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
  std::string Text;
};

TEST_F(SelectionLayoutCellsTest, WhollySelectedCellsGiveCellItems) {
  // Cell marks take a position, row ends take none: "Before" and its mark are 0 to 6, "one" with
  // its mark 7 to 10, "two" 11 to 14, "three" 15 to 20, "four" 21 to 25. So "one"+0 to "two"+4 is
  // 7 to 15, two whole cells, while an end at "one"+3, which is 10, leaves out the mark and gives
  // a row part.
  struct Case {
    const char* From;
    int32_t FromOffset;
    const char* To;
    int32_t ToOffset;
    const char* Kinds;
  };
  // Offsets from the start of a word; a cell's text and its mark make the whole cell.
  const Case cases[] = {
      {"one", 0, "one", 4, "C"},      // the cell with its mark
      {"one", 0, "one", 3, "r"},      // its text only
      {"one", 1, "two", 4, "rC"},     // a cell in part, the next whole
      {"one", 0, "two", 4, "CC"},     // the first row
      {"one", 0, "four", 5, "CCCC"},  // the whole table
      {"Before", 2, "one", 2, "rr"},  // into the table: the rest of a paragraph, part of a cell
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << "+" << c.FromOffset << " .. " << c.To << "+" << c.ToOffset);
    Builder->Invalidate();
    static_cast<TdxSelection*>(Model->Selection())
        ->SetInterval(At(c.From) + c.FromOffset, At(c.To) + c.ToOffset);
    Builder->Update();
    // Bounds over whole rows of cells split into those rows, a selection layout each.
    ASSERT_GE(Builder->DocumentSelectionLayoutCount(), 1);
    // Kinds() joins the items of all these layouts, so one that failed would otherwise show merely
    // as a missing letter.
    for (int32_t i = 0; i < Builder->DocumentSelectionLayoutCount(); ++i)
      EXPECT_TRUE(Builder->UpdatedSuccessfully(i));
    EXPECT_EQ(Kinds(), c.Kinds);
  }
}

// A new table's empty cells, each its mark alone: every wholly selected one shows, none skipped.
TEST_F(SelectionLayoutCellsTest, WhollySelectedEmptyCellsEachGiveAnItem) {
  Load(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
      "\\trowd\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\pard\\intbl\\cell\\cell\\cell\\cell\\row"
      "\\trowd\\cellx2000\\cellx4000\\cellx6000\\cellx8000\\pard\\intbl a\\cell b\\cell c\\cell d\\cell\\row"
      "\\pard After\\par}");
  // The first row's four marks (0 to 3), and the whole of both rows.
  for (const auto& [end, kinds] : {std::pair(4, "CCCC"), std::pair(12, "CCCCCCCC")}) {
    SCOPED_TRACE(end);
    Builder->Invalidate();
    // The first row takes 4 positions, a mark per cell, and the second 8, a letter and a mark per
    // cell, so 0 to 12 is both rows.
    static_cast<TdxSelection*>(Model->Selection())->SetInterval(0, end);
    Builder->Update();
    for (int32_t i = 0; i < Builder->DocumentSelectionLayoutCount(); ++i)
      EXPECT_TRUE(Builder->UpdatedSuccessfully(i));
    EXPECT_EQ(Kinds(), kinds);
  }
}

// The first cell of the outer table holds a table of two cells ("n1", "n2") and then "outer".
TEST_F(SelectionLayoutCellsTest, ANestedTableInAWhollySelectedCellShowsAsThatCell) {
  // With their marks, "n1" is 0 to 2, "n2" 3 to 5, "outer" 6 to 11 and "second" 12 to 18. The
  // outer cell therefore runs from 0 to 11 and starts where its nested table does.
  Load(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
      "\\pard\\intbl\\itap2 n1\\nestcell n2\\nestcell{\\*\\nesttableprops\\trowd\\cellx1500\\cellx3000"
      "\\nestrow}\\pard\\intbl outer\\cell\\trowd\\cellx4000\\cellx8000 second\\cell\\row After\\par}");
  struct Case {
    const char* From;
    int32_t FromOffset;
    const char* To;
    int32_t ToOffset;
    const char* Kinds;
  };
  // The outermost whole cell wins: 0 to 12 gives the outer cell and no separate 'c' items, while 0
  // to 6 stops short of it and gives the two nested cells. From "n2"+1, which is 4 to 12, no cell
  // is whole, since "n2" and the outer cell both lack their start.
  const Case cases[] = {
      {"n1", 0, "outer", 6, "C"},    // the outer cell whole: its nested table is in it
      {"n1", 0, "second", 7, "CC"},  // both outer cells
      {"n1", 0, "n1", 3, "c"},       // one nested cell, not the outer cell it begins
      {"n1", 0, "n2", 3, "cc"},      // the nested table, not its outer cell
      {"n2", 1, "outer", 6, "rr"},   // the outer cell in part: its text row by row
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.From << "+" << c.FromOffset << " .. " << c.To << "+" << c.ToOffset);
    Builder->Invalidate();
    static_cast<TdxSelection*>(Model->Selection())
        ->SetInterval(At(c.From) + c.FromOffset, At(c.To) + c.ToOffset);
    Builder->Update();
    ASSERT_EQ(Builder->DocumentSelectionLayoutCount(), 1);
    EXPECT_TRUE(Builder->UpdatedSuccessfully(0));
    EXPECT_EQ(Kinds(), c.Kinds);
  }
}

TEST_F(SelectionLayoutCellsTest, ACellThatGoesOnToTheNextPageIsSelectedOnBoth) {
  std::string rtf =
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Before\\par\\trowd\\cellx4000";
  // Eighty paragraphs in a single cell are more than one page holds, which the page count below
  // confirms.
  for (int i = 0; i < 80; ++i) rtf += "\\pard\\intbl line " + std::to_string(i) + "\\par";
  rtf += "\\pard\\intbl last\\cell\\row\\pard After\\par}";
  Load(rtf);
  ASSERT_GE(Printed->Layout->Pages().Count(), 2);
  // Runs from the cell's first character to just past "last" and its mark, four letters and one,
  // so the cell is whole although it is spread over pages.
  static_cast<TdxSelection*>(Model->Selection())->SetInterval(At("line 0"), At("last") + 5);
  Builder->Update();
  ASSERT_TRUE(Builder->UpdatedSuccessfully(0));
  // One cell item on each page the cell reaches, each within its own page's column.
  for (int32_t p = 0; p < 2; ++p) {
    SCOPED_TRACE(p);
    TdxPage& page = *Printed->Layout->Pages()[p];
    std::unique_ptr<TdxSelectionLayoutItemList> items = Builder->GetPageSelection(page);
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->Count(), 1);
    auto* cell = dynamic_cast<TdxTableCellSelectionLayout*>(items->GetItem(0).get());
    ASSERT_NE(cell, nullptr);
    // Both items stand for the same cell, so each must name the page it was asked for.
    EXPECT_EQ(cell->Page(), &page);
  }
}

// The main text with a header, and a text box: selections in either part.
class SelectionLayoutPartsTest : public TdxRtfDocumentTest, public IdxLayoutView {
 protected:
  // The page break makes a second page, so the one header is laid out twice, while the text box is
  // on the first page with its anchor.
  void SetUp() override {
    Model = LoadRtf(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24"
        "{\\header\\pard Header words here\\par}"
        "\\pard main{\\shp{\\*\\shpinst\\shpleft2000\\shptop1000\\shpright6000\\shpbottom2500"
        "{\\sp{\\sn WrapText}{\\sv 3}}{\\shptxt\\pard boxed text inside\\par}}} text\\par"
        "\\pard\\page second page\\par}");
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    ASSERT_GE(Printed->Layout->Pages().Count(), 2);
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get(), this);
  }
  float ScaleFactor() const override { return 1.0f; }
  TdxDocumentLayout* DocumentLayout() const override { return Printed->Layout.get(); }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo&, const TRect& ABounds) const override {
    return ABounds;
  }
  TdxSelectionLayout* SelectionLayout() const override { return &Builder->SelectionLayout(); }

  TdxSelection& Selection() { return *static_cast<TdxSelection*>(Model->Selection()); }
  std::string Kinds(int32_t APage) {
    return ItemKinds(Builder->GetPageSelection(*Printed->Layout->Pages()[APage]).get());
  }
  // The index must name a row item, as the cast is unchecked; in a text box the frame is item 0
  // and the row of its text item 1.
  TRect ItemBounds(int32_t APage, int32_t AIndex) {
    std::unique_ptr<TdxSelectionLayoutItemList> items =
        Builder->GetPageSelection(*Printed->Layout->Pages()[APage]);
    return static_cast<TdxRowSelectionLayoutBase&>(*items->GetItem(AIndex)).Bounds();
  }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
};

TEST_F(SelectionLayoutPartsTest, AHeaderSelectionShowsInTheHeaderOfThePreferredPage) {
  TdxSection* section = Model->Sections()->Items(0);
  TdxSectionHeaderFooterBase* header = section->Headers()->GetObjectCore(TdxRichEditHeaderFooterType::Odd);
  ASSERT_NE(header, nullptr);
  // This must come before the selection is set: positions count within the active piece table, so
  // 0 to 6 lies in the header's text and not in the main text.
  Model->SetActivePieceTable(static_cast<TdxSimplePieceTable*>(header->PieceTable()), section);
  Selection().SetInterval(0, 6);  // "Header"
  for (int32_t preferred : {0, 1}) {
    SCOPED_TRACE(preferred);
    // The same header text is on both pages, so log positions alone cannot tell which is meant;
    // the preferred page settles it. A change of that page is picked up by the next Update without
    // an Invalidate.
    Builder->SetPreferredPageIndex(preferred);
    Builder->Update();
    ASSERT_TRUE(Builder->UpdatedSuccessfully(0));
    EXPECT_EQ(Kinds(preferred), "r");
    EXPECT_EQ(Kinds(1 - preferred), "");
    // Inside the header's area of that page.
    const TdxPage& page = *Printed->Layout->Pages()[preferred];
    ASSERT_NE(page.Header(), nullptr);
    const TRect bounds = ItemBounds(preferred, 0);
    EXPECT_GE(bounds.Top, page.Header()->Bounds().Top);
    EXPECT_LE(bounds.Bottom, page.Header()->Bounds().Bottom);
  }
}

TEST_F(SelectionLayoutPartsTest, InATextBoxTheFrameIsSelectedWithTheTextAndWithTheCaret) {
  TdxFloatingObjectBox* box = FirstTextBoxOf(*Printed->Layout->Pages()[0]);
  ASSERT_NE(box, nullptr);
  // The box on the page leads to its anchor run, whose content holds a text box with a piece table
  // of its own; that one becomes the active piece table.
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(box->GetFloatingObjectRun()->Content());
  ASSERT_NE(content, nullptr);
  Model->SetActivePieceTable(content->TextBox()->PieceTable());
  struct Case {
    int32_t Start, End;
    const char* Kinds;
  };
  // At 2 there is just a caret: the frame with handles and no row. The interval 0 to 5 is "boxed":
  // the frame comes first and the row part follows.
  for (const Case& c : {Case{2, 2, "Rf"}, Case{0, 5, "Rfr"}}) {
    SCOPED_TRACE(testing::Message() << c.Start << ".." << c.End);
    Builder->Invalidate();
    Selection().SetInterval(c.Start, c.End);
    Builder->Update();
    ASSERT_TRUE(Builder->UpdatedSuccessfully(0));
    EXPECT_EQ(Kinds(0), c.Kinds);
    std::unique_ptr<TdxSelectionLayoutItemList> items =
        Builder->GetPageSelection(*Printed->Layout->Pages()[0]);
    auto* frame = dynamic_cast<TdxResizableRectangularObjectSelectionLayout*>(items->GetItem(0).get());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Box(), box);
    EXPECT_EQ(Builder->SelectionLayout().LastDocumentSelectionLayout()->HotZones().size(), 9U);
    // Made a std::string so that characters are compared; two plain char pointers would compare
    // addresses.
    if (std::string(c.Kinds) == "Rfr") {
      // The text's row lies inside the box.
      const TRect row = ItemBounds(0, 1);
      EXPECT_GE(row.Left, box->Bounds().Left);
      EXPECT_LE(row.Right, box->Bounds().Right);
    }
  }
  // In the main text a caret shows no frame.
  Model->SetActivePieceTable(Model->MainPieceTable());
  // Without this the frame from the last text box selection would be kept.
  Builder->Invalidate();
  Selection().SetInterval(1, 1);
  Builder->Update();
  EXPECT_EQ(Kinds(0), "");
}

}  // namespace

namespace {

// A text box anchored after a table, further into the main text than the box's own text reaches:
// while its text is edited, its frame and the handles that resize it are the anchor's.
class SelectionLayoutLateAnchorTest : public TdxRtfDocumentTest, public IdxLayoutView {
 protected:
  // With marks counted, the first paragraph takes 0 to 22, the cells 23 to 26 and 27 to 30, and
  // "after" 31 to 35, which puts the anchor at 36. The box's own text is "x" and a mark, at 0 and
  // 1.
  void SetUp() override {
    Model = LoadRtf(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24"
        "\\pard Words before the table\\par"
        "\\trowd\\cellx3000\\cellx6000\\pard\\intbl one\\cell two\\cell\\row"
        "\\pard after{\\shp{\\*\\shpinst\\shpleft2000\\shptop1000\\shpright6000\\shpbottom2500"
        "{\\sp{\\sn WrapText}{\\sv 3}}{\\shptxt\\pard x\\par}}}\\par}");
    ASSERT_NE(Model, nullptr);
    Printed = PrintLayout(*Model);
    ASSERT_NE(Printed, nullptr);
    Builder = std::make_unique<TdxSelectionLayoutBuilder>(Printed->Layout.get(), Model.get(), this);
  }
  float ScaleFactor() const override { return 1.0f; }
  TdxDocumentLayout* DocumentLayout() const override { return Printed->Layout.get(); }
  TRect CreatePhysicalRectangle(const TdxPageViewInfo&, const TRect& ABounds) const override {
    return ABounds;
  }
  TdxSelectionLayout* SelectionLayout() const override { return &Builder->SelectionLayout(); }

  std::unique_ptr<TdxDocumentModel> Model;
  std::unique_ptr<TdxPrintedDocumentLayout> Printed;
  std::unique_ptr<TdxSelectionLayoutBuilder> Builder;
};

TEST_F(SelectionLayoutLateAnchorTest, TheFrameOfABoxBeingEditedIsItsAnchors) {
  TdxFloatingObjectBox* box = FirstTextBoxOf(*Printed->Layout->Pages()[0]);
  ASSERT_NE(box, nullptr);
  TdxFloatingObjectAnchorRun* anchor = box->GetFloatingObjectRun();
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content());
  ASSERT_NE(content, nullptr);
  auto* main = static_cast<TdxPieceTable*>(Model->MainPieceTable());
  const int32_t anchorPosition = box->GetFirstPosition(main).LogPosition();
  // The box holds one character and its mark: the anchor lies well past that.
  ASSERT_GT(anchorPosition, content->TextBox()->PieceTable()->DocumentEndLogPosition());
  Model->SetActivePieceTable(content->TextBox()->PieceTable());
  for (const int32_t caret : {0, 1}) {
    SCOPED_TRACE(caret);
    Builder->Invalidate();
    static_cast<TdxSelection*>(Model->Selection())->SetInterval(caret, caret);
    Builder->Update();
    ASSERT_TRUE(Builder->UpdatedSuccessfully(0));
    std::unique_ptr<TdxSelectionLayoutItemList> items =
        Builder->GetPageSelection(*Printed->Layout->Pages()[0]);
    ASSERT_GT(items->Count(), 0);
    auto* frame = dynamic_cast<TdxResizableRectangularObjectSelectionLayout*>(items->GetItem(0).get());
    ASSERT_NE(frame, nullptr);
    // The active piece table is the box's, yet the frame reports the main one: its start is a
    // position there, and read against the box's text it would point past the end.
    EXPECT_EQ(frame->PieceTable(), main);
    EXPECT_EQ(frame->LogStart(), anchorPosition);
    const TdxHotZoneCollection& zones = Builder->SelectionLayout().LastDocumentSelectionLayout()->HotZones();
    ASSERT_EQ(zones.size(), 9U);
    for (const std::unique_ptr<TdxHotZone>& zone : zones) {
      // Each handle carries its own piece table and position, so all nine are checked besides the
      // frame.
      auto* handle = dynamic_cast<TdxRectangularObjectHotZone*>(zone.get());
      ASSERT_NE(handle, nullptr);
      EXPECT_EQ(handle->PieceTable(), main);
      EXPECT_EQ(handle->LogStart(), anchorPosition);
    }
  }
}

}  // namespace
