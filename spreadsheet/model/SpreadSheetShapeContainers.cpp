/*
 * Builds, copies, saves and loads the floating shapes, pictures, text boxes and cell comments of a
 * sheet. For set-up, assigning, saving and loading, each class runs its base class first and then
 * adds its own part, so a record grows from the base outwards. Loading has two steps: the fields
 * are read in the order they were saved, and the returned function applies them later. Edits to a
 * shape, picture or text box come back through OnChange to Changed. Automatic sizing goes through
 * the text box calculator, whose lock count keeps measured sizes apart from sizes the user sets.
 * SetCell and DoSetParent keep a comment's cell and the sheet's comments index in step.
 */
#include "spreadsheet/model/SpreadSheetShapeContainers.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "platform/core/Math.h"
#include "platform/core/TryFinally.h"
#include "platform/core/UserAccount.h"
#include "platform/graphics/Picture.h"
#include "spreadsheet/model/Cell.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SharedImages.h"
#include "spreadsheet/model/SpreadSheet.h"
#include "spreadsheet/model/SpreadSheetTableView.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

using CC = TdxSpreadSheetContainerChange;
using AT = TdxSpreadSheetContainerAnchorType;

namespace {

[[noreturn]] void RaiseShapeCorrupted() {
  throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorDocumentIsCorrupted));
}

// The record's own bytes of a picture: a length the data cannot hold is refused before anything
// is allocated for it.
std::vector<uint8_t> ReadImageBytes(TcxReader& AReader) {
  // The size is checked against what is left in the reader, so with 100 bytes remaining a stored
  // size of 101 or of -1 raises the corrupted-document error. A size of 0 is valid and gives an
  // empty vector.
  const int32_t size = AReader.ReadInteger();
  if (size < 0 || size > AReader.Remaining()) RaiseShapeCorrupted();
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0) {
    AReader.ReadBuffer(bytes.data(), size);
    // Called only for its failure: the decoded result is dropped and the encoded bytes are what
    // the caller gets.
    platform::DecodeBitmap(bytes);  // a picture that does not decode fails the record
  }
  return bytes;
}

// Rows count from 0 in the model and from 1 in the text, so row index 4 ends the reference with 5.
String CellReference(int32_t ARow, int32_t AColumn) {
  return dxSpreadSheetColumnName(AColumn) + platform::IntToStr(ARow + 1);
}

// The desktop's tooltip background and window text, as a new comment takes them.
constexpr uint32_t kCommentFillColor = 0xFFFFFFE1;
constexpr uint32_t kCommentBorderColor = 0xFF000000;

}  // namespace

// --- shape -------------------------------------------------------------------------------------

void TdxSpreadSheetShapeContainer::Initialize() {
  // The base is set up first, then the shape. CreateShape is virtual, so it is called here and not
  // in a constructor, where an override in a derived class would not be reached.
  TdxSpreadSheetContainer::Initialize();
  FShape = CreateShape();
  // Hooked up once the shape exists; from here on a change the shape reports counts as a content
  // change of the container.
  FShape->OnChange = [this] { Changed({CC::ccContent}); };
}

std::unique_ptr<TdxSpreadSheetShape> TdxSpreadSheetShapeContainer::CreateShape() {
  return std::make_unique<TdxSpreadSheetShape>(this);
}

// A source of another container class still passes on its base settings; the cast fails and this
// object's shape stays as it was. The other DoAssign and DoAssignContent methods below follow the
// same pattern.
void TdxSpreadSheetShapeContainer::DoAssign(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetContainer::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetShapeContainer*>(&ASource))
    FShape->Assign(*source->FShape);
}

void TdxSpreadSheetShapeContainer::DoAssignContent(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetContainer::DoAssignContent(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetShapeContainer*>(&ASource))
    FShape->Assign(*source->FShape);
}

void TdxSpreadSheetShapeContainer::SaveToStream(TcxWriter& AWriter, bool AWithContent) const {
  TdxSpreadSheetContainer::SaveToStream(AWriter, AWithContent);
  FShape->SaveToStream(AWriter);
}

// Both parts are read at once, base first as in SaveToStream, but applied only when the returned
// function runs. That function works on this container's shape, so the container must still exist
// at that time.
std::function<void()> TdxSpreadSheetShapeContainer::DoLoadFromStream(TcxReader& AReader, uint16_t AVersion,
                                                                     bool AWithContent) {
  std::function<void()> base = TdxSpreadSheetContainer::DoLoadFromStream(AReader, AVersion, AWithContent);
  std::function<void()> shape = FShape->LoadFromStream(AReader);
  return [base, shape] {
    base();
    shape();
  };
}

// --- picture -----------------------------------------------------------------------------------

void TdxSpreadSheetPictureContainer::Initialize() {
  TdxSpreadSheetShapeContainer::Initialize();
  FPicture = CreatePicture();
  FPicture->OnChange = [this] { Changed({CC::ccContent}); };
  // Corner handles keep a picture's aspect unless the user says otherwise.
  FRestrictions.Include(TdxSpreadSheetContainerRestriction::crNoChangeAspectUsingCornerHandles);
}

std::unique_ptr<TdxSpreadSheetPicture> TdxSpreadSheetPictureContainer::CreatePicture() {
  return std::make_unique<TdxSpreadSheetPicture>(this);
}

// An equal value returns early, so loading or assigning the same flag reports no change.
void TdxSpreadSheetPictureContainer::SetRelativeResize(bool AValue) {
  if (AValue == FRelativeResize) return;
  FRelativeResize = AValue;
  Changed({CC::ccContent});
}

void TdxSpreadSheetPictureContainer::DoAssign(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetShapeContainer::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetPictureContainer*>(&ASource)) {
    FPicture->Assign(*source->FPicture);
    SetRelativeResize(source->FRelativeResize);
  }
}

void TdxSpreadSheetPictureContainer::DoAssignContent(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetShapeContainer::DoAssignContent(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetPictureContainer*>(&ASource)) {
    FPicture->Assign(*source->FPicture);
    SetRelativeResize(source->FRelativeResize);
  }
}

// Crop margins and the flag are written in either mode; the byte count and the bytes follow only
// with content. DoLoadFromStream must therefore be given the same AWithContent, or it would read
// the next fields from the wrong place.
void TdxSpreadSheetPictureContainer::SaveToStream(TcxWriter& AWriter, bool AWithContent) const {
  TdxSpreadSheetShapeContainer::SaveToStream(AWriter, AWithContent);
  AWriter.WriteRect(FPicture->CropMargins());
  AWriter.WriteBoolean(FRelativeResize);
  if (!AWithContent) return;
  const TdxSpreadSheetSharedImageHandle* image = FPicture->Image();
  // A picture without an image is written as size 0 with no bytes after it, which ReadImageBytes
  // accepts.
  const int32_t size = image != nullptr ? static_cast<int32_t>(image->Data().size()) : 0;
  AWriter.WriteInteger(size);
  if (size > 0) AWriter.WriteBuffer(image->Data().data(), size);
}

std::function<void()> TdxSpreadSheetPictureContainer::DoLoadFromStream(TcxReader& AReader, uint16_t AVersion,
                                                                       bool AWithContent) {
  std::function<void()> base =
      TdxSpreadSheetShapeContainer::DoLoadFromStream(AReader, AVersion, AWithContent);
  const TRect crop = AReader.ReadRect();
  // Records of version 0 do not have the flag: the object keeps its own.
  const bool hasRelativeResize = AVersion >= 1;
  const bool relativeResize = hasRelativeResize ? AReader.ReadBoolean() : FRelativeResize;
  // Held by a shared pointer because a std::function may be copied: the copies then share one
  // buffer instead of duplicating the picture's bytes.
  auto image = std::make_shared<std::vector<uint8_t>>();
  if (AWithContent) *image = ReadImageBytes(AReader);
  return [=, this] {
    base();
    FPicture->SetCropMargins(crop);
    SetRelativeResize(relativeResize);
    if (AWithContent) FPicture->SetImage(*image);
  };
}

// --- text box calculators ----------------------------------------------------------------------

TdxSpreadSheetCustomTextBoxContainer& TdxSpreadSheetCustomTextBoxContainerCalculator::TextBoxContainer()
    const {
  // The cast is unchecked, so this calculator may only be created for a custom text box container,
  // as the CreateCalculator overrides of those classes do.
  return static_cast<TdxSpreadSheetCustomTextBoxContainer&>(*FOwner);
}

TdxSpreadSheetCustomTextBox& TdxSpreadSheetCustomTextBoxContainerCalculator::GetTextBox() {
  return TextBoxContainer().TextBox();
}

// Compares sizes only, so a plain move counts as the same size. UpdateAnchors uses the answer to
// choose between measuring again and ending the automatic size.
bool TdxSpreadSheetCustomTextBoxContainerCalculator::IsSameSize(const TRect& AOld, const TRect& ANew) {
  return AOld.Width() == ANew.Width() && AOld.Height() == ANew.Height();
}

// With wrapping on, going from 100 x 40 to 150 x 90 counts as the same size, since the width
// changed and the text can be wrapped anew. Going from 100 x 40 to 100 x 90 does not, and ends the
// automatic size.
bool TdxSpreadSheetTextBoxContainerCalculator::IsSameSize(const TRect& AOld, const TRect& ANew) {
  return TdxSpreadSheetCustomTextBoxContainerCalculator::IsSameSize(AOld, ANew) ||
         (GetTextBox().WordWrapValue() && AOld.Width() != ANew.Width());
}

// Wrapped text keeps the width of ABounds and gets its height from the text; unwrapped text gets
// both from the text. The top-left corner stays where it is.
TRect TdxSpreadSheetCustomTextBoxContainerCalculator::MeasureBounds(const TRect& ABounds) {
  TdxSpreadSheetCustomTextBox& textBox = GetTextBox();
  std::unique_ptr<IdxSpreadSheetContainerViewInfo> viewInfo = FOwner->CreateViewInfo();
  if (!viewInfo) return ABounds;  // nothing measures without a view: the size stays
  const TRect& offsets = textBox.ContentOffsets();
  // A comment's text is measured on one line per paragraph, whatever its wrapping.
  const bool wordWrap =
      textBox.WordWrapValue() && dynamic_cast<TdxSpreadSheetCommentContainer*>(FOwner) == nullptr;
  // The room for text is the width less the side insets, but at least 1. A width of 100 with
  // insets of 5 and 5 leaves 90; a width of 8 leaves 1, and the result is then 11 wide. The
  // arithmetic is in 64 bits so that extreme widths or insets do not overflow.
  const int32_t available =
      std::max<int64_t>(1, static_cast<int64_t>(ABounds.Width()) - offsets.Left - offsets.Right) > INT32_MAX
          ? INT32_MAX
          : static_cast<int32_t>(
                std::max<int64_t>(1, static_cast<int64_t>(ABounds.Width()) - offsets.Left - offsets.Right));
  const TdxSpreadSheetTextExtent extent = viewInfo->MeasureText(textBox, wordWrap ? available : -1, wordWrap);
  // Rounds up so that a fraction of a pixel is not cut off: 42.3 becomes 43. Negative and
  // non-finite extents become 0, and the cap of 1e9 keeps the conversion to an integer defined.
  auto up = [](double AValue) {
    return static_cast<int64_t>(std::ceil(std::isfinite(AValue) ? std::clamp(AValue, 0.0, 1e9) : 0.0));
  };
  const int64_t width = (wordWrap ? available : up(extent.Width)) + offsets.Left + offsets.Right;
  const int64_t height = up(extent.Height) + offsets.Top + offsets.Bottom;
  return TRect{ABounds.Left, ABounds.Top, platform::SaturateToInt32(ABounds.Left + width),
               platform::SaturateToInt32(ABounds.Top + height)};
}

// The lock must cover both the anchor type and the anchors. Without it, UpdateAnchors would treat
// the measured size as a resize by hand, and Changed would take the anchor change for an outside
// edit; either would switch the automatic size off. TryFinally drops the lock even when measuring
// throws.
void TdxSpreadSheetCustomTextBoxContainerCalculator::ApplyAutoSize() {
  BeginAutoSizeLock();
  platform::TryFinally(
      [&] {
        // Taken before the anchor type changes, so the measuring starts from the place the object
        // has now.
        const TRect bounds = CalculateBounds();
        const TRect measured = CheckBounds(MeasureBounds(bounds));
        if (FOwner->AnchorType() == AT::catTwoCell) FOwner->SetAnchorType(AT::catOneCell);
        UpdateAnchors(measured);
      },
      [&] { EndAutoSizeLock(); });
}

// Takes one of three ways. Bounds are stored as given while the lock is held, while loading, or
// when the box does not size itself; a move is measured again; any other change of size ends the
// automatic size.
void TdxSpreadSheetCustomTextBoxContainerCalculator::UpdateAnchors(const TRect& ABounds) {
  if (IsAutoSizeLocked() || !GetTextBox().AutoSize() || FOwner->IsLoading()) {
    TdxSpreadSheetContainerCalculator::UpdateAnchors(ABounds);
    return;
  }
  const TRect current = CalculateBounds();
  if (IsSameSize(current, ABounds)) {
    // Moved (or re-wrapped): the measured size, centred where the object was put.
    BeginAutoSizeLock();
    // The lock lets the anchors change without Changed ending the automatic size.
    platform::TryFinally(
        [&] {
          const TRect measured = MeasureBounds(ABounds);
          // Half of the spare room goes on each side: bounds 100 wide at 200 with a measured width
          // of 60 start at 220. When the text needs more room than the bounds give, the difference
          // is negative and the box grows out on both sides.
          const int32_t left = ABounds.Left + (ABounds.Width() - measured.Width()) / 2;
          const int32_t top = ABounds.Top + (ABounds.Height() - measured.Height()) / 2;
          TdxSpreadSheetContainerCalculator::UpdateAnchors(
              CheckBounds(TRect{left, top, left + measured.Width(), top + measured.Height()}));
        },
        [&] { EndAutoSizeLock(); });
    return;
  }
  // Resized by hand: the size is the user's from now on.
  GetTextBox().SetAutoSize(false);
  TdxSpreadSheetContainerCalculator::UpdateAnchors(ABounds);
}

// --- text box containers -----------------------------------------------------------------------

void TdxSpreadSheetCustomTextBoxContainer::Initialize() {
  // The base set-up runs while FTextBox is still null, which is why Changed and DoChanged test the
  // pointer before using it.
  TdxSpreadSheetShapeContainer::Initialize();
  FTextBox = CreateTextBox();
  FTextBox->OnChange = [this] { Changed({CC::ccContent}); };
}

std::unique_ptr<TdxSpreadSheetCustomTextBox> TdxSpreadSheetCustomTextBoxContainer::CreateTextBox() {
  return std::make_unique<TdxSpreadSheetTextBox>(this);
}

std::unique_ptr<TdxSpreadSheetCustomTextBox> TdxSpreadSheetTextBoxContainer::CreateTextBox() {
  return std::make_unique<TdxSpreadSheetTextBox>(this);
}

// Runs before the base handles the change, so the automatic size is already off by then. Changes
// made under the calculator's lock or while loading are not edits from outside and leave it on.
void TdxSpreadSheetCustomTextBoxContainer::Changed(const TdxSpreadSheetContainerChanges& AChanges) {
  if (AChanges.Contains(CC::ccAnchors) && FTextBox && FTextBox->AutoSize() && !IsLoading() &&
      !TextBoxCalculator().IsAutoSizeLocked())
    FTextBox->SetAutoSize(false);
  TdxSpreadSheetShapeContainer::Changed(AChanges);
}

// Sizing comes before the base passes the change on, so the base works with the new bounds. The
// lock test stops content changes raised during ApplyAutoSize from starting it again.
void TdxSpreadSheetCustomTextBoxContainer::DoChanged(const TdxSpreadSheetContainerChanges& AChanges) {
  if (AChanges.Contains(CC::ccContent) && FTextBox && FTextBox->AutoSize() && !IsLoading() &&
      !TextBoxCalculator().IsAutoSizeLocked())
    TextBoxCalculator().ApplyAutoSize();
  TdxSpreadSheetShapeContainer::DoChanged(AChanges);
}

void TdxSpreadSheetCustomTextBoxContainer::DoAssign(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetShapeContainer::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetCustomTextBoxContainer*>(&ASource))
    FTextBox->Assign(*source->FTextBox);
}

void TdxSpreadSheetCustomTextBoxContainer::DoAssignContent(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetShapeContainer::DoAssignContent(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetCustomTextBoxContainer*>(&ASource))
    FTextBox->Assign(*source->FTextBox);
}

void TdxSpreadSheetCustomTextBoxContainer::SaveToStream(TcxWriter& AWriter, bool AWithContent) const {
  TdxSpreadSheetShapeContainer::SaveToStream(AWriter, AWithContent);
  FTextBox->SaveToStream(AWriter, AWithContent);
}

std::function<void()> TdxSpreadSheetCustomTextBoxContainer::DoLoadFromStream(TcxReader& AReader,
                                                                             uint16_t AVersion,
                                                                             bool AWithContent) {
  std::function<void()> base =
      TdxSpreadSheetShapeContainer::DoLoadFromStream(AReader, AVersion, AWithContent);
  // Read directly after the shape part and applied after it, matching SaveToStream.
  std::function<void()> textBox = FTextBox->LoadFromStream(AReader, AWithContent);
  return [base, textBox] {
    base();
    textBox();
  };
}

// --- comment -----------------------------------------------------------------------------------

void TdxSpreadSheetCommentContainer::Initialize() {
  TdxSpreadSheetCustomTextBoxContainer::Initialize();
  // The base set-up has already created the text box and shape used below. The author's name is
  // also put into the text as its first line; SetAuthor later changes only FAuthor and leaves that
  // line alone.
  FAuthor = platform::UserDisplayName();
  FTextBox->SetTextAsString(FAuthor + u":\r\n");
  FShape->Brush().SetColor(kCommentFillColor);
  FShape->Pen().Brush().SetColor(kCommentBorderColor);
}

std::unique_ptr<TdxSpreadSheetCustomTextBox> TdxSpreadSheetCommentContainer::CreateTextBox() {
  return std::make_unique<TdxSpreadSheetCommentTextBox>(this);
}

// Both checks come before any change, so a refused cell leaves the comment and the index as they
// were. Null is allowed and detaches the comment from its cell.
void TdxSpreadSheetCommentContainer::SetCell(TdxSpreadSheetCell* AValue) {
  if (AValue == FCell) return;
  if (AValue != nullptr) {
    // The cell of another sheet is named with its sheet, one of this sheet by its reference alone.
    if (AValue->View() != FParent)
      throw EdxSpreadSheetError(platform::Format(platform::GetResourceString(sdxErrorInvalidAnchorCell),
                                                 {TdxSpreadSheetCellHelper::EncodeRefAsString(AValue)}));
    if (TdxSpreadSheetCommentContainer* other = FParent->Containers().FindCommentContainer(AValue);
        other != nullptr && other != this && other->Cell() == AValue)
      throw EdxSpreadSheetError(platform::Format(platform::GetResourceString(sdxErrorCommentAlreadyExists),
                                                 {CellReference(AValue->RowIndex(), AValue->ColumnIndex())}));
  }
  // Only a comment with a cell is in the index.
  if (FParent != nullptr && FCell != nullptr) FParent->Containers().RemoveCommentFromIndex(this);
  // The index is left before this line and joined again after it, so that the comment is removed
  // under its old cell and added under the new one.
  FCell = AValue;
  if (FParent != nullptr && FCell != nullptr) FParent->Containers().AddCommentToIndex(this);
  Changed({CC::ccContent});
}

void TdxSpreadSheetCommentContainer::SetAuthor(const String& AValue) {
  if (AValue == FAuthor) return;
  FAuthor = AValue;
  Changed({CC::ccContent});
}

// The box is 130 x 75. For a cell with its right edge at 100 and its top at 4, the top would be -6
// and is held at 0, giving left 115, top 0, right 245, bottom 75.
TRect TdxSpreadSheetCommentContainer::GetDefaultPosition(TdxSpreadSheetTableView* AView,
                                                         TdxSpreadSheetCell* ACell) {
  const TRect cell =
      TdxSpreadSheetContainerCalculator::CellBounds(AView, ACell->RowIndex(), ACell->ColumnIndex());
  const int32_t top = std::max(cell.Top - 10, 0);
  return TRect{cell.Right + 15, top, cell.Right + 145, top + 75};
}

// Only the comment's own cell takes the comment with it. Other cells, and a comment without a
// sheet, go to the base handling.
void TdxSpreadSheetCommentContainer::CellRemoving(TdxSpreadSheetCell* ACell) {
  if (ACell != nullptr && ACell == FCell && FParent != nullptr) {
    // The comment goes with its cell; nothing of it may be touched after this line.
    FParent->Containers().Delete(this);
    return;
  }
  TdxSpreadSheetCustomTextBoxContainer::CellRemoving(ACell);
}

// The commented cell counts in addition to the cells the base class is anchored to.
bool TdxSpreadSheetCommentContainer::IsAnchorCell(const TdxSpreadSheetCell* ACell) const {
  return (ACell != nullptr && ACell == FCell) || TdxSpreadSheetCustomTextBoxContainer::IsAnchorCell(ACell);
}

void TdxSpreadSheetCommentContainer::DoAssign(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetCustomTextBoxContainer::DoAssign(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetCommentContainer*>(&ASource)) {
    // SetCell raises an error for a cell of another sheet, so in that case this comment keeps the
    // cell it has. A source without a cell clears it.
    if (source->FCell == nullptr || source->FCell->View() == FParent) SetCell(source->FCell);
    SetAuthor(source->FAuthor);
  }
}

// Unlike DoAssign, leaves the cell alone: the comment stays where it is and takes over the text
// box settings and the author.
void TdxSpreadSheetCommentContainer::DoAssignContent(const TdxSpreadSheetContainer& ASource) {
  TdxSpreadSheetCustomTextBoxContainer::DoAssignContent(ASource);
  if (const auto* source = dynamic_cast<const TdxSpreadSheetCommentContainer*>(&ASource))
    SetAuthor(source->FAuthor);
}

// A cell belongs to one sheet, so the comment is bound by position: one at row 3, column 2 goes to
// the cell at row 3, column 2 of the new sheet. The old position is read first because FCell is
// cleared below.
void TdxSpreadSheetCommentContainer::DoSetParent(TdxSpreadSheetTableView* AValue) {
  const int32_t row = FCell != nullptr ? FCell->RowIndex() : -1;
  const int32_t column = FCell != nullptr ? FCell->ColumnIndex() : -1;
  if (FParent != nullptr) FParent->Containers().RemoveCommentFromIndex(this);
  // Cleared before the parent changes; otherwise SetCell would try to remove the comment from the
  // new sheet's index, where it was never added.
  FCell = nullptr;
  TdxSpreadSheetCustomTextBoxContainer::DoSetParent(AValue);
  if (row >= 0) SetCell(TdxSpreadSheetCellHelper::GetCell(row, column, FParent));
}

void TdxSpreadSheetCommentContainer::SaveToStream(TcxWriter& AWriter, bool AWithContent) const {
  TdxSpreadSheetCustomTextBoxContainer::SaveToStream(AWriter, AWithContent);
  TdxSpreadSheetCellHelper::WriteRef(AWriter, FCell, 0, 0);
  AWriter.WriteWideString(FAuthor);
}

std::function<void()> TdxSpreadSheetCommentContainer::DoLoadFromStream(TcxReader& AReader, uint16_t AVersion,
                                                                       bool AWithContent) {
  std::function<void()> base =
      TdxSpreadSheetCustomTextBoxContainer::DoLoadFromStream(AReader, AVersion, AWithContent);
  // The column comes before the row in the record. Both are held in 64 bits and narrowed only
  // after the range test below; a position outside the sheet skips the test for an existing
  // comment.
  const int64_t column = AReader.ReadInteger();
  const int64_t row = AReader.ReadInteger();
  const String author = AReader.ReadWideString();
  // Refused before anything changes: a cell that has a comment of its own.
  if (FParent != nullptr && row >= 0 && column >= 0 && row <= dxSpreadSheetMaxRowIndex &&
      column <= dxSpreadSheetMaxColumnIndex)
    if (TdxSpreadSheetCommentContainer* other = FParent->Containers().FindCommentContainer(
            static_cast<int32_t>(row), static_cast<int32_t>(column));
        other != nullptr && other != this && other->Cell() != nullptr && other->Cell()->RowIndex() == row &&
        other->Cell()->ColumnIndex() == column)
      throw EdxSpreadSheetError(
          platform::Format(platform::GetResourceString(sdxErrorCommentAlreadyExists),
                           {CellReference(static_cast<int32_t>(row), static_cast<int32_t>(column))}));
  // The cell is looked up only now, once the base part has been applied. SetCell repeats the test
  // for an existing comment, which matters if another one took the cell between reading and
  // applying.
  return [=, this] {
    base();
    SetCell(TdxSpreadSheetCellHelper::CellAt(row, column, FParent));
    SetAuthor(author);
  };
}
