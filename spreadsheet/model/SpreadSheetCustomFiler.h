#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "platform/core/Format.h"
#include "platform/core/FormatSettings.h"
#include "platform/core/Set.h"
#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetPersistentObject.h"

class TdxSpreadSheetCellStyles;
class TdxSpreadSheetCellStyleHandle;
class TdxSpreadSheetBordersHandle;
class TdxSpreadSheetBrushHandle;
class TdxSpreadSheetFontHandle;
class TdxSpreadSheetFormatHandle;
class TdxSpreadSheetSharedString;
class TdxSpreadSheetFormattedSharedString;
class TdxSpreadSheetSharedStringTable;
class TdxSpreadSheetTableView;
class TdxSpreadSheetCustomFiler;

enum class TdxSpreadSheetMessageType : uint8_t { ssmtError, ssmtWarning, ssmtHint };
using TdxSpreadSheetMessageTypes = platform::Set<TdxSpreadSheetMessageType, 3>;

// The progress event of loading and saving: sender and percentage (0..100).
using TdxSpreadSheetProgressEvent = std::function<void(TdxCustomSpreadSheet&, int32_t)>;

// Splits a read or write into stages of tasks and reports each change of the percentage to its
// filer. Counts come from files, so a stage without tasks counts as one task and the percentage
// never leaves 0..100.
class TdxSpreadSheetCustomFilerProgressHelper {
 public:
  TdxSpreadSheetCustomFilerProgressHelper(TdxSpreadSheetCustomFiler* AOwner, int32_t AStageCount);
  virtual ~TdxSpreadSheetCustomFilerProgressHelper() = default;
  TdxSpreadSheetCustomFilerProgressHelper(const TdxSpreadSheetCustomFilerProgressHelper&) = delete;
  TdxSpreadSheetCustomFilerProgressHelper& operator=(const TdxSpreadSheetCustomFilerProgressHelper&) = delete;

  void BeginStage(int64_t ATaskCount);
  void NextTask(int64_t ACount = 1);
  void EndStage();
  int32_t Percent() const { return FPercent; }
  int32_t StageCount() const { return FStageCount; }

 private:
  void Update();

  TdxSpreadSheetCustomFiler* FOwner;  // not owned
  int32_t FStageCount;
  int32_t FStage = 0;
  int64_t FTaskCount = 1;
  int64_t FTask = 0;
  int32_t FPercent = 0;
};

// Base of every reader and writer: the control, the stream, error and progress reporting.
class TdxSpreadSheetCustomFiler : public TdxSpreadSheetPersistentObject {
 public:
  TdxSpreadSheetCustomFiler(TdxCustomSpreadSheet* ASpreadSheet, platform::Stream& AStream);
  // The filer owns this stream and frees it with itself (StreamAutoFree).
  TdxSpreadSheetCustomFiler(TdxCustomSpreadSheet* ASpreadSheet, std::unique_ptr<platform::Stream> AStream);
  ~TdxSpreadSheetCustomFiler() override;

  platform::Stream& Stream() const { return *FStream; }
  bool StreamAutoFree() const { return FOwnedStream != nullptr; }
  const platform::FormatSettings& InvariantFormatSettings() const { return FInvariantFormatSettings; }
  // Created on first use by the reader's or writer's own CreateProgressHelper.
  TdxSpreadSheetCustomFilerProgressHelper& ProgressHelper();

  // Raises EdxSpreadSheetReaderError with AMessage unless the type is ignored; an ignored warning
  // of a load goes to the workbook's LoadWarnings.
  void DoError(const String& AMessage, TdxSpreadSheetMessageType AType);
  void DoErrorFmt(StringView AFormat, std::initializer_list<platform::FormatArg> AArgs,
                  TdxSpreadSheetMessageType AType);
  void DoProgress(int32_t APercent);
  // Runs the sub-task and frees it, also when it raised.
  void ExecuteSubTask(std::unique_ptr<class TdxSpreadSheetCustomFilerSubTask> ASubTask);

  TdxSpreadSheetMessageTypes IgnoreMessages{TdxSpreadSheetMessageType::ssmtWarning};
  TdxSpreadSheetProgressEvent OnProgress;

 protected:
  virtual std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> CreateProgressHelper() = 0;

 private:
  bool KeepsIgnoredWarning(TdxSpreadSheetMessageType AType) const;

  std::unique_ptr<platform::Stream> FOwnedStream;
  platform::Stream* FStream;  // FOwnedStream or the caller's stream
  std::unique_ptr<TdxSpreadSheetCustomFilerProgressHelper> FProgressHelper;
  platform::FormatSettings FInvariantFormatSettings;
};

// One step of a read or write, run through its filer's ExecuteSubTask.
class TdxSpreadSheetCustomFilerSubTask {
 public:
  explicit TdxSpreadSheetCustomFilerSubTask(TdxSpreadSheetCustomFiler* AOwner) : FOwner(AOwner) {}
  virtual ~TdxSpreadSheetCustomFilerSubTask() = default;
  TdxSpreadSheetCustomFilerSubTask(const TdxSpreadSheetCustomFilerSubTask&) = delete;
  TdxSpreadSheetCustomFilerSubTask& operator=(const TdxSpreadSheetCustomFilerSubTask&) = delete;

  virtual void Execute() = 0;

  TdxSpreadSheetCustomFiler* Owner() const { return FOwner; }
  TdxCustomSpreadSheet* SpreadSheet() const { return FOwner->SpreadSheet(); }
  void DoError(const String& AMessage, TdxSpreadSheetMessageType AType) { FOwner->DoError(AMessage, AType); }
  void DoErrorFmt(StringView AFormat, std::initializer_list<platform::FormatArg> AArgs,
                  TdxSpreadSheetMessageType AType) {
    FOwner->DoErrorFmt(AFormat, AArgs, AType);
  }
  void ExecuteSubTask(std::unique_ptr<TdxSpreadSheetCustomFilerSubTask> ASubTask) {
    FOwner->ExecuteSubTask(std::move(ASubTask));
  }

 protected:
  TdxSpreadSheetCustomFiler* FOwner;  // not owned
};

// A reader fills the control from its stream through the services below, so that every format
// shares the control's caches the same way.
class TdxSpreadSheetCustomReader : public TdxSpreadSheetCustomFiler {
 public:
  using TdxSpreadSheetCustomFiler::TdxSpreadSheetCustomFiler;

  virtual void ReadData() = 0;

  // Interned handles: an equal handle already in the cache replaces the new one.
  TdxSpreadSheetBordersHandle* AddBorders(TdxSpreadSheetBordersHandle* ABorders);
  TdxSpreadSheetBrushHandle* AddBrush(TdxSpreadSheetBrushHandle* ABrush);
  TdxSpreadSheetFontHandle* AddFont(TdxSpreadSheetFontHandle* AFont);
  TdxSpreadSheetCellStyleHandle* AddCellStyle(TdxSpreadSheetCellStyleHandle* AStyle);
  TdxSpreadSheetBordersHandle* CreateBorders();
  TdxSpreadSheetBrushHandle* CreateBrush();
  TdxSpreadSheetFontHandle* CreateFont();
  TdxSpreadSheetCellStyleHandle* CreateCellStyle(TdxSpreadSheetFontHandle* AFont,
                                                 TdxSpreadSheetFormatHandle* AFormat,
                                                 TdxSpreadSheetBordersHandle* ABorders,
                                                 TdxSpreadSheetBrushHandle* ABrush);
  // AFormatCodeID >= 0 with an empty code: the predefined format of that id; a negative id is
  // looked up from the code among the predefined formats.
  TdxSpreadSheetFormatHandle* AddNumberFormat(const String& AFormatCode, int32_t AFormatCodeID);
  TdxSpreadSheetSharedString* AddSharedString(const String& AText);
  TdxSpreadSheetFormattedSharedString* CreateFormattedSharedString(const String& AText);
  TdxSpreadSheetSharedString* AddFormattedSharedString(TdxSpreadSheetFormattedSharedString* AString);
  TdxSpreadSheetTableView* AddTableView(const String& ACaption);
  void Check(bool ACondition, const String& AMessage, TdxSpreadSheetMessageType AType);
  TdxSpreadSheetCellStyles& GetCellStyles();
  TdxSpreadSheetSharedStringTable& GetStringTable();
};

class TdxSpreadSheetCustomWriter : public TdxSpreadSheetCustomFiler {
 public:
  using TdxSpreadSheetCustomFiler::TdxSpreadSheetCustomFiler;

  virtual void WriteData() = 0;
  // The file the stream becomes, when the save is to a file (SaveToFile): formats that write
  // companion files beside it (pictures, a style sheet) need its name; empty otherwise.
  const String& TargetFileName() const { return FTargetFileName; }
  void SetTargetFileName(const String& AValue) { FTargetFileName = AValue; }

 private:
  String FTargetFileName;
};

// Reader and writer "classes": the factories a format names.
using TdxSpreadSheetCustomReaderClass = std::unique_ptr<TdxSpreadSheetCustomReader> (*)(TdxCustomSpreadSheet*,
                                                                                        platform::Stream&);
using TdxSpreadSheetCustomWriterClass = std::unique_ptr<TdxSpreadSheetCustomWriter> (*)(TdxCustomSpreadSheet*,
                                                                                        platform::Stream&);

template <typename TReader>
std::unique_ptr<TdxSpreadSheetCustomReader> dxSpreadSheetReaderFactory(TdxCustomSpreadSheet* ASpreadSheet,
                                                                       platform::Stream& AStream) {
  return std::make_unique<TReader>(ASpreadSheet, AStream);
}

template <typename TWriter>
std::unique_ptr<TdxSpreadSheetCustomWriter> dxSpreadSheetWriterFactory(TdxCustomSpreadSheet* ASpreadSheet,
                                                                       platform::Stream& AStream) {
  return std::make_unique<TWriter>(ASpreadSheet, AStream);
}
