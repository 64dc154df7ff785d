#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/OLEDocument.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "platform/testing/TestSupport.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheetFormula.h"
#include "spreadsheet/testing/XLSXTestSupport.h"

// Named, not anonymous: the test sources of this folder are compiled as one unit.
namespace {

using namespace xlsxtest;

const char16_t* const kWrongPassword = u"The password you supplied is not correct.";

// Stands in for the password dialog: hands out the given answers in order (an empty optional
// entry cancels) and counts how often it was asked. Out of answers, it cancels.
struct TPasswordDouble {
  std::deque<std::optional<String>> Answers;
  int Asked = 0;

  void Install(TdxSpreadSheet& ABook) {
    ABook.OnGetPassword = [this](TdxCustomSpreadSheet&, String& APassword) {
      ++Asked;
      EXPECT_TRUE(APassword.empty()) << "the dialog is handed an earlier password";
      if (Answers.empty()) return false;
      std::optional<String> answer = Answers.front();
      Answers.pop_front();
      if (!answer) return false;
      APassword = *answer;
      return true;
    };
  }
};

void FillPasswordSample(TdxSpreadSheet& ABook) {
  Sheet(ABook)->CreateCell(0, 0)->SetAsString(u"quarterly figures");
  Sheet(ABook)->CreateCell(1, 0)->SetAsFloat(1234.5);
  TdxSpreadSheetFormulaParser parser(&ABook);
  parser.ParseFormula(u"=A2*2", Sheet(ABook)->CreateCell(2, 1));
}

std::vector<uint8_t> SavedWithPassword(const String& APassword) {
  TdxSpreadSheet book;
  FillPasswordSample(book);
  book.SetPassword(APassword);
  return Save(book);
}

bool IsCompoundFile(const std::vector<uint8_t>& AData) {
  const std::vector<uint8_t> signature{0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
  return AData.size() > signature.size() && std::equal(signature.begin(), signature.end(), AData.begin());
}

bool Contains(const std::vector<uint8_t>& AData, const std::string& AText) {
  return std::search(AData.begin(), AData.end(), AText.begin(), AText.end()) != AData.end();
}

// A workbook of its own, to see that a failed open leaves it as it was.
struct TOpenWorkbook {
  TdxSpreadSheet Book;
  std::string Before;
  TOpenWorkbook() {
    Sheet(Book)->CreateCell(4, 4)->SetAsString(u"keep me");
    Book.SetPassword(u"mine");
    Before = Describe(Book);
  }
  void ExpectUnchanged() {
    EXPECT_EQ(Describe(Book), Before);
    EXPECT_EQ(Utf8(Book.Password()), "mine");
  }
};

TEST(TdxSpreadSheetXLSXEncryption, APasswordedWorkbookRoundTripsThroughAnEncryptedPackage) {
  TdxSpreadSheet original;
  FillPasswordSample(original);
  original.SetPassword(u"Tr0ub4dor&3");
  const std::vector<uint8_t> data = Save(original);
  ASSERT_TRUE(IsCompoundFile(data));
  EXPECT_FALSE(Contains(data, "xl/workbook.xml"));  // no part name, let alone a cell, in the clear
  EXPECT_FALSE(Contains(data, "quarterly"));
  {
    platform::MemoryStream stream(data);
    EXPECT_TRUE(XLSX()->CanReadFromStream(stream));
    EXPECT_EQ(stream.Position(), 0);
  }

  // Asked once, after the default password failed silently; found by content as well.
  TdxSpreadSheet loaded;
  TPasswordDouble dialog{{String(u"Tr0ub4dor&3")}};
  dialog.Install(loaded);
  platform::MemoryStream stream(data);
  loaded.LoadFromStream(stream);
  EXPECT_EQ(dialog.Asked, 1);
  EXPECT_EQ(Describe(loaded), Describe(original));
  EXPECT_EQ(Utf8(loaded.Password()), "Tr0ub4dor&3");

  // The password kept from the open encrypts the next save again, and a workbook that already
  // holds the password opens without asking.
  const std::vector<uint8_t> again = Save(loaded);
  EXPECT_TRUE(IsCompoundFile(again));
  TdxSpreadSheet preset;
  preset.SetPassword(u"Tr0ub4dor&3");
  TPasswordDouble unused;
  unused.Install(preset);
  Load(preset, again);
  EXPECT_EQ(unused.Asked, 0);
  EXPECT_EQ(Describe(preset), Describe(original));

  // Without a password the package is a plain ZIP archive.
  TdxSpreadSheet plain;
  FillPasswordSample(plain);
  const std::vector<uint8_t> zip = Save(plain);
  ASSERT_GE(zip.size(), 4u);
  EXPECT_EQ(std::string(zip.begin(), zip.begin() + 4), std::string("PK\x03\x04", 4));
}

TEST(TdxSpreadSheetXLSXEncryption, WrongPasswordsAndCancelsLeaveTheWorkbookAsItWas) {
  const std::vector<uint8_t> data = SavedWithPassword(u"right one");
  struct TCase {
    const char* Name;
    std::deque<std::optional<String>> Answers;
    int Asked;
    bool Cancelled;
  };
  const std::vector<TCase> cases{
      {"three wrong passwords", {String(u"a"), String(u"b"), String(u"c"), String(u"right one")}, 3, false},
      {"cancel at once", {std::nullopt}, 1, true},
      {"cancel after a wrong one", {String(u"wrong"), std::nullopt}, 2, true},
      {"no dialog answers", {}, 1, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TOpenWorkbook open;
    TPasswordDouble dialog{c.Answers};
    dialog.Install(open.Book);
    if (c.Cancelled) {
      EXPECT_THROW(Load(open.Book, data), platform::AbortException);
    } else {
      EXPECT_THROW_MESSAGE(Load(open.Book, data), EdxOLECryptoContainerError, kWrongPassword);
    }
    EXPECT_EQ(dialog.Asked, c.Asked);
    open.ExpectUnchanged();
  }

  // Two wrong passwords, then the right one: the third try opens the file.
  TOpenWorkbook open;
  TPasswordDouble dialog{{String(u"x"), String(u"y"), String(u"right one")}};
  dialog.Install(open.Book);
  Load(open.Book, data);
  EXPECT_EQ(dialog.Asked, 3);
  EXPECT_EQ(Sheet(open.Book)->GetCell(0, 0)->AsString(), u"quarterly figures");
  EXPECT_EQ(Utf8(open.Book.Password()), "right one");
}

TEST(TdxSpreadSheetXLSXEncryption, APackageUnderTheDefaultPasswordOpensWithoutAsking) {
  TdxSpreadSheet source;
  FillPasswordSample(source);
  platform::MemoryStream plain(Save(source));
  platform::MemoryStream encrypted;
  TdxOLECryptoContainer::Encrypt(plain, encrypted, &TdxOLECryptoContainerEncryptorStandard::Create,
                                 TdxSpreadSheetXLSXFormat::DefaultEncryptionPassword());
  TdxSpreadSheet book;
  TPasswordDouble dialog;
  dialog.Install(book);
  Load(book, encrypted.Data());
  EXPECT_EQ(dialog.Asked, 0);
  EXPECT_EQ(Describe(book), Describe(source));
  EXPECT_TRUE(book.Password().empty());  // nothing the user set, so a save stays plain
  EXPECT_FALSE(IsCompoundFile(Save(book)));

  // A password left from an earlier file is not this file's: after a plain package or one under
  // the default password the workbook holds none, and its next save is plain.
  for (const std::vector<uint8_t>& file : {encrypted.Data(), Save(source)}) {
    TdxSpreadSheet reused;
    reused.SetPassword(u"earlier file");
    Load(reused, file);
    EXPECT_TRUE(reused.Password().empty());
    EXPECT_FALSE(IsCompoundFile(Save(reused)));
  }
}

TEST(TdxSpreadSheetXLSXEncryption, NewPackagesAreAgileAndAStandardOneStaysStandard) {
  auto schemeOf = [](const std::vector<uint8_t>& AData) {
    platform::MemoryStream stream(AData);
    return TdxOLECryptoContainer::EncryptorID(stream);
  };
  EXPECT_EQ(schemeOf(SavedWithPassword(u"new")), TdxOLECryptoContainerEncryptorAgile::kID);

  TdxSpreadSheet source;
  FillPasswordSample(source);
  platform::MemoryStream plain(Save(source));
  platform::MemoryStream standard;
  TdxOLECryptoContainer::Encrypt(plain, standard, &TdxOLECryptoContainerEncryptorStandard::Create, u"old");
  TdxSpreadSheet book;
  book.SetPassword(u"old");
  Load(book, standard.Data());
  EXPECT_EQ(Describe(book), Describe(source));
  const std::vector<uint8_t> again = Save(book);
  EXPECT_EQ(schemeOf(again), TdxOLECryptoContainerEncryptorStandard::kID);
  // Opened from an Agile package, the same workbook is saved Agile again.
  Load(book, SavedWithPassword(u"old"));
  EXPECT_EQ(schemeOf(Save(book)), TdxOLECryptoContainerEncryptorAgile::kID);
  TdxSpreadSheet reread;
  reread.SetPassword(u"old");
  Load(reread, again);
  EXPECT_EQ(Describe(reread), Describe(source));
}

TEST(TdxSpreadSheetXLSXEncryption, DamagedEncryptedPackagesGiveAClearError) {
  const std::vector<uint8_t> data = SavedWithPassword(u"pw");
  // The right password over something that is not a workbook package.
  platform::MemoryStream garbage(std::vector<uint8_t>(3000, 0x5A));
  platform::MemoryStream notAPackage;
  TdxOLECryptoContainer::Encrypt(garbage, notAPackage, &TdxOLECryptoContainerEncryptorStandard::Create,
                                 u"pw");
  // The compound file cut short, and one with its sectors scrambled past the header.
  std::vector<uint8_t> truncated(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(data.size() / 2));
  std::vector<uint8_t> scrambled = data;
  for (size_t i = 512; i < scrambled.size(); i += 7) scrambled[i] ^= 0xA5;

  struct TCase {
    const char* Name;
    std::vector<uint8_t> Data;
  };
  for (const TCase& c : std::vector<TCase>{{"not a package inside", notAPackage.Data()},
                                           {"truncated", truncated},
                                           {"scrambled", scrambled}}) {
    SCOPED_TRACE(c.Name);
    TOpenWorkbook open;
    TPasswordDouble dialog{{String(u"pw"), String(u"pw"), String(u"pw")}};
    dialog.Install(open.Book);
    try {
      Load(open.Book, c.Data);
      ADD_FAILURE() << "the damaged file was accepted";
    } catch (const platform::AbortException&) {
      ADD_FAILURE() << "a damaged file must not end silently";
    } catch (const platform::Exception& e) {
      // As a damaged plain package reads; the message never shows the password.
      EXPECT_EQ(Utf8(e.Message()), "Unsupported document type");
    }
    open.ExpectUnchanged();
  }
}

TEST(TdxSpreadSheetXLSXEncryption, AnUnknownEncryptionSchemeIsNamedByItsVersion) {
  // A sound compound file whose "EncryptionInfo" declares version 3.2, which nothing reads.
  platform::MemoryStream file;
  {
    TdxOLEDocument document(&file, TdxOLEDocumentMode::dmWriting);
    TdxOLEDocumentDirectoryEntry* root =
        document.CreateDirEntry(u"Root Entry", TdxOLEDocumentDirectoryEntryType::ET_ROOT, false);
    const std::vector<uint8_t> info{0x03, 0x00, 0x02, 0x00, 0x24, 0x00, 0x00, 0x00};
    document.CreateStream(root, u"EncryptionInfo")->Write(info.data(), static_cast<int64_t>(info.size()));
    const std::vector<uint8_t> package(5000, 0x11);
    document.CreateStream(root, u"EncryptedPackage")
        ->Write(package.data(), static_cast<int64_t>(package.size()));
    document.Commit();
  }
  TOpenWorkbook open;
  TPasswordDouble dialog;
  dialog.Install(open.Book);
  EXPECT_THROW_MESSAGE(Load(open.Book, file.Data()), EdxOLECryptoContainerError,
                       u"Unsupported encryptor (Code: 131075).");
  EXPECT_EQ(dialog.Asked, 0);
  open.ExpectUnchanged();
}

}  // namespace
