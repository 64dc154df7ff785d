#pragma once

class TdxFootNoteRunBase;
class TdxRtfExporter;

// Writes a footnote or endnote reference: the number mark, and after a reference in the main
// text the note's whole text in a "footnote" group ("ftnalt" for an endnote).
class TdxRtfNoteExporter {
 public:
  explicit TdxRtfNoteExporter(TdxRtfExporter& AExporter) : FExporter(AExporter) {}
  void ExportNoteRun(TdxFootNoteRunBase& ARun);

 private:
  TdxRtfExporter& FExporter;
};
