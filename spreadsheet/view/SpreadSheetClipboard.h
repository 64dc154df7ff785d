#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetTypes.h"
#include "spreadsheet/view/SpreadSheetViewServices.h"

namespace platform {
class Clipboard;
class MimeSource;
}  // namespace platform

class TdxCustomSpreadSheet;
class TdxSpreadSheetClipboardSnapshot;
class TdxSpreadSheetContainer;
class TdxSpreadSheetTableView;

// What a plain paste takes: values, formulas, comments, number formats and styles.
TdxSpreadSheetClipboardPasteOptions dxSpreadSheetDefaultPasteOptions();

// One piece of clipboard data, made by a copy or read from the clipboard; shared while a copy, a
// paste or a fill uses it.
class IdxSpreadSheetClipboardData {
 public:
  virtual ~IdxSpreadSheetClipboardData() = default;
  virtual TdxSpreadSheetClipboardCopyMode GetMode() const = 0;
  // The GUID text of the sheet the data was copied from; empty when none is recorded.
  virtual String GetViewID() const = 0;
  // ADestPoint is a cell: X the column, Y the row.
  virtual void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
                     const TdxSpreadSheetClipboardPasteOptions& AOptions) = 0;
};
using TdxSpreadSheetClipboardDataRef = std::shared_ptr<IdxSpreadSheetClipboardData>;

class TdxSpreadSheetCustomClipboardData : public IdxSpreadSheetClipboardData {
 public:
  TdxSpreadSheetCustomClipboardData(TdxSpreadSheetClipboardCopyMode AMode, String AViewID)
      : FMode(AMode), FViewID(std::move(AViewID)) {}
  TdxSpreadSheetClipboardCopyMode GetMode() const override { return FMode; }
  String GetViewID() const override { return FViewID; }

 protected:
  TdxSpreadSheetClipboardCopyMode FMode;
  String FViewID;
};

// A clipboard format: how a selection becomes data of one MIME type and back. The formats are
// stateless; each has one shared instance (Instance()).
class TdxSpreadSheetCustomClipboardFormat {
 public:
  virtual ~TdxSpreadSheetCustomClipboardFormat() = default;

  // New data of AArea of AView (or of AContainer when one is focused); none when the format has
  // nothing to say about it.
  virtual TdxSpreadSheetClipboardDataRef Build(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                               TdxSpreadSheetTableView* AView,
                                               TdxSpreadSheetClipboardCopyMode AMode) const;
  virtual bool CanLoadFromClipboard(const platform::MimeSource& AClipboard) const;
  virtual String GetDescription() const;
  // The MIME type the format travels under.
  virtual std::string GetFormatID() const { return {}; }
  virtual bool IsPasteOptionsSupported() const { return false; }
  virtual TdxSpreadSheetClipboardDataRef LoadFromClipboard(const platform::MimeSource& AClipboard) const;
  virtual TdxSpreadSheetClipboardDataRef LoadFromStream(platform::Stream& AStream) const;
  virtual void SaveToClipboard(platform::Clipboard& AClipboard,
                               const IdxSpreadSheetClipboardData& AData) const;
  virtual void SaveToStream(platform::Stream& AStream, const IdxSpreadSheetClipboardData& AData) const;
  // The bytes the clipboard carries of AData under GetFormatID (SaveToStream's, by default).
  virtual std::vector<uint8_t> SaveToBytes(const IdxSpreadSheetClipboardData& AData) const;
  // Whether a copy offers the format without making its data: the data is made when a program
  // reads the format, from the copy's snapshot (BuildFromSnapshot), whatever the workbook became
  // since. The formats whose size follows the copied area's rather than its cells' (text, HTML)
  // are made so.
  virtual bool IsMadeOnRequest() const { return false; }
  // The data of a copy made from what its snapshot took of the copied cells: Build's over the
  // snapshot's sheet, by default.
  virtual TdxSpreadSheetClipboardDataRef BuildFromSnapshot(
      const TdxSpreadSheetClipboardSnapshot& ASnapshot) const;
};

// Tab-separated text of the cells as they are shown, for other programs.
class TdxSpreadSheetTextClipboardFormatData : public TdxSpreadSheetCustomClipboardData {
 public:
  explicit TdxSpreadSheetTextClipboardFormatData(String AText = {})
      : TdxSpreadSheetCustomClipboardData(TdxSpreadSheetClipboardCopyMode::ccmNone, {}),
        FText(std::move(AText)) {}
  // The shown texts of AArea of AView: a TAB between values, CR LF between rows. Only one final
  // line break is dropped, so a block whose first cell is empty keeps its columns.
  void Copy(const TRect& AArea, TdxSpreadSheetTableView* AView);
  // The lines from ADestPoint down, the values of each from its column right. Options do not
  // apply to text. A protected sheet refuses the whole text before any cell changes when a cell
  // it would fill is locked.
  void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
             const TdxSpreadSheetClipboardPasteOptions& AOptions) override;
  const String& Text() const { return FText; }
  // Whether the last Paste cut a value to the longest text a cell holds.
  bool TextsCut() const { return FTextsCut; }

 private:
  String FText;
  bool FTextsCut = false;
};

class TdxSpreadSheetTextClipboardFormat : public TdxSpreadSheetCustomClipboardFormat {
 public:
  static const TdxSpreadSheetTextClipboardFormat& Instance();

  TdxSpreadSheetClipboardDataRef Build(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                       TdxSpreadSheetTableView* AView,
                                       TdxSpreadSheetClipboardCopyMode AMode) const override;
  String GetDescription() const override;
  std::string GetFormatID() const override { return "text/plain"; }
  // The clipboard's text; beside HTML that holds a table (another program's copy of table rows),
  // the table's grid as the HTML gives it, whatever the text made of the cells.
  TdxSpreadSheetClipboardDataRef LoadFromClipboard(const platform::MimeSource& AClipboard) const override;
  // A 32-bit little-endian character count, then the UTF-16 characters; a count beyond the
  // bytes left raises EdxSpreadSheetReaderError and makes no data.
  TdxSpreadSheetClipboardDataRef LoadFromStream(platform::Stream& AStream) const override;
  void SaveToClipboard(platform::Clipboard& AClipboard,
                       const IdxSpreadSheetClipboardData& AData) const override;
  void SaveToStream(platform::Stream& AStream, const IdxSpreadSheetClipboardData& AData) const override;
  // The text in UTF-8, as the clipboard's text travels.
  std::vector<uint8_t> SaveToBytes(const IdxSpreadSheetClipboardData& AData) const override;
  bool IsMadeOnRequest() const override { return true; }
  virtual TdxSpreadSheetClipboardDataRef LoadFromString(const String& AText) const;
  virtual String SaveToString(const IdxSpreadSheetClipboardData& AData) const;
};

// The cells as an HTML table, for programs that take rich data; what is pasted from another
// program's HTML is read as text (TdxSpreadSheetHTMLClipboardFormat::LoadFromClipboard).
class TdxSpreadSheetHTMLClipboardFormatData : public TdxSpreadSheetCustomClipboardData {
 public:
  TdxSpreadSheetHTMLClipboardFormatData()
      : TdxSpreadSheetCustomClipboardData(TdxSpreadSheetClipboardCopyMode::ccmNone, {}) {}
  // The document of AArea of AView, every row and column of it; whole rows and columns end at the
  // sheet's used range.
  void Copy(const TRect& AArea, TdxSpreadSheetTableView* AView);
  // The same limited to AUsedArea, the used range the copied sheet had (a snapshot holds only
  // part of the sheet, so its own used range is smaller).
  void Copy(const TRect& AArea, TdxSpreadSheetTableView* AView, const TRect& AUsedArea);
  // HTML is never pasted: raises EdxSpreadSheetError.
  void Paste(TdxSpreadSheetTableView* AView, const TPoint& ADestPoint,
             const TdxSpreadSheetClipboardPasteOptions& AOptions) override;
  const std::vector<uint8_t>& Document() const { return FDocument; }
  void SetDocument(std::vector<uint8_t> AValue) { FDocument = std::move(AValue); }

 private:
  std::vector<uint8_t> FDocument;  // UTF-8
};

class TdxSpreadSheetHTMLClipboardFormat : public TdxSpreadSheetCustomClipboardFormat {
 public:
  static const TdxSpreadSheetHTMLClipboardFormat& Instance();

  TdxSpreadSheetClipboardDataRef Build(const TRect& AArea, TdxSpreadSheetContainer* AContainer,
                                       TdxSpreadSheetTableView* AView,
                                       TdxSpreadSheetClipboardCopyMode AMode) const override;
  // Another program's HTML (a table copied from a browser) pastes as its cells' text, read as
  // typing reads it; a clipboard with plain text pastes that instead, unless the HTML holds a
  // table, whose grid the text format takes from it.
  bool CanLoadFromClipboard(const platform::MimeSource& AClipboard) const override;
  TdxSpreadSheetClipboardDataRef LoadFromClipboard(const platform::MimeSource& AClipboard) const override;
  String GetDescription() const override;
  std::string GetFormatID() const override { return "text/html"; }
  // The description header (its StartHTML / StartFragment the header's own length, EndHTML /
  // EndFragment that plus the document's, each as ten digits), then the document.
  void SaveToStream(platform::Stream& AStream, const IdxSpreadSheetClipboardData& AData) const override;
  bool IsMadeOnRequest() const override { return true; }
  // The table limited to the used range of the source sheet at the copy.
  TdxSpreadSheetClipboardDataRef BuildFromSnapshot(
      const TdxSpreadSheetClipboardSnapshot& ASnapshot) const override;
};

// The selection kept around a paste or a fill: its areas (each grown to at least the pasted
// block) and its focused cell.
class TdxSpreadSheetTableViewPasteSelection {
 public:
  void Store(TdxSpreadSheetTableView* AView, const TSize& AMinimumSize);
  // The first area replaces the selection, the others are added; the focus goes to the last.
  void Restore(TdxSpreadSheetTableView* AView) const;
  const std::vector<TRect>& Areas() const { return FAreas; }
  std::vector<TRect>& Areas() { return FAreas; }
  int32_t FocusedColumn() const { return FFocusedColumn; }
  int32_t FocusedRow() const { return FFocusedRow; }

 private:
  std::vector<TRect> FAreas;
  int32_t FFocusedColumn = -1;
  int32_t FFocusedRow = -1;
};

using TdxSpreadSheetClipboardFormatEnumProc = std::function<void(const TdxSpreadSheetCustomClipboardFormat&)>;

// Copy, cut and paste of a sheet's selection through the clipboard the helper is given (the
// process's own in-memory one until a window installs the window system's).
class TdxSpreadSheetTableViewClipboardHelper {
 public:
  // The clipboard used from now on; nullptr goes back to the in-memory one. Not owned.
  static void SetClipboard(platform::Clipboard* AClipboard);
  static platform::Clipboard& Clipboard();
  // The largest data a format made on request may take (bytes): a larger one is refused with
  // EdxSpreadSheetError saying so, rather than growing the program past its memory.
  static int64_t MaxMadeFormatSize();
  static void SetMaxMadeFormatSize(int64_t AValue);

  // The formats in the one order that decides what a copy writes and what a paste takes.
  static void EnumFormats(const TdxSpreadSheetClipboardFormatEnumProc& AProc);
  // With AIsPasteSpecial only the formats that take paste options.
  static void EnumFormatsForPaste(const TdxSpreadSheetClipboardFormatEnumProc& AProc, bool AIsPasteSpecial);

  static void Copy(TdxSpreadSheetTableView* AView);
  // A focused floating object is copied and leaves the sheet at once; cells are only marked: they
  // are cleared when the cut is pasted.
  static void Cut(TdxSpreadSheetTableView* AView);
  static bool CanPaste(const TdxSpreadSheetClipboardPasteOptions& AOptions);
  // What the first native format on the clipboard says of its data: the source sheet's GUID text,
  // the copy mode and the copied area; an empty text, ccmNone and cxInvalidRect without one.
  static void GetDataInfoFromClipboard(String& AViewGUID, TdxSpreadSheetClipboardCopyMode& ACopyMode,
                                       TRect& AArea);
  // Reads the clipboard and pastes the first data found.
  static void Paste(TdxSpreadSheetTableView* AView, const TRect& AClipboardArea,
                    const TdxSpreadSheetClipboardPasteOptions& AOptions, const String& AViewGUID,
                    TdxSpreadSheetClipboardCopyMode ACopyMode);
  // The paste proper: tiles AData over the selection (see CalculatePasteTargets) and completes
  // a cut, which can be pasted once (the clipboard is emptied). A cut of this workbook's cells
  // with nothing changed in the workbook since (IsCutPending) pasted plainly moves them, on their
  // sheet as dragging them does, or to another sheet (MoveCutCells): formulas that read them
  // follow, AData is not used. A pending cut pasted with options pastes as a copy and leaves its
  // source; a cut given up by an edit pastes nothing (PasteFromClipboard empties the clipboard). Cut data
  // that is not this program's latest copy, and a cut of another workbook, paste as a copy.
  static void PasteData(TdxSpreadSheetTableView* AView, IdxSpreadSheetClipboardData& AData,
                        const TdxSpreadSheetClipboardPasteOptions& AOptions, const String& AViewGUID,
                        TdxSpreadSheetClipboardCopyMode ACopyMode, const TRect& AClipboardArea);
  // The top-left cells (X column, Y row) at which a block of AClipboardArea's size is pasted
  // into ASelection, in order.
  static std::vector<TPoint> CalculatePasteTargets(const TdxSpreadSheetTableViewPasteSelection& ASelection,
                                                   const TRect& AClipboardArea,
                                                   TdxSpreadSheetClipboardCopyMode ACopyMode);

  // The sheet's paste: a check of the target, then the paste inside one update and one undo step.
  // Without native data the copied area is unknown and the text lands at the last area's top-left.
  // A text whose values were cut to the longest text a cell holds is pasted so, and the control's
  // services then show the warning a CSV file gives for the same cut.
  static void PasteFromClipboard(
      TdxSpreadSheetTableView* AView,
      const TdxSpreadSheetClipboardPasteOptions& AOptions = dxSpreadSheetDefaultPasteOptions());

  static void CopyDataToClipboard(TdxSpreadSheetTableView* AView, TdxSpreadSheetClipboardCopyMode ACopyMode);
  // The pending cut's AClipboardArea of ASource moved to the top-left of AView's last selected
  // area, on the same sheet or another one of the workbook (one undo step with the paste around
  // it); the moved block is selected and the clipboard emptied. Raises the sheets' protection and
  // array errors, and the paste-area error when the block would leave the grid, before any cell
  // changes.
  static void MoveCutCells(TdxSpreadSheetTableView* ASource, TdxSpreadSheetTableView* AView,
                           const TRect& AClipboardArea);
  static bool ReadDataFromClipboard(const TdxSpreadSheetClipboardPasteOptions& AOptions,
                                    TdxSpreadSheetClipboardDataRef& AData);
  // Whether the clipboard holds what this process's last copy wrote, unchanged.
  static bool OwnsCurrentCopy();
  // Whether the clipboard holds this process's latest cut of cells of ASpreadSheet and no data
  // of ASpreadSheet changed since the cut: only then does a paste move the cut cells.
  static bool IsCutPending(const TdxCustomSpreadSheet* ASpreadSheet);
  // Whether the clipboard holds this process's latest cut of cells of ASpreadSheet and data of
  // ASpreadSheet changed since: the edit gave the cut up, and nothing is left to paste.
  static bool IsCutCancelled(const TdxCustomSpreadSheet* ASpreadSheet);
  // Empties the clipboard when it holds this process's own copy.
  static void ClearClipboard();
};

// The commands the view can carry out itself (copy, cut, paste, the paste special option sets,
// clearing the clipboard, fill down and right); a window offers them when no user-interface layer takes them.
// Errors of the sheet (selection, protection, arrays) propagate.
bool dxSpreadSheetIsViewOwnCommand(TdxSpreadSheetViewCommand ACommand);
// The option set of a paste special command of the popup menu; false for any other command.
bool dxSpreadSheetPasteSpecialCommandOptions(TdxSpreadSheetViewCommand ACommand,
                                             TdxSpreadSheetClipboardPasteOptions& AOptions);
bool dxSpreadSheetCanRunViewOwnCommand(TdxSpreadSheetTableView* AView, TdxSpreadSheetViewCommand ACommand);
// Whether a paste special (an option set of the menu, or the dialog that chooses one) is offered
// on AView: where a plain paste is, except while a cut waits for its paste, which moves the cut
// cells whole (see PasteData).
bool dxSpreadSheetCanPasteSpecial(TdxSpreadSheetTableView* AView);
void dxSpreadSheetRunViewOwnCommand(TdxSpreadSheetTableView* AView, TdxSpreadSheetViewCommand ACommand);
