#include "richedit/view/PagePainter.h"

#include "richedit/model/boxes/Page.h"

void TdxRichEditPagePainter::Draw() {
  if (FPage && FExporter) FPage->ExportTo(*FExporter);
}
