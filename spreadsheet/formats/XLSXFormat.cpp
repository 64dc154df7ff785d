#include "spreadsheet/formats/XLSXFormat.h"

#include <algorithm>
#include <mutex>

#include "platform/core/OLEDocument.h"
#include "platform/crypto/OLECryptoContainer.h"
#include "spreadsheet/formats/FormatTexts.h"
#include "spreadsheet/formats/XLSXReader.h"
#include "spreadsheet/formats/XLSXWriter.h"
#include "spreadsheet/model/CoreTexts.h"
#include "spreadsheet/model/SpreadSheet.h"

namespace {

// How many passwords the user may give for an encrypted package before the open fails.
constexpr int32_t kUserPasswordAttempts = 3;

// The reader of a decrypted package, which it owns. The holder is the first base, so the
// package exists before the reader is created on it and outlives it.
struct TDecryptedPackageHolder {
  explicit TDecryptedPackageHolder(std::unique_ptr<platform::MemoryStream> APackage)
      : FPackage(std::move(APackage)) {}
  // The plain package is what the password protects: it leaves no copy in freed memory.
  ~TDecryptedPackageHolder() { std::fill(FPackage->Data().begin(), FPackage->Data().end(), uint8_t{0}); }
  std::unique_ptr<platform::MemoryStream> FPackage;
};

class TdxSpreadSheetXLSXDecryptedReader : private TDecryptedPackageHolder, public TdxSpreadSheetXLSXReader {
 public:
  TdxSpreadSheetXLSXDecryptedReader(TdxCustomSpreadSheet* ASpreadSheet,
                                    std::unique_ptr<platform::MemoryStream> APackage)
      : TDecryptedPackageHolder(std::move(APackage)), TdxSpreadSheetXLSXReader(ASpreadSheet, *FPackage) {}
};

void WipePassword(String& APassword) {
  std::fill(APassword.begin(), APassword.end(), Char(0));
  APassword.clear();
}

}  // namespace

String& TdxSpreadSheetXLSXFormat::DefaultEncryptionPassword() {
  static String password = u"VelvetSweatshop";
  return password;
}

const String& TdxSpreadSheetXLSXFormat::StandardEncryptionScheme() {
  static const String scheme = u"OOXML Standard";
  return scheme;
}

bool TdxSpreadSheetXLSXFormat::CanReadFromStream(platform::Stream& AStream) const {
  const int64_t position = AStream.Position();
  bool result = false;
  try {
    if (TdxOLECryptoContainer::IsOurStream(AStream)) {
      result = true;
    } else {
      TdxSpreadSheetXLSXReader reader(nullptr, AStream);
      reader.IgnoreMessages = {TdxSpreadSheetMessageType::ssmtError, TdxSpreadSheetMessageType::ssmtWarning,
                               TdxSpreadSheetMessageType::ssmtHint};
      String name;
      result = reader.GetWorkbookFileName(name);
    }
  } catch (const EdxSpreadSheetPackageLimitError&) {
    result = true;  // a package, too large to be read: the reader says so
  } catch (const std::exception&) {
    result = false;
  }
  AStream.SetPosition(position);
  return result;
}

std::unique_ptr<TdxSpreadSheetCustomReader> TdxSpreadSheetXLSXFormat::CreateReader(
    TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream) const {
  // The passwords tried, in order: the workbook's own (when set), the default password that
  // packages encrypted without a user password carry, then up to three from the user.
  String password = ASpreadSheet != nullptr ? ASpreadSheet->OpeningPassword() : String();
  const String& defaultPassword = DefaultEncryptionPassword();
  bool defaultTried = defaultPassword.empty() || password == defaultPassword;
  const int32_t attempts = kUserPasswordAttempts + (defaultTried ? 0 : 1);
  auto askPassword = [&](String& APassword) {
    WipePassword(APassword);
    if (!defaultTried) {
      defaultTried = true;
      APassword = defaultPassword;
      return true;
    }
    return ASpreadSheet != nullptr && ASpreadSheet->OnGetPassword &&
           ASpreadSheet->OnGetPassword(*ASpreadSheet, APassword);
  };
  std::unique_ptr<platform::MemoryStream> package;
  bool decrypted = false;
  const uint32_t scheme = TdxOLECryptoContainer::EncryptorID(AStream);
  try {
    decrypted = TdxOLECryptoContainer::Decrypt(AStream, package, attempts, askPassword, password);
  } catch (const EdxOLEDocument&) {
    // A compound file whose structure does not hold together is no package this format reads.
    WipePassword(password);
    throw EdxSpreadSheetReaderError(platform::GetResourceString(sdxErrorInvalidDocumentType));
  } catch (...) {
    WipePassword(password);
    throw;
  }
  // The workbook keeps the password that opened it, so saving it again encrypts it again, and
  // nothing for a plain package or one under the default password: a password given for an
  // earlier file must not encrypt this one. A failed load puts the workbook's earlier password
  // back with the rest of it.
  if (ASpreadSheet != nullptr) {
    const bool keepsPassword = decrypted && password != defaultPassword;
    ASpreadSheet->SetPassword(keepsPassword ? password : String());
    ASpreadSheet->SetEncryptionScheme(keepsPassword && scheme == TdxOLECryptoContainerEncryptorStandard::kID
                                          ? StandardEncryptionScheme()
                                          : String());
  }
  WipePassword(password);
  if (!decrypted) return std::make_unique<TdxSpreadSheetXLSXReader>(ASpreadSheet, AStream);
  return std::make_unique<TdxSpreadSheetXLSXDecryptedReader>(ASpreadSheet, std::move(package));
}

String TdxSpreadSheetXLSXFormat::GetDescription() const {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(sdxXLSXFormatDescription);
}

String TdxSpreadSheetXLTXFormat::GetDescription() const {
  RegisterSpreadSheetFormatTexts();
  return platform::GetResourceString(sdxXLTXFormatDescription);
}

TdxSpreadSheetCustomReaderClass TdxSpreadSheetXLSXFormat::GetReader() const {
  return &dxSpreadSheetReaderFactory<TdxSpreadSheetXLSXReader>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetXLSXFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXLSXWriter>;
}

TdxSpreadSheetCustomWriterClass TdxSpreadSheetXLTXFormat::GetWriter() const {
  return &dxSpreadSheetWriterFactory<TdxSpreadSheetXLTXWriter>;
}

void dxSpreadSheetRegisterXLSXFormats() {
  static std::once_flag once;
  std::call_once(once, [] {
    dxSpreadSheetFormat<TdxSpreadSheetXLSXFormat>()->Register();
    dxSpreadSheetFormat<TdxSpreadSheetXLTXFormat>()->Register();
  });
}
