// One keystroke as the user feels it, in the editor control offscreen: the insert-text command,
// the paint of the visible page, then the background layout that the keystroke leaves, run until
// the layout is idle again (every page laid out and given its final formatting), before the next
// key. The document flows (no page breaks) in paragraphs of about six lines, or of 10,000
// characters (about 110 lines, two to three pages), 100 or 500 pages long, plain or a report
// (page numbers in the footers, small tables, a landscape second half); the caret is on page 10,
// on the middle page or on the last page: a few words into the second paragraph that begins
// there, or, in long paragraphs, halfway down the page.
//
// The paint is either what the shown control paints on its own (the queued repaint of the region
// the keystroke changed, through the window's backing store: what a user sees) or a render of the
// whole control into a picture (the last argument 1), the cost of a full repaint.
//
// Printed, per keystroke in milliseconds: key_to_paint (command and paint; paint_median_ms is its
// part after the command) and background (the layout to idle, wall time; the UI thread does it,
// formatting as the worker would), each as median and 99th percentile; painted_share is the share
// of the control's pixels a keystroke repainted; background_cpu is the process's processor time of
// the background part (the worker included, should it have taken the baton). A keystroke that changes no line
// break below its paragraph should cost the same background work on any page of any length of document.
//
// Figures (Release, loaded machine; the table in bench/README.md): keeping the rows after the typed
// paragraph took the plain document's median key to paint on page 10 of 500 pages from 11.5-13.6 ms
// to 7.8-8.1 ms, on its last page from 11.4-12.8 to 7.9-9.1 ms; the background median stays 0.01 ms.
// Paragraphs of 10,000 characters took 17-24 ms a key, then 8-17 ms once a paragraph measured again
// kept the boxes of the runs the key left alone and the next paragraph's rows were kept: what is
// left is mostly the rows after the edit, laid out to the paragraph's end, and their pages' final
// formatting. Taking the rest of the paragraph from its rows once a row laid out again ends as
// one of them ended (paragraph_rest_kept: 51 to 56 of the 60 keys) took the 500-page document's
// 10,000-character paragraphs on the middle page from 9.3-10.3 ms to 7.5-8.0 ms a key, on the
// last page from 8.0-10.5 to 7.0-8.4 ms; on page 10, where little of the paragraph follows the
// caret on the page shown, 7.4-7.6 ms before and 7.8-8.4 ms after are within the noise. The slowest
// key is nearly always the first (FELT_KEYSTROKE_SLOWEST=N lists them): pages under a pending run
// shift answering the caret's search without moving their boxes, and the next paragraph's record
// following its moved boxes instead of being measured again at the paint, took the report's
// six-line p99 from 3.2-5.7 ms to 2.7-4.4 ms and its long paragraphs' on page 10 and the middle
// from 6.1-10.0 to 5.6-6.5 ms (two rounds on a loaded machine; the plain document's within noise).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QRegion>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/qt/EditorBenchSupport.h"
#include "platform/core/Stream.h"
#include "richedit/commands/CommandRegistration.h"
#include "richedit/control/ControlCommandRegistry.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/formats/DocumentFormatsStartup.h"
#include "richedit/formats/DocumentModelFormats.h"
#include "richedit/formats/docx/DocxFormat.h"
#include "richedit/formats/rtf/RtfFormat.h"
#include "richedit/layout/DocumentFormattingController.h"
#include "richedit/layout/LayoutView.h"
#include "richedit/model/boxes/Box.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/boxes/DocumentLayoutPosition.h"
#include "richedit/model/boxes/Page.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/tables/TableCellsManager.h"
#include "richedit/view/BackgroundFormatter.h"
#include "richedit/view/PageViewInfoGenerator.h"
#include "richedit/view/RichEditView.h"

namespace {

double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// AParagraphs paragraphs of ASentences sentences (six: about six lines), flowing from page to
// page. A report has, besides, bold and Cyrillic words in every sentence (a few runs a line), a
// page number in every footer, a table of two rows every 40 paragraphs and a landscape section
// from its middle on.
std::string FlowingRtf(int32_t AParagraphs, bool AReport, int32_t ASentences) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22";
  if (AReport) rtf += "{\\footer\\pard\\qc Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}";
  for (int32_t p = 0; p < AParagraphs; ++p) {
    if (AReport && p == AParagraphs / 2) rtf += "\\sect\\sectd\\lndscpsxn\\pgwsxn15840\\pghsxn12240 ";
    if (AReport && p % 40 == 5)
      rtf +=
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl one\\cell two\\cell\\row"
          "\\trowd\\cellx3000\\cellx6000\\pard\\intbl three\\cell four\\cell\\row";
    rtf += "\\pard\\sa120 ";
    for (int32_t s = 0; s < ASentences; ++s)
      rtf +=
          AReport
              ? "A sentence of {\\b bold} prose with a \\u1089?\\u1083?\\u1086?\\u1074?\\u1086? that fills "
                "most of a line, as a report does. "
              : "A sentence of ordinary prose that fills most of a line of the page, as a report does. ";
    rtf += "\\par";
  }
  return rtf + "}";
}

void Load(TdxRichEditControl& AControl, int32_t AParagraphs, bool AReport, int32_t ASentences) {
  const std::string rtf = FlowingRtf(AParagraphs, AReport, ASentences);
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  AControl.InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  AControl.InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
}

// FELT_KEYSTROKE_DOCX names a document of one's own to type into instead (its own length).
void LoadDocx(TdxRichEditControl& AControl, const char* AFileName) {
  platform::FileStream stream(platform::FromUtf8(AFileName), platform::FileMode::OpenRead);
  AControl.InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::OpenXml);
  AControl.InnerControl()->BackgroundFormatter()->WaitForPrimaryLayoutComplete();
}

int32_t PageCount(TdxRichEditControl& AControl) {
  return AControl.InnerControl()->DocumentLayout()->Pages().Count();
}

// Counts the paint events the shown control takes, and the pixels they ask for.
class TdxPaintCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() == QEvent::Paint) {
      ++Paints;
      for (const QRect& rect : static_cast<QPaintEvent*>(AEvent)->region())
        Pixels += static_cast<int64_t>(rect.width()) * rect.height();
    }
    return false;
  }
  int64_t Paints = 0;
  int64_t Pixels = 0;
};

double Percentile(std::vector<double> AValues, int32_t APercent) {
  if (AValues.empty()) return 0;
  std::sort(AValues.begin(), AValues.end());
  return AValues[std::min(AValues.size() - 1, AValues.size() * static_cast<size_t>(APercent) / 100)];
}

// What one keystroke did, for the list of the slowest keys (FELT_KEYSTROKE_SLOWEST=N prints the N
// slowest of each case): its times, what its layout took from the rows and pages it kept, and how
// much of the control it repainted.
struct TdxKeyRecord {
  int32_t Index = 0;
  double KeyToPaint = 0;
  double Command = 0;
  double Background = 0;
  int32_t RestKept = 0;        // the paragraph's rest taken from its kept rows (0 or 1)
  int32_t RestoredPages = 0;   // the old pages the command's layout put back
  int32_t PagesBefore = 0;     // pages laid out when the key came
  int32_t PagesAtPaint = 0;    // pages laid out when it had painted
  int32_t RestoredAtIdle = 0;  // and with the background layout's
  int64_t PaintedPixels = 0;
};

void PrintSlowestKeys(benchmark::State& AState, std::vector<TdxKeyRecord> AKeys) {
  const char* wanted = std::getenv("FELT_KEYSTROKE_SLOWEST");
  if (wanted == nullptr) return;
  const size_t count = std::min(AKeys.size(), static_cast<size_t>(std::max(0, std::atoi(wanted))));
  std::partial_sort(AKeys.begin(), AKeys.begin() + static_cast<std::ptrdiff_t>(count), AKeys.end(),
                    [](const TdxKeyRecord& A, const TdxKeyRecord& B) { return A.KeyToPaint > B.KeyToPaint; });
  std::printf("slowest keys of %lld/%lld/%lld/%lld/%lld\n", static_cast<long long>(AState.range(0)),
              static_cast<long long>(AState.range(1)), static_cast<long long>(AState.range(2)),
              static_cast<long long>(AState.range(3)), static_cast<long long>(AState.range(4)));
  for (size_t k = 0; k < count; ++k) {
    const TdxKeyRecord& key = AKeys[k];
    std::printf(
        "  key %2d: key_to_paint %6.2f ms (command %6.2f), background %7.2f ms, rest kept %d, pages "
        "put back %d (%d at idle), pages %d -> %d, painted %lld px\n",
        key.Index, key.KeyToPaint, key.Command, key.Background, key.RestKept, key.RestoredPages,
        key.RestoredAtIdle, key.PagesBefore, key.PagesAtPaint, static_cast<long long>(key.PaintedPixels));
  }
  std::fflush(stdout);
}

// BM_FeltFirstKeystroke: before each key the caret goes on to the next paragraph, a few words in,
// and from the fourth back to the first (untimed, its repaint painted; the view does not scroll):
// every key is the first into its paragraph since the caret left it.
bool GMoveCaretBeforeEachKey = false;

// Args: the document's pages; the caret's page: 0 for page 10, 1 for the middle, 2 for the last;
// 1 for a report (footers, tables, two sections), 0 for plain paragraphs; the paint: 0 for what the
// shown control paints (the queued repaint of the region the keystroke changed, through the
// window's backing store), 1 for a render of the whole control into a picture; 0 for paragraphs
// of about six lines, 1 for paragraphs of 10,000 characters.
void BM_FeltKeystroke(benchmark::State& AState) {
  if (QApplication::instance() == nullptr) EditorBenchApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  InitializeOpenXmlFormat();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
  const auto pages = static_cast<int32_t>(AState.range(0));
  TdxRichEditControl control;
  control.resize(900, 700);
  if (control.InnerControl()->BackgroundFormatter() == nullptr) {
    AState.SkipWithError("the control has no layout");
    return;
  }
  // The paragraphs that fill the pages asked for: estimated from 20 pages' worth.
  const bool report = AState.range(2) != 0;
  const bool longParagraphs = AState.range(4) != 0;
  const int32_t sentences = longParagraphs ? 10000 / 90 : 6;  // a sentence is about 90 characters
  if (const char* docx = std::getenv("FELT_KEYSTROKE_DOCX")) {
    LoadDocx(control, docx);
  } else {
    int32_t paragraphs = longParagraphs ? 12 : 200;
    Load(control, paragraphs, report, sentences);
    paragraphs =
        static_cast<int32_t>(static_cast<int64_t>(paragraphs) * pages / std::max(PageCount(control), 1));
    Load(control, paragraphs, report, sentences);
  }
  const int32_t laidOutPages = PageCount(control);
  const int32_t caretPage = AState.range(1) == 0   ? 9
                            : AState.range(1) == 1 ? laidOutPages / 2
                                                   : laidOutPages - 1;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  TdxBackgroundFormatter& formatter = *control.InnerControl()->BackgroundFormatter();
  // The second paragraph that begins on the caret's page, a few words in; in long paragraphs the
  // middle of the page, out of any table.
  const TdxPage& page = *control.InnerControl()->DocumentLayout()->Pages()[caretPage];
  int32_t start = 0;
  if (longParagraphs) {
    const int32_t first = page.GetFirstPosition(&table).LogPosition();
    start = first + (page.GetLastPosition(&table).LogPosition() - first) / 2;
    while (start < table.DocumentEndLogPosition() &&
           table.TableCellsManager()->GetCell(table.FindParagraphIndex(start)))
      start = table.Paragraphs()->GetItem(table.FindParagraphIndex(start))->EndLogPosition() + 1;
  } else {
    int32_t paragraph =
        std::min(page.GetFirstPosition(&table).ParagraphIndex() + 1, table.Paragraphs()->Count() - 1);
    while (paragraph + 1 < table.Paragraphs()->Count() && table.TableCellsManager()->GetCell(paragraph))
      ++paragraph;
    start = table.Paragraphs()->GetItem(paragraph)->LogPosition() + 20;
  }
  model.Selection()->SetStart(start);
  model.Selection()->SetEnd(start);
  control.InnerControl()->BeginDocumentRendering();
  control.ActiveView()->ScrollToPage(caretPage);
  control.InnerControl()->EndDocumentRendering();
  const bool whole = AState.range(3) != 0;
  QImage image(control.size(), QImage::Format_ARGB32_Premultiplied);
  TdxPaintCounter counter;
  if (whole) {
    control.render(&image);
  } else {
    control.show();
    QApplication::processEvents();
    control.installEventFilter(&counter);
  }
  formatter.BeginDocumentRendering();
  formatter.EndDocumentRendering();
  if (!whole) QApplication::processEvents();
  counter.Paints = counter.Pixels = 0;
  const uint64_t framesBefore = control.FrameRecordCount();

  const String typed = u"The quick brown fox jumps over the lazy dog. ";
  std::vector<double> keyToPaint;
  std::vector<double> paint;  // of key_to_paint, what follows the command
  std::vector<double> background;
  std::vector<double> backgroundCpu;
  std::vector<TdxKeyRecord> keys;
  TdxDocumentFormattingController& layout = *control.InnerControl()->FormattingController();
  int32_t i = 0;
  for (auto _ : AState) {
    if (GMoveCaretBeforeEachKey) {
      const bool back = i % 4 == 3;
      for (int32_t move = 0; move < (back ? 4 : 1); ++move)
        control.InnerControl()
            ->CreateCommand(back ? TdxRichEditCommandId::PreviousParagraph
                                 : TdxRichEditCommandId::NextParagraph)
            ->Execute();
      for (int32_t move = 0; move < 3; ++move)
        control.InnerControl()->CreateCommand(TdxRichEditCommandId::NextWord)->Execute();
      formatter.WaitForPrimaryLayoutComplete();
      if (!whole) QApplication::processEvents();
    }
    TdxKeyRecord key;
    key.Index = i;
    key.PagesBefore = PageCount(control);
    const int32_t restsBefore = layout.ParagraphRowRestoreCount();
    const int64_t pixelsBefore = counter.Pixels;
    const auto begin = std::chrono::steady_clock::now();
    std::unique_ptr<TdxControlCommand> command =
        control.InnerControl()->CreateCommand(TdxInsertTextCommandId);
    dynamic_cast<IdxTextCommand&>(*command).SetText(
        String(1, typed[static_cast<size_t>(i++) % typed.size()]));
    command->Execute();
    const auto executed = std::chrono::steady_clock::now();
    if (whole)
      control.render(&image);
    else
      for (int32_t turn = 0; turn < 2; ++turn)
        QApplication::processEvents();  // the queued request, its paint
    const auto painted = std::chrono::steady_clock::now();
    key.RestKept = layout.ParagraphRowRestoreCount() - restsBefore;
    key.RestoredPages = layout.RestoredPageCount();
    key.PagesAtPaint = PageCount(control);
    key.PaintedPixels = counter.Pixels - pixelsBefore;
    const double cpu = ProcessCpuMilliseconds();
    // The whole document laid out and finally formatted: what the worker does before it idles.
    // The paint may have left the primary layout under way past the visible page (a keystroke
    // that moved every line break after it): that rest is laid out first.
    formatter.WaitForPrimaryLayoutComplete();
    formatter.BeginDocumentRendering();
    formatter.EndDocumentRendering();
    const auto idle = std::chrono::steady_clock::now();
    // What the background layout asked to repaint is painted before the next key, untimed.
    if (!whole) QApplication::processEvents();
    backgroundCpu.push_back(ProcessCpuMilliseconds() - cpu);
    keyToPaint.push_back(EditorBenchMilliseconds(begin, painted));
    paint.push_back(EditorBenchMilliseconds(executed, painted));
    background.push_back(EditorBenchMilliseconds(painted, idle));
    key.KeyToPaint = keyToPaint.back();
    key.Command = EditorBenchMilliseconds(begin, executed);
    key.Background = background.back();
    key.RestoredAtIdle = layout.RestoredPageCount();
    keys.push_back(key);
  }
  PrintSlowestKeys(AState, keys);
  if (!whole && counter.Paints == 0) AState.SkipWithError("the keystrokes painted nothing");
  control.removeEventFilter(&counter);
  AState.counters["pages"] = laidOutPages;
  AState.counters["pages_after_typing"] = PageCount(control);
  AState.counters["caret_page"] = caretPage + 1;
  AState.counters["key_to_paint_median_ms"] = Percentile(keyToPaint, 50);
  AState.counters["key_to_paint_p99_ms"] = Percentile(keyToPaint, 99);
  // Which key was the slowest (0 for the first), and the 99th percentile of the keys after the
  // first (the first splits the run it lands in; the keys after it add to the run it made).
  AState.counters["slowest_key"] =
      static_cast<double>(std::max_element(keyToPaint.begin(), keyToPaint.end()) - keyToPaint.begin());
  AState.counters["key_to_paint_p99_after_first_ms"] =
      keyToPaint.size() > 1 ? Percentile(std::vector<double>(keyToPaint.begin() + 1, keyToPaint.end()), 99)
                            : 0;
  AState.counters["paint_median_ms"] = Percentile(paint, 50);
  // The keystrokes whose layout took the rest of their paragraph from its rows as they stood.
  AState.counters["paragraph_rest_kept"] =
      control.InnerControl()->FormattingController()->ParagraphRowRestoreCount();
  // The frame records the control took a key, the caret moves between keys included.
  AState.counters["frame_records_per_key"] =
      static_cast<double>(control.FrameRecordCount() - framesBefore) / std::max(i, 1);
  AState.counters["background_median_ms"] = Percentile(background, 50);
  AState.counters["background_p99_ms"] = Percentile(background, 99);
  AState.counters["background_cpu_median_ms"] = Percentile(backgroundCpu, 50);
  // The share of the control's pixels a keystroke paints on the screen.
  const double controlPixels = static_cast<double>(control.width()) * control.height();
  AState.counters["painted_share"] =
      whole ? 1.0
            : static_cast<double>(counter.Pixels) / std::max(1.0, controlPixels * static_cast<double>(i));
}
BENCHMARK(BM_FeltKeystroke)
    ->ArgsProduct({{100, 500}, {0, 1, 2}, {0, 1}, {0, 1}, {0, 1}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

void BM_FeltFirstKeystroke(benchmark::State& AState) {
  GMoveCaretBeforeEachKey = true;
  BM_FeltKeystroke(AState);
  GMoveCaretBeforeEachKey = false;
}
BENCHMARK(BM_FeltFirstKeystroke)
    ->ArgsProduct({{500}, {0, 1, 2}, {0, 1}, {0}, {0}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

// The editor as a user's keys reach it: the control that a key event is sent to, with the caret's
// row on the control's pixels.
class TdxKeyedControl : public TdxRichEditControl {
 public:
  using TdxRichEditControlBase::CaretPixelBounds;

  // The pixels of the laid-out character at ALogPosition of the main story, on the control; a null
  // rectangle when no page shown holds it.
  QRect CharacterPixelBounds(int32_t ALogPosition) {
    TdxInnerRichEditControl* inner = InnerControl();
    TdxRichEditView* view = inner->ActiveView();
    QRect result;
    inner->BeginDocumentRendering();
    TdxDocumentLayoutPosition position(view->DocumentLayout(), ALogPosition,
                                       DocumentModel()->MainPieceTable());
    if (position.Update(view->DocumentLayout()->Pages(), TdxLayoutDetailsLevel::Character) &&
        position.Character() != nullptr) {
      const TdxRichEditViewPageViewInfoCollection& shown = view->PageViewInfos();
      for (int32_t i = 0; i < shown.Count(); ++i) {
        const TdxPageViewInfo& info = *shown.Items(i);
        if (info.Page() != position.Page()) continue;
        // The view's physical unit is the pixel of the control's client area.
        const TRect box = view->CreatePhysicalRectangle(info, position.Character()->Bounds());
        // A space that ends a row may have no width: its place still is one pixel at least.
        result = QRect(box.Left, box.Top, std::max(box.Width(), 1), std::max(box.Height(), 1))
                     .translated(ClientBounds().topLeft());
        break;
      }
    }
    inner->EndDocumentRendering();
    return result;
  }
};

// Waits until the paints of the control since the document came to hold more than ALength
// characters have covered the whole box of the character typed at APosition: the typed glyph on
// the screen as the user sees it. The first paint after a key is mostly the caret's old box (3 by
// 19 pixels), which shows a sliver of the glyph; the row with the rest of it comes a turn later.
class TdxTypedGlyphPaintWatch : public QObject {
 public:
  explicit TdxTypedGlyphPaintWatch(TdxKeyedControl& AControl) : FControl(AControl) {}
  void Arm(int32_t APosition, int32_t ALength) {
    FPosition = APosition;
    FLength = ALength;
    FPainted = QRegion();
    Armed = true;
    Painted = false;
    PaintsBefore = 0;
  }
  bool eventFilter(QObject*, QEvent* AEvent) override {
    if (AEvent->type() != QEvent::Paint || !Armed || Painted) return false;
    if (FControl.DocumentModel()->MainPieceTable()->DocumentEndLogPosition() <= FLength) return false;
    FPainted += static_cast<QPaintEvent*>(AEvent)->region();
    const QRect glyph = FControl.CharacterPixelBounds(FPosition);
    if (glyph.isNull() || !(QRegion(glyph) - FPainted).isEmpty()) {
      ++PaintsBefore;
      return false;
    }
    Painted = true;
    return false;
  }
  bool Armed = false;
  bool Painted = false;
  // The paints after the insert before the one that completed the glyph.
  int32_t PaintsBefore = 0;

 private:
  TdxKeyedControl& FControl;
  int32_t FPosition = 0;
  int32_t FLength = 0;
  QRegion FPainted;  // what the paints since the insert covered
};

// Keys sent as the window system sends them (press and release to the focused control), timed from
// the key to the paint that completes its glyph: the keyboard handler's pending text, the insert, the
// layout and the repaint, with the event loop running between keys as it does while a person types
// (the flush timer, the caret, the background layout). Args: the caret's page and the document as
// for BM_FeltKeystroke (100 pages, what the shown control paints), and the time between keys: 150
// ms (a person's pace) or 30 ms (a burst). Printed: key_to_glyph_paint median and 99th percentile,
// the same for the key after a key that gave its paragraph a row (next_after_new_row), and the
// paints a key that came before the glyph's (paints_before_glyph_per_key: the caret's old box).
void BM_FeltKeyEvent(benchmark::State& AState) {
  if (QApplication::instance() == nullptr) EditorBenchApplication();
  InitializeDocumentFormats();
  InitializeRtfFormat();
  TdxControlCommandRegistry::Clear();
  RegisterRichEditCommands();
  const bool report = AState.range(1) != 0;
  const bool longParagraphs = AState.range(2) != 0;
  const auto pace = std::chrono::milliseconds(AState.range(3));
  const int32_t sentences = longParagraphs ? 10000 / 90 : 6;
  TdxKeyedControl control;
  control.resize(900, 700);
  int32_t paragraphs = longParagraphs ? 12 : 200;
  Load(control, paragraphs, report, sentences);
  paragraphs = static_cast<int32_t>(static_cast<int64_t>(paragraphs) * 100 / std::max(PageCount(control), 1));
  Load(control, paragraphs, report, sentences);
  const int32_t laidOutPages = PageCount(control);
  const int32_t caretPage = AState.range(0) == 0   ? 9
                            : AState.range(0) == 1 ? laidOutPages / 2
                                                   : laidOutPages - 1;
  TdxDocumentModel& model = *control.DocumentModel();
  auto& table = *static_cast<TdxPieceTable*>(model.MainPieceTable());
  const TdxPage& page = *control.InnerControl()->DocumentLayout()->Pages()[caretPage];
  const int32_t first = page.GetFirstPosition(&table).LogPosition();
  int32_t start = first + (page.GetLastPosition(&table).LogPosition() - first) / 2;
  while (start < table.DocumentEndLogPosition() &&
         table.TableCellsManager()->GetCell(table.FindParagraphIndex(start)))
    start = table.Paragraphs()->GetItem(table.FindParagraphIndex(start))->EndLogPosition() + 1;
  model.Selection()->SetStart(start);
  model.Selection()->SetEnd(start);
  control.show();
  QApplication::setActiveWindow(&control);
  control.setFocus();
  control.InnerControl()->BeginDocumentRendering();
  control.ActiveView()->ScrollToPage(caretPage);
  control.InnerControl()->EndDocumentRendering();
  TdxBackgroundFormatter& formatter = *control.InnerControl()->BackgroundFormatter();
  formatter.WaitForPrimaryLayoutComplete();
  QApplication::processEvents();
  TdxTypedGlyphPaintWatch watch(control);
  control.installEventFilter(&watch);

  const String typed = u"The quick brown fox jumps over the lazy dog. ";
  std::vector<double> keyToRow;
  std::vector<double> afterNewRow;
  std::vector<double> keyToInsert;  // the key to its letter in the document, seen between turns
  bool lastGaveRow = false;
  int32_t missed = 0;
  int64_t earlierPaints = 0;
  size_t i = 0;
  auto lastKey = std::chrono::steady_clock::now();
  for (auto _ : AState) {
    // The event loop runs until the next key is due, as it does between a person's keys.
    while (std::chrono::steady_clock::now() - lastKey < pace) {
      QApplication::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const int32_t caretTopBefore = control.CaretPixelBounds().top();
    // The letter goes in where the caret stands.
    watch.Arm(model.Selection()->Start(), table.DocumentEndLogPosition());
    const Char letter = typed[i++ % typed.size()];
    const int key = letter == u' ' ? static_cast<int>(Qt::Key_Space)
                                   : static_cast<int>(QChar(letter).toUpper().unicode());
    const QString text(QChar(static_cast<char16_t>(letter)));
    const auto begin = std::chrono::steady_clock::now();
    lastKey = begin;
    QApplication::postEvent(&control, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
    QApplication::postEvent(&control, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
    const int32_t lengthBefore = table.DocumentEndLogPosition();
    std::optional<std::chrono::steady_clock::time_point> inserted;
    // The turn that delivered the glyph's paint has painted it when processEvents returns.
    auto painted = begin;
    while (!watch.Painted && std::chrono::steady_clock::now() - begin < std::chrono::seconds(2)) {
      QApplication::processEvents();
      painted = std::chrono::steady_clock::now();
      if (!inserted && table.DocumentEndLogPosition() > lengthBefore) inserted = painted;
    }
    if (inserted) keyToInsert.push_back(EditorBenchMilliseconds(begin, *inserted));
    if (!watch.Painted) {
      ++missed;
      continue;
    }
    const double ms = EditorBenchMilliseconds(begin, painted);
    keyToRow.push_back(ms);
    earlierPaints += watch.PaintsBefore;
    if (lastGaveRow) afterNewRow.push_back(ms);
    // A key that wrapped its word onto a new row moves the caret down.
    lastGaveRow = control.CaretPixelBounds().top() > caretTopBefore;
  }
  control.removeEventFilter(&watch);
  if (missed > 0) AState.counters["keys_never_painted"] = missed;
  AState.counters["pages"] = laidOutPages;
  AState.counters["caret_page"] = caretPage + 1;
  AState.counters["key_to_glyph_paint_median_ms"] = Percentile(keyToRow, 50);
  AState.counters["key_to_glyph_paint_p99_ms"] = Percentile(keyToRow, 99);
  AState.counters["key_to_insert_median_ms"] = Percentile(keyToInsert, 50);
  AState.counters["next_after_new_row_median_ms"] = Percentile(afterNewRow, 50);
  AState.counters["next_after_new_row_max_ms"] = Percentile(afterNewRow, 100);
  // Paints a key, after its insert, before the one that completed its glyph (the caret's old box).
  AState.counters["paints_before_glyph_per_key"] =
      static_cast<double>(earlierPaints) / std::max<size_t>(keyToRow.size(), 1);
}
BENCHMARK(BM_FeltKeyEvent)
    ->ArgsProduct({{0, 1, 2}, {0, 1}, {0, 1}, {150, 30}})
    ->Iterations(60)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The application goes before the process ends: a window shown leaves input devices behind that
// must not outlive it into the exit handlers.
int main(int argc, char** argv) {
  int qtArgc = 1;
  char name[] = "felt-keystroke-bench";
  char* qtArgv[] = {name, nullptr};
  QApplication application(qtArgc, qtArgv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
