// Every key of the editor's keyboard tables reaches its command in the running window, and the
// keys that change the document do so when pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QShortcut>
#include <QTabBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <memory>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoGalleries.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/Format.h"
#include "platform/core/TryFinally.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/qt/Ribbon.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/KeyboardController.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/view/Command.h"

namespace {

const ::testing::Environment* const ReachableCommandsApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

using Id = TdxRichEditCommandId;

class TReachableCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scratch.isValid());
    Form = MakeTestForm(Scratch);
    Form->Prepare({});
    Settle();
  }
  void TearDown() override { Form.reset(); }

  TdxRichEditControl& Editor() const { return Form->RichEdit(); }
  TdxDocumentModel& Model() const { return *Editor().DocumentModel(); }
  TdxPieceTable& Body() const { return *static_cast<TdxPieceTable*>(Model().MainPieceTable()); }
  TdxRichEditKeyboardDefaultHandler& Keys() const {
    auto* controller =
        dynamic_cast<TdxRichEditKeyboardController*>(Editor().InnerControl()->KeyboardController());
    EXPECT_NE(controller, nullptr);
    return *controller->DefaultHandler();
  }
  static void Settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
  }
  void Press(int AKey, Qt::KeyboardModifiers AModifiers = Qt::NoModifier, const QString& AText = QString()) {
    QKeyEvent press(QEvent::KeyPress, AKey, AModifiers, AText);
    QCoreApplication::sendEvent(&Editor(), &press);
    QKeyEvent release(QEvent::KeyRelease, AKey, AModifiers, AText);
    QCoreApplication::sendEvent(&Editor(), &release);
    Editor().FlushPendingTextInput();
    Settle();
  }
  void Type(const QString& AText) {
    for (const QChar ch : AText) Press(0, Qt::NoModifier, QString(ch));
  }
  void Select(int32_t AStart, int32_t AEnd) {
    auto& selection = *static_cast<TdxSelection*>(Model().Selection());
    Model().BeginUpdate();
    selection.SetStart(AStart);
    selection.SetEnd(AEnd);
    Model().EndUpdate();
  }

  QTemporaryDir Scratch;
  std::unique_ptr<TFormVellumo> Form;
};

TShiftState Shifts(bool AShift, bool ACtrl) {
  TShiftState result;
  if (AShift) result.Include(TShiftStateItem::ssShift);
  if (ACtrl) result.Include(TShiftStateItem::ssCtrl);
  return result;
}

TEST_F(TReachableCommandsTest, EveryRowOfTheKeyboardTablesRunsItsCommandInTheWindow) {
  // Each row of every table: the window's editor answers the row's key with the row's command,
  // which it can make (a row shadowed by a later one, or a class the editor cannot make, fails).
  int32_t rows = 0;
  for (const TdxKeyboardTableKind kind : {TdxKeyboardTableKind::Navigation, TdxKeyboardTableKind::Control,
                                          TdxKeyboardTableKind::PageBreak, TdxKeyboardTableKind::Main})
    for (const TdxKeyboardTableRow& row : TdxControlCommandRegistry::KeyboardTable(kind)) {
      const uint16_t key = row.ByChar ? static_cast<uint16_t>(row.Character) : row.Key;
      SCOPED_TRACE(testing::Message() << "key " << key << " of table " << static_cast<int>(kind));
      EXPECT_EQ(Keys().GetKeyHandlerIdByShortCut(ShortCut(key, row.Shift)), row.Class.Id);
      EXPECT_NE(Editor().InnerControl()->CreateCommand(row.Class.Id), nullptr);
      ++rows;
    }
  EXPECT_GT(rows, 90);

  // The keys a writer expects, each with its command.
  struct TExpectedKey {
    uint16_t Key;
    bool Shift;
    bool Ctrl;
    Id Command;
  };
  for (const TExpectedKey& expected : {
           TExpectedKey{120, false, false, Id::UpdateFields},
           TExpectedKey{120, false, true, Id::CreateField},
           TExpectedKey{'D', false, true, Id::ShowFontForm},
           TExpectedKey{'K', false, true, Id::ShowHyperlinkForm},
           TExpectedKey{123, false, false, Id::FileSaveAs},
           TExpectedKey{114, false, false, Id::FindForward},
           TExpectedKey{114, true, false, Id::FindBackward},
           TExpectedKey{27, false, false, Id::SelectUpperLevelObject},
       }) {
    SCOPED_TRACE(testing::Message() << "key " << expected.Key);
    EXPECT_EQ(Keys().GetKeyHandlerIdByShortCut(ShortCut(expected.Key, Shifts(expected.Shift, expected.Ctrl))),
              expected.Command);
  }

  // F12 is the window's Save As, which keeps the recent files and the backups in step; it takes the
  // key before the editor sees it.
  bool saveAs = false;
  for (const QShortcut* shortcut : Form->findChildren<QShortcut*>())
    saveAs = saveAs || shortcut->key() == QKeySequence(Qt::Key_F12);
  EXPECT_TRUE(saveAs) << "the window has no F12";
}

TEST_F(TReachableCommandsTest, CtrlF9MakesAFieldOfTheSelectionAndF9CalculatesIt) {
  Editor().setFocus();
  // A numbered item restarted at 4.
  Type(QStringLiteral("SEQ x \\r 4"));
  Select(0, 10);
  Press(Qt::Key_F9, Qt::ControlModifier);
  ASSERT_EQ(Body().Fields().Count(), 1) << "Ctrl+F9 made no field";
  Select(0, Body().DocumentEndLogPosition());
  Press(Qt::Key_F9);
  const TdxField& field = *Body().Fields()[0];
  const int32_t from = TdxDocumentModelPosition::FromRunEnd(&Body(), field.Code().End()).LogPosition();
  const int32_t to = TdxDocumentModelPosition::FromRunStart(&Body(), field.Result().End()).LogPosition();
  EXPECT_EQ(Body().GetPlainText(from, to - from), u"4") << "F9 did not update the field";
}

}  // namespace

namespace {

// The texts of the ribbon's items and of their menus (the galleries' menus as they open).
QStringList RibbonTexts(TFormVellumo& AForm) {
  QStringList texts;
  for (TdxRibbonTab* tab : AForm.Ribbon().Tabs())
    for (TdxRibbonGroup* group : tab->Groups())
      for (QToolButton* button : group->Items()) {
        texts << button->text();
        if (auto* gallery = dynamic_cast<TVellumoGalleryButton*>(button)) gallery->RebuildMenu();
        if (button->menu() != nullptr)
          for (const QAction* item : button->menu()->actions()) texts << item->text();
      }
  // The galleries are widgets of their groups, not among the group's items.
  for (QToolButton* button : AForm.findChildren<QToolButton*>()) {
    auto* gallery = dynamic_cast<TVellumoGalleryButton*>(button);
    if (gallery == nullptr) continue;
    texts << gallery->text();
    gallery->RebuildMenu();
    for (const QAction* item : gallery->menu()->actions()) texts << item->text();
  }
  return texts;
}

TEST_F(TReachableCommandsTest, EveryCommandOfTheRibbonsNewItemsHasAnItemAUserCanSee) {
  const QStringList texts = RibbonTexts(*Form);
  for (const Id id :
       {// Insert: the breaks and the text box.
        Id::InsertPageBreak, Id::InsertColumnBreak, Id::InsertSectionBreakNextPage,
        Id::InsertSectionBreakOddPage, Id::InsertSectionBreakEvenPage, Id::InsertSectionBreakContinuous,
        Id::InsertTextBox,
        // Page Layout: columns, line numbers, the margins' and papers' dialogs.
        Id::SetSectionOneColumn, Id::SetSectionTwoColumns, Id::SetSectionThreeColumns,
        Id::ShowColumnsSetupForm, Id::SetSectionLineNumberingNone, Id::SetSectionLineNumberingContinuous,
        Id::SetSectionLineNumberingRestartNewPage, Id::SetSectionLineNumberingRestartNewSection,
        Id::ShowLineNumberingForm, Id::ShowPageMarginsSetupForm, Id::ShowPagePaperSetupForm,
        Id::SetPortraitPageOrientation, Id::SetLandscapePageOrientation,
        // Home: lists, double strikethrough, case.
        Id::ToggleNumberingListItem, Id::ToggleMultilevelListItem, Id::ToggleFontDoubleStrikeout,
        Id::MakeTextUpperCase, Id::MakeTextLowerCase, Id::ToggleTextCase,
        // References: the lower headings, captions and their tables.
        Id::SetParagraphHeading4Level, Id::SetParagraphHeading5Level, Id::SetParagraphHeading6Level,
        Id::SetParagraphHeading7Level, Id::SetParagraphHeading8Level, Id::SetParagraphHeading9Level,
        Id::IncrementParagraphOutlineLevel, Id::DecrementParagraphOutlineLevel, Id::InsertFigureCaption,
        Id::InsertTableCaption, Id::InsertEquationCaption, Id::InsertTableOfFigures, Id::InsertTableOfTables,
        Id::InsertTableOfEquations, Id::UpdateTableOfFigures,
        // Table Tools, View, Review.
        Id::SplitTable, Id::ToggleTableAutoFitContents, Id::ToggleTableAutoFitWindow,
        Id::ToggleTableFixedColumnWidth, Id::ToggleShowHorizontalRuler, Id::ToggleShowVerticalRuler,
        Id::ShowAllFieldCodes, Id::ShowAllFieldResults, Id::ShowRangeEditingPermissionsForm}) {
    SCOPED_TRACE(testing::Message() << "command " << static_cast<int>(id));
    const auto& actions = Form->EditorCommandActions();
    const auto found =
        std::find_if(actions.begin(), actions.end(), [id](const auto& AEntry) { return AEntry.first == id; });
    ASSERT_NE(found, actions.end()) << "no item runs the command";
    const QString caption = QString::fromStdU16String(found->second->Caption());
    EXPECT_FALSE(caption.isEmpty());
    EXPECT_TRUE(texts.contains(caption)) << caption.toStdString() << " is on no item of the ribbon";
    EXPECT_NE(Editor().InnerControl()->CreateCommand(id), nullptr) << "the editor cannot make the command";
    if (id == Id::SetPortraitPageOrientation || id == Id::SetLandscapePageOrientation) {
      EXPECT_FALSE(found->second->Hint().empty()) << caption.toStdString() << " has no tooltip";
    }
  }
  // The table styles are a gallery of the Table Tools tab.
  EXPECT_TRUE(texts.contains(Form->TableStylesGallery().text()));
}

TEST_F(TReachableCommandsTest, TheBreaksAndCaseItemsChangeTheDocument) {
  Editor().setFocus();
  Type(QStringLiteral("ab cd"));
  const auto run = [&](Id AId) {
    const auto& actions = Form->EditorCommandActions();
    const auto found = std::find_if(actions.begin(), actions.end(),
                                    [AId](const auto& AEntry) { return AEntry.first == AId; });
    ASSERT_NE(found, actions.end());
    Form->UpdateActions();
    ASSERT_TRUE(found->second->Enabled());
    found->second->Execute(nullptr);
    Settle();
  };
  Select(0, 5);
  run(Id::MakeTextUpperCase);
  EXPECT_EQ(Body().GetPlainText(0, 5), u"AB CD");
  Select(2, 2);
  const int32_t sections = Model().Sections()->Count();
  run(Id::InsertSectionBreakContinuous);
  EXPECT_EQ(Model().Sections()->Count(), sections + 1);
  run(Id::SetSectionTwoColumns);
  int32_t twoColumns = 0;
  for (int32_t i = 0; i < Model().Sections()->Count(); ++i)
    twoColumns += Model().Sections()->Items(i)->Columns()->ColumnCount() == 2 ? 1 : 0;
  EXPECT_EQ(twoColumns, 1) << "the caret's section did not take two columns";
  run(Id::SetLandscapePageOrientation);
  int32_t landscape = 0;
  for (int32_t i = 0; i < Model().Sections()->Count(); ++i)
    landscape += Model().Sections()->Items(i)->Page()->Landscape() ? 1 : 0;
  EXPECT_EQ(landscape, 1) << "the caret's section did not turn to landscape";
}

TEST_F(TReachableCommandsTest, OutlineLevelsAndTheShapesOutlineWeightAreReachedByKeysAndItems) {
  Editor().setFocus();
  Type(QStringLiteral("Глава"));
  const auto style = [&] { return Body().Paragraphs()->GetItem(0)->ParagraphStyle()->StyleName(); };
  // Alt+Shift+Right demotes body text to the first heading, then the second; Left promotes.
  Press(Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(style(), u"Heading 1");
  Press(Qt::Key_Right, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(style(), u"Heading 2");
  Press(Qt::Key_Left, Qt::AltModifier | Qt::ShiftModifier);
  EXPECT_EQ(style(), u"Heading 1");
  // The References tab's Add Text menu has them too.
  const auto& actions = Form->EditorCommandActions();
  const auto item = std::find_if(actions.begin(), actions.end(), [](const auto& AEntry) {
    return AEntry.first == Id::IncrementParagraphOutlineLevel;
  });
  ASSERT_NE(item, actions.end());
  Form->RunAction(*item->second);
  EXPECT_EQ(style(), u"Heading 2");

  // A shape selected, a weight of the Picture Tools' drop-down gives its outline that weight.
  Form->RichEdit().InnerControl()->SetRtfText(
      u"{\\rtf1 before{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600"
      u"{\\shptxt boxed\\par}}} after\\par}");
  Settle();
  Select(6, 7);
  Form->UpdateActions();
  const std::unique_ptr<TdxControlCommand> weight =
      Editor().InnerControl()->CreateCommand(Id::ChangeFloatingObjectOutlineWeight);
  ASSERT_NE(weight, nullptr);
  QToolButton* weights = nullptr;
  for (QToolButton* button : Form->PicturesTab().findChildren<QToolButton*>())
    if (button->text() == QString::fromStdU16String(weight->GetMenuCaption())) weights = button;
  ASSERT_NE(weights, nullptr) << "no outline weight item on Picture Tools";
  ASSERT_NE(weights->menu(), nullptr);
  ASSERT_EQ(weights->menu()->actions().size(), 9);
  QAction* oneAndAHalf = weights->menu()->actions()[4];
  EXPECT_EQ(oneAndAHalf->text(), dxToQString(platform::Format(
                                     u"%.7g%s", {1.5, platform::GetResourceString(sdxRichEditUnitsPoints)})));
  ASSERT_TRUE(oneAndAHalf->isEnabled());
  oneAndAHalf->trigger();
  Settle();
  const TdxDocumentModelPosition at = TdxDocumentModelPosition::LogPositionToModelPosition(&Body(), 6);
  auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(Body().Runs()->GetItem(at.RunIndex()));
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->Shape()->OutlineWidth(), Model().UnitConverter()->PointsToModelUnits(3) / 2);
  EXPECT_NE(anchor->Shape()->OutlineColor() & 0xFF000000u, 0u) << "the outline stays invisible";
}

TEST_F(TReachableCommandsTest, AContextualTabThatClosesGivesTheRibbonBackToTheTabTheUserWasOn) {
  Editor().setFocus();
  Type(QStringLiteral("Текст"));
  Press(Qt::Key_Return);
  TdxInsertTableCommand(&Editor()).InsertTableWithSize(2, 2);
  Settle();
  QTabBar* bar = Form->Ribbon().findChild<QTabBar*>();
  ASSERT_NE(bar, nullptr);
  const auto activeCaption = [&] {
    return Form->Ribbon().Tabs()[static_cast<size_t>(Form->Ribbon().ActiveTab())]->Caption();
  };
  const auto click = [&](const QString& ACaption) {
    for (int i = 0; i < bar->count(); ++i)
      if (bar->tabText(i) == ACaption) bar->setCurrentIndex(i);
    Settle();
  };
  click(VellumoText(sVellumoTabHome));
  // The caret in the table: its tab shows; the user goes to it.
  Select(7, 7);
  Settle();
  ASSERT_TRUE(Form->TablesTab().IsVisibleTab());
  click(VellumoText(sVellumoContextTables));
  ASSERT_EQ(activeCaption(), VellumoText(sVellumoContextTables));
  // Out of the table: the tab goes, and Home is there again (not the tab beside it, View).
  Select(0, 0);
  Settle();
  EXPECT_FALSE(Form->TablesTab().IsVisibleTab());
  EXPECT_EQ(activeCaption(), VellumoText(sVellumoTabHome));
}

TEST_F(TReachableCommandsTest, PasteSpecialListsTheFormatsTheClipboardHolds) {
  platform::MemoryClipboard clipboard;
  // The process's clipboard until the test ends, however it ends: this one lives on its stack.
  TdxDataObjectFormats::SetClipboard(&clipboard);
  const platform::ScopeExit clipboardBack([] { TdxDataObjectFormats::SetClipboard(nullptr); });
  QToolButton* special = nullptr;
  for (QToolButton* button : Form->findChildren<QToolButton*>())
    if (button->text() == VellumoText(sVellumoPasteSpecial)) special = button;
  ASSERT_NE(special, nullptr) << "no Paste Special item";
  const auto shown = [&] {
    Form->UpdateActions();
    Settle();
    QStringList entries;
    for (const QAction* entry : special->menu()->actions())
      if (entry->isVisible()) entries << entry->text();
    return entries;
  };
  EXPECT_TRUE(shown().isEmpty()) << shown().join(u',').toStdString();
  clipboard.SetText(u"plain");
  EXPECT_EQ(shown(), QStringList{QStringLiteral("Неформатированный текст")});
  clipboard.Open();
  clipboard.SetText(u"plain");
  const std::string rtf = "{\\rtf1 x\\par}";
  clipboard.SetData("text/rtf", platform::ClipboardBytes(rtf.begin(), rtf.end()));
  clipboard.Close();
  EXPECT_EQ(shown(),
            (QStringList{QStringLiteral("Текст в формате RTF"), QStringLiteral("Неформатированный текст")}));
  // The entry pastes that format alone.
  Editor().setFocus();
  special->menu()->actions()[2]->trigger();
  Settle();
  EXPECT_EQ(Body().GetPlainText(0, 5), u"plain");
}

}  // namespace
