#include "spreadsheet/ui/SpreadSheetContainerActions.h"

#include <algorithm>

#include "platform/core/Stream.h"
#include "platform/core/TryFinally.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetMergedCellList.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/ui/SpreadSheetUiTexts.h"

#define DX_CONTAINER_ACTION_TEXTS(AKey, AGlyph)                    \
  FDefaultCaptionResString = &sdxSpreadSheetAction##AKey##Caption; \
  FDefaultHintResString = &sdxSpreadSheetAction##AKey##Hint;       \
  FDefaultImageNameInIconLibrary = AGlyph;                         \
  dxSpreadSheetRegisterUiTexts()

namespace {

// The toolkit refuses images whose pixels need more than this (its default allocation limit); a
// picture the sheet could not draw is refused when it is inserted.
constexpr int64_t kMaxPicturePixelBytes = int64_t{256} << 20;

// Row-then-column position of a comment's cell, for walking comments in sheet order.
int64_t PositionOf(int32_t ARow, int32_t AColumn) { return int64_t{ARow} * 16384 + AColumn; }

}  // namespace

TdxSpreadSheetContainerDialogHooks& dxSpreadSheetContainerDialogHooks() {
  static TdxSpreadSheetContainerDialogHooks hooks;
  return hooks;
}

TdxSpreadSheetCommentContainer* dxSpreadSheetCommentAtHand(TdxSpreadSheetTableView& ASheet) {
  if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(ASheet.FocusedContainer()))
    return comment;
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  return ASheet.Containers().FindCommentContainer(selection.FocusedRow(), selection.FocusedColumn());
}

void dxSpreadSheetEditComment(TdxSpreadSheetTableView& ASheet) {
  const auto& show = dxSpreadSheetContainerDialogHooks().ShowContainerCustomizationDialog;
  if (!show) return;
  TdxSpreadSheetHistory& history = ASheet.SpreadSheet()->History();
  // A new comment whose dialog was cancelled is gone again: its step is dropped with it, so that
  // undo does not stop at a step that changed nothing.
  bool dropped = false;
  history.BeginAction(&dxHistoryActionFactory<TdxSpreadSheetHistoryEditCommentAction>);
  platform::TryFinally(
      [&] {
        ASheet.BeginUpdate();
        platform::TryFinally(
            [&] {
              auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(ASheet.FocusedContainer());
              bool created = false;
              if (comment == nullptr) {
                const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
                const TRect area =
                    ASheet.MergedCells().ExpandArea(TRect{selection.FocusedColumn(), selection.FocusedRow(),
                                                          selection.FocusedColumn(), selection.FocusedRow()});
                TdxSpreadSheetCell* cell = ASheet.CreateCell(area.Top, area.Left);
                comment = ASheet.Containers().FindCommentContainer(cell);
                if (comment == nullptr) {
                  comment = ASheet.Containers().AddCommentContainer(cell);
                  comment->SetVisible(false);
                  created = true;
                }
              }
              if (!show(*comment, -1) && created) {
                ASheet.Containers().Delete(comment);
                dropped = true;
              }
            },
            [&] { ASheet.EndUpdate(); });
      },
      [&] { history.EndAction(dropped); });
}

std::vector<uint8_t> dxSpreadSheetLoadPictureFile(const String& AFileName) {
  platform::FileStream file(AFileName, platform::FileMode::OpenRead);
  if (file.Size() > platform::PictureLimits::MaxFileBytes)
    throw platform::PictureException(platform::GetResourceString(sdxSpreadSheetPictureTooLarge));
  std::vector<uint8_t> bytes = file.ReadAll();
  // Decoding checks every size the file claims before it allocates: not a picture, or a damaged
  // one, raises the reader's own error here.
  const platform::Bitmap bitmap = platform::DecodeBitmap(bytes);
  if (int64_t{bitmap.Width} * bitmap.Height * 4 > kMaxPicturePixelBytes)
    throw platform::PictureException(platform::GetResourceString(sdxSpreadSheetPictureTooLarge));
  return bytes;
}

TdxSpreadSheetPictureContainer* dxSpreadSheetInsertPicture(TdxSpreadSheetTableView& ASheet,
                                                           const std::vector<uint8_t>& ABytes) {
  const platform::Bitmap bitmap = platform::DecodeBitmap(ABytes);  // raises before anything is added
  TdxSpreadSheetPictureContainer* picture = nullptr;
  ASheet.BeginUpdate();
  platform::TryFinally(
      [&] {
        picture = ASheet.Containers().Add<TdxSpreadSheetPictureContainer>();
        picture->BeginChanging();
        platform::TryFinally(
            [&] {
              picture->SetAnchorType(TdxSpreadSheetContainerAnchorType::catAbsolute);
              picture->AnchorPoint2().SetOffset({bitmap.Width, bitmap.Height});
              picture->Picture().SetImage(ABytes);
            },
            [&] { picture->EndChanging(); });
        ASheet.SetFocusedContainer(picture);
      },
      [&] { ASheet.EndUpdate(); });
  return picture;
}

// --- Comments --------------------------------------------------------------------------------

TdxSpreadSheetCommentContainer* TdxSpreadSheetCustomCommentAction::CommentAtHand() const {
  return FActiveTable != nullptr ? dxSpreadSheetCommentAtHand(*FActiveTable) : nullptr;
}

TdxSpreadSheetNewComment::TdxSpreadSheetNewComment() {
  DX_CONTAINER_ACTION_TEXTS(NewComment, u"Comments\\InsertComment.png");
}
bool TdxSpreadSheetNewComment::IsSelectionSuitable() {
  return TdxSpreadSheetCustomCommentAction::IsSelectionSuitable() && CommentAtHand() == nullptr;
}
void TdxSpreadSheetNewComment::DoExecute() {
  if (FActiveTable != nullptr) dxSpreadSheetEditComment(*FActiveTable);
}

TdxSpreadSheetEditComment::TdxSpreadSheetEditComment() {
  DX_CONTAINER_ACTION_TEXTS(EditComment, u"Comments\\EditComment.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetEditComment::IsSelectionSuitable() {
  return TdxSpreadSheetCustomCommentAction::IsSelectionSuitable() && CommentAtHand() != nullptr;
}
void TdxSpreadSheetEditComment::DoExecute() {
  if (FActiveTable != nullptr) dxSpreadSheetEditComment(*FActiveTable);
}

TdxSpreadSheetDeleteComments::TdxSpreadSheetDeleteComments() {
  DX_CONTAINER_ACTION_TEXTS(DeleteComments, u"Comments\\DeleteComment.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetDeleteComments::IsSelectionSuitable() {
  if (!TdxSpreadSheetAction::IsSelectionSuitable() || FActiveTable == nullptr) return false;
  if (dynamic_cast<TdxSpreadSheetCommentContainer*>(FActiveTable->FocusedContainer()) != nullptr)
    return FActiveTable->CanEditContainers();
  return FActiveSelection->Count() > 0 && FActiveTable->CanDeleteComments(FActiveSelection->Area());
}
void TdxSpreadSheetDeleteComments::DoExecute() {
  if (FActiveTable == nullptr) return;
  if (auto* comment = dynamic_cast<TdxSpreadSheetCommentContainer*>(FActiveTable->FocusedContainer())) {
    FActiveTable->SetFocusedContainer(nullptr);
    dxSpreadSheetHistoryActionBracket(&SpreadSheet()->History(),
                                      &dxHistoryActionFactory<TdxSpreadSheetHistoryDeleteCommentsAction>,
                                      [&] { FActiveTable->Containers().Delete(comment); });
    return;
  }
  FActiveTable->DeleteComments(FActiveSelection->Area());
}

TdxSpreadSheetCustomCommentNavigationAction::TdxSpreadSheetCustomCommentNavigationAction(bool AGoForward)
    : FGoForward(AGoForward) {
  FIsSelectionNeeded = false;
}

TdxSpreadSheetCommentContainer* TdxSpreadSheetCustomCommentNavigationAction::Target() const {
  if (FActiveTable == nullptr) return nullptr;
  int32_t row = FActiveSelection->FocusedRow(), column = FActiveSelection->FocusedColumn();
  if (auto* focused = dynamic_cast<TdxSpreadSheetCommentContainer*>(FActiveTable->FocusedContainer())) {
    if (focused->Cell() != nullptr) {
      row = focused->Cell()->RowIndex();
      column = focused->Cell()->ColumnIndex();
    }
  }
  const int64_t from = PositionOf(row, column);
  TdxSpreadSheetCommentContainer* found = nullptr;
  FActiveTable->Containers().EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
    const TdxSpreadSheetCell* cell = AComment->Cell();
    if (cell == nullptr) return true;
    const int64_t at = PositionOf(cell->RowIndex(), cell->ColumnIndex());
    if (FGoForward) {
      if (at > from) {
        found = AComment;
        return false;  // the walk is in sheet order: the first one past the start is the next
      }
    } else if (at < from) {
      found = AComment;  // the last one before the start is the previous
    }
    return true;
  });
  return found;
}

bool TdxSpreadSheetCustomCommentNavigationAction::IsSelectionSuitable() {
  return TdxSpreadSheetCustomCommentAction::IsSelectionSuitable() && Target() != nullptr;
}

void TdxSpreadSheetCustomCommentNavigationAction::DoExecute() {
  if (TdxSpreadSheetCommentContainer* comment = Target()) FActiveTable->SetFocusedContainer(comment);
}

TdxSpreadSheetPreviousComment::TdxSpreadSheetPreviousComment()
    : TdxSpreadSheetCustomCommentNavigationAction(false) {
  DX_CONTAINER_ACTION_TEXTS(PreviousComment, u"Comments\\PreviousComment.png");
}

TdxSpreadSheetNextComment::TdxSpreadSheetNextComment() : TdxSpreadSheetCustomCommentNavigationAction(true) {
  DX_CONTAINER_ACTION_TEXTS(NextComment, u"Comments\\NextComment.png");
}

TdxSpreadSheetShowHideComments::TdxSpreadSheetShowHideComments() {
  DX_CONTAINER_ACTION_TEXTS(ShowHideComments, u"Comments\\ShowHideComment.png");
  FIsSelectionNeeded = false;
  SetAutoCheck(true);
}

bool TdxSpreadSheetShowHideComments::IsSelectionSuitable() {
  if (!TdxSpreadSheetCustomCommentAction::IsSelectionSuitable() || FActiveTable == nullptr) return false;
  bool any = false;
  FActiveTable->Containers().EnumCommentContainers([&](TdxSpreadSheetCommentContainer*) {
    any = true;
    return false;
  });
  return any;
}

void TdxSpreadSheetShowHideComments::UpdateStateForControl() {
  TdxSpreadSheetCustomCommentAction::UpdateStateForControl();
  bool hidden = false, any = false;
  if (FActiveTable != nullptr)
    FActiveTable->Containers().EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
      any = true;
      hidden = hidden || !AComment->Visible();
      return true;
    });
  SetChecked(any && !hidden);
}

void TdxSpreadSheetShowHideComments::DoExecute() {
  if (FActiveTable == nullptr) return;
  std::vector<TdxSpreadSheetCommentContainer*> comments;
  bool hidden = false;
  FActiveTable->Containers().EnumCommentContainers([&](TdxSpreadSheetCommentContainer* AComment) {
    comments.push_back(AComment);
    hidden = hidden || !AComment->Visible();
    return true;
  });
  // Any hidden one: all are shown; otherwise all are hidden.
  SetChecked(hidden);
  FActiveTable->BeginUpdate();
  platform::TryFinally(
      [&] {
        for (TdxSpreadSheetCommentContainer* comment : comments) comment->SetVisible(hidden);
      },
      [&] { FActiveTable->EndUpdate(); });
}

// --- Hyperlinks and pictures -----------------------------------------------------------------

TdxSpreadSheetShowHyperlinkEditor::TdxSpreadSheetShowHyperlinkEditor() {
  DX_CONTAINER_ACTION_TEXTS(ShowHyperlinkEditor, u"Rich Edit\\Hyperlink.png");
  FIsContainerSelectionSupported = true;
}
bool TdxSpreadSheetShowHyperlinkEditor::IsSelectionSuitable() {
  return TdxSpreadSheetAction::IsSelectionSuitable() && FActiveTable != nullptr &&
         FActiveTable->OptionsProtection().ActualAllowEditHyperlinks();
}
void TdxSpreadSheetShowHyperlinkEditor::DoExecute() {
  const auto& show = dxSpreadSheetContainerDialogHooks().ShowEditHyperlinkDialog;
  if (!show || FActiveTable == nullptr) return;
  TdxSpreadSheetHyperlink* hyperlink = nullptr;
  if (TdxSpreadSheetContainer* container = FActiveTable->FocusedContainer())
    hyperlink = container->Hyperlink();
  else
    hyperlink = FActiveTable->Hyperlinks().FindItem(FActiveSelection->FocusedRow(),
                                                    FActiveSelection->FocusedColumn());
  show(*FActiveTable, hyperlink);
}

TdxSpreadSheetInsertPicture::TdxSpreadSheetInsertPicture() {
  DX_CONTAINER_ACTION_TEXTS(InsertPicture, u"Content\\Image.png");
  FIsSelectionNeeded = false;
}
bool TdxSpreadSheetInsertPicture::IsSelectionSuitable() {
  return TdxSpreadSheetCustomContainerAction::IsSelectionSuitable();
}
void TdxSpreadSheetInsertPicture::DoExecute() {
  const auto& choose = dxSpreadSheetContainerDialogHooks().ChoosePictureFile;
  if (!choose || FActiveTable == nullptr) return;
  String fileName;
  if (!choose(platform::GetResourceString(sdxSpreadSheetInsertPictureDialogCaption), fileName)) return;
  dxSpreadSheetInsertPicture(*FActiveTable, dxSpreadSheetLoadPictureFile(fileName));
}

// --- Protection ------------------------------------------------------------------------------

TdxSpreadSheetProtectSheet::TdxSpreadSheetProtectSheet() {
  DX_CONTAINER_ACTION_TEXTS(ProtectSheet, u"SpreadSheet\\ProtectSheet.png");
  FIsSelectionNeeded = false;
  SetAutoCheck(true);
}
void TdxSpreadSheetProtectSheet::UpdateStateForControl() {
  TdxSpreadSheetAction::UpdateStateForControl();
  SetChecked(FActiveTable != nullptr && FActiveTable->OptionsProtection().Protected());
}
void TdxSpreadSheetProtectSheet::DoExecute() {
  if (FActiveTable == nullptr) return;
  if (Checked()) {
    const auto& show = dxSpreadSheetContainerDialogHooks().ShowProtectSheetDialog;
    if (!FActiveTable->OptionsProtection().Protected() && show) show(*FActiveTable);
  } else {
    FActiveTable->Unprotect();
  }
  SetChecked(FActiveTable->OptionsProtection().Protected());
}

TdxSpreadSheetProtectWorkbook::TdxSpreadSheetProtectWorkbook() {
  DX_CONTAINER_ACTION_TEXTS(ProtectWorkbook, u"SpreadSheet\\ProtectWorkbook.png");
  FIsSelectionNeeded = false;
  SetAutoCheck(true);
}
void TdxSpreadSheetProtectWorkbook::UpdateStateForControl() {
  TdxSpreadSheetAction::UpdateStateForControl();
  SetChecked(SpreadSheet()->OptionsProtection().Protected());
}
void TdxSpreadSheetProtectWorkbook::DoExecute() {
  TdxCustomSpreadSheet& book = *SpreadSheet();
  if (Checked()) {
    const auto& show = dxSpreadSheetContainerDialogHooks().ShowProtectWorkbookDialog;
    if (!book.OptionsProtection().Protected() && show) show(book);
  } else {
    book.Unprotect();
  }
  SetChecked(book.OptionsProtection().Protected());
}
