#include "richedit/formats/DocumentFormatsStartup.h"

#include "richedit/formats/FileFormats.h"
#include "richedit/formats/InternalAPI.h"
#include "richedit/formats/PictureImporter.h"
#include "richedit/formats/PlainText.h"

namespace {
bool GInitialized = false;
}

void InitializeDocumentFormats() {
  if (GInitialized) return;
  GInitialized = true;
  CreatePictureFileDialogFilters();
  CreateAllFilesFileDialogFilter();
  CreatePlainTextFileDialogFilter();
  TdxImportFileFormats::RegisterFileFormat<TdxImportPlainTextFormat>();
  TdxExportFileFormats::RegisterFileFormat<TdxExportPlainTextFormat>();
  RegisterInternalAPIFactory();
}

void FinalizeDocumentFormats() {
  if (!GInitialized) return;
  GInitialized = false;
  UnregisterInternalAPIFactory();
  TdxExportFileFormats::UnRegisterFileFormat<TdxExportPlainTextFormat>();
  TdxImportFileFormats::UnRegisterFileFormat<TdxImportPlainTextFormat>();
  DestroyPlainTextFileDialogFilter();
  DestroyAllFilesFileDialogFilter();
  DestroyPictureFileDialogFilters();
}
