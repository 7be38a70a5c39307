/*
 * Turns an error into a delayed throw on a component found or created on demand. ShowException
 * starts ThrowException on that component, and the routine builds the banner after its one-frame
 * wait.
 */
#include "foundation/ExceptionExtention.h"

#include "engine/core/Engine.h"

#include <stdexcept>

namespace {
engine::Ref<ExceptionExtention> instance;
}

ExceptionExtention* ExceptionExtention::Instance() {
    // An object already marked for destruction counts as gone, so a new one is created in its
    // place.
    if (ExceptionExtention* existing = instance.get(); existing && !existing->isPendingDestroy())
        return existing;
    engine::Engine* engine = engine::Engine::current();
    if (!engine || engine->isQuitting()) return nullptr;
    instance = &engine->createObject("ExceptionExtention").addComponent<ExceptionExtention>();
    return instance.get();
}

std::string ExceptionExtention::Banner(const std::string& message, std::exception_ptr error) {
    // C++ errors carry no stack trace; their own text stands in for it.
    std::string trace;
    if (error) {
        // An exception_ptr cannot be read directly; rethrowing it is the way to reach its text.
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            trace = e.what();
        } catch (...) {
            trace = "unknown error";
        }
    }
    return std::string(31, '_') + "\n" + message + "\n" + trace;
}

void ExceptionExtention::ShowException(const std::string& message, std::exception_ptr error) {
    // Without an instance, as while the engine quits, the report is dropped.
    if (ExceptionExtention* host = Instance()) host->startRoutine(host->ThrowException(message, error));
}

engine::Routine ExceptionExtention::ThrowException(std::string message, std::exception_ptr error) {
    co_await engine::nextFrame();
    std::string banner = Banner(message, error);
    if (!error) throw std::runtime_error(banner);
    try {
        std::rethrow_exception(error);
    } catch (...) {
        // throw_with_nested nests the exception being handled, so it has to be called inside this
        // catch block.
        std::throw_with_nested(std::runtime_error(banner));
    }
}
