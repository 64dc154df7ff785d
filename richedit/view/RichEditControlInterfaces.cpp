#include "richedit/view/RichEditControlInterfaces.h"

#include "richedit/view/Command.h"
#include "richedit/view/CopySelectionManager.h"
#include "richedit/view/PageViewInfoGenerator.h"

void IdxInnerControl::SetActiveViewType(TdxRichEditViewType) {}
TdxRichEditView* IdxInnerControl::ActiveView() const { return nullptr; }
TdxBackgroundFormatter* IdxInnerControl::Formatter() const { return nullptr; }
TdxBoxMeasurer* IdxInnerControl::Measurer() const { return nullptr; }
TdxRichEditControlOptionsBase* IdxInnerControl::Options() const { return nullptr; }
TdxDocumentModel* IdxInnerControl::DocumentModelTemplate() const { return nullptr; }
const TdxPredefinedFontSizeCollection* IdxInnerControl::PredefinedFontSizes() const { return nullptr; }
bool IdxInnerControl::Modified() const { return false; }
void IdxInnerControl::SetModified(bool) {}
std::unique_ptr<TdxControlCommand> IdxInnerControl::CreateCommand(TdxRichEditCommandId) { return nullptr; }
void IdxInnerControl::RegisterCommand(const TdxCommandClass&) {}
void IdxInnerControl::UnregisterCommand(const TdxCommandClass&) {}
std::unique_ptr<TdxCopySelectionManager> IdxInnerControl::CreateCopySelectionManager() {
  return std::make_unique<TdxCopySelectionManager>(this);
}
bool IdxInnerControl::IsHyperlinkModifierKeysPress() const { return false; }
bool IdxInnerControl::HandleHyperlinkClick(const TdxField&, bool) { return false; }
void IdxInnerControl::BeginDocumentRendering() {}
void IdxInnerControl::EndDocumentRendering() {}
bool IdxInnerControl::CanCloseExistingDocument() { return !Modified() || RaiseDocumentClosing(); }
bool IdxInnerControl::SaveDocumentAs() { return false; }
bool IdxInnerControl::SaveDocument() { return SaveDocumentAs(); }
void IdxInnerControl::LoadDocument() {}
void IdxInnerControl::LoadDocument(const String&, TdxRichEditDocumentFormat) {}
void IdxInnerControl::RaiseUpdateUI() {}
bool IdxInnerControl::RaiseDocumentClosing() { return true; }
void IdxInnerControl::RaiseAfterExport() {}
void IdxInnerControl::RaiseVisiblePagesChanged() {}
void IdxInnerControl::RaiseSearchComplete(TdxSearchCompleteEventArgs&) {}

TRect IdxRichEditControl::GetPixelPhysicalBounds(const TdxPageViewInfo&, const TRect&) const {
  return TRect{};
}

void IdxRichEditControl::UpdateUIFromBackgroundThread(std::function<void()> AProcedure) {
  if (AProcedure) AProcedure();
}
