/*
 * Checks how a POSIX locale name becomes a language number, which environment variable supplies
 * that name, and how a device picks the result up. The last two tests change process-wide
 * variables, so they run on a fixture that saves them before the test and restores them after it.
 */
#include "engine/device/SystemLanguage.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

using engine::SystemLanguage;
using engine::systemLanguageFromLocale;

TEST(SystemLanguage, LocaleNamesMapToThePlatformNumbers) {
    struct Case {
        const char* locale;
        int number;
    };
    // The numbers are what the save stores; they must never shift.
    const Case cases[] = {
        {"be_BY.UTF-8", 3},  {"en_US.UTF-8", 10}, {"EN_gb", 10},      {"fr_CA.UTF-8@euro", 14},
        {"de", 15},          {"id_ID", 20},       {"in_ID", 20},      {"it_IT.ISO-8859-1", 21},
        {"ja_JP.eucJP", 22}, {"pl_PL", 27},       {"pt_BR.utf8", 28}, {"ru_RU.UTF-8", 30},
        {"es-MX", 34},       {"tr_TR", 37},       {"uk_UA.utf8", 38}, {"nb_NO", 26},
        {"sr_RS@latin", 31}, {"zh_CN.UTF-8", 40}, {"zh", 40},         {"zh_TW.Big5", 41},
        {"zh_HK", 41},       {"zh-Hant", 41},     {"hi_IN", 42},      {"C", 43},
        {"POSIX", 43},       {"C.UTF-8", 43},     {"", 43},           {"eo", 43},
        {"xx_YY", 43},       {"english", 43},     {"_RU", 43},        {"@euro", 43},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        // The cast compares the raw number, so reordering the enumerators fails here even if their
        // names still fit.
        EXPECT_EQ(int(systemLanguageFromLocale(c.locale)), c.number);
    }
}

namespace {

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment : public testing::Test {
  protected:
    static constexpr const char* kNames[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* value = std::getenv(kNames[i]);
            // An unset variable is kept apart from one set to an empty text, so that TearDown can
            // unset the first and restore the second.
            saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    void TearDown() override {
        for (int i = 0; i < 3; ++i)
            set(kNames[i], saved_[i] ? saved_[i]->c_str() : nullptr);
    }
    static void set(const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }

  private:
    std::optional<std::string> saved_[3];
};

} // namespace

TEST_F(LocaleEnvironment, MessageLocaleIsTakenFromTheFirstSetVariable) {
    struct Case {
        const char *all, *messages, *lang;
        const char* expected;
    };
    // An empty value counts as unset: the third row passes over two empty variables and lands on
    // LANG. With none set the result is an empty text, which the mapping test above turns into 43.
    const Case cases[] = {
        {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8", "de_DE.UTF-8"},
        {nullptr, "fr_FR.UTF-8", "ru_RU.UTF-8", "fr_FR.UTF-8"},
        {"", "", "ru_RU.UTF-8", "ru_RU.UTF-8"},
        {nullptr, nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        set("LC_ALL", c.all);
        set("LC_MESSAGES", c.messages);
        set("LANG", c.lang);
        EXPECT_EQ(engine::desktopLocale(), c.expected);
    }
}

TEST_F(LocaleEnvironment, DeviceStartsWithTheEnvironmentsLanguage) {
    set("LC_ALL", nullptr);
    set("LC_MESSAGES", nullptr);
    set("LANG", "uk_UA.UTF-8");
    engine::Device device;
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Ukrainian);
    device.setSystemLanguage(SystemLanguage::Japanese);
    set("LANG", "C");
    // Resetting drops the Japanese set by hand and reads the environment again, which now says C.
    // Ukrainian here would mean that the first value had been cached.
    device.reset();
    EXPECT_EQ(device.systemLanguage(), SystemLanguage::Unknown);
}
