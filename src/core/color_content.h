#pragma once
// The colour schemes as content, loaded and checked from data/colors.json: twelve schemes of
// five materials each (ball, safe pieces, column, dangerous pieces, background), and the
// glow, spot-colour, transparent-ball and trail materials. Each material is three colours.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/material.h"

namespace rf {

// The colour properties a scheme material carries, in file order.
inline constexpr std::array<const char*, 3> kSchemeColorProperties = {"_ColorMain", "_MidColor",
                                                                      "_SpecColor"};

// Kinds of object a scheme colours, in file order.
inline constexpr std::array<const char*, 5> kSchemeKinds = {"mcC", "platform", "baseCylinder", "badass",
                                                            "background"};

// Schemes 0 to 8 follow the level index; 9 to 11 are the extra schemes.
inline constexpr int kColorSchemeCount = 12;

struct ColorSchemesContent {
  // Per kind (kSchemeKinds order), one material per scheme.
  std::array<std::vector<std::shared_ptr<Material>>, 5> schemes;
  std::shared_ptr<Material> mcRefSuper, mcRefColored, mcRefTransp, trailRef, trailGlobal;
};

// Reads and checks dataDir + "/colors.json" into out; materials use shader. On failure returns
// false and sets error to "colors.json: <where>: <problem>". Never throws. Main thread.
bool LoadColorSchemes(const std::string& dataDir, const Shader* shader, ColorSchemesContent& out,
                      std::string& error);

}  // namespace rf
