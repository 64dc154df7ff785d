/*
 * Loads sound and damaged DOCX bytes through the facade into a model that already holds text, then
 * compares the text and the number of format events raised. The packages are built in memory by
 * the fixture's helpers. Damaged bytes must throw and raise the event once, while an encrypted
 * package must throw without raising it. In both cases the earlier text has to survive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/testing/TestSupport.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/testing/DocxTestSupport.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The document facade over the registered DOCX reader and writer: what a failed load leaves.
class DocxInternalAPITest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeDocumentFormats();
    InitializeOpenXmlFormat();
  }
  void TearDown() override { FinalizeDocumentFormats(); }

  static TdxInternalAPI& API(TdxDocumentModel& AModel) { return *TdxInternalAPI::Of(AModel); }
  // The range reaches one past the end position so that the last paragraph mark is included: a
  // body of "sound" reads as "sound\r".
  static std::string Content(TdxDocumentModel& AModel) {
    TdxSimplePieceTable& main = *AModel.MainPieceTable();
    return platform::ToUtf8(main.GetPlainText(0, main.DocumentEndLogPosition() + 1));
  }
  static TBytes Package(const std::string& ADocument) {
    const std::string k = docxtest::kR;
    return docxtest::Package({{"_rels/.rels", docxtest::Relationships(docxtest::Relation(
                                                  "rId1", k + "/officeDocument", "word/document.xml"))},
                              {"word/document.xml", ADocument}});
  }
  static TBytes Sound() {
    return Package("<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:document xmlns:w=\"" + docxtest::kW +
                   "\"><w:body><w:p><w:r><w:t>sound</w:t></w:r></w:p></w:body></w:document>");
  }
};

TEST_F(DocxInternalAPITest, DamagedBytesAreReportedOnceAndKeepThePreviousDocument) {
  // Opens with the ZIP signature, so a look at the first four bytes alone would take it for an
  // archive.
  const std::string garbage = "PK\x03\x04 this is no archive";
  TBytes cut = Sound();
  // A ZIP keeps its directory of entries at the end, so this half has lost it.
  cut.resize(cut.size() / 2);
  TBytes flipped = Sound();
  // The first 30 bytes stay as they were and the damage starts behind them. XOR with a nonzero
  // value changes each byte it hits.
  for (size_t i = 30; i < flipped.size(); i += 7) flipped[i] ^= 0x5A;
  struct TCase {
    const char* Name;
    TBytes Bytes;
  };
  // The last two cases are readable archives and fail later: one on XML whose elements are never
  // closed, the other because its root relationships name no main part.
  const std::vector<TCase> cases{
      {"not a package", TBytes(garbage.begin(), garbage.end())},
      {"a package cut in half", cut},
      {"a package with bytes changed", flipped},
      {"a main part that is no XML", Package("<w:document><w:body><w:p><w:r><w:t>x")},
      {"a package without a main part", docxtest::Package({{"_rels/.rels", "<Relationships/>"}})},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TdxDocumentModel model;
    API(model).SetText(u"previous\r\nsecond");
    int32_t reported = 0;
    TdxDocumentFormatSettings::Of(model).InvalidFormatException.Subscribe(
        [&](const std::exception&) { ++reported; });
    // The event does not replace the exception; the caller gets both.
    EXPECT_ANY_THROW(API(model).SetOpenXmlBytes(c.Bytes));
    EXPECT_EQ(reported, 1);
    // SetText turned "\r\n" into one paragraph break, hence a single "\r" here and two paragraphs
    // below.
    EXPECT_EQ(Content(model), "previous\rsecond\r");
    EXPECT_EQ(model.MainPieceTable()->Paragraphs()->Count(), 2);
    // The facade works on afterwards.
    API(model).SetOpenXmlBytes(Sound());
    EXPECT_EQ(Content(model), "sound\r");
  }
}

TEST_F(DocxInternalAPITest, AnEncryptedPackageWithoutItsPasswordReachesTheCallerUnreported) {
  const TBytes plain = Sound();
  platform::MemoryStream source(plain), encrypted;
  TdxOLECryptoContainer::Encrypt(source, encrypted, &TdxOLECryptoContainerEncryptorStandard::Create, u"pw");
  TdxDocumentModel model;
  API(model).SetText(u"previous");
  int32_t reported = 0;
  TdxDocumentFormatSettings::Of(model).InvalidFormatException.Subscribe(
      [&](const std::exception&) { ++reported; });
  // The call passes no password, and the container's own exception type must come through to the
  // caller.
  EXPECT_THROW(API(model).SetOpenXmlBytes(encrypted.Data()), EdxOLECryptoContainerError);
  EXPECT_EQ(reported, 0);  // a missing password is no damaged file
  EXPECT_EQ(Content(model), "previous\r");
}

}  // namespace
