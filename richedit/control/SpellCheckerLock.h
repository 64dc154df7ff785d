#pragma once

// The one lock of spell checking (declared with the managers it guards).
#include "richedit/model/editing/SpellCheckerManager.h"
