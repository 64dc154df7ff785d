/*
 * Checks the table style form controller, which edits a copy of a style in a separate preview
 * model and writes to the document only in ApplyChanges. Tests open a controller through Edit,
 * change the whole style or one conditional part of it, then compare the document's styles, dump
 * and undo history. Choosing a part only directs later edits; the part comes into being with the
 * first change to it. Further tests cover the font size check, the search for the selected table's
 * style, the show command and translated style names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/FontFormController.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

using TType = TdxRichEditConditionalTableStyleFormattingType;

// A document with a 2 x 2 table in "Grid", "Child" based on Grid, and "Other".
class TdxTableStyleFormControllerTest : public TdxDialogControllerTest {
 protected:
  // Builds the styles in order of dependence: Grid has to exist before Child can name it as
  // parent, and before the table can take its index.
  void SetUp() override {
    TdxDialogControllerTest::SetUp();
    std::string rtf = "{\\rtf1";
    for (int r = 0; r < 2; ++r) rtf += "\\trowd\\cellx3000\\cellx6000\\intbl a\\cell b\\cell\\row";
    Control->SetRtfText(platform::FromUtf8(rtf + "\\pard end\\par}"));
    auto grid = std::make_unique<TdxTableStyle>(&Model(), u"Grid");
    grid->TableProperties()->Borders()->TopBorder()->SetStyle(TdxBorderLineStyle::Single);
    grid->TableProperties()->Borders()->TopBorder()->SetWidth(10);
    // Add takes ownership and returns an index, so the pointer kept for the tests is read back
    // from the collection.
    Grid = static_cast<TdxTableStyle*>(
        Model().TableStyles()->GetItem(Model().TableStyles()->Add(std::move(grid))));
    Child = static_cast<TdxTableStyle*>(Model().TableStyles()->GetItem(
        Model().TableStyles()->Add(std::make_unique<TdxTableStyle>(&Model(), u"Child", Grid))));
    Other = static_cast<TdxTableStyle*>(Model().TableStyles()->GetItem(
        Model().TableStyles()->Add(std::make_unique<TdxTableStyle>(&Model(), u"Other"))));
    Main().Tables()->First()->SetStyleIndex(Model().TableStyles()->IndexOf(Grid));
    // Drops the entries made by the setup, so an Undo in a test can reach only that test's own
    // changes.
    Model().History()->Clear();
  }
  // Each call makes a new controller, but they all share the one Preview model.
  std::unique_ptr<TdxTableStyleFormController> Edit(TdxTableStyle* AStyle) {
    return std::make_unique<TdxTableStyleFormController>(Model(), *AStyle, Preview);
  }
  // Returns the same single line of width 10 each time, so a border set with it can later be
  // recognised by AreBordersApplied. The reference is to a member and stays valid for the whole
  // test.
  const TdxBorderInfo& Line() {
    FLine.SetStyle(TdxBorderLineStyle::Single);
    FLine.SetWidth(10);
    return FLine;
  }

  TdxBorderInfo FLine;
  // Holds the working copies of the styles and the sample table. As a fixture member it outlives
  // the controllers created in the test bodies.
  TdxDocumentModel Preview;
  // These three point into the document's style collection, which owns the styles.
  TdxTableStyle* Grid = nullptr;
  TdxTableStyle* Child = nullptr;
  TdxTableStyle* Other = nullptr;
};

TEST_F(TdxTableStyleFormControllerTest, OpensOnACopyWithItsListsAndThePreviewTable) {
  auto controller = Edit(Grid);
  // The working style must be another object in another model; otherwise edits would reach the
  // document before OK.
  EXPECT_NE(&controller->IntermediateTableStyle(), Grid);
  EXPECT_EQ(controller->IntermediateTableStyle().DocumentModel(), &Preview);
  EXPECT_EQ(controller->StyleName(), u"Grid");
  EXPECT_EQ(controller->Parent(), nullptr);
  // The current-style list leaves out the default style; the parent list the style and its child.
  const std::vector<TdxTableStyle*> current = controller->CurrentStyles();
  for (const TdxTableStyle* style : {Grid, Child, Other})
    EXPECT_EQ(std::count(current.begin(), current.end(), style), 1);
  EXPECT_EQ(std::count(current.begin(), current.end(), Model().TableStyles()->GetItem(0)), 0);
  // Basing a style on itself or on its own descendant would close a loop in the parent chain, so
  // Grid and Child are both missing here while Other is offered.
  const std::vector<TdxTableStyle*> parents = controller->ParentCandidates();
  EXPECT_EQ(std::count(parents.begin(), parents.end(), Grid), 0);
  EXPECT_EQ(std::count(parents.begin(), parents.end(), Child), 0);
  EXPECT_EQ(std::count(parents.begin(), parents.end(), Other), 1);
  // The parent is reported as the document's own style, not as its copy in the preview model.
  EXPECT_EQ(Edit(Child)->Parent(), Grid);

  // The sample table has five rows of five cells and carries the index of the working copy, so
  // edits to the copy show in it.
  TdxTable* table = controller->FillPreviewTable(7200);
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->Rows()->Count(), 5);
  EXPECT_EQ(table->Rows()->Items(0)->Cells()->Count(), 5);
  EXPECT_EQ(table->StyleIndex(), controller->StyleIndex());
  auto& preview = *static_cast<TdxPieceTable*>(Preview.MainPieceTable());
  const String text = preview.GetPlainText(0, preview.DocumentEndLogPosition());
  for (const char* word : {"Jan", "Feb", "Mar", "Total", "East", "West", "South", "60"})
    EXPECT_NE(text.find(platform::FromUtf8(word)), String::npos) << word;
  // A second fill keeps the one table.
  EXPECT_EQ(controller->FillPreviewTable(7200), table);
  EXPECT_EQ(preview.Tables()->Count(), 1);
}

TEST_F(TdxTableStyleFormControllerTest, OkAtOnceChangesNothingAndCancelLeavesTheStyle) {
  const std::string before = Dump();
  const int32_t index = Model().History()->CurrentIndex();
  {
    // The inner scope ends this controller before the second half of the test opens a new one on
    // the same style.
    auto controller = Edit(Grid);
    controller->FillPreviewTable(0);
    // Selecting a part, showing it, and setting the name and parent to what they already are must
    // not count as changes.
    controller->SetConditionalStyleType(TType::LastRow);
    controller->ShowCurrentPartInPreview();
    controller->SetStyleName(u"Grid");
    controller->SetParent(nullptr);
    EXPECT_FALSE(controller->Modified());
    // With nothing modified this adds no history entry, so the current index stays where it was.
    controller->ApplyChanges();
  }
  EXPECT_EQ(Model().History()->CurrentIndex(), index);
  EXPECT_EQ(Dump(), before);
  EXPECT_FALSE(Grid->HasConditionalStyleProperties());
  // Header row and Bold, then no OK: the document's style gains no part.
  auto controller = Edit(Grid);
  controller->FillPreviewTable(0);
  controller->SetConditionalStyleType(TType::FirstRow);
  controller->ShowCurrentPartInPreview();
  EXPECT_EQ(controller->CurrentConditionalStyle(), nullptr) << "choosing a part creates nothing";
  controller->ChangeFontBold(true);
  ASSERT_NE(controller->CurrentConditionalStyle(), nullptr);
  EXPECT_TRUE(controller->GetMergedWithDefaultCharacterProperties()->Info().FontBold());
  // A part is visible only if the table's look applies it, so showing the header row in the
  // preview has to switch on ApplyFirstRow.
  EXPECT_TRUE(controller->PreviewTable()->TableLook().Contains(TdxRichEditTableLookType::ApplyFirstRow));
  // Destroying the controller without ApplyChanges stands for Cancel.
  controller.reset();
  EXPECT_EQ(Grid->GetConditionalStyle(TType::FirstRow), nullptr);
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTableStyleFormControllerTest, OkWritesThePartNameAndParentInOneUndoStep) {
  const std::string before = Dump();
  auto controller = Edit(Other);
  controller->FillPreviewTable(0);
  controller->SetConditionalStyleType(TType::FirstRow);
  controller->ChangeFontBold(true);
  // The size is in half-points, so 22 means 11 points.
  controller->ChangeDoubleFontSize(22);
  // One call sets two kinds of property: the vertical alignment goes to the cell properties and
  // the horizontal one to the paragraph properties, as the checks below show.
  controller->ChangeAlignment(TdxVerticalAlignment::Center, TdxRichEditParagraphAlignment::Right);
  controller->SetStyleName(u"Renamed");
  controller->SetParent(Grid);
  // Read just before ApplyChanges, so the difference of one covers the writing alone.
  const int32_t index = Model().History()->CurrentIndex();
  controller->ApplyChanges();
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  EXPECT_EQ(Other->StyleName(), u"Renamed");
  EXPECT_EQ(Other->Parent(), Grid);
  const TdxTableConditionalStyle* header = Other->GetConditionalStyle(TType::FirstRow);
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->GetMergedCharacterProperties()->Info().FontBold());
  EXPECT_EQ(header->GetMergedCharacterProperties()->Info().DoubleFontSize(), 22);
  EXPECT_EQ(header->GetMergedTableCellProperties()->Info().GeneralSettings.VerticalAlignment(),
            TdxVerticalAlignment::Center);
  EXPECT_EQ(header->GetMergedParagraphProperties()->Info().Alignment(), TdxRichEditParagraphAlignment::Right);
  // One Undo takes back name, parent and the new part together. The part is then gone from the
  // style, so header is not used after this.
  Model().History()->Undo();
  EXPECT_EQ(Other->StyleName(), u"Other");
  EXPECT_EQ(Other->Parent(), nullptr);
  EXPECT_EQ(Other->GetConditionalStyle(TType::FirstRow), nullptr);
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTableStyleFormControllerTest, AnotherStylesNameIsRefused) {
  auto controller = Edit(Other);
  // The style's own present name is valid, although the collection already contains it.
  EXPECT_TRUE(controller->IsValidName(u"Other"));
  EXPECT_TRUE(controller->IsValidName(u"New name"));
  EXPECT_FALSE(controller->IsValidName(u"Grid"));
  // Setting a taken name is accepted here; the refusal comes from ApplyChanges.
  controller->SetStyleName(u"Grid");
  const std::string before = Dump();
  try {
    controller->ApplyChanges();
    // Reached only if nothing was thrown; without it a missing exception would let the test pass.
    ADD_FAILURE() << "a taken name was written";
  } catch (const platform::Exception& AError) {
    EXPECT_EQ(AError.Message(), u"This style name already exists.");
  }
  // The refusal must come before any write, so a failed OK leaves the document as it was.
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTableStyleFormControllerTest, BorderActionsToggleThePartsBorders) {
  auto controller = Edit(Other);
  controller->FillPreviewTable(0);
  // Header row: its cell borders; All Borders twice sets, then removes, all six.
  controller->SetConditionalStyleType(TType::FirstRow);
  EXPECT_FALSE(controller->AreBordersApplied(TdxTableStyleBorders::All, Line()));
  controller->ToggleBorders(TdxTableStyleBorders::All, Line());
  // The first toggle has created the part, so the pointer is asked for only now.
  const TdxTableConditionalStyle* header = controller->CurrentConditionalStyle();
  ASSERT_NE(header, nullptr);
  // Refers to the live borders of the part, so the effect of each later toggle is seen through it.
  TdxTableCellBorders& cell = *header->TableCellProperties()->Borders();
  // The casts give the list one element type, as the cell border classes differ.
  for (const TdxBorderBase* border :
       {static_cast<TdxBorderBase*>(cell.LeftBorder()), static_cast<TdxBorderBase*>(cell.RightBorder()),
        static_cast<TdxBorderBase*>(cell.TopBorder()), static_cast<TdxBorderBase*>(cell.BottomBorder()),
        static_cast<TdxBorderBase*>(cell.InsideHorizontalBorder()),
        static_cast<TdxBorderBase*>(cell.InsideVerticalBorder())}) {
    EXPECT_EQ(border->Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(border->Width(), 10);
  }
  EXPECT_TRUE(controller->AreBordersApplied(TdxTableStyleBorders::All, Line()));
  // All the asked borders already match the line, so this second call removes them.
  controller->ToggleBorders(TdxTableStyleBorders::All, Line());
  // A removed border is None, which is a set value; a border never touched stays Nil, as the
  // whole-table checks below show.
  EXPECT_EQ(cell.LeftBorder()->Style(), TdxBorderLineStyle::None);
  EXPECT_EQ(cell.InsideVerticalBorder()->Style(), TdxBorderLineStyle::None);
  // Top alone, then No Border removes everything whatever its state.
  controller->ToggleBorders(TdxTableStyleBorders::Top, Line());
  EXPECT_EQ(cell.TopBorder()->Style(), TdxBorderLineStyle::Single);
  EXPECT_EQ(cell.LeftBorder()->Style(), TdxBorderLineStyle::None);
  controller->ToggleBorders(TdxTableStyleBorders::None, Line());
  EXPECT_EQ(cell.TopBorder()->Style(), TdxBorderLineStyle::None);
  // Whole table: the style's table borders, not the cells'.
  controller->SetConditionalStyleType(TType::WholeTable);
  controller->ToggleBorders(TdxTableStyleBorders::Outside, Line());
  TdxTableBorders& table = *controller->IntermediateTableStyle().TableProperties()->Borders();
  EXPECT_EQ(table.LeftBorder()->Style(), TdxBorderLineStyle::Single);
  // Outside leaves the inner lines alone, so this one was never set.
  EXPECT_EQ(table.InsideHorizontalBorder()->Style(), TdxBorderLineStyle::Nil);
  EXPECT_EQ(controller->IntermediateTableStyle().TableCellProperties()->Borders()->LeftBorder()->Style(),
            TdxBorderLineStyle::Nil);
}

TEST_F(TdxTableStyleFormControllerTest, TheLineControlsStartFromTheLeftBorder) {
  // Other has no borders of its own, so the controls must fall back to a default line.
  auto controller = Edit(Other);
  TdxBorderInfo shown;
  controller->GetCurrentLineBorder(shown);
  EXPECT_EQ(shown.Style(), TdxBorderLineStyle::Single) << "no border shows as Single";
  // Widths are in twips, 20 to the point, so 10 is half a point.
  EXPECT_EQ(shown.Width(), 10) << "half a point";
}

TEST_F(TdxTableStyleFormControllerTest, FontSizeTextsAndTheirMessages) {
  // Error is compared only for refused texts and HalfPoints only for accepted ones. 0 and 1639 lie
  // just outside the two ends of the range, while "abc" fails earlier, as no number at all, and
  // has a message of its own.
  struct TCase {
    String Text;
    bool Valid;
    String Error;
    int32_t HalfPoints;
  } cases[] = {{u"11", true, u"", 22},
               {u"0", false, u"The number must be between 1 and 1638.", 0},
               {u"1639", false, u"The number must be between 1 and 1638.", 0},
               {u"abc", false, u"This is not a valid number.", 0}};
  for (const TCase& c : cases) {
    String error;
    int32_t halfPoints = 0;
    EXPECT_EQ(TdxEditStyleHelper::IsFontSizeValid(c.Text, error, halfPoints), c.Valid)
        << platform::ToUtf8(c.Text);
    if (c.Valid)
      EXPECT_EQ(halfPoints, c.HalfPoints);
    else
      EXPECT_EQ(error, c.Error);
  }
}

TEST_F(TdxTableStyleFormControllerTest, FindsTheStyleOfTheSelectedTables) {
  // An empty selection counts too: the caret's own table decides.
  Select(0, 0);
  EXPECT_EQ(FindTableStyleToEdit(Model()), Grid);
  // A range that stays within the table still finds its one style.
  Select(0, 5);
  EXPECT_EQ(FindTableStyleToEdit(Model()), Grid);
  // Into the paragraph after the table: not every paragraph lies in the table.
  Select(0, Main().DocumentEndLogPosition());
  EXPECT_EQ(FindTableStyleToEdit(Model()), nullptr);
  // The caret alone, after the table, belongs to no table.
  Select(Main().DocumentEndLogPosition(), Main().DocumentEndLogPosition());
  EXPECT_EQ(FindTableStyleToEdit(Model()), nullptr);
}

TEST_F(TdxTableStyleFormControllerTest, TheCommandHandsTheStyleToTheDialog) {
  TdxTableStyle* shown = nullptr;
  TableStyleDialogHandlers().TableStyle = [&](TdxTableStyleFormControllerParameters& AParameters) {
    shown = AParameters.TableSourceStyle;
    EXPECT_EQ(AParameters.Control, &Window);
  };
  Select(0, 0);
  TdxShowTableStyleFormCommand command(&Window);
  command.Execute();
  EXPECT_EQ(shown, Grid);
  // A style set on the command takes precedence over the selection, which still lies in the table
  // styled Grid.
  command.SetStyle(Other);
  command.Execute();
  EXPECT_EQ(shown, Other);
  // The handler refers to the local variable shown, so it is removed before that variable goes.
  // The EXPECT checks above do not leave the test on failure, so this line is still reached.
  TableStyleDialogHandlers().TableStyle = nullptr;
}

// Under the Russian interface the lists and the name field read as the galleries do ("Normal
// Table" as "Обычная таблица"); the chosen parent is the style itself, so the document keeps its
// stored name, and a built-in style's name left as shown is not renamed.
TEST_F(TdxTableStyleFormControllerTest, ListsAndNameShowTheShownNamesAndStoreTheStoredOnes) {
  // Needs a name: the object has to live until the end of the test, as captions are read right up
  // to the last line.
  const TdxLocaleScope russian(1049);
  // The document has its "Table Simple 1" from the start.
  const int32_t simpleIndex =
      Model().TableStyles()->GetStyleIndexByName(TdxTableStyleCollection::TableSimpleStyleName);
  // Stops the test here on a missing style, since the index goes straight into GetItem.
  ASSERT_GE(simpleIndex, 0);
  auto* simple = static_cast<TdxTableStyle*>(Model().TableStyles()->GetItem(simpleIndex));
  // Converts to UTF-8 so that the captions can be compared with plain literals and read in a
  // failure message.
  const auto captionsOf = [](const std::vector<TdxTableStyle*>& AStyles) {
    std::vector<std::string> result;
    for (const String& caption : StyleListCaptions(AStyles)) result.push_back(platform::ToUtf8(caption));
    return result;
  };
  auto controller = Edit(simple);
  EXPECT_EQ(platform::ToUtf8(controller->ShownStyleName()), "Простая таблица 1");
  // This list includes the edited style but not the default one; the parent list below is the
  // reverse, with the default style first.
  EXPECT_EQ(captionsOf(controller->CurrentStyles()),
            (std::vector<std::string>{"Простая таблица 1", "Grid", "Child", "Other"}));
  const std::vector<TdxTableStyle*> parents = controller->ParentCandidates();
  EXPECT_EQ(captionsOf(parents), (std::vector<std::string>{"Обычная таблица", "Grid", "Child", "Other"}));
  // OK with the name as shown and nothing else changed writes nothing.
  controller->SetShownStyleName(controller->ShownStyleName());
  // The text shown for a built-in style is mapped back to its stored name, so the translation
  // never becomes a rename.
  EXPECT_EQ(controller->StyleName(), TdxTableStyleCollection::TableSimpleStyleName);
  EXPECT_FALSE(controller->Modified());
  EXPECT_TRUE(controller->IsValidName(controller->StyleName()));
  // The first parent read "Обычная таблица": the document's default table style.
  controller->SetParent(parents.front());
  controller->ApplyChanges();
  ASSERT_NE(simple->Parent(), nullptr);
  EXPECT_EQ(simple->Parent()->StyleName(), TdxTableStyleCollection::DefaultTableStyleName);
  EXPECT_EQ(simple->StyleName(), TdxTableStyleCollection::TableSimpleStyleName);
  // Another text is the user's new name.
  controller = Edit(simple);
  controller->SetShownStyleName(u"Моя таблица");
  controller->ApplyChanges();
  EXPECT_EQ(platform::ToUtf8(simple->StyleName()), "Моя таблица");
  // A user's name has no translation, so shown and stored names are the same.
  EXPECT_EQ(platform::ToUtf8(Edit(simple)->ShownStyleName()), "Моя таблица");
}

}  // namespace
