/*
 * Turns edits of a style into swaps of shared, interned style handles. The outermost BeginUpdate
 * puts a private clone in place of the shared handle, setters write to the clone, and the matching
 * EndUpdate interns the outcome and tells the owner. The border, brush, font and format facades
 * hold no values; they read the style's current handle, intern a changed component and store it
 * through the same bracket. The larger operations run many setters inside one outer bracket, so
 * they end in a single interned style.
 */
#include "spreadsheet/model/CellStyle.h"

#include "platform/core/CountedHandle.h"
#include "platform/core/TryFinally.h"

namespace {
// Runs ABody inside the style's edit bracket, closed on every way out.
template <typename TBody>
void dxStyleUpdate(TdxSpreadSheetCellStyle& AStyle, TBody&& ABody) {
  // BeginUpdate comes before the body because it swaps in the private clone. Brackets nest by
  // counting, so a setter called inside a larger edit neither clones nor interns the style again.
  AStyle.BeginUpdate();
  platform::TryFinally(std::forward<TBody>(ABody), [&AStyle] { AStyle.EndUpdate(); });
}

}  // namespace

// Border facade

TColor TdxSpreadSheetCellBorder::Color() const {
  return FOwner->Handle()->Borders()->BorderColor[static_cast<size_t>(FKind)];
}

TdxSpreadSheetCellBorderStyle TdxSpreadSheetCellBorder::Style() const {
  return FOwner->Handle()->Borders()->BorderStyle[static_cast<size_t>(FKind)];
}

void TdxSpreadSheetCellBorder::SetColor(TColor AValue) { ChangeBorder(Style(), AValue); }
void TdxSpreadSheetCellBorder::SetStyle(TdxSpreadSheetCellBorderStyle AValue) {
  ChangeBorder(AValue, Color());
}

void TdxSpreadSheetCellBorder::Assign(const TdxSpreadSheetCellBorder& ASource) {
  ChangeBorder(ASource.Style(), ASource.Color());
}

void TdxSpreadSheetCellBorder::Assign(const TdxSpreadSheetBordersHandle& ASource) {
  const size_t side = static_cast<size_t>(FKind);
  ChangeBorder(ASource.BorderStyle[side], ASource.BorderColor[side]);
}

// Borders handles are shared between styles, so the current one is cloned and not written to.
// Equal values return before a clone or a bracket is made.
void TdxSpreadSheetCellBorder::ChangeBorder(TdxSpreadSheetCellBorderStyle AStyle, TColor AColor) {
  if (AStyle == Style() && AColor == Color()) return;
  const size_t side = static_cast<size_t>(FKind);
  TdxSpreadSheetBordersHandle* clone = FOwner->Handle()->Borders()->Clone();
  clone->BorderStyle[side] = AStyle;
  clone->BorderColor[side] = AColor;
  // AddBorders takes over the clone and may return an equal handle that was cached before, so just
  // the returned pointer is used from here on.
  TdxSpreadSheetBordersHandle* shared = FOwner->CellStyles().Borders().AddBorders(clone);
  // A newly interned handle may have no holder yet; this reference keeps it alive until the style
  // has taken its own.
  const platform::CountedHandle<TdxSpreadSheetBordersHandle> hold(shared);
  // Handle() has to be called inside the lambda, where it returns the private clone. A pointer
  // fetched earlier would be the shared handle, and writing to it would change the other styles
  // that use it.
  dxStyleUpdate(*FOwner, [&] { FOwner->Handle()->SetBorders(shared); });
}

// Brush, font and number-format facades

TdxSpreadSheetCellBrush::TdxSpreadSheetCellBrush(TdxSpreadSheetCellStyle* AOwner)
    : TdxSpreadSheetCustomBrush(&AOwner->CellStyles().Brushes()), FOwner(AOwner) {}

TdxSpreadSheetBrushHandle* TdxSpreadSheetCellBrush::GetHandle() const { return FOwner->Handle()->Brush(); }

void TdxSpreadSheetCellBrush::SetHandle(TdxSpreadSheetBrushHandle* AValue) {
  if (AValue == GetHandle()) return;
  const platform::CountedHandle<TdxSpreadSheetBrushHandle> hold(AValue);
  dxStyleUpdate(*FOwner, [&] { FOwner->Handle()->SetBrush(AValue); });
}

TdxSpreadSheetCellFont::TdxSpreadSheetCellFont(TdxSpreadSheetCellStyle* AOwner)
    : TdxSpreadSheetCustomFont(&AOwner->CellStyles().Fonts()), FOwner(AOwner) {}

TdxSpreadSheetFontHandle* TdxSpreadSheetCellFont::GetHandle() const { return FOwner->Handle()->Font(); }

void TdxSpreadSheetCellFont::SetHandle(TdxSpreadSheetFontHandle* AValue) {
  if (AValue == GetHandle()) return;
  const platform::CountedHandle<TdxSpreadSheetFontHandle> hold(AValue);
  dxStyleUpdate(*FOwner, [&] { FOwner->Handle()->SetFont(AValue); });
}

TdxSpreadSheetCellDataFormat::TdxSpreadSheetCellDataFormat(TdxSpreadSheetCellStyle* AOwner)
    : TdxSpreadSheetCustomDataFormat(&AOwner->CellStyles().Formats()), FOwner(AOwner) {}

TdxSpreadSheetFormatHandle* TdxSpreadSheetCellDataFormat::GetHandle() const {
  return FOwner->Handle()->DataFormat();
}

void TdxSpreadSheetCellDataFormat::SetHandle(TdxSpreadSheetFormatHandle* AValue) {
  if (AValue == GetHandle()) return;
  const platform::CountedHandle<TdxSpreadSheetFormatHandle> hold(AValue);
  dxStyleUpdate(*FOwner, [&] { FOwner->Handle()->SetDataFormat(AValue); });
}

void TdxSpreadSheetCellDataFormat::Format(const platform::Variant& AValue,
                                          TdxSpreadSheetCellDataType AValueType,
                                          TdxSpreadSheetNumberFormatResult& AResult) {
  GetHandle()->Format(AValue, AValueType, AResult, FOwner->Owner()->GetFormatSettings());
}

bool TdxSpreadSheetCellDataFormat::IsDateTime() const { return GetHandle()->IsDateTime(); }
bool TdxSpreadSheetCellDataFormat::IsText() const { return GetHandle()->IsText(); }
bool TdxSpreadSheetCellDataFormat::IsTime() const { return GetHandle()->IsTime(); }

// Cell style

TdxSpreadSheetCellStyle::TdxSpreadSheetCellStyle(IdxSpreadSheetCellStyleOwner* AOwner)
    : TdxSpreadSheetCellStyle(AOwner, AOwner->GetCellStyles().DefaultStyle()) {}

// The style shares AHandle until the first edit. ReplaceSharedHandle is called directly, so the
// owner gets neither StyleChanging nor StyleChanged.
TdxSpreadSheetCellStyle::TdxSpreadSheetCellStyle(IdxSpreadSheetCellStyleOwner* AOwner,
                                                 TdxSpreadSheetCellStyleHandle* AHandle)
    : FOwner(AOwner) {
  ++FUpdateLockCount;  // taking the first handle is no change the owner hears of
  ReplaceSharedHandle(FHandle, AHandle);
  --FUpdateLockCount;
}

TdxSpreadSheetCellStyle::~TdxSpreadSheetCellStyle() { ReleaseHandle(); }

void TdxSpreadSheetCellStyle::ReleaseHandle() {
  ReplaceSharedHandle(FHandle, static_cast<TdxSpreadSheetCellStyleHandle*>(nullptr));
}

// StyleChanging comes before the swap, while the old values can still be read, and an open bracket
// does not hold it back. StyleChanged is held back while the lock count is above zero.
void TdxSpreadSheetCellStyle::SetHandle(TdxSpreadSheetCellStyleHandle* AValue) {
  if (FHandle != nullptr && AValue != nullptr && FHandle != AValue) FOwner->StyleChanging();
  if (ReplaceSharedHandle(FHandle, AValue) && FUpdateLockCount == 0) Changed();
}

void TdxSpreadSheetCellStyle::Changed() { FOwner->StyleChanged(); }

void TdxSpreadSheetCellStyle::DoCellStyleChanged(TdxSpreadSheetCellStyleHandle* APrevHandle,
                                                 TdxSpreadSheetCellStyleHandle* ANewHandle) {
  FOwner->CellStyleChanged(APrevHandle, ANewHandle);
}

// For Begin, Begin, End, End the count runs 1, 2, 1, 0: the first call clones and the last one
// shares. It is raised before CloneHandle runs, so swapping in the clone sends no StyleChanged.
void TdxSpreadSheetCellStyle::BeginUpdate() {
  if (FUpdateLockCount++ == 0) CloneHandle();
}

// A call with no open bracket is ignored. The count reaches zero before ShareHandle runs, so the
// swap to the final handle does send StyleChanged.
void TdxSpreadSheetCellStyle::EndUpdate() {
  if (FUpdateLockCount <= 0) return;
  if (--FUpdateLockCount == 0) ShareHandle();
}

// FPrevHandle must take its reference before SetHandle gives up the style's own; the old handle is
// needed when the bracket closes, for the comparison and for CellStyleChanged.
void TdxSpreadSheetCellStyle::CloneHandle() {
  FPrevHandle.Reset(FHandle);
  SetHandle(FHandle->Clone());
}

void TdxSpreadSheetCellStyle::ShareHandle() {
  // The previous handle is let go on every way out of the share step.
  const platform::CountedHandle<TdxSpreadSheetCellStyleHandle> hold = std::move(FPrevHandle);
  TdxSpreadSheetCellStyleHandle* prev = hold.Get();
  // An edit that ends where it began goes back to the old handle and sends no CellStyleChanged.
  // StyleChanging and StyleChanged still go out, since the clone and the old handle are different
  // objects.
  if (FHandle->IsEqual(prev)) {
    SetHandle(prev);
    return;
  }
  // AddStyle takes ownership and may delete what it is given, while this style still refers to
  // FHandle. A second clone is therefore handed over, and SetHandle then lets the private one go.
  TdxSpreadSheetCellStyleHandle* shared = CellStyles().AddStyle(FHandle->Clone());
  SetHandle(shared);
  DoCellStyleChanged(prev, shared);
}

// The facade is made on first use and then kept. A returned reference stays valid across handle
// swaps, because the facade asks for the current handle on each read.
TdxSpreadSheetCellBrush& TdxSpreadSheetCellStyle::Brush() {
  if (!FBrush) FBrush = std::make_unique<TdxSpreadSheetCellBrush>(this);
  return *FBrush;
}

TdxSpreadSheetCellFont& TdxSpreadSheetCellStyle::Font() {
  if (!FFont) FFont = std::make_unique<TdxSpreadSheetCellFont>(this);
  return *FFont;
}

TdxSpreadSheetCellDataFormat& TdxSpreadSheetCellStyle::DataFormat() {
  if (!FDataFormat) FDataFormat = std::make_unique<TdxSpreadSheetCellDataFormat>(this);
  return *FDataFormat;
}

TdxSpreadSheetCellBorder& TdxSpreadSheetCellStyle::GetBorder(TcxBorder ABorder) {
  auto& border = FBorders[static_cast<size_t>(ABorder)];
  if (!border) border = std::make_unique<TdxSpreadSheetCellBorder>(this, ABorder);
  return *border;
}

void TdxSpreadSheetCellStyle::SetAlignHorz(TdxSpreadSheetDataAlignHorz AValue) {
  if (AValue == AlignHorz()) return;
  dxStyleUpdate(*this, [&] { FHandle->SetAlignHorz(AValue); });
}

// The value is compared unclamped. With 250 stored, 300 opens a bracket, the handle clamps it to
// 250, and ShareHandle finds no difference and restores the old handle.
void TdxSpreadSheetCellStyle::SetAlignHorzIndent(int32_t AValue) {
  if (AValue == AlignHorzIndent()) return;
  dxStyleUpdate(*this, [&] { FHandle->SetAlignHorzIndent(AValue); });
}

void TdxSpreadSheetCellStyle::SetAlignVert(TdxSpreadSheetDataAlignVert AValue) {
  if (AValue == AlignVert()) return;
  dxStyleUpdate(*this, [&] { FHandle->SetAlignVert(AValue); });
}

void TdxSpreadSheetCellStyle::SetRotation(int32_t AValue) {
  if (AValue == Rotation()) return;
  dxStyleUpdate(*this, [&] { FHandle->SetRotation(AValue); });
}

void TdxSpreadSheetCellStyle::SetStates(const TdxSpreadSheetCellStates& AValue) {
  if (AValue == States()) return;
  dxStyleUpdate(*this, [&] { FHandle->SetStates(AValue); });
}

void TdxSpreadSheetCellStyle::SetState(TdxSpreadSheetCellState AState, bool AValue) {
  TdxSpreadSheetCellStates states = States();
  if (AValue)
    states.Include(AState);
  else
    states.Exclude(AState);
  SetStates(states);
}

// False does nothing. True swaps the handle without a bracket, so no CellStyleChanged is sent.
void TdxSpreadSheetCellStyle::SetIsDefault(bool AValue) {
  if (AValue) SetHandle(CellStyles().DefaultStyle());
}

namespace {
// Sets the sides of a style's borders from another borders handle, interning the result.
void CopyBorderSides(TdxSpreadSheetCellStyle& ATarget, const TdxSpreadSheetBordersHandle& ASource,
                     std::initializer_list<TcxBorder> ASides) {
  for (TcxBorder side : ASides) ATarget.GetBorder(side).Assign(ASource);
}
}  // namespace

void TdxSpreadSheetCellStyle::Assign(const TdxSpreadSheetCellStyle& AStyle) {
  if (AStyle.Handle() == FHandle) return;
  const TdxSpreadSheetCellStyleHandle* source = AStyle.Handle();
  // FHandle can be written directly here because the bracket has made it private. The component
  // setters open nested brackets, which just count.
  dxStyleUpdate(*this, [&] {
    FHandle->SetAlignHorz(source->AlignHorz());
    FHandle->SetAlignHorzIndent(source->AlignHorzIndent());
    FHandle->SetAlignVert(source->AlignVert());
    Brush().SetHandle(source->Brush());
    DataFormat().SetHandle(source->DataFormat());
    Font().SetHandle(source->Font());
    FHandle->SetStates(source->States());
    CopyBorderSides(*this, *source->Borders(),
                    {TcxBorder::bLeft, TcxBorder::bTop, TcxBorder::bRight, TcxBorder::bBottom});
  });
}

// The row wins unless it has the default style. Borders are split regardless: top and bottom from
// the row, left and right from the column. With a default row and a filled column, the cell gets
// the column's fill and side borders but the default top and bottom.
void TdxSpreadSheetCellStyle::Merge(const TdxSpreadSheetCellStyle& AColumnStyle,
                                    const TdxSpreadSheetCellStyle& ARowStyle) {
  const TdxSpreadSheetCellStyle& base = ARowStyle.IsDefault() ? AColumnStyle : ARowStyle;
  if (ARowStyle.Handle() == AColumnStyle.Handle()) {
    // Inside a bracket FHandle must stay a private clone, so the values are copied. Outside one,
    // the shared handle can be taken as it is.
    if (IsUpdateLocked())
      Assign(base);
    else
      SetHandle(base.Handle());
    return;
  }
  dxStyleUpdate(*this, [&] {
    Assign(base);
    CopyBorderSides(*this, *ARowStyle.Handle()->Borders(), {TcxBorder::bTop, TcxBorder::bBottom});
    CopyBorderSides(*this, *AColumnStyle.Handle()->Borders(), {TcxBorder::bLeft, TcxBorder::bRight});
  });
}

// Data bar and display style

void TdxSpreadSheetCellDataBar::Reset() {
  AxisColor = clNone;
  AxisPosition = 0;
  Border = clNone;
  Color1 = clNone;
  Color2 = clNone;
  Position = 0;
}

void TdxSpreadSheetCellDataBar::Assign(const TdxSpreadSheetCellDataBar& ASource) {
  AxisColor = ASource.AxisColor;
  AxisPosition = ASource.AxisPosition;
  Border = ASource.Border;
  Color1 = ASource.Color1;
  Color2 = ASource.Color2;
  Position = ASource.Position;
}

TdxSpreadSheetCellDisplayStyle::TdxSpreadSheetCellDisplayStyle(IdxSpreadSheetCellStyleOwner* AOwner,
                                                               TdxSpreadSheetCellStyleHandle* AHandle)
    : TdxSpreadSheetCellStyle(AOwner, AHandle), FDataBar(std::make_unique<TdxSpreadSheetCellDataBar>()) {}

void TdxSpreadSheetCellDisplayStyle::Reset() {
  IconIndex = -1;
  ShowCellValue = true;
  FDataBar->Reset();
}

// Merge helper

TdxSpreadSheetCellStyleMergeHelper::TdxSpreadSheetCellStyleMergeHelper(
    TdxSpreadSheetCellStyleHandle* APrevStyle, TdxSpreadSheetCellStyleHandle* ANewStyle)
    : FNewStyle(ANewStyle), FPrevStyle(APrevStyle) {
  // Components are compared by pointer, which works because a cache keeps one handle per content.
  // Alignment and fill changes do not set the flag.
  FIsUpdateBestFitNeeded =
      APrevStyle->DataFormat() != ANewStyle->DataFormat() || APrevStyle->Font() != ANewStyle->Font() ||
      APrevStyle->States() != ANewStyle->States() || APrevStyle->Borders() != ANewStyle->Borders();
}

// Leaves alone what did not change between the two styles. If a row goes from plain to bold at
// size 11, a cell with its own size 14 becomes bold and stays at 14.
void TdxSpreadSheetCellStyleMergeHelper::ProcessCellStyle(TdxSpreadSheetCellStyle& ACellStyle) const {
  const TdxSpreadSheetCellStyleHandle& prev = *FPrevStyle;
  const TdxSpreadSheetCellStyleHandle& next = *FNewStyle;
  dxStyleUpdate(ACellStyle, [&] {
    if (prev.AlignHorz() != next.AlignHorz()) ACellStyle.SetAlignHorz(next.AlignHorz());
    if (prev.AlignHorzIndent() != next.AlignHorzIndent())
      ACellStyle.SetAlignHorzIndent(next.AlignHorzIndent());
    if (prev.AlignVert() != next.AlignVert()) ACellStyle.SetAlignVert(next.AlignVert());

    const TdxSpreadSheetBrushHandle& prevBrush = *prev.Brush();
    const TdxSpreadSheetBrushHandle& nextBrush = *next.Brush();
    if (prevBrush.BackgroundColor != nextBrush.BackgroundColor)
      ACellStyle.Brush().SetBackgroundColor(nextBrush.BackgroundColor);
    if (prevBrush.ForegroundColor != nextBrush.ForegroundColor)
      ACellStyle.Brush().SetForegroundColor(nextBrush.ForegroundColor);
    if (prevBrush.Style != nextBrush.Style) ACellStyle.Brush().SetStyle(nextBrush.Style);

    const TdxSpreadSheetFontHandle& prevFont = *prev.Font();
    const TdxSpreadSheetFontHandle& nextFont = *next.Font();
    TdxSpreadSheetCellFont& font = ACellStyle.Font();
    if (prevFont.Charset != nextFont.Charset) font.SetCharset(nextFont.Charset);
    if (prevFont.Color != nextFont.Color) font.SetColor(nextFont.Color);
    if (prevFont.Size != nextFont.Size) font.SetSize(nextFont.Size);
    if (prevFont.Name != nextFont.Name) font.SetName(nextFont.Name);
    if (prevFont.Pitch != nextFont.Pitch) font.SetPitch(nextFont.Pitch);
    // Font styles are carried over one by one. With {bold} before and {bold, italic} after, a cell
    // that has {underline} ends with {underline, italic}.
    if (!(prevFont.Style == nextFont.Style)) {
      TFontStyles style = font.Style();
      for (TFontStyle bit :
           {TFontStyle::fsBold, TFontStyle::fsItalic, TFontStyle::fsUnderline, TFontStyle::fsStrikeOut}) {
        if (prevFont.Style.Contains(bit) == nextFont.Style.Contains(bit)) continue;
        if (nextFont.Style.Contains(bit))
          style.Include(bit);
        else
          style.Exclude(bit);
      }
      font.SetStyle(style);
    }

    // Colour and line style are checked apart, so a new border colour does not overwrite a line
    // style set on the cell.
    for (TcxBorder side : dxAllBorders) {
      const size_t i = static_cast<size_t>(side);
      if (prev.Borders()->BorderColor[i] != next.Borders()->BorderColor[i])
        ACellStyle.GetBorder(side).SetColor(next.Borders()->BorderColor[i]);
      if (prev.Borders()->BorderStyle[i] != next.Borders()->BorderStyle[i])
        ACellStyle.GetBorder(side).SetStyle(next.Borders()->BorderStyle[i]);
    }

    for (TdxSpreadSheetCellState state :
         {TdxSpreadSheetCellState::csLocked, TdxSpreadSheetCellState::csHidden,
          TdxSpreadSheetCellState::csShrinkToFit, TdxSpreadSheetCellState::csWordWrap,
          TdxSpreadSheetCellState::csQuotePrefix})
      if (prev.States().Contains(state) != next.States().Contains(state))
        ACellStyle.SetState(state, next.States().Contains(state));

    if (next.DataFormat() != prev.DataFormat()) ACellStyle.DataFormat().SetHandle(next.DataFormat());
  });
}
