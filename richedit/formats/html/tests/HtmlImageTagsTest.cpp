/*
 * Loads small HTML pages holding img elements and checks the picture runs that the importer leaves
 * in the main piece table. Pages are built as strings, mostly with generated PNGs embedded as
 * data: addresses, then imported through the base fixture's Load or, where importer options
 * matter, through LoadWith. An image ends up either as an inline picture run or as a floating
 * object anchor run, and the tests tell the two apart by run type before looking at scale, size,
 * wrapping or load state. FModel is the shared state: run pointers belong to the model they were
 * read from, so they are fetched again after each load.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/graphics/Picture.h"
#include "platform/testing/InputCuts.h"
#include "richedit/formats/html/HtmlImporter.h"
#include "richedit/formats/html/tests/HtmlPageTestSupport.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FloatingObject.h"
#include "richedit/model/document/InlineObjectRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/formatting/FloatingObjectProperties.h"

namespace {

// Encodes a bitmap of one solid colour as a real PNG, so the importer has something to decode. The
// two arguments are the picture's own size in pixels, against which the expected scales below are
// worked out.
std::vector<uint8_t> PngOf(int32_t AWidth, int32_t AHeight) {
  return platform::EncodeBitmap(platform::Bitmap::Filled(AWidth, AHeight, 0xFF2040A0u),
                                platform::PictureKind::Png);
}

// Base64 text contains no quote characters, so the result can stand inside a single-quoted src
// attribute as it is.
std::string DataUriOf(int32_t AWidth, int32_t AHeight) {
  return "data:image/png;base64," + platform::ToUtf8(platform::Base64Encode(PngOf(AWidth, AHeight)));
}

class HtmlImageTagsTest : public TdxHtmlPageTest {
 protected:
  TdxPieceTable& Main() const { return static_cast<TdxPieceTable&>(*FModel->MainPieceTable()); }

  // Drives the importer directly so that a test can pass its own options. It replaces FModel with
  // a new model first, which destroys the earlier one along with any settings a test had made on
  // it.
  void LoadWith(const std::string& APage, TdxHtmlDocumentImporterOptions& AOptions) {
    FModel = std::make_unique<TdxDocumentModel>();
    std::vector<uint8_t> bytes(APage.begin(), APage.end());
    platform::MemoryStream stream(bytes);
    TdxHtmlImporter importer(FModel.get(), &AOptions);
    importer.Import(&stream);
  }

  // Walks the runs in document order, so the n-th result matches the n-th such image in the page.
  // The match is by dynamic type, and runs of other kinds, such as text, are skipped.
  template <typename TRun>
  std::vector<TRun*> RunsOf() const {
    std::vector<TRun*> result;
    for (int32_t i = 0; i < Main().Runs()->Count(); ++i)
      if (auto* run = dynamic_cast<TRun*>(Main().Runs()->GetItem(i))) result.push_back(run);
    return result;
  }
  std::vector<TdxInlinePictureRun*> Pictures() const { return RunsOf<TdxInlinePictureRun>(); }
  std::vector<TdxFloatingObjectAnchorRun*> Anchors() const { return RunsOf<TdxFloatingObjectAnchorRun>(); }
};

}  // namespace

// Sizes from attributes and style rules scale a loaded picture; one side given keeps its shape.
TEST_F(HtmlImageTagsTest, SizesScaleTheLoadedPicture) {
  // Scales are percentages of the picture's own size: width 200 on a 400 by 100 picture gives 50,
  // and the missing height follows at 50 too. A width in percent is expected to leave the picture
  // at 100, while sizes above the picture's own enlarge it, 80 over 40 giving 200.
  const struct {
    std::string Page;
    float ScaleX, ScaleY;
  } cases[] = {
      {"<img width=200 height=100 src='" + DataUriOf(400, 200) + "'>", 50, 50},
      {"<img width=200 src='" + DataUriOf(400, 100) + "'>", 50, 50},
      {"<img height=50 src='" + DataUriOf(400, 100) + "'>", 50, 50},
      {"<img width=50% src='" + DataUriOf(400, 100) + "'>", 100, 100},
      {"<img src='" + DataUriOf(40, 10) + "'>", 100, 100},
      {"<img width=80 height=20 src='" + DataUriOf(40, 10) + "'>", 200, 200},
      {"<img style='width:200px' src='" + DataUriOf(400, 100) + "'>", 50, 50},
      {"<style>img.half { width: 200px; height: 50px }</style><img class=half src='" + DataUriOf(400, 100) +
           "'>",
       50, 50},
  };
  for (const auto& c : cases) {
    // The page is cut to its first 60 characters because the Base64 data would otherwise fill the
    // failure message.
    SCOPED_TRACE(c.Page.substr(0, 60));
    Load(c.Page);
    const std::vector<TdxInlinePictureRun*> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(pictures[0]->Image()->IsLoaded());
    EXPECT_NEAR(pictures[0]->ScaleX(), c.ScaleX, 0.01);
    EXPECT_NEAR(pictures[0]->ScaleY(), c.ScaleY, 0.01);
  }
}

TEST_F(HtmlImageTagsTest, AlignedAndFloatedPicturesFloatAtTheirSide) {
  const std::string picture = DataUriOf(40, 20);
  // Side names where the text runs, so it is the opposite of Alignment: a picture at the left has
  // its text on the right. The value of align is matched without regard to case, a float of none
  // in the style overrides align=left, and vertical or unknown align values leave the picture
  // inline.
  const struct {
    std::string Attributes;
    bool Floats;
    TdxFloatingObjectTextWrapSide Side;
    TdxRichEditShapeHorizontalAlignment Alignment;
  } cases[] = {
      {"align=left", true, TdxFloatingObjectTextWrapSide::Right, TdxRichEditShapeHorizontalAlignment::Left},
      {"align=RIGHT", true, TdxFloatingObjectTextWrapSide::Left, TdxRichEditShapeHorizontalAlignment::Right},
      {"style='float:right'", true, TdxFloatingObjectTextWrapSide::Left,
       TdxRichEditShapeHorizontalAlignment::Right},
      {"align=left style='float:none'", false, {}, {}},
      {"align=middle", false, {}, {}},
      {"align=top", false, {}, {}},
      {"align=bottom", false, {}, {}},
      {"align=nonsense", false, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Attributes);
    Load("<p>a<img " + c.Attributes + " src='" + picture + "'>b");
    EXPECT_EQ(Anchors().size(), c.Floats ? 1u : 0u);
    EXPECT_EQ(Pictures().size(), c.Floats ? 0u : 1u);
    // The count checks above do not stop the test, so an empty list has to be caught here before
    // element 0 is used.
    if (!c.Floats || Anchors().empty()) continue;
    const TdxFloatingObjectProperties& properties = *Anchors()[0]->FloatingObjectProperties();
    EXPECT_EQ(properties.TextWrapType(), TdxFloatingObjectTextWrapType::Square);
    EXPECT_EQ(properties.TextWrapSide(), c.Side);
    EXPECT_EQ(properties.HorizontalPositionAlignment(), c.Alignment);
    EXPECT_EQ(properties.HorizontalPositionType(), TdxRichEditShapeRelativeHorizontalPosition::Column);
    EXPECT_EQ(properties.VerticalPositionType(), TdxRichEditShapeRelativeVerticalPosition::Line);
    ASSERT_NE(Anchors()[0]->PictureContent(), nullptr);
    EXPECT_TRUE(Anchors()[0]->PictureContent()->Image()->IsLoaded());
    const TSize own = Anchors()[0]->PictureContent()->OriginalSize();
    EXPECT_EQ(properties.ActualSize().cx, own.cx);  // no size given: the picture's own
    EXPECT_EQ(properties.ActualSize().cy, own.cy);
  }
  // A float a style rule gives an enclosing element does not reach the picture.
  Load("<div style='float:left'><img src='" + picture + "'></div>");
  EXPECT_EQ(Anchors().size(), 0u);

  // With this option set, neither the align attribute nor the style's float takes the picture out
  // of the line, so both images stay inline runs.
  TdxHtmlDocumentImporterOptions options;
  options.SetIgnoreFloatProperty(true);
  LoadWith("<img align=left src='" + picture + "'><img style='float:right' src='" + picture + "'>", options);
  EXPECT_EQ(Anchors().size(), 0u);
  EXPECT_EQ(Pictures().size(), 2u);
}

// A floating picture carries its size in model units instead of a scale. The 40 by 20 picture is
// given 80 by 30, which also changes its shape, and the tolerance of 2 units leaves room for
// rounding in the conversion.
TEST_F(HtmlImageTagsTest, FloatingPictureTakesTheGivenSize) {
  Load("<img align=left width=80 height=30 src='" + DataUriOf(40, 20) + "'>");
  ASSERT_EQ(Anchors().size(), 1u);
  const TdxDocumentModelUnitConverter& converter = *FModel->UnitConverter();
  const TSize size = Anchors()[0]->FloatingObjectProperties()->ActualSize();
  EXPECT_NEAR(size.cx, converter.PixelsToModelUnits(80), 2);
  EXPECT_NEAR(size.cy, converter.PixelsToModelUnits(30), 2);
}

// Pictures with one address share one load, and each keeps its own scale.
TEST_F(HtmlImageTagsTest, PicturesOfOneAddressShareTheirPicture) {
  const std::string picture = DataUriOf(40, 20);
  Load("<img src='" + picture + "'><img width=20 src='" + picture + "'>");
  const std::vector<TdxInlinePictureRun*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 2u);
  // The inner picture is compared, not the run's own image object. The scale sits on the run,
  // which is why the second image can be at 50 (20 over 40) while the first stays at 100.
  EXPECT_EQ(pictures[0]->Image()->Image(), pictures[1]->Image()->Image());
  EXPECT_NEAR(pictures[0]->ScaleX(), 100, 0.01);
  EXPECT_NEAR(pictures[1]->ScaleX(), 50, 0.01);
}

// A picture's sizes stop with it: what follows an empty img keeps the formatting it had.
TEST_F(HtmlImageTagsTest, AnEmptyImageLeavesTheFollowingTextAlone) {
  Load("<p><b>a<img style='font-style:italic; float:left' width=10 src='" + DataUriOf(4, 4) +
       "'/>b</b>"
       "<img align=left src='" +
       DataUriOf(4, 4) + "'/>c<img src='x'/>d");
  TdxPieceTable& main = Main();
  // Counts the text runs that were really examined. If b or c were merged into another run or
  // lost, the loop would check nothing and still pass without this.
  int32_t checked = 0;
  for (int32_t i = 0; i < main.Runs()->Count(); ++i) {
    const String text = main.GetRunText(i);
    if (text != u"b" && text != u"c") continue;
    ++checked;
    EXPECT_EQ(main.Runs()->GetItem(i)->FontBold(), text == u"b");
    EXPECT_FALSE(main.Runs()->GetItem(i)->FontItalic());
  }
  EXPECT_EQ(checked, 2);
  // One image floats by its style and the other by align; the third, whose source cannot be read,
  // still gets an inline run.
  EXPECT_EQ(Anchors().size(), 2u);
  EXPECT_EQ(Pictures().size(), 1u);
}

TEST_F(HtmlImageTagsTest, WithoutInlinePicturesAPictureIsASpace) {
  // The capability belongs to the model, so it has to be set before the page is loaded into it.
  FModel->DocumentCapabilities()->SetInlinePictures(TdxDocumentCapability::Disabled);
  Load("<p>a<img src='" + DataUriOf(4, 4) + "'>b");
  EXPECT_EQ(Pictures().size(), 0u);
  EXPECT_EQ(Anchors().size(), 0u);
  EXPECT_EQ(Main().GetPlainText(0, 3), u"a b");
}

// Only data: addresses and files inside the page's folder are read; every other source keeps its
// address and shows the placeholder, and nothing is fetched or waited for.
TEST_F(HtmlImageTagsTest, PicturesComeOnlyFromDataAndThePagesFolder) {
  // The process id in the name keeps test processes running at the same time out of each other's
  // files.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("html_pictures_" + std::to_string(getpid()));
  const std::filesystem::path folder = root / "page";
  std::filesystem::create_directories(folder / "img");
  const std::vector<uint8_t> png = PngOf(8, 4);
  for (const std::filesystem::path& path : {folder / "img" / "a.png", root / "outside.png"})
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // The link's own path lies inside the page's folder but its target does not, so comparing path
  // text alone would let it through.
  std::filesystem::create_symlink(root / "outside.png", folder / "link.png");
  // Opening a FIFO for reading normally blocks until a writer appears, so an importer that tried
  // to read this one would hang.
  ASSERT_EQ(mkfifo((folder / "f.png").c_str(), 0600), 0);

  // Non-blocking, so that the accept at the end returns at once when no connection is waiting.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(listener, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // The port was left at zero, so the system picks a free one; getsockname reads it back for use
  // in the page's addresses.
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  const std::string port = std::to_string(ntohs(address.sin_port));

  const struct {
    std::string Source;
    bool Loaded;
  } cases[] = {
      {"img/a.png", true},
      {"img/../img/a.png", true},
      {"file://" + (folder / "img" / "a.png").string(), true},
      {"http://127.0.0.1:" + port + "/a.png", false},
      {"//127.0.0.1:" + port + "/b.png", false},
      {"../outside.png", false},
      {(root / "outside.png").string(), false},
      {"link.png", false},
      {"f.png", false},
      {"/dev/zero", false},
      {"img/missing.png", false},
      {"data:image/png;base64,!!!!", false},
      {"data:image/png;base64," + platform::ToUtf8(platform::Base64Encode({1, 2, 3, 4})), false},
  };
  // A base element does not move where relative sources are looked for.
  std::string page = "<base href='http://127.0.0.1:" + port + "/'>";
  for (const auto& c : cases) page += "<img width=30 height=20 src='" + c.Source + "'>";
  TdxHtmlDocumentImporterOptions options;
  // The source address is the page's own path; page.html itself is never created, only its folder
  // matters.
  options.SetSourceUri(platform::FromUtf8((folder / "page.html").string()));
  LoadWith(page, options);
  const std::vector<TdxInlinePictureRun*> pictures = Pictures();
  // Refused sources must still yield a run each, otherwise the pictures would no longer line up
  // with the cases by index below.
  ASSERT_EQ(pictures.size(), std::size(cases));
  const TdxDocumentModelUnitConverter& converter = *FModel->UnitConverter();
  for (size_t i = 0; i < pictures.size(); ++i) {
    SCOPED_TRACE(cases[i].Source);
    EXPECT_EQ(pictures[i]->Image()->IsLoaded(), cases[i].Loaded);
    if (cases[i].Loaded) continue;
    // The placeholder keeps the address and the size the page asked for.
    EXPECT_FALSE(pictures[i]->Image()->Uri().empty());
    EXPECT_EQ(pictures[i]->Image()->SizeInPixels().cx, 30);
    EXPECT_EQ(pictures[i]->Image()->SizeInPixels().cy, 20);
    EXPECT_NEAR(pictures[i]->ScaleX(), 100, 0.01);
    (void)converter;
  }
  EXPECT_EQ(platform::ToUtf8(pictures[3]->Image()->Uri()), cases[3].Source);
  // The kernel queues connections to a listening socket without an accept call, so any fetch made
  // during the load would show up here.
  EXPECT_LT(accept(listener, nullptr, nullptr), 0);  // nobody connected
  close(listener);

  // Without a folder (a paste) not even the page's own files are read.
  TdxHtmlDocumentImporterOptions noFolder;
  // A data: address carries its own bytes and so still loads without a folder.
  LoadWith("<img src='img/a.png'><img src='" + DataUriOf(4, 4) + "'>", noFolder);
  ASSERT_EQ(Pictures().size(), 2u);
  EXPECT_FALSE(Pictures()[0]->Image()->IsLoaded());
  EXPECT_TRUE(Pictures()[1]->Image()->IsLoaded());
  std::filesystem::remove_all(root);
}

// Hostile sizes and cut pages load into consistent documents.
TEST_F(HtmlImageTagsTest, HostileSizesAndTruncatedPagesLoad) {
  const std::string picture = DataUriOf(6, 3);
  // Each set is tried on a readable inline picture and on an unreadable floating one. Sizes that
  // are negative, zero, past the 32-bit range or not numbers must not make either picture
  // disappear.
  for (const std::string attributes :
       {"width=99999999 height=99999999", "width=-5 height=-7", "width=0 height=0", "width=2147483648px",
        "width=1e40 height=nan", "style='width:99999999in; height:-3px'", "width=x height=%"}) {
    SCOPED_TRACE(attributes);
    Load("<p>a<img " + attributes + " src='" + picture + "'>b<img align=left " + attributes + " src=zz>c");
    EXPECT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(Anchors().size(), 1u);
  }
  const std::string page =
      "<p>x<img width=20 align=right src='" + DataUriOf(2, 2) +
      "'><map name=m><area href='javascript:alert(1)' shape=rect></map>y<img src=a.png/>";
  // A prefix may end inside a tag, a quoted value or an entity, and may hold no picture yet, so
  // only the absence of fields is checked.
  for (const size_t cut : StructuralCutLengths(page, "<>&;='\"/")) {
    SCOPED_TRACE(cut);
    Load(page.substr(0, cut));
    EXPECT_EQ(Main().Fields().Count(), 0);  // areas make no links
  }
}
// A large picture that cannot be read is drawn small and scaled to the size asked for, so that a
// page of many such pictures costs no more than one of small ones.
TEST_F(HtmlImageTagsTest, LargeUnreadPicturesKeepTheirSizeWithASmallPlaceholder) {
  // Every image has its own source and height, so no two of them ask for the same placeholder.
  std::string page;
  for (int i = 0; i < 50; ++i)
    page += "<img width=4000 height=" + std::to_string(2000 - i) + " src=x" + std::to_string(i) + ">";
  Load(page);
  const std::vector<TdxInlinePictureRun*> pictures = Pictures();
  ASSERT_EQ(pictures.size(), 50u);
  for (int i = 0; i < 50; ++i) {
    SCOPED_TRACE(i);
    const TSize placeholder = pictures[static_cast<size_t>(i)]->Image()->SizeInPixels();
    EXPECT_LE(std::max(placeholder.cx, placeholder.cy), 128);
    // Placeholder size times scale must give back the size asked for: a placeholder 128 wide would
    // need a scale of 3125 to reach 4000. The tolerance of 40 covers the rounding of a small
    // placeholder to whole pixels, which the large scale magnifies.
    EXPECT_NEAR(placeholder.cx * pictures[static_cast<size_t>(i)]->ScaleX() / 100, 4000, 40);
    EXPECT_NEAR(placeholder.cy * pictures[static_cast<size_t>(i)]->ScaleY() / 100, 2000 - i, 40);
  }
}
