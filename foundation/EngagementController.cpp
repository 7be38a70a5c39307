/*
 * Adds a session to a process-wide journal and lengthens its last entry as frames pass; Count does
 * nothing until ToAddNewSession has run.
 */
#include "foundation/EngagementController.h"

#include "engine/core/Engine.h"
#include "foundation/GlobalTime.h"
#include "foundation/SaveLoadSystem.h"

void EngagementController::ToAddNewSession(const std::vector<SessionData>* sessions) {
    sessionsData = sessions ? *sessions : std::vector<SessionData>{};
    SessionData session;
    session.StartDateTime = GlobalTime::CurrentLocalDateTime();
    session.DurationInSeconds = 0.0f;
    sessionsData->push_back(session);
    isInit = true;
}

void EngagementController::Count(float deltaTime) {
    if (!isInit || !sessionsData || sessionsData->empty()) return;
    increment -= deltaTime;
    if (increment <= 0.0f) {
        // Adding 1 instead of resetting keeps the remainder: 0.3 left and a 0.5 frame give 0.8.
        // After a 3-second frame the increment is -1, and the next frames add the remaining
        // seconds.
        increment += 1.0f;
        sessionsData->back().DurationInSeconds += 1.0f;
    }
}

void EngagementController::update() {
    Count(static_cast<float>(engine().time().deltaTime()));
}

void EngagementController::onDisable() {
    SLS::Save();
}

void EngagementController::ResetForTests() {
    sessionsData.reset();
    increment = 1.0f;
    isInit = false;
}
