// A stand-in score service on loopback for the replies a real one never gives (a post not
// acknowledged, garbled or empty lists): each path answers its posts with a fixed text, in
// which "{AVATAR}" stands for this server's own picture address, /a.png, serving `picture`.
#pragma once
#include <map>
#include <string>
#include <utility>

#include "unit/engine/net/LoopbackServer.h"

namespace tz::test {

class FakeScoreService {
 public:
  // `replies`: path ("/PostScoreTZ.php") to the text it answers.
  explicit FakeScoreService(std::map<std::string, std::string> replies, std::string picture = {})
      : replies_(std::move(replies)), picture_(std::move(picture)) {
    for (const auto& [path, text] : replies_)
      loopback_.server.Post(path, [this, &text](const httplib::Request&, httplib::Response& res) {
        std::string body = text;
        for (size_t at; (at = body.find("{AVATAR}")) != std::string::npos;)
          body.replace(at, 8, Url("/a.png"));
        res.set_content(body, "text/plain");
      });
    if (!picture_.empty())
      loopback_.server.Get("/a.png", [this](const httplib::Request&, httplib::Response& res) {
        res.set_content(picture_, "image/png");
      });
  }
  bool Start() { return loopback_.Start(); }
  std::string Url(const std::string& path) const { return loopback_.Url(path); }

 private:
  std::map<std::string, std::string> replies_;
  std::string picture_;
  LoopbackServer loopback_;
};

}  // namespace tz::test
