/*
 * Presents the pictures of a sub-document, inline or floating, as API images, and collects and
 * inserts them. An image stores no run: it keeps a range of one position and looks the run up on
 * each access. A collection caches the run indices of its pictures and rebuilds them when the
 * content version or the number of runs has changed. Reading or setting a picture's address first
 * waits, for a bounded time, for a load still under way.
 */
#include "richedit/api/NativeImages.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/UiThreadQueue.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/UriOfficeImage.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

TdxInlinePictureRun* AsInlinePicture(TdxTextRunBase* ARun) {
  return dynamic_cast<TdxInlinePictureRun*>(ARun);
}

// A floating object counts only when its content is a picture; an anchor with other content gives
// null, just like a run of another type.
TdxFloatingObjectAnchorRun* AsPictureAnchor(TdxTextRunBase* ARun) {
  auto* anchor = dynamic_cast<TdxFloatingObjectAnchorRun*>(ARun);
  if (anchor == nullptr || dynamic_cast<TdxPictureFloatingObjectContent*>(anchor->Content()) == nullptr)
    return nullptr;
  return anchor;
}

// ARun must be one that CanCreateImage accepts, as Run() makes sure; for another run the second
// line would have no object to refer to.
IdxPictureContainerRun& PictureRun(TdxTextRunBase* ARun) {
  if (TdxInlinePictureRun* picture = AsInlinePicture(ARun)) return *picture;
  return *AsPictureAnchor(ARun);
}

// Keeps a size from reaching zero or below: 0 and -3 become 1, while 40 stays 40.
int32_t AtLeastOneModelUnit(int32_t AValue) { return std::max(1, AValue); }

// In milliseconds, and shared by all images of the program.
std::atomic<int32_t> GImageLoadTimeOut{10000};

}  // namespace

TdxNativeDocumentImage::TdxNativeDocumentImage(std::shared_ptr<TdxNativeSubDocument> ADocument,
                                               int32_t ARunIndex)
    : FDocument(std::move(ADocument)) {
  const TdxDocumentModelPosition start =
      TdxDocumentModelPosition::FromRunStart(FDocument->PieceTable(), ARunIndex);
  TdxDocumentModelPosition end = start;
  // A picture takes up one position: a run starting at 12 gives the range 12 to 13.
  end.SetLogPosition(start.LogPosition() + 1);
  FRange = std::make_shared<TdxNativeDocumentRange>(FDocument, start, end);
}

int32_t TdxNativeDocumentImage::LoadTimeOut() { return GImageLoadTimeOut; }

void TdxNativeDocumentImage::SetLoadTimeOut(int32_t AMilliseconds) {
  // A negative time counts as 0, which means no waiting.
  GImageLoadTimeOut = std::max(0, AMilliseconds);
}

bool TdxNativeDocumentImage::CanCreateImage(const TdxNativeSubDocument&, TdxTextRunBase* ARun) {
  return AsInlinePicture(ARun) != nullptr || AsPictureAnchor(ARun) != nullptr;
}

std::shared_ptr<TdxNativeDocumentImage> TdxNativeDocumentImage::TryCreate(
    const std::shared_ptr<TdxNativeSubDocument>& ADocument, TdxTextRunBase* ARun, int32_t ARunIndex) {
  if (!CanCreateImage(*ADocument, ARun)) return nullptr;
  return CreateUnsafe(ADocument, ARunIndex);
}

// Leaves out the run test for callers that already know the run holds a picture; Run() still makes
// it on each use.
std::shared_ptr<TdxNativeDocumentImage> TdxNativeDocumentImage::CreateUnsafe(
    const std::shared_ptr<TdxNativeSubDocument>& ADocument, int32_t ARunIndex) {
  return std::make_shared<TdxNativeDocumentImage>(ADocument, ARunIndex);
}

std::unique_ptr<TdxOfficeImage> TdxNativeDocumentImage::CreateImage(const std::vector<uint8_t>& AGraphic) {
  if (AGraphic.empty()) return nullptr;
  try {
    return TdxOfficeImage::CreateImage(AGraphic);
  } catch (const platform::Exception&) {
    // Bytes that are no picture give none: nothing may reach the piece table then.
    return nullptr;
  }
}

TdxTextRunBase* TdxNativeDocumentImage::Run() const {
  FDocument->CheckValid();
  // The cast relies on the constructor, which builds the range from native positions.
  const auto& start = static_cast<const TdxNativeDocumentPosition&>(*FRange->Start());
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // The run index is worked out anew from the position, because an edit earlier in the text can
  // shift the indices of the runs behind it.
  const TdxDocumentModelPosition pos =
      TdxDocumentModelPosition::LogPositionToModelPosition(&pieceTable, start.GetLogPosition());
  TdxTextRunBase* run = pieceTable.Runs()->GetItem(pos.RunIndex());
  // An edit may have moved another run under the position: never treat it as a picture.
  if (!CanCreateImage(*FDocument, run)) TdxRichEditExceptions::RaiseInternalError();
  return run;
}

bool TdxNativeDocumentImage::LockAspectRatio() const { return PictureRun(Run()).LockAspectRatio(); }

void TdxNativeDocumentImage::SetLockAspectRatio(bool AValue) { PictureRun(Run()).SetLockAspectRatio(AValue); }

TSizeF TdxNativeDocumentImage::OriginalSize() const {
  TdxTextRunBase* run = Run();
  TSize size;
  if (TdxInlinePictureRun* picture = AsInlinePicture(run))
    size = picture->OriginalSize();
  else
    size = AsPictureAnchor(run)->OriginalSize();
  return TSizeF{FDocument->ModelUnitsToUnits(size.cx), FDocument->ModelUnitsToUnits(size.cy)};
}

float TdxNativeDocumentImage::ScaleX() const { return PictureRun(Run()).PictureScaleX() / 100; }

float TdxNativeDocumentImage::ScaleY() const { return PictureRun(Run()).PictureScaleY() / 100; }

void TdxNativeDocumentImage::SetScaleX(float AValue) {
  TdxTextRunBase* run = Run();
  // The API gives the scale as a factor and the run takes percent: 0.5 is passed on as 50.
  if (TdxInlinePictureRun* picture = AsInlinePicture(run))
    picture->SetScaleX(AValue * 100);
  else
    AsPictureAnchor(run)->SetScaleX(AValue * 100);
}

void TdxNativeDocumentImage::SetScaleY(float AValue) {
  TdxTextRunBase* run = Run();
  if (TdxInlinePictureRun* picture = AsInlinePicture(run))
    picture->SetScaleY(AValue * 100);
  else
    AsPictureAnchor(run)->SetScaleY(AValue * 100);
}

// Converts in floating point, whereas SetSize stores whole model units, so a size read back can
// differ slightly from the one that was set.
TSizeF TdxNativeDocumentImage::Size() const {
  const TSizeF size = PictureRun(Run()).ActualSizeF();
  return TSizeF{FDocument->ModelUnitsToUnitsF(size.cx), FDocument->ModelUnitsToUnitsF(size.cy)};
}

void TdxNativeDocumentImage::SetSize(const TSizeF& AValue) {
  const TSize size{AtLeastOneModelUnit(FDocument->UnitsToModelUnits(AValue.cx)),
                   AtLeastOneModelUnit(FDocument->UnitsToModelUnits(AValue.cy))};
  PictureRun(Run()).SetPictureActualSize(size);
}

// An image that is not a URI image returns at once. Draining runs whatever work is queued for the
// UI thread, so other queued actions may run inside this call. With a time-out of 0 neither loop
// waits and the queue is drained just once.
void TdxNativeDocumentImage::WaitForImage(TdxOfficeImageReference& AImage, int32_t ATimeOut) {
  auto* uriImage = dynamic_cast<TdxUriOfficeImage*>(&AImage);
  if (uriImage == nullptr) return;
  using TClock = std::chrono::steady_clock;
  const auto deadline = TClock::now() + std::chrono::milliseconds(ATimeOut);
  // The loaded picture reaches the document through the UI thread's queue, and this runs on the
  // UI thread: waiting without draining it would wait for the whole time for nothing.
  while (uriImage->IsLoadPending() && TClock::now() < deadline) {
    platform::UiThreadQueue::Default().Drain();
    uriImage->EnsureLoadComplete(10);
  }
  platform::UiThreadQueue::Default().Drain();
  // The loader signals its end before it posts the picture: a short grace, still within the
  // bound, lets a delivery on its way arrive.
  const auto grace = std::min(deadline, TClock::now() + std::chrono::milliseconds(100));
  // With a bound of 10000 ms, a load that ends after 2000 is given until 2100, and one that ends
  // after 9950 only until 10000.
  while (!uriImage->IsLoaded() && TClock::now() < grace) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platform::UiThreadQueue::Default().Drain();
  }
}

// Gives null for a picture without content or image. When the time runs out, the reference comes
// back with its load still unfinished.
TdxOfficeImageReference* TdxNativeDocumentImage::LoadedImage() const {
  TdxPictureFloatingObjectContent* content = PictureRun(Run()).PictureContent();
  TdxOfficeImageReference* image = content ? content->Image() : nullptr;
  if (image != nullptr) WaitForImage(*image, LoadTimeOut());
  return image;
}

String TdxNativeDocumentImage::Uri() const {
  TdxOfficeImageReference* image = LoadedImage();
  return image ? image->Uri() : String();
}

void TdxNativeDocumentImage::SetUri(const String& AValue) {
  if (TdxOfficeImageReference* image = LoadedImage()) image->SetUri(AValue);
}

// The collection

TdxNativeDocumentImageCollection::TdxNativeDocumentImageCollection(TdxNativeSubDocument* ADocument,
                                                                   TdxDocumentRangePtr ARange)
    : FDocument(ADocument), FRange(std::move(ARange)) {
  // Only a collection over a range shares ownership of the sub-document. The one for the whole
  // text has just the plain pointer and must not be used after the sub-document is gone.
  if (FRange) FKeepAlive = ADocument->Self();
}

// Returns a reference to the cache, good only until a later call rebuilds it after an edit.
const std::vector<int32_t>& TdxNativeDocumentImageCollection::RunIndices() const {
  FDocument->CheckValid();
  const TdxPieceTable& pieceTable = *FDocument->PieceTable();
  const int32_t runCount = pieceTable.Runs()->Count();
  // Both marks must match: run indices stored before an edit could name other runs or lie past the
  // end.
  if (FRunIndicesValid && FContentVersion == FDocument->ContentVersion() && FRunCount == runCount)
    return FRunIndices;
  FRunIndices.clear();
  const int32_t start = FRange ? FRange->NormalizedStart()->ToInt() : 0;
  const int32_t end = FRange ? FRange->NormalizedEnd()->ToInt() : INT32_MAX;
  int32_t logPosition = 0;
  for (int32_t i = 0; i < runCount; ++i) {
    TdxTextRunBase* run = pieceTable.Runs()->GetItem(i);
    const int32_t runStart = logPosition;
    logPosition += run->Length();
    // Positions only rise, so the first run at or past the end closes the search. A picture
    // belongs to the range by its start: for 5 to 10, pictures at 5 and 9 count and one at 10 does
    // not. An empty range holds none.
    if (runStart >= end) break;
    if (runStart >= start && TdxNativeDocumentImage::CanCreateImage(*FDocument, run))
      FRunIndices.push_back(i);
  }
  FRunIndicesValid = true;
  FContentVersion = FDocument->ContentVersion();
  FRunCount = runCount;
  return FRunIndices;
}

int32_t TdxNativeDocumentImageCollection::Count() const { return static_cast<int32_t>(RunIndices().size()); }

// An index outside the pictures gives null here, where the field and bookmark collections raise.
TdxNativeDocumentImagePtr TdxNativeDocumentImageCollection::GetItem(int32_t AIndex) const {
  const std::vector<int32_t>& indices = RunIndices();
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(indices.size())) return nullptr;
  return TdxNativeDocumentImage::CreateUnsafe(FDocument->Self(), indices[static_cast<size_t>(AIndex)]);
}

TdxNativeDocumentImagePtr TdxNativeDocumentImageCollection::Append(const std::vector<uint8_t>& AGraphic) {
  return Insert(*FDocument->EndPosition(), AGraphic);
}

TdxNativeDocumentImagePtr TdxNativeDocumentImageCollection::Insert(const IdxRichEditDocumentPosition& APos,
                                                                   const std::vector<uint8_t>& AGraphic) {
  FDocument->CheckValid();
  FDocument->CheckDocumentPosition(APos);
  // The bytes are decoded before the piece table is touched, so unusable data leaves the document
  // unchanged.
  const std::unique_ptr<TdxOfficeImage> image = TdxNativeDocumentImage::CreateImage(AGraphic);
  if (!image) return nullptr;
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  const int32_t logPosition = FDocument->NormalizeLogPosition(APos.ToInt());
  // The piece table keeps its own reference to the picture.
  if (pieceTable.InsertInlinePicture(logPosition, *image, 100, 100, false) == nullptr) return nullptr;
  // The run is looked up after the insertion, since inserting inside a text run changes the run
  // indices from there on.
  const TdxDocumentModelPosition pos =
      TdxDocumentModelPosition::LogPositionToModelPosition(&pieceTable, logPosition);
  return TdxNativeDocumentImage::CreateUnsafe(FDocument->Self(), pos.RunIndex());
}

// A new range is built from the two positions, so the collection does not need ARange itself to
// live on.
std::shared_ptr<TdxNativeDocumentImageCollection> TdxNativeDocumentImageCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  return std::make_shared<TdxNativeDocumentImageCollection>(
      FDocument, std::make_shared<TdxNativeDocumentRange>(ARange.Start(), ARange.End()));
}
