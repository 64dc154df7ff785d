#pragma once

// What the editor control's benchmarks share: the toolkit application, a long document, a clock.

#include <QApplication>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Stream.h"
#include "richedit/control/qt/RichEditControl.h"
#include "richedit/view/BackgroundFormatter.h"

inline QApplication& EditorBenchApplication() {
  static int argc = 1;
  static char name[] = "editor-bench";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
  return application;
}

// APages letter pages of twelve paragraphs each, with a page break between pages.
inline std::string EditorBenchPagesRtf(int32_t APages) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs22";
  for (int32_t p = 0; p < APages; ++p) {
    for (int32_t i = 0; i < 12; ++i)
      rtf +=
          "\\pard A paragraph of ordinary text that runs over a line and a little more, so that each page "
          "carries rows of words the way a report does.\\par";
    if (p + 1 < APages) rtf += "\\page";
  }
  return rtf + "}";
}

inline double EditorBenchMilliseconds(std::chrono::steady_clock::time_point AFrom,
                                      std::chrono::steady_clock::time_point ATo) {
  return std::chrono::duration<double, std::milli>(ATo - AFrom).count();
}

// Loads APages pages into the control and waits until they are laid out; the control's formatter,
// none when the control has no layout.
inline TdxBackgroundFormatter* EditorBenchLoadPages(TdxRichEditControl& AControl, int32_t APages) {
  const std::string rtf = EditorBenchPagesRtf(APages);
  platform::MemoryStream stream(std::vector<uint8_t>(rtf.begin(), rtf.end()));
  AControl.InnerControl()->LoadDocument(stream, TdxRichEditDocumentFormat::Rtf);
  TdxBackgroundFormatter* formatter = AControl.InnerControl()->BackgroundFormatter();
  if (formatter != nullptr) formatter->WaitForPrimaryLayoutComplete();
  return formatter;
}
