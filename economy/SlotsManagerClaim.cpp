// The slot machine's win panel and claim: the panel grows in, Claim flies the won icons to
// the home counters while the plates count down, and the panel shrinks away. The win was
// credited when the spin drew it.
#include "economy/DiamondsLauncher.h"
#include "economy/RewardsLinks.h"
#include "economy/SlotsManager.h"
#include "foundation/Localiz.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"
#include "foundation/SoundController.h"

#include <algorithm>
#include <cmath>

namespace {

// A currency absent from the win counts as 0, so a spin that won nothing needs no special case.
int Won(const CurrencyChange& win, EShopSection section) {
    auto it = win.find(section);
    return it == win.end() ? 0 : it->second;
}

// Compares the squared distance, so 1e-10 allows a distance of 0.00001 over the three axes
// together.
bool Reached(engine::Vec3 scale, float target) {
    const float dx = scale.x - target, dy = scale.y - target, dz = scale.z - target;
    return dx * dx + dy * dy + dz * dz < 1e-10f;
}

float Alpha(engine::Image* image) {
    return image ? image->color().a : 0.0f;
}
void SetAlpha(engine::Image* image, float a) {
    if (image) image->setColor({0, 0, 0, a});
}

} // namespace

// Prepares the panel for the win in playerPayoffDictionary, grows it and then darkens its overlay.
// The claim button is switched on before the growing starts, so OnClickClaim may stop this routine
// at one of the frame waits below.
engine::Routine SlotsManager::RunWinPopUp() {
    co_await engine::waitSeconds(0.5);
    engine::Object* panel = rewardPanelPopUp.get();
    if (!panel) co_return;
    if (engine::Button* b = claimButton.get()) b->setInteractable(true);
    for (auto [plate, text, section] :
         {std::tuple{ticketsRewardTransform.get(), ticketsRewardValue.get(), EShopSection::Tickets},
          std::tuple{heartsRewardTransform.get(), heartsRewardValue.get(), EShopSection::Hearts}}) {
        if (plate) {
            // An earlier claim leaves the plates shrunk by OnIconLanded and hidden by
            // OnFlightEnded, so both are undone here.
            plate->setActive(true);
            plate->setLocalScale({1, 1, 1});
        }
        if (text) text->setText(std::to_string(Won(playerPayoffDictionary, section)));
    }
    if (engine::TextElement* header = winHeaderText.get()) {
        const bool won = Won(playerPayoffDictionary, EShopSection::Hearts) + Won(playerPayoffDictionary, EShopSection::Tickets) > 0;
        header->setText(Localiz::G(won ? "SlotsWinTitle" : "SlotsNoWinTitle"));
    }
    panel->setLocalScale({0, 0, 0});
    panel->setActive(true);
    if (engine::Image* badge = jokerImage.get()) {
        badge->object().setActive(IsJackPot());
        if (IsJackPot()) badge->setSprite(IsSuperJackPot() ? superJackPot : jackPot);
    }
    // Measured once, so the steps stay equal for the whole animation. With a frame of 1/60 second
    // and popUpSpeed 3 a step is 0.05: about 20 frames to grow and 16 more to darken to 0.8.
    const float step = static_cast<float>(engine().time().deltaTime()) * popUpSpeed;
    engine::Image* overlay = panel->getComponent<engine::Image>();
    SetAlpha(overlay, 0);
    while (!Reached(panel->rect().localScale, 1)) {
        engine::Vec3 s = panel->rect().localScale;
        s = {s.x + step, s.y + step, s.z + step};
        // Clamping to exactly 1 keeps an overshoot from missing Reached and growing on for ever.
        if (s.x >= 1) s = {1, 1, 1};
        panel->setLocalScale(s);
        co_await engine::nextFrame();
    }
    while (Alpha(overlay) < 0.8f) {
        SetAlpha(overlay, std::min(Alpha(overlay) + step, 0.8f));
        co_await engine::nextFrame();
    }
}

void SlotsManager::ShowWin() {
    winPopUp_ = startRoutine(RunWinPopUp());
}

void SlotsManager::OnClickClaim() {
    // A claim pressed while the panel still grows in: the claim's fade and shrink take over.
    winPopUp_.stop();
    if (engine::Button* b = claimButton.get()) b->setInteractable(false);
    startRoutine(WinAnimatiomPlay());
    // The next spin may begin while this claim still flies, which is why the landings count from
    // claimWin_ and not from playerPayoffDictionary.
    SetReelButttonsInteractable(true);
}

void SlotsManager::PlayAnimation(int index, int value, const engine::AssetRef& icon, engine::Object* target,
                                 engine::Object* start) {
    if (index < 0 || index >= static_cast<int>(currencyLauncher.size())) return;
    DiamondsLauncher* launcher = currencyLauncher[static_cast<size_t>(index)].get();
    if (!launcher || !start) return;
    engine::Object& holder = engine().createObject("FlightHolder", &launcher->object());
    holder.setRect({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, 0, 0, {1, 1, 1}});
    // Stand the holder at the start plate's centre.
    const engine::Vec2 from = DiamondAnimation::CentredPosition(*start);
    // The holder has to be placed in the launcher's own space: the root's centre turns the centred
    // position into a screen point, which is then converted. If the conversion fails, the holder
    // stays where the rect above put it.
    const engine::Vec2 screen = from + engine::RectTransform(holder.root()).worldBounds().center();
    if (auto local = engine::RectTransform(launcher->object()).screenToLocal(screen))
        engine::RectTransform(holder).setLocalPosition(*local);
    // Without a counter to fly to, the icons aim at 0, 0.
    const engine::Vec2 to = target ? DiamondAnimation::CentredPosition(*target) : engine::Vec2{};
    launcher->Init();
    launcher->Play(value, icon.resolve<const engine::Sprite>(), to.x, to.y, &holder, 1);
}

engine::Routine SlotsManager::WinAnimatiomPlay() {
    // The win of this claim: a spin that ends while the claim runs has its own.
    claimWin_ = playerPayoffDictionary;
    const CurrencyChange win = claimWin_;
    const int tickets = Won(win, EShopSection::Tickets), hearts = Won(win, EShopSection::Hearts);
    countFlownnCurrency = 0;
    // Counts the currencies won: 5 tickets and no hearts give 1. A win of nothing gives 0, and
    // then the wait below ends at once.
    claimFlights_ = (tickets > 0) + (hearts > 0);
    auto counterParent = [](engine::TextElement* counter) {
        return counter ? counter->object().parent() : nullptr;
    };
    const engine::AssetRef none{"sprite", ""};
    PlayAnimation(0, tickets, currrencySpriteArray.size() > 0 ? currrencySpriteArray[0] : none,
                  counterParent(RewardsLinks::Get(RewardsLinks::ticketsCounter)),
                  ticketsRewardTransform.get());
    PlayAnimation(1, hearts, currrencySpriteArray.size() > 1 ? currrencySpriteArray[1] : none,
                  counterParent(RewardsLinks::Get(RewardsLinks::heartsCounter)), heartsRewardTransform.get());
    // A small win (under 2 in all) waits for its flights to land instead of for ever.
    if (tickets + hearts < 2)
        co_await engine::waitWhile([this] { return countFlownnCurrency < claimFlights_; });
    // A win of 2 or more comes here without waiting, so its panel closes on its own time and not
    // on the landing of the icons.
    co_await engine::waitSeconds(0.5);
    engine::Object* panel = rewardPanelPopUp.get();
    if (!panel) co_return;
    const float step = static_cast<float>(engine().time().deltaTime()) * popUpSpeed;
    engine::Image* overlay = panel->getComponent<engine::Image>();
    // The clamp to 0 lets this exact comparison end the loop. A claim pressed before the overlay
    // began to darken finds alpha 0 and goes straight to the shrinking, from whatever scale the
    // panel had reached.
    while (Alpha(overlay) != 0) {
        SetAlpha(overlay, std::max(Alpha(overlay) - step, 0.0f));
        co_await engine::nextFrame();
    }
    while (!Reached(panel->rect().localScale, 0)) {
        engine::Vec3 s = panel->rect().localScale;
        s = {s.x - step, s.y - step, s.z - step};
        // The three axes shrink by equal steps, so x decides for all of them; stopping at 0 keeps
        // the scale from turning negative.
        if (s.x <= 0) {
            panel->setLocalScale({0, 0, 0});
            panel->setActive(false);
            break;
        }
        panel->setLocalScale(s);
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
}

void SlotsManager::OnIconLanded(int& landed, int won, engine::TextElement* value, engine::Object* plate) {
    landed += 1;
    SoundC::Play(GameSoundE::M_CoinAddedToAccount);
    // Up to 20 won, an icon takes off 1 and the plate loses 1/won of its size. Above that an icon
    // takes off won / 20 rounded down: for 50 that is 2, so after 20 landings the text reads 10
    // while the plate is at scale 0, and OnFlightEnded then clears the text.
    const int drop = won <= 20 ? 1 : won / 20;
    // The max keeps a landing with nothing won from dividing by zero.
    const float shrink = won <= 20 ? 1.0f / static_cast<float>(std::max(won, 1)) : 0.05f;
    if (value) value->setText(std::to_string(won - drop * landed));
    const float s = std::max(1 - shrink * static_cast<float>(landed), 0.0f);
    if (plate) plate->setLocalScale({s, s, 0});
}

void SlotsManager::OnTicketsFinish() {
    OnIconLanded(countTicketsFly, Won(claimWin_, EShopSection::Tickets), ticketsRewardValue.get(),
                 ticketsRewardTransform.get());
}

void SlotsManager::OnHeartsFinish() {
    OnIconLanded(countHeartsFly, Won(claimWin_, EShopSection::Hearts), heartsRewardValue.get(),
                 heartsRewardTransform.get());
}

// Runs when a currency's flight is over and readies the launcher and the landing count for the
// next claim. The raised countFlownnCurrency is what lets WinAnimatiomPlay go on after a win of 1.
void SlotsManager::OnFlightEnded(int& landed, int launcherIndex, engine::TextElement* value,
                                 engine::Object* plate) {
    countFlownnCurrency += 1;
    landed = 0;
    // The index comes from a listener bound to the launcher at that place, so currencyLauncher
    // must not be shortened while listeners are bound.
    if (DiamondsLauncher* launcher = currencyLauncher[static_cast<size_t>(launcherIndex)].get()) {
        // The children include the FlightHolder that PlayAnimation made, so holders do not pile up
        // from claim to claim.
        engine::destroyAllChildren(launcher->object());
        launcher->counter = 0;
    }
    if (value) value->setText("");
    if (plate) plate->setActive(false);
}

void SlotsManager::OnAnimationTicketsFinish() {
    OnFlightEnded(countTicketsFly, 0, ticketsRewardValue.get(), ticketsRewardTransform.get());
}

void SlotsManager::OnAnimationHeartsFinish() {
    OnFlightEnded(countHeartsFly, 1, heartsRewardValue.get(), heartsRewardTransform.get());
}
