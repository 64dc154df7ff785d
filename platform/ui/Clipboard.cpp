#include "platform/ui/Clipboard.h"

#include <utility>

#include "platform/core/Exceptions.h"

namespace platform {

namespace {
const std::string kClipboardTextMime = "text/plain";
}  // namespace

String MimeSource::Text() const {
  ClipboardBytes bytes = Data(kClipboardTextMime);
  return FromUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void Clipboard::Open() {
  if (FOpenCount == 0) {
    FPending.clear();
    FWritten = false;
  }
  ++FOpenCount;
}

void Clipboard::Close() {
  if (FOpenCount == 0) throw InvalidOperationException(u"The clipboard is not open");
  if (--FOpenCount > 0) return;
  if (FWritten) FLastPublished = Publish(FPending);
  FPending.clear();
  FWritten = false;
}

const ClipboardBytes& ClipboardEntry::Data() {
  if (!FMade) {
    FData = FProducer();
    FMade = true;
    FProducer = nullptr;  // what it held (a copy of the cells, say) goes with it
  }
  return FData;
}

void Clipboard::SetData(const std::string& AMimeType, ClipboardBytes AData) {
  SetEntry(AMimeType, std::make_shared<ClipboardEntry>(std::move(AData)));
}

void Clipboard::SetLazyData(const std::string& AMimeType, ClipboardProducer AProducer) {
  SetEntry(AMimeType, std::make_shared<ClipboardEntry>(std::move(AProducer)));
}

void Clipboard::SetEntry(const std::string& AMimeType, ClipboardEntryRef AEntry) {
  if (FOpenCount == 0) {
    FLastPublished = Publish(Content{{AMimeType, std::move(AEntry)}});
    return;
  }
  if (!FWritten) {
    FPending.clear();
    FWritten = true;
  }
  FPending[AMimeType] = std::move(AEntry);
}

void Clipboard::SetText(StringView AText) {
  std::string utf8 = ToUtf8(AText);
  SetData(kClipboardTextMime, ClipboardBytes(utf8.begin(), utf8.end()));
}

bool Clipboard::HasFormat(const std::string& AMimeType) const {
  if (FWritten) return FPending.count(AMimeType) != 0;
  return PublishedHasFormat(AMimeType);
}

ClipboardBytes Clipboard::Data(const std::string& AMimeType) const {
  if (FWritten) {
    auto it = FPending.find(AMimeType);
    return it == FPending.end() ? ClipboardBytes() : it->second->Data();
  }
  return PublishedData(AMimeType);
}

std::vector<std::string> Clipboard::Formats() const {
  if (!FWritten) return PublishedFormats();
  std::vector<std::string> result;
  for (const auto& [mime, data] : FPending) result.push_back(mime);
  return result;
}

bool MemoryClipboard::PublishedHasFormat(const std::string& AMimeType) const {
  return FContent.count(AMimeType) != 0;
}

ClipboardBytes MemoryClipboard::PublishedData(const std::string& AMimeType) const {
  auto it = FContent.find(AMimeType);
  return it == FContent.end() ? ClipboardBytes() : it->second->Data();
}

std::vector<std::string> MemoryClipboard::PublishedFormats() const {
  std::vector<std::string> result;
  for (const auto& [mime, data] : FContent) result.push_back(mime);
  return result;
}

}  // namespace platform
