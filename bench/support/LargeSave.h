#pragma once
// A player save of about 200 KB as a long-time player would have it: many books with
// their snapshots and asset grids, and long journals.
#include "foundation/SaveLoadData.h"

namespace benchdata {

SaveLoadData largeSave();

} // namespace benchdata
