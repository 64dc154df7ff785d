#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/docx/DestinationFramework.h"
#include "richedit/formats/docx/DocumentDestinations.h"

class TdxFootNoteBase;
class TdxFootNoteRunBase;

// The roots of the footnotes and endnotes parts: one note per footnote (endnote) element, of
// whatever type, separators included.
class TdxFootNotesDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxEndNotesDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

// One note: its content is read into the note's own piece table; when the element closes the
// note is registered under its id, and the marks of its own number inside it take the note's
// index.
class TdxFootNoteDestinationBase : public TdxBodyDestinationBase {
 public:
  explicit TdxFootNoteDestinationBase(TdxRichEditDestinationAndXmlBasedImporter& AImporter);
  ~TdxFootNoteDestinationBase() override;

  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

  virtual bool IsEndNote() const = 0;
  // The mark of the note's own number at the input position, when AEndNote is this note's kind;
  // a mark of the other kind leaves nothing.
  void InsertSelfReference(bool AEndNote);

 protected:
  virtual std::unique_ptr<TdxFootNoteBase> CreateNote() = 0;
  // The note's index, or -1 when it was not registered (and has been freed).
  virtual int32_t RegisterNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) = 0;

 private:
  std::unique_ptr<TdxFootNoteBase> FNote;
  String FId;
  std::vector<TdxFootNoteRunBase*> FSelfReferences;  // not owned: runs of the note's piece table
  bool FPushed = false;
};

class TdxFootNoteDestination : public TdxFootNoteDestinationBase {
 public:
  using TdxFootNoteDestinationBase::TdxFootNoteDestinationBase;
  bool IsEndNote() const override { return false; }

 protected:
  std::unique_ptr<TdxFootNoteBase> CreateNote() override;
  int32_t RegisterNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) override;
};

class TdxEndNoteDestination : public TdxFootNoteDestinationBase {
 public:
  using TdxFootNoteDestinationBase::TdxFootNoteDestinationBase;
  bool IsEndNote() const override { return true; }

 protected:
  std::unique_ptr<TdxFootNoteBase> CreateNote() override;
  int32_t RegisterNote(std::unique_ptr<TdxFootNoteBase> ANote, const String& AId) override;
};

// footnoteReference and endnoteReference: a reference run to the note registered under the id;
// an unknown id inserts nothing.
class TdxFootNoteReferenceDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

class TdxEndNoteReferenceDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

// footnoteRef and endnoteRef: the mark of the number of the note being read.
class TdxFootNoteSelfReferenceDestination : public TdxLeafElementDestination {
 public:
  TdxFootNoteSelfReferenceDestination(TdxRichEditDestinationAndXmlBasedImporter& AImporter,
                                      TdxFootNoteDestinationBase& ANote, bool AEndNote)
      : TdxLeafElementDestination(AImporter), FNote(ANote), FEndNote(AEndNote) {}
  void ProcessElementOpen(platform::XmlReader& AReader) override;

 private:
  TdxFootNoteDestinationBase& FNote;
  bool FEndNote;
};

// The run-level rows of the notes: references and self-reference marks.
void AddNoteRunHandlers(TdxElementHandlerTable& ATable);
