#pragma once

#include "platform/core/String.h"

// What the word processor registers before its first window: the document formats (plain
// text, RTF, DOCX, DOC, HTML) and the editing commands with their shortcuts. Repeated calls do
// nothing.
void dxVellumoInitializeEngine();

// The hook of the spell checker's dictionaries: "$" in a dictionary or affix path stands for the
// program's folder (with its trailing separator) when the dictionaries ship with the program,
// else for the system's dictionary folder "/usr/share/hunspell/".
String dxVellumoResolveDictionaryPath(const String& APath, const String& AProgramFolder);
