#pragma once

#include <functional>

#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTableViewOptionsPrint.h"
#include "spreadsheet/ui/SpreadSheetActions.h"

// Keeps a sheet's print options as they were before a change, for undo (and the change, for redo).
class TdxSpreadSheetHistoryChangePrintingOptionsCommand : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangePrintingOptionsCommand(TdxSpreadSheetTableView& ASheet);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetTableView& FSheet;
  TdxSpreadSheetTableViewOptionsPrint FSaved;
};

// Runs AChange (true when it changed something) on ASheet's print options as one undo step; no
// change leaves no history entry.
bool dxSpreadSheetChangePrintOptions(TdxCustomSpreadSheet& ASpreadSheet, TdxSpreadSheetTableView& ASheet,
                                     const std::function<bool()>& AChange);

// What the printing actions ask outside the engine: the single-cell confirmation (true for OK;
// none set: nobody to ask, so the area is taken), the Page Setup dialog on a tab (-1 keeps its
// tab), and the print dialog and the preview of a spreadsheet. The program installs them; without
// one the show actions are disabled.
struct TdxSpreadSheetPrintingHooks {
  std::function<bool(const String& AMessage)> ConfirmSingleCellPrintArea;
  std::function<void(TdxSpreadSheetTableView&, int32_t APage)> ShowPageSetupDialog;
  std::function<void(TdxCustomSpreadSheet&)> Print;
  std::function<void(TdxCustomSpreadSheet&)> PrintPreview;
};
TdxSpreadSheetPrintingHooks& dxSpreadSheetPrintingHooks();

// The print dialog, the preview and the Page Setup dialog of the spreadsheet. Enabled when its
// hook is installed, the spreadsheet can take the focus and its cell editor is closed.
class TdxSpreadSheetCustomShowPrintingFormAction : public TdxSpreadSheetAction {
 public:
  TdxSpreadSheetCustomShowPrintingFormAction();

 protected:
  bool IsSelectionSuitable() override;
  virtual bool HookInstalled() const = 0;
};
class TdxSpreadSheetShowPrintForm : public TdxSpreadSheetCustomShowPrintingFormAction {
 public:
  TdxSpreadSheetShowPrintForm();

 protected:
  bool HookInstalled() const override;
  void DoExecute() override;
};
class TdxSpreadSheetShowPrintPreviewForm : public TdxSpreadSheetCustomShowPrintingFormAction {
 public:
  TdxSpreadSheetShowPrintPreviewForm();

 protected:
  bool HookInstalled() const override;
  void DoExecute() override;
};
// Opens the Page Setup dialog of the active sheet on its current tab.
class TdxSpreadSheetShowPageSetupForm : public TdxSpreadSheetCustomShowPrintingFormAction {
 public:
  TdxSpreadSheetShowPageSetupForm();

 protected:
  bool HookInstalled() const override;
  void DoExecute() override;
};

// Changes the active sheet's print options inside one history action; nothing changed leaves no
// history entry. Disabled while the cell editor is open.
class TdxSpreadSheetCustomPrintingAction : public TdxSpreadSheetAction {
 protected:
  bool IsSelectionSuitable() override;
  void DoExecute() override;
  virtual bool ChangePrintOptions() = 0;
  TdxSpreadSheetTableViewOptionsPrint& Options();
  TRect SelectionArea();
};

class TdxSpreadSheetSetPrintArea : public TdxSpreadSheetCustomPrintingAction {
 public:
  TdxSpreadSheetSetPrintArea();

 protected:
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetClearPrintArea : public TdxSpreadSheetCustomPrintingAction {
 public:
  TdxSpreadSheetClearPrintArea();

 protected:
  bool IsSelectionSuitable() override;
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetInsertPageBreak : public TdxSpreadSheetCustomPrintingAction {
 public:
  TdxSpreadSheetInsertPageBreak();

 protected:
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetRemovePageBreak : public TdxSpreadSheetCustomPrintingAction {
 public:
  TdxSpreadSheetRemovePageBreak();

 protected:
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetResetAllPageBreaks : public TdxSpreadSheetCustomPrintingAction {
 public:
  TdxSpreadSheetResetAllPageBreaks();

 protected:
  bool IsSelectionSuitable() override;
  bool ChangePrintOptions() override;
};

// Opens the Page Setup dialog on a tab; disabled while the cell editor is open.
class TdxSpreadSheetCustomPageSetupAction : public TdxSpreadSheetAction {
 protected:
  bool IsSelectionSuitable() override;
  void DoExecute() override;
  virtual int32_t PageSetupPage() const { return -1; }
};
class TdxSpreadSheetMorePaperSizes : public TdxSpreadSheetCustomPageSetupAction {
 public:
  TdxSpreadSheetMorePaperSizes();

 protected:
  int32_t PageSetupPage() const override { return 0; }
};
class TdxSpreadSheetMorePageMargins : public TdxSpreadSheetCustomPageSetupAction {
 public:
  TdxSpreadSheetMorePageMargins();

 protected:
  int32_t PageSetupPage() const override { return 1; }
};
class TdxSpreadSheetPrintTitles : public TdxSpreadSheetCustomPageSetupAction {
 public:
  TdxSpreadSheetPrintTitles();

 protected:
  int32_t PageSetupPage() const override { return 3; }
};

// The margin presets: 0 Normal, 1 Wide, 2 Narrow.
class TdxSpreadSheetPageMarginsGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  TdxSpreadSheetPageMarginsGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override;
  void ApplyGalleryValue(const platform::Variant& AValue) override;
};
// 2 portrait, 1 landscape.
class TdxSpreadSheetPageOrientationGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  TdxSpreadSheetPageOrientationGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override;
  void ApplyGalleryValue(const platform::Variant& AValue) override;
};
// The paper's code.
class TdxSpreadSheetPaperSizeGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  TdxSpreadSheetPaperSizeGallery();
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override;
  void ApplyGalleryValue(const platform::Variant& AValue) override;
};
