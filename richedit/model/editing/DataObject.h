#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/String.h"

namespace platform {
class Clipboard;
class MimeSource;
}  // namespace platform

class TdxDocumentModel;

using TdxDataObjectBytes = std::vector<uint8_t>;
// What a writer hands to SetData: bytes (the RTF formats, in the system ANSI code page) or a
// string (the text formats).
using TdxDataObjectValue = std::variant<TdxDataObjectBytes, String>;

enum class TdxDataObjectItemClass : uint8_t { Ansi, Unicode };

// The named data formats, their identifiers and the MIME types under which they travel through
// the clipboard and drag and drop. Built at first use and kept for the process. Dropped files are
// a drop-files block inside and a text/uri-list of local file URLs on the wire.
class TdxDataObjectFormats {
 public:
  static constexpr uint16_t FirstRegisteredIdentifier = 0xC000;
  // Our own format beside a copy's RTF and HTML when the copy is cells of a table short of the
  // whole table: a block, a row or a column. Its table then pastes over the cells from the caret's
  // cell on instead of nesting there, in this program and in another of ours; other programs
  // neither write nor read it.
  static const String TableCellsFormat;

  // Registers AName (a new identifier from FirstRegisteredIdentifier on, or the one it has) and
  // stores AItemClass for it when given. An empty name is refused with 0 and changes nothing.
  static uint16_t RegisterDataFormat(const String& AName,
                                     std::optional<TdxDataObjectItemClass> AItemClass = std::nullopt);
  static std::optional<String> FindDataFormatName(uint16_t AIdentifier);
  // 0 for a name the table does not hold.
  static uint16_t Identifier(const String& AName);
  // The names in their order of insertion.
  static std::vector<String> Names();
  static TdxDataObjectItemClass ItemClass(const String& AName);
  // The MIME type of a name of the table; empty for a name it does not hold.
  static std::string MimeType(const String& AName);
  // The format is in the table and the clipboard holds its data.
  static bool HasDataFormat(const String& AName);

  // The clipboard that copy and paste use: the window system's in the programs; a clipboard of
  // this process only until one is set. Not owned; nullptr returns to the process's own.
  static platform::Clipboard& Clipboard();
  static void SetClipboard(platform::Clipboard* AClipboard);

  // Data in an item's encoding converted to what travels under the format's MIME type, and back:
  // the text formats travel as UTF-8 without a terminator; every other format as its bytes.
  static TdxDataObjectBytes ToWire(const String& AName, const TdxDataObjectBytes& AItemData);
  static TdxDataObjectBytes FromWire(const String& AName, const TdxDataObjectBytes& AWireData);
};

class TdxDataObjectItem {
 public:
  virtual ~TdxDataObjectItem() = default;
  static std::unique_ptr<TdxDataObjectItem> CreateDataObjectItem(const String& AFormat);

  const TdxDataObjectBytes& Data() const { return FData; }
  // Takes the value up to its terminating zero (the class's rule), never past its end.
  void SetData(const TdxDataObjectValue& AData);
  void CopyData(const uint8_t* ASource, size_t ASize);
  void GetData(TdxDataObjectBytes& ADest) const { ADest = FData; }
  virtual String GetAsString() const = 0;

 protected:
  virtual TdxDataObjectBytes Encode(const TdxDataObjectValue& AData) const = 0;

 private:
  TdxDataObjectBytes FData;
};

// 8-bit data in the system ANSI code page.
class TdxDataObjectAnsiItem : public TdxDataObjectItem {
 public:
  String GetAsString() const override;

 protected:
  TdxDataObjectBytes Encode(const TdxDataObjectValue& AData) const override;
};

// UTF-16 data, little-endian, without its terminator.
class TdxDataObjectUnicodeItem : public TdxDataObjectItem {
 public:
  String GetAsString() const override;

 protected:
  TdxDataObjectBytes Encode(const TdxDataObjectValue& AData) const override;
};

class IdxDataObject {
 public:
  virtual ~IdxDataObject() = default;
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual bool ContainsData(const String& AFormat, bool AutoConvert = true) const = 0;
  virtual TdxDataObjectBytes GetData(const String& AFormat, bool AutoConvert = true) const = 0;
  virtual std::vector<String> GetFormats(bool AutoConvert = true) const = 0;
  // True when the data was stored; a format the object does not keep answers false.
  virtual bool SetData(const String& AFormat, bool AutoConvert, const TdxDataObjectValue& AData) = 0;
  bool SetData(const String& AFormat, const TdxDataObjectValue& AData) {
    return SetData(AFormat, true, AData);
  }
};

// Writes to the clipboard: the RTF formats as their bytes, "UnicodeText" as text and "HTML Format"
// as a page in UTF-8.
class TdxDataStore : public IdxDataObject {
 public:
  void Open() override;
  void Close() override;
  bool ContainsData(const String& AFormat, bool AutoConvert = true) const override;
  TdxDataObjectBytes GetData(const String&, bool = true) const override { return {}; }
  std::vector<String> GetFormats(bool = true) const override { return {}; }
  using IdxDataObject::SetData;
  bool SetData(const String& AFormat, bool AutoConvert, const TdxDataObjectValue& AData) override;

 private:
  int32_t FOpenCount = 0;
};

// The clipboard writer used by copy.
class TdxDataObject : public IdxDataObject {
 public:
  TdxDataObject();
  void Open() override { FInnerData->Open(); }
  void Close() override { FInnerData->Close(); }
  bool ContainsData(const String& AFormat, bool AutoConvert = true) const override {
    return FInnerData->ContainsData(AFormat, AutoConvert);
  }
  TdxDataObjectBytes GetData(const String&, bool = true) const override { return {}; }
  std::vector<String> GetFormats(bool = true) const override { return {}; }
  using IdxDataObject::SetData;
  bool SetData(const String& AFormat, bool AutoConvert, const TdxDataObjectValue& AData) override {
    return FInnerData->SetData(AFormat, AutoConvert, AData);
  }

 private:
  std::shared_ptr<IdxDataObject> FInnerData;
};

// The in-memory store: the data of a drag that starts in the editor.
class TdxDragAndDropDataObject : public IdxDataObject {
 public:
  // The format under which a drag names the control it started in.
  static const String DragSourceFormat;

  void Open() override;
  void Close() override;
  int32_t LockCount() const { return FLockCount; }
  bool ContainsData(const String& AFormat, bool AutoConvert = true) const override;
  TdxDataObjectBytes GetData(const String& AFormat, bool AutoConvert = true) const override;
  std::vector<String> GetFormats(bool AutoConvert = true) const override;
  using IdxDataObject::SetData;
  bool SetData(const String& AFormat, bool AutoConvert, const TdxDataObjectValue& AData) override;

  // Marks the drag as started by the control AControlId of this process.
  bool SetDragSource(uint64_t AControlId);
  // True only for data that a drag of this process marked for AControlId: the mark carries a
  // random token drawn once per process, so no other program can produce it.
  static bool IsDragFromControl(const IdxDataObject& AData, uint64_t AControlId);

  // The stored formats that have MIME types, as the drag hands them to the window system; the
  // drag-source mark stays inside the process.
  std::map<std::string, TdxDataObjectBytes> MimeContent() const;

 private:
  static String DragSourceValue(uint64_t AControlId);

  std::vector<std::pair<String, std::unique_ptr<TdxDataObjectItem>>> FDataObjects;  // owned
  int32_t FLockCount = 0;
};

// The data of a drag that comes from another program; reads only the formats of the table.
class TdxDragAndDropExternalDataObject : public IdxDataObject {
 public:
  explicit TdxDragAndDropExternalDataObject(std::shared_ptr<const platform::MimeSource> ADataObject);
  void Open() override {}
  void Close() override {}
  bool ContainsData(const String& AFormat, bool AutoConvert = true) const override;
  TdxDataObjectBytes GetData(const String& AFormat, bool AutoConvert = true) const override;
  std::vector<String> GetFormats(bool = true) const override { return {}; }
  using IdxDataObject::SetData;
  bool SetData(const String&, bool, const TdxDataObjectValue&) override { return false; }

 private:
  std::shared_ptr<const platform::MimeSource> FDataObject;
};

// One format a data object offers, as the window system's format enumeration lists it: the
// identifier, the whole content (aspect 1), no page index (-1), in global memory (storage 1).
struct TdxFormatEtc {
  uint16_t Format = 0;
  uint32_t Aspect = 1;
  int32_t Index = -1;
  uint32_t Tymed = 1;
  bool operator==(const TdxFormatEtc&) const = default;
};

// Lists the formats of a data object that the format table knows, in the object's order; names
// without an identifier (such as a drag's source mark) are left out. The list is taken when the
// enumerator is made.
class TdxEnumFormatEtc {
 public:
  explicit TdxEnumFormatEtc(std::shared_ptr<const IdxDataObject> ADataObject);

  // Copies up to ACount entries from the current position on and moves past them; AFetched, when
  // given, gets the number copied. True when all ACount were copied.
  bool Next(int32_t ACount, std::vector<TdxFormatEtc>& AItems, int32_t* AFetched = nullptr);
  // False, and the position at the end, when fewer than ACount entries remain.
  bool Skip(int32_t ACount);
  void Reset() { FIndex = 0; }
  // A new enumerator over the same data object, at its start.
  std::unique_ptr<TdxEnumFormatEtc> Clone() const;
  int32_t Count() const { return static_cast<int32_t>(FDataObjectFormats.size()); }

 private:
  std::shared_ptr<const IdxDataObject> FDataObject;
  std::vector<TdxFormatEtc> FDataObjectFormats;
  int32_t FIndex = 0;
};

class IdxPasteSource {
 public:
  virtual ~IdxPasteSource() = default;
  virtual TdxDataObjectBytes GetData(const String& AFormat, bool AutoConvert = false) const = 0;
  virtual String GetDataAsText(const String& AFormat, bool AutoConvert = false) const = 0;
  virtual bool ContainsData(const String& AFormat, bool AutoConvert = false) const = 0;
};

class TdxPasteSource : public IdxPasteSource {
 public:
  String GetDataAsText(const String& AFormat, bool AutoConvert = false) const override;
};

class TdxDataObjectPasteSource : public TdxPasteSource {
 public:
  explicit TdxDataObjectPasteSource(std::shared_ptr<IdxDataObject> ADataObject = nullptr)
      : FDataObject(std::move(ADataObject)) {}
  const std::shared_ptr<IdxDataObject>& DataObject() const { return FDataObject; }
  void SetDataObject(std::shared_ptr<IdxDataObject> AValue) { FDataObject = std::move(AValue); }
  TdxDataObjectBytes GetData(const String& AFormat, bool AutoConvert = false) const override;
  bool ContainsData(const String& AFormat, bool AutoConvert = false) const override;

 private:
  std::shared_ptr<IdxDataObject> FDataObject;
};

class TdxClipboardPasteSource : public TdxPasteSource {
 public:
  TdxDataObjectBytes GetData(const String& AFormat, bool AutoConvert = false) const override;
  String GetDataAsText(const String& AFormat, bool AutoConvert = false) const override;
  bool ContainsData(const String& AFormat, bool AutoConvert = false) const override;
};

class TdxEmptyPasteSource : public TdxPasteSource {
 public:
  TdxDataObjectBytes GetData(const String&, bool = false) const override { return {}; }
  bool ContainsData(const String&, bool = false) const override { return false; }
};

// One string handed to the paste commands.
class TdxClipboardStringContent {
 public:
  explicit TdxClipboardStringContent(String AContent) : FStringContent(std::move(AContent)) {}
  const String& StringContent() const { return FStringContent; }
  void SetStringContent(String AValue) { FStringContent = std::move(AValue); }

 private:
  String FStringContent;
};

// How copy renders a document as RTF: the model cannot reach the formats library, which
// registers its exporter at start-up. Without one, copy offers plain text only.
using TdxRtfClipboardExporter = std::function<std::string(TdxDocumentModel&)>;
void SetRtfClipboardExporter(TdxRtfClipboardExporter AExporter);

// Writes what copy offers inside one Open/Close bracket: "Rich Text Format" and "Rich Text Format
// Without Objects" (the same bytes, when ARtf is not empty), "UnicodeText" and, when there are
// pictures whose images are not stored, their scales under "SuppressStoreImageSize" ("sx,sy;"
// per picture). True when the data object stored the text.
bool WriteCopiedContent(IdxDataObject& ADataObject, const std::string& ARtf, const String& AText,
                        const String& AImageSizes = String());
// The whole main text of the document through the registered exporter.
bool CopyDocumentToDataObject(IdxDataObject& ADataObject, TdxDocumentModel& ADocumentModel);
