#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/String.h"
#include "spreadsheet/ui/SpreadSheetActions.h"

class TdxCustomSpreadSheet;
class TdxSpreadSheetCommentContainer;
class TdxSpreadSheetContainer;
class TdxSpreadSheetHyperlink;
class TdxSpreadSheetPictureContainer;
class TdxSpreadSheetTableView;

// The dialogs of floating objects, hyperlinks and protection that the actions open; the dialog
// layer installs them. Without them the actions that need a dialog do nothing.
struct TdxSpreadSheetContainerDialogHooks {
  // The picture and shape format dialog on APage (-1: its first page); true on OK.
  std::function<bool(TdxSpreadSheetContainer&, int32_t APage)> ShowContainerCustomizationDialog;
  // Edits AHyperlink, or makes a new one for the selection when it is none.
  std::function<void(TdxSpreadSheetTableView&, TdxSpreadSheetHyperlink*)> ShowEditHyperlinkDialog;
  std::function<void(TdxSpreadSheetTableView&)> ShowProtectSheetDialog;
  std::function<void(TdxCustomSpreadSheet&)> ShowProtectWorkbookDialog;
  // An open-file dialog for pictures titled ATitle; true with the chosen file's name.
  std::function<bool(const String& ATitle, String& AFileName)> ChoosePictureFile;
};
TdxSpreadSheetContainerDialogHooks& dxSpreadSheetContainerDialogHooks();

// The comment of the focused object when it is one, else the comment of the focused cell.
TdxSpreadSheetCommentContainer* dxSpreadSheetCommentAtHand(TdxSpreadSheetTableView& ASheet);
// Opens the focused comment, or the comment of the focused cell (of a merged area's first cell),
// in the format dialog, in one undo step; a cell without one gets a new hidden comment that a
// cancelled dialog takes away again. Nothing without the dialog.
void dxSpreadSheetEditComment(TdxSpreadSheetTableView& ASheet);
// A picture file's bytes, checked before they are kept: a file too large to read, bytes that are
// no picture, or a picture whose pixels would pass the toolkit's allocation limit raise the
// picture reader's error.
std::vector<uint8_t> dxSpreadSheetLoadPictureFile(const String& AFileName);
// A new picture object of ABytes' picture at its size (the second anchor point's offset), focused;
// nothing is added when the bytes are no picture (the reader's error is raised).
TdxSpreadSheetPictureContainer* dxSpreadSheetInsertPicture(TdxSpreadSheetTableView& ASheet,
                                                           const std::vector<uint8_t>& ABytes);

#define DX_SPREADSHEET_CONTAINER_ACTION(AClass, ABase) \
  class AClass : public ABase {                        \
   public:                                             \
    AClass();                                          \
                                                       \
   protected:                                          \
    bool IsSelectionSuitable() override;               \
    void DoExecute() override;                         \
  };

// The review tab's comment commands.
class TdxSpreadSheetCustomCommentAction : public TdxSpreadSheetCustomContainerAction {
 protected:
  TdxSpreadSheetCommentContainer* CommentAtHand() const;
};
DX_SPREADSHEET_CONTAINER_ACTION(TdxSpreadSheetNewComment, TdxSpreadSheetCustomCommentAction)
DX_SPREADSHEET_CONTAINER_ACTION(TdxSpreadSheetEditComment, TdxSpreadSheetCustomCommentAction)
DX_SPREADSHEET_CONTAINER_ACTION(TdxSpreadSheetDeleteComments, TdxSpreadSheetAction)

class TdxSpreadSheetCustomCommentNavigationAction : public TdxSpreadSheetCustomCommentAction {
 protected:
  explicit TdxSpreadSheetCustomCommentNavigationAction(bool AGoForward);
  bool IsSelectionSuitable() override;
  void DoExecute() override;
  TdxSpreadSheetCommentContainer* Target() const;

  bool FGoForward;
};
class TdxSpreadSheetPreviousComment : public TdxSpreadSheetCustomCommentNavigationAction {
 public:
  TdxSpreadSheetPreviousComment();
};
class TdxSpreadSheetNextComment : public TdxSpreadSheetCustomCommentNavigationAction {
 public:
  TdxSpreadSheetNextComment();
};

// Shows every comment when one is hidden, else hides them all; checked while all are shown.
class TdxSpreadSheetShowHideComments : public TdxSpreadSheetCustomCommentAction {
 public:
  TdxSpreadSheetShowHideComments();

 protected:
  bool IsSelectionSuitable() override;
  void UpdateStateForControl() override;
  void DoExecute() override;
};

// The insert tab's hyperlink and picture commands.
DX_SPREADSHEET_CONTAINER_ACTION(TdxSpreadSheetShowHyperlinkEditor, TdxSpreadSheetAction)
DX_SPREADSHEET_CONTAINER_ACTION(TdxSpreadSheetInsertPicture, TdxSpreadSheetCustomContainerAction)

// The protection toggles: checked while the sheet (the workbook) is protected; pressing one
// protects through its dialog or unprotects (asking for the password when there is one). A
// cancelled dialog leaves the protection as it was and the next refresh puts the toggle back.
class TdxSpreadSheetProtectSheet : public TdxSpreadSheetAction {
 public:
  TdxSpreadSheetProtectSheet();

 protected:
  void UpdateStateForControl() override;
  void DoExecute() override;
};
class TdxSpreadSheetProtectWorkbook : public TdxSpreadSheetAction {
 public:
  TdxSpreadSheetProtectWorkbook();

 protected:
  void UpdateStateForControl() override;
  void DoExecute() override;
};

#undef DX_SPREADSHEET_CONTAINER_ACTION
