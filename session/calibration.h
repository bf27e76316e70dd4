// The calibration song's measure: the click log against the known frames of
// its bursts, the report shown to the user, and the offsets kept from it.
#pragma once

#include <string>
#include <vector>

#include "text/text_stream.h"
#include "timing/lag_estimate.h"

// The file of known frames beside a calibration video: its name with
// ".bursts" for its extension; "" when the name has no room for it.
std::string BurstsPathOf(const char* videoPath);

// Every record of a stream from its start, as press and release frames (a
// record with one number is press and release at once).  A click log and a
// bursts file are read alike.
std::vector<ClickFrames> ReadClickFrames(TextStream* stream);

enum class Calibration { kMeasured, kNoBursts, kTooFewTaps, kNoRate };

// Reads the bursts beside the open video and the click log from its start
// (pending records written out first) and measures the lags into estimate.
Calibration MeasureReactionLag(LagEstimate* estimate);

// The text shown for a measure: the lags, their spread, the bursts counted,
// and the question whether to keep them as the offsets.
std::string LagReport(const LagEstimate& estimate);

// The offsets that take the measured lags out, set and written to Zarbel.ini.
void KeepMeasuredOffsets(const LagEstimate& estimate);

// The offsets as typed in the dialog, read with the offsets' one parser: both
// set and written to Zarbel.ini, or, when either is not a whole number in
// range, neither (false).
bool KeepTypedOffsets(const char* pressMs, const char* releaseMs);
