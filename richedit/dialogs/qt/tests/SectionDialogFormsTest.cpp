/*
 * Runs the page setup, columns, line numbering and paragraph dialogs from their commands and
 * checks what reaches the model. A test loads RTF with a selection, then gives RunWith a command
 * and a script that plays the user: it reads the edits, types and presses OK or Cancel. RunWith is
 * true once OK is accepted and false otherwise. Refusals gather in Warnings, and comparing Dump
 * before and after a cancelled dialog shows that the document did not move. The selection has to
 * be in place first, since the scopes offered depend on it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <memory>

#include "platform/core/FormatSettings.h"
#include "platform/core/Localizer.h"
#include "platform/ui/qt/MeasurementSpinEdit.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/dialogs/SectionFormCommands.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/qt/DialogForms.h"
#include "richedit/dialogs/qt/ParagraphDialogForm.h"
#include "richedit/dialogs/qt/SectionDialogForms.h"
#include "richedit/dialogs/qt/tests/DialogFormTestSupport.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/testing/DocumentDump.h"

namespace {

class TdxSectionDialogFormsTest : public TdxDialogFormTestBase {
 protected:
  void TearDown() override {
    // The handlers are shared state that outlives one test, so they go back to their default value
    // before the base class tears down.
    SectionDialogHandlers() = {};
    TdxDialogFormTestBase::TearDown();
  }
};

// Three sections with the texts aa, bb and cc. Only the middle one is landscape, 15840 by 12240
// twips against 12240 by 15840 for the others. A section mark takes one position, so bb begins at
// 3 and position 4 lies in the middle section.
const String kThreeSections =
    u"{\\rtf1\\paperw12240\\paperh15840\\margl1800\\margr1800\\margt1440\\margb1440"
    u"\\sectd aa\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240 bb\\sect\\sectd cc\\par}";

TEST_F(TdxSectionDialogFormsTest, PageSetupListsTheScopesAndTurnsA4) {
  Load(kThreeSections, 1, 1);
  EXPECT_TRUE(RunWith(TdxShowPagePaperSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditPageSetupDialogForm&>(AForm);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(form.Tabs()->currentIndex(), 1);
    for (QComboBox* box : form.ApplyToBoxes()) {
      // A failed ASSERT returns from this lambda alone: OK is then not pressed, RunWith gives
      // false, and the checks after it still run.
      ASSERT_EQ(box->count(), 2);
      EXPECT_EQ(box->itemText(0), QStringLiteral("Whole document"));
      EXPECT_EQ(box->currentText(), QStringLiteral("Current section"));
    }
    // One box's choice is every box's.
    form.ApplyToBoxes()[1]->setCurrentIndex(0);
    EXPECT_EQ(form.ApplyToBoxes()[0]->currentIndex(), 0);
    EXPECT_EQ(form.ApplyToBoxes()[2]->currentIndex(), 0);
    EXPECT_EQ(form.PaperSizeBox()->count(), 117);
    EXPECT_EQ(form.PaperSizeBox()->currentText(), QStringLiteral("Letter"));
    // The orientation has to survive the choice of paper. A4 is 11907 by 16839 twips upright, so
    // the turned form shows 16839 / 1440 = 11.69 inches as the width and 11907 / 1440 = 8.27 as
    // the height.
    form.LandscapeButton()->click();
    form.PaperSizeBox()->setCurrentIndex(form.PaperSizeBox()->findText(QStringLiteral("A4")));
    EXPECT_EQ(form.PaperWidthEdit()->Text(), QStringLiteral("11.69\""));
    EXPECT_EQ(form.PaperHeightEdit()->Text(), QStringLiteral("8.27\""));
    form.OkButton()->click();
  }));
  EXPECT_TRUE(Warnings.empty());
  for (int32_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(Model().GetSection(i)->Page()->Landscape());
    EXPECT_EQ(Model().GetSection(i)->Page()->Width(), 16839);
    EXPECT_EQ(Model().GetSection(i)->Page()->Height(), 11907);
  }
}

// The preview follows the orientation, the paper and the margins as they are typed.
TEST_F(TdxSectionDialogFormsTest, PageSetupPreviewDrawsThePageToScale) {
  Load(kThreeSections, 0, 0);
  EXPECT_FALSE(RunWith(TdxShowPageSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditPageSetupDialogForm&>(AForm);
    TdxPageSetupPreview& preview = *form.Preview();
    // The checks compare ratios, so they hold at whatever scale the preview picks: the page is
    // 12240 / 15840 = 0.77 as wide as high, the left margin is 0.15 of the width and the bottom
    // margin 0.09 of the height.
    preview.resize(200, 200);
    const QRectF portrait = preview.PageRect();
    EXPECT_NEAR(portrait.width() / portrait.height(), 12240.0 / 15840, 0.01);
    const QRectF text = preview.TextRect();
    EXPECT_NEAR((text.left() - portrait.left()) / portrait.width(), 1800.0 / 12240, 0.01);
    EXPECT_NEAR((portrait.bottom() - text.bottom()) / portrait.height(), 1440.0 / 15840, 0.01);
    form.LandscapeButton()->click();
    EXPECT_GT(preview.PageRect().width(), preview.PageRect().height());
    // A wider left margin (ten steps up of its spin box) moves the text's edge at once.
    const double before = preview.TextRect().left();
    form.MarginLeftEdit()->stepBy(10);
    EXPECT_GT(preview.TextRect().left(), before);
    // Grey lines of text between the margins, white paper around them.
    const QImage shot = preview.grab().toImage();
    const QRectF lines = preview.TextRect();
    EXPECT_EQ(shot.pixelColor(QPoint(static_cast<int>(preview.PageRect().left()) + 3,
                                     static_cast<int>(lines.center().y())))
                  .rgb(),
              QColor(Qt::white).rgb());
    // Reads one column of pixels down the middle of the text area. A line of text counts once for
    // each dark pixel of its height, so 5 means pixel rows and not lines.
    int grey = 0;
    for (int y = static_cast<int>(lines.top()); y < static_cast<int>(lines.bottom()); ++y)
      grey += qGray(shot.pixel(static_cast<int>(lines.center().x()), y)) < 200 ? 1 : 0;
    EXPECT_GE(grey, 5);
    form.CancelButton()->click();
  }));
}

TEST_F(TdxSectionDialogFormsTest, LengthsShowInTheEditorsUnit) {
  using U = TdxRichEditDocumentUnit;
  // Letter paper, margins of 1.25 inches, a paragraph indented half an inch.
  Load(u"{\\rtf1\\paperw12240\\paperh15840\\margl1800\\margr1800 \\li720 abc\\par}", 1, 1);
  // The forms' own unit counts only for a form without an editor.
  Forms->SetMeasurementUnit(U::Millimeter);
  struct TCase {
    U Unit;
    const char* PaperWidth;
    const char* LeftMargin;
    const char* LeftIndent;
  };
  // The same three lengths in each unit: 12240 twips are 8.5 inches, 21.59 cm or 612 pt, the
  // margin of 1800 is 1.25 inches, and the indent of 720 is half an inch. The exact 3.175 cm of
  // the margin shows as 3.17.
  const TCase cases[] = {{U::Document, "8.5\"", "1.25\"", "0.5\""},
                         {U::Inch, "8.5\"", "1.25\"", "0.5\""},
                         {U::Centimeter, "21.59 cm", "3.17 cm", "1.27 cm"},
                         {U::Millimeter, "215.9 mm", "31.75 mm", "12.7 mm"},
                         {U::Point, "612 pt", "90 pt", "36 pt"}};
  // The forms' own unit stays at millimetres throughout, so a form that took it instead of the
  // editor's would fail in the other four cases. The scripts press no button, and a dialog left
  // that way counts as not accepted.
  for (const TCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Unit));
    Control->SetMeasurementUnit(c.Unit);
    EXPECT_FALSE(RunWith(TdxShowPagePaperSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
      auto& form = static_cast<TdxRichEditPageSetupDialogForm&>(AForm);
      EXPECT_EQ(form.PaperWidthEdit()->Text(), QString::fromUtf8(c.PaperWidth));
      EXPECT_EQ(form.MarginLeftEdit()->Text(), QString::fromUtf8(c.LeftMargin));
    }));
    EXPECT_FALSE(RunWith(TdxShowParagraphFormCommand::ClassInfo(), [&](QDialog& AForm) {
      auto& form = static_cast<TdxRichEditParagraphDialogForm&>(AForm);
      EXPECT_EQ(form.LeftIndentEdit()->Text(), QString::fromUtf8(c.LeftIndent));
    }));
  }
  // A value typed in the editor's unit is stored in twips.
  Control->SetMeasurementUnit(U::Centimeter);
  EXPECT_TRUE(RunWith(TdxShowParagraphFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditParagraphDialogForm&>(AForm);
    form.LeftIndentEdit()->SetText(QStringLiteral("2.54 cm"));
    form.OkButton()->click();
  }));
  EXPECT_EQ(Main().Paragraphs()->GetItem(0)->MergedParagraphFormatting().LeftIndent(), 1440);
  EXPECT_TRUE(Warnings.empty());
}

TEST_F(TdxSectionDialogFormsTest, PageSetupTypedSizeFindsTheKindAndBadMarginsKeepItOpen) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  const std::string before = Dump();
  EXPECT_FALSE(RunWith(TdxShowPageSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditPageSetupDialogForm&>(AForm);
    EXPECT_EQ(form.ApplyToBoxes()[0]->count(), 1);
    EXPECT_TRUE(form.PortraitButton()->isChecked());
    form.Tabs()->setCurrentIndex(1);
    // 8.5 by 11 inches is 12240 by 15840 twips, the Letter size. A height of 11.01 is about 15854
    // twips, and that small difference is enough to make the kind Custom.
    TypeInto(form.PaperWidthEdit(), QStringLiteral("8.5"));
    TypeInto(form.PaperHeightEdit(), QStringLiteral("11"));
    EXPECT_EQ(form.Controller()->Info().PaperKind, TdxRichEditPaperKind::Letter);
    TypeInto(form.PaperHeightEdit(), QStringLiteral("11.01"));
    EXPECT_EQ(form.Controller()->Info().PaperKind, TdxRichEditPaperKind::Custom);
    TypeInto(form.PaperHeightEdit(), QStringLiteral("11"));
    form.Tabs()->setCurrentIndex(0);
    // Margins count by size, not sign: 5.56 and -5.56 would cancel out in a plain sum, but 5.56 +
    // 5.56 = 11.12 inches is more than the 11 inch page. The edit itself takes the negative value,
    // so the refusal comes from the check of both margins.
    TypeInto(form.MarginTopEdit(), QStringLiteral("5.56"));
    TypeInto(form.MarginBottomEdit(), QStringLiteral("-5.56"));
    form.OkButton()->click();
    ASSERT_EQ(Warnings.size(), 1u);
    EXPECT_EQ(Warnings[0], u"The top/bottom margins are too large for the page height in some sections.");
    EXPECT_TRUE(form.isVisible());
    // A left margin below 0 is refused by its edit, on its tab.
    TypeInto(form.MarginBottomEdit(), QStringLiteral("1"));
    // OK is pressed from the third tab while the bad value sits on the first, so index 0 below
    // shows that the refusal brings the edit's tab forward.
    form.Tabs()->setCurrentIndex(2);
    TypeInto(form.MarginLeftEdit(), QStringLiteral("-1"));
    form.OkButton()->click();
    ASSERT_EQ(Warnings.size(), 2u);
    EXPECT_EQ(Warnings[1], u"The measurement must be between 0\" and 22\".");
    EXPECT_EQ(form.Tabs()->currentIndex(), 0);
    form.CancelButton()->click();
  }));
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxSectionDialogFormsTest, PageSetupMixedOrientationChecksNeitherButton) {
  // Positions 0 to 4 reach from the portrait first section into the landscape second. A value on
  // which the two differ has nothing to show, so neither button is checked and the width is empty.
  Load(kThreeSections, 0, 4);
  RunWith(TdxShowPageSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditPageSetupDialogForm&>(AForm);
    EXPECT_FALSE(form.PortraitButton()->isChecked());
    EXPECT_FALSE(form.LandscapeButton()->isChecked());
    EXPECT_EQ(form.ApplyToBoxes()[0]->currentText(), QStringLiteral("Selected sections"));
    EXPECT_EQ(form.PaperWidthEdit()->Text(), QString());
    form.Tabs()->setCurrentIndex(2);
    // Nothing else is touched before OK. The write must reach both selected sections, skip the
    // third and leave the mixed values alone, or the second section would lose its landscape page.
    form.DifferentFirstPageBox()->click();
    form.OkButton()->click();
  });
  EXPECT_TRUE(Model().GetSection(0)->GeneralSettings()->DifferentFirstPage());
  EXPECT_TRUE(Model().GetSection(1)->GeneralSettings()->DifferentFirstPage());
  EXPECT_FALSE(Model().GetSection(2)->GeneralSettings()->DifferentFirstPage());
  EXPECT_TRUE(Model().GetSection(1)->Page()->Landscape());  // orientation left alone
}

TEST_F(TdxSectionDialogFormsTest, ColumnsCountPresetsAndRows) {
  Load(u"{\\rtf1\\paperw12240\\margl1440\\margr1440 abc\\par}", 1, 1);
  EXPECT_TRUE(RunWith(TdxShowColumnsSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditColumnsSetupDialogForm&>(AForm);
    EXPECT_EQ(form.RowCount(), 1);
    EXPECT_TRUE(form.PresetButton(0)->isChecked());
    // Only the scopes the command offered: one section, the whole document.
    ASSERT_EQ(form.ApplyToBox()->count(), 1);
    EXPECT_EQ(form.ApplyToBox()->itemText(0), QStringLiteral("Whole document"));
    TypeInto(form.ColumnCountEdit(), QStringLiteral("-e2E0"));  // the sign and exponents are dropped
    // The digits left over make 20, yet the edit ends on 13: the count is capped, and the rows
    // follow the capped value.
    EXPECT_EQ(form.ColumnCountEdit()->text(), QStringLiteral("13"));
    EXPECT_EQ(form.RowCount(), 13);
    form.PresetButton(3)->click();  // Left
    EXPECT_EQ(form.RowCount(), 2);
    EXPECT_EQ(form.WidthEdit(0)->Text(), QStringLiteral("1.53\""));
    EXPECT_EQ(form.WidthEdit(1)->Text(), QStringLiteral("3.72\""));
    EXPECT_TRUE(form.PresetButton(3)->isChecked());
    EXPECT_FALSE(form.PresetButton(1)->isChecked());
    EXPECT_FALSE(form.SpacingEdit(1)->isEnabled());
    EXPECT_FALSE(form.EqualWidthBox()->isChecked());
    // Two columns of equal width are what preset 1 stands for, so the check moves there from
    // preset 3 and the second width can no longer be typed.
    form.EqualWidthBox()->click();
    EXPECT_TRUE(form.PresetButton(1)->isChecked());
    EXPECT_FALSE(form.WidthEdit(1)->isEnabled());
    form.OkButton()->click();
  }));
  EXPECT_EQ(Model().GetSection(0)->Columns()->ColumnCount(), 2);
  EXPECT_TRUE(Model().GetSection(0)->Columns()->EqualWidthColumns());
}

TEST_F(TdxSectionDialogFormsTest, ColumnsOfferTheScopesOfTheSelection) {
  Load(kThreeSections, 4, 4);
  RunWith(TdxShowColumnsSetupFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditColumnsSetupDialogForm&>(AForm);
    ASSERT_EQ(form.ApplyToBox()->count(), 2);
    EXPECT_EQ(form.ApplyToBox()->itemText(1), QStringLiteral("Current section"));
    EXPECT_EQ(form.ApplyToBox()->currentText(), QStringLiteral("Current section"));
  });
}

TEST_F(TdxSectionDialogFormsTest, LineNumbersStartAndChecks) {
  Load(u"{\\rtf1 abc\\par}", 1, 1);
  const std::string before = Dump();
  EXPECT_FALSE(RunWith(TdxShowLineNumberingFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditLineNumberingDialogForm&>(AForm);
    EXPECT_FALSE(form.AddLineNumberingBox()->isChecked());
    EXPECT_FALSE(form.StartAtEdit()->isEnabled());
    EXPECT_EQ(form.CountByEdit()->text(), QStringLiteral("1"));
    form.AddLineNumberingBox()->click();
    EXPECT_TRUE(form.StartAtEdit()->isEnabled());
    // These lie on either side of the range 1 to 32767. Each OK adds one warning and leaves the
    // form open for the next try.
    for (const char* text : {"0", "40000"}) {
      TypeInto(form.StartAtEdit(), QString::fromLatin1(text));
      form.OkButton()->click();
      EXPECT_TRUE(form.isVisible());
    }
    // The start is made valid first, so the third warning can only come from the count. setText
    // does not consult a line edit's validator, so 1.5 gets as far as the check made on OK.
    TypeInto(form.StartAtEdit(), QStringLiteral("5"));
    form.CountByEdit()->setText(QStringLiteral("1.5"));
    form.OkButton()->click();
    EXPECT_TRUE(form.isVisible());
    form.CancelButton()->click();
  }));
  EXPECT_EQ(Warnings, (std::vector<String>{u"The number must be between 1 and 32767.",
                                           u"The number must be between 1 and 32767.",
                                           u"This is not a valid number."}));
  EXPECT_EQ(Dump(), before);
  EXPECT_TRUE(RunWith(TdxShowLineNumberingFormCommand::ClassInfo(), [&](QDialog& AForm) {
    auto& form = static_cast<TdxRichEditLineNumberingDialogForm&>(AForm);
    form.AddLineNumberingBox()->click();
    TypeInto(form.StartAtEdit(), QStringLiteral("5"));
    form.RestartButton(2)->click();
    // An emptied distance is accepted and stored as 0. The step is not touched and stays at 1.
    TypeInto(form.FromTextEdit(), QString());
    form.OkButton()->click();
  }));
  const TdxSectionLineNumbering& numbering = *Model().GetSection(0)->LineNumbering();
  EXPECT_EQ(numbering.Step(), 1);
  EXPECT_EQ(numbering.StartingLineNumber(), 5);
  EXPECT_EQ(numbering.NumberingRestartType(), TdxRichEditLineNumberingRestart::Continuous);
  EXPECT_EQ(numbering.Distance(), 0);
}

}  // namespace
