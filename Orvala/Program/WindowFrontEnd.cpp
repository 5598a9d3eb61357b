#include "Orvala/Program/WindowFrontEnd.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "Platform/foundation/Clock.h"
#include "Platform/foundation/RunLoop.h"
#include "Platform/render/Render.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"

namespace orvala::program {

namespace {

constexpr double kFrameSeconds = 1.0 / 30;
constexpr platform::Float kScale = 2;

}  // namespace

int runInWindow(const SessionOptions& options) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "orvala: no window can be opened here (%s); run headless with --script\n", SDL_GetError());
    return 1;
  }
  AppSession session;
  if (!session.start(options)) {
    SDL_Quit();
    return 1;
  }
  platform::Window& app = session.window();
  const platform::Size size = app.bounds().size;
  const int pixelsWide = static_cast<int>(size.width * kScale);
  const int pixelsHigh = static_cast<int>(size.height * kScale);
  SDL_Window* window = SDL_CreateWindow("Orvala", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        static_cast<int>(size.width), static_cast<int>(size.height), 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                                      pixelsWide, pixelsHigh)
                                  : nullptr;
  if (!texture) {
    std::fprintf(stderr, "orvala: cannot open the window (%s)\n", SDL_GetError());
    session.finish();
    SDL_Quit();
    return 1;
  }
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(pixelsWide) * pixelsHigh * 4);
  bool running = true;
  bool pressed = false;
  while (running) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      const double now = platform::systemUptime();
      switch (event.type) {
        case SDL_QUIT:
          running = false;
          break;
        case SDL_KEYDOWN:
          if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
          if (event.key.keysym.sym == SDLK_b) {
            platform::Application::sharedApplication().enterBackground();
            platform::Application::sharedApplication().enterForeground();
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          pressed = true;
          session.touchedWindow().sendTouch(now, 1, platform::TouchPhase::Began,
                                            {double(event.button.x), double(event.button.y)});
          break;
        case SDL_MOUSEMOTION:
          if (pressed) {
            session.touchedWindow().sendTouch(now, 1, platform::TouchPhase::Moved,
                                              {double(event.motion.x), double(event.motion.y)});
          }
          break;
        case SDL_MOUSEBUTTONUP:
          if (pressed) {
            pressed = false;
            session.touchedWindow().sendTouch(now, 1, platform::TouchPhase::Ended,
                                              {double(event.button.x), double(event.button.y)});
          }
          break;
        default:
          break;
      }
    }
    if (platform::Application::sharedApplication().applicationState() == platform::ApplicationState::NotRunning) break;
    session.settle(kFrameSeconds);
    app.layoutForDrawing();
    platform::Canvas canvas(size, kScale);
    canvas.clear(platform::Color::fromRGBA(0, 0, 0, 1));
    canvas.paint(app);
    for (const auto& alert : platform::AlertView::visibleAlertViews()) {
      if (alert->window()) canvas.paint(*alert->window());
    }
    for (int y = 0; y < pixelsHigh; ++y) {
      for (int x = 0; x < pixelsWide; ++x) {
        const platform::RGBA c = canvas.pixel(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * pixelsWide + x) * 4];
        p[0] = static_cast<std::uint8_t>(c.red * 255 + 0.5);
        p[1] = static_cast<std::uint8_t>(c.green * 255 + 0.5);
        p[2] = static_cast<std::uint8_t>(c.blue * 255 + 0.5);
        p[3] = 255;
      }
    }
    SDL_UpdateTexture(texture, nullptr, pixels.data(), pixelsWide * 4);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
  }
  session.finish();
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace orvala::program
