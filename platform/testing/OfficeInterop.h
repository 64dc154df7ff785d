#pragma once

// What the comparisons with LibreOffice share: whether soffice is there, a private scratch
// folder per test, and a conversion through `soffice --headless --convert-to`.

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace officeinterop {

namespace fs = std::filesystem;

// Whether soffice has the module that opens one kind of document: the headless writer and
// spreadsheet packages install apart, and a conversion without its module fails as if our file
// were bad. ALibrary is the module's library in soffice's program folder.
inline bool HaveOfficeModule(const std::string& ALibrary) {
  const std::string command =
      "p=\"$(command -v soffice)\" && test -e \"$(dirname \"$(readlink -f \"$p\")\")/" + ALibrary + "\"";
  return std::system(command.c_str()) == 0;
}
inline bool HaveOfficeWriter() { return HaveOfficeModule("libswlo.so"); }
inline bool HaveOfficeCalc() { return HaveOfficeModule("libsclo.so"); }

// A private folder for one test, removed at the end. The office profile in it recalculates
// every workbook package it opens: by default it would show the values the file caches, which
// are ours, and compare our results with themselves.
struct TScratch {
  fs::path Folder;
  explicit TScratch(const std::string& APrefix) {
    std::string pattern = (fs::temp_directory_path() / (APrefix + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    Folder = pattern;
    fs::create_directories(Folder / "profile" / "user");
    std::ofstream settings(Folder / "profile" / "user" / "registrymodifications.xcu");
    settings
        << R"(<?xml version="1.0" encoding="UTF-8"?>)"
           R"(<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           R"(<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>)"
           "</oor:items>\n";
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
