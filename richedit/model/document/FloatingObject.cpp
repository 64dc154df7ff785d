#include "richedit/model/document/FloatingObject.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "richedit/model/boxes/BoxBase.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/document/Section.h"
#include "richedit/model/document/SimplePieceTable.h"
#include "richedit/model/document/TextRun.h"
#include "richedit/model/editing/CustomDocumentModelCopyManager.h"
#include "richedit/model/editing/DocumentHistory.h"
#include "richedit/model/editing/IndexChangedHistoryItem.h"
#include "richedit/model/editing/PieceTableCommands.h"
#include "richedit/model/editing/Selection.h"
#include "richedit/model/utils/RichEditExceptions.h"

namespace {

TdxFloatingObjectAnchorRun* AsAnchor(TdxRunBase* ARun) {
  return dynamic_cast<TdxFloatingObjectAnchorRun*>(ARun);
}

// The runs of the paragraph that holds ARun.
void AnchorParagraphRuns(const TdxFloatingObjectAnchorRun& ARun, int32_t& AFirst, int32_t& ALast) {
  const TdxParagraphBase* paragraph = ARun.Paragraph();
  AFirst = paragraph->FirstRunIndex();
  ALast = paragraph->LastRunIndex();
  // The boxes of a chain show one story between them: a change of it lays out every box's
  // anchor paragraph again, since the rows that fit one box decide where the next one starts.
  const auto* content = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(ARun.Content());
  const auto* pieceTable = dynamic_cast<const TdxSimplePieceTable*>(ARun.PieceTable());
  if (content == nullptr || !content->IsLinkedTextBox() || pieceTable == nullptr) return;
  for (TdxTextBoxFloatingObjectContent* box : GetTextBoxChain(*pieceTable, content->TextBoxChainId())) {
    const TdxParagraphBase* other = box->Run() != nullptr ? box->Run()->Paragraph() : nullptr;
    if (other == nullptr) continue;
    AFirst = std::min(AFirst, other->FirstRunIndex());
    ALast = std::max(ALast, other->LastRunIndex());
  }
}

// A change of a linked box's size or settings moves where the next boxes of its chain start: the
// range it reports reaches over every anchor of the chain.
void WidenToTextBoxChain(const TdxFloatingObjectAnchorRun& ARun, TdxObtainAffectedRangeEventArgs& AArgs) {
  const auto* content = dynamic_cast<const TdxTextBoxFloatingObjectContent*>(ARun.Content());
  const auto* pieceTable = dynamic_cast<const TdxSimplePieceTable*>(ARun.PieceTable());
  if (content == nullptr || !content->IsLinkedTextBox() || pieceTable == nullptr || AArgs.Start() < 0) return;
  for (TdxTextBoxFloatingObjectContent* box : GetTextBoxChain(*pieceTable, content->TextBoxChainId())) {
    const auto* run = dynamic_cast<const TdxFloatingObjectAnchorRun*>(box->Run());
    if (run == nullptr) continue;
    const int32_t index = run->GetRunIndex();
    AArgs.SetStart(std::min(AArgs.Start(), index));
    AArgs.SetEnd(std::max(AArgs.End(), index));
  }
}

// The text-box list of the piece table that holds an anchor run; none outside full piece tables.
TdxTextBoxContentTypeList* AnchorTextBoxes(const TdxFloatingObjectAnchorRun& ARun) {
  auto* pieceTable = dynamic_cast<TdxPieceTable*>(ARun.PieceTable());
  return pieceTable ? pieceTable->TextBoxes() : nullptr;
}

}  // namespace

TdxFloatingObjectContent::TdxFloatingObjectContent(TdxFloatingObjectAnchorRun* ARun)
    : TdxCustomObjectContent(ARun) {}

// Text box content part

TdxTextBoxContentType::TdxTextBoxContentType(TdxDocumentModel* ADocumentModel)
    : TdxContentTypeBase(ADocumentModel) {
  Initialize();
  ADocumentModel->UnsafeEditor()->InsertFirstParagraph(
      static_cast<TdxSimplePieceTable*>(TdxContentTypeBase::PieceTable()));
}

TdxPieceTable* TdxTextBoxContentType::PieceTable() const {
  return static_cast<TdxPieceTable*>(TdxContentTypeBase::PieceTable());
}

void TdxTextBoxContentType::ApplyChanges(TdxDocumentModelChangeType AChangeType, int32_t AStartRunIndex,
                                         int32_t AEndRunIndex) {
  if (FAnchorRun == nullptr) {
    TdxContentTypeBase::ApplyChanges(AChangeType, AStartRunIndex, AEndRunIndex);
    return;
  }
  int32_t first = 0;
  int32_t last = 0;
  AnchorParagraphRuns(*FAnchorRun, first, last);
  FAnchorRun->PieceTable()->ApplyChanges(AChangeType, first, last);
}

void TdxTextBoxContentType::ApplySectionFormatting(int32_t, int32_t,
                                                   TdxSectionPropertyModifierBase& AModifier) {
  TdxCustomPieceTable* anchorStory = FAnchorRun ? FAnchorRun->PieceTable() : nullptr;
  if (anchorStory == nullptr || anchorStory == PieceTable()) return;
  anchorStory->ApplySectionFormatting(anchorStory->GetRunLogPosition(FAnchorRun), 1, AModifier);
}

void TdxTextBoxContentType::ApplyChangesCore(const TdxDocumentModelChangeActions& AActions,
                                             int32_t AStartRunIndex, int32_t AEndRunIndex) {
  if (FAnchorRun == nullptr) {
    TdxContentTypeBase::ApplyChangesCore(AActions, AStartRunIndex, AEndRunIndex);
    return;
  }
  TdxDocumentModelChangeActions actions = AActions;
  // Splitting runs by character set concerns this part's own runs.
  if (actions.Contains(TdxDocumentModelChangeAction::SplitRunByCharset)) {
    TdxContentTypeBase::ApplyChangesCore({TdxDocumentModelChangeAction::SplitRunByCharset}, AStartRunIndex,
                                         AEndRunIndex);
    actions.Exclude(TdxDocumentModelChangeAction::SplitRunByCharset);
  }
  // The text box is laid out with its anchor's paragraph, so that paragraph is laid out again.
  int32_t first = 0;
  int32_t last = 0;
  AnchorParagraphRuns(*FAnchorRun, first, last);
  FAnchorRun->PieceTable()->ApplyChangesCore(actions, first, last);
}

// Text box content

TdxTextBoxFloatingObjectContent::TdxTextBoxFloatingObjectContent(
    TdxFloatingObjectAnchorRun* AAnchor, std::unique_ptr<TdxTextBoxContentType> AContent)
    : TdxFloatingObjectContent(AAnchor), FTextBox(std::move(AContent)) {
  if (AAnchor == nullptr) TdxRichEditExceptions::RaiseInvalidObjectValue(u"anchor", nullptr);
  FTextBoxProperties = std::make_unique<TdxTextBoxProperties>(this);
  // A change of the text area lays out the anchor again, as a change of the object's own
  // placement does; without a run range the change would reach no layout at all.
  FTextBoxProperties->OnObtainAffectedRange().Subscribe(
      [this](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
        Run()->NotifyObtainAffectedRange(AArgs);
        if (const auto* anchor = dynamic_cast<const TdxFloatingObjectAnchorRun*>(Run()))
          WidenToTextBoxChain(*anchor, AArgs);
      });
}

TdxTextBoxFloatingObjectContent::~TdxTextBoxFloatingObjectContent() {
  FTextBoxProperties.reset();
  if (FTextBox) FTextBox->SetAnchorRun(nullptr);
}

TdxCustomPieceTable* TdxTextBoxFloatingObjectContent::PieceTable() const { return Run()->PieceTable(); }

TdxTextBoxContentType* TdxTextBoxFloatingObjectContent::StoryTextBox() const {
  if (!IsLinkedTextBox() || Run() == nullptr) return FTextBox.get();
  const auto* pieceTable = dynamic_cast<const TdxSimplePieceTable*>(Run()->PieceTable());
  if (pieceTable == nullptr) return FTextBox.get();
  const std::vector<TdxTextBoxFloatingObjectContent*> chain = GetTextBoxChain(*pieceTable, FTextBoxChainId);
  if (chain.empty() || chain.front()->TextBox() == nullptr) return FTextBox.get();
  return chain.front()->TextBox();
}

void TdxTextBoxFloatingObjectContent::SetAnchorRun(TdxFloatingObjectAnchorRun* ARun) {
  if (FTextBox) FTextBox->SetAnchorRun(ARun);
}

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxTextBoxFloatingObjectContent::CreateTextBoxChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(PieceTable(), FTextBoxProperties.get());
}

std::unique_ptr<TdxFloatingObjectContent> TdxTextBoxFloatingObjectContent::Clone(
    TdxFloatingObjectAnchorRun* ARun, TdxCustomDocumentModelCopyManager&) const {
  auto* targetModel = static_cast<TdxDocumentModel*>(ARun->DocumentModel());
  auto textBox = std::make_unique<TdxTextBoxContentType>(targetModel);
  if (FTextBox) {
    auto* source = static_cast<TdxSimplePieceTable*>(FTextBox->PieceTable());
    auto* target = static_cast<TdxSimplePieceTable*>(textBox->PieceTable());
    // The text is copied run by run with each run's own copy, paragraph by paragraph; the copied
    // part keeps its one final paragraph mark.
    targetModel->RunInUpdate([&] {
      TdxCustomDocumentModelCopyManager copyManager(source, target);
      const int32_t paragraphCount = source->Paragraphs()->Count();
      for (int32_t paragraphIndex = 0; paragraphIndex < paragraphCount; ++paragraphIndex) {
        const TdxParagraphBase* paragraph = source->Paragraphs()->GetItemBase(paragraphIndex);
        for (int32_t runIndex = paragraph->FirstRunIndex(); runIndex < paragraph->LastRunIndex(); ++runIndex)
          source->Runs()->GetItem(runIndex)->Copy(copyManager);
        if (paragraphIndex + 1 < paragraphCount) {
          TdxDocumentModelPosition& position = copyManager.TargetPosition();
          target->InsertParagraphCore(position.ParagraphIndex(), position.LogPosition(), false);
          position = TdxDocumentModelPosition::FromParagraphStart(target, position.ParagraphIndex() + 1);
        }
      }
    });
  }
  auto result = std::make_unique<TdxTextBoxFloatingObjectContent>(ARun, std::move(textBox));
  result->TextBoxProperties()->CopyFrom(FTextBoxProperties->Info());
  result->SetTextBoxChain(FTextBoxChainId, FTextBoxChainSequence);
  return result;
}

// Floating object

TdxFloatingObject::TdxFloatingObject(TdxFloatingObjectAnchorRun* AAnchorRun)
    : FAnchorRun(AAnchorRun), FContent(std::make_unique<TdxEmptyFloatingObjectContent>()) {
  FProperties = std::make_unique<TdxFloatingObjectProperties>(this);
  FShape = std::make_unique<TdxShape>(this);
  // A change of either reports the anchor run, whose index is found at the moment of the change.
  const auto forward = [this](TdxIndexBasedObject<>*, TdxObtainAffectedRangeEventArgs& AArgs) {
    FAnchorRun->NotifyObtainAffectedRange(AArgs);
    WidenToTextBoxChain(*FAnchorRun, AArgs);
  };
  FProperties->OnObtainAffectedRange().Subscribe(forward);
  FShape->OnObtainAffectedRange().Subscribe(forward);
}

TdxFloatingObject::~TdxFloatingObject() = default;

TdxPieceTable* TdxFloatingObject::PieceTable() const {
  return static_cast<TdxPieceTable*>(FAnchorRun->PieceTable());
}

TdxDocumentModel* TdxFloatingObject::DocumentModel() const {
  return static_cast<TdxDocumentModel*>(FAnchorRun->DocumentModel());
}

TdxCustomPieceTable* TdxFloatingObject::GetPieceTable() const { return FAnchorRun->PieceTable(); }

std::unique_ptr<TdxIndexChangedHistoryItemCore>
TdxFloatingObject::CreateFloatingObjectPropertiesChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetPieceTable(), FProperties.get());
}

std::unique_ptr<TdxIndexChangedHistoryItemCore> TdxFloatingObject::CreateShapeChangedHistoryItem() {
  return std::make_unique<TdxIndexChangedHistoryItem>(GetPieceTable(), FShape.get());
}

TdxTextBoxFloatingObjectContent* TdxFloatingObject::TextBoxContent() const {
  return dynamic_cast<TdxTextBoxFloatingObjectContent*>(FContent.get());
}

void TdxFloatingObject::SetContent(std::unique_ptr<TdxCustomObjectContent> AContent) {
  if (!AContent) AContent = std::make_unique<TdxEmptyFloatingObjectContent>();
  if (TdxTextBoxFloatingObjectContent* old = TextBoxContent()) {
    if (old->TextBox() != nullptr && old->TextBox()->AnchorRun() != nullptr)
      if (TdxTextBoxContentTypeList* list = AnchorTextBoxes(*FAnchorRun)) list->Remove(old->TextBox());
    old->SetAnchorRun(nullptr);
  }
  FContent = std::move(AContent);
  // A run that is not in its piece table yet links its text box when it is inserted.
  if (TextBoxContent() != nullptr && FAnchorRun->PieceTable()->CalculateRunIndex(FAnchorRun, -1) >= 0)
    LinkContent();
}

void TdxFloatingObject::LinkContent() {
  TdxTextBoxFloatingObjectContent* textBox = TextBoxContent();
  if (textBox == nullptr) return;
  textBox->SetAnchorRun(FAnchorRun);
  if (textBox->TextBox() != nullptr)
    if (TdxTextBoxContentTypeList* list = AnchorTextBoxes(*FAnchorRun)) list->Add(textBox->TextBox());
}

void TdxFloatingObject::UnlinkContent() {
  TdxTextBoxFloatingObjectContent* textBox = TextBoxContent();
  if (textBox == nullptr || textBox->TextBox() == nullptr) return;
  TdxDocumentModel* model = DocumentModel();
  if (model->ActivePieceTable() == textBox->TextBox()->PieceTable()) {
    // Editing returns to the part that holds the anchor, with the caret at the anchor.
    auto* anchorPieceTable = static_cast<TdxSimplePieceTable*>(FAnchorRun->PieceTable());
    const bool inHeaderFooter = anchorPieceTable->ContentType()->IsHeaderFooter();
    model->SetActivePieceTable(anchorPieceTable, inHeaderFooter ? model->GetActiveSection() : nullptr);
    if (model->ActivePieceTable() == anchorPieceTable) {
      const int32_t position = anchorPieceTable->GetRunLogPosition(FAnchorRun);
      TdxSimpleSelection* selection = model->Selection();
      selection->BeginUpdate();
      selection->SetStart(position);
      selection->SetEnd(position);
      selection->EndUpdate();
    }
  }
  if (TdxTextBoxContentTypeList* list = AnchorTextBoxes(*FAnchorRun)) list->Remove(textBox->TextBox());
  textBox->SetAnchorRun(nullptr);
}

void TdxFloatingObject::CopyFrom(const TdxFloatingObject& AFloatingObject,
                                 TdxCustomDocumentModelCopyManager& ACopyManager) {
  FProperties->CopyFrom(AFloatingObject.Properties()->Info());
  FShape->CopyFrom(AFloatingObject.Shape()->Info());
  FWrapPolygon = AFloatingObject.WrapPolygon();
  // A picture is interned in this object's document; the other contents copy themselves.
  if (auto* picture = dynamic_cast<const TdxPictureFloatingObjectContent*>(AFloatingObject.Content()))
    SetContent(picture->Clone(FAnchorRun));
  else if (auto* content = dynamic_cast<const TdxFloatingObjectContent*>(AFloatingObject.Content()))
    SetContent(content->Clone(FAnchorRun, ACopyManager));
  else
    SetContent(nullptr);
}

void TdxFloatingObject::SetWrapPolygon(std::vector<TPoint> AValue) {
  if (AValue.size() < 3) AValue.clear();
  FWrapPolygon = std::move(AValue);
}

// Anchor run

TdxFloatingObjectAnchorRun::TdxFloatingObjectAnchorRun(TdxParagraphBase* AParagraph, int32_t AStartIndex,
                                                       int32_t ALength)
    : TdxTextRunBase(AParagraph, AStartIndex, ALength) {
  FFloatingObject = std::make_unique<TdxFloatingObject>(this);
}

TdxFloatingObjectAnchorRun::~TdxFloatingObjectAnchorRun() = default;

std::unique_ptr<TdxTextRunBase> TdxFloatingObjectAnchorRun::CreateRun(TdxParagraphBase*, int32_t,
                                                                      int32_t) const {
  TdxRichEditExceptions::RaiseInternalError();
}

void TdxFloatingObjectAnchorRun::Measure(TdxBoxInfo& ABoxInfo, IdxObjectMeasurer&) {
  ABoxInfo.Size = TSize{};
}

TdxTextRunBase* TdxFloatingObjectAnchorRun::Copy(TdxCustomDocumentModelCopyManager& ACopyManager) {
  auto* target = ACopyManager.TargetPieceTable();
  TdxCustomDocumentModel* targetModel = ACopyManager.TargetModel();
  const TdxDocumentModelPosition& position = ACopyManager.TargetPosition();
  auto* fullTarget = dynamic_cast<TdxPieceTable*>(target);
  const bool allowed = targetModel->DocumentCapabilities()->FloatingObjectsAllowed() &&
                       fullTarget != nullptr && !fullTarget->ContentType()->IsTextBox();
  if (!allowed) {
    // Where floating objects are not allowed the object leaves a space.
    const int32_t runIndex = position.RunIndex();
    static_cast<TdxSimpleDocumentModel*>(targetModel)->ResetMerging();
    target->InsertTextCore(position.ParagraphIndex(), position.LogPosition(), String(u" "), false);
    TdxTextRunBase* run = target->Runs()->GetItem(runIndex);
    ACopyManager.OnTargetRunInserted(*this, *run);
    return run;
  }
  TdxFloatingObjectAnchorRun* run = nullptr;
  targetModel->RunInUpdate([&] {
    run = fullTarget->InsertFloatingObjectAnchorCore(position.ParagraphIndex(), position.LogPosition());
    run->FloatingObject()->CopyFrom(*FFloatingObject, ACopyManager);
    run->SetName(FName);
    run->SetDescription(FDescription);
  });
  ACopyManager.OnTargetRunInserted(*this, *run);
  return run;
}

void TdxFloatingObjectAnchorRun::AfterRunInserted() {
  FFloatingObject->LinkContent();
  if (TdxPictureFloatingObjectContent* picture = PictureContent()) picture->AfterRunInserted();
}

void TdxFloatingObjectAnchorRun::BeforeRunRemoved() {
  FFloatingObject->UnlinkContent();
  if (TdxPictureFloatingObjectContent* picture = PictureContent()) picture->BeforeRunRemoved();
}

TdxPictureFloatingObjectContent* TdxFloatingObjectAnchorRun::PictureContent() const {
  return dynamic_cast<TdxPictureFloatingObjectContent*>(Content());
}

namespace {

// Only a picture whose size is known scales against its original size.
bool HasScalableSize(const TdxFloatingObjectAnchorRun& ARun) {
  const TdxPictureFloatingObjectContent* picture = ARun.PictureContent();
  return picture != nullptr && !picture->InvalidActualSize();
}

}  // namespace

float TdxFloatingObjectAnchorRun::ScaleX() const {
  if (!HasScalableSize(*this)) return 100.0f;
  const int32_t original = OriginalSize().cx;
  return static_cast<float>(ActualSize().cx) * 100.0f / static_cast<float>(original <= 0 ? 1 : original);
}

float TdxFloatingObjectAnchorRun::ScaleY() const {
  if (!HasScalableSize(*this)) return 100.0f;
  const int32_t original = OriginalSize().cy;
  return static_cast<float>(ActualSize().cy) * 100.0f / static_cast<float>(original <= 0 ? 1 : original);
}

namespace {

int32_t ScaledExtent(float AScale, int32_t AOriginal) {
  const double original = AOriginal <= 0 ? 1.0 : static_cast<double>(AOriginal);
  const double value = std::fabs(static_cast<double>(AScale)) * original / 100.0;
  // A scale from outside (a reader) is bounded so that the size stays a 32-bit value.
  return platform::RoundToInt32(value);
}

}  // namespace

void TdxFloatingObjectAnchorRun::SetScaleX(float AValue) {
  const int32_t width = ScaledExtent(AValue, OriginalSize().cx);
  if (width != ActualSize().cx) SetActualSize(TSize{width, ActualSize().cy});
}

void TdxFloatingObjectAnchorRun::SetScaleY(float AValue) {
  const int32_t height = ScaledExtent(AValue, OriginalSize().cy);
  if (height != ActualSize().cy) SetActualSize(TSize{ActualSize().cx, height});
}

TdxDocumentModelChangeActions TdxFloatingObjectAnchorRun::GetBatchUpdateChangeActions() const {
  using A = TdxDocumentModelChangeAction;
  return {A::Redraw,
          A::ResetPrimaryLayout,
          A::ResetSecondaryLayout,
          A::ResetSelectionLayout,
          A::ResetCaretInputPositionFormatting,
          A::ResetRuler};
}

void TdxFloatingObjectAnchorRun::Select() {
  TdxSimpleSelection* selection = static_cast<TdxSimpleDocumentModel*>(DocumentModel())->Selection();
  const int32_t position = PieceTable()->GetRunLogPosition(this);
  selection->BeginUpdate();
  selection->SetStart(position);
  selection->SetEnd(position + 1);
  selection->EndUpdate();
}

// History items

TdxFloatingObjectAnchorRunInsertedHistoryItem::~TdxFloatingObjectAnchorRunInsertedHistoryItem() = default;

void TdxFloatingObjectAnchorRunInsertedHistoryItem::RedoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  TdxSimpleParagraph* paragraph = pieceTable->Paragraphs()->GetItem(FParagraphIndex);
  const bool first = FRun == nullptr;
  std::unique_ptr<TdxFloatingObjectAnchorRun> owned =
      first ? std::make_unique<TdxFloatingObjectAnchorRun>(paragraph) : std::move(FOwnedRun);
  FRun = owned.get();
  FRun->SetParagraph(paragraph);
  FRun->SetStartIndex(FStartIndex);
  runs.Insert(FRunIndex, std::move(owned));
  if (first) InheritNeighbourFormatting(runs, FRun);
  DocumentModel()->ResetMerging();
  pieceTable->OnRunInserted(pieceTable, FParagraphIndex, FRunIndex, 1, DrawNotificationId(FNotificationId));
  FRun->AfterRunInserted();
  // Recorded last: the notifications above may end the merging, which resets the record.
  if (auto* model = dynamic_cast<TdxDocumentModel*>(DocumentModel())) {
    TdxLastInsertedFloatingObjectAnchorRunInfo& info =
        model->GetLastInsertedFloatingObjectAnchorRunInfo(pieceTable);
    info.SetRun(FRun);
    info.SetRunIndex(FRunIndex);
    info.SetHistoryItem(this);
  }
}

void TdxFloatingObjectAnchorRunInsertedHistoryItem::UndoCore() {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  if (runs.GetItem(FRunIndex) != FRun) TdxRichEditExceptions::RaiseInternalError();
  FRun->BeforeRunRemoved();
  std::unique_ptr<TdxRunBase> extracted = runs.Extract(FRunIndex);
  extracted.release();
  FOwnedRun.reset(FRun);
  DocumentModel()->ResetMerging();
  pieceTable->OnRunRemoved(pieceTable, FParagraphIndex, FRunIndex, 1, FNotificationId);
}

void TdxFloatingObjectAnchorRunMovedHistoryItem::Move(int32_t AFromRunIndex, int32_t AFromParagraphIndex,
                                                      int32_t AToRunIndex, int32_t AToParagraphIndex) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  TdxTextRunCollection& runs = *pieceTable->Runs();
  TdxFloatingObjectAnchorRun* run = AsAnchor(runs.GetItem(AFromRunIndex));
  if (run == nullptr) TdxRichEditExceptions::RaiseInternalError();
  TdxDocumentHistory* history = DocumentModel()->History();
  if (FRemovedNotificationId == 0) FRemovedNotificationId = history->GetNotificationId();
  if (FInsertedNotificationId == 0) FInsertedNotificationId = history->GetNotificationId();
  // The run object moves as it is, so its object, text box and settings go with it.
  std::unique_ptr<TdxRunBase> extracted = runs.Extract(AFromRunIndex);
  DocumentModel()->ResetMerging();
  pieceTable->OnRunRemoved(pieceTable, AFromParagraphIndex, AFromRunIndex, 1, FRemovedNotificationId);
  run->SetParagraph(pieceTable->Paragraphs()->GetItem(AToParagraphIndex));
  runs.Insert(AToRunIndex, std::move(extracted));
  pieceTable->OnRunInserted(pieceTable, AToParagraphIndex, AToRunIndex, 1, FInsertedNotificationId);
}

void TdxFloatingObjectAnchorRunMovedHistoryItem::RedoCore() {
  Move(FRunIndex, FParagraphIndex, FinalRunIndex(), FNewParagraphIndex);
}

void TdxFloatingObjectAnchorRunMovedHistoryItem::UndoCore() {
  Move(FinalRunIndex(), FNewParagraphIndex, FRunIndex, FParagraphIndex);
}

// Inserter

TdxFloatingObjectAnchorInserter::TdxFloatingObjectAnchorInserter(TdxSimplePieceTable* APieceTable)
    : TdxSimplePieceTableObjectInserter(APieceTable) {
  SetTextLength(1);
}

void TdxFloatingObjectAnchorInserter::Merge(int32_t, int32_t) { TdxRichEditExceptions::RaiseInternalError(); }

void TdxFloatingObjectAnchorInserter::PerformInsert(TdxSimpleParagraph* AParagraph, int32_t ARunIndex,
                                                    int32_t, bool AForceVisible) {
  TdxSimplePieceTable* pieceTable = PieceTable();
  auto item = std::make_unique<TdxFloatingObjectAnchorRunInsertedHistoryItem>(pieceTable);
  item->SetForceVisible(AForceVisible);
  item->SetRunIndex(ARunIndex);
  item->SetStartIndex(pieceTable->TextBuffer().Length() - 1);
  item->SetParagraphIndex(AParagraph->Index());
  TdxFloatingObjectAnchorRunInsertedHistoryItem* executed = item.get();
  DocumentModel()->AddAndExecuteHistoryItem(std::move(item));
  FInsertedRun = executed->Run();
}

// Piece table

TdxFloatingObjectAnchorRun* TdxPieceTable::InsertFloatingObjectAnchorCore(int32_t AParagraphIndex,
                                                                          int32_t ALogPosition,
                                                                          bool AForceVisible) {
  TextBuffer().Append(String(1, TdxFloatingObjectAnchorRun::AnchorMark));
  TdxFloatingObjectAnchorInserter inserter(this);
  InsertObjectCore(inserter, AParagraphIndex, ALogPosition, AForceVisible);
  return LastInsertedFloatingObjectAnchorRunInfo().AnchorRun();
}

TdxLastInsertedFloatingObjectAnchorRunInfo& TdxPieceTable::LastInsertedFloatingObjectAnchorRunInfo() const {
  return DocumentModel()->GetLastInsertedFloatingObjectAnchorRunInfo(const_cast<TdxPieceTable*>(this));
}

TdxFloatingObjectAnchorRun* TdxLastInsertedFloatingObjectAnchorRunInfo::AnchorRun() const {
  return static_cast<TdxFloatingObjectAnchorRun*>(Run());
}

TdxFloatingObjectAnchorRun* TdxPieceTable::InsertFloatingObjectAnchor(int32_t ALogPosition,
                                                                      bool AForceVisible) {
  // Floating objects do not nest in text boxes.
  if (ContentType()->IsTextBox()) TdxRichEditExceptions::RaiseInternalError();
  TdxPieceTableInsertFloatingObjectAnchorAtLogPositionCommand command(this, ALogPosition, AForceVisible);
  command.Execute();
  return command.Result();
}

std::vector<TdxFloatingObjectAnchorRun*> GetFloatingObjectAnchorRuns(const TdxSimplePieceTable& APieceTable) {
  std::vector<TdxFloatingObjectAnchorRun*> result;
  const TdxTextRunCollection& runs = *APieceTable.Runs();
  for (int32_t i = 0; i < runs.Count(); ++i)
    if (TdxFloatingObjectAnchorRun* anchor = AsAnchor(runs.GetItem(i))) result.push_back(anchor);
  return result;
}

int32_t TdxFloatingObjectZOrderComparer::Compare(const IdxZOrderedObject* ALeft,
                                                 const IdxZOrderedObject* ARight) const {
  const int32_t left = ALeft->ZOrder();
  const int32_t right = ARight->ZOrder();
  return left < right ? -1 : (left > right ? 1 : 0);
}

TdxZOrderedObjectList GetFloatingObjectList(const TdxSimplePieceTable& APieceTable) {
  TdxZOrderedObjectList result;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(APieceTable))
    result.push_back(anchor->FloatingObjectProperties());
  const TdxFloatingObjectZOrderComparer comparer;
  std::stable_sort(result.begin(), result.end(), comparer);
  return result;
}

std::vector<TdxTextBoxContentType*> GetTextBoxes(const TdxSimplePieceTable& APieceTable) {
  std::vector<TdxTextBoxContentType*> result;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(APieceTable))
    if (auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
      if (content->TextBox() != nullptr) result.push_back(content->TextBox());
  return result;
}

std::vector<TdxTextBoxFloatingObjectContent*> GetTextBoxChain(const TdxSimplePieceTable& APieceTable,
                                                              int32_t AChainId) {
  std::vector<TdxTextBoxFloatingObjectContent*> result;
  if (AChainId <= 0) return result;
  for (TdxFloatingObjectAnchorRun* anchor : GetFloatingObjectAnchorRuns(APieceTable))
    if (auto* content = dynamic_cast<TdxTextBoxFloatingObjectContent*>(anchor->Content()))
      if (content->TextBoxChainId() == AChainId) result.push_back(content);
  std::stable_sort(result.begin(), result.end(), [](const auto* ALeft, const auto* ARight) {
    return ALeft->TextBoxChainSequence() < ARight->TextBoxChainSequence();
  });
  return result;
}
