#pragma once
// Pictograms of the icon font (Material Icons, Apache 2.0; see data/LICENSES.md), as UTF-8 text
// for a Text: the renderer draws private-use code points from that font, like any other glyph.
namespace rf::icons {

inline constexpr const char* kSettings = "\uE8B8";
inline constexpr const char* kVolumeUp = "\uE050";
inline constexpr const char* kVolumeOff = "\uE04F";
inline constexpr const char* kPrivacy = "\uF0DC";
inline constexpr const char* kLeaderboard = "\uF20C";
inline constexpr const char* kStar = "\uE838";
inline constexpr const char* kShop = "\uF1CC";
inline constexpr const char* kTrophy = "\uEA23";
inline constexpr const char* kLock = "\uE897";
inline constexpr const char* kPlay = "\uE037";
inline constexpr const char* kReplay = "\uE042";
inline constexpr const char* kVideo = "\uE04B";
inline constexpr const char* kClose = "\uE5CD";
inline constexpr const char* kCheck = "\uE5CA";
inline constexpr const char* kMap = "\uE55B";
inline constexpr const char* kTouch = "\uE913";
inline constexpr const char* kGift = "\uE8F6";
inline constexpr const char* kWarning = "\uE002";

}  // namespace rf::icons
