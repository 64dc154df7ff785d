#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetContainerActions.h"

namespace {

class TContainerActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Book.OptionsBehavior().SetHistory(true);
    dxSpreadSheetContainerDialogHooks() = {};
  }
  void TearDown() override {
    dxSpreadSheetContainerDialogHooks() = {};
    for (const std::string& file : Files) std::remove(file.c_str());
  }
  TdxSpreadSheetTableView& Sheet() { return *Book.ActiveSheetAsTable(); }
  void Focus(int32_t ARow, int32_t AColumn) {
    Sheet().SetFocusedContainer(nullptr);
    Sheet().Selection().SetFocused(ARow, AColumn, {});
  }
  TdxSpreadSheetCommentContainer* Comment(int32_t ARow, int32_t AColumn, bool AVisible = false) {
    TdxSpreadSheetCommentContainer* comment =
        Sheet().Containers().AddCommentContainer(Sheet().CreateCell(ARow, AColumn));
    comment->SetVisible(AVisible);
    return comment;
  }
  bool EnabledFor(TdxBasicAction& AAction) {
    AAction.Update(&Target);
    return AAction.Enabled();
  }
  String WriteFile(const std::string& AName, const std::vector<uint8_t>& ABytes) {
    const std::string path = (std::filesystem::temp_directory_path() / ("h80_" + AName)).string();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
    Files.push_back(path);
    return String(path.begin(), path.end());
  }
  int32_t Undo() { return Book.History().UndoActionCount(); }

  TdxSpreadSheet Book;
  TdxSpreadSheetActionTarget Target{Book};
  std::vector<std::string> Files;
};

}  // namespace

TEST_F(TContainerActionsTest, NewCommentIsOffOnACommentedCellAndEditCommentOffWithoutOne) {
  TdxSpreadSheetNewComment create;
  TdxSpreadSheetEditComment edit;
  Comment(2, 2);
  const struct {
    int32_t Row, Column;
    bool New, Edit;
  } cases[] = {{2, 2, false, true}, {3, 3, true, false}, {0, 0, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row * 100 + c.Column);
    Focus(c.Row, c.Column);
    EXPECT_EQ(EnabledFor(create), c.New);
    EXPECT_EQ(EnabledFor(edit), c.Edit);
  }
  // A focused comment is the one at hand, wherever the cell focus is.
  Focus(5, 5);
  Sheet().SetFocusedContainer(Sheet().Containers().FindCommentContainer(2, 2));
  EXPECT_TRUE(EnabledFor(edit));
  // Without the right to edit objects neither is on.
  Sheet().OptionsProtection().SetAllowEditContainers(false);
  Sheet().OptionsProtection().SetProtected(true);
  Focus(3, 3);
  EXPECT_FALSE(EnabledFor(create));
}

TEST_F(TContainerActionsTest, ANewCommentIsKeptOnOkAndTakenAwayOnCancelInOneUndoStep) {
  bool answer = false;
  TdxSpreadSheetContainer* shown = nullptr;
  dxSpreadSheetContainerDialogHooks().ShowContainerCustomizationDialog =
      [&](TdxSpreadSheetContainer& AContainer, int32_t APage) {
        EXPECT_EQ(APage, -1);
        EXPECT_FALSE(AContainer.Visible());  // a new comment is hidden while its dialog is open
        shown = &AContainer;
        return answer;
      };
  Focus(4, 1);
  TdxSpreadSheetNewComment create;
  const int32_t undo = Undo();
  ASSERT_TRUE(create.Execute(&Target));
  EXPECT_NE(shown, nullptr);
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(4, 1), nullptr);
  EXPECT_EQ(Undo(), undo);  // a cancelled new comment leaves no step

  answer = true;
  ASSERT_TRUE(create.Execute(&Target));
  ASSERT_NE(Sheet().Containers().FindCommentContainer(4, 1), nullptr);
  EXPECT_EQ(Undo(), undo + 1);
  Book.History().Undo();
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(4, 1), nullptr);
}

TEST_F(TContainerActionsTest, CommentNavigationStopsAtTheEnds) {
  Comment(1, 1);
  Comment(3, 0);
  Comment(3, 4);
  TdxSpreadSheetNextComment next;
  TdxSpreadSheetPreviousComment previous;
  Focus(0, 0);
  EXPECT_FALSE(EnabledFor(previous));
  ASSERT_TRUE(next.Execute(&Target));
  EXPECT_EQ(Sheet().FocusedContainer(), Sheet().Containers().FindCommentContainer(1, 1));
  ASSERT_TRUE(next.Execute(&Target));
  ASSERT_TRUE(next.Execute(&Target));
  EXPECT_EQ(Sheet().FocusedContainer(), Sheet().Containers().FindCommentContainer(3, 4));
  EXPECT_FALSE(EnabledFor(next));  // the last comment: none follows
  ASSERT_TRUE(previous.Execute(&Target));
  EXPECT_EQ(Sheet().FocusedContainer(), Sheet().Containers().FindCommentContainer(3, 0));
}

TEST_F(TContainerActionsTest, ShowHideShowsAllWhenOneIsHiddenAndThenHidesAll) {
  TdxSpreadSheetShowHideComments toggle;
  EXPECT_FALSE(EnabledFor(toggle));  // no comments
  TdxSpreadSheetCommentContainer* comments[] = {Comment(0, 0, false), Comment(1, 0, true),
                                                Comment(2, 0, true)};
  EXPECT_TRUE(EnabledFor(toggle));
  EXPECT_FALSE(toggle.Checked());
  ASSERT_TRUE(toggle.Execute(&Target));
  for (auto* comment : comments) EXPECT_TRUE(comment->Visible());
  EXPECT_TRUE(toggle.Checked());
  toggle.Update(&Target);
  EXPECT_TRUE(toggle.Checked());
  ASSERT_TRUE(toggle.Execute(&Target));
  for (auto* comment : comments) EXPECT_FALSE(comment->Visible());
  EXPECT_FALSE(toggle.Checked());
}

TEST_F(TContainerActionsTest, DeleteCommentsTakesTheFocusedOneOrThoseOfTheSelection) {
  Comment(0, 0);
  Comment(1, 1);
  TdxSpreadSheetCommentContainer* far = Comment(9, 9);
  TdxSpreadSheetDeleteComments remove;
  Focus(5, 5);
  EXPECT_FALSE(EnabledFor(remove));
  Sheet().Selection().Clear();
  Sheet().Selection().Add(TRect{0, 0, 2, 2});
  ASSERT_TRUE(remove.Execute(&Target));
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(0, 0), nullptr);
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(1, 1), nullptr);
  Sheet().SetFocusedContainer(far);
  ASSERT_TRUE(remove.Execute(&Target));
  EXPECT_EQ(Sheet().Containers().FindCommentContainer(9, 9), nullptr);
  Book.History().Undo();
  EXPECT_NE(Sheet().Containers().FindCommentContainer(9, 9), nullptr);
}

TEST_F(TContainerActionsTest, TheHyperlinkEditorOpensTheHyperlinkOverTheFocusedCell) {
  TdxSpreadSheetHyperlink* link = Sheet().Hyperlinks().Add(TRect{1, 1, 3, 2});
  std::vector<TdxSpreadSheetHyperlink*> opened;
  dxSpreadSheetContainerDialogHooks().ShowEditHyperlinkDialog =
      [&](TdxSpreadSheetTableView&, TdxSpreadSheetHyperlink* AHyperlink) { opened.push_back(AHyperlink); };
  TdxSpreadSheetShowHyperlinkEditor editor;
  Focus(2, 3);
  ASSERT_TRUE(editor.Execute(&Target));
  Focus(5, 0);
  ASSERT_TRUE(editor.Execute(&Target));
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], link);
  EXPECT_EQ(opened[1], nullptr);
  Sheet().OptionsProtection().SetAllowEditHyperlinks(false);
  Sheet().OptionsProtection().SetProtected(true);
  EXPECT_FALSE(EnabledFor(editor));
}

TEST_F(TContainerActionsTest, AnInsertedPictureTakesItsSizeAndTheFocus) {
  const String file = WriteFile(
      "picture.png",
      platform::EncodeBitmap(platform::Bitmap::Filled(300, 200, 0xFF336699u), platform::PictureKind::Png));
  String title;
  dxSpreadSheetContainerDialogHooks().ChoosePictureFile = [&](const String& ATitle, String& AFileName) {
    title = ATitle;
    AFileName = file;
    return true;
  };
  TdxSpreadSheetInsertPicture insert;
  ASSERT_TRUE(insert.Execute(&Target));
  EXPECT_EQ(title, u"Insert Picture");
  ASSERT_EQ(Sheet().Containers().Count(), 1);
  auto* picture = dynamic_cast<TdxSpreadSheetPictureContainer*>(Sheet().Containers().Items(0));
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->AnchorType(), TdxSpreadSheetContainerAnchorType::catAbsolute);
  EXPECT_EQ(picture->AnchorPoint2().Offset(), (TPoint{300, 200}));
  EXPECT_FALSE(picture->Picture().Empty());
  EXPECT_EQ(Sheet().FocusedContainer(), picture);
}

TEST_F(TContainerActionsTest, AFileThatIsNoPictureRaisesTheReadersErrorAndAddsNothing) {
  const std::string text = "this is not a picture";
  const String notPicture = WriteFile("text.png", std::vector<uint8_t>(text.begin(), text.end()));
  std::vector<uint8_t> cut =
      platform::EncodeBitmap(platform::Bitmap::Filled(30, 20, 0xFF336699u), platform::PictureKind::Png);
  cut.resize(cut.size() / 2);
  const String damaged = WriteFile("cut.png", cut);
  for (const String& file : {notPicture, damaged}) {
    dxSpreadSheetContainerDialogHooks().ChoosePictureFile = [&](const String&, String& AFileName) {
      AFileName = file;
      return true;
    };
    TdxSpreadSheetInsertPicture insert;
    const int32_t undo = Undo();
    EXPECT_THROW(insert.Execute(&Target), platform::PictureException);
    EXPECT_EQ(Sheet().Containers().Count(), 0);
    EXPECT_EQ(Undo(), undo);
  }
  EXPECT_THROW(dxSpreadSheetInsertPicture(Sheet(), {1, 2, 3}), platform::PictureException);
  EXPECT_EQ(Sheet().Containers().Count(), 0);
}

TEST_F(TContainerActionsTest, ACancelledProtectDialogLeavesTheSheetUnprotected) {
  bool accept = false;
  dxSpreadSheetContainerDialogHooks().ShowProtectSheetDialog = [&](TdxSpreadSheetTableView& ASheet) {
    if (accept) ASheet.OptionsProtection().SetProtected(true);
  };
  TdxSpreadSheetProtectSheet protect;
  protect.Update(&Target);
  EXPECT_FALSE(protect.Checked());
  ASSERT_TRUE(protect.Execute(&Target));
  EXPECT_FALSE(Sheet().OptionsProtection().Protected());
  protect.Update(&Target);
  EXPECT_FALSE(protect.Checked());

  accept = true;
  ASSERT_TRUE(protect.Execute(&Target));
  EXPECT_TRUE(Sheet().OptionsProtection().Protected());
  EXPECT_TRUE(protect.Checked());
  // Pressed again, without a password: unprotected at once.
  ASSERT_TRUE(protect.Execute(&Target));
  EXPECT_FALSE(Sheet().OptionsProtection().Protected());
  EXPECT_FALSE(protect.Checked());

  TdxSpreadSheetProtectWorkbook workbook;
  ASSERT_TRUE(workbook.Execute(&Target));  // no dialog installed: nothing changes
  EXPECT_FALSE(Book.OptionsProtection().Protected());
  workbook.Update(&Target);
  EXPECT_FALSE(workbook.Checked());
}
