#include "ClientApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "SharedScoreService.h"
#include "engine/audio/Audio.h"
#include "engine/core/ContentFile.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptHooks.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/PictureDecoder.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/QuitRequest.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/ui/IconArt.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widgets.h"
#include "game/GameTypes.h"
#include "game/core/GameEnums.h"
#include "game/core/LoadDataGame.h"
#include "game/core/Modules.h"
#include "game/core/SaveLoadData.h"
#include "game/i18n/AllLanguages.h"
#include "game/runner/Autopilot.h"
#include "game/screens/LoopPilot.h"
#include "game/screens/ScreenButtons.h"

namespace tz::client {

ClientApp::ClientApp(Options o) : opt_(std::move(o)) {}
ClientApp::~ClientApp() {
  Modules::world = nullptr;
  if (opt_.endWithProcess)
    World::EndWithProcess(std::move(world_));
  else
    world_.reset();
  if (prefs_) {
    if (game::SaveLoadData::GetPreferences() == prefs_.get())
      game::SaveLoadData::SetPreferences(nullptr);
    prefs_->Close();
  }
  if (ownsClock_) SetLocalClock(nullptr);
}

bool ClientApp::SaveScreenshot(const std::string& path) {
  std::string err;
  if (!renderer_ || !renderer_->SaveScreenshot(path, &err)) {
    SayToUser("tramzoom: screenshot " + path + ": " + err);
    return false;
  }
  SayToUser("tramzoom: screenshot " + path);
  return true;
}

std::string FreshScreenshotName(std::time_t when,
                                const std::function<bool(const std::string&)>& taken) {
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&when));
  std::string base = std::string("tramzoom-") + stamp;
  std::string name = base + ".png";
  for (int n = 2; taken(name); ++n) name = base + "-" + std::to_string(n) + ".png";
  return name;
}

// The renderer reads textures from the content and keeps its linked shader programs in the
// data folder (shaders/), so a second start loads them instead of compiling them.
static RendererOptions RendererOptionsFor(const Options& o) {
  RendererOptions ro;
  ro.contentDir = o.content;
  ro.samples = o.samples;
  ro.programCacheDir =
      ((o.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(o.dataDir)) / "shaders")
          .string();
  return ro;
}

int ClientApp::Fail(int code, const std::string& msg) {
  SayToUser("tramzoom: " + msg);
  return code;
}

Component* ClientApp::Hero() const {
  const ScriptHooks::Route* route = ScriptHooks::FindRoute("hero");
  std::string why;
  return route ? route->find(*world_, {}, &why) : nullptr;
}

// A script value: JSON (numbers, true/false, "quoted text"), an enumeration member written
// Type.member, or else the word as text.
static nlohmann::json ParseValue(const std::string& word) {
  nlohmann::json j = nlohmann::json::parse(word, nullptr, false);
  if (!j.is_discarded()) return j;
  int v = 0;
  if (ParseEnumMember(word, v)) return v;
  return word;
}

// The component a scripted `call` names: PREFIX.NAME or PREFIX.KEY.NAME, where the game's
// modules register the prefixes (hero, chaser, camera, pause; panel.KIND, button.CODE), or
// @PATH.Component.NAME on the object at PATH; @PATH.SetActive leaves `target` null with
// `method` set. Registry operations leave both empty.
bool ClientApp::FindCallTarget(const std::string& name, Component*& target, std::string& method,
                               std::string* why) const {
  target = nullptr;
  method.clear();
  if (name.rfind("@", 0) == 0) {
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) {
      *why = name + ": @PATH.Component.Operation or @PATH.SetActive";
      return false;
    }
    method = name.substr(dot + 1);
    std::string rest = name.substr(1, dot - 1);
    if (method == "SetActive") return true;
    size_t split = rest.rfind('.');
    GameObject* g = split == std::string::npos ? nullptr : world_->Find(rest.substr(0, split));
    target = g ? g->GetComponentByName(rest.substr(split + 1)) : nullptr;
    if (!target) {
      *why = "no component for '" + name + "'";
      return false;
    }
    return true;
  }
  size_t dot = name.find('.');
  const ScriptHooks::Route* route =
      dot == std::string::npos ? nullptr
                               : ScriptHooks::FindRoute(std::string_view(name).substr(0, dot));
  if (!route) return true;
  std::string_view key;
  if (route->keyed) {
    size_t end = name.find('.', dot + 1);
    if (end == std::string::npos) {
      *why = name + ": the kind and the operation are separated by a dot";
      return false;
    }
    key = std::string_view(name).substr(dot + 1, end - dot - 1);
    dot = end;
  }
  method = name.substr(dot + 1);
  why->clear();
  target = route->find(*world_, key, why);
  if (!target) {
    if (why->empty()) *why = "nothing in the scene answers '" + name + "'";
    return false;
  }
  return true;
}

void ClientApp::SettleUiLayout() {
  if (!uiLayoutOwed_) return;
  uiLayoutOwed_ = false;
  LayOutUi(*world_);
}

bool ClientApp::RunCommand(const ScriptCommand& c) {
  SettleUiLayout();
  std::string why;
  auto fail = [&](const std::string& why) {
    SayToUser("tramzoom: script line " + std::to_string(c.line) + ": " + why);
    exitCode_ = 2;
    quit_ = true;
    return false;
  };
  Input& in = Input::Of(*world_);
  Vec2 mid = in.screenSize * 0.5f;
  if (c.verb == "swipe") {
    // One whole gesture, as a finger makes it: down, a drag of a fifth of the screen, up.
    Vec2 d{0.0f};
    float len = 0.2f * in.screenSize.x;
    if (c.args[0] == "left") d = {-len, 0};
    if (c.args[0] == "right") d = {len, 0};
    if (c.args[0] == "up") d = {0, -len};
    if (c.args[0] == "down") d = {0, len};
    in.PushPointer({PointerPhase::Down, mid, 0});
    in.PushPointer({PointerPhase::Move, mid + d * 0.5f, 0});
    in.PushPointer({PointerPhase::Move, mid + d, 0});
    in.PushPointer({PointerPhase::Up, mid + d, 0});
  } else if (c.verb == "drag") {
    drag_.Start({c.x, c.y}, {c.x2, c.y2}, c.seconds, now_, in);
  } else if (c.verb == "doubletap") {
    for (int i = 0; i < 2; ++i) {
      in.PushPointer({PointerPhase::Down, mid, 0});
      in.PushPointer({PointerPhase::Up, mid, 0});
    }
  } else if (c.verb == "tap") {
    Vec2 p{c.x, c.y};
    in.PushPointer({PointerPhase::Down, p, 0});
    in.PushPointer({PointerPhase::Up, p, 0});
  } else if (c.verb == "press") {
    // By the button's object name or its click handler; a button a finger could not reach now
    // (hidden, covered, not interactable) ignores the press.
    if (ScreenButtons::Find(*world_, c.args[0]).empty())
      return fail("no button named '" + c.args[0] + "' and none whose click calls it");
    ScreenButtons::Press(*world_, c.args[0]);
  } else if (c.verb == "key") {
    in.PushKey(Key::Back);
  } else if (c.verb == "set") {
    const std::string& field = c.args[0];
    nlohmann::json value = ParseValue(c.args[1]);
    if (field.rfind("hero.", 0) == 0) {
      Component* h = Hero();
      const FieldInfo* f = h ? h->type()->FindField(field.substr(5)) : nullptr;
      if (!f || f->kind != FieldKind::Value) return fail("unknown hero field '" + field + "'");
      if (!f->set(*h, value)) return fail("value " + c.args[1] + " does not fit " + field);
    } else {
      std::string err;
      if (!Modules::SetScalar(field, value, &err)) return fail(err);
    }
  } else if (c.verb == "call") {
    const std::string& name = c.args[0];
    nlohmann::json args = nlohmann::json::array();
    for (size_t i = 1; i < c.args.size(); ++i) args.push_back(ParseValue(c.args[i]));
    Component* target = nullptr;
    std::string method;
    if (!FindCallTarget(name, target, method, &why)) return fail(why);
    if (target) {
      const MethodInfo* m = target->type()->FindMethod(method);
      if (!m) return fail("unknown operation '" + name + "'");
      if (static_cast<int>(args.size()) != m->arity)
        return fail(name + " takes " + std::to_string(m->arity) + " arguments");
      int bad = -1;
      if (m->accepts && !m->accepts(args, &bad))
        return fail(name + ": argument " + std::to_string(bad + 1) + " (" +
                    (bad >= 0 ? c.args[bad + 1] : std::string("?")) + ") has the wrong type");
      m->call(*target, args);
    } else if (!method.empty()) {
      // "@PATH.SetActive true": an object switched on or off.
      GameObject* g = world_->Find(name.substr(1, name.rfind('.') - 1));
      if (!g || args.size() != 1 || !args[0].is_boolean())
        return fail(name + " takes true or false");
      g->SetActive(args[0].get<bool>());
    } else {
      std::string err;
      bool ok = Modules::IsSaveOperation(name) ? Modules::CallSaveByName(name, args, &err)
                                               : Modules::CallByName(name, args, &err);
      if (!ok) return fail(err);
    }
  } else if (c.verb == "app") {
    // The phone's lifecycle. In a window through SDL's own queue, as the system sends it;
    // headless straight to the frame's input (no GPU: a lost context costs nothing).
    AppEvent e = c.args[0] == "background"   ? AppEvent::Background
                 : c.args[0] == "foreground" ? AppEvent::Foreground
                                             : AppEvent::ContextLost;
    if (window_ && e == AppEvent::ContextLost) {
      loseContext_ = true;  // between frames, as a phone loses it while the app is away
    } else if (window_) {
      Window::PushAppEvent(e);
    } else if (e == AppEvent::Background) {
      in.PushAppEvent(e);
      flushPending_ = true;
    }
  } else if (c.verb == "dump") {
    WriteDump(c.args.empty() ? std::string() : c.args[0]);
  } else if (c.verb == "screenshot") {
    // The picture of this frame, read once it is drawn; a headless run has none.
    if (!window_) return fail("screenshot needs a window with GL (run without --headless)");
    pendingShots_.push_back(c.args[0]);
  } else if (c.verb == "quit") {
    quit_ = true;
  }
  return true;
}

bool ClientApp::Setup() {
  game::RegisterGameTypes();
  Modules::ResetStatics();
  world_ = std::make_unique<World>(opt_.seed);
  world_->profileSystems = opt_.profile;
  Modules::world = world_.get();
  // Headless runs repeat exactly: a picture decoded off the frame arrives in the next frame.
  if (opt_.headless) PictureDecoder::Of(*world_).waitEachFrame = true;
  // A window reports its own size every frame; a headless run is on the screen it was given.
  if (opt_.headless)
    Input::Of(*world_).screenSize = {static_cast<float>(opt_.windowWidth),
                                     static_cast<float>(opt_.windowHeight)};
  // And a reply of a web request arrives at the end of the frame that sent it.
  if (opt_.headless) HttpClient::Of(*world_).waitEachFrame = true;
  // Icons drawn by code and the languages' fonts, so scenes can name them.
  RegisterIconSprites(*world_, opt_.content);
  // The fonts that ship in the content (a content folder without them, such as the authored
  // tree alone, leaves the desktop's installed fonts).
  if (ContentFileExists(opt_.content, FontLibrary::kFontTable)) {
    std::string err;
    if (!FontLibrary::Get().SetContentRoot(opt_.content, &err)) Log().error("text: {}", err);
  }
  RegisterLanguageFonts(*world_);
  // The texts of every language, checked whole before anything shows one. A content folder
  // without language files (test fixtures) shows keys; a damaged table stops the start.
  AllLanguages::SetContentDir(opt_.content);
  std::string textsError;
  if (bool missing = false; !AllLanguages::Load(&textsError, &missing) && !missing) {
    SayToUser("tramzoom: " + textsError);
    exitCode_ = 1;
    return false;
  }
  if (!opt_.clock.empty()) {
    std::string err;
    std::unique_ptr<WallClock> clock = MakeClockFromOption(opt_.clock, &err);
    if (!clock) {
      SayToUser("tramzoom: " + err);
      exitCode_ = 2;
      return false;
    }
    SetLocalClock(std::move(clock));
    ownsClock_ = true;
  }
  // The saved progress: the store of the data folder, held for the whole run. A folder that
  // another client holds is refused with the store's own message.
  std::filesystem::path dataDir =
      opt_.dataDir.empty() ? DefaultDataDir() : std::filesystem::path(opt_.dataDir);
  prefs_ = std::make_unique<Preferences>();
  if (std::string err = prefs_->Open(dataDir); !err.empty()) {
    SayToUser("tramzoom: " + err);
    prefs_.reset();
    exitCode_ = 1;
    return false;
  }
  game::SaveLoadData::SetPreferences(prefs_.get());
  StartOnlineServices(dataDir.string());
  // Saved values are in the registry before any scene object is made.
  LoadDataGame::CreateStartup(*world_);
  SceneLoader loader(opt_.content);
  // The main scene needs the segment pool, which the loading scene builds before it loads
  // the main scene; so a run of the main scene starts with the loading scene.
  std::string first = FirstScene(opt_.scene);
  // Sound: SDL_mixer in a window (silent when no device opens), the recording null backend
  // headless. Either way every clip of the table is a named asset with its length, so
  // scenes and the registry find it by name. A content folder without a sound table (test
  // fixtures) simply has no clips. The loading scene plays nothing, so a window starting
  // with it opens the sound device after its first frame is shown (opening and probing a
  // device takes a tenth of a second or more, which the first picture need not wait for).
  openAudioLater_ = !opt_.headless && first == "loading";
  world_->AddSystem(std::make_unique<AudioSystem>(*world_, opt_.headless || openAudioLater_
                                                               ? MakeNullAudioBackend()
                                                               : MakeSdlMixerAudioBackend()));
  if (!opt_.contentExtra.empty()) loader.AddFolder(opt_.contentExtra);
  if (ContentFileExists(opt_.content, "audio/clips.json"))
    if (auto clips = loader.ReadJson("audio/clips.json"))
      AudioSystem::Of(*world_).LoadClips(
          *world_, *clips,
          opt_.soundDir.empty() ? ContentPath(opt_.content, "audio") : opt_.soundDir);
  // Scenes come and go through the scene manager: each file's gravity is applied before it
  // is built, and the registry forgets the objects of a scene that is replaced.
  SceneManager& scenes = SceneManager::Of(*world_);
  scenes.SetContentDir(opt_.content);
  if (!opt_.contentExtra.empty()) scenes.AddContentFolder(opt_.contentExtra);
  scenes.onSceneSettings.push_back([w = world_.get()](const Json& scene) {
    if (!scene.contains("physics")) return;
    const Json& p = scene["physics"];
    Vec3 g{0.0f, -9.81f, 0.0f};
    if (p.contains("gravity")) JsonValue<Vec3>::From(p["gravity"], g);
    PhysicsWorld::Of(*w).setGravity(g);
  });
  scenes.onBeforeUnload.push_back(
      [](const SceneManager::DiesPredicate& dies) { Modules::ForgetSceneObjects(dies); });
  if (!scenes.LoadSceneNow(first)) {
    // A scene found in neither folder is unknown (2); one found but damaged is an error (1).
    auto has = [&](const std::string& dir) {
      return !dir.empty() && ContentFileExists(dir, "scenes/" + first + ".json");
    };
    bool unknown = !has(opt_.content) && !has(opt_.contentExtra);
    SayToUser("tramzoom: " + scenes.lastError());
    exitCode_ = unknown ? 2 : 1;
    return false;
  }
  // A window without a script shows the menu; --autopilot gives the demo, the bot playing the
  // whole loop until the player's first key, touch or click hands it over.
  demoBot_ = !opt_.headless && opt_.autopilot;
  if (opt_.autopilot) {
    // The bot finds the hero through the registry once the run has one; it stays across
    // scene loads (the loading scene hands over to the main scene). Its screen side presses
    // the menu's, the save-me dialog's and the end pages' buttons.
    GameObject* bot = world_->CreateObject("Autopilot");
    bot_ = bot->AddComponent<Autopilot>();
    loopBot_ = bot->AddComponent<LoopPilot>();
    scenes.DontDestroyOnLoad(bot);
  }
  return true;
}

bool ClientApp::HandleAppEvents(const Input& input) {
  if (input.AppEventHappened(AppEvent::Background)) flushPending_ = true;
  if (!input.AppEventHappened(AppEvent::ContextLost)) return true;
  // Every GPU object went with the old context: a new renderer makes them again from the
  // CPU-side data (meshes, pictures, glyph atlases), each the first time it is drawn. The old
  // renderer's deletes reach the new, empty context, which ignores them.
  renderer_.reset();
  std::string err;
  renderer_ = MakeGlRenderer(*window_, RendererOptionsFor(opt_), &err);
  if (!renderer_) {
    SayToUser("tramzoom: cannot draw after the GL context was lost: " + err);
    exitCode_ = 1;
    return false;
  }
  SayToUser("tramzoom: the GL context was lost; every GPU object was made again");
  return true;
}

std::string FirstScene(const std::string& scene) { return scene == "main" ? "loading" : scene; }

int ClientApp::Run() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point runStart = Clock::now();
  Clock::time_point windowUp = runStart, setUp = runStart;
  if (!opt_.scriptText.empty()) {
    std::string err;
    if (!ParseScript(opt_.scriptText, script_, &err)) return Fail(2, "script: " + err);
  } else if (!opt_.script.empty()) {
    std::ifstream f(opt_.script);
    if (!f) return Fail(2, "cannot read script " + opt_.script);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string err;
    if (!ParseScript(ss.str(), script_, &err)) return Fail(2, opt_.script + ": " + err);
  }
  if (opt_.dumpStream) {
    dump_ = opt_.dumpStream;
  } else if (!opt_.dump.empty()) {
    if (opt_.dump == "-") {
      dump_ = &std::cout;
    } else {
      dumpFile_.open(opt_.dump);
      if (!dumpFile_) return Fail(1, "cannot write dump file " + opt_.dump);
      dump_ = &dumpFile_;
    }
  }
  if (!opt_.screenshot.empty() && opt_.headless)
    return Fail(2,
                "--screenshot needs a window with GL; run without --headless (under "
                "xvfb-run when there is no screen)");
  if (!opt_.headless) {
    if (!DisplayAvailable())
      return Fail(1,
                  "there is no display. Try `./play --headless --scene flat --seconds 10 --dump -`"
                  " or run under xvfb-run.");
    std::string err;
    WindowOptions wo;
    wo.hidden = opt_.hiddenWindow;
    wo.vsync = opt_.vsync;
    wo.gles = opt_.gles;
    window_ = Window::Open("Tramzoom", opt_.windowWidth, opt_.windowHeight, &err, wo);
    if (!window_) return Fail(1, err);
    renderer_ = MakeGlRenderer(*window_, RendererOptionsFor(opt_), &err);
    if (!renderer_) return Fail(1, "cannot draw: " + err);
  } else {
    renderer_ = MakeNullRenderer();
  }
  windowUp = Clock::now();
  if (!Setup()) {
    if (world_)
      if (auto* audio = world_->GetSystem<AudioSystem>()) audio->SetBackend(MakeNullAudioBackend());
    return exitCode_;
  }

  // Without --seconds: a window runs until it is closed, a headless run until its script's
  // last line has run (or its `quit`), and a headless run without a script for 10 s.
  double lastLine = 0.0;
  for (const ScriptCommand& c : script_) lastLine = std::max(lastLine, c.at);
  double limit = opt_.seconds > 0  ? opt_.seconds
                 : !opt_.headless  ? 1e300
                 : script_.empty() ? 10.0
                                   : lastLine + opt_.frameDt;
  setUp = Clock::now();
  Input& input = Input::Of(*world_);
  world_->onInput = [&] {
    drag_.Frame(now_, input);
    while (next_ < script_.size() && script_[next_].at <= now_ + 1e-9 && !quit_)
      RunCommand(script_[next_++]);
  };
  // A headless run gathers the scene and the canvases' quads for the null renderer only when
  // someone reads its figures (draw-call budgets); otherwise no text is shaped and the
  // frame's closing UI layout pass (layout groups place their children) waits until
  // something reads the layout between frames (SettleUiLayout).
  const bool gather = !opt_.headless || opt_.frameDrawCalls;
  Window* window = window_.get();
  // On a GL that rasterizes on the CPU the picture is shown just before the next frame's
  // drawing, not at the end of its own frame: the rasterizer's threads finish it while the
  // next step runs, where showing it at once would wait for them first. Every frame is shown.
  bool showPending = false;
  auto showPicture = [&] {
    if (showPending) window->Present();
    showPending = false;
  };
  double uiSeconds = 0.0, glSeconds = 0.0;  // this frame's parts, for frameUiSeconds / Gl
  auto clock = [window] { return window ? window->Seconds() : 0.0; };
  world_->onRender = [&] {
    if (!gather) {
      uiLayoutOwed_ = true;
      return;
    }
    UiDrawList& ui = ScreenUi::Of(*world_).drawList;
    double t0 = clock();
    BuildUiDrawList(*world_, ui);  // the canvases' quads, over the world
    double t1 = clock();
    showPicture();
    renderer_->Render(*world_, &ui);
    uiSeconds = t1 - t0;
    glSeconds = clock() - t1;
  };
  const bool wallClock = window && !opt_.fixedStepWindowed;
  bool shotDone = opt_.screenshot.empty();
  double last = window ? window->Seconds() : 0.0;
  while (!quit_ && now_ < limit - 1e-9) {
    double frameStart = window ? window->Seconds() : 0.0;
    double dt = opt_.frameDt;
    if (window) {
      size_t keysBefore = input.keys().size(), pointersBefore = input.allPointerEvents().size();
      bool away = window->InBackground();
      if (loseContext_) {
        loseContext_ = false;
        showPicture();
        std::string err;
        if (!window->SimulateContextLoss(&err)) {
          exitCode_ = Fail(1, err);
          break;
        }
      }
      if (!window->PollEvents(input)) break;
      if (!HandleAppEvents(input)) break;
      WatchScoreService(window->Seconds());
      if (window->InBackground() && away) {
        // Away from the screen nothing is stepped or drawn (a phone has no surface then);
        // the loop waits for the events that bring the app back.
        showPicture();
        window->WaitForEvent(0.1);
        continue;
      }
      if (input.AppEventHappened(AppEvent::Foreground)) last = window->Seconds();
      if (demoBot_ && bot_ &&
          (input.keys().size() > keysBefore || input.allPointerEvents().size() > pointersBefore)) {
        bot_->setEnabled(false);
        if (loopBot_) loopBot_->setEnabled(false);
        demoBot_ = false;
        SayToUser("tramzoom: the demo hands the run over to you");
      }
      double t = window->Seconds();
      if (wallClock) dt = t - last;
      last = t;
    }
    world_->Step(static_cast<float>(dt));
    ++frame_;
    if (flushPending_) {
      // Sent to the background: the saved progress goes to disk now (the system may end the
      // process without another word), after the frame that paused the run.
      flushPending_ = false;
      if (prefs_ && !prefs_->Save()) SayToUser("tramzoom: the saved progress was not written");
    }
    if (QuitRequest::Of(*world_).requested()) quit_ = true;  // the settings dialog's quit
    if (const std::string& err = SceneManager::Of(*world_).lastError(); !err.empty()) {
      SayToUser("tramzoom: " + err);
      exitCode_ = 1;
      break;
    }
    now_ = wallClock ? now_ + dt : static_cast<double>(frame_) * opt_.frameDt;
    if (window) {
      // The picture is read before it is shown: the back buffer is what was just drawn.
      bool lastFrame = quit_ || now_ >= limit - 1e-9;
      if (!shotDone && ((opt_.screenshotAt >= 0 && now_ >= opt_.screenshotAt - 1e-9) ||
                        (opt_.screenshotAt < 0 && lastFrame))) {
        shotDone = true;
        if (!SaveScreenshot(opt_.screenshot)) exitCode_ = 1;
      }
      for (const std::string& shot : pendingShots_)
        if (!SaveScreenshot(shot)) exitCode_ = 1;
      pendingShots_.clear();
      if (window->TakeScreenshotRequest()) {
        SaveScreenshot(FreshScreenshotName(
            std::time(nullptr), [](const std::string& n) { return std::filesystem::exists(n); }));
      }
      double presentStart = window->Seconds();
      if (renderer_->drawsOnCpu())
        showPending = true;  // shown when the next frame starts drawing
      else
        window->Present();
      double end = window->Seconds();
      if (opt_.frameSeconds) opt_.frameSeconds->push_back(end - frameStart);
      if (opt_.frameUiSeconds) opt_.frameUiSeconds->push_back(uiSeconds);
      if (opt_.frameGlSeconds) opt_.frameGlSeconds->push_back(glSeconds + end - presentStart);
      uiSeconds = glSeconds = 0.0;
    }
    if (opt_.reportFirstFrame && frame_ == 1) {
      auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
      };
      Clock::time_point shown = Clock::now();
      std::printf(
          "first frame %.1f ms after the run began (window and GL %.1f ms, setup %.1f ms, the "
          "frame %.1f ms)\n",
          ms(shown - runStart), ms(windowUp - runStart), ms(setUp - windowUp), ms(shown - setUp));
      std::fflush(stdout);
    }
    if (openAudioLater_) {
      // The first picture is up: now the sound device (the loading scene has played nothing
      // on the silent backend meanwhile).
      openAudioLater_ = false;
      AudioSystem::Of(*world_).SetBackend(MakeSdlMixerAudioBackend());
    }
    if (opt_.frameDrawCalls) opt_.frameDrawCalls->push_back(renderer_->figures().drawCalls);
    if (opt_.onFrame) {
      SettleUiLayout();
      if (!opt_.onFrame(*world_)) break;
    }
  }
  SettleUiLayout();
  if (!shotDone) {  // the run ended before the moment asked for: the last picture
    if (!SaveScreenshot(opt_.screenshot)) exitCode_ = 1;
  }
  if (window) showPicture();
  // Commands due at the very end (and a script's last dump) still run.
  if (!quit_)
    while (next_ < script_.size() && script_[next_].at <= now_ + 1e-9 && !quit_)
      RunCommand(script_[next_++]);
  if (exitCode_ == 0) WriteDump("end");
  // The mixer closes while SDL is still up (the window goes with this scope); sources that
  // still hold voices then stop them on the silent backend.
  if (auto* audio = world_->GetSystem<AudioSystem>()) audio->SetBackend(MakeNullAudioBackend());
  return exitCode_;
}

}  // namespace tz::client
