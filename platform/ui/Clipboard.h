#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/String.h"

namespace platform {

using ClipboardBytes = std::vector<uint8_t>;
// Makes the data of one format when somebody first asks for it; may raise what its maker raises.
using ClipboardProducer = std::function<ClipboardBytes()>;

// The data of one format on the clipboard: bytes given at once, or made by a producer the first
// time they are read (a copy then costs nothing until a program pastes that format). Made bytes are
// kept; a producer that raised is asked again at the next read.
class ClipboardEntry {
 public:
  explicit ClipboardEntry(ClipboardBytes AData) : FData(std::move(AData)), FMade(true) {}
  explicit ClipboardEntry(ClipboardProducer AProducer) : FProducer(std::move(AProducer)) {}
  const ClipboardBytes& Data();
  // Whether the bytes exist already (given, or made by an earlier read).
  bool Made() const { return FMade; }

 private:
  ClipboardBytes FData;
  ClipboardProducer FProducer;
  bool FMade = false;
};
using ClipboardEntryRef = std::shared_ptr<ClipboardEntry>;

// Read access to data offered under MIME types: the clipboard's content, or the data of a drag
// that came from another program.
class MimeSource {
 public:
  virtual ~MimeSource() = default;
  virtual bool HasFormat(const std::string& AMimeType) const = 0;
  // Empty when the format is absent.
  virtual ClipboardBytes Data(const std::string& AMimeType) const = 0;
  virtual std::vector<std::string> Formats() const = 0;
  // The plain text (text/plain, UTF-8 on the wire), empty when there is none.
  String Text() const;
};

// The clipboard with a counted Open/Close bracket: the first write inside a bracket empties the
// clipboard, so everything written before the last Close replaces its content together; a write
// outside any bracket replaces the content by itself. What a bracket wrote is published when the
// last Close runs, so readers never see half of a copy.
class Clipboard : public MimeSource {
 public:
  void Open();
  // Raises platform::InvalidOperationException when no bracket is open.
  void Close();
  int32_t OpenCount() const { return FOpenCount; }
  // Whether the window system took what the last publication offered: another program may hold
  // the clipboard so that ours cannot take it. True until something is published.
  bool LastPublished() const { return FLastPublished; }
  void SetData(const std::string& AMimeType, ClipboardBytes AData);
  // Offers a format whose bytes AProducer makes when a program first reads them. It runs on the
  // thread that serves the clipboard (the user interface's), when the content is read: whatever
  // it reads must still be there and unchanged then, or be its own copy.
  void SetLazyData(const std::string& AMimeType, ClipboardProducer AProducer);
  void SetText(StringView AText);

  // Read through the pending content while a bracket is writing, so a writer sees its own data.
  bool HasFormat(const std::string& AMimeType) const override;
  ClipboardBytes Data(const std::string& AMimeType) const override;
  std::vector<std::string> Formats() const override;

 protected:
  using Content = std::map<std::string, ClipboardEntryRef>;
  // False when the window system refused the content.
  virtual bool Publish(const Content& AContent) = 0;
  virtual bool PublishedHasFormat(const std::string& AMimeType) const = 0;
  virtual ClipboardBytes PublishedData(const std::string& AMimeType) const = 0;
  virtual std::vector<std::string> PublishedFormats() const = 0;

 private:
  void SetEntry(const std::string& AMimeType, ClipboardEntryRef AEntry);

  Content FPending;
  int32_t FOpenCount = 0;
  bool FWritten = false;  // the open bracket has emptied the clipboard
  bool FLastPublished = true;
};

// A clipboard of this process only: for tests and for runs without a window system.
class MemoryClipboard : public Clipboard {
 protected:
  bool Publish(const Content& AContent) override {
    FContent = AContent;
    return true;
  }
  bool PublishedHasFormat(const std::string& AMimeType) const override;
  ClipboardBytes PublishedData(const std::string& AMimeType) const override;
  std::vector<std::string> PublishedFormats() const override;

 private:
  Content FContent;
};

// The window system's clipboard. Needs the application object of the GUI toolkit; raises
// platform::InvalidOperationException without one.
Clipboard& SystemClipboard();

}  // namespace platform
