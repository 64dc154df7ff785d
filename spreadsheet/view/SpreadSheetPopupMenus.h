#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Localizer.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"

class TdxSpreadSheetControl;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetTableView;

// A sheet that holds cells or objects is deleted only when the user agrees to AConfirm's question,
// which says whether undo can bring it back (only while the history records); an empty one goes
// without a question.
bool dxSpreadSheetConfirmSheetDeletion(TdxSpreadSheetCustomView& ASheet,
                                       const std::function<bool(const String& AText)>& AConfirm);

// A context menu the control builds itself: its items are made again each time it opens, each
// enabled from the selection, protection and behaviour options of that moment, and the window
// shows them (TdxSpreadSheetViewServices::Popup).
class TdxSpreadSheetCustomPopupMenu {
 public:
  explicit TdxSpreadSheetCustomPopupMenu(TdxSpreadSheetControl* AControl) : FControl(AControl) {}
  virtual ~TdxSpreadSheetCustomPopupMenu() = default;
  TdxSpreadSheetCustomPopupMenu(const TdxSpreadSheetCustomPopupMenu&) = delete;
  TdxSpreadSheetCustomPopupMenu& operator=(const TdxSpreadSheetCustomPopupMenu&) = delete;

  // Builds the items and opens the menu at APoint (client coordinates), unless a handler of the
  // control's event takes it; true when a handler took it or the menu had something to show.
  bool Popup(const TPoint& APoint);
  // Builds the items without showing them.
  void Populate();
  const std::vector<TdxSpreadSheetMenuEntry>& Items() const { return FItems; }
  // The item with ATag at any depth; none when it was not added.
  const TdxSpreadSheetMenuEntry* FindItem(int32_t ATag) const;

 protected:
  virtual bool DoPopup(const TPoint& /*APoint*/) { return false; }
  virtual void DoPopulate() = 0;

  TdxSpreadSheetMenuEntry& AddItem(std::vector<TdxSpreadSheetMenuEntry>& AParent,
                                   const platform::ResourceString& ACaption, int32_t ATag, const Char* AGlyph,
                                   bool AEnabled, std::function<void()> AOnClick);
  void AddSeparator(std::vector<TdxSpreadSheetMenuEntry>& AParent);
  TdxSpreadSheetMenuEntry& AddSubMenu(std::vector<TdxSpreadSheetMenuEntry>& AParent,
                                      const platform::ResourceString& ACaption, bool AEnabled);
  // A menu item that runs a command of the user-interface layer.
  TdxSpreadSheetMenuEntry& AddCommand(std::vector<TdxSpreadSheetMenuEntry>& AParent,
                                      const platform::ResourceString& ACaption, int32_t ATag,
                                      const Char* AGlyph, TdxSpreadSheetViewCommand ACommand,
                                      int32_t AArgument = 0);

  TdxSpreadSheetControl* FControl;  // not owned
  std::vector<TdxSpreadSheetMenuEntry> FItems;
};

// The menu of the sheet tabs: insert, delete, rename, protect, hide and unhide sheets.
class TdxSpreadSheetBuiltInPageControlTabPopupMenu : public TdxSpreadSheetCustomPopupMenu {
 public:
  using TdxSpreadSheetCustomPopupMenu::TdxSpreadSheetCustomPopupMenu;

  virtual bool CanDelete() const;
  virtual bool CanHide() const;
  virtual bool CanInsert() const;
  virtual bool CanRename() const;
  virtual bool CanUnhide() const;

  // Asks for the active sheet's new name until it is free or the user cancels; a blank name
  // leaves the caption as it was. A name another sheet has is refused with a warning and asked
  // for again, showing the name entered.
  void Rename();
  // Moves the active sheet one place among the visible sheets to the left or right (its tab with
  // it); nothing at the end of the bar or while the workbook's structure is locked.
  bool CanMove(bool ARight) const;
  void MoveActiveSheet(bool ARight);

 protected:
  bool DoPopup(const TPoint& APoint) override;
  void DoPopulate() override;

 private:
  // The sheet index the active sheet moves to, -1 for none.
  int32_t MoveTarget(bool ARight) const;
};

// The menu of the worksheet: the clipboard, merging, inserting and deleting, clearing, comments,
// formatting, hiding rows and columns, and hyperlinks.
class TdxSpreadSheetBuiltInTableViewPopupMenu : public TdxSpreadSheetCustomPopupMenu {
 public:
  using TdxSpreadSheetCustomPopupMenu::TdxSpreadSheetCustomPopupMenu;

  // Hides (AHide) or shows the rows of the whole-row areas and the columns of the whole-column
  // areas of the selection, in one undo step; the whole sheet counts as rows. Hiding makes the
  // items it needs; showing leaves missing items alone.
  static void HideOrUnhide(TdxSpreadSheetTableView& ASheet, bool AHide);

 protected:
  bool DoPopup(const TPoint& APoint) override;
  void DoPopulate() override;
  virtual void PopulateCellItems();
  virtual void PopulateCommentItems();
  virtual void PopulateContainerItems();
  void PopulateHyperlinkItems();

 private:
  TdxSpreadSheetTableView* Sheet() const;
};
