#pragma once

#include <cstdint>

#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"

// The root of the settings part: a few document-wide properties, read before the main part.
class TdxDocumentSettingsDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxDocumentSettingsAutoHyphenationDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

class TdxDocumentSettingsDefaultTabStopDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

class TdxDocumentSettingsDifferentOddAndEvenPagesDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

class TdxDisplayBackgroundShapeDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

// documentProtection: the hash data is stored as found; the reader never checks a password.
// A spin count above what a check may run, or an algorithm this system does not know, is kept
// for saving but can never verify a password.
class TdxDocumentProtectionDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

// docVars: the document's variables, each added (or replacing one of the same name) as text.
class TdxDocumentVariablesDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  // The reserved name under which the update-before-print policy travels; not a variable.
  static constexpr const char16_t* UpdateBeforePrintName = u"__dx_updateDocVarBeforePrint";
};

// The RTF reader has a destination of the same name, and both link into one program.
namespace dxdocx {

// docVar: a name and a value (its escaped control characters decoded); one without either is
// ignored.
class TdxDocumentVariableDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

}  // namespace dxdocx

// The root of the web settings part: the margins of the body division.
class TdxDocumentWebSettingsDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxDivsDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

// div: its margins in twips become the web margins when it is the body division.
class TdxDivDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

  int32_t Id() const { return FId; }

 private:
  int32_t FId = -1;
  bool FIsBodyDivision = false;
  int32_t FLeftMargin = 0;
  int32_t FRightMargin = 0;
  int32_t FTopMargin = 0;
  int32_t FBottomMargin = 0;
};
