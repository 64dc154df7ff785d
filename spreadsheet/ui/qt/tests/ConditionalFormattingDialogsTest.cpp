#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "platform/core/UiThreadQueue.h"
#include "spreadsheet/formulas/FormulaEngine.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CellStyle.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetOptions.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/qt/ConditionalFormattingColorComboBox.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRuleEditDialog.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRulesManagerDialog.h"
#include "spreadsheet/ui/qt/DataBarStyleDialog.h"
#include "spreadsheet/ui/qt/FormatCellsDialog.h"
#include "spreadsheet/ui/qt/SpreadSheetDialogsQt.h"

namespace {

using TRuleForm = TdxSpreadSheetConditionalFormattingRuleEditDialogForm;
using TManagerForm = TdxSpreadSheetConditionalFormattingRulesManagerDialogForm;
using TRuleType = TdxSpreadSheetConditionalFormattingRuleType;
using TStopType = TdxSpreadSheetConditionalFormattingRuleCustomScaleStopValueType;

class TCfDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dxSpreadSheetFormulaEngineInitialize();
    Book.OptionsBehavior().SetHistory(true);
    dxSpreadSheetRegisterDialogs();
    Select({0, 0, 0, 9});
    for (int32_t row = 0; row < 10; ++row) Sheet().CreateCell(row, 0)->SetAsFloat(row + 1);
    Book.History().Clear();
    dxSpreadSheetDialogMessage() = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
  }
  void TearDown() override {
    dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [](TRuleForm& AForm) { return AForm.exec(); };
    dxSpreadSheetRulesManagerDialogExec() = [](TManagerForm& AForm) { return AForm.exec(); };
    dxSpreadSheetDataBarStyleDialogExec() =
        [](TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm& AForm) { return AForm.exec(); };
    dxSpreadSheetDialogMessage() = nullptr;
    platform::UiThreadQueue::Default().Drain();
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  TdxSpreadSheetConditionalFormatting& Rules() { return Sheet().ConditionalFormatting(); }
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AArea.Left, AArea.Top);
  }
  // Chooses a type as the user does: a click in the list, then the queued switch.
  static void ChooseType(TRuleForm& AForm, TRuleType AType) {
    AForm.tlRuleType->setCurrentItem(AForm.RuleTypeItem(AType));
    platform::UiThreadQueue::Default().Drain();
  }
  // Presses OK; the result the dialog ends with (Rejected while it stays open).
  static int PressOk(TRuleForm& AForm) {
    AForm.setResult(QDialog::Rejected);
    AForm.btnOk->click();
    return AForm.result();
  }

  TdxSpreadSheet Book;
  QStringList Messages;
};

TEST_F(TCfDialogsTest, ANewRuleOpensOnTheAlphabeticallyFirstTypeAndOkIsOneUndoStep) {
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [](TRuleForm& AForm) {
    EXPECT_EQ(AForm.tlRuleType->topLevelItemCount(), 10);
    EXPECT_EQ(AForm.tlRuleType->currentItem()->text(0),
              QStringLiteral("Format all cells based on their values via data bar"));
    EXPECT_EQ(AForm.Helper().SelectedRuleInfo()->RuleType(), TRuleType::cfrtDataBar);
    EXPECT_FALSE(AForm.lcgScale->isHidden());
    EXPECT_TRUE(AForm.lcgScaleStops[1]->isHidden());  // a data bar has no midpoint
    EXPECT_FALSE(AForm.cbShowBarOnly->isHidden());
    EXPECT_FALSE(AForm.btnFormat->isHidden());
    return PressOk(AForm);
  };
  TdxSpreadSheetConditionalFormattingNewRule action;
  TdxSpreadSheetActionTarget target(Book);
  EXPECT_TRUE(action.Execute(&target));
  ASSERT_EQ(Rules().RuleCount(), 1);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(Rules().GetRule(0)), nullptr);
  EXPECT_EQ(Rules().GetRule(0)->Area(), (TRect{0, 0, 0, 9}));
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 0);
}

TEST_F(TCfDialogsTest, ExpressionsAreCheckedOnOk) {
  struct TCase {
    TRuleType Type;
    int Operator;  // cell-value operator
    const char* First;
    const char* Second;
    bool Accepted;
  };
  const TCase cases[] = {
      {TRuleType::cfrtCellIs, 0 /* between */, "1", "", false},
      {TRuleType::cfrtCellIs, 2 /* greater than */, "1", "", true},
      {TRuleType::cfrtCellIs, 6 /* not between */, "1", "5", true},
      {TRuleType::cfrtExpression, 0, "=1/0", "", false},
      {TRuleType::cfrtExpression, 0, "=1+", "", false},  // does not parse
      {TRuleType::cfrtExpression, 0, "=A1>3", "", true},
  };
  for (const TCase& c : cases) {
    Messages.clear();
    Rules().Clear();
    Book.History().Clear();
    dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
      ChooseType(AForm, c.Type);
      EXPECT_EQ(AForm.Helper().SelectedRuleInfo()->RuleType(), c.Type);
      EXPECT_FALSE(AForm.lcgRuleExpression->isHidden());
      if (c.Type == TRuleType::cfrtCellIs) AForm.cbbOperator->setCurrentIndex(c.Operator);
      AForm.teExpression1->setText(QString::fromLatin1(c.First));
      AForm.teExpression2->setText(QString::fromLatin1(c.Second));
      if (c.Type == TRuleType::cfrtCellIs) {
        EXPECT_EQ(AForm.lciExpression2->isHidden(), c.Operator != 0 && c.Operator != 6);
      }
      return PressOk(AForm);
    };
    TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
    EXPECT_EQ(ShowConditionalFormattingRuleEditDialog(Rules(), rule, nullptr), c.Accepted) << c.First;
    if (c.Accepted) {
      EXPECT_TRUE(Messages.isEmpty());
      EXPECT_EQ(Rules().RuleCount(), 1);
    } else {
      EXPECT_EQ(Messages, QStringList{QStringLiteral("One or more expressions are incorrect")});
      EXPECT_EQ(Rules().RuleCount(), 0);
      EXPECT_EQ(Book.History().UndoActionCount(), 0);
    }
  }
}

TEST_F(TCfDialogsTest, StopsOutOfOrderAreRefused) {
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
    ChooseType(AForm, TRuleType::cfrtThreeColorScale);
    EXPECT_FALSE(AForm.lcgScaleStops[1]->isHidden());
    auto setStop = [&](int AStop, TStopType AType, const char* AValue) {
      AForm.cbbScaleStopValueTypes[AStop]->setCurrentIndex(
          AForm.cbbScaleStopValueTypes[AStop]->findData(static_cast<int>(AType)));
      AForm.meScaleStopValues[AStop]->setText(QString::fromLatin1(AValue));
      emit AForm.meScaleStopValues[AStop]->editingFinished();
    };
    setStop(0, TStopType::cssvtValue, "10");
    setStop(1, TStopType::cssvtPercentile, "50");
    setStop(2, TStopType::cssvtValue, "5");
    EXPECT_EQ(PressOk(AForm), QDialog::Rejected);
    EXPECT_EQ(Messages, QStringList{QStringLiteral("The order of stops is incorrect")});
    // A formula midpoint is not compared; the outer stops in order pass.
    setStop(0, TStopType::cssvtValue, "1");
    setStop(1, TStopType::cssvtFormula, "=100");
    EXPECT_EQ(AForm.meScaleStopValues[1]->text(), QStringLiteral("=100"));
    return PressOk(AForm);
  };
  TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
  EXPECT_TRUE(ShowConditionalFormattingRuleEditDialog(Rules(), rule, nullptr));
  auto* scale = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleThreeColorScale*>(rule);
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->MinValue()->Value().ToDouble(), 1);
  EXPECT_EQ(scale->MaxValue()->Value().ToDouble(), 5);
  EXPECT_EQ(scale->MiddleValue()->ValueType(), TStopType::cssvtFormula);
}

TEST_F(TCfDialogsTest, CancelChangesNothing) {
  auto* old = Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{3, 3, 4, 4});
  Book.History().Clear();
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
    for (int i = 0; i < 10; ++i) ChooseType(AForm, static_cast<TRuleType>(i));
    AForm.btnCancel->click();
    return AForm.result();
  };
  TdxSpreadSheetCustomConditionalFormattingRule* rule = old;
  EXPECT_FALSE(ShowConditionalFormattingRuleEditDialog(Rules(), rule, nullptr));
  ASSERT_EQ(Rules().RuleCount(), 1);
  EXPECT_EQ(Rules().GetRule(0), old);
  EXPECT_EQ(Book.History().UndoActionCount(), 0);
}

TEST_F(TCfDialogsTest, TheTypeSwitchWaitsForTheQueueAndGoesWithTheDialog) {
  {
    TRuleForm form(nullptr);
    form.Initialize(Rules());
    form.tlRuleType->setCurrentItem(form.RuleTypeItem(TRuleType::cfrtTopBottomValues));
    EXPECT_EQ(form.Helper().SelectedRuleInfo()->RuleType(), TRuleType::cfrtDataBar);  // not yet
    platform::UiThreadQueue::Default().Drain();
    EXPECT_EQ(form.Helper().SelectedRuleInfo()->RuleType(), TRuleType::cfrtTopBottomValues);
    EXPECT_FALSE(form.lcgTopBottomValues->isHidden());
    EXPECT_EQ(form.lclRuleDescription->text(), QStringLiteral("Format values that rank in the:"));
    form.tlRuleType->setCurrentItem(form.RuleTypeItem(TRuleType::cfrtIconSet));
    EXPECT_EQ(platform::UiThreadQueue::Default().PendingCount(), 1u);
  }
  // The dialog went with its switch still queued: nothing is left to run on it.
  EXPECT_EQ(platform::UiThreadQueue::Default().PendingCount(), 0u);
  EXPECT_EQ(Rules().RuleCount(), 0);
}

TEST_F(TCfDialogsTest, EditingARuleLoadsItAndSavesInItsPlace) {
  using TTopBottom = TdxSpreadSheetConditionalFormattingRuleTopBottomValues;
  auto* values = Rules().Add<TTopBottom>(TRect{0, 0, 0, 9});
  values->SetValue(7);
  values->SetDirection(TTopBottom::TDirection::tbvdBottom);
  Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{2, 2, 2, 2});
  Book.History().Clear();
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
    EXPECT_EQ(AForm.Helper().SelectedRuleInfo()->RuleType(), TRuleType::cfrtTopBottomValues);
    EXPECT_EQ(AForm.seTopBottomValuesRank->value(), 7);
    EXPECT_EQ(AForm.cbbTopBottomValues->currentIndex(), 1);
    AForm.seTopBottomValuesRank->setValue(3);
    AForm.cbTopBottomValuesPercents->setChecked(true);
    return PressOk(AForm);
  };
  TdxSpreadSheetCustomConditionalFormattingRule* rule = values;
  EXPECT_TRUE(ShowConditionalFormattingRuleEditDialog(Rules(), rule, nullptr));
  EXPECT_EQ(rule, values);
  EXPECT_EQ(values->Value(), 3);
  EXPECT_EQ(values->ValueType(), TTopBottom::TValueType::tbvvtPercent);
  EXPECT_EQ(Rules().RuleCount(), 2);
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(static_cast<TTopBottom*>(Rules().GetRule(0))->Value(), 7);
}

TEST_F(TCfDialogsTest, IconSetTableAndStyles) {
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
    ChooseType(AForm, TRuleType::cfrtIconSet);
    EXPECT_FALSE(AForm.lcgIconSet->isHidden());
    EXPECT_TRUE(AForm.lcgPreview->isHidden());
    const int rows = AForm.tlIconSet->topLevelItemCount();
    EXPECT_EQ(rows, static_cast<int>(AForm.IconSetHelper().Rows().size()));
    EXPECT_GE(AForm.icbIconStyle->currentIndex(), 0);
    // The last row has only its icon.
    QTreeWidgetItem* last = AForm.tlIconSet->topLevelItem(rows - 1);
    EXPECT_NE(AForm.tlIconSet->itemWidget(last, 0), nullptr);
    EXPECT_EQ(AForm.tlIconSet->itemWidget(last, 3), nullptr);
    // One icon changed: the style box shows none.
    auto* icon = static_cast<QComboBox*>(AForm.tlIconSet->itemWidget(AForm.tlIconSet->topLevelItem(0), 0));
    icon->setCurrentIndex(icon->currentIndex() == 1 ? 2 : 1);
    EXPECT_EQ(AForm.icbIconStyle->currentIndex(), -1);
    // A style again: five stops of "5Rating".
    const int style = AForm.icbIconStyle->count() - 1;
    AForm.icbIconStyle->setCurrentIndex(style);
    EXPECT_EQ(AForm.tlIconSet->topLevelItemCount(), static_cast<int>(AForm.IconSetHelper().Rows().size()));
    return PressOk(AForm);
  };
  TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
  EXPECT_TRUE(ShowConditionalFormattingRuleEditDialog(Rules(), rule, nullptr));
  auto* icons = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleIconSet*>(rule);
  ASSERT_NE(icons, nullptr);
  EXPECT_FALSE(icons->PresetName().empty());
}

TEST_F(TCfDialogsTest, FormatEditsTheWorkingRulesStyleAndCarriesItOver) {
  dxSpreadSheetFormatCellsDialogExec() = [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    AForm.State().FillColor = 0x00FF00;
    return static_cast<int>(QDialog::Accepted);
  };
  dxSpreadSheetDataBarStyleDialogExec() =
      [](TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm& AForm) {
        AForm.cbbFillMode->setCurrentIndex(0);  // solid
        return static_cast<int>(QDialog::Accepted);
      };
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
    AForm.btnFormat->click();  // the data bar's own style dialog
    auto* bar =
        dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(AForm.Helper().SelectedRulePreview());
    EXPECT_NE(bar, nullptr);
    if (bar != nullptr) {
      EXPECT_EQ(bar->Style().FillMode(), TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmSolid);
    }
    ChooseType(AForm, TRuleType::cfrtDuplicateValues);
    EXPECT_FALSE(AForm.btnFormat->isHidden());
    AForm.btnFormat->click();
    ChooseType(AForm, TRuleType::cfrtTwoColorScale);
    EXPECT_TRUE(AForm.btnFormat->isHidden());  // a scale has no format
    ChooseType(AForm, TRuleType::cfrtUniqueValues);
    return PressOk(AForm);
  };
  TdxSpreadSheetCustomConditionalFormattingRule* rule = nullptr;
  EXPECT_TRUE(ShowConditionalFormattingRuleEditDialog(Rules(), rule, nullptr));
  auto* unique = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleUniqueValues*>(rule);
  ASSERT_NE(unique, nullptr);
  EXPECT_EQ(unique->Style().Brush().BackgroundColor(), 0x00FF00);
  EXPECT_EQ(Rules().RuleCount(), 1);
  dxSpreadSheetFormatCellsDialogExec() = [](TdxSpreadSheetCellStyleEditDialogForm& AForm) {
    return AForm.exec();
  };
}

// The data-bar style dialog

TEST_F(TCfDialogsTest, DataBarStyleBordersAndDefaultNegativeColour) {
  auto* bar = Rules().Add<TdxSpreadSheetConditionalFormattingRuleDataBar>(TRect{0, 0, 0, 9});
  auto& style = bar->Style();
  style.SetPositiveBarColor(0x00FF00);
  style.SetPositiveBarBorderColor(clNone);
  style.SetNegativeBarColor(clDefault);
  dxSpreadSheetDataBarStyleDialogExec() =
      [](TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm& AForm) {
        EXPECT_EQ(AForm.cbbBorderStyle->currentIndex(), 0);  // None
        EXPECT_FALSE(AForm.ccbPositiveBarBorderColor->isEnabled());
        EXPECT_FALSE(AForm.rbNegativeBarBorderColor->isEnabled());
        EXPECT_FALSE(AForm.rbNegativeBarBorderColorAuto->isEnabled());
        EXPECT_FALSE(AForm.ccbNegativeBarBorderColor->isEnabled());
        EXPECT_TRUE(AForm.rbNegativeBarColorAuto->isChecked());
        EXPECT_FALSE(AForm.ccbNegativeBarColor->isEnabled());
        EXPECT_EQ(AForm.ccbNegativeBarColor->Color(), 0x00FF00);  // shows the positive bar's colour
        AForm.cbbBorderStyle->setCurrentIndex(1);
        EXPECT_TRUE(AForm.ccbPositiveBarBorderColor->isEnabled());
        EXPECT_TRUE(AForm.rbNegativeBarBorderColor->isEnabled());
        AForm.cbbBorderStyle->setCurrentIndex(0);
        AForm.rbAxisNone->setChecked(true);
        EXPECT_FALSE(AForm.ccbAxisColor->isEnabled());
        return static_cast<int>(QDialog::Accepted);
      };
  EXPECT_TRUE(ShowConditionalFormattingDataBarStyleDialog(nullptr, style));
  EXPECT_EQ(style.NegativeBarColor(), clDefault);
  EXPECT_EQ(style.PositiveBarBorderColor(), clNone);
  EXPECT_EQ(style.AxisPosition(), TdxSpreadSheetConditionalFormattingRuleDataBarAxisPosition::dbapNone);

  dxSpreadSheetDataBarStyleDialogExec() =
      [](TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm& AForm) {
        AForm.cbbBorderStyle->setCurrentIndex(1);
        AForm.ccbPositiveBarBorderColor->SetColor(0x0000FF);
        AForm.rbNegativeBarColor->setChecked(true);
        AForm.ccbNegativeBarColor->SetColor(0x123456);
        return static_cast<int>(QDialog::Rejected);
      };
  EXPECT_FALSE(ShowConditionalFormattingDataBarStyleDialog(nullptr, style));
  EXPECT_EQ(style.PositiveBarBorderColor(), clNone);  // Cancel keeps the style
  dxSpreadSheetDataBarStyleDialogExec() =
      [](TdxSpreadSheetConditionalFormattingDataBarStyleDialogForm& AForm) {
        AForm.cbbBorderStyle->setCurrentIndex(1);
        AForm.ccbPositiveBarBorderColor->SetColor(0x0000FF);
        AForm.rbNegativeBarColor->setChecked(true);
        AForm.ccbNegativeBarColor->SetColor(0x123456);
        return static_cast<int>(QDialog::Accepted);
      };
  EXPECT_TRUE(ShowConditionalFormattingDataBarStyleDialog(nullptr, style));
  EXPECT_EQ(style.PositiveBarBorderColor(), 0x0000FF);
  EXPECT_EQ(style.NegativeBarColor(), 0x123456);
  EXPECT_EQ(style.NegativeBarBorderColor(), clDefault);
}

// The rules manager

class TCfManagerTest : public TCfDialogsTest {
 protected:
  void SetUp() override {
    TCfDialogsTest::SetUp();
    A = Rules().Add<TdxSpreadSheetConditionalFormattingRuleUniqueValues>(TRect{0, 0, 0, 9});
    B = Rules().Add<TdxSpreadSheetConditionalFormattingRuleDuplicateValues>(TRect{5, 5, 6, 6});
    C = Rules().Add<TdxSpreadSheetConditionalFormattingRuleThreeColorScale>(TRect{0, 2, 1, 3});
    Book.History().Clear();
  }
  std::vector<TdxSpreadSheetCustomConditionalFormattingRule*> Order() {
    std::vector<TdxSpreadSheetCustomConditionalFormattingRule*> order;
    for (int32_t i = 0; i < Rules().RuleCount(); ++i) order.push_back(Rules().GetRule(i));
    return order;
  }
  using TRules = std::vector<TdxSpreadSheetCustomConditionalFormattingRule*>;
  TdxSpreadSheetCustomConditionalFormattingRule* A = nullptr;
  TdxSpreadSheetCustomConditionalFormattingRule* B = nullptr;
  TdxSpreadSheetCustomConditionalFormattingRule* C = nullptr;
};

TEST_F(TCfManagerTest, MoveDownInTheSelectionThenOk) {
  dxSpreadSheetRulesManagerDialogExec() = [&](TManagerForm& AForm) {
    EXPECT_EQ(AForm.tlRules->topLevelItemCount(), 2);  // A and C touch A1:A10
    EXPECT_EQ(AForm.RowInfo(AForm.tlRules->topLevelItem(0))->Rule, A);
    EXPECT_FALSE(AForm.btnApply->isEnabled());
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(0));
    EXPECT_FALSE(AForm.btnMoveUp->isEnabled());
    AForm.btnMoveDown->click();
    EXPECT_EQ(AForm.RowInfo(AForm.tlRules->topLevelItem(1))->Rule, A);
    EXPECT_EQ(AForm.FocusedRuleInfo()->Rule, A);  // the focus follows the rule
    EXPECT_TRUE(AForm.btnApply->isEnabled());
    // Scale rules have no stop-if-true box.
    QTreeWidgetItem* scale = AForm.tlRules->topLevelItem(0);
    EXPECT_FALSE(scale->flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(scale->data(TManagerForm::tlcRuleStopIfTrue, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(AForm.tlRules->topLevelItem(1)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(Order(), (TRules{A, B, C}));  // nothing written before OK
    return static_cast<int>(QDialog::Accepted);
  };
  TdxSpreadSheetActionTarget target(Book);
  TdxSpreadSheetShowConditionalFormattingRulesManager action;
  EXPECT_TRUE(action.Execute(&target));
  EXPECT_EQ(Order(), (TRules{B, C, A}));
  ASSERT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 3);
  EXPECT_EQ(Rules().GetRule(0)->ClassName(), A->ClassName());
}

TEST_F(TCfManagerTest, ApplyThenCancelKeepsWhatWasApplied) {
  dxSpreadSheetRulesManagerDialogExec() = [&](TManagerForm& AForm) {
    AForm.cbDisplayMode->setCurrentIndex(1);  // the sheet: all three
    EXPECT_EQ(AForm.tlRules->topLevelItemCount(), 3);
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(2));
    AForm.btnMoveUp->click();  // A, C, B
    AForm.btnApply->click();
    EXPECT_FALSE(AForm.btnApply->isEnabled());
    EXPECT_EQ(Order(), (TRules{A, C, B}));
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(0));
    AForm.btnDelete->click();  // not applied
    EXPECT_EQ(AForm.tlRules->topLevelItemCount(), 2);
    AForm.btnCancel->click();
    return AForm.result();
  };
  ShowConditionalFormattingRulesManager(Sheet(), nullptr);
  EXPECT_EQ(Order(), (TRules{A, C, B}));
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
}

TEST_F(TCfManagerTest, ClearedAreaTextComesBackAndAnAreaEditIsApplied) {
  dxSpreadSheetRulesManagerDialogExec() = [&](TManagerForm& AForm) {
    AForm.cbDisplayMode->setCurrentIndex(1);
    QTreeWidgetItem* b = AForm.tlRules->topLevelItem(1);
    const QString before = b->text(TManagerForm::tlcRuleArea);
    EXPECT_EQ(before, QStringLiteral("F6:G7"));
    AForm.tlRules->setCurrentItem(b);
    b->setText(TManagerForm::tlcRuleArea, QString());
    QApplication::processEvents();
    EXPECT_EQ(AForm.tlRules->topLevelItem(1)->text(TManagerForm::tlcRuleArea), before);
    EXPECT_FALSE(AForm.btnApply->isEnabled());
    AForm.tlRules->topLevelItem(1)->setText(TManagerForm::tlcRuleArea, QStringLiteral("$H$1:H4"));
    QApplication::processEvents();
    EXPECT_EQ(AForm.tlRules->topLevelItem(1)->text(TManagerForm::tlcRuleArea), QStringLiteral("H1:H4"));
    EXPECT_EQ(B->Area(), (TRect{5, 5, 6, 6}));  // the old rule is untouched until OK
    return static_cast<int>(QDialog::Accepted);
  };
  ShowConditionalFormattingRulesManager(Sheet(), nullptr);
  ASSERT_EQ(Rules().RuleCount(), 3);
  EXPECT_EQ(Rules().GetRule(1)->Area(), (TRect{7, 0, 7, 3}));
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
}

TEST_F(TCfManagerTest, DroppingARowMovesItsRule) {
  dxSpreadSheetRulesManagerDialogExec() = [&](TManagerForm& AForm) {
    AForm.cbDisplayMode->setCurrentIndex(1);
    AForm.show();
    QTreeWidgetItem* first = AForm.tlRules->topLevelItem(0);
    AForm.tlRules->setCurrentItem(first);
    // Dropped below the last row: after it.
    AForm.tlRules->DropAt(QPoint(10, AForm.tlRules->viewport()->height() - 2));
    EXPECT_EQ(AForm.tlRules->topLevelItemCount(), 3);
    EXPECT_EQ(AForm.RowInfo(AForm.tlRules->topLevelItem(2))->Rule, A);
    // Dropped on the upper half of the first row: before it.
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(2));
    const QRect row = AForm.tlRules->visualItemRect(AForm.tlRules->topLevelItem(0));
    AForm.tlRules->DropAt(QPoint(10, row.top() + 1));
    EXPECT_EQ(AForm.RowInfo(AForm.tlRules->topLevelItem(0))->Rule, A);
    // On the lower half of the second row: after it.
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(0));
    const QRect second = AForm.tlRules->visualItemRect(AForm.tlRules->topLevelItem(1));
    AForm.tlRules->DropAt(QPoint(10, second.bottom() - 1));
    EXPECT_EQ(AForm.RowInfo(AForm.tlRules->topLevelItem(1))->Rule, A);
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(1));
    AForm.tlRules->DropAt(QPoint(10, row.top() + 1));
    return static_cast<int>(QDialog::Accepted);
  };
  ShowConditionalFormattingRulesManager(Sheet(), nullptr);
  EXPECT_EQ(Order(), (TRules{A, B, C}));
}

TEST_F(TCfManagerTest, NewEditAndCloneThroughTheRuleDialog) {
  int ruleDialogs = 0;
  dxSpreadSheetConditionalFormattingRuleEditDialogExec() = [&](TRuleForm& AForm) {
    ++ruleDialogs;
    if (ruleDialogs == 2) return static_cast<int>(QDialog::Rejected);  // the edit is cancelled
    return PressOk(AForm);
  };
  dxSpreadSheetRulesManagerDialogExec() = [&](TManagerForm& AForm) {
    AForm.cbDisplayMode->setCurrentIndex(1);
    AForm.btnNew->click();  // a data bar on the selection
    EXPECT_EQ(AForm.tlRules->topLevelItemCount(), 4);
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(1));
    const int32_t before = Rules().RuleCount();
    AForm.btnEdit->click();  // cancelled: no clone stays
    EXPECT_EQ(Rules().RuleCount(), before);
    AForm.tlRules->setCurrentItem(AForm.tlRules->topLevelItem(0));
    AForm.tlRules->actions()[1]->trigger();  // Clone Rule
    EXPECT_EQ(AForm.tlRules->topLevelItemCount(), 5);
    EXPECT_EQ(AForm.FocusedRuleInfo(), AForm.RowInfo(AForm.tlRules->topLevelItem(4)));
    return static_cast<int>(QDialog::Accepted);
  };
  ShowConditionalFormattingRulesManager(Sheet(), nullptr);
  ASSERT_EQ(Rules().RuleCount(), 5);
  EXPECT_EQ(Order()[0], A);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(Rules().GetRule(3)), nullptr);
  EXPECT_NE(dynamic_cast<TdxSpreadSheetConditionalFormattingRuleUniqueValues*>(Rules().GetRule(4)), nullptr);
  EXPECT_EQ(Book.History().UndoActionCount(), 1);
  Book.History().Undo();
  EXPECT_EQ(Rules().RuleCount(), 3);
}

}  // namespace
