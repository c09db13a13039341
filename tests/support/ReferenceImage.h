#pragma once

#include "framework/objectbase/RCPtr.h"
#include "framework/renderer/LBitmap.h"

#include <gtest/gtest.h>

#include <string>

namespace Orvo::Testing
{

// How far a rendered image may stray from its reference: per channel, and how many pixels may
// stray further (text rasterisation varies a little between FreeType versions).
struct ImageTolerance
{
    int channel = 2;
    double strayFraction = 0.0;
};

// Compares with tests/<folder>/<name>.png. On a mismatch the actual image and a difference image
// (red where pixels differ) are written to the build tree's render-diffs folder as <name>-actual.png
// and <name>-diff.png, so names are unique across suites. With ORVO_UPDATE_REFERENCES=1 in the
// environment the reference is rewritten instead.
::testing::AssertionResult MatchesReference(const std::string& folder, const std::string& name,
                                            const RCPtr<LBitmap>& actual, ImageTolerance tolerance = {});

} // namespace Orvo::Testing
