/*
 * Hands the text and link to the device, then reports the share as completed.
 */
#include "accounts/Social_SharePlugin.h"

#include "accounts/Social_Receiver.h"
#include "engine/device/Device.h"

void Social_SharePlugin::Share(const std::string& text, const std::string& link) {
    engine::Device::instance().shareLink(text, link);
    Social_Receiver::ShareCompleted();
}
