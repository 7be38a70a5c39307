#pragma once
// Scenes are registered on the Engine by name, as data or as a builder function, and loaded
// with Engine::loadScene / loadSceneAsync (see Engine.h for the timing).
//
// Scene data: { "roots": [ <object>, ... ] } (or just the list), each object in the template
// form of Template.h. "#id" references work across roots; "/" paths start with a root's
// name ("/Canvas/Panel:Image"). A builder function creates objects with
// Engine::createObject (and instantiate) as usual: while it runs, new roots are held back,
// so every object and field value exists before the first awake.
#include "engine/core/Engine.h"
