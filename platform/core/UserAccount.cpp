#include "platform/core/UserAccount.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace platform {

String UserDisplayName() {
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr) {
    // The full name is the first comma-separated field of the account's comment.
    std::string fullName = found->pw_gecos != nullptr ? found->pw_gecos : "";
    fullName = fullName.substr(0, fullName.find(','));
    if (!fullName.empty()) return FromUtf8(fullName);
    if (found->pw_name != nullptr && *found->pw_name != '\0') return FromUtf8(found->pw_name);
  }
  for (const char* variable : {"USER", "LOGNAME"})
    if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return FromUtf8(value);
  return String();
}

}  // namespace platform
