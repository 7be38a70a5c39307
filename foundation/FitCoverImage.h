#pragma once
// The fit of a book cover picture: it envelops its parent at the cover's ratio (a date
// cover 512x910, a story cover without title 512x682, else square) and, on screens wider
// than a date cover, grows so that a titled cover still fills the width.
#include "engine/core/Object.h"

class FitCoverImage {
  public:
    static constexpr float dateCoverRatio = 512.f / 910.f;
    static constexpr float storiesCoverRatio = 512.f / 682.f;

    static void FitCover(engine::Object& coverImage, bool isDate, bool isCoverWithoutTitle);
};
