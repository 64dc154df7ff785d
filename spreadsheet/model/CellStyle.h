/*
 * Declares the editable style of one owner, the facades for its parts, and helpers for conditional
 * formatting and for passing style changes on. A style holds one reference to a handle that other
 * styles may share, and its getters read straight from it. Setters and facades write through an
 * update bracket on the style, which reports to the owner interface. Facades point back at their
 * style and so must not outlive it; the style in turn needs its owner and the owner's caches to
 * stay alive.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "spreadsheet/model/CellStyles.h"

class TdxSpreadSheetFormatSettings;
class TdxSpreadSheetCellStyle;

// What a style's owner (cell, row, column, sheet, control, rule) learns of its style. The owner
// records undo commands in StyleChanging and reacts to a new handle in CellStyleChanged.
class IdxSpreadSheetCellStyleOwner {
 public:
  virtual ~IdxSpreadSheetCellStyleOwner() = default;
  virtual const TdxSpreadSheetFormatSettings& GetFormatSettings() = 0;
  // Follows a handle swap made with no bracket open, including the swap that closes a bracket.
  virtual void StyleChanged() = 0;
  // Comes before a swap, with the old handle still in place. One bracket can send it twice: when
  // the clone goes in and when the final handle replaces it.
  virtual void StyleChanging() = 0;
  // Sent at the end of a bracket that changed something, after StyleChanged. APrevHandle is held
  // for the length of the call; an owner that wants it longer, as for undo, needs its own
  // reference.
  virtual void CellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                TdxSpreadSheetCellStyleHandle* ANewHandle) = 0;
  // Must work while the style is still being built, because the one-argument constructor asks it
  // for the default style.
  virtual TdxSpreadSheetCellStyles& GetCellStyles() = 0;
};

// One side's border of a style.
class TdxSpreadSheetCellBorder {
 public:
  TdxSpreadSheetCellBorder(TdxSpreadSheetCellStyle* AOwner, TcxBorder AKind) : FOwner(AOwner), FKind(AKind) {}
  virtual ~TdxSpreadSheetCellBorder() = default;

  TdxSpreadSheetCellStyle* Owner() const { return FOwner; }
  TcxBorder Kind() const { return FKind; }
  TColor Color() const;
  void SetColor(TColor AValue);
  TdxSpreadSheetCellBorderStyle Style() const;
  void SetStyle(TdxSpreadSheetCellBorderStyle AValue);
  void Reset() { ChangeBorder(TdxSpreadSheetCellBorderStyle::sscbsDefault, clDefault); }

  virtual void Assign(const TdxSpreadSheetCellBorder& ASource);
  virtual void Assign(const TdxSpreadSheetBordersHandle& ASource);

 private:
  void ChangeBorder(TdxSpreadSheetCellBorderStyle AStyle, TColor AColor);
  TdxSpreadSheetCellStyle* FOwner;  // not owned
  TcxBorder FKind;
};

// Lets the inherited brush setters act on a style: they read through GetHandle() and pass their
// interned result to SetHandle(), which stores it in the style.
class TdxSpreadSheetCellBrush : public TdxSpreadSheetCustomBrush {
 public:
  explicit TdxSpreadSheetCellBrush(TdxSpreadSheetCellStyle* AOwner);
  TdxSpreadSheetCellStyle* Owner() const { return FOwner; }
  TdxSpreadSheetBrushHandle* GetHandle() const override;
  void SetHandle(TdxSpreadSheetBrushHandle* AValue) override;

 private:
  TdxSpreadSheetCellStyle* FOwner;  // not owned
};

class TdxSpreadSheetCellFont : public TdxSpreadSheetCustomFont {
 public:
  explicit TdxSpreadSheetCellFont(TdxSpreadSheetCellStyle* AOwner);
  TdxSpreadSheetCellStyle* Owner() const { return FOwner; }
  TdxSpreadSheetFontHandle* GetHandle() const override;
  void SetHandle(TdxSpreadSheetFontHandle* AValue) override;

 private:
  TdxSpreadSheetCellStyle* FOwner;  // not owned
};

class TdxSpreadSheetCellDataFormat : public TdxSpreadSheetCustomDataFormat {
 public:
  explicit TdxSpreadSheetCellDataFormat(TdxSpreadSheetCellStyle* AOwner);
  TdxSpreadSheetCellStyle* Owner() const { return FOwner; }
  TdxSpreadSheetFormatHandle* GetHandle() const override;
  void SetHandle(TdxSpreadSheetFormatHandle* AValue) override;

  void Format(const platform::Variant& AValue, TdxSpreadSheetCellDataType AValueType,
              TdxSpreadSheetNumberFormatResult& AResult);
  bool IsDateTime() const;
  bool IsText() const;
  bool IsTime() const;

 private:
  TdxSpreadSheetCellStyle* FOwner;  // not owned
};

// The formatting of one owner, read from its shared handle and changed through an edit bracket
// that clones the handle, edits the clone and interns the result.
class TdxSpreadSheetCellStyle {
 public:
  explicit TdxSpreadSheetCellStyle(IdxSpreadSheetCellStyleOwner* AOwner);
  TdxSpreadSheetCellStyle(IdxSpreadSheetCellStyleOwner* AOwner, TdxSpreadSheetCellStyleHandle* AHandle);
  virtual ~TdxSpreadSheetCellStyle();
  // The destructor releases the handle reference by hand, so a member-wise copy would release it
  // twice.
  TdxSpreadSheetCellStyle(const TdxSpreadSheetCellStyle&) = delete;
  TdxSpreadSheetCellStyle& operator=(const TdxSpreadSheetCellStyle&) = delete;

  // Calls must be paired. One pair around several setters gives one interned style and at most one
  // CellStyleChanged for the lot.
  virtual void BeginUpdate();
  virtual void EndUpdate();

  // The getters need a non-null FHandle. Inside a bracket they already return the values written
  // so far.
  TdxSpreadSheetDataAlignHorz AlignHorz() const { return FHandle->AlignHorz(); }
  void SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue);
  int32_t AlignHorzIndent() const { return FHandle->AlignHorzIndent(); }
  void SetAlignHorzIndent(int32_t AValue);
  TdxSpreadSheetDataAlignVert AlignVert() const { return FHandle->AlignVert(); }
  void SetAlignVert(TdxSpreadSheetDataAlignVert AValue);
  int32_t Rotation() const { return FHandle->Rotation(); }
  void SetRotation(int32_t AValue);
  TdxSpreadSheetCellStates States() const { return FHandle->States(); }
  void SetStates(const TdxSpreadSheetCellStates& AValue);
  void SetState(TdxSpreadSheetCellState AState, bool AValue);
  bool Hidden() const { return States().Contains(TdxSpreadSheetCellState::csHidden); }
  void SetHidden(bool AValue) { SetState(TdxSpreadSheetCellState::csHidden, AValue); }
  bool Locked() const { return States().Contains(TdxSpreadSheetCellState::csLocked); }
  void SetLocked(bool AValue) { SetState(TdxSpreadSheetCellState::csLocked, AValue); }
  bool ShrinkToFit() const { return States().Contains(TdxSpreadSheetCellState::csShrinkToFit); }
  void SetShrinkToFit(bool AValue) { SetState(TdxSpreadSheetCellState::csShrinkToFit, AValue); }
  bool WordWrap() const { return States().Contains(TdxSpreadSheetCellState::csWordWrap); }
  void SetWordWrap(bool AValue) { SetState(TdxSpreadSheetCellState::csWordWrap, AValue); }
  bool QuotePrefix() const { return States().Contains(TdxSpreadSheetCellState::csQuotePrefix); }
  void SetQuotePrefix(bool AValue) { SetState(TdxSpreadSheetCellState::csQuotePrefix, AValue); }

  TdxSpreadSheetCellBrush& Brush();
  // Copies the values and not the handle, so AValue may belong to another workbook's caches.
  void SetBrush(const TdxSpreadSheetCustomBrush& AValue) { Brush().Assign(AValue); }
  TdxSpreadSheetCellFont& Font();
  void SetFont(const TdxSpreadSheetCustomFont& AValue) { Font().Assign(AValue); }
  TdxSpreadSheetCellDataFormat& DataFormat();
  void SetDataFormat(const TdxSpreadSheetCustomDataFormat& AValue) { DataFormat().Assign(AValue); }
  TdxSpreadSheetCellBorder& GetBorder(TcxBorder ABorder);
  void SetBorder(TcxBorder ABorder, const TdxSpreadSheetCellBorder& AValue) {
    GetBorder(ABorder).Assign(AValue);
  }

  // A borrowed pointer. During a bracket it is the private clone, which is let go when the bracket
  // closes, so it must not be kept without a reference.
  TdxSpreadSheetCellStyleHandle* Handle() const { return FHandle; }
  virtual void SetHandle(TdxSpreadSheetCellStyleHandle* AValue);
  // False while a bracket is open, even on a style that began as the default, since a clone does
  // not carry the mark.
  bool IsDefault() const { return FHandle != nullptr && FHandle->IsDefault(); }
  void SetIsDefault(bool AValue);

  IdxSpreadSheetCellStyleOwner* Owner() const { return FOwner; }
  TdxSpreadSheetCellStyles& CellStyles() const { return FOwner->GetCellStyles(); }
  bool IsUpdateLocked() const { return FUpdateLockCount > 0; }

  void Assign(const TdxSpreadSheetCellStyle& AStyle);
  void Merge(const TdxSpreadSheetCellStyle& AColumnStyle, const TdxSpreadSheetCellStyle& ARowStyle);

 protected:
  // The bracket runs CloneHandle on opening and ShareHandle on closing, which leads to Changed and
  // DoCellStyleChanged. FHandle must be non-null in between, because the setters write to it.
  virtual void CloneHandle();
  virtual void Changed();
  virtual void DoCellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                  TdxSpreadSheetCellStyleHandle* ANewHandle);
  virtual void ReleaseHandle();
  virtual void ShareHandle();
  // For descendants that edit a handle in place.
  TdxSpreadSheetCellStyleHandle*& HandleField() { return FHandle; }
  // Raising the count by hand holds back StyleChanged without making a clone, as the constructor
  // does.
  int32_t& UpdateLockCount() { return FUpdateLockCount; }

 private:
  friend class TdxSpreadSheetCellBorder;
  friend class TdxSpreadSheetCellBrush;
  friend class TdxSpreadSheetCellFont;
  friend class TdxSpreadSheetCellDataFormat;

  // Indexed by TcxBorder; a slot stays empty until GetBorder first asks for that side.
  std::array<std::unique_ptr<TdxSpreadSheetCellBorder>, 4> FBorders;
  std::unique_ptr<TdxSpreadSheetCellBrush> FBrush;
  std::unique_ptr<TdxSpreadSheetCellDataFormat> FDataFormat;
  std::unique_ptr<TdxSpreadSheetCellFont> FFont;
  IdxSpreadSheetCellStyleOwner* FOwner;                                // not owned
  platform::CountedHandle<TdxSpreadSheetCellStyleHandle> FPrevHandle;  // held during an edit bracket
  int32_t FUpdateLockCount = 0;
  TdxSpreadSheetCellStyleHandle* FHandle = nullptr;  // one reference
};

// A data bar of conditional formatting, drawn inside the cell.
class TdxSpreadSheetCellDataBar {
 public:
  TdxSpreadSheetCellDataBar() { Reset(); }
  TColor AxisColor = clNone;
  float AxisPosition = 0;
  TColor Border = clNone;
  TColor Color1 = clNone;
  TColor Color2 = clNone;
  float Position = 0;

  void Reset();
  // Color1 alone decides: a bar with a border or axis colour but no Color1 is empty.
  bool IsEmpty() const { return Color1 == clNone; }
  void Assign(const TdxSpreadSheetCellDataBar& ASource);
};

// The style a cell is painted with after conditional formatting.
class TdxSpreadSheetCellDisplayStyle : public TdxSpreadSheetCellStyle {
 public:
  TdxSpreadSheetCellDisplayStyle(IdxSpreadSheetCellStyleOwner* AOwner,
                                 TdxSpreadSheetCellStyleHandle* AHandle);
  TdxSpreadSheetCellDataBar& DataBar() { return *FDataBar; }
  int32_t IconIndex = -1;
  bool ShowCellValue = true;
  // Restores the defaults above and empties the data bar; the inherited style keeps its handle.
  void Reset();

 private:
  std::unique_ptr<TdxSpreadSheetCellDataBar> FDataBar;
};

// Applies only what changed between two styles to other styles (row, column and rule changes).
class TdxSpreadSheetCellStyleMergeHelper {
 public:
  TdxSpreadSheetCellStyleMergeHelper(TdxSpreadSheetCellStyleHandle* APrevStyle,
                                     TdxSpreadSheetCellStyleHandle* ANewStyle);
  bool IsUpdateBestFitNeeded() const { return FIsUpdateBestFitNeeded; }
  // Changes nothing in the helper, so one helper can be run over many styles.
  void ProcessCellStyle(TdxSpreadSheetCellStyle& ACellStyle) const;

 private:
  bool FIsUpdateBestFitNeeded;
  TdxSpreadSheetCellStyleHandle* FNewStyle;   // not counted: the caller keeps it alive
  TdxSpreadSheetCellStyleHandle* FPrevStyle;  // not counted
};
