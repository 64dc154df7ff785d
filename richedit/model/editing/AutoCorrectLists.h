#pragma once

// The auto-correct replacement list and the two exception lists, and the small XML block-list
// format each is saved in.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"

class TdxSpellCheckerCustomAutoCorrectOptions;

class TdxSpellCheckerReplacement {
 public:
  TdxSpellCheckerReplacement(const String& AText, const String& AReplacement)
      : FReplacement(AReplacement), FText(AText) {}
  const String& Replacement() const { return FReplacement; }
  const String& Text() const { return FText; }
  void ChangeReplacement(const String& AValue) { FReplacement = AValue; }

 private:
  String FReplacement;
  String FText;
};

// Typed text and its replacement. Without duplicates the list stays sorted by text (case ignored)
// and a text already present only changes its replacement.
class TdxSpellCheckerReplacementList {
 public:
  explicit TdxSpellCheckerReplacementList(bool AAllowDuplicates);
  virtual ~TdxSpellCheckerReplacementList();

  bool AllowDuplicates() const { return FAllowDuplicates; }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  const TdxSpellCheckerReplacement& GetItem(int32_t AIndex) const;
  void Add(const String& AText, const String& AReplacement);
  // Binary search of the sorted list; none when the text is not held.
  TdxSpellCheckerReplacement* FindReplacement(const String& AText) const;
  // Removes and frees the entry for AText; false when there is none.
  bool Remove(const String& AText);
  void SortByText();
  void Clear() { FItems.clear(); }

 private:
  bool FAllowDuplicates;
  std::vector<std::unique_ptr<TdxSpellCheckerReplacement>> FItems;
};

class TdxSpellCheckerAutoCorrectReplacementList : public TdxSpellCheckerReplacementList {
 public:
  using TdxSpellCheckerReplacementList::TdxSpellCheckerReplacementList;
  // A file that cannot be opened, or a stream that is not such a list, raises and leaves the list
  // as it was.
  void LoadFromFile(const String& AFileName);
  void LoadFromStream(platform::Stream& AStream);
  // Through the safe file writer: a failed save leaves an existing file as it was.
  void SaveToFile(const String& AFileName) const;
  void SaveToStream(platform::Stream& AStream) const;
};

// Words the auto-correction leaves alone, in the order they were added; an add filter may
// normalise or refuse each. Every operation holds the list's lock.
class TdxSpellCheckerAutoCorrectExceptions {
 public:
  using TAddEvent =
      std::function<void(TdxSpellCheckerAutoCorrectExceptions& ASender, String& AException, bool& AAllow)>;
  using TDeleteEvent = std::function<void(TdxSpellCheckerAutoCorrectExceptions& ASender,
                                          const String& AException, bool& AAllow)>;

  explicit TdxSpellCheckerAutoCorrectExceptions(TdxSpellCheckerCustomAutoCorrectOptions* AOptions);
  virtual ~TdxSpellCheckerAutoCorrectExceptions();

  TdxSpellCheckerCustomAutoCorrectOptions* Options() const { return FOptions; }
  bool AutoInclude() const { return FAutoInclude; }
  void SetAutoInclude(bool AValue) { FAutoInclude = AValue; }
  void SetOnAdd(TAddEvent AValue) { FOnAdd = std::move(AValue); }
  void SetOnDelete(TDeleteEvent AValue) { FOnDelete = std::move(AValue); }

  int32_t Count() const;
  // The index of the entry, new or already held; -1 when refused or empty.
  int32_t Add(const String& AException);
  void Delete(int32_t AIndex);
  void Delete(const String& AException);
  // Case-sensitive; -1 when not held.
  int32_t Find(const String& AException) const;
  void Clear();
  // An index outside the list raises "List index out of bounds (%d)".
  String GetException(int32_t AIndex) const;
  void PopulateExceptions(std::vector<String>* AList) const;

  void LoadFromFile(const String& AFileName);
  void LoadFromStream(platform::Stream& AStream);
  void SaveToFile(const String& AFileName) const;
  void SaveToStream(platform::Stream& AStream) const;

 private:
  int32_t FindLocked(const String& AException) const;

  bool FAutoInclude = true;
  std::vector<String> FList;
  mutable std::recursive_mutex FLock;
  TdxSpellCheckerCustomAutoCorrectOptions* FOptions;  // not owned
  TAddEvent FOnAdd;
  TDeleteEvent FOnDelete;
};

// The block-list format: entries of (abbreviated name, name); a list without names writes the
// abbreviated name only.
namespace AutoCorrectBlockList {
struct TEntry {
  String AbbreviatedName;
  String Name;
};
// The whole file. The XML is read without document types or external entities: the predefined
// and character entities and the "_xHHHH_" escapes only. A stream that is no well-formed list
// raises.
std::vector<TEntry> Read(platform::Stream& AStream);
std::string Write(const std::vector<TEntry>& AEntries, bool AWithNames);
// The attribute text of the format, escaped byte by byte.
std::string EscapeAttribute(const String& AText);
}  // namespace AutoCorrectBlockList
