/*
 * Reads the five JSON files in the data directory's tower folder into a TowerContent and stops at
 * the first thing that breaks a rule. A Reader checks fields and writes the error text, the Parse
 * functions turn JSON into pieces and layers, and CheckLayer tests a layer's geometry against the
 * ball. LoadTowerContent fixes the file order, because later files use what earlier ones stored:
 * ring defaults, ball sizes, template groups and the finish layer. Ring sizes pass from file to
 * layer to piece, and each level may override them. A failed load can leave the output partly
 * filled.
 */
#include "core/content.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/json_document.h"

namespace rf {

namespace {

using nlohmann::json;

// Layers of the hand-made towers sit this far apart unless a layer says otherwise; it is the
// step the tower builder lowers its offset by for each of them.
constexpr float kHandMadeLayerStep = 18.0f;
// The column is scaled by this much across; its mesh radius times this is its world radius.
constexpr float kColumnScaleXZ = 9.9f;
// No level is meant to have more layers than this in one group; larger counts are typos.
constexpr int32_t kMaxCountEntry = 3 * 200;
// Pieces may touch at their ends; anything beyond this is an overlap or an open finish.
constexpr float kAngleTolerance = 0.01f;

// The three sizes handed down from a file to its layers and on to their pieces. The zero defaults
// are not a usable ring: CheckRing rejects them, because innerRadius must be less than
// outerRadius.
struct RingDefaults {
  float innerRadius = 0.0f;
  float outerRadius = 0.0f;
  float thickness = 0.0f;
};

// Content comes with the game but may be edited by anyone: sizes and nesting are limited.
constexpr DocumentLimits kContentLimits{.maxBytes = size_t{16} << 20, .maxDepth = 32};

// A number that narrows to a finite float.
bool FitsFloat(const json& v) {
  // Integers pass as well as fractions. Float and Vec3Value test this before they call
  // get<float>(), so the narrowed value is finite.
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Builds a nested place name such as "tower 0 child 2"; an empty outer place adds no leading
// space.
std::string Join(const std::string& where, const std::string& what) {
  return where.empty() ? what : where + " " + what;
}

// Prints without trailing zeros, so 18.0f reads as 18 in a message.
std::string FormatNumber(float v) {
  return fmt::format("{:g}", v);
}

// One file being read: every check reports "<file>: <where>: <problem>" and returns false.
class Reader {
 public:
  // Keeps a reference to the caller's error string, so that string must outlive the Reader.
  Reader(std::string file, std::string& error) : file_(std::move(file)), error_(error) {}

  const std::string& file() const { return file_; }

  // Returns false so that a check can report and leave in one return statement. An empty where
  // stands for the top level of the file and drops that part of the message.
  bool Fail(const std::string& where, const std::string& problem) {
    error_ = where.empty() ? fmt::format("{}: {}", file_, problem)
                           : fmt::format("{}: {}: {}", file_, where, problem);
    return false;
  }

  bool Load(json& root) {
    std::string text, problem;
    // The exact text "cannot be read" is matched here, so the wording used by ReadDocumentFile
    // decides which message appears.
    if (!ReadDocumentFile(file_, kContentLimits.maxBytes, text, problem))
      return Fail("", problem == "cannot be read" ? "cannot open the file" : problem);
    if (!ParseJsonDocument(text, kContentLimits, root, problem)) return Fail("", problem);
    // The loaders go straight on to Keys and Field, which work on the members of an object.
    if (!root.is_object())
      return Fail("", fmt::format("the top level must be an object, got {}", root.type_name()));
    return true;
  }

  bool Object(const json& j, const std::string& where) {
    if (!j.is_object()) return Fail(where, fmt::format("must be an object, got {}", j.type_name()));
    return true;
  }

  // Rejects keys outside `allowed`: a misspelt optional field would otherwise be ignored.
  bool Keys(const json& j, std::initializer_list<const char*> allowed, const std::string& where) {
    // j must already be known to be an object, since it.key() throws for an array. Callers run
    // Object or Load first.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const bool known =
          std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
      if (!known) return Fail(where, fmt::format("unknown field \"{}\"", it.key()));
    }
    return true;
  }

  // Field `key` of object j, or nullptr (and an error when required) if absent.
  const json* Field(const json& j, const char* key, const std::string& where, bool required) {
    // The returned pointer refers into j, so it can be used while the document is alive and
    // unchanged.
    auto it = j.find(key);
    if (it == j.end()) {
      if (required) Fail(where, fmt::format("missing field \"{}\"", key));
      return nullptr;
    }
    return &*it;
  }

  // An absent optional field counts as success and leaves out untouched, so callers supply a
  // default by filling out beforehand. An absent required field returns false with the error
  // already set by Field. Int, Bool and String work the same way.
  bool Float(const json& j, const char* key, const std::string& where, float& out, bool required = true) {
    const json* v = Field(j, key, where, required);
    if (!v) return !required;
    if (!v->is_number())
      return Fail(where, fmt::format("\"{}\" must be a number, got {}", key, v->type_name()));
    // Checked against float's range, not double's: 1e39 would narrow to infinity.
    if (!FitsFloat(*v)) return Fail(where, fmt::format("\"{}\" must be a finite number", key));
    out = v->get<float>();
    return true;
  }

  bool Int(const json& j, const char* key, const std::string& where, int32_t& out, bool required = true) {
    const json* v = Field(j, key, where, required);
    if (!v) return !required;
    return IntValue(*v, fmt::format("\"{}\"", key), where, out);
  }

  bool IntValue(const json& v, const std::string& what, const std::string& where, int32_t& out) {
    // This depends on how the number is written: 3.0 is refused although its value is whole.
    if (!v.is_number_integer()) {
      return Fail(where, fmt::format("{} must be an integer, got {}", what,
                                     v.is_number() ? "number " + v.dump() : std::string(v.type_name())));
    }
    const int64_t x = v.get<int64_t>();
    // An unsigned value above INT64_MAX turns negative in x: 18446744073709551615 becomes -1 and
    // would pass the signed range test below. Testing the unsigned value first catches it.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT32_MAX)) {
      return Fail(where, fmt::format("{} = {} does not fit a 32-bit integer", what, v.dump()));
    }
    if (x < INT32_MIN || x > INT32_MAX)
      return Fail(where, fmt::format("{} = {} does not fit a 32-bit integer", what, x));
    out = static_cast<int32_t>(x);
    return true;
  }

  bool Bool(const json& j, const char* key, const std::string& where, bool& out, bool required = true) {
    const json* v = Field(j, key, where, required);
    if (!v) return !required;
    if (!v->is_boolean())
      return Fail(where, fmt::format("\"{}\" must be true or false, got {}", key, v->type_name()));
    out = v->get<bool>();
    return true;
  }

  bool String(const json& j, const char* key, const std::string& where, std::string& out,
              bool required = true) {
    const json* v = Field(j, key, where, required);
    if (!v) return !required;
    if (!v->is_string())
      return Fail(where, fmt::format("\"{}\" must be a string, got {}", key, v->type_name()));
    out = v->get<std::string>();
    // An optional string may be empty, so a present but empty field still replaces the caller's
    // default.
    if (required && out.empty()) return Fail(where, fmt::format("\"{}\" must not be empty", key));
    return true;
  }

  bool Vec3Value(const json& v, const std::string& what, const std::string& where, glm::vec3& out) {
    // The size test comes before the elements are read, so v[0] to v[2] exist, and FitsFloat keeps
    // each conversion finite. One message covers a wrong type, a wrong length and a bad element.
    if (!v.is_array() || v.size() != 3 ||
        !std::all_of(v.begin(), v.end(), [](const json& e) { return FitsFloat(e); })) {
      return Fail(where, fmt::format("{} must be an array of three numbers [x, y, z]", what));
    }
    out = glm::vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    return true;
  }

  bool Vec3(const json& j, const char* key, const std::string& where, glm::vec3& out) {
    const json* v = Field(j, key, where, true);
    return v && Vec3Value(*v, fmt::format("\"{}\"", key), where, out);
  }

  // Array field `key`; sets out to it.
  bool Array(const json& j, const char* key, const std::string& where, const json*& out) {
    // On success out points into j. A field of the wrong type also leaves out non-null, so callers
    // must go by the return value.
    out = Field(j, key, where, true);
    if (!out) return false;
    if (!out->is_array())
      return Fail(where, fmt::format("\"{}\" must be an array, got {}", key, out->type_name()));
    return true;
  }

  // Ring radii and thickness: file defaults with any of the three overridden by j.
  bool Ring(const json& j, const RingDefaults& base, const std::string& where, RingDefaults& out) {
    // Starting from base lets each absent field inherit its value. The check runs on the combined
    // result, because one override can clash with an inherited size: base 4..10 with outerRadius 3
    // fails, as 4 is not less than 3.
    out = base;
    if (!Float(j, "innerRadius", where, out.innerRadius, false)) return false;
    if (!Float(j, "outerRadius", where, out.outerRadius, false)) return false;
    if (!Float(j, "thickness", where, out.thickness, false)) return false;
    return CheckRing(out, where);
  }

  bool CheckRing(const RingDefaults& r, const std::string& where) {
    if (r.innerRadius < 0.0f)
      return Fail(where, fmt::format("innerRadius {} is negative", FormatNumber(r.innerRadius)));
    // Equal radii fail too, since the ring would have no width: 0..5 passes and 5..5 does not.
    if (r.innerRadius >= r.outerRadius) {
      return Fail(where, fmt::format("innerRadius {} must be less than outerRadius {}",
                                     FormatNumber(r.innerRadius), FormatNumber(r.outerRadius)));
    }
    if (r.thickness <= 0.0f)
      return Fail(where, fmt::format("thickness {} must be positive", FormatNumber(r.thickness)));
    return true;
  }

  // The file's "ring" defaults; files other than platforms.json may leave them out.
  bool FileRing(const json& root, const RingDefaults* fallback, RingDefaults& out) {
    // Without a fallback the ring is required. A ring that is present must name all three sizes;
    // overriding a single one is possible in layers and pieces but not here. The fallback is not
    // checked again, because LoadPlatforms obtained it through this same function.
    const json* ring = Field(root, "ring", "", fallback == nullptr);
    if (!ring) {
      if (!fallback) return false;
      out = *fallback;
      return true;
    }
    if (!Object(*ring, "ring") || !Keys(*ring, {"innerRadius", "outerRadius", "thickness"}, "ring"))
      return false;
    RingDefaults r;
    if (!Float(*ring, "innerRadius", "ring", r.innerRadius) ||
        !Float(*ring, "outerRadius", "ring", r.outerRadius) ||
        !Float(*ring, "thickness", "ring", r.thickness)) {
      return false;
    }
    out = r;
    return CheckRing(r, "ring");
  }

 private:
  std::string file_;
  std::string& error_;
};

// ---- layer geometry ------------------------------------------------------------------------

struct Arc {
  float start, end;  // linear, within [0, 360]
};

// The piece's covered angles as one or two arcs inside [0, 360].
std::vector<Arc> ArcsOf(const RingSector& s) {
  // A piece that starts at 350 and spans 30 degrees ends at 380, so it becomes 350..360 and 0..20.
  // After the split, FindOverlap and WidestGap can compare arcs as plain intervals.
  const float start = NormalizeDeg(s.startDeg);
  const float end = start + s.SpanDeg();
  if (end <= 360.0f) return {{start, end}};
  return {{start, 360.0f}, {0.0f, end - 360.0f}};
}

// The gap opens at start and runs upwards for width degrees, possibly past 360.
struct Gap {
  float width = 0.0f;
  float start = 0.0f;
};

// Widest angle range no piece covers; 360 for a layer without pieces.
Gap WidestGap(const std::vector<PieceContent>& pieces) {
  std::vector<Arc> arcs;
  for (const auto& p : pieces)
    for (const Arc& a : ArcsOf(p.shape)) arcs.push_back(a);
  // The calls to arcs.front() below need at least one arc.
  if (arcs.empty()) return {360.0f, 0.0f};
  std::sort(arcs.begin(), arcs.end(), [](const Arc& a, const Arc& b) { return a.start < b.start; });
  Gap best;
  // The furthest angle covered so far, which need not be the end of the previous arc, as a long
  // arc can contain the shorter ones after it. For arcs 0..200, 50..100 and 250..300 the gap is 50
  // degrees at 200, not 150 degrees at 100.
  float reach = arcs.front().end;
  for (size_t i = 1; i < arcs.size(); ++i) {
    if (arcs[i].start > reach && arcs[i].start - reach > best.width) best = {arcs[i].start - reach, reach};
    reach = std::max(reach, arcs[i].end);
  }
  // The remaining gap runs from reach through 360 to the first arc. Arcs 30..120 and 150..300
  // leave 30 degrees at 120 and 360 - 300 + 30 = 90 degrees at 300, so the result is 90 at 300. On
  // a tie the gap found earlier stays.
  const float wrap = 360.0f - reach + arcs.front().start;
  if (wrap > best.width) best = {wrap, NormalizeDeg(reach)};
  return best;
}

// Index pair of two pieces that cover a common angle range, if any.
bool FindOverlap(const std::vector<PieceContent>& pieces, size_t& first, size_t& second) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    // Starting at i + 1 compares each pair once and never a piece with itself, so first is less
    // than second.
    for (size_t k = i + 1; k < pieces.size(); ++k) {
      for (const Arc& a : ArcsOf(pieces[i].shape)) {
        for (const Arc& b : ArcsOf(pieces[k].shape)) {
          // The common part of two arcs runs from the later start to the earlier end, and a
          // negative length means they are apart. 0..90 against 89..180 gives 90 - 89 = 1 and is
          // an overlap; against 90..180 it gives 0, so the pieces just touch.
          if (std::min(a.end, b.end) - std::max(a.start, b.start) > kAngleTolerance) {
            first = i;
            second = k;
            return true;
          }
        }
      }
    }
  }
  return false;
}

enum class LayerRule {
  Passable,  // needs a gap the ball falls through
  FullRing,  // the finish: no gap at all
};

// Which piece kinds a layer may hold.
enum class KindRule { SafeOrFail, SafeOnly, FinishOnly, Any };

const char* KindName(PieceKind k) {
  switch (k) {
    case PieceKind::Safe:
      return "safe";
    case PieceKind::Fail:
      return "fail";
    case PieceKind::Finish:
      return "finish";
  }
  return "?";
}

bool ParsePiece(Reader& r, const json& j, const RingDefaults& ring, const std::string& where,
                PieceContent& out) {
  if (!r.Object(j, where) ||
      !r.Keys(j, {"kind", "start", "end", "innerRadius", "outerRadius", "thickness"}, where))
    return false;
  std::string kind;
  // This word sets both the kind and the tag. Whether the kind may stand in a given layer is
  // decided later by CheckLayer.
  if (!r.String(j, "kind", where, kind)) return false;
  if (kind == "safe") {
    out.kind = PieceKind::Safe;
    out.tag = "";
  } else if (kind == "fail") {
    out.kind = PieceKind::Fail;
    out.tag = "Fail";
  } else if (kind == "finish") {
    out.kind = PieceKind::Finish;
    out.tag = "Finish";
  } else {
    return r.Fail(where, fmt::format("kind \"{}\" is not one of \"safe\", \"fail\", \"finish\"", kind));
  }
  float start = 0.0f, end = 0.0f;
  if (!r.Float(j, "start", where, start) || !r.Float(j, "end", where, end)) return false;
  // Each angle is checked on its own, so start may be greater than end. ArcsOf deals with pieces
  // that run past 360.
  for (auto [name, v] : {std::pair{"start", start}, std::pair{"end", end}}) {
    if (v < 0.0f || v > 360.0f)
      return r.Fail(where, fmt::format("{} {} is outside 0..360", name, FormatNumber(v)));
  }
  RingDefaults shape;
  if (!r.Ring(j, ring, where, shape)) return false;
  // The shape must be complete before the lines below, since the span, the vertex count and the
  // mesh name are computed from it.
  out.shape = RingSector{shape.innerRadius, shape.outerRadius, start, end, shape.thickness};
  if (out.shape.SpanDeg() <= kAngleTolerance)
    return r.Fail(where, fmt::format("start {} equals end: the piece covers no angle", FormatNumber(start)));
  out.vertexCount = RingSectorVertexCount(out.shape);
  out.meshName = RingSectorMeshName(out.shape);
  return true;
}

bool ParsePieces(Reader& r, const json& layer, const RingDefaults& ring, const std::string& where,
                 std::vector<PieceContent>& out) {
  const json* pieces = nullptr;
  if (!r.Array(layer, "pieces", where, pieces)) return false;
  // Without this test an empty layer would count as passable, because WidestGap reports 360
  // degrees for it.
  if (pieces->empty()) return r.Fail(where, "has no pieces");
  out.clear();
  for (size_t i = 0; i < pieces->size(); ++i) {
    PieceContent p;
    // The layer's ring is the base for each piece, so a piece names just the sizes in which it
    // differs.
    if (!ParsePiece(r, (*pieces)[i], ring, Join(where, fmt::format("piece {}", i)), p)) return false;
    out.push_back(std::move(p));
  }
  return true;
}

// Tests the piece kinds first, then overlaps, then the widest gap, and reports the first failure.
// The layer's height and angle play no part: turning a layer does not change the width of its
// gaps.
bool CheckLayer(Reader& r, const LayerContent& layer, LayerRule rule, KindRule kinds,
                const BallGeometry& ball, const std::string& where) {
  for (size_t i = 0; i < layer.pieces.size(); ++i) {
    const PieceKind k = layer.pieces[i].kind;
    const bool ok = kinds == KindRule::Any || (kinds == KindRule::SafeOnly && k == PieceKind::Safe) ||
                    (kinds == KindRule::SafeOrFail && k != PieceKind::Finish) ||
                    (kinds == KindRule::FinishOnly && k == PieceKind::Finish);
    if (!ok) {
      const char* allowed = kinds == KindRule::SafeOnly ? "safe pieces only"
                            : kinds == KindRule::FinishOnly
                                ? "finish pieces only"
                                : "safe and fail pieces only (finish pieces belong "
                                  "to the last layer of a tower)";
      return r.Fail(where,
                    fmt::format("piece {} is of kind \"{}\"; this layer takes {}", i, KindName(k), allowed));
    }
  }
  size_t a = 0, b = 0;
  if (FindOverlap(layer.pieces, a, b)) return r.Fail(where, fmt::format("piece {} overlaps piece {}", b, a));
  const Gap gap = WidestGap(layer.pieces);
  // Both rules use the same measurement in opposite ways. A full ring may leave at most the 0.01
  // degree tolerance open, while a passable layer must leave at least MinGapDeg; a gap of exactly
  // that width passes.
  if (rule == LayerRule::FullRing) {
    if (gap.width > kAngleTolerance) {
      return r.Fail(where, fmt::format("gap of {} degrees at {}; it must be a full ring",
                                       FormatNumber(gap.width), FormatNumber(gap.start)));
    }
  } else if (gap.width < ball.MinGapDeg()) {
    return r.Fail(
        where, fmt::format("no gap for the ball: the widest gap is {} degrees, the ball needs {} "
                           "(radius {} + clearance {} at path radius {})",
                           FormatNumber(gap.width), FormatNumber(ball.MinGapDeg()), FormatNumber(ball.radius),
                           FormatNumber(ball.gapClearance), FormatNumber(ball.pathRadius)));
  }
  return true;
}

// ---- files ---------------------------------------------------------------------------------

const char* const kCountNames[] = {"beginCount", "easyCount", "midCount", "hardCount"};

bool LoadCounts(const std::string& file, TowerContent& out, std::string& error) {
  Reader r(file, error);
  json root;
  if (!r.Load(root) || !r.Keys(root, {"beginCount", "easyCount", "midCount", "hardCount"}, "")) return false;
  // Must stay in the order of kCountNames, because index t pairs each name with its table.
  std::vector<int32_t>* tables[] = {&out.beginCount, &out.easyCount, &out.midCount, &out.hardCount};
  for (int t = 0; t < 4; ++t) {
    const char* name = kCountNames[t];
    const json* arr = nullptr;
    if (!r.Array(root, name, "", arr)) return false;
    // The length must match exactly, so a table that is too long is refused as well as one that is
    // too short.
    if (arr->size() != static_cast<size_t>(kCountTableSize)) {
      return r.Fail("", fmt::format("{} has {} entries, needs {} (entries 0 to {})", name, arr->size(),
                                    kCountTableSize, kCountTableSize - 1));
    }
    tables[t]->clear();
    for (size_t i = 0; i < arr->size(); ++i) {
      const std::string what = fmt::format("{}[{}]", name, i);
      int32_t v = 0;
      if (!r.IntValue((*arr)[i], what, "", v)) return false;
      if (v < 0) return r.Fail("", fmt::format("{} is {}; counts cannot be negative", what, v));
      // An entry of 600 is the highest accepted and 601 fails. The message also gives a third of
      // the limit, 200, as the number of layers.
      if (v > kMaxCountEntry)
        return r.Fail(
            "", fmt::format("{} is {}; at most {} ({} layers)", what, v, kMaxCountEntry, kMaxCountEntry / 3));
      tables[t]->push_back(v);
    }
  }
  return true;
}

bool LoadPlatforms(const std::string& file, TowerContent& out, RingDefaults& ring, std::string& error) {
  Reader r(file, error);
  json root;
  if (!r.Load(root) || !r.Keys(root, {"ball", "ring", "groups"}, "") || !r.FileRing(root, nullptr, ring))
    return false;

  const json* ball = r.Field(root, "ball", "", true);
  if (!ball || !r.Object(*ball, "ball") || !r.Keys(*ball, {"radius", "pathRadius", "gapClearance"}, "ball"))
    return false;
  // The ball is read before the groups because CheckLayer works out the required gap from out.ball
  // for each template.
  BallGeometry& b = out.ball;
  if (!r.Float(*ball, "radius", "ball", b.radius) || !r.Float(*ball, "pathRadius", "ball", b.pathRadius) ||
      !r.Float(*ball, "gapClearance", "ball", b.gapClearance)) {
    return false;
  }
  if (b.radius <= 0.0f)
    return r.Fail("ball", fmt::format("radius {} must be positive", FormatNumber(b.radius)));
  if (b.gapClearance < 0.0f)
    return r.Fail("ball", fmt::format("gapClearance {} is negative", FormatNumber(b.gapClearance)));
  // Both edges are accepted: with a ring of 4..10, path radii 4 and 10 pass.
  if (b.pathRadius < ring.innerRadius || b.pathRadius > ring.outerRadius) {
    return r.Fail("ball",
                  fmt::format("pathRadius {} is outside the ring ({}..{}): the ball would miss the platforms",
                              FormatNumber(b.pathRadius), FormatNumber(ring.innerRadius),
                              FormatNumber(ring.outerRadius)));
  }
  // Keeps the ratio in MinGapDeg below 1, so that it does not fall back to 360 degrees, a gap no
  // layer with pieces can offer. Radius 1 with clearance 0.5 needs a path radius above 1.5.
  if (b.pathRadius <= b.radius + b.gapClearance) {
    return r.Fail("ball", fmt::format("pathRadius {} must exceed radius + gapClearance ({})",
                                      FormatNumber(b.pathRadius), FormatNumber(b.radius + b.gapClearance)));
  }

  const json* groups = r.Field(root, "groups", "", true);
  if (!groups || !r.Object(*groups, "groups")) return false;
  // Walks the file's own keys to catch misspelt groups. The loop after it walks the known names
  // and would pass over an extra key.
  for (auto it = groups->begin(); it != groups->end(); ++it) {
    if (!out.Group(it.key())) {
      std::string known;
      for (std::string_view n : TowerGroupNames()) known += (known.empty() ? "" : ", ") + std::string(n);
      return r.Fail("groups", fmt::format("unknown group \"{}\" (groups are {})", it.key(), known));
    }
  }
  for (std::string_view name : TowerGroupNames()) {
    const std::string key(name);
    const json* list = nullptr;
    // An absent group is an error even for the extra groups; those may be given as empty arrays
    // instead.
    if (!r.Array(*groups, key.c_str(), "groups", list)) return false;
    // Every slot kind can draw from the four base groups (the 5 % rolls included); the extra
    // groups only add to them.
    const bool required = name == "begin" || name == "easy" || name == "mid" || name == "hard";
    if (required && list->empty())
      return r.Fail("groups", fmt::format("group {} is empty; every level can draw from it", key));
    // Group cannot return null here, because name comes from TowerGroupNames, the same list it
    // searches.
    std::vector<LayerContent>& group = *out.Group(name);
    group.clear();
    for (size_t i = 0; i < list->size(); ++i) {
      const json& t = (*list)[i];
      const std::string where = fmt::format("template {}[{}]", key, i);
      if (!r.Object(t, where) ||
          !r.Keys(t, {"name", "innerRadius", "outerRadius", "thickness", "pieces"}, where))
        return false;
      LayerContent layer;
      // The position serves as the name when the template has none. Hand-made towers also refer to
      // templates by position, not by name, so inserting an entry makes references such as
      // "easy[1]" mean a different layer.
      layer.name = fmt::format("{}[{}]", key, i);
      if (!r.String(t, "name", where, layer.name, false)) return false;
      // The template's ring starts from the file's and then becomes the base for its pieces. With
      // a file ring of 4..10 and a template outerRadius of 9, a piece without sizes of its own
      // gets 4..9.
      RingDefaults tr;
      if (!r.Ring(t, ring, where, tr) || !ParsePieces(r, t, tr, where, layer.pieces)) return false;
      if (!CheckLayer(r, layer, LayerRule::Passable, KindRule::SafeOrFail, out.ball, where)) return false;
      group.push_back(std::move(layer));
    }
  }
  return true;
}

// A layer with its own pieces under a file's ring defaults.
bool ParseObjectLayer(Reader& r, const json& root, const char* key, const RingDefaults& ring,
                      LayerContent& out) {
  // key is the field to read, the place named in errors and the name of the layer. No geometry
  // rule is applied here, so the caller has to follow up with the CheckLayer rule that fits the
  // object.
  const json* j = r.Field(root, key, "", true);
  if (!j || !r.Object(*j, key) || !r.Keys(*j, {"innerRadius", "outerRadius", "thickness", "pieces"}, key))
    return false;
  out.name = key;
  RingDefaults lr;
  return r.Ring(*j, ring, key, lr) && ParsePieces(r, *j, lr, key, out.pieces);
}

bool LoadObjects(const std::string& file, const RingDefaults& platformsRing, TowerContent& out,
                 std::string& error) {
  Reader r(file, error);
  json root;
  RingDefaults ring;
  if (!r.Load(root) ||
      !r.Keys(root,
              {"ring", "settings", "startingPlatform", "finish", "reviveBlock", "boost", "coin",
               "finishCoinSet", "newRecordMarker", "mainBranch", "confettiEffects"},
              "") ||
      !r.FileRing(root, &platformsRing, ring)) {
    return false;
  }
  TowerObjectsContent& o = out.objects;

  // settings
  const json* s = r.Field(root, "settings", "", true);
  if (!s || !r.Object(*s, "settings") ||
      !r.Keys(*s, {"rotateSpeed", "minSwipeDistX", "maxRotSpeed", "currentYOffset"}, "settings")) {
    return false;
  }
  // The settings are read before the starting platform, whose height is compared with
  // currentYOffset.
  TowerSettings& st = out.settings;
  if (!r.Float(*s, "rotateSpeed", "settings", st.rotateSpeed) ||
      !r.Float(*s, "minSwipeDistX", "settings", st.minSwipeDistX) ||
      !r.Float(*s, "maxRotSpeed", "settings", st.maxRotSpeed) ||
      !r.Float(*s, "currentYOffset", "settings", st.currentYOffset)) {
    return false;
  }
  if (st.rotateSpeed <= 0.0f)
    return r.Fail("settings", fmt::format("rotateSpeed {} must be positive", FormatNumber(st.rotateSpeed)));
  // A swipe distance of 0 is accepted, while both speeds must be above 0.
  if (st.minSwipeDistX < 0.0f)
    return r.Fail("settings", fmt::format("minSwipeDistX {} is negative", FormatNumber(st.minSwipeDistX)));
  if (st.maxRotSpeed <= 0.0f)
    return r.Fail("settings", fmt::format("maxRotSpeed {} must be positive", FormatNumber(st.maxRotSpeed)));

  // starting platform
  {
    const char* where = "startingPlatform";
    const json* j = r.Field(root, where, "", true);
    if (!j || !r.Object(*j, where) ||
        !r.Keys(*j, {"y", "innerRadius", "outerRadius", "thickness", "pieces", "coinHolder"}, where)) {
      return false;
    }
    StartingPlatformContent& sp = o.startingPlatform;
    RingDefaults lr;
    if (!r.Float(*j, "y", where, sp.y) || !r.Ring(*j, ring, where, lr) ||
        !ParsePieces(r, *j, lr, where, sp.pieces))
      return false;
    // The height must be above both numbers: with currentYOffset 5 it must exceed 5, with
    // currentYOffset -4 it must still exceed 0. Zero counts because the first layer of a hand-made
    // tower sits there by default.
    if (sp.y <= st.currentYOffset || sp.y <= 0.0f) {
      return r.Fail(where,
                    fmt::format("y {} must be above the first layer of every tower (currentYOffset {} and 0)",
                                FormatNumber(sp.y), FormatNumber(st.currentYOffset)));
    }
    if (sp.pieces.size() < static_cast<size_t>(StartingPlatformContent::kCoinHolderChildIndex)) {
      return r.Fail(where,
                    fmt::format("has {} pieces; it needs at least {} so that the coin holder is child {}",
                                sp.pieces.size(), StartingPlatformContent::kCoinHolderChildIndex,
                                StartingPlatformContent::kCoinHolderChildIndex));
    }
    // CheckLayer takes a LayerContent, so the pieces are copied into a temporary one. The braces
    // fill it by position, so this line depends on the field order of that struct.
    LayerContent asLayer{where, sp.y, 0.0f, sp.pieces};
    if (!CheckLayer(r, asLayer, LayerRule::Passable, KindRule::SafeOrFail, out.ball, where)) return false;
    const std::string hw = "startingPlatform coinHolder";
    const json* h = r.Field(*j, "coinHolder", where, true);
    if (!h || !r.Object(*h, hw) || !r.Keys(*h, {"childIndex", "active", "position", "coinPoint"}, hw))
      return false;
    // The index is compared and then dropped, not stored. The position is fixed in code, so
    // another number in the file is an error and not a way to move the holder.
    int32_t childIndex = 0;
    if (!r.Int(*h, "childIndex", hw, childIndex)) return false;
    if (childIndex != StartingPlatformContent::kCoinHolderChildIndex) {
      return r.Fail(hw, fmt::format("childIndex is {}; the bonus-level builder takes child {}", childIndex,
                                    StartingPlatformContent::kCoinHolderChildIndex));
    }
    // active is optional and keeps the value it already has when absent; both positions are
    // required.
    if (!r.Bool(*h, "active", hw, sp.coinHolder.active, false) ||
        !r.Vec3(*h, "position", hw, sp.coinHolder.position) ||
        !r.Vec3(*h, "coinPoint", hw, sp.coinHolder.coinPoint)) {
      return false;
    }
  }

  // finish and revive block
  if (!ParseObjectLayer(r, root, "finish", ring, o.finish) ||
      !CheckLayer(r, o.finish, LayerRule::FullRing, KindRule::FinishOnly, out.ball, "finish")) {
    return false;
  }
  // The revive block takes safe pieces only, yet must leave a gap for the ball. The finish above
  // is the opposite case and must be closed.
  if (!ParseObjectLayer(r, root, "reviveBlock", ring, o.reviveBlock) ||
      !CheckLayer(r, o.reviveBlock, LayerRule::Passable, KindRule::SafeOnly, out.ball, "reviveBlock")) {
    return false;
  }

  // boost and coins
  {
    // In the chain below, the null, type and key tests come first and || stops at the first
    // failure, so *j is not read when the field is missing. The blocks that follow use the same
    // order.
    const json* j = r.Field(root, "boost", "", true);
    if (!j || !r.Object(*j, "boost") || !r.Keys(*j, {"radius", "offset"}, "boost") ||
        !r.Float(*j, "radius", "boost", o.boost.radius) || !r.Vec3(*j, "offset", "boost", o.boost.offset)) {
      return false;
    }
    if (o.boost.radius <= 0.0f)
      return r.Fail("boost", fmt::format("radius {} must be positive", FormatNumber(o.boost.radius)));
  }
  {
    const json* j = r.Field(root, "coin", "", true);
    if (!j || !r.Object(*j, "coin") || !r.Keys(*j, {"radius", "visual", "collectEffect"}, "coin") ||
        !r.Float(*j, "radius", "coin", o.coin.radius) || !r.String(*j, "visual", "coin", o.coin.visual) ||
        !r.String(*j, "collectEffect", "coin", o.coin.collectEffect)) {
      return false;
    }
    if (o.coin.radius <= 0.0f)
      return r.Fail("coin", fmt::format("radius {} must be positive", FormatNumber(o.coin.radius)));
  }
  {
    const json* j = r.Field(root, "finishCoinSet", "", true);
    const json* coins = nullptr;
    if (!j || !r.Object(*j, "finishCoinSet") || !r.Keys(*j, {"coins"}, "finishCoinSet") ||
        !r.Array(*j, "coins", "finishCoinSet", coins)) {
      return false;
    }
    if (coins->empty()) return r.Fail("finishCoinSet", "has no coins");
    // Clearing first means that loading into a used TowerContent replaces the coins and does not
    // add to them.
    o.finishCoinSet.coins.clear();
    for (size_t i = 0; i < coins->size(); ++i) {
      glm::vec3 p;
      if (!r.Vec3Value((*coins)[i], fmt::format("coins[{}]", i), "finishCoinSet", p)) return false;
      o.finishCoinSet.coins.push_back(p);
    }
  }

  // marker, column, confetti
  {
    const char* where = "newRecordMarker";
    const json* j = r.Field(root, where, "", true);
    if (!j || !r.Object(*j, where) ||
        !r.Keys(*j, {"innerRadius", "outerRadius", "thickness", "active"}, where))
      return false;
    // The marker does not inherit the ring defaults. All three sizes are required, so CheckRing is
    // called directly where a layer would go through Ring.
    RingDefaults mr;
    if (!r.Float(*j, "innerRadius", where, mr.innerRadius) ||
        !r.Float(*j, "outerRadius", where, mr.outerRadius) ||
        !r.Float(*j, "thickness", where, mr.thickness) || !r.CheckRing(mr, where) ||
        !r.Bool(*j, "active", where, o.newRecordMarker.active, false)) {
      return false;
    }
    // The angles are fixed at a full turn; the file has no fields for them.
    o.newRecordMarker.shape = RingSector{mr.innerRadius, mr.outerRadius, 0.0f, 360.0f, mr.thickness};
  }
  {
    const char* where = "mainBranch";
    const json* j = r.Field(root, where, "", true);
    if (!j || !r.Object(*j, where) || !r.Keys(*j, {"height", "radius"}, where) ||
        !r.Float(*j, "height", where, o.mainBranch.height) ||
        !r.Float(*j, "radius", where, o.mainBranch.radius)) {
      return false;
    }
    // The exact comparison works because 2 has an exact float form, so both 2 and 2.0 in the file
    // pass.
    if (o.mainBranch.height != 2.0f) {
      return r.Fail(where, fmt::format("height {} must be 2: the column sizing assumes a two-unit cylinder",
                                       FormatNumber(o.mainBranch.height)));
    }
    if (o.mainBranch.radius <= 0.0f)
      return r.Fail(where, fmt::format("radius {} must be positive", FormatNumber(o.mainBranch.radius)));
    // The file holds the mesh radius, but the ball meets the scaled column. With path radius 3 and
    // ball radius 1 the limit is 2: a mesh radius of 0.2 gives 1.98 and passes, 0.21 gives 2.079
    // and fails.
    const float worldRadius = o.mainBranch.radius * kColumnScaleXZ;
    if (worldRadius >= out.ball.pathRadius - out.ball.radius) {
      return r.Fail(
          where, fmt::format("radius {} (x {} = {}) would reach the ball (path radius {} - ball radius {})",
                             FormatNumber(o.mainBranch.radius), FormatNumber(kColumnScaleXZ),
                             FormatNumber(worldRadius), FormatNumber(out.ball.pathRadius),
                             FormatNumber(out.ball.radius)));
    }
  }
  if (!r.Int(root, "confettiEffects", "", o.confettiEffects)) return false;
  if (o.confettiEffects < 1)
    return r.Fail("", fmt::format("confettiEffects is {}; it needs at least one effect", o.confettiEffects));
  return true;
}

// Resolves "finish" or "group[i]" to a copy of that layer.
bool ResolveTemplate(Reader& r, const TowerContent& content, const std::string& ref, const std::string& where,
                     LayerContent& out) {
  if (ref == "finish") {
    // Copies the pieces alone, so the caller keeps its own height, angle and name. LoadObjects
    // must have stored the finish before this runs.
    out.pieces = content.objects.finish.pieces;
    return true;
  }
  const size_t open = ref.find('[');
  // For "easy[0]" open is 4 and the size is 7, so digits is the single character at index 5.
  // Requiring open + 2 < size means at least one digit: "easy[]" has size 6 and is refused before
  // std::stoul could throw on empty text.
  if (open != std::string::npos && ref.back() == ']' && open + 2 < ref.size()) {
    const std::string group = ref.substr(0, open);
    const std::string digits = ref.substr(open + 1, ref.size() - open - 2);
    const std::vector<LayerContent>* list = content.Group(group);
    // At most six digits keeps std::stoul from going out of range, and the digit test refuses the
    // signs and leading spaces that it would accept.
    if (list && digits.size() <= 6 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      const size_t index = static_cast<size_t>(std::stoul(digits));
      if (index >= list->size())
        return r.Fail(where, fmt::format("unknown template \"{}\" ({} has {})", ref, group, list->size()));
      out.pieces = (*list)[index].pieces;
      return true;
    }
  }
  return r.Fail(
      where,
      fmt::format("unknown template \"{}\" (use \"finish\" or a group entry such as \"easy[0]\")", ref));
}

// Children of one hand-made tower. Boosts are allowed in task towers only: the onboarding
// builder makes every child a layer.
bool ParseTowerChildren(Reader& r, const TowerContent& content, const json& list, const RingDefaults& ring,
                        bool allowBoosts, const std::string& where, std::vector<TowerChildContent>& out) {
  out.clear();
  // Counts layers, not children, because boosts must not use up a step. For layer, boost, layer
  // the second layer is child 2 but has index 1, so its default height is -18.
  int layerIndex = 0;
  for (size_t i = 0; i < list.size(); ++i) {
    const json& c = list[i];
    const std::string cw = Join(where, fmt::format("child {}", i));
    if (!r.Object(c, cw)) return false;
    TowerChildContent child;
    // A child without a "type" is a layer.
    std::string type = "layer";
    if (!r.String(c, "type", cw, type, false)) return false;
    if (type == "boost") {
      if (!allowBoosts) return r.Fail(cw, "boosts belong in task towers only; here every child is a layer");
      if (!r.Keys(c, {"type", "y", "angle"}, cw)) return false;
      child.type = TowerChildContent::Type::Boost;
      child.tag = "Boost";
      child.layer.name = "boost";
      // A boost has no default height, so "y" is required; just the angle may be left out.
      if (!r.Float(c, "y", cw, child.layer.y) || !r.Float(c, "angle", cw, child.layer.angleDeg, false))
        return false;
    } else if (type == "layer") {
      if (!r.Keys(
              c,
              {"type", "name", "template", "pieces", "y", "angle", "innerRadius", "outerRadius", "thickness"},
              cw))
        return false;
      LayerContent& layer = child.layer;
      layer.y = -kHandMadeLayerStep * static_cast<float>(layerIndex);
      if (!r.Float(c, "y", cw, layer.y, false) || !r.Float(c, "angle", cw, layer.angleDeg, false))
        return false;
      const bool hasTemplate = c.contains("template"), hasPieces = c.contains("pieces");
      // Equal flags mean that both fields are present or both are missing, and either case is an
      // error.
      if (hasTemplate == hasPieces) return r.Fail(cw, "needs exactly one of \"template\" and \"pieces\"");
      if (hasTemplate) {
        std::string ref;
        if (!r.String(c, "template", cw, ref)) return false;
        // A template's pieces already carry their final sizes, so a ring size given here would
        // have no effect. It is reported instead of being ignored.
        for (const char* k : {"innerRadius", "outerRadius", "thickness"})
          if (c.contains(k)) return r.Fail(cw, fmt::format("\"{}\" cannot change a template's pieces", k));
        if (!ResolveTemplate(r, content, ref, cw, layer)) return false;
        // The reference, such as "easy[0]", is the default name; a "name" field read below
        // replaces it.
        layer.name = ref;
      } else {
        RingDefaults lr;
        if (!r.Ring(c, ring, cw, lr) || !ParsePieces(r, c, lr, cw, layer.pieces)) return false;
        layer.name = fmt::format("layer {}", layerIndex);
      }
      if (!r.String(c, "name", cw, layer.name, false)) return false;
      ++layerIndex;
    } else {
      return r.Fail(cw, fmt::format("type \"{}\" is not \"layer\" or \"boost\"", type));
    }
    out.push_back(std::move(child));
  }
  // Layers must run downwards, the last child must be the finish, and every other layer must
  // let the ball through.
  if (out.empty()) return r.Fail(where, "has no layers");
  if (out.back().type != TowerChildContent::Type::Layer)
    return r.Fail(where, "the last child must be the finish layer");
  // The checks form a second pass because the rule for a layer depends on whether it is the last
  // child. above has no meaning until one layer has been seen, so first guards its use.
  float above = 0.0f;
  bool first = true;
  for (size_t i = 0; i < out.size(); ++i) {
    // Boosts have no pieces to check, and their heights are not compared with those of the layers.
    if (out[i].type != TowerChildContent::Type::Layer) continue;
    const std::string cw = Join(where, fmt::format("child {}", i));
    const LayerContent& layer = out[i].layer;
    // Equal heights fail too. Default heights ignore explicit ones: if layer 1 sets y to -40 and
    // layer 2 gives none, layer 2 gets -36 and is refused here.
    if (!first && layer.y >= above) {
      return r.Fail(cw, fmt::format("y {} is not below the layer above it ({})", FormatNumber(layer.y),
                                    FormatNumber(above)));
    }
    first = false;
    above = layer.y;
    // The last child is known to be a layer by now, so exactly one layer gets the finish rules. A
    // finish layer higher up fails because of its piece kinds.
    const bool last = i + 1 == out.size();
    if (!CheckLayer(r, layer, last ? LayerRule::FullRing : LayerRule::Passable,
                    last ? KindRule::FinishOnly : KindRule::SafeOrFail, content.ball,
                    last ? cw + " (the finish)" : cw)) {
      return false;
    }
  }
  return true;
}

// Reads a file of whole towers: the ring defaults it may override (over platformsRing) and the
// non-empty array under listKey, its only other key.
bool OpenTowerList(Reader& r, json& root, const RingDefaults& platformsRing, const char* listKey,
                   RingDefaults& ring, const json*& list) {
  // list will point into root, which is why root belongs to the caller and must stay alive while
  // the list is read.
  if (!r.Load(root) || !r.Keys(root, {"ring", listKey}, "") || !r.FileRing(root, &platformsRing, ring))
    return false;
  if (!r.Array(root, listKey, "", list)) return false;
  if (list->empty()) return r.Fail("", fmt::format("\"{}\" is empty", listKey));
  return true;
}

bool LoadTutorials(const std::string& file, const RingDefaults& platformsRing, TowerContent& out,
                   std::string& error) {
  Reader r(file, error);
  json root;
  RingDefaults ring;
  const json* towers = nullptr;
  if (!OpenTowerList(r, root, platformsRing, "towers", ring, towers)) return false;
  out.tutorials.clear();
  for (size_t i = 0; i < towers->size(); ++i) {
    const json& t = (*towers)[i];
    const std::string where = fmt::format("tower {}", i);
    // Each tower is built aside and moved into out once it has passed, so a failure adds no
    // half-read tower. ParseTowerChildren meanwhile reads the ball, the templates and the finish
    // from out, which must already be loaded.
    WholeTowerContent tower;
    tower.name = fmt::format("tutorial {}", i);
    const json* layers = nullptr;
    if (!r.Object(t, where) || !r.Keys(t, {"name", "layers"}, where) ||
        !r.String(t, "name", where, tower.name, false) || !r.Array(t, "layers", where, layers) ||
        !ParseTowerChildren(r, out, *layers, ring, /*allowBoosts=*/false, where, tower.children)) {
      return false;
    }
    out.tutorials.push_back(std::move(tower));
  }
  return true;
}

// Pairs the name written in tasks.json with the number stored in TaskContent. A name without an
// entry in the table below is refused.
struct TaskTypeName {
  const char* name;
  int32_t value;
};
// TASK_TYPE members a task level can carry (TASK_NONE is "no task").
constexpr TaskTypeName kTaskTypes[] = {
    {"TASK_GRAVITY_HIGH", 1},   {"TASK_GRAVITY_LOW", 2}, {"TASK_LAVA", 3},
    {"TASK_PERFECTS", 4},       {"TASK_PLATFORMS", 5},   {"TASK_REVERSE_CONTROLS", 6},
    {"TASK_REVERSE_CAMERA", 7}, {"TASK_LONG_LEVEL", 8},  {"TASK_HARD_LEVELS", 9},
    {"TASK_HIGH_SCORE", 10},    {"TASK_TINY_HOLES", 11},
};

bool LoadTasks(const std::string& file, const RingDefaults& platformsRing, TowerContent& out,
               std::string& error) {
  Reader r(file, error);
  json root;
  RingDefaults ring;
  const json* tasks = nullptr;
  if (!OpenTowerList(r, root, platformsRing, "tasks", ring, tasks)) return false;
  out.tasks.clear();
  for (size_t i = 0; i < tasks->size(); ++i) {
    const json& t = (*tasks)[i];
    const std::string where = fmt::format("task {}", i);
    TaskContent task;
    if (!r.Object(t, where) || !r.Keys(t, {"taskType", "value", "description", "tower"}, where) ||
        !r.String(t, "taskType", where, task.taskTypeName)) {
      return false;
    }
    // Compares the text itself, so case matters and "task_lava" is not found.
    const auto* type = std::find_if(std::begin(kTaskTypes), std::end(kTaskTypes),
                                    [&](const TaskTypeName& k) { return task.taskTypeName == k.name; });
    if (type == std::end(kTaskTypes))
      return r.Fail(where, fmt::format("taskType \"{}\" is not a task type", task.taskTypeName));
    task.taskType = type->value;
    if (!r.Int(t, "value", where, task.value) || !r.String(t, "description", where, task.description))
      return false;
    // A value of 0 is accepted.
    if (task.value < 0) return r.Fail(where, fmt::format("value {} is negative", task.value));
    const json* children = nullptr;
    // Tasks have no "name" field, so the tower is named after its position and type, for example
    // "task 2 TASK_LAVA".
    task.tower.name = fmt::format("task {} {}", i, task.taskTypeName);
    if (!r.Array(t, "tower", where, children) ||
        !ParseTowerChildren(r, out, *children, ring, /*allowBoosts=*/true, where, task.tower.children)) {
      return false;
    }
    out.tasks.push_back(std::move(task));
  }
  return true;
}

}  // namespace

// Gives the angle, seen from the tower's axis, that a ball widened by its clearance takes up at
// pathRadius. With radius 1, clearance 0.5 and pathRadius 3, half is 0.5, its arcsine is 30
// degrees and the result is 60.
float BallGeometry::MinGapDeg() const {
  const float half = (radius + gapClearance) / pathRadius;
  // The negated comparison also catches NaN, for example from 0 / 0. No layer with pieces has a
  // gap of 360 degrees, so for such sizes each of them counts as impassable.
  if (!(half < 1.0f)) return 360.0f;
  return 2.0f * std::asin(half) * 57.29577951308232f;
}

const std::vector<std::string_view>& TowerGroupNames() {
  // The order must match the pointer array in TowerContent::Group, which is searched by the same
  // index. LoadPlatforms also reads the groups in this order.
  static const std::vector<std::string_view> names = {"begin",       "easy",       "mid",       "hard",
                                                      "beginAdd",    "easyAdd",    "midAdd",    "hardAdd",
                                                      "beginAddnew", "easyAddnew", "midAddnew", "hardAddnew"};
  return names;
}

const std::vector<LayerContent>* TowerContent::Group(std::string_view name) const {
  // The cast lets both overloads share one table. The other overload just takes addresses and
  // changes nothing, and the result is const again here.
  return const_cast<TowerContent*>(this)->Group(name);
}

std::vector<LayerContent>* TowerContent::Group(std::string_view name) {
  // Entry i belongs to name i of TowerGroupNames. If the two orders differed, a lookup would
  // return the wrong group without any error.
  std::vector<LayerContent>* const groups[] = {&begin,       &easy,       &mid,       &hard,
                                               &beginAdd,    &easyAdd,    &midAdd,    &hardAdd,
                                               &beginAddnew, &easyAddnew, &midAddnew, &hardAddnew};
  const auto& names = TowerGroupNames();
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return groups[i];
  // An unknown name gives null; LoadPlatforms and ResolveTemplate rely on this to refuse misspelt
  // groups.
  return nullptr;
}

bool LoadTowerContent(const std::string& dataDir, TowerContent& out, std::string& error) {
  // Only our own allocation failures could throw below; keep them inside.
  try {
    const std::string dir = dataDir + "/tower/";
    RingDefaults ring;
    // The && chain stops at the first file that fails, so error keeps that file's message and
    // later files are not read. platforms.json must stay first, because it sets ring and the ball
    // sizes; tutorials and tasks must follow objects.json, whose finish layer their towers may
    // copy.
    return LoadPlatforms(dir + "platforms.json", out, ring, error) &&
           LoadCounts(dir + "counts.json", out, error) &&
           LoadObjects(dir + "objects.json", ring, out, error) &&
           LoadTutorials(dir + "tutorials.json", ring, out, error) &&
           LoadTasks(dir + "tasks.json", ring, out, error);
  } catch (const std::exception& ex) {
    error = fmt::format("{}/tower: loading failed: {}", dataDir, ex.what());
    return false;
  }
}

}  // namespace rf
