/*
 * Plain records whose Fields() hands each member to a visitor under a text key, so the visitor
 * decides what is done with them and a renamed key changes the data format.
 */
#pragma once
// The avatar gallery's files on the content server ("Avatars/...").
#include <string>
#include <vector>

struct AvatarGalleryData {
    struct CommonList {
        std::vector<std::string> avatars;
        template <class V> void Fields(V& v) { v("avatars", avatars); }
    };

    struct StoriesList {
        std::vector<std::string> stories; // folder names
        template <class V> void Fields(V& v) { v("stories", stories); }
    };

    struct Hero {
        std::string name;
        // A leading "Sec_" makes AvatarView put the folder name in its place.
        std::string imageName;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("imageName", imageName);
        }
    };

    struct Story {
        // Shown as the group's title; images are loaded by folderName instead.
        std::string name;
        std::string folderName;
        std::vector<Hero> heroes;
        template <class V> void Fields(V& v) {
            v("name", name);
            v("folderName", folderName);
            v("heroes", heroes);
        }
    };

    std::vector<Story> stories;
    template <class V> void Fields(V& v) { v("stories", stories); }
};
