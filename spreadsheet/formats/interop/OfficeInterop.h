#pragma once

// What the comparisons with LibreOffice share: whether soffice is there, a private scratch
// folder per test, and a conversion through `soffice --headless --convert-to`.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace officeinterop {

namespace fs = std::filesystem;

inline bool HaveOffice() { return std::system("command -v soffice >/dev/null 2>&1") == 0; }

// A private folder for one test, removed at the end.
struct TScratch {
  fs::path Folder;
  explicit TScratch(const std::string& APrefix) {
    std::string pattern = (fs::temp_directory_path() / (APrefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    Folder = pattern;
  }
  ~TScratch() {
    std::error_code error;
    fs::remove_all(Folder, error);
  }
  TScratch(const TScratch&) = delete;
  TScratch& operator=(const TScratch&) = delete;
};

// Converts AFile into AFilter's format in AOutFolder. The paths are ours (a private temporary
// folder), quoted for the shell; nothing from a document reaches the command.
inline bool Convert(const TScratch& AScratch, const fs::path& AFile, const std::string& AFilter,
                    const fs::path& AOutFolder) {
  fs::create_directories(AOutFolder);
  const std::string command = "soffice -env:UserInstallation=file://'" +
                              (AScratch.Folder / "profile").string() + "' --headless --convert-to '" +
                              AFilter + "' --outdir '" + AOutFolder.string() + "' '" + AFile.string() +
                              "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

}  // namespace officeinterop
