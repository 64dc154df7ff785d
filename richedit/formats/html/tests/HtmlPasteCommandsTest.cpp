#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/String.h"
#include "platform/graphics/Picture.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/HtmlPasteCommands.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/DataObject.h"
#include "richedit/model/formatting/SectionMargins.h"

namespace {

// What a clipboard holds, by format name.
class TPasteSourceDouble : public TdxPasteSource {
 public:
  std::map<String, TdxDataObjectBytes> Data;
  TdxDataObjectBytes GetData(const String& AFormat, bool) const override {
    auto found = Data.find(AFormat);
    return found == Data.end() ? TdxDataObjectBytes() : found->second;
  }
  bool ContainsData(const String& AFormat, bool) const override { return Data.count(AFormat) != 0; }
};

std::string TenDigits(size_t AValue) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%010zu", AValue);
  return buffer;
}

// Clipboard data with its header: offsets written with leading zeros, as the system writes them.
std::string WithHeader(const std::string& ABefore, const std::string& AFragment, const std::string& AAfter,
                       const std::string& ASourceUrl = std::string()) {
  const std::string head =
      "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
      "StartFragment:0000000000\r\nEndFragment:0000000000\r\n" +
      (ASourceUrl.empty() ? std::string() : "SourceURL:" + ASourceUrl + "\r\n");
  const size_t start = head.size();
  const size_t fragmentStart = start + ABefore.size();
  const size_t fragmentEnd = fragmentStart + AFragment.size();
  const size_t end = fragmentEnd + AAfter.size();
  std::string result = "Version:0.9\r\nStartHTML:" + TenDigits(start) + "\r\nEndHTML:" + TenDigits(end) +
                       "\r\nStartFragment:" + TenDigits(fragmentStart) +
                       "\r\nEndFragment:" + TenDigits(fragmentEnd) + "\r\n" +
                       (ASourceUrl.empty() ? std::string() : "SourceURL:" + ASourceUrl + "\r\n");
  return result + ABefore + AFragment + AAfter;
}

class HtmlPasteCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeHtmlFormat();
    FModel = std::make_unique<TdxDocumentModel>();
    Main().InsertText(0, u"[]");
  }
  void TearDown() override {
    FModel.reset();
    FinalizeHtmlFormat();
    FinalizeDocumentFormats();
  }
  TdxPieceTable& Main() const { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }
  String Text() const { return Main().GetPlainText(0, Main().DocumentEndLogPosition()); }

  // Pastes the data as "HTML Format" between the brackets.
  void Paste(const std::string& AData, int32_t APosition = 1) {
    auto source = std::make_shared<TPasteSourceDouble>();
    source->Data[u"HTML Format"] = TdxDataObjectBytes(AData.begin(), AData.end());
    TdxPieceTablePasteHtmlClipboardDataCommand command(&Main());
    command.SetPasteSource(source);
    command.SetLogPosition(APosition);
    ASSERT_TRUE(command.IsDataAvailable());
    command.Execute();
  }

  std::vector<TdxInlinePictureRun*> Pictures() const {
    std::vector<TdxInlinePictureRun*> result;
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TdxInlinePictureRun*>(Main().Runs()->GetItem(i))) result.push_back(run);
    return result;
  }

  std::unique_ptr<TdxDocumentModel> FModel;
};

}  // namespace

// The header's ten-digit offsets point at the fragment: exactly it arrives, with its formatting,
// also after multi-byte characters, and the target keeps its section settings.
TEST_F(HtmlPasteCommandsTest, TheFragmentIsPastedWithItsFormattingAndNoSectionSettings) {
  TdxSectionPage& page = *FModel->Sections()->First()->Page();
  page.SetWidth(7777);
  Paste(
      WithHeader("<html><body style='margin:0'>b\xC3\xA9\xC3\xA9"
                 "fore ",
                 "x <b>bold</b><!--StartFragment-->y", "<p>after</p></body></html>"));
  EXPECT_EQ(Text(), u"[x boldy]");
  EXPECT_EQ(page.Width(), 7777);
  EXPECT_EQ(FModel->Sections()->Count(), 1);
  EXPECT_EQ(Main().Bookmarks()->Count(), 0);  // the reader's marks stay in the scratch document
  bool bold = false;
  for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
    if (Main().GetRunText(i) == u"bold") bold = Main().Runs()->GetItem(i)->FontBold();
  EXPECT_TRUE(bold);

  // Without EndFragment the fragment runs to the end of the data.
  const std::string data = "StartHTML:0000000048\r\nStartFragment:0000000048\r\n<p>tail";
  ASSERT_EQ(data.find("<p>"), 48u);
  Paste(data);
  EXPECT_EQ(Text(), u"[tailx boldy]");

  // A fragment that starts a block after another one starts with that paragraph break.
  Paste(WithHeader("<p>before</p>", "new", "<p>after"));
  EXPECT_EQ(Text(), u"[\rnewtailx boldy]");
  // Not even into an empty document, whose section would take a pasted document's settings.
  FModel = std::make_unique<TdxDocumentModel>();
  FModel->Sections()->First()->Page()->SetWidth(7777);
  Paste(WithHeader("<html><body>", "<p>one</p><p>two</p>", "</body></html>"), 0);
  EXPECT_EQ(FModel->Sections()->First()->Page()->Width(), 7777);
  EXPECT_EQ(FModel->Sections()->Count(), 1);
}

// Offsets that do not fit the data paste nothing and fail nothing.
TEST_F(HtmlPasteCommandsTest, OffsetsOutsideTheDataPasteNothing) {
  for (const std::string& data : {
           std::string("StartHTML:0000000030\r\nStartFragment:0000000090\r\nEndFragment:0000000060\r\n<p>x"),
           std::string("StartHTML:0000000030\r\nStartFragment:0000000040\r\nEndFragment:0000099999\r\n<p>x"),
           std::string("StartHTML:9999999999\r\nStartFragment:9999999999\r\nEndFragment:9999999999\r\n<p>x"),
           std::string("StartHTML:-1\r\nStartFragment:-5\r\nEndFragment:3\r\n<p>x"),
           std::string("StartHTML:0000000080\r\nStartFragment:0000000070\r\nEndFragment:0000000075\r\n"
                       "<p>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"),
       }) {
    SCOPED_TRACE(data);
    Paste(data);
    EXPECT_EQ(Text(), u"[]");
  }
}

// A pasted picture comes from a data: address only: a web address and a relative file (even one
// beside the address the data claims to come from) make no connection and read no file.
TEST_F(HtmlPasteCommandsTest, PastedPicturesComeFromDataAddressesOnly) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("html_paste_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::vector<uint8_t> png =
      platform::EncodeBitmap(platform::Bitmap::Filled(8, 4, 0xFF00FF00u), platform::PictureKind::Png);
  std::ofstream(folder / "x.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));

  const std::string fragment = "<img src='http://127.0.0.1:" + port +
                               "/a.png'><img src='x.png'><img src='file://" + (folder / "x.png").string() +
                               "'><img src='data:image/png;base64," +
                               platform::ToUtf8(platform::Base64Encode(png)) + "'>";
  Paste(WithHeader("<html><body>", fragment, "</body></html>", "file://" + (folder / "page.html").string()));
  const std::vector<TdxInlinePictureRun*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 4u);
  EXPECT_FALSE(pictures[0]->Image()->IsLoaded());
  EXPECT_FALSE(pictures[1]->Image()->IsLoaded());
  EXPECT_FALSE(pictures[2]->Image()->IsLoaded());
  EXPECT_TRUE(pictures[3]->Image()->IsLoaded());
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);  // nobody connected
  close(listener);
  std::filesystem::remove_all(folder);
}

// Data without a header (what other systems put on the clipboard) is page and fragment at once.
TEST_F(HtmlPasteCommandsTest, DataWithoutAHeaderIsPastedWhole) {
  Paste("<meta charset=utf-8><p>a <i>b</i>");
  EXPECT_EQ(Text(), u"[a b]");
}

// The piece-table command for HTML text finds nothing on the clipboard by itself.
TEST_F(HtmlPasteCommandsTest, TheTextCommandPastesOnlyWhatItIsGiven) {
  auto source = std::make_shared<TPasteSourceDouble>();
  source->Data[u"HTML Format"] = {'<', 'p', '>', 'z'};
  TdxPieceTablePasteHtmlTextCommand command(&Main());
  command.SetPasteSource(source);
  EXPECT_FALSE(command.IsDataAvailable());
  command.SetLogPosition(1);
  command.Execute();
  EXPECT_EQ(Text(), u"[]");
  const TdxClipboardStringContent content(u"<p>q <b>r</b>");
  command.PasteContent(&content, 1, String());
  EXPECT_EQ(Text(), u"[q r]");
}

// Clipboard HTML is UTF-8 whatever charset its page names (office programs name their own).
TEST_F(HtmlPasteCommandsTest, AMetaCharsetDoesNotChangeTheClipboardsEncoding) {
  Paste(
      WithHeader("<html><head><meta http-equiv=Content-Type content='text/html; charset=windows-1252'>"
                 "</head><body>",
                 "\xC3\xA9t\xC3\xA9 \xD0\xB4\xD0\xB0", "</body></html>"));
  EXPECT_EQ(Text(), u"[\u00E9t\u00E9 \u0434\u0430]");
}
