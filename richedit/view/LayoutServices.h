#pragma once

#include <functional>
#include <memory>

class IdxBoxMeasurerProvider;
class TdxDocumentModel;

// Makes the measurer provider for a document: a measurer measures the runs of one document.
using TdxBoxMeasurerProviderFactory =
    std::function<std::shared_ptr<IdxBoxMeasurerProvider>(TdxDocumentModel&)>;

// The services a word-processing document takes from the layout: page numbers (tables of
// contents, page references) answered by a print layout of the document's own, and the same
// layout as the document's layout service. Called where a document of the word processor is set
// up, after the field services; a second call replaces the first.
// With a factory, the copies made of the document for export get a layout of their own too,
// measured through a provider the factory makes for each of them.
void AddLayoutServices(TdxDocumentModel& ADocumentModel,
                       const TdxBoxMeasurerProviderFactory& AMeasurerProviderFactory);
// Measured through the given provider, whose measurer belongs to this document: copies made for
// export get no layout of their own and leave their page numbers to whoever lays them out.
void AddLayoutServices(TdxDocumentModel& ADocumentModel,
                       std::shared_ptr<IdxBoxMeasurerProvider> AMeasurerProvider);
