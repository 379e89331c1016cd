/*
 * Keeps a copy of the frame in a texture and rebuilds the window from it at each show. The factory
 * makes the renderer, then the texture from it, and passes both to the presenter, which owns them
 * from there. Rectangles left out of `changed` keep showing what was last uploaded.
 */
#include "platform/sdl/RendererPresenter.h"

#include "platform/Display.h"
#include "platform/sdl/Letterbox.h"

#include <SDL.h>

namespace platform {

namespace {

// Right and bottom are exclusive: {10, 20, 30, 50} becomes x 10, y 20, width 20, height 30.
SDL_Rect sdlRect(const Rect& rect) {
    return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

class RendererPresenter final : public Presenter {
public:
    RendererPresenter(SDL_Renderer* renderer, SDL_Texture* texture)
        : renderer_(renderer), texture_(texture) {}
    RendererPresenter(const RendererPresenter&) = delete;
    RendererPresenter& operator=(const RendererPresenter&) = delete;

    ~RendererPresenter() override {
        // The texture goes first, since destroying the renderer would free it too.
        SDL_DestroyTexture(texture_);
        SDL_DestroyRenderer(renderer_);
    }

    void show(const Frame& frame, const std::vector<Rect>& changed, bool whole,
              bool fitted) override {
        if (whole) {
            upload(frame, {0, 0, frame.width(), frame.height()});
        } else {
            for (const Rect& area : changed) {
                upload(frame, area);
            }
        }
        Size output;
        SDL_GetRendererOutputSize(renderer_, &output.width, &output.height);
        const Letterbox placement({frame.width(), frame.height()}, output, fitted);
        const SDL_Rect source = sdlRect(placement.frameArea());
        const SDL_Rect target = sdlRect(placement.shown());
        // The clear paints the bars, so it must precede the copy; SDL doesn't promise the back
        // buffer's contents after a present.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, &source, &target);
        SDL_RenderPresent(renderer_);
    }

private:
    void upload(const Frame& frame, const Rect& area) {
        const SDL_Rect rect = sdlRect(area);
        const std::uint32_t* first =
            frame.pixels() + static_cast<std::ptrdiff_t>(rect.y) * frame.width() + rect.x;
        // The pitch is a full frame row, not the area's: in a frame 640 wide, an area at left 10,
        // top 2 starts at pixel 1290 and steps 2560 bytes a row.
        SDL_UpdateTexture(texture_, &rect, first, frame.width() * 4);
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_;
};

} // namespace

std::unique_ptr<Presenter> makeRendererPresenter(SDL_Window* window) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (renderer == nullptr) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, FrameWidth, FrameHeight);
    if (texture == nullptr) {
        // No presenter owns the renderer yet, so it is released here.
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    // Scaled to full screen, each window pixel shows the frame pixel under
    // its centre, as the window surface's scaling and the pointer's mapping do.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return std::make_unique<RendererPresenter>(renderer, texture);
}

} // namespace platform
