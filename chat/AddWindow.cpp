/*
 * Runs the window in which a hero gets a name and a portrait. One Init overload prepares it for
 * editing and the other for creating, and each stores its own callbacks and drops those of the
 * other mode. A picture arrives later from one of two galleries and sets avatarSelected, which
 * OnOk requires. OnOk checks the input, hides the window and then passes the result to the stored
 * callback.
 */
#include "chat/AddWindow.h"

#include "chat/AvatarGallery.h"
#include "chat/DialogMenu.h"
#include "chat/DownMenu.h"
#include "chat/ImageFromGallery.h"
#include "chat/LetterCounter.h"
#include "chat/LoadingView.h"
#include "chat/ModuleC.h"
#include "chat/StoryContainer.h"
#include "chat/Tost.h"
#include "engine/core/Object.h"
#include "foundation/Extensions.h"
#include "foundation/Getter.h"
#include "foundation/Localiz.h"
#include "foundation/PrefabFactory.h"

namespace {

int HeroNameLimit() {
    // Without a module the limit comes from default-constructed settings, so there is a usable
    // value either way.
    ModuleC* module = ModuleC::Instance.get();
    return module ? module->ChapterSettings.HeroNameLimit : ChapterSettingsGO{}.HeroNameLimit;
}

void Toast(const std::string& key) {
    if (Tost* tost = Tost::Instance.get()) tost->Show(Localiz::G(key));
}

// The packed default portrait, cut to a square around its centre at the portrait size.
AddWindow::SpritePtr DefaultHeroImage() {
    UISpritePtr packed = UIResourceFolders::LoadSprite("QuorelleLoveStoriesSprites/Chat/default_hero_image");
    // Gives null when the packed sprite or its texture is missing, so callers must accept a window
    // without a default portrait.
    if (!packed || !packed->texture) return nullptr;
    auto square =
        Extensions::MyResize(packed->texture.get(), ImageFromGallery::HeroWidth, ImageFromGallery::HeroHeight);
    return square ? engine::Sprite::fromTexture(square, "default_hero_image") : nullptr;
}

} // namespace

void AddWindow::onEnable() {
    // The character limit is set the first time the window is enabled and not again; OnOk reads
    // the limit afresh when it checks the name.
    if (shown_) return;
    shown_ = true;
    if (inputText) inputText->setCharacterLimit(HeroNameLimit());
}

void AddWindow::ShowImage(SpritePtr sprite) {
    if (!inputImage) return;
    inputImage->setSprite(std::move(sprite));
    // Clear and the creating Init switch the picture's object off, so it has to be switched on
    // again along with the new sprite.
    inputImage->object().setActive(true);
}

// Empties the visible input and the avatar mark but leaves mode, hero id and callbacks as they
// are; the next Init sets those.
void AddWindow::Clear() {
    if (inputText) inputText->setText("");
    if (inputImage) {
        inputImage->setSprite(std::shared_ptr<const engine::Sprite>());
        inputImage->object().setActive(false);
    }
    avatarSelected = false;
}

void AddWindow::Init(const StoryModel::Data::Hero& hero, SpritePtr sprite, UpdateAction update,
                     DeleteAction remove) {
    if (title) title->setText(Localiz::G("chat_edit"));
    newHero = false;
    // The hero with id 1 is the main one.
    isMain = hero.id == 1;
    ShowImage(std::move(sprite));
    // The hero already has a portrait, so OK must work without picking a new one.
    avatarSelected = true;
    if (inputText) inputText->setText(hero.name);
    heroId = hero.id;
    onUpdate = std::move(update);
    onDelete = std::move(remove);
    onCreate = nullptr;
    if (deleteButton) deleteButton->setActive(true);
    if (cancelButton) cancelButton->setActive(false);
}

void AddWindow::Init(bool main, CreateAction create) {
    if (title) title->setText(Localiz::G("chat_add_hero"));
    newHero = true;
    isMain = main;
    onCreate = std::move(create);
    onUpdate = nullptr;
    onDelete = nullptr;
    if (deleteButton) deleteButton->setActive(false);
    if (cancelButton) cancelButton->setActive(true);
    if (inputText) inputText->setText("");
    if (inputImage) {
        inputImage->object().setActive(false);
        // The default portrait is assigned while its object is hidden, and avatarSelected stays
        // false. OnOk therefore keeps asking for a picture until a gallery supplies one.
        inputImage->setSprite(DefaultHeroImage());
    }
    avatarSelected = false;
}

void AddWindow::SelectAvatar() {
    ChatStories::MenuController* menu = ChatStories::MenuController::Instance();
    if (!menu) return;
    // The menu entries may run after the window is gone, so they hold a Ref and test it instead of
    // capturing this.
    engine::Ref<AddWindow> self(this);
    menu->OpenMenu({{"chat_gallery", [self] { if (self) self->OpenAvatarGallery(); }, false},
                    {"chat_phone_galery", [self] { if (self) self->OpenExplorer(); }, false}});
}

void AddWindow::OpenExplorer() {
    ImageFromGallery* picker = ImageFromGallery::Instance();
    if (!picker) return;
    engine::Ref<AddWindow> self(this);
    picker->GetImage(ImageFromGallery::HeroWidth, ImageFromGallery::HeroHeight,
                     [self](ImageFromGallery::SpritePtr picture) {
                         // A null picture leaves the earlier portrait and its mark untouched.
                         if (!self || !picture) return;
                         self->ShowImage(std::move(picture));
                         self->avatarSelected = true;
                     });
}

void AddWindow::OpenAvatarGallery() {
    // The loading view goes up before the gallery is created. The gallery's first callback takes
    // it down, or the branch below does if the prefab has no AvatarGallery, as nothing else here
    // would.
    if (LoadingView* loading = LoadingView::Instance()) loading->Show();
    engine::Object& made = PrefabFactory::CreatePrefab(avatarGallery, object().parent());
    made.setActive(true);
    AvatarGallery* gallery = made.getComponent<AvatarGallery>();
    if (!gallery) {
        if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
        return;
    }
    engine::Ref<AddWindow> self(this);
    gallery->Init(
        [] {
            if (LoadingView* loading = LoadingView::Instance()) loading->Hide();
        },
        [self](const std::string& name, const AvatarGallery::SpritePtr& sprite) {
            if (!self) return;
            // A gallery portrait may bring a name with it; an empty one keeps what the player
            // typed.
            if (!name.empty() && self->inputText) self->inputText->setText(name);
            self->ShowImage(std::const_pointer_cast<engine::Sprite>(sprite));
            self->avatarSelected = true;
        });
}

// Checks the name's length, then its words, then the picture, and stops at the first failure with
// a toast. The window stays open with its input, so the player can correct it.
void AddWindow::OnOk() {
    const std::string name = inputText ? inputText->text() : std::string();
    if (name.empty() || LetterCount(name) > HeroNameLimit()) {
        Toast("chat_select_name");
        return;
    }
    if (Censor::HaveBadWords(name)) {
        Toast("chat_bad_words_in_name");
        return;
    }
    // Takes the sprite from the image on screen, and the shared pointer keeps it alive after Clear
    // removes it from there.
    SpritePtr sprite = inputImage ? std::const_pointer_cast<engine::Sprite>(inputImage->sprite()) : nullptr;
    if (!sprite || !avatarSelected) {
        Toast("chat_select_image");
        return;
    }
    // The actions may reopen this window; take them before clearing.
    if (newHero) {
        CreateAction create = onCreate;
        const bool main = isMain;
        Clear();
        // Hiding comes before the callback: if the callback opens this window again, a later
        // setActive(false) would close it at once.
        object().setActive(false);
        if (create) create(main, name, sprite);
    } else {
        UpdateAction update = onUpdate;
        const int id = heroId;
        Clear();
        object().setActive(false);
        if (update) update(id, name, sprite);
    }
}

void AddWindow::OnCancel() {
    Clear();
    object().setActive(false);
}

void AddWindow::OnDelete() {
    // The fields are not cleared here, so when the player declines, the window returns with its
    // input intact.
    object().setActive(false);
    DialogMenu* dialog = DialogMenu::Instance.get();
    if (!dialog) return;
    engine::Ref<AddWindow> self(this);
    // Copies of the action and id let the confirmation work even if the window has been destroyed
    // or set up for another hero meanwhile.
    DeleteAction remove = onDelete;
    const int id = heroId;
    dialog->Open(
        Localiz::G("chat_confirm_hero_delete"),
        [remove, id] {
            if (remove) remove(id);
        },
        [self] {
            if (self) self->object().setActive(true);
        });
}
