#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/testing/TestSupport.h"
#include "richedit/control/HyphenationDictionary.h"
#include "richedit/control/InternalRichEditDocumentServer.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/layout/LayoutDump.h"
#include "richedit/layout/ScreenBoxMeasurer.h"
#include "richedit/model/document/DocumentProperties.h"
#include "richedit/testing/FormattingRun.h"

namespace {

platform::MemoryStream BytesStream(const std::string& ABytes) {
  platform::MemoryStream stream;
  stream.Write(ABytes.data(), static_cast<int64_t>(ABytes.size()));
  stream.Seek(0, platform::SeekOrigin::Begin);
  return stream;
}

std::unique_ptr<TdxPatternDictionaryHyphenator> LoadDictionary(const std::string& ABytes) {
  platform::MemoryStream stream = BytesStream(ABytes);
  return TdxPatternDictionaryHyphenator::Load(stream);
}

// A stream that claims to be huge and holds nothing: a loader that trusted it would allocate.
class TdxHugeStream : public platform::Stream {
 public:
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void*, int64_t) override { return 0; }
  int64_t Seek(int64_t, platform::SeekOrigin) override { return 0; }
  int64_t Size() const override { return int64_t{1} << 40; }
  void SetSize(int64_t) override {}
};

// Patterns of the word "hyphenation" in the TeX way: hy-phen-ation.
const std::string kSmallDictionary =
    "UTF-8\n"
    "% a comment line\n"
    "LEFTHYPHENMIN 2\n"
    "RIGHTHYPHENMIN 3\n"
    "COMPOUNDLEFTHYPHENMIN 2\n"
    "hy3ph\n"
    "he2n\n"
    "hena4\n"
    "hen5at\n"
    "1na\n"
    "n2at\n"
    "1tio\n"
    "2io\n"
    "o2n\n"
    "c1k/k=k,1,2\n"  // a discretionary: left out
    "  \n";

const char* const kHyphenationDictionaryFile = "/usr/share/hyphen/hyph_en_US.dic";

}  // namespace

TEST(TdxPatternDictionaryHyphenator, ReadsPatternsAndSettingsOfTheCharsetLineFormat) {
  auto hyphenator = LoadDictionary(kSmallDictionary);
  EXPECT_EQ(hyphenator->LevelCount(), 1);
  EXPECT_EQ(hyphenator->LeftHyphenMin(), 2);
  // RIGHTHYPHENMIN counts the letters after a break, three here.
  EXPECT_EQ(hyphenator->RightHyphenMin(), 2);
  EXPECT_EQ(hyphenator->Hyphenate(u"hyphenation"), std::vector<int32_t>({3, 7}));
  EXPECT_EQ(hyphenator->Hyphenate(u"Hyphenation"), std::vector<int32_t>({3, 7}));
  EXPECT_EQ(hyphenator->Hyphenate(u"the hyphenation"), std::vector<int32_t>({7, 11}));

  // A byte-order mark and Windows line ends; the ISO spelling of a single-byte character set.
  auto marked = LoadDictionary("\xEF\xBB\xBFUTF-8\r\n1ba\r\n1na\r\n");
  EXPECT_EQ(marked->Hyphenate(u"cabana"), std::vector<int32_t>({3}));
  auto latin = LoadDictionary("ISO8859-1\n1b\xE9\n");  // e acute in Latin-1
  EXPECT_EQ(latin->Hyphenate(u"cab\u00E9ab\u00E9"), std::vector<int32_t>({3}));
}

TEST(TdxPatternDictionaryHyphenator, EveryLevelAddsItsPoints) {
  // The first level splits the compound, the next one the syllables inside.
  auto hyphenator = LoadDictionary("UTF-8\nLEFTHYPHENMIN 1\nRIGHTHYPHENMIN 1\ne1b\nNEXTLEVEL\n1ca\n");
  EXPECT_EQ(hyphenator->LevelCount(), 2);
  // Level one gives 6 (before the b after the e), level two 3 and 7 (before each c).
  EXPECT_EQ(hyphenator->Hyphenate(u"abcaebca"), std::vector<int32_t>({3, 6, 7}));
  EXPECT_EQ(LoadDictionary("UTF-8\nNEXTLEVEL\n1ba\n")->Hyphenate(u"cabana"), std::vector<int32_t>({3}));
}

TEST(TdxPatternDictionaryHyphenator, MalformedDictionariesRaiseAClearError) {
  struct Case {
    const char* Name;
    std::string Bytes;
    const char16_t* Message;
  };
  const Case cases[] = {
      {"empty", "", u"Invalid hyphenation dictionary: line 1 names no known character set"},
      {"no charset line", "1ba\n1na\n",
       u"Invalid hyphenation dictionary: line 1 names no known character set"},
      {"unknown charset", "EBCDIC-9\n1ba\n",
       u"Invalid hyphenation dictionary: line 1 names no known character set"},
      {"bytes UTF-8 does not define", "UTF-8\n1ba\n1\xFF\xFEna\n",
       u"Invalid hyphenation dictionary: line 3 holds a character no pattern has"},
      {"space inside a pattern", "UTF-8\n1b a\n",
       u"Invalid hyphenation dictionary: line 2 holds a character no pattern has"},
      {"control character",
       "UTF-8\n1b\x01"
       "a\n",
       u"Invalid hyphenation dictionary: line 2 holds a character no pattern has"},
      {"two digits in a row", "UTF-8\n1ba\nn12a\n",
       u"Invalid hyphenation dictionary: line 3 holds two digits in a row"},
      {"over-long line", "UTF-8\n" + std::string(300, 'a') + "\n",
       u"Invalid hyphenation dictionary: line 2 is too long"},
      {"setting out of range", "UTF-8\nLEFTHYPHENMIN 99999999999\n",
       u"Invalid hyphenation dictionary: line 2 sets a value out of range"},
      {"too many levels",
       "UTF-8\n" +
           [] {
             std::string levels;
             for (int i = 0; i < 8; ++i) levels += "NEXTLEVEL\n";
             return levels;
           }(),
       u"Invalid hyphenation dictionary: line 9 starts too many levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_THROW_MESSAGE(LoadDictionary(c.Bytes), platform::Exception, c.Message);
  }
  TdxHugeStream huge;
  EXPECT_THROW_MESSAGE(TdxPatternDictionaryHyphenator::Load(huge), platform::Exception,
                       u"Invalid hyphenation dictionary: the file is too large");
  EXPECT_THROW(TdxPatternDictionaryHyphenator::LoadFromFile(u"/nonexistent/hyph.dic"), platform::Exception);
}

// A pattern repeated later in a file (the distributions' Russian file repeats some) keeps the
// values of its first line.
TEST(TdxPatternDictionaryHyphenator, ARepeatedPatternKeepsItsFirstValues) {
  const std::unique_ptr<TdxPatternDictionaryHyphenator> first = LoadDictionary("UTF-8\n1na\n");
  const std::unique_ptr<TdxPatternDictionaryHyphenator> repeated = LoadDictionary("UTF-8\n1na\n2na\n");
  EXPECT_EQ(repeated->Hyphenate(u"cabana"), first->Hyphenate(u"cabana"));
  EXPECT_FALSE(first->Hyphenate(u"cabanana").empty());
}

// The patterns the programs load: a few English words at their dictionary points.
TEST(TdxPatternDictionaryHyphenator, TheSystemEnglishPatternsBreakEnglishWords) {
  if (!std::filesystem::exists(kHyphenationDictionaryFile))
    GTEST_SKIP() << kHyphenationDictionaryFile << " is missing (package hyphen-en-us)";
  auto hyphenator =
      TdxPatternDictionaryHyphenator::LoadFromFile(platform::FromUtf8(kHyphenationDictionaryFile));
  struct Case {
    const char16_t* Word;
    std::vector<int32_t> Points;
  };
  const Case cases[] = {
      {u"hyphenation", {3, 7}},  // hy-phen-ation
      {u"computer", {4}},        // com-puter: "ter" is the shortest ending allowed
      {u"table", {3}},           // ta-ble: three letters may follow a break
      {u"the", {}},
      {u"\u043A\u043D\u0438\u0433\u0430", {}},  // no English pattern matches Cyrillic letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::ToUtf8(c.Word));
    EXPECT_EQ(hyphenator->Hyphenate(c.Word), c.Points);
  }
}

namespace {

// A page eleven characters wide, the document hyphenating with the small dictionary.
class TdxDictionaryHyphenationLayoutTest : public TdxTwipLayoutFixture {
 protected:
  void SetUp() override {
    TdxTwipLayoutFixture::SetUp();
    SetPage(110, 100000);
  }
  std::string Rows(const String& AText, bool AHyphenate) {
    Model.AddService<IdxHyphenationService>(std::make_shared<TdxHyphenationService>(
        std::shared_ptr<TdxHyphenator>(LoadDictionary(kSmallDictionary))));
    Model.DocumentProperties()->SetHyphenateDocument(AHyphenate);
    Main().InsertPlainText(0, AText);
    PlainParagraphs();
    return LayoutDumpExcerpt(DumpLayout(FormatFresh()->Layout, {TdxLayoutDumpDetail::Boxes}),
                             {"page", "row"});
  }
};

}  // namespace

TEST_F(TdxDictionaryHyphenationLayoutTest, ANarrowParagraphBreaksAWordAtAPatternPoint) {
  // "the hyphen-" fills the row: the break before "ation" is the last one that fits; the
  // syllables before it are boxes of their own.
  EXPECT_EQ(Rows(u"the hyphenation", true),
            "page 0 | row: Text 0.0-0.2 Space 0.3-0.3 Text 0.4-0.5 Text 0.6-0.9 Hyphen 0.9-0.9 | row: Text "
            "0.10-0.14 Mark 1.0-1.0");
}

TEST_F(TdxDictionaryHyphenationLayoutTest, WithoutAutomaticHyphenationTheWordMovesWhole) {
  EXPECT_EQ(Rows(u"the hyphenation", false),
            "page 0 | row: Text 0.0-0.2 Space 0.3-0.3 | row: Text 0.4-0.14 Mark 1.0-1.0");
}

// Each document server hands its document the program's hyphenator of the moment.
TEST(TdxPatternDictionaryHyphenator, DocumentServersTakeTheDefaultHyphenator) {
  InitializeDocumentFormats();
  RegisterScreenMeasurementFactories();
  const auto hyphenate = [](const String& AWord) {
    TdxInternalRichEditDocumentServer server;
    IdxHyphenationService* service = server.DocumentModel()->GetService<IdxHyphenationService>().get();
    return service ? service->Hyphenate(AWord) : std::vector<int32_t>({-1});
  };
  EXPECT_EQ(hyphenate(u"hyphenation"), std::vector<int32_t>());  // the empty hyphenator
  dxSetDefaultHyphenator(LoadDictionary(kSmallDictionary));
  EXPECT_EQ(hyphenate(u"hyphenation"), std::vector<int32_t>({3, 7}));
  dxSetDefaultHyphenator(nullptr);
  EXPECT_EQ(hyphenate(u"hyphenation"), std::vector<int32_t>());
}
