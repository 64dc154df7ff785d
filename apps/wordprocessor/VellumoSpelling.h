#pragma once

#include <vector>

#include "apps/wordprocessor/VellumoStartup.h"

class TdxCustomSpellChecker;

// The spell checker of the word processor: one for the process (the component allows no second
// one), shared by every window and kept until the program ends. The first call makes it with
// ADictionaries, "$" in their paths standing for AFolder, loads them on a thread of their own and
// turns checking as you type on; later calls answer the same checker.
TdxCustomSpellChecker& dxVellumoSpellChecker(const std::vector<TVellumoDictionary>& ADictionaries,
                                             const String& AFolder);
// The checker made so far; none before the first window.
TdxCustomSpellChecker* dxVellumoCurrentSpellChecker();
// Fills the dictionaries hook the main window calls (dxVellumoLoadDictionariesHook) with the one
// above; dxVellumoInitializeEngine calls it.
void dxVellumoInstallSpelling();
