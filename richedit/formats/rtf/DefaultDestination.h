#pragma once

#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/formats/rtf/RtfDestinationBase.h"

class TdxDocumentModel;

// The body of the main piece table. For now it reads plain text with its paragraphs and
// special characters; formatting keywords are ignored, and the groups of the destinations not
// read yet (style sheet, information, headers, footers, notes, pictures, lists) are skipped so
// that their text stays out of the body. The text is collected and put into the document only
// when the whole file has been read.
class TdxDefaultDestination : public TdxRichEditRtfDestinationBase {
 public:
  explicit TdxDefaultDestination(TdxRtfImporter* AImporter);
  // Shares the collected text with the destination it was cloned from.
  TdxDefaultDestination(TdxRtfImporter* AImporter, std::shared_ptr<std::vector<String>> AParagraphs);
  std::unique_ptr<TdxRichEditRtfDestinationBase> CreateClone() override;
  bool CanProcessTextBlock() const override { return true; }

  void InsertParagraph();
  const std::vector<String>& Paragraphs() const { return *FParagraphs; }
  // Replaces the content of the importer's document with the collected paragraphs.
  void FinalizePieceTableCreation();

 protected:
  void ProcessCharCore(Char ACh) override;
  void ProcessTextCore(const String& AText) override;
  const TdxKeywordTranslatorTable* GetKeywordHT() const override;
  const TdxControlCharTranslatorTable* GetControlCharHT() const override;

 private:
  std::shared_ptr<std::vector<String>> FParagraphs;  // never empty: the last is the open one
};
