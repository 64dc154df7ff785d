#include "richedit/control/ControlOptions.h"

#include <algorithm>
#include <cmath>

#include "richedit/control/InnerRichEditDocumentServer.h"
#include "richedit/control/RichEditDocumentImportOptions.h"
#include "richedit/formats/DocumentFormatSettings.h"
#include "richedit/model/document/AuthenticationOptions.h"
#include "richedit/model/document/DocumentCapabilitiesOptions.h"
#include "richedit/model/document/DocumentModel.h"
#include "richedit/model/document/FieldOptions.h"
#include "richedit/model/document/FormattingMarkVisibilityOptions.h"
#include "richedit/model/document/PrintingOptions.h"
#include "richedit/model/document/RichEditMailMergeOptions.h"
#include "richedit/model/editing/AutoCorrectProvider.h"
#include "richedit/model/editing/BookmarkOptions.h"
#include "richedit/model/editing/RangePermissionOptions.h"
#include "richedit/model/tables/TableOptions.h"
#include "richedit/model/utils/RichEditExceptions.h"

// Behaviour

bool TdxRichEditBehaviorOptions::SameZoomFactor(float A, float B) {
  const double tolerance = std::max(0.0001, 0.0001 * std::min(std::fabs(A), std::fabs(B)));
  return std::fabs(static_cast<double>(A) - static_cast<double>(B)) <= tolerance;
}

void TdxRichEditBehaviorOptions::SetMinZoomFactor(float AValue) {
  float value = AValue;
  if (std::isnan(value) || value > FMaxZoomFactor) value = FMaxZoomFactor;
  if (value <= DefaultMinZoomFactor) value = DefaultMinZoomFactor;
  if (SameZoomFactor(value, FMinZoomFactor)) return;
  FMinZoomFactor = value;
  DoChanged(TdxRichEditOptionsAction::MinZoomFactor);
}

void TdxRichEditBehaviorOptions::SetMaxZoomFactor(float AValue) {
  float value = AValue;
  if (std::isnan(value) || value < FMinZoomFactor) value = FMinZoomFactor;
  if (DefaultMaxZoomFactor <= value) value = DefaultMaxZoomFactor;
  if (SameZoomFactor(value, FMaxZoomFactor)) return;
  FMaxZoomFactor = value;
  DoChanged(TdxRichEditOptionsAction::MaxZoomFactor);
}

void TdxRichEditBehaviorOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxRichEditBehaviorOptions*>(ASource)) {
      SetDrag(source->Drag());
      SetDrop(source->Drop());
      SetCopy(source->Copy());
      SetPaste(source->Paste());
      SetCut(source->Cut());
      SetPrinting(source->Printing());
      SetZooming(source->Zooming());
      SetSaveAs(source->SaveAs());
      SetSave(source->Save());
      SetCreateNew(source->CreateNew());
      SetOpen(source->Open());
      SetShowPopupMenu(source->ShowPopupMenu());
      SetMinZoomFactor(source->MinZoomFactor());
      SetMaxZoomFactor(source->MaxZoomFactor());
      SetFontSource(source->FontSource());
      SetForeColorSource(source->ForeColorSource());
      SetPasteSingleCellAsText(source->PasteSingleCellAsText());
      SetTabMarker(source->TabMarker());
      SetUseFontSubstitution(source->UseFontSubstitution());
      SetOvertypeAllowed(source->OvertypeAllowed());
      SetPageBreakInsertMode(source->PageBreakInsertMode());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxRichEditBehaviorOptions::DoReset() {
  SetDrag(TdxDocumentCapability::Default);
  SetDrop(TdxDocumentCapability::Default);
  SetCopy(TdxDocumentCapability::Default);
  SetPaste(TdxDocumentCapability::Default);
  SetCut(TdxDocumentCapability::Default);
  SetShowPopupMenu(TdxDocumentCapability::Default);
  SetPageBreakInsertMode(TdxPageBreakInsertMode::NewLine);
  // The maximum first, so that the minimum is never held above it on the way.
  SetMaxZoomFactor(DefaultMaxZoomFactor);
  SetMinZoomFactor(DefaultMinZoomFactor);
  SetFontSource(TdxRichEditBaseValueSource::Auto);
  SetForeColorSource(TdxRichEditBaseValueSource::Auto);
  SetTabMarker(u"\t");
  SetPasteSingleCellAsText(false);
  SetUseFontSubstitution(true);
  SetOvertypeAllowed(true);
  SetPrinting(TdxDocumentCapability::Default);
  SetZooming(TdxDocumentCapability::Default);
  SetSaveAs(TdxDocumentCapability::Default);
  SetSave(TdxDocumentCapability::Default);
  SetCreateNew(TdxDocumentCapability::Default);
  SetOpen(TdxDocumentCapability::Default);
}

// Editing, spelling, rulers, hyperlinks

void TdxRichEditEditingOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxRichEditEditingOptions*>(ASource)) {
      SetMergeParagraphsContent(source->MergeParagraphsContent());
      SetMergeUseFirstParagraphStyle(source->MergeUseFirstParagraphStyle());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxSpellCheckerOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxSpellCheckerOptions*>(ASource)) {
      SetAutoDetectDocumentCulture(source->AutoDetectDocumentCulture());
      SetIgnoreNoProof(source->IgnoreNoProof());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxRulerOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  if (const auto* source = dynamic_cast<const TdxRulerOptions*>(ASource)) SetVisibility(source->Visibility());
  TdxRichEditNotificationOptions::Assign(ASource);
}

void TdxHorizontalRulerOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  TdxRulerOptions::Assign(ASource);
  if (const auto* source = dynamic_cast<const TdxHorizontalRulerOptions*>(ASource)) {
    SetShowTabs(source->ShowTabs());
    SetShowLeftIndent(source->ShowLeftIndent());
    SetShowRightIndent(source->ShowRightIndent());
  }
}

uint16_t TdxHyperlinkOptions::RequiredModifierFlags() const {
  const uint16_t key = FModifierKeys & 0x1FFF;
  uint16_t flags = FModifierKeys & 0xE000;
  if (key == 16) flags |= 0x2000;
  if (key == 17) flags |= 0x4000;
  if (key == 18) flags |= 0x8000;
  return flags;
}

void TdxHyperlinkOptions::Assign(const TdxRichEditNotificationOptions* ASource) {
  if (const auto* source = dynamic_cast<const TdxHyperlinkOptions*>(ASource)) {
    SetShowToolTip(source->ShowToolTip());
    SetModifierKeys(source->ModifierKeys());
  }
  TdxRichEditNotificationOptions::Assign(ASource);
}

// The per-document holder

TdxDocumentControlSettings::TdxDocumentControlSettings()
    : FAutoCorrect(std::make_unique<TdxAutoCorrectOptions>()) {}

TdxDocumentControlSettings::~TdxDocumentControlSettings() = default;

TdxDocumentControlSettings& TdxDocumentControlSettings::Of(TdxDocumentModel& ADocumentModel) {
  std::shared_ptr<TdxDocumentControlSettings> settings =
      ADocumentModel.GetService<TdxDocumentControlSettings>();
  if (!settings) {
    ADocumentModel.AddService<TdxDocumentControlSettings>(std::make_shared<TdxDocumentControlSettings>());
    settings = ADocumentModel.GetService<TdxDocumentControlSettings>();
  }
  if (!settings) TdxRichEditExceptions::RaiseInternalError();
  // The service manager keeps the object alive as long as the document.
  return *settings;
}

// The root

TdxRichEditControlOptionsBase::TdxRichEditControlOptionsBase(IdxRichEditDocumentServer* ADocumentServer)
    : FDocumentServer(ADocumentServer),
      FVerticalRuler(std::make_unique<TdxVerticalRulerOptions>()),
      FHorizontalRuler(std::make_unique<TdxHorizontalRulerOptions>()),
      FHyperlinks(std::make_unique<TdxHyperlinkOptions>()) {
  SubscribeModelOptionsEvents();
}

TdxRichEditControlOptionsBase::~TdxRichEditControlOptionsBase() { UnsubscribeModelOptionsEvents(); }

TdxDocumentModel* TdxRichEditControlOptionsBase::DocumentModel() const {
  return FDocumentServer ? FDocumentServer->DocumentModel() : nullptr;
}

TdxAuthenticationOptions* TdxRichEditControlOptionsBase::Authentication() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->AuthenticationOptions() : nullptr;
}

TdxAutoCorrectOptions* TdxRichEditControlOptionsBase::AutoCorrect() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxDocumentControlSettings::Of(*model).AutoCorrect() : nullptr;
}

TdxRichEditBehaviorOptions* TdxRichEditControlOptionsBase::Behavior() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxDocumentControlSettings::Of(*model).Behavior() : nullptr;
}

TdxBookmarkOptions* TdxRichEditControlOptionsBase::Bookmarks() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->BookmarkOptions() : nullptr;
}

TdxDocumentCapabilitiesOptions* TdxRichEditControlOptionsBase::DocumentCapabilities() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->DocumentCapabilities() : nullptr;
}

TdxDocumentSaveOptions* TdxRichEditControlOptionsBase::DocumentSaveOptions() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxDocumentFormatSettings::Of(*model).DocumentSaveOptions() : nullptr;
}

TdxFieldOptions* TdxRichEditControlOptionsBase::Fields() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->FieldOptions() : nullptr;
}

TdxFormattingMarkVisibilityOptions* TdxRichEditControlOptionsBase::FormattingMarkVisibility() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->FormattingMarkVisibilityOptions() : nullptr;
}

TdxRichEditMailMergeOptions* TdxRichEditControlOptionsBase::MailMerge() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->MailMergeOptions() : nullptr;
}

TdxRichEditDocumentImportOptions* TdxRichEditControlOptionsBase::Import() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxRichEditDocumentImportOptions::Of(*model) : nullptr;
}

TdxRichEditDocumentExportOptions* TdxRichEditControlOptionsBase::Export() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxRichEditDocumentExportOptions::Of(*model) : nullptr;
}

TdxPrintingOptions* TdxRichEditControlOptionsBase::Printing() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->PrintingOptions() : nullptr;
}

TdxRangePermissionOptions* TdxRichEditControlOptionsBase::RangePermissions() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->RangePermissionOptions() : nullptr;
}

TdxDocumentSearchOptions* TdxRichEditControlOptionsBase::Search() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxDocumentControlSettings::Of(*model).Search() : nullptr;
}

TdxSpellCheckerOptions* TdxRichEditControlOptionsBase::Spelling() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxDocumentControlSettings::Of(*model).Spelling() : nullptr;
}

TdxRichEditEditingOptions* TdxRichEditControlOptionsBase::Editing() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? &TdxDocumentControlSettings::Of(*model).Editing() : nullptr;
}

TdxTableOptions* TdxRichEditControlOptionsBase::TableOptions() const {
  TdxDocumentModel* model = DocumentModel();
  return model ? model->TableOptions() : nullptr;
}

void TdxRichEditControlOptionsBase::SetBehavior(const TdxRichEditBehaviorOptions* AValue) {
  if (TdxRichEditBehaviorOptions* target = Behavior()) target->Assign(AValue);
}

void TdxRichEditControlOptionsBase::SetDocumentSaveOptions(const TdxDocumentSaveOptions* AValue) {
  if (TdxDocumentSaveOptions* target = DocumentSaveOptions()) target->Assign(AValue);
}

void TdxRichEditControlOptionsBase::SubscribeModelOptionsEvents() {
  // Auto-correct, copy and paste, import, export and the table options are not watched: their
  // listeners subscribe to them directly.
  TdxRichEditNotificationOptions* const groups[] = {DocumentSaveOptions(),
                                                    Fields(),
                                                    MailMerge(),
                                                    DocumentCapabilities(),
                                                    Behavior(),
                                                    Bookmarks(),
                                                    Search(),
                                                    FormattingMarkVisibility(),
                                                    FHyperlinks.get(),
                                                    FVerticalRuler.get(),
                                                    FHorizontalRuler.get(),
                                                    Authentication(),
                                                    Printing(),
                                                    RangePermissions(),
                                                    Spelling()};
  for (TdxRichEditNotificationOptions* group : groups) {
    if (group == nullptr) continue;
    const uint64_t token = group->Changed.Subscribe(
        [this](TdxRichEditNotificationOptions&, const TdxRichEditNotificationOptionsChangedArgs& AArgs) {
          OnInnerOptionsChanged(AArgs);
        });
    FModelSubscriptions.emplace_back(group, token);
  }
}

void TdxRichEditControlOptionsBase::UnsubscribeModelOptionsEvents() {
  for (const auto& [group, token] : FModelSubscriptions) group->Changed.Unsubscribe(token);
  FModelSubscriptions.clear();
}

void TdxRichEditControlOptionsBase::Assign(const TdxRichEditNotificationOptions* ASource) {
  InUpdate([&] {
    if (const auto* source = dynamic_cast<const TdxRichEditControlOptionsBase*>(ASource)) {
      TdxFormattingMarkVisibilityOptions* marks = FormattingMarkVisibility();
      TdxFormattingMarkVisibilityOptions* sourceMarks = source->FormattingMarkVisibility();
      if (marks && sourceMarks && marks->ShowHiddenText() != sourceMarks->ShowHiddenText()) {
        marks->SetShowHiddenText(sourceMarks->ShowHiddenText());
        DoChanged(TdxRichEditOptionsAction::ShowHiddenText);
      }
      // Each group copies itself from the source's; the two trees may share a document.
      const auto copy = [](TdxRichEditNotificationOptions* ATarget,
                           const TdxRichEditNotificationOptions* AFrom) {
        if (ATarget && AFrom && ATarget != AFrom) ATarget->Assign(AFrom);
      };
      copy(Authentication(), source->Authentication());
      copy(AutoCorrect(), source->AutoCorrect());
      copy(Behavior(), source->Behavior());
      copy(Bookmarks(), source->Bookmarks());
      copy(DocumentCapabilities(), source->DocumentCapabilities());
      copy(DocumentSaveOptions(), source->DocumentSaveOptions());
      copy(Export(), source->Export());
      copy(Fields(), source->Fields());
      copy(Import(), source->Import());
      copy(FormattingMarkVisibility(), source->FormattingMarkVisibility());
      copy(HorizontalRuler(), source->HorizontalRuler());
      copy(Hyperlinks(), source->Hyperlinks());
      copy(MailMerge(), source->MailMerge());
      copy(Printing(), source->Printing());
      copy(RangePermissions(), source->RangePermissions());
      copy(Search(), source->Search());
      copy(Spelling(), source->Spelling());
      copy(TableOptions(), source->TableOptions());
      copy(VerticalRuler(), source->VerticalRuler());
    }
    TdxRichEditNotificationOptions::Assign(ASource);
  });
}

void TdxRichEditControlOptionsBase::CopyDocumentGroups(TdxDocumentModel& ASource, TdxDocumentModel& ATarget) {
  const auto copy = [](TdxRichEditNotificationOptions* ATo, const TdxRichEditNotificationOptions* AFrom) {
    if (ATo && AFrom && ATo != AFrom) ATo->Assign(AFrom);
  };
  copy(ATarget.AuthenticationOptions(), ASource.AuthenticationOptions());
  copy(ATarget.BookmarkOptions(), ASource.BookmarkOptions());
  copy(ATarget.DocumentCapabilities(), ASource.DocumentCapabilities());
  copy(ATarget.FieldOptions(), ASource.FieldOptions());
  copy(ATarget.FormattingMarkVisibilityOptions(), ASource.FormattingMarkVisibilityOptions());
  copy(ATarget.MailMergeOptions(), ASource.MailMergeOptions());
  copy(ATarget.PrintingOptions(), ASource.PrintingOptions());
  copy(ATarget.RangePermissionOptions(), ASource.RangePermissionOptions());
  copy(ATarget.TableOptions(), ASource.TableOptions());
}

TdxRichEditDocumentServerOptions::TdxRichEditDocumentServerOptions(IdxRichEditDocumentServer* ADocumentServer)
    : TdxRichEditControlOptionsBase(ADocumentServer) {
  TdxDocumentModel* model = DocumentModel();
  if (model == nullptr) return;
  TdxHtmlDocumentImporterOptions& html = TdxRichEditDocumentImportOptions::Of(*model).Html();
  html.SetDefaultAsyncImageLoading(false);
  html.SetAsyncImageLoading(false);
}
