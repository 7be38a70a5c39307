#pragma once
// Keeps the registrations of every component type of the unit framework (pages, units, press
// feedback, fitters, idle animations, theme, sound) in the link, so that templates can name
// them; each type registers in its own header.
void RegisterUnitComponents();
