#pragma once
// Registers every component type of the unit framework (pages, units, press feedback,
// fitters, idle animations, theme, sound) so that templates can name them; idempotent.
void RegisterUnitComponents();
