#pragma once

#include <QString>

#include "platform/core/String.h"

// The toolkit's file-dialog filter for a format registry's filter, which pairs a description with
// its patterns, each followed by "|" ("Workbook (*.xlsx)|*.xlsx|All|*.xlsx;*.ods|"). The
// toolkit reads the patterns from the parentheses that end each entry, separated by blanks, so a
// description without them gets its patterns appended. Empty descriptions or patterns are
// skipped, and a dangling description without patterns is dropped.
QString dxFileDialogFilterToQt(const String& AFilter);
