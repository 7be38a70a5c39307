#pragma once
// Drawing of one portrait layer: a figure's base (skin, and hair for characters without
// hair layers), a face per emotion, clothes, hair, a weapon, or a whole creature. Layers
// of one character line up, so stacked they make one portrait.
#include "tools/bookc/Raster.h"

#include <string>

namespace bookc {

enum class Layer { Base, Face, Clothes, Hair, Weapon, Single };

struct LayerName {
    std::string name;
    Layer layer;
    std::string detail; // race for Base, emotion for Face, clothes for Clothes
    std::string owner;  // the character's own name ("MainFemale", "Anna"): one body for its layers
    bool ownHair = false; // Base: the character has no hair layers, so the base has hair
};

Image drawFigureLayer(const LayerName& layer, int width, int height, bool fullHeight);

} // namespace bookc
