#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/String.h"
#include "richedit/model/editing/PasteCommands.h"

// Where the copied fragment lies in clipboard HTML, and where the data came from. Kept beside the
// page's string content (which the paste framework owns as its plain base type, so it carries no
// more than the string).
class TdxHtmlClipboardStringContent {
 public:
  TdxHtmlClipboardStringContent(int32_t AStartFragment, int32_t AEndFragment, String ASourceUri)
      : FSourceUri(std::move(ASourceUri)), FStartFragment(AStartFragment), FEndFragment(AEndFragment) {}
  const String& SourceUri() const { return FSourceUri; }
  int32_t StartFragment() const { return FStartFragment; }
  int32_t EndFragment() const { return FEndFragment; }

 private:
  String FSourceUri;
  int32_t FStartFragment;
  int32_t FEndFragment;
};

// Pastes HTML text that the caller holds: the whole text is read into the intermediate
// document. It finds nothing on the clipboard by itself.
class TdxPieceTablePasteHtmlTextCommand
    : public TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase {
 public:
  using TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase::
      TdxPieceTablePasteTextContentConvertedToDocumentModelCommandBase;
  String FormatName() const override;
  bool IsDataAvailable() const override { return false; }

 protected:
  std::unique_ptr<TdxClipboardStringContent> GetContent() const override;
  void PopulateDocument(TdxDocumentModel& ADocument, const TdxClipboardStringContent& AContent,
                        const String& AImageSizes) override;
};

// Pastes the clipboard's "HTML Format": the page is read into a scratch document and only the
// fragment the user copied is taken. The data comes from outside: offsets that do not fit it
// paste nothing, and no file or address the page names is read (only data: pictures).
class TdxPieceTablePasteHtmlClipboardDataCommand : public TdxPieceTablePasteHtmlTextCommand {
 public:
  using TdxPieceTablePasteHtmlTextCommand::TdxPieceTablePasteHtmlTextCommand;
  bool IsDataAvailable() const override;
  // Pasted HTML never brings section settings.
  bool SuppressCopySectionProperties() const { return true; }

 protected:
  std::unique_ptr<TdxClipboardStringContent> GetContent() const override;
  void PopulateDocument(TdxDocumentModel& ADocument, const TdxClipboardStringContent& AContent,
                        const String& AImageSizes) override;
  bool ShouldSuppressSectionProperties(TdxDocumentModel&) const override {
    return SuppressCopySectionProperties();
  }

 private:
  // The fragment of the content GetContent read last.
  mutable std::optional<TdxHtmlClipboardStringContent> FFragment;
};
