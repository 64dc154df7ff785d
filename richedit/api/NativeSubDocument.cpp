/*
 * Presents one piece table of the model to the API: positions and ranges tied to model anchors, a
 * mirrored list of paragraphs, formatting updates and unit conversion. Create makes the API
 * objects, initializes them and fetches the converters, in that order. Finalize takes this down
 * again and may be started by the destructor, by Reinitialize or by the model's Destroying event;
 * from then on CheckValid raises. Positions register their anchors through the sub-document, which
 * remembers them so that none is unregistered twice. The measurement unit lives in the shared
 * server, so converters are compared with it before use.
 */
#include "richedit/api/NativeSubDocument.h"

#include <cstdlib>

#include "platform/core/Exceptions.h"
#include "platform/core/Format.h"
#include "platform/core/Localizer.h"
#include "richedit/api/ApiTexts.h"
#include "richedit/api/NativeDocument.h"
#include "richedit/api/NativeImages.h"
#include "richedit/api/NativeParagraphs.h"
#include "richedit/api/NativeProperties.h"
#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/model/document/ContentTypeBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/Paragraph.h"
#include "richedit/model/formatting/NumberingListHelper.h"
#include "richedit/model/utils/RichEditExceptions.h"
#include "richedit/model/utils/UnitConverter.h"

// The document server

TdxNativeDocumentServer::TdxNativeDocumentServer() = default;
TdxNativeDocumentServer::~TdxNativeDocumentServer() = default;

// A model that was assigned wins over the own one. The own one is built on first demand and kept,
// so ADefaultTabWidth counts only in the call that builds it; later calls get the same model
// whatever width they pass.
TdxDocumentModel* TdxNativeDocumentServer::TemplateDocumentModel(int32_t ADefaultTabWidth) {
  if (FTemplateDocumentModel != nullptr) return FTemplateDocumentModel;
  if (!FOwnTemplateDocumentModel) {
    auto model = std::make_unique<TdxDocumentModel>();
    TdxDefaultNumberingListHelper::InsertNumberingLists(model.get(), *model->UnitConverter(),
                                                        ADefaultTabWidth);
    // Stored only once the lists are in, so a failure above leaves the member empty and the next
    // call starts afresh.
    FOwnTemplateDocumentModel = std::move(model);
  }
  return FOwnTemplateDocumentModel.get();
}

namespace {

[[noreturn]] void RaiseOtherDocument() {
  throw platform::InvalidOperationException(
      platform::GetResourceString(sdxRichEditExceptionDocumentPositionDoesNotBelongToDocument));
}

// Callers pass the interface, which another class could implement; such a position has no model
// position to read, so it raises here.
const TdxNativeDocumentPosition& NativePosition(const IdxRichEditDocumentPosition& APos) {
  const auto* position = dynamic_cast<const TdxNativeDocumentPosition*>(&APos);
  if (position == nullptr)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionInvalidClassTypecast));
  return *position;
}

}  // namespace

// Positions

TdxNativeDocumentPosition::TdxNativeDocumentPosition(std::shared_ptr<TdxNativeSubDocument> ADocument,
                                                     const TdxDocumentModelPosition& APos)
    : FDocument(std::move(ADocument)), FPosition(APos.PieceTable()) {
  // The anchor below is given the address of this member, so FPosition has to stay where it is for
  // as long as the anchor exists.
  FPosition.CopyFrom(APos);
  FAnchor = std::make_unique<TdxDocumentModelPositionAnchor>(&FPosition);
  // Goes through FDocument because the parameter has been moved from. The shared pointer also
  // keeps the sub-document alive until the destructor has unregistered the anchor.
  FDocument->RegisterAnchor(FAnchor.get());
}

// The body runs before the members are destroyed, so the anchor is out of the registry before it
// is freed.
TdxNativeDocumentPosition::~TdxNativeDocumentPosition() { FDocument->UnregisterAnchor(FAnchor.get()); }

// The sign gives the order: position 5 against 9 yields -4. Only the numbers count; whether both
// belong to the same sub-document is not checked.
int32_t TdxNativeDocumentPosition::CompareTo(const IdxRichEditDocumentPosition& AOther) const {
  return GetLogPosition() - AOther.ToInt();
}

// Equal means the same number, so position 7 of a header equals position 7 of the main text. Use
// CheckDocumentPosition where the owner matters.
bool TdxNativeDocumentPosition::Equals(const IdxRichEditDocumentPosition* AOther) const {
  if (AOther == this) return true;
  return AOther != nullptr && AOther->ToInt() == GetLogPosition();
}

String TdxNativeDocumentPosition::ToString() const { return platform::Format(u"%d", {GetLogPosition()}); }

// Ranges

TdxNativeDocumentRange::TdxNativeDocumentRange(TdxDocumentPositionPtr AStart, TdxDocumentPositionPtr AEnd)
    : FStart(std::move(AStart)), FEnd(std::move(AEnd)) {}

TdxNativeDocumentRange::TdxNativeDocumentRange(const std::shared_ptr<TdxNativeSubDocument>& ADocument,
                                               const TdxDocumentModelPosition& AStart,
                                               const TdxDocumentModelPosition& AEnd)
    : FStart(std::make_shared<TdxNativeDocumentPosition>(ADocument, AStart)),
      FEnd(std::make_shared<TdxNativeDocumentPosition>(ADocument, AEnd)) {}

// Start and end may be reversed: from 9 to 4 gives 5.
int32_t TdxNativeDocumentRange::Length() const { return std::abs(FEnd->ToInt() - FStart->ToInt()); }

// When both ends are equal this returns FStart and NormalizedEnd returns FEnd, so the two never
// give the same end of the range twice.
TdxDocumentPositionPtr TdxNativeDocumentRange::NormalizedStart() const {
  return FEnd->ToInt() < FStart->ToInt() ? FEnd : FStart;
}

TdxDocumentPositionPtr TdxNativeDocumentRange::NormalizedEnd() const {
  return FEnd->ToInt() < FStart->ToInt() ? FStart : FEnd;
}

// The end is exclusive: a range from 4 to 9 holds 4 and 8 but not 9, and an empty range holds
// nothing.
bool TdxNativeDocumentRange::Contains(const IdxRichEditDocumentPosition& APos) const {
  const int32_t pos = APos.ToInt();
  return NormalizedStart()->ToInt() <= pos && pos < NormalizedEnd()->ToInt();
}

// Orders by the normalized start alone, so ranges such as 3 to 5 and 3 to 20 compare as equal.
int32_t TdxRangeComparer::Compare(const IdxRichEditDocumentRange& ALeft,
                                  const IdxRichEditDocumentRange& ARight) const {
  return ALeft.NormalizedStart()->ToInt() - ARight.NormalizedStart()->ToInt();
}

// The base

namespace {
// The document's facade, which every object of the API goes through. A model gets one when it is
// made after the document formats started; one made before has none, and a document over it
// could do nothing: refused here, before anything subscribes to it or reads units from it.
TdxInternalAPI& FacadeOf(TdxDocumentModel& AModel) {
  TdxInternalAPI* api = TdxInternalAPI::Of(AModel);
  if (api == nullptr)
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentHasNoFacade));
  return *api;
}
}  // namespace

TdxNativeSubDocumentBase::TdxNativeSubDocumentBase(TdxPieceTable* APieceTable,
                                                   std::shared_ptr<TdxNativeDocumentServer> AServer)
    : FPieceTable(APieceTable),
      FInternalAPI(&FacadeOf(*APieceTable->DocumentModel())),
      FServer(std::move(AServer)) {}

TdxDocumentModel* TdxNativeSubDocumentBase::DocumentModel() const { return FPieceTable->DocumentModel(); }

// Swaps the two pointers and nothing else. Subscriptions and the paragraph list are the work of
// Initialize. Unlike the constructor, this does not raise when the model has no facade.
void TdxNativeSubDocumentBase::RebindPieceTable(TdxPieceTable* APieceTable) {
  FPieceTable = APieceTable;
  FInternalAPI = TdxInternalAPI::Of(*APieceTable->DocumentModel());
}

TdxInternalAPI* TdxNativeSubDocumentBase::InternalAPI() const { return FInternalAPI; }

// FIsValid comes first because subscribing is skipped without it. The paragraph list is filled
// before the events are subscribed, so a handler finds it complete and does not add a paragraph
// twice.
void TdxNativeSubDocumentBase::Initialize() {
  FIsValid = true;
  InitializeCore();
  SubscribeInternalAPIEvents();
}

// Runs in the reverse order of Initialize, with FIsValid cleared last because unsubscribing does
// nothing once it is false. It may run twice, for instance from Destroying and later from the
// destructor; the second run finds no subscription and no anchor left.
void TdxNativeSubDocumentBase::Finalize() {
  UnsubscribeInternalAPIEvents();
  FinalizeCore();
  if (FIsValid && !DocumentModel()->IsDestroying())
    if (TdxInternalAPI* api = InternalAPI())
      for (TdxDocumentModelPositionAnchor* anchor : FAnchors) api->UnregisterAnchor(anchor);
  // Positions that outlive this call then find their anchor missing from the set, and their
  // destructors return before touching the model.
  FAnchors.clear();
  FIsValid = false;
}

// The collections are replaced, not refilled: one that a caller still holds keeps its invalidated
// paragraphs. Anchors dropped by Finalize are not registered again, so positions have to be
// created anew.
void TdxNativeSubDocumentBase::Reinitialize() {
  Finalize();
  ReleaseApiObjects();
  CreateApiObjects();
  Initialize();
}

void TdxNativeSubDocumentBase::SubscribeInternalAPIEvents() {
  if (!FIsValid) return;
  SubscribeInternalAPIEventsCore();
  // The document going (with its server, or on its own): every object of the API that still
  // holds on refuses use from then on instead of reaching it.
  if (TdxInternalAPI* api = InternalAPI())
    FDestroyingToken = api->Destroying.Subscribe([this] { Finalize(); });
}

// Must run while FIsValid is still true. The handlers capture a bare this, so a subscription left
// behind would call into a freed object.
void TdxNativeSubDocumentBase::UnsubscribeInternalAPIEvents() {
  if (!FIsValid) return;
  UnsubscribeInternalAPIEventsCore();
  // Zero stands for no subscription; the token is reset below so that it is not used again.
  if (FDestroyingToken != 0)
    if (TdxInternalAPI* api = InternalAPI()) api->Destroying.Unsubscribe(FDestroyingToken);
  FDestroyingToken = 0;
}

// An anchor enters the set only if the facade got it too, which lets the set tell exactly what has
// to be unregistered. On a finalized sub-document a position is still created, but its anchor
// stays unregistered.
void TdxNativeSubDocumentBase::RegisterAnchor(TdxDocumentModelPositionAnchor* APos) {
  if (!FIsValid || DocumentModel()->IsDestroying()) return;
  if (TdxInternalAPI* api = InternalAPI()) {
    api->RegisterAnchor(APos);
    FAnchors.insert(APos);
  }
}

void TdxNativeSubDocumentBase::UnregisterAnchor(TdxDocumentModelPositionAnchor* APos) {
  // Only what this sub-document still holds registered; after it was finalized nothing is.
  if (FAnchors.erase(APos) == 0) return;
  // The anchor has already left the set, so a model on its way out needs no further call.
  if (DocumentModel()->IsDestroying()) return;
  if (TdxInternalAPI* api = InternalAPI()) api->UnregisterAnchor(APos);
}

// The sub-document

TdxNativeSubDocument::TdxNativeSubDocument(TdxPieceTable* APieceTable,
                                           std::shared_ptr<TdxNativeDocumentServer> AServer)
    : TdxNativeSubDocumentBase(APieceTable, std::move(AServer)) {}

// Set up outside the constructor so that the virtual steps reach this class and any that derive
// from it. CreateApiObjects has to precede Initialize, which fills FParagraphs.
std::shared_ptr<TdxNativeSubDocument> TdxNativeSubDocument::Create(
    TdxPieceTable* APieceTable, std::shared_ptr<TdxNativeDocumentServer> AServer) {
  std::shared_ptr<TdxNativeSubDocument> result(new TdxNativeSubDocument(APieceTable, std::move(AServer)));
  result->CreateApiObjects();
  result->Initialize();
  result->UnitsChanged();
  return result;
}

// Finalize is called here and not left to the base destructor, where the virtual calls would no
// longer reach FinalizeCore and the unsubscribing of this class. The API objects go last because
// FinalizeCore still needs the paragraphs.
TdxNativeSubDocument::~TdxNativeSubDocument() {
  Finalize();
  ReleaseApiObjects();
}

TdxRichEditDocumentUnit TdxNativeSubDocument::Unit() const {
  CheckValid();
  return Server()->MeasurementUnit();
}

void TdxNativeSubDocument::SetUnit(TdxRichEditDocumentUnit AValue) {
  CheckValid();
  // The unit is the document server's: an editor's rulers and dialogs follow it, and the server
  // hands it back to the programming interface.
  if (TdxInnerRichEditDocumentServer* server = Server()->InnerServer()) server->SetMeasurementUnit(AValue);
  // Stored here as well, since there may be no inner server to pass the unit on.
  Server()->SetMeasurementUnit(AValue);
  // Refreshes this sub-document only; the others notice the new unit in UnitConverter at their
  // next conversion.
  UnitsChanged();
}

TdxNativeDocument* TdxNativeSubDocument::MainDocument() const { return Server()->NativeDocument(); }

std::shared_ptr<TdxNativeParagraphCollection> TdxNativeSubDocument::Paragraphs() const {
  CheckValid();
  return FParagraphs;
}

std::shared_ptr<TdxNativeDocumentImageCollection> TdxNativeSubDocument::Images() const {
  CheckValid();
  return FImages;
}

TdxDocumentRangePtr TdxNativeSubDocument::Range() {
  CheckValid();
  TdxPieceTable* pieceTable = PieceTable();
  // Relies on the piece table having at least one paragraph, as do Length and EndPosition.
  const int32_t last = pieceTable->Paragraphs()->Count() - 1;
  return std::make_shared<TdxNativeDocumentRange>(
      Self(), TdxDocumentModelPosition::FromParagraphStart(pieceTable, 0),
      TdxDocumentModelPosition::FromParagraphEnd(pieceTable, last));
}

// Start of the last paragraph plus its length: one that starts at 40 and is 5 long gives 45.
int32_t TdxNativeSubDocument::Length() const {
  // The piece table and the facade go with the document.
  CheckValid();
  const TdxParagraph* last = PieceTable()->Paragraphs()->Last();
  return last->LogPosition() + last->Length();
}

TdxDocumentPositionPtr TdxNativeSubDocument::EndPosition() {
  CheckValid();
  TdxPieceTable* pieceTable = PieceTable();
  return std::make_shared<TdxNativeDocumentPosition>(
      Self(), TdxDocumentModelPosition::FromParagraphEnd(pieceTable, pieceTable->Paragraphs()->Count() - 1));
}

// The number goes to the model as it is. A caller that may be outside the text should run it
// through NormalizeLogPosition first.
TdxDocumentPositionPtr TdxNativeSubDocument::CreatePosition(int32_t AStart) {
  CheckValid();
  return std::make_shared<TdxNativeDocumentPosition>(
      Self(), TdxDocumentModelPosition::LogPositionToModelPosition(PieceTable(), AStart));
}

// A negative length gives a reversed range: start 10 and length -3 run from 10 to 7, which
// NormalizedStart and NormalizedEnd turn into 7 and 10.
TdxDocumentRangePtr TdxNativeSubDocument::CreateRange(int32_t AStart, int32_t ALength) {
  CheckValid();
  return std::make_shared<TdxNativeDocumentRange>(CreatePosition(AStart), CreatePosition(AStart + ALength));
}

TdxDocumentRangePtr TdxNativeSubDocument::CreateRange(const IdxRichEditDocumentPosition& AStart,
                                                      int32_t ALength) {
  return CreateRange(AStart.ToInt(), ALength);
}

TdxDocumentRangePtr TdxNativeSubDocument::CreateZeroLengthRange(int32_t ALogPosition) {
  return std::make_shared<TdxNativeDocumentRange>(CreatePosition(ALogPosition), CreatePosition(ALogPosition));
}

// Clamps into the text: with the document's end at 50, -3 becomes 0 and 70 becomes 50.
int32_t TdxNativeSubDocument::NormalizeLogPosition(const TdxPieceTable& APieceTable, int32_t APos) {
  return std::max(0, std::min(APos, APieceTable.DocumentEndLogPosition()));
}

int32_t TdxNativeSubDocument::NormalizeLogPosition(int32_t APos) const {
  CheckValid();
  return NormalizeLogPosition(*PieceTable(), APos);
}

// Content that is none of these four raises instead of passing for the main text.
TdxRichEditSubDocumentType TdxNativeSubDocument::GetSubDocumentType() const {
  CheckValid();
  const TdxContentTypeBase* content = PieceTable()->ContentType();
  if (content->IsMain()) return TdxRichEditSubDocumentType::Main;
  if (content->IsHeader()) return TdxRichEditSubDocumentType::Header;
  if (content->IsFooter()) return TdxRichEditSubDocumentType::Footer;
  if (content->IsTextBox()) return TdxRichEditSubDocumentType::TextBox;
  throw TdxNotImplementedException();
}

std::shared_ptr<TdxNativeCharacterProperties> TdxNativeSubDocument::BeginUpdateCharacters(
    const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  CheckDocumentRange(ARange);
  const int32_t from = ARange.NormalizedStart()->ToInt();
  // The end may reach one past the final paragraph mark, no further.
  const int32_t end = std::min(ARange.NormalizedEnd()->ToInt(), PieceTable()->DocumentEndLogPosition() + 1);
  // With the document's end at 50, a range from 45 to 60 is cut to 51, so the length is 6. The
  // result has to come back through EndUpdateCharacters, which applies it.
  return std::make_shared<TdxNativeCharacterProperties>(this, from, end - from);
}

void TdxNativeSubDocument::EndUpdateCharacters(
    const std::shared_ptr<TdxNativeCharacterProperties>& AProperties) {
  CheckValid();
  if (!AProperties) return;
  // All that Apply changes falls into one model update.
  DocumentModel()->RunInUpdate([&] { AProperties->Apply(); });
}

// Widens the range to whole paragraphs: a range that begins in the middle of one paragraph still
// starts at that paragraph's first position. EndUpdateParagraphs applies the result.
std::shared_ptr<TdxNativeParagraphProperties> TdxNativeSubDocument::BeginUpdateParagraphs(
    const IdxRichEditDocumentRange& ARange) {
  CheckValid();
  CheckDocumentRange(ARange);
  int32_t first = 0, last = 0;
  GetParagraphSpan(ARange, first, last);
  const TdxParagraphCollection& paragraphs = *PieceTable()->Paragraphs();
  const int32_t from = paragraphs.GetItem(first)->LogPosition();
  const int32_t end = paragraphs.GetItem(last)->EndLogPosition();
  return std::make_shared<TdxNativeParagraphProperties>(this, from, end - from);
}

void TdxNativeSubDocument::EndUpdateParagraphs(
    const std::shared_ptr<TdxNativeParagraphProperties>& AProperties) {
  CheckValid();
  if (!AProperties) return;
  DocumentModel()->RunInUpdate([&] { AProperties->Apply(); });
}

// Conversions fetch the converter here on each call and should not keep it. CheckValid comes first
// because refreshing goes through the facade, which a finalized sub-document must not reach.
const TdxUnitConverter& TdxNativeSubDocument::UnitConverter() const {
  CheckValid();
  // The unit is shared with the other sub-documents of the server, which may have changed it.
  if (FUnitConverter == nullptr || FConvertersUnit != Server()->MeasurementUnit())
    const_cast<TdxNativeSubDocument*>(this)->UnitsChanged();
  return *FUnitConverter;
}

// FConvertersUnit records the unit the converter was fetched for; UnitConverter compares it with
// the server's unit to spot a change.
void TdxNativeSubDocument::UnitsChanged() {
  TdxInternalAPI* api = InternalAPI();
  FConvertersUnit = Server()->MeasurementUnit();
  FUnitConverter = api->GetConverter(FConvertersUnit);
  FPointsConverter = api->GetConverter(TdxRichEditDocumentUnit::Point);
}

int32_t TdxNativeSubDocument::UnitsToModelUnits(float AValue) const {
  return TdxInternalAPI::UnitsToModelUnits(UnitConverter(), AValue);
}

float TdxNativeSubDocument::UnitsToModelUnitsF(float AValue) const { return UnitConverter().ToUnits(AValue); }

float TdxNativeSubDocument::ModelUnitsToUnits(int32_t AValue) const {
  return UnitConverter().FromUnits(static_cast<float>(AValue));
}

// No value stays no value, so a property that is not set does not turn into 0.
std::optional<float> TdxNativeSubDocument::ModelUnitsToUnits(std::optional<int32_t> AValue) const {
  if (!AValue) return std::nullopt;
  return ModelUnitsToUnits(*AValue);
}

float TdxNativeSubDocument::ModelUnitsToUnitsF(float AValue) const {
  return UnitConverter().FromUnits(AValue);
}

std::optional<float> TdxNativeSubDocument::ModelUnitsToUnitsF(std::optional<float> AValue) const {
  if (!AValue) return std::nullopt;
  return ModelUnitsToUnitsF(*AValue);
}

float TdxNativeSubDocument::ModelUnitsToPointsF(float AValue) const {
  // Called for its effects, not its result: it checks validity and makes sure FPointsConverter has
  // been fetched.
  UnitConverter();
  return FPointsConverter->FromUnits(AValue);
}

float TdxNativeSubDocument::PointsToModelUnitsF(float AValue) const {
  UnitConverter();
  return FPointsConverter->ToUnits(AValue);
}

void TdxNativeSubDocument::CheckValid() const {
  if (!IsValid())
    throw platform::InvalidOperationException(
        platform::GetResourceString(sdxRichEditExceptionDocumentIsNotValid));
}

// Compares piece tables, not documents: a position in a header is refused by the main text even
// when both belong to one document.
const TdxNativeDocumentPosition& TdxNativeSubDocument::CheckDocumentPosition(
    const IdxRichEditDocumentPosition& APos) const {
  const TdxNativeDocumentPosition& position = NativePosition(APos);
  if (position.Position().PieceTable() != PieceTable()) RaiseOtherDocument();
  return position;
}

// Both ends are checked, since a range can be built from two positions of different sub-documents.
void TdxNativeSubDocument::CheckDocumentRange(const IdxRichEditDocumentRange& ARange) const {
  CheckDocumentPosition(*ARange.Start());
  CheckDocumentPosition(*ARange.End());
}

void TdxNativeSubDocument::GetParagraphSpan(const IdxRichEditDocumentRange& ARange, int32_t& AFirst,
                                            int32_t& ALast) const {
  TdxPieceTable& pieceTable = *PieceTable();
  // Both ends are clamped to the text first, so the paragraph search gets a position inside it.
  const int32_t start = NormalizeLogPosition(ARange.NormalizedStart()->ToInt());
  const int32_t end = NormalizeLogPosition(ARange.NormalizedEnd()->ToInt());
  AFirst = pieceTable.FindParagraphIndex(start);
  ALast = pieceTable.FindParagraphIndex(end);
  // A range that ends right where a paragraph starts covers nothing of it. With paragraphs at 0,
  // 10 and 20, a range from 5 to 20 finds 0 and 2 and is cut to 0 and 1. An empty range at 10
  // keeps paragraph 1, because first and last are the same.
  if (ALast > AFirst && pieceTable.Paragraphs()->GetItem(ALast)->LogPosition() == end) --ALast;
}

// The collections get a bare this; a shared pointer back to their owner would form a cycle and
// neither would be freed. FinalizeCore invalidates the paragraphs for the same reason.
void TdxNativeSubDocument::CreateApiObjects() {
  FParagraphs = std::make_shared<TdxNativeParagraphCollection>(this);
  FImages = std::make_shared<TdxNativeDocumentImageCollection>(this);
}

void TdxNativeSubDocument::ReleaseApiObjects() {
  FParagraphs.reset();
  FImages.reset();
}

// Entry i stands for the model's paragraph i. The event handlers keep this match, as they use the
// model's index on the list directly.
void TdxNativeSubDocument::InitializeCore() {
  const TdxParagraphCollection& paragraphs = *PieceTable()->Paragraphs();
  for (int32_t i = 0; i < paragraphs.Count(); ++i)
    FParagraphs->InsertItem(i, std::make_shared<TdxNativeParagraph>(this, paragraphs.GetItem(i)));
  ContentChanged();
}

void TdxNativeSubDocument::FinalizeCore() {
  // Callers may still hold the paragraphs: they must refuse from now on instead of reaching a
  // sub-document that may be gone.
  if (FParagraphs) FParagraphs->InvalidateAll();
}

void TdxNativeSubDocument::SubscribeInternalAPIEventsCore() {
  TdxInternalAPI* api = InternalAPI();
  FParagraphInsertedToken =
      api->ParagraphInserted.Subscribe([this](const TdxParagraphEventArgs& E) { OnParagraphInserted(E); });
  FParagraphRemovedToken =
      api->ParagraphRemoved.Subscribe([this](const TdxParagraphEventArgs& E) { OnParagraphRemoved(E); });
  // After a merge there is one paragraph less, so the list handles it as a removal.
  FParagraphMergedToken =
      api->ParagraphMerged.Subscribe([this](const TdxParagraphEventArgs& E) { OnParagraphRemoved(E); });
  FContentChangedToken = DocumentModel()->InnerContentChanged.Subscribe([this] { ContentChanged(); });
  FDocumentReplacedToken = api->DocumentReplaced.Subscribe([this] { ContentChanged(); });
}

void TdxNativeSubDocument::UnsubscribeInternalAPIEventsCore() {
  // A model being destroyed is left alone, and the tokens keep their values in that case.
  if (DocumentModel()->IsDestroying()) return;
  TdxInternalAPI* api = InternalAPI();
  api->ParagraphInserted.Unsubscribe(FParagraphInsertedToken);
  api->ParagraphRemoved.Unsubscribe(FParagraphRemovedToken);
  api->ParagraphMerged.Unsubscribe(FParagraphMergedToken);
  DocumentModel()->InnerContentChanged.Unsubscribe(FContentChangedToken);
  api->DocumentReplaced.Unsubscribe(FDocumentReplacedToken);
  FParagraphInsertedToken = FParagraphRemovedToken = FParagraphMergedToken = 0;
  FContentChangedToken = FDocumentReplacedToken = 0;
}

// The facade serves the whole model, so paragraphs of other piece tables are reported here too and
// have to be filtered out.
void TdxNativeSubDocument::OnParagraphInserted(const TdxParagraphEventArgs& AArgs) {
  if (AArgs.PieceTable() != PieceTable()) return;
  ContentChanged();
  const int32_t index = AArgs.ParagraphIndex();
  // Only the place in the list is capped: with 5 entries and index 7, the model's paragraph 7 is
  // appended as entry 5.
  FParagraphs->InsertItem(
      std::min(index, FParagraphs->Count()),
      std::make_shared<TdxNativeParagraph>(this, PieceTable()->Paragraphs()->GetItem(index)));
}

void TdxNativeSubDocument::OnParagraphRemoved(const TdxParagraphEventArgs& AArgs) {
  if (AArgs.PieceTable() != PieceTable()) return;
  ContentChanged();
  const int32_t index = AArgs.ParagraphIndex();
  // An index the list does not have is ignored, so the list may be shorter than the model's
  // without a failure here.
  if (index >= 0 && index < FParagraphs->Count()) FParagraphs->RemoveItem(index);
}
