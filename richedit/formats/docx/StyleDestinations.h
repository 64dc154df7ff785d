#pragma once

#include "platform/core/Stream.h"

class TdxDocumentModel;
class TdxWordProcessingMLBaseImporter;

// The format's own paragraph defaults, which a package's pPrDefault then changes: single lines,
// nothing before or after. A package that sets none (no styles part, or none in it) keeps them,
// not a new document's spacing.
void ResetOpenXmlParagraphDefaults(TdxDocumentModel& AModel);

// Reads a styles part into the document's style collections and the importer's style records,
// then links parents, paragraph/character pairs and next styles. A basedOn that would make a
// style its own ancestor, or an ancestry deeper than MaxStyleAncestry, is not linked, so merged
// properties always end. False when the part has no styles root.
bool ImportOpenXmlStylesPart(TdxWordProcessingMLBaseImporter& AImporter, platform::Stream& AStream);

// Deeper inheritance than this is no document a person wrote; merging it would cost a stack
// frame per level.
inline constexpr int MaxStyleAncestry = 127;
