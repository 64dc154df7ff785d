#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"

class TdxRtfCollectedContent;

// The document-information group: its text (title, author and the like) is dropped; only the
// protection password groups inside it are read.
class TdxInfoDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;

 protected:
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
};

// Collects the bytes a group gives as pairs of hexadecimal digits; blanks and other characters
// are skipped. A nested group continues with a copy of what was read so far, so the bytes kept
// are bounded: each open group holds its own copy, which the reader counts.
class TdxHexStreamDestination : public TdxRichEditRtfDestinationBase {
 public:
  static constexpr size_t MaxByteCount = 4096;
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  const std::vector<uint8_t>& Bytes() const { return FBytes; }

 protected:
  void ProcessCharCore(Char ACh) override;
  void CopyStateTo(TdxHexStreamDestination& AClone) const;
  size_t OwnedBytes() const override { return FBytes.capacity(); }

 private:
  std::vector<uint8_t> FBytes;
  int32_t FPendingNibble = -1;
};

// "password": the legacy 32-bit hash, stored with its bytes reversed. A group with fewer than
// four bytes is ignored.
class TdxLegacyPasswordHashDestination : public TdxHexStreamDestination {
 public:
  using TdxHexStreamDestination::TdxHexStreamDestination;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void AfterPopRtfState() override;
};

// "passwordhash": the salted, iterated hash record. Hash and salt lengths above 128 bytes raise
// "Invalid RTF file"; a record shorter than it claims is ignored.
class TdxPasswordHashDestination : public TdxHexStreamDestination {
 public:
  static constexpr int32_t MaxHashLength = 128;
  using TdxHexStreamDestination::TdxHexStreamDestination;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void AfterPopRtfState() override;
};

// The text of a group, offered up to its first semicolon.
class TdxStringValueDestination : public TdxRichEditRtfDestinationBase {
 public:
  using TdxRichEditRtfDestinationBase::TdxRichEditRtfDestinationBase;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  String Value() const;
  const String& Text() const;
  // A string-value destination holds at most this many characters and drops the rest of a
  // longer group. A nested group reads on from the text of the group around it, which it shares
  // until it adds a character of its own: groups that add nothing copy nothing.
  static constexpr size_t MaxValueLength = 4096;

 protected:
  virtual std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() = 0;
  void ProcessCharCore(Char ACh) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  const TdxControlCharTranslatorTable* GetControlCharHT() const override;
  // The text once no other group shares it.
  size_t OwnedBytes() const override;

 private:
  std::shared_ptr<String> FValue;  // none while empty
};

// Bookmark and range-permission boundaries record the log position of the piece table being
// read: that of the body destination that opened them. Only the group the keyword opened names
// one: a group nested in the name names nothing of its own (each would keep a copy of the name).
class TdxBookmarkDestinationBase : public TdxStringValueDestination {
 public:
  TdxBookmarkDestinationBase(TdxRtfImporter* AImporter, std::shared_ptr<TdxRtfCollectedContent> AContent,
                             bool AStart, bool ANested = false)
      : TdxStringValueDestination(AImporter),
        FContent(std::move(AContent)),
        FStart(AStart),
        FNested(ANested) {}
  void AfterPopRtfState() override;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;

 private:
  std::shared_ptr<TdxRtfCollectedContent> FContent;
  bool FStart;
  bool FNested;
};

class TdxRangePermissionDestinationBase : public TdxStringValueDestination {
 public:
  TdxRangePermissionDestinationBase(TdxRtfImporter* AImporter,
                                    std::shared_ptr<TdxRtfCollectedContent> AContent, bool AStart,
                                    bool ANested = false)
      : TdxStringValueDestination(AImporter),
        FContent(std::move(AContent)),
        FStart(AStart),
        FNested(ANested) {}
  void AfterPopRtfState() override;
  // The user or group number of a 16-character identifier: its first two hexadecimal bytes, low
  // byte first; INT32_MIN when they are not hexadecimal.
  static int32_t GetPermissionNumber(const String& AKey);
  String GetUserName(const String& AKey) const;
  static String GetGroupName(const String& AKey);

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;

 private:
  std::shared_ptr<TdxRtfCollectedContent> FContent;
  bool FStart;
  bool FNested;
};

// "protusertbl": each group in it gives one user name, empty ones included; a group nested in a
// name gives none.
class TdxUserTableDestination : public TdxStringValueDestination {
 public:
  explicit TdxUserTableDestination(TdxRtfImporter* AImporter, bool ATable = true)
      : TdxStringValueDestination(AImporter), FTable(ATable) {}
  void NestedGroupFinished(TdxRichEditRtfDestinationBase* ADestination) override;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;

 private:
  bool FTable;
};

// docvar: a document variable as two nested groups, the name and the value. Both are taken
// whole, however long (semicolons included, and the text of any group inside them), so that a
// variable written here reads back as it was. Text of the docvar group outside those two groups
// belongs to neither.
class TdxDocumentVariableDestination : public TdxStringValueDestination {
 public:
  using TdxStringValueDestination::TdxStringValueDestination;
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  void AfterPopRtfState() override;

 protected:
  std::unique_ptr<TdxStringValueDestination> CreateEmptyClone() override;
  void ProcessCharCore(Char ACh) override;

 private:
  // Every group inside the name or value group appends to the one text its outermost group
  // reads into, in the order of the file: nothing is copied when a group opens or closes, so a
  // value of any length and any number of groups reads in linear time.
  std::shared_ptr<String> FText;  // the name or value read into; null for the docvar group itself
  std::shared_ptr<String> FName = std::make_shared<String>();
  std::shared_ptr<String> FValue = std::make_shared<String>();
  int32_t FPartsOpened = 0;  // groups opened directly inside the docvar group
};

// The fixed group numbers of range permissions, shared by the reader and the writer.
struct TdxRtfPermissionGroups {
  static constexpr int32_t First = 65530;
  // The group of a number; empty for a number outside the table.
  static String NameOf(int32_t ANumber);
  // The number of a group name (exact match); 0 for none.
  static int32_t NumberOf(const String& AName);
};
