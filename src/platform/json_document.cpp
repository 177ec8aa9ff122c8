/*
 * Loads JSON in two passes, so that oversized or deeply nested text is refused before a value tree
 * exists. LoadJsonDocument reads the file under the byte limit, then ParseJsonDocument runs
 * DepthScan over the text and, if that finds nothing wrong, parses the same text again to build
 * the value. Each step fails by returning false with a reason, to which LoadJsonDocument adds the
 * path.
 */
#include "platform/json_document.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

namespace rf {
namespace {

using nlohmann::json;

// Counts nesting as the flat SAX scan goes; stops at the first syntax error or at the limit.
class DepthScan final : public nlohmann::json_sax<json> {
 public:
  explicit DepthScan(int maxDepth) : maxDepth_(maxDepth) {}
  std::string problem;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return Enter(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return Leave(); }
  bool start_array(std::size_t) override { return Enter(); }
  bool end_array() override { return Leave(); }
  // Returning false ends the scan; the message stays in problem for ParseJsonDocument to pass on.
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    problem = fmt::format("not valid JSON (at byte {}): {}", position, ex.what());
    return false;
  }

 private:
  bool Enter() {
    // Counts before comparing, so the limit itself is allowed: with maxDepth_ 2, [[1]] passes and
    // the third bracket of [[[1]]] stops the scan.
    if (++depth_ > maxDepth_) {
      problem = fmt::format("nested deeper than {} levels", maxDepth_);
      return false;
    }
    return true;
  }
  bool Leave() {
    --depth_;
    return true;
  }
  int maxDepth_;
  int depth_ = 0;
};

}  // namespace

bool ReadDocumentFile(const std::string& path, size_t maxBytes, std::string& text, std::string& problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problem = "cannot be read";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure, which the unsigned cast below would turn into a huge size and so
  // the wrong reason.
  if (size < 0) {
    problem = "cannot be read";
    return false;
  }
  if (static_cast<uint64_t>(size) > maxBytes) {
    problem = fmt::format("is {} bytes, more than the limit of {}", size, maxBytes);
    return false;
  }
  in.seekg(0, std::ios::beg);
  std::ostringstream buffer;
  // An empty file sets the fail bit on buffer, not on in, so it counts as read and is refused only
  // when parsed.
  buffer << in.rdbuf();
  if (in.bad()) {
    problem = "cannot be read";
    return false;
  }
  text = buffer.str();
  // The file may have grown since it was measured (a pipe, a file being written).
  if (text.size() > maxBytes) {
    problem = fmt::format("is more than the limit of {} bytes", maxBytes);
    return false;
  }
  return true;
}

bool ParseJsonDocument(std::string_view text, const DocumentLimits& limits, json& out, std::string& problem) {
  out = nullptr;
  if (text.size() > limits.maxBytes) {
    problem = fmt::format("is {} bytes, more than the limit of {}", text.size(), limits.maxBytes);
    return false;
  }
  // The SAX scan keeps its nesting on a heap stack, so it never recurses however deep the text.
  DepthScan scan(limits.maxDepth);
  if (!json::sax_parse(text, &scan) || !scan.problem.empty()) {
    problem = scan.problem.empty() ? std::string("not valid JSON") : scan.problem;
    return false;
  }
  out = json::parse(text, nullptr, /*allow_exceptions=*/false);
  // Without exceptions a failed parse yields a discarded value, which is not null, so it is
  // replaced.
  if (out.is_discarded()) {
    out = nullptr;
    problem = "not valid JSON";
    return false;
  }
  return true;
}

bool LoadJsonDocument(const std::string& path, const DocumentLimits& limits, json& out, std::string& error) {
  std::string text, problem;
  // A failed read skips the parse, and out then keeps its earlier value.
  if (!ReadDocumentFile(path, limits.maxBytes, text, problem) ||
      !ParseJsonDocument(text, limits, out, problem)) {
    error = path + ": " + problem;
    return false;
  }
  return true;
}

}  // namespace rf
