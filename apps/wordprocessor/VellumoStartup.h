#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/String.h"

// What the word processor registers before its first window: the document formats (plain
// text, RTF, DOCX, DOC, HTML) and the editing commands with their shortcuts. Repeated calls do
// nothing.
void dxVellumoInitializeEngine();

// The spell checker's dictionaries: "$" in a path stands for the dictionary folder.
struct TVellumoDictionary {
  const char16_t* DictionaryPath;
  const char16_t* GrammarPath;
  uint32_t Language;
};
inline constexpr TVellumoDictionary kVellumoDictionaries[] = {
    {u"$ru_RU.dic", u"$ru_RU.aff", 1049},
    {u"$en_US.dic", u"$en_US.aff", 1033},
};
// The folder "$" names (with its trailing separator): "Spell/" beside the program when the
// program ships its dictionaries, else the system's "/usr/share/hunspell/".
String dxVellumoDictionaryFolder(const String& AProgramFolder);
// The user's own dictionary, the words "Добавить в словарь" adds: "VCustom.dic" in the profile's
// data folder (AProfileFolder, dxAppDataFolder()); empty without a folder.
String dxVellumoUserDictionaryPath(const String& AProfileFolder);
// APath with every "$" replaced by AFolder.
String dxVellumoResolveDictionaryPath(const String& APath, const String& AFolder);
// The hook the spelling support fills: called by the main window as it is made, with the
// dictionaries resolved; until then no dictionary loads.
std::function<void(const std::vector<TVellumoDictionary>& ADictionaries, const String& AFolder)>&
dxVellumoLoadDictionariesHook();

// The English hyphenation patterns: "Hyphenation/hyph_en_US.dic" beside the program when the
// program ships them, else the system's "/usr/share/hyphen/hyph_en_US.dic".
String dxVellumoHyphenationDictionary(const String& AProgramFolder);
// The Russian patterns: "Hyphenation/hyph_ru_RU.dic" beside the program, else the system's
// "/usr/share/hyphen/hyph_ru_RU.dic" (package hyphen-ru).
String dxVellumoRussianHyphenationDictionary(const String& AProgramFolder);
// Makes the patterns of AFileName (English) and ARussianFileName every new document's
// hyphenator, for the documents that hyphenate automatically: each word by its language's
// patterns. A missing or broken file leaves its language's words unbroken; the answer is the
// reasons, empty when the patterns loaded.
String dxVellumoLoadHyphenation(const String& AFileName, const String& ARussianFileName = String());
