#pragma once

#include <memory>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "richedit/api/NativeSubDocument.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"

class TdxDocumentModel;
class TdxPieceTable;

// What an API insert puts into a piece table: made by the operation that uses it, used once.
class TdxDocumentContentInserter {
 public:
  explicit TdxDocumentContentInserter(bool AResetMerging = false) : FResetMerging(AResetMerging) {}
  virtual ~TdxDocumentContentInserter() = default;
  TdxDocumentContentInserter(const TdxDocumentContentInserter&) = delete;
  TdxDocumentContentInserter& operator=(const TdxDocumentContentInserter&) = delete;

  // Appended as new paragraphs at the end: the content goes into a new last paragraph, which is
  // then joined to the content's own last paragraph.
  bool Append() const { return FAppend; }
  void SetAppend(bool AValue) { FAppend = AValue; }
  bool ResetMerging() const { return FResetMerging; }

  // Inside one update of the document; false when there was nothing to insert.
  bool InsertContent(TdxPieceTable& APieceTable, int32_t ALogPosition);

 protected:
  virtual bool CanInsertContent() const = 0;
  virtual bool InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) = 0;
  // The final paragraph mark takes the run formatting of the run before it, the last paragraph
  // the formatting of the paragraph before it.
  static void CopyFormatting(TdxPieceTable& APieceTable);

 private:
  bool FAppend = false;
  bool FResetMerging;
};

// Plain text: line ends become paragraph marks.
class TdxDocumentTextContentInserter : public TdxDocumentContentInserter {
 public:
  explicit TdxDocumentTextContentInserter(String AText, bool AResetMerging = false)
      : TdxDocumentContentInserter(AResetMerging), FText(std::move(AText)) {}

 protected:
  bool CanInsertContent() const override { return !FText.empty(); }
  bool InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) override;

 private:
  String FText;
};

// Text into the paragraph at the position, line ends and all.
class TdxDocumentSingleLineTextContentInserter : public TdxDocumentContentInserter {
 public:
  explicit TdxDocumentSingleLineTextContentInserter(String AText) : FText(std::move(AText)) {}

 protected:
  bool CanInsertContent() const override { return !FText.empty(); }
  bool InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) override;

 private:
  String FText;
};

// RTF text, pasted as the clipboard's RTF is; escaped to seven bits first, so every letter
// survives any code page.
class TdxDocumentRtfTextContentInserter : public TdxDocumentContentInserter {
 public:
  TdxDocumentRtfTextContentInserter(String AText, TdxRichEditInsertOptions AInsertOptions)
      : FText(std::move(AText)), FInsertOptions(AInsertOptions) {}

 protected:
  bool CanInsertContent() const override { return !FText.empty(); }
  bool InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) override;

 private:
  String FText;
  TdxRichEditInsertOptions FInsertOptions;
};

// Content of a document of its own, copied in by the insert-document command.
class TdxDocumentModelContentInserter : public TdxDocumentContentInserter {
 public:
  explicit TdxDocumentModelContentInserter(TdxRichEditInsertOptions AInsertOptions)
      : FInsertOptions(AInsertOptions) {}

 protected:
  bool CanInsertContent() const override { return true; }
  bool InsertContentCore(TdxPieceTable& APieceTable, int32_t ALogPosition) override;
  virtual bool GetCopyLastParagraph() const = 0;
  // None when there is nothing to insert.
  virtual std::unique_ptr<TdxDocumentModel> CreateSourceModel(TdxDocumentModel& ATargetModel) = 0;
  TdxRichEditInsertOptions InsertOptions() const { return FInsertOptions; }

 private:
  TdxRichEditInsertOptions FInsertOptions;
};

// A document read from a stream, not owned.
class TdxDocumentStreamContentInserter : public TdxDocumentModelContentInserter {
 public:
  TdxDocumentStreamContentInserter(platform::Stream& AStream, TdxRichEditInsertOptions AInsertOptions,
                                   String ASourceUri, TdxRichEditDocumentFormat AFormat)
      : TdxDocumentModelContentInserter(AInsertOptions),
        FStream(AStream),
        FSourceUri(std::move(ASourceUri)),
        FFormat(AFormat) {}

 protected:
  bool GetCopyLastParagraph() const override { return true; }
  std::unique_ptr<TdxDocumentModel> CreateSourceModel(TdxDocumentModel& ATargetModel) override;

 private:
  platform::Stream& FStream;
  String FSourceUri;
  TdxRichEditDocumentFormat FFormat;
};

// A range of an API document.
class TdxDocumentRangeContentInserter : public TdxDocumentModelContentInserter {
 public:
  TdxDocumentRangeContentInserter(TdxDocumentRangePtr ASourceRange, TdxRichEditInsertOptions AInsertOptions)
      : TdxDocumentModelContentInserter(AInsertOptions), FSourceRange(std::move(ASourceRange)) {}

 protected:
  bool GetCopyLastParagraph() const override { return false; }
  std::unique_ptr<TdxDocumentModel> CreateSourceModel(TdxDocumentModel& ATargetModel) override;

 private:
  TdxDocumentRangePtr FSourceRange;
};

// Raises every before-import notification of a nested import again on the target document, so
// that the target's handlers see and can adjust the importer options. Unsubscribes when it goes.
class TdxDocumentStreamContentInserterEventRouter {
 public:
  TdxDocumentStreamContentInserterEventRouter(TdxDocumentModel& ATarget, TdxDocumentModel& ASource);
  ~TdxDocumentStreamContentInserterEventRouter();
  TdxDocumentStreamContentInserterEventRouter(const TdxDocumentStreamContentInserterEventRouter&) = delete;
  TdxDocumentStreamContentInserterEventRouter& operator=(const TdxDocumentStreamContentInserterEventRouter&) =
      delete;

 private:
  TdxDocumentModel& FTarget;  // not owned
  TdxDocumentModel& FSource;  // not owned
  uint64_t FToken = 0;
};
