/*
 * Wraps the fields, hyperlinks and bookmarks of a sub-document's piece table as API objects. A
 * wrapper holds the shared sub-document, a bare model pointer and the serial the model object had
 * when it was wrapped, and tests these before it touches the model. The collections keep no lists
 * of their own: they read the piece table on each call, so an index holds good only until the next
 * edit. Changes go through the piece table, and the creating calls hand back a wrapper for the new
 * model object.
 */
#include "richedit/api/NativeFields.h"

#include <algorithm>

#include "platform/core/Exceptions.h"
#include "platform/core/Localizer.h"
#include "platform/text/Case.h"
#include "richedit/api/ApiErrors.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Field.h"
#include "richedit/model/document/FieldServices.h"
#include "richedit/model/document/HyperlinkInfo.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/Bookmark.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/ResourceStrings.h"

namespace {

// AEndRun is exclusive: the range stops where that run starts. Runs 3 and 10 give the text of runs
// 3 to 9.
TdxDocumentRangePtr RangeOfRuns(const std::shared_ptr<TdxNativeSubDocument>& ADocument, int32_t AFirstRun,
                                int32_t AEndRun) {
  TdxPieceTable* pieceTable = ADocument->PieceTable();
  return std::make_shared<TdxNativeDocumentRange>(
      ADocument, TdxDocumentModelPosition::FromRunStart(pieceTable, AFirstRun),
      TdxDocumentModelPosition::FromRunStart(pieceTable, AEndRun));
}

// The order of the tests matters. AField may point to an object that is gone, so it is looked up
// by address first and its serial read only once it is known to be there. The serial then catches
// a reused address: a wrapper made for serial 7 turns invalid when a later field with serial 12
// sits in the same place.
bool HasField(const TdxNativeSubDocument& ADocument, const TdxField* AField, uint64_t ASerial) {
  return ADocument.IsValid() && ADocument.PieceTable()->Fields().Contains(AField) &&
         AField->Serial() == ASerial;
}

// Bookmark names compare without regard to letter case, surrounding blanks left out.
bool SameBookmarkName(const String& A, const String& B) {
  return platform::text::AnsiSameText(platform::Trim(A), platform::Trim(B));
}

}  // namespace

// Fields

TdxNativeField::TdxNativeField(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxField* AField)
    : FDocument(std::move(ADocument)), FField(AField), FSerial(AField->Serial()) {}

bool TdxNativeField::IsValid() const { return HasField(*FDocument, FField, FSerial); }

// A finalized sub-document raises its own error first, which leaves the deleted-field message for
// a field missing from a document that is still valid.
void TdxNativeField::CheckValid() const {
  FDocument->CheckValid();
  if (!IsValid())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedFieldError));
}

bool TdxNativeField::ShowCodes() const {
  CheckValid();
  return FField->IsCodeView();
}

void TdxNativeField::SetShowCodes(bool AValue) {
  CheckValid();
  // The piece table call toggles, so it may run only on a difference: setting true twice would
  // otherwise hide the codes again.
  if (FField->IsCodeView() != AValue) FDocument->PieceTable()->ToggleFieldCodesFromCommandOrApi(FField);
}

bool TdxNativeField::Locked() const {
  CheckValid();
  return FField->Locked();
}

void TdxNativeField::SetLocked(bool AValue) {
  CheckValid();
  // Also a toggle: without the comparison, locking a locked field would unlock it.
  if (FField->Locked() != AValue) FDocument->PieceTable()->ToggleFieldLocked(FField);
}

void TdxNativeField::Update() {
  CheckValid();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // The lambda does nothing when the piece table has no updater; the results then stay as they are
  // and no error is raised.
  model.RunInUpdate([&] {
    if (IdxFieldUpdater* updater = FDocument->PieceTable()->FieldUpdater())
      updater->UpdateField(FField, TdxUpdateFieldOperationType::Normal);
  });
}

std::shared_ptr<TdxNativeField> TdxNativeField::Parent() const {
  // A field that is gone has no parent to give.
  if (!IsValid() || FField->Parent() == nullptr) return nullptr;
  // The parent is wrapped with its own serial, so its validity does not depend on this field
  // staying in the document.
  return std::make_shared<TdxNativeField>(FDocument, FField->Parent());
}

TdxDocumentRangePtr TdxNativeField::Range() const {
  CheckValid();
  // LastRunIndex is inclusive, hence the added one: a field on runs 3 to 9 asks for runs 3 and 10.
  return RangeOfRuns(FDocument, FField->FirstRunIndex(), FField->LastRunIndex() + 1);
}

TdxDocumentRangePtr TdxNativeField::CodeRange() const {
  CheckValid();
  // The runs at Start and End of the code stay outside the range. For a code with Start 3 and End
  // 6 it covers runs 4 and 5.
  return RangeOfRuns(FDocument, FField->Code().Start() + 1, FField->Code().End());
}

TdxDocumentRangePtr TdxNativeField::ResultRange() const {
  CheckValid();
  // Unlike the code, the result has no leading run to skip; the run at End is left out again.
  // Start 7 and End 9 cover runs 7 and 8, and equal bounds give an empty range.
  return RangeOfRuns(FDocument, FField->Result().Start(), FField->Result().End());
}

int32_t TdxNativeFieldCollection::Count() const {
  FDocument->CheckValid();
  return FDocument->PieceTable()->Fields().Count();
}

std::shared_ptr<TdxNativeField> TdxNativeFieldCollection::Items(int32_t AIndex) const {
  // Count checks the sub-document before the index is judged, so a finalized document is reported
  // ahead of a bad index.
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeField>(FDocument, FDocument->PieceTable()->Fields().GetItem(AIndex));
}

void TdxNativeFieldCollection::Update() {
  FDocument->CheckValid();
  FDocument->DocumentModel()->RunInUpdate([&] {
    if (IdxFieldUpdater* updater = FDocument->PieceTable()->FieldUpdater())
      updater->UpdateFields(TdxUpdateFieldOperationType::Normal);
  });
}

std::shared_ptr<TdxNativeField> TdxNativeFieldCollection::Create(const IdxRichEditDocumentRange& ACodeRange) {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ACodeRange);
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  // CreateField takes a start and a length, not an end. The normalized start is the lower position
  // even when the range was given end first.
  TdxField* field = pieceTable.CreateField(ACodeRange.NormalizedStart()->ToInt(), ACodeRange.Length());
  return std::make_shared<TdxNativeField>(FDocument, field);
}

std::shared_ptr<TdxNativeField> TdxNativeFieldCollection::Create(const IdxRichEditDocumentPosition& AStart,
                                                                 const String& ACode) {
  FDocument->CheckValid();
  FDocument->CheckDocumentPosition(AStart);
  // The outer update joins the insertion and the making of the field into one step. InsertText
  // returns the range its text now occupies, and the other Create turns exactly that range into
  // the code.
  return FDocument->DocumentModel()->RunInUpdate([&] {
    const TdxDocumentRangePtr code = FDocument->InsertText(AStart, ACode);
    return Create(*code);
  });
}

// Compares run indices, not positions. With limits that resolve to runs 3 and 10, a field on runs
// 4 to 9 is listed, while one on runs 2 to 9 is not because it starts too early. The result is
// empty when no field fits.
std::vector<std::shared_ptr<TdxNativeField>> TdxNativeFieldCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  const int32_t firstRun =
      TdxDocumentModelPosition::LogPositionToModelPosition(
          &pieceTable, FDocument->NormalizeLogPosition(ARange.NormalizedStart()->ToInt()))
          .RunIndex();
  const int32_t lastRun = TdxDocumentModelPosition::LogPositionToModelPosition(
                              &pieceTable, FDocument->NormalizeLogPosition(ARange.NormalizedEnd()->ToInt()))
                              .RunIndex();
  std::vector<std::shared_ptr<TdxNativeField>> result;
  const TdxFieldCollectionBase& fields = pieceTable.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i) {
    TdxField* field = fields.GetItem(i);
    if (field->FirstRunIndex() >= firstRun && field->LastRunIndex() <= lastRun)
      result.push_back(std::make_shared<TdxNativeField>(FDocument, field));
  }
  return result;
}

// Hyperlinks

TdxNativeHyperlink::TdxNativeHyperlink(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxField* AField)
    : FDocument(std::move(ADocument)), FField(AField), FSerial(AField->Serial()) {}

// Stricter than the validity of a field: when the field is still there but no longer counts as a
// hyperlink, this wrapper turns invalid while a TdxNativeField on the same field stays usable.
bool TdxNativeHyperlink::IsValid() const {
  return HasField(*FDocument, FField, FSerial) && FDocument->PieceTable()->IsHyperlinkField(FField);
}

void TdxNativeHyperlink::CheckValid() const {
  FDocument->CheckValid();
  if (!IsValid())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedHyperlinkError));
}

// The property getters and Change all come through here, which gives each of them the validity
// check. The reference leads to the model's information, so callers copy what they need.
const TdxHyperlinkInfo& TdxNativeHyperlink::Info() const {
  CheckValid();
  return FDocument->PieceTable()->GetHyperlinkInfo(*FField);
}

std::shared_ptr<TdxNativeField> TdxNativeHyperlink::Field() const {
  CheckValid();
  return std::make_shared<TdxNativeField>(FDocument, FField);
}

template <typename TChange>
void TdxNativeHyperlink::Change(TChange AChange) {
  // AChange works on a copy. Applied to the model's own information it would make the comparison
  // below equal every time and leave the field's code as it was.
  TdxHyperlinkInfo info = Info();
  AChange(info);
  // Setting a value that is already there stops here: SetVisited(true) on a visited hyperlink
  // rewrites nothing and adds no undo step.
  if (info == Info()) return;
  // The full information is passed, including the properties AChange did not touch, so changing
  // the tool tip does not lose the address.
  FDocument->PieceTable()->ModifyHyperlinkCode(FField, info);
}

String TdxNativeHyperlink::Anchor() const { return Info().Anchor(); }
void TdxNativeHyperlink::SetAnchor(const String& AValue) {
  Change([&](TdxHyperlinkInfo& AInfo) { AInfo.SetAnchor(AValue); });
}
String TdxNativeHyperlink::NavigateUri() const { return Info().NavigateUri(); }
void TdxNativeHyperlink::SetNavigateUri(const String& AValue) {
  Change([&](TdxHyperlinkInfo& AInfo) { AInfo.SetNavigateUri(AValue); });
}
String TdxNativeHyperlink::Target() const { return Info().Target(); }
void TdxNativeHyperlink::SetTarget(const String& AValue) {
  Change([&](TdxHyperlinkInfo& AInfo) { AInfo.SetTarget(AValue); });
}
String TdxNativeHyperlink::ToolTip() const { return Info().ToolTip(); }
void TdxNativeHyperlink::SetToolTip(const String& AValue) {
  Change([&](TdxHyperlinkInfo& AInfo) { AInfo.SetToolTip(AValue); });
}
bool TdxNativeHyperlink::Visited() const { return Info().Visited(); }
void TdxNativeHyperlink::SetVisited(bool AValue) {
  Change([&](TdxHyperlinkInfo& AInfo) { AInfo.SetVisited(AValue); });
}

TdxDocumentRangePtr TdxNativeHyperlink::Range() const { return Field()->Range(); }

// Filters the piece table's fields anew on each call and keeps their order. Count, Items, Get and
// FindByFieldIndex rest on it and share its validity check. Of four fields where the second and
// fourth are hyperlinks it returns those two, so Items(1) is the fourth field. A loop over Items
// walks all the fields on every pass.
std::vector<TdxField*> TdxNativeHyperlinkCollection::Fields() const {
  FDocument->CheckValid();
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  std::vector<TdxField*> result;
  const TdxFieldCollectionBase& fields = pieceTable.Fields();
  for (int32_t i = 0; i < fields.Count(); ++i)
    if (pieceTable.IsHyperlinkField(fields.GetItem(i))) result.push_back(fields.GetItem(i));
  return result;
}

int32_t TdxNativeHyperlinkCollection::Count() const { return static_cast<int32_t>(Fields().size()); }

std::shared_ptr<TdxNativeHyperlink> TdxNativeHyperlinkCollection::Items(int32_t AIndex) const {
  const std::vector<TdxField*> fields = Fields();
  if (AIndex < 0 || AIndex >= static_cast<int32_t>(fields.size())) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeHyperlink>(FDocument, fields[static_cast<size_t>(AIndex)]);
}

// Gives null without a sub-document, when the document allows no hyperlinks, or when the piece
// table makes no field. A finalized sub-document raises instead.
std::shared_ptr<TdxNativeHyperlink> TdxNativeHyperlinkCollection::Create(
    const IdxRichEditDocumentPosition& AStart, int32_t ALength) {
  if (!FDocument) return nullptr;
  FDocument->CheckValid();
  FDocument->CheckDocumentPosition(AStart);
  TdxPieceTable& pieceTable = *FDocument->PieceTable();
  if (!dxPieceTable::IsHyperlinksAllowed(*FDocument->DocumentModel())) return nullptr;
  const int32_t start = FDocument->NormalizeLogPosition(AStart.ToInt());
  // A negative length counts as 0. The hyperlink starts with default information; the caller fills
  // in the address and the rest through the wrapper's setters.
  TdxField* field = pieceTable.CreateHyperlink(start, std::max(0, ALength), TdxHyperlinkInfo());
  return field ? std::make_shared<TdxNativeHyperlink>(FDocument, field) : nullptr;
}

std::shared_ptr<TdxNativeHyperlink> TdxNativeHyperlinkCollection::Create(
    const IdxRichEditDocumentRange& ARange) {
  if (!FDocument) return nullptr;
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  // The length is counted from the normalized start, so a range given end first covers the same
  // text.
  return Create(*ARange.NormalizedStart(), ARange.Length());
}

// Only the start of a hyperlink decides. For a range from 5 to 10, one from 8 to 20 is listed and
// one from 3 to 7 is not, although both overlap the range.
std::vector<std::shared_ptr<TdxNativeHyperlink>> TdxNativeHyperlinkCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  FDocument->CheckDocumentRange(ARange);
  std::vector<std::shared_ptr<TdxNativeHyperlink>> result;
  for (TdxField* field : Fields()) {
    auto hyperlink = std::make_shared<TdxNativeHyperlink>(FDocument, field);
    if (ARange.Contains(*hyperlink->Range()->Start())) result.push_back(std::move(hyperlink));
  }
  return result;
}

// Null and stale wrappers are ignored, so removing the same hyperlink twice does nothing the
// second time. The validity test has to come before the bare field pointer goes to the piece
// table.
void TdxNativeHyperlinkCollection::Remove(const std::shared_ptr<TdxNativeHyperlink>& AHyperlink) {
  if (!FDocument || !AHyperlink) return;
  FDocument->CheckValid();
  if (!AHyperlink->IsValid()) return;
  FDocument->PieceTable()->DeleteHyperlink(AHyperlink->InnerField());
}

// AFieldIndex counts all fields, not just the hyperlinks. When only the second and fourth fields
// are hyperlinks, index 3 finds the one Items(1) gives, while 0, 2 and -1 find none.
std::shared_ptr<TdxNativeHyperlink> TdxNativeHyperlinkCollection::FindByFieldIndex(
    int32_t AFieldIndex) const {
  for (TdxField* field : Fields())
    if (FDocument->PieceTable()->Fields().IndexOf(field) == AFieldIndex)
      return std::make_shared<TdxNativeHyperlink>(FDocument, field);
  return nullptr;
}

// Bookmarks

TdxNativeBookmark::TdxNativeBookmark(std::shared_ptr<TdxNativeSubDocument> ADocument, TdxBookmark* ABookmark)
    : FDocument(std::move(ADocument)), FBookmark(ABookmark), FSerial(ABookmark->Serial()) {}

// As with fields, the pointer is looked up first and read only when found; the serial then rules
// out a newer bookmark at the old address.
bool TdxNativeBookmark::IsValid() const {
  return FDocument->IsValid() && FDocument->PieceTable()->Bookmarks()->IndexOf(FBookmark) >= 0 &&
         FBookmark->Serial() == FSerial;
}

void TdxNativeBookmark::CheckValid() const {
  FDocument->CheckValid();
  if (!IsValid())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionUseDeletedBookmarkError));
}

String TdxNativeBookmark::Name() const {
  CheckValid();
  return FBookmark->Name();
}

TdxDocumentRangePtr TdxNativeBookmark::Range() const {
  CheckValid();
  const int32_t start = FBookmark->Start();
  // CreateRange takes a length: a bookmark from 5 to 12 asks for start 5 and length 7.
  return FDocument->CreateRange(start, FBookmark->End() - start);
}

int32_t TdxNativeBookmarkCollection::Count() const {
  FDocument->CheckValid();
  return FDocument->PieceTable()->Bookmarks()->Count();
}

std::shared_ptr<TdxNativeBookmark> TdxNativeBookmarkCollection::Items(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) RaiseApiListIndexOutOfBounds(AIndex);
  return std::make_shared<TdxNativeBookmark>(FDocument,
                                             FDocument->PieceTable()->Bookmarks()->GetItem(AIndex));
}

// Gives the first bookmark of that name in model order, or -1. It makes no validity check of its
// own, so a caller must run CheckValid first.
int32_t TdxNativeBookmarkCollection::IndexOfName(const String& AName) const {
  const TdxBookmarkCollection& bookmarks = *FDocument->PieceTable()->Bookmarks();
  for (int32_t i = 0; i < bookmarks.Count(); ++i)
    if (SameBookmarkName(bookmarks.GetItem(i)->Name(), AName)) return i;
  return -1;
}

std::shared_ptr<TdxNativeBookmark> TdxNativeBookmarkCollection::Items(const String& AName) const {
  FDocument->CheckValid();
  const int32_t index = IndexOfName(AName);
  return index >= 0 ? Items(index) : nullptr;
}

std::shared_ptr<TdxNativeBookmark> TdxNativeBookmarkCollection::Create(
    const IdxRichEditDocumentPosition& AStart, int32_t ALength, const String& AName) {
  FDocument->CheckValid();
  FDocument->CheckDocumentPosition(AStart);
  // The trimmed name is both tested and stored, so " Intro " is refused when "intro" exists. The
  // test precedes CreateBookmark, which leaves the document unchanged when the name is refused.
  const String name = platform::Trim(AName);
  if (IndexOfName(name) >= 0)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDuplicateBookmark));
  const int32_t start = FDocument->NormalizeLogPosition(AStart.ToInt());
  // A negative length becomes 0, which gives a bookmark at a single position.
  TdxBookmark* bookmark = FDocument->PieceTable()->CreateBookmark(start, std::max(0, ALength), name);
  return std::make_shared<TdxNativeBookmark>(FDocument, bookmark);
}

std::shared_ptr<TdxNativeBookmark> TdxNativeBookmarkCollection::Create(const IdxRichEditDocumentRange& ARange,
                                                                       const String& AName) {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  return Create(*ARange.NormalizedStart(), ARange.Length(), AName);
}

std::vector<std::shared_ptr<TdxNativeBookmark>> TdxNativeBookmarkCollection::Get(
    const IdxRichEditDocumentRange& ARange) const {
  FDocument->CheckValid();
  FDocument->CheckDocumentRange(ARange);
  std::vector<std::shared_ptr<TdxNativeBookmark>> result;
  for (int32_t i = 0; i < Count(); ++i) {
    std::shared_ptr<TdxNativeBookmark> bookmark = Items(i);
    // As with hyperlinks, the start alone decides: a bookmark that begins before ARange and
    // reaches into it is left out.
    if (ARange.Contains(*bookmark->Range()->Start())) result.push_back(std::move(bookmark));
  }
  return result;
}

void TdxNativeBookmarkCollection::Remove(const std::shared_ptr<TdxNativeBookmark>& ABookmark) {
  FDocument->CheckValid();
  // Name() below raises for a deleted bookmark; this test turns that case, and null, into a quiet
  // return.
  if (!ABookmark || !ABookmark->IsValid()) return;
  const int32_t index = IndexOfName(ABookmark->Name());
  if (index >= 0) FDocument->PieceTable()->DeleteBookmark(index);
}

void TdxNativeBookmarkCollection::Select(const std::shared_ptr<TdxNativeBookmark>& ABookmark) {
  FDocument->CheckValid();
  TdxDocumentModel& model = *FDocument->DocumentModel();
  // The interval set below is two plain positions that name no piece table. They would mark
  // unrelated text if another piece table were the active one.
  if (model.ActivePieceTable() != FDocument->PieceTable())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionSelectBookmarkError));
  // Range raises for a deleted bookmark, so this happens before the present selection is cleared.
  const TdxDocumentRangePtr range = ABookmark->Range();
  FDocument->CheckDocumentRange(*range);
  auto* selection = dynamic_cast<TdxSelection*>(model.Selection());
  if (selection == nullptr) return;
  model.RunInUpdate([&] {
    // Clearing comes first so that the bookmark becomes the only selected interval; parts of an
    // earlier multiple selection would otherwise remain.
    selection->ClearMultiSelection();
    selection->SetInterval(range->NormalizedStart()->ToInt(), range->NormalizedEnd()->ToInt());
  });
}

// The sub-document's collections

std::shared_ptr<TdxNativeFieldCollection> TdxNativeSubDocument::Fields() {
  // Each call makes a new collection that holds nothing but the shared sub-document. A held
  // collection keeps that object alive but not valid: after finalizing, its calls raise.
  CheckValid();
  return std::make_shared<TdxNativeFieldCollection>(Self());
}

std::shared_ptr<TdxNativeHyperlinkCollection> TdxNativeSubDocument::Hyperlinks() {
  CheckValid();
  return std::make_shared<TdxNativeHyperlinkCollection>(Self());
}

std::shared_ptr<TdxNativeBookmarkCollection> TdxNativeSubDocument::Bookmarks() {
  CheckValid();
  return std::make_shared<TdxNativeBookmarkCollection>(Self());
}
