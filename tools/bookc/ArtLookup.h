#pragma once
// The pictures and sounds a book names, looked up by name in a folder (and every folder
// below it): location pictures ("SpriteName".png/.jpg), ambience clips ("SoundIdleName"
// .wav/.ogg), character atlases (each name of "AtlasFileName": a .png with its sprite list
// beside it, "<name>.json" = {"sprites":[{"name","x","y","w","h","pivotX","pivotY"}]}) and
// card pictures ("Cards.<name>" and "Cards.<name>_preview"). What the folder lacks is drawn
// by the packer.
#include "engine/base/Result.h"
#include "tools/bookc/BundleWriter.h"
#include "tools/bookc/Compiler.h"
#include "tools/bookc/Diagnostics.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bookc {

enum class ArtKind { LocationPicture, Ambience, Atlas, Card };

struct ArtNeed {
    ArtKind kind;
    std::string name;
};

// "location picture", "ambience clip", "character atlas", "card picture".
const char* artKindName(ArtKind kind);

// Every picture and sound the book's files name, each once.
std::vector<ArtNeed> artNeeds(const Book& book, const CompiledBook& compiled);

struct FoundArt {
    ArtNeed need;
    std::filesystem::path file;    // the picture or clip
    std::filesystem::path sprites; // atlases: the sprite list
};

class ArtFolder {
  public:
    ArtFolder() = default;
    explicit ArtFolder(const std::filesystem::path& root);
    bool empty() const { return files_.empty(); }

    // The files for a need, when the folder holds them.
    std::optional<FoundArt> find(const ArtNeed& need) const;

  private:
    std::map<std::string, std::filesystem::path> files_; // by file name, the first in path order
};

struct ArtReport {
    std::vector<FoundArt> found;
    std::vector<ArtNeed> generated;
    Diagnostics problems; // found files that are not what their name says
};

ArtReport lookUpArt(const Book& book, const CompiledBook& compiled, const ArtFolder& folder);

// Copies what was found into `artDir`, where the packer looks for it.
engine::Result<void> copyArt(const ArtReport& report, const std::filesystem::path& artDir);

// An atlas's sprite list; nullopt when the file is not one.
std::optional<std::vector<SpriteRect>> readSpriteList(const std::filesystem::path& file);

} // namespace bookc
