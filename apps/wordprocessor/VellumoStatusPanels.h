#pragma once

#include <QLabel>
#include <cstdint>

#include "platform/core/String.h"

class TdxRibbonStatusBar;
class TdxRichEditControl;
class TdxRichEditRulerOwner;

// The words of a text: runs of characters that are neither white space nor controls (the
// document's paragraph, cell and field marks among them), each counted when it holds a letter or
// a digit, so that a dash between spaces is no word.
int64_t dxVellumoCountWords(StringView AText);
// The language of the text at APosition (0-based) as the spell checker and the hyphenation take
// it, from the script of the nearest letter of its word or, failing that, the letters before it
// in the text: 1049 (Russian) for Cyrillic, 1033 (English) for any other script; 1049, the
// program's own language, when no letter comes before.
uint32_t dxVellumoTextLanguage(StringView AText, int32_t APosition);

// The word processor's document panels of the status bar, in two toolbar panels (the zoom's is the
// third): the caret's page and the page count ("Страница 2 из 5") with the document's word count
// ("Число слов: 120"), then the language at the caret ("русский"). Refresh reads them from the
// editor: the page on every call (the background formatter adds pages without an event), the
// words only after SetContentChanged, the language after that or a caret move.
class TVellumoStatusPanels {
 public:
  TVellumoStatusPanels(TdxRibbonStatusBar& AStatusBar, TdxRichEditControl& AEditor,
                       TdxRichEditRulerOwner& AOwner);

  QLabel& PagePanel() const { return *FPage; }
  QLabel& WordsPanel() const { return *FWords; }
  QLabel& LanguagePanel() const { return *FLanguage; }
  void SetContentChanged() { FContentChanged = true; }
  void Refresh();

 private:
  TdxRichEditControl& FEditor;
  TdxRichEditRulerOwner& FOwner;  // reads the caret's page from the layout
  QLabel* FPage = nullptr;        // in the status bar
  QLabel* FWords = nullptr;
  QLabel* FLanguage = nullptr;
  bool FContentChanged = true;
  int32_t FCaret = -1;
};
