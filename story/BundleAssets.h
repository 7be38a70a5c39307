#pragma once
// Assets taken out of an opened content bundle in the shapes the game uses: pictures as
// sprites (a whole picture, or every region of an atlas), sound clips and texts. A missing
// or undecodable asset gives null (or an error for texts); nothing is written to disk.
#include "engine/audio/AudioClip.h"
#include "engine/base/Result.h"
#include "engine/content/Bundle.h"
#include "engine/ui/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

using SpritePtr = std::shared_ptr<engine::Sprite>;

// A picture asset by path or name as one sprite; for an atlas asset of that name, the
// region named like it when it has one.
SpritePtr LoadBundleSprite(const engine::Bundle* bundle, std::string_view pathOrName);
// The same for a whole picture, but its bytes read and its pixels decoded when it is first
// drawn: for pictures of which few are on screen at once, such as every book's cover. A
// picture refused by its header gives null at once; one that fails to decode later, or whose
// bundle is unloaded before it is drawn, draws transparent.
SpritePtr LoadBundleSpriteWhenDrawn(const engine::Bundle* bundle, std::string_view pathOrName);
// Every region of the atlas asset with that path or name, in the atlas's order.
std::vector<SpritePtr> LoadAtlasSprites(const engine::Bundle* bundle, std::string_view atlasName);
engine::AudioClipPtr LoadBundleClip(const engine::Bundle* bundle, std::string_view pathOrName);
engine::Result<std::string> LoadBundleText(const engine::Bundle* bundle, std::string_view pathOrName);
