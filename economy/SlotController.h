#pragma once
// One reel of the slot machine: a vertical strip of symbol cells (laid out by a grid)
// moved through the reel's window. A spin runs the strip a number of whole cycles, brakes
// in the last one and stops exactly on the target symbol, raising OnSlotStoppedEvent.
// Speed and braking are applied once a frame.
#include "economy/SlotRecords.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutGroups.h"

#include <map>

class SlotsManager;

class SlotController : public engine::Component {
  public:
    engine::Event<> OnSlotStoppedEvent;
    // The owning machine (found among the parents), whose audio source the reel plays.
    SlotsManager* slotsManager() const;
    int index = 0;
    // Strip position at which each symbol stands in the window.
    std::map<SlotSymbol, float> slotDic{
        {SlotSymbol::Joker, 0}, {SlotSymbol::Heart, 0}, {SlotSymbol::Ticket, 0}};
    engine::Ref<engine::GridLayoutGroup> grid;
    engine::Ref<engine::Object> gridRT, thisRT;
    bool isLinksCashed = false;
    engine::Vec2 gridSize;
    float offsetY = 0, lastY = 0, firstY = 0, finishY = 0;
    float speed = 0;
    float countdistance = 0;
    int cyclesNumber = 0;
    float breakKoeff = 100;
    float speedKoeff = 0.25f;
    SlotSymbol testElement = SlotSymbol::Joker;
    int cycleToTest = 3;

    float gridPosY() const;
    float heightImage() const { return gridSize.y; }
    static int randomSlotSymbol();
    bool isTimeToSlow() const;
    bool isFinish() const;
    // The first character of the speed written as decimal text, as a number (37.5 -> 3).
    float minSpeed() const;

    engine::Routine ToReel(int symbol, int cyclesNumber);
    void TestReel();
    void UpdateSizes();
    void CashLinks();

    template <class V> void fields(V& v) {
        v("breakKoeff", breakKoeff);
        v("speedKoeff", speedKoeff);
        v("testElement", testElement);
        v("cycleToTest", cycleToTest);
    }

    void start() override;

  private:
    engine::Routine SetRightSizes();
    void SetGridY(float y);
    void PlaySound();
};

ENGINE_REGISTER_COMPONENT(SlotController, engine::Component, "SlotController");
