#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/String.h"
#include "richedit/fields/CalculatedField.h"
#include "richedit/model/document/FieldResultFormatting.h"
#include "richedit/model/document/MailMergeProperties.h"
#include "richedit/model/utils/Token.h"

// The field types that recalculate, one class each. Argument n is the n-th plain argument of
// the code (empty when absent); for a switch the last occurrence counts.

// TC: a table-of-contents entry; its result is always empty.
class TdxTocEntryField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"TC"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  const String& Text() const { return FText; }
  const std::optional<String>& Id() const { return FId; }
  int32_t Level() const { return FLevel; }
  bool OmitPageNumber() const { return FOmitPageNumber; }

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(const TdxFieldCalculationContext&) override;

 private:
  String FText;
  std::optional<String> FId;
  int32_t FLevel = 1;
  bool FOmitPageNumber = false;
};

// PAGE and NUMPAGES results in headers and footers: the layout asks for the text of each page.
class TdxPageFieldResultFormatting : public TdxFieldResultFormatting {
 public:
  using TdxFieldResultFormatting::TdxFieldResultFormatting;
  bool RecalculateOnSecondaryFormatting() const override { return false; }
  std::unique_ptr<TdxFieldResultFormatting> Clone() const override;
  // The number formatted by the field's "\#" and "\*" switches; a switch that fails gives the
  // number in decimal.
  String GetValue(int32_t AValue) const;
  // GetValueCore of the page being laid out, formatted as above.
  std::optional<String> GetValue(const IdxLayoutDependentTextContext& AFormatter,
                                 TdxCustomDocumentModel* ADocumentModel) const override;
  // The number of the page being laid out.
  virtual int32_t GetValueCore(const IdxLayoutDependentTextContext& AFormatter) const {
    return AFormatter.CurrentPageOrdinal();
  }
};

class TdxNumPagesFieldResultFormatting : public TdxPageFieldResultFormatting {
 public:
  using TdxPageFieldResultFormatting::TdxPageFieldResultFormatting;
  bool RecalculateOnSecondaryFormatting() const override { return true; }
  std::unique_ptr<TdxFieldResultFormatting> Clone() const override;
  // The pages of the document, as the layout counts them.
  int32_t GetValueCore(const IdxLayoutDependentTextContext& AFormatter) const override {
    return AFormatter.DocumentPageCount();
  }
};

// NUMPAGES: the stored page count, or in a header or footer a run the layout fills in.
class TdxNumPagesField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"NUMPAGES"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(const TdxFieldUpdateOnLoadOptions*) const override;
  // The piece table whose part decides where the field stands: for a text box, the one that
  // holds its anchor (followed out of text boxes in text boxes).
  static TdxSimplePieceTable& GetTopLevelPieceTable(TdxSimplePieceTable& APieceTable);
  // In a header or footer, also by way of a text box anchored there, the count is the layout's.
  static bool ShouldInsertLayoutDependentRun(TdxSimplePieceTable& APieceTable);

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;
  // A number is formatted by the switches; the layout's run is formatted by the layout.
  void ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                            const TdxMailMergeCustomSeparators& ACustomSeparators) override;
};

// PAGE: in the main text the number of the page that holds the field's code start, as the
// document's page-number service tells it; elsewhere (or unformatted) a run the layout fills in.
// Its "\#" and "\*" switches apply in both cases.
class TdxPageField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"PAGE"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(const TdxFieldUpdateOnLoadOptions*) const override;

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;
  // A number is formatted by the switches; the layout's run is formatted by the layout.
  void ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                            const TdxMailMergeCustomSeparators& ACustomSeparators) override;
};

// DATE: now, from the document's date-time service when it has one.
class TdxDateField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"DATE"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const TdxFieldUpdateOnLoadOptions* AOptions) const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  // The calendar switches "\h" and "\s" and the last-format switch "\l" stay with the field;
  // the date is always shown in the Gregorian calendar.
  bool UseLunarCalendar() const { return FUseLunarCalendar; }
  bool UseShakaEraCalendar() const { return FUseShakaEraCalendar; }
  bool UseLastFormat() const { return FUseLastFormat; }

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  bool FUseLunarCalendar = false;
  bool FUseShakaEraCalendar = false;
  bool FUseLastFormat = false;
};

// TIME: now, shown by default in the time format.
class TdxTimeField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"TIME"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(
      const TdxFieldUpdateOnLoadOptions* AOptions) const override;

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;
  std::unique_ptr<TdxDateTimeFieldFormatter> CreateDateTimeFormatter() const override;
};

class TdxCreateDateField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"CREATEDATE"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxFieldMergeUsages GetMergeUsage() const override {
    return {TdxFieldMergeUsage::Standalone, TdxFieldMergeUsage::MergeData};
  }
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  // Kept with the field as DATE keeps them.
  bool UseLunarCalendar() const { return FUseLunarCalendar; }
  bool UseShakaEraCalendar() const { return FUseShakaEraCalendar; }

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  bool FUseLunarCalendar = false;
  bool FUseShakaEraCalendar = false;
};

// IF expression1 operator expression2 "true text" "false text": the chosen branch is copied from
// the code with its run formatting. Numbers compare in double precision, other texts code unit
// by code unit; "*" and "?" are ordinary characters.
class TdxIfField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"IF"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxFieldMergeUsages GetMergeUsage() const override {
    return {TdxFieldMergeUsage::Standalone, TdxFieldMergeUsage::MergeData};
  }
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  const String& Expression1() const { return FExpression1; }
  const String& CmpOperator() const { return FCmpOperator; }
  const String& Expression2() const { return FExpression2; }
  // The branches' text in the field code; the null interval for a branch the code leaves out.
  const TdxDocumentLogInterval& TrueResult() const { return FTrueResult; }
  const TdxDocumentLogInterval& FalseResult() const { return FFalseResult; }
  bool Evaluate() const;
  static bool Evaluate(const String& AExpression1, const String& AOperator, const String& AExpression2);

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;
  TdxFieldResultOptions GetResultFormatOptions() const override;

 private:
  String FExpression1;
  String FCmpOperator;
  String FExpression2;
  TdxDocumentLogInterval FTrueResult;
  TdxDocumentLogInterval FFalseResult;
};

// DOCVARIABLE name arguments: the value of a document variable.
class TdxDocVariableField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"DOCVARIABLE"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxFieldMergeUsages GetMergeUsage() const override {
    return {TdxFieldMergeUsage::Standalone, TdxFieldMergeUsage::MergeData};
  }
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(const TdxFieldUpdateOnLoadOptions*) const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  // Whether the document's policy lets DOCVARIABLE fields recalculate in an update of the type:
  // its properties' choice, and under Auto the printing and field options for copies.
  static bool ShouldUpdateDocVariables(const TdxSimplePieceTable& APieceTable,
                                       TdxUpdateFieldOperationType AUpdateType);
  // False only for a copy in a document whose field options keep DOCVARIABLE results on copy,
  // whatever the policy says.
  static bool ShouldUpdateOnCopy(const TdxSimplePieceTable& APieceTable,
                                 TdxUpdateFieldOperationType AUpdateType);

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  String FVariableName;
  TdxArgumentCollection FArguments;
  bool FIsUpdateFieldOperationTypeLoad = true;
};

// Linked pictures as the program fetches them for INCLUDEPICTURE fields: through its guarded
// loader (its own policy, time-out and size cap), never run. Without this service nothing is
// fetched and pictures keep their old result.
class IdxLinkedPictureService {
 public:
  virtual ~IdxLinkedPictureService() = default;
  // The document's own file name, against whose folder relative names resolve; empty when the
  // document has none.
  virtual String DocumentFileName() = 0;
  // The picture at the location as result content; none when it was not fetched.
  virtual std::unique_ptr<TdxFieldResultContent> LoadPicture(const String& ALocation) = 0;
};

// The program's loader: the document's linked-content streams (their policy allows nothing
// until the user's options do, and then only regular files and web addresses within its size
// and time limits), decoded as a picture. Registered by AddFieldServices; the document's file
// name is set by whoever opens or saves it.
class TdxLinkedPictureService : public IdxLinkedPictureService {
 public:
  explicit TdxLinkedPictureService(TdxCustomDocumentModel* ADocumentModel) : FDocumentModel(ADocumentModel) {}
  String DocumentFileName() override { return FDocumentFileName; }
  void SetDocumentFileName(const String& AValue) { FDocumentFileName = AValue; }
  std::unique_ptr<TdxFieldResultContent> LoadPicture(const String& ALocation) override;

 private:
  TdxCustomDocumentModel* FDocumentModel;  // not owned: the owner of the service
  String FDocumentFileName;
};

// INCLUDEPICTURE name: a linked picture. Recalculated only by a normal update, which fetches
// through the document's linked-content service (its policy decides; off by default); a
// relative name resolves against the document's folder. A picture that is not fetched leaves
// the old result.
class TdxIncludePictureField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"INCLUDEPICTURE"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxFieldMergeUsages GetMergeUsage() const override {
    return {TdxFieldMergeUsage::Standalone, TdxFieldMergeUsage::MergeData};
  }
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  // The places tried in order: the name as written, with doubled backslashes made single, and
  // both against the folder of ADocumentFileName when the name is relative.
  std::vector<String> GetCandidateLocations(const String& ADocumentFileName) const;

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  String FDocumentName;
  String FGraphicsFilter;
  bool FSuppressStoreGraphicsDataWithDocument = false;
};

// SHAPE: never replaces its result.
class TdxShapeField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"SHAPE"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(const TdxFieldUpdateOnLoadOptions*) const override {
    return {TdxUpdateFieldOperationType::Load};
  }
  std::unique_ptr<TdxCalculatedFieldValue> Update(const TdxFieldCalculationContext& AContext) override;

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(const TdxFieldCalculationContext&) override;
};

// SYMBOL code: one character ("0x41" hexadecimal, else decimal; a byte of code page 1252 unless
// "\u"), in the "\f" font and the "\s" size in points.
class TdxSymbolField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"SYMBOL"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(const TdxFieldUpdateOnLoadOptions*) const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  int32_t CharacterCode() const { return FCharacterCode; }
  int32_t DoubleFontSize() const { return FDoubleFontSize; }
  // "\a" is kept with the field; a code without "\u" is read in code page 1252 either way.
  bool IsAnsiCharacter() const { return FIsAnsiCharacter; }
  // "0x41" read as hexadecimal, other texts as decimal; -1 for a text that is no number.
  static int32_t GetCharacterCode(const String& AText);
  // The character the code stands for, none when there is no such character.
  std::optional<Char> GetUnicodeCharacterCode() const;

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;
  TdxFieldResultOptions GetResultFormatOptions() const override;

 private:
  int32_t FCharacterCode = -1;
  bool FIsAnsiCharacter = false;
  bool FIsUnicodeCharacter = false;
  String FFontName;
  int32_t FDoubleFontSize = 0;
};

// HYPERLINK address \l anchor \o tip \t target: keeps the piece table's hyperlink info of the
// field; the result text stays as it is.
class TdxHyperlinkField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"HYPERLINK"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxUpdateFieldOperationTypes GetAllowedUpdateFieldTypes(const TdxFieldUpdateOnLoadOptions*) const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  std::unique_ptr<TdxCalculatedFieldValue> Update(const TdxFieldCalculationContext& AContext) override;
  const String& Location() const { return FLocation; }
  const String& LocationInFile() const { return FLocationInFile; }
  const String& ScreenTip() const { return FScreenTip; }
  const String& Target() const { return FTarget; }
  // "\m" and "\n" stay with the field; the control decides how a link opens.
  bool AppendCoordinates() const { return FAppendCoordinates; }
  bool OpenInNewWindow() const { return FOpenInNewWindow; }

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(const TdxFieldCalculationContext&) override;

 private:
  String FLocation;
  String FLocationInFile;
  bool FAppendCoordinates = false;
  bool FOpenInNewWindow = false;
  String FScreenTip;
  String FTarget;
};

// MERGEFIELD name: the value of a data column; "<<name>>"-style placeholder while the document
// has no bound data source. Seen as a merge field name, both its names are the column it reads.
class TdxMergefieldField : public TdxCalculatedFieldBase, public IdxRichEditMergeFieldName {
 public:
  String GetFieldTypeName() const override { return u"MERGEFIELD"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  TdxFieldMergeUsages GetMergeUsage() const override { return {TdxFieldMergeUsage::MergeData}; }
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  const String& DataFieldName() const { return FDataFieldName; }
  const String& DisplayName() const override { return FDataFieldName; }
  const String& Name() const override { return FDataFieldName; }
  void SetDisplayName(const String& AValue) override { FDataFieldName = AValue; }
  void SetName(const String& AValue) override { FDataFieldName = AValue; }
  // "\v" stays with the field; results are not converted for vertical text.
  bool EnableConversionForVerticalFormatting() const { return FEnableConversionForVerticalFormatting; }

 protected:
  // The result of a data value that is blank: the empty text.
  virtual std::unique_ptr<TdxCalculatedFieldValue> GetEmptyValue() const;
  // "<<City>>" for the column City, so that an unmerged template shows what goes where.
  String GetPlaceholderName() const override {
    return FDataFieldName.empty() ? GetFieldTypeName() : FDataFieldName;
  }
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  String FDataFieldName;
  String FTextBeforeIfFieldNotBlank;
  String FTextAfterIfFieldNotBlank;
  String FMappedField;
  bool FEnableConversionForVerticalFormatting = false;
};

// The bookmarks of one piece table, for the page references of another document (a generated
// table of contents names the bookmarks of its source).
class TdxBookmarkResolutionService : public IdxBookmarkResolutionService {
 public:
  explicit TdxBookmarkResolutionService(TdxPieceTable* APieceTable) : FPieceTable(APieceTable) {}
  TdxBookmark* FindBookmarkByName(const String& AName) override;

 private:
  TdxPieceTable* FPieceTable;  // not owned
};

// PAGEREF bookmark: the number of the page where the bookmark starts; empty when the bookmark
// or its page is unknown. With "\h" the number links to the bookmark. The page is found while
// the field is prepared, before any field of the update changes the document: the bookmark
// through the document's bookmark resolution service when it has one (else in the field's piece
// table), its page through the document's layout service. Unprepared, the result is empty.
class TdxPageRefField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"PAGEREF"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  bool CanPrepare() const override { return true; }
  void BeforeCalculateFields(TdxSimplePieceTable& ASourcePieceTable, const TdxField& ADocumentField) override;
  const String& BookmarkName() const { return FBookmarkName; }
  bool CreateHyperlink() const { return FCreateHyperlink; }
  // "\p" stays with the field; the result is always the page number.
  bool RelativePosition() const { return FRelativePosition; }
  // The page found by the preparation; -1 before it and when there is none.
  int32_t TargetPageNumber() const { return FTargetPageNumber; }

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;

 private:
  TdxBookmark* FindBookmarkByName(TdxSimplePieceTable& APieceTable) const;

  String FBookmarkName;
  bool FCreateHyperlink = false;
  bool FRelativePosition = false;
  int32_t FTargetPageNumber = -1;
};

// SEQ identifier: the next number of the identifier's sequence in document order; "\c" repeats
// the previous number, "\r n" restarts at n, "\h" hides the number unless a "\*" keyword asks
// for it. Without an identifier the result is empty.
class TdxSequenceField : public TdxCalculatedFieldBase {
 public:
  String GetFieldTypeName() const override { return u"SEQ"; }
  const std::set<String>& GetSwitchesWithArgument() const override;
  void Initialize(TdxSimplePieceTable& APieceTable, TdxInstructionCollection AInstructions) override;
  const String& Id() const { return FId; }
  bool HideResult() const { return FHideResult; }

 protected:
  std::unique_ptr<TdxCalculatedFieldValue> GetCalculatedValueCore(
      const TdxFieldCalculationContext& AContext) override;
  void ApplyFieldFormatting(TdxCalculatedFieldValue& AValue,
                            const TdxMailMergeCustomSeparators& ACustomSeparators) override;

 private:
  String FId;
  bool FHideResult = false;
};
