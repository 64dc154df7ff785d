/*
 * Tests the dialog that modifies a table style, from what it shows on opening to what OK leaves in
 * the document. Run casts the form and plays a script on it, and Style then looks in the document
 * for the result. Edits gather in the controller and show in a preview model until OK writes them,
 * and ApplyToBox chooses whether they go to the whole table or to one conditional part, such as
 * the header row. The caret has to be in a table first, because its style is the one the form
 * opens on.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "platform/testing/LocaleScope.h"
#include "richedit/dialogs/TableStyleFormController.h"
#include "richedit/dialogs/qt/TableStyleDialogForm.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/dialogs/qt/tests/FormKeyboardSupport.h"
#include "richedit/model/document/TextRunBase.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableStyle.h"

namespace {

using TType = TdxRichEditConditionalTableStyleFormattingType;

// A table in "Grid" (its header row looked at), and a second style "Plain".
const String kRtf =
    u"{\\rtf1{\\stylesheet{\\*\\ts11\\tsrowd Grid;}{\\*\\ts12\\tsrowd Plain;}}"
    u"\\trowd\\ts11\\tbllkhdrrows\\cellx3000\\cellx6000\\intbl a\\cell b\\cell\\row"
    u"\\trowd\\ts11\\tbllkhdrrows\\cellx3000\\cellx6000\\intbl c\\cell d\\cell\\row\\pard end\\par}";

class TdxTableStyleFormTest : public TdxDialogFormTestBase {
 protected:
  // Gives null for a name the document does not have, which is how the tests tell that a style was
  // renamed. The name is the stored one, not the one shown in the interface.
  TdxTableStyle* Style(const String& AName) {
    const int32_t index = Model().TableStyles()->GetStyleIndexByName(AName);
    return index < 0 ? nullptr : static_cast<TdxTableStyle*>(Model().TableStyles()->GetItem(index));
  }
  bool Run(std::function<void(TdxRichEditTableStyleDialogForm&)> AScript) {
    return RunWith(TdxShowTableStyleFormCommand::ClassInfo(), [&](QDialog& AForm) {
      auto& form = static_cast<TdxRichEditTableStyleDialogForm&>(AForm);
      AScript(form);
    });
  }
};

TEST_F(TdxTableStyleFormTest, OpensOnTheTablesStyleAndOkAtOnceChangesNothing) {
  Load(kRtf, 1, 1);
  const std::string before = Dump();
  const int32_t index = Model().History()->CurrentIndex();
  EXPECT_TRUE(Run([](TdxRichEditTableStyleDialogForm& AForm) {
    EXPECT_EQ(AForm.windowTitle(), QStringLiteral("Modify Style"));
    EXPECT_EQ(AForm.NameEdit()->text(), QStringLiteral("Grid"));
    EXPECT_EQ(AForm.CurrentStyleBox()->currentText(), QStringLiteral("Grid"));
    EXPECT_EQ(AForm.ParentBox()->itemText(0), QStringLiteral("(underlying properties)"));
    // Grid names no base style in the RTF, so the first entry, which stands for no parent, is
    // current.
    EXPECT_EQ(AForm.ParentBox()->currentIndex(), 0);
    EXPECT_EQ(AForm.ApplyToBox()->count(), 13);
    EXPECT_EQ(AForm.ApplyToBox()->currentText(), QStringLiteral("Whole table"));
    EXPECT_FALSE(AForm.Preview()->isEnabled());
    AForm.OkButton()->click();
  }));
  EXPECT_EQ(Model().History()->CurrentIndex(), index);
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTableStyleFormTest, HeaderRowBoldThenCancelAddsNoPart) {
  Load(kRtf, 1, 1);
  EXPECT_FALSE(Run([](TdxRichEditTableStyleDialogForm& AForm) {
    AForm.ApplyToBox()->setCurrentIndex(AForm.ApplyToBox()->findText(QStringLiteral("Header row")));
    // The part does not exist until something is set on it. This click creates it on the
    // controller's side, and the document's style must still lack it after Cancel.
    AForm.BoldButton()->click();
    EXPECT_TRUE(AForm.BoldButton()->isChecked());
    const TdxTableConditionalStyle* header = AForm.Controller()->CurrentConditionalStyle();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->ConditionType(), TType::FirstRow);
    EXPECT_TRUE(header->GetMergedCharacterProperties()->Info().FontBold());
    // The preview's header row shows it; the body does not.
    auto& preview = *static_cast<TdxPieceTable*>(AForm.PreviewModel().MainPieceTable());
    TdxTable& table = *preview.Tables()->First();
    auto boldOf = [&](int32_t ARow) {
      TdxParagraph* paragraph =
          preview.Paragraphs()->GetItem(table.Rows()->Items(ARow)->Cells()->Items(1)->StartParagraphIndex());
      return preview.Runs()->GetItem(paragraph->FirstRunIndex())->FontBold();
    };
    EXPECT_TRUE(boldOf(0));
    EXPECT_FALSE(boldOf(2));
    AForm.CancelButton()->click();
  }));
  EXPECT_EQ(Style(u"Grid")->GetConditionalStyle(TType::FirstRow), nullptr);
}

TEST_F(TdxTableStyleFormTest, FontSizesAreCheckedAndBordersToggle) {
  Load(kRtf, 1, 1);
  EXPECT_TRUE(Run([this](TdxRichEditTableStyleDialogForm& AForm) {
    AForm.ApplyToBox()->setCurrentIndex(AForm.ApplyToBox()->findText(QStringLiteral("Total row")));
    // Read once the part is chosen, as this is the size the box has to return to after a refusal.
    const QString shown = AForm.FontSizeBox()->currentText();
    const struct {
      QString Text;
      std::u16string Message;
    } bad[] = {{QStringLiteral("0"), u"The number must be between 1 and 1638."},
               {QStringLiteral("1639"), u"The number must be between 1 and 1638."},
               {QStringLiteral("abc"), u"This is not a valid number."}};
    for (const auto& c : bad) {
      // Warnings piles up over the whole run, so it is emptied here and the size of 1 below counts
      // this commit alone.
      Warnings.clear();
      AForm.FontSizeBox()->setEditText(c.Text);
      AForm.CommitFontSize();
      ASSERT_EQ(Warnings.size(), 1u) << c.Text.toStdString();
      EXPECT_EQ(Warnings[0], c.Message);
      EXPECT_EQ(AForm.FontSizeBox()->currentText(), shown) << "the box shows the size again";
    }
    EXPECT_EQ(AForm.Controller()->CurrentConditionalStyle(), nullptr) << "a refused size changes nothing";
    Warnings.clear();
    // Sizes are kept doubled, so 11 is stored as 22. The first accepted value is also what brings
    // the part for the total row into being.
    AForm.FontSizeBox()->setEditText(QStringLiteral("11"));
    AForm.CommitFontSize();
    EXPECT_TRUE(Warnings.empty());
    ASSERT_NE(AForm.Controller()->CurrentConditionalStyle(), nullptr);
    EXPECT_EQ(AForm.Controller()->GetMergedCharacterProperties()->Info().DoubleFontSize(), 22);
    // All Borders twice: set, then removed; the button takes the last action.
    QAction* all = AForm.BorderAction(TdxTableStyleBorders::All);
    all->trigger();
    // Taken after the first trigger and read again after the second, so the borders object must
    // stay in place in between. The action covers the inner vertical border as well as the outer
    // top one.
    const TdxTableCellBorders& borders =
        *AForm.Controller()->CurrentConditionalStyle()->TableCellProperties()->Borders();
    EXPECT_EQ(borders.TopBorder()->Style(), TdxBorderLineStyle::Single);
    EXPECT_EQ(borders.InsideVerticalBorder()->Style(), TdxBorderLineStyle::Single);
    all->trigger();
    EXPECT_EQ(borders.TopBorder()->Style(), TdxBorderLineStyle::None);
    // With the borders just removed, this sets the bottom one alone, and it is the single line
    // expected in the document after OK.
    AForm.BorderAction(TdxTableStyleBorders::Bottom)->trigger();
    EXPECT_EQ(AForm.BordersButton()->defaultAction(), AForm.BorderAction(TdxTableStyleBorders::Bottom));
    AForm.OkButton()->click();
  }));
  const TdxTableConditionalStyle* total = Style(u"Grid")->GetConditionalStyle(TType::LastRow);
  ASSERT_NE(total, nullptr);
  EXPECT_EQ(total->GetMergedCharacterProperties()->Info().DoubleFontSize(), 22);
  EXPECT_EQ(total->PeekTableCellProperties()->Borders()->BottomBorder()->Style(), TdxBorderLineStyle::Single);
}

TEST_F(TdxTableStyleFormTest, ATakenNameKeepsTheDialogOpenAndANewOneRenames) {
  Load(kRtf, 1, 1);
  EXPECT_TRUE(Run([this](TdxRichEditTableStyleDialogForm& AForm) {
    // Plain is the document's other style. The refused OK leaves the form open, so the same run
    // can go on to a free name.
    TypeInto(AForm.NameEdit(), QStringLiteral("Plain"));
    AForm.OkButton()->click();
    EXPECT_TRUE(AForm.isVisible());
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], u"This style name already exists.");
    TypeInto(AForm.NameEdit(), QStringLiteral("Fresh"));
    AForm.OkButton()->click();
    EXPECT_FALSE(AForm.isVisible());
  }));
  EXPECT_NE(Style(u"Fresh"), nullptr);
  // That Grid is no longer found shows a rename, not a copy beside the old style.
  EXPECT_EQ(Style(u"Grid"), nullptr);
}

TEST_F(TdxTableStyleFormTest, ChoosingAnotherStyleDropsTheEditsSoFar) {
  Load(kRtf, 1, 1);
  EXPECT_TRUE(Run([](TdxRichEditTableStyleDialogForm& AForm) {
    // This bold belongs to Grid. Choosing Plain has to drop it, so that it neither carries over to
    // Plain nor reaches Grid on OK, and the part has to return to the whole table. The italic set
    // afterwards is the one edit left to write.
    AForm.BoldButton()->click();
    AForm.ApplyToBox()->setCurrentIndex(2);
    AForm.CurrentStyleBox()->setCurrentIndex(AForm.CurrentStyleBox()->findText(QStringLiteral("Plain")));
    EXPECT_EQ(AForm.NameEdit()->text(), QStringLiteral("Plain"));
    EXPECT_EQ(AForm.ApplyToBox()->currentText(), QStringLiteral("Whole table"));
    EXPECT_FALSE(AForm.BoldButton()->isChecked());
    AForm.ItalicButton()->click();
    AForm.OkButton()->click();
  }));
  EXPECT_FALSE(Style(u"Grid")->GetMergedCharacterProperties()->Info().FontBold());
  EXPECT_TRUE(Style(u"Plain")->GetMergedCharacterProperties()->Info().FontItalic());
}

// Under the Russian interface the table style form reads the built-in styles as the galleries
// do; the name left as shown keeps "Table Grid", and choosing "Обычная таблица" as the parent
// stores the document's "Normal Table".
TEST_F(TdxTableStyleFormTest, BuiltInStylesReadInRussianAndKeepTheirStoredNames) {
  Load(
      u"{\\rtf1{\\stylesheet{\\*\\ts11\\tsrowd Table Grid;}{\\*\\ts12\\tsrowd Plain;}}"
      u"\\trowd\\ts11\\cellx3000\\intbl a\\cell\\row\\pard end\\par}",
      1, 1);
  ASSERT_NE(Style(u"Table Grid"), nullptr);
  // 1049 is the Windows language number for Russian. The scope lasts to the end of the test, so
  // the lookups after the dialog also run in Russian and still have to find the style by its
  // stored name.
  const TdxLocaleScope russian(1049);
  EXPECT_TRUE(Run([](TdxRichEditTableStyleDialogForm& AForm) {
    EXPECT_EQ(AForm.NameEdit()->text(), QStringLiteral("Сетка таблицы"));
    EXPECT_EQ(AForm.CurrentStyleBox()->currentText(), QStringLiteral("Сетка таблицы"));
    EXPECT_GE(AForm.CurrentStyleBox()->findText(QStringLiteral("Plain")), 0);
    EXPECT_LT(AForm.CurrentStyleBox()->findText(QStringLiteral("Table Grid")), 0);
    const int normal = AForm.ParentBox()->findText(QStringLiteral("Обычная таблица"));
    // Entry 0 is the one for no parent, so a real style has to come after it.
    ASSERT_GT(normal, 0);
    EXPECT_LT(AForm.ParentBox()->findText(QStringLiteral("Normal Table")), 0);
    AForm.ParentBox()->setCurrentIndex(normal);
    AForm.OkButton()->click();
    EXPECT_FALSE(AForm.isVisible());
  }));
  TdxTableStyle* grid = Style(u"Table Grid");
  ASSERT_NE(grid, nullptr) << "the style was renamed to its shown name";
  ASSERT_NE(grid->Parent(), nullptr);
  EXPECT_EQ(grid->Parent()->StyleName(), u"Normal Table");
  EXPECT_EQ(Style(u"Сетка таблицы"), nullptr);
}

}  // namespace

namespace {
// A table whose text sets no boldness of its own, in a style of the document:
// the header row made bold shows in the document's table at once.
TEST_F(TdxTableStyleFormTest, HeaderRowBoldAndOkShowsInTheDocumentsTable) {
  Load(u"{\\rtf1 x\\par}", 0, 0);
  Model().History()->Clear();
  TdxTable& table = *Main().InsertTable(0, 2, 2);
  // i / 2 is the row and i % 2 the column, so 3 is the last cell and 0 the first. Going backwards
  // means that the inserted text does not move the cells still to be filled.
  for (int32_t i = 3; i >= 0; --i) {
    TdxTableCell* cell = table.Rows()->Items(i / 2)->Cells()->Items(i % 2);
    TdxParagraph* paragraph = Main().Paragraphs()->GetItem(cell->StartParagraphIndex());
    Main().InsertText(paragraph->LogPosition(), u"v");
  }
  // The collection takes over the new style and returns its index, by which the table refers to
  // it. The look then turns on the first row's formatting; without that flag a header part would
  // not show in the table.
  const int32_t index = Model().TableStyles()->Add(std::make_unique<TdxTableStyle>(&Model(), u"Typed"));
  table.SetStyleIndex(index);
  table.SetTableLook({TdxRichEditTableLookType::ApplyFirstRow});
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  selection->SetStart(1);
  selection->SetEnd(1);
  // Taken after the setup, so the difference of 1 below counts the dialog alone: adding the header
  // part and making it bold are one step.
  const int32_t before = Model().History()->CurrentIndex();
  EXPECT_TRUE(Run([](TdxRichEditTableStyleDialogForm& AForm) {
    EXPECT_EQ(AForm.NameEdit()->text(), QStringLiteral("Typed"));
    AForm.ApplyToBox()->setCurrentIndex(AForm.ApplyToBox()->findText(QStringLiteral("Header row")));
    AForm.BoldButton()->click();
    AForm.OkButton()->click();
  }));
  EXPECT_EQ(Model().History()->CurrentIndex(), before + 1);
  auto boldOf = [&](int32_t ARow) {
    TdxParagraph* paragraph =
        Main().Paragraphs()->GetItem(table.Rows()->Items(ARow)->Cells()->Items(0)->StartParagraphIndex());
    return Main().Runs()->GetItem(paragraph->FirstRunIndex())->FontBold();
  };
  EXPECT_TRUE(boldOf(0));
  EXPECT_FALSE(boldOf(1));
  // Only the dialog's step is undone. The table was built before it and is still there to be read.
  Model().History()->Undo();
  EXPECT_FALSE(boldOf(0)) << "undo takes the part back";
}
}  // namespace
