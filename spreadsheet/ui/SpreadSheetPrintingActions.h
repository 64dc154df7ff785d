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

// What the printing actions ask outside the engine: the single-cell confirmation (true for OK;
// none set: nobody to ask, so the area is taken) and the Page Setup dialog on a tab.
struct TdxSpreadSheetPrintingHooks {
  std::function<bool(const String& AMessage)> ConfirmSingleCellPrintArea;
  std::function<void(TdxSpreadSheetTableView&, int32_t APage)> ShowPageSetupDialog;
};
TdxSpreadSheetPrintingHooks& dxSpreadSheetPrintingHooks();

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
 protected:
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetClearPrintArea : public TdxSpreadSheetCustomPrintingAction {
 protected:
  bool IsSelectionSuitable() override;
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetInsertPageBreak : public TdxSpreadSheetCustomPrintingAction {
 protected:
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetRemovePageBreak : public TdxSpreadSheetCustomPrintingAction {
 protected:
  bool ChangePrintOptions() override;
};
class TdxSpreadSheetResetAllPageBreaks : public TdxSpreadSheetCustomPrintingAction {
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
 protected:
  int32_t PageSetupPage() const override { return 0; }
};
class TdxSpreadSheetMorePageMargins : public TdxSpreadSheetCustomPageSetupAction {
 protected:
  int32_t PageSetupPage() const override { return 1; }
};
class TdxSpreadSheetPrintTitles : public TdxSpreadSheetCustomPageSetupAction {
 protected:
  int32_t PageSetupPage() const override { return 3; }
};

// The margin presets: 0 Normal, 1 Wide, 2 Narrow.
class TdxSpreadSheetPageMarginsGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override;
  void ApplyGalleryValue(const platform::Variant& AValue) override;
};
// 2 portrait, 1 landscape.
class TdxSpreadSheetPageOrientationGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override;
  void ApplyGalleryValue(const platform::Variant& AValue) override;
};
// The paper's code.
class TdxSpreadSheetPaperSizeGallery : public TdxSpreadSheetCustomGalleryAction {
 public:
  void PopulateGallery(IdxActionGalleryInfo& AInfo) override;
  void GetGalleryValue(platform::Variant& AValue) override;
  void ApplyGalleryValue(const platform::Variant& AValue) override;
};
