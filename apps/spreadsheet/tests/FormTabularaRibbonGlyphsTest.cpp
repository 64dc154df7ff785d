#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "apps/common/testing/RibbonGlyphChecks.h"
#include "apps/spreadsheet/FormTabulara.h"
#include "apps/spreadsheet/TabularaTexts.h"
#include "platform/core/Localizer.h"
#include "platform/ui/CustomAction.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonStatusBar.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormatting.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingRules.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetCommandActions.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"
#include "spreadsheet/view/qt/SpreadSheetWidget.h"

namespace {

class TTabularaRibbonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    Form = std::make_unique<TFormTabulara>();
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    Form->resize(1280, 800);
    Form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override { Form.reset(); }

  template <typename TAction>
  TdxBasicAction& ActionOf() {
    for (const auto& action : Form->ActionList().Actions())
      if (auto* found = dynamic_cast<TAction*>(action.get())) return *found;
    ADD_FAILURE() << "no such action";
    return *Form->ActionList().Actions().front();
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormTabulara> Form;
  QStringList Messages;
};

}  // namespace

// Every item of every ribbon tab (the hidden File tab too) and of the quick-access bar shows a
// glyph, sharp at 200 %; each tab's picture is kept under the build folder for a look.
TEST_F(TTabularaRibbonTest, EveryRibbonItemShowsASharpGlyph) {
  TdxRibbon& ribbon = Form->Ribbon();
  const QString shots = QStringLiteral(OFFICE_BUILD_DIR "/ribbon-shots");
  QDir().mkpath(shots);
  int items = 0, shown = 0;
  for (size_t t = 0; t < ribbon.Tabs().size(); ++t) {
    TdxRibbonTab& tab = *ribbon.Tabs()[t];
    for (TdxRibbonGroup* group : tab.Groups())
      for (QToolButton* button : group->Items()) {
        ExpectSharpGlyph(button->icon(), tab.Caption() + QStringLiteral(" / ") + group->Caption() +
                                             QStringLiteral(" / ") + button->text());
        ++items;
      }
    ribbon.SetActiveTab(static_cast<int>(t));
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
    // What the screen shows of the tab, folded groups as their one button.
    std::vector<QToolButton*> onScreen;
    for (TdxRibbonGroup* group : tab.Groups()) {
      if (group->Folded()) onScreen.push_back(&group->FoldedButton());
      onScreen.insert(onScreen.end(), group->Items().begin(), group->Items().end());
    }
    shown += ExpectShownGlyphs(ribbon, onScreen, QStringLiteral("%1/tabulara-%2.png").arg(shots).arg(t),
                               tab.Caption());
  }
  for (QToolButton* button : ribbon.QuickAccessItems()) ExpectSharpGlyph(button->icon(), button->toolTip());
  EXPECT_GT(items, 60);
  EXPECT_GT(shown, 40);  // the tabs' items stood on the screen with their glyphs
}

// The status bar's zoom buttons are glyphs with their captions as hints, the third shows the
// sheet's zoom; the modified light tells what it means.
TEST_F(TTabularaRibbonTest, TheStatusBarShowsZoomGlyphsTheZoomAndTheModifiedHint) {
  int glyphs = 0;
  for (QToolButton* button : Form->StatusBar().findChildren<QToolButton*>()) {
    if (button == &Form->ZoomButton() || button->icon().isNull()) continue;
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(button->toolTip().isEmpty());
    ++glyphs;
  }
  EXPECT_GE(glyphs, 2);
  EXPECT_EQ(Form->ZoomButton().text().toStdString(), "100%");
  Form->SpreadSheetWidget().SetZoomFactor(150);
  Form->UpdateActions();
  EXPECT_EQ(Form->ZoomButton().text().toStdString(), "150%");
  Form->ZoomButton().click();
  EXPECT_EQ(Form->SpreadSheetWidget().ZoomFactor(), 100);
  EXPECT_EQ(Form->ZoomButton().text().toStdString(), "100%");

  Form->SetModified(false);
  EXPECT_EQ(Form->ModifiedPanel().toolTip(),
            QString::fromStdU16String(platform::GetResourceString(sTabularaNotModifiedHint)));
  Form->SetModified(true);
  EXPECT_EQ(Form->ModifiedPanel().toolTip(),
            QString::fromStdU16String(platform::GetResourceString(sTabularaModifiedHint)));
}

// The merge drop-down lists each of its four commands once, under captions of their own, in the
// interface's language.
TEST_F(TTabularaRibbonTest, TheMergeMenuListsEachCommandOnce) {
  const QString caption = QString::fromStdU16String(platform::GetResourceString(sTabularaMenuMergeCells));
  QToolButton* merge = nullptr;
  for (QToolButton* button : Form->Ribbon().findChildren<QToolButton*>())
    if (button->text() == caption && button->menu() != nullptr) merge = button;
  ASSERT_NE(merge, nullptr);
  QStringList texts;
  for (QAction* action : merge->menu()->actions())
    if (!action->isSeparator()) texts << action->text();
  const std::string listed = texts.join(QStringLiteral(" | ")).toStdString();
  EXPECT_EQ(texts.size(), 4) << listed;
  EXPECT_EQ(texts.removeDuplicates(), 0) << listed;
}

// Protect Sheet turns into Unprotect Sheet while the sheet is protected, and back.
TEST_F(TTabularaRibbonTest, TheProtectionItemsSayWhatAClickDoes) {
  TdxBasicAction& protect = ActionOf<TdxSpreadSheetProtectSheet>();
  Form->UpdateActions();
  EXPECT_EQ(protect.Caption(), platform::GetResourceString(sdxSpreadSheetActionProtectSheetCaption));
  Form->SpreadSheet().ActiveSheetAsTable()->OptionsProtection().SetProtected(true);
  Form->UpdateActions();
  EXPECT_EQ(protect.Caption(), platform::GetResourceString(sTabularaActionUnprotectSheet));
  Form->SpreadSheet().ActiveSheetAsTable()->OptionsProtection().SetProtected(false);
  Form->UpdateActions();
  EXPECT_EQ(protect.Caption(), platform::GetResourceString(sdxSpreadSheetActionProtectSheetCaption));
}

// Sort with one cell selected inside a table sorts the table around it; a cell with nothing
// around it says so and changes nothing.
TEST_F(TTabularaRibbonTest, SortingOneCellSortsItsRegionOrSaysWhyNot) {
  TdxSpreadSheetTableView& sheet = *Form->SpreadSheet().ActiveSheetAsTable();
  const double values[] = {3, 1, 2};
  for (int32_t row = 0; row < 3; ++row) {
    sheet.CreateCell(row, 0)->SetAsFloat(values[row]);
    sheet.CreateCell(row, 1)->SetAsFloat(values[row] * 10);
  }
  sheet.Selection().SetFocused(1, 0, {});
  Form->UpdateActions();
  Form->RunAction(ActionOf<TdxSpreadSheetSortAscending>());
  for (int32_t row = 0; row < 3; ++row) {
    EXPECT_EQ(sheet.GetCell(row, 0)->AsFloat(), row + 1.0);
    EXPECT_EQ(sheet.GetCell(row, 1)->AsFloat(), (row + 1.0) * 10);  // the rows move whole
  }
  EXPECT_TRUE(Messages.isEmpty());
  sheet.Selection().SetFocused(10, 10, {});
  Form->UpdateActions();
  Form->RunAction(ActionOf<TdxSpreadSheetSortAscending>());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0],
            QString::fromStdU16String(platform::GetResourceString(sdxSpreadSheetSortNeedsRange)));
}

// A table under a merged title and a row of column names: a sort of one of its cells sorts the
// rows of values only, the title and the names staying above them. A sort whose area meets merged
// cells is refused with the reason, and nothing moves.
TEST_F(TTabularaRibbonTest, SortingOneCellLeavesTheTitleAndTheColumnNamesAndRefusesMergedCells) {
  TdxSpreadSheetTableView& sheet = *Form->SpreadSheet().ActiveSheetAsTable();
  sheet.CreateCell(0, 0)->SetAsString(u"Бюджет");
  sheet.MergedCells().Add(TRect{0, 0, 2, 0});  // A1:C1
  sheet.CreateCell(1, 0)->SetAsString(u"Статья");
  sheet.CreateCell(1, 1)->SetAsString(u"Сумма");
  const char16_t* items[] = {u"Аренда", u"Еда", u"Связь"};
  const double sums[] = {500, 300, 100};
  for (int32_t i = 0; i < 3; ++i) {
    sheet.CreateCell(2 + i, 0)->SetAsString(items[i]);
    sheet.CreateCell(2 + i, 1)->SetAsFloat(sums[i]);
  }
  sheet.Selection().SetFocused(3, 0, {});
  Form->UpdateActions();
  Form->RunAction(ActionOf<TdxSpreadSheetSortDescending>());
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_EQ(sheet.GetCell(0, 0)->AsString(), u"Бюджет");
  EXPECT_EQ(sheet.GetCell(1, 0)->AsString(), u"Статья");
  EXPECT_EQ(sheet.GetCell(1, 1)->AsString(), u"Сумма");
  const char16_t* sorted[] = {u"Связь", u"Еда", u"Аренда"};  // by the first column, Я to А
  for (int32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(sheet.GetCell(2 + i, 0)->AsString(), sorted[i]);
    EXPECT_EQ(sheet.GetCell(2 + i, 1)->AsFloat(), sums[2 - i]);  // the rows move whole
  }
  // A merged pair among the values: refused, nothing moves.
  sheet.MergedCells().Add(TRect{0, 3, 1, 3});
  sheet.Selection().Clear();
  sheet.Selection().Add(TRect{0, 2, 1, 4}, {}, 0, 2);
  Form->UpdateActions();
  Form->RunAction(ActionOf<TdxSpreadSheetSortAscending>());
  ASSERT_EQ(Messages.size(), 1);
  EXPECT_EQ(Messages[0],
            QString::fromStdU16String(platform::GetResourceString(sdxSpreadSheetSortMergedCells)));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(sheet.GetCell(2 + i, 0)->AsString(), sorted[i]);
}

// A top or bottom rule asks how many items it marks; the rule with that count is one undo step,
// and a cancel applies nothing.
TEST_F(TTabularaRibbonTest, ATopRuleAsksForItsCount) {
  TdxSpreadSheetTableView& sheet = *Form->SpreadSheet().ActiveSheetAsTable();
  for (int32_t row = 0; row < 10; ++row) sheet.CreateCell(row, 0)->SetAsFloat(row);
  sheet.Selection().Add(TRect{0, 0, 0, 9}, {}, 0, 0);
  std::vector<std::pair<bool, bool>> asked;
  std::optional<int32_t> answer = 3;
  Form->OnAskRank = [&](bool ATop, bool APercent) {
    asked.emplace_back(ATop, APercent);
    return answer;
  };
  Form->UpdateActions();
  auto& gallery = static_cast<TdxSpreadSheetCustomGalleryAction&>(
      ActionOf<TdxSpreadSheetConditionalFormattingTopBottomRulesGallery>());
  Form->ApplyConditionalFormattingGalleryValue(gallery, platform::Variant(int32_t{0}));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].first);
  EXPECT_FALSE(asked[0].second);
  ASSERT_EQ(sheet.ConditionalFormatting().Count(), 1);
  auto* rule = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleTopBottomValues*>(
      sheet.ConditionalFormatting().Rules(0));
  ASSERT_NE(rule, nullptr);
  EXPECT_EQ(rule->Value(), 3);
  Form->SpreadSheet().History().Undo(1);
  EXPECT_EQ(sheet.ConditionalFormatting().Count(), 0);
  answer.reset();
  Form->ApplyConditionalFormattingGalleryValue(gallery, platform::Variant(int32_t{2}));
  EXPECT_EQ(sheet.ConditionalFormatting().Count(), 0);
}
