#pragma once

class TdxMergedFormattingIndexCache;
class TdxSimpleDocumentModel;

// The merged formatting indices that the runs and paragraphs of ADocumentModel share; none while
// a reader sets the document's content, since readers write properties and styles without the
// notices that empty the shared indices.
TdxMergedFormattingIndexCache* SharedMergedFormattingIndices(TdxSimpleDocumentModel& ADocumentModel);
