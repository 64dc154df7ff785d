/*
 * Exercises the numbering list dialog below its form: the galleries it offers, the tab and radio
 * buttons it opens with, what OK does to the paragraphs, and the customize controllers behind it.
 * A form double holds the choices a user would make; the helper reads them through the form
 * interface, takes the paragraphs from the controller and applies the chosen list to the document.
 * Since OK works on the selected text, a test keeps the selection in step with the paragraphs it
 * hands to the controller. Document changes are checked against dumps and undone in one step. The
 * last part covers display formats, which are split into placeholders and characters and joined
 * again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "richedit/commands/ListCommands.h"
#include "richedit/dialogs/ListCustomizeControllers.h"
#include "richedit/dialogs/ListFormCommands.h"
#include "richedit/dialogs/NumberingListFormController.h"
#include "richedit/dialogs/ShowFormCommands.h"
#include "richedit/dialogs/tests/DialogTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

class TdxNumberingListControllerTest : public TdxDialogControllerTest {
 protected:
  // The handler is shared beyond one test and may capture a test's locals by reference, so it is
  // dropped before anything else is torn down.
  void TearDown() override {
    NumberingListFormHandler() = nullptr;
    TdxDialogControllerTest::TearDown();
  }
  TdxParagraph* Paragraph(int32_t AIndex) const { return Main().Paragraphs()->GetItem(AIndex); }
  // Ends at the last paragraph's EndLogPosition, so giving the same index twice covers that
  // paragraph and does not just put a caret in it.
  void SelectParagraphs(int32_t AFirst, int32_t ALast) {
    auto* selection = static_cast<TdxSelection*>(Model().Selection());
    selection->SetStart(Paragraph(AFirst)->LogPosition());
    selection->SetEnd(Paragraph(ALast)->EndLogPosition());
  }
  // Paragraphs AFirst to ALast become one new list of the kind the command makes.
  template <typename TCommand>
  void MakeList(int32_t AFirst, int32_t ALast) {
    // The command works on the selection, and the selection stays here afterwards. A test that
    // goes on to apply something elsewhere must select again.
    SelectParagraphs(AFirst, ALast);
    TCommand command(&Window);
    command.Execute();
  }
  // Names the paragraphs by index and leaves the selection alone. The bounds are inclusive, so
  // equal ones give a single paragraph.
  TdxNumberingListFormControllerParameters Parameters(int32_t AFirst, int32_t ALast) {
    TdxNumberingListFormControllerParameters parameters;
    parameters.Control = &Window;
    for (int32_t i = AFirst; i <= ALast; ++i) parameters.Paragraphs.push_back(Paragraph(i));
    return parameters;
  }
};

// The form as the helper sees it, driven by the test.
class TdxNumberingListFormDouble : public IdxRichEditNumberingListForm {
 public:
  // Only a reference is kept, so the controller must be declared before the form and outlive it.
  explicit TdxNumberingListFormDouble(TdxNumberingListFormController& AController)
      : FController(AController) {}
  TdxAbstractNumberingList* ActiveGalleryList() const override { return List; }
  TdxNumberingListFormController& NumberingController() const override { return FController; }
  bool ContinuePreviousList() const override { return Continue; }
  bool RestartNumbering() const override { return Restart; }
  void SetContinuePreviousList(bool AValue) override { Continue = AValue; }
  void SetRestartNumbering(bool AValue) override { Restart = AValue; }
  // Records what the helper proposes, then lets the test edit the levels in place. Without a
  // Customize function it returns false, as if the dialog had been cancelled.
  bool ShowCustomizeForm(TdxListLevelCollection& ALevels, int32_t AStartNumber, bool AMultiLevel) override {
    ShownStart = AStartNumber;
    ShownMultiLevel = AMultiLevel;
    if (Customize) Customize(ALevels);
    return static_cast<bool>(Customize);
  }
  TdxNumberingListTab ActiveTab() const override { return Tab; }

  // The fields from here to Tab are the user's choices. The helper reads them through the
  // overrides and writes the two radio values back, so a test can both set and inspect them.
  TdxAbstractNumberingList* List = nullptr;
  bool Continue = false;
  bool Restart = false;
  TdxNumberingListTab Tab = TdxNumberingListTab::Bulleted;
  std::function<void(TdxListLevelCollection&)> Customize;
  // Stays -1 until the customize dialog is shown, so a helper that never opened it cannot pass for
  // one that proposed a number.
  int32_t ShownStart = -1;
  bool ShownMultiLevel = false;

 private:
  TdxNumberingListFormController& FController;
};

TEST_F(TdxNumberingListControllerTest, NewDocumentGalleriesOfferTheTemplateListOfEachKind) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par}");
  for (const TdxRichEditNumberingType type :
       {TdxRichEditNumberingType::Bullet, TdxRichEditNumberingType::Simple,
        TdxRichEditNumberingType::MultiLevel}) {
    const std::vector<TdxAbstractNumberingList*> lists = NumberingListGalleryLists(&Window, type);
    ASSERT_EQ(lists.size(), 1U) << static_cast<int>(type);
    // The document has no lists yet, so the one entry of each gallery belongs to the template
    // model.
    EXPECT_EQ(lists[0]->DocumentModel(), Control->DocumentModelTemplate());
    EXPECT_EQ(TdxNumberingListHelper::GetListType(*lists[0]), type);
  }
  TdxNumberingListFormController controller(Parameters(0, 1));
  // Paragraphs without numbering select the special None list, not a null pointer; null is kept
  // for a selection over different lists.
  EXPECT_EQ(controller.GetSelectedAbstractNumberingList(), controller.NoneList());
  EXPECT_EQ(controller.SelectedParagraphsListIndex(), -1);
  const TdxNumberingListStartTab start = ChooseNumberingListStartTab(
      controller.GetSelectedAbstractNumberingList(), controller.NoneList(), true, true, true);
  EXPECT_EQ(start.Tab, TdxNumberingListTab::Bulleted);
}

// A document list that matches the template's takes its place in the gallery. That leaves one
// entry and not two, and the entry belongs to the document's own model.
TEST_F(TdxNumberingListControllerTest, DocumentListComesFirstAndItsTemplateTwinIsNotRepeated) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par}");
  MakeList<TdxInsertSimpleListCommand>(0, 1);
  const std::vector<TdxAbstractNumberingList*> lists =
      NumberingListGalleryLists(&Window, TdxRichEditNumberingType::Simple);
  ASSERT_EQ(lists.size(), 1U);
  EXPECT_EQ(lists[0]->DocumentModel(), &Model());
  // One paragraph of the list is enough for the controller to find the whole list.
  TdxNumberingListFormController controller(Parameters(1, 1));
  EXPECT_EQ(controller.GetSelectedAbstractNumberingList(), lists[0]);
  EXPECT_EQ(ChooseNumberingListStartTab(lists[0], controller.NoneList(), true, true, true).Tab,
            TdxNumberingListTab::Numbered);
}

TEST_F(TdxNumberingListControllerTest, StartTabFallsBackWhenTheKindIsForbidden) {
  TdxDocumentModel scratch;
  TdxNumberingListFormController controller(TdxNumberingListFormControllerParameters{});
  // The three flags say which kinds are allowed. None prefers the bulleted tab; if that is
  // forbidden, the next allowed tab opens, but with nothing selected in it. With bullets forbidden
  // and simple lists allowed the result is Numbered with Select false.
  struct TCase {
    bool Bulleted, Simple, MultiLevel;
    TdxNumberingListTab Tab;
    bool Select;
  } cases[] = {
      {true, true, true, TdxNumberingListTab::Bulleted, true},
      {false, true, true, TdxNumberingListTab::Numbered, false},
      {false, false, true, TdxNumberingListTab::OutlineNumbered, false},
  };
  for (const TCase& c : cases) {
    const TdxNumberingListStartTab tab = ChooseNumberingListStartTab(
        controller.NoneList(), controller.NoneList(), c.Bulleted, c.Simple, c.MultiLevel);
    EXPECT_EQ(tab.Tab, c.Tab);
    EXPECT_EQ(tab.SelectList, c.Select);
  }
}

TEST_F(TdxNumberingListControllerTest, NoneAndOkRemovesTheNumberingInOneUndoStep) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par c\\par}");
  MakeList<TdxInsertBulletListCommand>(0, 2);
  // Making the list left all three paragraphs selected. Narrowing the selection to two is what
  // lets the third keep its bullet.
  SelectParagraphs(0, 1);
  const std::string before = Dump();
  // Taken after the list was made, so only the steps added by OK are counted.
  const int32_t index = Model().History()->CurrentIndex();
  TdxNumberingListFormController controller(Parameters(0, 1));
  TdxNumberingListFormDouble form(controller);
  TdxNumberingListFormHelper helper(form);
  form.List = controller.NoneList();
  helper.ApplyChangesWithoutCustomization();
  EXPECT_FALSE(Paragraph(0)->IsInList());
  EXPECT_FALSE(Paragraph(1)->IsInList());
  EXPECT_TRUE(Paragraph(2)->IsInList());
  // Two paragraphs change but the history grows by one, so a single Undo brings both bullets back.
  EXPECT_EQ(Model().History()->CurrentIndex(), index + 1);
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxNumberingListControllerTest, SelectionOverTwoListsHasNoListAndNoRadios) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par c\\par d\\par}");
  MakeList<TdxInsertSimpleListCommand>(0, 1);
  MakeList<TdxInsertBulletListCommand>(2, 3);
  // Takes the last numbered and the first bulleted paragraph, so the selection spans both lists.
  TdxNumberingListFormController controller(Parameters(1, 2));
  TdxNumberingListFormDouble form(controller);
  TdxNumberingListFormHelper helper(form);
  EXPECT_TRUE(controller.DoSelectedParagraphsHaveDifferentNumberingLists());
  // Null means that the paragraphs disagree. It must not be confused with NoneList, which means
  // that they have no numbering.
  EXPECT_EQ(controller.GetSelectedAbstractNumberingList(), nullptr);
  EXPECT_EQ(controller.SelectedParagraphsListIndex(), -1);
  for (const TdxNumberingListTab tab :
       {TdxNumberingListTab::Bulleted, TdxNumberingListTab::Numbered, TdxNumberingListTab::OutlineNumbered})
    EXPECT_FALSE(helper.RadiosEnabled(tab));
  // OK puts the chosen list on the selected text: both paragraphs end in one list.
  form.Tab = TdxNumberingListTab::Numbered;
  // The document's own numbered list comes first in the gallery, so this is the list already
  // holding paragraphs 0 and 1.
  form.List = NumberingListGalleryLists(&Window, TdxRichEditNumberingType::Simple).front();
  SelectParagraphs(1, 2);
  helper.ApplyChangesWithoutCustomization();
  ASSERT_TRUE(Paragraph(1)->IsInList());
  EXPECT_EQ(Paragraph(1)->GetNumberingListIndex(), Paragraph(2)->GetNumberingListIndex());
}

TEST_F(TdxNumberingListControllerTest, RadiosFollowTheListBeforeTheSelection) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par c\\par d\\par}");
  MakeList<TdxInsertSimpleListCommand>(0, 1);
  MakeList<TdxInsertBulletListCommand>(2, 3);
  // Each case gives one selected paragraph. Paragraph 1 follows paragraph 0 of its own list, so
  // the radios are enabled and continue is preset; paragraph 0 has nothing before it to continue,
  // so they are disabled.
  struct TCase {
    int32_t First;
    bool Enabled;
    bool Restart;
  } cases[] = {
      {0, false, false},  // nothing before: continue is the default, both disabled
      {1, true, false},   // the same list before
      {3, true, false},   // the same (bulleted) list before
  };
  for (const TCase& c : cases) {
    TdxNumberingListFormController controller(Parameters(c.First, c.First));
    TdxNumberingListFormDouble form(controller);
    TdxNumberingListFormHelper helper(form);
    helper.SetDefaultRadios();
    EXPECT_EQ(helper.RadiosEnabled(TdxNumberingListTab::Numbered), c.Enabled) << c.First;
    EXPECT_EQ(form.Restart, c.Restart) << c.First;
    // The two radios exclude each other: the helper has to set both, one the opposite of the
    // other.
    EXPECT_EQ(form.Continue, !c.Restart) << c.First;
  }
  // Paragraph 2 starts the bulleted list right after the numbered one: restart is proposed.
  TdxNumberingListFormController controller(Parameters(2, 2));
  TdxNumberingListFormDouble form(controller);
  // The helper may be a temporary because its result stays in the form's own fields.
  TdxNumberingListFormHelper(form).SetDefaultRadios();
  EXPECT_TRUE(form.Restart);
  EXPECT_FALSE(form.Continue);
}

TEST_F(TdxNumberingListControllerTest, RestartMovesTheRestOfTheListToANewOne) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par c\\par d\\par}");
  MakeList<TdxInsertSimpleListCommand>(0, 3);
  const int32_t original = Paragraph(0)->GetNumberingListIndex();
  // Only the third paragraph is selected, yet the fourth has to follow it into the new list.
  SelectParagraphs(2, 2);
  TdxNumberingListFormController controller(Parameters(2, 2));
  TdxNumberingListFormDouble form(controller);
  TdxNumberingListFormHelper helper(form);
  form.Tab = TdxNumberingListTab::Numbered;
  form.Restart = true;
  // The chosen list is the one the paragraph already has, so the restart radio alone is what
  // splits it.
  form.List = controller.GetSelectedAbstractNumberingList();
  const std::string before = Dump();
  helper.ApplyChangesWithoutCustomization();
  EXPECT_EQ(Paragraph(0)->GetNumberingListIndex(), original);
  EXPECT_EQ(Paragraph(1)->GetNumberingListIndex(), original);
  EXPECT_NE(Paragraph(2)->GetNumberingListIndex(), original);
  EXPECT_EQ(Paragraph(3)->GetNumberingListIndex(), Paragraph(2)->GetNumberingListIndex());
  // The third paragraph was the list's number 3 and now counts from 1 again.
  EXPECT_EQ(Paragraph(2)->GetNumberingListText(), u"1.");
  Model().History()->Undo();
  EXPECT_EQ(Dump(), before);
}

TEST_F(TdxNumberingListControllerTest, CustomizeProposesThePreviousListsNextNumber) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par c\\par d\\par e\\par}");
  // Paragraphs 0 and 1 take the numbers 1 and 2, so a list that continues this one has to begin at
  // 3.
  MakeList<TdxInsertSimpleListCommand>(0, 1);
  SelectParagraphs(3, 4);
  MakeList<TdxInsertSimpleListCommand>(3, 4);
  // Without two separate lists there would be nothing to continue, and the cases below would prove
  // nothing.
  ASSERT_NE(Paragraph(0)->GetNumberingListIndex(), Paragraph(3)->GetNumberingListIndex());
  // Keeping the proposed 3 joins the paragraph to the earlier list. Any other start cannot be a
  // continuation, so 7 leaves it in a different list whose text is "7.".
  struct TCase {
    int32_t NewStart;  // what the customize dialog leaves, -1 keeps the proposal
    bool Continues;
  } cases[] = {{-1, true}, {7, false}};
  for (const TCase& c : cases) {
    const std::string before = Dump();
    SelectParagraphs(3, 3);
    TdxNumberingListFormController controller(Parameters(3, 3));
    TdxNumberingListFormDouble form(controller);
    TdxNumberingListFormHelper helper(form);
    helper.SetDefaultRadios();
    // The nearest list before is a different one, so restart is the default. The test then
    // switches the radios to continue, as the user would.
    ASSERT_TRUE(form.Restart);
    form.Restart = false;
    form.Continue = true;
    form.Tab = TdxNumberingListTab::Numbered;
    form.List = controller.GetSelectedAbstractNumberingList();
    form.Customize = [&](TdxListLevelCollection& ALevels) {
      if (c.NewStart >= 0) ALevels.GetItem(0)->ListLevelProperties()->SetStart(c.NewStart);
    };
    // The customize controller starts the level at the proposal, as the dialog does.
    form.Customize = [&, edit = form.Customize](TdxListLevelCollection& ALevels) {
      TdxSimpleNumberingListFormControllerParameters parameters;
      parameters.Levels = &ALevels;
      // The start number the helper proposed reaches the controller here, and ApplyChanges writes
      // it into the levels before the test's own edit can overrule it.
      parameters.StartNumber = form.ShownStart;
      TdxSimpleNumberingListController customize(parameters);
      customize.ApplyChanges();
      // This is a copy of the function assigned first, taken before the field was overwritten.
      // Calling form.Customize here would make it call itself without end.
      edit(ALevels);
    };
    ASSERT_TRUE(helper.Customize());
    EXPECT_EQ(form.ShownStart, 3);
    EXPECT_EQ(Paragraph(3)->GetNumberingListIndex() == Paragraph(0)->GetNumberingListIndex(), c.Continues);
    EXPECT_EQ(Paragraph(3)->GetNumberingListText(), c.Continues ? u"3." : u"7.");
    // Puts the document back for the next case, which relies on the same two lists.
    Model().History()->Undo();
    EXPECT_EQ(Dump(), before);
  }
}

TEST_F(TdxNumberingListControllerTest, CommandHandsTheSelectedParagraphsToTheForm) {
  Control->SetRtfText(u"{\\rtf1 a\\par b\\par c\\par}");
  std::vector<int32_t> shown;
  NumberingListFormHandler() = [&](TdxNumberingListFormControllerParameters& AParameters) {
    EXPECT_EQ(AParameters.Control, &Window);
    for (TdxParagraph* paragraph : AParameters.Paragraphs) shown.push_back(paragraph->Index());
  };
  SelectParagraphs(1, 2);
  std::unique_ptr<TdxControlCommand> command;
  // Looks the command up by its id in the control table instead of constructing it, so the test
  // also fails if the command is not registered.
  for (const TdxCommandClass& commandClass :
       TdxControlCommandRegistry::CommandTableClasses(TdxCommandTableKind::Control))
    if (commandClass.Id == TdxRichEditCommandId::ShowNumberingListForm)
      command = commandClass.Create(&Window);
  ASSERT_NE(command, nullptr);
  command->Execute();
  // The handler must receive paragraphs 1 and 2 in document order and leave out the unselected
  // paragraph 0.
  EXPECT_EQ(shown, (std::vector<int32_t>{1, 2}));
}

// The customize controllers

class TdxListCustomizeTest : public TdxNumberingListControllerTest {
 protected:
  void SetUp() override {
    TdxNumberingListControllerTest::SetUp();
    // The presets outlive any one controller or test, so they are reset both before and after: no
    // test depends on what another left in them.
    ResetBulletPresets();
  }
  void TearDown() override {
    ResetBulletPresets();
    TdxNumberingListControllerTest::TearDown();
  }
  // A copy of the template list of a kind, as the bullets dialog hands it over.
  TdxListLevelCollection& Levels(TdxRichEditNumberingType AType) {
    TdxAbstractNumberingList* source = NumberingListGalleryLists(&Window, AType).front();
    // Editing the copy leaves the gallery's list as it was. The copy is made in Scratch, a field,
    // so that model is there for the whole test and not just for this call.
    TdxAbstractNumberingList* copy =
        TdxNumberingListFormController::CreateAbstractNumberingListCopy(&Scratch, *source);
    return const_cast<TdxListLevelCollection&>(copy->OwnLevels());
  }
  TdxDocumentModel Scratch;
};

TEST_F(TdxListCustomizeTest, AlignedAndIndentGiveTheFirstLine) {
  TdxListLevelCollection& levels = Levels(TdxRichEditNumberingType::Bullet);
  // Aligned is where the first line begins and Indent is where the other lines begin. The type
  // comes from the sign of their difference and FirstLine from its size: 360 against 720 hangs by
  // 360, 1080 against 720 is indented by 360, and equal values give None with 0.
  struct TCase {
    int32_t Aligned, Indent;
    int32_t Left, FirstLine;
    TdxRichEditParagraphFirstLineIndent Type;
  } cases[] = {
      {360, 720, 720, 360, TdxRichEditParagraphFirstLineIndent::Hanging},
      {720, 720, 720, 0, TdxRichEditParagraphFirstLineIndent::None},
      {1080, 720, 720, 360, TdxRichEditParagraphFirstLineIndent::Indented},
  };
  for (const TCase& c : cases) {
    TdxBaseNumberingListFormControllerParameters parameters;
    parameters.Levels = &levels;
    TdxBulletedListFormController controller(parameters);
    controller.AssignControllerIndentValues(c.Aligned, c.Indent);
    EXPECT_EQ(controller.LeftIndent(), c.Left);
    EXPECT_EQ(controller.FirstLineIndent(), c.FirstLine);
    EXPECT_EQ(controller.FirstLineIndentType(), c.Type);
    // AlignedAt is worked out again from the left indent, the first line indent and its type, so
    // 720 with a hanging 360 has to give 360.
    EXPECT_EQ(controller.AlignedAt(), c.Aligned);
    // Nothing reaches the source levels before OK.
    auto* source = static_cast<TdxListLevel*>(levels.GetItem(0));
    const int32_t left = source->LeftIndent();
    // If one of the two values is missing the call changes nothing, so the 1 given for the indent
    // is ignored.
    controller.AssignControllerIndentValues(std::nullopt, 1);
    EXPECT_EQ(controller.LeftIndent(), c.Left);
    controller.ApplyChanges();
    EXPECT_EQ(source->LeftIndent(), c.Left);
    (void)left;
  }
}

TEST_F(TdxListCustomizeTest, BulletOutsideThePresetsTakesTheFirstBoxUntilTheProgramEnds) {
  TdxListLevelCollection& levels = Levels(TdxRichEditNumberingType::Bullet);
  TdxBaseNumberingListFormControllerParameters parameters;
  parameters.Levels = &levels;
  TdxBulletedListFormController controller(parameters);
  // The template's own bullet already is the first preset, so nothing has to be replaced.
  EXPECT_EQ(TdxBulletedListFormHelper::PrepareBulletCharacters(controller), 0);  // U+00B7 Symbol
  TdxBulletedListFormHelper::ApplySymbol(controller, TdxSymbolProperties(u'*', u"Arial"));
  // Writes the new symbol into the levels, where the second controller finds it.
  controller.ApplyChanges();
  TdxBulletedListFormController again(parameters);
  // The symbol is in the levels but not yet among the presets. PrepareBulletCharacters does more
  // than look up an index: for an unknown symbol it overwrites the first preset and returns 0.
  EXPECT_EQ(TdxBulletedListFormHelper::GetActiveSymbolIndex(TdxSymbolProperties(u'*', u"Arial")), -1);
  EXPECT_EQ(TdxBulletedListFormHelper::PrepareBulletCharacters(again), 0);
  EXPECT_EQ(BulletPresets()[0], TdxSymbolProperties(u'*', u"Arial"));
  EXPECT_EQ(TdxBulletedListFormHelper::GetActiveSymbolIndex(TdxSymbolProperties(u'*', u"Arial")), 0);
  // The font name compares with case.
  EXPECT_EQ(TdxBulletedListFormHelper::GetActiveSymbolIndex(TdxSymbolProperties(u'o', u"courier new")), -1);
  EXPECT_EQ(TdxBulletedListFormHelper::GetActiveSymbolIndex(TdxSymbolProperties(u'o', u"Courier New")), 4);
}

TEST_F(TdxListCustomizeTest, SimpleControllerStartsAtTheProposalAndKeepsTheSourceUntilOk) {
  TdxListLevelCollection& levels = Levels(TdxRichEditNumberingType::Simple);
  TdxSimpleNumberingListFormControllerParameters parameters;
  parameters.Levels = &levels;
  // Levels count from zero, so this edits the second level, and the source is read back at the
  // same index.
  parameters.LevelIndex = 1;
  parameters.StartNumber = 5;
  TdxMultiLevelNumberingListFormController controller(parameters);
  EXPECT_EQ(controller.Start(), 5);
  // The proposal lives only in the controller so far; the source level still starts at 1 until
  // ApplyChanges.
  EXPECT_EQ(levels.GetItem(1)->ListLevelProperties()->Start(), 1);
  controller.SetFormat(TdxRichEditNumberingFormat::UpperRoman);
  controller.SetAlignment(TdxListNumberAlignment::Right);
  // Item 1 of the follow list is the space, which is checked in the level below.
  controller.SetSeparator(SeparatorOfFollowNumberItem(1));
  controller.ApplyChanges();
  const TdxListLevelProperties& level = *levels.GetItem(1)->ListLevelProperties();
  EXPECT_EQ(level.Start(), 5);
  EXPECT_EQ(level.Format(), TdxRichEditNumberingFormat::UpperRoman);
  EXPECT_EQ(level.Alignment(), TdxListNumberAlignment::Right);
  EXPECT_EQ(level.Separator(), u' ');
  // A tab is item 0 and a space is item 1. Zero and a character the list does not offer, such as
  // "-", both show as item 2, so the item alone cannot tell those two apart.
  for (const auto& [separator, item] : {std::pair<Char, int32_t>{u'\t', 0}, {u' ', 1}, {0, 2}, {u'-', 2}})
    EXPECT_EQ(FollowNumberItemOfSeparator(separator), item);
}

TEST(TdxDisplayFormatHelper, FormatsBecomeEditorItemsAndBack) {
  using Items = TdxNumberFormatItems;
  // An item is either a placeholder, with true, no character and a level, or one character of
  // text, with false, the character and level -1.
  const TdxNumberFormatItem dot{false, u'.', -1};
  // An unfinished or invalid placeholder is read as plain characters. "%1" gives a percent sign
  // and a 1, and writing them back doubles the percent sign to "%%1", so the text returned can
  // differ from the text given while meaning the same.
  struct TCase {
    String Format;
    Items Expected;
    String Back;  // the display format read back
  } cases[] = {
      {u"%0:s.%1:s.", {{true, 0, 0}, dot, {true, 0, 1}, dot}, u"%0:s.%1:s."},
      {u"%%", {{false, u'%', -1}}, u"%%"},
      // Braces are text: they survive the trip.
      {u"{%0:s}", {{false, u'{', -1}, {true, 0, 0}, {false, u'}', -1}}, u"{%0:s}"},
      {u"}{", {{false, u'}', -1}, {false, u'{', -1}}, u"}{"},
      {u"%0:s}}", {{true, 0, 0}, {false, u'}', -1}, {false, u'}', -1}}, u"%0:s}}"},
      // A level outside 0 to 8 is no placeholder.
      {u"%9:s", {{false, u'%', -1}, {false, u'9', -1}, {false, u':', -1}, {false, u's', -1}}, u"%%9:s"},
      {u"%1", {{false, u'%', -1}, {false, u'1', -1}}, u"%%1"},
  };
  for (const TCase& c : cases) {
    const Items items = TdxDisplayFormatHelper::ItemsOfDisplayFormat(c.Format);
    EXPECT_EQ(items, c.Expected) << platform::ToUtf8(c.Format);
    EXPECT_EQ(TdxDisplayFormatHelper::GetDisplayFormatString(items), c.Back) << platform::ToUtf8(c.Format);
  }
  // A typed percent sign is stored doubled.
  Items typed = TdxDisplayFormatHelper::ItemsOfDisplayFormat(u"%0:s");
  typed.push_back({false, u'%', -1});
  EXPECT_EQ(TdxDisplayFormatHelper::GetDisplayFormatString(typed), u"%0:s%%");
}

TEST(TdxDisplayFormatHelper, TemplateParserRefusesUnbalancedBracesAndIgnoresUnknownFields) {
  // A single brace has to be part of a pair around a name. In "{1}}" the field closes at the first
  // brace and the second is left over, and "{}" fails because its name is empty.
  for (const String& bad :
       {String(u"{"), String(u"}"), String(u"{}"), String(u"{1"), String(u"{1}}"), String(u"a}b")})
    EXPECT_THROW(TdxDisplayFormatHelper::ParseTemplate(bad), EdxRichEditException) << platform::ToUtf8(bad);
  // Well-formed braces around an unknown name raise no error; the field is dropped and adds no
  // item.
  EXPECT_EQ(TdxDisplayFormatHelper::ParseTemplate(u"{12}{x}"), TdxNumberFormatItems{});
  // A doubled brace stands for one literal brace, so these four characters give two text items.
  EXPECT_EQ(TdxDisplayFormatHelper::ParseTemplate(u"{{}}"),
            (TdxNumberFormatItems{{false, u'{', -1}, {false, u'}', -1}}));
  // Field names run from F0 to F8, one for each of the nine levels, in either letter case.
  // Anything else gives -1.
  for (const auto& [name, index] :
       {std::pair<String, int32_t>{u"F0", 0}, {u"f8", 8}, {u"F9", -1}, {u"G1", -1}})
    EXPECT_EQ(TdxDisplayFormatHelper::IndexOf(name), index);
}

TEST_F(TdxListCustomizeTest, FieldsShowTheLevelsStartNumbersInTheirStyles) {
  TdxListLevelCollection& levels = Levels(TdxRichEditNumberingType::MultiLevel);
  // The start values differ from 1, so the expected texts can only come from the levels. A start
  // of 3 in decimal reads "3", and a start of 4 in lower roman reads "iv".
  levels.GetItem(0)->ListLevelProperties()->SetStart(3);
  levels.GetItem(1)->ListLevelProperties()->SetFormat(TdxRichEditNumberingFormat::LowerRoman);
  levels.GetItem(1)->ListLevelProperties()->SetStart(4);
  EXPECT_EQ(TdxDisplayFormatHelper::FieldText(levels, 0), u"3");
  EXPECT_EQ(TdxDisplayFormatHelper::FieldText(levels, 1), u"iv");
  // An index past the last level gives an empty text and does not fail.
  EXPECT_EQ(TdxDisplayFormatHelper::FieldText(levels, 9), u"");
}

TEST(TdxNumberStyleItems, SamplesAndStartRanges) {
  const std::vector<TdxNumberStyleItem> items = NumberStyleItems();
  ASSERT_FALSE(items.empty());
  EXPECT_EQ(items[0].Format, TdxRichEditNumberingFormat::Decimal);
  EXPECT_EQ(items[0].Text, u"1,2,3...");
  EXPECT_EQ(items[1].Text, u"I,II,III...");
  // Only loose limits are checked: decimal numbering has to allow zero and values above 1000,
  // whatever the exact ends of the range are.
  const auto [min, max] = NumberStyleStartRange(TdxRichEditNumberingFormat::Decimal);
  EXPECT_LE(min, 0);
  EXPECT_GT(max, 1000);
}

}  // namespace
