#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/String.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetChanges.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

class TdxSpreadSheetCustomView;
class TdxSpreadSheetCellStyles;
namespace platform {
class Canvas;
}

// Per-sheet options; changes are collected in the options' own set and handed to the sheet
// unless the options are locked.
class TdxSpreadSheetCustomViewOptions {
 public:
  explicit TdxSpreadSheetCustomViewOptions(TdxSpreadSheetCustomView* AView) : FView(AView) {}
  virtual ~TdxSpreadSheetCustomViewOptions() = default;
  TdxSpreadSheetCustomViewOptions(const TdxSpreadSheetCustomViewOptions&) = delete;
  TdxSpreadSheetCustomViewOptions& operator=(const TdxSpreadSheetCustomViewOptions&) = delete;

  TdxSpreadSheetCustomView* View() const { return FView; }
  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  virtual void ChangeScale(int32_t /*M*/, int32_t /*D*/) {}

 protected:
  // Adds the change set plus sscModified and hands it on unless locked.
  void Changed(const TdxSpreadSheetChanges& AChanges);

  TdxSpreadSheetCustomView* FView;  // not owned
  TdxSpreadSheetChanges FChanges;
  int32_t FLockCount = 0;
};

// Display options of a worksheet; each switch can defer to the workbook's view option.
class TdxSpreadSheetTableViewOptions : public TdxSpreadSheetCustomViewOptions {
 public:
  using TdxSpreadSheetCustomViewOptions::TdxSpreadSheetCustomViewOptions;

  // Copies the switches and the zoom (not the default sizes) and reports a layout change.
  void Assign(const TdxSpreadSheetTableViewOptions& ASource);
  void ChangeScale(int32_t M, int32_t D) override;

  int32_t DefaultColumnWidth() const { return FDefaultColumnWidth; }
  void SetDefaultColumnWidth(int32_t AValue);
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t AValue);
  TdxDefaultBoolean GridLines() const { return FGridLines; }
  void SetGridLines(TdxDefaultBoolean AValue);
  TdxDefaultBoolean Headers() const { return FHeaders; }
  void SetHeaders(TdxDefaultBoolean AValue);
  TdxDefaultBoolean HorizontalScrollBar() const { return FHorizontalScrollBar; }
  void SetHorizontalScrollBar(TdxDefaultBoolean AValue);
  TdxDefaultBoolean ShowFormulas() const { return FShowFormulas; }
  void SetShowFormulas(TdxDefaultBoolean AValue);
  TdxDefaultBoolean RightToLeftLayout() const { return FRightToLeftLayout; }
  void SetRightToLeftLayout(TdxDefaultBoolean AValue);
  TdxDefaultBoolean VerticalScrollBar() const { return FVerticalScrollBar; }
  void SetVerticalScrollBar(TdxDefaultBoolean AValue);
  TdxDefaultBoolean ZeroValues() const { return FZeroValues; }
  void SetZeroValues(TdxDefaultBoolean AValue);
  int32_t ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(int32_t AValue);  // clamped to 45..400

  bool ActualGridLines() const;
  bool ActualHeaders() const;
  bool ActualHorizontalScrollBar() const;
  bool ActualShowFormulas() const;
  bool ActualRightToLeftLayout() const;
  bool ActualVerticalScrollBar() const;
  bool ActualZeroValues() const;

 private:
  void SetSwitch(TdxDefaultBoolean& AField, TdxDefaultBoolean AValue, TdxSpreadSheetChange AChange);

  int32_t FDefaultColumnWidth = 85;
  int32_t FDefaultRowHeight = 20;
  TdxDefaultBoolean FGridLines = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FHeaders = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FHorizontalScrollBar = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FShowFormulas = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FRightToLeftLayout = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FVerticalScrollBar = TdxDefaultBoolean::bDefault;
  TdxDefaultBoolean FZeroValues = TdxDefaultBoolean::bDefault;
  int32_t FZoomFactor = 100;
};

// The layout base of every kind of sheet view: its bounds in unzoomed layout pixels and whether
// it must be rebuilt. The model only marks it dirty and asks for a rebuild; the sheet view
// (spreadsheet/view) derives the real layout and installs it through
// dxSpreadSheetSetTableViewInfoFactory. Without a view the rebuild only counts, so that batching
// can be observed.
class TdxSpreadSheetCustomViewViewInfo {
 public:
  explicit TdxSpreadSheetCustomViewViewInfo(TdxSpreadSheetCustomView* AView) : FView(AView) {}
  virtual ~TdxSpreadSheetCustomViewViewInfo() = default;
  TdxSpreadSheetCustomViewViewInfo(const TdxSpreadSheetCustomViewViewInfo&) = delete;
  TdxSpreadSheetCustomViewViewInfo& operator=(const TdxSpreadSheetCustomViewViewInfo&) = delete;

  TdxSpreadSheetCustomView* View() const { return FView; }
  bool IsDirty() const { return FIsDirty; }
  // True only marks the layout dirty; false recalculates it and invalidates the sheet.
  void SetIsDirty(bool AValue);
  virtual void Validate() {
    if (FIsDirty) SetIsDirty(false);
  }
  int32_t RecalculationCount() const { return FRecalculationCount; }

  // The layout bounds of the last calculation, in layout pixels.
  const TRect& Bounds() const { return FBounds; }
  bool IsRightToLeftLayout() const { return FIsRightToLeftLayout; }
  // Floating objects are placed at their absolute bounds less this point.
  virtual TPoint ContentOrigin() const { return {0, 0}; }
  // Rebuilds the layout: the view's device bounds divided by the actual zoom, then the steps of
  // the derived layout; AfterCalculate runs also when a step raises.
  void Calculate();
  virtual void Draw(platform::Canvas& /*ACanvas*/) {}

  // The zoom divides device bounds through a factor held in 32 bits, as the layout always did:
  // the product can lie just above the exact quotient and is rounded up (1000 at 125 % is 801).
  static int32_t UnzoomedCeil(int32_t AValue, int32_t AZoomFactor);

 protected:
  virtual void Recalculate() { Calculate(); }
  // The view's client bounds in device pixels and its zoom in percent (the sheet's zoom times the
  // screen scale factor).
  virtual TRect GetViewBounds() const { return {0, 0, 0, 0}; }
  virtual int32_t GetActualZoomFactor() const;
  virtual void FlushPainterCache() {}
  virtual void BeforeCalculate() {}
  virtual void Clear() {}
  virtual void CalculateViewParams() {}
  virtual void CalculateCore() {}
  virtual void AfterCalculate() {}

  TRect FBounds{0, 0, 0, 0};
  bool FIsRightToLeftLayout = false;

 private:
  TdxSpreadSheetCustomView* FView;  // not owned
  bool FIsDirty = true;
  int32_t FRecalculationCount = 0;
};

// Makes the layout of every worksheet created afterwards (the sheet view installs it once).
using TdxSpreadSheetViewInfoFactory =
    std::function<std::unique_ptr<TdxSpreadSheetCustomViewViewInfo>(TdxSpreadSheetCustomView*)>;
void dxSpreadSheetSetTableViewInfoFactory(TdxSpreadSheetViewInfoFactory AFactory);
const TdxSpreadSheetViewInfoFactory& dxSpreadSheetTableViewInfoFactory();

// Base of every sheet: caption, index, visibility, update bracket and pending changes.
class TdxSpreadSheetCustomView : public TdxSpreadSheetPersistentObject {
 public:
  explicit TdxSpreadSheetCustomView(TdxCustomSpreadSheet* AOwner);
  ~TdxSpreadSheetCustomView() override;

  virtual void Assign(const TdxSpreadSheetCustomView& ASource);

  const String& Caption() const { return FCaption; }
  // Cleans the text (forbidden characters, 31 characters, outer apostrophes); renaming onto
  // another sheet's caption raises the silent abort and keeps the old caption.
  void SetCaption(const String& AValue);
  bool IsCaptionTextDelimited() const { return FIsCaptionTextDelimited; }
  int32_t Index() const;
  void SetIndex(int32_t AValue);
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue);
  bool Active() const;
  void SetActive(bool AValue);
  TRect Bounds() const;
  TdxSpreadSheetCellStyles& CellStyles() const;
  TdxSpreadSheetCustomViewOptions& Options() const { return *FOptions; }
  TdxSpreadSheetCustomViewViewInfo& ViewInfo() const { return *FViewInfo; }
  // Makes the layout again through CreateViewInfo (a view installed after the sheet was made).
  void RecreateViewInfo() { FViewInfo = CreateViewInfo(); }
  const IdxSpreadSheetObjectLink& ReferenceLinkHost() const { return FReferenceLinkHost; }

  void BeginUpdate() { ++FLockCount; }
  void EndUpdate();
  bool IsLocked() const;
  bool IsDestroying() const { return FIsDestroying; }

  // Adds a change set to the pending changes and runs the change check.
  void AddChanges(const TdxSpreadSheetChanges& AChanges);
  // Runs ABody as the sheet's own upkeep of what follows from its content (rows fitted to their
  // cells when the sheet is shown): what it changes is laid out again, but it is nobody's edit,
  // so it neither marks the workbook modified nor records a step to undo, and keeps the steps
  // to redo.
  void RunUpkeep(const std::function<void()>& ABody);
  bool InUpkeep() const { return FUpkeepCount > 0; }
  const TdxSpreadSheetChanges& Changes() const { return FChanges; }
  // Applies the pending changes when nothing holds them back.
  void CheckChanges();

  virtual void LayoutChanged();
  virtual void ChangeScale(int32_t M, int32_t D);
  virtual void DataChanged() {}
  // A data change is added to the pending changes.
  virtual void DataChanging(const TdxSpreadSheetChanges& /*AChanges*/) {}
  virtual bool IsRightToLeftLayout() const { return false; }
  virtual void Loaded();
  virtual void RecalculateBestFit() {}
  virtual void UpdateStates() {}
  virtual int32_t GetZoomFactor() const { return 100; }
  virtual void Pack() {}
  virtual bool CanEditContainers() const { return true; }

 protected:
  friend class TdxCustomSpreadSheet;
  // Called by the control right after construction, once the sheet is in its list.
  virtual void Initialize();
  virtual void ApplyChanges();
  virtual void CheckCaption();
  virtual std::unique_ptr<TdxSpreadSheetCustomViewOptions> CreateOptions();
  virtual std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> CreateViewInfo();
  virtual void CreateSubClasses();
  virtual void DestroySubClasses();
  // Stores a caption without the rename rules (unique captions made by the control).
  void SetCaptionCore(const String& AValue);

  String FCaption;
  String FCaptionKey;  // the caption as the control's caption index holds it; empty: not indexed
  TdxSpreadSheetChanges FChanges;
  bool FIsCaptionTextDelimited = false;
  bool FIsDestroying = false;
  int32_t FLockCount = 0;
  int32_t FUpkeepCount = 0;
  std::unique_ptr<TdxSpreadSheetCustomViewOptions> FOptions;
  IdxSpreadSheetObjectLink FReferenceLinkHost;
  std::unique_ptr<TdxSpreadSheetCustomViewViewInfo> FViewInfo;
  bool FVisible = true;
  int32_t FMergeCellStylesLockCount = 0;
};

// The copied or cut range still marked on a sheet.
class TdxSpreadSheetClipboardArea {
 public:
  const TRect& Area() const { return FArea; }
  TdxSpreadSheetCustomView* View() const { return FView; }
  void Initialize(TdxSpreadSheetCustomView* AView, const TRect& AArea);
  void Reset();
  bool IsEmpty() const { return FView == nullptr; }

 private:
  TRect FArea = cxInvalidRect;
  TdxSpreadSheetCustomView* FView = nullptr;  // not owned
};

// Makes a text usable as a sheet caption: forbidden characters become blanks, at most 31
// characters, apostrophes at both ends removed.
// Sheet captions are kept to the 31 characters that workbook files allow.
constexpr int32_t dxSpreadSheetMaxCaptionLength = 31;
String dxSpreadSheetMakeValidSheetCaption(const String& ACaption);
// Whether a caption must be quoted in references, judged against the break characters.
bool dxSpreadSheetIsCaptionTextDelimited(const String& ACaption, StringView ABreakChars);
