#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/testing/TestSupport.h"
#include "platform/text/CodePages.h"
#include "richedit/formats/rtf/RtfImporter.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

struct TKeywordRecord {
  std::string Keyword;
  int32_t Value;
  bool HasParameter;
};

// A text destination that keeps what reaches it: text (paragraph marks as '\n'), binary bytes
// and every control word with its parameter.
class TRecordingImporter;

class TRecordingDestination : public TdxRichEditRtfDestinationBase {
 public:
  explicit TRecordingDestination(TdxRtfImporter* AImporter);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override {
    return std::make_unique<TRecordingDestination>(Importer());
  }
  bool CanProcessTextBlock() const override { return true; }

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  void ProcessBinCharCore(uint8_t AByte) override;
  bool ProcessKeywordCore(std::string_view AKeyword, int32_t AValue, bool AHasParameter) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  const TdxControlCharTranslatorTable* GetControlCharHT() const override;

 private:
  TRecordingImporter& Recorder() const;
};

class TRecordingImporter : public TdxRtfImporter {
 public:
  TRecordingImporter() : TdxRtfImporter(nullptr, nullptr) {}
  String Text;
  std::string Binary;
  std::vector<TKeywordRecord> Keywords;

 protected:
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateDefaultDestination() override {
    return std::make_unique<TRecordingDestination>(this);
  }
  void FinalizeImport(TdxRichEditRtfDestinationBase&) override {}
};

TRecordingDestination::TRecordingDestination(TdxRtfImporter* AImporter)
    : TdxRichEditRtfDestinationBase(AImporter) {}

TRecordingImporter& TRecordingDestination::Recorder() const {
  return static_cast<TRecordingImporter&>(*Importer());
}

void TRecordingDestination::ProcessCharCore(Char ACh) { Recorder().Text.push_back(ACh); }
void TRecordingDestination::ProcessTextCore(const String& AText) { Recorder().Text += AText; }
void TRecordingDestination::ProcessBinCharCore(uint8_t AByte) {
  Recorder().Binary.push_back(static_cast<char>(AByte));
}

bool TRecordingDestination::ProcessKeywordCore(std::string_view AKeyword, int32_t AValue,
                                               bool AHasParameter) {
  Recorder().Keywords.push_back({std::string(AKeyword), AValue, AHasParameter});
  return TdxRichEditRtfDestinationBase::ProcessKeywordCore(AKeyword, AValue, AHasParameter);
}

const TdxKeywordTranslatorTable* TRecordingDestination::GetKeywordHT() const {
  static const TdxKeywordTranslatorTable table = [] {
    TdxKeywordTranslatorTable result;
    result.Add("u", TdxRtfSharedHandlers::UnicodeKeywordHandler);
    result.Add("uc", TdxRtfSharedHandlers::UnicodeCountKeywordHandler);
    result.Add("emdash",
               [](TdxRtfImporter& AImporter, int32_t, bool) { AImporter.ParseCharWithoutDecoding(0x2014); });
    result.Add("par",
               [](TdxRtfImporter& AImporter, int32_t, bool) { AImporter.ParseCharWithoutDecoding(u'\n'); });
    result.Add("deff", [](TdxRtfImporter& AImporter, int32_t AValue, bool) {
      AImporter.DocumentProperties().FDefaultFontNumber = AValue;
    });
    // Lets a test see the code page in effect.
    result.Add("showcp", [](TdxRtfImporter& AImporter, int32_t, bool) {
      AImporter.FlushDecoder();
      for (Char ch : platform::IntToStr(AImporter.Position().RtfFormattingInfo().CodePage()))
        AImporter.Destination()->ProcessChar(ch);
    });
    return result;
  }();
  return &table;
}

const TdxControlCharTranslatorTable* TRecordingDestination::GetControlCharHT() const {
  static const TdxControlCharTranslatorTable table = [] {
    TdxControlCharTranslatorTable result;
    result.Add(u'\\', TdxRtfSharedHandlers::EscapedCharHandler);
    result.Add(u'{', TdxRtfSharedHandlers::EscapedCharHandler);
    result.Add(u'}', TdxRtfSharedHandlers::EscapedCharHandler);
    return result;
  }();
  return &table;
}

std::vector<uint8_t> Bytes(std::string_view AText) { return {AText.begin(), AText.end()}; }

// Reads ARtf with 1252 as the system ANSI page, so that results do not depend on the locale.
struct TRead {
  explicit TRead(std::string_view ARtf) {
    platform::text::SetSystemCodePages(1252, 437);
    platform::MemoryStream stream(Bytes(ARtf));
    Importer.Import(&stream);
  }
  TRecordingImporter Importer;
};

String ReadText(std::string_view ARtf) { return TRead(ARtf).Importer.Text; }

void ExpectInvalidRtf(std::string_view ARtf) {
  platform::text::SetSystemCodePages(1252, 437);
  TRecordingImporter importer;
  platform::MemoryStream stream(Bytes(ARtf));
  SCOPED_TRACE(std::string(ARtf.substr(0, 60)));
  EXPECT_THROW_MESSAGE(importer.Import(&stream), EdxRichEditArgumentException, u"Invalid RTF file");
}

TEST(RtfParserTest, SignatureMustBeTheFirstFiveBytes) {
  for (std::string_view text : {"{\\RTF1 x}", "{\\rt", "", "\xEF\xBB\xBF{\\rtf1 x}", " {\\rtf1 x}"})
    ExpectInvalidRtf(text);
  EXPECT_EQ(ReadText("{\\rtf"), u"");
}

TEST(RtfParserTest, ControlWordDelimitersAndParameters) {
  TRead read("{\\rtf1\\a \\b-\\c-0\\d12x\\e-7 y\\B z\\1}");
  const auto& k = read.Importer.Keywords;
  ASSERT_EQ(k.size(), 7u);
  EXPECT_EQ(k[0].Keyword, "rtf");
  EXPECT_EQ(k[0].Value, 1);
  EXPECT_FALSE(k[1].HasParameter);  // "\a " : the space is the delimiter
  EXPECT_EQ(k[2].Keyword, "b");     // a minus without digits gives no parameter
  EXPECT_FALSE(k[2].HasParameter);
  EXPECT_EQ(k[3].Keyword, "c");
  EXPECT_TRUE(k[3].HasParameter);
  EXPECT_EQ(k[3].Value, 0);
  EXPECT_EQ(k[4].Value, 12);
  EXPECT_EQ(k[5].Value, -7);
  EXPECT_EQ(k[6].Keyword, "B");
  // The dropped minus's successor ends the word; "\1" is an unknown symbol and inserts nothing.
  EXPECT_EQ(read.Importer.Text, u"xyz");
}

TEST(RtfParserTest, ParametersAreClampedAndWordsBounded) {
  std::string rtf = "{\\rtf1\\a123456789012345678901234567890 \\b-123456789012345678901234567890 \\";
  rtf += std::string(1 << 20, 'k');
  rtf += " text}";
  TRead read(rtf);
  const auto& k = read.Importer.Keywords;
  ASSERT_EQ(k.size(), 4u);
  EXPECT_EQ(k[1].Value, INT32_MAX);
  EXPECT_EQ(k[2].Value, INT32_MIN);
  EXPECT_EQ(k[3].Keyword.size(), TdxRtfImporter::MaxKeywordLength);
  EXPECT_EQ(read.Importer.Text, u"text");
  // A clamped value cannot slip past a check on its sign.
  ExpectInvalidRtf("{\\rtf1\\uc-99999999999999999999 x}");
}

// The open groups are bounded by the memory they hold, not by their depth: a group that changes
// nothing saves the state of the group around it again, so groups nested as deep as any file our
// writer makes read whole, open or closed, while groups that each change the reading state reach
// the bound and the file is refused.
TEST(RtfParserTest, OpenGroupsAreBoundedByTheirMemoryNotTheirDepth) {
  const size_t depth = 300000;
  EXPECT_EQ(ReadText("{\\rtf1" + std::string(depth, '{') + "x" + std::string(depth, '}') + "}"), u"x");
  EXPECT_EQ(ReadText("{\\rtf1" + std::string(depth, '{') + "x"), u"x");
  std::string changing = "{\\rtf1";
  for (size_t i = 0; i < depth; ++i) changing += i % 2 == 0 ? "{\\uc2 " : "{\\uc1 ";
  ExpectInvalidRtf(changing + "x");
  // A state saved for two groups (the inner one changed nothing before it opened) is restored for
  // each as it was, whatever the group between them changed after the inner one closed.
  EXPECT_EQ(ReadText("{\\rtf1{\\uc2{{}\\uc0\\u1044 ab}\\u1044 cd}\\u1044 ef}"), u"\u0414ab\u0414\u0414f");
}

TEST(RtfParserTest, DocumentEnds) {
  EXPECT_EQ(ReadText("{\\rtf1 abc"), u"abc");  // unclosed: the last text is kept
  EXPECT_EQ(ReadText("{\\rtf1 {a}b"), u"ab");
  EXPECT_EQ(ReadText("{\\rtf1 a} b"), u"a");   // behind the final brace
  EXPECT_EQ(ReadText("{\\rtf1 a}} b"), u"a");  // one brace too many ends it
  EXPECT_EQ(ReadText("{\\rtf1 a\r\nb\\\\\\{\\}}"), u"ab\\{}");
}

TEST(RtfParserTest, BinaryData) {
  TRead read("{\\rtf1 a\\bin5 {}\\x\\b}");
  EXPECT_EQ(read.Importer.Binary, "{}\\x\\");
  EXPECT_EQ(read.Importer.Text, u"ab");
  EXPECT_EQ(TRead("{\\rtf1 \\bin b}").Importer.Text, u"b");
  EXPECT_EQ(TRead("{\\rtf1\\bin4abcd").Importer.Binary, "abcd");  // the delimiter is data

  platform::MemoryStream negative(Bytes("{\\rtf1 \\bin-5 abcdefgh}"));
  TRecordingImporter importer;
  EXPECT_THROW_MESSAGE(importer.Import(&negative), EdxRichEditException,
                       u"'-5' is not a valid value for 'BinCharCount'");

  for (std::string_view text : {"{\\rtf1 \\bin2147483647 0123456789}", "{\\rtf1 \\bin10 abc"}) {
    platform::MemoryStream stream(Bytes(text));
    TRecordingImporter reader;
    EXPECT_THROW_MESSAGE(reader.Import(&stream), EdxRichEditArgumentException, u"Unexpected end of file");
  }
}

TEST(RtfParserTest, HexBytesAndCodePages) {
  EXPECT_EQ(ReadText("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9}"), u"caf\u00E9");
  EXPECT_EQ(ReadText("{\\rtf1\\ansicpg932 \\'82\\'a0}"), u"\u3042");
  EXPECT_EQ(ReadText("{\\rtf1\\ansicpg1251 \\'c6}"), u"\u0416");
  EXPECT_EQ(ReadText("{\\rtf1 \\'4A\\'4b}"), u"JK");
  // A code page set inside a group ends with it.
  EXPECT_EQ(ReadText("{\\rtf1 {\\ansicpg1251 \\'c6}\\'c6\\showcp}"), u"\u0416\u00C61252");
  EXPECT_EQ(ReadText("{\\rtf1\\mac\\showcp\\pc\\showcp\\pca\\showcp\\ansi\\showcp}"), u"100004378501252");
  ExpectInvalidRtf("{\\rtf1\\ansicpg77777 x}");
}

TEST(RtfParserTest, UnicodeCharactersAndFallbacks) {
  struct Case {
    std::string_view Rtf;
    String Text;
  };
  const Case cases[] = {
      {"{\\rtf1 \\u8364 xy}", u"\u20ACy"},
      {"{\\rtf1 \\u8364\\'80y}", u"\u20ACy"},
      {"{\\rtf1 \\uc2\\u8364\\'80\\'80y}", u"\u20ACy"},
      {"{\\rtf1 \\u-3913 x}", u"\uF0B7"},
      {"{\\rtf1 \\u70000 x}", u"\u1170"},
      {"{\\rtf1 \\u61623 x}", u"\uF0B7"},   // F0B7 outside a symbol font: private use
      {"{\\rtf1 {\\u8364}x}", u"\u20ACx"},  // a closing brace ends the skipping
      {"{\\rtf1 \\uc1\\u8212\\emdash}", u"\u2014"},
      {"{\\rtf1 \\uc0\\u8212\\emdash}", u"\u2014\u2014"},
      {"{\\rtf1 \\u8212\\bin2 abc}", u"\u2014c"},               // a binary block is one fallback unit
      {"{\\rtf1 {\\uc0 \\u8212-}\\u8212-}", u"\u2014-\u2014"},  // "uc" is scoped by groups
  };
  for (const Case& item : cases) EXPECT_EQ(ReadText(item.Rtf), item.Text) << item.Rtf;
  ExpectInvalidRtf("{\\rtf1 \\uc-1 x}");
}

TEST(RtfParserTest, IgnorableGroups) {
  EXPECT_EQ(ReadText("{\\rtf1 a{\\*\\unknown b{c}\\par d}e}"), u"ae");
  EXPECT_EQ(ReadText("{\\rtf1 a{\\*\\emdash b}c}"), u"a\u2014bc");
  EXPECT_EQ(ReadText("{\\rtf1 a{\\par\\*\\unknown c}d}"), u"a\ncd");  // an asterisk after content
  EXPECT_EQ(ReadText("{\\rtf1 {\\*\\unknown \\bin3 }}}x}y}"), u"y");
}

uint32_t Rgb(uint32_t ARed, uint32_t AGreen, uint32_t ABlue) {
  return 0xFF000000u | (ARed << 16) | (AGreen << 8) | ABlue;
}

std::vector<uint32_t> Colors(std::string_view ARtf) {
  TRead read(ARtf);
  const TdxRtfColorCollection& colors = read.Importer.DocumentProperties().FColors;
  std::vector<uint32_t> result;
  for (int32_t i = 0; i < colors.Count(); ++i) result.push_back(colors.GetRtfColorById(i));
  return result;
}

TEST(RtfColorTableTest, Entries) {
  using V = std::vector<uint32_t>;
  EXPECT_EQ(Colors("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}}"), (V{0, Rgb(255, 0, 0)}));
  EXPECT_EQ(Colors("{\\rtf1{\\colortbl\\red0\\green0\\blue0;;}}"), (V{Rgb(0, 0, 0), Rgb(0, 0, 0)}));
  // A component an entry leaves out is the previous entry's.
  EXPECT_EQ(Colors("{\\rtf1{\\colortbl\\red255;\\green255;}}"), (V{Rgb(255, 0, 0), Rgb(255, 255, 0)}));
  // Keywords of other tables have no effect here; an unknown one is ignored.
  EXPECT_EQ(Colors("{\\rtf1{\\colortbl\\ansicpg1251\\ctint128\\red1;}\\showcp}"), (V{Rgb(1, 0, 0)}));
  V palette = Colors("{\\rtf1{\\colortbl" + std::string(19, ';') + "}}");
  ASSERT_EQ(palette.size(), 18u);
  EXPECT_EQ(palette[6], Rgb(255, 0, 0));
  EXPECT_EQ(palette[16], Rgb(192, 192, 192));
  EXPECT_EQ(palette[17], 0u);
  TRead read("{\\rtf1{\\colortbl;\\red1;}}");
  EXPECT_EQ(read.Importer.DocumentProperties().FColors.GetRtfColorById(5), 0u);
  EXPECT_EQ(read.Importer.DocumentProperties().FColors.GetRtfColorById(-1), 0u);
  ExpectInvalidRtf("{\\rtf1{\\colortbl\\red256;}}");
  ExpectInvalidRtf("{\\rtf1{\\colortbl\\blue-1;}}");
}

TEST(RtfFontTableTest, EntriesAndCodePages) {
  TRead read(
      "{\\rtf1\\ansicpg1252\\deff1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset204 "
      "\\'d2\\'e5\\'ea\\'f1\\'f2;}"
      "{\\f2 Courier New}\\f0 Later;;}\\showcp\\'c6}");
  const TdxRtfFontInfoCollection& fonts = read.Importer.DocumentProperties().FFonts;
  ASSERT_EQ(fonts.Count(), 5);
  EXPECT_EQ(fonts[3].Name(), u"Later");
  EXPECT_EQ(&fonts.GetRtfFontInfoById(0), &fonts[4]);  // the latest definition of a number wins
  EXPECT_EQ(fonts.GetRtfFontInfoById(1).Name(), u"\u0422\u0435\u043A\u0441\u0442");
  EXPECT_EQ(fonts.GetRtfFontInfoById(1).Charset(), 204);
  EXPECT_EQ(fonts.GetRtfFontInfoById(2).Name(), u"Courier New");  // no semicolon in its own group
  EXPECT_EQ(fonts[4].Name(), u"Times New Roman");                 // an empty name
  EXPECT_EQ(fonts[4].ID(), 0);
  EXPECT_EQ(fonts.GetRtfFontInfoById(9).ID(), INT32_MAX);
  // The default font's charset sets the document's code page.
  EXPECT_EQ(read.Importer.DocumentProperties().FDefaultCodePage, 1251);
  EXPECT_EQ(read.Importer.Text, u"1251\u0416");
  EXPECT_EQ(read.Importer.Position().FontName(), u"\u0422\u0435\u043A\u0441\u0442");

  // Without any charset the document keeps its code page; "ansicpg" in the table does nothing;
  // the last entry without a semicolon directly in the table is not added.
  TRead plain("{\\rtf1\\ansicpg1250{\\fonttbl\\f0\\ansicpg1251 A\\'e9;\\f1 B}\\showcp\\'e9}");
  EXPECT_EQ(plain.Importer.DocumentProperties().FFonts.Count(), 1);
  EXPECT_EQ(plain.Importer.DocumentProperties().FFonts[0].Name(), u"A\u00E9");
  EXPECT_EQ(plain.Importer.Text, u"1250\u00E9");

  // An entry that names only its family takes a face of that family (a sans heading stays sans);
  // a name wins over the family, and a family without a face of its own is the default name.
  TRead families(
      "{\\rtf1{\\fonttbl{\\f0\\fswiss;}{\\f1\\fmodern\\fcharset0 ;}\\f2\\froman;\\f3\\fnil;"
      "{\\f4\\fswiss Liberation Serif;}\\f5\\ftech;\\f6;}}");
  const TdxRtfFontInfoCollection& faces = families.Importer.DocumentProperties().FFonts;
  const std::vector<String> expected = {u"Arial",           u"Courier New",      u"Times New Roman",
                                        u"Times New Roman", u"Liberation Serif", u"Symbol",
                                        u"Times New Roman"};
  ASSERT_EQ(faces.Count(), static_cast<int32_t>(expected.size()));
  for (int32_t i = 0; i < faces.Count(); ++i) EXPECT_EQ(faces.GetRtfFontInfoById(i).Name(), expected[i]) << i;
}

}  // namespace

namespace {

void NoOpKeyword(TdxRtfImporter&, int32_t, bool) {}

TEST(RtfKeywordTableTest, ExactCaseSensitiveMatchesAndNoDuplicates) {
  TdxKeywordTranslatorTable table;
  table.Add("b", NoOpKeyword);
  EXPECT_EQ(table.Find("b"), &NoOpKeyword);
  EXPECT_EQ(table.Find("B"), nullptr);
  EXPECT_EQ(table.Find("bb"), nullptr);
  EXPECT_THROW_MESSAGE(table.Add("b", NoOpKeyword), platform::Exception, u"Duplicates not allowed");
  EXPECT_EQ(TdxRichEditRtfDestinationBase::DefaultKeywordHT().Count(), 8u);
}

// A keyword of a class table wins over the default table's: the recording destination's
// "ansicpg" does nothing, so the code page stays.
class TOverridingDestination : public TRecordingDestination {
 public:
  using TRecordingDestination::TRecordingDestination;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override {
    static const TdxKeywordTranslatorTable table = [] {
      TdxKeywordTranslatorTable result;
      result.Add("ansicpg", NoOpKeyword);
      return result;
    }();
    return &table;
  }
};

class TOverridingImporter : public TRecordingImporter {
 protected:
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateDefaultDestination() override {
    return std::make_unique<TOverridingDestination>(this);
  }
};

TEST(RtfKeywordTableTest, TheClassTableComesFirst) {
  platform::text::SetSystemCodePages(1252, 437);
  TOverridingImporter importer;
  std::string rtf = "{\\rtf1\\ansicpg1251 \\'c6}";
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  importer.Import(&stream);
  EXPECT_EQ(importer.Text, u"\u00C6");
  EXPECT_EQ(importer.DocumentProperties().FDefaultCodePage, 1252);
}

}  // namespace
