// The end of a point-text run of the output: a centred or right-aligned run of one line is made
// again about its anchor.
#pragma once

void FinishTextRun();
