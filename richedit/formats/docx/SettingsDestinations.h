#pragma once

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
