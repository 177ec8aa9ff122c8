/*
 * Loads the game's colour materials from colors.json, checking the document's shape from the
 * outside in and stopping at the first problem with a message that names the place.
 * LoadColorSchemes walks the schemes and then the single materials, and ReadMaterial turns each
 * entry into a material on the caller's shader. The schemes are stored by kind first, then by
 * scheme number.
 */
#include "core/color_content.h"

#include <string>

#include <nlohmann/json.hpp>

#include "platform/json_document.h"

namespace rf {

namespace {

using nlohmann::json;

// One material of three colours; false with error "<where>: <problem>".
bool ReadMaterial(const json& j, const std::string& where, const std::string& name, const Shader* shader,
                  std::shared_ptr<Material>& out, std::string& error) {
  if (!j.is_object()) {
    error = where + ": expected an object of three colours";
    return false;
  }
  // Built in a local and handed over only when complete, so a failure leaves the caller's pointer
  // unchanged.
  auto m = std::make_shared<Material>(name, shader);
  // Each listed property is required, while other keys in the object are ignored.
  for (const char* property : kSchemeColorProperties) {
    auto it = j.find(property);
    if (it == j.end()) {
      error = where + ": missing \"" + property + "\"";
      return false;
    }
    if (!it->is_string()) {
      error = where + "." + property + ": expected a colour text \"#RRGGBB\" or \"#RRGGBBAA\"";
      return false;
    }
    std::optional<Color> c = ParseHtmlColor(it->get<std::string>());
    if (!c) {
      error = where + "." + property + ": \"" + it->get<std::string>() +
              "\" is not a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
      return false;
    }
    m->SetColor(property, *c);
  }
  out = std::move(m);
  return true;
}

}  // namespace

// Use out only after a true result: a failure part-way leaves it partly filled.
bool LoadColorSchemes(const std::string& dataDir, const Shader* shader, ColorSchemesContent& out,
                      std::string& error) {
  const std::string file = "colors.json";
  std::string text, problem;
  json root;
  // Content may be edited by anyone: sizes and nesting are limited before it is parsed.
  constexpr DocumentLimits kLimits{.maxBytes = size_t{4} << 20, .maxDepth = 16};
  // Parsing runs only if the read succeeded, and whichever step fails supplies the problem text.
  if (!ReadDocumentFile(dataDir + "/" + file, kLimits.maxBytes, text, problem) ||
      !ParseJsonDocument(text, kLimits, root, problem)) {
    error = file + ": " + problem;
    return false;
  }
  if (!root.is_object()) {
    error = file + ": expected an object";
    return false;
  }
  auto schemes = root.find("schemes");
  if (schemes == root.end() || !schemes->is_array()) {
    error = file + ": schemes: expected a list of " + std::to_string(kColorSchemeCount) + " schemes";
    return false;
  }
  if (schemes->size() != static_cast<size_t>(kColorSchemeCount)) {
    error = file + ": schemes: expected " + std::to_string(kColorSchemeCount) + " schemes, found " +
            std::to_string(schemes->size());
    return false;
  }
  // Clearing waits until the list has the right length, so earlier failures leave out untouched.
  // Without it, a second load would append behind the old materials.
  for (auto& list : out.schemes) list.clear();
  for (size_t i = 0; i < schemes->size(); ++i) {
    const json& scheme = (*schemes)[i];
    // Nested calls extend this path, so a bad entry in the fourth scheme is reported under
    // schemes[3] with its kind and property.
    const std::string where = file + ": schemes[" + std::to_string(i) + "]";
    if (!scheme.is_object()) {
      error = where + ": expected an object";
      return false;
    }
    for (size_t k = 0; k < kSchemeKinds.size(); ++k) {
      auto it = scheme.find(kSchemeKinds[k]);
      if (it == scheme.end()) {
        error = where + ": missing \"" + kSchemeKinds[k] + "\"";
        return false;
      }
      std::shared_ptr<Material> m;
      if (!ReadMaterial(*it, where + "." + kSchemeKinds[k], std::string(kSchemeKinds[k]) + std::to_string(i),
                        shader, m, error))
        return false;
      // One material per kind and scheme keeps the lists equally long, so index i means the same
      // scheme in each.
      out.schemes[k].push_back(std::move(m));
    }
  }
  struct Named {
    const char* key;
    std::shared_ptr<Material>* into;
  };
  // The pointers lead into out, so each material is stored as soon as it is read; if the third
  // fails, the first two are already replaced.
  const Named singles[] = {{"mcRefSuper", &out.mcRefSuper},
                           {"mcRefColored", &out.mcRefColored},
                           {"mcRefTransp", &out.mcRefTransp},
                           {"trailRef", &out.trailRef},
                           {"trailGlobal", &out.trailGlobal}};
  for (const Named& n : singles) {
    auto it = root.find(n.key);
    if (it == root.end()) {
      error = file + ": missing \"" + n.key + "\"";
      return false;
    }
    if (!ReadMaterial(*it, file + ": " + n.key, n.key, shader, *n.into, error)) return false;
  }
  return true;
}

}  // namespace rf
