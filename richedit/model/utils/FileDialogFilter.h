#pragma once

#include <memory>
#include <vector>

#include "platform/core/String.h"

// A description with file extensions ("rtf", or "*" for all files), as the filter text of the
// open and save dialogs.
class TdxFileDialogFilter {
 public:
  TdxFileDialogFilter() = default;
  TdxFileDialogFilter(const String& ADescription, const String& AExtension);
  TdxFileDialogFilter(const String& ADescription, const std::vector<String>& AExtensions);
  virtual ~TdxFileDialogFilter() = default;

  const String& Description() const { return FDescription; }
  void SetDescription(const String& AValue) { FDescription = AValue; }
  std::vector<String>& Extensions() { return FExtensions; }
  const std::vector<String>& Extensions() const { return FExtensions; }
  void AddExtension(const String& AExtension) { FExtensions.push_back(AExtension); }
  // Whether the filter lists the extension (given without the dot), ignoring ASCII case.
  bool HasExtension(StringView AExtension) const;

  // None for none.
  static std::unique_ptr<TdxFileDialogFilter> Clone(const TdxFileDialogFilter* AFilter);
  // "Description (*.a; *.b)|*.a; *.b"; a filter without extensions gives the All Files text.
  virtual String ToString() const;
  // The shared All Files filter, described in the language of its first use.
  static const TdxFileDialogFilter& AllFiles();

 protected:
  virtual void AppendExtensions(String& ABuilder) const;
  virtual void AppendExtension(String& ABuilder, const String& AExtension) const;
  virtual String CreateFilterText() const;

 private:
  String FDescription;
  std::vector<String> FExtensions;
};

// Several filters joined into one filter string; owns its filters.
class TdxFileDialogFilterCollection {
 public:
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  TdxFileDialogFilter* Items(int32_t AIndex) const { return FItems.at(static_cast<size_t>(AIndex)).get(); }
  TdxFileDialogFilter* Add(std::unique_ptr<TdxFileDialogFilter> AFilter) {
    FItems.push_back(std::move(AFilter));
    return FItems.back().get();
  }
  // Empty for no filters, otherwise each filter's text joined by "|".
  String CreateFilterString() const;
  String ToString() const { return CreateFilterString(); }

 private:
  std::vector<std::unique_ptr<TdxFileDialogFilter>> FItems;
};
