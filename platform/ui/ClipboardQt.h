#pragma once

// The toolkit side of the clipboard: for the views that start and accept drags.

#include <QMimeData>
#include <memory>

#include "platform/ui/Clipboard.h"

namespace platform {

// Reads a toolkit MIME data object (a drop, or the clipboard); the object stays the caller's and
// must outlive the source.
class QtMimeSource : public MimeSource {
 public:
  explicit QtMimeSource(const QMimeData* AMimeData) : FMimeData(AMimeData) {}  // not owned
  bool HasFormat(const std::string& AMimeType) const override;
  ClipboardBytes Data(const std::string& AMimeType) const override;
  std::vector<std::string> Formats() const override;

 private:
  const QMimeData* FMimeData;
};

// A new toolkit MIME data object with the given formats, as a drag hands it to the window system.
std::unique_ptr<QMimeData> ToMimeData(const std::map<std::string, ClipboardBytes>& AContent);

}  // namespace platform
