#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/FieldResultFormatting.h"

class TdxCounters;
class TdxDocumentModel;
class TdxFootNoteRunBase;
class TdxPieceTable;
class TdxSection;
class TdxSectionFootNote;

// The text of a footnote or endnote: a content part with its own piece table, referred to by
// the index of its reference run. A note belongs to no section. Copying a reference into another
// document copies its note: the target gets a new note with the source note's text.
class TdxFootNoteBase : public TdxContentTypeBase {
 public:
  TdxFootNoteBase(TdxDocumentModel* ADocumentModel);

  TdxPieceTable* PieceTable() const;
  TdxDocumentModel* DocumentModel() const { return FDocumentModel; }
  // The note's index in its collection; -1 until it is added.
  int32_t Index() const { return FIndex; }
  void SetIndex(int32_t AValue) { FIndex = AValue; }
  // The run in the document's text that refers to this note, or none. The run last found is
  // kept with its index and trusted only while the text still holds it there as this note's
  // reference; otherwise it is looked up again, so that undo, which brings back runs as new
  // objects, never leaves a stale pointer in use.
  TdxFootNoteRunBase* ReferenceRun() const;

  bool IsMain() const override { return false; }
  bool IsHeaderFooter() const override { return false; }
  bool IsFooter() const override { return false; }
  bool IsHeader() const override { return false; }
  bool IsNote() const override { return true; }
  bool IsReferenced() const override { return ReferenceRun() != nullptr; }
  int32_t LookupSectionIndexByParagraphIndex(int32_t) const override { return -1; }
  void FixLastParagraphOfLastSection(int32_t) override {}

 protected:
  // Whether ARun is a reference of this note's kind.
  virtual bool IsReferenceOfThisKind(const TdxFootNoteRunBase& ARun) const = 0;

 private:
  TdxDocumentModel* FDocumentModel;  // not owned
  int32_t FIndex = -1;
  // Compared as an address until the run at FReferenceRunIndex is found to be it.
  mutable TdxFootNoteRunBase* FReferenceRun = nullptr;  // not owned
  mutable int32_t FReferenceRunIndex = -1;
};

class TdxFootNote : public TdxFootNoteBase {
 public:
  explicit TdxFootNote(TdxDocumentModel* ADocumentModel);
  bool IsFootNote() const override { return true; }
  bool IsEndNote() const override { return false; }

 protected:
  bool IsReferenceOfThisKind(const TdxFootNoteRunBase& ARun) const override;
};

class TdxEndNote : public TdxFootNoteBase {
 public:
  explicit TdxEndNote(TdxDocumentModel* ADocumentModel);
  bool IsFootNote() const override { return false; }
  bool IsEndNote() const override { return true; }

 protected:
  bool IsReferenceOfThisKind(const TdxFootNoteRunBase& ARun) const override;
};

// The document's notes of one kind. Notes are never removed while the document is edited, so
// that undo can bring back a reference to any of them; an unreferenced note is simply not shown
// or saved.
class TdxFootNoteBaseCollection {
 public:
  virtual ~TdxFootNoteBaseCollection() = default;
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // Raises "List index out of bounds (%d)" outside the collection.
  TdxFootNoteBase* GetItemBase(int32_t AIndex) const;
  // The note's index.
  int32_t Add(std::unique_ptr<TdxFootNoteBase> ANote);
  void Clear() { FItems.clear(); }
  // The notes' piece tables in list order; unreferenced ones only when asked.
  void GetPieceTables(std::vector<TdxPieceTable*>& AResult, bool AIncludeUnreferenced) const;

 private:
  std::vector<std::unique_ptr<TdxFootNoteBase>> FItems;
};

class TdxFootNoteCollection : public TdxFootNoteBaseCollection {
 public:
  TdxFootNote* GetItem(int32_t AIndex) const { return static_cast<TdxFootNote*>(GetItemBase(AIndex)); }
};

class TdxEndNoteCollection : public TdxFootNoteBaseCollection {
 public:
  TdxEndNote* GetItem(int32_t AIndex) const { return static_cast<TdxEndNote*>(GetItemBase(AIndex)); }
};

// Works out the number a note reference shows: the layout's counter of the kind numbers the
// positions of the references in the order they are formatted, and the section's note settings
// format it. The mark at the start of a note's text takes the position of the note's reference,
// so it shows the same number.
class TdxFootNoteNumberResultFormattingBase : public TdxFieldResultFormatting {
 public:
  TdxFootNoteNumberResultFormattingBase() : TdxFieldResultFormatting(std::nullopt, {}) {}

  bool RecalculateOnSecondaryFormatting() const override { return false; }
  virtual String CounterId() const = 0;
  virtual const TdxSectionFootNote& GetNoteProperties(const TdxSection& ASection) const = 0;

  // The position that numbers a reference run at ALogPosition of APieceTable (plus AOffset in
  // the run): for a note's own text, its reference's position in the main text.
  int32_t GetReferencePosition(const TdxPieceTable& APieceTable, int32_t ALogPosition, int32_t AOffset) const;
  // The number of the reference: the one given to that position before, else the counter's next.
  int32_t GetValue(TdxCounters& ACounters, const TdxPieceTable& APieceTable, int32_t ALogPosition,
                   int32_t AOffset = 0) const;
  // AValue formatted by the section's note settings.
  String ApplyImplicitFormatting(const TdxSection& ASection, int32_t AValue) const;
  // The shown text: GetValue formatted for the section being laid out.
  String GetText(TdxCounters& ACounters, const TdxPieceTable& APieceTable, int32_t ALogPosition,
                 const TdxSection& ASection, int32_t AOffset = 0) const;

 protected:
  TdxFootNoteNumberResultFormattingBase(const TdxFootNoteNumberResultFormattingBase&) = default;
};

class TdxFootNoteNumberResultFormatting : public TdxFootNoteNumberResultFormattingBase {
 public:
  TdxFootNoteNumberResultFormatting() = default;
  String CounterId() const override { return u"_counter_footnotes"; }
  const TdxSectionFootNote& GetNoteProperties(const TdxSection& ASection) const override;
  std::unique_ptr<TdxFieldResultFormatting> Clone() const override;

 protected:
  TdxFootNoteNumberResultFormatting(const TdxFootNoteNumberResultFormatting&) = default;
};

class TdxEndNoteNumberResultFormatting : public TdxFootNoteNumberResultFormattingBase {
 public:
  TdxEndNoteNumberResultFormatting() = default;
  String CounterId() const override { return u"_counter_endnotes"; }
  const TdxSectionFootNote& GetNoteProperties(const TdxSection& ASection) const override;
  std::unique_ptr<TdxFieldResultFormatting> Clone() const override;

 protected:
  TdxEndNoteNumberResultFormatting(const TdxEndNoteNumberResultFormatting&) = default;
};
