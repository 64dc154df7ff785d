#include "platform/crypto/CryptoTexts.h"

#define OFFICE_TEXT OFFICE_TEXT_DEFINE
#include "platform/crypto/Texts.def"
#undef OFFICE_TEXT

namespace {

constexpr platform::TextTableRow kCryptoTextRows[] = {
#define OFFICE_TEXT OFFICE_TEXT_ROW
#include "platform/crypto/Texts.def"
#undef OFFICE_TEXT
};

constinit platform::TextTable gCryptoTexts{u"Crypto", kCryptoTextRows};

// Registered when the library starts, as the texts must be listed before anyone reads them.
struct CryptoTextsRegistration {
  CryptoTextsRegistration() { gCryptoTexts.Register(); }
} gCryptoTextsRegistration;

}  // namespace

platform::TextTable& CryptoTextTable() { return gCryptoTexts; }

void RegisterCryptoTexts() { gCryptoTexts.Register(); }
