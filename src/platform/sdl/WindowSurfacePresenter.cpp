/*
 * Draws frames into an SDL window's surface and sends the window either the whole surface or just
 * the changed parts. Each show() fetches the surface anew and works out the frame's placement on
 * it. The surface and scaler kept from the previous call decide whether a partial update is
 * enough. A failed fetch or send clears the remembered surface, which forces a whole draw next
 * time.
 */
#include "platform/sdl/WindowSurfacePresenter.h"

#include "platform/sdl/FrameScaler.h"

#include <SDL.h>
#include <optional>

namespace platform {

namespace {

class WindowSurfacePresenter final : public Presenter {
public:
    explicit WindowSurfacePresenter(SDL_Window* window) : window_(window) {}

    void show(const Frame& frame, const std::vector<Rect>& changed, bool whole,
              bool fitted) override {
        SDL_Surface* surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) {
            surface_ = nullptr;
            return;
        }
        const Letterbox placement({frame.width(), frame.height()}, {surface->w, surface->h},
                                  fitted);
        // A new surface (the window was resized, or SDL lost the old one)
        // holds nothing yet.
        if (surface != surface_ || !scaler_ || scaler_->placement() != placement) {
            surface_ = surface;
            scaler_.emplace(placement);
            whole = true;
        }
        auto* pixels = static_cast<std::uint32_t*>(surface->pixels);
        if (whole) {
            // Blackens the entire surface first, because the scaler then draws only the shown part
            // and the bars around it would keep old pixels.
            SDL_FillRect(surface, nullptr, 0);
            scaler_->draw(frame, placement.shown(), pixels, surface->pitch);
            send(SDL_UpdateWindowSurface(window_));
            return;
        }
        rects_.clear();
        for (const Rect& area : changed) {
            const Rect target = placement.targetOf(area);
            if (target.left >= target.right) {
                continue;
            }
            scaler_->draw(frame, target, pixels, surface->pitch);
            // SDL wants a width and height where Rect holds edges: left 10 and right 25 give a
            // width of 15.
            rects_.push_back(
                {target.left, target.top, target.right - target.left, target.bottom - target.top});
        }
        if (!rects_.empty()) {
            send(SDL_UpdateWindowSurfaceRects(window_, rects_.data(),
                                              static_cast<int>(rects_.size())));
        }
    }

private:
    // A surface SDL refused to show is drawn whole next time.
    void send(int result) {
        if (result != 0) {
            surface_ = nullptr;
        }
    }

    SDL_Window* window_;
    // Belongs to SDL and is kept only for comparison with the surface fetched next; null makes the
    // next show() draw everything.
    SDL_Surface* surface_ = nullptr;
    std::optional<FrameScaler> scaler_;
    std::vector<SDL_Rect> rects_;
};

} // namespace

std::unique_ptr<Presenter> makeWindowSurfacePresenter(SDL_Window* window) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    // show() writes the pixels as 32-bit values without converting them, so another format is
    // turned down here.
    if (surface == nullptr || surface->format->format != SDL_PIXELFORMAT_RGB888) {
        return nullptr;
    }
    return std::make_unique<WindowSurfacePresenter>(window);
}

} // namespace platform
