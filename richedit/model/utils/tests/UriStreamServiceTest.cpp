/*
 * Tests how the address of a linked picture becomes a stream, and how pictures and style sheets
 * are written out and given an address. A service passes an address to its registered providers,
 * and providers for data strings, local files and web addresses decode, read or download it. A
 * refused or unreadable address gives a null stream, not an exception. Local and web access follow
 * a shared policy that is off by default and can change after the service or provider is built.
 * Helpers supply a small PNG, a counting provider and a temporary folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Base64.h"
#include "platform/graphics/Picture.h"
#include "richedit/model/utils/OfficeImage.h"
#include "richedit/model/utils/UriStreamService.h"

namespace {

// Tests call this again to get the expected bytes, so encoding the same bitmap twice has to give
// identical output.
std::vector<uint8_t> UriTestPng() {
  return platform::EncodeBitmap(platform::Bitmap::Filled(3, 2, 0xFF102030u), platform::PictureKind::Png);
}

// Rewinds before reading, so the position a provider leaves does not matter. A null stream reads
// as no bytes, which lets a missing stream fail a comparison instead of crashing the test.
std::vector<uint8_t> UriTestBytes(platform::Stream* AStream) {
  if (AStream == nullptr) return {};
  AStream->SetPosition(0);
  return AStream->ReadAll();
}

// Counts requests whether or not it answers; an empty Answer stands for a provider that has
// nothing for the address.
class UriTestCountingProvider : public IdxUriStreamProvider {
 public:
  std::unique_ptr<platform::Stream> GetStream(const String&) override {
    ++Calls;
    return Answer.empty() ? nullptr : std::make_unique<platform::MemoryStream>(Answer);
  }
  int Calls = 0;
  std::vector<uint8_t> Answer;
};

class UriTestFolder {
 public:
  UriTestFolder() {
    // mkdtemp overwrites the six X characters in place, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/uri-test-XXXXXX";
    Path = mkdtemp(pattern);
  }
  ~UriTestFolder() {
    // With an error code remove_all reports failure without throwing a filesystem error, which
    // must not leave a destructor.
    std::error_code error;
    std::filesystem::remove_all(Path, error);
  }
  std::string File(const std::string& AName, const std::vector<uint8_t>& ABytes) const {
    const std::string path = Path + "/" + AName;
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the path is returned. A failed open is not reported.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(ABytes.data()), static_cast<std::streamsize>(ABytes.size()));
    return path;
  }
  std::string Path;
};

}  // namespace

TEST(TdxUriStreamService, BlankUriAsksNoProviderAndTheLatestProviderIsAskedFirst) {
  TdxUriStreamService service;
  auto counting = std::make_shared<UriTestCountingProvider>();
  counting->Answer = {1, 2, 3};
  service.RegisterProvider(counting);
  EXPECT_EQ(service.GetStream(u"  \t "), nullptr);
  EXPECT_EQ(counting->Calls, 0);
  EXPECT_EQ(UriTestBytes(service.GetStream(u"/any/where").get()), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(counting->Calls, 1);
  // Unregistering goes by address; the test's own shared pointer keeps the provider alive so it
  // can be registered again.
  service.UnregisterProvider(counting.get());
  EXPECT_EQ(service.GetStream(u"/any/where"), nullptr);
  EXPECT_EQ(counting->Calls, 1);
  // Cancelled before the first provider: nothing is asked.
  service.RegisterProvider(counting);
  EXPECT_EQ(service.AsyncGetStream(u"/x", [] { return true; }), nullptr);
  EXPECT_EQ(counting->Calls, 1);
}

TEST(TdxDataStringUriStreamProvider, DecodesBase64ImagesAndOctetStreams) {
  const std::vector<uint8_t> png = UriTestPng();
  const String base64 = platform::Base64Encode(png);
  String wrapped = base64;
  // Breaks the text into lines of 16 characters; the step is 18 because each inserted line break
  // adds two.
  for (size_t at = 16; at < wrapped.size(); at += 18) wrapped.insert(at, u"\r\n");
  String escaped = base64;
  // The replacement does not contain the character searched for, so searching again from the same
  // place moves on and the loop ends.
  for (size_t at = escaped.find(u'+'); at != String::npos; at = escaped.find(u'+', at))
    escaped.replace(at, 1, u"%2B");
  for (size_t at = escaped.find(u'/'); at != String::npos; at = escaped.find(u'/', at))
    escaped.replace(at, 1, u"%2F");
  for (size_t at = escaped.find(u'='); at != String::npos; at = escaped.find(u'=', at))
    escaped.replace(at, 1, u"%3D");
  // Without an escaped character this case would be the same as the plain one and prove nothing.
  ASSERT_NE(escaped.find(u'%'), String::npos);
  struct Case {
    String Uri;
    bool Decodes;
  };
  // Letter case, spaces around the parts, line breaks and percent escapes are tolerated. The data
  // scheme, the word base64 and an image or octet-stream type are required, and the payload has to
  // decode.
  const Case cases[] = {
      {u"data:image/png;base64," + base64, true},   {u" data : image / png ; base64 , " + base64, true},
      {u"DATA:IMAGE/PNG;BASE64," + base64, true},   {u"data:image/png;Base64," + wrapped, true},
      {u"data:image/png;base64," + escaped, true},  {u"data:application/octet-stream;base64," + base64, true},
      {u"data:image/png;quoted," + base64, false},  {u"data:application/pdf;base64," + base64, false},
      {u"data:text/plain;base64," + base64, false}, {u"image/png;base64," + base64, false},
      {u"data:image/png;base64,***", false},
  };
  TdxDataStringUriStreamProvider provider;
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Uri.substr(0, 40)));
    std::unique_ptr<platform::Stream> stream = provider.GetStream(c.Uri);
    // Stops the test on a mismatch, so the stream read below cannot be null.
    ASSERT_EQ(stream != nullptr, c.Decodes);
    if (c.Decodes) {
      EXPECT_EQ(UriTestBytes(stream.get()), png);
    }
  }
}

TEST(TdxLocalUriStreamProvider, ReadsOnlyAllowedRegularFilesWithinTheLimit) {
  UriTestFolder folder;
  const std::vector<uint8_t> png = UriTestPng();
  // The space in the name makes the file URI below depend on %20 being decoded.
  const std::string picture = folder.File("my picture.png", png);
  const std::string fifo = folder.Path + "/pipe";
  // Opening a pipe for reading normally blocks until a writer appears, so a provider that simply
  // opened it would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  auto policy = std::make_shared<TdxLinkedContentPolicy>();
  TdxUriStreamService service(policy);
  const String path = platform::FromUtf8(picture);
  // Off by default: opening a document reads nothing it links.
  EXPECT_EQ(service.GetStream(path), nullptr);
  TdxLinkedContentOptions options;
  options.AllowLocalFiles = true;
  // The limit is inclusive: a file of exactly this size is read, and with one byte less, at the
  // end of the test, it is refused.
  options.MaxBytes = static_cast<int64_t>(png.size());
  policy->SetOptions(options);
  EXPECT_EQ(UriTestBytes(service.GetStream(path).get()), png);
  EXPECT_EQ(UriTestBytes(
                service.GetStream(u"file://" + platform::FromUtf8(folder.Path) + u"/my%20picture.png").get()),
            png);
  const String cases[] = {
      platform::FromUtf8(folder.Path),  // a folder
      platform::FromUtf8(fifo),         // a named pipe: refused without waiting for a writer
      u"my picture.png",                // relative
      u"file://elsewhere" + path,       // another host
      u"/dev/zero",                     // a device
      platform::FromUtf8(folder.Path + "/none"),
  };
  for (const String& uri : cases) EXPECT_EQ(service.GetStream(uri), nullptr) << platform::ToUtf8(uri);
  options.MaxBytes = static_cast<int64_t>(png.size()) - 1;
  policy->SetOptions(options);
  EXPECT_EQ(service.GetStream(path), nullptr);
}

TEST(TdxWebUriStreamProvider, DownloadsOnlyAllowedPicturesOverHttpWithinTheLimits) {
  auto policy = std::make_shared<TdxLinkedContentPolicy>();
  std::vector<uint8_t> answer = UriTestPng();
  std::vector<TdxDownloadRequest> requests;
  // The downloader is replaced by a function that records the request and returns the current
  // content of answer. It captures by reference, so assigning answer later changes the next
  // response, and no network is needed.
  TdxWebUriStreamProvider provider(
      policy, [&](const TdxDownloadRequest& ARequest, const TdxCancelStatus&, std::vector<uint8_t>& AOut) {
        requests.push_back(ARequest);
        AOut = answer;
        return true;
      });
  EXPECT_EQ(provider.GetStream(u"https://pictures.example/a.png"), nullptr);
  // A forbidden address must be turned away before the downloader is called, not after its
  // response arrives.
  EXPECT_TRUE(requests.empty());
  TdxLinkedContentOptions options;
  options.AllowWebAddresses = true;
  options.MaxBytes = 4096;
  options.TimeOutMilliseconds = 1500;
  policy->SetOptions(options);
  EXPECT_EQ(UriTestBytes(provider.GetStream(u"https://pictures.example/a.png").get()), answer);
  // Stops here if the count is wrong, since the next lines index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].MaxBytes, 4096);
  EXPECT_EQ(requests[0].TimeOutMilliseconds, 1500);
  // Another scheme or a missing host is refused without a download, so the request count stays at
  // 1.
  for (const char16_t* uri : {u"ftp://pictures.example/a.png", u"file:///etc/passwd", u"http:///nohost"})
    EXPECT_EQ(provider.GetStream(uri), nullptr);
  EXPECT_EQ(requests.size(), 1u);
  answer = {'<', 'h', 't', 'm', 'l', '>'};  // a response that is no picture
  EXPECT_EQ(provider.GetStream(u"http://pictures.example/a.png"), nullptr);
  answer.assign(5000, 0);  // a downloader that ignored the limit
  EXPECT_EQ(provider.GetStream(u"http://pictures.example/a.png"), nullptr);
}

TEST(TdxFileBasedUriProvider, NumbersFilesPerFolderAndWritesUtf8StyleSheets) {
  UriTestFolder folder;
  std::unique_ptr<TdxOfficeImage> image = TdxOfficeImage::CreateImage(UriTestPng());
  ASSERT_NE(image, nullptr);
  TdxUriProviderService service;
  const String root = platform::FromUtf8(folder.Path + "/out/page.html");
  folder.File("out/image0.png", {});  // the folder does not exist yet: this write fails quietly
  // The file goes next to the page, into the out folder that this call creates, while the returned
  // address is built from the third argument.
  EXPECT_EQ(service.CreateImageUri(root, image.get(), u"pics"), u"pics/image0.png");
  EXPECT_EQ(service.CreateImageUri(root, image.get(), u"pics"), u"pics/image1.png");
  EXPECT_TRUE(std::filesystem::exists(folder.Path + "/out/image1.png"));
  const String other = platform::FromUtf8(folder.Path + "/other/page.html");
  std::filesystem::create_directories(folder.Path + "/other");
  // A name already taken in this folder is skipped, so the first picture written here is
  // image1.png.
  folder.File("other/image0.png", {});
  // Without a relative path the result is an absolute file address.
  EXPECT_EQ(service.CreateImageUri(other, image.get(), u""),
            u"file://" + platform::FromUtf8(folder.Path) + u"/other/image1.png");
  // An empty style sheet gives no address and uses up no number: the next one is still style0.css.
  EXPECT_EQ(service.CreateCssUri(root, u"", u"css"), u"");
  EXPECT_EQ(service.CreateCssUri(root, u"p { font-family: \"Шрифт\" }", u"css"), u"css/style0.css");
  std::ifstream css(folder.Path + "/out/style0.css", std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string text((std::istreambuf_iterator<char>(css)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "@charset \"utf-8\";\np { font-family: \"\xD0\xA8\xD1\x80\xD0\xB8\xD1\x84\xD1\x82\" }");
  TdxDataStringUriProvider data;
  const String uri = data.CreateImageUri(root, image.get(), u"");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(uri.rfind(u"data:image/png;base64,", 0), 0u);
  std::vector<uint8_t> decoded;
  // Round trip: the address the writing provider makes must be readable by the decoder of the
  // reading one.
  ASSERT_TRUE(TdxDataStringUriStreamProvider::TryDecode(uri, decoded));
  EXPECT_EQ(decoded, UriTestPng());
}

namespace {

// A service of the first kind only: it knows no cancellation.
class UriTestPlainService : public IdxUriStreamService {
 public:
  // Answers with the single byte 7 whatever the address, so a result shows that the service was
  // asked.
  std::unique_ptr<platform::Stream> GetStream(const String&) override {
    ++Calls;
    return std::make_unique<platform::MemoryStream>(std::vector<uint8_t>{7});
  }
  bool IsAsyncLoadingSupported(const String&) override { return true; }
  void RegisterProvider(std::shared_ptr<IdxUriStreamProvider>) override {}
  void UnregisterProvider(const IdxUriStreamProvider*) override {}
  int Calls = 0;
};

}  // namespace

TEST(TdxUriStreamService, LoadersCancelThroughTheServiceWhenItAllowsAndBeforeAskingWhenNot) {
  auto counting = std::make_shared<UriTestCountingProvider>();
  counting->Answer = {4, 5};
  TdxUriStreamService cancellable;
  cancellable.RegisterProvider(counting);
  // The loader helper receives the basic interface and has to discover the cancellable one at run
  // time, as the cast below does.
  IdxUriStreamService& asService = cancellable;
  EXPECT_NE(dynamic_cast<IdxUriStreamService2*>(&asService), nullptr);
  EXPECT_EQ(UriTestBytes(UriStreamServiceGetStream(asService, u"/p", [] { return false; }).get()),
            (std::vector<uint8_t>{4, 5}));
  EXPECT_EQ(UriStreamServiceGetStream(asService, u"/p", [] { return true; }), nullptr);
  // Only the request that was not cancelled reached the provider.
  EXPECT_EQ(counting->Calls, 1);

  UriTestPlainService plain;
  // A null cancel function is accepted and means that the request is not cancelled.
  EXPECT_EQ(UriTestBytes(UriStreamServiceGetStream(plain, u"/p", nullptr).get()), (std::vector<uint8_t>{7}));
  // This service cannot be cancelled once asked, so the helper checks the cancel function
  // beforehand and Calls stays at 1.
  EXPECT_EQ(UriStreamServiceGetStream(plain, u"/p", [] { return true; }), nullptr);
  EXPECT_EQ(plain.Calls, 1);
}
