#pragma once
// A screen that waits on a request of the mode with the spinner up takes it down when that
// request fails, instead of leaving it for good (the request API calls no callback then).
#include "engine/core/Component.h"

#include <string>
#include <vector>

void HideSpinnerWhenFails(engine::Component& owner, std::vector<std::string> ops);
