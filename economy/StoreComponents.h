#pragma once
// Registers the store's unit and module types with the engine (before their templates are
// loaded); naming them here also keeps their translation units in the link.
void RegisterStoreComponents();
