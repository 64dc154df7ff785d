#pragma once

class QSettings;
class TdxRibbon;
class TUpdater;

// What both program windows keep in their configuration file between sessions: the ribbon's
// active tab and folding, and the update check as the user set it. A missing file or key gives
// the designed layout (the second tab, unfolded).
void ReadRibbonSettings(const QSettings& ASettings, TdxRibbon& ARibbon);
void WriteWindowSettings(QSettings& ASettings, const TdxRibbon& ARibbon, const TUpdater& AUpdater);
