#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Events.h"
#include "platform/core/String.h"

// One entry of a recent list: the file (or folder) name as its caption, the full path as its hint
// (the entry's key), the path with its separators shown as " » " as its description.
struct TdxRecentDocumentItem {
  String Caption;
  String Hint;
  String Description;
  bool Pinned = false;
};

// The recently used documents and the folders they came from, newest first, as the backstage
// view shows them; kept in an ini file of the settings folder (sections "RecentDocuments" and
// "RecentPaths": "Count", then per entry its index with the path and the index with "Pinned",
// the oldest entry at index 0).
class TdxRibbonRecentDocumentsController {
 public:
  TdxRibbonRecentDocumentsController() = default;
  virtual ~TdxRibbonRecentDocumentsController() = default;

  // The length both programs give each list (the default below is for a controller on its own).
  static constexpr int32_t ProgramMaxCount = 19;

  int32_t MaxCount() const { return FMaxCount; }
  // At least 1; the lists are cut at once.
  void SetMaxCount(int32_t AValue);

  const std::vector<TdxRecentDocumentItem>& RecentDocuments() const { return FRecentDocuments; }
  const std::vector<TdxRecentDocumentItem>& RecentPaths() const { return FRecentPaths; }
  void SetPinned(bool ADocuments, int32_t AIndex, bool AValue);

  // The document to the top of the documents list, its folder to the top of the folders list; an
  // entry of the same file or folder moves instead of being added twice. Paths are kept absolute,
  // cleaned and through no symbolic link where they exist, and then compare exactly: names that
  // differ in letter case are different files here.
  virtual void Add(const String& AFileName);
  // A missing or unreadable file gives empty lists; a damaged count reads at most 1,000 entries.
  void LoadFromIniFile(const String& AFileName);
  // False when the file could not be written.
  bool SaveToIniFile(const String& AFileName) const;

  // The lists changed.
  platform::MulticastEvent<TdxRibbonRecentDocumentsController&> OnChanged;

 private:
  void AddOrMoveToTop(std::vector<TdxRecentDocumentItem>& AList, const String& APath);
  void Trim(std::vector<TdxRecentDocumentItem>& AList) const;

  int32_t FMaxCount = 10;
  std::vector<TdxRecentDocumentItem> FRecentDocuments;
  std::vector<TdxRecentDocumentItem> FRecentPaths;
};
