#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/core/Set.h"
#include "platform/core/String.h"
#include "platform/core/Variant.h"
#include "spreadsheet/model/BinaryStream.h"
#include "spreadsheet/model/Rect.h"
#include "spreadsheet/model/SpreadSheetHistory.h"
#include "spreadsheet/model/SpreadSheetTypes.h"

namespace platform {
class Canvas;
}
class TdxSpreadSheetCell;
class TdxSpreadSheetCellDisplayStyle;
class TdxSpreadSheetCellStyles;
class TdxSpreadSheetCustomConditionalFormatting;
class TdxSpreadSheetCustomConditionalFormattingRule;
class TdxSpreadSheetCustomView;
class TdxSpreadSheetFormulaController;
class TdxSpreadSheetTableView;

// How the rules reach their worksheet. The worksheet answers: ForEachCell visits the existing
// cells of an area, GetCellData gives a cell or none, the selection area is the first selection
// area when there are several, else the bounding area.
class IdxSpreadSheetConditionalFormattingOwner {
 public:
  virtual ~IdxSpreadSheetConditionalFormattingOwner() = default;
  virtual void ForEachCell(const TRect& AArea, const std::function<void(TdxSpreadSheetCell*)>& AProc,
                           bool AGoForward) = 0;
  virtual TdxSpreadSheetCell* GetCellData(int32_t ARow, int32_t AColumn) = 0;
  virtual TdxSpreadSheetCellStyles& GetCellStyles() = 0;
  virtual TdxSpreadSheetFormulaController* GetFormulaController() = 0;
  virtual TRect GetSelectionArea() = 0;
  virtual bool IsRightToLeft() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  // The sheet whose cells the rules' formulas read.
  virtual TdxSpreadSheetCustomView* GetConditionalFormattingView() = 0;
};

enum class TdxSpreadSheetConditionalFormattingDataCacheAssignedValue : uint8_t {
  dcavMinMax,
  dcavAverage,
  dcavNumericValueCount,
  dcavStandardDeviation
};

// Equality and hash of cell values for duplicate detection: numbers compare by value whatever
// their kind, texts ignore letter case, other kinds compare as they are.
struct TdxSpreadSheetConditionalFormattingValueHash {
  size_t operator()(const platform::Variant& AValue) const;
};
struct TdxSpreadSheetConditionalFormattingValueEqual {
  bool operator()(const platform::Variant& A, const platform::Variant& B) const;
};

// Statistics of the numeric values of one area list, each computed on its first request and
// kept until the container's cache is flushed. Only existing cells whose value is numeric count.
// A cell's value change (dxSpreadSheetCellValueChanging, then ...Changed) forgets only the areas
// holding the cell, and keeps their minimum and maximum when the old value lay strictly between
// them and the new one does too or is no number; a recalculation forgets the areas holding
// formulas; a change the sheet cannot place on one cell (undo, sorting, moved cells) forgets all.
class TdxSpreadSheetConditionalFormattingAreaInfo {
 public:
  TdxSpreadSheetConditionalFormattingAreaInfo(IdxSpreadSheetConditionalFormattingOwner* AOwner,
                                              const TdxSpreadSheetAreaList& AAreas);

  const TdxSpreadSheetAreaList& Areas() const { return FAreas; }
  double AverageValue();
  double MaxValue();
  double MinValue();
  int32_t NumericValueCount();
  // The sample deviation; 0 with fewer than two values.
  double StandardDeviation();

  // Minimum + (maximum - minimum) * APercent / 100.
  double GetLimitValueForPercent(double APercent);
  // The sorted value at index (N * P) div 100, at most the largest value; 0 outside 0..100 or
  // without values.
  double GetLimitValueForPercentile(int32_t APercentile);
  // AValue ranks among the ARank largest (smallest) values; ties at the threshold count, and with
  // fewer than ARank values every value does.
  bool IsTopValue(int32_t ARank, double AValue);
  bool IsBottomValue(int32_t ARank, double AValue);
  bool IsUniqueValue(const platform::Variant& AValue);

  // Whether a cell of the areas holds a formula, as far as the statistics taken so far have
  // read: their values then change with every recalculation.
  bool HasReadFormulas() const { return FReadFormulas; }
  // Whether the minimum and maximum, and whether every value of the areas, were read (and kept).
  bool HasMinMax() const {
    return FAssignedValues.Contains(TdxSpreadSheetConditionalFormattingDataCacheAssignedValue::dcavMinMax);
  }
  bool HasValues() const { return FValuesCollected; }
  // Whether the minimum and maximum are known and stay what they are when a cell of the areas
  // goes from the first value to the second (each numeric or not): a value strictly between
  // them leaves, one between them or on them comes.
  bool KeepsMinMax(bool AOldNumeric, double AOldValue, bool ANewNumeric, double ANewValue) const;
  // Keeps the minimum and maximum and forgets every other statistic, taken again on request.
  void KeepOnlyMinMax();

 private:
  void CollectValues();
  void PopulateDuplicateValues();

  TdxSpreadSheetAreaList FAreas;
  platform::Set<TdxSpreadSheetConditionalFormattingDataCacheAssignedValue, 8> FAssignedValues;
  double FAverageValue = 0;
  double FMaxValue = 0;
  double FMinValue = 0;
  int32_t FNumericValueCount = 0;
  double FStandardDeviation = 0;
  bool FValuesCollected = false;
  bool FDuplicatesPopulated = false;
  bool FReadFormulas = false;
  std::vector<double> FValues;        // in visiting order
  std::vector<double> FSortedValues;  // ascending, made on the first rank or percentile request
  std::map<int32_t, double> FPercentiles;
  // The numbers seen more than once, ascending and each once: a sorted column reads in order,
  // where a hash set of a million numbers waits on memory for every value.
  std::vector<double> FDuplicateNumbers;
  std::unordered_set<platform::Variant, TdxSpreadSheetConditionalFormattingValueHash,
                     TdxSpreadSheetConditionalFormattingValueEqual>
      FDuplicates;                                   // the other values seen more than once
  IdxSpreadSheetConditionalFormattingOwner* FOwner;  // not owned
};

// Makes a rule of one class for a container; the registry and the history make rules through it.
using TdxSpreadSheetConditionalFormattingRuleClass =
    std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> (*)(
        TdxSpreadSheetCustomConditionalFormatting*);
template <typename T>
std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> dxSpreadSheetConditionalFormattingRuleFactory(
    TdxSpreadSheetCustomConditionalFormatting* AOwner) {
  return std::make_unique<T>(AOwner);
}

// A conditional-formatting rule: the areas it covers, its condition and what it does to a matching
// cell's display style. Rules are made by their container (Add), which lists them in priority
// order; edits run in the rule's update bracket, whose first level records the rule for undo.
class TdxSpreadSheetCustomConditionalFormattingRule {
 public:
  explicit TdxSpreadSheetCustomConditionalFormattingRule(TdxSpreadSheetCustomConditionalFormatting* AOwner);
  virtual ~TdxSpreadSheetCustomConditionalFormattingRule();
  TdxSpreadSheetCustomConditionalFormattingRule(const TdxSpreadSheetCustomConditionalFormattingRule&) =
      delete;
  TdxSpreadSheetCustomConditionalFormattingRule& operator=(
      const TdxSpreadSheetCustomConditionalFormattingRule&) = delete;

  // The registered name of the rule's class and its factory.
  virtual std::string_view ClassName() const = 0;
  virtual TdxSpreadSheetConditionalFormattingRuleClass ClassType() const = 0;

  TdxSpreadSheetCustomConditionalFormatting* Owner() const { return FOwner; }
  // The bounding area of all areas; setting replaces them by one.
  TRect Area() const { return FAreas.BoundingRect(); }
  void SetArea(const TRect& AValue);
  const TdxSpreadSheetAreaList& Areas() const { return FAreas; }
  void SetAreas(const TdxSpreadSheetAreaList& AValue);
  void SetAreas(const std::vector<TRect>& AValue);
  // Position in the container's list (0 = highest priority), -1 outside it; setting moves it.
  int32_t Index() const;
  void SetIndex(int32_t AValue);
  bool StopIfTrue() const { return FStopIfTrue; }

  void BeginUpdate();
  void EndUpdate();
  bool IsUpdateLocked() const { return FLockCount > 0; }
  // Every setting of another rule: the base part always, a class's own part when the source is
  // of that class.
  void Assign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource);
  // A rule of the same class right after this one, with the given areas.
  TdxSpreadSheetCustomConditionalFormattingRule* Clone();
  TdxSpreadSheetCustomConditionalFormattingRule* Clone(const TRect& AArea);
  TdxSpreadSheetCustomConditionalFormattingRule* Clone(const TdxSpreadSheetAreaList& AAreas);

  // The native record: the areas (one bounding rectangle up to stream version 10, else a count
  // and the rectangles), stop-if-true, then the class's own fields. ARecordSize bounds the record
  // (-1: up to the end of the stream). A record that its bytes cannot hold raises "Document is
  // corrupted" and leaves the rule as it was.
  void LoadFromStream(TcxReader& AReader, int64_t ARecordSize = -1);
  void SaveToStream(TcxWriter& AWriter) const;

  virtual void ApplyToCellStyle(TdxSpreadSheetCellDisplayStyle& AStyle, int32_t ARow, int32_t AColumn,
                                TdxSpreadSheetCell* ACell) = 0;
  virtual bool IsMatch(int32_t ARow, int32_t AColumn, TdxSpreadSheetCell* ACell) = 0;
  // The rule's sample for the rules manager.
  virtual void DrawPreview(platform::Canvas& ACanvas, const TRect& ARect) = 0;
  virtual void FlushCache() {}
  // How the rule's cached values depend on the cells: on the minimum and maximum of its areas
  // alone (a change that keeps them keeps the cache), and on cells anywhere (stops given by
  // formulas, taken again after every change).
  virtual bool DependsOnMinMaxOnly() const { return false; }
  virtual bool DependsOnAnyCell() const { return false; }
  // The one-line description of the rules manager.
  virtual String GetDetails() const = 0;
  virtual bool IsExpressionRule() const { return false; }

  // The stored-object protocol: the rule stored by name ("Item%d" of its index) and properties.
  String GetObjectName() const;
  virtual void GetProperties(std::vector<String>& AProperties) const;
  virtual platform::Variant GetPropertyValue(const String& AName) const;
  virtual void SetPropertyValue(const String& AName, const platform::Variant& AValue);

  TdxSpreadSheetConditionalFormattingAreaInfo* GetAreaInfo();

 protected:
  friend class TdxSpreadSheetCustomConditionalFormatting;
  virtual void AreasChanged();
  virtual void Changed();
  virtual void Changing();
  virtual void DoAssign(const TdxSpreadSheetCustomConditionalFormattingRule& ASource);
  // ARecordEnd: the stream position where the record ends.
  virtual void DoLoadFromStream(TcxReader& AReader, int64_t ARecordEnd);
  virtual void DoSaveToStream(TcxWriter& AWriter) const;
  // The base part of the record, for classes that put their own fields first.
  void LoadBaseFromStream(TcxReader& AReader);
  void SaveBaseToStream(TcxWriter& AWriter) const;
  void SetStopIfTrueCore(bool AValue);
  // The value's cell, read through the owner; none when it does not exist.
  bool IsNumericCell(TdxSpreadSheetCell* ACell) const;

  TdxSpreadSheetAreaList FAreas;
  int32_t FLockCount = 0;
  TdxSpreadSheetCustomConditionalFormatting* FOwner;  // not owned: the container owns the rule
  bool FStopIfTrue = false;

 private:
  TdxSpreadSheetConditionalFormattingAreaInfo* FAreaInfo = nullptr;  // the container's; dropped on flush
};

// The base of every concrete rule.
class TdxSpreadSheetConditionalFormattingCustomRule : public TdxSpreadSheetCustomConditionalFormattingRule {
 public:
  using TdxSpreadSheetCustomConditionalFormattingRule::TdxSpreadSheetCustomConditionalFormattingRule;
};

// The registered rule classes by name: the readers and the clipboard make rules from the name
// stored before their record. All ten concrete classes are known from the start.
TdxSpreadSheetConditionalFormattingRuleClass dxSpreadSheetFindConditionalFormattingRuleClass(
    std::string_view AName);
void dxSpreadSheetRegisterConditionalFormattingRuleClass(std::string_view AName,
                                                         TdxSpreadSheetConditionalFormattingRuleClass AClass);

// The rules of one sheet in priority order, with the area statistics they share. The sheet's
// own list (TdxSpreadSheetConditionalFormatting) adds undo and change marking.
class TdxSpreadSheetCustomConditionalFormatting {
 public:
  explicit TdxSpreadSheetCustomConditionalFormatting(IdxSpreadSheetConditionalFormattingOwner* AOwner);
  virtual ~TdxSpreadSheetCustomConditionalFormatting();
  TdxSpreadSheetCustomConditionalFormatting(const TdxSpreadSheetCustomConditionalFormatting&) = delete;
  TdxSpreadSheetCustomConditionalFormatting& operator=(const TdxSpreadSheetCustomConditionalFormatting&) =
      delete;

  IdxSpreadSheetConditionalFormattingOwner* Owner() const { return FOwner; }
  int32_t RuleCount() const { return static_cast<int32_t>(FRules.size()); }
  int32_t Count() const { return RuleCount(); }
  // An index outside 0..RuleCount-1 raises the argument-out-of-range error.
  TdxSpreadSheetCustomConditionalFormattingRule* GetRule(int32_t AIndex) const;
  // The same, none outside the list.
  TdxSpreadSheetCustomConditionalFormattingRule* Rules(int32_t AIndex) const;
  TdxSpreadSheetCellStyles& CellStyles() const;

  // A new rule of the class at the end of the list (lowest priority), with AArea when it is a
  // valid area (the single cell A1 included).
  TdxSpreadSheetCustomConditionalFormattingRule* Add(TdxSpreadSheetConditionalFormattingRuleClass AClass);
  TdxSpreadSheetCustomConditionalFormattingRule* Add(const TRect& AArea,
                                                     TdxSpreadSheetConditionalFormattingRuleClass AClass);
  TdxSpreadSheetCustomConditionalFormattingRule* Add(const std::vector<TRect>& AAreas,
                                                     TdxSpreadSheetConditionalFormattingRuleClass AClass);
  template <typename T>
  T* Add() {
    return static_cast<T*>(Add(&dxSpreadSheetConditionalFormattingRuleFactory<T>));
  }
  template <typename T>
  T* Add(const TRect& AArea) {
    return static_cast<T*>(Add(AArea, &dxSpreadSheetConditionalFormattingRuleFactory<T>));
  }
  template <typename T>
  T* Add(const std::vector<TRect>& AAreas) {
    return static_cast<T*>(Add(AAreas, &dxSpreadSheetConditionalFormattingRuleFactory<T>));
  }
  // Puts the given rules first, in the given order, and the others after them in their present
  // order, in one pass: readers order thousands of rules by their stored priority, which one
  // move per rule would make quadratic. Rules of other containers and repeats are ignored.
  void ReorderRules(const std::vector<TdxSpreadSheetCustomConditionalFormattingRule*>& AFirst);
  // Frees the rule.
  void Remove(TdxSpreadSheetCustomConditionalFormattingRule* ARule);
  void Delete(TdxSpreadSheetCustomConditionalFormattingRule* ARule) { Remove(ARule); }
  // Frees every rule, last first, in one editing bracket.
  void Clear();
  // The rules of another container, each a rule of the same class with the same settings.
  void Assign(const TdxSpreadSheetCustomConditionalFormatting& ASource);

  void BeginUpdate();
  void EndUpdate();
  virtual void BeginEditing() { BeginUpdate(); }
  virtual void EndEditing(bool /*ACancel*/) { EndUpdate(); }

  // Collects the rules that cover the cell and hold for it, from the highest priority down to the
  // first with stop-if-true, and applies them the other way round, so that the highest priority
  // wins. A rule whose test raises counts as no match. False when no rule matched.
  bool CalculateStyle(TdxSpreadSheetCellDisplayStyle& AStyle, int32_t ARow, int32_t AColumn,
                      TdxSpreadSheetCell* ACell);
  // The shared statistics of an area list (made on first request).
  TdxSpreadSheetConditionalFormattingAreaInfo* GetAreaInfo(const TdxSpreadSheetAreaList& AAreas);
  // The same when they are kept, else none (none are made).
  TdxSpreadSheetConditionalFormattingAreaInfo* FindAreaInfo(const TdxSpreadSheetAreaList& AAreas) const;
  // Forgets every statistic and each rule's cached stop values.
  void FlushCache();
  // A cell's value changed: forgets the statistics of the areas that hold the cell (the minimum
  // and maximum stay when the change cannot move them, see KeepsMinMax) and the cached values of
  // the rules that read them or depend on any cell. AOld: the cell's value before, when known.
  struct TCellValue {
    bool IsFormula = false;
    bool IsNumeric = false;
    double Value = 0;
  };
  void CellValueChanged(int32_t ARow, int32_t AColumn, const TCellValue* AOld, const TCellValue& ANew);
  // Whether anything is cached that a change of a cell's value can make wrong.
  bool HasCellDependentCache() const;
  static String ReferencesToString(const TdxSpreadSheetAreaList& AAreas) { return AAreas.ToString(); }

  virtual bool CanEditRuleAreas() const { return true; }
  virtual bool CanShowRuleAreas() const { return true; }
  virtual bool CanUseCellReferences() const { return true; }
  virtual String GetExpressionEditMask() const { return String(); }

  // The rules as the native stream keeps them: a marker, the count, and per rule a marker, its
  // class name, its size and its record. Reading checks every frame first and replaces the rules
  // only when all of them read; a bad section raises "Document is corrupted" and changes nothing.
  // A class name the registry does not know is skipped.
  void SaveToStream(TcxWriter& AWriter) const;
  void LoadFromStream(TcxReader& AReader);

 protected:
  friend class TdxSpreadSheetCustomConditionalFormattingRule;
  friend class TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand;
  friend class TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand;
  friend class TdxSpreadSheetHistoryChangeConditionalFormattingRuleIndexCommand;
  friend TdxSpreadSheetCustomConditionalFormattingRule* dxSpreadSheetLoadConditionalFormattingRule(
      TcxReader& AReader, TdxSpreadSheetCustomConditionalFormatting& AList);
  virtual std::unique_ptr<TdxSpreadSheetConditionalFormattingAreaInfo> CreateAreaInfo(
      const TdxSpreadSheetAreaList& AAreas);
  virtual void DoChanged() {}
  // Lists a new rule at the end.
  virtual void DoRuleAdded(std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule);
  virtual void DoRuleChanging(TdxSpreadSheetCustomConditionalFormattingRule* /*ARule*/) {}
  virtual void DoRuleIndexChanged(int32_t /*AOldIndex*/, int32_t /*ANewIndex*/) {}
  // Takes the rule out of the list without freeing it; the caller decides.
  virtual std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> DoRuleRemoved(
      TdxSpreadSheetCustomConditionalFormattingRule* ARule);

  void InsertRule(std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule, int32_t AIndex);
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ExtractRule(
      TdxSpreadSheetCustomConditionalFormattingRule* ARule);
  void MoveRule(int32_t AFrom, int32_t ATo);

  std::map<String, std::unique_ptr<TdxSpreadSheetConditionalFormattingAreaInfo>> FAreaInfoCache;
  IdxSpreadSheetConditionalFormattingOwner* FOwner;  // not owned
  std::vector<std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule>> FRules;

  // Forgets the statistics AForget says of, and the cached values of the rules that read them,
  // that AFlushRule says of or that depend on any cell. AKept: statistics kept with their
  // minimum and maximum only.
  void FlushCacheWhere(const std::function<bool(TdxSpreadSheetConditionalFormattingAreaInfo&)>& AForget,
                       const std::function<bool(TdxSpreadSheetCustomConditionalFormattingRule&)>& AFlushRule);
};

// One rule as the native stream and the clipboard keep it: a marker, the class name, the size
// (the record's bytes plus the 4 of the size field) and the record.
void dxSpreadSheetSaveConditionalFormattingRule(TcxWriter& AWriter,
                                                const TdxSpreadSheetCustomConditionalFormattingRule& ARule);
// Reads one framed rule into a new rule of AList (added at the end); a bad frame or record raises
// "Document is corrupted" with the list unchanged; an unregistered class is skipped (none).
TdxSpreadSheetCustomConditionalFormattingRule* dxSpreadSheetLoadConditionalFormattingRule(
    TcxReader& AReader, TdxSpreadSheetCustomConditionalFormatting& AList);

// The worksheet's rules: changes are recorded for undo and mark the sheet's layout and style.
// Their areas follow inserted, deleted and moved cells.
class TdxSpreadSheetConditionalFormatting : public TdxSpreadSheetCustomConditionalFormatting {
 public:
  explicit TdxSpreadSheetConditionalFormatting(TdxSpreadSheetTableView* AView);

  TdxSpreadSheetTableView* View() const { return FView; }
  // Parses an area text ("B2:D5"); a text that is no area raises "The "%s" cells reference is
  // invalid".
  TdxSpreadSheetCustomConditionalFormattingRule* Add(const String& AArea,
                                                     TdxSpreadSheetConditionalFormattingRuleClass AClass);
  using TdxSpreadSheetCustomConditionalFormatting::Add;
  void BeginEditing() override;
  void EndEditing(bool ACancel) override;

  // Areas that cross the border of AArea are cut along it: the part inside stays in its slot,
  // the parts outside are appended (left, right, above, below). Nothing while the history
  // replays an action. AGrowingShift names the way cells inserted at AArea's near edge push
  // it (0 none, 1 down, 2 right): an area reaching over that edge stays whole there, so that
  // the shift grows it over the inserted cells.
  void SplitAreas(const TRect& AArea, int32_t AGrowingShift = 0);
  // The areas meeting AMovableArea follow a shift of its content by (ADeltaX, ADeltaY); with
  // AKeepStart (a delete) a near edge on the region's own edge stays. A rule left without areas
  // goes.
  void ShiftAreas(const TRect& AMovableArea, int32_t ADeltaX, int32_t ADeltaY, bool AKeepStart);
  // The areas lying inside ASource move by the offset (cells moved as a block).
  void MoveAreas(const TRect& ASource, int32_t ADeltaX, int32_t ADeltaY);

  // What the sheet tells of changed values. A cell's value is about to change (its value then
  // is kept for the change that follows); it changed (AChanges: what the cell reports to the
  // sheet next, which TakeCellNotice then recognises); and the sheet's data changed, which
  // forgets every statistic unless each change since the last was a cell's (or a recalculation,
  // AFormulasRecalculated, which forgets what read formulas). AUnlocated: the workbook changed
  // data of no one cell.
  void CellValueChanging(TdxSpreadSheetCell* ACell);
  void CellValueChanged(TdxSpreadSheetCell* ACell, const TdxSpreadSheetChanges& AChanges, bool AReported);
  void DataChanging(const TdxSpreadSheetChanges& AChanges);
  // A cell is freed: its value leaves the areas.
  void CellRemoving(TdxSpreadSheetCell* ACell);
  void DataChanged(bool AUnlocated, bool AFormulasRecalculated);
  using TdxSpreadSheetCustomConditionalFormatting::CellValueChanged;

 protected:
  void DoChanged() override;
  void DoRuleAdded(std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule) override;
  void DoRuleChanging(TdxSpreadSheetCustomConditionalFormattingRule* ARule) override;
  void DoRuleIndexChanged(int32_t AOldIndex, int32_t ANewIndex) override;
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> DoRuleRemoved(
      TdxSpreadSheetCustomConditionalFormattingRule* ARule) override;

 private:
  TdxSpreadSheetHistory* AcceptingHistory() const;
  TdxSpreadSheetTableView* FView;  // not owned
  // The value of the cell about to change, as CellValueChanging read it.
  const TdxSpreadSheetCell* FChangingCell = nullptr;
  int32_t FChangingRow = -1, FChangingColumn = -1;
  TCellValue FChangingValue;
  // The changes a changed cell reports next; a data change without one is a change of no one cell.
  const TdxSpreadSheetChanges* FCellNotice = nullptr;
  bool FUnlocatedDataChange = false;
};

// A rule's record and class, and back: what the undo commands of rules keep.
std::vector<uint8_t> dxSpreadSheetConditionalFormattingRuleState(
    const TdxSpreadSheetCustomConditionalFormattingRule& ARule);

// Records a new rule; undo takes it away, redo makes it again from its record.
class TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand
    : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryCreateConditionalFormattingRuleCommand(
      TdxSpreadSheetCustomConditionalFormattingRule* ARule);
  void Undo() override;
  void Redo() override;

 private:
  TdxSpreadSheetCustomConditionalFormatting* FList;  // not owned
  int32_t FIndex;
  TdxSpreadSheetConditionalFormattingRuleClass FClass;
  std::vector<uint8_t> FState;
};

// Keeps a rule's record from before a change; undo and redo exchange it with the live rule's.
class TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand
    : public TdxSpreadSheetHistoryCustomCommand {
 public:
  explicit TdxSpreadSheetHistoryChangeConditionalFormattingRuleCommand(
      TdxSpreadSheetCustomConditionalFormattingRule* ARule);
  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }

 private:
  void Exchange();
  TdxSpreadSheetCustomConditionalFormatting* FList;  // not owned
  int32_t FIndex;
  std::vector<uint8_t> FState;
};

class TdxSpreadSheetHistoryChangeConditionalFormattingRuleIndexCommand
    : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryChangeConditionalFormattingRuleIndexCommand(
      TdxSpreadSheetCustomConditionalFormatting* AList, int32_t AOldIndex, int32_t ANewIndex)
      : FList(AList), FOldIndex(AOldIndex), FNewIndex(ANewIndex) {}
  void Undo() override;
  void Redo() override;

 private:
  TdxSpreadSheetCustomConditionalFormatting* FList;  // not owned
  int32_t FOldIndex;
  int32_t FNewIndex;
};

// Holds a freed rule; undo puts it back at its place, redo takes it away again.
class TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand
    : public TdxSpreadSheetHistoryCustomCommand {
 public:
  TdxSpreadSheetHistoryDeleteConditionalFormattingRuleCommand(
      TdxSpreadSheetCustomConditionalFormatting* AList, int32_t AIndex,
      std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> ARule)
      : FList(AList), FIndex(AIndex), FRule(std::move(ARule)) {}
  void Undo() override;
  void Redo() override;

 private:
  TdxSpreadSheetCustomConditionalFormatting* FList;  // not owned
  int32_t FIndex;
  std::unique_ptr<TdxSpreadSheetCustomConditionalFormattingRule> FRule;
};
