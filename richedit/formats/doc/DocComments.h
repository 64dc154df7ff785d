#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/String.h"
#include "richedit/formats/doc/DocBinaryIO.h"
#include "richedit/formats/doc/FileInformationBlock.h"

// The comments of a DOC file as its tables give them: the reference positions with their
// author, initials and date (PlcfandRef with its records before and after the tenth version),
// the authors (GrpXstAtnOwners), and the ranges commented (SttbfAtnBkmk, PlcfAtnBkf, PlcfAtnBkl).
// The model has no comments yet: they are read, checked and kept here, not imported.

struct TdxDocComment {
  int32_t ReferencePosition = 0;
  String Initials;
  String Author;      // none for an author index past the table
  String Name;        // the range's tag, or "dxcomment" with the index for a comment without one
  int32_t Start = 0;  // the range commented; the reference itself without a range
  int32_t End = 0;
  uint32_t DateTime = 0;  // as stored (DTTM)
  int32_t ParentDepth = 0;
  int32_t ParentOffset = 0;
};

class TdxDocCommentsIterator {
 public:
  // Tables outside the table stream or cut short read as far as they are whole.
  static TdxDocCommentsIterator FromFib(const TdxFileInformationBlock& AFib,
                                        TdxDocBinaryReader& ATableReader);

  const std::vector<TdxDocComment>& Comments() const { return FComments; }
  const std::vector<String>& Authors() const { return FAuthors; }
  // The index of the comment whose reference stands at the position; -1 for none.
  int32_t GetIndexCharacterPosition(int32_t ACharacterPosition) const;
  // The comment a reply answers: the comment AOffset before it when its depth is above 0.
  const TdxDocComment* FindParentComment(size_t AIndex) const;

 private:
  std::vector<String> FAuthors;
  std::vector<TdxDocComment> FComments;
};
