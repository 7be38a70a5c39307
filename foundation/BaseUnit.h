#pragma once
// A unit: a page filled from one data object by SetValues, which can enter itself into the
// home screen's list of open pages after showing (and leave it after hiding) and destroy
// itself or its wrapper box once hidden. Its post-show and post-hide handlers are added
// once, the first time it is switched on, so switching it on again does not run them twice.
#include "foundation/Page.h"

#include <any>

class IBaseUnit {
  public:
    virtual ~IBaseUnit() = default;
    // Casts `data` to the unit's own record, fills the unit and returns it.
    virtual Page* SetValues(const std::any& data) = 0;
};

class BaseUnit : public Page, public IBaseUnit {
  public:
    Page* SetValues(const std::any& data) override = 0;

    void PostShowAct(Page* page);
    void PostHideAct(Page* page);

    void onEnable() override;
    void start() override;

  private:
    bool subscribed_ = false;
};
