#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/CalculatedField.h"
#include "richedit/model/document/DocumentModelExporter.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/FieldServices.h"

class TdxBookmark;
class TdxField;
class TdxFieldUpdater;
class TdxPieceTable;
class TdxSequenceField;
class TdxTocEntryField;

// A paragraph style that counts as a heading of the given level ("\t").
struct TdxStyleOutlineLevelInfo {
  TdxStyleOutlineLevelInfo(String AStyleName, int32_t AOutlineLevel)
      : FStyleName(std::move(AStyleName)), FOutlineLevel(AOutlineLevel) {}
  String FStyleName;
  int32_t FOutlineLevel;
};

// The switches of a TOC field, parsed.
class TdxTocGeneratorOptions {
 public:
  const std::vector<TdxStyleOutlineLevelInfo>& AdditionalStyles() const { return FAdditionalStyles; }
  void SetAdditionalStyles(std::vector<TdxStyleOutlineLevelInfo> AValue) {
    FAdditionalStyles = std::move(AValue);
  }
  const std::optional<String>& BookmarkName() const { return FBookmarkName; }
  void SetBookmarkName(std::optional<String> AValue) { FBookmarkName = std::move(AValue); }
  bool CreateHyperlinks() const { return FCreateHyperlinks; }
  void SetCreateHyperlinks(bool AValue) { FCreateHyperlinks = AValue; }
  const std::optional<String>& Delimiter() const { return FDelimiter; }
  void SetDelimiter(std::optional<String> AValue) { FDelimiter = std::move(AValue); }
  const std::optional<String>& EntriesGroupId() const { return FEntriesGroupId; }
  void SetEntriesGroupId(std::optional<String> AValue) { FEntriesGroupId = std::move(AValue); }
  const std::vector<int32_t>& EntriesLevels() const { return FEntriesLevels; }
  void SetEntriesLevels(std::vector<int32_t> AValue) { FEntriesLevels = std::move(AValue); }
  const std::vector<int32_t>& HeaderLevels() const { return FHeaderLevels; }
  void SetHeaderLevels(std::vector<int32_t> AValue) { FHeaderLevels = std::move(AValue); }
  const std::vector<int32_t>& NoPageNumberLevels() const { return FNoPageNumberLevels; }
  void SetNoPageNumberLevels(std::vector<int32_t> AValue) { FNoPageNumberLevels = std::move(AValue); }
  const std::optional<String>& PageNumberSeparator() const { return FPageNumberSeparator; }
  void SetPageNumberSeparator(std::optional<String> AValue) { FPageNumberSeparator = std::move(AValue); }
  const std::optional<String>& PrefixedSequenceId() const { return FPrefixedSequenceId; }
  void SetPrefixedSequenceId(std::optional<String> AValue) { FPrefixedSequenceId = std::move(AValue); }
  const std::optional<String>& SequenceId() const { return FSequenceId; }
  void SetSequenceId(std::optional<String> AValue) { FSequenceId = std::move(AValue); }
  bool UseParagraphOutlineLevel() const { return FUseParagraphOutlineLevel; }
  void SetUseParagraphOutlineLevel(bool AValue) { FUseParagraphOutlineLevel = AValue; }

  // "2-4" gives 2, 3, 4; a text that is not two integers around one "-", ascending, gives none.
  static std::optional<std::vector<int32_t>> ParseLevelRange(const std::optional<String>& AText);
  // The range of the text, else of the default, else empty.
  static std::vector<int32_t> ParseLevelRange(const std::optional<String>& AText, const String& ADefault);
  // "Title,1,Subtitle,2": name and level pairs; a pair whose level is not 0 to 9 is left out.
  static std::vector<TdxStyleOutlineLevelInfo> ParseStyles(const std::optional<String>& AText);

 private:
  std::vector<TdxStyleOutlineLevelInfo> FAdditionalStyles;
  std::optional<String> FBookmarkName;
  bool FCreateHyperlinks = false;
  std::optional<String> FDelimiter;
  std::optional<String> FEntriesGroupId;
  std::vector<int32_t> FEntriesLevels;
  std::vector<int32_t> FHeaderLevels;
  std::vector<int32_t> FNoPageNumberLevels;
  std::optional<String> FPageNumberSeparator = String();
  std::optional<String> FPrefixedSequenceId;
  std::optional<String> FSequenceId;
  bool FUseParagraphOutlineLevel = false;
};

// Walks the main text of a document and writes one entry per heading, TC entry or caption into a
// result document: the entry text, a separator and a PAGEREF field to a bookmark on the item,
// which it places in the source document (an existing bookmark over the same item is reused).
// The references show the page numbers of the source document's page-number service, asked
// while the entries are written; its failure stops the walk.
class TdxTocGenerator : public TdxDocumentModelExporter {
 public:
  TdxTocGenerator(TdxDocumentModel* ADocumentModel, TdxDocumentModel* ATargetDocumentModel,
                  const TdxTocGeneratorOptions* AOptions, int32_t ARightTabPosition);
  ~TdxTocGenerator() override;

  using TdxDocumentModelExporter::Export;
  void Export(platform::Stream&) override {}

  TdxDocumentModel* TargetDocumentModel() const { return FTargetDocumentModel; }
  TdxPieceTable& TargetPieceTable() const;
  const TdxTocGeneratorOptions& Options() const { return *FOptions; }
  // Without a service the references stay empty.
  void SetPageNumbers(std::shared_ptr<IdxPageNumberService> AValue) { FPageNumbers = std::move(AValue); }

  // A "_Toc%d" name no bookmark of the piece table has. The numbers come from a counter that
  // skips the names in use, so that two entries never get one name and no clock is read.
  virtual String NewTocBookmarkName(TdxPieceTable& APieceTable);

 protected:
  void ExportDocument() override;
  void ExportFieldCodeStartRun(TdxFieldCodeStartRun& ARun) override;
  void ExportInlinePictureRun(TdxInlinePictureRun& ARun) override;
  int32_t ExportParagraph(TdxParagraph& AParagraph) override;
  void ExportParagraphRun(TdxParagraphRun& ARun) override;
  void ExportParagraphs(int32_t AFirst, int32_t ALast) override;
  void ExportRun(int32_t ARunIndex) override;
  void ExportSectionHeadersFooters(TdxSection&) override {}
  void ExportTextRun(TdxTextRun& ARun) override;
  bool ShouldExportHiddenText() const override { return false; }
  bool HasIntervalBoundaries() const override { return false; }
  void ExportIntervalBoundariesAt(int32_t, int32_t) override {}
  void PopIntervalBoundaryIterator() override {}
  void PushIntervalBoundaryIterator() override {}

  virtual void CalculateWalkRange();
  virtual void UseWholeMainText();
  virtual void InspectField(TdxField& AField);
  virtual void DispatchInspectedField(TdxCalculatedFieldBase& ACalculatedField, TdxField& AField);
  virtual void CollectEntryField(TdxTocEntryField& AEntry, TdxField& AField);
  virtual void CollectCaptionField(TdxSequenceField& ASequenceField, TdxField& AField);
  virtual TdxBookmark* FindHeadingBookmark(TdxParagraph& AParagraph, int32_t APosition);
  // An empty bookmark at the position (a mark with no text).
  virtual TdxBookmark* FindEmptyBookmarkAt(int32_t APosition) { return FindBookmarkByRange(APosition, 0); }
  virtual TdxBookmark* FindBookmarkByRange(int32_t APosition, int32_t ALength);

 private:
  void WriteEntry(const String& AText, const TdxBookmark& ABookmark, int32_t ALevel);
  void AdjustEntryTabs(TdxParagraph& AParagraph);
  int32_t GetParagraphOutlineLevel(TdxParagraph& AParagraph) const;
  bool IsInTocField(const TdxParagraph& AParagraph) const;
  TdxBookmark& HeadingBookmark(TdxParagraph& AParagraph);
  int32_t GetTocStyleIndex(int32_t ALevel);
  TdxParagraph& TargetLastParagraph() const;

  TdxDocumentModel* FTargetDocumentModel;  // not owned
  String FParagraphText;
  const TdxTocGeneratorOptions* FOptions;  // not owned
  std::vector<TdxField*> FTocFields;
  int32_t FRightTabPosition;
  bool FAnalyzeFields = false;
  TdxDocumentModelPosition FStart;
  TdxDocumentModelPosition FEnd;
  int32_t FCurrentRunIndex = -1;
  int32_t FCurrentParagraphOutlineLevel = -1;
  String FPageNumberPrefix;
  int32_t FNumberingListIndent = -1;
  // Indexes of the walked piece table's bookmarks, made on first use: the walk only adds
  // bookmarks, and looking each item up in the whole collection would cost the square.
  void IndexBookmarks();
  bool FBookmarksIndexed = false;
  std::unordered_map<int32_t, std::vector<TdxBookmark*>> FBookmarksByStart;  // in collection order
  std::unordered_set<String> FBookmarkNames;
  int64_t FNextBookmarkNumber = 0;
  std::shared_ptr<IdxPageNumberService> FPageNumbers;
};

// TOC: a table of contents built from the document's headings (levels "\o", default 1 to 9),
// TC entries ("\l", "\f") or captions ("\c"), each entry with a PAGEREF field to its item.
// Recalculated only by normal updates. Preparation builds the table and prepares its references
// against the source document's layout service and bookmarks (both registered on the table while
// it is prepared); calculation updates them and hands the table over. Without a layout service
// the numbers stay empty. A field calculated unprepared prepares itself then. A preparation or
// calculation that fails raises, so that the update takes its changes back and the old table of
// contents stays.
class TdxTocField : public TdxCalculatedFieldBase {
 public:
  TdxTocField();
  ~TdxTocField() override;
  TdxTocField(const TdxTocField&) = delete;
  TdxTocField& operator=(const TdxTocField&) = delete;

  String GetFieldTypeName() const override { return u"TOC"; }
  bool CanPrepare() const override { return true; }
  void BeforeCalculateFields(TdxSimplePieceTable& ASourcePieceTable, const TdxField& ADocumentField) override;
  // The table built by the preparation, until the calculation takes it.
  TdxDocumentModel* TargetModel() const { return FTargetModel.get(); }
  const std::vector<TdxField*>& FieldsToUpdate() const { return FFieldsToUpdate; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  bool CanUseSwitchWithoutArgument(const String& ASwitch) const override { return ASwitch == u"\\n"; }
  TdxFieldMergeUsages GetMergeUsage() const override { return {TdxFieldMergeUsage::Standalone}; }
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  const TdxTocGeneratorOptions& Options() const { return FOptions; }

  // The result document of the field at AField: generated, with its page numbers filled in.
  std::unique_ptr<TdxDocumentModel> CreateTableOfContents(TdxPieceTable& ASourcePieceTable,
                                                          const TdxField& AField);

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  // Closes the table's update and forgets the services and fields of the preparation.
  void ReleasePreparation();

  TdxTocGeneratorOptions FOptions;
  std::unique_ptr<TdxDocumentModel> FTargetModel;
  // The source document's page numbers, registered on the table while its references are
  // prepared and calculated, so that they count the pages of the source.
  std::shared_ptr<IdxPageNumberService> FDocumentLayoutService;
  std::vector<TdxField*> FFieldsToUpdate;  // of FTargetModel's main piece table, not owned
  // The table's own updater, holding the references' preparations until the calculation.
  std::unique_ptr<TdxFieldUpdater> FTargetFieldUpdater;
  bool FTargetModelUpdating = false;
};
