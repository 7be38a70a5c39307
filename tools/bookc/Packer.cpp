/*
 * Assembles a book's bundles in memory and then writes them to disk. packBook runs a BookPacker,
 * in which one method per kind of bundle fills a BundleWriter and bundle() adds the name and key.
 * Pictures, atlases and ambience come from the art folder when it has a readable file and are
 * generated otherwise. An atlas, a location picture or an ambience sound goes into the first
 * chapter that lists a user of it, which each chapter works out afresh from the compiled grid.
 * Output reaches the disk in writeBundles, which takes the finished list.
 */
#include "tools/bookc/Packer.h"

#include "tools/bookc/Art.h"
#include "tools/bookc/ArtLookup.h"
#include "tools/bookc/FileIo.h"
#include "tools/bookc/Ids.h"
#include "tools/bookc/Png.h"
#include "tools/bookc/TextUtil.h"
#include "tools/bookc/Wav.h"

#include "engine/base/Log.h"

#include <set>

namespace bookc {
namespace {

// Passed both to tone and to encodeWav. The two must agree, or the clips would play at the wrong
// speed and pitch.
constexpr int kSampleRate = 11025;

// Indents nested values by one space. The library throws if a string is not valid UTF-8.
std::string text(const json& value) {
    return value.dump(1);
}

// A mood without a branch of its own gets the last clip, so a mood added to the list in
// baseResources needs a branch here too.
std::string musicClip(const std::string& mood) {
    if (mood == "adventure")
        return encodeWav(tone({392, 494, 587, 784}, 1.6, kSampleRate, true), kSampleRate);
    if (mood == "romantic") return encodeWav(tone({349.2, 440, 523.3}, 1.6, kSampleRate, false), kSampleRate);
    if (mood == "drama") return encodeWav(tone({220, 261.6, 329.6}, 1.6, kSampleRate, false), kSampleRate);
    if (mood == "battle")
        return encodeWav(tone({196, 294, 233, 392, 196, 294, 233, 392}, 1.6, kSampleRate, true), kSampleRate);
    return encodeWav(tone({110, 116.5, 155.6}, 1.6, kSampleRate, false), kSampleRate); // fear
}

// The name's hash picks a base pitch from 140 to 399, and the second note is one and a half times
// as high. A remainder of 60 gives 200 and 300. The same name therefore gets the same sound on
// each build.
std::string ambienceClip(const std::string& name) {
    double base = 140 + double(hash64(name) % 260);
    return encodeWav(tone({base, base * 1.5}, 1.0, kSampleRate, false, 0.12), kSampleRate);
}

// Keeps references to the book, the compiled book and the options, so all three must outlive it.
// packBook and packPreview use it as a temporary within one call.
class BookPacker {
  public:
    BookPacker(const Book& book, const CompiledBook& compiled, const PackOptions& options)
        : book_(book), compiled_(compiled), options_(options), root_("Assets/Bundles/" + book.id + "/") {}

    // Chapter number 0 marks the bundles that belong to no chapter. The order made here is also
    // the order of the keys writeBundles returns.
    std::vector<PackedBundle> run() {
        std::vector<PackedBundle> out;
        out.push_back(previewBundle());
        out.push_back(bundle(BundleKind::BaseResources, 0, book_.baseResourcesVersion, baseResources()));
        out.push_back(bundle(BundleKind::Bin, 0, book_.binVersion, bin()));
        // Chapters are named with the bin's version, as there is no version per chapter in the
        // book.
        for (auto& chapter : compiled_.chapters)
            out.push_back(
                bundle(BundleKind::Chapter, chapter.number, book_.binVersion, chapterBundle(chapter)));
        return out;
    }

    PackedBundle previewBundle() { return bundle(BundleKind::Preview, 0, book_.previewVersion, preview()); }

  private:
    // The key is derived from the finished name, so the name has to be made first. The contents
    // are moved in, not copied.
    PackedBundle bundle(BundleKind kind, int chapter, const std::string& version, BundleWriter contents) {
        std::string name = bundleName(book_.id, kind, chapter, version);
        return {kind, chapter, name, bundleKey(book_.id, name), std::move(contents)};
    }

    // Covers are made once, under "Russian", whatever languages the book has; banners are made per
    // language.
    BundleWriter preview() {
        BundleWriter w;
        std::string covers = root_ + "Preview/Covers/";
        std::string title = metaTitle();
        // The covers carry no title: the game writes the book's name over them.
        w.add(covers + "Russian/PreviewCover.png", "sprite", encodePng(coverPicture(book_, 400, 550, title)));
        w.add(covers + "Russian/LoadingCover.png", "sprite", encodePng(coverPicture(book_, 512, 682, title)));
        for (auto& language : book_.languages) {
            std::string name = language.englishName;
            // The Russian banner sits directly in Banners without a suffix. Another language has
            // its own folder and suffix, as in "English/slider_banner_English.png".
            std::string banner = name == "Russian"
                                     ? root_ + "Preview/Banners/slider_banner.png"
                                     : root_ + "Preview/Banners/" + name + "/slider_banner_" + name + ".png";
            w.add(banner, "sprite", encodePng(coverPicture(book_, 640, 240, title + " " + name)));
        }
        for (auto& [language, strings] : compiled_.previewStrings)
            w.add(root_ + "Preview/Strings/" + language + ".json", "text", text(strings));
        return w;
    }

    // Makes a readable title from the id by turning underscores into spaces: "Dark_Forest" becomes
    // "Dark Forest".
    std::string metaTitle() const {
        std::string out;
        for (char c : book_.id)
            out += c == '_' ? ' ' : c;
        return out;
    }

    BundleWriter baseResources() {
        BundleWriter w;
        for (const char* mood : {"adventure", "romantic", "drama", "battle", "fear"})
            w.add(root_ + "BaseResources/Music/" + mood + ".wav", "audio", musicClip(mood));
        std::string ui = root_ + "BaseResources/UI/Root";
        // Skin paths are appended to the root as they are, so each must begin with a slash. The
        // border travels with the picture because the sprite is added as a sliced one.
        for (auto& path : skinSpritePaths(book_)) {
            SkinPicture picture = skinSprite(book_, path);
            w.addSliced(ui + path, encodePng(picture.image), picture.border);
        }
        struct Font {
            const char* asset;
            const char* file;
        };
        for (auto f :
             {Font{"main_font.ttf", "DejaVuSans.ttf"}, Font{"character_name_font.ttf", "DejaVuSans-Bold.ttf"},
              Font{"premium_res_font.ttf", "DejaVuSansMono-Bold.ttf"}}) {
            // Without a font folder the fonts are left out silently. With one, a missing or empty
            // file is logged and skipped, and packing goes on.
            if (options_.fontDir.empty()) continue;
            std::string bytes = readFileBytes(options_.fontDir / f.file).value_or("");
            if (bytes.empty()) {
                engine::log::warning("bookc: font " + (options_.fontDir / f.file).string() +
                                     " not found; not packed");
                continue;
            }
            w.add(ui + "/Others/Fonts/" + f.asset, "font", std::move(bytes));
        }
        return w;
    }

    BundleWriter bin() {
        BundleWriter w;
        w.add(root_ + "Bin/Meta.json", "text", text(compiled_.meta));
        w.add(root_ + "Bin/Base.json", "text", text(compiled_.base));
        w.add(root_ + "Bin/AssetsByChapters.json", "text", text(compiled_.grid));
        for (auto& [language, strings] : compiled_.sharedStrings)
            w.add(root_ + "Bin/SharedStrings/" + language + ".json", "text", text(strings));
        return w;
    }

    // The first chapter whose grid entry lists any of `ids` (1-based; 0 for none).
    int firstChapterListing(const std::set<std::string>& ids, const char* field) const {
        // The grid is const here, so indexing cannot create a missing key: "Chapters" and the
        // field asked for must already exist.
        const json& chapters = compiled_.grid["Chapters"];
        // The result is a position in the grid plus one, and callers compare it with
        // chapter.number. That works as long as chapters are numbered 1, 2, 3 in grid order.
        for (size_t i = 0; i < chapters.size(); ++i)
            for (auto& id : chapters[i][field])
                if (ids.count(id)) return static_cast<int>(i) + 1;
        // Matches no chapter numbered from 1, so art whose users are listed nowhere is not packed.
        return 0;
    }

    // Unlike atlases, location pictures and sounds, cards are packed into each chapter that names
    // them.
    BundleWriter chapterBundle(const CompiledChapter& chapter) {
        BundleWriter w;
        std::string folder = root_ + "Chapter" + std::to_string(chapter.number) + "/";
        w.add(folder + "Flow.json", "text", text(chapter.flow));
        for (auto& [language, strings] : chapter.strings)
            w.add(folder + "Strings/" + language + ".json", "text", text(strings));

        // Atlases go with the first chapter listing any character that uses them.
        std::set<std::string> atlasesDone;
        for (auto& c : book_.characters) {
            // The whole atlas string is the key, so characters with the same string are handled
            // once. Strings under three characters are skipped, among them the empty one that
            // means no atlas.
            if (c.atlas.size() < 3 || !atlasesDone.insert(c.atlas).second) continue;
            std::set<std::string> sharing;
            // Gathers everyone who uses this atlas. If one is first listed in chapter 3 and
            // another in chapter 2, the atlas goes into chapter 2 alone.
            for (auto& other : book_.characters)
                if (other.atlas == c.atlas) sharing.insert(compiled_.characterIds.at(other.name));
            if (firstChapterListing(sharing, "CharactersIDs") != chapter.number) continue;
            std::vector<Atlas> drawn;
            for (auto& name : split(c.atlas, ',')) {
                if (name.empty()) continue;
                if (auto found = given(ArtKind::Atlas, name)) {
                    // A given atlas needs both its picture and its sprite list. If either cannot
                    // be read, the atlas is drawn instead.
                    auto sprites = readSpriteList(found->sprites);
                    if (auto bytes = readFileBytes(found->file); bytes && sprites) {
                        w.add(folder + "Characters/" + name + ".png", "atlas", *bytes, *sprites, name);
                        continue;
                    }
                }
                // One call draws the character's atlases together, so the result is kept for the
                // next name in the list.
                if (drawn.empty()) drawn = characterAtlases(book_, c);
                for (auto& atlas : drawn)
                    if (atlas.name == name)
                        w.add(folder + "Characters/" + atlas.name + ".png", "atlas", encodePng(atlas.image),
                              atlas.sprites, atlas.name);
            }
        }
        // Location pictures with the first chapter listing them; ambience with the first
        // chapter listing any location that plays it.
        std::set<std::string> sounds;
        for (auto& l : book_.locations) {
            std::string id = compiled_.locationIds.at(l.name);
            if (firstChapterListing({id}, "LocationsIDs") == chapter.number)
                addPicture(w, folder + "Locations/", ArtKind::LocationPicture, l.sprite,
                           [&] { return encodePng(locationBackground(l)); });
            // The insert comes last on purpose: a location whose ambience is not packed must not
            // claim the sound, or a later location that does pack it would be skipped.
            if (l.ambience.empty() || !l.ambiencePacked || !sounds.insert(l.ambience).second) continue;
            std::set<std::string> sharing;
            for (auto& other : book_.locations)
                if (other.ambience == l.ambience) sharing.insert(compiled_.locationIds.at(other.name));
            if (firstChapterListing(sharing, "LocationsIDs") != chapter.number) continue;
            // A given file keeps its own file name and extension, while a generated one is named
            // after the ambience. The ambience name is passed along in both cases.
            auto found = given(ArtKind::Ambience, l.ambience);
            auto bytes = found ? readFileBytes(found->file) : std::nullopt;
            if (bytes)
                w.add(folder + "Sounds/" + found->file.filename().string(), "audio", *bytes, {}, l.ambience);
            else
                w.add(folder + "Sounds/" + l.ambience + ".wav", "audio", ambienceClip(l.ambience), {},
                      l.ambience);
        }
        // The set drops repeated cards and gives a sorted order that does not depend on where the
        // chapter uses them.
        std::set<std::string> cards(chapter.cards.begin(), chapter.cards.end());
        for (auto& card : cards) {
            // The card and its "_preview" picture are looked up separately, so one may be given
            // while the other is drawn.
            addPicture(w, folder + "Resources/", ArtKind::Card, card,
                       [&] { return encodePng(cardPicture(card, false)); });
            addPicture(w, folder + "Resources/", ArtKind::Card, card + "_preview",
                       [&] { return encodePng(cardPicture(card, true)); });
        }
        return w;
    }

    // With no art folder set, nothing is found and everything is generated.
    std::optional<FoundArt> given(ArtKind kind, const std::string& name) const {
        return options_.art ? options_.art->find({kind, name}) : std::nullopt;
    }

    // A picture as given, or drawn when there is none.
    template <class Draw>
    void addPicture(BundleWriter& w, const std::string& folder, ArtKind kind, const std::string& name,
                    Draw draw) {
        // An unreadable file counts as none. The draw callback runs only in that case, so no
        // picture is drawn in vain.
        auto found = given(kind, name);
        auto bytes = found ? readFileBytes(found->file) : std::nullopt;
        if (bytes)
            w.add(folder + found->file.filename().string(), "sprite", *bytes, {}, name);
        else
            w.add(folder + name + ".png", "sprite", draw(), {}, name);
    }

    const Book& book_;
    const CompiledBook& compiled_;
    const PackOptions& options_;
    std::string root_;
};

} // namespace

std::vector<PackedBundle> packBook(const Book& book, const CompiledBook& compiled,
                                   const PackOptions& options) {
    return BookPacker(book, compiled, options).run();
}

PackedBundle packPreview(const Book& book, const CompiledBook& compiled, const PackOptions& options) {
    return BookPacker(book, compiled, options).previewBundle();
}

// Stops at the first failed write and returns its error; bundles written before that stay on disk.
engine::Result<std::vector<std::string>> writeBundles(const std::vector<PackedBundle>& bundles,
                                                      const PackOptions& options) {
    std::vector<std::string> keys;
    for (auto& b : bundles) {
        if (!options.serverDir.empty()) {
            auto written = b.contents.write(options.serverDir / "bundles" / "android" / b.key);
            if (!written) return engine::fail(written.error());
        }
        // The packaged copy is in addition to the server copy, and here the key alone is the path.
        if (!options.packagedDir.empty() && isProbedLocally(b.key)) {
            auto written = b.contents.write(options.packagedDir / b.key);
            if (!written) return engine::fail(written.error());
        }
        // Added even when both folders are empty and nothing was written.
        keys.push_back(b.key);
    }
    return keys;
}

} // namespace bookc
