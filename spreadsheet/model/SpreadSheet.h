#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/core/TryFinally.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

class TdxSpreadSheetCustomView;
class TdxSpreadSheetTableView;
class TdxSpreadSheetCellStyles;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetDefaultCellStyle;
class TdxSpreadSheetDefinedNames;
class TdxSpreadSheetDefaultCellStyleOwner;
class TdxSpreadSheetSharedImages;
class TdxSpreadSheetSharedStringTable;
class TdxSpreadSheetFormattedSharedStringCache;
class TdxSpreadSheetControlFormatSettings;
class TdxSpreadSheetFormatSettings;
class TdxSpreadSheetFormulaController;
class TdxSpreadSheetHistory;
class TdxSpreadSheetOptionsBehavior;
class TdxSpreadSheetOptionsView;
class TdxSpreadSheetWorkbookProtectionOptions;
class TdxSpreadSheetCustomProtectionOptions;
class TdxSpreadSheetClipboardArea;
class TdxSpreadSheetCustomFormat;

// One entry of a sort comparison: the cell's row and column and its value (null for no cell).
struct TdxSpreadSheetViewCompareValuesData {
  int32_t Row = 0;
  int32_t Column = 0;
  platform::Variant Value;
};
// Told of every value comparison of a sort, with the result so far, which it may change.
using TdxSpreadSheetViewCompareValuesEvent =
    std::function<void(TdxSpreadSheetTableView& ASender, const TdxSpreadSheetViewCompareValuesData& AData1,
                       const TdxSpreadSheetViewCompareValuesData& AData2, int32_t& ACompare)>;
struct TdxSpreadSheetHistoryActions;
struct TdxSpreadSheetLoadBackup;
struct TdxSpreadSheetRemovedSheet;

// A sheet "class": the factory AddSheet and InsertSheet call to make a sheet of that kind.
using TdxSpreadSheetViewClass = std::unique_ptr<TdxSpreadSheetCustomView> (*)(TdxCustomSpreadSheet*);

template <typename TView>
std::unique_ptr<TdxSpreadSheetCustomView> dxSpreadSheetViewFactory(TdxCustomSpreadSheet* ASpreadSheet) {
  return std::make_unique<TView>(ASpreadSheet);
}

// The workbook's sheets in tab order; owns them.
class TdxSpreadSheetViewList {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxSpreadSheetCustomView* Items(int32_t AIndex) const { return FItems[static_cast<size_t>(AIndex)].get(); }
  int32_t IndexOf(const TdxSpreadSheetCustomView* AView) const;

  // Fans a change set out to every sheet and runs each sheet's change check.
  void AddChanges(const TdxSpreadSheetChanges& AChanges);
  void CheckChanges();
  void DataChanged();
  void Loaded();

 private:
  friend class TdxCustomSpreadSheet;
  std::vector<std::unique_ptr<TdxSpreadSheetCustomView>> FItems;
};

// The workbook: its sheets, the shared caches, the formula controller, the undo history and the
// options. Every model change is funnelled into one set of pending changes that is applied when
// the outermost update bracket closes. (The window that shows it belongs to the view layer.)
class TdxCustomSpreadSheet {
 public:
  TdxCustomSpreadSheet();
  virtual ~TdxCustomSpreadSheet();
  TdxCustomSpreadSheet(const TdxCustomSpreadSheet&) = delete;
  TdxCustomSpreadSheet& operator=(const TdxCustomSpreadSheet&) = delete;

  // Sheets. A caption naming an existing sheet (in any letter case) returns that sheet.
  TdxSpreadSheetCustomView* AddSheet(const String& ACaption = String(),
                                     TdxSpreadSheetViewClass AViewClass = nullptr);
  // Nil while the workbook structure is protected. AIndex -1: the active sheet's index.
  TdxSpreadSheetCustomView* InsertSheet(int32_t AIndex = -1, const String& ACaption = String(),
                                        TdxSpreadSheetViewClass AViewClass = nullptr);
  // Destroys a sheet of this workbook.
  void DeleteSheet(TdxSpreadSheetCustomView* AView);
  TdxSpreadSheetCustomView* GetSheetByName(StringView ACaption) const;
  TdxSpreadSheetTableView* GetSheetByGUID(StringView AGUID) const;
  // Removes every sheet (no sheet is added back; callers add one).
  void ClearAll();

  TdxSpreadSheetCustomView* ActiveSheet() const;
  void SetActiveSheet(TdxSpreadSheetCustomView* AValue);
  TdxSpreadSheetTableView* ActiveSheetAsTable() const;
  int32_t ActiveSheetIndex() const { return FActiveSheetIndex; }
  void SetActiveSheetIndex(int32_t AValue);
  int32_t SheetCount() const { return FSheets.Count(); }
  TdxSpreadSheetCustomView* GetSheet(int32_t AIndex) const { return FSheets.Items(AIndex); }
  int32_t VisibleSheetCount() const { return static_cast<int32_t>(FVisibleSheets.size()); }
  // Raises ArgumentOutOfRangeException for a position outside the visible sheets.
  TdxSpreadSheetCustomView* GetVisibleSheet(int32_t AIndex) const;
  TdxSpreadSheetViewList& Sheets() { return FSheets; }

  // Update brackets: changes inside are collected and applied once by the outermost EndUpdate.
  void BeginUpdate(TcxLockedStateImageShowingMode AMode = TcxLockedStateImageShowingMode::lsimNever);
  void EndUpdate();
  bool IsLocked() const;
  int32_t LockCount() const { return FLockCount; }
  // Counts the outermost update brackets opened so far: it tells one bracket from the next.
  uint32_t UpdateSerial() const { return FUpdateSerial; }
  // Counts the data changes applied so far (one per outermost bracket that changed data): a
  // cut remembers it, and a paste moves the cut cells only while nothing has changed since.
  uint64_t DataChangeSerial() const { return FDataChangeSerial; }
  // Expires when the workbook is destroyed: a holder that outlives it (data on the clipboard made
  // when another program asks) tells whether it may still read the workbook.
  std::weak_ptr<const void> LifeToken() const { return FLifeToken; }
  void LayoutChanged();
  void AddChanges(const TdxSpreadSheetChanges& AChanges);
  // A data change whose cells the sheets were told of: the cells of a sheet (forwarded by the
  // sheet) or the formulas' results (AFormulasRecalculated). Any other data change is one of no
  // known cells, after which the sheets forget every conditional-formatting statistic.
  void AddLocatedDataChanges(const TdxSpreadSheetChanges& AChanges, bool AFormulasRecalculated = false);
  bool DataChangeUnlocated() const { return FDataChangeUnlocated; }
  bool FormulasRecalculated() const { return FFormulasRecalculated; }
  bool ProcessingChanges() const { return FProcessingChanges; }

  void AddListener(const TdxSpreadSheetListeners::Listener& AListener);
  void RemoveListener(const IdxSpreadSheetListenerBase* AListener);
  TdxSpreadSheetListeners& Listeners() { return *FListeners; }

  bool Modified() const { return FModified; }
  void SetModified(bool AValue);
  // The file password of the workbook: set by the reader of an encrypted file to the password
  // that opened it, reset by every other load, used by the writers that encrypt.
  const String& Password() const { return FPassword; }
  void SetPassword(const String& AValue) { FPassword = AValue; }
  // The warnings that the reader of the last load passed over (damage it read past, content it
  // left out) and the circular-reference warning of the workbook read, each text once and in the order
  // raised, at most MaxLoadWarnings of them: a program shows them after opening a file, since a reader goes
  // on after a warning. A load starts them afresh; a failed load leaves those of the workbook it kept.
  static constexpr size_t MaxLoadWarnings = 100;
  const std::vector<String>& LoadWarnings() const { return FLoadWarnings; }
  bool LoadWarningsFull() const { return FLoadWarnings.size() >= MaxLoadWarnings; }
  // How many warnings the last load passed over, repeated texts and those past MaxLoadWarnings
  // included: a program names the count (nine formulas that cannot be read, one text each).
  int32_t LoadWarningCount() const { return FLoadWarningCount; }
  // Called by the readers for every warning they do not raise; outside a load it does nothing.
  void AddLoadWarning(const String& AText);
  // A warning counted without its text, once LoadWarningsFull keeps no more texts.
  void CountLoadWarning();
  // While a load runs: the Password the workbook had when it began (set by the caller to open an
  // encrypted file without asking), which the readers of encrypted files try first. Empty
  // otherwise.
  const String& OpeningPassword() const { return FOpeningPassword; }
  // How the file that was opened with Password() was encrypted, named by its format, so that a
  // save encrypts the same way; empty for the format's usual scheme. A load starts it afresh.
  const String& EncryptionScheme() const { return FEncryptionScheme; }
  void SetEncryptionScheme(const String& AValue) { FEncryptionScheme = AValue; }
  TBiDiMode BiDiMode() const { return FBiDiMode; }
  void SetBiDiMode(TBiDiMode AValue);
  // The mode in effect: the active sheet's right-to-left option, else the stored BiDiMode.
  TBiDiMode ActualBiDiMode() const { return FActualBiDiMode; }
  const TdxSpreadSheetStates& State() const { return FState; }
  TdxSpreadSheetStates& State() { return FState; }
  bool IsDestroying() const { return FIsDestroying; }
  // True while a workbook is being read (or the control is being read from its form).
  bool IsLoading() const { return FState.Contains(TdxSpreadSheetState::sssReading) || FIsLoadingFromForm; }

  TdxSpreadSheetCellStyles& CellStyles() { return *FCellStyles; }
  TdxSpreadSheetDefaultCellStyle& DefaultCellStyle() { return *FDefaultCellStyle; }
  TdxSpreadSheetSharedStringTable& StringTable() { return *FStringTable; }
  // The pictures of the floating objects, each distinct picture once.
  TdxSpreadSheetSharedImages& SharedImages() { return *FSharedImages; }
  // The rich texts the text service rendered for this workbook's formatted strings; emptied before
  // the string and font tables go.
  TdxSpreadSheetFormattedSharedStringCache& FormattedSharedStringCache() {
    return *FFormattedSharedStringCache;
  }
  TdxSpreadSheetControlFormatSettings& FormatSettings() { return *FFormatSettings; }
  // The settings a cell's shown text is formatted with: the workbook's own, also while a file's
  // reader or writer has the format's settings in force (FormatSettings then gives those). What
  // the screen shows, and what a writer of display values writes, is thus formatted alike
  // whether a cell was painted before or during the read or write or not at all.
  const TdxSpreadSheetFormatSettings& DisplayFormatSettings() const;
  TdxSpreadSheetFormulaController& FormulaController() { return *FFormulaController; }
  TdxSpreadSheetHistory& History() { return *FHistory; }
  TdxSpreadSheetDefinedNames& DefinedNames() { return *FDefinedNames; }
  TdxSpreadSheetOptionsBehavior& OptionsBehavior() { return *FOptionsBehavior; }
  TdxSpreadSheetOptionsView& OptionsView() { return *FOptionsView; }
  TdxSpreadSheetWorkbookProtectionOptions& OptionsProtection() { return *FOptionsProtection; }
  TdxSpreadSheetClipboardArea& ClipboardArea() { return *FClipboardArea; }

  // Loading and saving through the registered file formats. A file is read completely before the
  // workbook is touched; the format is chosen by the extension and, when the extension is unknown
  // or its format rejects the content, by content. A failed read leaves the workbook as it was,
  // its undo history and Modified too; a load that succeeds ends with an empty undo history and
  // Modified false.
  void LoadFromFile(const String& AFileName);
  // Content detection: the first registered format that recognises the stream.
  void LoadFromStream(platform::Stream& AStream);
  void LoadFromStream(platform::Stream& AStream, const TdxSpreadSheetCustomFormat* AFormat);
  // Writes a temporary file beside the target that replaces it only once complete, so that a
  // failed save leaves an existing file as it was.
  void SaveToFile(const String& AFileName);
  // A nil format means the native format.
  void SaveToStream(platform::Stream& AStream, const TdxSpreadSheetCustomFormat* AFormat = nullptr);

  // Handed to every reader and writer started by the four operations above.
  TdxSpreadSheetProgressEvent OnProgress;

  // Workbook protection: unprotecting asks OnGetPassword for the password when the options
  // have one; a wrong password raises EdxSpreadSheetInvalidPasswordError, a cancel does nothing.
  void Unprotect();
  // The unprotect routine shared by the workbook and every worksheet.
  void UnprotectOptions(TdxSpreadSheetCustomProtectionOptions& AOptions);

  // Asked for a password; returns false when the user cancels. The user interface installs its
  // password dialog here.
  std::function<bool(TdxCustomSpreadSheet&, String&)> OnGetPassword;

  // Sorting asks it about every comparison of two values (see the type).
  TdxSpreadSheetViewCompareValuesEvent OnCompare;

  // Events. Sender is the control.
  platform::MulticastEvent<TdxCustomSpreadSheet&> OnActiveSheetChanged;
  platform::MulticastEvent<TdxCustomSpreadSheet&> OnDataChanged;
  platform::MulticastEvent<TdxCustomSpreadSheet&> OnLayoutChanged;
  platform::MulticastEvent<TdxCustomSpreadSheet&> OnModifiedChanged;
  platform::MulticastEvent<TdxCustomSpreadSheet&> OnHistoryChanged;
  // The selection of a worksheet changed (once per outermost bracket of the selection).
  platform::MulticastEvent<TdxCustomSpreadSheet&, TdxSpreadSheetTableView&> OnSelectionChanged;

  // Called by the history whenever its lists change.
  void DoHistoryChanged();
  // Called by the workbook protection options whenever they change.
  void ProtectionChanged();
  void DefinedNamesChanged();
  // The default cell style changed: rows of the active sheet re-fit, layout and modified.
  void DefaultCellStyleChanged();
  // Called by the view options after every real change.
  void OptionsViewChanged();

 protected:
  friend class TdxSpreadSheetCustomView;
  friend struct TdxSpreadSheetLoadBackup;

  virtual void CheckChanges();
  virtual void AfterLoad();
  virtual void ViewRemoving(TdxSpreadSheetCustomView* AView);
  virtual bool CreateSheet(const String& ACaption, TdxSpreadSheetViewClass AViewClass,
                           TdxSpreadSheetCustomView*& ASheet);
  virtual void MoveSheet(TdxSpreadSheetCustomView* AView, int32_t ANewIndex);
  virtual void DoActiveSheetChanged();
  virtual void DoDataChanged();
  virtual void DoLayoutChanged();
  virtual void DoModifiedChanged();

  // Sheet bookkeeping driven by the sheets themselves.
  void SheetVisibilityChanged(TdxSpreadSheetCustomView* AView);
  void RebuildVisibleSheets();
  String MakeUniqueCaption(const String& ACaption) const;
  void ApplyBiDiMode();

  virtual void InternalLoadFromStream(platform::Stream& AStream, const TdxSpreadSheetCustomFormat* AFormat,
                                      const TdxSpreadSheetProgressEvent& AProgress);
  virtual void InternalSaveToStream(platform::Stream& AStream, const TdxSpreadSheetCustomFormat* AFormat,
                                    const TdxSpreadSheetProgressEvent& AProgress);

 private:
  // The inner halves of the load and save brackets: the format's own settings are in force
  // while its reader or writer runs.
  // AKeptHistory: the steps made on the workbook before the load, freed once the file is read
  // (the sheets they name still there), else left for the caller to put back.
  void LoadWithFormatSettings(platform::Stream& AStream, const TdxSpreadSheetCustomFormat* AFormat,
                              const TdxSpreadSheetProgressEvent& AProgress,
                              TdxSpreadSheetHistoryActions& AKeptHistory);
  void SaveWithFormatSettings(platform::Stream& AStream, const TdxSpreadSheetCustomFormat* AFormat,
                              const TdxSpreadSheetProgressEvent& AProgress);
  // Puts the format's settings in force for ARun (the workbook's own kept aside as the display
  // settings), and the workbook's own back afterwards, on every way out.
  void WithFormatSettings(const TdxSpreadSheetCustomFormat* AFormat, const std::function<void()>& ARun);
  // The workbook as it was before a load, taken aside so that a failed read can put it back.
  void DetachWorkbook(TdxSpreadSheetLoadBackup& ABackup);
  void RestoreWorkbook(TdxSpreadSheetLoadBackup& ABackup);
  void DeleteSheetCore(TdxSpreadSheetCustomView* AView, int32_t AIndex);
  // The undo and redo of adding a sheet: the sheet leaves the list with nothing else about it
  // changed, and comes back at AIndex (its caption made unique again when another sheet took it
  // meanwhile). A sheet that never comes back is freed as a deleted one is.
  friend class TdxSpreadSheetHistoryAddSheetCommand;
  // Adding a sheet to a workbook that has one is an undo step of its own.
  void RecordSheetAdded(TdxSpreadSheetCustomView* ASheet);
  void DetachSheet(TdxSpreadSheetCustomView* AView, std::unique_ptr<TdxSpreadSheetCustomView>& ATarget);
  void AttachSheet(std::unique_ptr<TdxSpreadSheetCustomView> ASheet, int32_t AIndex);
  void FreeDetachedSheet(std::unique_ptr<TdxSpreadSheetCustomView> ASheet);
  // The redo and undo of deleting a sheet: the sheet leaves the list with what only it needs
  // (its cell formulas, the names scoped to it, the link other formulas reach it through) taken
  // out into ARemoved, and comes back with all of it.
  friend class TdxSpreadSheetHistoryDeleteSheetCommand;
  void TakeOutSheet(TdxSpreadSheetCustomView* AView, TdxSpreadSheetRemovedSheet& ARemoved);
  void PutBackSheet(TdxSpreadSheetRemovedSheet& ARemoved);
  // The captions of the sheets in the list, folded as the user locale folds them, so that finding
  // a sheet by its caption, or a caption that is free, does not walk every sheet. A sheet is
  // indexed whenever its caption is stored and leaves the index when it leaves the list; the whole
  // index is made again when the user locale changes or the list was replaced.
  void IndexSheetCaption(TdxSpreadSheetCustomView* AView);
  void UnindexSheetCaption(TdxSpreadSheetCustomView* AView);
  void EnsureSheetCaptionIndex() const;
  void FreeDetachedSheets(TdxSpreadSheetLoadBackup& ABackup);

  void CreateSubObjects();
  void DestroySubObjects();

  std::unique_ptr<TdxSpreadSheetListeners> FListeners;
  std::unique_ptr<TdxSpreadSheetFormulaController> FFormulaController;
  std::unique_ptr<TdxSpreadSheetDefinedNames> FDefinedNames;
  std::unique_ptr<TdxSpreadSheetOptionsBehavior> FOptionsBehavior;
  std::unique_ptr<TdxSpreadSheetWorkbookProtectionOptions> FOptionsProtection;
  // The protection as its last change report left it: what undoing the next change gives back.
  std::unique_ptr<TdxSpreadSheetWorkbookProtectionOptions> FProtectionRecorded;
  std::unique_ptr<TdxSpreadSheetOptionsView> FOptionsView;
  std::unique_ptr<TdxSpreadSheetCellStyles> FCellStyles;
  std::unique_ptr<TdxSpreadSheetDefaultCellStyleOwner> FDefaultCellStyleOwner;
  std::unique_ptr<TdxSpreadSheetDefaultCellStyle> FDefaultCellStyle;
  std::unique_ptr<TdxSpreadSheetSharedStringTable> FStringTable;
  std::unique_ptr<TdxSpreadSheetSharedImages> FSharedImages;
  std::unique_ptr<TdxSpreadSheetFormattedSharedStringCache> FFormattedSharedStringCache;
  TdxSpreadSheetViewList FSheets;
  std::vector<TdxSpreadSheetCustomView*> FVisibleSheets;                           // not owned
  mutable std::unordered_map<String, TdxSpreadSheetCustomView*> FSheetsByCaption;  // not owned
  mutable uint64_t FSheetsByCaptionGeneration = UINT64_MAX;  // of the user locale; MAX: to be made
  // Every default caption with a lower number is taken (for the default caption's pattern).
  mutable int32_t FFirstFreeSheetNumber = 1;
  mutable String FFirstFreeSheetNumberPattern;
  std::unique_ptr<TdxSpreadSheetControlFormatSettings> FFormatSettings;
  // The workbook's own settings, kept aside while a format's settings replace them.
  std::unique_ptr<TdxSpreadSheetFormatSettings> FSavedFormatSettings;
  std::unique_ptr<TdxSpreadSheetHistory> FHistory;
  std::unique_ptr<TdxSpreadSheetClipboardArea> FClipboardArea;

  int32_t FActiveSheetIndex = -1;
  TdxSpreadSheetChanges FChanges;
  int32_t FLockCount = 0;
  uint32_t FUpdateSerial = 0;
  uint64_t FDataChangeSerial = 0;
  std::shared_ptr<const void> FLifeToken = std::make_shared<int>(0);
  bool FProcessingChanges = false;
  int32_t FLocatedDataChangeDepth = 0;
  bool FDataChangeUnlocated = false;
  bool FFormulasRecalculated = false;
  TdxSpreadSheetStates FState;
  bool FModified = false;
  String FPassword;
  String FOpeningPassword;
  String FSavingFileName;  // the target of the SaveToFile under way, for its writer
  std::vector<String> FLoadWarnings;
  int32_t FLoadWarningCount = 0;
  String FEncryptionScheme;
  TBiDiMode FBiDiMode = TBiDiMode::bdLeftToRight;
  TBiDiMode FActualBiDiMode = TBiDiMode::bdLeftToRight;
  bool FIsDestroying = false;
  bool FIsLoadingFromForm = false;
  bool FCircularReferencesReported = false;
  bool FLoadEnding = false;  // the last update bracket of a load is closing
};

// Runs ABody inside an update bracket of the control, closed on every way out: when ABody
// raises, that failure reaches the caller; otherwise a failure of applying the changes does.
template <typename TBody>
decltype(auto) dxSpreadSheetUpdate(
    TdxCustomSpreadSheet& ASpreadSheet, TBody&& ABody,
    TcxLockedStateImageShowingMode AMode = TcxLockedStateImageShowingMode::lsimNever) {
  ASpreadSheet.BeginUpdate(AMode);
  return platform::TryFinally(std::forward<TBody>(ABody), [&ASpreadSheet] { ASpreadSheet.EndUpdate(); });
}

// The published control; it adds nothing to the workbook model.
class TdxSpreadSheet : public TdxCustomSpreadSheet {
 public:
  using TdxCustomSpreadSheet::TdxCustomSpreadSheet;
};
