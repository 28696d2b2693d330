#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiPointer.h"

namespace engine {
namespace {

// World-space images (health bars over units) draw above the sprites and lines of the field.
constexpr int kWorldImageOrder = 1000;
// Text textures not drawn for this many frames are let go.
constexpr std::uint64_t kTextCacheFrames = 120;

Color Mul(const Color& a, const Color& b) noexcept {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Uint8 Channel(float v) noexcept {
    if (!(v > 0.0f)) return 0;
    return v >= 1.0f ? 255 : static_cast<Uint8>(std::lround(v * 255.0f));
}

SDL_Color ToSdl(const Color& c) noexcept {
    return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

Color Shade(const Color& c, float factor) noexcept {
    return {std::clamp(c.r * factor, 0.0f, 1.0f), std::clamp(c.g * factor, 0.0f, 1.0f),
            std::clamp(c.b * factor, 0.0f, 1.0f), c.a};
}

// Readable text on a fill: dark on light colours, light on dark ones.
Color LabelColourOn(const Color& fill) noexcept {
    const float luminance = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    return luminance > 0.55f ? Color{0.08f, 0.08f, 0.08f, 1.0f} : Color{0.97f, 0.97f, 0.97f, 1.0f};
}

// A sprite file name from content must stay inside the sprite folder.
bool IsSafeRelative(const std::filesystem::path& file) {
    if (file.empty() || file.is_absolute() || file.has_root_name()) return false;
    for (const auto& part : file)
        if (part == "..") return false;
    return true;
}

}  // namespace

struct SdlRenderer::Backend {
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
    };

    Options options;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;  // the off-screen picture
    SDL_Renderer* renderer = nullptr;
    bool videoStarted = false;
    bool ttfStarted = false;
    bool imageStarted = false;
    std::map<int, TTF_Font*> fonts;
    // A sprite's art, kept while the sprite lives. The sprite is held weakly: a sprite made later at the
    // same address must not inherit another one's picture.
    struct SpriteArt {
        std::weak_ptr<Sprite> sprite;
        std::string file;
        SDL_Texture* texture = nullptr;  // nullptr: the file could not be used
    };
    std::unordered_map<const Sprite*, SpriteArt> spriteTextures;
    std::unordered_map<std::string, TextEntry> texts;
    std::unordered_map<std::string, int> labelWidths;  // names at the largest label size, in pixels
    std::uint64_t frame = 0;
    int width = 0;
    int height = 0;
    // Pointer states of the UI, read once per drawing.
    const Object* hovered = nullptr;
    const Object* pressed = nullptr;

    ~Backend() {
        for (auto& [key, entry] : texts) SDL_DestroyTexture(entry.texture);
        for (auto& [sprite, art] : spriteTextures)
            if (art.texture != nullptr) SDL_DestroyTexture(art.texture);
        for (auto& [size, font] : fonts) TTF_CloseFont(font);
        if (renderer != nullptr) SDL_DestroyRenderer(renderer);
        if (surface != nullptr) SDL_FreeSurface(surface);
        if (window != nullptr) SDL_DestroyWindow(window);
        if (imageStarted) IMG_Quit();
        if (ttfStarted) TTF_Quit();
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    bool StartFonts(std::string& error) {
        if (TTF_Init() != 0) {
            error = std::string("the font library could not start: ") + TTF_GetError();
            return false;
        }
        ttfStarted = true;
        if (Font(16) == nullptr) {
            error = "the font " + options.fontFile.string() + " could not be opened: " + TTF_GetError();
            return false;
        }
        imageStarted = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
        return true;
    }

    TTF_Font* Font(int size) {
        size = std::clamp(size, 4, 256);
        if (auto it = fonts.find(size); it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(options.fontFile.c_str(), size);
        if (font != nullptr) fonts.emplace(size, font);
        return font;
    }

    void SyncSize() {
        int w = 0;
        int h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        width = std::max(w, 1);
        height = std::max(h, 1);
        if (Input::ScreenWidth() != width || Input::ScreenHeight() != height)
            Input::SetScreenSize(width, height);
    }

    // Engine screen pixels (origin bottom left) to SDL's (origin top left).
    [[nodiscard]] SDL_FPoint ToSdl(Vector2 p) const noexcept {
        return {p.x, static_cast<float>(height) - p.y};
    }

    void SetColour(const Color& c) {
        const SDL_Color s = engine::ToSdl(c);
        SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
    }

    // A quad through four screen points (engine pixels) in order around it, filled with a colour or a
    // texture tinted by it.
    void Quad(const std::array<Vector2, 4>& corners, const Color& colour, SDL_Texture* texture = nullptr,
              float uRight = 1.0f) {
        const SDL_Color c = engine::ToSdl(colour);
        const std::array<SDL_FPoint, 4> uv{{{0.0f, 1.0f}, {uRight, 1.0f}, {uRight, 0.0f}, {0.0f, 0.0f}}};
        SDL_Vertex v[4];
        for (int i = 0; i < 4; ++i)
            v[i] =
                SDL_Vertex{ToSdl(corners[static_cast<std::size_t>(i)]), c, uv[static_cast<std::size_t>(i)]};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer, texture, v, 4, indices, 6);
    }

    void Outline(const std::array<Vector2, 4>& corners, const Color& colour) {
        SetColour(colour);
        SDL_FPoint points[5];
        for (int i = 0; i < 5; ++i) points[i] = ToSdl(corners[static_cast<std::size_t>(i % 4)]);
        SDL_RenderDrawLinesF(renderer, points, 5);
    }

    void FillRect(const Rect& r, const Color& colour) {
        Quad({Vector2{r.x, r.y}, Vector2{r.x + r.width, r.y}, Vector2{r.x + r.width, r.y + r.height},
              Vector2{r.x, r.y + r.height}},
             colour);
    }

    SDL_Texture* SpriteTexture(const std::shared_ptr<Sprite>& shared) {
        const Sprite& sprite = *shared;
        if (sprite.file.empty()) return nullptr;
        if (auto it = spriteTextures.find(&sprite); it != spriteTextures.end()) {
            if (it->second.sprite.lock() == shared && it->second.file == sprite.file)
                return it->second.texture;
            if (it->second.texture != nullptr) SDL_DestroyTexture(it->second.texture);
            spriteTextures.erase(it);
        }
        SDL_Texture* texture = nullptr;
        const std::filesystem::path file(sprite.file);
        const std::string who = "Sprite " + (sprite.Path().empty() ? sprite.Name() : sprite.Path());
        if (!IsSafeRelative(file)) {
            Log::Error(who + ": the image file \"" + sprite.file +
                       "\" must be a path inside the sprite folder; drawn as a shape");
        } else if (!imageStarted) {
            Log::Error(who + ": no image support; drawn as a shape");
        } else {
            const std::filesystem::path path = options.spriteDir / file;
            texture = IMG_LoadTexture(renderer, path.c_str());
            if (texture == nullptr)
                Log::Error(who + ": the image file " + path.string() + " could not be loaded (" +
                           IMG_GetError() + "); drawn as a shape");
        }
        spriteTextures.emplace(&sprite, SpriteArt{shared, sprite.file, texture});
        return texture;
    }

    // A text texture, made once and kept while it is drawn. nullptr for empty text.
    const TextEntry* TextTexture(const std::string& text, int size, const Color& colour, int wrapWidth) {
        if (text.empty()) return nullptr;
        const SDL_Color c = engine::ToSdl(colour);
        std::string key = std::to_string(size) + '/' + std::to_string(wrapWidth) + '/' + std::to_string(c.r) +
                          ',' + std::to_string(c.g) + ',' + std::to_string(c.b) + ',' + std::to_string(c.a) +
                          '/' + text;
        if (auto it = texts.find(key); it != texts.end()) {
            it->second.lastUsed = frame;
            return &it->second;
        }
        TTF_Font* font = Font(size);
        if (font == nullptr) return nullptr;
        SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c,
                                                                               static_cast<Uint32>(wrapWidth))
                                              : TTF_RenderUTF8_Blended(font, text.c_str(), c);
        if (rendered == nullptr) return nullptr;
        TextEntry entry{SDL_CreateTextureFromSurface(renderer, rendered), rendered->w, rendered->h, frame};
        SDL_FreeSurface(rendered);
        if (entry.texture == nullptr) return nullptr;
        return &texts.emplace(std::move(key), entry).first->second;
    }

    // Text centred on a point (engine pixels).
    void TextAt(const std::string& text, int size, const Color& colour, Vector2 centre, int wrapWidth = 0) {
        const TextEntry* entry = TextTexture(text, size, colour, wrapWidth);
        if (entry == nullptr) return;
        const SDL_FPoint p = ToSdl(centre);
        const SDL_FRect box{std::round(p.x - static_cast<float>(entry->width) * 0.5f),
                            std::round(p.y - static_cast<float>(entry->height) * 0.5f),
                            static_cast<float>(entry->width), static_cast<float>(entry->height)};
        SDL_RenderCopyF(renderer, entry->texture, nullptr, &box);
    }

    void ForgetUnusedTextures() {
        std::erase_if(spriteTextures, [](auto& item) {
            if (!item.second.sprite.expired()) return false;
            if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
            return true;
        });
        std::erase_if(texts, [&](auto& item) {
            if (frame - item.second.lastUsed <= kTextCacheFrames) return false;
            SDL_DestroyTexture(item.second.texture);
            return true;
        });
    }

    // The world ---------------------------------------------------------------------------------

    struct WorldItem {
        int order = 0;
        const SpriteRenderer* sprite = nullptr;
        const LineRenderer* line = nullptr;
        const Image* image = nullptr;
    };

    // Corners of a box of `size` world units around the transform's position, turned with it, on screen.
    static std::array<Vector2, 4> BoxCorners(const Camera& camera, const Transform& t, Vector2 size,
                                             float fillRight = 1.0f, bool upright = false) {
        const Vector3 centre = t.Position();
        const Vector3 scale = t.LossyScale();
        const float hw = size.x * scale.x * 0.5f;
        const float hh = size.y * scale.y * 0.5f;
        const float radians = upright ? 0.0f : t.ZAngle() * 3.14159265358979f / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        auto at = [&](float x, float y) {
            return camera.WorldToScreenPoint(
                Vector3{centre.x + x * c - y * s, centre.y + x * s + y * c, 0.0f});
        };
        const float right = -hw + 2.0f * hw * fillRight;
        return {at(-hw, -hh), at(right, -hh), at(right, hh), at(-hw, hh)};
    }

    void DrawSprite(const Camera& camera, const SpriteRenderer& r) {
        const Sprite& sprite = *r.sprite;
        const auto corners = BoxCorners(camera, r.GetTransform(), sprite.size);
        // Art is tinted by the renderer alone; the sprite's own colour stands in for art that is missing.
        if (SDL_Texture* texture = SpriteTexture(r.sprite)) {
            Quad(corners, r.color, texture);
            return;
        }
        const Color colour = Mul(sprite.color, r.color);
        // No art yet: a shape of the sprite's colour, outlined, with its name on it.
        Quad(corners, colour);
        Outline(corners, Shade(colour, 0.55f));
        const float heightPixels = std::hypot(corners[3].x - corners[0].x, corners[3].y - corners[0].y);
        const float widthPixels = std::hypot(corners[1].x - corners[0].x, corners[1].y - corners[0].y);
        const std::string& name = sprite.Name().empty() ? r.GetObject().Name() : sprite.Name();
        const int size = LabelSize(name, widthPixels * 0.9f, heightPixels * 0.45f);
        if (size > 0) {
            const Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
            TextAt(name, size, LabelColourOn(colour), centre);
        }
    }

    // The largest label size up to 14 px at which `text` fits `width` x `height` pixels; 0 when even
    // 7 px would not.
    int LabelSize(const std::string& text, float width, float height) {
        constexpr int kLargest = 14;
        constexpr int kSmallest = 7;
        if (text.empty()) return 0;
        // Names are few and drawn every frame: each is measured once.
        auto known = labelWidths.find(text);
        if (known == labelWidths.end()) {
            TTF_Font* font = Font(kLargest);
            int measured = 0;
            int h = 0;
            if (font == nullptr || TTF_SizeUTF8(font, text.c_str(), &measured, &h) != 0) measured = 0;
            known = labelWidths.emplace(text, measured).first;
        }
        const int w = known->second;
        if (w <= 0) return 0;
        const float fit = std::min(static_cast<float>(kLargest) * width / static_cast<float>(w), height);
        const int size = std::min(kLargest, static_cast<int>(fit));
        return size >= kSmallest ? size : 0;
    }

    // A filled circle of `radius` pixels (joints of thick lines).
    void Disc(Vector2 centre, float radius, const Color& colour) {
        constexpr int kSides = 16;
        const SDL_Color c = engine::ToSdl(colour);
        SDL_Vertex v[kSides + 1];
        int indices[kSides * 3];
        v[0] = SDL_Vertex{ToSdl(centre), c, {0.0f, 0.0f}};
        for (int i = 0; i < kSides; ++i) {
            const float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / kSides;
            v[i + 1] =
                SDL_Vertex{ToSdl(centre + Vector2{std::cos(a), std::sin(a)} * radius), c, {0.0f, 0.0f}};
            indices[i * 3] = 0;
            indices[i * 3 + 1] = i + 1;
            indices[i * 3 + 2] = (i + 1) % kSides + 1;
        }
        SDL_RenderGeometry(renderer, nullptr, v, kSides + 1, indices, kSides * 3);
    }

    void DrawLine(const Camera& camera, const LineRenderer& line) {
        const std::size_t count = line.PositionCount();
        if (count < 2 || !(camera.orthographicSize > 0.0f)) return;
        const float pixelsPerUnit = static_cast<float>(height) * 0.5f / camera.orthographicSize;
        const float half = std::max(line.widthMultiplier * pixelsPerUnit, 1.0f) * 0.5f;
        const std::size_t segments = line.loop ? count : count - 1;
        for (std::size_t i = 0; i < segments; ++i) {
            const Vector2 a = camera.WorldToScreenPoint(line.WorldPosition(i));
            const Vector2 b = camera.WorldToScreenPoint(line.WorldPosition((i + 1) % count));
            const Vector2 d = b - a;
            const float length = std::hypot(d.x, d.y);
            if (!(length > 0.0f)) continue;
            const Vector2 along = d * (half / length);
            const Vector2 across{-along.y, along.x};
            Quad({a - across, b - across, b + across, a + across}, line.color);
            // Round joints close the gaps where segments meet at an angle. A see-through line keeps plain
            // joints: overlapping parts would show darker.
            const bool joint = line.loop || i + 1 < segments;
            if (joint && half >= 2.0f && line.color.a >= 1.0f) Disc(b, half, line.color);
        }
    }

    void DrawWorldImage(const Camera& camera, const Image& image) {
        const Vector2 size = image.sprite ? image.sprite->size : Vector2{1.0f, 1.0f};
        SDL_Texture* texture = image.sprite ? SpriteTexture(image.sprite) : nullptr;
        const Color colour =
            image.sprite && texture == nullptr ? Mul(image.sprite->color, image.color) : image.color;
        const Transform& t = image.GetTransform();
        // Bars over units stay level however their unit turns; the empty part shows dark, so a bar reads
        // at a glance.
        if (image.FillAmount() < 1.0f)
            Quad(BoxCorners(camera, t, size, 1.0f, true), Color{0.0f, 0.0f, 0.0f, 0.45f * colour.a});
        if (image.FillAmount() <= 0.0f) return;
        Quad(BoxCorners(camera, t, size, image.FillAmount(), true), colour, texture, image.FillAmount());
    }

    void DrawWorld(Engine& engine) {
        Camera* camera = Camera::Main();
        SetColour(camera != nullptr ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f});
        SDL_RenderClear(renderer);
        if (camera == nullptr) return;
        std::vector<WorldItem> items;
        for (SpriteRenderer* r : engine.FindObjectsOfType<SpriteRenderer>())
            if (r->IsEnabled() && r->sprite) items.push_back({r->sortingOrder, r, nullptr, nullptr});
        for (LineRenderer* l : engine.FindObjectsOfType<LineRenderer>())
            if (l->IsEnabled()) items.push_back({l->sortingOrder, nullptr, l, nullptr});
        for (Image* i : engine.FindObjectsOfType<Image>())
            if (i->IsEnabled() && i->GetObject().GetComponent<RectTransform>() == nullptr)
                items.push_back({kWorldImageOrder, nullptr, nullptr, i});
        std::stable_sort(items.begin(), items.end(),
                         [](const WorldItem& a, const WorldItem& b) { return a.order < b.order; });
        for (const WorldItem& item : items) {
            if (item.sprite != nullptr) DrawSprite(*camera, *item.sprite);
            if (item.line != nullptr) DrawLine(*camera, *item.line);
            if (item.image != nullptr) DrawWorldImage(*camera, *item.image);
        }
    }

    // The UI ------------------------------------------------------------------------------------

    // How a control's picture shows its state: dimmed when it cannot be used, lighter under the
    // pointer, darker while held.
    [[nodiscard]] float StateShade(const Object& object, bool interactable) const noexcept {
        if (!interactable) return 0.6f;
        if (&object == pressed) return 0.78f;
        if (&object == hovered) return 1.12f;
        return 1.0f;
    }

    void DrawImage(const Image& image, const Rect& r, float shade) {
        SDL_Texture* texture = image.sprite ? SpriteTexture(image.sprite) : nullptr;
        Color colour =
            image.sprite && texture == nullptr ? Mul(image.sprite->color, image.color) : image.color;
        colour = Shade(colour, shade);
        const float fill = image.FillAmount();
        if (fill <= 0.0f) return;
        const float right = r.x + r.width * fill;
        Quad({Vector2{r.x, r.y}, Vector2{right, r.y}, Vector2{right, r.y + r.height},
              Vector2{r.x, r.y + r.height}},
             colour, texture, fill);
        // A named picture without art shows its name, as on the field.
        if (texture != nullptr || !image.sprite || image.sprite->Name().empty()) return;
        const int size = LabelSize(image.sprite->Name(), r.width * fill * 0.9f, r.height * 0.45f);
        if (size > 0) TextAt(image.sprite->Name(), size, LabelColourOn(colour), r.Center());
    }

    void DrawToggleMark(const Toggle& toggle, const Rect& r) {
        // A switched-on toggle wears a bright frame inside its edge.
        if (!toggle.IsOn()) return;
        const float t = std::max(std::min(r.width, r.height) * 0.06f, 2.0f);
        const Color frame{0.3f, 0.85f, 0.35f, toggle.interactable ? 1.0f : 0.5f};
        FillRect({r.x, r.y, r.width, t}, frame);
        FillRect({r.x, r.y + r.height - t, r.width, t}, frame);
        FillRect({r.x, r.y + t, t, r.height - 2.0f * t}, frame);
        FillRect({r.x + r.width - t, r.y + t, t, r.height - 2.0f * t}, frame);
    }

    void DrawSlider(const Slider& slider, const Rect& r, float shade) {
        const float value = slider.NormalizedValue();
        const float trackHeight = std::max(r.height * 0.3f, 2.0f);
        const Rect track{r.x, r.y + (r.height - trackHeight) * 0.5f, r.width, trackHeight};
        FillRect(track, Shade(Color{0.25f, 0.25f, 0.28f, 1.0f}, shade));
        FillRect({track.x, track.y, track.width * value, track.height},
                 Shade(Color{0.35f, 0.65f, 0.95f, 1.0f}, shade));
        const float handle = std::max(r.height * 0.8f, 6.0f);
        FillRect({r.x + r.width * value - handle * 0.5f, r.y + (r.height - handle) * 0.5f, handle, handle},
                 Shade(Color{0.95f, 0.95f, 0.95f, 1.0f}, shade));
    }

    void DrawElement(const Object& object, float scale) {
        if (!object.ActiveInHierarchy()) return;
        if (const RectTransform* rect = object.GetComponent<RectTransform>();
            rect != nullptr && rect->IsEnabled()) {
            const Rect r = rect->ScreenRect();
            const Button* button = object.GetComponent<Button>();
            const Toggle* toggle = object.GetComponent<Toggle>();
            const Slider* slider = object.GetComponent<Slider>();
            bool interactable = true;
            if (button != nullptr && button->IsEnabled()) interactable = button->interactable;
            if (toggle != nullptr && toggle->IsEnabled()) interactable = toggle->interactable;
            if (slider != nullptr && slider->IsEnabled()) interactable = slider->interactable;
            const bool control =
                (button != nullptr && button->IsEnabled()) || (toggle != nullptr && toggle->IsEnabled());
            const float shade = control ? StateShade(object, interactable) : 1.0f;
            for (const Image* image : object.GetComponents<Image>())
                if (image->IsEnabled()) DrawImage(*image, r, shade);
            if (toggle != nullptr && toggle->IsEnabled()) DrawToggleMark(*toggle, r);
            if (slider != nullptr && slider->IsEnabled())
                DrawSlider(*slider, r, StateShade(object, interactable));
            for (const Text* text : object.GetComponents<Text>())
                if (text->IsEnabled())
                    TextAt(text->text,
                           static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)),
                           text->color, r.Center(), std::max(static_cast<int>(r.width), 1));
        }
        const Transform& t = object.GetTransform();
        for (std::size_t i = 0; i < t.ChildCount(); ++i) DrawElement(t.GetChild(i).GetObject(), scale);
    }

    void DrawUi(Engine& engine) {
        std::vector<Canvas*> canvases;
        for (Canvas* canvas : engine.FindObjectsOfType<Canvas>())
            if (canvas->IsEnabled()) canvases.push_back(canvas);
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
        const UiPointer* pointer = engine.FindService<UiPointer>();
        hovered = pointer != nullptr ? pointer->Hovered() : nullptr;
        pressed = pointer != nullptr ? pointer->Pressed() : nullptr;
        for (const Canvas* canvas : canvases) DrawElement(canvas->GetObject(), canvas->ScaleFactor());
        hovered = nullptr;
        pressed = nullptr;
    }
};

std::filesystem::path SdlRenderer::DefaultFont() {
    return GW_DEFAULT_FONT;
}

SdlRenderer::SdlRenderer(std::unique_ptr<Backend> backend) : m_backend(std::move(backend)) {
    m_backend->SyncSize();
}

SdlRenderer::~SdlRenderer() = default;

std::unique_ptr<SdlRenderer> SdlRenderer::Finish(std::unique_ptr<Backend> backend, std::string& error) {
    SDL_SetRenderDrawBlendMode(backend->renderer, SDL_BLENDMODE_BLEND);
    if (!backend->StartFonts(error)) return nullptr;
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(std::move(backend)));
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenWindow(const std::string& title, int width, int height,
                                                     const Options& options, std::string& error) {
    auto backend = std::make_unique<Backend>();
    backend->options = options;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("the window system could not start: ") + SDL_GetError();
        return nullptr;
    }
    backend->videoStarted = true;
    backend->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                       height, SDL_WINDOW_RESIZABLE);
    if (backend->window == nullptr) {
        error = std::string("the window could not be opened: ") + SDL_GetError();
        return nullptr;
    }
    backend->renderer =
        SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (backend->renderer == nullptr)
        backend->renderer = SDL_CreateRenderer(backend->window, -1, SDL_RENDERER_SOFTWARE);
    if (backend->renderer == nullptr) {
        error = std::string("no renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    return Finish(std::move(backend), error);
}

std::unique_ptr<SdlRenderer> SdlRenderer::OpenOffscreen(int width, int height, const Options& options,
                                                        std::string& error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "an off-screen picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels cannot be made (1 to 16384 each way)";
        return nullptr;
    }
    auto backend = std::make_unique<Backend>();
    backend->options = options;
    backend->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (backend->surface == nullptr) {
        error = std::string("the off-screen picture could not be made: ") + SDL_GetError();
        return nullptr;
    }
    backend->renderer = SDL_CreateSoftwareRenderer(backend->surface);
    if (backend->renderer == nullptr) {
        error = std::string("no software renderer: ") + SDL_GetError();
        return nullptr;
    }
    return Finish(std::move(backend), error);
}

void SdlRenderer::OnPhase(FramePhase phase) {
    if (phase != FramePhase::Present || !m_drawing) return;
    Draw();
    if (m_backend->window != nullptr) SDL_RenderPresent(m_backend->renderer);
}

void SdlRenderer::Draw() {
    Engine* engine = Engine::Current();
    Backend& b = *m_backend;
    ++b.frame;
    b.SyncSize();
    if (engine == nullptr) {
        b.SetColour(Color{0.0f, 0.0f, 0.0f, 1.0f});
        SDL_RenderClear(b.renderer);
        return;
    }
    b.DrawWorld(*engine);
    b.DrawUi(*engine);
    b.ForgetUnusedTextures();
    if (b.surface == nullptr) return;
    SDL_RenderFlush(b.renderer);
}

Color SdlRenderer::PixelAt(int x, int y) const {
    const Backend& b = *m_backend;
    if (x < 0 || y < 0 || x >= b.width || y >= b.height) return {0.0f, 0.0f, 0.0f, 0.0f};
    Uint8 rgba[4] = {0, 0, 0, 0};
    const SDL_Rect pixel{x, b.height - 1 - y, 1, 1};
    if (SDL_RenderReadPixels(b.renderer, &pixel, SDL_PIXELFORMAT_RGBA32, rgba, 4) != 0)
        return {0.0f, 0.0f, 0.0f, 0.0f};
    return {rgba[0] / 255.0f, rgba[1] / 255.0f, rgba[2] / 255.0f, rgba[3] / 255.0f};
}

bool SdlRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    const Backend& b = *m_backend;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, b.width, b.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) {
        error = std::string("no memory for the screenshot: ") + SDL_GetError();
        return false;
    }
    bool ok = SDL_RenderReadPixels(b.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, picture->pixels,
                                   picture->pitch) == 0;
    if (!ok) error = std::string("the picture could not be read back: ") + SDL_GetError();
    if (ok && IMG_SavePNG(picture, file.c_str()) != 0) {
        error = "the screenshot could not be written to " + file.string() + ": " + IMG_GetError();
        ok = false;
    }
    SDL_FreeSurface(picture);
    return ok;
}

int SdlRenderer::Width() const noexcept {
    return m_backend->width;
}

int SdlRenderer::Height() const noexcept {
    return m_backend->height;
}

}  // namespace engine
