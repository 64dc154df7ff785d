#include "richedit/model/editing/FootNote.h"

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "richedit/model/boxes/DocumentLayout.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/LayoutDependentTextRun.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/formatting/SectionFootNote.h"

TdxFootNoteBase::TdxFootNoteBase(TdxDocumentModel* ADocumentModel)
    : TdxContentTypeBase(ADocumentModel), FDocumentModel(ADocumentModel) {
  Initialize();
}

TdxPieceTable* TdxFootNoteBase::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxContentTypeBase::PieceTable());
}

TdxFootNoteRunBase* TdxFootNoteBase::ReferenceRun() const {
  if (FIndex < 0 || FDocumentModel == nullptr) return nullptr;
  // References stand in the main text; a note's own number marks refer to no note.
  const TdxTextRunCollection& runs = *FDocumentModel->MainPieceTable()->Runs();
  const auto isReference = [this](TdxRunBase* ARun) {
    auto* run = dynamic_cast<TdxFootNoteRunBase*>(ARun);
    return run != nullptr && run->NoteIndex() == FIndex && IsReferenceOfThisKind(*run) ? run : nullptr;
  };
  // The address alone proves nothing (a new run may live where a freed one did); the run found
  // there must still be this note's reference.
  if (FReferenceRun && FReferenceRunIndex >= 0 && FReferenceRunIndex < runs.Count() &&
      runs.GetItem(FReferenceRunIndex) == FReferenceRun && isReference(runs.GetItem(FReferenceRunIndex)))
    return FReferenceRun;
  // One walk of the main text finds the references of every note: a load or an edit before the
  // references makes every note miss once, and a walk per note made that notes x runs.
  const auto forget = [](const TdxFootNoteBaseCollection* ANotes) {
    if (ANotes == nullptr) return;
    for (int32_t i = 0; i < ANotes->Count(); ++i) {
      ANotes->GetItemBase(i)->FReferenceRun = nullptr;
      ANotes->GetItemBase(i)->FReferenceRunIndex = -1;
    }
  };
  const TdxFootNoteBaseCollection* footNotes = FDocumentModel->FootNotes();
  const TdxFootNoteBaseCollection* endNotes = FDocumentModel->EndNotes();
  forget(footNotes);
  forget(endNotes);
  FReferenceRun = nullptr;  // a note outside the collections still gets its own answer
  FReferenceRunIndex = -1;
  const auto take = [](const TdxFootNoteBaseCollection* ANotes, TdxFootNoteRunBase* ARun, int32_t ARunIndex) {
    if (ANotes == nullptr || ARun->NoteIndex() < 0 || ARun->NoteIndex() >= ANotes->Count()) return;
    TdxFootNoteBase* note = ANotes->GetItemBase(ARun->NoteIndex());
    // The first reference in the text is the note's, as a walk for the note alone would find.
    if (note->FReferenceRun == nullptr && note->IsReferenceOfThisKind(*ARun)) {
      note->FReferenceRun = ARun;
      note->FReferenceRunIndex = ARunIndex;
    }
  };
  for (int32_t i = 0; i < runs.Count(); ++i) {
    auto* run = dynamic_cast<TdxFootNoteRunBase*>(runs.GetItem(i));
    if (run == nullptr) continue;
    take(footNotes, run, i);
    take(endNotes, run, i);
    if (FReferenceRun == nullptr && isReference(run)) {
      FReferenceRun = run;
      FReferenceRunIndex = i;
    }
  }
  return FReferenceRun;
}

TdxFootNote::TdxFootNote(TdxDocumentModel* ADocumentModel) : TdxFootNoteBase(ADocumentModel) {}

bool TdxFootNote::IsReferenceOfThisKind(const TdxFootNoteRunBase& ARun) const {
  return dynamic_cast<const TdxFootNoteRun*>(&ARun) != nullptr;
}

TdxEndNote::TdxEndNote(TdxDocumentModel* ADocumentModel) : TdxFootNoteBase(ADocumentModel) {}

bool TdxEndNote::IsReferenceOfThisKind(const TdxFootNoteRunBase& ARun) const {
  return dynamic_cast<const TdxEndNoteRun*>(&ARun) != nullptr;
}

TdxFootNoteBase* TdxFootNoteBaseCollection::GetItemBase(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count())
    throw platform::OutOfRangeException(platform::Format(u"List index out of bounds (%d)", {AIndex}));
  return FItems[static_cast<size_t>(AIndex)].get();
}

int32_t TdxFootNoteBaseCollection::Add(std::unique_ptr<TdxFootNoteBase> ANote) {
  ANote->SetIndex(Count());
  FItems.push_back(std::move(ANote));
  return Count() - 1;
}

void TdxFootNoteBaseCollection::GetPieceTables(std::vector<TdxPieceTable*>& AResult,
                                               bool AIncludeUnreferenced) const {
  for (const auto& note : FItems) {
    std::vector<TdxCustomPieceTable*> tables;
    note->PieceTable()->AddPieceTables(tables, AIncludeUnreferenced);
    for (TdxCustomPieceTable* table : tables)
      if (auto* full = dynamic_cast<TdxPieceTable*>(table)) AResult.push_back(full);
  }
}

int32_t TdxFootNoteNumberResultFormattingBase::GetReferencePosition(const TdxPieceTable& APieceTable,
                                                                    int32_t ALogPosition,
                                                                    int32_t AOffset) const {
  if (auto* note = dynamic_cast<const TdxFootNoteBase*>(APieceTable.ContentType())) {
    // The mark in a note's text takes its reference's number; an unreferenced note (being
    // deleted, or copied without its reference) numbers at its own position instead.
    if (TdxFootNoteRunBase* reference = note->ReferenceRun()) {
      const TdxPieceTable& main = *static_cast<const TdxPieceTable*>(reference->PieceTable());
      return main.GetRunLogPosition(reference) + AOffset;
    }
  }
  return ALogPosition + AOffset;
}

int32_t TdxFootNoteNumberResultFormattingBase::GetValue(TdxCounters& ACounters,
                                                        const TdxPieceTable& APieceTable,
                                                        int32_t ALogPosition, int32_t AOffset) const {
  TdxCounter* counter = ACounters.GetCounter(CounterId());
  if (counter == nullptr) {
    // Counters the layout has not registered start at 1, as the layout's own do after a reset.
    counter = ACounters.RegisterCounter(CounterId());
    counter->Reset();
  }
  return counter->Increment(GetReferencePosition(APieceTable, ALogPosition, AOffset));
}

String TdxFootNoteNumberResultFormattingBase::ApplyImplicitFormatting(const TdxSection& ASection,
                                                                      int32_t AValue) const {
  return GetNoteProperties(ASection).FormatCounterValue(AValue);
}

String TdxFootNoteNumberResultFormattingBase::GetText(TdxCounters& ACounters,
                                                      const TdxPieceTable& APieceTable, int32_t ALogPosition,
                                                      const TdxSection& ASection, int32_t AOffset) const {
  return ApplyImplicitFormatting(ASection, GetValue(ACounters, APieceTable, ALogPosition, AOffset));
}

const TdxSectionFootNote& TdxFootNoteNumberResultFormatting::GetNoteProperties(
    const TdxSection& ASection) const {
  return *ASection.FootNote();
}

std::unique_ptr<TdxFieldResultFormatting> TdxFootNoteNumberResultFormatting::Clone() const {
  return std::unique_ptr<TdxFieldResultFormatting>(new TdxFootNoteNumberResultFormatting(*this));
}

const TdxSectionFootNote& TdxEndNoteNumberResultFormatting::GetNoteProperties(
    const TdxSection& ASection) const {
  return *ASection.EndNote();
}

std::unique_ptr<TdxFieldResultFormatting> TdxEndNoteNumberResultFormatting::Clone() const {
  return std::unique_ptr<TdxFieldResultFormatting>(new TdxEndNoteNumberResultFormatting(*this));
}

namespace {
// The shared number formattings that every new reference run clones, made once for the process.
struct TdxFootNoteFormattingsRegistrar {
  TdxFootNoteFormattingsRegistrar() {
    TdxNoteNumberFormattings::Register(std::make_unique<TdxFootNoteNumberResultFormatting>(),
                                       std::make_unique<TdxEndNoteNumberResultFormatting>());
  }
};
const TdxFootNoteFormattingsRegistrar FootNoteFormattingsRegistrar;
}  // namespace
