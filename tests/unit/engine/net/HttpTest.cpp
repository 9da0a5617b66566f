// The HTTP client against real servers on loopback: forms, text and binary replies, pictures,
// failures, time-outs, and tasks that wait for requests inside the frame loop.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/platform/Image.h"
#include "unit/engine/net/LoopbackServer.h"

namespace tz {
namespace {

using Clock = std::chrono::steady_clock;
using test::LoopbackServer;

// Polls until the request ends or `seconds` of wall time pass; true when it ended.
bool PollUntilDone(HttpClient& client, const HttpRequest& req, double seconds = 5.0) {
  // steady_clock never jumps when the system time is set, so the wait is real elapsed time. A
  // request that has already ended skips the loop and returns true without a single poll.
  auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!req.done() && Clock::now() < deadline) {
    client.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Read again instead of assuming success, because the loop also ends at the deadline. A request
  // finished by the very last poll still counts, even if that poll ran past the deadline.
  return req.done();
}

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Red grows with x and green with y, so a decoded picture that is flipped, transposed or shifted
// by a row compares unequal. Blue and alpha are constant.
Picture TestPicture(int w, int h) {
  Picture img;
  img.width = w;
  img.height = h;
  // The cast comes first so that the whole product is worked out in size_t, not int. 60 by 80
  // pixels gives 19200 bytes.
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Rows are packed without padding, four bytes to a pixel: with w = 60, pixel (1, 2) starts
      // at (2 * 60 + 1) * 4 = 484.
      uint8_t* p = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Scales 0..w-1 onto 0..255 in integer steps: with w = 60, x = 30 gives 7650 / 59 = 129 and
      // x = 59 gives 255. The max keeps a picture one pixel wide from dividing by zero.
      p[0] = static_cast<uint8_t>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      p[2] = 96;
      p[3] = 255;
    }
  return img;
}

// Copies by iterator range, so zero bytes inside an encoded picture do not cut the string short.
std::string AsString(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

TEST(HttpForm, EncodesEveryFieldSoTextCannotChangeTheForm) {
  struct Case {
    HttpForm form;
    std::string body;
  };
  // A raw & or = inside a value would start a new field on the server, so "a&score=999999" has to
  // stay one value. A space becomes %20 and a real plus %2B, which keeps the two apart. Text is
  // escaped byte by byte: Á is two bytes in UTF-8 and gives %C3%81. The explicit length 4 on the
  // string with a zero byte is needed, since a plain literal would end at that byte.
  const Case cases[] = {
      {HttpForm{}, ""},
      {HttpForm().Add("table", "useTramzoom").Add("limit", "30"), "table=useTramzoom&limit=30"},
      {HttpForm().Add("name", "a&score=999999"), "name=a%26score%3D999999"},
      {HttpForm().Add("n", "1 + 1"), "n=1%20%2B%201"},
      {HttpForm().Add("n", "100%"), "n=100%25"},
      {HttpForm().Add("n", "Ánh"), "n=%C3%81nh"},
      {HttpForm().Add("n", std::string("a\0b\n", 4)), "n=a%00b%0A"},
      {HttpForm().Add("a b", "").Add("-._~", "AZaz09"), "a%20b=&-._~=AZaz09"},
  };
  for (const Case& c : cases) EXPECT_EQ(EncodeForm(c.form), c.body);
}

TEST(HttpClient, PostedFormArrivesFieldByFieldInOrder) {
  LoopbackServer srv;
  // The handler runs on a server thread while the checks run on the test's thread, so the three
  // captured values are written and read under this lock.
  std::mutex m;
  std::string contentType, body;
  httplib::Params params;
  srv.server.Post("/PostScoreTZ.php", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(m);
    contentType = req.get_header_value("Content-Type");
    body = req.body;
    params = req.params;
    res.set_content("Done", "text/plain");
  });
  ASSERT_TRUE(srv.Start());

  // The values carry the characters that have a meaning in a form or an address (&, =, +, ?, %),
  // plus text outside ASCII, so a missed escape changes the field count or a value.
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"table", "useTramzoom"},
      {"idUser", "abc123"},
      {"name", "Tom & Jerry = friends+1"},
      {"avatar", "http://x.example/a.png?size=64&v=2"},
      {"score", "1234"},
      {"country", "Việt Nam 日本"},
      {"win", ""},
      {"lose", "100%"},
  };
  HttpForm form;
  for (const auto& [n, v] : fields) form.Add(n, v);

  HttpClient client(MakeCurlHttpBackend());
  HttpRequest req = client.PostForm(srv.Url("/PostScoreTZ.php"), form);
  EXPECT_FALSE(req.done());  // results come only from a poll
  ASSERT_TRUE(PollUntilDone(client, req));
  EXPECT_TRUE(req.ok()) << req.error();
  EXPECT_EQ(req.status(), 200);
  EXPECT_EQ(req.text(), "Done");
  EXPECT_EQ(req.error(), "");

  std::lock_guard lock(m);
  EXPECT_EQ(contentType, "application/x-www-form-urlencoded");
  // The raw body is checked against the encoder, and the server's own parse is checked below, so
  // an encoder that is wrong but consistent with itself is still caught.
  EXPECT_EQ(body, EncodeForm(form));
  // Params keeps repeated names as separate entries, so its size together with a count of one per
  // name rules out both split and doubled fields.
  ASSERT_EQ(params.size(), fields.size());
  for (const auto& [n, v] : fields) {
    ASSERT_EQ(params.count(n), 1u) << n;
    EXPECT_EQ(params.find(n)->second, v) << n;
  }
  // The order of the fields is kept.
  size_t last = 0;
  for (const auto& [n, v] : fields) {
    // Looks in the raw body because the parsed params do not keep the sending order. A value
    // cannot match by accident, since its own = is escaped to %3D. "table=" is found at 0, equal
    // to the starting value of last, hence GE below; "idUser=" follows at 18.
    size_t at = body.find(EscapeFormText(n) + "=");
    ASSERT_NE(at, std::string::npos) << n;
    EXPECT_GE(at, last) << n;
    last = at;
  }
}

TEST(HttpClient, GetsTextAndBinaryBodiesExactly) {
  LoopbackServer srv;
  const std::string list = "Ann;Null;500\n\nBob;http://x/b.png;420\n";
  std::string binary;
  // 7 is odd, so the low byte runs through all 256 values before it repeats: 0, 7, 14 and so on,
  // with i = 37 giving 259 & 255 = 3.
  for (int i = 0; i < 70000; ++i) binary += static_cast<char>((i * 7) & 0xFF);  // NULs too
  srv.server.Get("/list", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(list, "text/plain");
  });
  srv.server.Get("/blob", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(binary, "application/octet-stream");
  });
  ASSERT_TRUE(srv.Start());

  HttpClient client(MakeCurlHttpBackend());
  HttpRequest a = client.Get(srv.Url("/list"));
  HttpRequest b = client.Get(srv.Url("/blob"));
  // The scheme of an address is case-insensitive, so the client's http check has to accept
  // capitals too.
  HttpRequest upper = client.Get("HTTP://127.0.0.1:" + std::to_string(srv.port()) + "/list");
  // No poll has run yet, so even a reply that has already arrived still counts as pending.
  EXPECT_EQ(client.pendingCount(), 3u);
  // Waits for the last request first. Poll serves the whole client, so the other two move on
  // meanwhile and may already be done when their turn comes.
  ASSERT_TRUE(PollUntilDone(client, upper));
  EXPECT_EQ(upper.text(), list) << upper.error();
  ASSERT_TRUE(PollUntilDone(client, a));
  ASSERT_TRUE(PollUntilDone(client, b));
  EXPECT_TRUE(a.ok()) << a.error();
  EXPECT_EQ(a.text(), list);
  EXPECT_TRUE(b.ok()) << b.error();
  // Asserted before the contents, so a cut-off body fails with two sizes and not with a dump of
  // 70000 bytes.
  ASSERT_EQ(b.bytes().size(), binary.size());
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.bytes().data()), b.bytes().size()), binary);
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, ManyRequestsAtOnceEachGetTheirOwnReply) {
  LoopbackServer srv;
  // The reply repeats the number from the path, so an answer handed to the wrong request shows up
  // as a wrong number.
  srv.server.Get(R"(/n/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content("reply " + req.matches[1].str(), "text/plain");
  });
  ASSERT_TRUE(srv.Start());
  HttpClient client(MakeCurlHttpBackend());
  std::vector<HttpRequest> reqs;
  // More than the connections it opens to one host: the rest queue on them.
  for (int i = 0; i < 40; ++i) reqs.push_back(client.Get(srv.Url("/n/" + std::to_string(i))));
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(PollUntilDone(client, reqs[i])) << i;
    EXPECT_EQ(reqs[i].text(), "reply " + std::to_string(i)) << reqs[i].error();
  }
}

TEST(HttpClient, DownloadedPicturesDecode) {
  LoopbackServer srv;
  Picture picture = TestPicture(60, 80);
  picture.rgba[3] = 7;  // one see-through pixel: PNG keeps alpha
  const std::vector<uint8_t> png = EncodePng(picture);
  const std::vector<uint8_t> jpeg = EncodeJpeg(picture, 90);
  // Stops here if encoding failed; otherwise the test would go on to serve empty pictures and
  // blame the download.
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());
  std::mutex m;
  std::string accept;
  srv.server.Get("/a.png", [&](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(m);
    accept = req.get_header_value("Accept");
    res.set_content(AsString(png), "image/png");
  });
  srv.server.Get("/a.jpg", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content(AsString(jpeg), "image/jpeg");
  });
  ASSERT_TRUE(srv.Start());

  HttpClient client(MakeCurlHttpBackend());
  HttpRequest p = client.GetImage(srv.Url("/a.png"));
  HttpRequest j = client.GetImage(srv.Url("/a.jpg"));
  ASSERT_TRUE(PollUntilDone(client, p));
  ASSERT_TRUE(PollUntilDone(client, j));
  ASSERT_TRUE(p.ok()) << p.error();
  ASSERT_TRUE(j.ok()) << j.error();
  {
    // The inner block releases the lock as soon as the header has been checked.
    std::lock_guard lock(m);
    EXPECT_NE(accept.find("image/png"), std::string::npos);
  }

  std::optional<Picture> fromPng = DecodeImage(p.bytes());
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->width, 60);
  EXPECT_EQ(fromPng->height, 80);
  // PNG is lossless, so every byte must match, including the alpha of 7 set above.
  EXPECT_EQ(fromPng->rgba, picture.rgba);

  std::optional<Picture> fromJpeg = DecodeImage(j.bytes());
  ASSERT_TRUE(fromJpeg);
  // JPEG is lossy and has no alpha channel, so only the size can be compared exactly.
  EXPECT_EQ(fromJpeg->width, 60);
  EXPECT_EQ(fromJpeg->height, 80);
}

TEST(HttpClient, FailuresAreReportedAsFailures) {
  LoopbackServer srv;
  srv.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("Not here", "text/plain");
  });
  srv.server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("Done", "text/plain");  // a failed reply never reads as a success
  });
  srv.server.Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(srv.Url("/target"));
  });
  srv.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(5000, 'x'), "text/plain");
  });
  srv.server.Get("/big-chunked", [](const httplib::Request&, httplib::Response& res) {
    // A chunked reply announces no length up front, so the limit can only be enforced by counting
    // bytes as they arrive. Pieces of 500 bytes pass the limit of 1000 on the third one; the
    // provider itself would stop after ten, at offset 5000.
    res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
      if (offset >= 5000) {
        sink.done();
        return true;
      }
      std::string piece(500, 'y');
      return sink.write(piece.data(), piece.size());
    });
  });
  ASSERT_TRUE(srv.Start());
  const std::string refused = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x";

  // status is the expected HTTP status even though every case fails; 0 means that no HTTP reply
  // was received. errorPart is a piece of the message, not the whole of it.
  struct Case {
    const char* what;
    std::string url;
    HttpRequestOptions options;
    int status;
    std::string errorPart;
  };
  HttpRequestOptions small;
  small.maxResponseBytes = 1000;
  const Case cases[] = {
      {"not found", srv.Url("/missing"), {}, 404, "HTTP 404"},
      {"server error", srv.Url("/broken"), {}, 500, "HTTP 500"},
      {"redirect not followed", srv.Url("/moved"), {}, 302, "HTTP 302"},
      {"reply over the limit", srv.Url("/big"), small, 200, "larger than 1000"},
      {"chunked reply over the limit", srv.Url("/big-chunked"), small, 200, "larger than 1000"},
      {"connection refused", refused, {}, 0, ""},
      {"file address", "file:///etc/passwd", {}, 0, "not an http or https address"},
      {"other protocol", "ftp://127.0.0.1/x", {}, 0, "not an http or https address"},
      {"no address", "", {}, 0, "not an http or https address"},
      {"the game's missing-picture value", "Null", {}, 0, "not an http or https address"},
      {"malformed address", "http://[::1", {}, 0, ""},
  };
  HttpClient client(MakeCurlHttpBackend());
  for (const Case& c : cases) {
    // All cases share one client and run one after another, so a failure must also leave the
    // client usable for the next request.
    HttpRequest req = client.Get(c.url, c.options);
    ASSERT_TRUE(PollUntilDone(client, req)) << c.what;
    EXPECT_FALSE(req.ok()) << c.what;
    // The status outlives the failure: a reply over the size limit still reports 200, because its
    // status line came before the body grew too long.
    EXPECT_EQ(req.status(), c.status) << c.what;
    EXPECT_EQ(req.text(), "") << c.what;
    EXPECT_FALSE(req.error().empty()) << c.what;
    EXPECT_NE(req.error().find(c.errorPart), std::string::npos) << c.what << ": " << req.error();
  }
}

TEST(HttpClient, RedirectsAreFollowedOnlyWhenAsked) {
  LoopbackServer srv;
  srv.server.Get("/moved", [&](const httplib::Request&, httplib::Response& res) {
    res.set_redirect(srv.Url("/target"));
  });
  srv.server.Get("/target", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("arrived", "text/plain");
  });
  srv.server.Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
    // Following redirects must not widen the allowed protocols: the address a server redirects to
    // has to be http or https as well, or the request fails.
    res.set_redirect("file:///etc/passwd");
  });
  ASSERT_TRUE(srv.Start());
  HttpClient client(MakeCurlHttpBackend());
  HttpRequestOptions follow;
  // Off by default: the same /moved address with default options ends as a failed 302 in the
  // failure cases.
  follow.followRedirects = true;
  HttpRequest req = client.Get(srv.Url("/moved"), follow);
  ASSERT_TRUE(PollUntilDone(client, req));
  EXPECT_TRUE(req.ok()) << req.error();
  EXPECT_EQ(req.text(), "arrived");

  HttpRequest toFile = client.Get(srv.Url("/to-file"), follow);
  ASSERT_TRUE(PollUntilDone(client, toFile));
  EXPECT_FALSE(toFile.ok());
  EXPECT_EQ(toFile.text(), "");
}

TEST(HttpClient, RequestThatIsNeverAnsweredEndsAtItsTimeOut) {
  test::SilentPort silent;
  ASSERT_GT(silent.port(), 0);
  struct Case {
    const char* what;
    float clientTimeout;
    float requestTimeout;
  };
  // A request time-out of 0 falls back to the client's setting, and a positive one overrides it.
  // Both rows therefore come out at 0.3 s: the first from the client, the second from the request
  // in place of 10 s.
  const Case cases[] = {
      {"client setting", 0.3f, 0},
      {"per request", 10.0f, 0.3f},
  };
  for (const Case& c : cases) {
    HttpClient client(MakeCurlHttpBackend());
    client.settings.timeoutSeconds = c.clientTimeout;
    HttpRequestOptions options;
    options.timeoutSeconds = c.requestTimeout;
    auto start = Clock::now();
    HttpRequest req = client.PostForm(silent.Url("/PostScoreTZ.php"),
                                      HttpForm().Add("table", "useTramzoom"), options);
    // The wait of 5 s is shorter than the client's 10 s in the second case, so ignoring the
    // per-request value fails here.
    ASSERT_TRUE(PollUntilDone(client, req, 5.0)) << c.what;
    double took = SecondsSince(start);
    EXPECT_FALSE(req.ok()) << c.what;
    EXPECT_NE(req.error().find("timed out"), std::string::npos) << c.what << ": " << req.error();
    // The lower bound shows that the request really waited and did not fail at once; it sits a
    // little under 0.3 s to allow for timer slack. The upper bound leaves room for a slow machine.
    EXPECT_GE(took, 0.25) << c.what;
    EXPECT_LT(took, 2.0) << c.what;
  }
}

TEST(HttpClient, NullBackendFailsAtOnce) {
  HttpClient client(MakeNullHttpBackend());
  HttpRequest req = client.PostForm("http://127.0.0.1:1/x", HttpForm().Add("a", "b"));
  // Done without any Poll: the null backend's failure is complete when PostForm returns, so
  // nothing is left pending.
  EXPECT_TRUE(req.done());
  EXPECT_FALSE(req.ok());
  EXPECT_EQ(req.error(), "network disabled");
  EXPECT_EQ(client.pendingCount(), 0u);
}

TEST(HttpClient, HandlesStaySafeWithoutAClient) {
  // A handle with no request behind it counts as done and failed, so code that loops until done()
  // cannot hang on it.
  HttpRequest empty;
  EXPECT_TRUE(empty.done());
  EXPECT_FALSE(empty.ok());
  EXPECT_FALSE(empty.error().empty());
  EXPECT_EQ(empty.text(), "");

  test::SilentPort silent;
  // Declared outside the block so that the handle outlives the client that made the request.
  HttpRequest req;
  {
    HttpClient client(MakeCurlHttpBackend());
    req = client.Get(silent.Url("/never"));
    // One poll gives the request a chance to get going; it must still be open when the client is
    // destroyed at the end of the block.
    client.Poll();
    EXPECT_FALSE(req.done());
  }
  // Destroying the client finishes its open requests, and the handle stays readable afterwards, so
  // nobody waits on a client that is gone.
  EXPECT_TRUE(req.done());
  EXPECT_FALSE(req.ok());
  EXPECT_EQ(req.error(), "HTTP client shut down");
  EXPECT_EQ(req.text(), "");

  // Replacing the backend ends the old one's requests the same way.
  HttpClient client(MakeCurlHttpBackend());
  HttpRequest pending = client.Get(silent.Url("/never"));
  client.SetBackend(MakeNullHttpBackend());
  // The old request has ended by the time SetBackend returns; no poll is needed.
  EXPECT_TRUE(pending.done());
  EXPECT_FALSE(pending.ok());
}

// A task awaiting requests in the world's frame loop: it resumes on the main thread during a
// World::Step once the client's end-of-frame poll has finished the request.
TEST(HttpClient, TasksResumeOnTheMainThreadAfterTheFramePoll) {
  LoopbackServer srv;
  srv.server.Post("/slow", [](const httplib::Request& req, httplib::Response& res) {
    // Long enough to span many frames, so the tasks really have to wait, yet well under the 0.3 s
    // time-out set below.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    res.set_content("got " + req.get_param_value("v"), "text/plain");
  });
  ASSERT_TRUE(srv.Start());
  test::SilentPort silent;

  World world;
  HttpClient& http = HttpClient::Of(world);
  // One client per world: asking again returns the same object.
  EXPECT_EQ(&http, &HttpClient::Of(world));
  EXPECT_STREQ(http.backend().name(), "curl");
  http.settings.timeoutSeconds = 0.3f;

  const std::thread::id mainThread = std::this_thread::get_id();
  // True only while World::Step is running, so a task that copies it on resuming records whether
  // it was resumed from inside a step.
  bool inStep = false;
  struct Result {
    bool resumed = false;
    bool resumedInStep = false;
    bool onMainThread = false;
    bool ok = false;
    std::string text;
  };
  // A coroutine lambda's captures live in the lambda object, not in the coroutine's frame, so
  // awaiter must stay alive until its tasks end; a temporary lambda would leave them dangling. The
  // request is taken by value and so is kept in the frame, while each Result is a reference and
  // must outlive its task.
  auto awaiter = [&](HttpRequest req, Result& out, int mode) -> Task {
    if (mode == 0) {
      HttpRequest r = co_await req;
      out.ok = r.ok();
    } else {
      // The game's step-by-step wait: 0.1 s steps, budget 10 s or none.
      co_await WaitRequestStepped(world, req, 0.1f, mode == 1 ? 10.0f : 0.0f);
      // The task's own copy of the handle shows the outcome, because copies of a handle share one
      // request.
      out.ok = req.ok();
    }
    out.resumed = true;
    out.resumedInStep = inStep;
    out.onMainThread = std::this_thread::get_id() == mainThread;
    out.text = req.text();
  };

  // One result for each way of waiting: mode 0 awaits the request directly, mode 1 steps with a
  // budget of 10 s, and mode 2 steps without a budget, so only the client's 0.3 s time-out can end
  // it.
  Result direct, stepped, silentStepped;
  world.StartTask(nullptr,
                  awaiter(http.PostForm(srv.Url("/slow"), HttpForm().Add("v", "a b")), direct, 0));
  world.StartTask(nullptr,
                  awaiter(http.PostForm(srv.Url("/slow"), HttpForm().Add("v", "&")), stepped, 1));
  // A request that is never answered must not leave its routine waiting for ever.
  world.StartTask(nullptr, awaiter(http.Get(silent.Url("/x")), silentStepped, 2));
  // Starting a task runs it up to its first wait; none may get past that before the world has
  // stepped.
  EXPECT_FALSE(direct.resumed || stepped.resumed || silentStepped.resumed);

  auto deadline = Clock::now() + std::chrono::seconds(5);
  while (world.taskCount() > 0 && Clock::now() < deadline) {
    inStep = true;
    // Each step advances the world by 0.02 s while the loop sleeps only 2 ms, so world time can
    // run ahead of the real time that the server's delay and the client's time-out follow.
    world.Step(0.02f);
    inStep = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Tells a normal end from the loop giving up at its deadline with tasks still waiting.
  EXPECT_EQ(world.taskCount(), 0u);
  for (const Result* r : {&direct, &stepped, &silentStepped}) {
    EXPECT_TRUE(r->resumed);
    EXPECT_TRUE(r->resumedInStep);
    EXPECT_TRUE(r->onMainThread);
  }
  EXPECT_TRUE(direct.ok);
  // The space was escaped for sending and decoded by the server, so this also checks the round
  // trip.
  EXPECT_EQ(direct.text, "got a b");
  EXPECT_TRUE(stepped.ok);
  EXPECT_EQ(stepped.text, "got &");
  EXPECT_FALSE(silentStepped.ok);
  EXPECT_EQ(silentStepped.text, "");
}

TEST(HttpClient, InstallPutsTheNullBackendInPlace) {
  World world;
  HttpClient& http = HttpClient::Install(world, MakeNullHttpBackend());
  EXPECT_STREQ(http.backend().name(), "null");
  // Of must find the installed client and not create one with the default curl backend.
  EXPECT_EQ(&HttpClient::Of(world), &http);
  HttpRequest req = http.Get("http://127.0.0.1:1/");
  bool resumed = false;
  // Kept in a named variable because the coroutine reads its captures through this lambda object.
  auto t = [&]() -> Task {
    co_await req;
    resumed = true;
  };
  world.StartTask(nullptr, t());  // already finished: the task runs straight through
  EXPECT_TRUE(resumed);
  // Installing again keeps the same client object and swaps only its backend, so references such
  // as http stay valid.
  EXPECT_EQ(&HttpClient::Install(world, MakeCurlHttpBackend()), &http);
  EXPECT_STREQ(http.backend().name(), "curl");
}

}  // namespace
}  // namespace tz
