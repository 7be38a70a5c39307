#pragma once
// The session journal: one play-session record added to the save at each start-up, whose
// duration counts the seconds of scaled game time played since, and a save of the player
// state whenever the component is switched off (which includes quitting the app).
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/SaveRecords.h"

#include <optional>
#include <vector>

class EngagementController : public engine::Component {
  public:
    // The journal as counted so far (the save copies it in at every save); none until the
    // start-up adds the session.
    static inline std::optional<std::vector<SessionData>> sessionsData;
    // Seconds left in the current counting second.
    static inline float increment = 1.0f;
    static inline bool isInit = false;

    // Keeps the save's list, appends a new session stamped with the game clock and turns
    // counting on. A missing list starts a new one.
    static void ToAddNewSession(const std::vector<SessionData>* sessions);
    static void ToAddNewSession(const std::vector<SessionData>& sessions) { ToAddNewSession(&sessions); }
    static const std::vector<SessionData>* GetUpdatedSessionsData() {
        return sessionsData ? &*sessionsData : nullptr;
    }
    // One frame of counting: at most one second is added per frame.
    static void Count(float deltaTime);

    void update() override;
    void onDisable() override;

    static void ResetForTests();
};

ENGINE_REGISTER_COMPONENT(EngagementController, engine::Component, "EngagementController");
