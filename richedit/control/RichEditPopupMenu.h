#pragma once

// The editor's built-in context menu, without the toolkit: rebuilt each time it opens from the
// state at the caret (spelling suggestions, field or hyperlink items, clipboard, table, indent,
// font and paragraph dialogs, bookmarks and hyperlinks, floating objects). Every item is a
// command of the control's command table; the command's state decides whether the item appears,
// whether it is enabled and checked, and its caption is the item's text. A toolkit adapter draws
// the items.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"
#include "richedit/model/document/RichEditEventArgs.h"

class IdxRichEditControl;
class TdxControlCommand;
class TdxField;

// How the toolkit's menu is filled. Items and sub-menus answer a handle that later items name as
// their parent; -1 is the top level.
class IdxPopupMenuAdapter {
 public:
  static constexpr int32_t TopLevel = -1;
  struct TItem {
    String Caption;
    int32_t Tag = 0;
    int32_t Parent = TopLevel;
    bool Enabled = true;
    int32_t ImageIndex = -1;
    bool CheckItem = false;
    bool Checked = false;
  };
  virtual ~IdxPopupMenuAdapter() = default;
  virtual void Clear() = 0;
  virtual int32_t AddItem(const TItem& AItem) = 0;
  virtual int32_t AddSubMenu(const TItem& AItem) = 0;
  virtual void AddSeparator(int32_t AParent) = 0;
  // Shows the menu at a screen point; the click reaches the menu through ExecuteMenuCommand
  // (the item's tag). True when the menu was shown.
  virtual bool Popup(const TPoint& AScreenPoint) = 0;
};

// The image of each item's command in the menu's 16 by 16 image strip.
class TdxRichEditPopupMenuImagesManager {
 public:
  static constexpr int32_t ImageCount = 47;
  // -1 for a command without an image.
  static int32_t GetImageIndex(TdxRichEditCommandId AId);
  static TdxRichEditCommandId CommandOfImage(int32_t AIndex);
};

// Makes the command of a suggestion item (the misspelling's replacement, or its auto-correct
// pair), which carries the suggestion. The spelling commands register theirs; without one, the
// command of the identifier is made and, when it takes a text, given the suggestion.
using TdxSuggestionCommandFactory =
    std::function<std::unique_ptr<TdxControlCommand>(IdxRichEditControl*, const String& ASuggestion)>;
void RegisterSuggestionCommandFactory(TdxRichEditCommandId AId, TdxSuggestionCommandFactory AFactory);
void UnregisterSuggestionCommandFactory(TdxRichEditCommandId AId);

class TdxRichEditCustomPopupMenu {
 public:
  // Not owned: the control and the adapter.
  TdxRichEditCustomPopupMenu(IdxRichEditControl* AControl, IdxPopupMenuAdapter* AAdapter);
  virtual ~TdxRichEditCustomPopupMenu();
  TdxRichEditCustomPopupMenu(const TdxRichEditCustomPopupMenu&) = delete;
  TdxRichEditCustomPopupMenu& operator=(const TdxRichEditCustomPopupMenu&) = delete;

  IdxRichEditControl* Control() const { return FControl; }
  int32_t CommandCount() const { return static_cast<int32_t>(FCommands.size()); }
  TdxControlCommand* Commands(int32_t AIndex) const {
    return FCommands.at(static_cast<size_t>(AIndex)).get();
  }

  // Each answers the new item's handle, or none (-2) when the item was not added: no command of
  // that identifier, or its state is hidden.
  static constexpr int32_t NotAdded = -2;
  int32_t AddMenuItem(TdxRichEditCommandId AId, int32_t AParent = IdxPopupMenuAdapter::TopLevel);
  int32_t AddMenuCheckItem(TdxRichEditCommandId AId, int32_t AParent = IdxPopupMenuAdapter::TopLevel);
  int32_t AddSubMenu(TdxRichEditCommandId AId, int32_t AParent = IdxPopupMenuAdapter::TopLevel);
  int32_t AddCommand(std::unique_ptr<TdxControlCommand> ACommand, bool AAsSubMenu, bool AAsCheckItem,
                     int32_t AParent);
  void AddSeparator(int32_t AParent = IdxPopupMenuAdapter::TopLevel);

  // Clears the adapter and the commands and builds the items again.
  void Initialize();
  // Initialize, then shows the menu at the screen point.
  bool Popup(const TPoint& AScreenPoint);
  // The click of the item with ATag; a tag outside the commands raises "List index out of bounds
  // (%d)".
  void ExecuteMenuCommand(int32_t ATag);

 protected:
  virtual void PopulateMenu() = 0;

 private:
  IdxRichEditControl* FControl;   // not owned
  IdxPopupMenuAdapter* FAdapter;  // not owned
  std::vector<std::unique_ptr<TdxControlCommand>> FCommands;
};

class TdxRichEditContentPopupMenu : public TdxRichEditCustomPopupMenu {
 public:
  using TdxRichEditCustomPopupMenu::TdxRichEditCustomPopupMenu;

  // The field the menu's field items are about: the one holding the selection (the common
  // top-level field of a selection over several), never one hidden by its parent.
  TdxField* FindFieldAtSelection() const;

 protected:
  void PopulateMenu() override;

 private:
  void AddFieldItems(TdxField* AField);
  void AddSpellingItems();
  void AddSuggestionItems(TdxRichEditCommandId AId, const std::vector<String>& ASuggestions, int32_t AParent);
  void AddTableItems();
  void AddFloatingObjectItems();
};
