#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace engine {

/// The window backend: draws the running engine's scenes with SDL2 in FramePhase::Present. First the main
/// camera's view (its background, then sprites, line renderers and world-space images by sorting order,
/// ties in scene order), then every screen-space canvas on top (images with their fill, text labels,
/// buttons, toggles, sliders, dropdowns and their open lists, only what is active). A sprite without an
/// image file is drawn as a shape of its colour with its name on it, so content works before art exists.
///
/// It draws into a window or into an off-screen picture (no display needed: screenshots and tests).
/// Either way the engine's screen size (engine::Input) follows the picture's size. Screen pixels have
/// their origin at the bottom left, as everywhere in the engine. Register it with Engine::AddSystem
/// and remove it (or destroy the engine) before it goes.
class SdlRenderer final : public EngineSystem {
public:
    /// The TrueType font the build was set up with (GW_FONT_FILE).
    [[nodiscard]] static std::filesystem::path DefaultFont();

    struct Options {
        std::filesystem::path spriteDir;                 ///< where sprite image files are looked up
        std::filesystem::path fontFile = DefaultFont();  ///< a TrueType font for every text
        /// Off-screen, the backend fills opaque shapes itself, blends see-through boxes and texts from
        /// pictures made once, and skips what would leave the picture as it is: the same pixels as SDL's
        /// own drawing calls, several times faster. Off: every shape and text goes through SDL one call
        /// at a time, the plain way the fast one is checked against.
        bool fastSoftwareDrawing = true;
    };

    /// Opens a resizable window of `width` x `height` pixels. Returns nullptr with `error` set when SDL,
    /// the window or the font cannot be opened.
    static std::unique_ptr<SdlRenderer> OpenWindow(const std::string& title, int width, int height,
                                                   const Options& options, std::string& error);
    /// Opens an off-screen picture of `width` x `height` pixels (software rendering, no window).
    static std::unique_ptr<SdlRenderer> OpenOffscreen(int width, int height, const Options& options,
                                                      std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    /// Draws (and shows, in a window) in the presentation phase while drawing is on.
    void OnPhase(FramePhase phase) override;
    /// Turns drawing in the presentation phase on or off (a screenshot run draws its last frame only).
    void SetDrawing(bool drawing) noexcept { m_drawing = drawing; }

    /// Draws the running engine's scenes now.
    void Draw();
    /// The colour of the pixel at (x, y) of the last drawing, origin bottom left; transparent black
    /// outside the picture.
    [[nodiscard]] Color PixelAt(int x, int y) const;
    /// Writes the last drawing to a PNG file. Returns false with `error` set when it cannot.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
    /// The picture's size in pixels.
    [[nodiscard]] int Width() const noexcept;
    [[nodiscard]] int Height() const noexcept;

    struct Backend;  // the SDL side; defined in the source file

private:
    explicit SdlRenderer(std::unique_ptr<Backend> backend);
    // Blending and fonts, the same for a window and a picture.
    static std::unique_ptr<SdlRenderer> Finish(std::unique_ptr<Backend> backend, std::string& error);

    std::unique_ptr<Backend> m_backend;
    bool m_drawing = true;
};

}  // namespace engine
