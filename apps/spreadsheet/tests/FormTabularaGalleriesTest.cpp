#include <gtest/gtest.h>

#include <QMenu>
#include <QTemporaryDir>
#include <QToolButton>
#include <memory>

#include "apps/spreadsheet/FormTabulara.h"
#include "platform/ui/qt/ActionBinding.h"
#include "platform/ui/qt/Ribbon.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetConditionalFormattingScales.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetConditionalFormattingActions.h"
#include "spreadsheet/ui/SpreadSheetFormulaGalleryActions.h"
#include "spreadsheet/ui/qt/ConditionalFormattingRulesManagerDialog.h"

namespace {

// The window's galleries as the ribbon shows them (the tests run with the Russian texts).
class TTabularaGalleriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    qputenv("XDG_CONFIG_HOME", Scratch.filePath(QStringLiteral("config")).toUtf8());
    Form = std::make_unique<TFormTabulara>();
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
  }
  void TearDown() override {
    Form.reset();
    dxSpreadSheetRulesManagerDialogExec() =
        [](TdxSpreadSheetConditionalFormattingRulesManagerDialogForm& AForm) { return AForm.exec(); };
  }
  TdxSpreadSheetTableView& Sheet() const { return *Form->SpreadSheet().ActiveSheetAsTable(); }
  void Select(const TRect& AArea) {
    Sheet().Selection().Clear();
    Sheet().Selection().Add(AArea, {}, AArea.Left, AArea.Top);
  }
  template <typename TAction>
  TdxBasicAction& Action() const {
    for (const auto& action : Form->ActionList().Actions())
      if (auto* found = dynamic_cast<TAction*>(action.get())) return *found;
    ADD_FAILURE() << "no such action";
    return *Form->ActionList().Actions().front();
  }
  // The menu of the ribbon whose own entry reads ACaption, refilled as when it opens.
  QMenu* MenuOf(const QString& ACaption) const {
    for (QMenu* menu : Form->Ribbon().findChildren<QMenu*>())
      if (menu->menuAction()->text() == ACaption || menu->title() == ACaption) {
        emit menu->aboutToShow();
        return menu;
      }
    for (QToolButton* button : Form->Ribbon().findChildren<QToolButton*>())
      if (button->text() == ACaption && button->menu() != nullptr) {
        emit button->menu()->aboutToShow();
        return button->menu();
      }
    return nullptr;
  }
  static QList<QAction*> GalleryEntries(QMenu& AMenu) {
    QList<QAction*> entries;
    for (QAction* action : AMenu.actions())
      if (action->property("galleryEntry").toBool() && !action->isSeparator()) entries << action;
    return entries;
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormTabulara> Form;
  QStringList Messages;
};

TEST_F(TTabularaGalleriesTest, TheDataBarsGalleryOfTheRibbonPutsASolidGreenBar) {
  Select({0, 0, 0, 4});
  Form->UpdateActions();
  QMenu* bars =
      MenuOf(dxActionCaption(Action<TdxSpreadSheetConditionalFormattingDataBarsGallery>().Caption()));
  ASSERT_NE(bars, nullptr);
  const QList<QAction*> entries = GalleryEntries(*bars);
  ASSERT_EQ(entries.size(), 12);
  EXPECT_FALSE(entries[7]->icon().isNull());  // a picture of our own
  entries[7]->trigger();
  ASSERT_EQ(Sheet().ConditionalFormatting().RuleCount(), 1);
  auto* bar = dynamic_cast<TdxSpreadSheetConditionalFormattingRuleDataBar*>(
      Sheet().ConditionalFormatting().GetRule(0));
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->Style().FillMode(), TdxSpreadSheetConditionalFormattingRuleDataBarFillMode::dbfmSolid);
  EXPECT_EQ(bar->Style().PositiveBarColor(), 0x84C363);
  EXPECT_EQ(Form->SpreadSheet().History().UndoActionCount(), 1);
  EXPECT_TRUE(Messages.isEmpty());

  // The icon sets offer nineteen pictures in four groups.
  QMenu* icons =
      MenuOf(dxActionCaption(Action<TdxSpreadSheetConditionalFormattingIconSetsGallery>().Caption()));
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(GalleryEntries(*icons).size(), 19);
  QStringList sections;
  int directional = 0;
  for (QAction* action : icons->actions()) {
    if (action->isSeparator() && !action->text().isEmpty()) {
      sections << action->text();
      if (sections.size() == 2) break;
      continue;
    }
    if (!sections.isEmpty()) ++directional;
  }
  EXPECT_EQ(sections.value(0), QStringLiteral("Направления"));
  EXPECT_EQ(directional, 7);
  int count = 0;
  for (QAction* action : icons->actions()) count += action->isSeparator() && !action->text().isEmpty();
  EXPECT_EQ(count, 4);
}

TEST_F(TTabularaGalleriesTest, AutoSumSumOfTheFormulasTab) {
  for (int32_t row = 1; row <= 4; ++row) Sheet().CreateCell(row, 1)->SetAsFloat(row * 10);
  Select({1, 1, 1, 4});  // B2:B5
  Form->SpreadSheet().History().Clear();
  Form->UpdateActions();
  QMenu* autoSum = MenuOf(QStringLiteral("АвтоСумма"));
  ASSERT_NE(autoSum, nullptr);
  QAction* sum = nullptr;
  for (QAction* entry : GalleryEntries(*autoSum))
    if (entry->text() == QStringLiteral("Сумма")) sum = entry;
  ASSERT_NE(sum, nullptr);
  sum->trigger();
  TdxSpreadSheetCell* cell = Sheet().GetCellData(5, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(cell->IsFormula());
  EXPECT_EQ(cell->AsFormula()->AsText(), String(u"=SUM(B2:B5)"));
  EXPECT_EQ(Form->SpreadSheet().History().UndoActionCount(), 1);
  // The date and time gallery is there under its Russian name.
  EXPECT_NE(MenuOf(QStringLiteral("Дата и время")), nullptr);
}

TEST_F(TTabularaGalleriesTest, ManageRulesOpensTheManagerAndLockedCellsDisableTheGalleries) {
  int opened = 0;
  dxSpreadSheetRulesManagerDialogExec() = [&](TdxSpreadSheetConditionalFormattingRulesManagerDialogForm&) {
    ++opened;
    return static_cast<int>(QDialog::Rejected);
  };
  Select({0, 0, 0, 0});
  Form->UpdateActions();
  TdxBasicAction& manage = Action<TdxSpreadSheetShowConditionalFormattingRulesManager>();
  QAction* entry = nullptr;
  for (QAction* action : Form->Ribbon().findChildren<QAction*>())
    if (action->text() == dxActionCaption(manage.Caption())) entry = action;
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_EQ(opened, 1);

  Sheet().OptionsProtection().SetProtected(true);  // every cell is locked
  Form->UpdateActions();
  QMenu* bars =
      MenuOf(dxActionCaption(Action<TdxSpreadSheetConditionalFormattingDataBarsGallery>().Caption()));
  ASSERT_NE(bars, nullptr);
  EXPECT_FALSE(bars->menuAction()->isEnabled());
  for (QAction* item : GalleryEntries(*bars)) EXPECT_FALSE(item->isEnabled());
}

}  // namespace
