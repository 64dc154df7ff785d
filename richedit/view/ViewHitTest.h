#pragma once

class TdxBox;
class TdxPageController;
class TdxRichEditHitTestResult;
struct TdxRichEditHitTestRequest;

// The views' hit test of a page (or of any box of it) with the calculator of the layout's page
// controller. A character-level request runs in three passes: to the row, then to the box on a
// copy of the result, then over the characters of the row's detail row; each pass that falls
// short leaves the result at the level the previous one reached.
void PerformHitTest(TdxPageController& APageController, TdxBox* ABox,
                    const TdxRichEditHitTestRequest& ARequest, TdxRichEditHitTestResult& AResult);
