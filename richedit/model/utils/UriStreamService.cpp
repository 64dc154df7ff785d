/*
 * Turns the URIs a document mentions into byte streams and, in the other direction, stores
 * pictures and style sheets for writers and returns the URI to write. Reading goes through
 * TdxUriStreamService, which trims the URI and asks its providers in turn until one returns a
 * stream; a null stream means "not mine or not allowed". The local and web providers share one
 * policy object and read it afresh for every request, so a change of options takes effect from the
 * next request on. Writing goes through TdxUriProviderService in the same first-answer-wins way,
 * with an empty string as the refusal.
 */
#include "richedit/model/utils/UriStreamService.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Base64.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Uri.h"
#include "platform/graphics/Picture.h"
#include "platform/system/HttpDownload.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

// Function-local statics are built on first use, so a downloader can be set even while other
// static objects are still being initialised. This lock guards every access to
// DefaultDownloader().
std::mutex& DefaultDownloaderLock() {
  static std::mutex lock;
  return lock;
}
TdxDownloader& DefaultDownloader() {
  static TdxDownloader downloader;
  return downloader;
}

bool IsBlank(Char AChar) { return AChar == u' ' || AChar == u'\t' || AChar == u'\r' || AChar == u'\n'; }
bool IsWordChar(Char AChar) {
  return (AChar >= u'a' && AChar <= u'z') || (AChar >= u'A' && AChar <= u'Z') ||
         platform::IsAsciiDigit(AChar) || AChar == u'_';
}

// A small reader over the text of a data: URI.
struct TDataUriReader {
  // A reference, not a copy: the string must outlive the reader.
  const String& Text;
  // Never passes Text.size(), which keeps the unsigned subtraction in Keyword from wrapping round.
  size_t Position = 0;

  void SkipBlanks() {
    while (Position < Text.size() && IsBlank(Text[Position])) ++Position;
  }
  // Matches a prefix only, so the caller checks what follows with Symbol. A failed match consumes
  // the blanks but none of the word, which lets the caller try another keyword at the same place.
  bool Keyword(StringView AWord) {
    SkipBlanks();
    if (Text.size() - Position < AWord.size()) return false;
    if (!platform::SameTextAscii(StringView(Text).substr(Position, AWord.size()), AWord)) return false;
    Position += AWord.size();
    return true;
  }
  bool Symbol(Char AChar) {
    SkipBlanks();
    if (Position >= Text.size() || Text[Position] != AChar) return false;
    ++Position;
    return true;
  }
  // May return an empty string; it has no failure of its own, and the caller's next comparison or
  // Symbol decides.
  String Word(bool AAllowDashAndPlus) {
    SkipBlanks();
    const size_t start = Position;
    while (Position < Text.size() &&
           (IsWordChar(Text[Position]) ||
            (AAllowDashAndPlus && (Text[Position] == u'-' || Text[Position] == u'+'))))
      ++Position;
    return Text.substr(start, Position - start);
  }
};

// The text is tried as it stands first and percent-decoded only after that fails. An exception
// from the second attempt goes on to the caller; TryDecode turns it into false.
std::vector<uint8_t> DecodeBase64Content(const String& AContent) {
  try {
    return platform::Base64Decode(AContent);
  } catch (const platform::Exception&) {
    // Some writers percent-encode the payload.
    return platform::Base64Decode(platform::UriDecode(AContent));
  }
}

std::filesystem::path PathOf(const String& AText) { return std::filesystem::path(platform::ToUtf8(AText)); }

}  // namespace

// Service

TdxUriStreamService::TdxUriStreamService(std::shared_ptr<TdxLinkedContentPolicy> APolicy)
    : FPolicy(APolicy ? std::move(APolicy) : std::make_shared<TdxLinkedContentPolicy>()) {
  // Each registration goes to the front of the list, so the order of these two lines makes the
  // local provider the first one asked. Data URIs have no provider here; one must be registered
  // separately.
  RegisterProvider(std::make_shared<TdxWebUriStreamProvider>(FPolicy));
  RegisterProvider(std::make_shared<TdxLocalUriStreamProvider>(FPolicy));
}

// Copies the list under the lock so that providers, which may spend a long time on a download, run
// without it. The shared pointers also keep a provider alive if it is unregistered while a request
// is still using it.
std::vector<std::shared_ptr<IdxUriStreamProvider>> TdxUriStreamService::Snapshot() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FProviders;
}

std::unique_ptr<platform::Stream> UriStreamServiceGetStream(IdxUriStreamService& AService, const String& AUri,
                                                            const TdxCancelStatus& ACancel) {
  if (auto* cancellable = dynamic_cast<IdxUriStreamService2*>(&AService))
    return cancellable->AsyncGetStream(AUri, ACancel);
  // A service without the cancellable interface can be stopped only here, before it starts.
  if (ACancel && ACancel()) return nullptr;
  return AService.GetStream(AUri);
}

std::unique_ptr<platform::Stream> TdxUriStreamService::AsyncGetStream(const String& AUri,
                                                                      const TdxCancelStatus& ACancel) {
  const String uri = platform::Trim(AUri);
  if (uri.empty()) return nullptr;
  for (const std::shared_ptr<IdxUriStreamProvider>& provider : Snapshot()) {
    // Asked before each provider, so a cancelled request does not fall through to the rest of the
    // list.
    if (ACancel && ACancel()) return nullptr;
    try {
      std::unique_ptr<platform::Stream> stream;
      if (auto* async = dynamic_cast<IdxUriStreamProvider2*>(provider.get()))
        stream = async->AsyncGetStream(uri, ACancel);
      else
        stream = provider->GetStream(uri);
      if (stream) {
        // A provider may hand over a stream positioned anywhere; callers get it at the start.
        stream->SetPosition(0);
        return stream;
      }
    } catch (const std::exception&) {
      // A provider's failure is the next provider's turn.
    }
  }
  return nullptr;
}

// One provider that refuses makes the answer false, whether or not it would be the one to serve
// the URI. With no providers the answer is true.
bool TdxUriStreamService::IsAsyncLoadingSupported(const String& AUri) {
  for (const std::shared_ptr<IdxUriStreamProvider>& provider : Snapshot())
    if (!provider->IsAsyncLoadingSupported(AUri)) return false;
  return true;
}

void TdxUriStreamService::RegisterProvider(std::shared_ptr<IdxUriStreamProvider> AProvider) {
  if (!AProvider) return;
  std::lock_guard<std::mutex> lock(FLock);
  FProviders.insert(FProviders.begin(), std::move(AProvider));
}

// Compares addresses, not contents. An unknown pointer is ignored, and a provider registered twice
// loses one entry per call.
void TdxUriStreamService::UnregisterProvider(const IdxUriStreamProvider* AProvider) {
  std::lock_guard<std::mutex> lock(FLock);
  auto found = std::find_if(FProviders.begin(), FProviders.end(),
                            [AProvider](const auto& AItem) { return AItem.get() == AProvider; });
  if (found != FProviders.end()) FProviders.erase(found);
}

int32_t TdxUriStreamService::ProviderCount() const {
  std::lock_guard<std::mutex> lock(FLock);
  return static_cast<int32_t>(FProviders.size());
}

// Local files

String TdxLocalUriStreamProvider::LocalPath(const String& AUri) {
  const platform::Uri uri = platform::Uri::Parse(AUri);
  if (uri.IsAbsolute()) {
    if (!platform::SameTextAscii(uri.Scheme, u"file")) return String();
    if (!uri.Host.empty() && !platform::SameTextAscii(uri.Host, u"localhost")) return String();
    // Decoding comes before the check for the leading slash, so the check sees the path that will
    // be opened. It can also bring in a null character from "%00", which GetStream refuses.
    const String path = platform::UriDecode(uri.Path);
    return !path.empty() && path[0] == u'/' ? path : String();
  }
  // A plain path is taken as it stands, and only an absolute one: a relative path would depend on
  // the program's working folder.
  return !AUri.empty() && AUri[0] == u'/' ? AUri : String();
}

// Both names must exist, since realpath fails on a missing one and the answer is then false.
// Comparing the resolved names means that ".." and symbolic links cannot make an outside file look
// like an inside one.
bool TdxLocalUriStreamProvider::IsInsideFolder(const String& APath, const String& AFolder) {
  // The conversion to a C string would stop at a null character and test a shorter folder name
  // than the one given.
  if (AFolder.find(u'\0') != String::npos) return false;
  const auto resolve = [](const String& AName) -> std::string {
    // With a null buffer realpath allocates the result, which has to be released with free after
    // it is copied.
    char* resolved = ::realpath(platform::ToUtf8(AName).c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string result(resolved);
    ::free(resolved);
    return result;
  };
  const std::string file = resolve(APath);
  std::string folder = resolve(AFolder);
  if (file.empty() || folder.empty()) return false;
  // The closing slash makes the prefix end at a whole folder name: "/docs/" does not match
  // "/docs-old/a.png", as "/docs" would. The root folder already ends in one.
  if (folder.back() != '/') folder += '/';
  return file.size() > folder.size() && file.compare(0, folder.size(), folder) == 0;
}

std::unique_ptr<platform::Stream> TdxLocalUriStreamProvider::GetStream(const String& AUri) {
  // One copy of the options serves the whole request, so a change made meanwhile on another thread
  // cannot mix old and new limits.
  const TdxLinkedContentOptions options = FPolicy->Options();
  if (!options.AllowLocalFiles) return nullptr;
  const String path = LocalPath(AUri);
  if (path.empty() || path.find(u'\0') != String::npos) return nullptr;
  // An empty LocalFolder sets no folder limit; AllowLocalFiles alone then decides.
  if (!options.LocalFolder.empty() && !IsInsideFolder(path, options.LocalFolder)) return nullptr;
  std::vector<uint8_t> bytes;
  if (platform::ReadBoundedFile(platform::ToUtf8(path), {options.MaxBytes}, bytes) !=
      platform::BoundedRead::Read)
    return nullptr;
  return std::make_unique<platform::MemoryStream>(std::move(bytes));
}

// Web addresses

TdxWebUriStreamProvider::TdxWebUriStreamProvider(std::shared_ptr<TdxLinkedContentPolicy> APolicy,
                                                 TdxDownloader ADownloader)
    : FPolicy(std::move(APolicy)), FDownloader(std::move(ADownloader)) {}

void TdxWebUriStreamProvider::SetDefaultDownloader(TdxDownloader ADownloader) {
  std::lock_guard<std::mutex> lock(DefaultDownloaderLock());
  DefaultDownloader() = std::move(ADownloader);
}

// The permission, scheme and host are checked before any downloader is called. The downloader
// given to the constructor wins, then the default one, then the platform's own HTTP download.
std::unique_ptr<platform::Stream> TdxWebUriStreamProvider::AsyncGetStream(const String& AUri,
                                                                          const TdxCancelStatus& ACancel) {
  const TdxLinkedContentOptions options = FPolicy->Options();
  if (!options.AllowWebAddresses) return nullptr;
  const platform::Uri uri = platform::Uri::Parse(AUri);
  // Plain FTP carries no protection at all and is not offered.
  if (!platform::SameTextAscii(uri.Scheme, u"http") && !platform::SameTextAscii(uri.Scheme, u"https"))
    return nullptr;
  if (uri.Host.empty()) return nullptr;
  if (ACancel && ACancel()) return nullptr;
  TdxDownloader downloader = FDownloader;
  if (!downloader) {
    // Copied under the lock and called after its release, so a slow transfer does not block
    // SetDefaultDownloader.
    std::lock_guard<std::mutex> lock(DefaultDownloaderLock());
    downloader = DefaultDownloader();
  }
  if (!downloader)
    downloader = [](const TdxDownloadRequest& ARequest, const TdxCancelStatus& ACancelStatus,
                    std::vector<uint8_t>& AOut) {
      platform::HttpDownloadLimits limits;
      limits.MaxBytes = ARequest.MaxBytes;
      limits.TimeOutMilliseconds = ARequest.TimeOutMilliseconds;
      return platform::HttpDownload(ARequest.Url, limits, ACancelStatus, AOut);
    };
  std::vector<uint8_t> bytes;
  const TdxDownloadRequest request{AUri, options.MaxBytes, options.TimeOutMilliseconds};
  if (!downloader(request, ACancel, bytes)) return nullptr;
  // A replaced downloader may not keep to the limit or notice the cancellation, so both are
  // checked again. Exactly MaxBytes bytes still pass.
  if ((ACancel && ACancel()) || static_cast<int64_t>(bytes.size()) > options.MaxBytes) return nullptr;
  // The image built here is dropped; it only proves that the bytes form a picture. The stream
  // carries the bytes as downloaded.
  if (!TdxOfficeImage::CreateImage(bytes)) return nullptr;
  return std::make_unique<platform::MemoryStream>(std::move(bytes));
}

// data: URIs

bool TdxDataStringUriStreamProvider::TryDecode(const String& AUri, std::vector<uint8_t>& AResult) {
  const String text = platform::Trim(AUri);
  // For "data:image/png;base64,AAAA" Position moves to 4 after "data", 5 after the colon, 11 after
  // "image/", 14 after "png", 15 after the semicolon, 21 after "base64" and 22 after the comma, so
  // "AAAA" is what gets decoded.
  TDataUriReader reader{text};
  if (!reader.Keyword(u"data") || !reader.Symbol(u':')) return false;
  if (reader.Keyword(u"image")) {
    reader.Symbol(u'/');
    // The picture type is skipped, not used: nothing here compares it with the decoded bytes.
    reader.Word(false);
  } else if (reader.Keyword(u"application")) {
    reader.Symbol(u'/');
    if (!platform::SameTextAscii(reader.Word(true), u"octet-stream")) return false;
  } else {
    return false;
  }
  if (!reader.Symbol(u';')) return false;
  if (!platform::SameTextAscii(reader.Word(false), u"base64")) return false;
  if (!reader.Symbol(u',')) return false;
  try {
    // The assignment happens only after decoding succeeds, so AResult keeps its old value whenever
    // false is returned.
    AResult = DecodeBase64Content(text.substr(reader.Position));
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// No policy is consulted, because the content is in the URI itself and nothing is fetched.
std::unique_ptr<platform::Stream> TdxDataStringUriStreamProvider::GetStream(const String& AUri) {
  std::vector<uint8_t> bytes;
  if (!TryDecode(AUri, bytes)) return nullptr;
  return std::make_unique<platform::MemoryStream>(std::move(bytes));
}

// URI providers for writers

TdxUriProviderService::TdxUriProviderService() {
  RegisterProvider(std::make_shared<TdxFileBasedUriProvider>());
}

String TdxUriProviderService::CreateImageUri(const String& ARootUri, const TdxOfficeImage* AImage,
                                             const String& ARelativeUri) {
  // The list is walked without a lock or a copy, so providers must not be registered or
  // unregistered during the call. Unlike the stream service, this loop lets a provider's exception
  // through to the caller.
  for (const auto& provider : FProviders) {
    String result = provider->CreateImageUri(ARootUri, AImage, ARelativeUri);
    if (!result.empty()) return result;
  }
  return String();
}

String TdxUriProviderService::CreateCssUri(const String& ARootUri, const String& AStyleText,
                                           const String& ARelativeUri) {
  for (const auto& provider : FProviders) {
    String result = provider->CreateCssUri(ARootUri, AStyleText, ARelativeUri);
    if (!result.empty()) return result;
  }
  return String();
}

void TdxUriProviderService::RegisterProvider(std::shared_ptr<IdxUriProvider> AProvider) {
  if (AProvider) FProviders.insert(FProviders.begin(), std::move(AProvider));
}

void TdxUriProviderService::UnregisterProvider(const IdxUriProvider* AProvider) {
  auto found = std::find_if(FProviders.begin(), FProviders.end(),
                            [AProvider](const auto& AItem) { return AItem.get() == AProvider; });
  if (found != FProviders.end()) FProviders.erase(found);
}

// The root URI is used as the path of the output file: "/out/doc.html" gives "/out".
String TdxFileBasedUriProvider::FolderOf(const String& ARootUri) const {
  if (ARootUri.find(u'\0') != String::npos) TdxRichEditExceptions::RaiseInvalidValue(u"rootUri", ARootUri);
  return platform::FromUtf8(PathOf(ARootUri).parent_path().string());
}

String TdxFileBasedUriProvider::UniqueFileName(const String& AFolder, const String& ABaseName,
                                               const String& AExtension) {
  // Repeated requests for the same folder, base name and extension go on from the last number
  // instead of testing every earlier file again. After image0.png and image1.png the search starts
  // at 2; a change in any of the three starts it at 0.
  int32_t number = 0;
  if (platform::SameTextAscii(AFolder, FLastFolder) && platform::SameTextAscii(ABaseName, FLastBaseName) &&
      platform::SameTextAscii(AExtension, FLastExtension)) {
    number = FLastNumber + 1;
  } else {
    FLastFolder = AFolder;
    FLastBaseName = ABaseName;
    FLastExtension = AExtension;
  }
  for (;; ++number) {
    const String name = platform::Format(u"%s%d.%s", {ABaseName, number, AExtension});
    // The overload with an error code does not throw. A check that fails counts as "does not
    // exist", which ends the loop and leaves the trouble to show when the file is written.
    std::error_code error;
    if (!std::filesystem::exists(PathOf(AFolder) / PathOf(name), error)) {
      FLastNumber = number;
      return platform::FromUtf8((PathOf(AFolder) / PathOf(name)).string());
    }
  }
}

String TdxFileBasedUriProvider::BuildUri(const String& AFolder, const String& AFileName,
                                         const String& ARelativeUri) const {
  if (!ARelativeUri.empty()) {
    // Cuts the folder off the full name: with "/out", "/out/image0.png" and the relative URI
    // "img", the rest is "/image0.png", the slash is dropped and the result is "img/image0.png".
    // The min keeps substr from throwing if the name is the shorter one.
    String name = AFileName.substr(std::min(AFileName.size(), AFolder.size()));
    while (!name.empty() && name[0] == u'/') name.erase(0, 1);
    String relative = ARelativeUri;
    if (relative.back() != u'/') relative += u'/';
    return relative + name;
  }
  return u"file://" + platform::UriEncode(AFileName, u"/");
}

String TdxFileBasedUriProvider::CreateImageUri(const String& ARootUri, const TdxOfficeImage* AImage,
                                               const String& ARelativeUri) {
  if (AImage == nullptr) return String();
  const String folder = FolderOf(ARootUri);
  std::error_code error;
  std::filesystem::create_directories(PathOf(folder), error);
  // Creation errors are not looked at, since an existing folder is just as good; this test settles
  // whether there is somewhere to write.
  if (!std::filesystem::is_directory(PathOf(folder), error)) return String();
  const TdxOfficeImageFormat format = AImage->RawFormat();
  String extension = TdxOfficeImage::GetExtension(format);
  if (extension.empty()) extension = u"png";
  // Returns false both when the image cannot give the format and when the file cannot be opened or
  // written, so the caller has one condition for its retry.
  auto save = [&](const String& AFileName, TdxOfficeImageFormat AFormat) {
    try {
      const std::vector<uint8_t> bytes = AImage->GetImageBytes(AFormat);
      std::ofstream out(PathOf(AFileName), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      return static_cast<bool>(out);
    } catch (const std::exception&) {
      return false;
    }
  };
  // Keeps name and content in agreement: a format without an extension was named png above, so it
  // must be saved as PNG too.
  const TdxOfficeImageFormat saveFormat =
      format == TdxOfficeImageFormat::MemoryBmp || extension == u"png" ? TdxOfficeImageFormat::Png : format;
  String fileName = UniqueFileName(folder, u"image", extension);
  if (!save(fileName, saveFormat)) {
    // The second try needs a new name because the extension may change. If it was already png, the
    // remembered number moves on by one, so the failed name is not used again.
    fileName = UniqueFileName(folder, u"image", u"png");
    if (!save(fileName, TdxOfficeImageFormat::Png)) return String();
  }
  return BuildUri(folder, fileName, ARelativeUri);
}

String TdxFileBasedUriProvider::CreateCssUri(const String& ARootUri, const String& AStyleText,
                                             const String& ARelativeUri) {
  if (AStyleText.empty()) return String();
  const String folder = FolderOf(ARootUri);
  std::error_code error;
  std::filesystem::create_directories(PathOf(folder), error);
  // The name is only chosen here, not reserved; the file appears when the stream below opens it.
  const String fileName = UniqueFileName(folder, u"style", u"css");
  std::ofstream out(PathOf(fileName), std::ios::binary | std::ios::trunc);
  // Written in UTF-8, which the rule at its start declares, so that any character of the text
  // survives.
  if (AStyleText.rfind(u"@charset", 0) != 0) out << "@charset \"utf-8\";\n";
  out << platform::ToUtf8(AStyleText);
  // Covers a file that could not be opened as well as a failed write, since both leave the stream
  // in a failed state.
  if (!out) return String();
  return BuildUri(folder, fileName, ARelativeUri);
}

// Needs no folder, so the root and relative URIs are ignored. Any failure gives an empty string,
// and the service then asks its next provider.
String TdxDataStringUriProvider::CreateImageUri(const String&, const TdxOfficeImage* AImage, const String&) {
  if (AImage == nullptr) return String();
  try {
    const TdxOfficeImageFormat format = AImage->RawFormat();
    String contentType = TdxOfficeImage::GetContentType(format);
    std::vector<uint8_t> bytes = AImage->GetImageBytesSafe(format);
    // The bytes fell back to PNG where the raw format could not be had: say what they are.
    if (contentType.empty() || platform::DetectPictureKind(bytes) == platform::PictureKind::Png)
      contentType = u"image/png";
    return platform::Format(u"data:%s;base64,%s", {contentType, platform::Base64Encode(bytes)});
  } catch (const std::exception&) {
    return String();
  }
}
