/*
 * Holds the limits with working defaults, so a default-built instance is usable: BigInput falls
 * back to one, and so to 300 characters per line, when there is no ModuleC.
 */
#pragma once
// Text and size limits of the authoring side.
struct ChapterSettingsGO {
    int StoryNameLimit = 40;
    int MinReplicasCountLimit = 5;
    int MinCharInChaapter = 1000;
    int MaxReplicasCountLimit = 200;
    int MaxCharInReplicaLimit = 300;
    int NameCharLimit = 40;
    int DescriptionCharLimit = 40;
    int AuthorDescriptionCharLimit = 300;
    int HeroNameLimit = 30;

    // Passes each field under its own name, odd spellings included; renaming a key changes what
    // the visitor sees.
    template <class V> void Fields(V& v) {
        v("StoryNameLimit", StoryNameLimit);
        v("MinReplicasCountLimit", MinReplicasCountLimit);
        v("MinCharInChaapter", MinCharInChaapter);
        v("MaxReplicasCountLimit", MaxReplicasCountLimit);
        v("MaxCharInReplicaLimit", MaxCharInReplicaLimit);
        v("NameCharLimit", NameCharLimit);
        v("DescriptionCharLimit", DescriptionCharLimit);
        v("AuthorDescriptionCharLimit", AuthorDescriptionCharLimit);
        v("HeroNameLimit", HeroNameLimit);
    }
};
