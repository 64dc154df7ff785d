#pragma once

#include "platform/core/String.h"

namespace platform {

// The name of the user running the program as the system's account tells it: the account's full
// name, else the login name, else "" when the process belongs to no known account.
String UserDisplayName();

}  // namespace platform
