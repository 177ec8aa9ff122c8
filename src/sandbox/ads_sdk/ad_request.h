#pragma once
// An ad request. The game adds nothing to it (no keywords, test devices, extras or targeting);
// the builder exists so requests are made the way the SDK expects. Plain value, any thread.
#include <string>
#include <utility>
#include <vector>

namespace rf::ads {

struct AdRequest {
  std::vector<std::string> keywords;
  class Builder;
};

class AdRequest::Builder {
 public:
  // Adds a targeting keyword (unused by the game).
  Builder& AddKeyword(std::string keyword) {
    request_.keywords.push_back(std::move(keyword));
    return *this;
  }
  // The finished request.
  AdRequest Build() const { return request_; }

 private:
  AdRequest request_;
};

}  // namespace rf::ads
