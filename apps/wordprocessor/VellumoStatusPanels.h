#pragma once

#include <QLabel>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

class TdxDocumentModel;
class TdxSimplePieceTable;
struct TdxDocumentUpdateCompleteEventArgs;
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
// The text of ALength characters at ALogPosition of a piece table as a reader sees it: the codes
// of its fields (PAGE, NUMPAGES, HYPERLINK "https://...") blanked out, their results kept, so that
// a field's code never speaks for the language of the text around it. One character a position of
// the range (clipped to the text), a picture or a mark without text as a space.
String dxVellumoVisibleText(const TdxSimplePieceTable& APieceTable, int32_t ALogPosition, int32_t ALength);
// Whether a text holds a letter of any script.
bool dxVellumoHasLetter(StringView AText);

// The words of a document's main text, kept per paragraph: an edit marks the paragraphs it
// touched, and Count counts those again (a word never spans a paragraph mark), so typing into a long
// document costs the typed paragraph, not the document. A change that names no range (a load, a
// new layout of the whole document, an edit in a header or a note besides) counts everything once.
class TVellumoWordCounter {
 public:
  explicit TVellumoWordCounter(TdxDocumentModel& AModel);
  ~TVellumoWordCounter();
  TVellumoWordCounter(const TVellumoWordCounter&) = delete;
  TVellumoWordCounter& operator=(const TVellumoWordCounter&) = delete;

  TdxDocumentModel& Model() const { return FModel; }
  // The words now; counts the paragraphs marked since the last call.
  int64_t Count();
  // Paragraphs whose words the next Count reads again.
  int32_t PendingParagraphs() const;

 private:
  static constexpr int32_t kUnknown = -1;
  void NoteUpdate(const TdxDocumentUpdateCompleteEventArgs& AArgs);
  void MarkAll();

  TdxDocumentModel& FModel;      // not owned; outlives the counter
  std::vector<int32_t> FCounts;  // per paragraph of the main text; kUnknown: to count
  int64_t FKnownTotal = 0;       // the sum of the counts that are known
  bool FAll = true;              // every paragraph is to be counted
  uint64_t FClearedToken = 0;    // the model's events
  uint64_t FUpdateToken = 0;
};

// The word processor's document panels of the status bar, in two toolbar panels (the zoom's is the
// third): the caret's page and the page count ("Страница 2 из 5") with the document's word count
// ("Число слов: 120"), then the language at the caret ("русский"; where the text around the caret
// has no letter, a header of page numbers say, the main text's). Refresh reads them from the
// editor: the page on every call (the background formatter adds pages without an event), the
// words only after SetContentChanged, the language after that or a caret move.
class TVellumoStatusPanels {
 public:
  TVellumoStatusPanels(TdxRibbonStatusBar& AStatusBar, TdxRichEditControl& AEditor,
                       TdxRichEditRulerOwner& AOwner);
  ~TVellumoStatusPanels();
  TVellumoStatusPanels(const TVellumoStatusPanels&) = delete;
  TVellumoStatusPanels& operator=(const TVellumoStatusPanels&) = delete;

  QLabel& PagePanel() const { return *FPage; }
  QLabel& WordsPanel() const { return *FWords; }
  QLabel& LanguagePanel() const { return *FLanguage; }
  void SetContentChanged() { FContentChanged = true; }
  void Refresh();
  // The page (0-based) the caret is on as the screen shows it, in the main text or in the header,
  // footer or text box being edited; -1 while the layout does not tell.
  int32_t CaretPage() const;

 private:
  TdxRichEditControl& FEditor;
  TdxRichEditRulerOwner& FOwner;  // reads the caret's page from the layout
  QLabel* FPage = nullptr;        // in the status bar
  QLabel* FWords = nullptr;
  QLabel* FLanguage = nullptr;
  bool FContentChanged = true;
  int32_t FCaret = -1;
  // Of the editor's document; let go of before a load replaces the document.
  std::unique_ptr<TVellumoWordCounter> FWordCounter;
  uint64_t FReplacedToken = 0;
};
