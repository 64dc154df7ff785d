#pragma once

#include "platform/core/String.h"

// The options of one save. The export front end copies the document's predefined options of the
// format into a fresh object, then sets the target and, when a caller gives one, the encoding.
class IdxExporterOptions {
 public:
  virtual ~IdxExporterOptions() = default;
  virtual void CopyFrom(const IdxExporterOptions& ASource) = 0;
  virtual String TargetUri() const = 0;
  virtual void SetTargetUri(const String& AValue) = 0;
};
