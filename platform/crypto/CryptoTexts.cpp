#include "platform/crypto/CryptoTexts.h"

#include <mutex>

const platform::ResourceString sdxOleCryptoContainerInternalError{
    "sdxOleCryptoContainerInternalError",
    u"Internal error occurred while processing a password protected document."};
const platform::ResourceString sdxOleCryptoContainerInvalidPassword{
    "sdxOleCryptoContainerInvalidPassword", u"The password you supplied is not correct."};
const platform::ResourceString sdxOleCryptoContainerUnsupportedEncryptor{
    "sdxOleCryptoContainerUnsupportedEncryptor", u"Unsupported encryptor (Code: %d)."};

void RegisterCryptoTexts() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& localizer = platform::Localizer::Instance();
    localizer.RegisterProduct(u"Crypto",
                              {&sdxOleCryptoContainerInternalError, &sdxOleCryptoContainerInvalidPassword,
                               &sdxOleCryptoContainerUnsupportedEncryptor});
    localizer.AddTranslation(1049, sdxOleCryptoContainerInternalError.Identifier,
                             u"Произошла внутренняя ошибка при обработке защищенного паролем документа.");
    localizer.AddTranslation(1049, sdxOleCryptoContainerInvalidPassword.Identifier,
                             u"Пароль, который вы указали, неверен.");
    localizer.AddTranslation(1049, sdxOleCryptoContainerUnsupportedEncryptor.Identifier,
                             u"Неподдерживаемый шифратор (код: %d).");
  });
}
