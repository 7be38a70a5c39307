/*
 * Defines the template behind every JSON load; it sits in a header, included at the end of
 * Loader.h, because each T needs the body visible. An unreadable body returns false, which leads
 * to onFail.
 */
#pragma once
// Loader::LoadRecord: the JSON download of any chat record.
#include "chat/Loader.h"
#include "engine/json/Json.h"

template <class T>
void Loader::LoadRecord(const std::string& path, const char* name, Callback<T> callback, Failure onFail) {
    StartDownload(
        startUrl + path, std::string("<") + name + ">",
        [callback = std::move(callback)](const std::string& body) {
            T record;
            if (!engine::json::read(body, record)) return false;
            if (callback) callback(std::move(record));
            return true;
        },
        std::move(onFail));
}
