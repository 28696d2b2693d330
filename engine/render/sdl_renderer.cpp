#include "engine/render/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <span>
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
#include "engine/ui/Dropdown.h"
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

// Solid shapes in the off-screen picture ------------------------------------------------------------
//
// SDL's software renderer fills every triangle by testing each pixel of its bounding box, and with
// blending on it does so into a scratch picture that it then blends in, even for an opaque colour: a
// turned sprite costs two boxes of work and two allocations. For opaque shapes the backend finds the
// very same pixels itself and writes them into the picture, row by row. The same pixels means SDL's own
// rules: corners cut to whole pixels, a pixel taken when its centre is inside, the top-left rule on
// edges, and two triangles that make an upright rectangle in one colour drawn as that rectangle with its
// position and size cut to whole pixels. The test against SDL's own drawing keeps them the same.

// Beyond this many pixels from the picture SDL's own arithmetic would overflow; such shapes go through
// SDL as they are.
constexpr float kLargestCoordinate = 4000.0f;

// floor(n / d) for d > 0.
std::int64_t FloorDiv(std::int64_t n, std::int64_t d) noexcept {
    const std::int64_t q = n / d;
    return (n % d != 0 && n < 0) ? q - 1 : q;
}

// floor((n0 + k * dn) / d) for k = 0, 1, 2, ... without a division per step.
struct FloorSteps {
    std::int64_t q = 0;
    std::int64_t r = 0;
    std::int64_t dq = 0;
    std::int64_t dr = 0;
    std::int64_t d = 1;

    void Start(std::int64_t n0, std::int64_t dn, std::int64_t divisor) noexcept {
        d = divisor;
        q = FloorDiv(n0, d);
        r = n0 - q * d;
        dq = FloorDiv(dn, d);
        dr = dn - dq * d;
    }
    void Next() noexcept {
        // Without a branch: whether the remainder carries over is close to a coin toss row by row.
        q += dq;
        r += dr;
        const std::int64_t carry = r >= d ? 1 : 0;
        r -= carry * d;
        q += carry;
    }
};

// SDL's test for a pair of triangles being an upright rectangle: from the second triangle's
// corners it picks a top-left and a bottom-right one by pairwise comparisons, and wants each of the
// two remaining corners (one of each triangle) to share a row with one and a column with the other.
bool IsUprightRectangle(std::span<const SDL_Vertex> v, const int* first, const int* second,
                        SDL_FRect& rect) noexcept {
    auto p = [&](int k) { return v[static_cast<std::size_t>(k)].position; };
    const int k0 = second[0];
    const int k1 = second[1];
    const int k2 = second[2];
    const SDL_FPoint p0 = p(k0);
    const SDL_FPoint p1 = p(k1);
    const SDL_FPoint p2 = p(k2);
    int topLeft = 0;
    if (p0.x <= p1.x && p0.y <= p1.y)
        topLeft = (p0.x <= p2.x && p0.y <= p2.y) ? k0 : k2;
    else
        topLeft = (p1.x <= p2.x && p1.y <= p2.y) ? k1 : k2;
    int bottomRight = 0;
    if (p0.x >= p1.x && p0.y >= p1.y)
        bottomRight = (p0.x >= p2.x && p0.y >= p2.y) ? k0 : k2;
    else
        bottomRight = (p1.x >= p2.x && p1.y >= p2.y) ? k1 : k2;
    auto other = [&](const int* t) {
        for (int i = 0; i < 2; ++i)
            if (t[i] != topLeft && t[i] != bottomRight) return t[i];
        return t[2];
    };
    const SDL_FPoint a = p(topLeft);
    const SDL_FPoint b = p(bottomRight);
    for (const int corner : {other(second), other(first)}) {
        const SDL_FPoint c = p(corner);
        if (!((a.x == c.x && b.y == c.y) || (a.y == c.y && b.x == c.x))) return false;
    }
    rect = {a.x, a.y, b.x - a.x, b.y - a.y};
    return true;
}

// A corner in SDL's fixed point for triangles: cut to a whole pixel, then doubled, so that pixel centres
// fall on odd positions.
struct FixedPoint {
    std::int64_t x;
    std::int64_t y;
};

FixedPoint ToFixed(SDL_FPoint p) noexcept {
    return {2 * static_cast<std::int64_t>(static_cast<int>(p.x)),
            2 * static_cast<std::int64_t>(static_cast<int>(p.y))};
}

// (b - a) x (c - a): positive when a, b, c turn clockwise on the screen.
std::int64_t Cross(const FixedPoint& a, const FixedPoint& b, const FixedPoint& c) noexcept {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// SDL's test of one edge a -> b of a shape turning `clockwise`, at the centre of pixel (px, py):
// ax * px + c(py) + bias >= 0, where the bias lets only top and left edges keep the pixels on them.
// Stepped row by row, it gives the first pixel inside (ax > 0) or the last one (ax < 0).
struct EdgeTest {
    std::int64_t ax = 0;
    std::int64_t cy = 0;    // c's change from one row to the next
    std::int64_t c0 = 0;    // c at row 0, bias included
    FloorSteps bound;       // ax != 0: the bound at the current row
    std::int64_t flat = 0;  // ax == 0: c at the current row
};

EdgeTest MakeEdge(const FixedPoint& a, const FixedPoint& b, bool clockwise) noexcept {
    const bool topLeft =
        clockwise ? ((a.y == b.y && a.x < b.x) || b.y < a.y) : ((a.y == b.y && b.x < a.x) || a.y < b.y);
    const std::int64_t sign = clockwise ? 1 : -1;
    const std::int64_t ex = b.x - a.x;
    const std::int64_t ey = b.y - a.y;
    EdgeTest e;
    e.ax = -2 * sign * ey;
    e.cy = 2 * sign * ex;
    e.c0 = sign * (ex * (1 - a.y) - ey * (1 - a.x)) + (topLeft ? 0 : -1);
    return e;
}

// The pixel rows of the shape inside every edge, within its corners' bounding box and the picture:
// `out(y, lo, hi)` for each row that has pixels, top to bottom; stops when `out` returns false.
template <std::size_t N, class Out>
bool ScanRows(std::span<const FixedPoint> corners, std::array<EdgeTest, N> edges, int width, int height,
              Out&& out) {
    std::int64_t minX = corners[0].x;
    std::int64_t maxX = corners[0].x;
    std::int64_t minY = corners[0].y;
    std::int64_t maxY = corners[0].y;
    for (const FixedPoint& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int top = static_cast<int>(std::max<std::int64_t>(minY / 2, 0));
    const int bottom = static_cast<int>(std::min<std::int64_t>(maxY / 2, height));
    const std::int64_t left = std::max<std::int64_t>(minX / 2, 0);
    const std::int64_t right = std::min<std::int64_t>(maxX / 2, width) - 1;
    if (top >= bottom || left > right) return true;
    for (EdgeTest& e : edges) {
        const std::int64_t c = e.c0 + e.cy * top;
        if (e.ax > 0)
            e.bound.Start(-c + e.ax - 1, -e.cy, e.ax);  // ceil(-c / ax)
        else if (e.ax < 0)
            e.bound.Start(c, e.cy, -e.ax);  // floor(c / -ax)
        else
            e.flat = c;
    }
    for (int y = top; y < bottom; ++y) {
        std::int64_t lo = left;
        std::int64_t hi = right;
        for (EdgeTest& e : edges) {
            if (e.ax > 0) {
                lo = std::max(lo, e.bound.q);
                e.bound.Next();
            } else if (e.ax < 0) {
                hi = std::min(hi, e.bound.q);
                e.bound.Next();
            } else {
                if (e.flat < 0) hi = lo - 1;
                e.flat += e.cy;
            }
        }
        if (lo <= hi && !out(y, static_cast<int>(lo), static_cast<int>(hi))) return false;
    }
    return true;
}

// Runs of pixels of one colour, written straight into the off-screen picture. SDL's software renderer
// has no cheap way to fill a run: its rectangles end every fill with a store fence, its lines pay a clip
// test and a division per run, and its triangles test every pixel of their bounding box.
class RunWriter {
public:
    RunWriter(SDL_Surface& picture, Uint32 pixel) noexcept
        : m_picture(picture), m_pixel(pixel), m_four{pixel, pixel, pixel, pixel} {}

    /// Pixels lo..hi of row y, inside the picture.
    void Row(int y, int lo, int hi) const noexcept {
        auto* at = static_cast<Uint8*>(m_picture.pixels) + static_cast<std::ptrdiff_t>(y) * m_picture.pitch +
                   static_cast<std::ptrdiff_t>(lo) * 4;
        std::size_t count = static_cast<std::size_t>(hi - lo + 1);
        // Four pixels a store; the compiler leaves a plain fill loop at one.
        for (; count >= 4; count -= 4, at += sizeof m_four) std::memcpy(at, m_four.data(), sizeof m_four);
        for (; count > 0; --count, at += 4) std::memcpy(at, &m_pixel, 4);
    }

private:
    SDL_Surface& m_picture;
    Uint32 m_pixel;
    std::array<Uint32, 4> m_four;
};

// A quad SDL fills as its two triangles 0-1-2 and 0-2-3 (not as a rectangle). When its corners, cut to
// whole pixels, make a strictly convex quad, both triangles turn the same way and share nothing but
// their diagonal, where the top-left rule gives each pixel to one of them: the pixels are those inside
// its four outer edges. False, drawing nothing, for any other quad.
bool FillConvexQuad(std::span<const SDL_Vertex> v, int width, int height, const RunWriter& out) {
    std::array<FixedPoint, 4> d;
    for (std::size_t i = 0; i < 4; ++i) {
        const SDL_FPoint p = v[i].position;
        if (!(std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate)) return false;
        d[i] = ToFixed(p);
    }
    const bool clockwise = Cross(d[0], d[1], d[2]) > 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::int64_t turn = Cross(d[i], d[(i + 1) % 4], d[(i + 2) % 4]);
        if (turn == 0 || (turn > 0) != clockwise) return false;
    }
    const std::array<EdgeTest, 4> edges{MakeEdge(d[0], d[1], clockwise), MakeEdge(d[1], d[2], clockwise),
                                        MakeEdge(d[2], d[3], clockwise), MakeEdge(d[3], d[0], clockwise)};
    ScanRows(d, edges, width, height, [&](int y, int lo, int hi) {
        out.Row(y, lo, hi);
        return true;
    });
    return true;
}

// The pixels of one opaque shape, as one run per picture row, and their drawing.
class SolidFill {
public:
    /// Starts a shape on a picture of `width` x `height` pixels.
    void Begin(int width, int height) {
        m_width = width;
        m_height = height;
        if (static_cast<int>(m_lo.size()) < height) {
            m_lo.assign(static_cast<std::size_t>(height), INT_MAX);
            m_hi.assign(static_cast<std::size_t>(height), INT_MIN);
        }
        m_top = height;
        m_bottom = 0;
    }

    /// Adds SDL's triangles over `vertices` (SDL's screen coordinates) for `indices`, taken the way
    /// SDL's software renderer takes them. False when the shape is one SDL should draw itself (a row
    /// in two pieces, coordinates out of reach); nothing is drawn then.
    bool AddTriangles(std::span<const SDL_Vertex> vertices, std::span<const int> indices) {
        for (const SDL_Vertex& v : vertices)
            if (!(std::abs(v.position.x) <= kLargestCoordinate &&
                  std::abs(v.position.y) <= kLargestCoordinate))
                return false;
        // SDL looks at the triangles in pairs: two in a row that share two corners and make an upright
        // rectangle become that rectangle; any other triangle is filled as it is.
        const int* pending = nullptr;
        for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int* triangle = &indices[i];
            if (pending == nullptr) {
                pending = triangle;
                continue;
            }
            SDL_FRect rect;
            if (SharesTwoCorners(pending, triangle) &&
                IsUprightRectangle(vertices, pending, triangle, rect)) {
                if (rect.w != 0.0f && rect.h != 0.0f && !AddRect(rect)) return false;
                pending = nullptr;
            } else {
                if (!AddTriangle(vertices, pending)) return false;
                pending = triangle;
            }
        }
        return pending == nullptr || AddTriangle(vertices, pending);
    }

    /// Writes the shape's runs, then forgets them.
    void Draw(const RunWriter& out) {
        for (int y = m_top; y < m_bottom; ++y) {
            const int lo = m_lo[static_cast<std::size_t>(y)];
            const int hi = m_hi[static_cast<std::size_t>(y)];
            m_lo[static_cast<std::size_t>(y)] = INT_MAX;
            m_hi[static_cast<std::size_t>(y)] = INT_MIN;
            if (lo <= hi) out.Row(y, lo, hi);
        }
        m_top = m_height;
        m_bottom = 0;
    }

    /// Forgets the shape without drawing it.
    void Discard() {
        for (int y = m_top; y < m_bottom; ++y) {
            m_lo[static_cast<std::size_t>(y)] = INT_MAX;
            m_hi[static_cast<std::size_t>(y)] = INT_MIN;
        }
        m_top = m_height;
        m_bottom = 0;
    }

private:
    static bool SharesTwoCorners(const int* a, const int* b) noexcept {
        int shared = 0;
        for (int i = 0; i < 3; ++i)
            if (a[i] == b[0] || a[i] == b[1] || a[i] == b[2]) ++shared;
        return shared == 2;
    }

    // SDL's rectangle: position and size cut to whole pixels, at least one pixel each way.
    bool AddRect(const SDL_FRect& r) {
        const int x = static_cast<int>(r.x);
        const int y = static_cast<int>(r.y);
        const int w = std::max(static_cast<int>(r.w), 1);
        const int h = std::max(static_cast<int>(r.h), 1);
        for (int row = std::max(y, 0); row < std::min(y + h, m_height); ++row)
            if (!AddRun(row, x, x + w - 1)) return false;
        return true;
    }

    // One triangle the way SDL fills it.
    bool AddTriangle(std::span<const SDL_Vertex> v, const int* t) {
        FixedPoint d[3];
        for (int i = 0; i < 3; ++i) d[i] = ToFixed(v[static_cast<std::size_t>(t[i])].position);
        const std::int64_t area = Cross(d[0], d[1], d[2]);
        if (area == 0) return true;
        const bool clockwise = area > 0;
        const std::array<EdgeTest, 3> edges{MakeEdge(d[1], d[2], clockwise), MakeEdge(d[2], d[0], clockwise),
                                            MakeEdge(d[0], d[1], clockwise)};
        return ScanRows(std::span<const FixedPoint>(d, 3), edges, m_width, m_height,
                        [&](int y, int lo, int hi) { return AddRun(y, lo, hi); });
    }

    // Pixels lo..hi of row y; false when they leave a gap to what the row holds already.
    bool AddRun(int y, int lo, int hi) {
        lo = std::max(lo, 0);
        hi = std::min(hi, m_width - 1);
        if (lo > hi || y < 0 || y >= m_height) return true;
        int& rowLo = m_lo[static_cast<std::size_t>(y)];
        int& rowHi = m_hi[static_cast<std::size_t>(y)];
        if (rowLo <= rowHi && (lo > rowHi + 1 || hi < rowLo - 1)) return false;
        rowLo = std::min(rowLo, lo);
        rowHi = std::max(rowHi, hi);
        m_top = std::min(m_top, y);
        m_bottom = std::max(m_bottom, y + 1);
        return true;
    }

    int m_width = 0;
    int m_height = 0;
    int m_top = 0;
    int m_bottom = 0;
    std::vector<int> m_lo;  // per row: the first pixel of its run, INT_MAX for none
    std::vector<int> m_hi;  // per row: the last pixel of its run
};

}  // namespace

struct SdlRenderer::Backend {
    // A text drawn at one size, wrap width and colour.
    struct TextEntry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        std::uint64_t lastUsed = 0;
        int size = 0;
        int wrapWidth = 0;
        std::uint32_t colour = 0;
        SDL_Rect ink{0, 0, 0, 0};  // the part with any colour: the rest blends in as nothing
    };
    // A see-through upright box of one size and colour, ready to blend in.
    struct BoxEntry {
        SDL_Texture* texture = nullptr;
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
    // Texts by their string, each with the variants drawn lately: looked up without building a key.
    std::unordered_map<std::string, std::vector<TextEntry>> texts;
    std::unordered_map<std::string, int> labelWidths;   // names at the largest label size, in pixels
    std::unordered_map<std::uint64_t, BoxEntry> boxes;  // by size and colour (BoxTexture)
    // SDL's software renderer draws: off-screen, the picture is ours to write into as well.
    bool software = false;
    // The picture was cleared this frame with an opaque colour, so every pixel's alpha is full and
    // writing an opaque colour without blending gives what blending it gives.
    bool opaquePicture = false;
    SolidFill solid;
    std::uint64_t frame = 0;
    int width = 0;
    int height = 0;
    // Pointer states of the UI, read once per drawing.
    const Object* hovered = nullptr;
    const Object* pressed = nullptr;

    ~Backend() {
        for (auto& [text, variants] : texts)
            for (TextEntry& entry : variants) SDL_DestroyTexture(entry.texture);
        for (auto& [key, box] : boxes) SDL_DestroyTexture(box.texture);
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

    // The whole picture in one colour. Off-screen with plain stores: SDL's clear streams past the caches,
    // so that every shape drawn next starts by fetching its pixels from memory again.
    void Clear(const Color& colour) {
        if (surface == nullptr || !software || !options.fastSoftwareDrawing || SDL_MUSTLOCK(surface)) {
            SDL_RenderClear(renderer);
            return;
        }
        SDL_RenderFlush(renderer);
        const SDL_Color c = engine::ToSdl(colour);
        const RunWriter out(*surface, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
        for (int y = 0; y < surface->h; ++y) out.Row(y, 0, surface->w - 1);
    }

    [[nodiscard]] bool FastShapes() const noexcept {
        return surface != nullptr && software && opaquePicture && options.fastSoftwareDrawing;
    }

    // A quad through four screen points (engine pixels) in order around it, filled with a colour or a
    // texture tinted by it.
    void Quad(const std::array<Vector2, 4>& corners, const Color& colour, SDL_Texture* texture = nullptr,
              float uRight = 1.0f) {
        const SDL_Color c = engine::ToSdl(colour);
        const std::array<SDL_FPoint, 4> uv{{{0.0f, 1.0f}, {uRight, 1.0f}, {uRight, 0.0f}, {0.0f, 0.0f}}};
        std::array<SDL_Vertex, 4> v;
        for (std::size_t i = 0; i < 4; ++i) v[i] = SDL_Vertex{ToSdl(corners[i]), c, uv[i]};
        static constexpr std::array<int, 6> kIndices{0, 1, 2, 0, 2, 3};
        if (texture == nullptr) {
            Solid(v, kIndices);
            return;
        }
        SDL_RenderGeometry(renderer, texture, v.data(), 4, kIndices.data(), 6);
    }

    // Triangles of one colour (SDL's screen coordinates), as SDL_RenderGeometry draws them.
    void Solid(std::span<const SDL_Vertex> v, std::span<const int> indices) {
        const SDL_Color c = v.front().color;
        if (FastShapes()) {
            if (c.a == 255 && FillOpaque(v, indices, c)) return;
            if (c.a != 255 && v.size() == 4 && indices.size() == 6 && SeeThroughBox(v, indices, c)) return;
        }
        SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), indices.data(),
                           static_cast<int>(indices.size()));
    }

    bool FillOpaque(std::span<const SDL_Vertex> v, std::span<const int> indices, const SDL_Color& c) {
        if (SDL_MUSTLOCK(surface)) return false;
        // Whatever SDL still holds is drawn first.
        SDL_RenderFlush(renderer);
        const RunWriter out(*surface, SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
        SDL_FRect rect;
        if (v.size() == 4 && indices.size() == 6 && indices[0] == 0 && indices[1] == 1 && indices[2] == 2 &&
            indices[3] == 0 && indices[4] == 2 && indices[5] == 3 &&
            !IsUprightRectangle(v, &indices[0], &indices[3], rect) &&
            FillConvexQuad(v, surface->w, surface->h, out))
            return true;
        solid.Begin(surface->w, surface->h);
        if (!solid.AddTriangles(v, indices)) {
            solid.Discard();
            return false;
        }
        solid.Draw(out);
        return true;
    }

    // A see-through quad that SDL fills as two triangles covering an upright box of whole pixels
    // (health bars, panels): SDL fills each triangle into a scratch picture and blends that in. One
    // picture of the box in the colour, made once and blended in the same way, gives the same pixels.
    bool SeeThroughBox(std::span<const SDL_Vertex> v, std::span<const int> indices, const SDL_Color& c) {
        SDL_FRect rect;
        if (IsUprightRectangle(v, &indices[0], &indices[3], rect)) return false;  // SDL's rectangle way
        int x[4];
        int y[4];
        for (std::size_t i = 0; i < 4; ++i) {
            const SDL_FPoint p = v[i].position;
            if (!(std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate)) return false;
            x[i] = static_cast<int>(p.x);
            y[i] = static_cast<int>(p.y);
        }
        // Corners 0 and 2 opposite, 1 and 3 on the other two corners.
        const bool box = x[0] != x[2] && y[0] != y[2] &&
                         ((x[1] == x[0] && y[1] == y[2] && x[3] == x[2] && y[3] == y[0]) ||
                          (x[1] == x[2] && y[1] == y[0] && x[3] == x[0] && y[3] == y[2]));
        if (!box) return false;
        const SDL_Rect target{std::min(x[0], x[2]), std::min(y[0], y[2]), std::abs(x[2] - x[0]),
                              std::abs(y[2] - y[0])};
        constexpr int kLargestBox = 1 << 20;  // pixels
        if (target.w > kLargestBox / target.h) return false;
        SDL_Texture* texture = BoxTexture(target.w, target.h, c);
        if (texture == nullptr) return false;
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        return true;
    }

    SDL_Texture* BoxTexture(int w, int h, const SDL_Color& c) {
        const std::uint64_t key =
            (static_cast<std::uint64_t>(w) << 47) | (static_cast<std::uint64_t>(h) << 32) |
            (static_cast<std::uint64_t>(c.r) << 24) | (static_cast<std::uint64_t>(c.g) << 16) |
            (static_cast<std::uint64_t>(c.b) << 8) | c.a;
        if (auto it = boxes.find(key); it != boxes.end()) {
            it->second.lastUsed = frame;
            return it->second.texture;
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, surface->format->format, SDL_TEXTUREACCESS_STATIC, w, h);
        if (texture == nullptr) return nullptr;
        const std::vector<Uint32> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
                                         SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a));
        if (SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4) != 0 ||
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        boxes.emplace(key, BoxEntry{texture, frame});
        return texture;
    }

    void Outline(const std::array<Vector2, 4>& corners, const Color& colour) {
        SetColour(colour);
        SDL_FPoint points[5];
        for (int i = 0; i < 5; ++i) points[i] = ToSdl(corners[static_cast<std::size_t>(i % 4)]);
        // An opaque line over an opaque picture is the same drawn without blending, and much cheaper.
        const bool plain = FastShapes() && engine::ToSdl(colour).a == 255;
        if (plain) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderDrawLinesF(renderer, points, 5);
        if (plain) SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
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
        const std::uint32_t packed = (static_cast<std::uint32_t>(c.r) << 24) |
                                     (static_cast<std::uint32_t>(c.g) << 16) |
                                     (static_cast<std::uint32_t>(c.b) << 8) | c.a;
        auto found = texts.find(text);
        if (found != texts.end())
            for (TextEntry& entry : found->second)
                if (entry.size == size && entry.wrapWidth == wrapWidth && entry.colour == packed) {
                    entry.lastUsed = frame;
                    return &entry;
                }
        TTF_Font* font = Font(size);
        if (font == nullptr) return nullptr;
        SDL_Surface* rendered = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), c,
                                                                               static_cast<Uint32>(wrapWidth))
                                              : TTF_RenderUTF8_Blended(font, text.c_str(), c);
        if (rendered == nullptr) return nullptr;
        TextEntry entry{SDL_CreateTextureFromSurface(renderer, rendered),
                        rendered->w,
                        rendered->h,
                        frame,
                        size,
                        wrapWidth,
                        packed,
                        InkOf(*rendered)};
        SDL_FreeSurface(rendered);
        if (entry.texture == nullptr) return nullptr;
        if (found == texts.end()) found = texts.emplace(text, std::vector<TextEntry>{}).first;
        return &found->second.emplace_back(entry);
    }

    // The smallest box holding every pixel of a rendered text that is not fully see-through; the whole
    // picture when its pixels cannot be read.
    static SDL_Rect InkOf(SDL_Surface& text) {
        const SDL_Rect whole{0, 0, text.w, text.h};
        if (text.format->BytesPerPixel != 4 || text.format->Amask == 0 || SDL_LockSurface(&text) != 0)
            return whole;
        int left = text.w;
        int right = -1;
        int top = text.h;
        int bottom = -1;
        for (int y = 0; y < text.h; ++y) {
            const auto* row =
                static_cast<const Uint8*>(text.pixels) + static_cast<std::ptrdiff_t>(y) * text.pitch;
            for (int x = 0; x < text.w; ++x) {
                Uint32 pixel = 0;
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
                if ((pixel & text.format->Amask) == 0) continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        SDL_UnlockSurface(&text);
        if (right < 0) return {0, 0, 0, 0};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    // Text centred on a point (engine pixels).
    void TextAt(const std::string& text, int size, const Color& colour, Vector2 centre, int wrapWidth = 0) {
        const TextEntry* entry = TextTexture(text, size, colour, wrapWidth);
        if (entry == nullptr) return;
        const SDL_FPoint p = ToSdl(centre);
        const SDL_FRect box{std::round(p.x - static_cast<float>(entry->width) * 0.5f),
                            std::round(p.y - static_cast<float>(entry->height) * 0.5f),
                            static_cast<float>(entry->width), static_cast<float>(entry->height)};
        if (!FastShapes()) {
            SDL_RenderCopyF(renderer, entry->texture, nullptr, &box);
            return;
        }
        // Only the inked part: the see-through rest would leave every pixel as it is, at some cost.
        const SDL_Rect& ink = entry->ink;
        if (ink.w <= 0 || ink.h <= 0) return;
        const SDL_FRect inked{box.x + static_cast<float>(ink.x), box.y + static_cast<float>(ink.y),
                              static_cast<float>(ink.w), static_cast<float>(ink.h)};
        SDL_RenderCopyF(renderer, entry->texture, &ink, &inked);
    }

    void ForgetUnusedTextures() {
        std::erase_if(spriteTextures, [](auto& item) {
            if (!item.second.sprite.expired()) return false;
            if (item.second.texture != nullptr) SDL_DestroyTexture(item.second.texture);
            return true;
        });
        auto stale = [&](const auto& entry) {
            if (frame - entry.lastUsed <= kTextCacheFrames) return false;
            SDL_DestroyTexture(entry.texture);
            return true;
        };
        for (auto it = texts.begin(); it != texts.end();) {
            std::erase_if(it->second, stale);
            it = it->second.empty() ? texts.erase(it) : std::next(it);
        }
        std::erase_if(boxes, [&](const auto& item) { return stale(item.second); });
    }

    // The world ---------------------------------------------------------------------------------

    struct WorldItem {
        int order = 0;
        const SpriteRenderer* sprite = nullptr;
        const LineRenderer* line = nullptr;
        const Image* image = nullptr;
    };
    std::vector<WorldItem> items;  // this frame's, kept for its room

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
        std::array<SDL_Vertex, kSides + 1> v;
        std::array<int, kSides * 3> indices;
        v[0] = SDL_Vertex{ToSdl(centre), c, {0.0f, 0.0f}};
        for (int i = 0; i < kSides; ++i) {
            const float a = 2.0f * 3.14159265358979f * static_cast<float>(i) / kSides;
            v[static_cast<std::size_t>(i) + 1] =
                SDL_Vertex{ToSdl(centre + Vector2{std::cos(a), std::sin(a)} * radius), c, {0.0f, 0.0f}};
            indices[static_cast<std::size_t>(i) * 3] = 0;
            indices[static_cast<std::size_t>(i) * 3 + 1] = i + 1;
            indices[static_cast<std::size_t>(i) * 3 + 2] = (i + 1) % kSides + 1;
        }
        Solid(v, indices);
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
        const Color background = camera != nullptr ? camera->backgroundColor : Color{0.0f, 0.0f, 0.0f, 1.0f};
        SetColour(background);
        Clear(background);
        opaquePicture = engine::ToSdl(background).a == 255;
        if (camera == nullptr) return;
        items.clear();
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

    void DrawDropdownArrow(const Dropdown& dropdown, const Rect& r, float shade) {
        // A dropdown wears a small triangle at its right end, pointing to where its list opens.
        const float size = std::min(r.height * 0.4f, r.width * 0.25f);
        if (!(size >= 2.0f)) return;
        const Vector2 centre{r.x + r.width - r.height * 0.5f, r.y + r.height * 0.5f};
        const float tip = dropdown.IsExpanded() ? size * 0.3f : -size * 0.3f;
        const SDL_Color c = engine::ToSdl(Shade(Color{0.2f, 0.2f, 0.22f, 1.0f}, shade));
        const std::array<SDL_Vertex, 3> v{
            SDL_Vertex{ToSdl(centre + Vector2{-size * 0.5f, -tip}), c, {0.0f, 0.0f}},
            SDL_Vertex{ToSdl(centre + Vector2{size * 0.5f, -tip}), c, {0.0f, 0.0f}},
            SDL_Vertex{ToSdl(centre + Vector2{0.0f, tip}), c, {0.0f, 0.0f}}};
        static constexpr std::array<int, 3> kIndices{0, 1, 2};
        Solid(v, kIndices);
    }

    void DrawChosenMark(const Rect& r, bool interactable) {
        // The item of the chosen option has a bright bar along its left edge, like a switched-on toggle.
        const float t = std::max(std::min(r.width, r.height) * 0.12f, 2.0f);
        FillRect({r.x, r.y, t, r.height}, Color{0.3f, 0.85f, 0.35f, interactable ? 1.0f : 0.5f});
    }

    void DrawElement(const Object& object, float scale) {
        if (!object.ActiveInHierarchy()) return;
        if (const RectTransform* rect = object.GetComponent<RectTransform>();
            rect != nullptr && rect->IsEnabled()) {
            const Rect r = rect->ScreenRect();
            const Button* button = object.GetComponent<Button>();
            const Toggle* toggle = object.GetComponent<Toggle>();
            const Slider* slider = object.GetComponent<Slider>();
            const Dropdown* dropdown = object.GetComponent<Dropdown>();
            const DropdownItem* item = object.GetComponent<DropdownItem>();
            const bool showsDropdown = dropdown != nullptr && dropdown->IsEnabled();
            const bool showsItem = item != nullptr && item->IsEnabled();
            bool interactable = true;
            if (button != nullptr && button->IsEnabled()) interactable = button->interactable;
            if (toggle != nullptr && toggle->IsEnabled()) interactable = toggle->interactable;
            if (slider != nullptr && slider->IsEnabled()) interactable = slider->interactable;
            if (showsDropdown) interactable = dropdown->interactable;
            if (showsItem) interactable = item->Interactable();
            const bool control = (button != nullptr && button->IsEnabled()) ||
                                 (toggle != nullptr && toggle->IsEnabled()) || showsDropdown || showsItem;
            const float shade = control ? StateShade(object, interactable) : 1.0f;
            for (const Image* image : object.GetComponents<Image>())
                if (image->IsEnabled()) DrawImage(*image, r, shade);
            if (toggle != nullptr && toggle->IsEnabled()) DrawToggleMark(*toggle, r);
            if (showsDropdown) DrawDropdownArrow(*dropdown, r, shade);
            if (showsItem && item->IsChosen()) DrawChosenMark(r, interactable);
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

    std::vector<Canvas*> canvases;  // this frame's, kept for its room

    void DrawUi(Engine& engine) {
        canvases.clear();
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
    SDL_RendererInfo info;
    backend->software =
        SDL_GetRendererInfo(backend->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
