#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/String.h"

namespace platform {

struct HttpDownloadLimits {
  int64_t MaxBytes = 0;             // more bytes than this fail the download
  int32_t TimeOutMilliseconds = 0;  // a transfer that stalls this long fails
  int32_t MaxRedirects = 5;
};

// A GET of an HTTP or HTTPS address into AOut, blocking the calling thread. Certificates and host
// names are checked in full; a redirect may not go from HTTPS to HTTP. False on any failure:
// another scheme, no application object to run the transfer, a status other than success, the
// time-out, the size limit, or ACancel answering true. Needs the toolkit's application object.
bool HttpDownload(const String& AUrl, const HttpDownloadLimits& ALimits, const std::function<bool()>& ACancel,
                  std::vector<uint8_t>& AOut);

}  // namespace platform
