#pragma once
// Re-raises an error one frame later with a banner, from a routine of its own, so that the
// frame loop reports it as an unhandled error of that routine.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

#include <exception>
#include <string>

class ExceptionExtention : public engine::Component {
  public:
    // The instance; when there is none, a new empty object carrying one. None without a
    // running engine.
    static ExceptionExtention* Instance();

    // After one frame raises an error whose message is a line of 31 underscores, the
    // message and the given error's own text, with the given error nested inside it.
    static void ShowException(const std::string& message, std::exception_ptr error);

    engine::Routine ThrowException(std::string message, std::exception_ptr error);

    // The banner text of ShowException.
    static std::string Banner(const std::string& message, std::exception_ptr error);
};
ENGINE_REGISTER_COMPONENT(ExceptionExtention, engine::Component, "ExceptionExtention");
