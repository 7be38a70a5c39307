/*
 * Shows and hides the overlay and, while it is visible, turns the spinner and derives the dots
 * from its angle.
 */
#include "chat/LoadingView.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "foundation/Localiz.h"

#include <cmath>

void LoadingView::awake() {
    if (!instance) instance = this;
}

void LoadingView::Show() {
    if (container) container->setActive(true);
}

void LoadingView::Hide() {
    if (container) container->setActive(false);
}

bool LoadingView::IsShown() const {
    return container && container->activeInHierarchy();
}

// The dots drop as the angle grows: 0 gives 4, 100 gives 2 and 350 gives 0.
int LoadingView::PointsFor(float angle) {
    return static_cast<int>(std::floor((360.0f - angle) / 90.0f));
}

void LoadingView::update() {
    if (!IsShown()) return;
    float z = 0;
    if (image) {
        engine::Object& spinner = image->object();
        z = std::fmod(spinner.rect().rotationZ -
                          static_cast<float>(engine().time().deltaTime()) * rotationSpeed,
                      360.0f);
        // fmod keeps the sign: 10 - 27 gives -17, which becomes 343.
        if (z < 0) z += 360.0f;
        spinner.setRotationZ(z);
    }
    if (text) text->setText(Localiz::G("chat_loading") + std::string(PointsFor(z), '.'));
}
