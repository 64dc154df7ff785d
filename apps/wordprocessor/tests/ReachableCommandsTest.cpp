// Every key of the editor's keyboard tables reaches its command in the running window, and the
// keys that change the document do so when pressed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

#include "apps/wordprocessor/FormVellumo.h"
#include "apps/wordprocessor/VellumoGalleries.h"
#include "apps/wordprocessor/VellumoSpelling.h"
#include "apps/wordprocessor/VellumoTexts.h"
#include "apps/wordprocessor/tests/VellumoTestSupport.h"
#include "platform/core/Format.h"
#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/core/UiThreadQueue.h"
#include "platform/printing/qt/ReportPreview.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/QtKeyMap.h"
#include "platform/ui/qt/Ribbon.h"
#include "platform/ui/qt/RibbonBackstageView.h"
#include "richedit/commands/CommandTexts.h"
#include "richedit/commands/TableInsertionCommands.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/KeyboardHandler.h"
#include "richedit/control/UserCommandRunner.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/model/document/ContentTypeBase.h"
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
#include "richedit/model/editing/SpellChecker.h"
#include "richedit/model/formatting/ParagraphStyle.h"
#include "richedit/model/formatting/SectionColumns.h"
#include "richedit/model/formatting/SectionMargins.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/view/Command.h"

namespace {

const ::testing::Environment* const ReachableCommandsApplication =
    ::testing::AddGlobalTestEnvironment(new TVellumoApplicationEnvironment);

using Id = TdxRichEditCommandId;

class TReachableCommandsTest : public TVellumoWindowTest {
 protected:
  TdxRichEditKeyboardDefaultHandler& Keys() const {
    auto* controller =
        dynamic_cast<TdxRichEditKeyboardController*>(Editor().InnerControl()->KeyboardController());
    EXPECT_NE(controller, nullptr);
    return *controller->DefaultHandler();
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
  void SendMouse(QEvent::Type AType, const QPointF& AAt, Qt::MouseButton AButton = Qt::NoButton) {
    const Qt::MouseButtons held =
        AType == QEvent::MouseButtonPress ? Qt::MouseButtons(AButton) : Qt::NoButton;
    QMouseEvent event(AType, AAt, Editor().mapToGlobal(AAt), AButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(&Editor(), &event);
  }
  // The mouse crossing the editor with no button held, as a hand moves it over the page: each
  // place asks what lies under it and the handles of a selected object.
  void SweepMouse() {
    const QRect area = Editor().rect();
    for (int y = 1; y < 5; ++y)
      for (int x = 1; x < 5; ++x)
        SendMouse(QEvent::MouseMove, QPointF(area.width() * x / 5.0, area.height() * y / 5.0));
    Settle();
  }
  // A click on the first page shown, in its text below the top margin, AStep twentieths of the page
  // right of its middle (a click where the one before was, soon after it, would be a double click).
  void ClickTheFirstPage(int32_t AStep) {
    TdxRichEditView* view = Editor().InnerControl()->ActiveView();
    ASSERT_TRUE(view != nullptr && !view->PageViewInfos().Empty()) << "no page is shown";
    const TRect page = view->PageViewInfos().First()->Bounds();
    const QPointF at(page.Left + page.Width() * (10 + AStep) / 20.0, page.Top + page.Height() / 10.0);
    SendMouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(QEvent::MouseButtonRelease, at, Qt::LeftButton);
    Settle();
  }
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

  // The keys a writer expects, each with its command, as the window's key map hands them to the
  // editor's tables.
  struct TExpectedKey {
    Qt::Key Key;
    bool Shift;
    bool Ctrl;
    Id Command;
  };
  for (const TExpectedKey& expected : {
           TExpectedKey{Qt::Key_F9, false, false, Id::UpdateFields},
           TExpectedKey{Qt::Key_F9, false, true, Id::CreateField},
           TExpectedKey{Qt::Key_D, false, true, Id::ShowFontForm},
           TExpectedKey{Qt::Key_K, false, true, Id::ShowHyperlinkForm},
           TExpectedKey{Qt::Key_F12, false, false, Id::FileSaveAs},
           TExpectedKey{Qt::Key_F3, false, false, Id::FindForward},
           TExpectedKey{Qt::Key_F3, true, false, Id::FindBackward},
           TExpectedKey{Qt::Key_Escape, false, false, Id::SelectUpperLevelObject},
       }) {
    SCOPED_TRACE(QKeySequence(expected.Key).toString().toStdString());
    const uint16_t key = platform::VirtualKeyOfQtKey(expected.Key, Qt::NoModifier);
    ASSERT_NE(key, 0) << "the window's key map has no virtual key for it";
    EXPECT_EQ(Keys().GetKeyHandlerIdByShortCut(ShortCut(key, Shifts(expected.Shift, expected.Ctrl))),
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
  const QString oneAndAHalfText =
      dxToQString(platform::Format(u"%.7g%s", {1.5, platform::GetResourceString(sdxRichEditUnitsPoints)}));
  QAction* oneAndAHalf = nullptr;
  for (QAction* entry : weights->menu()->actions())
    if (entry->text() == oneAndAHalfText) oneAndAHalf = entry;
  ASSERT_NE(oneAndAHalf, nullptr) << "no " << oneAndAHalfText.toStdString() << " in the weights";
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
  // The plain text entry pastes that format alone.
  QAction* plainEntry = nullptr;
  for (QAction* entry : special->menu()->actions())
    if (entry->isVisible() && entry->text() == QStringLiteral("Неформатированный текст")) plainEntry = entry;
  ASSERT_NE(plainEntry, nullptr);
  Editor().setFocus();
  plainEntry->trigger();
  Settle();
  EXPECT_EQ(Body().GetPlainText(0, 5), u"plain");
}

}  // namespace

namespace {

// A document with each kind of part a command may meet: a header, a footer, a picture in the
// text, a table with a text box in the paragraph after it and another in the next one, two
// sections, and a table that ends the text, the caret's last place.
const char16_t* const kEveryPartRtf =
    u"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}"
    u"{\\header\\pard Колонтитул\\par}{\\footer\\pard Нижний колонтитул\\par}"
    u"\\pard Текст {\\pict\\pngblip\\picw1\\pich1 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}\\par"
    u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl один\\cell два\\cell\\row"
    // (Four empty rows more: deleting the table moves the boxes after it by many runs.)
    u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\cell\\cell\\row"
    u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\cell\\cell\\row"
    u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\cell\\cell\\row"
    u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl\\cell\\cell\\row"
    u"\\pard после {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt "
    u"надпись\\par}}}\\par"
    u"\\pard ещё {\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright900\\shpbottom600{\\shptxt "
    u"вторая\\par}}}\\par"
    // A floating picture and a drawn rectangle, each after a word of its own.
    u"\\pard рисунок{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright600\\shpbottom600{\\sp{\\sn pib}{\\sv "
    u"{\\pict\\pngblip\\picw1\\pich1 "
    u"89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d4944415478da636460f85f0f"
    u"0002870180eb47ba920000000049454e44ae426082}}}}}"
    u" фигура{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright600\\shpbottom400{\\sp{\\sn shapeType}{\\sv 1}}"
    u"{\\sp{\\sn fillColor}{\\sv 255}}}} конец\\par"
    u"\\sect\\pard второй раздел\\par"
    u"\\trowd\\cellx2000\\cellx4000\\pard\\intbl три\\cell четыре\\cell\\row"
    u"\\pard\\par}";

// The floating objects of the main text in order: what each is, a text box with its text.
std::vector<std::string> FloatingObjects(TdxDocumentModel& AModel) {
  std::vector<std::string> result;
  for (TdxFloatingObjectAnchorRun* anchor :
       GetFloatingObjectAnchorRuns(*static_cast<TdxPieceTable*>(AModel.MainPieceTable()))) {
    if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
      auto* text = static_cast<TdxSimplePieceTable*>(box->TextBox()->PieceTable());
      result.push_back("box " + platform::ToUtf8(text->GetPlainText(0, text->DocumentEndLogPosition())));
    } else if (dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) != nullptr) {
      result.push_back("picture");
    } else {
      result.push_back("shape");
    }
  }
  return result;
}

// Whether every object of ABefore is still in AAfter, in its order (an insertion may add one); a
// text box keeps its text, to which a key may have added (or whose first letter it may have
// capitalised, as after Enter).
bool KeepsEvery(const std::vector<std::string>& ABefore, const std::vector<std::string>& AAfter) {
  const auto same = [](const std::string& AOld, const std::string& ANew) {
    return QString::fromStdString(ANew).toLower().contains(QString::fromStdString(AOld).toLower());
  };
  auto next = AAfter.begin();
  for (const std::string& object : ABefore) {
    next =
        std::find_if(next, AAfter.end(), [&](const std::string& AObject) { return same(object, AObject); });
    if (next == AAfter.end()) return false;
    ++next;
  }
  return true;
}

std::string Joined(const std::vector<std::string>& AObjects) {
  std::string result;
  for (const std::string& object : AObjects) result += "[" + object + "]";
  return result;
}

// The items whose work is to remove what is selected (a selected floating object too) or to put
// another document in the window.
bool DeletesTheSelection(const QString& AWhat) {
  const QString newDocument = VellumoText(sVellumoActionNew);
  const QString cut =
      QString::fromStdU16String(GetResourceString(&sdxRichEditCommandCutSelectionMenuCaption));
  static const QStringList keys = {QStringLiteral("Del"),          QStringLiteral("Backspace"),
                                   QStringLiteral("Ctrl+Del"),     QStringLiteral("Ctrl+Backspace"),
                                   QStringLiteral("Shift+Del"),    QStringLiteral("Ctrl+X"),
                                   QStringLiteral("Ctrl+N"),       QStringLiteral("Shift+Backspace"),
                                   QStringLiteral("Num+Del"),      QStringLiteral("Ctrl+Num+Del"),
                                   QStringLiteral("Shift+Num+Del")};
  return AWhat == newDocument || AWhat == cut || keys.contains(AWhat);
}

// Every item of the ribbon (its tabs' buttons and their menus, the galleries, the quick-access bar,
// the backstage view's buttons), every key of the editor's tables and every shortcut of the
// window, each once on a fresh copy of that document, with the selection in one of its parts in
// turn: the program is still there after each, the document still saves, and what cannot run
// there is either off or says why in a message. A dialog that opens is dismissed as a user would.
class TEveryCommandTest : public TReachableCommandsTest {
 protected:
  struct TPlace {
    const char* Name;
    std::function<void()> Put;
    // Whether the selection is in the place's story (none: the main text, which it always reaches).
    std::function<bool()> Reached = nullptr;
    // The place is a floating object selected (its handles shown): only an item that deletes
    // what is selected may take it away, and the saved file keeps what stays.
    bool FloatingObject = false;
  };

  void SetUp() override {
    TReachableCommandsTest::SetUp();
    // The items reach what the process keeps for every window: the clipboard is this test's own,
    // and the spell checker's switches go back as they were.
    TdxDataObjectFormats::SetClipboard(&Clipboard);
    if (TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker()) {
      CheckingAsYouType = checker->CheckAsYouTypeOptionsObject().Active();
      AutoCorrecting = checker->AutoCorrectOptionsObject().Active();
    }
    Form->OnChooseFile = [](bool, const QString&) { return QString(); };
    Form->OnChooseMergeSource = [](const QString&) { return QString(); };
    Form->OnChooseExportFile = [](const QString&) { return QString(); };
    Form->OnPrintDialog = [](QPrinter&) { return false; };
    Form->OnPrintPreview = [](TdxReportPreviewDialog&) {};
    Form->OnDefaultPrinter = [] { return QString(); };
    Form->OnMessage = [this](const QString& AText, QMessageBox::Icon) { Messages << AText; };
    // (The galleries have no meta-object of their own: they are found among the tool buttons.)
    for (QToolButton* button : Form->findChildren<QToolButton*>())
      if (auto* gallery = dynamic_cast<TVellumoColorGallery*>(button))
        gallery->ChooseColor = [](const QColor&) { return std::optional<QColor>(); };
    // A modal window that opens (a dialog, a message of the toolkit's own) closes again at once,
    // as Cancel would close it.
    Dismisser.setInterval(10);
    QObject::connect(&Dismisser, &QTimer::timeout, [this] {
      if (QWidget* modal = QApplication::activeModalWidget()) {
        Dismissed << modal->windowTitle();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
          dialog->reject();
        else
          modal->close();
      }
    });
    Dismisser.start();
    // Every error a runner caught: each is a fault that only the runner kept from ending the
    // program (what cannot run somewhere is off, or says why in a message of its own). The
    // fixture's TearDown takes the observer out again, however the test ends.
    dxUserCommandFailureObserver() = [this](const String& AText, TdxUserCommandFailure) {
      Caught << QString::fromStdU16String(AText);
    };
  }
  void TearDown() override {
    dxUserCommandFailureObserver() = nullptr;
    TdxDataObjectFormats::SetClipboard(nullptr);
    if (TdxCustomSpellChecker* checker = dxVellumoCurrentSpellChecker()) {
      checker->AutoCorrectOptionsObject().SetActive(AutoCorrecting);
      if (checker->CheckAsYouTypeOptionsObject().Active() != CheckingAsYouType) {
        checker->CheckAsYouTypeOptionsObject().SetActive(CheckingAsYouType);
        // As the window's item does it: the editors hear of the checker anew.
        TdxSpellCheckerInstance::SetInstance(
            std::shared_ptr<TdxCustomSpellChecker>(checker, [](TdxCustomSpellChecker*) {}));
      }
    }
    Dismisser.stop();
    TReachableCommandsTest::TearDown();
  }

  // Where the selection goes before each item: the items take the places in turn.
  virtual std::vector<TPlace> Places() {
    const auto main = [this](int32_t AStart, int32_t AEnd) {
      return [this, AStart, AEnd] {
        Model().SetActivePieceTable(Model().MainPieceTable());
        Select(AStart, AEnd);
      };
    };
    const auto find = [this](const String& AWord) {
      return static_cast<int32_t>(VellumoDocumentText(Model()).find(AWord));
    };
    return {
        {"after the last table", [this] { Press(Qt::Key_End, Qt::ControlModifier); }},
        {"in a cell", main(find(u"один") + 1, find(u"один") + 1)},
        {"the picture", main(6, 7)},
        {"the text box", main(find(u"после") + 6, find(u"после") + 7)},
        {"a word", main(0, 5)},
        {"the second section", main(find(u"второй") + 2, find(u"второй") + 2)},
        {"over both sections", main(2, find(u"второй") + 3)},
        StoryPlaces()[0],
    };
  }
  // The caret in each story other than the main text, and in a cell whose table a text box
  // follows (a command there reaches past the table into the box's paragraph).
  std::vector<TPlace> StoryPlaces() {
    const auto headerFooter = [this](Id AEdit) {
      return [this, AEdit] {
        // A header is edited on the pages (an item before may have left the draft view on).
        Editor().SetActiveViewType(TdxRichEditViewType::PrintLayout);
        Settle();
        Select(0, 0);
        if (auto edit = Editor().InnerControl()->CreateCommand(AEdit)) edit->Execute();
      };
    };
    const auto activeIs = [this](bool (TdxContentTypeBase::*AIs)() const) {
      return [this, AIs] { return (Model().ActivePieceTable()->ContentType()->*AIs)(); };
    };
    return {
        {"in the header", headerFooter(Id::EditPageHeader), activeIs(&TdxContentTypeBase::IsHeaderFooter)},
        {"in the footer", headerFooter(Id::EditPageFooter), activeIs(&TdxContentTypeBase::IsHeaderFooter)},
        {"in a cell a text box follows",
         [this] {
           const int32_t cell = static_cast<int32_t>(VellumoDocumentText(Model()).find(u"один")) + 2;
           Model().SetActivePieceTable(Model().MainPieceTable());
           Select(cell, cell);
         }},
        {"in the text box",
         [this] {
           for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(Body()))
             if (auto* box = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content())) {
               Model().SetActivePieceTable(static_cast<TdxSimplePieceTable*>(box->TextBox()->PieceTable()));
               Select(2, 2);
               return;
             }
         },
         activeIs(&TdxContentTypeBase::IsTextBox)},
    };
  }

  // The document again, the selection in the next place, the window's state refreshed.
  void Prepare(int32_t AItem) {
    QCoreApplication::processEvents();
    if (Model().ActivePieceTable() != Model().MainPieceTable())
      if (auto close = Editor().InnerControl()->CreateCommand(Id::ClosePageHeaderFooter)) close->Execute();
    // (A text box has no command that closes it: the main text takes the caret back.)
    if (Model().ActivePieceTable() != Model().MainPieceTable())
      Model().SetActivePieceTable(Model().MainPieceTable());
    LoadTheDocument(AItem);
    Settle();
    const std::vector<TPlace> places = Places();
    const TPlace& place = places[static_cast<size_t>(AItem) % places.size()];
    Place = place.Name;
    place.Put();
    PlaceMissed = place.Reached && !place.Reached();
    PlaceObjects.clear();
    if (place.FloatingObject) {
      auto* selection = static_cast<TdxSelection*>(Model().Selection());
      PlaceMissed = PlaceMissed || !selection->IsFloatingObjectSelected();
      PlaceObjects = FloatingObjects(Model());
    }
    Form->UpdateActions();
    Settle();
  }
  // The document the next item runs on, read over the one before.
  virtual void LoadTheDocument(int32_t) { Editor().InnerControl()->SetRtfText(kEveryPartRtf); }
  // After an item: the window is there and the document it shows can be written.
  void ExpectStillRunning(const QString& AWhat) {
    SCOPED_TRACE(testing::Message() << AWhat.toStdString() << " with the selection " << Place);
    Settle();
    platform::UiThreadQueue::Default().Drain();
    Settle();
    EXPECT_FALSE(PlaceMissed) << "the selection was not in its place before it";
    EXPECT_TRUE(Form->isVisible()) << "the window went";
    platform::MemoryStream saved;
    EXPECT_NO_THROW(Editor().InnerControl()->SaveDocument(saved, TdxRichEditDocumentFormat::OpenXml));
    EXPECT_TRUE(Caught.isEmpty()) << "it raised: " << Caught.join(u" | ").toStdString();
    if (!PlaceObjects.empty() && !DeletesTheSelection(AWhat)) {
      EXPECT_TRUE(KeepsEvery(PlaceObjects, FloatingObjects(Model())))
          << "a floating object went: " << Joined(FloatingObjects(Model()));
      // (The next item loads its document again: the file read back may replace this one.)
      saved.SetPosition(0);
      EXPECT_NO_THROW(Editor().InnerControl()->LoadDocument(saved, TdxRichEditDocumentFormat::OpenXml));
      EXPECT_TRUE(KeepsEvery(PlaceObjects, FloatingObjects(Model())))
          << "the saved file lost a floating object: " << Joined(FloatingObjects(Model()));
    }
    Caught.clear();
    ++Ran;
  }

  // Every item of the ribbon and the backstage view, every shortcut of the window and every key of
  // the editor's tables, each once on the document made again, the selection in the next place.
  void RunEveryItem();

  QTimer Dismisser;
  QStringList Messages;
  QStringList Dismissed;
  QStringList Caught;
  platform::MemoryClipboard Clipboard;
  bool CheckingAsYouType = true;
  bool AutoCorrecting = true;
  const char* Place = "";
  bool PlaceMissed = false;
  std::vector<std::string> PlaceObjects;  // a floating object's place: the objects before the item
  int32_t Ran = 0;
};

// The items of a menu, sub-menus' too, as a user reaches them.
void CollectMenuItems(QMenu& AMenu, std::vector<QPointer<QAction>>& AItems) {
  for (QAction* action : AMenu.actions()) {
    if (action->isSeparator()) continue;
    if (action->menu() != nullptr)
      CollectMenuItems(*action->menu(), AItems);
    else
      AItems.emplace_back(action);
  }
}

void TEveryCommandTest::RunEveryItem() {
  const QString exitText = VellumoText(sVellumoActionExit);
  int32_t item = 0;
  // The ribbon's buttons, their menus and the galleries' menus.
  std::vector<QPointer<QToolButton>> buttons;
  for (QToolButton* button : Form->Ribbon().findChildren<QToolButton*>()) buttons.emplace_back(button);
  for (const QPointer<QToolButton>& button : buttons) {
    if (button == nullptr || button->text() == exitText) continue;
    Prepare(item++);
    if (auto* gallery = dynamic_cast<TVellumoGalleryButton*>(button.data())) gallery->RebuildMenu();
    std::vector<QPointer<QAction>> entries;
    if (button->menu() != nullptr) CollectMenuItems(*button->menu(), entries);
    if (entries.empty() || button->popupMode() == QToolButton::MenuButtonPopup) {
      button->click();
      ExpectStillRunning(button->text());
    }
    for (const QPointer<QAction>& entry : entries) {
      if (entry == nullptr || entry->text() == exitText) continue;
      Prepare(item++);
      if (entry != nullptr && entry->isEnabled()) entry->trigger();
      ExpectStillRunning(button->text() + QStringLiteral(" > ") + (entry ? entry->text() : QString()));
    }
  }
  // The backstage view's buttons.
  for (QPushButton* button : Form->BackstageView().findChildren<QPushButton*>()) {
    if (button->text() == exitText) continue;
    Prepare(item++);
    Form->BackstageView().Popup();
    if (button->isEnabled()) button->click();
    Form->BackstageView().HideView();
    ExpectStillRunning(button->text());
  }
  // The window's own shortcuts, but the one that ends it (Ctrl+Q).
  for (QShortcut* shortcut : Form->findChildren<QShortcut*>()) {
    if (shortcut->key() == QKeySequence(Qt::CTRL | Qt::Key_Q)) continue;
    Prepare(item++);
    emit shortcut->activated();
    ExpectStillRunning(shortcut->key().toString());
  }
  // Every key of the editor's tables, pressed on the editor.
  // The toolkit's key (and the keypad's modifier where it takes one) of each virtual key.
  std::map<uint16_t, std::pair<int, Qt::KeyboardModifiers>> qtKeys;
  for (const Qt::KeyboardModifiers keypad :
       {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
    for (int key = 0x20; key < 0x7F; ++key)
      qtKeys.emplace(platform::VirtualKeyOfQtKey(key, keypad), std::pair(key, keypad));
    for (int key = Qt::Key_Escape; key <= Qt::Key_F24; ++key)
      qtKeys.emplace(platform::VirtualKeyOfQtKey(key, keypad), std::pair(key, keypad));
  }
  for (const TdxKeyboardTableKind kind : {TdxKeyboardTableKind::Navigation, TdxKeyboardTableKind::Control,
                                          TdxKeyboardTableKind::PageBreak, TdxKeyboardTableKind::Main})
    for (const TdxKeyboardTableRow& row : TdxControlCommandRegistry::KeyboardTable(kind)) {
      const uint16_t virtualKey = row.ByChar ? static_cast<uint16_t>(row.Character) : row.Key;
      const auto found = qtKeys.find(virtualKey);
      ASSERT_NE(found, qtKeys.end()) << "no key of the toolkit for " << virtualKey;
      Qt::KeyboardModifiers modifiers = found->second.second;
      if (row.Shift.Contains(TShiftStateItem::ssShift)) modifiers |= Qt::ShiftModifier;
      if (row.Shift.Contains(TShiftStateItem::ssCtrl)) modifiers |= Qt::ControlModifier;
      if (row.Shift.Contains(TShiftStateItem::ssAlt)) modifiers |= Qt::AltModifier;
      Prepare(item++);
      Editor().setFocus();
      Press(found->second.first, modifiers);
      ExpectStillRunning(QKeySequence(found->second.first | modifiers).toString());
    }
  EXPECT_GT(Ran, 300);
  std::cout << Ran << " items, keys and shortcuts; messages: " << Messages.join(u" | ").toStdString()
            << "; dialogs dismissed: " << Dismissed.size() << std::endl;
}

TEST_F(TEveryCommandTest, EveryItemKeyAndShortcutLeavesTheProgramRunning) { RunEveryItem(); }

// The same items, keys and shortcuts, each with the selection in one story: what works in the main
// text works there too, or is off.
class TEveryCommandInAStoryTest : public TEveryCommandTest, public ::testing::WithParamInterface<int32_t> {
 protected:
  std::vector<TPlace> Places() override { return {StoryPlaces()[static_cast<size_t>(GetParam())]}; }
};

TEST_P(TEveryCommandInAStoryTest, EveryItemKeyAndShortcutWorksThereOrIsOff) { RunEveryItem(); }

std::string StoryName(const ::testing::TestParamInfo<int32_t>& AInfo) {
  const char* const names[] = {"Header", "Footer", "CellBeforeATextBox", "TextBox"};
  return names[AInfo.param];
}

INSTANTIATE_TEST_SUITE_P(Stories, TEveryCommandInAStoryTest, ::testing::Values(0, 1, 2, 3), StoryName);

// The same items, keys and shortcuts, each with a floating object selected as a click selects it:
// a text box, a floating picture, a drawn rectangle.
class TEveryCommandWithAFloatingObjectTest : public TEveryCommandTest,
                                             public ::testing::WithParamInterface<int32_t> {
 protected:
  std::vector<TPlace> Places() override {
    const char* const names[] = {"the text box selected", "the floating picture selected",
                                 "the drawn rectangle selected"};
    // The first text box, then the picture and the rectangle after the second one.
    const int32_t anchor = GetParam() == 0 ? 0 : GetParam() + 1;
    return {{names[GetParam()],
             [this, anchor] {
               Model().SetActivePieceTable(Model().MainPieceTable());
               int32_t seen = 0;
               for (int32_t i = 0; i < Body().Runs()->Count(); ++i)
                 if (dynamic_cast<TdxFloatingObjectAnchorRun*>(Body().Runs()->GetItem(i)) != nullptr &&
                     seen++ == anchor) {
                   const int32_t at = TdxDocumentModelPosition::FromRunStart(&Body(), i).LogPosition();
                   Select(at, at + 1);
                   return;
                 }
             },
             nullptr, true}};
  }
};

TEST_P(TEveryCommandWithAFloatingObjectTest, OnlyTheDeletingItemsTakeTheObjectAway) { RunEveryItem(); }

std::string FloatingObjectName(const ::testing::TestParamInfo<int32_t>& AInfo) {
  const char* const names[] = {"TextBox", "Picture", "Shape"};
  return names[AInfo.param];
}

INSTANTIATE_TEST_SUITE_P(FloatingObjects, TEveryCommandWithAFloatingObjectTest, ::testing::Values(0, 1, 2),
                         FloatingObjectName);

// The same items, keys and shortcuts, each on a document that came after another in the window: a
// new one, another file opened, the same file read again. Before it the selection was in one of
// the places in turn (a letter, the picture, the drawn rectangle, the text box selected and its
// text, a cell, the header) and the mouse went over the page, which lays the selection out for the
// handles and lets the caret, the rulers and the status bar find their places; then a click on the
// new document's page, two letters typed, Shift+Left and the mouse over the page again. Whatever
// the editor kept of the document before is let go of: the letters reach the new document, and the
// item then runs on it with the selection in its place.
enum class TNextDocument { New, Open, Reload };

class TEveryCommandAfterAnotherDocumentTest : public TEveryCommandTest,
                                              public ::testing::WithParamInterface<TNextDocument> {
 protected:
  void SetUp() override {
    TEveryCommandTest::SetUp();
    if (HasFatalFailure()) return;
    // The parts' document as a file of its own, for Open and the reload to read.
    File = platform::FromUtf8(Scratch.filePath(QStringLiteral("parts.docx")).toStdString());
    Editor().InnerControl()->SetRtfText(kEveryPartRtf);
    Editor().SaveDocument(File, TdxRichEditDocumentFormat::OpenXml);
    Settle();
    QFile saved(QString::fromStdU16String(File));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    Pristine = saved.readAll();
  }
  // Open and the reload read the file as SetUp wrote it: an item before (Save) may have written
  // over it.
  void OpenTheFile() {
    QFile file(QString::fromStdU16String(File));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(Pristine), Pristine.size());
    file.close();
    ASSERT_TRUE(Form->LoadDocumentFromFile(File));
  }
  std::vector<TPlace> Places() override {
    std::vector<TPlace> places = TEveryCommandTest::Places();
    const std::vector<TPlace> stories = StoryPlaces();
    places.push_back(stories[3]);  // the caret in the text box
    const char* const names[] = {"the text box selected", "the floating picture selected",
                                 "the drawn rectangle selected"};
    for (int32_t object = 0; object < 3; ++object)
      places.push_back(
          {names[object], [this, object] {
             const int32_t anchor = object == 0 ? 0 : object + 1;
             Model().SetActivePieceTable(Model().MainPieceTable());
             int32_t seen = 0;
             for (int32_t i = 0; i < Body().Runs()->Count(); ++i)
               if (dynamic_cast<TdxFloatingObjectAnchorRun*>(Body().Runs()->GetItem(i)) != nullptr &&
                   seen++ == anchor) {
                 const int32_t at = TdxDocumentModelPosition::FromRunStart(&Body(), i).LogPosition();
                 Select(at, at + 1);
                 return;
               }
           }});
    return places;
  }
  void LoadTheDocument(int32_t AItem) override {
    // The document before, with the selection in a place of its own, the mouse over its page.
    if (GetParam() == TNextDocument::Reload)
      OpenTheFile();
    else
      Editor().InnerControl()->SetRtfText(kEveryPartRtf);
    Settle();
    const std::vector<TPlace> places = Places();
    const TPlace& before = places[static_cast<size_t>(AItem * 5 + 3) % places.size()];
    before.Put();
    Form->UpdateActions();
    Settle();
    Editor().grab();
    SweepMouse();
    switch (GetParam()) {
      case TNextDocument::New:
        ASSERT_TRUE(Form->NewDocument());
        break;
      case TNextDocument::Open:
      case TNextDocument::Reload:
        OpenTheFile();
        break;
    }
    Settle();
    Editor().grab();
    ClickTheFirstPage(AItem % 4);
    ASSERT_EQ(AllText().find("ab"), std::string::npos);
    Type(QStringLiteral("ab"));
    Press(Qt::Key_Left, Qt::ShiftModifier);
    Editor().grab();
    SweepMouse();
    const std::string typed = AllText();
    EXPECT_NE(typed.find("ab"), std::string::npos)
        << "the letters typed after " << before.Name << ": " << typed;
    // A new document has none of the parts: the item's own place is put in the parts read again.
    if (GetParam() == TNextDocument::New) Editor().InnerControl()->SetRtfText(kEveryPartRtf);
  }
  // The main text and every text box's, where a click and two letters may have gone.
  std::string AllText() {
    return platform::ToUtf8(VellumoDocumentText(Model())) + Joined(FloatingObjects(Model()));
  }

  String File;
  QByteArray Pristine;
};

TEST_P(TEveryCommandAfterAnotherDocumentTest, EveryItemKeyAndShortcutWorksOnIt) { RunEveryItem(); }

std::string NextDocumentName(const ::testing::TestParamInfo<TNextDocument>& AInfo) {
  const char* const names[] = {"New", "Open", "Reload"};
  return names[static_cast<int>(AInfo.param)];
}

INSTANTIATE_TEST_SUITE_P(AfterAnotherDocument, TEveryCommandAfterAnotherDocumentTest,
                         ::testing::Values(TNextDocument::New, TNextDocument::Open, TNextDocument::Reload),
                         NextDocumentName);

}  // namespace
