#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"

class TdxOfficeImage;

// Asked between the steps of a transfer; true stops it.
using TdxCancelStatus = std::function<bool()>;

// What a document may fetch from outside by itself. Nothing by default: opening a document never
// reads a linked file or downloads a linked picture unless the user's options allow it, and then
// only within these limits.
struct TdxLinkedContentOptions {
  bool AllowLocalFiles = false;
  // When not empty, a local file is read only when it lies inside this folder (symbolic links
  // resolved on both sides): a document opened without a window reads its own folder's pictures
  // and nothing else.
  String LocalFolder;
  bool AllowWebAddresses = false;
  int64_t MaxBytes = int64_t{64} * 1024 * 1024;
  int32_t TimeOutMilliseconds = 30000;
};

// What reading a local file within a limit gave.
enum class TdxBoundedFileRead : uint8_t { Read, NotReadable, TooLarge };
// Reads a regular file of at most AMaxBytes into AOut, never more: opened without blocking, so a
// named pipe or a device cannot hold the reader; anything but a regular file is NotReadable.
TdxBoundedFileRead ReadRegularFile(const std::string& APath, int64_t AMaxBytes, std::vector<uint8_t>& AOut);

// The options as the providers read them, from any thread.
class TdxLinkedContentPolicy {
 public:
  TdxLinkedContentOptions Options() const {
    std::lock_guard<std::mutex> lock(FLock);
    return FOptions;
  }
  void SetOptions(const TdxLinkedContentOptions& AValue) {
    std::lock_guard<std::mutex> lock(FLock);
    FOptions = AValue;
  }

 private:
  mutable std::mutex FLock;
  TdxLinkedContentOptions FOptions;
};

class IdxUriStreamProvider {
 public:
  virtual ~IdxUriStreamProvider() = default;
  virtual std::unique_ptr<platform::Stream> GetStream(const String& AUri) = 0;
  virtual bool IsAsyncLoadingSupported(const String&) { return true; }
};

class IdxUriStreamProvider2 : public IdxUriStreamProvider {
 public:
  virtual std::unique_ptr<platform::Stream> AsyncGetStream(const String& AUri,
                                                           const TdxCancelStatus& ACancel) = 0;
};

// Turns a URI into bytes by asking its providers, the latest registered first. A provider's
// failure is swallowed and the next one asked. Used from workers too: the list is locked.
class IdxUriStreamService {
 public:
  virtual ~IdxUriStreamService() = default;
  virtual std::unique_ptr<platform::Stream> GetStream(const String& AUri) = 0;
  virtual bool IsAsyncLoadingSupported(const String& AUri) = 0;
  virtual void RegisterProvider(std::shared_ptr<IdxUriStreamProvider> AProvider) = 0;
  virtual void UnregisterProvider(const IdxUriStreamProvider* AProvider) = 0;
};

// A service that can also be stopped between its providers and during a download: what a
// loading task on a worker asks for. A service without it is asked with GetStream.
class IdxUriStreamService2 : public IdxUriStreamService {
 public:
  virtual std::unique_ptr<platform::Stream> AsyncGetStream(const String& AUri,
                                                           const TdxCancelStatus& ACancel) = 0;
};

// A stream for AUri from AService: cancellable when the service allows it; none when the request
// is cancelled before it starts.
std::unique_ptr<platform::Stream> UriStreamServiceGetStream(IdxUriStreamService& AService, const String& AUri,
                                                            const TdxCancelStatus& ACancel);

class TdxUriStreamService : public IdxUriStreamService2 {
 public:
  // Registers the web provider, then the local-file provider (asked first), both bound to the
  // policy; a service without a policy gets one that allows nothing.
  explicit TdxUriStreamService(std::shared_ptr<TdxLinkedContentPolicy> APolicy = nullptr);

  std::unique_ptr<platform::Stream> GetStream(const String& AUri) override {
    return AsyncGetStream(AUri, nullptr);
  }
  std::unique_ptr<platform::Stream> AsyncGetStream(const String& AUri,
                                                   const TdxCancelStatus& ACancel) override;
  bool IsAsyncLoadingSupported(const String& AUri) override;
  void RegisterProvider(std::shared_ptr<IdxUriStreamProvider> AProvider) override;
  void UnregisterProvider(const IdxUriStreamProvider* AProvider) override;
  const std::shared_ptr<TdxLinkedContentPolicy>& Policy() const { return FPolicy; }
  int32_t ProviderCount() const;

 private:
  std::vector<std::shared_ptr<IdxUriStreamProvider>> Snapshot() const;

  mutable std::mutex FLock;
  std::vector<std::shared_ptr<IdxUriStreamProvider>> FProviders;
  std::shared_ptr<TdxLinkedContentPolicy> FPolicy;
};

// A file: URI or an absolute path; only a regular file within the size limit, when allowed.
class TdxLocalUriStreamProvider : public IdxUriStreamProvider {
 public:
  explicit TdxLocalUriStreamProvider(std::shared_ptr<TdxLinkedContentPolicy> APolicy)
      : FPolicy(std::move(APolicy)) {}
  std::unique_ptr<platform::Stream> GetStream(const String& AUri) override;
  // The local path a URI names, or empty.
  static String LocalPath(const String& AUri);
  // Whether the path, symbolic links resolved, lies inside the folder.
  static bool IsInsideFolder(const String& APath, const String& AFolder);

 private:
  std::shared_ptr<TdxLinkedContentPolicy> FPolicy;
};

// What a download is allowed to do.
struct TdxDownloadRequest {
  String Url;
  int64_t MaxBytes = 0;
  int32_t TimeOutMilliseconds = 0;
};
// Fetches the URL into AOut; false on any failure (the transfer's status is not a success, a
// redirect from HTTPS to HTTP, the time-out, more bytes than allowed, cancellation).
using TdxDownloader =
    std::function<bool(const TdxDownloadRequest&, const TdxCancelStatus&, std::vector<uint8_t>&)>;

// Pictures over HTTP and HTTPS, when allowed; the bytes must form a picture we read.
class TdxWebUriStreamProvider : public IdxUriStreamProvider2 {
 public:
  TdxWebUriStreamProvider(std::shared_ptr<TdxLinkedContentPolicy> APolicy,
                          TdxDownloader ADownloader = nullptr);
  std::unique_ptr<platform::Stream> GetStream(const String& AUri) override {
    return AsyncGetStream(AUri, nullptr);
  }
  std::unique_ptr<platform::Stream> AsyncGetStream(const String& AUri,
                                                   const TdxCancelStatus& ACancel) override;
  // The system's downloader; tests and programs without a network stack put their own.
  static void SetDefaultDownloader(TdxDownloader ADownloader);

 private:
  std::shared_ptr<TdxLinkedContentPolicy> FPolicy;
  TdxDownloader FDownloader;
};

// data: URIs with Base64 content: "data:image/<type>;base64,..." and
// "data:application/octet-stream;base64,...". Blanks may stand between the parts; the content
// may span lines; "data", the media type and "base64" are read in any letter case.
class TdxDataStringUriStreamProvider : public IdxUriStreamProvider {
 public:
  std::unique_ptr<platform::Stream> GetStream(const String& AUri) override;
  // The decoded content, or false.
  static bool TryDecode(const String& AUri, std::vector<uint8_t>& AResult);
};

// Writers: where to store a picture or a style sheet, and the URI to write for it.
class IdxUriProvider {
 public:
  virtual ~IdxUriProvider() = default;
  // Empty when the provider does not handle the request.
  virtual String CreateImageUri(const String& ARootUri, const TdxOfficeImage* AImage,
                                const String& ARelativeUri) = 0;
  virtual String CreateCssUri(const String& ARootUri, const String& AStyleText,
                              const String& ARelativeUri) = 0;
};

class TdxUriProviderService {
 public:
  TdxUriProviderService();
  String CreateImageUri(const String& ARootUri, const TdxOfficeImage* AImage, const String& ARelativeUri);
  String CreateCssUri(const String& ARootUri, const String& AStyleText, const String& ARelativeUri);
  void RegisterProvider(std::shared_ptr<IdxUriProvider> AProvider);
  void UnregisterProvider(const IdxUriProvider* AProvider);

 private:
  std::vector<std::shared_ptr<IdxUriProvider>> FProviders;
};

// Numbered files beside the output: image0.png, image1.png, ... and style0.css.
class TdxFileBasedUriProvider : public IdxUriProvider {
 public:
  String CreateImageUri(const String& ARootUri, const TdxOfficeImage* AImage,
                        const String& ARelativeUri) override;
  // The style sheet is written in UTF-8 and says so with its @charset rule.
  String CreateCssUri(const String& ARootUri, const String& AStyleText, const String& ARelativeUri) override;

 private:
  String FolderOf(const String& ARootUri) const;
  String UniqueFileName(const String& AFolder, const String& ABaseName, const String& AExtension);
  String BuildUri(const String& AFolder, const String& AFileName, const String& ARelativeUri) const;

  String FLastFolder, FLastBaseName, FLastExtension;
  int32_t FLastNumber = -1;
};

// Pictures embedded in the output as data: URIs.
class TdxDataStringUriProvider : public IdxUriProvider {
 public:
  String CreateImageUri(const String& ARootUri, const TdxOfficeImage* AImage,
                        const String& ARelativeUri) override;
  String CreateCssUri(const String&, const String&, const String&) override { return String(); }
};
