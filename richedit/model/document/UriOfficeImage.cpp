/*
 * Shows a picture linked by URI as a placeholder and swaps in the real one once its bytes are
 * decoded, either inside the constructor or through a pool task. Clones share the original's
 * updater, so one load serves them all; that updater holds bare pointers, which each picture adds
 * when constructed and removes when destroyed. On the worker the task only fetches, decodes and
 * signals the end event. Its completion step then hands the result to the updater, and each listed
 * picture interns it in its own cache and raises its change notifications.
 */
#include "richedit/model/document/UriOfficeImage.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "platform/core/Math.h"
#include "platform/graphics/Picture.h"
#include "richedit/model/document/ServiceManager.h"
#include "richedit/model/utils/DpiSupport.h"

// Events

void TdxManualEvent::Set() {
  {
    // The flag changes under the lock, so a waiter cannot read it as false and then miss the
    // notification before it sleeps. The lock is gone before the notification, so woken threads
    // need not block on it.
    std::lock_guard<std::mutex> lock(FLock);
    FSet = true;
  }
  FCondition.notify_all();
}

bool TdxManualEvent::IsSet() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FSet;
}

bool TdxManualEvent::WaitFor(int32_t AMilliseconds) const {
  std::unique_lock<std::mutex> lock(FLock);
  if (AMilliseconds < 0) {
    // No time limit: the wait ends when the event is set.
    FCondition.wait(lock, [this] { return FSet; });
    return true;
  }
  // The predicate is tested again after each wake-up, so a spurious one does not count, and the
  // result is the flag's value when the wait ends. A time of 0 just polls.
  return FCondition.wait_for(lock, std::chrono::milliseconds(AMilliseconds), [this] { return FSet; });
}

// Updater

void TdxUriOfficeImageUpdater::Add(TdxUriOfficeImage* AImage) {
  std::lock_guard<std::mutex> lock(FLock);
  FList.push_back(AImage);
}

void TdxUriOfficeImageUpdater::Remove(TdxUriOfficeImage* AImage) {
  std::lock_guard<std::mutex> lock(FLock);
  auto found = std::find(FList.begin(), FList.end(), AImage);
  if (found != FList.end()) FList.erase(found);
}

void TdxUriOfficeImageUpdater::Deliver(const TdxOfficeImage& AImage) {
  std::vector<TdxUriOfficeImage*> list;
  {
    std::lock_guard<std::mutex> lock(FLock);
    // Works on a copy because the lock cannot be held while pictures run: a picture destroyed or
    // cloned from a notification calls Remove or Add, which take this same non-recursive mutex.
    list = FList;
  }
  // A listener may drop a picture while the others receive theirs; each is looked up again.
  for (TdxUriOfficeImage* image : list) {
    {
      std::lock_guard<std::mutex> lock(FLock);
      if (std::find(FList.begin(), FList.end(), image) == FList.end()) continue;
    }
    image->Deliver(AImage);
  }
}

void TdxUriOfficeImageUpdater::SignalEnd() { FEndEvent->Set(); }

// The placeholder

namespace {

// A framed page with a folded corner, drawn once: what a picture shows until its bytes arrive.
std::unique_ptr<TdxOfficeImage> CreatePlaceholderImage() {
  constexpr int32_t size = 20;
  platform::Bitmap bitmap = platform::Bitmap::Filled(size, size, 0xFFFFFFFFu);
  for (int32_t i = 0; i < size; ++i) {
    // One pixel on each of the four edges: for i = 3 these are 3 (top), 383 (bottom), 60 (left)
    // and 79 (right).
    for (size_t at : {static_cast<size_t>(i), static_cast<size_t>((size - 1) * size + i),
                      static_cast<size_t>(i * size), static_cast<size_t>(i * size + size - 1)})
      bitmap.Pixels[at] = 0xFF808080u;
  }
  // Diagonal stripes where x + y divides by 4: row 4 gets x = 4, 8 and 12, row 5 gets 7, 11 and
  // 15.
  for (int32_t y = 4; y < 16; ++y)
    for (int32_t x = 4; x < 16; ++x)
      if ((x + y) % 4 == 0) bitmap.Pixels[static_cast<size_t>(y * size + x)] = 0xFF3070C0u;
  std::unique_ptr<TdxOfficeImage> image =
      TdxOfficeImage::CreateImage(platform::EncodeBitmap(bitmap, platform::PictureKind::Png));
  image->SetIsLoaded(false);
  return image;
}

}  // namespace

const TdxOfficeImage& TdxUriOfficeImage::PlaceholderImage() {
  // A local static is built once, even when several threads call first, so the returned reference
  // stays valid for later callers.
  static const std::unique_ptr<TdxOfficeImage> placeholder = CreatePlaceholderImage();
  return *placeholder;
}

TdxOfficeImage* TdxUriOfficeImage::InternPlaceholder(TdxImageCache* AOwner, int32_t AWidth, int32_t AHeight) {
  const TdxOfficeImage& placeholder = PlaceholderImage();
  const TSize own = placeholder.SizeInPixels();
  // A size from a document is only a wish: zero, negative or huge sizes take the placeholder's own.
  const int32_t width = AWidth > 0 && AWidth <= MaxTargetDimension ? AWidth : own.cx;
  // Each dimension falls back separately: with a placeholder of 20 x 20, a request for 300 x 0
  // gives 300 x 20.
  const int32_t height = AHeight > 0 && AHeight <= MaxTargetDimension ? AHeight : own.cy;
  std::unique_ptr<TdxOfficeImage> image;
  if (width == own.cx && height == own.cy) {
    image = placeholder.Clone();
  } else {
    platform::Bitmap target = platform::Bitmap::Filled(width, height, 0);
    const platform::Bitmap& source = placeholder.Bitmap();
    // The placeholder is copied unscaled into the top left corner and cropped where the target is
    // smaller; the rest stays 0.
    for (int32_t y = 0; y < std::min(height, source.Height); ++y)
      for (int32_t x = 0; x < std::min(width, source.Width); ++x)
        target.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
            source.Pixel(x, y);
    // The frame is drawn last, over the copied pixels, so that it shows at the target's edges even
    // when the placeholder was cropped.
    for (int32_t x = 0; x < width; ++x) {
      target.Pixels[static_cast<size_t>(x)] = 0xFF000000u;
      target.Pixels[static_cast<size_t>(height - 1) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          0xFF000000u;
    }
    for (int32_t y = 0; y < height; ++y) {
      target.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width)] = 0xFF000000u;
      target.Pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(width - 1)] =
          0xFF000000u;
    }
    image = TdxOfficeImage::CreateImage(platform::EncodeBitmap(target, platform::PictureKind::Png));
  }
  image->SetIsLoaded(false);
  return AOwner->Intern(std::move(image));
}

// The picture

TdxUriOfficeImage::TdxUriOfficeImage(TdxImageCache* AOwner, TdxServiceManager* AServiceProvider,
                                     std::vector<String> AUriList, int32_t APixelTargetWidth,
                                     int32_t APixelTargetHeight, bool AAsyncImageLoading)
    : TdxOfficeImageReference(AOwner, InternPlaceholder(AOwner, APixelTargetWidth, APixelTargetHeight)),
      FPixelTargetWidth(APixelTargetWidth),
      FPixelTargetHeight(APixelTargetHeight),
      FUriList(std::move(AUriList)),
      FUpdater(std::make_shared<TdxUriOfficeImageUpdater>()) {
  // Registered before a task can be queued, so that the delivery finds this picture in the list.
  FUpdater->Add(this);
  if (!FUriList.empty()) SetUri(FUriList.front());
  if (AServiceProvider == nullptr || FUriList.empty()) return;
  std::shared_ptr<IdxUriStreamService> streams = AServiceProvider->GetService<IdxUriStreamService>();
  if (!streams) return;
  std::shared_ptr<IdxThreadPoolService> pool = AServiceProvider->GetService<IdxThreadPoolService>();
  // Only the first URI decides whether loading may be asynchronous, though the task receives the
  // whole list.
  if (AAsyncImageLoading && pool && streams->IsAsyncLoadingSupported(FUriList.front())) {
    FPending = true;
    // The task holds the updater and not the picture, so the picture may be destroyed during the
    // load: its destructor takes it off the list.
    pool->AddTask(std::make_shared<TdxUriOfficeImageLoadingTask>(streams, FUpdater, FUriList));
    return;
  }
  // Loads on the calling thread: a URI that gives no stream or no picture is passed over, and the
  // first that decodes ends the search. If none does, the placeholder stays.
  for (const String& uri : FUriList) {
    std::unique_ptr<platform::Stream> stream = streams->GetStream(uri);
    if (!stream) continue;
    stream->SetPosition(0);
    if (std::unique_ptr<TdxOfficeImage> loaded = TdxOfficeImage::CreateImage(*stream)) {
      Deliver(*loaded);
      break;
    }
  }
}

TdxUriOfficeImage::TdxUriOfficeImage(const TdxUriOfficeImage& AImage, int32_t APixelTargetWidth,
                                     int32_t APixelTargetHeight)
    : TdxOfficeImageReference(AImage.Owner(),
                              AImage.IsLoaded()
                                  ? AImage.Image()
                                  : InternPlaceholder(AImage.Owner(), APixelTargetWidth, APixelTargetHeight)),
      FPixelTargetWidth(APixelTargetWidth),
      FPixelTargetHeight(APixelTargetHeight),
      FUriList(AImage.FUriList),
      FUpdater(AImage.FUpdater),
      FPending(AImage.FPending) {
  // Joins the original's updater, so a load still running reaches this picture too, without a
  // second task.
  FUpdater->Add(this);
  if (!FUriList.empty()) SetUri(FUriList.front());
}

TdxUriOfficeImage::TdxUriOfficeImage(TdxImageCache* AOwner, TdxOfficeImage* ABase,
                                     const TdxUriOfficeImage& AFrom)
    : TdxOfficeImageReference(AOwner, ABase),
      FPixelTargetWidth(AFrom.FPixelTargetWidth),
      FPixelTargetHeight(AFrom.FPixelTargetHeight),
      FUriList(AFrom.FUriList),
      FUpdater(AFrom.FUpdater),
      FPending(AFrom.FPending),
      FOwnUri(AFrom.FOwnUri) {
  FUpdater->Add(this);
}

TdxUriOfficeImage::~TdxUriOfficeImage() { FUpdater->Remove(this); }

std::unique_ptr<TdxOfficeImageReference> TdxUriOfficeImage::CreateReference(TdxImageCache* AOwner,
                                                                            TdxOfficeImage* AImage) const {
  // The constructor used here is private, so std::make_unique could not call it.
  return std::unique_ptr<TdxOfficeImageReference>(new TdxUriOfficeImage(AOwner, AImage, *this));
}

// FPending is cleared only by a delivery, so after a failed load it stays true; the end event is
// what tells that nothing more is coming.
bool TdxUriOfficeImage::IsLoadPending() const { return FPending && !FUpdater->FEndEvent->IsSet(); }

void TdxUriOfficeImage::EnsureLoadComplete(int32_t ATimeOut) {
  if (IsLoaded() || !FPending) return;
  // Waits for the end of the transfer, not for the delivery: the placeholder may still be shown on
  // return, until OnComplete has run.
  FUpdater->FEndEvent->WaitFor(ATimeOut);
}

void TdxUriOfficeImage::SetNativeImage(TdxOfficeImage* AImage) {
  RaiseNativeImageChanging();
  TdxOfficeImageReference::SetNativeImage(AImage);
  const float dpiX = GetScreenDpiX(), dpiY = GetScreenDpiY();
  // A page may ask for any pixel size: the twips it makes stop at what a size can hold.
  const auto toTwips = [](int32_t APixels, float ADpi) {
    // There are 1440 twips to an inch: 100 pixels at 96 dpi make 1500. The product is a double, so
    // large pixel counts do not overflow before the truncation.
    return platform::TruncToInt32(APixels * 1440.0 / ADpi);
  };
  TSize desired;
  if (FPixelTargetWidth > 0 && dpiX > 0) desired.cx = toTwips(FPixelTargetWidth, dpiX);
  if (FPixelTargetHeight > 0 && dpiY > 0) desired.cy = toTwips(FPixelTargetHeight, dpiY);
  RaiseNativeImageChanged(desired);
}

void TdxUriOfficeImage::Deliver(const TdxOfficeImage& ALoaded) {
  TdxImageCache* cache = Owner();
  // A picture already in the cache is reused; only a missing one is cloned, since the argument
  // still belongs to the caller and may go to other pictures.
  TdxOfficeImage* image = cache->FindImage(ALoaded);
  if (image == nullptr) image = cache->AddImage(ALoaded.Clone(), ALoaded.CalculateCrc32());
  image->SetIsLoaded(true);
  image->SetUri(FUriList.empty() ? String() : FUriList.front());
  // Cleared before the swap, so that handlers of the change no longer see a pending load.
  FPending = false;
  SetNativeImage(image);
}

// The loading task

TdxUriOfficeImageLoadingTask::TdxUriOfficeImageLoadingTask(std::shared_ptr<IdxUriStreamService> AUriService,
                                                           std::shared_ptr<TdxUriOfficeImageUpdater> AUpdater,
                                                           std::vector<String> AUriList)
    : FUriService(std::move(AUriService)), FUpdater(std::move(AUpdater)), FUriList(std::move(AUriList)) {}

TdxTaskCompletedStatus TdxUriOfficeImageLoadingTask::Run(const TdxCancelStatus& ACancelStatus) {
  TdxTaskCompletedStatus status = TdxTaskCompletedStatus::Fail;
  try {
    for (const String& uri : FUriList) {
      std::unique_ptr<platform::Stream> stream = UriStreamServiceGetStream(*FUriService, uri, ACancelStatus);
      if (!stream) {
        // A null stream can mean a cancelled transfer or just a URI without data; only
        // cancellation ends the search, otherwise the next URI is tried.
        if (ACancelStatus && ACancelStatus()) {
          status = TdxTaskCompletedStatus::Cancelled;
          break;
        }
        continue;
      }
      stream->SetPosition(0);
      FImage = TdxOfficeImage::CreateImage(*stream);
      if (FImage) {
        status = TdxTaskCompletedStatus::Success;
        break;
      }
    }
  } catch (const std::exception&) {
    // A std::exception becomes a failed status, so control still reaches SignalEnd; without that
    // signal, a wait without a limit would not end.
    FImage.reset();
    status = TdxTaskCompletedStatus::Fail;
  }
  FUpdater->SignalEnd();
  return status;
}

void TdxUriOfficeImageLoadingTask::OnComplete(TdxTaskCompletedStatus AStatus) {
  if (AStatus == TdxTaskCompletedStatus::Success && FImage) FUpdater->Deliver(*FImage);
  // The pictures hold their caches' images by now, so the task's own copy can go.
  FImage.reset();
}
