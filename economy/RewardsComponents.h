#pragma once
// Registers the card, calendar and slot-machine unit and component types with the engine
// (before their templates are loaded); naming them here also keeps their translation
// units in the link.
void RegisterRewardsComponents();
