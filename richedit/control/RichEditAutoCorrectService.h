#pragma once

// The document's auto-correct service: after a typed separator the word before it may become a
// hyperlink (a web or e-mail address) or the spell checker's replacement. The replacement runs
// later on the UI thread, as an update of its own, and only while the text it replaces is still
// there.

#include <memory>
#include <vector>

#include "richedit/control/RichEditTextController.h"
#include "richedit/model/editing/AutoCorrectProvider.h"
#include "richedit/model/editing/AutoCorrectService.h"

class TdxCaretPosition;
class TdxInnerRichEditDocumentServer;

// The controller the spell checker's auto-correct walks the document with.
class TdxAutoCorrectRichEditTextController : public TdxRichEditTextController {
 public:
  using TdxRichEditTextController::TdxRichEditTextController;
  TdxSpellCheckerWordIterator* GetWordIterator(TdxSimplePieceTable* APieceTable) override;
  void Reset() { FWordIterator.reset(); }

 private:
  std::unique_ptr<TdxSpellCheckerWordIterator> FWordIterator;
};

// Asks the process's spell checker for its auto-correct replacement of the word.
class TdxSpellCheckerAutoCorrectProvider : public TdxConditionalWordReplaceAutoCorrectProvider {
 public:
  // AServer: not owned.
  explicit TdxSpellCheckerAutoCorrectProvider(TdxInnerRichEditDocumentServer* AServer);

  TdxAutoCorrectInfo CalculateAutoCorrectInfo() override;

 protected:
  TReplacement CalculateReplacement(const TdxAutoCorrectInfo& AInfo) override;

 private:
  TdxInnerRichEditDocumentServer* FServer;  // not owned
  std::shared_ptr<IdxSpellCheckerAutoCorrectCustomRule> FRule;
};

class TdxAutoCorrectService : public IdxAutoCorrectService {
 public:
  // Registers the address provider, then the spell checker's. AServer: not owned.
  explicit TdxAutoCorrectService(TdxInnerRichEditDocumentServer* AServer);
  ~TdxAutoCorrectService() override;
  TdxAutoCorrectService(const TdxAutoCorrectService&) = delete;
  TdxAutoCorrectService& operator=(const TdxAutoCorrectService&) = delete;

  TdxInnerRichEditDocumentServer* DocumentServer() const { return FDocumentServer; }
  const std::vector<std::shared_ptr<IdxAutoCorrectProvider>>& Providers() const { return FProviders; }

  // The first provider that has a replacement wins; one that fails is passed over.
  TdxAutoCorrectInfo CalculateAutoCorrectInfo() override;
  // Queues the replacement on the UI thread. When it runs, it changes nothing unless the piece
  // table still belongs to the document and the range still holds the word that was typed: an
  // edit in between (another key, an undo) cancels it.
  void ApplyAutoCorrectInfo(const TdxAutoCorrectInfo& AInfo) override;
  // Asked first.
  void RegisterProvider(std::shared_ptr<IdxAutoCorrectProvider> AProvider);
  void InnerRegisterProvider(std::shared_ptr<IdxAutoCorrectProvider> AProvider);
  void UnregisterProvider(const std::shared_ptr<IdxAutoCorrectProvider>& AProvider);

 private:
  void Replace(const TdxAutoCorrectInfo& AInfo);
  // The caret of the control's active view; none without one.
  TdxCaretPosition* ActiveCaret() const;
  void UpdateCaret();

  TdxInnerRichEditDocumentServer* FDocumentServer;  // not owned
  std::vector<std::shared_ptr<IdxAutoCorrectProvider>> FProviders;
};
