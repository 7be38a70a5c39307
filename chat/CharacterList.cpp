/*
 * Keeps the strip of hero chips in step with the open chapter. Hero 0 is the narrator and hero 1
 * the main hero, both with fixed chips; higher ids get chips copied from a template and kept in
 * heroPresenterDictionary. Chips are given a handler leading to OnSelect, which stores the chosen
 * hero, loads the portrait and unmarks other chips.
 */
#include "chat/CharacterList.h"

#include "chat/StoryContainer.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/ui/LayoutScheduler.h"
#include "foundation/OwnDebug.h"

std::function<void(const CharacterList::Hero&)> CharacterList::Handler() {
    engine::Ref<CharacterList> self(this);
    // The chips keep this function, so it tests the list again when called.
    return [self](const Hero& hero) {
        if (self) self->OnSelect(hero);
    };
}

void CharacterList::ForceLayout() {
    if (container) engine::rebuildLayoutNow(*container);
}

void CharacterList::Init() {
    if (container) {
        // Every chip goes; the add-hero control (the last child) stays.
        for (size_t i = 0; i + 1 < container->childCount(); ++i)
            engine::destroy(*container->child(i));
    }
    heroPresenterDictionary.clear();
    // The main chip starts hidden with its add control shown; AddHero swaps them if hero 1 has a
    // name.
    if (mainChar) mainChar->object().setActive(false);
    if (addMainChar) addMainChar->setActive(true);
    StoryContainer* stories = StoryContainer::Main;
    if (stories && stories->ChapterData()) {
        for (int id : stories->ChapterData()->heroesIds) {
            const Hero* hero = stories->GetHero(id);
            if (!hero) continue;
            if (id == 0) {
                if (narrationChar) narrationChar->Setup(*hero, Handler());
            } else {
                AddHero(*hero);
            }
        }
    }
    // Comes after the loop, because AddHero selects each chip it adds and the narrator should be
    // the final choice.
    if (narrationChar) narrationChar->Select();
    ForceLayout();
}

void CharacterList::AddHero(const Hero& hero) {
    OwnDebug::Log("AddHero: " + std::to_string(hero.id), 0);
    // The narrator's chip is set up in Init, so 0 and negative ids are turned away.
    if (hero.id <= 0) return;
    if (hero.id == 1) {
        // An unnamed main hero counts as not created yet, and the add control stays.
        if (hero.name.empty() || !mainChar) return;
        mainChar->Setup(hero, Handler());
        mainChar->object().setActive(true);
        if (addMainChar) addMainChar->setActive(false);
        mainChar->Select();
        return;
    }
    if (!heroTemplate || !container) return;
    engine::Object& chipObject = engine::instantiate(*heroTemplate, container.get());
    chipObject.setActive(true);
    // After the chips, before the add control (chips destroyed this frame are still children).
    chipObject.setSiblingIndex(container->childCount() - 2);
    HeroPresenter* chip = chipObject.getComponent<HeroPresenter>();
    if (!chip) return;
    chip->Setup(hero, Handler());
    chip->Select();
    heroPresenterDictionary[hero.id] = chip;
    ForceLayout();
}

void CharacterList::OnSelect(const Hero& hero) {
    OwnDebug::Log("On select: " + std::to_string(hero.id));
    // A copy, so it must be refreshed after a hero is edited; OnUpdateHero does so by calling
    // OnSelect.
    selectedCharecter_ = hero;
    if (StoryContainer* stories = StoryContainer::Main; stories && selectedHeroImage) {
        engine::Ref<engine::Image> target = selectedHeroImage;
        // Captures the image alone, so the answer does not depend on this list.
        stories->LoadHeroImage(hero.id, hero.imageName, [target](const StoryContainer::SpritePtr& sprite) {
            if (target) target->setSprite(sprite);
        });
    }
    if (narrationChar) narrationChar->Unselect();
    if (hero.id != 1 && mainChar) mainChar->Unselect();
    for (auto& [id, chip] : heroPresenterDictionary)
        if (id != hero.id && chip) chip->Unselect();
}

void CharacterList::Select(int id) {
    if (id == 0) {
        if (narrationChar) narrationChar->Select();
        return;
    }
    if (id == 1) {
        if (mainChar) mainChar->Select();
        return;
    }
    // An id without a chip leaves the selection as it was.
    auto it = heroPresenterDictionary.find(id);
    if (it != heroPresenterDictionary.end() && it->second) it->second->Select();
}

void CharacterList::OnDeleteHero(int heroId) {
    OwnDebug::Log("OnDeleteHero hero");
    if (heroId == 1) {
        // The main chip is fixed, so it is hidden for reuse, while other chips are destroyed and
        // forgotten.
        if (mainChar) mainChar->object().setActive(false);
        if (addMainChar) addMainChar->setActive(true);
    } else if (auto it = heroPresenterDictionary.find(heroId); it != heroPresenterDictionary.end()) {
        if (it->second) engine::destroy(it->second->object());
        heroPresenterDictionary.erase(it);
    }
    // Falls back to the narrator whichever hero was deleted, so the deleted one does not stay
    // chosen.
    if (narrationChar) narrationChar->Select();
    ForceLayout();
}

void CharacterList::OnUpdateHero(const Hero& hero) {
    OwnDebug::Log("OnUpdateHero " + std::to_string(hero.id));
    for (auto& [id, chip] : heroPresenterDictionary)
        OwnDebug::Log("Key " + std::to_string(id) + " value " + (chip ? chip->object().name() : "none"));
    if (hero.id == 1) {
        if (mainChar) mainChar->Setup(hero, Handler());
    } else if (auto it = heroPresenterDictionary.find(hero.id); it != heroPresenterDictionary.end() && it->second) {
        it->second->Setup(hero, Handler());
    }
    // An edited hero also becomes the selected one, which renews the stored copy and the portrait.
    OnSelect(hero);
}
