#pragma once

#include "platform/core/String.h"
#include "platform/xml/XmlReader.h"
#include "richedit/formats/docx/DestinationFramework.h"

// The root of the main document part: its page background, body and version.
class TdxDocumentDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

// The base of every story (body, header, footer, note, text box): paragraphs, tables,
// bookmarks, permissions and the transparent containers.
class TdxBodyDestinationBase : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  // The rows every story shares.
  static void AddStoryHandlers(TdxElementHandlerTable& ATable);
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

// body: the story rows, plus the final sectPr, comment ranges and alternative-format chunks.
class TdxBodyDestination : public TdxBodyDestinationBase {
 public:
  using TdxBodyDestinationBase::TdxBodyDestinationBase;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
};

class TdxDocumentVersionDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
};

// background: its colour is the page colour; "auto" or none leaves the page as it is.
class TdxDocumentBackgroundDestination : public TdxLeafElementDestination {
 public:
  using TdxLeafElementDestination::TdxLeafElementDestination;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
};

// altChunk: the chunk's relation id, recorded with the position it stands at when it closes.
class TdxAltChunkDestination : public TdxElementDestination {
 public:
  using TdxElementDestination::TdxElementDestination;
  const TdxElementHandlerTable& GetElementHandlerTable() const override;
  void ProcessElementOpen(platform::XmlReader& AReader) override;
  void ProcessElementClose(platform::XmlReader& AReader) override;

 private:
  String FRelationId;
};
