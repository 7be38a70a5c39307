#pragma once
// What the game asks of the device: the running platform and the system language in the
// platform's numbering. Process-wide and settable, so tests pick a phone or a desktop; the
// app sets them from the engine's device module at start.
enum class RuntimePlatform { Other = 0, Android, IPhonePlayer, WindowsEditor, OSXEditor };

// System languages in the platform's numbering (the save stores these numbers).
namespace SystemLanguage {
constexpr int Belarusian = 3;
constexpr int English = 10;
constexpr int French = 14;
constexpr int German = 15;
constexpr int Indonesian = 20;
constexpr int Italian = 21;
constexpr int Japanese = 22;
constexpr int Polish = 27;
constexpr int Portuguese = 28;
constexpr int Russian = 30;
constexpr int Spanish = 34;
constexpr int Turkish = 37;
constexpr int Ukrainian = 38;
constexpr int Unknown = 43;
} // namespace SystemLanguage

class AppPlatform {
  public:
    static RuntimePlatform Current() { return platform_; }
    static void SetCurrent(RuntimePlatform platform) { platform_ = platform; }
    static bool IsPhone() {
        return platform_ == RuntimePlatform::Android || platform_ == RuntimePlatform::IPhonePlayer;
    }

    static int SystemLanguage() { return systemLanguage_; }
    static void SetSystemLanguage(int language) { systemLanguage_ = language; }

  private:
    static inline RuntimePlatform platform_ = RuntimePlatform::Other;
    static inline int systemLanguage_ = SystemLanguage::English;
};
