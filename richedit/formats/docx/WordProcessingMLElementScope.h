#pragma once

#include <exception>
#include <string_view>

#include "richedit/formats/docx/WordProcessingMLBaseExporter.h"

// Opens a main-namespace element and closes it on every way out, so a failure leaves the
// element nesting of the writer balanced.
class TdxWordProcessingMLElementScope {
 public:
  TdxWordProcessingMLElementScope(TdxWordProcessingMLBaseExporter& AExporter, std::string_view AName)
      : FExporter(AExporter) {
    FExporter.BeginMainElement(AName);
  }
  ~TdxWordProcessingMLElementScope() noexcept(false) {
    if (std::uncaught_exceptions() > FExceptions) {
      try {
        FExporter.EndElement();
      } catch (...) {  // the first failure is the one that goes on
      }
    } else {
      FExporter.EndElement();
    }
  }
  TdxWordProcessingMLElementScope(const TdxWordProcessingMLElementScope&) = delete;
  TdxWordProcessingMLElementScope& operator=(const TdxWordProcessingMLElementScope&) = delete;

 private:
  TdxWordProcessingMLBaseExporter& FExporter;
  int FExceptions = std::uncaught_exceptions();
};
