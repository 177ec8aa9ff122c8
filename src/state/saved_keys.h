#pragma once
// Every key of the key-value store (and the remote settings stored under the same names), in one
// place; the one source of key names for every subsystem. The defaults are those the readers assume.
// Composite keys are a prefix followed directly by a decimal index or an enumeration member
// name spelled exactly (member names are part of the saved format).
#include <string>
#include <string_view>

namespace Keys {

inline constexpr std::string_view currentLevel = "currentLevel";              // int, 0; absence: first run
inline constexpr std::string_view currentObjectLevel = "currentObjectLevel";  // int, 0
inline constexpr std::string_view currency = "currency";                // int, 0 (3 in GAME_REVIVE_MONEY)
inline constexpr std::string_view bestScore = "bestScore";              // int, 0
inline constexpr std::string_view FailsCount = "FailsCount";            // int, 0
inline constexpr std::string_view sessionsCount = "sessionsCount";      // int, presence
inline constexpr std::string_view NR_L = "NR.L";                        // int, presence
inline constexpr std::string_view NR_P = "NR.P";                        // int, read only with NR.L
inline constexpr std::string_view MapFlag = "MapFlag";                  // int, 1; only 1 means show
inline constexpr std::string_view soundsOn = "soundsOn";                // int, presence; absent: on
inline constexpr std::string_view DateInitialized = "DateInitialized";  // text, presence; local date and time
inline constexpr std::string_view skinUnlockCount = "skinUnlockCount";  // int, 0
inline constexpr std::string_view currentLanguage = "currentLanguage";  // int, written only
inline constexpr std::string_view ScreenShotNumber = "ScreenShotNumber";  // int, presence
inline constexpr std::string_view taskDonePrefix = "taskDone";            // + task index; int, 0
inline constexpr std::string_view dragHintDone = "dragHintDone";  // int, 0; 1 once the player has dragged
inline constexpr std::string_view challengeCounterPrefix = "challengeCounter";    // + 0..18; int, presence
inline constexpr std::string_view challengeDonePrefix = "challengeDone";          // + 0..18; int, > 0 done
inline constexpr std::string_view challengeRewardedPrefix = "challengeRewarded";  // + 0..18; int, > 0 true
inline constexpr std::string_view skinCounterPrefix = "SC_";    // + SkinChallenge member name; int, 0
inline constexpr std::string_view skinDonePrefix = "SCD_";      // + condition 4..11; int, only 1 done
inline constexpr std::string_view currentSkin = "currentSkin";  // int, presence; absent 0
inline constexpr std::string_view currentSkinPlatform = "currentSkinPlatform";  // int, presence; absent 0
inline constexpr std::string_view currentSkinColumn = "currentSkinColumn";      // int, presence; absent 0
inline constexpr std::string_view TIME_SHOW_INTERS = "TIME_SHOW_INTERS";        // int, 20
inline constexpr std::string_view ENABLE_BANNER = "ENABLE_BANNER";              // int, 1; non-zero true
inline constexpr std::string_view ENABLE_RATE = "ENABLE_RATE";                  // int, 1
inline constexpr std::string_view RATED = "RATED";                              // int, 0; 1 rated
inline constexpr std::string_view INSTALLDATE = "INSTALLDATE";                  // text, presence
inline constexpr std::string_view DAY_7 = "DAY_7";                              // int, presence
inline constexpr std::string_view DAY_14 = "DAY_14";
inline constexpr std::string_view DAY_21 = "DAY_21";
inline constexpr std::string_view DAY_28 = "DAY_28";
inline constexpr std::string_view Total_played_game_ = "Total_played_game_";  // int, 0
inline constexpr std::string_view TYPE_USER = "TYPE_USER";                    // int, 0; read only
inline constexpr std::string_view COUNT_TYPE_USER = "COUNT_TYPE_USER";        // int, 0; read only
inline constexpr std::string_view Halcyra_Cohort = "Halcyra_Cohort";          // text, the publisher's

// Default values of the keys whose readers assume something other than 0.
inline constexpr int kMapFlagDefault = 1;
inline constexpr int kTimeShowIntersDefault = 20;
inline constexpr int kEnableBannerDefault = 1;
inline constexpr int kEnableRateDefault = 1;
inline constexpr int kReviveMoneyCurrencyDefault = 3;

// Prefix followed directly by a decimal index (no separator, no leading zeros).
inline std::string Indexed(std::string_view prefix, int index) {
  return std::string(prefix) + std::to_string(index);
}
// Prefix followed directly by a member name.
inline std::string Named(std::string_view prefix, std::string_view member) {
  return std::string(prefix) + std::string(member);
}

}  // namespace Keys
