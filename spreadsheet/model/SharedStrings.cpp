/*
 * Interns the workbook's texts, plain or with font runs, and caches the objects rendered from
 * them. A string is built in full, then handed to the table's Add, which computes its key and
 * either stores it or yields an equal string already there. Reading follows the same path:
 * LoadItemFromStream creates an object by kind, gives it the table so that it can reach the font
 * table, lets it read itself and interns it. The render cache stands apart, finding entries by
 * string and font address and holding references on both.
 */
#include "spreadsheet/model/SharedStrings.h"

#include "platform/core/Exceptions.h"

// Plain strings

TdxSpreadSheetSharedString* TdxSpreadSheetSharedString::CreateObject(const String& AValue) {
  return new TdxSpreadSheetSharedString(AValue);
}

void TdxSpreadSheetSharedString::CalculateHash() { FKey = TdxHashBuilder().AddText(FValue).Value(); }

// The exact type must match, not just the text: a plain and a formatted "abc" stay two strings.
// The formatted override relies on this check for its static_cast.
bool TdxSpreadSheetSharedString::DoIsEqual(const TdxHashTableItem* AItem) const {
  auto* other = dynamic_cast<const TdxSpreadSheetSharedString*>(AItem);
  return other != nullptr && typeid(*other) == typeid(*this) && other->FValue == FValue;
}

void TdxSpreadSheetSharedString::LoadFromStream(TcxReader& AReader) {
  FValue = AReader.ReadWideChars(AReader.ReadInteger());
}

void TdxSpreadSheetSharedString::SaveToStream(TcxWriter& AWriter) const {
  // LoadFromStream does not read the kind back. LoadItemFromStream consumes it first, because it
  // decides which class to create.
  AWriter.WriteInteger(GetStringKind());
  AWriter.WriteWideString(FValue);
}

// Runs

TdxSpreadSheetFormattedSharedStringRun::~TdxSpreadSheetFormattedSharedStringRun() { SetFontHandle(nullptr); }

void TdxSpreadSheetFormattedSharedStringRun::Assign(const TdxSpreadSheetFormattedSharedStringRun& ASource) {
  FStartIndex = ASource.FStartIndex;
  SetFontHandle(ASource.FFontHandle);
  FTag = ASource.FTag;
}

// Const covers the list only; the run returned can be changed. Changing the start or font of a run
// in an interned string would leave its FKey stale.
TdxSpreadSheetFormattedSharedStringRun& TdxSpreadSheetFormattedSharedStringRuns::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::ArgumentOutOfRangeException(u"List index out of bounds (" + platform::IntToStr(AIndex) +
                                                u")");
  return *FItems[static_cast<size_t>(AIndex)];
}

TdxSpreadSheetFormattedSharedStringRun& TdxSpreadSheetFormattedSharedStringRuns::Add() {
  // Each run has its own heap block, so the reference stays valid while the vector grows, until
  // Clear or the list's destruction.
  return *FItems.emplace_back(std::make_unique<TdxSpreadSheetFormattedSharedStringRun>());
}

TdxSpreadSheetFormattedSharedStringRun& TdxSpreadSheetFormattedSharedStringRuns::Add(
    int32_t AStartIndex, TdxSpreadSheetFontHandle* AFontHandle, uintptr_t ATag) {
  TdxSpreadSheetFormattedSharedStringRun& run = Add();
  run.SetStartIndex(AStartIndex);
  run.SetFontHandle(AFontHandle);
  run.SetTag(ATag);
  return run;
}

void TdxSpreadSheetFormattedSharedStringRuns::Append(const TdxSpreadSheetFormattedSharedStringRuns& ASource) {
  // Adding while iterating over the same vector would invalidate the iterators, so the count is
  // fixed first and runs are read by index: [a, b] becomes [a, b, a, b].
  if (&ASource == this) {
    const int32_t count = Count();
    for (int32_t i = 0; i < count; ++i) Add().Assign(*FItems[static_cast<size_t>(i)]);
    return;
  }
  FItems.reserve(FItems.size() + ASource.FItems.size());
  for (const auto& run : ASource.FItems) Add().Assign(*run);
}

void TdxSpreadSheetFormattedSharedStringRuns::Assign(const TdxSpreadSheetFormattedSharedStringRuns& ASource) {
  // Without this check, Clear would empty the source before it is copied.
  if (&ASource == this) return;
  Clear();
  Append(ASource);
}

void TdxSpreadSheetFormattedSharedStringRuns::Offset(int32_t ADelta) {
  for (auto& run : FItems) run->Offset(ADelta);
}

// Formatted strings

TdxSpreadSheetFormattedSharedString* TdxSpreadSheetFormattedSharedString::CreateObject(const String& AValue) {
  return new TdxSpreadSheetFormattedSharedString(AValue);
}

// The key covers the text plus the start and font key of each run, in order. Tags count neither
// here nor in DoIsEqual, so strings that differ only in tags are equal.
void TdxSpreadSheetFormattedSharedString::CalculateHash() {
  TdxHashBuilder hash;
  hash.AddText(FValue);
  for (int32_t i = 0; i < FRuns.Count(); ++i) {
    const TdxSpreadSheetFormattedSharedStringRun& run = FRuns.Items(i);
    const uint32_t fontKey = run.FontHandle() != nullptr ? run.FontHandle()->Key() : 0;
    hash.AddValue(run.StartIndex()).AddValue(fontKey);
  }
  FKey = hash.Value();
}

bool TdxSpreadSheetFormattedSharedString::DoIsEqual(const TdxHashTableItem* AItem) const {
  if (!TdxSpreadSheetSharedString::DoIsEqual(AItem)) return false;
  auto* other = static_cast<const TdxSpreadSheetFormattedSharedString*>(AItem);
  if (other->FRuns.Count() != FRuns.Count()) return false;
  for (int32_t i = 0; i < FRuns.Count(); ++i) {
    const auto& a = FRuns.Items(i);
    const auto& b = other->FRuns.Items(i);
    // Fonts are compared by handle address, so equal-looking fonts match only when they are the
    // same object in the font table.
    if (a.StartIndex() != b.StartIndex() || a.FontHandle() != b.FontHandle()) return false;
  }
  return true;
}

void TdxSpreadSheetFormattedSharedString::LoadFromStream(TcxReader& AReader) {
  TdxSpreadSheetSharedString::LoadFromStream(AReader);
  // For example, a count of 5 needs 5 * 16 = 80 bytes, so it is refused when 79 remain. The
  // product is taken in 64 bits so that a huge count cannot overflow it.
  const int32_t count = AReader.ReadInteger();
  // A run record takes at least 4 + 12 bytes; a count the stream cannot hold is a broken stream.
  if (count < 0 || static_cast<int64_t>(count) * 16 > AReader.Remaining())
    throw platform::IOException(u"Stream read error");
  // Run fonts are created through the table, so SetTable must come before the load.
  if (FTable == nullptr || FTable->FontTable() == nullptr) throw platform::IOException(u"Stream read error");
  FRuns.Clear();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t start = AReader.ReadInteger();
    TdxSpreadSheetFontHandle* font = FTable->FontTable()->CreateFromStream(AReader);
    // Tags are not written to the stream; a run that is read starts with tag 0.
    FRuns.Add(start, font, 0);
  }
}

void TdxSpreadSheetFormattedSharedString::SaveToStream(TcxWriter& AWriter) const {
  TdxSpreadSheetSharedString::SaveToStream(AWriter);
  AWriter.WriteInteger(FRuns.Count());
  for (int32_t i = 0; i < FRuns.Count(); ++i) {
    const auto& run = FRuns.Items(i);
    AWriter.WriteInteger(run.StartIndex());
    run.FontHandle()->SaveToStream(AWriter);
  }
}

// Table

TdxSpreadSheetSharedStringTable::~TdxSpreadSheetSharedStringTable() {
  // Formatted strings release run fonts into the font cache, which must still be there.
  Clear();
}

TdxSpreadSheetSharedString* TdxSpreadSheetSharedStringTable::Add(const String& AValue) {
  return Add(TdxSpreadSheetSharedString::CreateObject(AValue));
}

// The key must be current before the base table looks the string up. Callers go on with the
// returned pointer, as their own object may be gone.
TdxSpreadSheetSharedString* TdxSpreadSheetSharedStringTable::Add(TdxSpreadSheetSharedString* AString) {
  AString->CalculateHash();
  return static_cast<TdxSpreadSheetSharedString*>(TdxHashTable::Add(AString));
}

TdxSpreadSheetSharedString* TdxSpreadSheetSharedStringTable::CreateString(int32_t AKind) {
  // Every kind other than 0 gives a formatted string.
  if (AKind != 0) return TdxSpreadSheetFormattedSharedString::CreateObject(String());
  return TdxSpreadSheetSharedString::CreateObject(String());
}

TdxSpreadSheetSharedString* TdxSpreadSheetSharedStringTable::LoadItemFromStream(TcxReader& AReader) {
  const int32_t kind = AReader.ReadInteger();
  // Owned here until Add takes it, so a read that throws frees the half-read string.
  std::unique_ptr<TdxSpreadSheetSharedString> item(CreateString(kind));
  item->SetTable(this);
  item->LoadFromStream(AReader);
  return Add(item.release());
}

TdxSpreadSheetSharedString* ApplyFontChangeToRuns(TdxSpreadSheetSharedStringTable& ATable,
                                                  const TdxSpreadSheetFormattedSharedString& AString,
                                                  const TdxSpreadSheetFontHandle& AOldFont,
                                                  const TdxSpreadSheetFontHandle& ANewFont) {
  TdxSpreadSheetFonts& fonts = *ATable.FontTable();
  const bool namesDiffer = &AOldFont.Name != &ANewFont.Name && !dxSameTextASCII(AOldFont.Name, ANewFont.Name);
  std::unique_ptr<TdxSpreadSheetFormattedSharedString> result(
      TdxSpreadSheetFormattedSharedString::CreateObject(AString.Value()));
  const TdxSpreadSheetFormattedSharedStringRuns& runs = AString.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i) {
    const TdxSpreadSheetFormattedSharedStringRun& run = runs.Items(i);
    // A run without a font is based on the default font, so its copy gets a handle of its own.
    const TdxSpreadSheetFontHandle* source =
        run.FontHandle() != nullptr ? run.FontHandle() : fonts.DefaultFont();
    // The clone belongs to this step until the font table takes it: a failure before that (a
    // name copy, a full table) frees it instead of leaking it.
    std::unique_ptr<TdxSpreadSheetFontHandle> clone(source->Clone());
    // Only attributes that differ between the two style fonts are copied. If the size goes from 10
    // to 12 and the color stays, a red run of size 8 becomes size 12 and stays red.
    if (AOldFont.Charset != ANewFont.Charset) clone->Charset = ANewFont.Charset;
    if (AOldFont.Color != ANewFont.Color) clone->Color = ANewFont.Color;
    if (namesDiffer) clone->Name = ANewFont.Name;
    if (AOldFont.Pitch != ANewFont.Pitch) clone->Pitch = ANewFont.Pitch;
    if (AOldFont.Script != ANewFont.Script) clone->Script = ANewFont.Script;
    if (AOldFont.Size != ANewFont.Size) clone->Size = ANewFont.Size;
    // Adds the styles gained, then removes those lost. From bold to italic, a run that is bold and
    // underlined ends up underlined and italic.
    clone->Style += ANewFont.Style - AOldFont.Style;
    clone->Style -= AOldFont.Style - ANewFont.Style;
    result->Runs().Add(run.StartIndex(), fonts.AddFont(clone.release()), run.Tag());
  }
  return ATable.Add(result.release());
}

// Render cache. At most 128 entries, so a linear search is as fast as a dictionary here.

TdxSpreadSheetFormattedSharedStringCache::~TdxSpreadSheetFormattedSharedStringCache() { Clear(); }

// Keys match by address. This works because an entry's references keep both objects alive, so no
// new object can take a cached address. On a miss ARender is left untouched; on a hit the cache
// still owns the object.
bool TdxSpreadSheetFormattedSharedStringCache::TryGetRender(
    const TdxSpreadSheetSharedString* AString, const TdxSpreadSheetFontHandle* ADefaultFontHandle,
    TdxSpreadSheetFormattedSharedStringRender*& ARender) const {
  for (const TEntry& entry : FList)
    if (entry.Key.FString.Get() == AString && entry.Key.FDefaultFontHandle.Get() == ADefaultFontHandle) {
      ARender = entry.Render.get();
      return true;
    }
  return false;
}

void TdxSpreadSheetFormattedSharedStringCache::AddRender(
    TdxSpreadSheetSharedString* AString, TdxSpreadSheetFontHandle* ADefaultFontHandle,
    std::unique_ptr<TdxSpreadSheetFormattedSharedStringRender> ARender) {
  TdxSpreadSheetFormattedSharedStringRender* existing = nullptr;
  if (TryGetRender(AString, ADefaultFontHandle, existing)) return;  // ARender is freed on return
  FList.push_back(TEntry{TKey{platform::CountedHandle(AString), platform::CountedHandle(ADefaultFontHandle)},
                         std::move(ARender)});
  // The 129th entry pushes out the one at the front. Lookups do not reorder the list, so age
  // counts, not recent use.
  if (Count() > MaxItemCount) {
    Free(FList.front());
    FList.erase(FList.begin());
  }
}

void TdxSpreadSheetFormattedSharedStringCache::Free(TEntry& AEntry) {
  // The render goes before the references, so it never outlives the string and font it was cached
  // for.
  AEntry.Render.reset();
  AEntry.Key.FString.Reset();
  AEntry.Key.FDefaultFontHandle.Reset();
}

template <typename TPredicate>
void TdxSpreadSheetFormattedSharedStringCache::RemoveIf(TPredicate APredicate) {
  for (size_t i = 0; i < FList.size();) {
    if (APredicate(FList[i].Key)) {
      Free(FList[i]);
      // The next entry moves into position i, so i advances only when nothing was erased.
      FList.erase(FList.begin() + static_cast<ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

void TdxSpreadSheetFormattedSharedStringCache::RemoveItems(const TdxSpreadSheetSharedString* AString) {
  RemoveIf([&](const TKey& AKey) { return AKey.FString.Get() == AString; });
}

void TdxSpreadSheetFormattedSharedStringCache::RemoveItems(
    const TdxSpreadSheetFontHandle* ADefaultFontHandle) {
  RemoveIf([&](const TKey& AKey) { return AKey.FDefaultFontHandle.Get() == ADefaultFontHandle; });
}

void TdxSpreadSheetFormattedSharedStringCache::Clear() {
  for (TEntry& entry : FList) Free(entry);
  FList.clear();
}
