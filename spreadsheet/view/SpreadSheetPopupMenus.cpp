/*
 * Builds and shows the context menus of the sheet tabs and of the worksheet, and holds the actions
 * behind their items. Popup rebuilds the entry list, offers the click to the application's handler
 * through DoPopup, and hands the list to the view services if the handler did not take it. Entries
 * act either through a closure over the model or through a view command run by the services.
 * Enabled states are worked out when the menu is built, while most closures look up the active
 * sheet or link again when clicked. Deleting a sheet goes through a confirmation that is a free
 * function, so it can be used without a menu.
 */
#include "spreadsheet/view/SpreadSheetPopupMenus.h"

#include <utility>

#include "platform/core/Format.h"
#include "platform/text/Case.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/Protection.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetContainers.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetHyperlinks.h"
#include "spreadsheet/model/SpreadSheetShapeContainers.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTableViewSelection.h"
#include "spreadsheet/model/TableItems.h"
#include "spreadsheet/view/SheetViewTexts.h"
#include "spreadsheet/view/SpreadSheetControl.h"
#include "spreadsheet/view/SpreadSheetTableViewController.h"

namespace {

using VC = TdxSpreadSheetViewCommand;

// Searches depth first, so an entry comes before its own children and earlier siblings come before
// later ones. Tag 16 is used by both Paste and the "all" entry of the paste special submenu; the
// top-level Paste is found because it is added first. An entry without a handler, such as a
// submenu header, is never returned itself, but its children are searched.
const TdxSpreadSheetMenuEntry* FindMenuEntry(const std::vector<TdxSpreadSheetMenuEntry>& AItems,
                                             int32_t ATag) {
  for (const TdxSpreadSheetMenuEntry& item : AItems) {
    if (!item.IsSeparator() && item.Tag == ATag && item.OnClick) return &item;
    if (const TdxSpreadSheetMenuEntry* found = FindMenuEntry(item.Items, ATag)) return found;
  }
  return nullptr;
}

// Strips spaces and tabs only; other white space stays. For a space, "Q1", a space and a tab,
// start stops at 1 and end at 3, which leaves the two characters "Q1". Text made of blanks alone
// gives an empty string, because the second loop cannot pass start.
String TrimBlanks(const String& AText) {
  size_t start = 0, end = AText.size();
  while (start < end && (AText[start] == u' ' || AText[start] == u'\t')) ++start;
  while (end > start && (AText[end - 1] == u' ' || AText[end - 1] == u'\t')) --end;
  return AText.substr(start, end - start);
}

}  // namespace

// Returns true when the application's handler took the click, otherwise what the services report.
// A list that is empty or holds only separators is not shown and gives false, as happens for the
// worksheet menu when the active sheet is not a table.
bool TdxSpreadSheetCustomPopupMenu::Popup(const TPoint& APoint) {
  // The entries are built before the handler is asked, so the list is already up to date while the
  // handler runs.
  Populate();
  if (DoPopup(APoint)) return true;
  bool anyVisible = false;
  for (const TdxSpreadSheetMenuEntry& item : FItems)
    if (!item.IsSeparator()) anyVisible = true;
  if (!anyVisible) return false;
  return FControl->Services().Popup(FItems, APoint);
}

void TdxSpreadSheetCustomPopupMenu::Populate() {
  // Without the clear, each popup would append a second set of entries to the last one. It also
  // ends the life of any pointer or reference to an entry obtained earlier, including those from
  // FindItem.
  FItems.clear();
  DoPopulate();
}

// The result points into FItems and holds only until the next Populate. It is null when no entry
// with a handler has the tag. Disabled entries are found too, so a caller has to look at Enabled
// itself.
const TdxSpreadSheetMenuEntry* TdxSpreadSheetCustomPopupMenu::FindItem(int32_t ATag) const {
  return FindMenuEntry(FItems, ATag);
}

// The returned reference is into AParent and is meant for immediate use, such as setting Enabled:
// the next entry added to the same list may reallocate it and leave the reference dangling.
TdxSpreadSheetMenuEntry& TdxSpreadSheetCustomPopupMenu::AddItem(std::vector<TdxSpreadSheetMenuEntry>& AParent,
                                                                const platform::ResourceString& ACaption,
                                                                int32_t ATag, const Char* AGlyph,
                                                                bool AEnabled,
                                                                std::function<void()> AOnClick) {
  TdxSpreadSheetMenuEntry& item = AParent.emplace_back();
  // The resource string is resolved on every build, so the caption is the one in force when the
  // menu opens.
  item.Caption = platform::GetResourceString(ACaption);
  item.Tag = ATag;
  item.Enabled = AEnabled;
  // Assigning a null character pointer to a string is undefined, so entries without a glyph skip
  // the assignment.
  if (AGlyph != nullptr) item.Glyph = AGlyph;
  item.OnClick = std::move(AOnClick);
  return item;
}

void TdxSpreadSheetCustomPopupMenu::AddSeparator(std::vector<TdxSpreadSheetMenuEntry>& AParent) {
  // No handler is set, which is why the search by tag passes over separators.
  AParent.emplace_back().Caption = u"-";
}

// Makes an entry with no tag, glyph or handler of its own; the caller fills its Items.
TdxSpreadSheetMenuEntry& TdxSpreadSheetCustomPopupMenu::AddSubMenu(
    std::vector<TdxSpreadSheetMenuEntry>& AParent, const platform::ResourceString& ACaption, bool AEnabled) {
  TdxSpreadSheetMenuEntry& item = AParent.emplace_back();
  item.Caption = platform::GetResourceString(ACaption);
  item.Enabled = AEnabled;
  return item;
}

// The entry starts with the enabled state the services give for the command at build time. Callers
// with a stricter or different rule overwrite Enabled on the returned entry; the handler itself
// does not test it again.
TdxSpreadSheetMenuEntry& TdxSpreadSheetCustomPopupMenu::AddCommand(
    std::vector<TdxSpreadSheetMenuEntry>& AParent, const platform::ResourceString& ACaption, int32_t ATag,
    const Char* AGlyph, TdxSpreadSheetViewCommand ACommand, int32_t AArgument) {
  // The control is copied to a local so that the closure holds the control pointer and not this
  // menu object.
  TdxSpreadSheetControl* control = FControl;
  return AddItem(AParent, ACaption, ATag, AGlyph, control->Services().CanRunCommand(ACommand),
                 [control, ACommand, AArgument] { control->Services().RunCommand(ACommand, AArgument); });
}

// The sheet tabs.

bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::CanDelete() const {
  // More than one visible sheet is required so that the workbook keeps at least one on show. With
  // three sheets of which two are hidden, the visible count is 1 and the active sheet can be
  // neither deleted nor hidden.
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  return book.VisibleSheetCount() > 1 && book.OptionsProtection().ActualAllowChangeStructure();
}

// Hiding takes a tab away just as deletion does, so the same two conditions apply.
bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::CanHide() const { return CanDelete(); }

bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::CanInsert() const {
  return FControl->SpreadSheet().OptionsProtection().ActualAllowChangeStructure();
}

bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::CanRename() const { return CanInsert(); }

// The counts differ only when at least one sheet is hidden; otherwise there is nothing to bring
// back.
bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::CanUnhide() const {
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  return book.VisibleSheetCount() != book.SheetCount() &&
         book.OptionsProtection().ActualAllowChangeStructure();
}

// Without a handler the result is false, which lets Popup go on to the built-in menu.
bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::DoPopup(const TPoint& APoint) {
  bool handled = false;
  if (FControl->OnPageControlContextPopup) FControl->OnPageControlContextPopup(*FControl, APoint, handled);
  return handled;
}

void TdxSpreadSheetBuiltInPageControlTabPopupMenu::DoPopulate() {
  // The closures below capture this reference by reference, which binds them to the workbook and
  // not to the local name, so they remain usable after this method returns as long as the workbook
  // lives.
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  AddItem(FItems, sdxBuiltInPopupMenuInsert, 3, u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTSHEET", CanInsert(),
          [&book] {
            const int32_t index = book.ActiveSheetIndex();
            // The new sheet is requested at the active sheet's index, or at -1 when no sheet is
            // active. The result may be null, and then the active sheet is left as it was.
            TdxSpreadSheetCustomView* sheet = book.InsertSheet(index < 0 ? -1 : index);
            if (sheet != nullptr) book.SetActiveSheet(sheet);
          });
  AddItem(FItems, sdxBuiltInPopupMenuDelete, 1, u"DXSPREADSHEET_POPUPMENU_GLYPH_REMOVESHEET", CanDelete(),
          [this, &book] {
            // The sheet is read at the click and not when the menu was built. The closure also
            // captures this menu for its services, so the menu object must still exist when the
            // item is clicked.
            TdxSpreadSheetCustomView* sheet = book.ActiveSheet();
            if (sheet != nullptr && dxSpreadSheetConfirmSheetDeletion(*sheet, [this](const String& AText) {
                  return FControl->Services().Confirm(AText);
                }))
              book.DeleteSheet(sheet);
          });
  AddItem(FItems, sdxBuiltInPopupMenuRename, 4, nullptr, CanRename(), [this] { Rename(); });
  AddItem(FItems, sdxBuiltInPopupMenuMoveSheetLeft, 8, nullptr, CanMove(false),
          [this] { MoveActiveSheet(false); });
  AddItem(FItems, sdxBuiltInPopupMenuMoveSheetRight, 9, nullptr, CanMove(true),
          [this] { MoveActiveSheet(true); });
  TdxSpreadSheetTableView* table = book.ActiveSheetAsTable();
  // The two entries exclude each other and have different tags: 7 removes protection directly
  // through the model, 6 opens the protection dialog. The dialog entry is forced on, whatever the
  // services say about the command.
  if (table != nullptr && table->OptionsProtection().Protected())
    AddItem(FItems, sdxBuiltInPopupMenuUnprotectSheet, 7, u"DXSPREADSHEET_POPUPMENU_GLYPH_PROTECTION", true,
            [table] { table->Unprotect(); });
  else
    AddCommand(FItems, sdxBuiltInPopupMenuProtectSheet, 6, u"DXSPREADSHEET_POPUPMENU_GLYPH_PROTECTION",
               VC::vcProtectSheetDialog)
        .Enabled = true;
  AddSeparator(FItems);
  AddItem(FItems, sdxBuiltInPopupMenuHide, 2, nullptr, CanHide(), [&book] {
    if (TdxSpreadSheetCustomView* sheet = book.ActiveSheet()) sheet->SetVisible(false);
  });
  // CanUnhide replaces the state AddCommand took from the services, so only hidden sheets and the
  // structure lock decide.
  AddCommand(FItems, sdxBuiltInPopupMenuUnhideDialog, 5, nullptr, VC::vcUnhideSheetDialog).Enabled =
      CanUnhide();
}

// Gives the index the active sheet should move to, or -1 when there is no active sheet, the
// structure is locked or no visible sheet lies on that side. With sheets 0 visible and active, 1
// hidden and 2 visible, a move right skips 1 and returns 2; a move left starts at -1 and ends at
// once.
int32_t TdxSpreadSheetBuiltInPageControlTabPopupMenu::MoveTarget(bool ARight) const {
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  TdxSpreadSheetCustomView* active = book.ActiveSheet();
  if (active == nullptr || !book.OptionsProtection().ActualAllowChangeStructure()) return -1;
  // Past the next visible sheet on that side, so that the tab moves by one place as the bar shows
  // it (hidden sheets keep their places among the others).
  for (int32_t i = active->Index() + (ARight ? 1 : -1); i >= 0 && i < book.SheetCount(); i += ARight ? 1 : -1)
    if (book.GetSheet(i)->Visible()) return i;
  return -1;
}

bool TdxSpreadSheetBuiltInPageControlTabPopupMenu::CanMove(bool ARight) const {
  return MoveTarget(ARight) >= 0;
}

void TdxSpreadSheetBuiltInPageControlTabPopupMenu::MoveActiveSheet(bool ARight) {
  // The target is worked out again at the click, since sheets may have changed after the menu was
  // built. A target of 0 or more also proves that there is an active sheet, so the call below
  // needs no null test.
  const int32_t target = MoveTarget(ARight);
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  if (target < 0) return;
  book.ActiveSheet()->SetIndex(target);
}

// Asks until a name is accepted, the dialog is cancelled or the entry is blank; the last two leave
// the caption unchanged.
void TdxSpreadSheetBuiltInPageControlTabPopupMenu::Rename() {
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  TdxSpreadSheetCustomView* sheet = book.ActiveSheet();
  if (sheet == nullptr) return;
  TdxSpreadSheetViewServices& services = FControl->Services();
  // Declared outside the loop so that a rejected name comes back in the next prompt for
  // correction, not the old caption.
  String text = sheet->Caption();
  for (;;) {
    if (!services.InputQuery(platform::GetResourceString(sdxRenameDialogCaption),
                             platform::GetResourceString(sdxRenameDialogSheetName), text))
      return;
    text = TrimBlanks(text);
    // A blank name counts as giving up, without a warning.
    if (text.empty()) return;
    try {
      // Only the abort exception leads to another round; any other exception leaves the method.
      sheet->SetCaption(text);
      return;
    } catch (const EdxSpreadSheetAbort&) {
      // Another sheet has the name: say so and ask again with what was entered.
    }
    // Reached only after a rejected name, because success returns from inside the try block.
    services.ShowWarning(platform::GetResourceString(sdxErrorCannotRenameSheet));
  }
}

// The worksheet.

TdxSpreadSheetTableView* TdxSpreadSheetBuiltInTableViewPopupMenu::Sheet() const {
  // Null when the active sheet is not a table; DoPopup and DoPopulate test for that, and the
  // Populate helpers rely on DoPopulate having done so.
  return FControl->ActiveSheetAsTable();
}

bool TdxSpreadSheetBuiltInTableViewPopupMenu::DoPopup(const TPoint& APoint) {
  bool handled = false;
  TdxSpreadSheetTableView* sheet = Sheet();
  // The event passes the sheet by reference, so it can be raised only when there is a table.
  if (sheet != nullptr && FControl->OnTableViewContextPopup)
    FControl->OnTableViewContextPopup(*sheet, APoint, handled);
  return handled;
}

void TdxSpreadSheetBuiltInTableViewPopupMenu::DoPopulate() {
  TdxSpreadSheetTableView* sheet = Sheet();
  if (sheet == nullptr) return;
  AddCommand(FItems, sdxBuiltInPopupMenuCut, 4, u"DXSPREADSHEET_POPUPMENU_GLYPH_CUT", VC::vcCut);
  AddCommand(FItems, sdxBuiltInPopupMenuCopy, 3, u"DXSPREADSHEET_POPUPMENU_GLYPH_COPY", VC::vcCopy);
  AddCommand(FItems, sdxBuiltInPopupMenuPaste, 16, u"DXSPREADSHEET_POPUPMENU_GLYPH_PASTE", VC::vcPaste);
  TdxSpreadSheetViewServices& services = FControl->Services();
  // One test on pasting values decides for the whole submenu, which is why its entries are then
  // set to enabled without asking the services for each.
  if (services.CanRunCommand(VC::vcPasteSpecialValues)) {
    TdxSpreadSheetMenuEntry& special = AddSubMenu(FItems, sdxBuiltInPopupMenuPasteSpecial, true);
    // This reference points inside an element of FItems. It stays valid because nothing is added
    // to FItems until the submenu is complete; an entry added to FItems in between could move the
    // element.
    std::vector<TdxSpreadSheetMenuEntry>& sub = special.Items;
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialAll, 16, u"DXSPREADSHEET_POPUPMENU_GLYPH_PASTE",
               VC::vcPaste)
        .Enabled = true;
    AddSeparator(sub);
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialValues, 21, nullptr, VC::vcPasteSpecialValues).Enabled =
        true;
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialValuesAndFormatting, 22, nullptr,
               VC::vcPasteSpecialValuesAndNumberFormats)
        .Enabled = true;
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialValuesAndStyles, 23, nullptr,
               VC::vcPasteSpecialValuesAndStyles)
        .Enabled = true;
    AddSeparator(sub);
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialFormulas, 17, nullptr, VC::vcPasteSpecialFormulas)
        .Enabled = true;
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialFormulasAndFormatting, 19, nullptr,
               VC::vcPasteSpecialFormulasAndNumberFormats)
        .Enabled = true;
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialFormulasAndStyles, 20, nullptr,
               VC::vcPasteSpecialFormulasAndStyles)
        .Enabled = true;
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialFormulasAndColumnWidths, 18, nullptr,
               VC::vcPasteSpecialFormulasAndColumnWidths)
        .Enabled = true;
    AddSeparator(sub);
    AddCommand(sub, sdxBuiltInPopupMenuPasteSpecialShowDialog, 25, nullptr, VC::vcPasteSpecialDialog)
        .Enabled = true;
  } else {
    // Its own state: a pending cut offers a plain paste and no paste special.
    AddCommand(FItems, sdxBuiltInPopupMenuPasteSpecialShowDialog, 25, nullptr, VC::vcPasteSpecialDialog)
        .Enabled = services.CanRunCommand(VC::vcPasteSpecialDialog);
  }
  AddSeparator(FItems);
  // A focused container takes the place of the cell: its menu has ordering and deletion where the
  // cell menu has merging, inserting and clearing.
  if (sheet->FocusedContainer() != nullptr)
    PopulateContainerItems();
  else
    PopulateCellItems();
}

void TdxSpreadSheetBuiltInTableViewPopupMenu::PopulateCellItems() {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxCustomSpreadSheet& book = FControl->SpreadSheet();
  const TdxSpreadSheetOptionsBehavior& behavior = book.OptionsBehavior();
  // With editing off the menu ends here, so the comment and hyperlink entries are left out as
  // well.
  if (!behavior.Editing) return;
  // The captions and the hide entries are judged by this one area, whereas HideOrUnhide goes
  // through every selected area by itself.
  const TRect area = sheet->Selection().Area();
  const bool wholeRows = dxSpreadSheetIsEntireRowArea(area);
  const bool wholeColumns = dxSpreadSheetIsEntireColumnArea(area);
  AddCommand(FItems, sdxBuiltInPopupMenuMergeCells, 14, u"DXSPREADSHEET_POPUPMENU_GLYPH_MERGE",
             VC::vcMergeCells);
  AddCommand(FItems, sdxBuiltInPopupMenuSplitCells, 26, u"DXSPREADSHEET_POPUPMENU_GLYPH_UNMERGE",
             VC::vcSplitCells);
  AddSeparator(FItems);
  // Whole rows or columns leave no doubt about the direction, so the plain caption is used; any
  // other area gets the dialog caption. Tag and command are the same in both cases.
  const bool whole = wholeRows || wholeColumns;
  // The behaviour option decides whether the entry exists at all, while the sheet's own check and
  // the services decide whether it is enabled. The delete entry follows the same pattern.
  if (behavior.Inserting)
    AddCommand(FItems, whole ? sdxBuiltInPopupMenuInsert : sdxBuiltInPopupMenuInsertDialog, 13, nullptr,
               VC::vcInsertCells)
        .Enabled = sheet->CanInsert() && FControl->Services().CanRunCommand(VC::vcInsertCells);
  if (behavior.Deleting)
    AddCommand(FItems, whole ? sdxBuiltInPopupMenuDelete : sdxBuiltInPopupMenuDeleteDialog, 5, nullptr,
               VC::vcDeleteCells)
        .Enabled = sheet->CanDelete() && FControl->Services().CanRunCommand(VC::vcDeleteCells);
  AddItem(FItems, sdxBuiltInPopupMenuClearContents, 2, nullptr, sheet->CanClearCells(),
          [sheet] { sheet->ClearCellValues(); });
  PopulateCommentItems();
  if (behavior.Formatting) {
    AddSeparator(FItems);
    AddCommand(FItems, sdxBuiltInPopupMenuFormatCells, 11, u"DXSPREADSHEET_POPUPMENU_GLYPH_FORMATCELLS",
               VC::vcFormatCellsDialog, -1)
        .Enabled = sheet->OptionsProtection().ActualAllowFormatCells() &&
                   FControl->Services().CanRunCommand(VC::vcFormatCellsDialog);
  }
  if (whole) {
    // Hiding and showing are governed by the permission to resize rows or columns, matched to the
    // direction that is selected.
    const bool enabled = (wholeRows && sheet->OptionsProtection().ActualAllowResizeRows()) ||
                         (wholeColumns && sheet->OptionsProtection().ActualAllowResizeColumns());
    AddItem(FItems, sdxBuiltInPopupMenuHide, 12, nullptr, enabled, [sheet] { HideOrUnhide(*sheet, true); });
    AddItem(FItems, sdxBuiltInPopupMenuUnhide, 28, nullptr, enabled,
            [sheet] { HideOrUnhide(*sheet, false); });
  } else {
    PopulateHyperlinkItems();
  }
}

// Editing and showing concern the comment of the focused cell, while deleting covers the whole
// selected area. With the focus on a cell without a comment but another one in the area, the menu
// offers both insert and delete.
void TdxSpreadSheetBuiltInTableViewPopupMenu::PopulateCommentItems() {
  TdxSpreadSheetTableView* sheet = Sheet();
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  TdxSpreadSheetCommentContainer* comment =
      sheet->Containers().FindCommentContainer(selection.FocusedRow(), selection.FocusedColumn());
  AddSeparator(FItems);
  if (sheet->CanEditContainers())
    AddCommand(FItems, comment != nullptr ? sdxBuiltInPopupMenuEditComment : sdxBuiltInPopupMenuInsertComment,
               8,
               comment != nullptr ? u"DXSPREADSHEET_POPUPMENU_GLYPH_EDITCOMMENT"
                                  : u"DXSPREADSHEET_POPUPMENU_GLYPH_INSERTCOMMENT",
               VC::vcEditComment);
  const TRect area = selection.Area();
  // Offered only when there is something to delete, so the entry is left out instead of being
  // disabled. The area is captured by value, so the click deletes in the range for which the menu
  // was opened.
  if (sheet->CanDeleteComments(area) && sheet->Containers().HasComments(area))
    AddItem(FItems, sdxBuiltInPopupMenuDeleteComment, 6, u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETECOMMENT", true,
            [sheet, area] { sheet->DeleteComments(area); });
  // The caption follows the visibility at build time, and the click flips whatever the state is by
  // then. This entry does not depend on the right to edit containers.
  if (comment != nullptr)
    AddItem(FItems, comment->Visible() ? sdxBuiltInPopupMenuHideComment : sdxBuiltInPopupMenuShowComment, 27,
            nullptr, true, [sheet, comment] {
              // The comment may be gone by the time the item is clicked: find it again.
              for (int32_t i = 0; i < sheet->Containers().Count(); ++i)
                if (sheet->Containers().Items(i) == comment) comment->SetVisible(!comment->Visible());
            });
}

void TdxSpreadSheetBuiltInTableViewPopupMenu::PopulateHyperlinkItems() {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetTableViewController& controller = FControl->TableViewController();
  // Used only to decide which entries to show. The closures fetch the focused link again at the
  // click and do nothing if it has gone, so no link pointer is kept in the menu.
  TdxSpreadSheetHyperlink* hyperlink = controller.FocusedHyperlink();
  const bool allowEdit = sheet->OptionsProtection().ActualAllowEditHyperlinks();
  if (allowEdit)
    AddCommand(FItems, sdxBuiltInPopupMenuCreateHyperlink, 10, u"DXSPREADSHEET_POPUPMENU_GLYPH_HYPERLINK",
               VC::vcEditHyperlink);
  // Opening and removing need an existing link. Opening stays available when the protection
  // forbids editing links; removing does not.
  if (hyperlink == nullptr) return;
  TdxSpreadSheetControl* control = FControl;
  AddItem(FItems, sdxBuiltInPopupMenuOpenHyperlink, 15, nullptr, true, [control] {
    if (TdxSpreadSheetHyperlink* link = control->TableViewController().FocusedHyperlink())
      control->TableViewController().FollowHyperlink(*link);
  });
  if (allowEdit)
    AddItem(FItems, sdxBuiltInPopupMenuRemoveHyperlink, 7, u"DXSPREADSHEET_POPUPMENU_GLYPH_DELETEHYPERLINK",
            true, [control, sheet] {
              if (TdxSpreadSheetHyperlink* link = control->TableViewController().FocusedHyperlink())
                sheet->Hyperlinks().Delete(link);
            });
}

void TdxSpreadSheetBuiltInTableViewPopupMenu::PopulateContainerItems() {
  TdxSpreadSheetTableView* sheet = Sheet();
  TdxSpreadSheetContainer* container = sheet->FocusedContainer();
  // Changing the order has an effect only among at least two containers. Comments are held in the
  // same collection and count here too.
  const bool several = sheet->Containers().Count() > 1;
  AddItem(FItems, sdxBuiltInPopupMenuBringToFront, 1, u"DXSPREADSHEET_POPUPMENU_GLYPH_BRINGTOFRONT", several,
          [container] { container->BringToFront(); });
  AddItem(FItems, sdxBuiltInPopupMenuSendToBack, 24, u"DXSPREADSHEET_POPUPMENU_GLYPH_SENDTOBACK", several,
          [container] { container->SendToBack(); });
  AddSeparator(FItems);
  AddItem(FItems, sdxBuiltInPopupMenuDelete, 5, nullptr, sheet->CanEditContainers(),
          [sheet, container] { sheet->Containers().Delete(container); });
  AddSeparator(FItems);
  AddCommand(FItems, sdxBuiltInPopupMenuCustomizeObject, 9, nullptr, VC::vcCustomizeContainerDialog).Enabled =
      sheet->CanEditContainers() && FControl->Services().CanRunCommand(VC::vcCustomizeContainerDialog);
  const TdxSpreadSheetTableViewSelection& selection = sheet->Selection();
  // Hyperlink entries, with their separator, are added only when the focused cell has no comment
  // container.
  if (sheet->Containers().FindCommentContainer(selection.FocusedRow(), selection.FocusedColumn()) ==
      nullptr) {
    AddSeparator(FItems);
    PopulateHyperlinkItems();
  }
}

// Sets the visibility of all whole rows and columns in the selection, inside one update and one
// history bracket. It uses only its arguments, so the menu closures can call it without holding
// the menu object.
void TdxSpreadSheetBuiltInTableViewPopupMenu::HideOrUnhide(TdxSpreadSheetTableView& ASheet, bool AHide) {
  const TdxSpreadSheetTableViewSelection& selection = ASheet.Selection();
  std::vector<TRect> areas;
  // The areas are copied first, so the loop below does not read the selection while rows and
  // columns are being changed.
  for (int32_t i = 0; i < selection.Count(); ++i) areas.push_back(selection.Items(i));
  ASheet.BeginUpdate();
  try {
    dxSpreadSheetHistoryActionBracket(
        ASheet.GetHistory(), &dxHistoryActionFactory<TdxSpreadSheetHistoryChangeRowColumnItemAction>, [&] {
          for (const TRect& area : areas) {
            const bool rows = dxSpreadSheetIsEntireRowArea(area);
            // In a mixed selection, areas that are neither whole rows nor whole columns are passed
            // over and the others are still handled.
            if (!rows && !dxSpreadSheetIsEntireColumnArea(area)) continue;
            // The cast gives both branches the common base type, so one reference serves rows and
            // columns alike.
            TdxSpreadSheetTableItems& items =
                rows ? static_cast<TdxSpreadSheetTableItems&>(ASheet.Rows()) : ASheet.Columns();
            // Both ends are included: an area with Top 3 and Bottom 5 is passed on as rows 3 to 5.
            const int32_t from = rows ? area.Top : area.Left;
            const int32_t to = rows ? area.Bottom : area.Right;
            // One run for the range: hiding makes no items.
            items.SetItemsVisible(from, to, !AHide);
          }
        });
  } catch (...) {
    // Keeps BeginUpdate and EndUpdate paired when a change throws; otherwise the sheet would stay
    // in its update state.
    ASheet.EndUpdate();
    throw;
  }
  ASheet.EndUpdate();
}

// True means the deletion may go ahead. A sheet that holds nothing passes without a question, and
// so does one that is not a table, since only tables are examined. When there is content and
// AConfirm is empty, the answer is false, so nothing is deleted unasked.
bool dxSpreadSheetConfirmSheetDeletion(TdxSpreadSheetCustomView& ASheet,
                                       const std::function<bool(const String& AText)>& AConfirm) {
  bool holds = false;
  if (auto* table = dynamic_cast<TdxSpreadSheetTableView*>(&ASheet)) {
    // Any container counts as content, and finding one saves the walk over the cells.
    holds = table->Containers().Count() > 0;
    if (!holds)
      table->ForEachCell([&holds](TdxSpreadSheetCell* ACell) { holds = holds || !ACell->IsEmpty(); });
  }
  if (!holds) return true;
  // The question says whether undo can bring the sheet back: only while the history records.
  TdxCustomSpreadSheet* book = ASheet.SpreadSheet();
  // A sheet without a workbook has no history, so it gets the wording for a deletion that cannot
  // be undone.
  const bool undoable = book != nullptr && book->History().CanAddCommand();
  return AConfirm &&
         AConfirm(platform::Format(
             platform::GetResourceString(undoable ? sdxConfirmDeleteSheetUndoable : sdxConfirmDeleteSheet),
             {ASheet.Caption()}));
}
