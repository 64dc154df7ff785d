#pragma once

#include "platform/core/Stream.h"
#include "platform/core/String.h"

class TdxWordProcessingMLBaseImporter;

// Reads a numbering part: each definition becomes an abstract list at once, each instance a list
// made after the part is read, with its level overrides; the importer's ListInfos map the
// instance ids. Then the numbering of paragraph and numbering styles is connected. False when the
// part has no numbering root.
bool ImportOpenXmlNumberingPart(TdxWordProcessingMLBaseImporter& AImporter, platform::Stream& AStream);

// With no numbering part the numbering of paragraph styles is still connected (numId 0 removals).
void ApplyOpenXmlStylesNumbering(TdxWordProcessingMLBaseImporter& AImporter);

// "%1." becomes "%0:s."; a "%" not followed by a digit stays as written.
String ConvertOpenXmlLevelText(const String& AText);
