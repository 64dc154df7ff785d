#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/String.h"

// The document formats the word processor reads and writes. Undefined stands for no format: no
// importer or exporter is ever registered for it.
enum class TdxRichEditDocumentFormat : uint8_t {
  Undefined = 0,
  PlainText = 1,
  Rtf = 2,
  Html = 3,
  OpenXml = 4,
  Doc = 5
};

// The picture formats, the key of the picture manager service.
enum class TdxOfficeImageFormat : uint8_t {
  None = 0,
  Bmp = 1,
  Emf = 2,
  Exif = 3,
  Gif = 4,
  Icon = 5,
  Jpeg = 6,
  MemoryBmp = 7,
  Png = 8,
  Tiff = 9,
  Wmf = 10
};

// One entry of an open or save dialog: a description and extensions written without the dot.
class TdxFileDialogFilter {
 public:
  TdxFileDialogFilter() = default;
  TdxFileDialogFilter(const String& ADescription, const String& AExtension);
  TdxFileDialogFilter(const String& ADescription, std::vector<String> AExtensions);

  // A copy of the filter; nothing for nothing.
  static std::unique_ptr<TdxFileDialogFilter> Clone(const TdxFileDialogFilter* ASource);

  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }
  const std::vector<String>& Extensions() const { return FExtensions; }
  void AddExtension(const String& AExtension) { FExtensions.push_back(AExtension); }
  // Whether the filter lists the extension (given without the dot), ignoring case.
  bool HasExtension(StringView AExtension) const;
  // "Description (*.a; *.b)|*.a; *.b"; a filter without extensions gives the all-files text.
  String ToString() const;

 private:
  String FDescription;
  std::vector<String> FExtensions;
};

// An owning list of filters, in dialog order.
class TdxFileDialogFilterCollection {
 public:
  void Add(std::unique_ptr<TdxFileDialogFilter> AFilter) { FItems.push_back(std::move(AFilter)); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxFileDialogFilter* Items(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  // The dialog texts of the filters joined with "|"; empty for an empty collection.
  String CreateFilterString() const;

 private:
  std::vector<std::unique_ptr<TdxFileDialogFilter>> FItems;
};

// The extension of a file name as the format choice compares it: the part from the last dot of
// the name (not of a folder), lower-cased, without its one leading dot; empty when there is none.
String NormalizedFileExtension(StringView AFileName);
