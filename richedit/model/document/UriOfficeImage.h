#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UriStreamService.h"

class TdxServiceManager;
class TdxUriOfficeImage;

enum class TdxTaskCompletedStatus : uint8_t { Success = 0, Fail = 1, Cancelled = 2 };

// Work for a worker thread: Run there, then OnComplete on the UI thread.
class IdxTask {
 public:
  virtual ~IdxTask() = default;
  virtual TdxTaskCompletedStatus Run(const TdxCancelStatus& ACancelStatus) = 0;
  virtual void OnComplete(TdxTaskCompletedStatus AStatus) = 0;
};

// The editing control's workers; a document without a control has none.
class IdxThreadPoolService {
 public:
  virtual ~IdxThreadPoolService() = default;
  virtual void AddTask(std::shared_ptr<IdxTask> ATask) = 0;
};

// Set once by the worker, waited for on the UI thread.
class TdxManualEvent {
 public:
  void Set();
  bool IsSet() const;
  // True when set within the time; a negative time waits without limit.
  bool WaitFor(int32_t AMilliseconds) const;

 private:
  mutable std::mutex FLock;
  mutable std::condition_variable FCondition;
  bool FSet = false;
};

// The pictures that wait for one load: the first one and its clones.
class TdxUriOfficeImageUpdater {
 public:
  void Add(TdxUriOfficeImage* AImage);
  void Remove(TdxUriOfficeImage* AImage);
  // On the UI thread: every waiting picture receives the loaded picture.
  void Deliver(const TdxOfficeImage& AImage);
  // From the worker: the transfer is over, loaded or not.
  void SignalEnd();

 private:
  std::mutex FLock;
  std::vector<TdxUriOfficeImage*> FList;  // not owned
  std::shared_ptr<TdxManualEvent> FEndEvent = std::make_shared<TdxManualEvent>();

  friend class TdxUriOfficeImage;
};

// A picture linked by URI: a placeholder until the bytes arrive through the document's URI stream
// service, at once or from a worker task.
class TdxUriOfficeImage : public TdxOfficeImageReference {
 public:
  // Target sizes of 0 or less take the placeholder's own size; so do sizes above the limit.
  TdxUriOfficeImage(TdxImageCache* AOwner, TdxServiceManager* AServiceProvider, std::vector<String> AUriList,
                    int32_t APixelTargetWidth, int32_t APixelTargetHeight, bool AAsyncImageLoading);
  // Another picture for the same URIs, waiting for the same load.
  TdxUriOfficeImage(const TdxUriOfficeImage& AImage, int32_t APixelTargetWidth, int32_t APixelTargetHeight);
  ~TdxUriOfficeImage() override;

  static const TdxOfficeImage& PlaceholderImage();
  static constexpr int32_t MaxTargetDimension = 4096;

  const std::vector<String>& UriList() const { return FUriList; }
  // Its own: the placeholder it shows may be shared with pictures of other addresses.
  String Uri() const override { return FOwnUri; }
  void SetUri(const String& AValue) override { FOwnUri = AValue; }
  bool IsLoadPending() const;
  void EnsureLoadComplete(int32_t ATimeOut) override;
  std::unique_ptr<TdxOfficeImageReference> CreateReference(TdxImageCache* AOwner,
                                                           TdxOfficeImage* AImage) const override;
  void SetNativeImage(TdxOfficeImage* AImage) override;
  // The loaded picture, interned in this picture's cache, becomes its base picture.
  void Deliver(const TdxOfficeImage& ALoaded);

 private:
  TdxUriOfficeImage(TdxImageCache* AOwner, TdxOfficeImage* ABase, const TdxUriOfficeImage& AFrom);
  static TdxOfficeImage* InternPlaceholder(TdxImageCache* AOwner, int32_t AWidth, int32_t AHeight);

  int32_t FPixelTargetWidth;
  int32_t FPixelTargetHeight;
  std::vector<String> FUriList;
  std::shared_ptr<TdxUriOfficeImageUpdater> FUpdater;
  bool FPending = false;
  String FOwnUri;
};

// Loads the first of the URIs that gives a picture, on a worker.
class TdxUriOfficeImageLoadingTask : public IdxTask {
 public:
  TdxUriOfficeImageLoadingTask(std::shared_ptr<IdxUriStreamService> AUriService,
                               std::shared_ptr<TdxUriOfficeImageUpdater> AUpdater,
                               std::vector<String> AUriList);
  TdxTaskCompletedStatus Run(const TdxCancelStatus& ACancelStatus) override;
  void OnComplete(TdxTaskCompletedStatus AStatus) override;

 private:
  std::shared_ptr<IdxUriStreamService> FUriService;
  std::shared_ptr<TdxUriOfficeImageUpdater> FUpdater;
  std::vector<String> FUriList;
  std::unique_ptr<TdxOfficeImage> FImage;
};
