#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/String.h"

class TdxSpreadSheetControl;
class TdxSpreadSheetViewServices;

// A timer of the sheet view (auto-scroll, the click timer, the hint delay). It keeps its interval
// and whether it runs; the window's timer service runs a toolkit timer for it and calls Fire on
// each expiry. Tests call Fire themselves.
class TdxSpreadSheetTimer {
 public:
  TdxSpreadSheetTimer(TdxSpreadSheetControl* AControl, int32_t AInterval, std::function<void()> AOnTimer);
  ~TdxSpreadSheetTimer();
  TdxSpreadSheetTimer(const TdxSpreadSheetTimer&) = delete;
  TdxSpreadSheetTimer& operator=(const TdxSpreadSheetTimer&) = delete;

  int32_t Interval() const { return FInterval; }
  void SetInterval(int32_t AValue);
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue);
  // One expiry; nothing happens while the timer is stopped.
  void Fire();

 private:
  TdxSpreadSheetViewServices* Services() const;

  TdxSpreadSheetControl* FControl;  // not owned
  int32_t FInterval;
  bool FEnabled = false;
  std::function<void()> FOnTimer;
};

// One entry of a popup menu as the window shows it: a caption with its accelerator mark, an
// identifier of the item (its tag), whether it can be clicked, and its sub-items. A caption of
// "-" is a separator.
struct TdxSpreadSheetMenuEntry {
  String Caption;
  int32_t Tag = 0;
  bool Enabled = true;
  String Glyph;  // the name of the item's picture; empty for none
  std::function<void()> OnClick;
  std::vector<TdxSpreadSheetMenuEntry> Items;
  bool IsSeparator() const { return Caption == u"-"; }
};

// The commands of the sheet's keys and menus that need the clipboard or a dialog (or sheet
// operations that come with them). The program's user-interface layer carries them out; without
// it they are unavailable, and the menu items that run them are disabled.
enum class TdxSpreadSheetViewCommand : uint8_t {
  vcCut,
  vcCopy,
  vcPaste,
  vcPasteSpecialValues,  // the option sets of the paste special items, in order
  vcPasteSpecialValuesAndNumberFormats,
  vcPasteSpecialValuesAndStyles,
  vcPasteSpecialFormulas,
  vcPasteSpecialFormulasAndNumberFormats,
  vcPasteSpecialFormulasAndStyles,
  vcPasteSpecialFormulasAndColumnWidths,
  vcPasteSpecialDialog,
  vcClearClipboard,
  vcMergeCells,
  vcSplitCells,
  vcInsertCells,  // the insert dialog unless whole rows or columns are selected
  vcDeleteCells,  // likewise
  vcFillDown,
  vcFillRight,
  vcFormatCellsDialog,  // the argument is the page (-1: the default one)
  vcFindDialog,
  vcReplaceDialog,
  vcEditHyperlink,
  vcEditComment,
  vcProtectSheetDialog,
  vcUnhideSheetDialog,
  vcCustomizeContainerDialog,
  vcSetNumberFormat,   // the argument is a built-in format number (0: General)
  vcToggleFontStyle,   // the argument: 0 bold, 1 italic, 2 underline, 3 strike-out
  vcSetOutlineBorder,  // the argument: 1 an outline border, 0 no borders
};

// What the sheet view needs of the window system: timers, the tooltip, the pointer, the desktop's
// handler of addresses, questions to the user, popup menus and a text input box. The control
// answers with this base (no window: timers never run, questions are declined) until a window
// installs its own.
class TdxSpreadSheetViewServices {
 public:
  virtual ~TdxSpreadSheetViewServices() = default;

  virtual void TimerChanged(TdxSpreadSheetTimer& /*ATimer*/) {}
  virtual void TimerDestroyed(TdxSpreadSheetTimer& /*ATimer*/) {}
  // The system's double-click time and hint pause, in milliseconds.
  virtual int32_t DoubleClickTime() const { return 500; }
  virtual int32_t HintPause() const { return 500; }
  // How far the pointer moves with the button held before a press becomes a drag, in pixels.
  virtual int32_t DragThreshold() const { return 10; }
  // The height of the mouse pointer, in pixels.
  virtual int32_t CursorHeight() const { return 16; }
  // The pointer in the control's client coordinates.
  virtual TPoint CursorPos() const { return {0, 0}; }
  // Moves the pointer to APoint (client coordinates).
  virtual void SetCursorPos(const TPoint& /*APoint*/) {}
  virtual bool IsFocused() const { return true; }
  // The tooltip with AText in AArea (client coordinates); HideTooltip takes it away.
  virtual void ShowTooltip(const String& /*AText*/, const TRect& /*AArea*/) {}
  virtual void HideTooltip() {}
  // Hands an address (http, https, mailto) to the desktop; false when it could not be opened.
  virtual bool OpenAddress(const String& /*AAddress*/) { return false; }
  // Shows a question with OK and Cancel; true for OK.
  virtual bool Confirm(const String& /*AText*/) { return false; }
  virtual void ShowWarning(const String& /*AText*/) {}
  // Asks for a text; false when the user cancelled.
  virtual bool InputQuery(const String& /*ACaption*/, const String& /*APrompt*/, String& /*AValue*/) {
    return false;
  }
  // Whether a command can run now, and running it (AArgument as its entry says).
  virtual bool CanRunCommand(TdxSpreadSheetViewCommand /*ACommand*/) const { return false; }
  virtual void RunCommand(TdxSpreadSheetViewCommand /*ACommand*/, int32_t /*AArgument*/ = 0) {}
  // Opens a popup menu at APoint (client coordinates) and runs the clicked item; false when
  // nothing was shown.
  virtual bool Popup(const std::vector<TdxSpreadSheetMenuEntry>& /*AItems*/, const TPoint& /*APoint*/) {
    return false;
  }
};
