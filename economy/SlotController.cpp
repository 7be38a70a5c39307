/*
 * Lays out the reel's strip, spins it frame by frame and plays its sounds. After start,
 * SetRightSizes repeats UpdateSizes once a frame until the layout yields positions above zero.
 * ToReel measures again, then lowers the strip by speed, jumps it back to firstY when it reaches
 * lastY and counts a cycle down with that jump. Braking and stopping both depend on cyclesNumber
 * and the distance to finishY, so the strip is moved before they are tested.
 */
#include "economy/SlotController.h"

#include "economy/RewardsRandom.h"
#include "economy/SlotsManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <cstdio>

float SlotController::gridPosY() const {
    engine::Object* strip = gridRT.get();
    return strip ? strip->rect().anchoredPosition.y : 0.0f;
}

SlotsManager* SlotController::slotsManager() const {
    return object().getComponentInParent<SlotsManager>(true);
}

int SlotController::randomSlotSymbol() {
    return RewardsRandom::Range(0, 3);
}

// The distance is signed, so with one cycle left a strip already below its target brakes as well
// as one within a cell above it.
bool SlotController::isTimeToSlow() const {
    return cyclesNumber <= 1 && gridPosY() - finishY <= heightImage();
}

bool SlotController::isFinish() const {
    return cyclesNumber <= 0 && std::fabs(gridPosY() - finishY) <= speed;
}

float SlotController::minSpeed() const {
    char text[64];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(speed));
    const char first = text[0];
    // A speed below 1 would read 0 and the reel would never reach its symbol: keep 1.
    if (first < '1' || first > '9') return 1.0f;
    return static_cast<float>(first - '0');
}

void SlotController::SetGridY(float y) {
    if (engine::Object* strip = gridRT.get()) strip->setAnchoredPosition({0, y});
}

void SlotController::CashLinks() {
    thisRT = &object();
    grid = object().getComponentInChildren<engine::GridLayoutGroup>(true);
    gridRT = grid ? &grid->object() : nullptr;
    isLinksCashed = grid && gridRT;
}

void SlotController::UpdateSizes() {
    if (!isLinksCashed) CashLinks();
    engine::GridLayoutGroup* strip = grid.get();
    if (!strip) return;
    const engine::Vec2 reel = engine::RectTransform(object()).size();
    // Two cells fill the reel's height. A reel 200 high with six cells gives cells of 100, a strip
    // of 600, lastY 50 and firstY 350, so Joker stands at 350, Heart at 250 and Ticket at 150.
    gridSize = {reel.x, reel.y * 0.5f};
    strip->setCellSize(gridSize);
    strip->setSpacing({0, 0});
    const float cell = gridSize.y;
    const float stripHeight = cell * static_cast<float>(gridRT->childCount());
    gridRT->setSizeDelta({0, stripHeight});
    offsetY = cell * 0.5f;
    lastY = offsetY;
    firstY = stripHeight - 2 * cell - offsetY;
    for (auto& [symbol, position] : slotDic)
        position = firstY - static_cast<float>(static_cast<int>(symbol)) * cell;
    SetGridY(slotDic[static_cast<SlotSymbol>(randomSlotSymbol())]);
}

void SlotController::start() {
    startRoutine(SetRightSizes());
}

engine::Routine SlotController::SetRightSizes() {
    auto unsized = [this] {
        if (!grid || heightImage() <= 0) return true;
        for (const auto& [symbol, position] : slotDic)
            if (position <= 0) return true;
        return false;
    };
    while (unsized()) {
        UpdateSizes();
        co_await engine::nextFrame();
    }
}

void SlotController::TestReel() {
    startRoutine(ToReel(static_cast<int>(testElement), cycleToTest));
}

engine::Routine SlotController::ToReel(int symbol, int cycles) {
    UpdateSizes();
    cyclesNumber = cycles;
    finishY = slotDic[static_cast<SlotSymbol>(symbol)];
    countdistance = 0;
    speed = heightImage() * speedKoeff;
    if (!gridRT || speed <= 0) co_return;
    while (true) {
        float y = gridPosY() - speed;
        if (y - lastY <= 0) {
            // The overshoot below lastY is carried over, so the jump loses no distance: with lastY
            // 50 and firstY 350, a y of 40 becomes 340.
            y = firstY + (y - lastY);
            cyclesNumber -= 1;
        }
        SetGridY(y);
        countdistance += speed;
        if (isTimeToSlow()) {
            const float floor = minSpeed();
            // The floor is taken anew from the falling speed. With a brake of 100 and frames of
            // 1/60 second, 10.2 drops to about 8.53, whose floor of 8 then holds the speed at 8.
            speed = std::max(speed - static_cast<float>(engine().time().deltaTime()) * breakKoeff, floor);
        }
        // Called before the stop test, because PlaySound checks the same condition to play the
        // stop clip and the routine ends right after it.
        PlaySound();
        if (cyclesNumber <= 0 && std::fabs(gridPosY() - finishY) <= speed) {
            SetGridY(finishY);
            OnSlotStoppedEvent.invoke();
            co_return;
        }
        co_await engine::nextFrame();
    }
}

void SlotController::PlaySound() {
    SlotsManager* owner = slotsManager();
    if (!owner) return;
    if (cyclesNumber <= 0 && std::fabs(gridPosY() - finishY) <= speed) owner->PlayClip(owner->stoppedClip);
    // Plays once per cell travelled: at the default speedKoeff of 0.25 that is about every fourth
    // frame until braking starts.
    if (countdistance >= heightImage()) {
        countdistance = 0;
        owner->PlayClip(owner->runClip);
    }
}
