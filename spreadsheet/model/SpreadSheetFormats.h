#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Stream.h"
#include "platform/core/String.h"
#include "spreadsheet/model/SpreadSheetCustomFiler.h"

class TdxSpreadSheetFormatSettings;

// A workbook file format: extension, dialog description, reader and writer, content test.
// Each format is one immutable instance (see dxSpreadSheetFormat) that stands for its class.
class TdxSpreadSheetCustomFormat {
 public:
  virtual ~TdxSpreadSheetCustomFormat() = default;

  virtual bool CanCheckByContent() const { return true; }
  // Must leave the stream's position where it found it: the next format tests the same stream.
  virtual bool CanReadFromStream(platform::Stream& /*AStream*/) const { return false; }
  // Own locale or syntax for reading and writing, owned by the caller; none by default.
  virtual std::unique_ptr<TdxSpreadSheetFormatSettings> CreateFormatSettings() const;
  virtual std::unique_ptr<TdxSpreadSheetCustomReader> CreateReader(TdxCustomSpreadSheet* ASpreadSheet,
                                                                   platform::Stream& AStream) const;
  virtual std::unique_ptr<TdxSpreadSheetCustomWriter> CreateWriter(TdxCustomSpreadSheet* ASpreadSheet,
                                                                   platform::Stream& AStream) const;
  virtual String GetDescription() const { return String(); }
  // With its leading dot (".xlsx"); empty for none.
  virtual String GetExt() const { return String(); }
  virtual TdxSpreadSheetCustomReaderClass GetReader() const { return nullptr; }
  virtual TdxSpreadSheetCustomWriterClass GetWriter() const { return nullptr; }

  void Register() const;
  // Nothing when the registry is already gone.
  void Unregister() const;
};

using TdxSpreadSheetCustomFormatClass = const TdxSpreadSheetCustomFormat*;

// The one instance of a format class.
template <typename TFormat>
TdxSpreadSheetCustomFormatClass dxSpreadSheetFormat() {
  static const TFormat instance;
  return &instance;
}

// The process-wide list of format classes in registration order; duplicates are kept.
class TdxSpreadSheetFormatsRepository {
 public:
  void Register(TdxSpreadSheetCustomFormatClass AFormat);
  // Removes the first occurrence.
  void Unregister(TdxSpreadSheetCustomFormatClass AFormat);
  int32_t Count() const { return static_cast<int32_t>(FList.size()); }
  TdxSpreadSheetCustomFormatClass GetItem(int32_t AIndex) const;
  String GetDescriptions(int32_t AIndex) const { return GetItem(AIndex)->GetDescription(); }
  String GetExt(int32_t AIndex) const { return GetItem(AIndex)->GetExt(); }
  // The first format whose extension equals the file name's (ASCII letters in any case).
  bool Find(const String& AFileName, TdxSpreadSheetCustomFormatClass& AFormat) const;
  String GetOpenDialogFilter() const;
  String GetSaveDialogFilter() const;

 private:
  std::vector<TdxSpreadSheetCustomFormatClass> FList;  // not owned: static instances
};

// Creates the registry on first use; it lives until the program ends.
TdxSpreadSheetFormatsRepository& dxSpreadSheetFormatsRepository();
// The registry when it exists, else none (never creates it).
TdxSpreadSheetFormatsRepository* dxSpreadSheetFormatsRepositoryIfExists();

// The extension of a file name: from the last dot of its last path component, dot included;
// empty when there is none.
String dxSpreadSheetExtractFileExt(const String& AFileName);
