/*
 * Builds a headless engine around process-wide input and log state, with preferences in a
 * temporary folder, and tears it all down in a fixed order. Tests inject input, advance time with
 * Step or RunFor, then read the captured log. Scenes can load once OpenContent has handed the
 * engine a loader, which the world owns and the engine only points to.
 */
#include "engine/testing/World.h"

#include <stdlib.h>

#include <system_error>

#include "engine/content/ContentLoader.h"
#include "engine/localization/LocalizationService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/WorldPointer.h"
#include "engine/prefs/PrefsService.h"
#include "engine/routines/RoutineScheduler.h"

namespace engine::testing {
namespace {

std::filesystem::path MakeTempFolder() {
    // mkdtemp overwrites the trailing X's in place, so the buffer must be writable, and afterwards
    // it holds the path of the folder actually created.
    std::string pattern = (std::filesystem::temp_directory_path() / "gatewatch-world-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

}  // namespace

World::World(std::uint64_t seed) : m_prefsFolder(MakeTempFolder()) {
    // Input and the log are static, so they are reset and captured before the engine exists;
    // nothing from an earlier world leaks in, and start-up messages are recorded.
    Input::Reset();
    Log::BeginCapture();
    m_engine = std::make_unique<Engine>();
    m_engine->GetRandom().Seed(seed);
    m_engine->GetService<PrefsService>().Open(m_prefsFolder);
    (void)m_engine->GetService<RoutineScheduler>();
    (void)m_engine->GetService<PhysicsWorld>();
    (void)m_engine->GetService<WorldPointer>();
}

World::~World() {
    // The engine goes first because it may still point at the content loader as its scene source;
    // log capture stays on until both are gone.
    m_engine.reset();
    m_content.reset();
    Log::EndCapture();
    Input::Reset();
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_prefsFolder, ignored);
}

void World::Step(double seconds) {
    m_engine->Step(seconds);
    Input::EndFrame();
}

void World::RunFor(double seconds, double frame) {
    // Whole frames first, counted rather than summed, so that the frame count is exact.
    const auto frames = static_cast<long long>(seconds / frame + 1e-9);
    // For example, 0.3 / 0.1 comes out just under 3, and the 1e-9 allowance still gives three
    // frames; RunFor(0.25, 0.1) runs two frames and then a rest of 0.05.
    for (long long i = 0; i < frames; ++i) Step(frame);
    const double rest = seconds - static_cast<double>(frames) * frame;
    if (rest > 1e-9) Step(rest);
}

std::filesystem::path World::ShippedContent() {
    return std::filesystem::path(GW_SOURCE_DIR) / "content";
}

bool World::OpenContent(const std::filesystem::path& folder, std::string& error) {
    // Detached before the old loader is replaced, so the engine never holds a pointer to a
    // destroyed one. If the build list or matrix then fails to load, the engine stays without a
    // scene source.
    m_engine->SetSceneSource(nullptr);
    m_content = std::make_unique<ContentLoader>(folder);
    if (auto failure = m_content->LoadBuildList()) {
        error = *failure;
        return false;
    }
    // The content's layer matrix decides which layers make contacts, as in the game.
    auto matrix = m_content->LoadLayerMatrix();
    if (!matrix) {
        error = matrix.error;
        return false;
    }
    m_engine->GetService<PhysicsWorld>().SetLayerMatrix(matrix.value);
    m_engine->SetSceneSource(m_content.get());
    // Content that ships string tables gets real texts; content without them shows keys.
    if (std::filesystem::exists(folder / "strings") &&
        !m_engine->GetService<LocalizationService>().Open(*m_content, folder, error))
        return false;
    return true;
}

bool World::LoadScene(int buildIndex, std::string& error) {
    return m_engine->LoadSceneNow(buildIndex, error);
}

ContentLoader& World::Content() {
    if (!m_content) throw MissingReference("World: no content is open");
    return *m_content;
}

PreferenceStore& World::Prefs() {
    return m_engine->GetService<PrefsService>().Store();
}

void World::ReopenPrefs() {
    m_engine->GetService<PrefsService>().Open(m_prefsFolder);
}

bool World::Logged(LogLevel level, std::string_view fragment) const {
    for (const LogEntry& e : Log::Captured())
        if (e.level == level && e.message.find(fragment) != std::string::npos) return true;
    return false;
}

std::string World::Problems() const {
    std::string out;
    for (const LogEntry& e : Log::Captured())
        if (e.level != LogLevel::Info)
            out += std::string(ToString(e.level)) + ": " + e.message +
                   (e.context.empty() ? "" : " [" + e.context + "]") + "\n";
    return out;
}

}  // namespace engine::testing
