#pragma once

#include <memory>

class IdxBoxMeasurerProvider;
class TdxDocumentModel;

// The services a word-processing document takes from the layout: page numbers (tables of
// contents, page references) answered by a print layout of the document's own, measured through
// the given provider. Called where a document of the word processor is set up, after the field
// services; a second call replaces the first.
void AddLayoutServices(TdxDocumentModel& ADocumentModel,
                       std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider);
