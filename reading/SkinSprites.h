#pragma once
// The book's skin pictures from its base-resources bundle, carrying the slice borders their
// manifest entries give, so that plates and button faces stretch cleanly.
#include "engine/content/Bundle.h"
#include "story/BundleAssets.h"

#include <string>

// The picture at that path as a sprite with its slice border; null when missing.
SpritePtr SkinSprite(const engine::Bundle* bundle, const std::string& path);
