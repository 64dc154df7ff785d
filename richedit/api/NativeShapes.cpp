/*
 * Lets API callers read, change and insert floating pictures and text boxes in one sub-document. A
 * shape keeps only its document and a one-position range; its property methods look the anchor run
 * up again at the range's start, then read or write the model through that run. A text box in turn
 * reaches its content through its shape, so both depend on the anchor still being there. Lengths
 * cross between document units and whole model units on the way, and changes of several steps are
 * grouped in one model update. The collection stores no list: counting, indexing and searching by
 * name walk the runs anew, so an index holds only until anchors are added or removed.
 */
#include "richedit/api/NativeShapes.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "richedit/api/ApiTexts.h"
#include "richedit/api/NativeImages.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/Shape.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/ResourceStrings.h"
#include "richedit/model/utils/UnitConverter.h"

namespace {

// Finds the anchor that starts exactly at a log position. Null covers the three failures alike: a
// position outside the piece table, one inside a run, and a run of another kind. IsValid turns
// that null into false, AnchorRun into an exception.
TdxFloatingObjectAnchorRun* AnchorAt(TdxPieceTable& APieceTable, int32_t ALogPosition) {
  if (ALogPosition < 0 || ALogPosition > APieceTable.DocumentEndLogPosition()) return nullptr;
  // The bounds are tested first because this lookup needs a position that exists in the piece
  // table.
  const TdxDocumentModelPosition position =
      TdxDocumentModelPosition::LogPositionToModelPosition(&APieceTable, ALogPosition);
  // A position within a run is no match: with a run starting at 10, asking for 12 gives null.
  if (position.RunStartLogPosition() != ALogPosition) return nullptr;
  return dynamic_cast<TdxFloatingObjectAnchorRun*>(APieceTable.Runs()->GetItem(position.RunIndex()));
}

// A model length of nothing stays one unit: a floating object of no size cannot be placed.
int32_t AtLeastOne(int32_t AValue) { return AValue <= 0 ? 1 : AValue; }

}  // namespace

// Shapes

TdxNativeShape::TdxNativeShape(std::shared_ptr<TdxNativeSubDocument> ADocument, int32_t ALogPosition)
    : FDocument(std::move(ADocument)), FRange(FDocument->CreateRange(ALogPosition, 1)) {}

// Answers instead of raising. The document is tested first, so the piece table of an invalid one
// is never asked for.
bool TdxNativeShape::IsValid() const {
  return FDocument->IsValid() && AnchorAt(*FDocument->PieceTable(), FRange->Start()->ToInt()) != nullptr;
}

// The common gate of the property methods: it checks the document, then the anchor, and raises the
// same message for a lost anchor as for a lost document. The run belongs to the piece table, so
// fetch it for each operation and don't keep the reference across edits.
TdxFloatingObjectAnchorRun& TdxNativeShape::AnchorRun() const {
  FDocument->CheckValid();
  TdxFloatingObjectAnchorRun* run = AnchorAt(*FDocument->PieceTable(), FRange->Start()->ToInt());
  if (run == nullptr)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentIsNotValid));
  return *run;
}

TdxFloatingObjectProperties& TdxNativeShape::Properties() const {
  return *AnchorRun().FloatingObjectProperties();
}

String TdxNativeShape::Name() const { return AnchorRun().Name(); }
void TdxNativeShape::SetName(const String& AValue) { AnchorRun().SetName(AValue); }

// The API folds two model values into one: the wrap type and the behind-document flag. The flag
// matters only when the wrap type is None; with Square, for instance, it is ignored.
TdxRichEditTextWrappingType TdxNativeShape::TextWrapping() const {
  using W = TdxFloatingObjectTextWrapType;
  using T = TdxRichEditTextWrappingType;
  const TdxFloatingObjectProperties& properties = Properties();
  switch (properties.TextWrapType()) {
    case W::None:
      return properties.IsBehindDoc() ? T::BehindText : T::InFrontOfText;
    case W::TopAndBottom:
      return T::TopAndBottom;
    case W::Tight:
      return T::Tight;
    case W::Through:
      return T::Through;
    case W::Square:
      return T::Square;
    default:
      return T::InFrontOfText;
  }
}

void TdxNativeShape::SetTextWrapping(TdxRichEditTextWrappingType AValue) {
  using W = TdxFloatingObjectTextWrapType;
  using T = TdxRichEditTextWrappingType;
  // Fetched before the update opens, so a missing anchor raises while nothing has been changed.
  TdxFloatingObjectProperties& properties = Properties();
  FDocument->DocumentModel()->RunInUpdate([&] {
    // Written for every value, so going from BehindText to Square also clears the flag, and a
    // later None does not inherit it.
    properties.SetIsBehindDoc(AValue == T::BehindText);
    switch (AValue) {
      case T::Square:
        properties.SetTextWrapType(W::Square);
        break;
      case T::Tight:
        properties.SetTextWrapType(W::Tight);
        break;
      case T::Through:
        properties.SetTextWrapType(W::Through);
        break;
      case T::TopAndBottom:
        properties.SetTextWrapType(W::TopAndBottom);
        break;
      // Takes both BehindText and InFrontOfText: the wrap type is None for each, and the flag set
      // above tells them apart.
      default:
        properties.SetTextWrapType(W::None);
        break;
    }
  });
}

TPointF TdxNativeShape::Offset() const {
  const TPoint offset = Properties().Offset();
  return TPointF{FDocument->ModelUnitsToUnitsF(static_cast<float>(offset.X)),
                 FDocument->ModelUnitsToUnitsF(static_cast<float>(offset.Y))};
}

void TdxNativeShape::SetOffset(const TPointF& AValue) {
  const int32_t x = FDocument->UnitsToModelUnits(AValue.X);
  const int32_t y = FDocument->UnitsToModelUnits(AValue.Y);
  // A coordinate that converts to zero is stored as one model unit, each axis on its own: (0, 5)
  // becomes (1, 5). Reading the offset back then gives one unit's length, not exactly 0. Negative
  // values pass unchanged.
  Properties().SetOffset(TPoint{x == 0 ? 1 : x, y == 0 ? 1 : y});
}

TSizeF TdxNativeShape::Size() const {
  const TSize size = Properties().ActualSize();
  return TSizeF{FDocument->ModelUnitsToUnitsF(static_cast<float>(size.cx)),
                FDocument->ModelUnitsToUnitsF(static_cast<float>(size.cy))};
}

// The lower limit is applied after conversion, so it also catches small positive sizes that round
// to zero: 0 and -5 model units both become 1. LockAspectRatio is not consulted here; both sides
// are set as given.
void TdxNativeShape::SetSize(const TSizeF& AValue) {
  Properties().SetActualSize(TSize{AtLeastOne(FDocument->UnitsToModelUnits(AValue.cx)),
                                   AtLeastOne(FDocument->UnitsToModelUnits(AValue.cy))});
}

int32_t TdxNativeShape::ZOrder() const { return Properties().ZOrder(); }
void TdxNativeShape::SetZOrder(int32_t AValue) { Properties().SetZOrder(AValue); }
TdxRichEditShapeHorizontalAlignment TdxNativeShape::HorizontalAlignment() const {
  return Properties().HorizontalPositionAlignment();
}
void TdxNativeShape::SetHorizontalAlignment(TdxRichEditShapeHorizontalAlignment AValue) {
  Properties().SetHorizontalPositionAlignment(AValue);
}
TdxRichEditShapeVerticalAlignment TdxNativeShape::VerticalAlignment() const {
  return Properties().VerticalPositionAlignment();
}
void TdxNativeShape::SetVerticalAlignment(TdxRichEditShapeVerticalAlignment AValue) {
  Properties().SetVerticalPositionAlignment(AValue);
}

TdxRichEditShapeRelativeHorizontalPosition TdxNativeShape::RelativeHorizontalPosition() const {
  return Properties().HorizontalPositionType();
}
void TdxNativeShape::SetRelativeHorizontalPosition(TdxRichEditShapeRelativeHorizontalPosition AValue) {
  Properties().SetHorizontalPositionType(AValue);
}
TdxRichEditShapeRelativeVerticalPosition TdxNativeShape::RelativeVerticalPosition() const {
  return Properties().VerticalPositionType();
}
void TdxNativeShape::SetRelativeVerticalPosition(TdxRichEditShapeRelativeVerticalPosition AValue) {
  Properties().SetVerticalPositionType(AValue);
}
bool TdxNativeShape::LockAspectRatio() const { return Properties().LockAspectRatio(); }
void TdxNativeShape::SetLockAspectRatio(bool AValue) { Properties().SetLockAspectRatio(AValue); }

// Rotation is kept on the run's Shape, not in its floating object properties, and in model units;
// callers see degrees.
float TdxNativeShape::RotationAngle() const {
  return FDocument->DocumentModel()->UnitConverter()->ModelUnitsToDegreeF(AnchorRun().Shape()->Rotation());
}

void TdxNativeShape::SetRotationAngle(float AValue) {
  TdxFloatingObjectAnchorRun& run = AnchorRun();
  run.Shape()->SetRotation(FDocument->DocumentModel()->UnitConverter()->DegreeToModelUnits(AValue));
}

// Serves the four outer margins below, which are distances in the floating object properties. A
// text box has margins of the same names, but those are held in its own text box properties.
float TdxNativeShape::Distance(int32_t AModelUnits) const {
  return FDocument->ModelUnitsToUnits(AModelUnits);
}
float TdxNativeShape::MarginLeft() const { return Distance(Properties().LeftDistance()); }
void TdxNativeShape::SetMarginLeft(float AValue) {
  Properties().SetLeftDistance(FDocument->UnitsToModelUnits(AValue));
}
float TdxNativeShape::MarginTop() const { return Distance(Properties().TopDistance()); }
void TdxNativeShape::SetMarginTop(float AValue) {
  Properties().SetTopDistance(FDocument->UnitsToModelUnits(AValue));
}
float TdxNativeShape::MarginRight() const { return Distance(Properties().RightDistance()); }
void TdxNativeShape::SetMarginRight(float AValue) {
  Properties().SetRightDistance(FDocument->UnitsToModelUnits(AValue));
}
float TdxNativeShape::MarginBottom() const { return Distance(Properties().BottomDistance()); }
void TdxNativeShape::SetMarginBottom(float AValue) {
  Properties().SetBottomDistance(FDocument->UnitsToModelUnits(AValue));
}

// Fill and outline are read from the run's Shape, as the rotation is.
TdxAlphaColor TdxNativeShape::FillColor() const { return AnchorRun().Shape()->FillColor(); }
void TdxNativeShape::SetFillColor(TdxAlphaColor AValue) { AnchorRun().Shape()->SetFillColor(AValue); }
TdxAlphaColor TdxNativeShape::LineColor() const { return AnchorRun().Shape()->OutlineColor(); }
void TdxNativeShape::SetLineColor(TdxAlphaColor AValue) { AnchorRun().Shape()->SetOutlineColor(AValue); }

// Given in points, whatever unit the document uses for the other lengths.
float TdxNativeShape::LineThickness() const {
  return FDocument->ModelUnitsToPointsF(static_cast<float>(AnchorRun().Shape()->OutlineWidth()));
}

void TdxNativeShape::SetLineThickness(float AValue) {
  // The model holds a whole number, so the width is rounded to the nearest unit, halves away from
  // zero: 1.5 is stored as 2 and 0.4 as 0.
  AnchorRun().Shape()->SetOutlineWidth(
      static_cast<int32_t>(std::lround(FDocument->PointsToModelUnitsF(AValue))));
}

// Null when the content is not a text box. The result shares ownership of this shape, so the shape
// must itself be held by a shared_ptr for shared_from_this to work.
std::shared_ptr<TdxNativeTextBox> TdxNativeShape::TextBox() const {
  if (dynamic_cast<TdxTextBoxFloatingObjectContent*>(AnchorRun().Content()) == nullptr) return nullptr;
  return std::make_shared<TdxNativeTextBox>(shared_from_this());
}

// Looks only at the kind of content and does not wait for the image to load, unlike the picture
// methods below.
bool TdxNativeShape::IsPicture() const { return AnchorRun().PictureContent() != nullptr; }

// Null for a shape without a picture. The outcome of the wait is not looked at, so a non-null
// result alone does not prove that loading finished. The reference stays the content's; callers
// must not delete it.
TdxOfficeImageReference* TdxNativeShape::LoadedPicture() const {
  TdxPictureFloatingObjectContent* content = AnchorRun().PictureContent();
  TdxOfficeImageReference* image = content != nullptr ? content->Image() : nullptr;
  // Bounded: a picture that never arrives must not hang the program that asked.
  if (image != nullptr) TdxNativeDocumentImage::WaitForImage(*image, TdxNativeDocumentImage::LoadTimeOut());
  return image;
}

std::unique_ptr<TdxOfficeImage> TdxNativeShape::Picture() const {
  const TdxOfficeImageReference* image = LoadedPicture();
  // The qualified call picks the base class's Clone even where the reference class has its own, so
  // the caller gets and owns a plain image rather than another reference.
  return image != nullptr ? image->TdxOfficeImage::Clone() : nullptr;
}

String TdxNativeShape::PictureUri() const {
  const TdxOfficeImageReference* image = LoadedPicture();
  return image != nullptr ? image->Uri() : String();
}

// Does nothing for a shape without a picture. For one with a picture it first waits for loading,
// as the getters do.
void TdxNativeShape::SetPictureUri(const String& AValue) {
  if (TdxOfficeImageReference* image = LoadedPicture()) image->SetUri(AValue);
}

TSizeF TdxNativeShape::OriginalSize() const {
  const TSize size = AnchorRun().OriginalSize();
  return TSizeF{FDocument->ModelUnitsToUnitsF(static_cast<float>(size.cx)),
                FDocument->ModelUnitsToUnitsF(static_cast<float>(size.cy))};
}

// The API scale is a factor, the run's a percentage: setting 0.5 stores 50, and the getter divides
// by 100 again.
float TdxNativeShape::ScaleX() const { return AnchorRun().ScaleX() / 100; }
void TdxNativeShape::SetScaleX(float AValue) {
  TdxFloatingObjectAnchorRun& run = AnchorRun();
  FDocument->DocumentModel()->RunInUpdate([&] { run.SetScaleX(AValue * 100); });
}
float TdxNativeShape::ScaleY() const { return AnchorRun().ScaleY() / 100; }
void TdxNativeShape::SetScaleY(float AValue) {
  TdxFloatingObjectAnchorRun& run = AnchorRun();
  FDocument->DocumentModel()->RunInUpdate([&] { run.SetScaleY(AValue * 100); });
}

// Text boxes

TdxTextBoxProperties& TdxNativeTextBox::Properties() const {
  // Looked up on each call, since the anchor can go after the text box object was handed out.
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(FShape->AnchorRun().Content());
  // Content of another kind raises here, because a reference cannot stand for nothing; Document
  // answers null in the same case.
  if (content == nullptr)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentIsNotValid));
  return *content->TextBoxProperties();
}

// The text of the box lies in its own piece table, so the sub-document is built on that one, with
// the server of the document holding the anchor. A lost anchor still raises, through AnchorRun.
std::shared_ptr<TdxNativeSubDocument> TdxNativeTextBox::Document() const {
  auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(FShape->AnchorRun().Content());
  if (content == nullptr) return nullptr;
  return TdxNativeSubDocument::Create(content->TextBox()->PieceTable(), FShape->Document()->Server());
}

TdxRichEditTextBoxSizeRule TdxNativeTextBox::HeightRule() const {
  return Properties().ResizeShapeToFitText() ? TdxRichEditTextBoxSizeRule::Auto
                                             : TdxRichEditTextBoxSizeRule::Exact;
}

void TdxNativeTextBox::SetHeightRule(TdxRichEditTextBoxSizeRule AValue) {
  // Any value other than Auto turns fitting off, which HeightRule then reports as Exact.
  Properties().SetResizeShapeToFitText(AValue == TdxRichEditTextBoxSizeRule::Auto);
}

// The four margins here follow one pattern: the text box properties hold model units, and the
// conversion is that of the document holding the anchor.
float TdxNativeTextBox::MarginLeft() const {
  return FShape->Document()->ModelUnitsToUnits(Properties().LeftMargin());
}
void TdxNativeTextBox::SetMarginLeft(float AValue) {
  Properties().SetLeftMargin(FShape->Document()->UnitsToModelUnits(AValue));
}
float TdxNativeTextBox::MarginRight() const {
  return FShape->Document()->ModelUnitsToUnits(Properties().RightMargin());
}
void TdxNativeTextBox::SetMarginRight(float AValue) {
  Properties().SetRightMargin(FShape->Document()->UnitsToModelUnits(AValue));
}
float TdxNativeTextBox::MarginBottom() const {
  return FShape->Document()->ModelUnitsToUnits(Properties().BottomMargin());
}
void TdxNativeTextBox::SetMarginBottom(float AValue) {
  Properties().SetBottomMargin(FShape->Document()->UnitsToModelUnits(AValue));
}
float TdxNativeTextBox::MarginTop() const {
  return FShape->Document()->ModelUnitsToUnits(Properties().TopMargin());
}
void TdxNativeTextBox::SetMarginTop(float AValue) {
  Properties().SetTopMargin(FShape->Document()->UnitsToModelUnits(AValue));
}

// The collection

std::vector<int32_t> TdxNativeShapeCollection::AnchorPositions() const {
  // Gives the anchors' log positions in ascending order. Count and both Items lookups rest on it,
  // so a loop calling Items by index walks all the runs at each step.
  FDocument->CheckValid();
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  std::vector<int32_t> result;
  const TdxRunCollection& runs = *pieceTable.Runs();
  int32_t position = 0;
  // One walk over the runs in order: each anchor's position is the sum of the lengths before it.
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const TdxRunBase* run = runs.GetItem(i);
    if (dynamic_cast<const TdxFloatingObjectAnchorRun*>(run) != nullptr) {
      // Without a range every anchor counts; the position object is created only when there is a
      // range to test.
      if (!FRange || FRange->Contains(*FDocument->CreatePosition(position))) result.push_back(position);
    }
    // Advanced for every run, anchor or not, and only after the test, so that position is the
    // run's start. With run lengths 5, 1, 7, 1 and anchors second and fourth, the result is 5 and
    // 13.
    position += run->Length();
  }
  return result;
}

int32_t TdxNativeShapeCollection::Count() const { return static_cast<int32_t>(AnchorPositions().size()); }

// The index counts only anchors inside the collection's range, if it has one. An index outside the
// list gives null, not an exception.
std::shared_ptr<TdxNativeShape> TdxNativeShapeCollection::Items(int32_t AIndex) const {
  const std::vector<int32_t> positions = AnchorPositions();
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(positions.size())) return nullptr;
  return std::make_shared<TdxNativeShape>(FDocument, positions[static_cast<size_t>(AIndex)]);
}

// The first match in document order wins; later shapes with the same name can be reached only by
// index.
std::shared_ptr<TdxNativeShape> TdxNativeShapeCollection::Items(const String& AName) const {
  for (int32_t position : AnchorPositions()) {
    auto shape = std::make_shared<TdxNativeShape>(FDocument, position);
    if (shape->Name() == AName) return shape;
  }
  return nullptr;
}

// The new collection filters by ARange alone: a range already held by this collection is not
// combined with it. Anchors are sought when the result is used, not here.
std::shared_ptr<TdxNativeShapeCollection> TdxNativeShapeCollection::Get(
    const TdxDocumentRangePtr& ARange) const {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(*ARange);
  return std::make_shared<TdxNativeShapeCollection>(FDocument, ARange);
}

std::shared_ptr<TdxNativeShape> TdxNativeShapeCollection::InsertTextBox(
    const IdxRichEditDocumentPosition& APos) {
  FDocument->CheckValid();
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // Refused before anything is changed: a text box cannot hold another floating shape.
  if (pieceTable.ContentType()->IsTextBox())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionCannotInsertShapeIntoTextBox));
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  // Normalizing may give a position other than the one asked for, so this value must serve both
  // the insertion and the returned shape; otherwise the shape might look for its anchor in the
  // wrong place.
  const int32_t at = FDocument->NormalizeLogPosition(position.GetLogPosition());
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // Anchor, content and size go into one update, so the anchor is not left without content between
  // separate updates.
  model.RunInUpdate([&] {
    TdxFloatingObjectAnchorRun* run = pieceTable.InsertFloatingObjectAnchor(at);
    auto content = std::make_unique<TdxTextBoxFloatingObjectContent>(
        run, std::make_unique<TdxTextBoxContentType>(&model));
    run->SetContent(std::move(content));
    // 3 x 2 inches.
    run->FloatingObjectProperties()->SetActualSize(
        model.UnitConverter()->TwipsToModelUnits(TSize{4320, 2880}));
  });
  return std::make_shared<TdxNativeShape>(FDocument, at);
}

std::shared_ptr<TdxNativeShape> TdxNativeShapeCollection::InsertPicture(
    const IdxRichEditDocumentPosition& APos, const std::vector<uint8_t>& AGraphic) {
  // Tested ahead of the document check, so empty data gives null even when the document is no
  // longer valid.
  if (AGraphic.empty()) return nullptr;
  FDocument->CheckValid();
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  if (pieceTable.ContentType()->IsTextBox())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionCannotInsertShapeIntoTextBox));
  const TdxNativeDocumentPosition& position = FDocument->CheckDocumentPosition(APos);
  // Decoded before the model is touched: data that yields no image gives null and leaves the
  // document as it was.
  const std::unique_ptr<TdxOfficeImage> image = TdxNativeDocumentImage::CreateImage(AGraphic);
  if (!image) return nullptr;
  const int32_t at = FDocument->NormalizeLogPosition(position.GetLogPosition());
  TdxDocumentModel& model = *FDocument->DocumentModel();
  const TSize twips = image->SizeInTwips();
  // The limit is applied to the twips here and again to the converted size below, because a length
  // of one twip can still round to zero in a coarser model unit.
  const TSize size =
      model.UnitConverter()->TwipsToModelUnits(TSize{AtLeastOne(twips.cx), AtLeastOne(twips.cy)});
  model.RunInUpdate([&] {
    TdxFloatingObjectAnchorRun* run = pieceTable.InsertFloatingObjectAnchor(at);
    auto content = std::make_unique<TdxPictureFloatingObjectContent>(run, *image);
    content->SetOriginalSize(TSize{AtLeastOne(size.cx), AtLeastOne(size.cy)});
    run->SetContent(std::move(content));
    // The same size as the original size set above, so the picture starts at its natural
    // dimensions.
    run->FloatingObjectProperties()->SetActualSize(TSize{AtLeastOne(size.cx), AtLeastOne(size.cy)});
  });
  return std::make_shared<TdxNativeShape>(FDocument, at);
}

// The sub-document's collection

std::shared_ptr<TdxNativeShapeCollection> TdxNativeSubDocument::Shapes() {
  // Builds a new collection without a range, so it covers the whole sub-document. It shares
  // ownership of the sub-document through Self.
  CheckValid();
  return std::make_shared<TdxNativeShapeCollection>(Self());
}
