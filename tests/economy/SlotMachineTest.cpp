// The slot machine page against the stand-in's pay table: spin prices, draws, the win
// credited and saved when drawn, the reels' stop, and the claim with the flight of
// currency icons to the home counters; a second tap, leaving early, no pay table.
#include "RewardsFixture.h"

#include "economy/DiamondsLauncher.h"
#include "engine/json/Json.h"
#include "story/ServerManager.h"

namespace rewards_test {
namespace {

// Tests open the page with open(), add hearts with giveHearts, script the draws and press a button
// through spin. The script must be set before the press, because the draws are taken while the
// spin runs.
class SlotMachine : public RewardsTest {
  protected:
    // Filled in place of opening the real store, so a test can check which section was asked for
    // and from where.
    std::vector<std::pair<EShopSection, PurchaseSourceEnum>> storeRequests;
    SlotsManager* slots = nullptr;

    SlotMachine() {
        ServerManager::JsonData.valuesBox.toEnableSlots = true;
        StoreHandler::storePopUpBuilder = [this](EShopSection s, PurchaseSourceEnum p) {
            storeRequests.emplace_back(s, p);
        };
    }
    // The builder is static and holds this fixture's address, so it must be cleared before the
    // fixture goes.
    ~SlotMachine() override { StoreHandler::storePopUpBuilder = nullptr; }

    void open() {
        home->OnClickSlotButton();
        // Looked up at each opening, since a test may have destroyed the former page. The true
        // argument lets the search find inactive objects as well.
        slots = pages->getComponentInChildren<SlotsManager>(true);
        ASSERT_NE(slots, nullptr);
        // The download's waiting pop-up goes once the sheet has been read (or refused).
        ASSERT_TRUE(pump([] { return !WaitingPopUpHandler::waitingPopUp; }));
        // Gives the page time to finish opening before a test presses anything.
        step(30);
    }
    void giveHearts(int n) { sls->UseCurrencies({{EShopSection::Hearts, n}}); }
    // Presses a spin button and runs until the win panel takes the claim.
    bool spin(engine::Button* button) {
        // The hearts for the price must already be there; otherwise the store is asked for, no win
        // panel comes and the pump ends with false after 3000 frames or ten seconds.
        button->onClick().invoke();
        return pump(
            [this] { return slots->claimButton->interactable() && slots->rewardPanelPopUp->activeSelf(); },
            3000);
    }
    std::string text(const engine::Ref<engine::TextElement>& t) { return t->text(); }
};

TEST_F(SlotMachine, OpensWithThePricesOfThePayTable) {
    open();
    EXPECT_EQ(text(slots->valueToSpeenX1Text), "30");
    EXPECT_EQ(text(slots->valueToSpeenX5Text), "150");
    EXPECT_FALSE(slots->rewardPanelPopUp->activeSelf());
    EXPECT_EQ(WaitingPopUpHandler::waitingPopUp.get(), nullptr) << "the download's waiting pop-up is gone";
    // The server's count shows that one opening makes one download.
    EXPECT_EQ(server->countRequests("/spreadsheets/d/good/export"), 1u);
    // A second opening downloads again and replaces the rows.
    slots->Hide();
    step(40);
    // Empties the static prices and rows, so that what is checked below can only come from the
    // second download.
    SlotsManager::ResetForTests();
    open();
    EXPECT_EQ(server->countRequests("/spreadsheets/d/good/export"), 2u);
    EXPECT_EQ(CSVLoader::SlotTableDataList.size(), 27u);
}

TEST_F(SlotMachine, TooFewHeartsOpensTheStoreAndChargesNothing) {
    open();
    sls->Hearts = 29; // one below the x1 price
    const int tickets = sls->Tickets;
    // With 29 hearts against a price of 30, the press must end in a single store request, leave
    // both balances alone and give the button back.
    slots->speenX1Button->onClick().invoke();
    step(40);
    EXPECT_EQ(storeRequests, (std::vector<std::pair<EShopSection, PurchaseSourceEnum>>{
                                 {EShopSection::Hearts, PurchaseSourceEnum::Slots}}));
    EXPECT_EQ(sls->Hearts, 29);
    EXPECT_EQ(sls->Tickets, tickets);
    EXPECT_TRUE(slots->speenX1Button->interactable());
}

TEST_F(SlotMachine, AnX1SpinPaysItsRowsX1WinWhenDrawnAndAnX5SpinTheX5One) {
    open();
    giveHearts(200);
    const int hearts = sls->Hearts, tickets = sls->Tickets;
    // Decider 50 (no jackpot), the unused draw, Joker Heart Ticket, cycles 3 4 5.
    scriptInts({50, 1, 0, 1, 2, 3, 4, 5});
    ASSERT_TRUE(spin(slots->speenX1Button.get()));
    EXPECT_EQ(sls->Hearts, hearts - 30 + 3) << "the price, and the win credited when drawn";
    // The price is kept as a signed change to the balance, so a charge of 30 reads -30.
    EXPECT_EQ(slots->slotMachineSpeenData.value, -30);
    EXPECT_EQ(slots->slotMachineSpeenData.speenButton, SpeenButton::SpeenX1);
    EXPECT_EQ(slots->slotCombinationRezult, (std::array<int, 3>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        SlotController& reel = *slots->slotControllers[static_cast<size_t>(i)];
        // The drawn result is 0 1 2, so reel i must rest on symbol i; the loop index can stand for
        // the symbol only because of that draw.
        EXPECT_FLOAT_EQ(reel.gridPosY(), reel.slotDic[static_cast<SlotSymbol>(i)]) << "reel " << i;
    }
    EXPECT_EQ(slots->playerPayoffDictionary,
              (CurrencyChange{{EShopSection::Hearts, 3}, {EShopSection::Tickets, 1}}));
    EXPECT_FALSE(slots->speenX1Button->interactable()) << "no spin while the win is shown";
    EXPECT_EQ(sls->Tickets, tickets + 1);

    slots->claimButton->onClick().invoke();
    // Spinning is allowed again as soon as the claim is pressed, while the panel is still open for
    // the flight of icons.
    EXPECT_TRUE(slots->speenX1Button->interactable());
    ASSERT_TRUE(pump([this] { return !slots->rewardPanelPopUp->activeSelf(); }, 400));
    EXPECT_EQ(sls->Hearts, hearts - 30 + 3) << "the claim only shows the win";
    EXPECT_EQ(sls->Tickets, tickets + 1);

    // Ticket Ticket Heart at x5: tickets 2 x 5, hearts 3 x 5.
    step(60);
    // 99 is no jackpot, 1 is the unused draw, 2 2 1 are the symbols and 8 3 6 the cycles. The
    // first spin left at least 200 - 30 + 3 = 173 hearts, enough for the 150 charged here.
    scriptInts({99, 1, 2, 2, 1, 8, 3, 6});
    ASSERT_TRUE(spin(slots->speenX5Button.get()));
    EXPECT_EQ(slots->slotMachineSpeenData.value, -150);
    EXPECT_EQ(slots->playerPayoffDictionary,
              (CurrencyChange{{EShopSection::Hearts, 15}, {EShopSection::Tickets, 10}}));
}

TEST_F(SlotMachine, JackpotsShowTheirBadge) {
    open();
    giveHearts(500);
    // The deciders are both ends of each jackpot range: 1 and 2 for Jokers, 3 and 6 for Tickets, 7
    // and 10 for Hearts.
    struct Case {
        int decider;
        std::array<int, 3> result;
        const char* badge;
    } cases[] = {{1, {0, 0, 0}, "super_jackpot_badge"}, {2, {0, 0, 0}, "super_jackpot_badge"},
                 {3, {2, 2, 2}, "jackpot_badge"},       {6, {2, 2, 2}, "jackpot_badge"},
                 {7, {1, 1, 1}, "jackpot_badge"},       {10, {1, 1, 1}, "jackpot_badge"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decider);
        // Five draws are enough, because the decider alone fixes all three symbols of a jackpot; 3
        // 4 5 are the cycles.
        scriptInts({c.decider, 1, 3, 4, 5});
        ASSERT_TRUE(spin(slots->speenX1Button.get()));
        EXPECT_EQ(slots->slotCombinationRezult, c.result);
        EXPECT_TRUE(slots->jokerImage->object().activeSelf());
        ASSERT_NE(slots->jokerImage->sprite(), nullptr);
        EXPECT_NE(slots->jokerImage->sprite()->name.find(c.badge), std::string::npos)
            << slots->jokerImage->sprite()->name;
        // The panel has to be gone before the next case: spin waits for an open panel with a live
        // claim button, and one left over would satisfy it at once.
        slots->claimButton->onClick().invoke();
        ASSERT_TRUE(pump([this] { return !slots->rewardPanelPopUp->activeSelf(); }, 400));
        step(40);
    }
}

TEST_F(SlotMachine, ClaimFliesIconsToTheCountersWhilePlatesCountDown) {
    open();
    // The win is set by hand and shown without a spin, so nothing is charged or credited and both
    // balances must stay as they are to the end.
    slots->playerPayoffDictionary = {{EShopSection::Hearts, 7}, {EShopSection::Tickets, 45}};
    slots->ShowWin();
    ASSERT_TRUE(pump(
        [this] { return slots->claimButton->interactable() && slots->rewardPanelPopUp->activeSelf(); }, 100));
    struct Seen {
        std::vector<std::string> texts;
        std::vector<float> scales;
        int launched = 0;
        bool lastBeforeFinish = false;
    } tickets, hearts;
    // Launcher 0 carries tickets and launcher 1 hearts; each is paired with its own plate, label
    // and record.
    for (auto [index, seen, plate, value] :
         {std::tuple{0, &tickets, slots->ticketsRewardTransform.get(), slots->ticketsRewardValue.get()},
          std::tuple{1, &hearts, slots->heartsRewardTransform.get(), slots->heartsRewardValue.get()}}) {
        DiamondsLauncher& launcher = *slots->currencyLauncher[static_cast<size_t>(index)];
        // The count is read when the last icon leaves, which gives the number that really flew and
        // not the size of the win.
        launcher.OnLastDiamondLaunched.add([seen, &launcher] { seen->launched = launcher.count; });
        // Notes the plate's label and scale at each landing, so the whole countdown can be checked
        // afterwards.
        launcher.OnDiamondFinish.add([seen, plate, value] {
            seen->texts.push_back(value->text());
            seen->scales.push_back(plate->rect().localScale.x);
        });
        // True only if at least one icon had landed before the flight reported its end.
        launcher.OnAnimationFinish.add([seen] { seen->lastBeforeFinish = !seen->texts.empty(); });
    }
    const int heartsBefore = sls->Hearts, ticketsBefore = sls->Tickets;
    slots->claimButton->onClick().invoke();
    // 45 tickets share 20 icons, while 7 hearts get one icon each.
    ASSERT_TRUE(pump([&] { return tickets.texts.size() == 20 && hearts.texts.size() == 7; }, 400));
    step(60);
    EXPECT_EQ(tickets.launched, 20) << "at most 20 icons fly";
    // Each icon takes 45 / 20 = 2 whole tickets off the label: 43 after the first, 45 - 40 = 5
    // after the last.
    EXPECT_EQ(tickets.texts.front(), "43");
    EXPECT_EQ(tickets.texts.back(), "5");
    EXPECT_NEAR(tickets.scales.back(), 0.0f, 1e-5);
    // The scale follows the icons landed and not the tickets: 1 - 1/20 = 0.95 after the first and
    // 0 after the twentieth, although the label still reads 5.
    EXPECT_NEAR(tickets.scales.front(), 0.95f, 1e-5);
    EXPECT_EQ(hearts.texts, (std::vector<std::string>{"6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_NEAR(hearts.scales[0], 1 - 1.0f / 7, 1e-5);
    EXPECT_TRUE(tickets.lastBeforeFinish && hearts.lastBeforeFinish);
    EXPECT_FALSE(slots->ticketsRewardTransform->activeSelf()) << "the plate goes once its flight has landed";
    // One for each of the two flights, tickets and hearts.
    EXPECT_EQ(slots->countFlownnCurrency, 2);
    EXPECT_EQ(sls->Hearts, heartsBefore) << "credited when drawn, not by the claim";
    EXPECT_EQ(sls->Tickets, ticketsBefore);
    // The icons landed on the counters' holders.
    EXPECT_EQ(slots->currencyLauncher[0]->object().childCount(), 0u) << "the flight's icons are gone";
}

TEST_F(SlotMachine, ASmallWinsClaimEndsOnceItsIconHasLanded) {
    open();
    // The first win launches a single heart, the second nothing at all. A flight of no icon raises
    // no event, so the claim has to end without waiting for one.
    for (CurrencyChange win : {CurrencyChange{{EShopSection::Hearts, 1}, {EShopSection::Tickets, 0}},
                               CurrencyChange{{EShopSection::Hearts, 0}, {EShopSection::Tickets, 0}}}) {
        const int hearts = sls->Hearts;
        slots->playerPayoffDictionary = win;
        slots->ShowWin();
        ASSERT_TRUE(pump(
            [this] { return slots->claimButton->interactable() && slots->rewardPanelPopUp->activeSelf(); },
            100));
        slots->claimButton->onClick().invoke();
        ASSERT_TRUE(pump([this] { return !slots->rewardPanelPopUp->activeSelf(); }, 400));
        // The win was never drawn by a spin, so the balance must not move.
        EXPECT_EQ(sls->Hearts, hearts);
        step(30);
    }
}

TEST_F(SlotMachine, ASecondTapWhileASpinRunsDoesNothing) {
    open();
    // 200 hearts would also cover a further x1 or x5 spin after the first, so it is the running
    // spin that stops the later taps and not a lack of hearts.
    giveHearts(200);
    const int hearts = sls->Hearts;
    scriptInts({50, 1, 0, 1, 2, 3, 4, 5}); // Joker Heart Ticket: 3 hearts, 1 ticket
    slots->speenX1Button->onClick().invoke();
    slots->speenX1Button->onClick().invoke(); // the same frame
    step(16);
    slots->speenX1Button->onClick().invoke(); // while the button's face is hidden
    slots->speenX5Button->onClick().invoke();
    ASSERT_TRUE(pump([this] { return slots->claimButton->interactable(); }, 3000));
    step(60);
    // A second x1 spin would have taken another 30.
    EXPECT_EQ(sls->Hearts, hearts - 30 + 3) << "one spin, paid once";
}

TEST_F(SlotMachine, TheWinIsCreditedAndSavedBeforeThePlayerCanLeave) {
    struct Case {
        const char* name;
        bool claimFirst;
    } cases[] = {{"backing out while the reels run", false}, {"quitting during the claim", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew in each case, because the previous one ended by destroying the page.
        open();
        giveHearts(200);
        const int hearts = sls->Hearts, tickets = sls->Tickets;
        scriptInts({50, 1, 0, 1, 2, 3, 4, 5});
        slots->speenX1Button->onClick().invoke();
        step(40); // paid and drawn; the reels run
        if (c.claimFirst) {
            ASSERT_TRUE(pump([this] { return slots->claimButton->interactable(); }, 3000));
            slots->claimButton->onClick().invoke();
            step(3); // the icons fly
        }
        EXPECT_EQ(sls->Hearts, hearts - 30 + 3);
        EXPECT_EQ(sls->Tickets, tickets + 1);
        SaveLoadData stored;
        // Reads back the stored save and not the balances in memory, which shows that the win
        // would survive the game being closed here.
        ASSERT_TRUE(engine::json::read(settings.getString(SaveLoadSystem::PrefsName), stored));
        // Currencies is optional and is dereferenced below, so the test must stop here if it is
        // absent.
        ASSERT_TRUE(stored.Currencies);
        EXPECT_EQ(stored.Currencies->Hearts, hearts - 30 + 3) << "saved";
        EXPECT_EQ(stored.Currencies->Tickets, tickets + 1);
        // Cuts off running reels in the first case and flying icons in the second. The slots
        // pointer must not be used again until open() sets it.
        engine::destroy(slots->object()); // the page goes, or the game
        // Leaves time for anything still pending from the destroyed page; the win must be neither
        // lost nor paid twice.
        step(60);
        EXPECT_EQ(sls->Hearts, hearts - 30 + 3);
        EXPECT_EQ(sls->Tickets, tickets + 1);
    }
}

TEST_F(SlotMachine, WithoutAGoodPayTableASpinShowsTheUnavailableMessage) {
    RewardsLinks::googleTableID = "negative-cell"; // refused whole
    // open() waits for the waiting pop-up and not for prices, so it also returns when the sheet is
    // refused.
    open();
    EXPECT_FALSE(SlotsManager::RangeValues);
    giveHearts(200);
    const int hearts = sls->Hearts;
    // There are hearts enough for the price, so the single message comes from the missing table,
    // and the store is not asked for.
    slots->speenX1Button->onClick().invoke();
    step(40);
    const auto messages = takeMessages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, Localiz::G("SlotsUnavailableText"));
    EXPECT_EQ(sls->Hearts, hearts);
    EXPECT_TRUE(storeRequests.empty());
    EXPECT_TRUE(slots->speenX1Button->interactable());

    // A good sheet, then a bad one: the good prices and rows stay.
    slots->Hide();
    step(40);
    RewardsLinks::googleTableID = "good";
    open();
    slots->Hide();
    step(40);
    // The statics are not reset in between, so the price of 30 and the 27 rows below can only be
    // those of the good sheet.
    RewardsLinks::googleTableID = "short-row";
    open();
    ASSERT_TRUE(SlotsManager::RangeValues);
    EXPECT_EQ(text(slots->valueToSpeenX1Text), "30");
    EXPECT_EQ(CSVLoader::SlotTableDataList.size(), 27u);
}

TEST_F(SlotMachine, FlightRingsAndItsEdges) {
    open();
    DiamondsLauncher& launcher = *slots->currencyLauncher[1];
    struct Case {
        int count, rings;
    } cases[] = {{3, 1}, {5, 1}, {12, 2}, {20, 3}, {45, 3}};
    // The count is capped at the launcher's capacity first, so 45 gives the same three rings as
    // 20.
    for (const Case& c : cases)
        EXPECT_EQ(launcher.RingsFor(std::min(c.count, launcher.CapacitySum())), c.rings) << c.count;
    // Near the right edge the centre moves in so the outer ring ends 50 inside.
    EXPECT_FLOAT_EQ(launcher.RingCentre({500, 10}, 1, 540).x, 440);
    // Rings are 50 apart and the margin is 50. One ring on the right gives 540 - 50 - 50 = 440;
    // three on the left give -(540 - 50 - 150) = -340.
    EXPECT_FLOAT_EQ(launcher.RingCentre({-500, 10}, 3, 540).x, -340);
    // Three rings and the margin reach 100 + 150 + 50 = 300, well short of 540, so the centre
    // stays.
    EXPECT_FLOAT_EQ(launcher.RingCentre({100, 10}, 3, 540).x, 100);

    int events = 0;
    // One counter serves all three events, so a flight's total shows both missing and repeated
    // ones.
    launcher.OnDiamondFinish.add([&] { ++events; });
    launcher.OnAnimationFinish.add([&] { ++events; });
    launcher.OnLastDiamondLaunched.add([&] { ++events; });
    engine::Object& holder = engine->createObject("Holder", &launcher.object());
    launcher.Init();
    launcher.Play(0, nullptr, 0, 0, &holder, 1);
    step(60);
    EXPECT_EQ(events, 0) << "a flight of no icon raises nothing";

    engine::Object& holder3 = engine->createObject("Holder3", &launcher.object());
    launcher.Init();
    launcher.counter = 0;
    launcher.Play(3, nullptr, 0, 300, &holder3, 1);
    EXPECT_EQ(launcher.diamondsPull.size(), 3u);
    // Two frames in, the icons are still spreading around the spill point and have not left for
    // the holder.
    step(2);
    for (const auto& icon : launcher.diamondsPull) {
        const engine::Vec2 p = icon->Position() - launcher.spillPosition;
        EXPECT_LE(std::hypot(p.x, p.y), 50 + 20 + 1) << "one ring of radius 50";
    }
    step(60);
    // Three landings, one end of flight and one last launch; the empty flight before added
    // nothing.
    EXPECT_EQ(events, 3 + 1 + 1);
}

} // namespace
} // namespace rewards_test
