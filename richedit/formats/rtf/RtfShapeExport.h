#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/String.h"

class TdxFloatingObjectAnchorRun;
class TdxRtfExporter;

// Writes floating objects (pictures and text boxes anchored in the text) as shape groups, and
// the page colour as the background group, through the content writer's builder.
class TdxRtfShapeExporter {
 public:
  explicit TdxRtfShapeExporter(TdxRtfExporter& AExporter) : FExporter(AExporter) {}
  void ExportFloatingObjectAnchorRun(TdxFloatingObjectAnchorRun& ARun);
  // Nothing for a document without a page colour.
  void ExportPageBackground();

 private:
  void WriteProperty(std::string_view AName, int32_t AValue);
  void WriteProperty(std::string_view AName, const String& AValue);
  void ExportPosition(TdxFloatingObjectAnchorRun& ARun, int32_t AAngle);
  void ExportProperties(TdxFloatingObjectAnchorRun& ARun, int32_t AAngle);
  void ExportTextBox(TdxFloatingObjectAnchorRun& ARun);

  TdxRtfExporter& FExporter;
};
