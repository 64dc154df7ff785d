/*
 * Drives the table properties dialog, and the table options and cell options dialogs opened from
 * its buttons, over a table of two rows by two cells. LoadTable builds the RTF and leaves a caret
 * with its table selection, which decides the row and cell that are edited. The tests with a
 * nested options dialog install their own runner and execute the command directly, while the
 * others go through RunWith. Dump and the undo history tell what was written and in how many
 * steps.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/dialogs/TableFormCommands.h"
#include "richedit/dialogs/qt/TableOptionsDialogForm.h"
#include "richedit/dialogs/qt/TablePropertiesDialogForm.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/SelectedCells.h"
#include "richedit/model/tables/Table.h"
#include "richedit/model/tables/TableProperties.h"

namespace {

using TForm = TdxRichEditTablePropertiesDialogForm;

class TdxTablePropertiesDialogFormTest : public TdxDialogFormTestBase {
 protected:
  TdxTable& Table() const { return *Main().Tables()->First(); }
  // Two rows of two cells on a page whose text is 9360 wide.
  void LoadTable(const std::string& ARow, const std::string& ACell) {
    std::string rtf = "{\\rtf1\\paperw12240\\margl1440\\margr1440";
    // Cells ending at 4680 and 9360 split the text width, 12240 - 1440 - 1440 = 9360 twips, in two
    // halves. RTF cell properties apply to the next \cellx, so ACell is repeated before both,
    // while ARow goes in once per row.
    for (int r = 0; r < 2; ++r)
      rtf += "\\trowd" + ARow + ACell + "\\cellx4680" + ACell + "\\cellx9360\\intbl a\\cell b\\cell\\row";
    Control->InnerControl()->SetRtfText(platform::FromUtf8(rtf + "\\pard end\\par}"));
    PlaceCaret(0);
  }
  // A caret, with the table selection it starts, as a click would leave it.
  void PlaceCaret(int32_t APosition) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(APosition);
    selection->SetEnd(APosition);
    // The start cell goes first, then the end that belongs to it. One position for both gives a
    // selection of the caret's cell alone.
    selection->SetStartCell(APosition);
    selection->UpdateTableSelectionEnd(APosition);
  }
};

TEST_F(TdxTablePropertiesDialogFormTest, PercentWidthsSwitchUnitsAndAnUnchangedOkWritesNothing) {
  // Width type 2 is percent in fiftieths, so 5000 means 100 %. Type 3 is twips, so the cells are
  // 4700 / 1440 = 3.26 inches wide.
  LoadTable("\\trftsWidth2\\trwWidth5000", "\\clftsWidth3\\clwWidth4700");
  const std::string before = Dump();
  const int32_t count = Model().History()->Count();
  EXPECT_TRUE(RunWith(TdxShowTablePropertiesFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TForm&>(AForm);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Table Properties"));
    const TForm::TSize& table = form.Size(TForm::skTable);
    EXPECT_TRUE(table.Check->isChecked());
    EXPECT_EQ(table.Unit->currentText(), QStringLiteral("Percent"));
    EXPECT_EQ(table.Edit->Text(), QStringLiteral("100 %"));
    // The inches come from the text width, 9360 / 1440 = 6.5, and switching back has to give the
    // same 100 %.
    table.Unit->setCurrentIndex(1);
    EXPECT_EQ(table.Unit->currentText(), QStringLiteral("Inches"));
    EXPECT_EQ(table.Edit->Text(), QStringLiteral("6.5\""));
    table.Unit->setCurrentIndex(0);
    EXPECT_EQ(table.Edit->Text(), QStringLiteral("100 %"));
    // The cell switched to percent shows 50, and the column follows.
    form.Tabs()->setCurrentIndex(3);
    const TForm::TSize& cell = form.Size(TForm::skCell);
    EXPECT_EQ(cell.Edit->Text(), QStringLiteral("3.26\""));
    cell.Unit->setCurrentIndex(0);
    EXPECT_EQ(cell.Edit->Text(), QStringLiteral("50 %"));
    EXPECT_EQ(form.Size(TForm::skColumn).Unit->currentText(), QStringLiteral("Percent"));
    // The cell's unit now differs from the stored one, but no length was typed. OK has to take
    // that as no change: the cell keeps its 4700 twips, although the form shows 4700 / 9360 as 50
    // %, and the history gets no empty step.
    form.OkButton()->click();
  }));
  EXPECT_TRUE(Warnings.empty());
  EXPECT_EQ(Dump(), before);
  EXPECT_EQ(Model().History()->Count(), count);
}

TEST_F(TdxTablePropertiesDialogFormTest, TheTableWidthStopsAt600PercentAndCentreDropsTheIndent) {
  LoadTable("\\trleft720\\trftsWidth2\\trwWidth5000", "");
  EXPECT_FALSE(RunWith(TdxShowTablePropertiesFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TForm&>(AForm);
    TypeInto(form.Size(TForm::skTable).Edit, QStringLiteral("601"));
    form.OkButton()->click();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], u"The measurement must be between 0 % and 600 %.");
    EXPECT_TRUE(form.isVisible());
    form.CancelButton()->click();
  }));
  const std::string before = Dump();
  EXPECT_TRUE(RunWith(TdxShowTablePropertiesFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TForm&>(AForm);
    EXPECT_TRUE(form.TableAlignmentButton(0)->isChecked());
    EXPECT_TRUE(form.IndentEdit()->isEnabled());
    // The limit itself is accepted. Stored in fiftieths of a percent, it becomes 600 * 50 = 30000.
    TypeInto(form.Size(TForm::skTable).Edit, QStringLiteral("600"));
    form.TableAlignmentButton(1)->click();
    EXPECT_FALSE(form.IndentEdit()->isEnabled());
    form.Tabs()->setCurrentIndex(1);
    form.Size(TForm::skRow).Check->click();
    TypeInto(form.Size(TForm::skRow).Edit, QStringLiteral("0.5"));
    form.OkButton()->click();
  }));
  EXPECT_EQ(Table().PreferredWidth().Value(), 30000);
  EXPECT_EQ(Table().TableIndent().Value(), 0);
  EXPECT_EQ(Table().Rows()->Items(0)->TableRowAlignment(), TdxRichEditTableRowAlignment::Center);
  EXPECT_EQ(Table().Rows()->Items(0)->Height().Value(), 720);
  EXPECT_EQ(Table().Rows()->Items(1)->Height().Value(), 0) << "only the caret's row";
  // Width, alignment, indent and row height were written by one OK, so a single Undo has to bring
  // the earlier dump back.
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTablePropertiesDialogFormTest, BordersAndShadingFromACaretEditsTheWholeTableAndKeepsTheCaret) {
  LoadTable("", "");
  PlaceCaret(2);
  auto* selection = static_cast<TdxSelection*>(Model().Selection());
  int bordersRows = -1;
  TdxBorderShadingFormControllerParameters* seen = nullptr;
  TableDialogHandlers().BorderShading = [&](TdxBorderShadingFormControllerParameters& AParameters) {
    // The parameters belong to the call, so the row count is copied out here and the kept pointer
    // is only compared with null later. A count of -1 would mean that no cells were passed; the
    // expected 2 is the whole table, though the caret is in one cell.
    seen = &AParameters;
    bordersRows = AParameters.SelectedCells ? AParameters.SelectedCells->RowsCount() : -1;
  };
  RunWith(TdxShowTablePropertiesFormCommand::ClassInfo(), [&](QDialog& AForm) {
    static_cast<TForm&>(AForm).BordersButton()->click();
    AForm.reject();
  });
  EXPECT_NE(seen, nullptr);
  EXPECT_EQ(bordersRows, 2);
  EXPECT_EQ(selection->Start(), 2);
  EXPECT_EQ(selection->End(), 2);
}

TEST_F(TdxTablePropertiesDialogFormTest, TableOptionsFromItsButtonWriteTheSpacingAsTheirOwnStep) {
  LoadTable("", "");
  const std::string before = Dump();
  const int32_t index = Model().History()->CurrentIndex();
  // One runner for both forms: the options form is opened from the properties form's button.
  TdxRichEditDialogForms::Runner() = [](QDialog& AForm) {
    AForm.show();
    QApplication::processEvents();
    // Execute brings the properties form here first. Its button click enters this runner again
    // with the options form, before the click returns, and the type decides which part of the
    // script is played.
    if (auto* options = dynamic_cast<TdxRichEditTableOptionsDialogForm*>(&AForm)) {
      EXPECT_EQ(options->windowTitle(), QStringLiteral("Table Options"));
      EXPECT_FALSE(options->SpacingEdit()->isEnabled());
      options->AllowSpacingBox()->click();
      EXPECT_TRUE(options->SpacingEdit()->isEnabled());
      EXPECT_EQ(options->SpacingEdit()->Text(), QStringLiteral("0.01\""));
      TypeInto(options->SpacingEdit(), QStringLiteral("0.04"));
      options->ResizeBox()->click();
      options->OkButton()->click();
    } else if (auto* properties = dynamic_cast<TForm*>(&AForm)) {
      properties->TableOptionsButton()->click();
      // The outer form is cancelled after the inner one was accepted, and the spacing must still
      // reach the document: the options form writes for itself, as one history step.
      properties->CancelButton()->click();
    }
    AForm.hide();
    return AForm.result();
  };
  std::unique_ptr<TdxControlCommand> command = TdxShowTablePropertiesFormCommand::ClassInfo().Create(Control);
  command->Execute();
  EXPECT_EQ(Table().TableProperties()->CellSpacing()->Value(), 29) << "half of 58 twips";
  EXPECT_EQ(Table().Rows()->Items(1)->CellSpacing().Value(), 29);
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxTablePropertiesDialogFormTest, CellOptionsFromTheCellTabSetTheCaretCellsMargins) {
  LoadTable("", "");
  TdxRichEditDialogForms::Runner() = [](QDialog& AForm) {
    AForm.show();
    QApplication::processEvents();
    if (auto* options = dynamic_cast<TdxRichEditTableCellOptionsDialogForm*>(&AForm)) {
      EXPECT_EQ(options->windowTitle(), QStringLiteral("Cell Options"));
      EXPECT_TRUE(options->SameAsTableBox()->isChecked());
      EXPECT_FALSE(options->MarginEdit(2)->isEnabled());
      options->SameAsTableBox()->click();
      EXPECT_TRUE(options->MarginEdit(2)->isEnabled());
      // Edit 2 is the left margin, open only once the cell stops sharing the table's margins. 0.25
      // inch is stored as 360 twips.
      TypeInto(options->MarginEdit(2), QStringLiteral("0.25"));
      // Text wraps in the cell at first, so this click turns wrapping off and NoWrap becomes true.
      options->WrapTextBox()->click();
      options->OkButton()->click();
    } else if (auto* properties = dynamic_cast<TForm*>(&AForm)) {
      properties->Tabs()->setCurrentIndex(3);
      properties->CellOptionsButton()->click();
      properties->CancelButton()->click();
    }
    AForm.hide();
    return AForm.result();
  };
  std::unique_ptr<TdxControlCommand> command = TdxShowTablePropertiesFormCommand::ClassInfo().Create(Control);
  command->Execute();
  const TdxTableCell& cell = *Table().Rows()->Items(0)->Cells()->Items(0);
  EXPECT_EQ(cell.GetActualLeftMargin().Value(), 360);
  EXPECT_TRUE(cell.NoWrap());
  EXPECT_FALSE(Table().Rows()->Items(0)->Cells()->Items(1)->NoWrap()) << "only the caret's cell";
}

}  // namespace
