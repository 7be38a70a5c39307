#pragma once
// The chapter editor's hero strip: the narration's chip, the main hero's slot (an add
// control while he is not created), one chip per further hero of the chapter and an
// add-hero control; the selected chip's hero speaks new lines.
#include "chat/HeroPresenter.h"
#include "chat/StoryModel.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <map>

class CharacterList : public engine::Component {
  public:
    using Hero = StoryModel::Data::Hero;

    engine::Ref<engine::Image> selectedHeroImage;
    engine::Ref<engine::Object> heroTemplate;
    engine::Ref<HeroPresenter> mainChar;
    engine::Ref<HeroPresenter> narrationChar;
    engine::Ref<engine::Object> addMainChar;
    // The further heroes' chips; its last child is the add-hero control.
    engine::Ref<engine::Object> container;
    engine::Ref<engine::Object> bigInput, addChar;
    std::map<int, engine::Ref<HeroPresenter>> heroPresenterDictionary;

    const Hero& SelectedCharecter() const { return selectedCharecter_; }

    void Init();
    void AddHero(const Hero& hero);
    void OnDeleteHero(int heroId);
    void OnUpdateHero(const Hero& hero);
    void Select(int id);
    void OnSelect(const Hero& hero);

    template <class V> void fields(V& v) {
        v("selectedHeroImage", selectedHeroImage);
        v("heroTemplate", heroTemplate);
        v("mainChar", mainChar);
        v("narrationChar", narrationChar);
        v("addMainChar", addMainChar);
        v("container", container);
        v("bigInput", bigInput);
        v("addChar", addChar);
    }

  private:
    std::function<void(const Hero&)> Handler();
    void ForceLayout();
    Hero selectedCharecter_;
};

ENGINE_REGISTER_COMPONENT(CharacterList, engine::Component, "CharacterList");
