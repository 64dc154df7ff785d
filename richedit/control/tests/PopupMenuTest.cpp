/*
 * Builds the content popup menu over a small laid-out document and checks which items it gets, in
 * what order and under which parent. The menu talks to a recording adapter instead of a real
 * toolkit, and each item carries a tag by which the menu finds its command again. The commands are
 * mostly recording doubles, so clicking an item leaves an entry in ExecutedCommands(). A test
 * calls Show to insert and lay out the text, then Caret to choose the place, then Initialize to
 * build the menu; Show moves the caret back to 0, so the order matters. The spelling tests skip
 * themselves when the dictionaries are not installed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "richedit/control/InnerRichEditControl.h"
#include "richedit/control/RichEditPopupMenu.h"
#include "richedit/control/SpellCheckerLock.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/editing/SpellCheckerManager.h"
#include "richedit/spelling/CustomSpellChecker.h"
#include "richedit/testing/ControlTestDoubles.h"
#include "richedit/testing/FormattingRun.h"
#include "richedit/testing/LayoutMeasurerDouble.h"
#include "richedit/testing/ViewTestSupport.h"
#include "richedit/view/RichEditView.h"

namespace {

using Id = TdxRichEditCommandId;

// Both dictionaries are needed. With only one of them the fixture makes no checker, and the
// spelling tests are skipped.
bool MenuDictionariesInstalled() {
  return std::filesystem::exists("/usr/share/hunspell/ru_RU.dic") &&
         std::filesystem::exists("/usr/share/hunspell/en_US.dic");
}

// The toolkit's menu as a list: what was added, in order, with separators as items of tag -1.
class TdxRecordingMenuAdapter : public IdxPopupMenuAdapter {
 public:
  struct TEntry {
    TItem Item;
    bool SubMenu = false;
    bool Separator = false;
    // Set for items and sub-menus alike; a child names its parent by this value. Separators keep
    // 0.
    int32_t Handle = 0;
  };
  void Clear() override {
    Entries.clear();
    // Counted so that a test can tell a rebuilt menu from one that was left as it was.
    ++Clears;
  }
  int32_t AddItem(const TItem& AItem) override { return Add(AItem, false); }
  int32_t AddSubMenu(const TItem& AItem) override { return Add(AItem, true); }
  void AddSeparator(int32_t AParent) override {
    TEntry entry;
    entry.Item.Parent = AParent;
    // No command has this tag, so code that looks up an entry's command has to test Separator
    // first.
    entry.Item.Tag = -1;
    entry.Separator = true;
    Entries.push_back(entry);
  }
  bool Popup(const TPoint& AScreenPoint) override {
    PoppedAt.push_back(AScreenPoint);
    return true;
  }

  std::vector<TEntry> Entries;
  std::vector<TPoint> PoppedAt;
  int32_t Clears = 0;

 private:
  int32_t Add(const TItem& AItem, bool ASubMenu) {
    TEntry entry;
    entry.Item = AItem;
    entry.SubMenu = ASubMenu;
    // Numbering runs on after Clear, so a handle kept from an earlier build does not match an item
    // of a later one.
    entry.Handle = NextHandle++;
    Entries.push_back(entry);
    return entry.Handle;
  }
  int32_t NextHandle = 100;
};

// Declared ahead because the two need each other: the double below asks for its class here, and
// the class makes such doubles.
TdxCommandClass MenuClass(int32_t AId);

// A recording command with the class, and so the identifier and caption, of its item.
class TMenuCommandDouble : public TdxRecordingCommandDouble {
 public:
  TMenuCommandDouble(IdxRichEditControl* AControl, int32_t AId)
      : TdxRecordingCommandDouble(AControl, AId), FClass(MenuClass(AId)) {}
  const TdxCommandClass& CommandClass() const override { return FClass; }

 private:
  // Held by value because CommandClass returns a reference, which has to last as long as the
  // command.
  TdxCommandClass FClass;
};

TdxCommandClass MenuClass(int32_t AId) {
  TdxCommandClass result;
  result.Id = static_cast<Id>(AId);
  result.GetMenuCaption = [] { return String(u"item"); };
  // The identifier is captured by value, as the function outlives this call. Another double, with
  // its own class, is made only when Create is run, so the mutual use does not recurse.
  result.Create = [AId](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
    return std::make_unique<TMenuCommandDouble>(AControl, AId);
  };
  return result;
}

// A command the menu must leave out: its state is hidden.
class THiddenCommand : public TdxRichEditCommand {
 public:
  using TdxRichEditCommand::TdxRichEditCommand;
  void ForceExecute(IdxCommandUIState&) override {}
  const TdxCommandClass& CommandClass() const override {
    // A static, so the reference stays good after the command is gone. The test for hidden
    // commands relies on this: it takes the class from a temporary.
    static const TdxCommandClass hidden = [] {
      TdxCommandClass result =
          MenuClass(static_cast<int32_t>(Id::ChangeTableCellsContentAlignmentPlaceholder));
      // Replaces the Create that MenuClass filled in, which would make an ordinary visible double.
      result.Create = [](IdxRichEditControl* AControl) -> std::unique_ptr<TdxControlCommand> {
        return std::make_unique<THiddenCommand>(AControl);
      };
      return result;
    }();
    return hidden;
  }

 protected:
  void UpdateUIStateCore(IdxCommandUIState& AState) override { AState.SetVisible(false); }
};

class TdxMenuViewDouble : public TdxPageBasedRichEditView {
 public:
  explicit TdxMenuViewDouble(IdxRichEditControl* AControl) : TdxPageBasedRichEditView(AControl) {}
  TdxRichEditViewType Type() const override { return TdxRichEditViewType::PrintLayout; }
};

// A laid-out control whose command table holds a recording command for every identifier, with
// the process's spell checker on the Russian and English dictionaries when they are installed.
class TdxPopupMenuTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    // Starts from an empty table and log, so that what a test finds there comes from this fixture
    // and the test itself.
    TdxControlCommandRegistry::Clear();
    ExecutedCommands().clear();
// The list of identifiers is included with this macro defined, so each entry registers a double
// for its value. An identifier added to the list gets its double without a change here.
#define OFFICE_COMMAND_ID(AName, AValue) \
  TdxControlCommandRegistry::RegisterCommandTableClass(TdxCommandTableKind::Base, MenuClass(AValue));
#include "richedit/model/document/RichEditCommandIds.def"
#undef OFFICE_COMMAND_ID
    SetPage(3000, 3000);
    // Otherwise Checker stays null, which is what the spelling tests look at to skip.
    if (MenuDictionariesInstalled()) {
      Checker = std::make_unique<TdxCustomSpellChecker>(nullptr, &Queue);
      Checker->AddDefaultDictionaries(TdxSpellCheckerDictionarySettings{});
      Checker->LoadDictionaries(false);
      Checker->CheckAsYouTypeOptionsObject().SetActive(true);
    }
    Window.Model = &Model;
    Control = std::make_unique<TdxInnerRichEditControl>(&Owner, &Model);
    Window.Inner = Control.get();
    // Set before initialization, so that the control is set up with the fixture's fixed character
    // width from the start.
    Control->SetMeasurerProviderFactory(FixedWidthMeasurers(Fonts->Fixed().CharWidth));
    Control->BeginInitialize();
    Control->EndInitialize();
    View.SetBounds(TRect{0, 0, 400, 300});
    Menu = std::make_unique<TdxRichEditContentPopupMenu>(&Window, &Adapter);
  }
  void TearDown() override {
    // Taken down against the order of building: the menu works on the window and its control, and
    // the checker goes only after the control that may have used it.
    Menu.reset();
    Control.reset();
    Checker.reset();
    TdxControlCommandRegistry::Clear();
  }

  void Show(const String& AText) {
    // An empty text leaves the document as it is and only lays it out again, as needed after a
    // field was added.
    if (!AText.empty()) Main().InsertPlainText(0, AText);
    PlainParagraphs();
    Control->SetActiveView(&View);
    Caret(0);
    for (int32_t pass = 0; pass < 2; ++pass) {
      Control->BeginDocumentRendering();
      Control->EndDocumentRendering();
      // Formatting runs in the background. Waiting here keeps a test from building the menu over a
      // layout that is still being made.
      Control->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
    }
    Control->BeginDocumentRendering();
    Control->EndDocumentRendering();
  }
  void Caret(int32_t APosition) {
    // Start and end at the same position make an empty selection, that is, a caret.
    Model.Selection()->SetStart(APosition);
    Model.Selection()->SetEnd(APosition);
  }
  Id CommandOf(const TdxRecordingMenuAdapter::TEntry& AEntry) const {
    // Only for items and sub-menus; a separator's tag leads to no command.
    return Menu->Commands(AEntry.Item.Tag)->Id();
  }
  // The commands of the top-level items, in order, separators left out.
  std::vector<Id> TopLevelCommands() const {
    std::vector<Id> ids;
    for (const auto& entry : Adapter.Entries)
      if (!entry.Separator && entry.Item.Parent == IdxPopupMenuAdapter::TopLevel)
        ids.push_back(CommandOf(entry));
    return ids;
  }
  // The entries of the items of command AId, in order.
  std::vector<TdxRecordingMenuAdapter::TEntry> EntriesOf(Id AId) const {
    // Searches the whole menu, sub-menus included, unlike TopLevelCommands. The entries are
    // copies, so they survive the next Clear.
    std::vector<TdxRecordingMenuAdapter::TEntry> found;
    for (const auto& entry : Adapter.Entries)
      if (!entry.Separator && CommandOf(entry) == AId) found.push_back(entry);
    return found;
  }
  String SuggestionOf(const TdxRecordingMenuAdapter::TEntry& AEntry) {
    // Runs the item and takes the text its command recorded. The log is emptied first so that an
    // older entry cannot pass for the answer; whatever a test had in it is lost.
    ExecutedCommands().clear();
    Menu->ExecuteMenuCommand(AEntry.Item.Tag);
    return ExecutedCommands().empty() ? String() : ExecutedCommands().back().Text;
  }

  platform::UiThreadQueue Queue;
  // Declared after Queue, whose address it is given, so it is also destroyed before it.
  std::unique_ptr<TdxCustomSpellChecker> Checker;
  TdxControlWindowDouble Window;
  // Owner and View both take the address of Window and have to stay below it.
  TdxInnerControlOwnerDouble Owner{&Window};
  TdxMenuViewDouble View{&Window};
  std::unique_ptr<TdxInnerRichEditControl> Control;
  TdxRecordingMenuAdapter Adapter;
  std::unique_ptr<TdxRichEditContentPopupMenu> Menu;
};

}  // namespace

TEST_F(TdxPopupMenuTest, PlainTextGetsTheEditingItemsInOrderAndTheTableSubMenu) {
  Show(u"The quick fox");
  // Position 5 lies inside "quick", which starts at 4.
  Caret(5);
  Menu->Initialize();
  const std::vector<Id> ids = TopLevelCommands();
  // Stops the test here if there are too few items, as the range of three below would run past the
  // end.
  ASSERT_GE(ids.size(), 3U);
  // No field and no misspelling under the caret: the clipboard comes first.
  EXPECT_EQ(std::vector<Id>(ids.begin(), ids.begin() + 3),
            (std::vector<Id>{Id::CutSelection, Id::CopySelection, Id::PasteSelection}));
  for (Id absent :
       {Id::ReplaceMisspelling, Id::IgnoreMisspelling, Id::EditHyperlink, Id::UpdateField, Id::ShowTOCForm})
    EXPECT_TRUE(EntriesOf(absent).empty()) << static_cast<int>(absent);
  // Only the seven commands of interest are picked out, so other items may stand between them;
  // what is checked is their order among themselves.
  std::vector<Id> tail;
  for (Id id : ids)
    if (id == Id::IncreaseIndent || id == Id::DecreaseIndent || id == Id::ShowFontForm ||
        id == Id::ShowParagraphForm || id == Id::ShowNumberingListForm || id == Id::CreateBookmark ||
        id == Id::CreateHyperlink)
      tail.push_back(id);
  EXPECT_EQ(tail,
            (std::vector<Id>{Id::IncreaseIndent, Id::DecreaseIndent, Id::ShowFontForm, Id::ShowParagraphForm,
                             Id::ShowNumberingListForm, Id::CreateBookmark, Id::CreateHyperlink}));
  // The insert sub-menu holds the five insertions, each under its handle.
  int32_t insertHandle = 0;
  for (const auto& entry : Adapter.Entries)
    if (entry.SubMenu && entry.Item.Parent == IdxPopupMenuAdapter::TopLevel && CommandOf(entry) == Id::None)
      insertHandle = entry.Handle;
  std::vector<Id> inserts;
  for (const auto& entry : Adapter.Entries)
    if (!entry.Separator && insertHandle != 0 && entry.Item.Parent == insertHandle)
      inserts.push_back(CommandOf(entry));
  EXPECT_EQ(inserts, (std::vector<Id>{Id::InsertTableColumnToTheLeft, Id::InsertTableColumnToTheRight,
                                      Id::InsertTableRowAbove, Id::InsertTableRowBelow,
                                      Id::ShowInsertTableCellsForm}));
  // Opening again rebuilds from scratch.
  const size_t count = Adapter.Entries.size();
  EXPECT_TRUE(Menu->Popup(TPoint{30, 40}));
  EXPECT_EQ(Adapter.Entries.size(), count);
  // One Clear from Initialize and one from Popup, which builds the menu again before showing it.
  // An equal count of entries shows that nothing was added twice.
  EXPECT_EQ(Adapter.Clears, 2);
  ASSERT_EQ(Adapter.PoppedAt.size(), 1U);
  EXPECT_EQ(Adapter.PoppedAt[0], (TPoint{30, 40}));
}

TEST_F(TdxPopupMenuTest, AHyperlinkPutsItsItemsFirstAndOffersTheContentsTableFormLast) {
  // {HYPERLINK x}link› after
  Show(u"HYPERLINK xlink after");
  // The code "HYPERLINK x" is 11 characters long and its result "link" 4. With the field marks in
  // place, "{" is at 0, "}" at 12, "link" at 13 to 16 and the end mark at 17.
  TdxField* field = Main().CreateFieldWithResult(0, 11, 4);
  ASSERT_NE(field, nullptr);
  Main().InsertHyperlinkInfo(field->Index(), TdxHyperlinkInfo());
  // The field marks changed the text after it was laid out, so it is laid out again without
  // inserting anything.
  Show(String());
  Caret(14);  // in "link"
  ASSERT_EQ(Menu->FindFieldAtSelection(), field);
  Menu->Initialize();
  const std::vector<Id> ids = TopLevelCommands();
  ASSERT_GE(ids.size(), 4U);
  EXPECT_EQ(std::vector<Id>(ids.begin(), ids.begin() + 4),
            (std::vector<Id>{Id::EditHyperlink, Id::OpenHyperlink, Id::RemoveHyperlink, Id::CutSelection}));
  EXPECT_TRUE(EntriesOf(Id::CreateHyperlink).empty());
  EXPECT_EQ(EntriesOf(Id::ShowTOCForm).size(), 1U);
  // Outside the field there are no field items.
  Caret(20);
  Menu->Initialize();
  EXPECT_EQ(TopLevelCommands().front(), Id::CutSelection);
}

TEST_F(TdxPopupMenuTest, AMisspellingOffersAtMostTheOptionsNumberOfSuggestionsEachCarryingItsWord) {
  if (!Checker) GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
  Checker->CheckAsYouTypeOptionsObject().SetSuggestionCount(2);
  Show(u"The browm fox");
  Caret(5);
  Menu->Initialize();
  // The expected words come from the same checker, so the test does not depend on which words the
  // installed dictionary offers, only on there being two.
  std::vector<String> expected = Checker->GetSuggestions(u"browm");
  ASSERT_GE(expected.size(), 2U) << "the dictionary offers fewer than two words";
  expected.resize(2);
  const auto replacements = EntriesOf(Id::ReplaceMisspelling);
  ASSERT_EQ(replacements.size(), 2U);
  std::vector<String> offered;
  for (const auto& entry : replacements) offered.push_back(SuggestionOf(entry));
  EXPECT_EQ(offered, expected);
  // The same words again under the auto-correct sub-menu.
  const auto autoCorrect = EntriesOf(Id::AutoCorrectPlaceholder);
  ASSERT_EQ(autoCorrect.size(), 1U);
  EXPECT_TRUE(autoCorrect[0].SubMenu);
  const auto pairs = EntriesOf(Id::AutoCorrectMisspelling);
  ASSERT_EQ(pairs.size(), 2U);
  // Each word under the auto-correct sub-menu has to hang on that sub-menu's handle and carry the
  // suggestion at the same place in the list.
  for (size_t i = 0; i < pairs.size(); ++i) {
    EXPECT_EQ(pairs[i].Item.Parent, autoCorrect[0].Handle);
    EXPECT_EQ(SuggestionOf(pairs[i]), expected[i]);
  }
  const std::vector<Id> ids = TopLevelCommands();
  // With the limit at 2 there are exactly two replacements before the ignore and add items.
  EXPECT_EQ(std::vector<Id>(ids.begin(), ids.begin() + 5),
            (std::vector<Id>{Id::ReplaceMisspelling, Id::ReplaceMisspelling, Id::IgnoreMisspelling,
                             Id::IgnoreAllMisspellings, Id::AddWordToDictionary}));
}

TEST_F(TdxPopupMenuTest, TheOptionsItemsDecideWhichSpellingItemsAppear) {
  if (!Checker) GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
  using I = TdxSpellCheckerPopupMenuItem;
  struct TCase {
    TdxSpellCheckerPopupMenuItems Items;
    std::vector<Id> Present;
    std::vector<Id> Absent;
  };
  const std::vector<TCase> cases = {
      {{I::scmiIgnore},
       {Id::IgnoreMisspelling},
       {Id::ReplaceMisspelling, Id::IgnoreAllMisspellings, Id::AddWordToDictionary,
        Id::AutoCorrectPlaceholder, Id::CheckSpelling}},
      {{I::scmiSuggestions, I::scmiSpelling},
       {Id::ReplaceMisspelling, Id::CheckSpelling},
       {Id::IgnoreMisspelling, Id::AutoCorrectPlaceholder}},
      {{},
       {},
       {Id::ReplaceMisspelling, Id::IgnoreMisspelling, Id::CheckSpelling, Id::AutoCorrectPlaceholder}},
  };
  Show(u"The browm fox");
  for (const TCase& c : cases) {
    // Only the options change between cases. The text is laid out once, and each Initialize builds
    // the menu anew from the items set here.
    Checker->CheckAsYouTypeOptionsObject().SetPopupMenuItems(c.Items);
    Caret(5);
    Menu->Initialize();
    for (Id id : c.Present) EXPECT_FALSE(EntriesOf(id).empty()) << static_cast<int>(id);
    for (Id id : c.Absent) EXPECT_TRUE(EntriesOf(id).empty()) << static_cast<int>(id);
  }
}

TEST_F(TdxPopupMenuTest, AHiddenCommandAndTheItemsUnderItAreLeftOut) {
  Show(u"text");
  // Registered on this control for an identifier that already has a visible double in the table;
  // the control's own entry has to win for the item to disappear.
  Control->RegisterCommand(THiddenCommand(&Window).CommandClass());
  Menu->Initialize();
  EXPECT_TRUE(EntriesOf(Id::ChangeTableCellsContentAlignmentPlaceholder).empty());
  // This command is not hidden itself. It is missing because the sub-menu it belongs to was not
  // added.
  EXPECT_TRUE(EntriesOf(Id::ToggleTableCellsTopLeftAlignment).empty());
  EXPECT_EQ(Menu->AddMenuItem(Id::ChangeTableCellsContentAlignmentPlaceholder),
            TdxRichEditCustomPopupMenu::NotAdded);
  // The cut command would be added at the top level, but a parent that was not added passes its
  // NotAdded on to the child. This is how everything below a hidden sub-menu drops out.
  EXPECT_EQ(Menu->AddMenuItem(Id::CutSelection, TdxRichEditCustomPopupMenu::NotAdded),
            TdxRichEditCustomPopupMenu::NotAdded);
}

TEST_F(TdxPopupMenuTest, AClickOfAnUnknownTagIsAClearError) {
  Show(u"text");
  Menu->Initialize();
  // One below the first tag, one past the last and one far outside. The first is also the tag the
  // recording adapter gives to separators.
  for (int32_t tag : {-1, Menu->CommandCount(), 1000000}) {
    try {
      Menu->ExecuteMenuCommand(tag);
      ADD_FAILURE() << "tag " << tag << " ran";
    } catch (const platform::Exception& AError) {
      EXPECT_EQ(AError.Message(), platform::Format(u"List index out of bounds (%d)", {tag}));
    }
  }
}

TEST_F(TdxPopupMenuTest, ASuggestionFactoryMakesTheCommandOfEachSuggestion) {
  if (!Checker) GTEST_SKIP() << "hunspell-ru and hunspell-en-us are not installed";
  std::vector<String> made;
  // The factory is registered outside the fixture and writes to the local list, so it must be
  // removed before this test ends.
  RegisterSuggestionCommandFactory(Id::ReplaceMisspelling,
                                   [&made](IdxRichEditControl* AControl, const String& ASuggestion) {
                                     made.push_back(ASuggestion);
                                     // The double's identifier does not matter here, since the
                                     // test looks only at the words the factory was asked for.
                                     return std::make_unique<TMenuCommandDouble>(AControl, 9999);
                                   });
  Show(u"The browm fox");
  Caret(5);
  Menu->Initialize();
  UnregisterSuggestionCommandFactory(Id::ReplaceMisspelling);
  std::vector<String> expected = Checker->GetSuggestions(u"browm");
  // No limit is set in this test, so the checker's default applies, which lets at most five words
  // into the menu.
  if (expected.size() > 5) expected.resize(5);
  EXPECT_EQ(made, expected);
}

TEST(TdxRichEditPopupMenuImagesManagerTest, EachImageBelongsToOneCommand) {
  std::set<TdxRichEditCommandId> seen;
  for (int32_t i = 0; i < TdxRichEditPopupMenuImagesManager::ImageCount; ++i) {
    const TdxRichEditCommandId id = TdxRichEditPopupMenuImagesManager::CommandOfImage(i);
    // Goes both ways: a command seen twice fails the insert, and looking up the command's image
    // has to lead back to the same index.
    EXPECT_TRUE(seen.insert(id).second) << i;
    EXPECT_EQ(TdxRichEditPopupMenuImagesManager::GetImageIndex(id), i);
  }
  // A command without an image gets -1, which cannot be mistaken for the first image, 0.
  EXPECT_EQ(TdxRichEditPopupMenuImagesManager::GetImageIndex(TdxRichEditCommandId::None), -1);
}
