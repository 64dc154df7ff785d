#pragma once

#include <cstdint>

#include "platform/core/Stream.h"
#include "platform/crypto/Crypto.h"

// Helpers that the encrypted-package sources share; not for other callers.
namespace platform::crypto::container {

// Raises EdxOLECryptoContainerError with "Internal error occurred while processing a password
// protected document.".
[[noreturn]] void ThrowInternalError();
// Little-endian reads that raise the internal error at the end of the stream.
uint32_t ReadUInt32(platform::Stream& AStream);
Bytes ReadBytes(platform::Stream& AStream, int64_t ACount);
void WriteUInt16(platform::Stream& AStream, uint16_t AValue);
void WriteUInt32(platform::Stream& AStream, uint32_t AValue);
void WriteBytes(platform::Stream& AStream, const Bytes& AData);

}  // namespace platform::crypto::container
