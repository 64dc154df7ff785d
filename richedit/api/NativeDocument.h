#pragma once

#include <memory>
#include <vector>

#include "richedit/api/NativeStyles.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/api/NativeTableProperties.h"
#include "richedit/model/document/DocumentVariables.h"
#include "richedit/model/document/RichEditDocument.h"

class TdxNativeAbstractNumberingListCollection;
class TdxNativeMailMergeOptions;
class TdxNativeNumberingListCollection;
class TdxNativeSection;
class TdxNativeSectionCollection;
class TdxNativeSelectionCollection;
class TdxNativeTableCellStyle;
class TdxNativeTableStyle;
class TdxTableCellStyle;
class TdxTableStyle;

// The document's variables as a program holds them: every call reaches the variables of the
// document as it is then, so that a load, which gives the document variables of its own, leaves
// no holder with the old ones. Once the document has gone, every call raises "Error: this
// document is no longer valid".
class TdxNativeDocumentVariables : public IdxRichEditDocumentVariableCollection {
 public:
  explicit TdxNativeDocumentVariables(const std::shared_ptr<TdxNativeDocument>& ADocument)
      : FDocument(ADocument) {}

  void Add(const String& AName, const platform::Variant& AValue) override { Variables().Add(AName, AValue); }
  void Remove(const String& AName) override { Variables().Remove(AName); }
  void Clear() override { Variables().Clear(); }
  int32_t Count() const override { return Variables().Count(); }
  std::vector<String> GetVariableNames() const override { return Variables().GetVariableNames(); }
  platform::Variant GetItem(const String& AName) const override { return Variables().GetItem(AName); }
  void SetItem(const String& AName, const platform::Variant& AValue) override {
    Variables().SetItem(AName, AValue);
  }

 private:
  TdxDocumentVariableCollection& Variables() const;

  std::weak_ptr<TdxNativeDocument> FDocument;
};

// The main text's sub-document, which also holds what belongs to the whole document: its style
// and list collections and its default formatting. A whole-document replacement builds its lists
// afresh.
class TdxNativeDocument : public TdxNativeSubDocument, public IdxRichEditDocument {
 public:
  static std::shared_ptr<TdxNativeDocument> Create(TdxDocumentModel& ADocumentModel,
                                                   std::shared_ptr<TdxNativeDocumentServer> AServer);
  ~TdxNativeDocument() override;
  // The server swapped the loaded ADocumentModel in: this document shows its main text from now
  // on; the paragraphs, ranges and sub-documents of the old one refuse use.
  void DocumentModelReplaced(TdxDocumentModel& ADocumentModel);

  const std::shared_ptr<TdxNativeCharacterStyleCollection>& CharacterStyles() const {
    return FCharacterStyles;
  }
  const std::shared_ptr<TdxNativeParagraphStyleCollection>& ParagraphStyles() const {
    return FParagraphStyles;
  }
  const std::shared_ptr<TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>>& TableStyles()
      const {
    return FTableStyles;
  }
  // The styles of table cells.
  const std::shared_ptr<TdxNativeStyleCollectionBase<TdxNativeTableCellStyle, TdxTableCellStyle>>&
  TableCellStyles() const {
    return FTableCellStyles;
  }
  const std::shared_ptr<TdxNativeNumberingListCollection>& NumberingLists() const { return FNumberingLists; }
  const std::shared_ptr<TdxNativeAbstractNumberingListCollection>& AbstractNumberingLists() const {
    return FAbstractNumberingLists;
  }
  const std::shared_ptr<TdxNativeDefaultCharacterProperties>& DefaultCharacterProperties() const {
    return FDefaultCharacterProperties;
  }
  const std::shared_ptr<TdxNativeDefaultParagraphProperties>& DefaultParagraphProperties() const {
    return FDefaultParagraphProperties;
  }
  const std::shared_ptr<TdxNativeDefaultTableProperties>& DefaultTableProperties() const {
    return FDefaultTableProperties;
  }
  // The document's sections (NativeSections.h).
  std::shared_ptr<TdxNativeSectionCollection> Sections();
  // A section break at the position; the section that now ends with it. AppendSection breaks at
  // the end and answers the new last section.
  std::shared_ptr<TdxNativeSection> InsertSection(const IdxRichEditDocumentPosition& APos);
  std::shared_ptr<TdxNativeSection> AppendSection();
  // The section holding the position (a header's or footer's own section for a position in one).
  std::shared_ptr<TdxNativeSection> GetSection(const IdxRichEditDocumentPosition& APos);

  // The selection, made on the first read and kept (NativeSelections.h).
  const std::shared_ptr<TdxNativeSelectionCollection>& Selections();
  // The part being edited: this document for the main text, else a new sub-document over the
  // active header, footer or text box on every read.
  std::shared_ptr<TdxNativeSubDocument> ActiveSubDocument();
  // The part a program edits in the editing control: the main text, a header or footer (the
  // nearest of that kind to the caret) or a text box; nothing without an editing control.
  void ChangeActiveDocument(const std::shared_ptr<TdxNativeSubDocument>& ADocument);
  // The caret at the end of the selection; written, a caret at the position, which must be in the
  // part being edited, no further than its final paragraph mark.
  TdxDocumentPositionPtr CaretPosition();
  void SetCaretPosition(const IdxRichEditDocumentPosition& APos);
  // The selection from its normalized start to its end; written, Start to End as given.
  TdxDocumentRangePtr Selection();
  void SetSelection(const IdxRichEditDocumentRange& ARange);

  bool IsEmpty() const;
  bool IsDocumentProtected() const;
  // The whole document in one format through the facade; a write replaces it.
  String Text() const;
  void SetText(const String& AValue);
  String RtfText() const;
  void SetRtfText(const String& AValue);
  std::vector<uint8_t> OpenXmlBytes() const;
  void SetOpenXmlBytes(const std::vector<uint8_t>& AValue);

  void CreateNewDocument();
  // A failed load leaves the document as it was.
  void LoadDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
                    const String& ASourceUri = String());
  // Relative links resolve against ASourceUri, the file itself when none is given.
  void LoadDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat,
                    const String& ASourceUri = String());
  void SaveDocument(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat);
  // Written whole in memory, then beside the file and renamed over it: a save that fails anywhere
  // leaves the old file as it was.
  void SaveDocument(const String& AFileName, TdxRichEditDocumentFormat AFormat);

  // The range on the clipboard; Cut deletes it afterwards, in one update.
  void Copy(const IdxRichEditDocumentRange& ARange);
  void Cut(const IdxRichEditDocumentRange& ARange);
  // The editing control's own clipboard commands; nothing without an editing control.
  void Copy();
  void Cut();
  void Paste(TdxRichEditDocumentFormat AFormat = TdxRichEditDocumentFormat::Undefined);

  // Read-only protection; the password is kept only as its hash.
  void Protect(const String& APassword);
  // True when the password matches and the protection is gone; a wrong one keeps it.
  bool Unprotect(const String& APassword);
  // Kept in memory only, for the next save; wiped when the document goes.
  void SetEncryptionPassword(const String& APassword);
  bool HasEncryptionPassword() const;
  // A fresh set of mail-merge options for one of the merge operations.
  std::shared_ptr<TdxNativeMailMergeOptions> CreateMailMergeOptions() const;
  // The document merged with its data records, by the document's server: into a new document
  // saved to the stream or file (a failed save leaves an old file as it was), or into another
  // API document, whose content is replaced. Without options, those CreateMailMergeOptions gives.
  // A document served without a server, or merged into itself, raises and nothing changes.
  void MailMerge(platform::Stream& AStream, TdxRichEditDocumentFormat AFormat);
  void MailMerge(const String& AFileName, TdxRichEditDocumentFormat AFormat);
  void MailMerge(TdxNativeDocument& ATarget);
  void MailMerge(const TdxNativeMailMergeOptions& AOptions, platform::Stream& AStream,
                 TdxRichEditDocumentFormat AFormat);
  void MailMerge(const TdxNativeMailMergeOptions& AOptions, const String& AFileName,
                 TdxRichEditDocumentFormat AFormat);
  void MailMerge(const TdxNativeMailMergeOptions& AOptions, TdxNativeDocument& ATarget);
  // The document's variables, which DOCVARIABLE fields read.
  std::shared_ptr<IdxRichEditDocumentVariableCollection> Variables();

 protected:
  TdxNativeDocument(TdxDocumentModel& ADocumentModel, std::shared_ptr<TdxNativeDocumentServer> AServer);
  void SubscribeInternalAPIEventsCore() override;
  void UnsubscribeInternalAPIEventsCore() override;

 private:
  void CreateDefaultPropertySets();
  // The server that merges, or the refusal of a document served without one.
  TdxInnerRichEditDocumentServer& MailMergeServer() const;

  std::shared_ptr<TdxNativeCharacterStyleCollection> FCharacterStyles;
  std::shared_ptr<TdxNativeParagraphStyleCollection> FParagraphStyles;
  std::shared_ptr<TdxNativeStyleCollectionBase<TdxNativeTableStyle, TdxTableStyle>> FTableStyles;
  std::shared_ptr<TdxNativeStyleCollectionBase<TdxNativeTableCellStyle, TdxTableCellStyle>> FTableCellStyles;
  std::shared_ptr<TdxNativeNumberingListCollection> FNumberingLists;
  std::shared_ptr<TdxNativeAbstractNumberingListCollection> FAbstractNumberingLists;
  std::shared_ptr<TdxNativeDefaultCharacterProperties> FDefaultCharacterProperties;
  std::shared_ptr<TdxNativeDefaultParagraphProperties> FDefaultParagraphProperties;
  std::shared_ptr<TdxNativeDefaultTableProperties> FDefaultTableProperties;
  platform::MulticastEvent<>::Token FReplacedToken = 0;
  std::shared_ptr<TdxNativeSelectionCollection> FSelections;
};
