#pragma once

#include <string>

namespace engine {

/// A data asset: loaded once per run from content and shared by identity by every scene that
/// refers to it. Its name is the asset's file name without folder and extension.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    [[nodiscard]] const std::string& Name() const noexcept { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// The content path it was loaded from ("levels/level-1"), empty for assets made in code.
    [[nodiscard]] const std::string& Path() const noexcept { return m_path; }
    void SetPath(std::string path) { m_path = std::move(path); }

    /// Runs once after the asset was loaded (the editor's validation step).
    virtual void OnValidate() {}

private:
    std::string m_name;
    std::string m_path;
};

}  // namespace engine
