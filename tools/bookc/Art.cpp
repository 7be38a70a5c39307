#include "tools/bookc/Art.h"

#include "tools/bookc/Compiler.h"
#include "tools/bookc/Linter.h"
#include "tools/bookc/TextUtil.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace bookc {
namespace {

const char* const kEmotions[] = {"Angry", "Happy", "Sad", "Surprised", "Standart"};

enum class Layer { Base, Face, Clothes, Hair, Weapon, Single };

struct LayerName {
    std::string name;
    Layer layer;
    std::string detail; // race for Base, emotion for Face
};

void addUnique(std::vector<LayerName>& list, LayerName layer) {
    for (auto& l : list)
        if (l.name == layer.name) return;
    list.push_back(std::move(layer));
}

std::vector<LayerName> layers(const Book& book, const Character& c) {
    std::vector<LayerName> out;
    if (c.atlas.size() < 3 && !contains(c.base, "Sec_")) return out;
    if (contains(c.base, "Sec_")) return {{c.base, Layer::Single, ""}};
    std::string prefix = metaValueOf(book, "SpritePrefix").get<std::string>();
    bool hero = c.base == "Main";
    std::vector<std::string> names{c.base};
    std::vector<std::string> races{""};
    if (hero) {
        if (metaValueOf(book, "MainHeroHasDifferentGenders") == json(true))
            names = {"MainMale", "MainFemale"};
        for (auto& r : metaValueOf(book, "RacesList"))
            races.push_back(r.get<std::string>() + "_");
    }
    // Clothes: the names the cloth numbers index, and for the hero of a wardrobe book the
    // numbers themselves (the wardrobe and look chooser draw by number).
    std::vector<std::string> clothes = clothesNames(book);
    if (hero) {
        int custom = metaValueOf(book, "CustomClothesCount").get<int>();
        if (contains(book.id, "Zozizoze_"))
            for (int n = 0; n < custom; ++n) {
                clothes.push_back("Standart" + std::to_string(n + 1));
                clothes.push_back("Standart" + std::to_string(n + 1) + "_Blood");
            }
        else
            for (int n = 0; n < custom; ++n)
                clothes.push_back(std::to_string(n));
        if (metaValueOf(book, "WardrobeEnabled") == json(true))
            for (int n = 0; n < 5; ++n)
                clothes.push_back(std::to_string(n));
    }
    int hair = hero ? metaValueOf(book, "CustomHairCount").get<int>() : 0;
    bool splitHair = hero && metaValueOf(book, "MainHeroHasSplittedHairSprite") == json(true);
    bool weapon = c.weapon || (hero && metaValueOf(book, "ExceptionsWeaponLayer") == json(true));
    for (auto& n : names) {
        std::string p = prefix + n + "_";
        for (auto& r : races) {
            addUnique(out, {p + r + "Base", Layer::Base, r});
            for (auto* e : kEmotions)
                addUnique(out, {p + r + "Emotions_" + e, Layer::Face, e});
            for (int k = 1; k <= hair; ++k)
                addUnique(out, {p + r + "Hair" + std::to_string(k), Layer::Hair, ""});
            if (hair <= 0 && splitHair) addUnique(out, {p + r + "Hair", Layer::Hair, ""});
        }
        for (auto& cl : clothes)
            addUnique(out, {p + cl, Layer::Clothes, cl});
        if (weapon) addUnique(out, {p + "Weapon", Layer::Weapon, ""});
    }
    return out;
}

Rgba skinTone(const std::string& race) {
    if (race == "White_") return {240, 208, 180, 255};
    if (race == "Asian_") return {226, 188, 138, 255};
    if (race == "Black_") return {118, 78, 52, 255};
    return {214, 176, 150, 255};
}

Rgba emotionTint(const std::string& emotion) {
    if (emotion == "Angry") return {230, 30, 30, 255};
    if (emotion == "Happy") return {30, 160, 60, 255};
    if (emotion == "Sad") return {90, 40, 150, 255};
    if (emotion == "Surprised") return {250, 150, 20, 255};
    return {40, 90, 220, 255};
}

Image drawLayer(const LayerName& l, int w, int h) {
    Image img(w, h);
    int headR = w / 5, headY = h / 6 + headR / 2, cx = w / 2;
    Rgba own = colorFor(l.name);
    switch (l.layer) {
    case Layer::Base:
        img.fillEllipse(cx, headY, headR, headR + headR / 5, skinTone(l.detail));
        img.fillRect(cx - w * 3 / 10, headY + headR + 4, w * 6 / 10, h - headY - headR - 4,
                     skinTone(l.detail));
        img.fillRect(0, h - 9, w, 9, own);
        img.drawText(2, h - 7, l.name.substr(l.name.find('_') + 1), contrastOf(own));
        break;
    case Layer::Face: {
        Rgba tint = emotionTint(l.detail);
        img.fillRect(cx - headR / 2 - 3, headY - headR / 4, 6, 6, tint);
        img.fillRect(cx + headR / 2 - 3, headY - headR / 4, 6, 6, tint);
        int mouthY = headY + headR / 2;
        if (l.detail == "Happy") {
            img.fillRect(cx - headR / 2, mouthY, headR, 3, tint);
            img.fillRect(cx - headR / 2, mouthY - 3, 3, 3, tint);
            img.fillRect(cx + headR / 2 - 3, mouthY - 3, 3, 3, tint);
        } else if (l.detail == "Surprised") {
            img.fillEllipse(cx, mouthY, 4, 5, tint);
        } else if (l.detail == "Sad") {
            img.fillRect(cx - headR / 3, mouthY, headR * 2 / 3, 3, tint);
            img.fillRect(cx - headR / 3, mouthY + 3, 3, 3, tint);
            img.fillRect(cx + headR / 3 - 3, mouthY + 3, 3, 3, tint);
        } else {
            img.fillRect(cx - headR / 3, mouthY, headR * 2 / 3, 3, tint);
        }
        break;
    }
    case Layer::Clothes:
        img.fillRect(cx - w * 3 / 10 - 2, headY + headR + h / 12, w * 6 / 10 + 4, h * 5 / 10, own);
        img.drawText(cx - w * 3 / 10 + 2, headY + headR + h / 12 + 4, l.detail, contrastOf(own));
        break;
    case Layer::Hair:
        img.fillEllipse(cx, headY - headR / 2, headR + 3, headR / 2 + 2, own);
        img.drawText(cx - Image::textWidth(l.name.substr(l.name.rfind('_') + 1)) / 2, 2,
                     l.name.substr(l.name.rfind('_') + 1), own);
        break;
    case Layer::Weapon:
        img.fillRect(w - w / 6, h / 4, 5, h / 2, own);
        img.fillRect(w - w / 6 - 6, h / 4 + h / 8, 17, 4, own);
        break;
    case Layer::Single:
        img.fillEllipse(cx, h / 3, w * 2 / 5, h / 5, own);
        img.fillRect(w / 6, h / 2, w * 2 / 3, h / 2, own);
        img.drawText(4, h - 10, l.name, contrastOf(own));
        break;
    }
    return img;
}

Atlas pack(const std::string& name, const std::vector<LayerName>& list, int w, int h) {
    Atlas atlas;
    atlas.name = name;
    int count = static_cast<int>(list.size());
    int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(double(count) * h / w))));
    int rows = (count + columns - 1) / columns;
    atlas.image = Image(columns * w, std::max(1, rows) * h);
    for (int i = 0; i < count; ++i) {
        int x = (i % columns) * w, y = (i / columns) * h;
        atlas.image.blit(drawLayer(list[i], w, h), x, y);
        atlas.sprites.push_back({list[i].name, x, y, w, h, 0.5, 0.0});
    }
    return atlas;
}

} // namespace

std::vector<std::string> characterSpriteNames(const Book& book, const Character& character) {
    std::vector<std::string> out;
    for (auto& l : layers(book, character))
        out.push_back(l.name);
    return out;
}

std::vector<Atlas> characterAtlases(const Book& book, const Character& c) {
    std::vector<std::string> names;
    for (auto& n : split(c.atlas, ','))
        if (!n.empty()) names.push_back(n);
    auto list = layers(book, c);
    if (names.empty() || list.empty()) return {};
    int w = 128, h = book.fullHeightPortraits ? 384 : 256;
    if (names.size() == 1) return {pack(names[0], list, w, h)};
    // Two or more atlases: later clothes and the weapon move to the later atlases, and each
    // later atlas repeats the first base layer.
    std::vector<std::vector<LayerName>> parts(names.size());
    std::vector<LayerName> movable;
    for (auto& l : list)
        (l.layer == Layer::Clothes || l.layer == Layer::Weapon ? movable : parts[0]).push_back(l);
    size_t keep = (movable.size() + 1) / 2;
    for (size_t i = 0; i < movable.size(); ++i) {
        size_t target = i < keep ? 0 : 1 + (i - keep) % (names.size() - 1);
        parts[target].push_back(movable[i]);
    }
    std::vector<Atlas> out;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && !parts[0].empty()) {
            LayerName copy = parts[0].front();
            copy.detail = "White_"; // a visibly different copy: the reader must keep the first
            parts[i].insert(parts[i].begin(), copy);
        }
        out.push_back(pack(names[i], parts[i], w, h));
    }
    return out;
}

Image locationBackground(const Location& l) {
    Rgba top = colorFor(l.sprite), bottom{static_cast<uint8_t>(top.r / 3), static_cast<uint8_t>(top.g / 3),
                                          static_cast<uint8_t>(top.b / 3), 255};
    Image img(270, 480);
    img.verticalGradient(top, bottom);
    Rgba ground = colorFor(l.sprite + "/ground");
    img.fillRect(0, 360, 270, 120, ground);
    for (int i = 0; i < 5; ++i)
        img.fillEllipse(30 + i * 55, 340 - (i % 2) * 30, 22, 60 + (i % 3) * 15,
                        colorFor(l.sprite + std::to_string(i)));
    std::string caption = l.sprite;
    img.fillRect(0, 16, 270, 16, {0, 0, 0, 140});
    img.drawText((270 - Image::textWidth(caption, 2)) / 2, 19, caption, {255, 255, 255, 255}, 2);
    return img;
}

Image cardPicture(const std::string& card, bool preview) {
    int w = preview ? 40 : 120, h = preview ? 60 : 180;
    Image img(w, h, colorFor(card));
    Rgba frame = contrastOf(colorFor(card));
    img.fillRect(0, 0, w, 2, frame);
    img.fillRect(0, h - 2, w, 2, frame);
    img.fillRect(0, 0, 2, h, frame);
    img.fillRect(w - 2, 0, 2, h, frame);
    std::string caption = card.substr(card.find('.') + 1);
    img.drawText(4, h / 2 - 2, caption, frame, preview ? 1 : 2);
    return img;
}

Image coverPicture(const Book& book, int width, int height, const std::string& caption) {
    Rgba top = colorFor(book.id + "/cover"), bottom = colorFor(book.id + "/cover2");
    Image img(width, height);
    img.verticalGradient(top, bottom);
    img.fillEllipse(width / 2, height / 2, width / 3, width / 3, colorFor(book.id + "/emblem", 200));
    int scale = Image::textWidth(caption, 2) <= width - 8 ? 2 : 1;
    img.drawText((width - Image::textWidth(caption, scale)) / 2, height - 24, caption, contrastOf(bottom),
                 scale);
    return img;
}

Image labelPicture(const std::string& text, int width, int height, const std::string& colourKey) {
    Rgba c = colorFor(colourKey);
    Image img(width, height, c);
    int scale = Image::textWidth(text, 2) <= width - 4 && height >= 14 ? 2 : 1;
    img.drawText(std::max(1, (width - Image::textWidth(text, scale)) / 2),
                 std::max(1, (height - 5 * scale) / 2), text, contrastOf(c), scale);
    return img;
}

std::vector<std::string> skinSpritePaths(const Book& book) {
    std::vector<std::string> out;
    std::vector<std::string> states{"idle", "pressed", "released"};
    if (contains(book.id, "Zozizoze_")) states.insert(states.begin(), "blocked");
    json order = metaValueOf(book, "CurrenciesInOrderOfUI");
    std::vector<std::string> currencies; // L: without the first two
    for (size_t i = 2; i < order.size(); ++i)
        currencies.push_back(order[i]);
    std::string karma = metaValueOf(book, "KarmaCurrency").get<std::string>();
    bool hasKarma = !karma.empty() && karma != "-";
    for (auto& s : states)
        out.push_back("/Choice/ChoiceButtons/default/btn_" + s + ".png");
    for (auto& cur : currencies) {
        if (hasKarma && cur == karma) continue;
        for (auto& s : states)
            out.push_back("/Choice/ChoiceButtons/" + cur + "/btn_" + s + ".png");
        out.push_back("/Others/RecourcesPlates/resources_" + cur + "_plate.png");
    }
    if (hasKarma)
        for (const char* s : {"bad", "normal", "good"})
            out.push_back("/Others/RecourcesPlates/" + lower(karma) + "/dynamic_" + s + ".png");
    for (auto& cur : currencies)
        out.push_back("/Others/ChangingResourcesPopups/changing_" + cur + "_popup.png");
    for (const char* c : {"red", "green", "purple", "yellow", "blue", "premium"})
        out.push_back(std::string("/CharacterPlates/") + c + "_character_plate.png");
    for (int n : {2, 3, 4})
        out.push_back("/Choice/ChoiceBackgrounds/choice_" + std::to_string(n) + "_variants_background.png");
    for (const char* p :
         {"/Choice/Frames/blocked_choice_frame_idle.png", "/Choice/Timer/choice_timer_background.png",
          "/Choice/Lock/choice_lock.png", "/Others/ConsequensesIcon/consequences_icon.png",
          "/Others/MessagePopups/message_popup_background.png", "/Others/Wardrobe/text_plate.png",
          "/Others/Wardrobe/price_plate.png", "/Others/InputField/input_bar_background.png"})
        out.push_back(p);
    for (const char* t : {"character_name", "small_text", "medium_text", "big_text", "huge_text"})
        out.push_back(std::string("/TextPlates/") + t + "_plate.png");
    return out;
}

Image skinSprite(const std::string& path) {
    std::string file = path.substr(path.find_last_of('/') + 1);
    std::string stem = file.substr(0, file.find('.'));
    int w = 160, h = 48;
    if (contains(path, "CharacterPlates"))
        w = 96, h = 96;
    else if (contains(path, "ChoiceBackgrounds"))
        w = 240, h = 180;
    else if (contains(path, "TextPlates/")) {
        w = 240;
        h = stem == "character_name_plate" ? 32
            : stem == "small_text_plate"   ? 48
            : stem == "medium_text_plate"  ? 72
            : stem == "big_text_plate"     ? 96
                                           : 128;
    } else if (contains(path, "Icon") || contains(path, "Lock") || contains(path, "Timer") ||
               contains(path, "dynamic_"))
        w = 48, h = 48;
    else if (contains(path, "MessagePopups"))
        w = 240, h = 120;
    std::string label = stem;
    if (contains(path, "ChoiceButtons/")) {
        std::string folder = path.substr(0, path.find_last_of('/'));
        label = folder.substr(folder.find_last_of('/') + 1) + " " + stem.substr(4);
    }
    return labelPicture(label, w, h, path);
}

} // namespace bookc
