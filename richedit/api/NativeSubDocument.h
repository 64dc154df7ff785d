#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "platform/core/AlphaColor.h"
#include "platform/core/Events.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "platform/text/Regex.h"
#include "richedit/model/document/CopyPasteOptions.h"
#include "richedit/model/document/DocumentModelPosition.h"
#include "richedit/model/document/PieceTable.h"
#include "richedit/model/editing/SearchContext.h"
#include "richedit/model/utils/RichEditDocumentFormat.h"
#include "richedit/model/utils/UIUnit.h"

class IdxRichEditControl;
class IdxRichEditSearchResult;
class TdxDocumentContentInserter;
class TdxNativeBookmarkCollection;
class TdxNativeFieldCollection;
class TdxNativeHyperlinkCollection;
class TdxNativeRegexSearchResult;
class TdxNativeShapeCollection;
class TdxNativeTableCollection;
class TdxDocumentModel;
class TdxInnerRichEditDocumentServer;
class TdxInternalAPI;
class TdxNativeCharacterProperties;
class TdxNativeDocument;
class TdxNativeDocumentImageCollection;
class TdxNativeParagraphCollection;
class TdxNativeParagraphProperties;
class TdxNativeSubDocument;
class TdxParagraphEventArgs;
class TdxUnitConverter;
struct TdxRichEditTextFragmentOptions;

// What the API objects of one document share with the server that made them: the measurement unit
// every API length is given in, and the document object of the main text.
class TdxNativeDocumentServer {
 public:
  TdxNativeDocumentServer();
  ~TdxNativeDocumentServer();
  TdxNativeDocumentServer(const TdxNativeDocumentServer&) = delete;
  TdxNativeDocumentServer& operator=(const TdxNativeDocumentServer&) = delete;

  TdxRichEditDocumentUnit MeasurementUnit() const { return FMeasurementUnit; }
  void SetMeasurementUnit(TdxRichEditDocumentUnit AValue) { FMeasurementUnit = AValue; }
  TdxNativeDocument* NativeDocument() const { return FNativeDocument; }
  void SetNativeDocument(TdxNativeDocument* AValue) { FNativeDocument = AValue; }
  // The document whose lists are the bulleted, numbered and multi-level list templates: the
  // editing server's template document when one was given (not owned; it must outlive the API
  // objects), else default lists of our own, made on first use for ADefaultTabWidth.
  TdxDocumentModel* TemplateDocumentModel(int32_t ADefaultTabWidth);
  void SetTemplateDocumentModel(TdxDocumentModel* AValue) { FTemplateDocumentModel = AValue; }
  // The editing control the document is shown in, for the clipboard commands (not owned; none for
  // a document served without a window).
  IdxRichEditControl* Control() const { return FControl; }
  void SetControl(IdxRichEditControl* AValue) { FControl = AValue; }
  // The document server whose document this is, for mail merge (not owned; none for a document
  // handed to the API without one).
  TdxInnerRichEditDocumentServer* InnerServer() const { return FInnerServer; }
  void SetInnerServer(TdxInnerRichEditDocumentServer* AValue) { FInnerServer = AValue; }
  // The longest match a regular-expression search always sees whole.
  int32_t RegExResultMaxGuaranteedLength() const { return FRegExResultMaxGuaranteedLength; }
  void SetRegExResultMaxGuaranteedLength(int32_t AValue) { FRegExResultMaxGuaranteedLength = AValue; }

 private:
  TdxRichEditDocumentUnit FMeasurementUnit = TdxRichEditDocumentUnit::Document;
  TdxNativeDocument* FNativeDocument = nullptr;        // not owned: it unregisters itself
  TdxDocumentModel* FTemplateDocumentModel = nullptr;  // not owned
  std::unique_ptr<TdxDocumentModel> FOwnTemplateDocumentModel;
  int32_t FRegExResultMaxGuaranteedLength = 128;
  IdxRichEditControl* FControl = nullptr;                  // not owned
  TdxInnerRichEditDocumentServer* FInnerServer = nullptr;  // not owned
};

// A place in a sub-document, as programs hold it.
class IdxRichEditDocumentPosition {
 public:
  virtual ~IdxRichEditDocumentPosition() = default;
  virtual int32_t ToInt() const = 0;
  // This log position minus the other's.
  virtual int32_t CompareTo(const IdxRichEditDocumentPosition& AOther) const = 0;
  virtual bool Equals(const IdxRichEditDocumentPosition* AOther) const = 0;
  virtual int32_t GetHashCode() const = 0;
  virtual String ToString() const = 0;
};

using TdxDocumentPositionPtr = std::shared_ptr<IdxRichEditDocumentPosition>;

// Two positions of one sub-document; nothing forces Start before End.
class IdxRichEditDocumentRange {
 public:
  virtual ~IdxRichEditDocumentRange() = default;
  virtual TdxDocumentPositionPtr Start() const = 0;
  virtual TdxDocumentPositionPtr End() const = 0;
  virtual int32_t Length() const = 0;
  virtual TdxDocumentPositionPtr NormalizedStart() const = 0;
  virtual TdxDocumentPositionPtr NormalizedEnd() const = 0;
  virtual bool Contains(const IdxRichEditDocumentPosition& APos) const = 0;
};

using TdxDocumentRangePtr = std::shared_ptr<IdxRichEditDocumentRange>;

// A position that follows the text: its anchor is registered with the document's facade for the
// position's whole life.
class TdxNativeDocumentPosition : public IdxRichEditDocumentPosition {
 public:
  TdxNativeDocumentPosition(std::shared_ptr<TdxNativeSubDocument> ADocument,
                            const TdxDocumentModelPosition& APos);
  ~TdxNativeDocumentPosition() override;
  TdxNativeDocumentPosition(const TdxNativeDocumentPosition&) = delete;
  TdxNativeDocumentPosition& operator=(const TdxNativeDocumentPosition&) = delete;

  const std::shared_ptr<TdxNativeSubDocument>& Document() const { return FDocument; }
  const TdxDocumentModelPosition& Position() const { return FPosition; }
  int32_t GetLogPosition() const { return FPosition.LogPosition(); }

  int32_t ToInt() const override { return GetLogPosition(); }
  int32_t CompareTo(const IdxRichEditDocumentPosition& AOther) const override;
  bool Equals(const IdxRichEditDocumentPosition* AOther) const override;
  int32_t GetHashCode() const override { return GetLogPosition(); }
  String ToString() const override;

 private:
  std::shared_ptr<TdxNativeSubDocument> FDocument;
  TdxDocumentModelPosition FPosition;
  std::unique_ptr<TdxDocumentModelPositionAnchor> FAnchor;  // owned, over FPosition
};

class TdxNativeDocumentRange : public IdxRichEditDocumentRange {
 public:
  TdxNativeDocumentRange(TdxDocumentPositionPtr AStart, TdxDocumentPositionPtr AEnd);
  TdxNativeDocumentRange(const std::shared_ptr<TdxNativeSubDocument>& ADocument,
                         const TdxDocumentModelPosition& AStart, const TdxDocumentModelPosition& AEnd);

  TdxDocumentPositionPtr Start() const override { return FStart; }
  TdxDocumentPositionPtr End() const override { return FEnd; }
  int32_t Length() const override;
  TdxDocumentPositionPtr NormalizedStart() const override;
  TdxDocumentPositionPtr NormalizedEnd() const override;
  // NormalizedStart <= APos < NormalizedEnd; an empty range contains nothing.
  bool Contains(const IdxRichEditDocumentPosition& APos) const override;

 private:
  TdxDocumentPositionPtr FStart;
  TdxDocumentPositionPtr FEnd;
};

// Sorts ranges by their normalized starts.
class TdxRangeComparer {
 public:
  int32_t Compare(const IdxRichEditDocumentRange& ALeft, const IdxRichEditDocumentRange& ARight) const;
};

// One piece table as programs see it: its life cycle and the checks every API operation runs.
// Made only through Create, as the lists it keeps hold back references to it.
class TdxNativeSubDocumentBase : public std::enable_shared_from_this<TdxNativeSubDocumentBase> {
 public:
  virtual ~TdxNativeSubDocumentBase() = default;
  TdxNativeSubDocumentBase(const TdxNativeSubDocumentBase&) = delete;
  TdxNativeSubDocumentBase& operator=(const TdxNativeSubDocumentBase&) = delete;

  TdxPieceTable* PieceTable() const { return FPieceTable; }
  const std::shared_ptr<TdxNativeDocumentServer>& Server() const { return FServer; }
  const std::shared_ptr<TdxNativeDocumentServer>& DocumentServer() const { return FServer; }
  TdxDocumentModel* DocumentModel() const;
  TdxInternalAPI* InternalAPI() const;
  bool IsValid() const { return FIsValid; }

  void Initialize();
  void Finalize();
  // Finalizes and builds the lists afresh, for a document whose whole content was replaced.
  void Reinitialize();
  void SubscribeInternalAPIEvents();
  void UnsubscribeInternalAPIEvents();
  // Skipped while the document model is being destroyed: positions released late must not reach
  // a facade that is going away.
  void RegisterAnchor(TdxDocumentModelPositionAnchor* APos);
  void UnregisterAnchor(TdxDocumentModelPositionAnchor* APos);

 protected:
  TdxNativeSubDocumentBase(TdxPieceTable* APieceTable, std::shared_ptr<TdxNativeDocumentServer> AServer);

  virtual void CreateApiObjects() {}
  virtual void ReleaseApiObjects() {}
  virtual void InitializeCore() {}
  virtual void FinalizeCore() {}
  virtual void SubscribeInternalAPIEventsCore() {}
  virtual void UnsubscribeInternalAPIEventsCore() {}
  virtual void UnitsChanged() {}
  // Over APieceTable from now on, for a server that swapped a loaded document in; the caller
  // finalizes first and initializes again after.
  void RebindPieceTable(TdxPieceTable* APieceTable);

 private:
  TdxPieceTable* FPieceTable;  // not owned
  // The document's facade, taken once: it lives as long as the document, and is still reachable
  // while it announces that it goes.
  TdxInternalAPI* FInternalAPI;  // not owned
  std::shared_ptr<TdxNativeDocumentServer> FServer;
  bool FIsValid = false;
  // The anchors of this sub-document's positions that the facade holds; let go of when the
  // sub-document is finalized, so that a position released later never reaches the document.
  std::unordered_set<TdxDocumentModelPositionAnchor*> FAnchors;
  platform::MulticastEvent<>::Token FDestroyingToken = 0;
};

class TdxNativeSubDocument : public TdxNativeSubDocumentBase {
 public:
  static std::shared_ptr<TdxNativeSubDocument> Create(TdxPieceTable* APieceTable,
                                                      std::shared_ptr<TdxNativeDocumentServer> AServer);
  ~TdxNativeSubDocument() override;

  std::shared_ptr<TdxNativeSubDocument> Self() {
    return std::static_pointer_cast<TdxNativeSubDocument>(shared_from_this());
  }

  TdxRichEditDocumentUnit Unit() const;
  void SetUnit(TdxRichEditDocumentUnit AValue);
  TdxNativeDocument* MainDocument() const;

  std::shared_ptr<TdxNativeParagraphCollection> Paragraphs() const;
  // Views of the piece table's fields, hyperlinks and bookmarks (NativeFields.h).
  std::shared_ptr<TdxNativeFieldCollection> Fields();
  std::shared_ptr<TdxNativeHyperlinkCollection> Hyperlinks();
  std::shared_ptr<TdxNativeBookmarkCollection> Bookmarks();
  // Its tables (NativeTables.h).
  std::shared_ptr<TdxNativeTableCollection> Tables();
  // Its floating pictures and text boxes (NativeShapes.h).
  std::shared_ptr<TdxNativeShapeCollection> Shapes();
  std::shared_ptr<TdxNativeDocumentImageCollection> Images() const;

  TdxDocumentRangePtr Range();
  int32_t Length() const;
  TdxDocumentPositionPtr EndPosition();
  // The log position is not clamped.
  TdxDocumentPositionPtr CreatePosition(int32_t AStart);
  TdxDocumentRangePtr CreateRange(int32_t AStart, int32_t ALength);
  TdxDocumentRangePtr CreateRange(const IdxRichEditDocumentPosition& AStart, int32_t ALength);
  // Two distinct positions at one log position.
  TdxDocumentRangePtr CreateZeroLengthRange(int32_t ALogPosition);
  // Clamped to 0 ... the final paragraph mark.
  int32_t NormalizeLogPosition(int32_t APos) const;
  static int32_t NormalizeLogPosition(const TdxPieceTable& APieceTable, int32_t APos);
  TdxRichEditSubDocumentType GetSubDocumentType() const;

  // Range formatting: a snapshot of the range's formatting, written back as one undoable change.
  std::shared_ptr<TdxNativeCharacterProperties> BeginUpdateCharacters(const IdxRichEditDocumentRange& ARange);
  void EndUpdateCharacters(const std::shared_ptr<TdxNativeCharacterProperties>& AProperties);
  std::shared_ptr<TdxNativeParagraphProperties> BeginUpdateParagraphs(const IdxRichEditDocumentRange& ARange);
  void EndUpdateParagraphs(const std::shared_ptr<TdxNativeParagraphProperties>& AProperties);

  // API lengths are in Unit, model units are twips; ties of the rounding go to the even neighbour.
  int32_t UnitsToModelUnits(float AValue) const;
  float UnitsToModelUnitsF(float AValue) const;
  float ModelUnitsToUnits(int32_t AValue) const;
  std::optional<float> ModelUnitsToUnits(std::optional<int32_t> AValue) const;
  float ModelUnitsToUnitsF(float AValue) const;
  std::optional<float> ModelUnitsToUnitsF(std::optional<float> AValue) const;
  float ModelUnitsToPointsF(float AValue) const;
  float PointsToModelUnitsF(float AValue) const;

  void CheckValid() const;
  // The position's or range's own objects of this API, in this piece table; at both ends for a
  // range, so that no operation reaches another piece table through End.
  const TdxNativeDocumentPosition& CheckDocumentPosition(const IdxRichEditDocumentPosition& APos) const;
  void CheckDocumentRange(const IdxRichEditDocumentRange& ARange) const;
  // The first paragraph of the normalized start to the paragraph of the normalized end, leaving out
  // the end's paragraph when the end lies exactly at its start after the first.
  void GetParagraphSpan(const IdxRichEditDocumentRange& ARange, int32_t& AFirst, int32_t& ALast) const;
  // Content in and out. Each insert puts its content at the position (clamped in front of the
  // final paragraph mark) as one unit of the history and answers the range the content now
  // occupies: an empty range at the position when nothing was inserted. The Append forms insert
  // at the end.
  TdxDocumentRangePtr InsertContentCore(const IdxRichEditDocumentPosition& APos,
                                        TdxDocumentContentInserter& AInserter);
  TdxDocumentRangePtr InsertText(const IdxRichEditDocumentPosition& APos, const String& AText);
  TdxDocumentRangePtr AppendText(const String& AText);
  TdxDocumentRangePtr InsertSingleLineText(const IdxRichEditDocumentPosition& APos, const String& AText);
  TdxDocumentRangePtr AppendSingleLineText(const String& AText);
  TdxDocumentRangePtr InsertRtfText(
      const IdxRichEditDocumentPosition& APos, const String& ARtfText,
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  TdxDocumentRangePtr AppendRtfText(
      const String& ARtfText,
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  // Another document read from a stream (not owned) or a file; Undefined chooses the format as a
  // load does. The nested import raises this document's before-import notification.
  TdxDocumentRangePtr InsertDocumentContent(
      const IdxRichEditDocumentPosition& APos, platform::Stream& AStream, TdxRichEditDocumentFormat AFormat,
      const String& ASourceUri = String(),
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  TdxDocumentRangePtr InsertDocumentContent(
      const IdxRichEditDocumentPosition& APos, const String& AFileName, TdxRichEditDocumentFormat AFormat,
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  // A range of another API document (or of this one).
  TdxDocumentRangePtr InsertDocumentContent(
      const IdxRichEditDocumentPosition& APos, const TdxDocumentRangePtr& ASourceRange,
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  TdxDocumentRangePtr AppendDocumentContent(
      platform::Stream& AStream, TdxRichEditDocumentFormat AFormat, const String& ASourceUri = String(),
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  TdxDocumentRangePtr AppendDocumentContent(
      const String& AFileName, TdxRichEditDocumentFormat AFormat,
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);
  TdxDocumentRangePtr AppendDocumentContent(
      const TdxDocumentRangePtr& ASourceRange,
      TdxRichEditInsertOptions AInsertOptions = TdxRichEditInsertOptions::MatchDestinationFormatting);

  // The range's text goes; a range reaching past the final paragraph mark keeps that mark.
  void Delete(const IdxRichEditDocumentRange& ARange);
  // The range's text replaced by AText (paragraph marks for line ends) in one undo step; the
  // final paragraph mark stays. Answers how much longer the document became.
  int32_t Replace(const IdxRichEditDocumentRange& ARange, const String& AText);
  // The range as plain text, RTF or a DOCX package; empty for an empty range.
  String GetText(const IdxRichEditDocumentRange& ARange);
  // With the options given: whether the range may grow to take whole fields, whether list
  // numbers keep their original values.
  String GetText(const IdxRichEditDocumentRange& ARange, const TdxRichEditTextFragmentOptions& AOptions);
  String GetRtfText(const IdxRichEditDocumentRange& ARange);
  std::vector<uint8_t> GetOpenXmlBytes(const IdxRichEditDocumentRange& ARange);
  void BeginUpdate();
  void EndUpdate();
  // The document's selection over the whole sub-document, one range.
  void SelectAll();
  // The document's page colour (0: none) and whether its background shape is shown.
  TdxAlphaColor PageBackColor() const;
  void SetPageBackColor(TdxAlphaColor AValue);
  bool DisplayBackgroundShape() const;
  void SetDisplayBackgroundShape(bool AValue);

  // Searches over ARange (none: the whole sub-document). Text searches walk in the direction
  // given; regular-expression searches walk forward and see a match of up to the server's
  // RegExResultMaxGuaranteedLength characters whole.
  std::shared_ptr<IdxRichEditSearchResult> StartSearch(
      const String& ATextToFind, TdxSearchOptions AOptions = {},
      TdxRichEditSearchDirection ADirection = TdxRichEditSearchDirection::Forward,
      TdxDocumentRangePtr ARange = nullptr);
  std::shared_ptr<TdxNativeRegexSearchResult> StartSearch(std::shared_ptr<const platform::text::Regex> ARegex,
                                                          TdxDocumentRangePtr ARange = nullptr);
  std::vector<TdxDocumentRangePtr> FindAll(const String& ATextToFind, TdxSearchOptions AOptions = {},
                                           TdxDocumentRangePtr ARange = nullptr);
  std::vector<TdxDocumentRangePtr> FindAll(std::shared_ptr<const platform::text::Regex> ARegex,
                                           TdxDocumentRangePtr ARange = nullptr);
  // Every match replaced, in one update of the document; answers how many.
  int32_t ReplaceAll(const String& ATextToFind, const String& AReplaceWith, TdxSearchOptions AOptions = {},
                     TdxDocumentRangePtr ARange = nullptr);
  int32_t ReplaceAll(std::shared_ptr<const platform::text::Regex> ARegex, const String& AReplaceWith,
                     TdxDocumentRangePtr ARange = nullptr);

  // Grows whenever the piece table's content may have changed: what a list of runs was found for.
  uint64_t ContentVersion() const { return FContentVersion; }
  void ContentChanged() { ++FContentVersion; }

 protected:
  TdxNativeSubDocument(TdxPieceTable* APieceTable, std::shared_ptr<TdxNativeDocumentServer> AServer);

  void CreateApiObjects() override;
  void ReleaseApiObjects() override;
  void InitializeCore() override;
  void FinalizeCore() override;
  void SubscribeInternalAPIEventsCore() override;
  void UnsubscribeInternalAPIEventsCore() override;
  void UnitsChanged() override;

  const TdxUnitConverter& UnitConverter() const;

 private:
  void OnParagraphInserted(const TdxParagraphEventArgs& AArgs);
  void OnParagraphRemoved(const TdxParagraphEventArgs& AArgs);

  const TdxUnitConverter* FUnitConverter = nullptr;    // the facade's
  const TdxUnitConverter* FPointsConverter = nullptr;  // the facade's
  TdxRichEditDocumentUnit FConvertersUnit = TdxRichEditDocumentUnit::Document;
  std::shared_ptr<TdxNativeParagraphCollection> FParagraphs;
  std::shared_ptr<TdxNativeDocumentImageCollection> FImages;
  uint64_t FContentVersion = 1;
  platform::MulticastEvent<const TdxParagraphEventArgs&>::Token FParagraphInsertedToken = 0;
  platform::MulticastEvent<const TdxParagraphEventArgs&>::Token FParagraphRemovedToken = 0;
  platform::MulticastEvent<const TdxParagraphEventArgs&>::Token FParagraphMergedToken = 0;
  platform::MulticastEvent<>::Token FContentChangedToken = 0;
  platform::MulticastEvent<>::Token FDocumentReplacedToken = 0;
};
